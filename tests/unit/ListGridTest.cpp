#include "support/BankBuilder.h"
#include "support/RecordingGraphics.h"
#include "support/ScriptedUi.h"
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"
#include "model/ObjectVocabulary.h"
#include "widgets/ListGrid.h"
#include <gtest/gtest.h>

using namespace WidgetDriver;

namespace
{
// A record whose name fills bytes 0-19 and whose category and sub-type are bytes 30 and 31.
std::string namedRecord (const std::string& name, int category = 0, int subType = 0)
{
    std::string r (40, '\0');
    r.replace (0, juce::jmin ((size_t) 20, name.size()), name.substr (0, 20));
    r[30] = (char) category;
    r[31] = (char) subType;
    return r;
}

std::vector<int> kindsOf (ControlEventBroadcaster& list)
{
    std::vector<int> kinds;
    list.drainEvents ([&kinds] (ControlEvent e) { kinds.push_back (e.kind()); });
    return kinds;
}

juce::Array<int> numbers (int first, int count)
{
    juce::Array<int> a;
    for (int i = 0; i < count; ++i)
        a.add (first + i);
    return a;
}

void rightPress (juce::Component& c, float x, float y)
{
    c.mouseDown (mouseAt (c, x, y, { -1.0f, -1.0f }, juce::ModifierKeys::rightButtonModifier));
}

// Rows of 34 pixels; 340 pixels show 10 of them.
constexpr int viewRows = 10;

class ListGridTest : public ::testing::Test
{
protected:
    ListGridTest()
    {
        BankBuilder bank (otProgram, 8);
        bank.record (1, namedRecord ("Big Band Brass", 8))
            .record (2, namedRecord ("Electric Piano", 2, 1))
            .record (5, namedRecord ("Strings", 5));
        bank.indexInto (store);
    }

    std::unique_ptr<TavGrid> makeGrid (const juce::Array<int>& values, int height = 34 * viewRows)
    {
        auto grid = std::make_unique<TavGrid> (&store);
        grid->setColumnWidths ({ 50, 180, 0, 0 });
        grid->setDefaults();
        grid->setDefaultColours();
        grid->setListType (112, 3);
        grid->setBounds (0, 0, 274, height);
        grid->fillFromArray (values);
        return grid;
    }

