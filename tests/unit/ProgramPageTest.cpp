/*
 * Exercises the program page against a simulated state: programs are stored as records, loaded
 * into the part for channel 2 and shown on the page. The tests check the display, the chosen
 * layout, control values, background renders, and the browser with its keypad, list and filter
 * buttons. A recorder captures the page's outgoing events. List messages and refreshes are
 * delivered by dispatching pending messages or running the message loop, and each check follows
 * that delivery. A second fixture runs the whole processor with a simulated MIDI output and routes
 * parameter words to the page, checking program changes coming in and controller bytes going out.
 */
#include "editor/ProgramPage.h"
#include "core/PluginProcessor.h"
#include "model/ObjectClasses.h"
#include "model/RN7Class.h"
#include "support/ProgramRecordBuilder.h"
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"

using namespace recordbuilder;

namespace
{
constexpr int channel = 2;
// For channel 2 this is 256 + 256 + 74 = 586.
constexpr int cutoff = 256 + 128 * channel + 74;

// What the main window would receive from the page.
struct ListenerRecorder : public PrgSelListener
{
    // Each word is kept as a ControlEvent so its kind and value can be read back.
    void programSelectorEvent (juce::int64 word) override { events.push_back ({ word }); }
    std::vector<std::pair<int, int>> kindsAndValues() const
    {
        std::vector<std::pair<int, int>> result;
        for (auto e : events)
            result.emplace_back (e.kind(), e.value());
        return result;
    }
    std::vector<ControlEvent> events;
};

// A program of the given category and type with these (sub-system, controller) entries.
Program programWith (int category, int typeByte, const std::vector<std::pair<int, int>>& controllers)
{
    // A table section shorter than 20 bytes counts as none: entries without a controller
    // keep small tables whole.
    std::vector<NameEntry> names { { 99, 0, "Unassigned" } };
    std::vector<DataEntry> entries (4, DataEntry { 1, 99, 0, 0xff });
    // Name ids start at 10 and each real row gets value 5; only controller 74 is named "Cutoff",
    // the name the hover check expects.
    int id = 10;
    for (auto [subSystem, controller] : controllers)
    {
        names.push_back ({ id, 0, controller == 74 ? "Cutoff" : "CC" + std::to_string (controller) });
        entries.push_back ({ subSystem, id, 5, controller });
        ++id;
    }
    Program p (1, "Page Test " + std::to_string (category));
    // Byte 30 is the category and byte 157 the type byte; 'x' there selects the organ layout.
    p.set (30, category).set (157, typeByte);
    // Without controllers the program has no table at all.
    if (! controllers.empty())
        p.table (names, entries);
    return p;
}

class ProgramPageTest : public SimStateFixture
{
protected:
    ProgramPageTest()
    {
        page.addListener (&recorder);
        // The page shows channel 2 at 996 by 578, the size the layout tests use.
        page.showAt (channel, 16, 152, 996, 578);
    }

    void store (int number, const Program& p) { state->getRN7().programBank->store.setRecord (number, p.block()); }

    // The main window's part: load the part, then show it on the page.
    void choose (int number)
    {
        // The part is loaded before the page shows it, so the controls read the loaded values.
        state->loadProgramIntoPart (number, channel);
        page.showChannelProgram (channel, number);
    }

    // Delivers the browser list's change message, as the message loop would.
    void deliverListEvents() { page.getBrowser().list.dispatchPendingMessages(); }

    void pressDisplay()
    {
        // Messages are dispatched after both the press and the release, so each reaches the page
        // before the next step.
        WidgetDriver::press (page.getDisplay(), 100.0f, 10.0f);
        page.getDisplay().dispatchPendingMessages();
        WidgetDriver::release (page.getDisplay(), 100.0f, 10.0f);
        page.getDisplay().dispatchPendingMessages();
    }

    void pressKeys (const std::vector<int>& keypadIndexes)
    {
        for (int i : keypadIndexes)
            WidgetDriver::press (*page.getBrowser().keypadButtons[(size_t) i], 5.0f, 5.0f);
    }

