/*
 * Scrollable lists of object numbers with their own scroll bar, plus two concrete lists: one draws
 * the records of a bank store over a stretched panel picture, the other draws multi setups with
 * row pictures and info text. ObjectListGrid keeps the values, the selection and the scroll state,
 * and turns selection changes and column clicks into ControlEvents passed to appendEvent. The
 * subclasses fill the values from their store and paint each visible row through paintVisibleRows.
 * Scrolling keeps two numbers: scrollPosition, the requested position that wheel, timer and bar
 * steps count from, and firstVisibleRow, the limited row that painting starts at. TavGrid also
 * builds category menus whose choices arrive later through a callback.
 */
#include "widgets/ListGrid.h"
#include "core/AsyncUi.h"
#include "core/PageServices.h"
#include "model/RN7Class.h"
#include "look/LookResources.h"
#include "model/ObjectBankStore.h"
#include "model/ObjectVocabulary.h"

namespace
{
// A colour whose ARGB word is 0 counts as unset, and then no row background is painted.
bool isSet (juce::Colour c) noexcept { return c.getARGB() != 0; }

juce::PopupMenu::Item menuItem (int itemId, const juce::String& text)
{
    juce::PopupMenu::Item item (text);
    item.itemID = itemId;
    return item;
}

// An empty menu is never shown: the callback gets noChoice at once, synchronously. Otherwise the
// chosen item id goes through TavGrid::pickerChoice before reaching the callback, which then
// happens later, when the menu completes.
void runPicker (AsyncUi& ui, const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onChosen)
{
    if (menu.getNumItems() == 0)
    {
        if (onChosen)
            onChosen (TavGrid::noChoice);
        return;
    }
    ui.showMenu (menu, target, [done = std::move (onChosen)] (int itemId)
    {
        if (done)
            done (TavGrid::pickerChoice (itemId));
    });
}
} // namespace

//==============================================================================
ObjectListGrid::ObjectListGrid (int rowHeightToUse)
    : defaultRowHeight (rowHeightToUse),
      rowHeight (rowHeightToUse),
      thumbImage (lookImage (LookPicture::scrollThumb))
{
    // A press takes the focus (keys still go on to the page: the grid consumes none).
    setWantsKeyboardFocus (true);
}

ObjectListGrid::~ObjectListGrid()
{
    // Stops the scroll-bar repeat timer.
    stopTimer();
}

// A new column layout resets the selection and the scroll state; columnCount follows the number of
// widths.
void ObjectListGrid::setColumnWidths (const juce::Array<int>& widths)
{
    columnWidths = widths;
    columnCount = widths.size();
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
}

// Restores 128 rows, the default sizes and two columns without touching the values or the column
// widths. rowCount can then exceed the number of values, and valueAt gives 0 for the rows beyond
// them.
void ObjectListGrid::applyDefaults()
{
    rowCount = 128;
    rowHeight = defaultRowHeight;
    numberSize = 14;
    nameSize = 15;
    categorySize = 11;
    columnCount = 2;
}

void ObjectListGrid::setDefaultColours()
{
    rowBackground = juce::Colour (0x00000000);
    selectedBackground = juce::Colour (0x22606060);
    numberColour = juce::Colour (0xFFAAAAAA);
    nameColour = juce::Colour (0xFFCCCCCC);
    categoryColour = juce::Colour (0xFFBBBBBB);
    selectedNumberColour = juce::Colour (0xFFEEEEEE);
    selectedNameColour = juce::Colour (0xFFFFFFFF);
    selectedCategoryColour = juce::Colour (0xFFFFFFFF);
}

void ObjectListGrid::setEventTypes (int newListType, int newSubCode) noexcept
{
    listType = newListType;
    subCode = newSubCode;
}

void ObjectListGrid::fillFromArray (const juce::Array<int>& newValues)
{
    fillWith (newValues);
}

void ObjectListGrid::fillWith (juce::Array<int> newValues)
{
    // The selected value and the last scroll request survive a refill.
    values = std::move (newValues);
    // rowCount follows the new values, and the selected row and the scroll state go back to the
    // top.
    rowCount = values.size();
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    repaint();
}

