/*
 * Runs the plug-in's main window: it owns the chrome (tab bar, footer, side rails) and every page
 * and panel, making most of them on first use, and keeps one shown flag per page that
 * layoutPanels() and hideAllPanels() go by. Requests arrive through openPanel(): the about panel,
 * MIDI setup and keyboard strip open and close on their own, while any other request first hides
 * every page and then shows or hides one. Pages and panels report through change messages or
 * listener calls that changeListenerCallback() sends to a handler each. Instrument status and
 * parameter words come from the services through handleAsyncUpdate(), which updates whatever page
 * is shown.
 */
#include "editor/MainComp.h"
#include "core/AsyncUi.h"
#include "core/DataFolder.h"
#include "core/HostStateFormat.h"
#include "core/PageServices.h"
#include "core/ParameterMap.h"
#include "core/Settings.h"
#include "look/LookResources.h"

using windowrules::Page;

namespace
{
juce::Rectangle<int> toRect (windowrules::Box b) { return { b.x, b.y, b.w, b.h }; }

// The about panel that a first window opens by itself closes after 2 seconds unless clicked first.
constexpr int kAboutTimeoutMs = 2000;
// Quiet time after a playing-mode word before the window checks whether the mode really changed.
constexpr int kModeCheckMs = 25;

// The largest pictures the window draws when it opens (the mixer page, and the about panel
// of an instance's first window), in the order the window comes to need them after the
// mixer's background: made beside the window's construction.
std::vector<LookPicture> picturesOfTheFirstPaint (const PageServices& services)
{
    std::vector<LookPicture> pictures { LookPicture::categoryIcons };
    // The about picture is prepared only when this window is going to open the about panel.
    if (! services.wasAboutShown())
        pictures.push_back (LookPicture::aboutPicture);
    for (auto p : { LookPicture::knobStrip, LookPicture::sliderCaps, LookPicture::textureA })
        pictures.push_back (p);
    return pictures;
}
} // namespace

//==============================================================================
MainComp::MainComp (PageServices& s) : services (s), pictureWarmer (picturesOfTheFirstPaint (s), true)
{
    setOpaque (true);
    logo = lookImage (LookPicture::windowLogo);
    services.setRepliesToTransfer (false);

    leftRail = std::make_unique<WoodSide> (0);
    rightRail = std::make_unique<WoodSide> (1);
    addAndMakeVisible (*leftRail);
    addAndMakeVisible (*rightRail);

    tabBar = std::make_unique<AppBar> (services);
    addAndMakeVisible (*tabBar);
    // Placed at the default width here; layoutPanels() places it again at the window's actual
    // width.
    tabBar->setBounds (toRect (windowrules::tabBar (windowrules::kDefaultWidth)));
    tabBar->addChangeListener (this);
    tabBar->getCaptionControl().addListener (this);

    footer = std::make_unique<AppFoot> (services);
    addAndMakeVisible (*footer);
    footer->addChangeListener (this);
    // Under the pages, which are added after it: a page that reaches the window's bottom
    // covers the status line rather than having it written over its own controls.

    setSize (windowrules::kDefaultWidth, windowrules::kDefaultHeight);

    // Posts the off-line status first; the instrument's answer, on the input thread, puts the
    // window on-line through the status queue.
    services.sendIdentityRequest();
    // Set after setSize(), so a resized() that call triggers returns at once; the constructor
    // calls resized() itself once the pages exist.
    childrenBuilt = true;

    // Made here and kept for the window's whole life, so later code reaches mixerPage directly;
    // every other page is made when first shown and checked for null.
    mixerPage = std::make_unique<ChMixerComp> (services);
    addChildComponent (*mixerPage);
    // The mixer reports channel selections and slot clicks through its event queue, drained in
    // changeListenerCallback().
    mixerPage->addChangeListener (this);

    // The first window of a plug-in instance introduces itself; later ones do not.
    if (! services.wasAboutShown())
        openPanel (SelectorListType::aboutPanel, true, 0, 0, kAboutTimeoutMs);
    // Marked as shown whether or not this window opened it, so later windows of the same instance
    // skip it.
    services.setAboutShown();

    // A mode the window finds already set is not a change to switch pages for.
    playingModeShown = services.getParameterValue (paramindex::kPlayingMode);

    refreshModeDisplay();
    hideAllPanels();
    showMixerPanel (true);

    // Listening starts once the mixer exists and the shown flags are set, which is all that
    // handleStatusWord() and handleParameterChange() reach.
    services.addStateListener (this);
    // Words that came before the window listened (its own off-line status, and an answer of
    // the instrument quicker than the window's construction) are shown now rather than
    // whenever the next word happens to come.
    triggerAsyncUpdate();

    // The first layout pass: the host may open the window at exactly the size it already has,
    // which would never call resized().
    resized();
}

MainComp::~MainComp()
{
    // First, so that no word wakes a window that is half gone.
    services.removeStateListener (this);
    // The pending async update and the mode-check timer are cancelled before any child goes, so
    // neither callback reaches a deleted page.
    cancelPendingUpdate();
    stopTimer();
    deleteChildren();
}

void MainComp::deleteChildren()
{
    // The pages first, the chrome last.
    mixerPage.reset();
    controlsPage.reset();
    setupSelector.reset();
    songSelector.reset();
    algorithmSelector.reset();
    fxChainSelector.reset();
    keymapSelector.reset();
    intonationSelector.reset();
    shiftPatternSelector.reset();
    velocityPatternSelector.reset();
    keyboardStrip.reset();
    midiSetupPanel.reset();
    // A MIDI setup panel still waiting for its deferred reset is deleted here; the deferred call
    // then finds the window gone through its SafePointer and does nothing.
    closingMidiSetup.reset();
    aboutPanel.reset();
    transferPanel.reset();
    writePanel.reset();
    vptView.reset();
    libraryWindow.reset();
    programPage.reset();
    leftRail.reset();
    rightRail.reset();
    tabBar.reset();
    footer.reset();
}

//==============================================================================
juce::Rectangle<int> MainComp::getContentArea() const
{
    return toRect (windowrules::contentArea (getWidth(), getHeight()));
}

void MainComp::paint (juce::Graphics& g)
{
    const int w = getWidth();
    services.look().fillTiledBackground (g, 0, 0, w, windowrules::kTopBand, juce::Colour (0xff000000));
    const auto at = windowrules::logo (w, logo.getWidth(), logo.getHeight());
    g.drawImage (logo, at.x, at.y, at.w, at.h, 0, 0, logo.getWidth(), logo.getHeight());
}

void MainComp::resized()
{
    if (! childrenBuilt)
        return;
    // Every resize lays out all shown pages, then stores the new width and height in the settings
    // entries.
    layoutPanels();
    services.setSettingsEntry (settings::windowWidth, juce::String (getWidth()));
    services.setSettingsEntry (settings::windowHeight, juce::String (getHeight()));
    // The about panel covers the rails while it is shown; they are placed again when it closes.
    if (! aboutShown)
        layoutSideRails();
}

void MainComp::layoutSideRails()
{
    const int w = getWidth(), h = getHeight();
    leftRail->setBounds (toRect (windowrules::leftRail (h)));
    leftRail->setAlwaysOnTop (false);
    rightRail->setBounds (toRect (windowrules::rightRail (w, h)));
    // Over the end of the tab bar, which runs beyond the window.
    rightRail->setAlwaysOnTop (true);
}