    juce::Array<int> listed()
    {
        juce::Array<int> values;
        auto& list = page.getBrowser().list;
        for (int row = 0; row < list.getRowCount(); ++row)
            values.add (list.valueAt (row));
        return values;
    }

    ListenerRecorder recorder;
    PrgSelClass page { *services };
};

// Keypad indexes of the browser's buttons "1" .. "9", "Clear", "0", "Enter", "-", "+".
constexpr int clearKey = 9, zeroKey = 10, enterKey = 11, plusKey = 13;
// Digits 1 to 9 are keypad indexes 0 to 8, and 0 comes after Clear.
int digitKey (int d) { return d == 0 ? zeroKey : d - 1; }
} // namespace

TEST_F (ProgramPageTest, OnlyTheSelectedChannelIsShownAndABurstOfRefreshesShowsTheLastOnce)
{
    store (3001, programWith (5, 0, { { 1, 74 } }));
    store (3002, programWith (6, 0, {}));
    store (3003, programWith (7, 0, {}));
    choose (3001);
    ASSERT_EQ (page.getShownProgram(), 3001);
    const int shows = page.getProgramShowCount();

    // A program for another channel is ignored, so the shown number, display, the 8 controls (7
    // strip plus cutoff) and the show count all stay the same.
    page.showChannelProgram (channel + 1, 3002);
    EXPECT_EQ (page.getShownProgram(), 3001);
    EXPECT_EQ (page.getDisplay().getNumber(), 3001);
    EXPECT_EQ (page.getControlsInUse(), 8);
    EXPECT_EQ (page.getProgramShowCount(), shows);

    // Two refreshes scheduled before the loop runs lead to a single show of the last number.
    page.scheduleChannelRefresh (channel, 3002);
    page.scheduleChannelRefresh (channel, 3003);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! page.isRefreshPending(); }));
    EXPECT_EQ (page.getShownProgram(), 3003);
    EXPECT_EQ (page.getDisplay().getNumber(), 3003);
    EXPECT_EQ (page.getProgramShowCount(), shows + 1);
}

TEST_F (ProgramPageTest, TheTypeByteChoosesTheOrganOrTheStandardLayout)
{
    struct Case { int number, category, typeByte; std::vector<std::pair<int, int>> controllers; const char* typeText; int style, controls; };
    const Case cases[] = {
        // An organ whose lists hold only the organ's own controllers.
        { 3010, 5, 'x', { { 1, 12 }, { 1, 80 }, { 4, 28 } }, "HX4", 99, 25 },
        { 3011, 4, 'x', { { 1, 12 }, { 2, 74 } }, "HX4", 99, 26 },
        // An organ category with another type byte is a standard program.
        { 3012, 4, 'X', { { 1, 12 }, { 2, 74 } }, "ZORV", 4, 9 },
        { 3013, 9, 0, {}, "ZORV", 9, 7 },
    };
    // Organ cases report style 99 and type text HX4; standard cases report their category as the
    // style.
    for (const auto& c : cases)
    {
        store (c.number, programWith (c.category, c.typeByte, c.controllers));
        choose (c.number);
        const auto& lcd = page.getDisplay();
        EXPECT_EQ (lcd.getBottomText(), c.typeText) << c.number;
        // Channel 2 is shown to the user as "Ch. 3".
        EXPECT_EQ (lcd.getTopText(), "Ch. 3");
        EXPECT_EQ (lcd.getNameText().trimEnd(), "Page Test " + juce::String (c.category));
        EXPECT_EQ (lcd.getCategory(), c.category);
        EXPECT_EQ (lcd.getInfoText(), programCategoryName (c.category));
        EXPECT_EQ (page.getLayoutStyle(), c.style) << c.number;
        EXPECT_EQ (page.getControlsInUse(), c.controls) << c.number;
        // Every control beyond those in use must be hidden.
        for (int i = 0; i < ProgramPageLayout::maxControls; ++i)
            EXPECT_EQ (page.getControl (i).isVisible(), i < c.controls) << c.number << " control " << i;
    }

    // Each control shows its parameter's value and text: the program's pan and a controller.
    store (3014, programWith (5, 0, { { 1, 74 } }).set (83, 20));
    choose (3014);
    // Byte 83 set to 20 shows on the pan knob as "R: 20", and the cutoff knob shows its row value
    // of 5.
    EXPECT_EQ (page.getControl (1).getValue(), 20);
    EXPECT_EQ (page.getControl (1).getValueText(), "R: 20");
    EXPECT_EQ (page.getControl (7).getValue(), 5);
    EXPECT_EQ (page.getControl (7).getValueText(), "5");

    // A number without a record: category 0, empty name, the standard layout.
    choose (9000);
    EXPECT_EQ (page.getDisplay().getNameText(), "");
    EXPECT_EQ (page.getLayoutStyle(), 0);
    EXPECT_EQ (page.getDisplay().getBottomText(), "ZORV");
}