int ObjectListGrid::valueAt (int row) const noexcept
{
    // Rows outside the values give 0, for example row -1 after a refill.
    return juce::isPositiveAndBelow (row, values.size()) ? values.getUnchecked (row) : 0;
}

int ObjectListGrid::visibleRowCount() const noexcept
{
    // Counts whole rows only: a 400-pixel view with 34-pixel rows shows 11. A zero row height
    // shows none.
    return rowHeight > 0 ? viewHeight / rowHeight : 0;
}

int ObjectListGrid::maxFirstVisibleRow() const noexcept
{
    // The largest first row that still fills the view, or 0 when all rows fit: 128 rows with 11
    // shown gives 117.
    return juce::jmax (0, rowCount - visibleRowCount());
}

int ObjectListGrid::columnWidth (int column) const noexcept
{
    return juce::isPositiveAndBelow (column, columnWidths.size()) ? columnWidths.getUnchecked (column) : 0;
}

int ObjectListGrid::rowSpan() const noexcept
{
    // Width of a row's background: the first three columns plus 4, with missing columns counting
    // 0.
    return 4 + columnWidth (0) + columnWidth (1) + columnWidth (2);
}

//==============================================================================
void ObjectListGrid::selectRow (int row)
{
    // Records the row and its value but neither repaints nor notifies; callers do both.
    selectedRow = row;
    selectedValue = valueAt (row);
}

// Puts the row at the top of the view where possible, otherwise as far down as maxFirstVisibleRow
// allows. With 128 rows and 11 shown, row 120 makes 117 the first row; negative rows change
// nothing.
void ObjectListGrid::scrollIntoView (int row)
{
    // The scroll position stays: the next wheel or scroll-bar step starts from it.
    if (row >= 0)
        firstVisibleRow = juce::jmax (0, juce::jmin (row, rowCount - 1, maxFirstVisibleRow()));
}

void ObjectListGrid::selectIndex (int row)
{
    // Rows outside 0..rowCount-1 are ignored. A valid row is selected, scrolled into view and
    // reported as kind 14 with its value.
    if (! juce::isPositiveAndBelow (row, rowCount))
        return;
    selectRow (row);
    scrollIntoView (row);
    repaint();
    postEvent (14);
}

void ObjectListGrid::selectRowAndNotify (int row)
{
    // Like selectIndex but without scrolling, and it posts kind 7 instead of 14.
    if (! juce::isPositiveAndBelow (row, rowCount))
        return;
    selectRow (row);
    repaint();
    postEvent (7);
}

void ObjectListGrid::selectNext (int step)
{
    // Kind 7 is posted whatever selectIndex did; for an out-of-range row it carries the unchanged
    // selected value.
    selectIndex (selectedRow + step);
    postEvent (7);
}

void ObjectListGrid::selectMatching (int value, bool notify)
{
    // Each row holding the value is selected in turn, so with duplicates the last one below
    // rowCount ends up selected. Each match posts its own events, and kind 7 is posted for a match
    // even when its row lies beyond rowCount.
    for (int i = 0; i < values.size(); ++i)
    {
        if (values.getUnchecked (i) != value)
            continue;
        if (i < rowCount)
        {
            selectRow (i);
            scrollIntoView (i);
            repaint();
            postEvent (14);
        }
        if (notify)
            postEvent (7);
    }
}

void ObjectListGrid::setFirstVisibleRow (int row)
{
    // A repeated request is kept as the position but not limited: one step beyond an end
    // stands there, and the step back shows no change.
    scrollPosition = row;
    // A request equal to the previous one keeps the unlimited position and returns without
    // repainting. With 128 rows and 117 as the last first row: at 117, a step down asks for 118
    // and is limited back to 117. A second step down asks for 118 again, which is a repeat and
    // stays at 118. A step up then asks for 117, and the view does not move.
    if (lastScrollRequest == row)
        return;
    lastScrollRequest = row;
    const int last = maxFirstVisibleRow();
    scrollPosition = juce::jmax (0, juce::jmin (scrollPosition, last));
    firstVisibleRow = juce::jmax (0, juce::jmin (scrollPosition, rowCount - 1, last));
    repaint();
}

void ObjectListGrid::postEvent (int kind)
{
    // Every selection event carries the selected value, not the row index.
    postEventWithValue (kind, selectedValue);
}

