/*
 * Drives the object selector panels through their keypad, filter buttons, knob and list, and
 * checks the pure layout and filter rules in selectorrules. ObjectSelectorTest puts three
 * velocity-pattern records into the store and shows a PatVlSelClass the way the main window does.
 * It rebuilds the list, sets its type and channel, lists every present object and preselects a
 * number, and only then places the panel. take() first delivers the list's pending change message
 * and then drains the selector's events, so selections made through the list show up as well.
 * FxChainSelectorTest does the same for FxcSelClass with the FX chain bank of the simulated state.
 */
#include "editor/FxChainSelector.h"
#include "editor/ObjectSelectors.h"
#include "editor/SelectorRules.h"
#include "model/FxChainBank.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/BankBuilder.h"
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"

namespace
{
// Every list in these tests is set up for this channel, and posted events are expected to carry
// it.
constexpr int channel = 5;

// Keypad indexes of the selectors: "1" to "9" are 0 to 8.
constexpr int clearIndex = 9, zeroIndex = 10, enterIndex = 11, previousIndex = 12, nextIndex = 13;
// Digit 0 sits after 1 to 9 on the keypad: digit 0 gives index 10, digit 7 gives index 6.
int digitIndex (int d) { return d == 0 ? zeroIndex : d - 1; }

// A record the stores list as present (more than 20 bytes), its name first.
std::string namedRecord (const std::string& name, int category = 0)
{
    // Sixty blank bytes with the name at the start and the category at byte 50.
    std::string r (60, ' ');
    r.replace (0, name.size(), name);
    r[50] = (char) category;
    return r;
}

std::vector<int> kindsOf (const juce::Array<ControlEvent>& events)
{
    // Keeps each event's kind in order, so a whole posted sequence can be compared in one check.
    std::vector<int> kinds;
    for (auto e : events)
        kinds.push_back (e.kind());
    return kinds;
}
} // namespace

//==============================================================================
TEST (SelectorRules, WorkAreaOffsetTruncatesTowardZero)
{
    struct Case { int width, work, offset; };
    // The offset is (width - work) / 2 truncated toward zero: 948 gives -2 / 2 = -1, 949 gives -1
    // / 2 = 0, 996 gives 46 / 2 = 23, and 420 gives -530 / 2 = -265.
    const Case cases[] = { { 948, 950, -1 }, { 949, 950, 0 }, { 950, 950, 0 }, { 951, 950, 0 }, { 996, 950, 23 },
                           { 1008, 1010, -1 }, { 1028, 1010, 9 }, { 420, 950, -265 } };
    for (const auto& c : cases)
        EXPECT_EQ (selectorrules::workAreaOffset (c.width, c.work), c.offset) << c.width;
}

TEST (SelectorRules, FilterButtonsAndFxHeaders)
{
    using F = selectorrules::ListFilter;
    struct Case { int id; F filter; };
    // Ids 0 to 33 give first field 1 and the id itself, 100 and 120 give first field 2 and the id
    // minus 100, and 200 gives first field 4 with 0.
    const Case cases[] = { { 0, { 1, 0 } }, { 19, { 1, 19 } }, { 33, { 1, 33 } }, { 100, { 2, 0 } },
                           { 120, { 2, 20 } }, { 200, { 4, 0 } } };
    for (const auto& c : cases)
        EXPECT_TRUE (selectorrules::filterForButton (c.id) == c.filter) << c.id;

    struct Header { int channel, slot; const char* text; };
    // Channels show one-based; slot 3 is AUX 1, slot 6 AUX 2 and slot 0 Insert, while slots 4 and
    // 11 have no header.
    const Header headers[] = { { 0, 3, "Ch. 1   AUX 1" }, { 15, 6, "Ch. 16   AUX 2" }, { 2, 0, "Ch. 3   Insert" },
                               { 0, 4, "" }, { 0, 11, "" } };
    for (const auto& h : headers)
        EXPECT_EQ (selectorrules::fxSlotHeader (h.channel, h.slot), juce::String (h.text)) << h.channel << " " << h.slot;
}

