#include "core/EventWords.h"
#include "support/EditorFixture.h"
#include "support/FakePageServices.h"
#include "support/RecordingGraphics.h"
#include "support/WidgetDriver.h"

namespace
{
using windowrules::Page;
using R = juce::Rectangle<int>;

juce::uint32 statusWord (int code, int channel, int data1, int data2)
{
    return eventword::status (code, channel, data1, data2);
}

const Page allPages[] = { Page::mixer, Page::controls, Page::program, Page::setup, Page::fxChains, Page::velocityPatterns,
                          Page::shiftPatterns, Page::intonationTables, Page::keyMaps, Page::songs, Page::algorithms };

// A window on ports that nobody answers: only the words a test posts arrive.
class MainWindow : public ::testing::Test, public EditorFixture
{
protected:
    MainWindow() : EditorFixture (Options { false, true }) {}

    // A press on a tab, and the bar's change message delivered.
    void pressTab (int position)
    {
        auto& tab = window().getTabBar().getTab (position);
        WidgetDriver::press (tab, 4.0f, 4.0f);
        WidgetDriver::release (tab, 4.0f, 4.0f);
        pump (10);
    }

    void post (juce::uint32 word)
    {
        services().postStatus (word);
        pump();
    }

    // Taken at once, with no message loop in between (the meters fall back on a timer).
    void postNow (juce::uint32 word)
    {
        services().postStatus (word);
        window().drainEventsNow();
    }

    void postParameter (int index, int value)
    {
        services().postParameterChange (index, value);
        pump();
    }

    bool stripVisible()
    {
        auto* strip = window().getKeyboardStrip();
        return strip != nullptr && strip->isVisible();
    }

    std::vector<Page> shownPages()
    {
        std::vector<Page> shown;
        for (auto page : allPages)
            if (window().isShown (page))
                shown.push_back (page);
        return shown;
    }
};
} // namespace

//==============================================================================
TEST (WindowRules, ParameterWordsReadAbove0x8001AsNegative)
{
    const std::pair<juce::uint64, int> cases[] = {
        { 0, 0 }, { 1, 1 }, { 0x7FFF, 32767 }, { 0x8000, 32768 }, { 0x8001, 32769 }, { 0x8002, 0x8002 - 65536 }, { 0xFFFF, -1 },
        { eventword::parameterChange (2305, 2), 2 }, { eventword::parameterChange (12, -64), -64 },
    };
    for (auto [word, value] : cases)
        EXPECT_EQ (windowrules::wordValue (word), value) << std::hex << word;
}

TEST (WindowRules, PageCodesNameThePagesTheyShowAgain)
{
    const std::pair<int, Page> cases[] = {
        { 'o', Page::controls }, { 'q', Page::mixer }, { 't', Page::algorithms }, { 'v', Page::keyMaps },
        { 'w', Page::intonationTables }, { 'x', Page::shiftPatterns }, { 'y', Page::velocityPatterns },
        { 'z', Page::program }, { '{', Page::setup }, { '|', Page::songs },
        // The FX-chain selector is deleted when it closes: nothing to show again.
        { 'u', Page::none }, { 0, Page::none }, { 'a', Page::none }, { 'p', Page::none },
    };
    for (auto [code, page] : cases)
        EXPECT_EQ (windowrules::pageForCode (code), page) << (char) code;
}

TEST (WindowRules, ABurstKeepsTheLastWordOfEachParameterInTheOrderOfThoseWords)
{
    std::vector<bool> seen;
    std::vector<juce::uint64> words { eventword::parameterChange (10, 1), eventword::parameterChange (20, 2),
                                      (juce::uint64) 2 << 48, eventword::parameterChange (10, 3),
                                      eventword::parameterChange (30, 4), eventword::parameterChange (20, -5) };
    auto first = windowrules::keepLastWordOfEachParameter (words.data(), words.size(), seen);
    const std::vector<juce::uint64> kept (words.begin() + (std::ptrdiff_t) first, words.end());
    EXPECT_EQ (kept, (std::vector<juce::uint64> { eventword::parameterChange (10, 3), eventword::parameterChange (30, 4),
                                                  eventword::parameterChange (20, -5) }));

    // The scratch space comes back clear: the next batch sees every parameter again.
    std::vector<juce::uint64> next { eventword::parameterChange (10, 7), eventword::parameterChange (30, 8) };
    first = windowrules::keepLastWordOfEachParameter (next.data(), next.size(), seen);
    EXPECT_EQ (first, 0u);
}

//==============================================================================
TEST_F (MainWindow, LaysTheWindowOutAtItsOpeningSizeAndAgainAfterEveryResize)
{
    openLaterEditor();
    auto& w = window();
    EXPECT_EQ (w.getTabBar().getBounds(), R (16, 0, 1028, 64));
    EXPECT_EQ (w.getFooter().getBounds(), R (16, 706, 996, 20));
    EXPECT_EQ (w.getRail (0).getBounds(), R (0, 0, 16, 730));
    EXPECT_EQ (w.getRail (1).getBounds(), R (1012, 0, 16, 730));
    EXPECT_TRUE (w.getRail (1).isAlwaysOnTop());
    EXPECT_FALSE (w.getRail (0).isAlwaysOnTop());
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer });
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 646));
    EXPECT_EQ (w.getKeyboardStrip(), nullptr);   // built when first shown
    // A page shown over the whole content area lies over the footer.
    w.showMixerPanel (true);
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 666));
    EXPECT_TRUE (w.getMixerPage().isParentOf (w.getComponentAt (100, 715)));
    EXPECT_FALSE (w.getTabBar().getCaptionControl().isVisible());

    editor().setSize (900, 600);
    EXPECT_EQ (w.getBounds(), R (0, 0, 900, 600));
    EXPECT_EQ (w.getTabBar().getBounds(), R (16, 0, 900, 64));
    EXPECT_EQ (w.getTabBar().getCaptionControl().getBounds(), R (808, 4, 54, 22));
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 868, 516));
    EXPECT_EQ (w.getFooter().getBounds(), R (16, 576, 868, 20));
    EXPECT_EQ (w.getRail (1).getBounds(), R (884, 0, 16, 600));
    EXPECT_EQ (services().getSettingsEntry (6), "900");
    EXPECT_EQ (services().getSettingsEntry (7), "600");
}

