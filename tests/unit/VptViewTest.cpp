#include "panels/VptView.h"
#include "model/ProgramEdit.h"
#include "model/ProgramLayout.h"
#include "model/RN7Class.h"
#include "support/ProgramRecordBuilder.h"
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"

namespace
{
using recordbuilder::DataEntry;
using recordbuilder::NameEntry;
using recordbuilder::Program;

class VptViewTest : public SimStateFixture
{
protected:
    // The program on a part, its name lists rebuilt as loading a program does.
    void putOnPart (int part, const juce::MemoryBlock& program)
    {
        state->getRN7().getProgramEdit (part).setData (program);
        state->rebuildPartFxTables (part, 0, 0, 0);
    }

    static juce::MemoryBlock threeEntries()
    {
        return Program (0).table ({ { 5, 0, "Cutoff Frequency" }, { 1, 0, "Mod Amount" } },
                                  { { 1, 5, 64, 74 }, { 7, 1, 255, 127 }, { 13, 9, 0, 255 } })
                   .block();
    }

    static juce::MemoryBlock fiveEntries()
    {
        return Program (0).table ({ { 5, 0, "Cutoff Frequency" } },
                                  { { 1, 5, 64, 74 }, { 4, 6, 10, 20 }, { 2, 7, 11, 21 }, { 3, 8, 12, 22 }, { 0, 9, 13, 23 } })
                   .block();
    }

    // The data section's count word and the bytes after it, as the program holds them.
    static juce::MemoryBlock withDataCount (juce::MemoryBlock program, int count)
    {
        const SafeBytes bytes (program);
        const int t = vptTablePosition (bytes, false);
        const int h = VptReader (bytes, t).headerSize();
        program[(size_t) (t + h + 2)] = (char) (count >> 8);
        program[(size_t) (t + h + 3)] = (char) count;
        return program;
    }

    VinfoPclass view { *services };
};

juce::String rowText (const VptRows& rows, int row)
{
    juce::StringArray cells;
    for (int c = 0; c < VptRows::kColumns; ++c)
        cells.add (rows.cellText (row, c));
    return cells.joinIntoString ("|");
}
} // namespace

TEST_F (VptViewTest, CellsShowEachEntrysBytesAndName)
{
    putOnPart (2, threeEntries());
    const auto rows = VptRows::read (services->programEdit (2));
    ASSERT_EQ (rows.count(), 3);
    EXPECT_EQ (rows.headerEntryCount, 2);

    const juce::String expected[] = {
        "5|Cutoff Frequency|Synth|" + controllerSourceName (74) + "|# 74|64",
        // Controller 127 stands for the entry's own source; a negative value shows "---".
        "1|Mod Amount|Layer Insert 3|MOD WHEEL|# 127|---",
        // No name for id 9, sub-system 13 has none, a negative controller is "NONE".
        "9|||NONE|# -1|0",
        "|||||",
    };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ (rowText (rows, row), expected[row]) << "row " << row;
    EXPECT_EQ (rowText (rows, 38), "|||||");

    // Value and controller cells of an entry open the editor, the name cell of a named entry.
    struct Press { int row, column; bool opens; };
    const Press presses[] = { { 0, 5, true }, { 2, 4, true }, { 1, 1, true }, { 2, 1, false },
                              { 0, 0, false }, { 0, 3, false }, { 3, 5, false }, { -1, 5, false } };
    for (const auto& p : presses)
        EXPECT_EQ (rows.pressOpensEditor (p.row, p.column), p.opens) << p.row << "," << p.column;
}

// Sub-system and unique id are signed bytes, as in the part's control tables: the view's
// cells say what the tables say.
TEST_F (VptViewTest, SignedBytesReadAsThePartsControlTablesHoldThem)
{
    // Four entries: a data block shorter than 20 bytes would not reach the tables.
    putOnPart (1, Program (0).table ({ { 200, 0, "High Id" }, { 5, 0, "Cutoff" } },
                                     { { 0x85, 0xC8, 3, 127 }, { 1, 5, 64, 74 }, { 0, 0x90, 0, 0x81 }, { 2, 1, 0, 1 } })
                      .block());
    const auto rows = VptRows::read (services->programEdit (1));
    ASSERT_EQ (rows.count(), 4);
    EXPECT_EQ (rows.entries[0].uniqueId, -56);
    EXPECT_EQ (rows.entries[0].subSystem, -123);
    EXPECT_EQ (rowText (rows, 0), "-56|||NONE|# 127|3");

    const auto& tables = services->programEdit (1).getControlTables();
    ASSERT_EQ (tables.getEntryCount(), 4);
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (rows.cellText (row, 0), juce::String (tables.getUniqueId (row))) << row;
        EXPECT_EQ (rows.cellText (row, 1), tables.getEntryName (row)) << row;
        EXPECT_EQ (rows.cellText (row, 2), tables.getSubSystemText (row)) << row;
        EXPECT_EQ (rows.cellText (row, 3), tables.getAssignedSourceText (row)) << row;
    }
}