//==============================================================================
class ObjectSelectorTest : public SimStateFixture
{
protected:
    ObjectSelectorTest()
    {
        // Records 2 and 3 get category 3 and record 7 gets category 5. The selector member is
        // built before this body runs, so the store is filled before any test calls show.
        BankBuilder (otVelocityPattern, 12)
            .record (2, namedRecord ("Soft Touch", 3))
            .record (3, namedRecord ("Hard Touch", 3))
            .record (7, namedRecord ("Linear", 5))
            .indexInto (*state->getRN7().getStoreOfType (otVelocityPattern));
    }

    // What the main window does to show a selector for an object request of the channel.
    void show (ObjectSelector& s, int number, int width = 996, int height = 578)
    {
        // The list exists only after rebuildList, so getList is checked for null afterwards; the
        // algorithm selector has none and skips straight to showAt.
        s.rebuildList();
        if (auto* list = s.getList())
        {
            list->setListType (s.typeCode, channel);
            // Every present object is listed before the number is selected, so that number can be
            // found among the rows.
            s.setListFilter (SelectorListMode::everyPresent, 0);
            list->selectByValue (number, false);
            // Drops what the preselection queued on the list, so take() sees only what the test
            // itself causes.
            list->events.clear();
        }
        s.showAt (16, 152, width, height);
    }

    // Delivers the list's change message and takes the selector's events.
    juce::Array<ControlEvent> take (ObjectSelector& s)
    {
        if (auto* list = s.getList())
            list->dispatchPendingMessages();
        // Copied before clearing, so each call returns only the events posted since the previous
        // take().
        auto taken = s.events;
        s.events.clear();
        return taken;
    }

    // Presses at 2,2, a point inside any button.
    void press (TavBut& b) { WidgetDriver::press (b, 2.0f, 2.0f); }
    void pressKeys (ObjectSelector& s, std::initializer_list<int> indexes)
    {
        for (int i : indexes)
            press (s.getKeypadButton (i));
    }

    PatVlSelClass selector { *services };
};

TEST_F (ObjectSelectorTest, KeypadTypesIntoTheDisplay)
{
    show (selector, 0);
    struct Case { const char* what; std::vector<int> digits; int value; bool valueMode; };
    // A lone 0 leaves the display out of value mode, a fifth digit is ignored (1234), and a 0
    // after another digit counts (703).
    const Case cases[] = {
        { "a leading 0 is no number", { 0 }, 0, false },
        { "four digits at most", { 1, 2, 3, 4, 5 }, 1234, true },
        { "0 inside a number", { 7, 0, 3 }, 703, true },
    };
    for (const auto& c : cases)
    {
        // Clear comes first in every case, so no digits carry over from the case before.
        press (selector.getKeypadButton (clearIndex));
        for (int d : c.digits)
            press (selector.getKeypadButton (digitIndex (d)));
        EXPECT_EQ (selector.getDisplay().getValue(), c.value) << c.what;
        EXPECT_EQ (selector.getDisplay().isValueMode(), c.valueMode) << c.what;
    }
    press (selector.getKeypadButton (clearIndex));
    EXPECT_EQ (selector.getDisplay().getValue(), 0);
    EXPECT_FALSE (selector.getDisplay().isValueMode());

    // Clear then Enter: nothing is chosen (0 is never listed).
    press (selector.getKeypadButton (enterIndex));
    // No event is posted and no row gets selected.
    EXPECT_TRUE (take (selector).isEmpty());
    EXPECT_EQ (selector.getList()->getSelectedRow(), -1);
}