TEST_F (MainWindow, TheFirstWindowOfAnInstanceShowsTheAboutPanelOverEverythingForTwoSeconds)
{
    openEditor();
    auto& w = window();
    ASSERT_TRUE (w.isAboutShown());
    auto* about = w.getAboutPanel();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getBounds(), w.getLocalBounds());
    EXPECT_EQ (about->getVersionLabel().getText(), "Version: 1.0.6 - 0 0 0");
    EXPECT_EQ (about->getTimerInterval(), 2000);
    EXPECT_TRUE (services().wasAboutShown());

    // Every click in the window reaches it: over the tabs, the right rail, the footer and a
    // keyboard strip brought up meanwhile.
    w.setKeyboardVisible (true);
    for (auto p : { juce::Point<int> (60, 30), { 1020, 10 }, { 500, 715 }, { 500, 650 }, { 5, 400 } })
        EXPECT_EQ (w.getComponentAt (p), about) << p.toString();

    about->timerCallback();
    pump (10);
    EXPECT_FALSE (w.isAboutShown());
    EXPECT_EQ (w.getAboutPanel(), nullptr);
    EXPECT_EQ (w.getRail (1).getBounds(), R (1012, 0, 16, 730));

    // A later window of the same instance opens on the mixer without it.
    closeEditor();
    openEditor();
    EXPECT_FALSE (window().isAboutShown());
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer });
}

TEST_F (MainWindow, AClickClosesTheAboutPanelAndTheAboutTabShowsItWithoutTimeOut)
{
    openEditor();
    WidgetDriver::press (*window().getAboutPanel(), 300.0f, 300.0f);
    pump (10);
    EXPECT_EQ (window().getAboutPanel(), nullptr);
    EXPECT_EQ (countRunningTimers(), 0);

    pressTab (AppBar::aboutTab);
    ASSERT_NE (window().getAboutPanel(), nullptr);
    EXPECT_FALSE (window().getAboutPanel()->isTimeoutRunning());
    EXPECT_EQ (window().getComponentAt (620, 30), window().getAboutPanel());
    WidgetDriver::press (*window().getAboutPanel(), 10.0f, 10.0f);
    pump (10);
    EXPECT_FALSE (window().isAboutShown());
}

TEST_F (MainWindow, TheAboutPanelCentresItsPictureAndCreditsInAnyWidth)
{
    for (int width : { 1028, 400 })
    {
        AboutPanel panel (services(), 0);
        panel.setSize (width, 730);
        RecordingGraphics context;
        juce::Graphics g (context);
        panel.paint (g);
        const int x0 = (width - 512) / 2;
        const auto images = context.images();
        ASSERT_EQ (images.size(), 1u);
        EXPECT_EQ (images[0].area, R (x0, 200, 512, 384));
        // Three credit lines, the first glyph of each 10 pixels into the picture.
        std::vector<int> lineStarts;
        for (auto& op : context.ops)
            if (op.kind == RecordingGraphics::Op::glyph && (lineStarts.empty() || op.area.getY() > lineStarts.back() + 8))
            {
                lineStarts.push_back (op.area.getY());
                EXPECT_NEAR (op.area.getX(), x0 + 10, 2) << width;
            }
        EXPECT_EQ (lineStarts.size(), 3u) << width;
    }
}

TEST_F (MainWindow, ALaterWindowKeepsChannelCodesAndStripFlagButStartsWithTheStripHidden)
{
    openLaterEditor();
    pressTab (AppBar::programTab);
    services().setCurrentChannel (5);
    pressTab (AppBar::keysTab);
    EXPECT_TRUE (stripVisible());
    EXPECT_EQ (window().getKeyboardStrip()->getBounds(), R (16, 558, 996, 172));
    EXPECT_EQ (services().getCurrentPageCode(), pageProgram);
    closeEditor();

    openEditor();
    EXPECT_FALSE (window().isAboutShown());
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer });
    // The codes live on in the instance; the new window records its mixer over them.
    EXPECT_EQ (services().getCurrentPageCode(), pageMixer);
    EXPECT_NE (services().getPreviousPageCode(), pageNone);
    EXPECT_EQ (services().getCurrentChannel(), 5);
    EXPECT_TRUE (services().isKeyboardStripShown());
    EXPECT_FALSE (stripVisible());

    // KEYS inverts the kept flag: the first press leaves the strip hidden, the second shows it.
    pressTab (AppBar::keysTab);
    EXPECT_FALSE (stripVisible());
    EXPECT_FALSE (services().isKeyboardStripShown());
    pressTab (AppBar::keysTab);
    EXPECT_TRUE (stripVisible());
    auto* hit = window().getComponentAt (500, 650);
    EXPECT_TRUE (hit == window().getKeyboardStrip() || window().getKeyboardStrip()->isParentOf (hit));
}

