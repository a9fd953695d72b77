/*
 * Tests the setup selector page, StpSelClass, against a setup store of six named multis. The tests
 * drive it by pressing keypad and filter buttons, then check the list, the display, the words its
 * listener hears and the calls it makes on FakePageServices. The fixture opens the page on every
 * present multi and discards the calls made while opening, so each test sees only its own. The
 * last test goes through MainComp to follow a choice into parameter posts, host updates and a
 * loaded multi.
 */
#include "core/MidiCntrState.h"
#include "editor/MainComp.h"
#include "editor/SetupSelector.h"
#include "model/RN7Class.h"
#include "support/BankBuilder.h"
#include "support/FakePageServices.h"
#include "support/MultiRecordBuilder.h"

namespace
{
constexpr int multiType = 155;

// Pads or cuts the name to 20 characters and appends 40 bytes of 0x01, so every record is 60 bytes
// long.
std::string named (const std::string& name) { return (name + std::string (20, ' ')).substr (0, 20) + std::string (40, '\x01'); }

// The setup store holds multis 3, 7, 15, 40, 4096 and 4098 only.
void fillSetupStore (MidiCntrState& state, bool with15 = true)
{
    BankBuilder bank (multiType, 4100);
    for (int n : { 3, 7, 15, 40, 4096, 4098 })
        if (n != 15 || with15)
            bank.record (n, named ("Multi " + std::to_string (n)));
    bank.indexInto (state.getRN7().setupBank->store);
}

struct Heard : StpSelListener
{
    // Splits each posted word into kind and value; each choice below shows up as two words, kinds
    // 14 and 7, both carrying the multi.
    void setupSelectorEvent (juce::int64 word) override { events.push_back ({ ControlEvent { word }.kind(), ControlEvent { word }.value() }); }
    std::vector<std::pair<int, int>> events;   // kind, multi
};

class SetupSelectorTest : public ::testing::Test
{
protected:
    SetupSelectorTest()
    {
        fillSetupStore (services.readState());
        page = std::make_unique<StpSelClass> (services);
        page->addListener (&heard);
        // Lists every present multi, 3 to 4098, at bounds the page later returns to; takeCalls
        // drops the calls made while opening.
        page->setListFilter (SelectorListMode::everyPresent, 0);
        page->showAt (16, 64, 996, 666);
        services.takeCalls();
    }

    void pressKey (int id)
    {
        auto* key = page->findKeypadButton (id);
        ASSERT_NE (key, nullptr);
        key->notifyListeners();
        // The loop runs so that anything the press posted reaches Heard before the test looks.
        runMessageLoop (5);
    }

    juce::Array<int> listed()
    {
        juce::Array<int> values;
        for (int row = 0; row < page->getList().getRowCount(); ++row)
            values.add (page->getList().valueAt (row));
        return values;
    }

    FakePageServices services;
    Heard heard;
    std::unique_ptr<StpSelClass> page;
};
} // namespace

TEST_F (SetupSelectorTest, PlusAndMinusStepTheListAndChoose)
{
    // Row 2 holds multi 15; plus then moves to 40, the next present multi, and minus back to 15.
    page->getList().selectIndex (2);
    runMessageLoop (5);
    heard.events.clear();

    pressKey (SelectorKeypad::nextKey);
    EXPECT_EQ (heard.events, (std::vector<std::pair<int, int>> { { 14, 40 }, { 7, 40 } }));
    heard.events.clear();
    pressKey (SelectorKeypad::previousKey);
    EXPECT_EQ (heard.events, (std::vector<std::pair<int, int>> { { 14, 15 }, { 7, 15 } }));
    EXPECT_TRUE (services.takeCalls().isEmpty());   // the page itself sends and loads nothing
}

TEST_F (SetupSelectorTest, FiltersLightOneButtonAndNarrowTheList)
{
    auto& factory = page->getFilterButton (0);
    auto& user = page->getFilterButton (1);
    auto& all = page->getFilterButton (2);
    EXPECT_EQ (listed(), (juce::Array<int> { 3, 7, 15, 40, 4096, 4098 }));

    // User lists 4096 and 4098, factory the rest and all every multi; choosing a filter clears the
    // selection, as the -1 below shows.
    user.notifyListeners();
    EXPECT_EQ (listed(), (juce::Array<int> { 4096, 4098 }));
    factory.notifyListeners();
    EXPECT_EQ (listed(), (juce::Array<int> { 3, 7, 15, 40 }));
    EXPECT_TRUE (factory.getToggleState());
    EXPECT_FALSE (user.getToggleState());
    EXPECT_FALSE (all.getToggleState());
    EXPECT_EQ (page->getList().getSelectedRow(), -1);
    all.notifyListeners();
    EXPECT_EQ (listed().size(), 6);
    runMessageLoop (5);
    EXPECT_TRUE (heard.events.empty());   // filtering posts nothing

    // The buttons keep their places whatever the page's size.
    const auto before = factory.getBounds();
    page->setBounds (0, 0, 600, 400);
    EXPECT_EQ (factory.getBounds(), before);
    // The Enter key keeps its place too, though the page is now 600 by 400.
    EXPECT_EQ (page->findKeypadButton (SelectorKeypad::enterKey)->getBounds(), juce::Rectangle<int> (899, 125, 48, 34));
}