TEST_F (ObjectSelectorTest, EnterChoosesAPresentNumberOnly)
{
    show (selector, 0);
    // With this filter the list is empty, so the 7 entered below is in the store but not among the
    // rows shown.
    selector.setListFilter (SelectorListMode::factoryOrUser, 1);   // an empty user range
    ASSERT_EQ (selector.getList()->getRowCount(), 0);

    // Enter still finds 7 in the store and posts a move and then a selection, each with the
    // velocity-pattern type, channel 5 and value 7.
    pressKeys (selector, { digitIndex (7), enterIndex });
    const auto events = take (selector);
    ASSERT_EQ (kindsOf (events), (std::vector<int> { eventkind::selectionMoved, eventkind::selected }));
    for (auto e : events)
    {
        EXPECT_EQ (e.type(), SelectorListType::velocityPatterns);
        EXPECT_EQ (e.channel(), channel);
        EXPECT_EQ (e.value(), 7);
    }
    // Enter lists every present object again; the lit filter stays.
    EXPECT_EQ (selector.getListMode(), SelectorListMode::everyPresent);
    // Three rows, which are records 2, 3 and 7.
    EXPECT_EQ (selector.getList()->getRowCount(), 3);
    EXPECT_EQ (selector.getList()->getSelectedValue(), 7);

    // Number 4 is not in the store, so nothing is posted and 7 stays selected.
    pressKeys (selector, { clearIndex, digitIndex (4), enterIndex });
    EXPECT_TRUE (take (selector).isEmpty());
    EXPECT_EQ (selector.getList()->getSelectedValue(), 7);
}

TEST_F (ObjectSelectorTest, PageButtonsAndKnobStepTheSelection)
{
    show (selector, 0);
    ASSERT_EQ (selector.getList()->getSelectedRow(), -1);

    // With no row selected, the next key selects row 0 (record 2) and posts both a move and a
    // selection.
    pressKeys (selector, { nextIndex });
    auto events = take (selector);
    EXPECT_EQ (kindsOf (events), (std::vector<int> { eventkind::selectionMoved, eventkind::selected }));
    EXPECT_EQ (selector.getList()->getSelectedRow(), 0);
    EXPECT_EQ (events.getLast().value(), 2);

    // At row 0 the previous key cannot move, so it posts only a selection.
    pressKeys (selector, { previousIndex });
    events = take (selector);
    EXPECT_EQ (kindsOf (events), (std::vector<int> { eventkind::selected }));
    EXPECT_EQ (selector.getList()->getSelectedRow(), 0);

    // The knob turned up steps on; a drag that leaves it at its end steps nothing.
    auto& knob = selector.getKnob();
    // A drag from 10 up to 90 turns the knob one step on, from record 2 to record 3.
    WidgetDriver::drag (knob, 10.0f, 90.0f);
    knob.dispatchPendingMessages();
    EXPECT_EQ (kindsOf (take (selector)), (std::vector<int> { eventkind::selectionMoved, eventkind::selected }));
    EXPECT_EQ (selector.getList()->getSelectedValue(), 3);

    WidgetDriver::drag (knob, 90.0f, 90.0f);
    WidgetDriver::drag (knob, 90.0f, 90.0f);
    knob.dispatchPendingMessages();
    // The two drags together post exactly one move and selection pair.
    EXPECT_EQ (kindsOf (take (selector)), (std::vector<int> { eventkind::selectionMoved, eventkind::selected }));
    WidgetDriver::drag (knob, 50.0f, 90.0f);   // down to 0: one step back
    WidgetDriver::drag (knob, 50.0f, 90.0f);   // below 0 is still 0: nothing
    knob.dispatchPendingMessages();
    // After this step back, record 3 is selected again.
    EXPECT_EQ (kindsOf (take (selector)), (std::vector<int> { eventkind::selectionMoved, eventkind::selected }));
    EXPECT_EQ (selector.getList()->getSelectedValue(), 3);
}