TEST_F (MainWindow, ProgramModeHasTheMixerStripAboveTheProgramPageAndMultiModeTheSetupSelector)
{
    openLaterEditor();
    auto& w = window();
    pressTab (AppBar::programTab);
    EXPECT_EQ (services().getPlayingMode(), 1);
    EXPECT_EQ (services().getParameterValue (2305), 1);
    EXPECT_TRUE (w.getTabBar().getTab (AppBar::programTab).getToggleState());
    EXPECT_FALSE (w.getTabBar().getTab (AppBar::multiTab).getToggleState());
    EXPECT_EQ (shownPages(), (std::vector<Page> { Page::mixer, Page::program }));
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 88));
    EXPECT_EQ (w.getProgramPage()->getBounds(), R (16, 152, 996, 578));
    EXPECT_EQ (w.getProgramPage()->getBrowser().list.getListType(), 11);
    EXPECT_EQ (services().getPreviousPageCode(), pageMixer);
    EXPECT_EQ (services().getCurrentPageCode(), pageProgram);

    // A layout pass gives the mixer its full height; the program page covers it from y 152.
    w.layoutPanels();
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 646));
    EXPECT_EQ (w.getProgramPage()->getBounds(), R (16, 152, 996, 558));
    EXPECT_EQ (w.getComponentAt (500, 300), w.getProgramPage());

    pressTab (AppBar::multiTab);
    EXPECT_EQ (services().getPlayingMode(), 2);
    EXPECT_TRUE (w.getTabBar().getTab (AppBar::multiTab).getToggleState());
    EXPECT_FALSE (w.getTabBar().getTab (AppBar::programTab).getToggleState());
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::setup });
    EXPECT_EQ (w.getSetupSelector()->getBounds(), R (16, 64, 996, 666));
    EXPECT_EQ (w.getSetupSelector()->listMode, SelectorListMode::everyPresent);
    EXPECT_EQ (w.getMixerPage().getBounds(), R (-4000, 50, 50, 50));
    EXPECT_EQ (w.getProgramPage()->getBounds(), R (-3600, -3000, 50, 50));

    // The program page in MULTI mode leaves the band above it empty.
    w.openPanel (0, true, SelectorListType::programs, 3, 1);
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::program });
    EXPECT_EQ (w.getComponentAt (500, 100), &w);

    // Hiding the program page in PROGRAM mode brings the mixer back at full size.
    pressTab (AppBar::programTab);
    w.hideAllPanels();
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer });
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 666));
}

TEST_F (MainWindow, SelectorsRecordTheirCodesAndHidingOneShowsThePageBeforeItAgain)
{
    openLaterEditor();
    auto& w = window();
    struct Case
    {
        int type;
        Page page;
        PanelPageCode code;
        R parked;
    };
    const Case cases[] = {
        { 164, Page::velocityPatterns, pageVelocityPatterns, { -3500, -3000, 50, 50 } },
        { 163, Page::shiftPatterns, pageShiftPatterns, { -3900, -3000, 50, 50 } },
        { 103, Page::intonationTables, pageIntonationTables, { -3400, -3000, 50, 50 } },
        { 133, Page::keyMaps, pageKeyMaps, { -3300, -3000, 50, 50 } },
        { 112, Page::songs, pageSongs, { -3700, -3000, 50, 50 } },
        { 787, Page::algorithms, pageAlgorithms, { -3100, -3000, 50, 50 } },
    };
    for (const auto& c : cases)
    {
        w.openPanel (0, true, c.type, 2, 5);
        EXPECT_EQ (shownPages(), std::vector<Page> { c.page }) << c.type;
        auto* selector = w.getObjectSelector (c.page);
        ASSERT_NE (selector, nullptr);
        EXPECT_EQ (selector->getBounds(), R (16, 152, 996, 578));
        EXPECT_EQ (selector->typeCode, c.type);
        if (auto* list = selector->getList())
        {
            EXPECT_EQ (list->getListType(), c.type);
            EXPECT_EQ (list->getSubCode(), 2);
        }
        EXPECT_EQ (services().getCurrentPageCode(), c.code);
        EXPECT_EQ (services().getPreviousPageCode(), pageMixer);

        // Hidden (even twice over: openPanel hides every page before the one it names), it
        // parks, and the mixer shown before it comes back where it was.
        w.openPanel (0, false, c.type, 2, 5);
        EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer }) << c.type;
        EXPECT_EQ (selector->getBounds(), c.parked);
        EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 646));
    }

    // Showing a page again by its code restores it where it was hidden.
    w.openPanel (SelectorListType::mixerPage, false, 0, 0, 0);
    EXPECT_TRUE (shownPages().empty());
    w.showPanelByPageCode (pageMixer);
    EXPECT_EQ (w.getMixerPage().getBounds(), R (16, 64, 996, 646));

    // A type without a page leaves the content area empty; 'u' shows nothing.
    w.openPanel (0, true, 999, 0, 0);
    EXPECT_TRUE (shownPages().empty());
    w.showPanelByPageCode (pageFxChains);
    EXPECT_TRUE (shownPages().empty());
    EXPECT_EQ (w.getComponentAt (500, 300), &w);
}

TEST_F (MainWindow, TheFxChainSelectorIsDeletedWhenHiddenAndThePageBeforeItReturns)
{
    openLaterEditor();
    auto& w = window();
    w.openPanel (0, true, SelectorListType::fxAux1, 4, 17);
    ASSERT_NE (w.getFxChainSelector(), nullptr);
    EXPECT_EQ (w.getFxChainSelector()->getBounds(), R (16, 64, 996, 646));
    EXPECT_EQ (w.getFxChainSelector()->getList()->getListType(), 3);
    EXPECT_EQ (services().getCurrentPageCode(), pageFxChains);
    w.showFxChainSelector (false, 0, 0, 0);
    EXPECT_EQ (w.getFxChainSelector(), nullptr);
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer });
}

