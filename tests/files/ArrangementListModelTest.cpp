/*
 * Checks how ArrangementListModel sizes, scrolls and selects, by driving it with presses, drags,
 * wheel ticks and timer ticks and reading back its positions and queued events. Every test starts
 * from pageList, which sets the list up the way the library pages do; the tests show a row is 34
 * px high, so 17 × 34 px holds 17 rows. Events come back as 64-bit words that decoded splits into
 * pairs. takeEvents empties the queue, and onEvent is called as events are queued.
 */
#include "library/ArrangementListModel.h"
#include <gtest/gtest.h>

namespace
{
// Splits each event word in two: the top 16 bits (w >> 48) are the event code, and the low 16
// bits, read as a signed 16-bit value, are the row. Bits 16 to 47 are ignored. For example, (7 <<
// 48) | 3 gives {7, 3}, and a low half of 0xffff gives -1.
std::vector<std::pair<int, int>> decoded (const juce::Array<juce::int64>& words)
{
    std::vector<std::pair<int, int>> v;
    for (auto w : words)
        v.emplace_back ((int) (w >> 48), (int) (juce::int16) (w & 0xffff));
    return v;
}

// A list as the library pages configure it, rows high.
ArrangementListModel pageList (int rows, int height)
{
    // Returned by value. The caller scrolls, presses and drags on its own copy.
    ArrangementListModel list;
    list.setColumns ({ 50, 180, 0, 0 });
    list.setMetrics();
    list.setListWidth (ArrangementListModel::kPageListWidth);
    list.setSize (334, height);
    list.setRowsInOrder (rows);
    return list;
}

// rowX lies inside the row area, left of x 272, where the press test finds its edge. trackX lies
// on the scroll bar track.
constexpr int rowX = 100, trackX = 310;
} // namespace

TEST (ArrangementListModel, ScrollBarOnlyWhenRowsDoNotFit)
{
    struct Case { int rows, height; bool bar; };
    // At 34 px a row, 340 px holds exactly 10 rows, so the 11th needs a bar. Zero rows need none.
    // 578 px shows 17 of 64 rows, and 2176 = 64 × 34 fits every row exactly.
    const Case cases[] = { { 10, 340, false }, { 11, 340, true }, { 0, 340, false }, { 64, 578, true }, { 64, 2176, false } };
    for (const auto& c : cases)
        EXPECT_EQ (pageList (c.rows, c.height).needsScrollBar(), c.bar) << c.rows << " rows in " << c.height;
}

TEST (ArrangementListModel, ScrollingNeverPassesTheLastPage)
{
    // 64 rows with 17 visible leave a last page starting at row 64 − 17 = 47. That is the bound
    // check tests after every step.
    auto list = pageList (64, 17 * 34);
    ASSERT_EQ (list.visibleRows(), 17);

    list.wheel (1.0f);   // up, at the top
    EXPECT_EQ (list.getScrollPosition(), 0);
    EXPECT_EQ (list.getFirstVisibleRow(), 0);

    auto check = [&list]
    {
        EXPECT_LE (list.getScrollPosition(), 47);
        EXPECT_LE (list.getFirstVisibleRow(), 47);
        EXPECT_GE (list.getScrollPosition(), 0);
    };
    // Sixty downward ticks are more than the 47 positions available, so the list must reach row 47
    // and stay there.
    for (int i = 0; i < 60; ++i)
    {
        list.wheel (-1.0f);
        check();
    }
    EXPECT_EQ (list.getFirstVisibleRow(), 47);

    // The thumb positions include some past the track's end (900) and before its start (-50), so
    // both clamps are exercised.
    for (int y : { 0, 100, 300, 578, 900, -50 })
    {
        list.scrollToThumbPosition (y);
        check();
    }
    list.scrollTo (1000);
    check();
    list.setFirstRow (63);
    check();

    // Held below the thumb, the track scrolls a row a tick until the end and stays there.
    list.scrollTo (0);
    // With the list at the top, y 500 on the track lies below the thumb, so the press starts
    // auto-scrolling instead of a drag.
    list.press (trackX, 500, false);
    EXPECT_TRUE (list.isAutoScrolling());
    for (int i = 0; i < 60; ++i)
    {
        list.autoScrollTick();
        check();
    }
    EXPECT_EQ (list.getScrollPosition(), 47);
    list.release();
    EXPECT_FALSE (list.isAutoScrolling());
}

