/*
 * Implements the library window's widgets: command buttons that fire on the press, a question
 * dialog that reports the pressed button with the request it was shown for, a scrolling list view
 * that paints an ArrangementListModel and runs its auto-scroll timer, two kinds of list, and a
 * read-only 16-channel preview. The model's onEvent callback becomes this view's change message,
 * and a timer repeats model ticks while the model reports auto-scrolling. TavFile forwards each
 * library operation and then repaints; LibraryHolder is its first base, so the library exists
 * before ArrangementListView binds to library.rows(). LibPreview decodes program numbers from a
 * record or chunk, and setPrograms then looks up each program in the program bank.
 */
#include "library/LibraryWidgets.h"
#include "core/PageServices.h"
#include "look/LookResources.h"
#include "model/ObjectClasses.h"
#include "model/RN7Class.h"
#include "widgets/CategoryCells.h"

//==============================================================================
LibBut::LibBut (const juce::String& buttonText, int buttonId, float height)
    : text (buttonText), id (buttonId), fontHeight (height),
      body (lookImage (LookPicture::libButtonBody)), endCap (lookImage (LookPicture::libButtonEnd))
{
    // Created hidden; the owning page sets its real bounds and visibility.
    setSize (60, 40);
    setVisible (false);
}

void LibBut::triggerClick()
{
    // The id travels with the call, so one listener can tell apart all the buttons it serves.
    listeners.call ([this] (LibButListener& l) { l.libButtonClicked (this, id); });
}

void LibBut::setText (const juce::String& newText)
{
    // show() calls this each time a dialog opens, so an unchanged label skips the repaint.
    if (text != newText)
    {
        text = newText;
        repaint();
    }
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    // Acting on mouseDown means dragging off the button cannot cancel the command.
    triggerClick();
}

void LibBut::paint (juce::Graphics& g)
{
    // The 24-pixel body strip is centred vertically: a 34-high button gives y0 = 5. The body is
    // always drawn 100 wide, and the 5-wide end cap sits at the right edge.
    const int y0 = (getHeight() - 24) / 2;
    g.drawImage (body, { 0.0f, (float) y0, 100.0f, 24.0f }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (endCap, { (float) getWidth() - 5.0f, (float) y0, 5.0f, 24.0f }, juce::RectanglePlacement::stretchToFit);
    if (text.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff7f7f7));
        g.setFont (lookFont ("Arial", fontHeight));
        // A minimum horizontal scale of 1.0 keeps the text from being squeezed to fit.
        g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1, 1.0f);
    }
}

//==============================================================================
TextInputCont::TextInputCont()
{
    // All three buttons report to this dialog; only OK is visible until show() decides.
    for (auto* b : { &okButton, &cancelButton, &noButton })
    {
        addChildComponent (*b);
        b->addListener (this);
    }
    okButton.setVisible (true);

    // A single-line name field in which Return does not start a new line.
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setReadOnly (false);
    editor.setCaretVisible (true);
    editor.setScrollbarsShown (true);
    editor.setPopupMenuEnabled (true);
    addAndMakeVisible (editor);

    title.setFont (lookFont ("Arial", 27.0f));
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false);
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (title);

    setSize (600, 400);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::show (const juce::String& titleText, const juce::String& text, const juce::String& cancelText,
                          const juce::String& okText, const juce::String& noText, int request)
{
    title.setText (titleText, juce::dontSendNotification);
    editor.setText (text, false);
    requestId = request;

    // An empty text hides the button but keeps its previous label, so reshowing needs the text
    // again.
    const auto place = [] (LibBut& button, const juce::String& buttonText)
    {
        if (buttonText.isNotEmpty())
            button.setText (buttonText);
        button.setVisible (buttonText.isNotEmpty());
    };
    place (cancelButton, cancelText);
    place (okButton, okText);
    place (noButton, noText);
    // Layout depends on whether NO is visible, so it must run after the buttons are placed.
    resized();
}

void TextInputCont::dismiss()
{
    setVisible (false);
    // Also parked outside the page, so a hidden dialog leaves no bounds over the page's controls.
    setBounds (-100, -100, 50, 50);
}