void ObjectListGrid::postEventWithValue (int kind, int value)
{
    // Only the low 16 bits of type x 16 + sub code enter the word; unsigned so that no
    // owner's number overflows on the way.
    const auto typeAndChannel = (int) (((juce::uint32) listType * 16u + (juce::uint32) subCode) & 0xFFFFu);
    appendEvent (ControlEvent::fromTerms (kind, listType, typeAndChannel, value, ControlEvent::ValueTerm::signed32));
}

void ObjectListGrid::postColumnClick (int column)
{
    // Column 2 posts kind 88, and every other column posts 91.
    postEvent (column == 2 ? 88 : 91);
}

//==============================================================================
void ObjectListGrid::mouseDown (const juce::MouseEvent& e)
{
    // The drag flags are reset on each press, so only this press decides whether a drag moves the
    // thumb or the list.
    listDragging = thumbDragging = false;
    grabKeyboardFocus();
    pressX = e.x;
    pressY = e.y;

    // Column 0 also stands for presses on a border or past the last column, because the tests are
    // strict.
    pressedColumn = 0;
    for (int i = 0, left = 0; i < columnCount; ++i)
    {
        const int w = columnWidth (i);
        if (left < e.x && e.x < left + w)
        {
            pressedColumn = i;
            break;
        }
        left += w;
    }

    // The 30 pixels left of listWidth's end belong to the scroll bar; a press exactly at x 0 or at
    // listWidth - 30 does nothing.
    if (0 < e.x && e.x < listWidth - 30)
    {
        listDragging = true;
        if (rowCount > 0 && rowHeight > 0)
        {
            // Finds the row under the press: with 34-pixel rows and first row 10, y 80 gives 80 /
            // 34 + 10 = 12, limited to the last row. A press above the view counts as its top row.
            selectRow (juce::jlimit (0, rowCount - 1, juce::jmax (0, e.y) / rowHeight + firstVisibleRow));
            repaint();
            postEvent (7);
        }
        repaint();
        // A right press posts the column click after the selection event.
        if (e.mods.isRightButtonDown())
            postColumnClick (pressedColumn);
    }
    else if (e.x > listWidth - 30 && rowCount * rowHeight > getHeight())
    {
        // The bar reacts only when the rows are taller than the component. It tests against thumbY
        // as it was last painted: a press on the thumb starts a drag, while a press above or below
        // it steps one row and starts the repeat.
        if (thumbY < e.y && e.y < thumbY + thumbHeight)
        {
            thumbDragging = true;
        }
        else if (e.y < thumbY)
        {
            // repeatDirection 1 steps up, towards row 0, and 0 steps down; timerCallback keeps
            // stepping until mouseUp.
            repeatDirection = 1;
            setFirstVisibleRow (scrollPosition - 1);
            startTimer (repeatIntervalMs);
        }
        else if (e.y > thumbY + thumbHeight)
        {
            repeatDirection = 0;
            setFirstVisibleRow (scrollPosition + 1);
            startTimer (repeatIntervalMs);
        }
    }
}

void ObjectListGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbDragging)
    {
        // Maps the pointer to a row: travel is the thumb's free range in pixels and thumbScale is
        // rows per pixel. With 128 rows, 11 shown at 34 pixels and a 40-pixel thumb, travel is 334
        // and the scale is 117 / 334.
        const int shown = visibleRowCount();
        const int travel = rowHeight * shown - thumbHeight;
        // With no free range there is no drag, which also keeps the division above from dividing
        // by zero.
        if (travel <= 0)
            return;
        thumbScale = (float) (rowCount - shown) / (float) travel;
        // The pointer is shifted by 20 minus the thumb height and capped at travel + 1. In the
        // example the bottom then gives 335 x 117 / 334, which truncates to 117.
        int p = juce::jmax (0, e.y + 20 - thumbHeight);
        if (p > travel)
            p = travel + 1;
        setFirstVisibleRow ((int) ((float) p * thumbScale));
    }
    else if (listDragging)
    {
        // Dragging beyond the bottom or the top edge scrolls by one row per move.
        if (e.y > viewHeight)
        {
            firstVisibleRow = juce::jmax (0, juce::jmin (firstVisibleRow + 1, rowCount - 1, maxFirstVisibleRow()));
            repaint();
        }
        else if (e.y < 0)
        {
            firstVisibleRow = juce::jmax (0, firstVisibleRow - 1);
            repaint();
        }
    }
}

