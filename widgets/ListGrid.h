#pragma once
#include "widgets/ControlEvent.h"
#include <functional>
#include <optional>

class AsyncUi;
class PageServices;
class ObjectBankStore;

// The scrolling object lists of the selectors: one row per object number with its number,
// name and category. A press selects, the wheel, the scroll bar (with auto-repeat while held)
// and dragging beyond the edges scroll. The grid never calls its owner: it appends event
// words (7 row chosen, 14 selection moved by a call, 88 and 91 context click) and sends a
// change message, and the owner drains the list.
//
// This base holds what both list forms share; TavGrid lists a bank store, TavGrid_Mlt the
// multis with their info texts.
class ObjectListGrid : public juce::Component, public juce::Timer, public ControlEventBroadcaster
{
public:
    ~ObjectListGrid() override;

    // Set-up, by the creating page right after construction.
    void setColumnWidths (const juce::Array<int>& widths);
    void setDefaultColours();

    // Fills the rows with these object numbers: nothing selected, scrolled to the top.
    void fillFromArray (const juce::Array<int>& values);

    void selectIndex (int row);
    void selectRowAndNotify (int row);
    void selectNext (int step);
    void setFirstVisibleRow (int row);
    void postEvent (int kind);
    // The same word with another value in place of the selected one (a "none" choice).
    void postEventWithValue (int kind, int value);
    void postColumnClick (int column);

    // The object number of a row; 0 for a row beyond the listed values.
    int valueAt (int row) const noexcept;
    // Rows that fit the view, and the largest first visible row.
    int visibleRowCount() const noexcept;
    int maxFirstVisibleRow() const noexcept;