//==============================================================================
TEST_F (MainWindow, TheFooterShowsTheConnectionAndTheMidiSetupPanelItsDeviceLine)
{
    openLaterEditor();
    state().setConnectedDeviceName ("MORVANE T7310/61");
    post (statusWord (statuscode::online, 0, 0, 0));
    EXPECT_EQ (window().getFooter().getStatusText(), "MORVANE T7310/61: ON-LINE");
    takeRepaintArea();
    post (statusWord (statuscode::offline, 0, 0, 0));
    EXPECT_EQ (window().getFooter().getStatusText(), "OFF-LINE");
    // The whole text box is painted again, not only its upper rows.
    EXPECT_TRUE (takeRepaintArea().containsRectangle (AppFoot::textBox().translated (16, 706)));

    // The MIDI setup panel asks the instrument again and shows both states on its device line.
    pressTab (AppBar::midiTab);
    auto* panel = window().getMidiSetupPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), R (0, 0, 1028, 730));
    EXPECT_EQ (panel->inputNames, juce::StringArray ({ "NONE", "Sim In" }));
    EXPECT_EQ (panel->chosenInput, 1);
    EXPECT_EQ (panel->chosenOutput, 1);
    EXPECT_EQ (panel->deviceLine.text, "OFF-LINE");
    post (statusWord (statuscode::online, 0, 0, 0));
    EXPECT_EQ (panel->deviceLine.text, "MORVANE T7310/61: ON-LINE");
    EXPECT_EQ (window().getFooter().getStatusText(), "MORVANE T7310/61: ON-LINE");

    // While a connection scan runs, the on-line status also shows the ports it settled on.
    sim->addInput ("Sim In 2");
    services().setPortScanActive (true);
    post (statusWord (statuscode::online, 0, 0, 0));
    EXPECT_EQ (panel->inputNames, juce::StringArray ({ "NONE", "Sim In", "Sim In 2" }));
    services().setPortScanActive (false);

    // The next tab only closes the panel; the one after acts.
    pressTab (AppBar::controlsTab);
    EXPECT_EQ (window().getMidiSetupPanel(), nullptr);
    EXPECT_FALSE (window().isShown (Page::controls));
    pressTab (AppBar::controlsTab);
    EXPECT_TRUE (window().isShown (Page::controls));
}

// However the scan ends, the flag goes with it: closed with the about panel, the on-line
// status no longer rebuilds the MIDI setup panel's port lists.
TEST_F (MainWindow, AnAboutPanelClosedMidScanEndsTheScan)
{
    openLaterEditor();
    pressTab (AppBar::aboutTab);
    auto* about = window().getAboutPanel();
    ASSERT_NE (about, nullptr);
    about->showPortScan (true);
    ASSERT_NE (about->getPortScan(), nullptr);
    ASSERT_TRUE (about->getPortScan()->isScanning());
    EXPECT_TRUE (services().isPortScanActive());

    window().openPanel (SelectorListType::aboutPanel, false, 0, 0, 0);
    EXPECT_EQ (window().getAboutPanel(), nullptr);
    EXPECT_FALSE (services().isPortScanActive());

    pressTab (AppBar::midiTab);
    auto* panel = window().getMidiSetupPanel();
    ASSERT_NE (panel, nullptr);
    sim->addInput ("Sim In 2");
    post (statusWord (statuscode::online, 0, 0, 0));
    EXPECT_EQ (panel->inputNames, juce::StringArray ({ "NONE", "Sim In" }));
}

TEST_F (MainWindow, TheFooterCutsALongTextAtItsBox)
{
    openLaterEditor();
    auto& footer = window().getFooter();
    footer.setStatusText (juce::String::repeatedString ("ON-LINE ", 40));
    RecordingGraphics context;
    juce::Graphics g (context);
    footer.paint (g);
    int rightmost = 0;
    for (auto& op : context.ops)
        if (op.kind == RecordingGraphics::Op::glyph)
            rightmost = juce::jmax (rightmost, op.area.getX());
    EXPECT_GT (rightmost, 400);
    EXPECT_LT (rightmost, AppFoot::textX + AppFoot::textBoxWidth);
}

// The footer's status line is written over no page: a page that reaches the window's bottom
// covers it, and one laid out above the footer's band leaves it readable.
TEST_F (MainWindow, TheFooterDrawsOverNoPageAndShowsWherePagesLeaveItsBand)
{
    openLaterEditor();
    auto& footer = window().getFooter();
    const auto textArea = AppFoot::textBox().translated (footer.getX(), footer.getY());
    // The window painted with and without the status line; the pixels of the area that differ.
    const auto footerPixels = [this, &footer, textArea] (juce::Rectangle<int> area)
    {
        footer.setStatusText ("MORVANE T7310/61: ON-LINE");
        const auto with = paint();
        footer.setStatusText ({});
        const auto without = paint();
        int differing = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
                    ++differing;
        return differing;
    };

    // Shown by the tabs, the controls page and the mixer reach the window's bottom.
    // Shown by the tabs, pages reach the window's bottom (in PROGRAM mode the program page
    // under the mixer's strip).
    for (int tab : { AppBar::controlsTab, AppBar::mixerTab, AppBar::programTab })
    {
        pressTab (tab);
        ASSERT_EQ (window().getContentArea().getBottom(), 730);
        EXPECT_EQ (footerPixels (textArea), 0) << tab;
    }

    // A layout pass leaves the footer's band free: the status line reads there.
    window().resized();
    EXPECT_EQ (window().getMixerPage().getBottom(), 710);
    EXPECT_GT (footerPixels (textArea.withTop (711)), 50);
}

