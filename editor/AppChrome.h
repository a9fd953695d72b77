#pragma once
#include "widgets/KeyPlay.h"
#include "widgets/Labels.h"
#include "widgets/TavBut.h"

class PageServices;

// The tab bar across the top of the main window: seven tabs and the menu button. A click
// becomes one command (AppBarCommand) that the window reads after the bar's change message;
// change messages are coalesced, so the window sees the last command of a quick succession.
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster,
               public tavbutListener,
               public juce::ChangeListener
{
public:
    explicit AppBar (PageServices& services);
    ~AppBar() override;

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Positions in the tab list; the window finds the PROGRAM and MULTI tabs through them.
    static constexpr int programTab = 0, multiTab = 1, midiTab = 2, keysTab = 3, mixerTab = 4, controlsTab = 5, aboutTab = 6;
    TavBut& getTab (int position) { return *tabs.getUnchecked (position); }
    int getNumTabs() const noexcept { return tabs.size(); }
    AppSetBarBut& getMenuButton() noexcept { return *menuButton; }
    WinMovCan& getCaptionControl() noexcept { return *captionControl; }

    int getCurrentCommand() const noexcept { return currentCommand; }

private:
    void publish (int command);

    juce::Point<int> dragPosition, pressPosition;
    int currentCommand = 0;
    std::unique_ptr<AppSetBarBut> menuButton;
    // Never shown: the host owns the window, so the bar neither moves nor closes it.
    std::unique_ptr<WinMovCan> captionControl;
    juce::OwnedArray<TavBut> tabs;

    JUCE_DECLARE_NON_COPYABLE (AppBar)
};

// The footer along the bottom: the connection status and the computer-keyboard player.
class AppFoot : public juce::Component, public juce::ChangeBroadcaster
{
public:
    explicit AppFoot (PageServices& services);

    void setStatusText (const juce::String& text);
    const juce::String& getStatusText() const noexcept { return statusText; }
    KeyPlayClass& getKeyPlayer() noexcept { return keyPlayer; }

    void paint (juce::Graphics& g) override;

    // Where the status text is drawn (left-justified, cut at the box's right edge).
    static constexpr int textX = 10, textY = 5, textHeight = 10, textBoxWidth = 500;
    static juce::Rectangle<int> textBox() noexcept { return { textX, textY - 2, textBoxWidth, textHeight + 4 }; }

private:
    KeyPlayClass keyPlayer;
    juce::String statusText;

    JUCE_DECLARE_NON_COPYABLE (AppFoot)
};

// One of the two wooden rails at the window's sides (side 0 left, 1 right).
class WoodSide : public juce::Component
{
public:
    explicit WoodSide (int side);

    void paint (juce::Graphics& g) override;

    const int side;

private:
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (WoodSide)
};
