/*
 * Reads a program's virtual parameter table into rows, shows them in a scrolling six-column grid,
 * and hosts the grid in a panel with an entry editor and buttons. VptRows::read parses the program
 * bytes, clamping every count to what the bytes hold; its second overload takes names from the
 * part's control tables under the part's lock. vptGrid caches the rows by channel and part
 * revision, paints only the visible window, and posts integer codes to its events list with a
 * change message. VinfoPclass listens to the grid and the editor, opens the editor when the grid
 * asks, and writes edited values back through services.setVptEntryValue.
 */
#include "panels/VptView.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"
#include "model/ProgramEdit.h"
#include "model/ProgramLayout.h"
#include "model/VirtualParameterTable.h"

//==============================================================================
VptRows VptRows::read (const juce::MemoryBlock& program, const std::function<juce::String (int)>& nameOf)
{
    VptRows rows;
    const SafeBytes bytes (program);
    const VptReader table (bytes, vptTablePosition (bytes, false));
    // A program without a table yields no rows.
    if (! table.hasTable())
        return rows;

    // The table as far as the program holds it: the header, the data section's count word,
    // then four bytes per entry.
    const std::int64_t tableStart = table.getPosition();
    const std::int64_t dataStart = tableStart + table.headerSize();
    // The bytes from the table's start to the end of the program; fewer than kShortestTable yields
    // no rows.
    const std::int64_t held = bytes.getSize() - tableStart;
    if (held < kShortestTable)
        return rows;

    // Reads the signed 16-bit word two bytes into the header. A negative count becomes 0, and so
    // does a missing header.
    rows.headerEntryCount = table.headerPresent() ? juce::jmax (0, bytes.s16 (tableStart + 2)) : 0;
    // Entries that fit after the 4-byte count word: 100 bytes past dataStart hold (100 - 4) / 4 =
    // 24.
    const std::int64_t inside = juce::jmax<std::int64_t> (0, (bytes.getSize() - dataStart - 4) / 4);
    // The declared count is clamped to 0..inside, so a negative or too-large count never reads
    // past the end.
    const int count = (int) juce::jlimit<std::int64_t> (0, inside, bytes.s16 (dataStart + 2));

    rows.entries.reserve ((size_t) count);
    for (int e = 0; e < count; ++e)
    {
        // Entry 0 starts four bytes past dataStart, and entry 2 starts at dataStart + 12.
        const auto at = dataStart + 4 + 4 * e;
        Entry entry;
        // All four bytes are signed, as the part's control tables hold them.
        entry.subSystem = bytes.s8 (at);
        entry.uniqueId = bytes.s8 (at + 1);
        entry.value = bytes.s8 (at + 2);
        entry.controller = bytes.s8 (at + 3);
        // With no name function, every name stays empty.
        if (nameOf)
            entry.name = nameOf (entry.uniqueId);
        rows.entries.push_back (entry);
    }
    return rows;
}

VptRows VptRows::read (const ObjProgramEditClass& part)
{
    // Held for the whole read, including every call of the name lambda made inside it.
    const juce::ScopedLock sl (part.getLock());
    const auto& tables = part.getControlTables();
    // The first of the part's name lists that holds the id names the entry.
    return read (part.getData(), [&tables] (int uniqueId) -> juce::String
    {
        // Searches the program list, then the insert list, then aux 1, then aux 2.
        for (const auto* list : { &tables.getProgramList(), &tables.getInsertList(), &tables.getAux1List(), &tables.getAux2List() })
        {
            // Stops at the smallest of the stated count and the two arrays' sizes, so lists of
            // unequal length stay in range.
            const int n = juce::jmin (list->count, list->identifiers.size(), list->names.size());
            for (int k = 0; k < n; ++k)
                if (list->identifiers.getUnchecked (k) == uniqueId)
                    return list->names[k];
        }
        // An id found in no list gets an empty name.
        return {};
    });
}