TEST_F (ObjectSelectorTest, ButtonsKeepTheirPlaceInTheWorkArea)
{
    // Shifts each control's bounds left by the x offset, so the positions compare within the work
    // area whatever the panel width.
    const auto placesInWorkArea = [this]
    {
        std::vector<juce::Rectangle<int>> places;
        const int xo = selector.getXOffset();
        for (int i = 0; i < ObjectSelector::numKeypadButtons; ++i)
            places.push_back (selector.getKeypadButton (i).getBounds().translated (-xo, 0));
        places.push_back (selector.getFirstFilterButton().getBounds().translated (-xo, 0));
        places.push_back (selector.getAllButton()->getBounds().translated (-xo, 0));
        places.push_back (selector.getOkButton().getBounds().translated (-xo, 0));
        places.push_back (selector.getEditButton().getBounds().translated (-xo, 0));
        places.push_back (selector.getKnob().getBounds().translated (-xo, 0));
        places.push_back (selector.getDisplay().getBounds().translated (-xo, 0));
        places.push_back (selector.getList()->getBounds().translated (-xo, 0));
        return places;
    };

    show (selector, 0, 996);
    // (996 - 950) / 2 = 23; each absolute position below is its work-area position plus 23.
    EXPECT_EQ (selector.getXOffset(), 23);
    const auto first = placesInWorkArea();
    EXPECT_EQ (selector.getKnob().getBounds(), juce::Rectangle<int> (654 + 23, 30, 120, 120));
    EXPECT_EQ (selector.getAllButton()->getBounds(), juce::Rectangle<int> (370 + 23, 136, 54, 34));
    EXPECT_EQ (selector.getDisplay().getBounds(), juce::Rectangle<int> (160 + 23, 44, 216, 48));
    EXPECT_EQ (selector.getList()->getBounds(), juce::Rectangle<int> (30 + 23, 132, 274, 476));

    // The loop ends at 996, so the offset is 23 again afterwards; 948 then gives (948 - 950) / 2 =
    // -1.
    for (int width : { 948, 1200, 949, 996 })
    {
        selector.showAt (16, 152, width, 578);
        EXPECT_EQ (placesInWorkArea(), first) << width;
    }
    EXPECT_EQ (selector.getXOffset(), 23);
    selector.showAt (16, 152, 948, 578);
    EXPECT_EQ (selector.getXOffset(), -1);

}

TEST_F (ObjectSelectorTest, ASecondShowingAddsNoFilterButton)
{
    show (selector, 3);
    selector.hidePanel();
    // A second showing at another width must not leave a second ALL or first filter visible.
    show (selector, 3, 1100);
    int visibleAll = 0, visibleFirst = 0, visible = 0;
    for (auto* b : selector.getFilterButtons())
        if (b->isVisible())
        {
            ++visible;
            visibleAll += b->caption == "ALL" ? 1 : 0;
            visibleFirst += b == &selector.getFirstFilterButton() ? 1 : 0;
        }
    EXPECT_EQ (visibleAll, 1);
    EXPECT_EQ (visibleFirst, 1);
    EXPECT_EQ (visible, 2);
    // The first filter, 22 hidden filters, 21 hidden categories, the hidden second ALL and ALL.
    EXPECT_EQ (selector.getFilterButtons().size(), 1 + 22 + 21 + 1 + 1);
    // The preselected record 3 survives the hide and the second showing.
    EXPECT_EQ (selector.getList()->getSelectedValue(), 3);
}

TEST_F (ObjectSelectorTest, FiltersLightAndNarrowTheList)
{
    show (selector, 0);
    // The filter lights and all three records stay listed.
    press (selector.getFirstFilterButton());   // id 0: the factory numbers
    EXPECT_TRUE (selector.getFirstFilterButton().getToggleState());
    EXPECT_EQ (selector.getListMode(), SelectorListMode::factoryOrUser);
    EXPECT_EQ (selector.getList()->getRowCount(), 3);

    // ALL unlights the first filter and returns the list to every present object.
    press (*selector.getAllButton());
    EXPECT_TRUE (selector.getAllButton()->getToggleState());
    EXPECT_FALSE (selector.getFirstFilterButton().getToggleState());
    EXPECT_EQ (selector.getListMode(), SelectorListMode::everyPresent);
    // Neither filter is a keypad key or OK, though the ids are those of "0" and OK.
    EXPECT_TRUE (take (selector).isEmpty());
    // The display still reads 0 after both presses.
    EXPECT_EQ (selector.getDisplay().getValue(), 0);
}