void MainComp::layoutPanels()
{
    const int w = getWidth(), h = getHeight();
    tabBar->setBounds (toRect (windowrules::tabBar (w)));
    tabBar->getCaptionControl().setBounds (toRect (windowrules::captionControl (w)));

    const auto full = toRect (windowrules::fullPageLayout (w, h));
    const auto lower = toRect (windowrules::lowerPageLayout (w, h));
    // Only pages whose shown flag is set are placed again; hidden pages keep the bounds they were
    // hidden with.
    if (mixerShown)
    {
        mixerPage->setPanelBounds (full.getX(), full.getY(), full.getWidth(), full.getHeight());
        mixerPage->showInPlace();
    }
    if (controlsPageShown)
    {
        controlsPage->setPanelBounds (full.getX(), full.getY(), full.getWidth(), full.getHeight());
        controlsPage->showInPlace();
    }
    // The object selectors and the program page go into the lower layout; the mixer, controls
    // page, FX-chain and setup selectors take the full one.
    const auto layoutLower = [&lower] (auto& selector, bool shownFlag)
    {
        if (shownFlag && selector != nullptr)
            selector->showAt (lower.getX(), lower.getY(), lower.getWidth(), lower.getHeight());
    };
    layoutLower (algorithmSelector, algorithmSelectorShown);
    layoutLower (keymapSelector, keymapSelectorShown);
    // The FX-chain selector is shown again with its own channel, slot and value, so a resize keeps
    // the chain and header it shows.
    if (fxChainSelectorShown && fxChainSelector != nullptr)
        fxChainSelector->showAt (fxChainSelector->channel, fxChainSelector->slotType, full.getX(), full.getY(),
                                 full.getWidth(), full.getHeight(), fxChainSelector->value);
    layoutLower (intonationSelector, intonationSelectorShown);
    layoutLower (shiftPatternSelector, shiftPatternSelectorShown);
    layoutLower (velocityPatternSelector, velocityPatternSelectorShown);
    if (programPageShown && programPage != nullptr)
        programPage->showAt (programPage->getSelectedChannel(), lower.getX(), lower.getY(), lower.getWidth(), lower.getHeight());
    if (setupSelectorShown && setupSelector != nullptr)
        setupSelector->showAt (full.getX(), full.getY(), full.getWidth(), full.getHeight());
    layoutLower (songSelector, songSelectorShown);
    if (writePanelShown && writePanel != nullptr)
        writePanel->setSize (w, h);
    if (midiSetupShown && midiSetupPanel != nullptr)
        midiSetupPanel->setSize (w, h - 84);

    footer->setBounds (toRect (windowrules::footer (w, h)));
    // The strip's scale is reset on every layout, whether it is shown or not.
    if (keyboardStrip != nullptr)
        keyboardStrip->setScale (1.0f);
    // The strip is placed by windowrules::keyboardStrip and raised only while the services say it
    // is shown.
    if (keyboardStrip != nullptr && services.isKeyboardStripShown())
    {
        const auto strip = windowrules::keyboardStrip (w, h);
        keyboardStrip->setKeyboardBounds (strip.y, strip.w, strip.h);
        bringKeyboardStripToFront();
    }
    if (aboutShown && aboutPanel != nullptr)
    {
        aboutPanel->setBounds (getLocalBounds());
        // Above everything, the keyboard strip and the right rail included: a click anywhere
        // in the window reaches it.
        aboutPanel->toFront (false);
    }
}

KeyBrd& MainComp::buildKeyboardStrip()
{
    if (keyboardStrip == nullptr)
    {
        // Hidden until the KEYS tab shows it, and always above the pages. Built when first
        // shown: most windows never show it, and its pictures are large.
        keyboardStrip = std::make_unique<KeyBrd> (services);
        addChildComponent (*keyboardStrip);
        keyboardStrip->setAlwaysOnTop (true);
        // Four broadcasters are hooked: the strip itself, its octave selector and both wheels,
        // each told apart in changeListenerCallback().
        for (juce::ChangeBroadcaster* b : std::initializer_list<juce::ChangeBroadcaster*> {
                 keyboardStrip.get(), &keyboardStrip->getOctaveSelector(), &keyboardStrip->getModWheel(), &keyboardStrip->getPitchWheel() })
            b->addChangeListener (this);
        // A first placement; layoutPanels() replaces it with the window-sized bounds when the
        // strip is shown.
        keyboardStrip->setKeyboardBounds (558, 996, 172);
        // The wheels start where the instrument last put them, as if the strip had been there.
        keyboardStrip->getModWheel().setValue (stripModWheel, false);
        keyboardStrip->getPitchWheel().setValue (stripPitchWheel, false);
    }
    // Later calls return the existing strip unchanged.
    return *keyboardStrip;
}

void MainComp::bringKeyboardStripToFront()
{
    if (keyboardStrip == nullptr)
        return;
    // Switching always-on-top off and back on moves the strip ahead of the other always-on-top
    // children, the right rail among them, before toFront() raises it.
    keyboardStrip->setAlwaysOnTop (false);
    keyboardStrip->setAlwaysOnTop (true);
    keyboardStrip->toFront (false);
    // The about panel, while up, is raised again above the strip.
    if (aboutShown && aboutPanel != nullptr)
        aboutPanel->toFront (false);
}

//==============================================================================
void MainComp::openPanel (int action, bool show, int objectType, int channel, int value)
{
    switch (action)
    {
        case SelectorListType::aboutPanel:
            // aboutShown follows the request even when closing finds no panel to remove.
            aboutShown = show;
            if (show)
            {
                // A panel already up is replaced, so a second open starts over with the new
                // time-out, 0 meaning none.
                aboutPanel.reset();
                aboutPanel = std::make_unique<AboutPanel> (services, value);
                addAndMakeVisible (*aboutPanel);
                aboutPanel->setBounds (getLocalBounds());
                aboutPanel->setAlwaysOnTop (true);
                aboutPanel->toFront (false);
                aboutPanel->addChangeListener (this);
                // The panel takes the keys too: nothing behind it plays while it is up.
                aboutPanel->setWantsKeyboardFocus (true);
                if (isShowing())
                    aboutPanel->grabKeyboardFocus();
            }
            else
                closeAboutPanel();
            return;
        // MIDI setup and the keyboard strip open and close over the current page, which stays as
        // it is.
        case SelectorListType::midiSetup:
            showMidiSetup (show);
            return;
        case SelectorListType::keyboardStrip:
            setKeyboardVisible (show);
            return;
        default:
            break;
    }

    // Every other request hides all pages first, then shows or hides the page chosen by the action
    // or, failing that, by the object type.
    hideAllPanels();
    if (action == SelectorListType::mixerPage)
        showMixerPanel (show);
    else if (action == SelectorListType::controlsPage)
        showControlsPanel (show);
    else
        switch (objectType)
        {
            case SelectorListType::fxInsert:
            case SelectorListType::fxAux1:
            // All three FX slot types share the FX-chain selector, which receives the type as its
            // slot type.
            case SelectorListType::fxAux2:           showFxChainSelector (show, objectType, channel, value); break;
            case SelectorListType::programs:         showProgramSelector (show, channel, value); break;
            case SelectorListType::intonationTables: showIntonationSelector (show, channel, value); break;
            case SelectorListType::songs:            showSongSelector (show, channel, value); break;
            case SelectorListType::keyMaps:          showKeymapSelector (show, channel, value); break;
            case SelectorListType::shiftPatterns:    showShiftPatternSelector (show, channel, value); break;
            case SelectorListType::velocityPatterns: showVelocityPatternSelector (show, channel, value); break;
            case SelectorListType::algorithms:       showAlgorithmSelector (show, channel, value); break;
            // Setups take no value: the selector opens on every present setup.
            case SelectorListType::setups:           showSetupSelector (show, channel); break;
            default: break;   // no page of that type: the content area stays empty
        }
}

void MainComp::closeAboutPanel()
{
    aboutShown = false;
    if (aboutPanel != nullptr)
    {
        // The timer is stopped and the listener removed before the panel is deleted, so neither a
        // pending tick nor a queued message reaches this window from it.
        aboutPanel->stopTimer();
        aboutPanel->setVisible (false);
        aboutPanel->removeChangeListener (this);
        aboutPanel.reset();
    }
    layoutSideRails();
}

