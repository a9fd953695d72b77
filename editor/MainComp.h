#pragma once
#include "core/FileMan.h"
#include "core/HandlerComp.h"
#include "look/LookResources.h"
#include "editor/AboutPanel.h"
#include "editor/AppChrome.h"
#include "editor/FxChainSelector.h"
#include "editor/ObjectSelectors.h"
#include "editor/ProgramPage.h"
#include "editor/SetupSelector.h"
#include "library/LibraryWindow.h"
#include "library/ReceivePanel.h"
#include "library/WritePanel.h"
#include "panels/ControlsPage.h"
#include "panels/KeyboardStrip.h"
#include "panels/MidiSetup.h"
#include "panels/MixerPage.h"
#include "panels/VptView.h"
#include "editor/WindowRules.h"
#include <vector>

class PageServices;

// The main window: the editor's whole content. It owns the chrome (tab bar, footer, side
// rails), the keyboard strip, the about panel and every page, builds the pages on first use,
// shows one content page at a time under the tab bar and parks the others far outside the
// window with their bounds saved. It is the MIDI side's listener: the words the MIDI side
// posts are taken on the message thread and handed to the footer and the pages.
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public tavbutListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public MIDI_SetupListener,
                 public winToolListener,
                 public PrgSelListener,
                 public StpSelListener,
                 private juce::Timer,
                 private juce::AsyncUpdater
{
public:
    explicit MainComp (PageServices& services);
    ~MainComp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Rectangle<int> getContentArea() const;
    void layoutPanels();
    void layoutSideRails();

    // The page switch: action 102 the about panel, 104 the MIDI setup panel, 105 the keyboard
    // strip, 113 the mixer, 111 the controls page; any other action shows the page of the
    // object type (SelectorListType), after hiding every page.
    void openPanel (int action, bool show, int objectType, int channel, int value);
    void hideAllPanels();
    void showPanelByPageCode (int code);

    void showMixerPanel (bool show);
    void showControlsPanel (bool show);
    void showProgramSelector (bool show, int channel, int program);
    void showSetupSelector (bool show, int channel);
    void showFxChainSelector (bool show, int slotType, int channel, int value);
    void showVelocityPatternSelector (bool show, int channel, int value);
    void showShiftPatternSelector (bool show, int channel, int value);
    void showIntonationSelector (bool show, int channel, int value);
    void showKeymapSelector (bool show, int channel, int value);
    void showSongSelector (bool show, int channel, int value);
    void showAlgorithmSelector (bool show, int channel, int value);
    void showMidiSetup (bool show);
    void showTransferDialog (bool show, int mode);
    void showWriteDialog (bool show, int objectType, int channel, int number, int mode);
    void showVirtualParameterView (bool show, int channel);
    void showLibraryWindow (bool show);
    void setKeyboardVisible (bool show);
    void showAboutPanel (bool show, int timeoutMs) { openPanel (SelectorListType::aboutPanel, show, 0, 0, timeoutMs); }

    //==============================================================================
    // Words from the MIDI side: the listener only asks for an update; the update, on the
    // message thread, takes both queues and hands on every word.
    void stateChanged() override { triggerAsyncUpdate(); }
    void handleStatusWord (juce::uint32 word);
    void handleParameterChange (juce::uint64 word);
    void refreshModeDisplay();
    // The check of the playing mode, 25 ms after its last change arrived.
    void timerCallback() override;
    // Runs a pending update now (tests, and callers that need the queues drained).
    void drainEventsNow() { handleUpdateNowIfNeeded(); }
    bool isModeCheckPending() const noexcept { return isTimerRunning(); }

    //==============================================================================
    // What the user does: the tab bar's commands, the chrome's and pages' change messages.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAppBarCommand (int command);
    void setPlayingMode (int mode);
    // A move of the keyboard strip's modulation or pitch wheel (0..127).
    void sendModWheel (int value);
    void sendPitchWheel (int value);
    void tavButtonClicked (TavBut*, int) override {}
    void winToolCommand (int) override {}
    void midiSetupCommand (int command, int value) override;
    void handleMidiSetupCommand (int command, int value);
    void programSelectorEvent (juce::int64 event) override;
    void setupSelectorEvent (juce::int64 event) override;
    // Two complete menus that no control opens: the application menu (its "About" item
    // toggles the about panel) and the arrangement-file menu (the current arrangement saved
    // to or loaded from a file).
    void showAppMenu();
    void chooseArrangementFile();

    //==============================================================================
    // What the window shows, for its owner and its tests.
    bool isShown (windowrules::Page page) const noexcept;
    bool isAboutShown() const noexcept { return aboutShown; }
    bool isMidiSetupShown() const noexcept { return midiSetupShown; }
    bool isTransferPanelShown() const noexcept { return transferPanelShown; }
    int getPlayingModeShown() const noexcept { return playingModeShown; }
    AppBar& getTabBar() noexcept { return *tabBar; }
    AppFoot& getFooter() noexcept { return *footer; }
    // Nullptr until the strip is first shown.
    KeyBrd* getKeyboardStrip() noexcept { return keyboardStrip.get(); }
    WoodSide& getRail (int side) noexcept { return side == 0 ? *leftRail : *rightRail; }
    AboutPanel* getAboutPanel() noexcept { return aboutPanel.get(); }
    ChMixerComp& getMixerPage() noexcept { return *mixerPage; }
    kontrols* getControlsPage() noexcept { return controlsPage.get(); }
    PrgSelClass* getProgramPage() noexcept { return programPage.get(); }
    StpSelClass* getSetupSelector() noexcept { return setupSelector.get(); }
    FxcSelClass* getFxChainSelector() noexcept { return fxChainSelector.get(); }
    ObjectSelector* getObjectSelector (windowrules::Page page) noexcept;
    ObjectSelector* objectSelectorOf (juce::ChangeBroadcaster* source) noexcept;
    void sendProgramSelection (int channel, int program, bool asHostPair);
    void sendSetupSelection (int number, bool asHostPair);
    void selectChannel (int channel);
    void handleChannelSelectEvent (ControlEvent event);
    void handleFxChainEvents();
    // One event of the FX-chain selector's batch; false when it closed the selector, which
    // drops the rest of the batch.
    bool handleFxChainEvent (ControlEvent event);
    void handleWriteDialogEvents();
    void handleVptEvents();
    MIDI_Setup* getMidiSetupPanel() noexcept { return midiSetupPanel.get(); }
    RecTrn* getTransferPanel() noexcept { return transferPanel.get(); }
    WriteSnd* getWritePanel() noexcept { return writePanel.get(); }
    VinfoPclass* getVptView() noexcept { return vptView.get(); }

private:
    void handleAsyncUpdate() override;
    void showProgramSelectorPanel (bool show, int channel, int program, juce::Rectangle<int> area);
    // Each selector of an object kind is shown and hidden the same way.
    template <typename Selector>
    void showObjectSelector (std::unique_ptr<Selector>& selector, bool& shownFlag, int typeCode, bool show, int channel, int value);
    template <typename Selector>
    void hideObjectSelector (std::unique_ptr<Selector>& selector, bool& shownFlag);
    void closeAboutPanel();
    KeyBrd& buildKeyboardStrip();
    void bringKeyboardStripToFront();
    void setTabLit (int position, bool lit);
    void deleteChildren();

    PageServices& services;
    // First after the services: the pictures of the first paint are decoded meanwhile.
    LookPictureWarmer pictureWarmer;
    int pendingTimerParameter = 0;
    std::unique_ptr<ChMixerComp> mixerPage;
    bool mixerShown = false;
    std::unique_ptr<StpSelClass> setupSelector;
    bool setupSelectorShown = false;
    std::unique_ptr<FxcSelClass> fxChainSelector;
    bool fxChainSelectorShown = false;
    std::unique_ptr<SngSelClass> songSelector;
    bool songSelectorShown = false;
    std::unique_ptr<AlgSelClass> algorithmSelector;
    bool algorithmSelectorShown = false;
    std::unique_ptr<KmpSelClass> keymapSelector;
    bool keymapSelectorShown = false;
    std::unique_ptr<PatInSelClass> intonationSelector;
    bool intonationSelectorShown = false;
    std::unique_ptr<PatShSelClass> shiftPatternSelector;
    bool shiftPatternSelectorShown = false;
    std::unique_ptr<PatVlSelClass> velocityPatternSelector;
    bool velocityPatternSelectorShown = false;
    std::unique_ptr<WoodSide> leftRail, rightRail;
    std::unique_ptr<KeyBrd> keyboardStrip;
    std::unique_ptr<MIDI_Setup> midiSetupPanel;
    bool midiSetupShown = false;
    // A closed panel waits here until the call that closed it has returned.
    std::unique_ptr<MIDI_Setup> closingMidiSetup;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<RecTrn> transferPanel;
    bool transferPanelShown = false;
    std::unique_ptr<WriteSnd> writePanel;
    bool writePanelShown = false;
    std::unique_ptr<VinfoPclass> vptView;
    bool vptViewShown = false;
    std::unique_ptr<kontrols> controlsPage;
    bool controlsPageShown = false;
    std::unique_ptr<AppBar> tabBar;
    std::unique_ptr<AppFoot> footer;
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    std::unique_ptr<PrgSelClass> programPage;
    bool programPageShown = false;
    bool childrenBuilt = false;
    FileMan fileDialogs;
    juce::Image logo;
    int playingModeShown = 0;
    bool aboutShown = false;
    // The keyboard strip's wheel positions, kept while the strip is not yet built.
    int stripModWheel = 0, stripPitchWheel = 64;

    // The update's words, kept so that draining allocates only when a queue outgrows them.
    juce::Array<juce::uint32> statusWords;
    juce::Array<juce::uint64> parameterWords;
    std::vector<bool> wordSeen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