juce::String VptRows::cellText (int row, int column) const
{
    // Rows past the entries give empty text, which paint skips, so those rows stay blank.
    if (! juce::isPositiveAndBelow (row, count()))
        return {};
    const auto& e = entries[(size_t) row];
    switch (column)
    {
        case 0: return juce::String (e.uniqueId);
        case 1: return e.name;
        case 2: return fxRoutingName (e.subSystem); // the names the program's FX routing uses
        // A controller above 126 stands for the entry's own source.
        case 3: return controllerSourceName (e.controller > 126 ? e.uniqueId : e.controller);
        // Shows the raw controller number, even when it is above 126.
        case 4: return "# " + juce::String (e.controller);
        // Negative values, such as the entry editor's minimum of -1, show as "---".
        case 5: return e.value < 0 ? juce::String ("---") : juce::String (e.value);
        default: return {};
    }
}

bool VptRows::pressOpensEditor (int row, int column) const noexcept
{
    if (row < 0)
        return false;
    // Columns 4 and 5 respond on any existing row. Column 1 responds only on rows below the
    // header's entry count: with a count of 3, row 2 responds and row 3 does not.
    return ((column == 4 || column == 5) && row < count()) || (column == 1 && row < headerEntryCount && row < count());
}

//==============================================================================
vptGrid::vptGrid (PageServices& s)
    : services (s),
      background (lookImage (LookPicture::listPanel)),
      thumb (lookImage (LookPicture::scrollThumb))
{
    // mouseDown takes focus when the grid is showing.
    setWantsKeyboardFocus (true);
}

vptGrid::~vptGrid()
{
    // Stops any pending repeat scroll from the scroll bar.
    stopTimer();
}

void vptGrid::setChannel (int newChannel)
{
    // Repaint makes readRows run again, and it re-reads because the channel no longer matches.
    channel = juce::jlimit (0, 15, newChannel);
    repaint();
}

const VptRows& vptGrid::readRows() const
{
    // Read again only when the part's program or its name lists have changed since.
    const auto& part = services.programEdit (channel);
    const auto revision = part.getRevision();
    // Re-reads on the first call, on a channel change, or when the part's revision moves;
    // otherwise every paint reuses the cached rows.
    if (! rowsRead || rowsChannel != channel || rowsRevision != revision)
    {
        cachedRows = VptRows::read (part);
        rowsRead = true;
        rowsChannel = channel;
        rowsRevision = revision;
        ++rowsReadCount;
    }
    return cachedRows;
}

int vptGrid::visibleRows() const noexcept
{
    // Whole rows that fit in the height, capped at kRows.
    return juce::jlimit (0, VptRows::kRows, gridHeight / kRowHeight);
}

float vptGrid::rowsPerPixel() const noexcept
{
    // The thumb's travel is the height minus the thumb. The result is rows per pixel of travel, or
    // 0 when there is no travel.
    const int track = gridHeight - kThumbHeight;
    return track > 0 ? (float) maxFirstVisibleRow() / (float) track : 0.0f;
}

int vptGrid::getThumbY() const noexcept
{
    const float perPixel = rowsPerPixel();
    // Turns the first row back into a thumb top; it stays at 0 when nothing can scroll.
    return perPixel > 0.0f ? (int) ((float) scrollPosition / perPixel) : 0;
}

int vptGrid::columnAt (int x) noexcept
{
    for (int c = 0; c < VptRows::kColumns; ++c)
        if (x >= columnLeft[c] && x < columnLeft[c] + columnWidth[c])
            return c;
    // An x in no column counts as column 0.
    return 0;
}

void vptGrid::setScrollPosition (int position)
{
    // Repeats of the last requested position are ignored; resized clears this to force a fresh
    // clamp.
    if (position == lastScrollPosition)
        return;
    // Clamped to 0..maxFirstVisibleRow; a negative maximum counts as 0.
    scrollPosition = juce::jlimit (0, juce::jmax (0, maxFirstVisibleRow()), position);
    lastScrollPosition = scrollPosition;
    // Scrolling is by whole rows: the position is the first row shown.
    firstVisibleRow = scrollPosition;
    repaint();
}