    ObjectBankStore store;
};

TEST_F (ListGridTest, FillListsTheStoreAndResetsTheView)
{
    auto grid = makeGrid (numbers (1, 30));
    grid->selectIndex (25);
    grid->setFirstVisibleRow (12);
    kindsOf (*grid);

    grid->fillFromModel (4, 0);
    EXPECT_EQ (grid->getRowCount(), 3);
    EXPECT_EQ (grid->valueAt (0), 1);
    EXPECT_EQ (grid->valueAt (2), 5);
    EXPECT_EQ (grid->valueAt (3), 0);   // beyond the listed values
    EXPECT_EQ (grid->getSelectedRow(), -1);
    EXPECT_EQ (grid->getSelectedValue(), 26);   // kept
    EXPECT_EQ (grid->getFirstVisibleRow(), 0);
    EXPECT_EQ (grid->getScrollPosition(), 0);
    EXPECT_EQ (grid->getFillMode(), 4);
    EXPECT_TRUE (kindsOf (*grid).empty());

    grid->fillFromModel (2, 8);   // one category
    EXPECT_EQ (grid->getRowCount(), 1);
    EXPECT_EQ (grid->valueAt (0), 1);

    TavGrid orphan (nullptr);   // no store: an empty list that paints
    orphan.setDefaults();
    orphan.setBounds (0, 0, 274, 340);
    orphan.fillFromModel (4, 0);
    EXPECT_EQ (orphan.getRowCount(), 0);
    paintToImage (orphan);
}

TEST_F (ListGridTest, ScrollStepsStopAtTheEnds)
{
    enum Op { wheelDown, wheelUp, request, barAbove, barBelow, tick };
    struct Step { Op op; int argument, firstVisible, scrollPosition; };
    // 20 rows, 10 visible: the first visible row goes no further than 10.
    const Step steps[] = {
        { request, 9, 9, 9 },
        { wheelDown, 0, 10, 10 },
        { wheelDown, 0, 10, 10 },    // at the end: no change on screen
        { wheelDown, 0, 10, 11 },    // the same request again stands one beyond the end
        { wheelUp, 0, 10, 10 },      // and the step back shows no change
        { wheelUp, 0, 9, 9 },
        { request, -5, 0, 0 },
        { request, 500, 10, 10 },
        { barAbove, 0, 9, 9 },       // thumb drawn near the bottom: press above it
        { tick, 0, 8, 8 },
        { tick, 0, 7, 7 },
        { request, 0, 0, 0 },
        { barBelow, 0, 1, 1 },       // thumb at the top: press below it
        { tick, 0, 2, 2 },
    };
    auto grid = makeGrid (numbers (1, 20));
    for (const auto& s : steps)
    {
        SCOPED_TRACE ((int) (&s - steps));
        paintToImage (*grid);   // the thumb's place is taken when it is painted
        switch (s.op)
        {
            case wheelDown: wheel (*grid, -1.0f); break;
            case wheelUp:   wheel (*grid, 1.0f); break;
            case request:   grid->setFirstVisibleRow (s.argument); break;
            case barAbove:  release (*grid, 1, 1); press (*grid, 260, (float) grid->getThumbY() - 5); break;
            case barBelow:  release (*grid, 1, 1); press (*grid, 260, (float) grid->getThumbY() + 50); break;
            case tick:      EXPECT_TRUE (grid->isTimerRunning()); grid->timerCallback(); break;
        }
        EXPECT_EQ (grid->getFirstVisibleRow(), s.firstVisible);
        EXPECT_EQ (grid->getScrollPosition(), s.scrollPosition);
    }
    release (*grid, 260, 300);
    EXPECT_FALSE (grid->isTimerRunning());
    EXPECT_TRUE (kindsOf (*grid).empty());   // scrolling selects nothing
}

TEST_F (ListGridTest, ShortListNeverScrolls)
{
    auto grid = makeGrid (numbers (1, 5), 34 * 14);
    for (float delta : { -1.0f, -1.0f, 1.0f })
        wheel (*grid, delta);
    press (*grid, 260, 400);   // scroll bar: nothing to scroll
    EXPECT_FALSE (grid->isTimerRunning());
    EXPECT_EQ (grid->getFirstVisibleRow(), 0);
    EXPECT_EQ (grid->getScrollPosition(), 0);
}

TEST_F (ListGridTest, PressesSelectRowsAndPostContextClicks)
{
    struct Case { int rows; float x, y; bool right; int selectedRow; std::vector<int> kinds; };
    const Case cases[] = {
        { 20, 20, 5, false, 0, { 7 } },
        { 20, 100, 339, false, 9, { 7 } },
        { 5, 20, 300, false, 4, { 7 } },        // below the last row: the last row
        { 20, 212, 40, false, -1, {} },          // list width - 30: neither rows nor scroll bar
        { 20, 0, 40, false, -1, {} },
        { 20, 100, 40, true, 1, { 7, 91 } },
        { 0, 100, 40, true, -1, { 91 } },        // an empty list still reports the context click
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) (&c - cases));
        auto grid = makeGrid (numbers (1, c.rows));
        c.right ? rightPress (*grid, c.x, c.y) : press (*grid, c.x, c.y);
        EXPECT_EQ (grid->getSelectedRow(), c.selectedRow);
        if (c.selectedRow >= 0)
        {
            EXPECT_EQ (grid->getSelectedValue(), c.selectedRow + 1);
        }
        EXPECT_EQ (kindsOf (*grid), c.kinds);
    }

    // With a third column searched, a right click in it posts 88.
    auto grid = makeGrid (numbers (1, 20));
    grid->setColumnWidths ({ 50, 100, 50 });
    rightPress (*grid, 170, 40);
    EXPECT_EQ (grid->getPressedColumn(), 2);
    EXPECT_EQ (kindsOf (*grid), (std::vector<int> { 7, 88 }));
}

