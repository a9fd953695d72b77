#pragma once
#include <juce_core/juce_core.h>
#include <functional>
#include <optional>

// What the two arrangement lists of the library window (the 64 bank slots and the entries of
// the arrangement library) know and decide, apart from drawing: the rows and the item each
// shows, the selection, scrolling with its limits, what a press, drag, wheel step or
// auto-scroll tick does, and the event words the list reports. The list widget sits on it:
// it forwards its size and its mouse input, runs the auto-scroll timer while
// isAutoScrolling() holds, paints from the getters and turns onEvent into its change message.
//
// Event words have the layout of ControlEvent: kind x 2^48 + value, the value being the
// selected item, every other field zero.
class ArrangementListModel
{
public:
    static constexpr int kThumbHeight = 43;
    static constexpr int kScrollBarWidth = 36;
    static constexpr int kRowHeight = 34;
    static constexpr int kInitialListWidth = 242;
    static constexpr int kPageListWidth = 302;
    static constexpr int kRowAreaMargin = 30;      // right end of the row area, from the list width
    static constexpr int kContextColumnEdge = 180; // right clicks beyond it report kind 88
    static constexpr int kAutoScrollIntervalMs = 200;

    //==============================================================================
    // Configuration.
    // Takes the column widths: nothing selected, scrolled to the top.
    void setColumns (const juce::Array<int>& widths);
    // Row height 34, and only the first two columns take part.
    void setMetrics();
    void setListWidth (int newWidth) noexcept { listWidth = newWidth; }
    // The component's size (its resized callback).
    void setSize (int width, int height) noexcept;

    // Rows 0 .. count - 1 showing items 0 .. count - 1: nothing selected, scrolled to the top.
    // The selected item stays as it was.
    void setRowsInOrder (int count);
    // One more row at the end, showing the item.
    void appendRow (int item);
    // The row count alone (a row without an item in the row map shows item -1).
    void setRowCount (int count) noexcept { rowCount = juce::jmax (0, count); }

    //==============================================================================
    // Selection and scrolling.
    // Selects a row of the list and reports kind 7; a row outside the list does nothing.
    void selectRow (int row);
    // Scrolls to a row position, held within the list; a repeat of the last request does nothing.
    void scrollTo (int position);
    // The first row shown, held within the list (no scroll-position change).
    void setFirstRow (int row);
    bool needsScrollBar() const noexcept { return visibleRows() < rowCount; }
    // Scrolls as dragging the thumb to height y does, without the drag's allowance.
    void scrollToThumbPosition (int y);
    void postEvent (int kind);
    // Kind 88 for column 2, kind 91 otherwise.
    void postRightClick (int column);

    //==============================================================================
    // Mouse input, in component coordinates.
    void press (int x, int y, bool rightButton);
    void drag (int y);
    void release() noexcept;
    // Vertical wheel delta: negative scrolls down one row, positive up one.
    void wheel (float deltaY);
    // One step of the auto-scroll that a press on the scroll track starts.
    void autoScrollTick();
    bool isAutoScrolling() const noexcept { return autoScrolling; }

    //==============================================================================
    int getRowCount() const noexcept { return rowCount; }
    int getSelectedRow() const noexcept { return selectedRow; }
    // The item of the last clicked row, -1 before any.
    int getSelectedItem() const noexcept { return selectedItem; }
    int getFirstVisibleRow() const noexcept { return firstVisibleRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getListWidth() const noexcept { return listWidth; }
    int getRowHeight() const noexcept { return rowHeight; }
    int getColumnCount() const noexcept { return columnCount; }
    int getColumnWidth (int column) const noexcept;
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    bool isDraggingRows() const noexcept { return draggingRows; }
    bool isDraggingThumb() const noexcept { return draggingThumb; }
    // Rows that fit the component.
    int visibleRows() const noexcept { return rowHeight > 0 ? height / rowHeight : 0; }
    // The item a row shows; -1 for a row without one.
    int itemAt (int row) const noexcept { return juce::isPositiveAndBelow (row, rowMap.size()) ? rowMap.getUnchecked (row) : -1; }
    // Where the thumb is drawn, from the scroll position.
    int thumbTop() const noexcept;
    // Left edge of the scroll bar's drawing.
    int scrollBarX() const noexcept { return listWidth + kScrollBarWidth / 18; }

    // The words posted since the last take, oldest first; the list of them is emptied.
    juce::Array<juce::int64> takeEvents();
    const juce::Array<juce::int64>& getEvents() const noexcept { return events; }
    // Called after every posted word (the widget sends its change message).
    std::function<void()> onEvent;

    static juce::int64 eventWord (int kind, int value) noexcept
    {
        return (juce::int64) kind * ((juce::int64) 1 << 48) + (juce::int64) value;
    }

private:
    int lastRowLimit() const noexcept;
    void resetScroll() noexcept;
    void step (int direction);

    int rowCount = 0;
    juce::Array<int> rowMap;
    int selectedRow = -1;
    int selectedItem = -1;
    int firstVisibleRow = 0;
    int scrollPosition = 0;
    std::optional<int> lastScrollRequest;
    int autoScrollDirection = 0;   // 1 up, 0 down
    bool autoScrolling = false;
    bool draggingRows = false, draggingThumb = false;
    int rowHeight = kRowHeight;
    int listWidth = kInitialListWidth;
    int width = 0, height = 0;
    int columnCount = 0;
    juce::Array<int> columnWidths;
    juce::Array<juce::int64> events;
};