void ObjectListGrid::mouseUp (const juce::MouseEvent&)
{
    // Releasing ends any scroll repeat; the drag flags stay until the next press.
    stopTimer();
}

void ObjectListGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive deltaY steps one row up and a negative one steps one row down. A zero delta asks
    // for the current position again, which setFirstVisibleRow then handles as a repeat or a new
    // request.
    setFirstVisibleRow (wheel.deltaY > 0.0f ? scrollPosition - 1 : wheel.deltaY < 0.0f ? scrollPosition + 1 : scrollPosition);
}

void ObjectListGrid::timerCallback()
{
    // Runs every repeatIntervalMs while a press on the bar is held.
    setFirstVisibleRow (repeatDirection == 1 ? scrollPosition - 1 : scrollPosition + 1);
}

//==============================================================================
ObjectListGrid::RowFonts ObjectListGrid::rowFonts (bool selected) const
{
    // Selected rows draw all three texts in bold.
    const int style = selected ? juce::Font::bold : juce::Font::plain;
    return { lookFont ("Arial", (float) numberSize, style), lookFont ("Arial", (float) nameSize, style),
             lookFont ("Arial", (float) categorySize, style) };
}

// Draws the track right of listWidth, fills the bar strip with the row background when it is set,
// and places the thumb from scrollPosition. The stored thumbY is what mouseDown tests presses
// against.
void ObjectListGrid::paintScrollBar (juce::Graphics& g)
{
    const int x0 = listWidth + scrollBarWidth / 18;
    const juce::Rectangle<float> track ((float) x0 + 1.0f, 0.0f, (float) (scrollBarWidth - 12), (float) viewHeight);
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5A4B4F57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    const int shown = visibleRowCount();
    if (isSet (rowBackground))
    {
        g.setColour (rowBackground);
        g.fillRect (listWidth, 0, scrollBarWidth - 2, shown * rowHeight);
    }

    // Here travel is the view height minus the thumb, unlike mouseDrag's whole rows. With no free
    // range thumbScale is 0 and the thumb sits at the top.
    const int travel = viewHeight - thumbHeight;
    thumbScale = travel > 0 ? (float) (rowCount - shown) / (float) travel : 0.0f;
    // The thumb appears only when the rows overflow the view; otherwise thumbY keeps its last
    // value.
    if (rowCount > shown)
    {
        // A scroll position one step beyond an end puts the thumb a little past it; the
        // limit only keeps absurd positions from overflowing the conversion.
        const float y = thumbScale > 0.0f ? (float) scrollPosition / thumbScale : 0.0f;
        thumbY = (int) juce::jlimit (-1.0e6f, 1.0e6f, y);
        g.drawImageAt (thumbImage, x0, thumbY);
    }
}

// The name goes at nameX on the number's baseline; the category is right-aligned in a
// 20-pixel-high box ending 8 pixels short of listWidth.
void ObjectListGrid::drawNameAndCategory (juce::Graphics& g, const VisibleRow& r, const juce::String& name, int nameX,
                                          int baseline, const juce::String& category) const
{
    g.setColour (r.selected ? selectedNameColour : nameColour);
    g.setFont (r.fonts.name);
    g.drawSingleLineText (name, nameX, baseline);
    g.setColour (r.selected ? selectedCategoryColour : categoryColour);
    g.setFont (r.fonts.category);
    g.drawText (category, juce::Rectangle<int> (0, r.y + numberSize - 3, listWidth - 8, 20),
                juce::Justification::bottomRight, true);
}

//==============================================================================
TavGrid::TavGrid (const ObjectBankStore* storeToList)
    : ObjectListGrid (34),
      store (storeToList),
      panelImage (lookImage (LookPicture::listPanel))
{
    // Marked opaque because render covers the whole view.
    setOpaque (true);
}

void TavGrid::setDefaults()
{
    applyDefaults();
}

void TavGrid::placeColumn (int, int y, int, int height)
{
    // Only y and height are used: x is always 0 and the width 274. The bounds are kept for moveBy.
    placedBounds = { 0, y, 274, height };
    setBounds (placedBounds);
}