TEST_F (ListGridTest, SelectionCallsPostTheirEvents)
{
    auto grid = makeGrid ({ 4, 9, 7, 9 });
    ChangeCounter counter (*grid);
    grid->selectByValue (7, true);
    EXPECT_EQ (grid->getSelectedRow(), 2);
    EXPECT_EQ (kindsOf (*grid), (std::vector<int> { 14, 7 }));
    grid->selectByValue (4, false);
    EXPECT_EQ (kindsOf (*grid), std::vector<int> { 14 });
    grid->selectByValue (9, true);   // every match, the last one stays selected
    EXPECT_EQ (grid->getSelectedRow(), 3);
    EXPECT_EQ (kindsOf (*grid), (std::vector<int> { 14, 7, 14, 7 }));
    grid->selectByValue (123, true);
    EXPECT_TRUE (kindsOf (*grid).empty());

    grid->selectIndex (4);    // out of range: ignored
    grid->selectIndex (-1);
    grid->selectRowAndNotify (4);
    EXPECT_TRUE (kindsOf (*grid).empty());
    grid->selectRowAndNotify (0);
    EXPECT_EQ (kindsOf (*grid), std::vector<int> { 7 });
    grid->selectNext (1);
    EXPECT_EQ (grid->getSelectedValue(), 9);
    EXPECT_EQ (kindsOf (*grid), (std::vector<int> { 14, 7 }));
    grid->selectNext (5);     // out of range: the kind 7 still goes out
    EXPECT_EQ (kindsOf (*grid), std::vector<int> { 7 });
    EXPECT_GE (counter.delivered(), 1);
}

TEST_F (ListGridTest, SelectingScrollsTheRowIntoViewButKeepsTheScrollPosition)
{
    auto grid = makeGrid (numbers (1, 30));
    grid->selectIndex (15);
    EXPECT_EQ (grid->getFirstVisibleRow(), 15);
    grid->selectIndex (28);
    EXPECT_EQ (grid->getFirstVisibleRow(), 20);   // no further than the last page
    EXPECT_EQ (grid->getScrollPosition(), 0);
    wheel (*grid, -1.0f);                          // the next step starts from the old position
    EXPECT_EQ (grid->getFirstVisibleRow(), 1);
}

TEST_F (ListGridTest, EventWordsCarryListTypeSubCodeAndValue)
{
    struct Case { int listType, subCode, value; int parameter, type, channel, readValue; };
    const Case cases[] = {
        { 112, 3, 5, 112, 112, 3, 5 },
        { 164, 15, 4095, 164, 164, 15, 4095 },
        { 112, 3, -1, 112, 112, 2, -1 },   // a negative value borrows from type and channel
    };
    for (const auto& c : cases)
    {
        auto grid = makeGrid ({ c.value });
        grid->setListType (c.listType, c.subCode);
        grid->selectRowAndNotify (0);
        std::vector<ControlEvent> words;
        grid->drainEvents ([&words] (ControlEvent e) { words.push_back (e); });
        ASSERT_EQ (words.size(), 1u);
        EXPECT_EQ (words[0].kind(), 7);
        EXPECT_EQ (words[0].parameter(), c.parameter);
        EXPECT_EQ (words[0].type(), c.type);
        EXPECT_EQ (words[0].channel(), c.channel);
        EXPECT_EQ (words[0].value(), c.readValue);
    }
}

TEST_F (ListGridTest, DraggingTheThumbOrBeyondTheEdgesScrolls)
{
    auto grid = makeGrid (numbers (1, 20));
    paintToImage (*grid);
    press (*grid, 260, (float) grid->getThumbY() + 20);
    EXPECT_TRUE (grid->isThumbDragging());
    drag (*grid, 260, 600);
    EXPECT_EQ (grid->getFirstVisibleRow(), 10);
    drag (*grid, 260, 0);
    EXPECT_EQ (grid->getFirstVisibleRow(), 0);

    // Dragging in the rows below the view moves one row per move, without touching the
    // scroll position.
    press (*grid, 20, 100);
    ASSERT_TRUE (grid->isListDragging());
    kindsOf (*grid);
    drag (*grid, 20, 400);
    drag (*grid, 20, 400);
    EXPECT_EQ (grid->getFirstVisibleRow(), 2);
    drag (*grid, 20, -3);
    EXPECT_EQ (grid->getFirstVisibleRow(), 1);
    drag (*grid, 20, 200);
    EXPECT_EQ (grid->getFirstVisibleRow(), 1);
    EXPECT_EQ (grid->getScrollPosition(), 0);
    EXPECT_TRUE (kindsOf (*grid).empty());
}