TEST_F (ProgramPageTest, BackgroundIsRenderedOnlyWhenTheLayoutStyleChanges)
{
    store (3020, programWith (5, 0, {}));
    store (3021, programWith (5, 0, { { 1, 74 } }));
    store (3022, programWith (4, 'x', {}));
    choose (3020);
    // Renders are counted from here, after the first choice drew the standard page.
    const int renders = page.getBackgroundRenderCount();
    EXPECT_EQ (page.getBackground().getPixelAt (5, 5), juce::Colour (0xFF413E3D));

    // Same category 5 means the same style, so nothing is rendered.
    choose (3021);
    EXPECT_EQ (page.getBackgroundRenderCount(), renders);
    // The organ style draws once on the way in and once on the way back.
    choose (3022);
    EXPECT_EQ (page.getBackgroundRenderCount(), renders + 1);
    EXPECT_EQ (page.getBackground().getPixelAt (5, 5), juce::Colour (0xFF131313));
    choose (3020);
    EXPECT_EQ (page.getBackgroundRenderCount(), renders + 2);
    EXPECT_EQ (page.getBackground().getPixelAt (5, 5), juce::Colour (0xFF413E3D));

    // A new page size draws it again at that size, and the cells flow with the width.
    page.setBounds (16, 152, 700, 500);
    EXPECT_EQ (page.getBackgroundRenderCount(), renders + 3);
    EXPECT_EQ (page.getBackground().getWidth(), 700);
    choose (3021);
    EXPECT_EQ (page.getControl (7).getBounds(), juce::Rectangle<int> (10, 230, 88, 80));
    EXPECT_EQ (page.getLayout().cell (14), juce::Rectangle<int> (10, 320, 88, 80));

    // A category byte of 255 is a style like any other: a resize still draws the page anew.
    store (3023, programWith (255, 0, {}));
    choose (3023);
    // A byte of 255 reads as style -1.
    EXPECT_EQ (page.getLayoutStyle(), -1);
    page.setBounds (16, 152, 800, 500);
    EXPECT_EQ (page.getBackground().getWidth(), 800);
}

