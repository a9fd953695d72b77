/*
 * Holds a list's rows, selection and scroll state, and turns mouse input into selection, scrolling
 * and event words. Presses, drags, wheel steps and auto-scroll ticks all act through selectRow,
 * scrollTo or setFirstRow, which clamp to the row count and to the rows that fit the height. The
 * scroll position and the first visible row are stored apart: scrollTo sets both, while
 * setFirstRow sets only the row. Each posted word joins a queue that takeEvents empties, and
 * onEvent is called after each one.
 */
#include "library/ArrangementListModel.h"
#include "core/UiCodes.h"

void ArrangementListModel::resetScroll() noexcept
{
    // selectedItem is left alone, so the last chosen item outlives a reset.
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    // The list starts over at the top: a request for the position it had before is a new one.
    lastScrollRequest.reset();
}

void ArrangementListModel::setColumns (const juce::Array<int>& widths)
{
    columnWidths = widths;
    // The column count follows the widths given; setMetrics may later cut it to 2.
    columnCount = widths.size();
    resetScroll();
}

void ArrangementListModel::setMetrics()
{
    rowHeight = kRowHeight;
    columnCount = 2;
}

void ArrangementListModel::setSize (int newWidth, int newHeight) noexcept
{
    width = newWidth;
    height = newHeight;
}

int ArrangementListModel::getColumnWidth (int column) const noexcept
{
    // A column has a width only when it is below both the count and the number of widths; widths
    // {50, 180, 0, 0} with a count of 2 give 180 for column 1 and 0 for column 2.
    return juce::isPositiveAndBelow (column, juce::jmin (columnCount, columnWidths.size())) ? columnWidths.getUnchecked (column) : 0;
}

void ArrangementListModel::setRowsInOrder (int count)
{
    resetScroll();
    rowMap.clearQuick();
    for (int i = 0; i < count; ++i)
        rowMap.add (i);
    rowCount = juce::jmax (0, count);
}

void ArrangementListModel::appendRow (int item)
{
    rowMap.add (item);
    // Here the row count follows the row map's size, unlike setRowCount.
    rowCount = rowMap.size();
}

//==============================================================================
int ArrangementListModel::lastRowLimit() const noexcept
{
    // The number of rows past one full page; it goes negative when all rows fit, which callers
    // clamp to 0 with jmax.
    return rowCount - visibleRows();
}

void ArrangementListModel::selectRow (int row)
{
    if (! juce::isPositiveAndBelow (row, rowCount))
        return;
    selectedRow = row;
    // The item is looked up before the event is posted, so the word carries the new item.
    selectedItem = itemAt (row);
    postEvent (eventkind::selected);
}

void ArrangementListModel::scrollTo (int position)
{
    if (lastScrollRequest == position)
        return;
    lastScrollRequest = position;
    // Example: 20 rows in a 340-pixel list of 34-pixel rows leave 10 visible, so the limit is 10.
    // scrollTo (15) sets position 10 and first row min (10, 19, 10) = 10, and a second scrollTo
    // (15) returns at once.
    scrollPosition = juce::jmax (0, juce::jmin (position, lastRowLimit()));
    firstVisibleRow = juce::jmax (0, juce::jmin (scrollPosition, rowCount - 1, lastRowLimit()));
}

void ArrangementListModel::setFirstRow (int row)
{
    if (row < 0)
        return;
    firstVisibleRow = juce::jmax (0, juce::jmin (row, rowCount - 1, lastRowLimit()));
}

int ArrangementListModel::thumbTop() const noexcept
{
    // The thumb travels over the height less its own 43 pixels. With height 340 the track is 297,
    // and with 20 rows, 10 of them visible, position 10 draws the thumb at 10 / (10 / 297) = 297,
    // the end of the track.
    const int track = height - kThumbHeight;
    if (rowCount <= visibleRows() || track <= 0)
        return 0;
    const float ratio = (float) (rowCount - visibleRows()) / (float) track;
    return (int) ((float) scrollPosition / ratio);
}

void ArrangementListModel::scrollToThumbPosition (int y)
{
    // The thumb travels over the rows' height; the position follows in proportion.
    const int track = visibleRows() * rowHeight - kThumbHeight;
    if (track <= 0)
        return;
    const float ratio = (float) (rowCount - visibleRows()) / (float) track;
    // Example: with 20 rows, 10 visible rows of 34 and y = 340, p = 340 − 43 = 297, which gives
    // scroll position 297 × 10 / 297 = 10.
    const int p = juce::jmin (juce::jmax (0, y - kThumbHeight), track + 1);
    scrollTo ((int) ((float) p * ratio));
}

void ArrangementListModel::postEvent (int kind)
{
    // The word carries the current selected item, whatever its kind.
    events.add (eventWord (kind, selectedItem));
    if (onEvent)
        onEvent();
}

void ArrangementListModel::postRightClick (int column)
{
    postEvent (column == 2 ? eventkind::contextOutside : eventkind::contextClick);
}

juce::Array<juce::int64> ArrangementListModel::takeEvents()
{
    juce::Array<juce::int64> taken;
    // Swapping hands over the whole queue in one step and leaves it empty.
    taken.swapWith (events);
    return taken;
}

//==============================================================================
void ArrangementListModel::press (int x, int y, bool rightButton)
{
    // Each press clears any earlier drag or auto-scroll before deciding what it hits.
    draggingRows = draggingThumb = autoScrolling = false;

    if (0 < x && x < listWidth - kRowAreaMargin)
    {
        draggingRows = true;
        if (rowCount > 0 && rowHeight > 0)
            selectRow (juce::jlimit (0, rowCount - 1, y / rowHeight + firstVisibleRow));
        if (rightButton)
            postEvent (x < kContextColumnEdge ? eventkind::contextClick : eventkind::contextOutside);
        return;
    }

    // A press exactly at listWidth − 30 falls in neither area.
    if (x > listWidth - kRowAreaMargin && needsScrollBar())
    {
        const int top = thumbTop();
        // The comparisons are strict, so the thumb's exact edges count as track.
        if (top < y && y < top + kThumbHeight)
        {
            draggingThumb = true;
            return;
        }
        // On the track: one row towards the press now, then one every tick until release.
        autoScrollDirection = y <= top ? 1 : 0;
        autoScrolling = true;
        step (autoScrollDirection);
    }
}

void ArrangementListModel::step (int direction)
{
    // Direction 1 moves one row towards row 0; any other value moves one row down, and scrollTo
    // clamps both.
    scrollTo (scrollPosition + (direction == 1 ? -1 : 1));
}

void ArrangementListModel::drag (int y)
{
    if (draggingThumb)
    {
        // The pointer holds the thumb a little above its lower end.
        scrollToThumbPosition (y + 20);
        return;
    }
    if (! draggingRows)
        return;
    // Dragging past either edge of the list moves the rows by one.
    if (y > height)
        setFirstRow (firstVisibleRow + 1);
    else if (y < 0)
        setFirstRow (juce::jmax (0, firstVisibleRow - 1));
}

void ArrangementListModel::release() noexcept
{
    // The drag flags stay set until the next press.
    autoScrolling = false;
}

void ArrangementListModel::wheel (float deltaY)
{
    if (! needsScrollBar())
        return;
    if (deltaY < 0.0f)
        scrollTo (scrollPosition + 1);
    else if (deltaY > 0.0f)
        scrollTo (scrollPosition - 1);
}

void ArrangementListModel::autoScrollTick()
{
    if (autoScrolling)
        step (autoScrollDirection);
}
