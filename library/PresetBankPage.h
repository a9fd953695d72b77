#pragma once
#include "library/LibraryWidgets.h"

// The PRESET BANK page of the library window: the 64 arrangement slots of the plug-in's bank
// in a list, a preview of the selected slot, and the bank commands the window's button row
// dispatches to it. Every change goes straight into the bank; the page keeps nothing unsaved.
// Names are asked in the page's own dialog, files through the page face's file choosers.
class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    Plugin_Bank (PageServices& services, const juce::File& libraryFile);
    ~Plugin_Bank() override;

    void addListener (PBM_Listener* listener) { listeners.add (listener); }
    void removeListener (PBM_Listener* listener) { listeners.remove (listener); }

    // The commands; those on a slot do nothing while none is selected.
    void askSetCurrent();
    void askRename();
    void applySelected();
    void loadBank (bool saveFirst);
    void saveBankAs();
    void loadPresetIntoSelected();
    void savePresetOfSelected();
    // The name dialogs' results.
    void storeCurrentArrangement (const juce::String& name);
    void renameSelected();

    void showPreview();
    void notifyListeners();

    bool hasSelectedSlot() const noexcept { return bankList->hasSelectedSlot(); }
    int getSelectedSlot() const noexcept { return hasSelectedSlot() ? bankList->getSelectedItem() : -1; }
    Plugin_File& getList() noexcept { return *bankList; }
    LibPreview& getPreview() noexcept { return *preview; }
    // nullptr until the first question.
    TextInputCont* getDialog() noexcept { return dialog.get(); }

    void libButtonClicked (LibBut*, int) override {}
    void textInputFinished (int requestId, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int previewWidth = 340, previewHeight = 520;

private:
    void askName (const juce::String& title, const juce::String& text, const juce::String& cancelText,
                  const juce::String& okText, int requestId);
    void dismissDialog();

    PageServices& services;
    WidgetListenerList<PBM_Listener> listeners;
    std::unique_ptr<Plugin_File> bankList;
    std::unique_ptr<LibPreview> preview;
    juce::File file;
    std::unique_ptr<TextInputCont> dialog;

    JUCE_DECLARE_NON_COPYABLE (Plugin_Bank)
};