TEST_F (ProgramPageTest, AControlMoveShowsOnThePageBeforeItIsApplied)
{
    // Records what the page shows at the moment a change is applied.
    struct Services : public StateServices
    {
        using StateServices::StateServices;
        void applyParameterChange (int index, int value) override
        {
            // Before the page pointer is set, -1 is recorded.
            shownWhenApplied = page != nullptr ? page->getControl (7).getValue() : -1;
            StateServices::applyParameterChange (index, value);
            applied.emplace_back (index, value);
        }
        PrgSelClass* page = nullptr;
        int shownWhenApplied = -1;
        std::vector<std::pair<int, int>> applied;
    } recording (*state, nullptr);
    PrgSelClass own (recording);
    recording.page = &own;
    own.showAt (channel, 0, 0, 996, 578);

    store (3030, programWith (5, 0, { { 1, 74 } }));
    state->loadProgramIntoPart (3030, channel);
    own.showChannelProgram (channel, 3030);
    auto& knob = own.getControl (7);
    ASSERT_EQ (knob.getValue(), 5);

    // One wheel step moves the cutoff from 5 to 6, applies exactly one change and has the knob
    // already showing 6 when it is applied.
    WidgetDriver::wheel (knob, 1.0f);
    EXPECT_EQ (recording.applied, (std::vector<std::pair<int, int>> { { cutoff, 6 } }));
    EXPECT_EQ (recording.shownWhenApplied, 6);
    EXPECT_EQ (knob.getValue(), 6);
    EXPECT_EQ (state->getParameterMap().getValue (cutoff), 6);

    // Hovering names the control; leaving empties the line.
    WidgetDriver::enter (knob);
    // The name comes from the table's "Cutoff" description.
    EXPECT_EQ (own.getNameLine().text, "Cutoff");
    WidgetDriver::leave (knob);
    EXPECT_EQ (own.getNameLine().text, "");

    // The FX slot boxes only show their chains: their events change nothing.
    auto& insert = own.getControl (2);
    const int slot = 16 * channel;
    // Kinds 1, 2 and 6 aimed at the insert box with value 7 must not name it, apply anything or
    // set the slot's parameter to 7.
    for (int kind : { 1, 2, 6 })
        own.tavContChanged (&insert, ControlEvent::compose (kind, slot, 15, channel, 7));
    EXPECT_EQ (own.getNameLine().text, "");
    EXPECT_EQ (recording.applied.size(), 1u);
    EXPECT_NE (state->getParameterMap().getValue (slot), 7);
}

TEST_F (ProgramPageTest, TheDisplayOpensAndClosesTheBrowser)
{
    store (3040, programWith (5, 0, {}));
    choose (3040);
    // While the browser is closed the display sits at (10, 10).
    EXPECT_EQ (page.getDisplay().getPosition(), juce::Point<int> (10, 10));

    pressDisplay();
    ASSERT_TRUE (page.isBrowserOpen());
    // When open, the display moves to (360, 22) over a browser that fills the page, and the
    // services report the program page.
    EXPECT_EQ (page.getDisplay().getPosition(), juce::Point<int> (360, 22));
    EXPECT_EQ (page.getBrowser().getBounds(), juce::Rectangle<int> (0, 0, 996, 578));
    EXPECT_TRUE (page.getBrowser().isVisible());
    EXPECT_EQ (services->getCurrentPageCode(), pageProgram);

    // A new program keeps the display over the browser; a new size lays the browser out again.
    choose (3040);
    EXPECT_EQ (page.getDisplay().getPosition(), juce::Point<int> (360, 22));
    // A new size passed to showAt gives the browser the new page bounds.
    page.showAt (channel, 16, 152, 1100, 600);
    EXPECT_EQ (page.getBrowser().getBounds(), juce::Rectangle<int> (0, 0, 1100, 600));

    pressDisplay();
    EXPECT_FALSE (page.isBrowserOpen());
    EXPECT_FALSE (page.getBrowser().isVisible());
    EXPECT_EQ (page.getDisplay().getPosition(), juce::Point<int> (10, 10));

    // EXIT closes it too.
    pressDisplay();
    // The browser is opened again first, so EXIT has something to close.
    WidgetDriver::press (*page.getBrowser().exitButton, 5.0f, 5.0f);
    EXPECT_FALSE (page.isBrowserOpen());
    EXPECT_EQ (page.getDisplay().getPosition(), juce::Point<int> (10, 10));
}