TEST_F (MainWindow, WordsPostedBeforeTheWindowListensAreShownByItsFirstUpdate)
{
    // A note of the instrument before the window existed, then the window's own off-line
    // status (posted before it listens): its first update shows both, no later word needed.
    services().postStatus (statusWord (statuscode::noteOn, 0, 60, 100));
    openLaterEditor();
    window().drainEventsNow();
    EXPECT_EQ (window().getMixerPage().getStrip (0).getMeter().getLevel(), 100);
    EXPECT_EQ (window().getFooter().getStatusText(), "OFF-LINE");
}

TEST_F (MainWindow, AClosedWindowNoLongerTakesTheWords)
{
    openLaterEditor();
    pump();
    closeEditor();
    const auto word = statusWord (statuscode::online, 0, 0, 0);
    services().postStatus (word);
    runMessageLoop (10);
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> parameters;
    services().takeEvents (words, parameters);
    EXPECT_TRUE (words.contains (word));
}

TEST_F (MainWindow, PlayingModeChangesFromOutsideSwitchToTheMixerOnceAfter25Ms)
{
    openLaterEditor();
    pressTab (AppBar::programTab);
    // The window's own change comes back as a word and switches nothing.
    ASSERT_TRUE (pumpUntil ([this] { return ! window().isModeCheckPending(); }));
    EXPECT_TRUE (window().isShown (Page::program));

    // Two changes within 25 ms make one check, against the value the second one left.
    state().setParameterValue (2305, 2);
    services().postParameterChange (2305, 2);
    window().drainEventsNow();
    EXPECT_TRUE (window().isModeCheckPending());
    state().setParameterValue (2305, 1);
    services().postParameterChange (2305, 1);
    ASSERT_TRUE (pumpUntil ([this] { return ! window().isModeCheckPending(); }));
    EXPECT_TRUE (window().isShown (Page::program));

    state().setParameterValue (2305, 2);
    postParameter (2305, 2);
    ASSERT_TRUE (pumpUntil ([this] { return ! window().isModeCheckPending(); }));
    EXPECT_EQ (shownPages(), std::vector<Page> { Page::mixer });
    EXPECT_EQ (window().getMixerPage().getBounds(), R (16, 64, 996, 666));
}

TEST_F (MainWindow, MetersAndWheelsFollowTheInstrumentOnlyForTheCurrentChannel)
{
    openLaterEditor();
    auto& w = window();
    services().setCurrentChannel (3);

    postNow (statusWord (statuscode::noteOn, 4, 60, 90));
    EXPECT_EQ (w.getMixerPage().getStrip (4).getMeter().getLevel(), 90);
    postNow (statusWord (statuscode::noteOn, 4, 62, 50));
    EXPECT_EQ (w.getMixerPage().getStrip (4).getMeter().getLevel(), 90);
    EXPECT_EQ (w.getMixerPage().getStrip (3).getMeter().getLevel(), 0);

    w.setKeyboardVisible (true);
    auto& pitch = w.getKeyboardStrip()->getPitchWheel();
    auto& mod = w.getKeyboardStrip()->getModWheel();
    post (((juce::uint32) statuscode::pitchBend << 24) + (2u << 16) + 0x3FFFu);
    EXPECT_EQ (pitch.getValue(), 127);
    post (((juce::uint32) statuscode::pitchBend << 24) + (5u << 16) + 0u);
    EXPECT_EQ (pitch.getValue(), 127);
    post (statusWord (statuscode::controller, 2, 1, 99));
    EXPECT_EQ (mod.getValue(), 99);
    post (statusWord (statuscode::controller, 2, 7, 5));
    post (statusWord (statuscode::controller, 6, 1, 12));
    EXPECT_EQ (mod.getValue(), 99);

    // The controls page shows the wheels of every channel.
    pressTab (AppBar::controlsTab);
    auto* controls = w.getControlsPage();
    ASSERT_NE (controls, nullptr);
    post (((juce::uint32) statuscode::pitchBend << 24) + (9u << 16) + 0x2000u);
    post (statusWord (statuscode::controller, 9, 1, 33));
    EXPECT_EQ (controls->getStrip (9).getValue (ChannelCntrClass::pitchWheelIndex), 64);
    EXPECT_EQ (controls->getStrip (9).getValue (ChannelCntrClass::modWheelIndex), 33);
    EXPECT_EQ (pitch.getValue(), 127);
}