void MainComp::hideAllPanels()
{
    if (controlsPageShown)
        showControlsPanel (false);
    if (mixerShown)
    {
        mixerShown = false;
        if (mixerPage->isShown())
            mixerPage->hide();
        mixerPage->refreshProgramSlots();
    }
    // A selector is hidden only when the window's flag and the selector's own state both say it is
    // shown.
    const auto shownByBoth = [] (auto& page, bool windowFlag) { return windowFlag && page != nullptr && page->isShown(); };
    if (shownByBoth (algorithmSelector, algorithmSelectorShown))
        showAlgorithmSelector (false, 0, 0);
    if (shownByBoth (fxChainSelector, fxChainSelectorShown))
        showFxChainSelector (false, 0, 0, 0);
    if (shownByBoth (keymapSelector, keymapSelectorShown))
        showKeymapSelector (false, 0, 0);
    if (shownByBoth (intonationSelector, intonationSelectorShown))
        showIntonationSelector (false, 0, 0);
    if (shownByBoth (shiftPatternSelector, shiftPatternSelectorShown))
        showShiftPatternSelector (false, 0, 0);
    if (shownByBoth (velocityPatternSelector, velocityPatternSelectorShown))
        showVelocityPatternSelector (false, 0, 0);
    if (shownByBoth (programPage, programPageShown))
    {
        showProgramSelectorPanel (false, 0, 0, getContentArea());
        if (services.isKeyboardStripShown())
            bringKeyboardStripToFront();
    }
    if (shownByBoth (setupSelector, setupSelectorShown))
        showSetupSelector (false, 0);
    if (shownByBoth (songSelector, songSelectorShown))
        showSongSelector (false, 0, 0);
}

void MainComp::showPanelByPageCode (int code)
{
    // Reshows a page that still exists, as it was left; a selector never made, or deleted, stays
    // hidden and its flag stays unset.
    const auto showSelectorAgain = [] (auto& selector, bool& shownFlag)
    {
        if (selector == nullptr)
            return;
        shownFlag = true;
        selector->showAgain();
    };
    // Page::fxChains is not reshown, as the FX-chain selector is deleted when it closes.
    switch (windowrules::pageForCode (code))
    {
        case Page::controls:
            if (controlsPage != nullptr)
            {
                controlsPageShown = true;
                controlsPage->show();
            }
            break;
        case Page::mixer:
            mixerShown = true;
            mixerPage->show();
            break;
        case Page::algorithms:       showSelectorAgain (algorithmSelector, algorithmSelectorShown); break;
        case Page::keyMaps:          showSelectorAgain (keymapSelector, keymapSelectorShown); break;
        case Page::intonationTables: showSelectorAgain (intonationSelector, intonationSelectorShown); break;
        case Page::shiftPatterns:    showSelectorAgain (shiftPatternSelector, shiftPatternSelectorShown); break;
        case Page::velocityPatterns: showSelectorAgain (velocityPatternSelector, velocityPatternSelectorShown); break;
        case Page::songs:            showSelectorAgain (songSelector, songSelectorShown); break;
        case Page::program:
            if (programPage != nullptr)
            {
                programPageShown = true;
                programPage->showAgain();
            }
            break;
        case Page::setup:
            if (setupSelector != nullptr)
            {
                setupSelectorShown = true;
                setupSelector->showAgain();
                // Switching always-on-top off and on again brings the setup selector ahead of the
                // other always-on-top children.
                setupSelector->setAlwaysOnTop (false);
                setupSelector->setAlwaysOnTop (true);
            }
            break;
        case Page::fxChains:
        case Page::none:
            break;
    }
}

//==============================================================================
// A hide parks only a page that is shown: parking a parked page again would keep its
// parking place as the bounds it comes back to.
void MainComp::showMixerPanel (bool show)
{
    mixerShown = show;
    if (show)
    {
        const auto area = getContentArea();
        mixerPage->setPanelBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        mixerPage->showInPlace();
    }
    else if (mixerPage->isShown())
        mixerPage->hide();
    // The mixer's program slots are refreshed on both showing and hiding.
    mixerPage->refreshProgramSlots();
}

void MainComp::showControlsPanel (bool show)
{
    // A hide before the page exists does nothing; only a show makes it.
    if (controlsPage == nullptr)
    {
        if (! show)
            return;
        controlsPage = std::make_unique<kontrols> (services);
        addChildComponent (*controlsPage);
        controlsPage->addChangeListener (this);
    }
    controlsPageShown = show;
    if (show)
    {
        const auto area = getContentArea();
        // Each showing starts on channel 0, takes the content area and refreshes every control.
        controlsPage->selectChannel (0);
        controlsPage->setPanelBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        controlsPage->showInPlace();
        controlsPage->refreshAll();
    }
    else if (controlsPage->isVisible())   // the page keeps no shown flag: it is visible exactly while shown
        controlsPage->hide();
}

void MainComp::showProgramSelector (bool show, int channel, int program)
{
    programPageShown = show;
    if (show && services.getPlayingMode() == 1)
    {
        // PROGRAM mode: the mixer's name-slot row stays above the program page.
        mixerShown = true;
        const auto strip = windowrules::mixerStrip (getWidth());
        mixerPage->setPanelBounds (strip.x, strip.y, strip.w, strip.h);
        mixerPage->showInPlace();
    }
    // The program page fills the content area below the mixer strip.
    showProgramSelectorPanel (show, channel, program, getContentArea());
    if (services.isKeyboardStripShown())
        bringKeyboardStripToFront();
}

void MainComp::showProgramSelectorPanel (bool show, int channel, int program, juce::Rectangle<int> area)
{
    if (programPage == nullptr)
    {
        if (! show)
            return;
        programPage = std::make_unique<PrgSelClass> (services);
        addChildComponent (*programPage);
        programPage->addListener (this);
    }
    if (show)
    {
        auto& browser = programPage->getBrowser();
        browser.list.setListType (SelectorListType::programs, channel);
        browser.setListMode (SelectorListMode::everyPresent, 0);
        browser.list.selectByValue (program, false);
        // Read before showAt(), which is given the channel, to tell whether the page already shows
        // this channel and program.
        const bool lineShown = programPage->getSelectedChannel() == channel && programPage->getShownProgram() == program;
        const auto below = windowrules::belowStrip ({ area.getX(), area.getY(), area.getWidth(), area.getHeight() });
        programPage->showAt (channel, below.x, below.y, below.w, below.h);
        // The list's own refresh comes only for a program the store holds: the page shows the
        // channel's program at once, so that its display and controls never belong to
        // different channels.
        if (! lineShown)
            programPage->showChannelProgram (channel, program);
    }
    else
    {
        programPageShown = false;
        // A page already hidden is not hidden again, and in PROGRAM mode the mixer is not put
        // back.
        if (! programPage->isShown())
            return;
        programPage->hidePanel();
        // In PROGRAM mode the full mixer takes the place of the strip once the program page is
        // gone.
        if (services.getPlayingMode() == 1)
            showMixerPanel (true);
    }
}