TEST_F (SetupSelectorTest, TypedNumbersSelectPresentMultisOnly)
{
    for (int id : { 1, 5 })
        pressKey (id);
    EXPECT_EQ (page->getDisplay().numberLine(), "15");
    page->getFilterButton (1).notifyListeners();   // ENTER lists every present multi again
    // 15 is not in the user list, yet Enter restores the everyPresent list, selects 15 and posts
    // the same two words a step does.
    pressKey (SelectorKeypad::enterKey);
    EXPECT_EQ (page->listMode, SelectorListMode::everyPresent);
    EXPECT_EQ (heard.events, (std::vector<std::pair<int, int>> { { 14, 15 }, { 7, 15 } }));
    EXPECT_EQ (page->getList().getSelectedValue(), 15);

    // A leading zero and a fifth digit are dropped; CLEAR forgets the typed number.
    heard.events.clear();
    pressKey (SelectorKeypad::clearKey);
    for (int id : { 0, 1, 2, 3, 4, 5 })
        pressKey (id);
    EXPECT_EQ (page->getDisplay().numberLine(), "1234");
    pressKey (SelectorKeypad::clearKey);
    EXPECT_FALSE (page->getDisplay().isValueMode());

    // Absent: nothing is selected and nothing posted.
    for (int id : { 1, 6, (int) SelectorKeypad::enterKey })
        pressKey (id);
    // Typing 1, 6 and Enter asked for 16, which the store lacks.
    EXPECT_TRUE (heard.events.empty());
}

TEST_F (SetupSelectorTest, ShowsTheChosenMultiItsTextAndZones)
{
    auto& rn7 = services.readState().getRN7();
    // Record 7 of the multi-information store holds the text; the description shows it with the
    // '@' as a space.
    rn7.multiInfo.store.indexBank (160, BankBuilder (160, 50).record (7, std::string ("Split@bass") + std::string (20, '\0')).build(), 49);
    std::vector<BuiltZone> zones (3, buildZone ({}));
    // Byte 2 is 1 for the second zone and 2 for the others; cover 1, the second zone's, is then
    // expected visible.
    for (int i : { 0, 1, 2 })
        putByte (zones[(size_t) i].bytes, 2, i == 1 ? 1 : 2);   // the second zone muted
    rn7.editedMulti->setData (buildMulti (zones));

    // A page opened for the first time shows the multi being edited.
    StpSelClass fresh (services);
    EXPECT_EQ (fresh.getDisplay().numberLine(), juce::String (services.values.currentMultiNumber));
    EXPECT_EQ (fresh.getZoneEditor().getZoneCount(), 3);

    page->showSetup (7);
    EXPECT_EQ (services.values.currentMultiNumber, 7);
    EXPECT_EQ (page->getDisplay().numberLine(), "7");
    EXPECT_EQ (page->getDisplay().getNameText().trim(), "Multi 7");
    EXPECT_EQ (page->getDescriptionEditor().getDescriptionText(), "Split bass");
    EXPECT_EQ (page->getZoneEditor().getZoneCount(), 3);
    EXPECT_TRUE (page->getZoneEditor().getCover (1).isVisible());

    // A number the store does not hold: the number with an empty name and text.
    page->showSetup (9);
    EXPECT_EQ (page->getDisplay().numberLine(), "9");
    EXPECT_EQ (page->getDisplay().getNameText(), "");
    EXPECT_EQ (page->getDescriptionEditor().getDescriptionText(), "");
    // The description editor takes the number 9 all the same.
    EXPECT_EQ (page->getDescriptionEditor().getNumber(), 9);

    // Shown again at its saved bounds, recording its page code; hidden, parked.
    page->hidePanel();
    // Parked at -3800, -3000 at 50 by 50; showAgain brings back the bounds given to showAt in the
    // fixture.
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (-3800, -3000, 50, 50));
    EXPECT_FALSE (page->isShown());
    page->showAgain();
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, 996, 666));
    EXPECT_EQ (services.values.currentPage, pageSetup);

    // No assertion: painting the whole page only has to run without raising a failure.
    juce::Image image (juce::Image::ARGB, 996, 666, true);
    juce::Graphics g (image);
    page->paintEntireComponent (g, false);
}

// Through the main window: a step posts the multi's parameter word, a choice queues its host
// pair, and each loads the multi and shows it.
TEST (SetupSelectorWindow, ChoicesReachTheHostAndTheEditedMulti)
{
    FakePageServices services;
    fillSetupStore (services.readState());
    MainComp window (services);
    window.setSize (1028, 730);
    window.setPlayingMode (2);
    auto* page = window.getSetupSelector();
    ASSERT_NE (page, nullptr);
    page->getList().selectIndex (2);
    runMessageLoop (10);
    services.takeCalls();

    page->findKeypadButton (SelectorKeypad::nextKey)->notifyListeners();
    runMessageLoop (10);
    const auto calls = services.takeCalls();
    // A step posts parameter 2304 with the multi and loads it; the choice that follows queues 2312
    // and 2313 with 0 and 40, then loads it again.
    const juce::StringArray expected { "postParameterChange 2304 40", "loadMultiIntoEdit 40", "setCurrentMultiNumber 40",
                                       "queueHostParameterUpdate 2312 0", "queueHostParameterUpdate 2313 40",
                                       "loadMultiIntoEdit 40", "setCurrentMultiNumber 40" };
    EXPECT_EQ (calls, expected);

    // Multi 4098 goes out as its two halves.
    page->getList().selectByValue (4098);
    runMessageLoop (10);
    // As 40 went out as 0 and 40, the pair reads as the multiple of 128 and the rest: 4098 = 32 ×
    // 128 + 2 puts 32 on 2312.
    EXPECT_TRUE (services.takeCalls().contains ("queueHostParameterUpdate 2312 32"));
}