// Both formats: a wheel moved on the keyboard strip is sent once per step on the current
// channel and shows in that channel's miniature strip on the controls page.
TEST (MainWindowWheels, AWheelMovedOnTheKeyboardStripShowsOnTheControlsPage)
{
    FakePageServices services;
    services.values.currentChannel = 4;
    MainComp window (services);
    window.setSize (1028, 730);
    window.openPanel (SelectorListType::aboutPanel, false, 0, 0, 0);
    window.handleAppBarCommand (AppBarCommand::controlsTab);
    window.handleAppBarCommand (AppBarCommand::keysTab);
    auto* controls = window.getControlsPage();
    auto* strip = window.getKeyboardStrip();
    ASSERT_NE (controls, nullptr);
    ASSERT_NE (strip, nullptr);
    runMessageLoop (10);
    services.takeCalls();

    strip->getModWheel().setValue (90, true);
    strip->getPitchWheel().setValue (100, true);
    runMessageLoop (10);
    EXPECT_EQ (services.takeCalls(), juce::StringArray ({ "sendModWheel 4 90", "sendPitchBend 4 12800 1" }));
    EXPECT_EQ (controls->getStrip (3).getValue (ChannelCntrClass::modWheelIndex), 90);
    EXPECT_EQ (controls->getStrip (3).getValue (ChannelCntrClass::pitchWheelIndex), 100);
    EXPECT_EQ (controls->getStrip (0).getValue (ChannelCntrClass::modWheelIndex), 0);
    EXPECT_EQ (controls->getStrip (0).getValue (ChannelCntrClass::pitchWheelIndex), 64);

    // The page's own hidden wheels follow the selected channel's strip.
    controls->selectChannel (3);
    EXPECT_EQ (controls->getModWheel().getValue(), 90);
    EXPECT_EQ (controls->getPitchWheel().getValue(), 100);
}

// The instrument's wheels move before the strip is first shown: it shows them when it comes.
TEST_F (MainWindow, WheelsReceivedBeforeTheStripIsFirstShownAreWhereItStarts)
{
    openLaterEditor();
    services().setCurrentChannel (3);
    post (statusWord (statuscode::controller, 2, 1, 77));
    post (((juce::uint32) statuscode::pitchBend << 24) + (2u << 16) + (20u << 7));
    // Another channel's wheels are not the strip's.
    post (statusWord (statuscode::controller, 5, 1, 12));
    ASSERT_EQ (window().getKeyboardStrip(), nullptr);

    pressTab (AppBar::keysTab);
    auto* strip = window().getKeyboardStrip();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getModWheel().getValue(), 77);
    EXPECT_EQ (strip->getPitchWheel().getValue(), 20);
}

TEST_F (MainWindow, ParameterWordsReachTheShownPagesWithTheirValuesDecoded)
{
    openLaterEditor();
    auto& mixer = window().getMixerPage();
    auto& pan = mixer.getStrip (2).getControl (4);
    // A 16-bit value word is signed: 0x8001 is far above any range, 0x8002 - 65536 far below.
    postParameter (16 * 2 + 4, 0x8001);
    EXPECT_EQ (pan.getValue(), pan.getMaximum());
    postParameter (16 * 2 + 4, 0x8002);
    EXPECT_EQ (pan.getValue(), pan.getMinimum());
    postParameter (16 * 2 + 4, 3);
    EXPECT_EQ (pan.getValue(), juce::jlimit (pan.getMinimum(), pan.getMaximum(), 3));

    // Controller and global words leave the mixer alone.
    const int shown = pan.getValue();
    postParameter (256 + 128 + 7, 100);
    postParameter (2304, 3);
    postParameter (5000, 1);
    EXPECT_EQ (pan.getValue(), shown);
    EXPECT_FALSE (window().isModeCheckPending());

    // The controls page shows a channel's slider controllers in its miniature strip.
    pressTab (AppBar::controlsTab);
    auto* controls = window().getControlsPage();
    ASSERT_NE (controls, nullptr);
    const auto& map = services().parameters();
    int firstSlider = -1;   // channel 1's controller 12, the page's first slider
    for (int i = 256; i < 2304 && firstSlider < 0; ++i)
        if (map.getDisplayKind (i) == dkController && map.getChannel (i) == 0 && map.getNumber (i) == kontrols::sliderControllers[0])
            firstSlider = i;
    ASSERT_GE (firstSlider, 0);
    postParameter (firstSlider, 101);
    EXPECT_EQ (controls->getStrip (0).getValue (0), 101);
    EXPECT_EQ (controls->getSlider (0).getValue(), juce::jlimit (controls->getSlider (0).getMinimum(), controls->getSlider (0).getMaximum(), 101));
}

TEST_F (MainWindow, ABurstOfParameterWordsRepaintsEachAffectedControlOnce)
{
    openLaterEditor();
    post (statusWord (statuscode::offline, 0, 0, 0));
    auto& mixer = window().getMixerPage();
    takeRepaintCount();
    for (int i = 0; i < 8192; ++i)
        services().postParameterChange (16 * (i % 16) + 4, i % 101);
    pump();
    EXPECT_EQ (takeRepaintCount(), 16);
    auto& pan = mixer.getStrip (15).getControl (4);
    EXPECT_EQ (pan.getValue(), juce::jlimit (pan.getMinimum(), pan.getMaximum(), 8191 % 101));
}