void MainComp::showSetupSelector (bool show, int channel)
{
    if (setupSelector == nullptr)
    {
        if (! show)
            return;
        setupSelector = std::make_unique<StpSelClass> (services);
        addChildComponent (*setupSelector);
        setupSelector->addListener (this);
    }
    setupSelectorShown = show;
    if (show)
    {
        // The setup selector takes the whole content area, so the mixer is hidden and its program
        // slots refreshed first.
        mixerShown = false;
        if (mixerPage->isShown())
            mixerPage->hide();
        mixerPage->refreshProgramSlots();
        setupSelector->getList().setListType (SelectorListType::setups, channel);
        setupSelector->setListFilter (SelectorListMode::everyPresent, 0);
        const auto area = getContentArea();
        setupSelector->showAt (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    else if (setupSelector->isShown())
        setupSelector->hidePanel();
    // The keyboard strip, when shown, is raised after every change here so it stays above the page
    // just shown or revealed.
    if (services.isKeyboardStripShown())
        bringKeyboardStripToFront();
}

void MainComp::showFxChainSelector (bool show, int slotType, int channel, int value)
{
    fxChainSelectorShown = show;
    if (show)
    {
        if (fxChainSelector == nullptr)
        {
            fxChainSelector = std::make_unique<FxcSelClass> (services);
            addChildComponent (*fxChainSelector);
            fxChainSelector->addChangeListener (this);
        }
        // Each showing makes a new list, so the list follows the slot type asked for.
        fxChainSelector->rebuildList (slotType);
        if (auto* list = fxChainSelector->getList())
        {
            list->setListType (slotType, channel);
            // The new list starts with every present chain listed.
            list->fillFromModel (SelectorListMode::everyPresent, 0);
        }
        const auto area = getContentArea();
        // The selector gets the content area less 20 pixels at the bottom; placeExit() measures
        // EXIT from that height.
        fxChainSelector->showAt (channel, slotType, area.getX(), area.getY(), area.getWidth(), area.getHeight() - 20, value);
    }
    else if (fxChainSelector != nullptr)
    {
        // Closing deletes the selector: it is parked and unhooked first, then the page shown
        // before it comes back.
        fxChainSelector->hidePanel();
        fxChainSelector->removeChangeListener (this);
        fxChainSelector.reset();
        showPanelByPageCode (services.getPreviousPageCode());
    }
    if (services.isKeyboardStripShown())
        bringKeyboardStripToFront();
}

template <typename Selector>
void MainComp::showObjectSelector (std::unique_ptr<Selector>& selector, bool& shownFlag, int typeCode, bool show, int channel, int value)
{
    if (selector == nullptr)
    {
        if (! show)
            return;
        selector = std::make_unique<Selector> (services);
        addChildComponent (*selector);
        selector->addChangeListener (this);
    }
    shownFlag = show;
    if (! show)
    {
        hideObjectSelector (selector, shownFlag);
        return;
    }
    // Each showing rebuilds the list, then sets its type and filter before selecting value, so the
    // selection is made in the list as it will be shown.
    selector->rebuildList();
    if (auto* list = selector->getList())
        list->setListType (typeCode, channel);
    // Through the selector, so that its own filter state follows the list.
    selector->setListFilter (SelectorListMode::everyPresent, 0);
    if (auto* list = selector->getList())
        list->selectByValue (value, false);
    const auto area = getContentArea();
    const auto below = windowrules::belowStrip ({ area.getX(), area.getY(), area.getWidth(), area.getHeight() });
    selector->showAt (below.x, below.y, below.w, below.h);
}

template <typename Selector>
void MainComp::hideObjectSelector (std::unique_ptr<Selector>& selector, bool& shownFlag)
{
    shownFlag = false;
    // A selector already hidden leaves the current page alone: the previous page comes back only
    // when one was actually hidden.
    if (! selector->isShown())
        return;
    selector->hidePanel();
    // The page that was shown before the selector comes back.
    showPanelByPageCode (services.getPreviousPageCode());
}

void MainComp::showVelocityPatternSelector (bool show, int channel, int value)
{
    showObjectSelector (velocityPatternSelector, velocityPatternSelectorShown, SelectorListType::velocityPatterns, show, channel, value);
}

void MainComp::showShiftPatternSelector (bool show, int channel, int value)
{
    showObjectSelector (shiftPatternSelector, shiftPatternSelectorShown, SelectorListType::shiftPatterns, show, channel, value);
}

void MainComp::showIntonationSelector (bool show, int channel, int value)
{
    showObjectSelector (intonationSelector, intonationSelectorShown, SelectorListType::intonationTables, show, channel, value);
}

void MainComp::showKeymapSelector (bool show, int channel, int value)
{
    showObjectSelector (keymapSelector, keymapSelectorShown, SelectorListType::keyMaps, show, channel, value);
}

void MainComp::showSongSelector (bool show, int channel, int value)
{
    showObjectSelector (songSelector, songSelectorShown, SelectorListType::songs, show, channel, value);
}

void MainComp::showAlgorithmSelector (bool show, int channel, int value)
{
    showObjectSelector (algorithmSelector, algorithmSelectorShown, SelectorListType::algorithms, show, channel, value);
}

void MainComp::showMidiSetup (bool show)
{
    midiSetupShown = show;
    if (show)
    {
        // Built anew at every opening, from the ports as they are now.
        midiSetupPanel.reset();
        midiSetupPanel = std::make_unique<MIDI_Setup> (services);
        addChildComponent (*midiSetupPanel);
        midiSetupPanel->addListener (this);
        const auto outputs = services.getOutputNames();
        const auto inputs = services.getInputNames();
        midiSetupPanel->setPortNames (inputs, outputs);
        // The panel's choices are the services' port indexes plus one: index 0 shows as choice 1.
        midiSetupPanel->chosenInput = services.getOpenInputIndex() + 1;
        midiSetupPanel->chosenOutput = services.getOpenOutputIndex() + 1;
        midiSetupPanel->chosenSpare = services.getSparePortIndex() + 1;
        midiSetupPanel->inputOpen = services.isInputOpen();
        midiSetupPanel->outputOpen = services.isOutputOpen();
        midiSetupPanel->clockBox.setChecked (services.isClockOutputOn());
        midiSetupPanel->automationBox.setChecked (services.isProgramChangeAutomationOn());
        midiSetupPanel->thruHostToOutBox.setChecked (services.isThruHostToOutOn());
        midiSetupPanel->thruInToHostBox.setChecked (services.isThruInToHostOn());
        midiSetupPanel->setAlwaysOnTop (true);
        midiSetupPanel->showAtSize (getWidth(), getHeight());
        midiSetupPanel->latencyPanel.setState (services.getLatencyMode(), services.getBufferClass(),
                                               services.getSampleRateIndex(), services.getMidiDelays());
        midiSetupPanel->latencyPanel.addChangeListener (this);
        // A fresh identity request, so the panel's device line shows the connection as it stands
        // now.
        services.sendIdentityRequest();
    }
    else if (midiSetupPanel != nullptr)
    {
        // The names are those of the file, or the ports chosen in the panel: a port that is
        // absent or busy now (shown as "NONE") is still the one to reconnect to next time.
        services.loadPortNames (1);
        midiSetupPanel->setVisible (false);
        removeChildComponent (midiSetupPanel.get());
        // The panel may be the caller (its OK or RECEIVE DATA button): it goes once that call
        // has returned.
        closingMidiSetup = std::move (midiSetupPanel);
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)]
        {
            if (safe != nullptr)
                safe->closingMidiSetup.reset();
        });
    }
}

void MainComp::showTransferDialog (bool show, int mode)
{
    if (show)
    {
        // A dialog already open is left as it is, its mode included.
        if (transferPanel == nullptr)
        {
            transferPanel = std::make_unique<RecTrn> (services);
            addChildComponent (*transferPanel);
            transferPanel->addChangeListener (this);
            transferPanel->setAlwaysOnTop (true);
            transferPanel->setMode (mode);
            transferPanel->setBounds (0, windowrules::kTopBand, getWidth(), getHeight());
            transferPanel->setVisible (true);
        }
    }
    else if (transferPanelShown && transferPanel != nullptr)
    {
        transferPanel->setVisible (false);
        transferPanel.reset();
    }
    transferPanelShown = show;
}