// The grid reads the channel's table once, and again only after the program, its table or
// its name lists change.
TEST_F (VptViewTest, TheTableIsReadWhenTheProgramChangesNotOnEveryPaint)
{
    putOnPart (2, fiveEntries());
    view.showForChannel (2, 16, 64, 996, 666);
    auto& grid = view.getGrid();
    for (int i = 0; i < 3; ++i)
        WidgetDriver::paintToImage (view);
    const int reads = grid.getRowsReadCount();
    EXPECT_EQ (reads, 1);
    EXPECT_EQ (grid.cellText (0, 5), "64");

    services->setVptEntryValue (2, 6, 99);
    WidgetDriver::paintToImage (view);
    EXPECT_EQ (grid.getRowsReadCount(), reads + 1);
    EXPECT_EQ (grid.cellText (0, 5), "99");

    state->getRN7().getProgramEdit (2).setData (threeEntries());
    EXPECT_EQ (grid.readRows().count(), 3);
    // The name lists rebuilt alone (an FX chain changed) count as a change too.
    state->rebuildPartFxTables (2, 0, 0, 0);
    WidgetDriver::paintToImage (view);
    EXPECT_EQ (grid.getRowsReadCount(), reads + 3);

    // Another part's program is not this channel's.
    putOnPart (5, fiveEntries());
    WidgetDriver::paintToImage (view);
    EXPECT_EQ (grid.getRowsReadCount(), reads + 3);
    grid.setChannel (5);
    EXPECT_EQ (grid.readRows().count(), 5);
}

TEST_F (VptViewTest, EntryCountsThatDisagreeWithTheBytesStayInside)
{
    struct Case { const char* what; juce::MemoryBlock program; int rows; };
    auto cutShort = threeEntries();
    cutShort.setSize (250 + 12);   // the table's first 12 bytes only
    const Case cases[] = {
        { "count far beyond the bytes", withDataCount (threeEntries(), 0x7fff), 3 },
        { "negative count", withDataCount (threeEntries(), 0x8000), 0 },
        { "table shorter than 20 bytes", cutShort, 0 },
        { "no table", Program (0).block(), 0 },
        { "no program", {}, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        putOnPart (0, c.program);
        const auto rows = VptRows::read (services->programEdit (0));
        EXPECT_EQ (rows.count(), c.rows);
        for (int column : { 1, 4, 5 })
            EXPECT_EQ (rows.pressOpensEditor (c.rows, column), false);
        if (c.rows == 0)
        {
            EXPECT_EQ (rowText (rows, 0), "|||||");
        }
    }
}

TEST_F (VptViewTest, ShowsAChannelScrollsAndSelects)
{
    putOnPart (2, threeEntries());
    view.showForChannel (2, 16, 64, 996, 666);
    EXPECT_TRUE (view.isShown());
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (16, 64, 996, 666));
    auto& grid = view.getGrid();
    EXPECT_EQ (grid.getChannel(), 2);
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (84, 56, 810, 540));
    EXPECT_EQ (grid.visibleRows(), 15);
    EXPECT_EQ (grid.cellText (1, 4), "# 127");

    // One row per notch, down to the last full page (24 rows down), and back up.
    for (int i = 0; i < 30; ++i)
        WidgetDriver::wheel (grid, -1.0f);
    EXPECT_EQ (grid.getFirstVisibleRow(), 24);
    WidgetDriver::wheel (grid, 1.0f);
    EXPECT_EQ (grid.getFirstVisibleRow(), 23);
    for (int i = 0; i < 30; ++i)
        WidgetDriver::wheel (grid, 1.0f);
    EXPECT_EQ (grid.getFirstVisibleRow(), 0);

    // A press on an entry's value selects it and asks for the editor; one on an empty row
    // selects the row and asks for nothing.
    WidgetDriver::ChangeCounter gridChanges (grid);
    WidgetDriver::press (grid, 720.0f, 36.0f * 2 + 5);
    EXPECT_EQ (grid.getSelectedRow(), 2);
    EXPECT_EQ (grid.getSelectedColumn(), 5);
    EXPECT_EQ (grid.events, juce::Array<int> ({ vptGrid::kOpenEditor }));
    grid.events.clearQuick();
    WidgetDriver::press (grid, 720.0f, 36.0f * 7 + 5);
    EXPECT_EQ (grid.getSelectedRow(), 7);
    EXPECT_TRUE (grid.events.isEmpty());

    // The scroll bar: below the thumb one row down.
    WidgetDriver::press (grid, 790.0f, 500.0f);
    WidgetDriver::release (grid, 790.0f, 500.0f);
    EXPECT_EQ (grid.getFirstVisibleRow(), 1);

    // Hidden, it is parked and keeps its channel and scroll state.
    view.hidePanel();
    EXPECT_FALSE (view.isShown());
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (-4000, -3000, 50, 50));
    EXPECT_EQ (view.getSavedBounds(), juce::Rectangle<int> (16, 64, 996, 666));
    EXPECT_EQ (grid.getFirstVisibleRow(), 1);
}