void vptGrid::postEvent (int code)
{
    events.add (code);
    sendChangeMessage();
}

void vptGrid::resized()
{
    gridWidth = getWidth();
    gridHeight = getHeight();
    // A taller grid shows more rows: the first row may have to come back.
    lastScrollPosition = -1;
    setScrollPosition (scrollPosition);
}

void vptGrid::paint (juce::Graphics& g)
{
    const auto& rows = readRows();
    const int w = getWidth(), h = getHeight();

    if (background.isValid())
    {
        // The background panel goes under the text at 0xE6 / 255 opacity; a faint second pass at
        // 0x40 / 255 goes over everything at the end.
        g.setOpacity ((float) 0xE6 / 255.0f);
        g.drawImage (background, 0, 0, w, h, 0, 0, background.getWidth(), background.getHeight());
    }
    g.setOpacity (1.0f);
    g.setColour (juce::Colours::white);
    for (int c = 0; c < VptRows::kColumns; ++c)
        g.drawVerticalLine (columnLeft[c], 0.0f, (float) h);

    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::bold));
    const int shown = juce::jmin (VptRows::kRows, visibleRows());
    for (int e = 0; e < shown; ++e)
    {
        // The row may lie past the entries; cellText then returns empty text.
        const int row = firstVisibleRow + e;
        const int y = kRowHeight * e;
        const bool selected = row == selectedRow;
        if (selected)
        {
            g.setColour (juce::Colour (0x22606060));
            g.fillRect (0, y, kHighlightWidth, 38);
        }
        g.setColour (juce::Colour (selected ? 0xFFFFFFFF : 0xFFAAAAAA));
        for (int c = 0; c < VptRows::kColumns; ++c)
        {
            const auto text = rows.cellText (row, c);
            if (text.isEmpty())
                continue;
            // The name and "assigned to" columns are left-aligned with a 7-pixel inset; the others
            // are centred.
            if (c == 1 || c == 3)
                g.drawText (text, columnLeft[c] + 7, y, columnWidth[c] - 7, kRowHeight, juce::Justification::centredLeft, true);
            else
                g.drawText (text, columnLeft[c], y, columnWidth[c], kRowHeight, juce::Justification::centred, true);
        }
    }

    // The scroll bar: a track, and the thumb when the rows do not all fit.
    const juce::Rectangle<float> track (778.0f, 0.0f, 24.0f, (float) h);
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5A4B4F57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);
    // The thumb is drawn only when some of the kRows rows do not fit.
    if (visibleRows() < VptRows::kRows && thumb.isValid())
        g.drawImage (thumb, 777, getThumbY(), 36, kThumbHeight, 0, 0, thumb.getWidth(), thumb.getHeight());

    if (background.isValid())
    {
        g.setOpacity ((float) 0x40 / 255.0f);
        g.drawImage (background, 0, 0, w, h, 0, 0, background.getWidth(), background.getHeight());
    }
}

void vptGrid::mouseDown (const juce::MouseEvent& e)
{
    // Clears the previous gesture, so a drag acts only on what this press starts.
    selecting = false;
    draggingThumb = false;
    if (isShowing())
        grabKeyboardFocus();
    selectedColumn = columnAt (e.x);
    pressX = e.x;
    pressY = e.y;

    // A press inside the highlight band selects a row. Anything right of it belongs to the scroll
    // bar.
    if (e.x >= 1 && e.x < kHighlightWidth)
    {
        selecting = true;
        // Clamped to the table's last row, so a press below the rows still selects a valid row.
        selectedRow = juce::jlimit (0, VptRows::kRows - 1, e.y / kRowHeight + firstVisibleRow);
        if (readRows().pressOpensEditor (selectedRow, selectedColumn))
            postEvent (kOpenEditor);
        repaint();
        // A right click is posted after the selection and the optional open request.
        if (e.mods.isRightButtonDown())
            postEvent (kRightClick);
        return;
    }
    // A press exactly on the band's right edge does nothing.
    if (e.x <= kHighlightWidth)
        return;

    // The scroll bar: the thumb drags, above or below it one row at a time, repeated.
    const int thumbTop = getThumbY();
    if (e.y >= thumbTop && e.y < thumbTop + kThumbHeight)
    {
        draggingThumb = true;
        return;
    }
    // Direction 1 means upward, toward row 0.
    autoScrollDirection = e.y < thumbTop ? 1 : 0;
    // Steps once right away; the timer repeats the step until mouseUp.
    stepRows (autoScrollDirection == 1 ? -1 : 1);
    startTimer (kRepeatMs);
}