void MainComp::showWriteDialog (bool show, int objectType, int channel, int number, int mode)
{
    writePanelShown = show;
    if (show)
    {
        if (writePanel == nullptr)
        {
            // The object type, number and channel are fixed when the panel is made; a reused panel
            // keeps its own.
            writePanel = std::make_unique<WriteSnd> (services, objectType, number, channel);
            addChildComponent (*writePanel);
            writePanel->addChangeListener (this);
        }
        // Each showing sizes the dialog to the whole window.
        writePanel->showForObject (getWidth(), getHeight(), mode);
        return;
    }
    if (writePanel == nullptr)
        return;
    // The written object's type is read before the panel is deleted.
    const int writtenType = writePanel->objectType;
    writePanel.reset();
    if (writtenType == SelectorListType::setups)
    {
        // A written multi is played in MULTI mode and shown among the user multis.
        services.setPlayingMode (2);
        // 2 is MULTI mode, as the tab lighting in setPlayingMode() shows; the host is told through
        // a gesture and the new value.
        services.beginParameterGesture (paramindex::kPlayingMode);
        services.applyParameterChange (paramindex::kPlayingMode, 2);
        if (setupSelector != nullptr)
        {
            auto& user = setupSelector->getFilterButton (1);
            setupSelector->tavButtonClicked (&user, user.getButtonId());
            setupSelector->getList().selectByValue (number);
            setupSelector->tavButtonClicked (&user, user.getButtonId());
        }
    }
}

void MainComp::showVirtualParameterView (bool show, int channel)
{
    if (vptView == nullptr)
    {
        if (! show)
            return;
        vptView = std::make_unique<VinfoPclass> (services);
        addChildComponent (*vptView);
        vptView->addChangeListener (this);
    }
    vptViewShown = show;
    if (show)
    {
        const auto area = getContentArea();
        vptView->showForChannel (channel, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    else if (vptView->isShown())
        vptView->hidePanel();
}

void MainComp::showLibraryWindow (bool show)
{
    // Closing deletes the library window outright.
    if (! show)
    {
        libraryWindow.reset();
        return;
    }
    if (libraryWindow != nullptr)
    {
        // An open window is raised and shown again by hiding and showing it.
        libraryWindow->toFront (true);
        libraryWindow->setVisible (false);
        libraryWindow->setVisible (true);
        return;
    }
    libraryWindow = std::make_unique<Lib_Manager_Win> (services);
    auto& content = libraryWindow->getContent();
    content.setSize (900, 620);
    content.addChangeListener (this);
    libraryWindow->centreWithSize (900, 620);
    libraryWindow->toFront (true);
    libraryWindow->setVisible (true);
}

void MainComp::setKeyboardVisible (bool show)
{
    // Stored in the services first: layoutPanels() reads the flag from there to decide whether to
    // place the strip.
    services.setKeyboardStripShown (show);
    if (show)
    {
        // Made on first show; layoutPanels() then places it by the window's size.
        buildKeyboardStrip();
        layoutPanels();
        bringKeyboardStripToFront();
    }
    else if (keyboardStrip != nullptr)
    {
        // On hiding, the strip is placed once more, then layoutPanels() runs with the flag already
        // off and leaves it.
        const auto strip = windowrules::keyboardStrip (getWidth(), getHeight());
        keyboardStrip->setKeyboardBounds (strip.y, strip.w, strip.h);
        layoutPanels();
    }
    // The strip's visibility follows the services flag in both cases.
    if (keyboardStrip != nullptr)
        keyboardStrip->setVisible (services.isKeyboardStripShown());
}

//==============================================================================
void MainComp::handleAsyncUpdate()
{
    // Both arrays are refilled from the services' queues on every update.
    services.takeEvents (statusWords, parameterWords);
    // Every status word is handled in arrival order; only parameter words are thinned.
    for (auto word : statusWords)
        handleStatusWord (word);

    // A burst of words shows each parameter once, at the value it ends on.
    const auto first = windowrules::keepLastWordOfEachParameter (parameterWords.getRawDataPointer(),
                                                                 (std::size_t) parameterWords.size(), wordSeen);
    // Only the words from the index the helper returns onwards are handled; wordSeen is the
    // helper's working state.
    for (auto i = (int) first; i < parameterWords.size(); ++i)
        handleParameterChange (parameterWords.getUnchecked (i));
}

void MainComp::handleStatusWord (juce::uint32 word)
{
    using namespace windowrules;
    const int channel = statusChannel (word);
    switch (statusCode (word))
    {
        case statuscode::noteOn:
            if (mixerShown)
            {
                // The note's velocity raises the channel's meter but never lowers it: a note
                // softer than the current level leaves it as it is.
                auto& meter = mixerPage->getStrip (channel).getMeter();
                const int velocity = statusLowData (word);
                if (velocity >= meter.getLevel())
                    meter.setLevel (velocity);
            }
            break;
        case statuscode::pitchBend:
        {
            const int value = statusBendCoarse (word);
            // Status channels count from 0, the current channel from 1.
            if (channel + 1 == services.getCurrentChannel())
            {
                // Kept even without a strip, so a strip made later starts at the last value.
                stripPitchWheel = value;
                if (keyboardStrip != nullptr)
                    keyboardStrip->getPitchWheel().setValue (value, false);
            }
            if (controlsPageShown)
                controlsPage->showPitchWheel (channel, value);
            break;
        }
        case statuscode::controller:
            // Controller 1 only, the modulation wheel.
            if (statusHighData (word) == 1)
            {
                const int value = statusLowData (word);
                if (channel + 1 == services.getCurrentChannel())
                {
                    stripModWheel = value;
                    if (keyboardStrip != nullptr)
                        keyboardStrip->getModWheel().setValue (value, false);
                }
                if (controlsPageShown)
                    controlsPage->showModWheel (channel, value);
            }
            break;
        case statuscode::programsResent:
            // When the instrument resends its programs, the mode tabs and the mixer's program
            // slots are refreshed.
            refreshModeDisplay();
            break;
        case statuscode::online:
        {
            // The footer and, while it is up, the MIDI setup panel's device line show the same
            // text.
            const auto text = services.getConnectedDeviceName() + ": ON-LINE";
            footer->setStatusText (text);
            if (midiSetupShown && midiSetupPanel != nullptr)
            {
                if (services.isPortScanActive())
                {
                    // A connection scan found the instrument: the panel shows the ports it settled on.
                    midiSetupPanel->setPortNames (services.getInputNames(), services.getOutputNames());
                    midiSetupPanel->chosenInput = services.getOpenInputIndex() + 1;
                    midiSetupPanel->chosenOutput = services.getOpenOutputIndex() + 1;
                    midiSetupPanel->chosenSpare = services.getSparePortIndex() + 1;
                    midiSetupPanel->inputOpen = services.isInputOpen();
                    midiSetupPanel->outputOpen = services.isOutputOpen();
                    midiSetupPanel->repaint();
                }
                midiSetupPanel->deviceLine.setText (text);
            }
            break;
        }
        case statuscode::offline:
            footer->setStatusText ("OFF-LINE");
            if (midiSetupShown && midiSetupPanel != nullptr)
                midiSetupPanel->deviceLine.setText ("OFF-LINE");
            break;
        default:
            break;
    }
}

void MainComp::handleParameterChange (juce::uint64 word)
{
    using namespace windowrules;
    // Words of another kind are ignored, and so are indexes outside the parameter map.
    if (wordKind (word) != kParameterWordKind)
        return;
    const int index = wordIndex (word);
    const int value = wordValue (word);
    if (! juce::isPositiveAndBelow (index, quenda::kParameterMapCapacity))
        return;

    // Each parameter goes only to the pages that show its display kind, and only while they are
    // shown.
    switch (services.parameters().getDisplayKind (index))
    {
        case dkChannel:
            if (mixerShown)
                mixerPage->showParameter (index, value);
            if (programPageShown)
                programPage->parameterChanged (index, value);
            break;
        case dkController:
            if (controlsPageShown)
                controlsPage->showParameter (index, value);
            if (programPageShown)
                programPage->parameterChanged (index, value);
            break;
        default:
            if (index == paramindex::kPlayingMode)
            {
                // Changes within the next 25 ms make one check.
                pendingTimerParameter = index;
                startTimer (kModeCheckMs);
            }
            break;
    }
}

void MainComp::timerCallback()
{
    stopTimer();
    if (pendingTimerParameter != paramindex::kPlayingMode)
        return;
    pendingTimerParameter = 0;
    // Pages are reset to the mixer only when the mode differs from the one the window last showed
    // or set itself.
    if (services.getParameterValue (paramindex::kPlayingMode) != playingModeShown)
    {
        hideAllPanels();
        showMixerPanel (true);
    }
}

void MainComp::setTabLit (int position, bool lit)
{
    tabBar->getTab (position).setToggleState (lit);
}

void MainComp::refreshModeDisplay()
{
    // The mode is read only when the parameter map reaches that index; tabs are lit only for modes
    // 1 and 2, and other values leave them as they were.
    if (services.parameters().getNumValues() > paramindex::kPlayingMode)
    {
        const int mode = services.getParameterValue (paramindex::kPlayingMode);
        if (mode == 1 || mode == 2)
        {
            setTabLit (AppBar::programTab, mode == 1);
            setTabLit (AppBar::multiTab, mode == 2);
        }
    }
    mixerPage->refreshProgramSlots();
    if (controlsPageShown)
        controlsPage->refreshAll();
}

//==============================================================================
void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Sources are tested in turn; those of the keyboard strip, the pages and panels made on demand
    // are checked for null first. The about panel's message closes it; the controls page and the
    // object selectors are drained only to empty their queues.
    if (keyboardStrip != nullptr && source == &keyboardStrip->getModWheel())
        sendModWheel (keyboardStrip->getModWheel().getValue());
    else if (keyboardStrip != nullptr && source == &keyboardStrip->getPitchWheel())
        sendPitchWheel (keyboardStrip->getPitchWheel().getValue());
    else if (keyboardStrip != nullptr && source == &keyboardStrip->getOctaveSelector())
        services.setKeyboardOctave (keyboardStrip->getOctaveSelector().octave);
    else if (source == tabBar.get())
        handleAppBarCommand (tabBar->getCurrentCommand());
    else if (aboutPanel != nullptr && source == aboutPanel.get())
        openPanel (SelectorListType::aboutPanel, false, 0, 0, 0);
    else if (transferPanel != nullptr && source == transferPanel.get())
    {
        // Only an exit close code closes the transfer dialog; any other message from it is
        // ignored.
        if (transferPanel->getCloseCode() == kExitCommand)
            showTransferDialog (false, 0);
    }
    else if (libraryWindow != nullptr && source == &libraryWindow->getContent())
    {
        // The window goes after this call has returned: its content is the broadcaster
        // whose message is being delivered.
        if (libraryWindow->getContent().getCloseCode() == LibraryCommandId::closeCode)
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)] {
                // The SafePointer drops the close when the window itself has gone before the call
                // runs.
                if (safe != nullptr)
                    safe->showLibraryWindow (false);
            });
    }
    else if (source == mixerPage.get())
        mixerPage->drainEvents ([this] (ControlEvent e) { handleChannelSelectEvent (e); });
    else if (controlsPage != nullptr && source == controlsPage.get())
        controlsPage->drainEvents ([] (ControlEvent) {});
    else if (fxChainSelector != nullptr && source == fxChainSelector.get())
        handleFxChainEvents();
    else if (auto* selector = objectSelectorOf (source))
        selector->drainEvents ([] (ControlEvent) {});
    else if (writePanel != nullptr && source == writePanel.get())
        handleWriteDialogEvents();
    else if (vptView != nullptr && source == vptView.get())
        handleVptEvents();
}