void TextInputCont::libButtonClicked (LibBut*, int id)
{
    // The request is read at the press: an answer carries the question last shown.
    const int request = requestId;
    listeners.call ([request, id] (textmsgListener& l) { l.textInputFinished (request, id); });
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void TextInputCont::resized()
{
    const int w = getWidth();
    // The field is 280 wide and centred; the title spans the width less 20 on each side.
    editor.setBounds ((w - 280) / 2, 64, 280, 24);
    title.setBounds (20, 24, w - 40, 30);
    if (noButton.isVisible())
    {
        // 340 = three 100-wide buttons and two 20-pixel gaps; at width 600, x0 = 130 gives Cancel
        // 130, NO 250, OK 370.
        const int x0 = (w - 340) / 2;
        cancelButton.setBounds (x0, 116, 100, 34);
        noButton.setBounds (x0 + 120, 116, 100, 34);
        okButton.setBounds (x0 + 240, 116, 100, 34);
    }
    else
    {
        // 220 = two buttons and one gap; at width 600, x0 = 190 gives Cancel 190 and OK 310.
        const int x0 = (w - 220) / 2;
        cancelButton.setBounds (x0, 116, 100, 34);
        okButton.setBounds (x0 + 120, 116, 100, 34);
    }
    for (auto* b : { &okButton, &cancelButton, &noButton })
        b->repaint();
}

//==============================================================================
ArrangementListView::ArrangementListView (ArrangementListModel& listModel)
    : model (listModel), thumb (lookImage (LookPicture::scrollThumb))
{
    setOpaque (true);
    // Each model event becomes a change broadcast; the destructor clears this callback so the
    // model never calls into a destroyed view.
    model.onEvent = [this] { sendChangeMessage(); };
}

ArrangementListView::~ArrangementListView()
{
    // The timer is stopped first so no tick reaches the model during teardown.
    stopTimer();
    model.onEvent = nullptr;
}

void ArrangementListView::setColumns (const juce::Array<int>& widths)
{
    model.setColumns (widths);
    repaint();
}

void ArrangementListView::setMetrics()
{
    model.setMetrics();
    // Resets both font heights to their defaults as well as the model's metrics.
    numberFontHeight = 14;
    nameFontHeight = 15;
}

void ArrangementListView::setColours()
{
    // A transparent track fill makes paintScrollBar skip the fill step.
    trackFill = juce::Colour (0x00000000);
    numberColour = juce::Colour (0xffaaaaaa);
    nameColour = juce::Colour (0xffcccccc);
    selectedNumberColour = juce::Colour (0xffeeeeee);
    selectedNameColour = juce::Colour (0xffffffff);
}

void ArrangementListView::setBackgroundColour (juce::Colour colour)
{
    background = colour;
    repaint();
}

void ArrangementListView::setListBounds (int height)
{
    // The view is 32 wider than the row area to leave room for the scroll bar: 302 + 32 = 334.
    model.setListWidth (ArrangementListModel::kPageListWidth);
    setBounds (20, 10, ArrangementListModel::kPageListWidth + 32, height);
}

void ArrangementListView::selectRow (int row)
{
    model.selectRow (row);
    repaint();
}

void ArrangementListView::scrollTo (int position)
{
    model.scrollTo (position);
    repaint();
}

void ArrangementListView::setFirstRow (int row)
{
    // There is no repaint here; the new first row appears at the next paint.
    model.setFirstRow (row);
}

void ArrangementListView::scrollToThumbPosition (int y)
{
    model.scrollToThumbPosition (y);
    repaint();
}

void ArrangementListView::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    // The model decides what the press hits; if it starts auto-scroll, followAutoScroll starts the
    // repeat timer.
    model.press (e.x, e.y, e.mods.isRightButtonDown());
    followAutoScroll();
    repaint();
}

void ArrangementListView::mouseDrag (const juce::MouseEvent& e)
{
    // Read before drag(), so the repaint decision follows the state in which the drag began.
    const bool thumbDrag = model.isDraggingThumb();
    model.drag (e.y);
    // Dragging past the rows' edges moves them without repainting at once, as the list
    // always has; the thumb follows the pointer.
    if (thumbDrag)
        repaint();
}

void ArrangementListView::mouseUp (const juce::MouseEvent&)
{
    model.release();
    // Releasing ends any repeat that the press started.
    stopTimer();
}

void ArrangementListView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The wheel does nothing while all rows fit.
    if (! model.needsScrollBar())
        return;
    model.wheel (wheel.deltaY);
    repaint();
}

void ArrangementListView::timerCallback()
{
    // Each tick advances the model; followAutoScroll then stops the timer once the model stops
    // scrolling.
    model.autoScrollTick();
    repaint();
    followAutoScroll();
}

