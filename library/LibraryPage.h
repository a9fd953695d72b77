#pragma once
#include "library/LibraryWidgets.h"

// The LIBRARY page of the library window: named arrangements kept in the arrangement
// library, a preview of the selected one, and the library commands the window's button row
// dispatches to it. The page reads its default library file when built (the built-in library
// when there is none) and writes it back when deleted, but only while the list still holds
// what came from that file: a library loaded from elsewhere is saved where the user chooses.
class LibClass : public juce::Component,
                 public LibButListener,
                 public textmsgListener,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    LibClass (PageServices& services, const juce::File& libraryFile);
    ~LibClass() override;

    void addListener (LIB_Listener* listener) { listeners.add (listener); }
    void removeListener (LIB_Listener* listener) { listeners.remove (listener); }

    // The commands; those on the selected entry do nothing while it names none.
    void askAddCurrent();
    void askRename();
    void askDelete();
    void applySelected();
    void askLoad();
    // Saving first and not saving (cancelled or failed) stops the command.
    void loadLibrary (bool saveFirst);
    void saveLibraryAs();
    void askClearAll();
    void clearLibrary (bool saveFirst);
    // The dialogs' results.
    void addCurrentArrangement (const juce::String& name);
    void renameSelected();
    void deleteSelected();

    void showPreview();
    void notifyListeners();

    // Whether deleting the page writes the list to the default file.
    bool savesToDefaultFile() const noexcept { return listFromDefaultFile; }

    TavFile& getList() noexcept { return *libraryList; }
    LibPreview& getPreview() noexcept { return *preview; }
    TextInputCont* getDialog() noexcept { return dialog.get(); }

    void libButtonClicked (LibBut*, int) override {}
    void textInputFinished (int requestId, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int previewWidth = 280, previewHeight = 520;

    void askQuestion (const juce::String& title, const juce::String& cancelText, const juce::String& okText,
                      const juce::String& noText, int requestId);
    void askName (const juce::String& title, const juce::String& text, const juce::String& cancelText,
                  const juce::String& okText, int requestId);

private:
    void showDialog (bool withEditor, const juce::String& title, const juce::String& text, const juce::String& cancelText,
                     const juce::String& okText, const juce::String& noText, int requestId);
    void dismissDialog();
    void openLibrary();
    void clearNow();

    PageServices& services;
    WidgetListenerList<LIB_Listener> listeners;
    std::unique_ptr<TavFile> libraryList;
    std::unique_ptr<LibPreview> preview;
    juce::File libraryFile;
    std::unique_ptr<TextInputCont> dialog;
    // The list holds what came from the default file (or the built-in library standing in for
    // it), changed or not; false once a library from another file has been loaded.
    bool listFromDefaultFile = true;

    JUCE_DECLARE_NON_COPYABLE (LibClass)
};