// One send per wheel step, on the current channel; the controls page shows the step in the
// channel's miniature strip (its own wheels send nothing).
void MainComp::sendModWheel (int value)
{
    // The current channel counts from 1; the controls page takes the channel counted from 0.
    const int channel = services.getCurrentChannel();
    services.sendModWheel (channel, value);
    if (controlsPageShown)
        controlsPage->showModWheel (channel - 1, value);
}

void MainComp::sendPitchWheel (int value)
{
    const int channel = services.getCurrentChannel();
    // The wheel's coarse step is scaled by 128: step 64 sends 8192.
    services.sendPitchBend (channel, value * 128, true);
    if (controlsPageShown)
        controlsPage->showPitchWheel (channel - 1, value);
}

void MainComp::handleWriteDialogEvents()
{
    // The first close or written word ends the batch: the panel goes with it. It goes after
    // this call has returned, as its change message is being delivered now; it is hidden at
    // once.
    const auto batch = writePanel->events;
    writePanel->events.clearQuick();
    for (const auto word : batch)
    {
        const ControlEvent event { word };
        const int kind = event.kind();
        if (kind != eventkind::close && kind != eventkind::written)
            continue;

        // Hidden at once, so nothing more is pressed in it before the deferred call runs.
        writePanel->setVisible (false);
        const int type = event.type(), number = event.value();
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this),
                                          panel = writePanel.get(), kind, type, number]
        {
            // The deferred call acts only if the window is alive and still holds the same panel,
            // so a panel already replaced or closed is left alone.
            if (safe == nullptr || safe->writePanel.get() != panel)
                return;
            // written closes through showWriteDialog (false), which also switches to MULTI mode
            // for a written setup; close just deletes the panel.
            if (kind == eventkind::written)
                safe->showWriteDialog (false, type, 0, number, 0);
            else
            {
                safe->writePanel.reset();
                safe->writePanelShown = false;
            }
        });
        return;
    }
}

void MainComp::handleVptEvents()
{
    // Every event in the batch is handled; a write request closes the view and opens the write
    // dialog for the event's object.
    const auto batch = vptView->events;
    vptView->events.clearQuick();
    for (const auto word : batch)
    {
        const ControlEvent event { word };
        const int kind = event.kind();
        if (kind == eventkind::close)
            showVirtualParameterView (false, 0);
        else if (kind == eventkind::writeProgram || kind == eventkind::writeObject)
        {
            showVirtualParameterView (false, 0);
            showWriteDialog (true, event.type(), event.channel(), event.value(), kind);
        }
    }
}

void MainComp::handleAppBarCommand (int command)
{
    // While a transfer runs, tab clicks do nothing.
    if (transferPanelShown)
        return;
    if (midiSetupShown)
    {
        // Any tab first closes the MIDI setup panel, and does nothing else.
        showMidiSetup (false);
        return;
    }
    switch (command)
    {
        // PROGRAM and MULTI switch the playing mode, which also brings up the program page or the
        // setup selector.
        case AppBarCommand::programTab:  setPlayingMode (1); break;
        case AppBarCommand::multiTab:    setPlayingMode (2); break;
        case AppBarCommand::midiTab:     showMidiSetup (true); break;
        // KEYS toggles the keyboard strip by the state the services hold.
        case AppBarCommand::keysTab:     setKeyboardVisible (! services.isKeyboardStripShown()); break;
        case AppBarCommand::mixerTab:    hideAllPanels(); showMixerPanel (true); break;
        case AppBarCommand::controlsTab: hideAllPanels(); showControlsPanel (true); break;
        // ABOUT toggles the about panel, with no time-out.
        case AppBarCommand::aboutTab:    openPanel (SelectorListType::aboutPanel, ! aboutShown, 0, 0, 0); break;
        // The menu button opens the library window, or raises it when it is already open.
        case AppBarCommand::menuButton:  showLibraryWindow (true); break;
        case AppBarCommand::tabBarDrag:  winToolCommand (command); break;
        default: break;
    }
}