TEST_F (VptViewTest, TheEntryEditorWritesIntoTheChannelsTable)
{
    putOnPart (4, fiveEntries());
    view.showForChannel (4, 16, 64, 996, 666);
    auto& grid = view.getGrid();
    WidgetDriver::ChangeCounter viewChanges (view);

    struct Edit { int row, column, value, position; };
    const Edit edits[] = { { 1, 5, 100, 4 * 1 + 6 }, { 3, 4, 7, 4 * 3 + 7 }, { 0, 5, -1, 6 } };
    for (const auto& e : edits)
    {
        SCOPED_TRACE (juce::String (e.row) + "," + juce::String (e.column));
        WidgetDriver::press (grid, (float) vptGrid::columnLeft[e.column] + 5.0f, 36.0f * e.row + 5);
        grid.dispatchPendingMessages();
        EXPECT_EQ (view.getEditedRow(), e.row);
        EXPECT_EQ (view.getEditMode(), e.column == 4 ? VinfoPclass::EditMode::controller : VinfoPclass::EditMode::entryValue);

        // The editor's own word (kind 19) reaches the view's list for the window.
        view.getEntryEditor().dispatchPendingMessages();
        ASSERT_FALSE (view.events.isEmpty());
        EXPECT_EQ (ControlEvent { view.events.getLast() }.kind(), VekCont::kindCommand);
        view.events.clearQuick();

        view.getEntryEditor().changeValue (e.value);
        view.getEntryEditor().dispatchPendingMessages();
        const auto rows = VptRows::read (services->programEdit (4));
        EXPECT_EQ (e.column == 4 ? rows.entries[(size_t) e.row].controller : rows.entries[(size_t) e.row].value, e.value);
        EXPECT_EQ ((juce::int8) services->programEdit (4).getVptDataBytes()[(size_t) e.position], e.value);
    }
    // The name column opens nothing.
    WidgetDriver::press (grid, 100.0f, 5.0f);
    grid.dispatchPendingMessages();
    view.getEntryEditor().dispatchPendingMessages();
    EXPECT_TRUE (view.events.isEmpty());
}

TEST_F (VptViewTest, ExitReportsTheChannelsProgramAndWriteSendsTheTable)
{
    struct Case { int stored, reported; };
    for (const auto& c : { Case { 0, 1 }, Case { 42, 42 } })
    {
        state->getParameterMap().setValue (paramindex::channelParam (3, paramindex::kProgram), c.stored);
        view.showForChannel (3, 16, 64, 996, 666);
        view.events.clearQuick();
        view.getButton (VinfoPclass::exitId).notifyListeners();
        ASSERT_EQ (view.events.size(), 1);
        const ControlEvent word { view.events[0] };
        EXPECT_EQ (word.kind(), eventkind::close);
        EXPECT_EQ (word.type(), SelectorListType::programs);
        EXPECT_EQ (word.channel(), 3);
        EXPECT_EQ (word.value(), c.reported);
    }

    // Only EXIT shows; WRITE sends the channel's table as object data.
    EXPECT_TRUE (view.getButton (VinfoPclass::exitId).isVisible());
    EXPECT_FALSE (view.getButton (VinfoPclass::writeId).isVisible());
    EXPECT_FALSE (view.getButton (VinfoPclass::editId).isVisible());
    putOnPart (3, fiveEntries());
    takeSent();
    view.getButton (VinfoPclass::writeId).notifyListeners();
    const auto sent = takeSent();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (std::vector<int> (sent[0].begin(), sent[0].begin() + 12),
               (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 3, 4, 0, 3 }));
    for (size_t i = 1; i + 1 < sent[0].size(); ++i)
        EXPECT_LT (sent[0][i], 0x80);
}

TEST_F (VptViewTest, PaintsHeadlessWithoutAProgram)
{
    view.showForChannel (0, 16, 64, 996, 666);
    const auto empty = WidgetDriver::paintToImage (view);
    putOnPart (0, threeEntries());
    const auto filled = WidgetDriver::paintToImage (view);
    // The first row's text appears where the grid draws it.
    bool differs = false;
    for (int x = 84 + 45; x < 84 + 385 && ! differs; ++x)
        for (int y = 56 + 8; y < 56 + 28 && ! differs; ++y)
            differs = empty.getPixelAt (x, y) != filled.getPixelAt (x, y);
    EXPECT_TRUE (differs);
}