TEST_F (MainWindow, TheTabBarTurnsClicksIntoOneCommandPerChangeMessage)
{
    AppBar bar (services());
    struct Tab
    {
        const char* text;
        int id;
        R bounds;
    };
    const Tab tabs[] = { { "PROGRAM", 301, { 42, 12, 96, 33 } }, { "MULTI", 302, { 143, 12, 96, 33 } },
                         { "MIDI", 77, { 477, 12, 60, 33 } }, { "KEYS", 967, { 542, 12, 60, 33 } },
                         { "MIXER", 816, { 252, 12, 90, 33 } }, { "CONTROLS", 817, { 347, 12, 90, 33 } },
                         { "ABOUT", 888, { 607, 12, 60, 33 } } };
    ASSERT_EQ (bar.getNumTabs(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (bar.getTab (i).caption, tabs[i].text);
        EXPECT_EQ (bar.getTab (i).getButtonId(), tabs[i].id);
        EXPECT_EQ (bar.getTab (i).getBounds(), tabs[i].bounds);
    }

    WidgetDriver::ChangeCounter changes (bar);
    WidgetDriver::press (bar.getTab (AppBar::mixerTab), 4.0f, 4.0f);
    WidgetDriver::press (bar.getTab (AppBar::controlsTab), 4.0f, 4.0f);
    EXPECT_EQ (changes.delivered(), 1);
    EXPECT_EQ (bar.getCurrentCommand(), 817);
    // Pressing a lit tab publishes it again.
    bar.getTab (AppBar::programTab).setToggleState (true);
    WidgetDriver::press (bar.getTab (AppBar::programTab), 4.0f, 4.0f);
    EXPECT_EQ (changes.delivered(), 2);
    EXPECT_EQ (bar.getCurrentCommand(), 301);

    WidgetDriver::release (bar.getMenuButton(), 5.0f, 5.0f);
    bar.getMenuButton().dispatchPendingMessages();
    EXPECT_EQ (changes.delivered(), 3);
    EXPECT_EQ (bar.getCurrentCommand(), 128);
    WidgetDriver::press (bar, 800.0f, 30.0f);
    WidgetDriver::drag (bar, 820.0f, 35.0f);
    EXPECT_EQ (changes.delivered(), 4);
    EXPECT_EQ (bar.getCurrentCommand(), 123);
}

TEST_F (MainWindow, WhileTheReceivePanelIsOpenNoTabActs)
{
    openLaterEditor();
    window().showTransferDialog (true, ProgBarMode::receive);
    ASSERT_NE (window().getTransferPanel(), nullptr);
    EXPECT_EQ (window().getTransferPanel()->getBounds(), R (0, 64, 1028, 730));
    pressTab (AppBar::controlsTab);
    EXPECT_FALSE (window().isShown (Page::controls));
    auto* panel = window().getTransferPanel();
    panel->tavButtonClicked (&panel->getExitButton(), panel->getExitButton().getButtonId());
    pump (10);
    EXPECT_EQ (window().getTransferPanel(), nullptr);
    pressTab (AppBar::controlsTab);
    EXPECT_TRUE (window().isShown (Page::controls));
}

//==============================================================================
TEST_F (MainWindow, AnIdleWindowPaintsNothingAndRunsNoTimer)
{
    openLaterEditor();
    ASSERT_TRUE (pumpUntil ([this] { return countRunningTimers() == 0; }));
    pump (50);
    takeRepaintCount();
    int timersSeen = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        pump (10);
        timersSeen += countRunningTimers();
    }
    EXPECT_EQ (takeRepaintCount(), 0);
    EXPECT_EQ (timersSeen, 0);
}

TEST (MainWindowOnLine, TheInstrumentAnswersTheWindowsIdentityRequestAndTheFooterReadsOnLine)
{
    EditorFixture f;
    f.openLaterEditor();
    EXPECT_TRUE (f.pumpUntil ([&f] { return f.window().getFooter().getStatusText() == "MORVANE T7310/61: ON-LINE"; }));
    EXPECT_EQ (f.instrument->identityRequestsAnswered(), 1);
}


// What the pages' events do, through the window: a program chosen on the program page reaches
// the part's copy and the host's program pair; a program slot of the mixer selects its channel,
// with the part select on the wire in PROGRAM mode only; the FX-chain selector closes on 13.
TEST_F (MainWindow, AProgramChosenOnTheProgramPageReachesThePartAndTheHost)
{
    openLaterEditor();
    pressTab (AppBar::programTab);   // the page shows channel 1
    const auto* programs = services().storeOfType (otProgram);
    ASSERT_NE (programs, nullptr);
    const int program = 300;
    window().programSelectorEvent (ControlEvent::compose (eventkind::selected, 11, SelectorListType::programs, 0, program).word);
    pump (20);
    EXPECT_EQ (services().programEdit (0).getProgramName().trim(), programs->getRecordName (program).trim());
    EXPECT_EQ (services().getParameterValue (14), program / 128);
    EXPECT_EQ (services().getParameterValue (15), program % 128);
    auto* page = window().getProgramPage();
    EXPECT_TRUE (pumpUntil ([page] { return page->getShownProgram() == program; }));

    // Moving the selection posts the part's program parameter instead of the host pair.
    window().programSelectorEvent (ControlEvent::compose (eventkind::selectionMoved, 11, SelectorListType::programs, 0, 5).word);
    pump (20);
    EXPECT_EQ (services().getParameterValue (11), 5);
    EXPECT_EQ (services().programEdit (0).getProgramName().trim(), programs->getRecordName (5).trim());
}

// A channel whose program the store does not hold (a user program never received) gets no
// refresh from the browser list: the page still shows that channel, never the one before it.
TEST_F (MainWindow, SelectingAChannelWhoseProgramIsAbsentShowsThatChannelOnly)
{
    openLaterEditor();
    state().getParameterMap().setValue (11, 4);
    pressTab (AppBar::programTab);
    auto* page = window().getProgramPage();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (pumpUntil ([page] { return page->getShownProgram() == 4; }));

    const int absent = 4200;
    ASSERT_TRUE (services().storeOfType (otProgram)->getRecordIfPresent (absent).isEmpty());
    state().getParameterMap().setValue (16 + 11, absent);
    window().selectChannel (1);
    pump (100);

    EXPECT_EQ (page->getSelectedChannel(), 1);
    EXPECT_EQ (page->getShownProgram(), absent);
    EXPECT_EQ (page->getDisplay().getTopText(), "Ch. 2");
    EXPECT_EQ (page->getDisplay().getNumber(), absent);
    EXPECT_EQ (page->getDisplay().getNameText(), "");
    const auto& map = services().parameters();
    ASSERT_GT (page->getControlsInUse(), 0);
    for (int i = 0; i < page->getControlsInUse(); ++i)
        EXPECT_EQ (map.getChannel (page->getLayout().controls[(size_t) i].parameter), 1) << "control " << i;
}