void MainComp::setPlayingMode (int mode)
{
    // The shown mode takes any value given, so the later timer check sees no change; only 1 and 2
    // do anything more.
    playingModeShown = mode;
    if (mode == 1 || mode == 2)
    {
        services.setPlayingMode (mode);
        services.beginParameterGesture (paramindex::kPlayingMode);
        services.applyParameterChange (paramindex::kPlayingMode, mode);
        setTabLit (AppBar::programTab, mode == 1);
        setTabLit (AppBar::multiTab, mode == 2);
        hideAllPanels();
        if (mode == 1)
        {
            const int channel = services.getCurrentChannel();
            // The channel's stored program, or 1 when the stored value is below 1.
            const int stored = services.getParameterValue (paramindex::channelParam (channel - 1, paramindex::kProgram));
            showProgramSelector (true, channel - 1, stored >= 1 ? stored : 1);
        }
        else
            showSetupSelector (true, 0);
    }
    // The keyboard strip, when shown, is raised above whatever page the mode brought up.
    if (services.isKeyboardStripShown())
        bringKeyboardStripToFront();
}

void MainComp::midiSetupCommand (int command, int value)
{
    // Commands from a MIDI setup panel no longer shown are dropped.
    if (midiSetupShown)
        handleMidiSetupCommand (command, value);
}

void MainComp::handleMidiSetupCommand (int command, int value)
{
    // Switch states are saved as the text "1" or "0".
    const auto switchText = [value] { return juce::String (value == 1 ? "1" : "0"); };
    bool identifyAndSave = false;
    switch (command)
    {
        case MidiSetupCommand::poll:
            services.sendIdentityRequest();
            break;
        case MidiSetupCommand::ok:
            // OK closes the panel through openPanel(), then asks the instrument to identify itself
            // on the ports now chosen.
            openPanel (SelectorListType::midiSetup, false, 0, 0, 0);
            services.sendIdentityRequest();
            break;
        case MidiSetupCommand::clockSwitch:
            services.setClockOutput (value == 1);
            services.setSettingsEntry (settings::clockOnOff, switchText());
            identifyAndSave = true;
            break;
        case MidiSetupCommand::programChangeAutomation:
            services.setProgramChangeAutomation (value == 1);
            services.setSettingsEntry (settings::programChangeWithAutomation, switchText());
            identifyAndSave = true;
            break;
        case MidiSetupCommand::thruHostToMidiOut:
        case MidiSetupCommand::thruMidiInToHost:
            // The thru switches act only in builds where kIsVst2Build is true; elsewhere the
            // command does nothing.
            if constexpr (quenda::kIsVst2Build)
            {
                const bool toOut = command == MidiSetupCommand::thruHostToMidiOut;
                if (toOut)
                    services.setThruHostToOut (value == 1);
                else
                    services.setThruInToHost (value == 1);
                services.setSettingsEntry (toOut ? settings::thruHostToOut : settings::thruInToHost, switchText());
                identifyAndSave = true;
            }
            break;
        case MidiSetupCommand::inputPort:
            // The port index goes to the services; the panel then shows the choice and whether the
            // port is open, repainting only its port box.
            services.selectMidiInputPort (value);
            if (midiSetupPanel != nullptr)
            {
                midiSetupPanel->chosenInput = value;
                midiSetupPanel->inputOpen = services.isInputOpen();
                midiSetupPanel->repaint (MIDI_Setup::boxX, MIDI_Setup::boxY, MIDI_Setup::boxWidth, MIDI_Setup::boxHeight);
            }
            identifyAndSave = true;
            break;
        case MidiSetupCommand::outputPort:
            services.selectMidiOutputPort (value);
            if (midiSetupPanel != nullptr)
            {
                midiSetupPanel->chosenOutput = value;
                midiSetupPanel->outputOpen = services.isOutputOpen();
                midiSetupPanel->repaint (MIDI_Setup::boxX, MIDI_Setup::boxY, MIDI_Setup::boxWidth, MIDI_Setup::boxHeight);
            }
            identifyAndSave = true;
            break;
        case MidiSetupCommand::sparePort:
        case MidiSetupCommand::secondSparePort:
            // The spare-port commands store nothing here; they only request identity and save the
            // settings.
            identifyAndSave = true;
            break;
        case MidiSetupCommand::receiveData:
        case MidiSetupCommand::transmitData:
            // MIDI setup closes and the settings are saved before the transfer dialog opens in the
            // chosen direction.
            showMidiSetup (false);
            services.loadOrSaveSettings (1);
            showTransferDialog (true, command == MidiSetupCommand::receiveData ? ProgBarMode::receive : ProgBarMode::transmit);
            break;
        default:
            break;
    }
    if (identifyAndSave)
    {
        // One identity request and one settings save follow any change made above.
        services.sendIdentityRequest();
        services.loadOrSaveSettings (1);
    }
}

void MainComp::programSelectorEvent (juce::int64 word)
{
    const ControlEvent event { word };
    const int channel = event.channel(), value = event.value();
    switch (event.kind())
    {
        case eventkind::close:
            hideAllPanels();
            showProgramSelector (false, channel, value);
            break;
        case eventkind::selected:
            // Only program lists send the program; the mixer, while shown, gets every selected
            // event.
            if (event.type() == SelectorListType::programs)
                sendProgramSelection (channel, value, true);
            if (mixerShown)
                mixerPage->handleControlEvent (word, false);
            break;
        case eventkind::selectionMoved:
            if (event.type() == SelectorListType::programs)
                sendProgramSelection (channel, value, false);
            else if (mixerShown)
            {
                mixerPage->handleControlEvent (word, false);
                // The mixer parameter index is 16 per channel plus the event's parameter: channel
                // 2, parameter 5 is index 37.
                mixerPage->showParameter (16 * channel + event.parameter(), value);
            }
            break;
        case eventkind::showVirtualParameters:
            // The program page's request opens the virtual parameter view for its channel.
            showVirtualParameterView (true, channel);
            break;
        default:
            break;
    }
}

void MainComp::sendProgramSelection (int channel, int program, bool asHostPair)
{
    const int parameter = paramindex::channelParam (channel, paramindex::kProgram);
    // The program goes into the part that the parameter map assigns to the channel's program
    // parameter.
    services.loadProgramIntoPart (program, services.parameters().getChannel (parameter));
    if (asHostPair)
    {
        // The host gets the program as a high and a low 7-bit half: program 300 becomes 2 and 44;
        // a moved selection posts it as one parameter word instead.
        services.queueHostParameterUpdate (paramindex::channelParam (channel, paramindex::kProgramHigh), program / 128);
        services.queueHostParameterUpdate (paramindex::channelParam (channel, paramindex::kProgramLow), program % 128);
    }
    else
        services.postParameterChange (parameter, program);
    // The program page, while shown, is told to refresh that channel with the new program.
    if (programPageShown && programPage != nullptr)
        programPage->scheduleChannelRefresh (channel, program);
}

void MainComp::selectChannel (int channel)
{
    // The services hold the channel counting from 1.
    services.setCurrentChannel (channel + 1);
    const int stored = services.getParameterValue (paramindex::channelParam (channel, paramindex::kProgram));
    if (services.getPlayingMode() == 1)
    {
        // In PROGRAM mode the part selection is also sent to the instrument as framed SysEx.
        const juce::uint8 partSelect[] = { 0x40, (juce::uint8) channel };
        services.sendFramedSysex (juce::MemoryBlock (partSelect, sizeof (partSelect)));
    }
    hideAllPanels();
    showProgramSelector (true, channel, stored >= 1 ? stored : 1);
}