void TavGrid::moveBy (int dx, int dy)
{
    // Offsets from the placed bounds each time, so the deltas do not add up.
    setBounds (placedBounds.translated (dx, dy));
}

void TavGrid::fillFromModel (int mode, int argument)
{
    // Mode and argument are kept; without a store the list becomes empty.
    fillMode = mode;
    fillArgument = argument;
    fillWith (store != nullptr ? store->listRecordNumbers (mode, argument) : juce::Array<int>());
}

juce::PopupMenu TavGrid::subCategoryMenu (int category)
{
    juce::PopupMenu menu;
    // Only subcategories 1 to 20 that have a name become items. Each id is the number plus one, so
    // subcategory 3 becomes id 4, and these ids are what pickerChoice receives.
    for (int i = 1; i <= 20; ++i)
    {
        const auto text = subCategoryName (category, i);
        if (text.isNotEmpty())
            menu.addItem (menuItem (i + 1, text));
    }
    return menu;
}

juce::PopupMenu TavGrid::categoryMenu()
{
    juce::PopupMenu menu;
    // All 20 categories are listed, even those with empty names, with the same plus-one ids.
    for (int i = 1; i <= 20; ++i)
        menu.addItem (menuItem (i + 1, programCategoryName (i)));
    return menu;
}

void TavGrid::pickFromMenu (AsyncUi& ui, int category, juce::Component* target, std::function<void (int)> onChosen)
{
    // The choice arrives through onChosen later, or at once as noChoice when the category has no
    // named subcategory.
    runPicker (ui, subCategoryMenu (category), target, std::move (onChosen));
}

void TavGrid::pickFromMenu2 (AsyncUi& ui, juce::Component* target, std::function<void (int)> onChosen)
{
    runPicker (ui, categoryMenu(), target, std::move (onChosen));
}

void TavGrid::resized()
{
    viewWidth = getWidth();
    viewHeight = getHeight();
    // Clears the three caches first, so a zero size leaves none and paint falls back to drawing
    // directly.
    offscreen = {};
    stretchedPanel = {};
    background = {};
    if (viewWidth <= 0 || viewHeight <= 0)
        return;

    // The buffer each paint renders into before copying it out; it has no alpha channel because
    // render starts by covering every pixel.
    offscreen = juce::Image (juce::Image::RGB, viewWidth, viewHeight, false);

    // The panel picture is stretched over the view under and over the rows on every paint;
    // stretching it once per size keeps resampling out of scrolling.
    stretchedPanel = juce::Image (juce::Image::ARGB, viewWidth, viewHeight, true);
    {
        juce::Graphics g (stretchedPanel);
        if (panelImage.isValid())
            g.drawImage (panelImage, 0, 0, viewWidth, viewHeight, 0, 0, panelImage.getWidth(), panelImage.getHeight());
    }
    // Black with the panel at underPanelOpacity, ready for render to copy in a single draw.
    background = juce::Image (juce::Image::RGB, viewWidth, viewHeight, false);
    {
        juce::Graphics g (background);
        g.fillAll (juce::Colours::black);
        g.setOpacity (underPanelOpacity);
        g.drawImageAt (stretchedPanel, 0, 0);
    }
}

void TavGrid::paint (juce::Graphics& g)
{
    // Without a buffer, as at zero size, it renders straight into g.
    if (! offscreen.isValid())
    {
        render (g);
        return;
    }
    {
        juce::Graphics offscreenGraphics (offscreen);
        render (offscreenGraphics);
    }
    g.drawImageAt (offscreen, 0, 0);
}