TEST_F (MainWindow, AMixerProgramSlotSelectsItsChannelWithThePartSelectInProgramModeOnly)
{
    openLaterEditor();
    pump (20);
    auto out = sim.backend->output ("Sim Out");
    const auto partSelectSent = [&out] (int channel)
    {
        for (const auto& m : out->takeSentBytes())
            if (m.size() >= 3 && m[m.size() - 3] == 0x40 && m[m.size() - 2] == channel && m.back() == 0xF7)
                return true;
        return false;
    };

    pressTab (AppBar::multiTab);
    out->clear();
    window().handleChannelSelectEvent (ControlEvent::compose (eventkind::slotClicked, 11, SelectorListType::programs, 4, 0));
    pump (20);
    EXPECT_EQ (services().getCurrentChannel(), 5);
    EXPECT_TRUE (window().isShown (Page::program));
    EXPECT_EQ (window().getProgramPage()->getSelectedChannel(), 4);
    EXPECT_FALSE (partSelectSent (4));

    pressTab (AppBar::programTab);
    out->clear();
    window().handleChannelSelectEvent (ControlEvent::compose (eventkind::slotClicked, 11, SelectorListType::programs, 6, 0));
    pump (20);
    EXPECT_EQ (services().getCurrentChannel(), 7);
    EXPECT_TRUE (partSelectSent (6));

    // An FX slot's click only makes its channel current.
    window().handleChannelSelectEvent (ControlEvent::compose (eventkind::slotClicked, 3, 3, 9, 0));
    EXPECT_EQ (services().getCurrentChannel(), 10);
    EXPECT_EQ (window().getFxChainSelector(), nullptr);
}

TEST_F (MainWindow, TheFxChainSelectorsCloseEndsItsBatchAndShowsThePreviousPage)
{
    openLaterEditor();
    window().openPanel (0, true, 3, 0, 1);
    auto* selector = window().getFxChainSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_TRUE (window().isShown (Page::fxChains));
    selector->appendEvent (ControlEvent::compose (eventkind::close, 3, 3, 0, 0));
    selector->appendEvent (ControlEvent::compose (eventkind::selected, 3, 3, 0, 7));
    pump (20);
    EXPECT_EQ (window().getFxChainSelector(), nullptr);
    EXPECT_TRUE (window().isShown (Page::mixer));
}

//==============================================================================
TEST_F (MainWindow, TheApplicationMenuNamesTheCurrentArrangementAndItsAboutItemTogglesTheAboutPanel)
{
    openLaterEditor();
    processor().setCurrentProgram (1);
    for (bool shownAfter : { true, false })
    {
        ui.expectMenuChoice ("About").withItems ({ "Load Arrangement", "Save " + processor().getProgramName (1), "About" });
        window().showAppMenu();
        pump();
        EXPECT_EQ (window().isAboutShown(), shownAfter);
        EXPECT_EQ (ui.asked().back().target, &window().getTabBar().getTab (0));
    }
    // The other two items do nothing.
    ui.expectMenuChoice ("Load Arrangement");
    window().showAppMenu();
    pump();
    EXPECT_FALSE (window().isAboutShown());
    ui.verify();
}

TEST_F (MainWindow, TheArrangementFileMenuSavesTheArrangementInUseAndLoadsOnlyAnArrangementsChunk)
{
    openLaterEditor();
    auto& map = state().getParameterMap();
    map.setValue (11, 300);
    const auto saved = data.folder.getChildFile ("kept.t73xx_arr");
    ui.expectMenuChoice ("Save Current Arragement").withItems ({ "Save Current Arragement", "Load Arragement" });
    ui.expectFile (saved).saving().withPatterns ("*.t73xx_arr");
    window().chooseArrangementFile();
    pump();
    ASSERT_EQ (saved.getSize(), 329);

    // A picked file is anything at all: only an arrangement's chunk at its start is applied,
    // and a large file is read no further than that.
    const auto longFile = data.folder.getChildFile ("long.t73xx_arr");
    {
        juce::MemoryBlock bytes;
        saved.loadFileAsData (bytes);
        bytes.setSize (bytes.getSize() + ((size_t) 8 << 20), true);
        longFile.replaceWithData (bytes.getData(), bytes.getSize());
    }
    const auto garbage = data.folder.getChildFile ("garbage.t73xx_arr");
    garbage.replaceWithText (juce::String::repeatedString ("not an arrangement ", 100));
    const auto cut = data.folder.getChildFile ("cut.t73xx_arr");
    {
        juce::MemoryBlock bytes;
        saved.loadFileAsData (bytes);
        cut.replaceWithData (bytes.getData(), 328);
    }

    struct Case { const char* what; juce::File file; bool applies; };
    const Case cases[] = {
        { "saved file", saved, true },
        { "chunk followed by 8 MiB", longFile, true },
        { "text", garbage, false },
        { "one byte short", cut, false },
        { "folder", data.folder, false },
        { "missing file", data.folder.getChildFile ("gone.t73xx_arr"), false },
    };
    for (const auto& c : cases)
    {
        map.setValue (11, 7);
        ui.expectMenuChoice ("Load Arragement");
        ui.expectFile (c.file).opening();
        window().chooseArrangementFile();
        pump();
        EXPECT_EQ (map.getValue (11), c.applies ? 300 : 7) << c.what;
    }
    ui.verify();
}