TEST_F (ObjectSelectorTest, OkPostsCloseAndEditAndLibraryNothing)
{
    show (selector, 0);
    // Counts the change messages the selector delivers.
    WidgetDriver::ChangeCounter counter (selector);
    press (selector.getEditButton());    // id 6 is no digit here
    press (selector.getLibraryButton());
    EXPECT_EQ (selector.getDisplay().getValue(), 0);
    EXPECT_TRUE (selector.events.isEmpty());

    press (selector.getOkButton());
    ASSERT_EQ (selector.events.size(), 1);
    // OK is the only one of the three presses that posts anything: a single event with this exact
    // word, and one change message.
    EXPECT_EQ (selector.events[0].word, (juce::int64) 0x000D000000000000LL);
    EXPECT_EQ (counter.delivered(), 1);
}

TEST_F (ObjectSelectorTest, PageCodesParkingAndShowingAgain)
{
    // The page open before the selector is recorded, so showing it can make that page the previous
    // one.
    services->recordPageCode (pageMixer);
    show (selector, 0);
    EXPECT_EQ (services->getCurrentPageCode(), pageVelocityPatterns);
    EXPECT_EQ (services->getPreviousPageCode(), pageMixer);
    EXPECT_TRUE (selector.isVisible());

    // The window lays the shown selector out again at every resize: the page to come back
    // to stays the one before it.
    selector.showAt (16, 152, 1100, 600);
    EXPECT_EQ (services->getPreviousPageCode(), pageMixer);

    selector.hidePanel();
    EXPECT_FALSE (selector.shown);
    EXPECT_FALSE (selector.isVisible());
    // Hiding parks the panel at -3500, -3000 with a 50 by 50 size and keeps the shown bounds in
    // savedBounds.
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (-3500, -3000, 50, 50));
    EXPECT_EQ (selector.savedBounds, juce::Rectangle<int> (16, 152, 1100, 600));

    selector.showAgain();
    EXPECT_TRUE (selector.shown);
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (16, 152, 1100, 600));
    // showAgain restores the saved bounds, and (1100 - 950) / 2 = 75.
    EXPECT_EQ (selector.getXOffset(), 75);
}

TEST_F (ObjectSelectorTest, EveryKindListsItsOwnStoreAtItsOwnPlace)
{
    struct Case { std::unique_ptr<ObjectSelector> s; int type; PanelPageCode code; juce::Point<int> display, parking; };
    // Each kind carries its own type code, page code, display position and parking place.
    Case cases[] = {
        { std::make_unique<PatShSelClass> (*services), 163, pageShiftPatterns, { 160, 44 }, { -3900, -3000 } },
        { std::make_unique<PatInSelClass> (*services), 103, pageIntonationTables, { 160, 44 }, { -3400, -3000 } },
        { std::make_unique<KmpSelClass> (*services), 133, pageKeyMaps, { 160, 44 }, { -3300, -3000 } },
        { std::make_unique<SngSelClass> (*services), 112, pageSongs, { 116, 30 }, { -3700, -3000 } },
    };
    for (auto& c : cases)
    {
        // A width of 950 gives an offset of 0, so display positions compare as given in the cases.
        show (*c.s, 0, 950);
        EXPECT_EQ (c.s->typeCode, c.type);
        EXPECT_EQ (services->getCurrentPageCode(), c.code);
        EXPECT_EQ (c.s->getDisplay().getPosition(), c.display);
        // Their stores start empty: an empty list, and the page buttons still post kind 7.
        EXPECT_EQ (c.s->getList()->getRowCount(), 0);
        pressKeys (*c.s, { nextIndex });
        const auto events = take (*c.s);
        ASSERT_EQ (kindsOf (events), (std::vector<int> { eventkind::selected })) << c.type;
        EXPECT_EQ (events[0].type(), c.type);
        c.s->hidePanel();
        // Each kind parks at its own x, so hidden panels do not overlap.
        EXPECT_EQ (c.s->getPosition(), c.parking);
    }
}

