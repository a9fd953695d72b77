#pragma once
#include "library/LibraryPage.h"
#include "library/PresetBankPage.h"

class KeyPlayClass;
class WinMovCan;
class Lib_Manager_Win;

// The content of the library window: its own title strip (dragging it moves the window), a
// close-only caption control, the computer-keyboard player, the command rows and one page at
// a time. It always opens on the PRESET BANK page. To close, it sets its close code and sends
// its change message; its owner then deletes the window. Buttons are found by the row that
// holds them, since ids repeat between rows.
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public PBM_Listener,
                         public LIB_Listener,
                         public juce::ChangeBroadcaster,
                         public juce::ChangeListener,
                         public winToolListener
{
public:
    explicit Lib_Manager_Comp (PageServices& services);
    ~Lib_Manager_Comp() override;

    // The window the title strip moves (set by the window; a test may give any component).
    void setOwnerWindow (juce::Component* window) { ownerWindow = window; }

    void showBankPage();
    void showLibraryPage();

    void libButtonClicked (LibBut* button, int id) override;
    void bankPageChanged (int) override;
    void libraryPageChanged (int) override;
    void winToolCommand (int code) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // LibraryCommandId::closeCode once the content asked to be closed.
    int getCloseCode() const noexcept { return closeCode; }
    const juce::String& getPageCaption() const noexcept { return pageCaption; }
    juce::String getTitleText() const { return "T7310-61 CHANNELS ARRANGEMENTS: " + pageCaption; }

    LibBut& titleButton (int index) { return *titleButtons[(size_t) index]; }
    LibBut& libraryButton (int index) { return *libraryButtons[(size_t) index]; }
    LibBut& bankButton (int index) { return *bankButtons[(size_t) index]; }
    Plugin_Bank* getBankPage() noexcept { return bankPage.get(); }
    LibClass* getLibraryPage() noexcept { return libraryPage.get(); }
    WinMovCan& getCaptionControl() noexcept { return *captionControl; }
    KeyPlayClass& getKeyPlayer() noexcept { return *keyPlayer; }

    static constexpr int titleStripHeight = 20;

private:
    void requestClose();

    PageServices& services;
    std::unique_ptr<KeyPlayClass> keyPlayer;
    juce::String pageCaption;
    int closeCode = 0;
    bool dragging = false;
    juce::Point<int> dragStart;
    juce::Component::SafePointer<juce::Component> ownerWindow;
    std::unique_ptr<WinMovCan> captionControl;
    std::array<std::unique_ptr<LibBut>, 3> titleButtons;
    std::array<std::unique_ptr<LibBut>, 7> libraryButtons;
    std::array<std::unique_ptr<LibBut>, 7> bankButtons;
    std::unique_ptr<Plugin_Bank> bankPage;
    std::unique_ptr<LibClass> libraryPage;

    JUCE_DECLARE_NON_COPYABLE (Lib_Manager_Comp)
};

// The library window: a borderless desktop window without title-bar buttons, not resizable,
// that follows its content's size and paints nothing of its own. Not modal.
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    explicit Lib_Manager_Win (PageServices& services);
    ~Lib_Manager_Win() override;

    Lib_Manager_Comp& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    // No frame: the content fills the window.
    juce::BorderSize<int> getBorderThickness() override { return {}; }
    juce::BorderSize<int> getContentComponentBorder() override { return {}; }

    static constexpr int openWidth = 900, openHeight = 620;

private:
    Lib_Manager_Comp* content = nullptr;   // owned by the window as its content

    JUCE_DECLARE_NON_COPYABLE (Lib_Manager_Win)
};