TEST_F (ListGridTest, PickerMenusListTheirTexts)
{
    const auto categories = TavGrid::categoryMenu();
    juce::StringArray texts;
    juce::Array<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (categories); it.next();)
    {
        texts.add (it.getItem().text);
        ids.add (it.getItem().itemID);
    }
    ASSERT_EQ (texts.size(), 20);
    EXPECT_EQ (texts[0], "PIANO");
    EXPECT_EQ (texts[13], "FM");
    EXPECT_EQ (texts[14], "15");
    EXPECT_EQ (texts[19], "20");
    EXPECT_EQ (ids[0], 2);   // id = category + 1, so that a dismissed menu is never category 0

    EXPECT_GT (TavGrid::subCategoryMenu (1).getNumItems(), 0);
}

TEST_F (ListGridTest, PickersAnswerTheChosenNumberOrNoChoice)
{
    struct Case { const char* what; int category; const char* choose; int expected; };
    const auto subType = subCategoryName (1, 2);
    const Case cases[] = {
        { "category", -1, "FM", 14 },
        { "category past the names", -1, "20", 20 },
        { "category dismissed", -1, nullptr, TavGrid::noChoice },
        { "sub-category", 1, subType.toRawUTF8(), 2 },
        { "sub-category dismissed", 1, nullptr, TavGrid::noChoice },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedUi ui;
        if (c.choose != nullptr)
            ui.expectMenuChoice (c.choose);
        else
            ui.expectMenu (0);
        int chosen = 0;
        const auto answer = [&chosen] (int n) { chosen = n; };
        if (c.category < 0)
            TavGrid::pickFromMenu2 (ui, nullptr, answer);
        else
            TavGrid::pickFromMenu (ui, c.category, nullptr, answer);
        EXPECT_EQ (chosen, c.expected);
    }

    // Nothing to offer: no menu is shown (the ScriptedUi expects none), no choice at once.
    ScriptedUi ui;
    for (int category : { 0, -7 })
    {
        int chosen = 0;
        TavGrid::pickFromMenu (ui, category, nullptr, [&chosen] (int n) { chosen = n; });
        EXPECT_EQ (chosen, TavGrid::noChoice);
    }
}

TEST_F (ListGridTest, PaintsEveryState)
{
    // What a paint shows, read from its pixels at the left margin and in the scroll bar: the
    // line on top of each listed row, the highlight of the selected row, and the thumb.
    const auto differs = [] (const juce::Image& a, const juce::Image& b, int x, int y) { return a.getPixelAt (x, y) != b.getPixelAt (x, y); };
    const auto rowTop = [] (int v) { return 34 * v; };
    const auto rowMiddle = [] (int v) { return 34 * v + 17; };
    constexpr int margin = 3, thumbX = 242 + 2 + 12, thumbMiddle = 21;
    const auto blank = paintToImage (*makeGrid ({}));

    for (int rows : { 0, 3, 20 })
    {
        SCOPED_TRACE (juce::String (rows) + " rows");
        auto grid = makeGrid (numbers (1, rows));
        const auto plain = paintToImage (*grid);
        const int shown = juce::jmin (rows, viewRows);
        for (int v = 0; v < viewRows; ++v)
            EXPECT_EQ (differs (plain, blank, margin, rowTop (v)), v < shown) << "row " << v;
        EXPECT_EQ (differs (plain, blank, thumbX, thumbMiddle), rows > viewRows);

        // Selecting brings the row to the top where the list can scroll.
        grid->selectIndex (1);
        const auto selected = paintToImage (*grid);
        const int selectedOnScreen = 1 - grid->getFirstVisibleRow();
        EXPECT_EQ (selectedOnScreen, rows > viewRows ? 0 : 1);
        for (int v = 0; v < viewRows; ++v)
            EXPECT_EQ (differs (selected, plain, margin, rowMiddle (v)), rows > 1 && v == selectedOnScreen) << "row " << v;

        // At the end of a long list the thumb sits at the bottom of the bar.
        grid->setFirstVisibleRow (100);
        const auto atEnd = paintToImage (*grid);
        EXPECT_EQ (differs (atEnd, blank, thumbX, 34 * viewRows - thumbMiddle), rows > viewRows);
        EXPECT_FALSE (differs (atEnd, blank, thumbX, thumbMiddle));
        for (int v = 0; v < viewRows; ++v)
            EXPECT_EQ (differs (atEnd, blank, margin, rowTop (v)), v < shown) << "row " << v;

        grid->setFirstVisibleRow (100);   // one beyond the end: the rows stay
        const auto beyond = paintToImage (*grid);
        for (int v = 0; v < viewRows; ++v)
            EXPECT_EQ (differs (beyond, blank, margin, rowTop (v)), v < shown) << "row " << v;
    }

    // No row fits in a view lower than one: none is drawn, whatever the thumb does.
    auto tiny = makeGrid (numbers (1, 20), 20);   // smaller than the thumb
    const auto tinyBlank = paintToImage (*makeGrid ({}, 20));
    press (*tiny, 260, 10);
    drag (*tiny, 260, 30);
    EXPECT_FALSE (differs (paintToImage (*tiny), tinyBlank, margin, 0));
    tiny->setSize (0, 0);
    EXPECT_TRUE (paintToImage (*tiny).getPixelAt (0, 0).isTransparent());   // nothing at all
}