TEST_F (ProgramPageTest, TheKeypadTypesAProgramAndChoosesItFromTheList)
{
    pressDisplay();
    auto& browser = page.getBrowser();
    // This mode lists the same numbers as listRecordNumbers (4, 0); more than 100 are needed so
    // that present[100] exists.
    browser.setListMode (SelectorListMode::factoryOrUser, 0);
    const auto present = state->getRN7().programBank->store.listRecordNumbers (4, 0);
    ASSERT_GT (present.size(), 100);
    const int wanted = present[100];
    // Key index 8 is digit 9, so the later 8, 8, 8, 8 types 9999, which must be absent.
    ASSERT_FALSE (present.contains (9999));

    // Indexes 0 to 4 are digits 1 to 5, yet the value reads 1234, so the fifth digit is not taken.
    pressKeys ({ 0, 1, 2, 3, 4 });
    EXPECT_TRUE (page.getDisplay().isValueMode());
    EXPECT_EQ (page.getDisplay().getValue(), 1234);
    pressKeys ({ clearKey });
    EXPECT_FALSE (page.getDisplay().isValueMode());
    EXPECT_EQ (page.getDisplay().getValue(), 0);

    // Enter on a present program lists all programs, selects it and chooses it.
    std::vector<int> keys;
    for (char d : juce::String (wanted).toStdString())
        keys.push_back (digitKey (d - '0'));
    keys.push_back (enterKey);
    pressKeys (keys);
    deliverListEvents();
    // Enter sends kind 14 with the number, then kind 7 with the number, whose type and parameter
    // fields are both 11.
    EXPECT_EQ (recorder.kindsAndValues(), (std::vector<std::pair<int, int>> { { 14, wanted }, { 7, wanted } }));
    EXPECT_EQ (ControlEvent { recorder.events[1] }.type(), 11);
    EXPECT_EQ (ControlEvent { recorder.events[1] }.parameter(), 11);
    EXPECT_EQ (listed(), present);
    EXPECT_EQ (browser.litFilter, 0);

    // An absent one selects and chooses nothing.
    recorder.events.clear();
    // Clear, then 9999 and Enter.
    pressKeys ({ clearKey, 8, 8, 8, 8, enterKey });
    deliverListEvents();
    EXPECT_TRUE (recorder.events.empty());

    // "+" on the last row keeps the row and still chooses it.
    browser.list.selectIndex (browser.list.getRowCount() - 1);
    // The selection's own message is delivered and its events discarded before "+" is pressed.
    deliverListEvents();
    recorder.events.clear();
    pressKeys ({ plusKey });
    deliverListEvents();
    EXPECT_EQ (recorder.kindsAndValues(), (std::vector<std::pair<int, int>> { { 7, present.getLast() } }));
}

TEST_F (ProgramPageTest, FiltersAndCategoriesAreOneRadioGroup)
{
    auto& browser = page.getBrowser();
    const auto& programs = state->getRN7().programBank->store;
    const auto lit = [&browser]
    {
        std::vector<juce::String> on;
        for (auto& b : browser.filterButtons)
            if (b->getToggleState())
                on.push_back (b->caption);
        for (auto& b : browser.categoryButtons)
            if (b->getToggleState())
                on.push_back (b->caption);
        return on;
    };
    // At the start only ALL is lit.
    EXPECT_EQ (lit(), (std::vector<juce::String> { "ALL" }));

    struct Step { TavBut* button; std::vector<juce::String> lit; int mode, argument; };
    // Filters set mode 1 (0 for factory, 1 for user), categories set mode 2 with their index, and
    // ALL sets mode 4 with 0. Each press leaves only its own button lit and lists what the store
    // returns for that mode.
    const Step steps[] = {
        { browser.filterButtons[1].get(), { "FACTORY" }, 1, 0 },
        { browser.categoryButtons[1].get(), { "PIANO" }, 2, 1 },
        { browser.categoryButtons[12].get(), { "DRUM / PERC" }, 2, 12 },
        { browser.filterButtons[2].get(), { "USER" }, 1, 1 },
        { browser.filterButtons[0].get(), { "ALL" }, 4, 0 },
    };
    for (const auto& s : steps)
    {
        WidgetDriver::press (*s.button, 5.0f, 5.0f);
        EXPECT_EQ (lit(), s.lit) << s.button->caption;
        EXPECT_EQ (browser.listMode, s.mode);
        EXPECT_EQ (browser.listValue, s.argument);
        EXPECT_EQ (listed(), programs.listRecordNumbers (s.mode, s.argument)) << s.button->caption;
    }

    // The empty category and FM lie outside the panel; the empty one is hidden.
    EXPECT_FALSE (browser.categoryButtons[0]->isVisible());
    // Button 14 is placed left of x 0, off the panel.
    EXPECT_LT (browser.categoryButtons[14]->getX(), 0);
    EXPECT_EQ (browser.categoryButtons[13]->getBounds(), juce::Rectangle<int> (592, 362, 86, 34));
}