void vptGrid::timerCallback()
{
    stepRows (autoScrollDirection == 1 ? -1 : 1);
}

void vptGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
    {
        // Maps the pointer to a thumb top clamped to the track, then turns that top into a row.
        const int y = juce::jlimit (0, juce::jmax (0, gridHeight - kThumbHeight), e.y + 20 - kThumbHeight);
        setScrollPosition ((int) ((float) y * rowsPerPixel()));
        return;
    }
    if (! selecting)
        return;
    // Dragging a selection past the bottom or the top scrolls one row for each drag event.
    if (e.y > gridHeight)
        stepRows (1);
    else if (e.y < 0)
        stepRows (-1);
}

void vptGrid::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void vptGrid::mouseDoubleClick (const juce::MouseEvent&)
{
    postEvent (kDoubleClick);
}

void vptGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Wheel up moves up one row and wheel down moves down one row; a zero delta does nothing.
    if (wheel.deltaY > 0.0f)
        stepRows (-1);
    else if (wheel.deltaY < 0.0f)
        stepRows (1);
}

//==============================================================================
VinfoPclass::VinfoPclass (PageServices& s)
    : services (s),
      entryEditor (s),
      editButton ("EDIT", editId, TavBut::flatSwitchAlias, false, 12.0f, 32),
      writeButton ("WRITE", writeId, TavBut::flatSwitchAlias, false, 12.0f, 32),
      exitButton ("EXIT", exitId, TavBut::flatSwitchAlias, false, 12.0f, 32),
      grid (s)
{
    setOpaque (true);

    // The editor starts hidden. openEntryEditor sets its range and asks for it through a command
    // event.
    entryEditor.setStyle (0, 0, 86, 40, VekCont::valueBox);
    addChildComponent (entryEditor);
    entryEditor.addChangeListener (this);

    int i = 0;
    for (auto* b : { &editButton, &writeButton, &exitButton })
    {
        // Buttons at x 685, 780 and 875, 95 pixels apart.
        b->setButtonBounds (685 + 95 * i++, 620, 80, 32);
        b->addListener (this);
        addChildComponent (b);
    }
    // Only EXIT is shown at first; EDIT and WRITE stay hidden.
    exitButton.setVisible (true);

    grid.setBounds (84, 56, 810, 540);
    addAndMakeVisible (grid);
    // The panel reads the grid's posted codes in changeListenerCallback.
    grid.addChangeListener (this);
}

VinfoPclass::~VinfoPclass()
{
    grid.removeChangeListener (this);
    entryEditor.removeChangeListener (this);
}

TavBut& VinfoPclass::getButton (int id) noexcept
{
    // Any id other than EDIT or WRITE gives the EXIT button.
    return id == editId ? editButton : id == writeId ? writeButton : exitButton;
}

void VinfoPclass::showForChannel (int newChannel, int x, int y, int w, int h)
{
    channel = juce::jlimit (0, 15, newChannel);
    shown = true;
    toFront (false);
    setVisible (true);
    // The grid re-reads its rows for the new channel at its next paint.
    grid.setChannel (channel);
    setBounds (x, y, w, h);
    repaint();
}

void VinfoPclass::hidePanel()
{
    // Saves the bounds and parks the panel off-screen as well as hiding it.
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    setBounds (-4000, -3000, 50, 50);
}

void VinfoPclass::appendEvent (juce::int64 word)
{
    events.add (word);
    sendChangeMessage();
}