TEST (ArrangementListModel, HeldAboveTheThumbItScrollsUpToTheTopAndStays)
{
    auto list = pageList (64, 17 * 34);
    list.scrollTo (10);
    const int top = list.thumbTop();
    ASSERT_GT (top, 0);
    list.press (trackX, top - 5, false);
    // The press itself already scrolls up one row, from 10 to 9, before any tick.
    EXPECT_EQ (list.getScrollPosition(), 9);
    for (int i = 0; i < 20; ++i)
        list.autoScrollTick();
    EXPECT_EQ (list.getScrollPosition(), 0);
    EXPECT_EQ (list.thumbTop(), 0);

    // On the thumb itself: a drag, no auto-scroll.
    list.press (trackX, 10, false);
    EXPECT_TRUE (list.isDraggingThumb());
    EXPECT_FALSE (list.isAutoScrolling());
    // Dragging to y 578, the bottom of the track, reaches the last page start, row 47.
    list.drag (578);
    EXPECT_EQ (list.getScrollPosition(), 47);
}

TEST (ArrangementListModel, ARowPressSelectsAndReportsItsItem)
{
    auto list = pageList (10, 340);
    list.scrollTo (0);
    int notified = 0;
    list.onEvent = [&notified] { ++notified; };

    // y = 3 × 34 + 5 = 107 falls in row 3. The press queues one event, code 7 for row 3, and calls
    // onEvent once.
    list.press (rowX, 3 * 34 + 5, false);
    EXPECT_EQ (list.getSelectedRow(), 3);
    EXPECT_EQ (list.getSelectedItem(), 3);
    EXPECT_EQ (decoded (list.takeEvents()), (std::vector<std::pair<int, int>> { { 7, 3 } }));
    EXPECT_EQ (notified, 1);

    // Right clicks: 7, then 91 left of x 180 and 88 beyond it.
    list.press (rowX, 34 + 1, true);
    list.press (200, 2 * 34 + 1, true);
    EXPECT_EQ (decoded (list.takeEvents()), (std::vector<std::pair<int, int>> { { 7, 1 }, { 91, 1 }, { 7, 2 }, { 88, 2 } }));
    // takeEvents has already emptied the queue, so getEvents finds nothing.
    EXPECT_TRUE (list.getEvents().isEmpty());

    // Below the last row of a short list: the last row.
    list.press (rowX, 339, false);
    EXPECT_EQ (list.getSelectedRow(), 9);

    // Exactly at the row area's edge, and left of it: nothing.
    list.takeEvents();
    // Row 9 is still selected from the previous press, so an unchanged selection shows that these
    // presses were ignored.
    for (int x : { 302 - 30, 0 })
    {
        list.press (x, 34, false);
        EXPECT_EQ (list.getSelectedRow(), 9);
        EXPECT_FALSE (list.isDraggingRows());
    }
    EXPECT_TRUE (list.takeEvents().isEmpty());

    // selectRow outside the rows does nothing.
    list.selectRow (10);
    list.selectRow (-1);
    EXPECT_EQ (list.getSelectedRow(), 9);
    EXPECT_TRUE (list.takeEvents().isEmpty());
}

TEST (ArrangementListModel, DraggingPastTheEdgesMovesTheRowsWithinTheList)
{
    auto shortList = pageList (5, 340);
    // All 5 rows fit, so dragging below the list cannot move its first visible row.
    shortList.press (rowX, 10, false);
    shortList.drag (400);
    shortList.drag (500);
    EXPECT_EQ (shortList.getFirstVisibleRow(), 0);

    auto list = pageList (64, 17 * 34);
    list.press (rowX, 10, false);
    // Each drag below the 578 px list moves the first visible row down one, so two drags give row
    // 2.
    list.drag (600);
    list.drag (600);
    EXPECT_EQ (list.getFirstVisibleRow(), 2);
    EXPECT_EQ (list.getScrollPosition(), 0);   // the position does not follow
    // Each drag above the list moves it back up one. The third drag finds row 0 and stays there.
    list.drag (-3);
    list.drag (-3);
    list.drag (-3);
    EXPECT_EQ (list.getFirstVisibleRow(), 0);
    list.drag (200);                           // inside: nothing
    EXPECT_EQ (list.getFirstVisibleRow(), 0);
}

TEST (ArrangementListModel, RebuildingStartsOverAtTheTop)
{
    auto list = pageList (64, 17 * 34);
    list.scrollTo (20);
    list.selectRow (25);
    // Rebuilding resets the scroll position, the first visible row and the selected row, but the
    // selected item stays 25.
    list.setRowsInOrder (64);
    EXPECT_EQ (list.getScrollPosition(), 0);
    EXPECT_EQ (list.getFirstVisibleRow(), 0);
    EXPECT_EQ (list.getSelectedRow(), -1);
    EXPECT_EQ (list.getSelectedItem(), 25);
    // The position it had before is reached again.
    list.scrollTo (20);
    EXPECT_EQ (list.getFirstVisibleRow(), 20);

    // The wheel does nothing while every row fits.
    auto small = pageList (3, 340);
    // Three rows fit in 340 px, so there is nothing to scroll.
    small.wheel (-1.0f);
    EXPECT_EQ (small.getScrollPosition(), 0);
}