//==============================================================================
namespace
{
// A program change reaching the page the way the main window routes the MIDI side's words.
class ProgramPageHostPathTest : public ::testing::Test
{
protected:
    ProgramPageHostPathTest()
    {
        processor.getMidiState().openOutputByIndex (1);
        processor.addListener (&host);
        page.showAt (0, 16, 152, 996, 578);
        // Channel 0 starts on program 1 so the first test can watch it change.
        processor.getMidiState().loadProgramIntoPart (1, 0);
        page.showChannelProgram (0, 1);
    }

    void routeParameterWords()
    {
        juce::Array<juce::uint32> status;
        juce::Array<juce::uint64> words;
        services.takeEvents (status, words);
        for (auto w : words)
        {
            // Each word carries the parameter index in bits 32 to 47 and a signed 16-bit value in
            // bits 0 to 15; only channel and controller kinds are passed on to the page.
            const int index = (int) ((w >> 32) & 0xFFFF);
            const int kind = services.parameters().getDisplayKind (index);
            if (kind == dkChannel || kind == dkController)
                page.parameterChanged (index, (int) (juce::int16) (w & 0xFFFF));
        }
    }

    // The values the host is told, by parameter index.
    struct HostRecorder : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
        {
            // The parameter map's value is recorded rather than the normalised float, so expected
            // values are raw.
            told.emplace_back (index, static_cast<QuendaAudioProcessor*> (p)->getMidiState().getParameterMap().getValue (index));
            juce::ignoreUnused (value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, int>> told;
    };

    // Members are built in declaration order, so the simulated MIDI and its output exist before
    // the processor, and the page is built from the processor's services.
    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out = sim->addOutput ("Sim Out");
    HostRecorder host;
    QuendaAudioProcessor processor;
    PageServices& services = processor.getPageServices();
    PrgSelClass page { services };
};
} // namespace

TEST_F (ProgramPageHostPathTest, AProgramChangeFromTheInstrumentShowsTheNewProgram)
{
    ASSERT_EQ (page.getShownProgram(), 1);
    // MIDI channel 1 is the page's channel 0, here switched to program 7.
    processor.getMidiState().handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (1, 7));
    // The announcement waits until it is delivered; routing the words then leaves a refresh
    // pending until the loop runs.
    processor.getMidiState().getHandlerComp().deliverPendingAnnouncement();
    routeParameterWords();
    EXPECT_TRUE (page.isRefreshPending());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! page.isRefreshPending(); }));
    EXPECT_EQ (page.getShownProgram(), 7);
    EXPECT_EQ (page.getDisplay().getNumber(), 7);

    // Another channel's program leaves the page as it is.
    processor.getMidiState().handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (2, 9));
    // MIDI channel 2 is channel 1, which the page does not show, so no refresh is scheduled.
    processor.getMidiState().getHandlerComp().deliverPendingAnnouncement();
    routeParameterWords();
    EXPECT_FALSE (page.isRefreshPending());
}

TEST_F (ProgramPageHostPathTest, AControlMoveReachesTheInstrumentOnThePartsChannelAndTheHost)
{
    auto& programs = processor.getMidiState().getRN7().programBank->store;
    programs.setRecord (3050, programWith (5, 0, { { 1, 74 } }).block());
    processor.getMidiState().loadProgramIntoPart (3050, 0);
    page.showChannelProgram (0, 3050);
    auto& knob = page.getControl (7);
    ASSERT_EQ (knob.getValue(), 5);
    // Bytes sent while loading are discarded, so only the move's bytes are checked.
    out->takeSentBytes();

    WidgetDriver::wheel (knob, 1.0f);
    // On channel 0 the index is 256 + 74 = 330.
    const int index = 256 + 74;
    // 0xB0 is a control change on the first MIDI channel, matching part channel 0, with controller
    // 74 and value 6.
    EXPECT_EQ (out->takeSentBytes(), (std::vector<std::vector<int>> { { 0xB0, 74, 6 } }));
    EXPECT_EQ (host.told, (std::vector<std::pair<int, int>> { { index, 6 } }));
    EXPECT_EQ (knob.getValue(), 6);
}