TEST_F (ObjectSelectorTest, TheAlgorithmSelectorHasNoListAndOnlyCloses)
{
    AlgSelClass algorithms (*services);
    show (algorithms, 4);
    // With no list, show only places the panel.
    EXPECT_EQ (algorithms.getList(), nullptr);
    EXPECT_EQ (algorithms.typeCode, SelectorListType::algorithms);
    EXPECT_EQ (services->getCurrentPageCode(), pageAlgorithms);
    for (auto* b : algorithms.getFilterButtons())
        EXPECT_FALSE (b->isVisible());

    // The keypad still types into the display: 4 then 2 reads 42.
    pressKeys (algorithms, { digitIndex (4), digitIndex (2) });
    EXPECT_EQ (algorithms.getDisplay().getValue(), 42);
    // Without a list, Enter, the page keys and the knob post nothing.
    pressKeys (algorithms, { enterIndex, nextIndex, previousIndex });
    WidgetDriver::drag (algorithms.getKnob(), 10.0f, 90.0f);
    algorithms.getKnob().dispatchPendingMessages();
    EXPECT_TRUE (algorithms.events.isEmpty());

    press (algorithms.getOkButton());
    EXPECT_EQ (kindsOf (algorithms.events), (std::vector<int> { eventkind::close }));
    // show's default width is 996, so the painted image is that wide.
    const auto image = WidgetDriver::paintToImage (algorithms);
    EXPECT_EQ (image.getWidth(), 996);
}

//==============================================================================
class FxChainSelectorTest : public SimStateFixture
{
protected:
    // The FX chain store of the simulated state, already filled with chains.
    ObjectBankStore& chains() { return state->getRN7().fxChainBank->store; }

    // What the main window does to show the selector for a slot of a channel.
    void show (int ch, int slot, int value, int width = 1028, int height = 646)
    {
        // The list is rebuilt for the slot and given the slot as its type, then filled with every
        // present chain before the panel is placed with the value to show.
        selector.rebuildList (slot);
        selector.getList()->setListType (slot, ch);
        selector.getList()->fillFromModel (SelectorListMode::everyPresent, 0);
        selector.showAt (ch, slot, 16, 64, width, height, value);
    }

    juce::Array<ControlEvent> take()
    {
        // Delivers the list's change message first, so selections made on the list itself are
        // included.
        selector.getList()->dispatchPendingMessages();
        auto taken = selector.events;
        selector.events.clear();
        return taken;
    }

    void press (TavBut& b) { WidgetDriver::press (b, 2.0f, 2.0f); }

    FxcSelClass selector { *services };
};

TEST_F (FxChainSelectorTest, HeaderNamesChannelAndSlot)
{
    // At least three chains are needed; the second listed one is shown.
    ASSERT_GT (chains().listRecordNumbers (SelectorListMode::everyPresent, 0).size(), 2);
    const int chain = chains().listRecordNumbers (SelectorListMode::everyPresent, 0)[1];

    show (0, SelectorListType::fxAux1, chain);
    EXPECT_EQ (selector.getHeader(), "Ch. 1   AUX 1");
    // The header is seen: the panel draws it in the black box above the picture.
    const auto drawn = WidgetDriver::paintToImage (selector);
    const auto at = selector.getDisplay().getPosition();
    int amberPixels = 0;
    // Counts pixels with red above 0x60 in a 126 by 14 strip just above the display; more than 20
    // shows header text was drawn.
    for (int y = at.y - 18; y < at.y - 4; ++y)
        for (int x = at.x + 4; x < at.x + 130; ++x)
            amberPixels += drawn.getPixelAt (x, y).getRed() > 0x60 ? 1 : 0;
    EXPECT_GT (amberPixels, 20);
    EXPECT_EQ (selector.getDisplay().getNameText(), chains().getRecordName (chain));
    EXPECT_EQ (selector.getDisplay().numberLine(), juce::String (chain));
    // The display's category is byte 26 of the chain record.
    EXPECT_EQ (selector.getDisplay().getCategory(), (int) chains().getRecordByte (chain, 26));

    // Value 0 shows no chain number.
    show (15, SelectorListType::fxAux2, 0);
    EXPECT_EQ (selector.getHeader(), "Ch. 16   AUX 2");
    EXPECT_EQ (selector.getDisplay().numberLine(), "");

    // Another channel or slot leaves the header as it is.
    selector.updateHeader (14, SelectorListType::fxAux2, chain);
    selector.updateHeader (15, SelectorListType::fxInsert, chain);
    EXPECT_EQ (selector.getHeader(), "Ch. 16   AUX 2");
    EXPECT_EQ (selector.getDisplay().numberLine(), "");
    selector.updateHeader (15, SelectorListType::fxAux2, chain);
    EXPECT_EQ (selector.getDisplay().numberLine(), juce::String (chain));

    // Slot 4 has no header text, as in the fxSlotHeader cases.
    show (0, 4, chain);
    EXPECT_EQ (selector.getHeader(), "");
}