void TavGrid::render (juce::Graphics& g)
{
    // prepared is false while the caches do not match the view size, for example before the first
    // resized; the panel is then stretched on every draw.
    const bool prepared = background.getWidth() == viewWidth && background.getHeight() == viewHeight;
    const auto drawPanel = [this, &g, prepared] (float opacity)
    {
        g.setOpacity (opacity);
        if (prepared)
            g.drawImageAt (stretchedPanel, 0, 0);
        else if (panelImage.isValid())
            g.drawImage (panelImage, 0, 0, viewWidth, viewHeight, 0, 0, panelImage.getWidth(), panelImage.getHeight());
        g.setOpacity (1.0f);
    };

    if (prepared)
    {
        g.drawImageAt (background, 0, 0);
    }
    else
    {
        g.fillAll (juce::Colours::black);
        drawPanel (underPanelOpacity);
    }

    // Selected rows get a background 3 pixels taller than rowHeight, other rows one 1 pixel
    // shorter. The number is padded to four digits, so 7 shows as 0007, and the name and category
    // come from the store.
    paintVisibleRows (g, [this, &g] (const VisibleRow& r)
    {
        if (r.selected && isSet (selectedBackground))
        {
            g.setColour (selectedBackground);
            g.fillRect (0, r.y, rowSpan(), rowHeight + 3);
        }
        else if (! r.selected && isSet (rowBackground))
        {
            g.setColour (rowBackground);
            g.fillRect (0, r.y, rowSpan(), rowHeight - 1);
        }

        const int baseline = r.y + numberSize + 3;
        g.setColour (r.selected ? selectedNumberColour : numberColour);
        g.setFont (r.fonts.number);
        g.drawSingleLineText (juce::String (r.value).paddedLeft ('0', 4), 7, baseline);
        if (store != nullptr)
            drawNameAndCategory (g, r, store->getRecordName (r.value), columnWidth (0) + 6, baseline,
                                 store->getCategoryText (r.value));
    });

    paintScrollBar (g);
    // The panel is drawn again over the rows and the bar at overPanelOpacity.
    drawPanel (overPanelOpacity);
}

//==============================================================================
TavGrid_Mlt::TavGrid_Mlt (PageServices& stateToList)
    : ObjectListGrid (58),
      state (stateToList),
      selectedRowImage (lookImage (LookPicture::multiRowSelected)),
      rowImage (lookImage (LookPicture::multiRow)),
      rowIcon (lookImage (LookPicture::multiRowIcon))
{
    setOpaque (true);
    // listType is fixed to multiListType here and in setListType, whatever type callers pass.
    listType = multiListType;
}

void TavGrid_Mlt::setDefaults()
{
    applyDefaults();
}

void TavGrid_Mlt::setListType (int, int newSubCode) noexcept
{
    // The type argument is ignored; only the sub code changes.
    setEventTypes (multiListType, newSubCode);
}

void TavGrid_Mlt::fillFromModel (int mode, int argument)
{
    fillMode = mode;
    fillArgument = argument;
    // The store for otMulti is looked up on each fill; without one the list becomes empty.
    const auto* setups = state.storeOfType (otMulti);
    fillWith (setups != nullptr ? setups->listRecordNumbers (mode, argument) : juce::Array<int>());
}

void TavGrid_Mlt::resized()
{
    // Records the view size only, since this list keeps no cached images.
    viewWidth = getWidth();
    viewHeight = getHeight();
}

void TavGrid_Mlt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // The store is looked up on each paint. Each row draws its picture stretched to 290 x 58, then
    // the number unpadded, the name and category 66 pixels past the first column, the multi info
    // text and an icon.
    const auto* setups = state.storeOfType (otMulti);
    const auto infoFont = lookFont ("Arial", 10.0f);
    paintVisibleRows (g, [this, &g, setups, &infoFont] (const VisibleRow& r)
    {
        const auto& picture = r.selected ? selectedRowImage : rowImage;
        if (picture.isValid())
            g.drawImage (picture, 0, r.y, 290, 58, 0, 0, picture.getWidth(), picture.getHeight());

        const int baseline = r.y + 17;
        g.setColour (juce::Colour (0xFFECB613));
        g.setFont (r.fonts.number);
        g.drawSingleLineText (juce::String (r.value), 7, baseline);
        if (setups != nullptr)
            drawNameAndCategory (g, r, setups->getRecordName (r.value), columnWidth (0) + 66, baseline,
                                 setups->getCategoryText (r.value));
        g.setColour (juce::Colour (0xFFDDDDDD));
        g.setFont (infoFont);
        g.drawText (state.objects().multiInfo.getInfoText (r.value), juce::Rectangle<int> (6, r.y + 27, 280, 26),
                    juce::Justification::left, true);
        g.drawImageAt (rowIcon, columnWidth (0) + 10, r.y + 5);
    });

    // No panel is drawn over the rows here, unlike TavGrid.
    paintScrollBar (g);
}
