#pragma once
#include "editor/ProgramBrowser.h"
#include "editor/ProgramLayouts.h"
#include "widgets/Labels.h"
#include "widgets/LcdDisplay.h"
#include "widgets/TavCont.h"

class PageServices;

// The program page's listener: the main window. It receives the browser list's events
// unchanged (7 a program chosen, 14 the selection moved, 91 and 88 context clicks), with
// the list's channel in the channel field and the program number as value.
class PrgSelListener
{
public:
    virtual ~PrgSelListener() = default;
    virtual void programSelectorEvent (juce::int64 event) = 0;
};

// The program page: for the channel it shows, a display with the channel, the program's
// number, category, name and type, the program's controls (a mix strip and a cell per MIDI
// controller the program assigns; drawbars and switches for organ programs), a line naming
// the control under the pointer, and the program browser, opened by a press on the display.
//
// Control moves go to the host path; list choices go to the main window, which loads the
// program and asks the page to refresh. Message thread only.
class PrgSelClass : public juce::Component,
                    public TavContListener,
                    public juce::ChangeListener,
                    public tavbutListener,
                    public juce::Timer
{
public:
    explicit PrgSelClass (PageServices& services);
    ~PrgSelClass() override;

    void addListener (PrgSelListener* listener);
    void removeListener (PrgSelListener* listener);

    // Another channel than the one shown clears the page's controls until showChannelProgram
    // shows that channel's program.
    void showAt (int channel, int x, int y, int w, int h);
    void showAgain();
    void hidePanel();

    // Shows the program on the page when channel is the page's channel.
    void showChannelProgram (int channel, int program);
    // Shows the program 50 ms from now; a later request within that time replaces it.
    void scheduleChannelRefresh (int channel, int program);
    // A parameter changed elsewhere (MIDI side, host) or on the page itself.
    void parameterChanged (int parameter, int value);
    void handleKeypadCommand (int id);

    void tavContChanged (TavCont* control, ControlEvent event) override;
    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    // The organ's eighteen drawbar and switch controllers.
    static bool isSliderOrSwitchId (int controller) noexcept { return ProgramPageLayout::isSliderOrSwitchId (controller); }

    // What the main window and tests read.
    ProgPanel& getBrowser() noexcept { return browser; }
    bool isBrowserOpen() const noexcept { return browserOpen; }
    bool isShown() const noexcept { return shown; }
    int getSelectedChannel() const noexcept { return selectedChannel; }
    int getShownProgram() const noexcept { return shownProgram; }
    int getControlsInUse() const noexcept { return controlsInUse; }
    int getLayoutStyle() const noexcept { return layoutStyle; }
    int getFirstSwitchIndex() const noexcept { return firstSwitchIndex; }
    TavCont& getControl (int i) noexcept { return *controls[(size_t) i]; }
    LCD_Comp& getDisplay() noexcept { return lcd; }
    const TavLabel& getNameLine() const noexcept { return nameLine; }
    const juce::Image& getBackground() const noexcept { return background; }
    const ProgramPageLayout& getLayout() const noexcept { return layout; }
    // How often the background was drawn: once per change of layout style or page size.
    int getBackgroundRenderCount() const noexcept { return backgroundRenders; }
    // How often a program was shown (its layout built, its values read).
    int getProgramShowCount() const noexcept { return programShows; }
    bool isRefreshPending() const noexcept { return timerArmed; }

private:
    void buildOrganLayout();
    void buildStandardLayout();
    void renderBackground();
    // Sets up the controls the layout places, with the page's background under each.
    void applyLayout();
    void showValues();
    ProgramControllerLists readControllerLists() const;
    ProgramPageLayout::NameOf controllerNames() const;
    void openBrowser();
    void closeBrowser();
    void toggleBrowser();
    void notifyListeners (ControlEvent event);

    PageServices& services;

    juce::CriticalSection listenerLock;
    juce::Array<PrgSelListener*> listeners;

    ProgPanel browser;
    bool browserOpen = false;

    bool shown = false;
    juce::Rectangle<int> savedBounds;
    int selectedChannel = 0, shownProgram = 0;
    bool timerArmed = false;
    int pendingChannel = 0, pendingProgram = 0;

    LCD_Comp lcd;
    TavLabel nameLine;
    std::array<std::unique_ptr<TavCont>, ProgramPageLayout::maxControls> controls;
    int controlsInUse = 0;
    int firstSwitchIndex = 0;
    int layoutStyle = 0, renderedStyle = -1;
    ProgramPageLayout layout;
    juce::Image pagePicture, background;
    juce::Image drawbarHandles[3];
    int pageWidth = 0, pageHeight = 0;
    int backgroundRenders = 0, programShows = 0;

    JUCE_DECLARE_NON_COPYABLE (PrgSelClass)
};