TEST_F (FxChainSelectorTest, AShortChainRecordShowsCategoryZero)
{
    const int chain = chains().listRecordNumbers (SelectorListMode::everyPresent, 0)[0];
    // Sixty zero bytes with byte 26 set to 9.
    juce::MemoryBlock longer (60, true);
    static_cast<char*> (longer.getData())[26] = 9;
    chains().setRecord (chain, longer);
    show (0, SelectorListType::fxInsert, chain);
    EXPECT_EQ (selector.getDisplay().getCategory(), 9);

    // A one-byte record has no byte 26, so the category falls back to 0.
    chains().setRecord (chain, juce::MemoryBlock (1, true));
    selector.updateHeader (0, SelectorListType::fxInsert, chain);
    EXPECT_EQ (selector.getDisplay().getCategory(), 0);
}

TEST_F (FxChainSelectorTest, SelectNoneChoosesNoChainAndKeepsTheSelection)
{
    // Row 1 is selected and its events are drained before the counter starts.
    show (2, SelectorListType::fxInsert, 0);
    auto& list = *selector.getList();
    list.selectIndex (1);
    take();
    const int selected = list.getSelectedValue();

    WidgetDriver::ChangeCounter counter (selector);
    // Select None posts one selection with value 0 for this slot and channel, leaves row 1
    // selected and delivers one change message.
    press (selector.getSelectNoneButton());
    const auto events = take();
    ASSERT_EQ (kindsOf (events), (std::vector<int> { eventkind::selected }));
    EXPECT_EQ (events[0].value(), 0);
    EXPECT_EQ (events[0].type(), SelectorListType::fxInsert);
    EXPECT_EQ (events[0].channel(), 2);
    EXPECT_EQ (list.getSelectedRow(), 1);
    EXPECT_EQ (list.getSelectedValue(), selected);
    EXPECT_EQ (counter.delivered(), 1);
}

TEST_F (FxChainSelectorTest, FxTypeButtonsListACategoryAndAllListsEveryChain)
{
    show (0, SelectorListType::fxAux1, 0);
    auto& list = *selector.getList();
    const auto every = chains().listRecordNumbers (SelectorListMode::everyPresent, 0);

    press (selector.getFxTypeButton (0));   // "------" does nothing
    EXPECT_EQ (selector.getLitFxType(), 0);
    // The loop runs to numFxTypes inclusive, so it also covers button 0, "------".
    for (int i = 0; i <= FxcSelClass::numFxTypes; ++i)
        EXPECT_FALSE (selector.getFxTypeButton (i).getToggleState()) << i;
    EXPECT_EQ (list.getRowCount(), every.size());

    press (selector.getFxTypeButton (1));   // "Reverb"
    EXPECT_EQ (selector.getFxTypeButton (1).caption, "Reverb");
    // The Reverb filter shows exactly the chains the services list under that category, fewer than
    // all.
    const auto reverbs = services->getFxChainsOfCategory ("Reverb");
    EXPECT_EQ (list.getRowCount(), reverbs.size());
    EXPECT_LT (list.getRowCount(), every.size());
    EXPECT_TRUE (selector.getFxTypeButton (1).getToggleState());

    press (selector.getAllButton());
    EXPECT_FALSE (selector.getFxTypeButton (1).getToggleState());
    EXPECT_TRUE (selector.getAllButton().getToggleState());
    EXPECT_EQ (list.getRowCount(), every.size());
    // ALL lists every chain in the store's own order.
    for (int row = 0; row < every.size(); ++row)
        EXPECT_EQ (list.valueAt (row), every[row]);
}