void ArrangementListView::followAutoScroll()
{
    if (model.isAutoScrolling())
    {
        // A running timer is left alone, so a repeated press does not reset its interval.
        if (! isTimerRunning())
            startTimer (ArrangementListModel::kAutoScrollIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void ArrangementListView::resized()
{
    model.setSize (getWidth(), getHeight());
}

void ArrangementListView::paint (juce::Graphics& g)
{
    g.fillAll (background);
    // Paints at most the visible rows: with 5 rows and 10 visible, 5 are painted and the rest
    // stays background.
    const int shown = juce::jmin (model.getRowCount(), model.visibleRows());
    for (int i = 0; i < shown; ++i)
        paintRow (g, model.getFirstVisibleRow() + i, i * model.getRowHeight());
    if (model.needsScrollBar())
        paintScrollBar (g);
}

void ArrangementListView::paintRow (juce::Graphics& g, int row, int y) const
{
    // Nothing is drawn before layout gives the list a size.
    const int w = model.getListWidth() - 4;
    const int h = model.getRowHeight();
    if (w <= 0 || h <= 0)
        return;

    // Restores clip and origin after each row, so the row offsets do not add up.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (0, y, w, h);
    g.setOrigin (0, y);
    g.setColour (background);
    g.fillRect (0, 0, w, h);

    const bool selected = row == model.getSelectedRow();
    // The box is inset 4 pixels at top and bottom: a 30-high row gives a box from y 4 to 26.
    const juce::Rectangle<float> box (0.0f, 4.0f, (float) w, (float) (h - 8));
    g.setColour (juce::Colour (selected ? 0xff7b7f95 : 0xff3b3b43));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    const int style = selected ? juce::Font::bold : juce::Font::plain;
    g.setColour (selected ? selectedNumberColour : numberColour);
    g.setFont (lookFont ("Arial", (float) numberFontHeight, style));
    // Numbers are 1-based (row 0 shows "1"), with the baseline at 18 for the default 14-pixel
    // font.
    g.drawSingleLineText (juce::String (row + 1), 7, numberFontHeight + 4);

    g.setColour (selected ? selectedNameColour : nameColour);
    g.setFont (lookFont ("Arial", (float) nameFontHeight, style));
    // The model maps the row to an item, and the subclass supplies that item's name.
    g.drawSingleLineText (nameOfItem (model.itemAt (row)), 44, numberFontHeight + 8);
}

void ArrangementListView::paintScrollBar (juce::Graphics& g) const
{
    const int x0 = model.scrollBarX();
    const int barWidth = ArrangementListModel::kScrollBarWidth;
    // The track starts one pixel right of scrollBarX and is 12 narrower than the bar.
    const juce::Rectangle<float> track ((float) x0 + 1.0f, 0.0f, (float) (barWidth - 12), (float) getHeight());
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5a4b4f57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    if (! trackFill.isTransparent())
    {
        g.setColour (trackFill);
        g.fillRect (model.getListWidth(), 0, barWidth - 2, model.visibleRows() * model.getRowHeight());
    }
    // The thumb is drawn only when there are more rows than fit.
    if (model.getRowCount() > model.visibleRows())
        g.drawImageAt (thumb, x0, model.thumbTop());
}

//==============================================================================
TavFile::TavFile (PageServices& services, const juce::File& libraryFile)
    : LibraryHolder (libraryFile), ArrangementListView (library.rows()), files (library, services)
{
}

TavFile::~TavFile() = default;

juce::String TavFile::nameOfItem (int item) const
{
    return ArrangementEntry::getName (library.getEntry (item));
}

bool TavFile::loadFromFile (const juce::File& file)
{
    // Repaints whether or not the load succeeded.
    const bool loaded = files.loadFromFile (file);
    repaint();
    return loaded;
}

void TavFile::loadBuiltInLibrary()
{
    library.loadBuiltInLibrary();
    repaint();
}

void TavFile::addEntry (const juce::String& name, const juce::MemoryBlock& stateBlob)
{
    library.addEntry (name, stateBlob);
    repaint();
}

void TavFile::deleteSelected()
{
    library.deleteSelected();
    repaint();
}

void TavFile::clearEntries()
{
    library.clearEntries();
    repaint();
}

void TavFile::rebuildRows()
{
    library.rebuildRows();
    repaint();
}

bool TavFile::renameSelected (const juce::String& name)
{
    const bool renamed = library.renameSelected (name);
    repaint();
    return renamed;
}

//==============================================================================
Plugin_File::Plugin_File (PageServices& servicesToUse, const juce::File& libraryFile)
    : ArrangementListView (rows), services (servicesToUse), files (servicesToUse), file (libraryFile)
{
}

Plugin_File::~Plugin_File() = default;

void Plugin_File::setColumns (const juce::Array<int>& widths)
{
    rows.setColumns (widths);
    // Each call refills the rows in order, one per arrangement that the services report.
    rows.setRowsInOrder (services.getNumArrangements());
    repaint();
}

juce::String Plugin_File::nameOfItem (int item) const
{
    // Out-of-range items, such as -1, get an empty name.
    return juce::isPositiveAndBelow (item, services.getNumArrangements()) ? services.getArrangementName (item) : juce::String();
}

//==============================================================================
LibPreview::LibPreview (PageServices& servicesToUse)
    : services (servicesToUse), iconSheet (lookImage (LookPicture::categoryIcons))
{
    // Labels "1." to "16." are set once; setPrograms never changes them.
    for (int r = 0; r < numRows; ++r)
        rows[(size_t) r].label = juce::String (r + 1) + ".";
    setVisible (false);
}

void LibPreview::showOrHide (const juce::String& newTitle, bool hide)
{
    hidden = hide;
    if (hide)
    {
        setVisible (false);
        return;
    }
    // Only a show updates the title; hiding leaves the previous one.
    title = newTitle;
    if (isVisible())
        repaint();
    else
        setVisible (true);
}

void LibPreview::setPrograms (const juce::Array<int>& programs)
{
    const auto& bank = *services.objects().programBank;
    for (int r = 0; r < numRows; ++r)
    {
        // Missing programs become 0: with 10 programs given, rows 10-15 show "0000" and program
        // 0's name.
        const int n = r < programs.size() ? programs.getUnchecked (r) : 0;
        auto& row = rows[(size_t) r];
        row.number = numberText (n);
        row.name = bank.getProgramName (n);
        // Records of 49 bytes or fewer read as category and sub-type 0.
        row.category = bank.getCategory (n);
        row.subType = bank.getSubType (n);
    }
    repaint();
}

juce::Array<int> LibPreview::programsFromRecord (const juce::MemoryBlock& record)
{
    juce::Array<int> programs;
    const auto* bytes = static_cast<const juce::uint8*> (record.getData());
    for (int k = 0; k < numRows; ++k)
    {
        // Word k is read at offset 24 + 2k, high byte first; k = 15 reads bytes 54 and 55, so a
        // record of 55 bytes or fewer gives 0 there. Bytes 0x01 0x2C give 300.
        const size_t at = (size_t) (24 + 2 * k);
        programs.add (at + 1 < record.getSize() ? (bytes[at] << 8) | bytes[at + 1] : 0);
    }
    return programs;
}

juce::Array<int> LibPreview::programsFromChunk (const juce::MemoryBlock& chunk)
{
    using hoststate::ProgramChunk;
    // Only the header minus its version bytes is compared, so any version matches.
    constexpr size_t markerLength = ProgramChunk::kHeaderSize - hoststate::kVersionLength;
    // On a short block or a foreign marker the result is empty, and setPrograms then fills every
    // row with program 0.
    if (chunk.getSize() < (size_t) ProgramChunk::kSize || std::memcmp (chunk.getData(), chunkMarker, markerLength) != 0)
        return {};
    // Decodes only the kRecordSize bytes that follow the header.
    return programsFromRecord (juce::MemoryBlock (static_cast<const char*> (chunk.getData()) + ProgramChunk::kHeaderSize,
                                                  (size_t) hoststate::kRecordSize));
}

int LibPreview::iconCell (int category, int subType)
{
    return CategoryCell::of (category, subType).index();
}

juce::String LibPreview::numberText (int program)
{
    // paddedLeft only pads: 7 becomes "0007", and 12345 stays five digits.
    return juce::String (program).paddedLeft ('0', 4);
}

void LibPreview::drawIcon (juce::Graphics& g, int y, int category, int subType) const
{
    CategoryCell::of (category, subType)
        .draw (g, iconSheet, LookGrid::iconCellWidth, LookGrid::iconCellHeight, { 36.0f, (float) y, 50.0f, 25.0f });
}

void LibPreview::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    // A hidden panel still fills its background.
    if (hidden)
        return;

    const int w = getWidth();
    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", 16.0f));
    g.drawText (title, 12, 2, w, 30, juce::Justification::centredLeft, true);

    for (int r = 0; r < numRows; ++r)
    {
        // Frames and icons are drawn in a first pass and text in a second, so text lies on top.
        // Row 0's frame spans y 32 to 58 inside its text band from 30 to 60.
        const int y = 33 + 30 * r;
        g.setColour (juce::Colour (0xff7b7f94));
        g.drawRect (0, y - 1, w, 26, 1);
        drawIcon (g, y, rows[(size_t) r].category, rows[(size_t) r].subType);
    }
    for (int r = 0; r < numRows; ++r)
    {
        const auto& row = rows[(size_t) r];
        const int y = 30 + 30 * r;
        g.setColour (juce::Colour (0xffeeeeee));
        g.drawText (row.label, 6, y, 20, 30, juce::Justification::centredRight, true);
        g.setColour (juce::Colour (0xddeeeeee));
        g.drawText (row.number, 96, y, 240, 30, juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xffeeeeee));
        g.drawText (row.name, 138, y, 300, 30, juce::Justification::centredLeft, true);
    }
}