//==============================================================================
class MultiListTest : public SimStateFixture
{
protected:
    MultiListTest()
    {
        BankBuilder setups (otMulti, 6);
        setups.record (1, namedRecord ("Split Bass Piano")).record (3, namedRecord ("Layer Pad"));
        setups.indexInto (state->getRN7().setupBank->store);
        BankBuilder info (otMultiInfo, 6);
        info.record (1, std::string (" Left hand bass, right hand piano") + std::string (100, ' '));
        info.indexInto (state->getRN7().multiInfo.store);

        grid = std::make_unique<TavGrid_Mlt> (*services);
        grid->setColumnWidths ({ 40, 160, 0, 0 });
        grid->setDefaults();
        grid->setDefaultColours();
        grid->setBounds (0, 0, 320, 58 * 5);
    }

    std::unique_ptr<TavGrid_Mlt> grid;
};

TEST_F (MultiListTest, ListsTheMultisAndAlwaysPostsListTypeOneHundredFourteen)
{
    grid->setListType (11, 3);
    grid->fillFromModel (4, 0);
    ASSERT_EQ (grid->getRowCount(), 2);
    EXPECT_EQ (grid->getRowHeight(), 58);
    EXPECT_EQ (grid->visibleRowCount(), 5);

    grid->selectByValue (3);
    std::vector<ControlEvent> words;
    grid->drainEvents ([&words] (ControlEvent e) { words.push_back (e); });
    ASSERT_EQ (words.size(), 2u);
    EXPECT_EQ (words[0].kind(), 14);
    EXPECT_EQ (words[1].kind(), 7);
    for (const auto& w : words)
    {
        EXPECT_EQ (w.parameter(), 114);
        EXPECT_EQ (w.type(), 114);
        EXPECT_EQ (w.channel(), 3);
        EXPECT_EQ (w.value(), 3);
    }
}

TEST_F (MultiListTest, PaintsRowsAndTheThumbOnlyWhenTheListIsLonger)
{
    for (const auto& [values, thumbs] : { std::pair { numbers (1, 3), 0 }, { numbers (1, 12), 1 }, { juce::Array<int>(), 0 } })
    {
        grid->fillFromArray (values);
        grid->selectIndex (1);
        RecordingGraphics context;
        juce::Graphics g (context);
        grid->paint (g);
        int thumbCount = 0, rowPictures = 0;
        for (const auto& op : context.images())
        {
            thumbCount += op.source.getWidth() == 25 && op.source.getHeight() == 43;
            rowPictures += op.source.getWidth() == 290;
        }
        EXPECT_EQ (thumbCount, thumbs);
        EXPECT_EQ (rowPictures, juce::jmin (values.size(), 5));
        paintToImage (*grid);
    }
}
} // namespace