void MainComp::handleChannelSelectEvent (ControlEvent event)
{
    // The clicked channel becomes current for any event kind, before the kind is checked.
    services.setCurrentChannel (event.channel() + 1);
    if (event.kind() != eventkind::slotClicked)
        return;
    const int type = event.type();
    // FX slot clicks (types 0, 3 and 6) open nothing here.
    if (type == 0 || type == 3 || type == 6)
        return;
    // A program slot selects the channel; any other slot type opens its selector on value 1.
    if (type == SelectorListType::programs)
        selectChannel (event.channel());
    else
        openPanel (0, true, type, event.channel(), 1);
}

void MainComp::handleFxChainEvents()
{
    // Copied first: closing the selector deletes it in the middle of the batch.
    juce::Array<ControlEvent> batch;
    fxChainSelector->drainEvents ([&batch] (ControlEvent e) { batch.add (e); });
    // Stops at the first event that closed the selector: its later events are dropped.
    for (const auto& event : batch)
        if (! handleFxChainEvent (event))
            return;
}

bool MainComp::handleFxChainEvent (ControlEvent event)
{
    const int type = event.type(), channel = event.channel(), value = event.value();
    // Only FX slot types 0, 3 and 6 reach the mixer; any type updates the header while the
    // selector is shown.
    const bool fxSlot = type == 0 || type == 3 || type == 6;
    switch (event.kind())
    {
        case eventkind::close:
            showFxChainSelector (false, 0, 0, 0);
            // false stops the batch, as the selector no longer exists.
            return false;
        case eventkind::selected:
        case eventkind::selectionMoved:
            // In an FX slot a chosen chain goes to the mixer as a control event; a moved selection
            // only updates the shown parameter, 16 per channel plus the slot type.
            if (fxSlot && event.kind() == eventkind::selected)
                mixerPage->handleControlEvent (event.word, true);
            else if (fxSlot)
                mixerPage->showParameter (16 * channel + type, value);
            if (fxChainSelectorShown && fxChainSelector != nullptr)
                fxChainSelector->updateHeader (channel, type, value);
            break;
        case eventkind::browserProgram:   // 15: the selector hides itself, the window keeps it
            if (fxChainSelector != nullptr)
            {
                fxChainSelector->shown = false;
                fxChainSelector->setVisible (false);
                // Parked at the same place hidePanel() uses, but kept alive.
                fxChainSelector->setBounds (-3200, -3000, 50, 50);
            }
            break;
        default:
            break;
    }
    // true: go on with the batch.
    return true;
}

void MainComp::setupSelectorEvent (juce::int64 word)
{
    const ControlEvent event { word };
    switch (event.kind())
    {
        case eventkind::selected:       sendSetupSelection (event.value(), true); break;
        case eventkind::selectionMoved: sendSetupSelection (event.value(), false); break;
        // A close goes through openPanel(), which hides every page first.
        case eventkind::close:          openPanel (SelectorListType::setups, false, event.type(), event.channel(), event.value()); break;
        default:                        break;
    }
}

void MainComp::sendSetupSelection (int number, bool asHostPair)
{
    if (asHostPair)
    {
        // The same 128-based split as for programs: multi 130 becomes 1 and 2.
        services.queueHostParameterUpdate (paramindex::kMultiHigh, number / 128);
        services.queueHostParameterUpdate (paramindex::kMultiLow, number % 128);
    }
    else
    {
        services.postParameterChange (paramindex::kMulti, number);
    }
    // The window sends no MIDI of its own for a multi: the host pair or the word does.
    if (number > 0)
        services.loadMultiIntoEdit (number);
    // The setup selector, while shown, shows the chosen setup.
    if (setupSelectorShown && setupSelector != nullptr)
        setupSelector->showSetup (number);
}

bool MainComp::isShown (Page page) const noexcept
{
    switch (page)
    {
        case Page::mixer:            return mixerShown;
        case Page::controls:         return controlsPageShown;
        case Page::program:          return programPageShown;
        case Page::setup:            return setupSelectorShown;
        case Page::fxChains:         return fxChainSelectorShown;
        case Page::velocityPatterns: return velocityPatternSelectorShown;
        case Page::shiftPatterns:    return shiftPatternSelectorShown;
        case Page::intonationTables: return intonationSelectorShown;
        case Page::keyMaps:          return keymapSelectorShown;
        case Page::songs:            return songSelectorShown;
        case Page::algorithms:       return algorithmSelectorShown;
        case Page::none:             break;
    }
    return false;
}

ObjectSelector* MainComp::objectSelectorOf (juce::ChangeBroadcaster* source) noexcept
{
    // Only the six generic object selectors are searched; the FX-chain, setup and program pages
    // are matched elsewhere.
    for (auto page : { Page::velocityPatterns, Page::shiftPatterns, Page::intonationTables, Page::keyMaps, Page::songs, Page::algorithms })
        if (auto* selector = getObjectSelector (page); selector != nullptr && source == selector)
            return selector;
    return nullptr;
}

ObjectSelector* MainComp::getObjectSelector (Page page) noexcept
{
    switch (page)
    {
        case Page::velocityPatterns: return velocityPatternSelector.get();
        case Page::shiftPatterns:    return shiftPatternSelector.get();
        case Page::intonationTables: return intonationSelector.get();
        case Page::keyMaps:          return keymapSelector.get();
        case Page::songs:            return songSelector.get();
        case Page::algorithms:       return algorithmSelector.get();
        case Page::none:
        case Page::mixer:
        case Page::controls:
        case Page::program:
        case Page::setup:
        case Page::fxChains:         break;
    }
    return nullptr;
}

//==============================================================================
void MainComp::showAppMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Load Arrangement");
    // The Save item names the arrangement of the host's current program.
    menu.addItem (2, "Save " + services.getArrangementName (services.getCurrentHostProgram()));
    menu.addSeparator();
    menu.addItem (3, "About");
    // The menu hangs from the first tab.
    services.ui().showMenu (menu, &tabBar->getTab (0), [safe = juce::Component::SafePointer<MainComp> (this)] (int item)
    {
        // Item 3 toggles the about panel; the SafePointer covers a window closed while the menu
        // was open.
        if (safe != nullptr && item == 3)
            safe->openPanel (SelectorListType::aboutPanel, ! safe->aboutShown, 0, 0, 0);
    });
}

void MainComp::chooseArrangementFile()
{
    juce::PopupMenu menu;
    menu.addItem (11, "Save Current Arragement");
    menu.addItem (21, "Load Arragement");
    services.ui().showMenu (menu, nullptr, [safe = juce::Component::SafePointer<MainComp> (this)] (int item)
    {
        // A dismissed menu, or any other item, does nothing.
        if (safe == nullptr || (item != 11 && item != 21))
            return;
        auto& ui = safe->services.ui();
        if (item == 21)
        {
            safe->fileDialogs.browseForFile (ui, FileMan::kOpenMode, 8, {}, [safe] (bool confirmed, const juce::File& chosen)
            {
                if (safe == nullptr || ! confirmed || ! isRegularFile (chosen))
                    return;
                // A picked file of any size is read no further than an arrangement's chunk,
                // and one that is not an arrangement changes nothing.
                juce::MemoryBlock bytes;
                if (juce::FileInputStream in (chosen); in.openedOk())
                    in.readIntoMemoryBlock (bytes, hoststate::ProgramChunk::kSize);
                // A file that fails to open leaves the block empty, and it is passed on all the
                // same.
                safe->services.setProgramState (bytes);
            });
        }
        else
        {
            safe->fileDialogs.browseForFile (ui, FileMan::kSaveMode, 108, "Untitled", [safe] (bool confirmed, const juce::File& chosen)
            {
                // The save runs only when confirmed and the window is still alive.
                if (safe != nullptr && confirmed)
                    writeBlockToFile (safe->services.getProgramState(), chosen);
            });
        }
    });
}