TEST_F (FxChainSelectorTest, KeypadChoosesAChainForTheSlot)
{
    show (3, SelectorListType::fxAux2, 0);
    const int chain = chains().listRecordNumbers (SelectorListMode::everyPresent, 0)[2];
    // Types the chain number digit by digit, with the same mapping as digitIndex.
    for (char c : juce::String (chain))
    {
        const int d = c - '0';
        press (selector.getKeypadButton (d == 0 ? zeroIndex : d - 1));
    }
    press (selector.getKeypadButton (enterIndex));
    const auto events = take();
    // Enter posts a move and then a selection carrying the AUX 2 slot, channel 3 and the chain.
    ASSERT_EQ (kindsOf (events), (std::vector<int> { eventkind::selectionMoved, eventkind::selected }));
    EXPECT_EQ (events[1].type(), SelectorListType::fxAux2);
    EXPECT_EQ (events[1].channel(), 3);
    EXPECT_EQ (events[1].value(), chain);

    // "+" is the 13th button, "-" the 14th: their ids, not their order, step.
    press (selector.getKeypadButton (12));
    // Button 12 steps forward to the fourth listed chain, and button 13 steps back to the third,
    // the one Enter chose.
    EXPECT_EQ (take().getLast().value(), chains().listRecordNumbers (SelectorListMode::everyPresent, 0)[3]);
    press (selector.getKeypadButton (13));
    EXPECT_EQ (take().getLast().value(), chain);
}

TEST_F (FxChainSelectorTest, ExitSitsAtTheLowerRightAndCloses)
{
    show (0, SelectorListType::fxAux1, 0, 1028, 646);
    // (1028 - 1010) / 2 = 9.
    const int xo = 9;
    EXPECT_EQ (selector.getXOffset(), xo);
    // Exit sits 930 into the work area and 70 above the bottom edge.
    EXPECT_EQ (selector.getExitButton().getBounds(), juce::Rectangle<int> (xo + 930, 646 - 70, 60, 36));
    // A showing at the same size keeps it there; a new size moves it along.
    show (0, SelectorListType::fxAux1, 0, 1028, 646);
    EXPECT_EQ (selector.getExitButton().getBounds(), juce::Rectangle<int> (xo + 930, 646 - 70, 60, 36));
    // At 1008 by 500 the offset is (1008 - 1010) / 2 = -1, and Exit moves up to 500 - 70 = 430.
    show (0, SelectorListType::fxAux1, 0, 1008, 500);
    EXPECT_EQ (selector.getXOffset(), -1);
    EXPECT_EQ (selector.getExitButton().getBounds(), juce::Rectangle<int> (-1 + 930, 500 - 70, 60, 36));
    EXPECT_EQ (selector.getFxTypeButton (12).getBounds(), juce::Rectangle<int> (370 - 1, 420, 72, 36));
    EXPECT_EQ (services->getCurrentPageCode(), pageFxChains);

    // Exit posts the same single event word as OK on the object selectors.
    press (selector.getExitButton());
    ASSERT_EQ (selector.events.size(), 1);
    EXPECT_EQ (selector.events[0].word, (juce::int64) 0x000D000000000000LL);

    // FX chain selectors park at -3200, apart from the object selectors.
    selector.hidePanel();
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (-3200, -3000, 50, 50));
    EXPECT_FALSE (selector.shown);
}