    int getSelectedRow() const noexcept { return selectedRow; }
    int getSelectedValue() const noexcept { return selectedValue; }
    int getFirstVisibleRow() const noexcept { return firstVisibleRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getRowCount() const noexcept { return rowCount; }
    int getRowHeight() const noexcept { return rowHeight; }
    int getPressedColumn() const noexcept { return pressedColumn; }
    int getListType() const noexcept { return listType; }
    int getSubCode() const noexcept { return subCode; }
    int getThumbY() const noexcept { return thumbY; }
    bool isThumbDragging() const noexcept { return thumbDragging; }
    bool isListDragging() const noexcept { return listDragging; }
    int getFillMode() const noexcept { return fillMode; }
    int getFillArgument() const noexcept { return fillArgument; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void timerCallback() override;

    // Right edge of the row area; the scroll bar lies beyond it. Owners may widen it.
    int listWidth = 242;

    static constexpr int repeatIntervalMs = 200;

protected:
    explicit ObjectListGrid (int defaultRowHeight);

    void applyDefaults();
    void setEventTypes (int newListType, int newSubCode) noexcept;
    void fillWith (juce::Array<int> newValues);
    void selectMatching (int value, bool notify);
    void selectRow (int row);
    void scrollIntoView (int row);
    void paintScrollBar (juce::Graphics& g);
    // The box the separators and the selection span: 4 plus the first three column widths.
    int rowSpan() const noexcept;
    int columnWidth (int column) const noexcept;

    struct RowFonts
    {
        juce::Font number, name, category;
    };
    RowFonts rowFonts (bool selected) const;

    struct VisibleRow
    {
        int row, value, y;
        bool selected;
        const RowFonts& fonts;
    };

    // Draws each row on screen, its separator line first; only those rows are looked up,
    // whatever the length of the list.
    template <typename PaintRow>
    void paintVisibleRows (juce::Graphics& g, PaintRow&& paintRow) const
    {
        const int shown = juce::jmin (rowCount, visibleRowCount());
        const RowFonts fonts[2] = { rowFonts (false), rowFonts (true) };
        for (int v = 0; v < shown; ++v)
        {
            const int row = firstVisibleRow + v;
            const bool selected = row == selectedRow;
            const VisibleRow visible { row, valueAt (row), v * rowHeight, selected, fonts[selected ? 1 : 0] };
            g.setColour (juce::Colour (0xFF555555));
            g.fillRect (0, visible.y, rowSpan(), 1);
            paintRow (visible);
        }
    }

    // The name at (nameX, baseline) and the category right and bottom in its box, in the
    // row's colours.
    void drawNameAndCategory (juce::Graphics& g, const VisibleRow& row, const juce::String& name, int nameX,
                              int baseline, const juce::String& category) const;

    int fillMode = 0, fillArgument = 0;
    int subCode = 0;
    int selectedRow = -1;
    int pressedColumn = 0;
    int rowCount = 0;
    int columnCount = 0;
    juce::Array<int> values;
    int selectedValue = 1;
    int firstVisibleRow = 0;
    int scrollPosition = 0;
    int repeatDirection = 0;   // 1 up, 0 down
    int pressY = 0, pressX = 0;
    const int thumbHeight = 43;
    const int scrollBarWidth = 36;
    int viewWidth = 0, viewHeight = 0;
    juce::Colour rowBackground { 0x00000000 };
    juce::Colour selectedBackground { 0x22606060 };
    juce::Colour numberColour { 0xFFAAAAAA }, nameColour { 0xFFCCCCCC }, categoryColour { 0xFFBBBBBB };
    juce::Colour selectedNumberColour { 0xFFEEEEEE }, selectedNameColour { 0xFFFFFFFF }, selectedCategoryColour { 0xFFFFFFFF };
    const int defaultRowHeight;
    int rowHeight;
    float thumbScale = 0.0f;
    std::optional<int> lastScrollRequest;
    int thumbY = 0;
    int numberSize = 14, nameSize = 15, categorySize = 11;
    juce::Array<int> columnWidths;
    bool listDragging = false, thumbDragging = false;
    juce::Image thumbImage;
    int listType = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (ObjectListGrid)
};

// The list of one bank store's objects, rendered into an offscreen image of its own size.
// Also offers the two pickers of program categories and sub-categories.
class TavGrid : public ObjectListGrid
{
public:
    // The store is not owned; it outlives the grid. Without a store the list stays empty.
    explicit TavGrid (const ObjectBankStore* store);

    void setDefaults();
    void setListType (int newListType, int newSubCode) noexcept { setEventTypes (newListType, newSubCode); }
    // Keeps (0, y, 274, height) and applies it; x and width are not used.
    void placeColumn (int x, int y, int width, int height);
    void moveBy (int dx, int dy);

    // Lists the store's numbers by one of its list modes (1 factory or user, 2 one category,
    // 4 all present).
    void fillFromModel (int mode, int argument);
    void selectByValue (int value, bool notify) { selectMatching (value, notify); }

    // The sub-categories of a category, or the program categories, shown through the seam
    // (at the target, or at the mouse without one). The answer is the chosen number, or
    // noChoice when the menu was dismissed; a menu with nothing to offer is not shown and
    // answers noChoice at once. The answer may come after the caller is gone: guard it.
    static void pickFromMenu (AsyncUi& ui, int category, juce::Component* target, std::function<void (int chosen)> onChosen);
    static void pickFromMenu2 (AsyncUi& ui, juce::Component* target, std::function<void (int chosen)> onChosen);
    static juce::PopupMenu subCategoryMenu (int category);
    static juce::PopupMenu categoryMenu();
    static constexpr int noChoice = -999;
    // Item id i + 1 stands for number i; a dismissal (id 0) for noChoice.
    static constexpr int pickerChoice (int itemId) noexcept { return itemId == 0 ? noChoice : itemId - 1; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void render (juce::Graphics& g);

    const ObjectBankStore* store;
    juce::Rectangle<int> placedBounds;
    juce::Image panelImage, offscreen;
    // The panel at the view's size, and black with the panel over it: made on resize.
    juce::Image stretchedPanel, background;
    static constexpr float underPanelOpacity = (float) 0xE6 / 255.0f, overPanelOpacity = (float) 0x33 / 255.0f;
};

// The multis' list: 58-pixel rows on row pictures with the multi's info text as a second
// line. Its events always carry list type 114.
class TavGrid_Mlt : public ObjectListGrid
{
public:
    explicit TavGrid_Mlt (PageServices& state);

    void setDefaults();
    void setListType (int ignoredListType, int subCode) noexcept;
    void fillFromModel (int mode, int argument);
    // Every match also posts kind 7.
    void selectByValue (int value) { selectMatching (value, true); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int multiListType = 114;

private:
    PageServices& state;
    juce::Image selectedRowImage, rowImage, rowIcon;
};