void VinfoPclass::tavButtonClicked (TavBut* button, int)
{
    if (button == &exitButton)
    {
        const int program = services.getParameterValue (paramindex::channelParam (channel, paramindex::kProgram));
        // Closes on the channel's current program, with at least 1, so program 0 is reported as 1.
        appendEvent (ControlEvent::compose (eventkind::close, 0, SelectorListType::programs, channel,
                                            program >= 1 ? program : 1).word);
    }
    else if (button == &writeButton)
    {
        services.sendObjectData (channel);
    }
}

void VinfoPclass::openEntryEditor (int row, int column)
{
    if (column == 4)
    {
        // Controller numbers 1..127. Both editor setups share the same first argument and last
        // code.
        entryEditor.setParameter (2, "MIDI CC", 1, 127, 783);
        editMode = EditMode::controller;
    }
    else if (column == 5)
    {
        // Entry values from -1 to 127; -1 shows in the grid as "---".
        entryEditor.setParameter (2, "Entry Value", -1, 127, 783);
        editMode = EditMode::entryValue;
    }
    else
    {
        return;
    }

    // The editor starts on the entry's value, so that a step edits from there.
    const auto& rows = grid.readRows();
    if (juce::isPositiveAndBelow (row, rows.count()))
    {
        const auto& entry = rows.entries[(size_t) row];
        entryEditor.setValue (editMode == EditMode::controller ? entry.controller : entry.value);
    }
    // Remembered, so a later value change writes back to this row.
    editedRow = row;
    entryEditor.channel = channel;
    // The editor posts its own command event; changeListenerCallback forwards it upward as the
    // request to open the editor.
    entryEditor.postCommandEvent (VekCont::kindCommand, 2, channel);
}

void VinfoPclass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &grid)
    {
        // Each open request uses the grid's current selection.
        for (int code : grid.events)
            if (code == vptGrid::kOpenEditor)
                openEntryEditor (grid.getSelectedRow(), grid.getSelectedColumn());
        grid.events.clearQuick();
        return;
    }
    if (source != &entryEditor)
        return;

    for (const auto& event : entryEditor.events)
    {
        if (event.kind() == VekCont::kindCommand)
        {
            // Only the first command is forwarded. The loop stops there, and any events after it
            // are dropped when the list is cleared.
            appendEvent (event.word);
            break;
        }
        if (event.kind() == VekCont::kindValueChanged && editMode != EditMode::none
            && juce::isPositiveAndBelow (editedRow, grid.readRows().count()))
        {
            // Follows the entry layout read() uses: past the data section's 4-byte count word, 4
            // bytes per row, the value at byte 2 and the controller at byte 3. Row 2's controller
            // is at 4 * 2 + 7 = 15.
            const int position = 4 * editedRow + (editMode == EditMode::controller ? 7 : 6);
            services.setVptEntryValue (channel, position, entryEditor.getValue());
            // The grid re-reads the row only if the part's revision has moved.
            grid.repaint();
        }
    }
    entryEditor.events.clearQuick();
}

void VinfoPclass::paint (juce::Graphics& g)
{
    services.look().fillTiledBackground (g, 0, 0, getWidth(), getHeight(), juce::Colour (0x44000000));
    g.setColour (juce::Colour (0xFFDDDDDD));
    g.setFont (juce::Font ("Arial", 14.0f * scale, juce::Font::bold));
    g.drawText ("Virtual Parameter Table", 44, 16, 200, 14, juce::Justification::centredLeft, false);

    g.setFont (juce::Font ("Arial", 14.0f * scale, juce::Font::plain));
    const int gx = grid.getX();
    // Column captions sit at y 36, just above the grid at y 56, offset from the grid's left edge.
    const auto caption = [&g] (const char* text, int x, int width)
    {
        g.drawText (text, x, 36, width, 14, juce::Justification::centred, false);
    };
    caption ("Unique ID#", gx, 100);
    caption ("Virtual Parameter", gx + 45, 340);
    caption ("Sub System", gx + 385, 100);
    caption ("Assigned to:", gx + 485, 220);
    caption ("Entry Value", gx + 705 - 10, 80);
}
