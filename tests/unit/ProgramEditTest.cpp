/*
 * Drives an edit object through setData and checks how it reads and writes a program's bytes. It
 * covers the name, category and sub type, the 133-byte common block, bit fields and 7-bit fields
 * packed into single bytes, and the virtual parameter table placed after the layer data. Reads
 * past the bytes give zero and writes there change nothing, also when the table is missing or
 * malformed. The update calls collect change codes until takeChangeCodes drains them, while
 * setData adds none.
 */
#include "model/ProgramEdit.h"
#include "support/ProgramRecordBuilder.h"
#include "support/TestSupport.h"

using namespace recordbuilder;

namespace
{
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

const std::vector<NameEntry> header = { { 128, 0, "A warm pad with slow attack" }, { 12, 64, "Cutoff" }, { 13, 1, "Res" } };
const std::vector<DataEntry> data = { { 1, 12, 40, 71 }, { 2, 13, -1, 74 }, { 4, -128, 0, -1 }, { 1, 12, 0, 127 } };
// A 2-layer program's table starts at 250 plus 318 bytes per layer.
constexpr int table = 250 + 2 * 318;
// The name section is a 4-byte prefix, then 8 bytes plus the description for each name entry (27,
// 6 and 3 characters here), giving 64 bytes.
constexpr int dataStart = table + 4 + (8 + 27) + (8 + 6) + (8 + 3);
} // namespace

TEST (ProgramEdit, ReadsTheProgramBytes)
{
    ObjProgramEditClass edit;
    EXPECT_EQ (edit.getProgramName(), "");
    EXPECT_EQ (edit.getProgramCommonBlock().getSize(), 133u);
    // An empty edit still reports the 4-byte prefix as its header and no data rows.
    EXPECT_EQ (edit.getVptHeaderSize(), 4);
    EXPECT_EQ (edit.getVptDataWordCount(), 0);

    Program p (1, "Edit Me");
    p.set (30, 5).set (31, 0xFE);
    edit.setData (p.block());
    EXPECT_EQ (edit.getProgramName(), juce::String ("Edit Me") + juce::String::repeatedString (" ", 13));
    EXPECT_EQ (edit.getCategory(), 5);
    // Byte 31 is read as signed, so 0xFE gives -2.
    EXPECT_EQ (edit.getSubType(), -2);

    juce::MemoryBlock hundred (100, false);
    for (int i = 0; i < 100; ++i)
        hundred[i] = (char) (i + 1);
    edit.setData (hundred);
    juce::MemoryBlock common;
    edit.copyProgramCommonBlock (common);
    ASSERT_EQ (common.getSize(), 133u);
    // Byte i holds i + 1 and the common block starts at byte 25, so element 74 is byte 99 (value
    // 100) and elements 75 to 132 lie past the 100 bytes and read 0.
    EXPECT_EQ ((int) (std::uint8_t) common[74], 100);
    EXPECT_EQ ((int) (std::uint8_t) common[75], 0);
    EXPECT_EQ ((int) (std::uint8_t) common[132], 0);
    // Byte 30 holds 31 in this block.
    EXPECT_EQ (edit.getCategory(), 31);

    edit.setData (juce::MemoryBlock (31, true));
    // 31 bytes end just before byte 31, so the sub type reads 0.
    EXPECT_EQ (edit.getSubType(), 0);
}

TEST (ProgramEdit, PackedFieldSettersOnGivenBytes)
{
    struct Case { int pos, before; std::function<void (ObjProgramEditClass&)> set; int after; };
    // Each bit setter changes one bit: 0x1C with bit 1 set is 0x1E, 0x1F with bit 4 cleared is
    // 0x0F, and bit 5 of byte 61 is not accepted. The aux bytes keep an output flag in bit 7 and a
    // level in the low 7 bits, so level 200 (0xC8) on 0x80 stores 0x80 | 0x48 = 0xC8, level 0x80
    // stores 0 and 120 on 0x85 gives 0xF8.
    const Case cases[] = {
        { 61, 0x1C, [] (auto& e) { e.setByte61Bit (1, 1); }, 0x1E },
        { 61, 0x1F, [] (auto& e) { e.setByte61Bit (4, 0); }, 0x0F },
        { 61, 0x00, [] (auto& e) { e.setByte61Bit (5, 1); }, 0x00 },
        { 108, 0x07, [] (auto& e) { e.setByte108Bit (2, 0); }, 0x03 },
        { 108, 0x00, [] (auto& e) { e.setByte108Bit (0, 1); }, 0x01 },
        { 111, 0x80, [] (auto& e) { e.setAux1Level (5); }, 0x85 },
        { 111, 0x80, [] (auto& e) { e.setAux1Level (200); }, 0xC8 },
        { 111, 0x00, [] (auto& e) { e.setAux1Level (0x80); }, 0x00 },
        { 111, 0xFF, [] (auto& e) { e.setAux1Out (0); }, 0x7F },
        { 112, 0x85, [] (auto& e) { e.setAux2Level (120); }, 0xF8 },
        { 112, 0x05, [] (auto& e) { e.setAux2Out (1); }, 0x85 },
    };
    for (const auto& c : cases)
    {
        ObjProgramEditClass edit;
        edit.setData (Program (0).set ((size_t) c.pos, c.before).block());
        c.set (edit);
        EXPECT_EQ (edit.getProgramByte (c.pos), c.after) << c.pos << " " << c.before;
    }

    ObjProgramEditClass edit;
    edit.setData (Program (0).set (111, 0xA5).set (112, 0x33).block());
    // 0xA5 splits into level 0x25 with output 1, and 0x33 into level 0x33 with output 0.
    EXPECT_EQ (edit.getAux1Level(), 0x25);
    EXPECT_EQ (edit.getAux1Out(), 1);
    EXPECT_EQ (edit.getAux2Level(), 0x33);
    EXPECT_EQ (edit.getAux2Out(), 0);

    // Outside the program bytes every setter does nothing and every getter reads 0.
    ObjProgramEditClass shortEdit;
    shortEdit.setData (juce::MemoryBlock (100, true));
    shortEdit.setAux1Level (5);
    shortEdit.setByte108Bit (0, 1);
    shortEdit.setProgramByte (100, 1);
    shortEdit.setProgramByte (-1, 1);
    EXPECT_EQ (shortEdit.getDataSize(), 100u);
    EXPECT_EQ (shortEdit.getAux1Level(), 0);
    // Byte 61 lies inside the 100 bytes, so this setter still takes effect.
    shortEdit.setByte61Bit (0, 1);
    EXPECT_EQ (shortEdit.getProgramByte (61), 1);
}

TEST (ProgramEdit, UpdatesAppendChangeCodesAndNotify)
{
    ObjProgramEditClass edit;
    CountingListener listener;
    edit.addChangeListener (&listener);

    edit.setSecondBlock (juce::MemoryBlock ("abc", 3));
    edit.markUpdated();
    edit.setThirdBlock (juce::MemoryBlock ("de", 2));
    edit.setLayerData (juce::MemoryBlock ("layer", 5), 2); // no holder 2: stored nowhere, still announced
    // Each update appends its code in call order (33 for the second block, 35 for markUpdated, 36
    // for the third block and the layer number for layer data), and taking the codes empties the
    // list.
    EXPECT_EQ (edit.takeChangeCodes(), juce::Array<juce::int16> ({ 33, 35, 36, 2 }));
    EXPECT_TRUE (edit.takeChangeCodes().isEmpty());
    EXPECT_EQ (edit.getSecondBlock().toString(), "abc");
    EXPECT_EQ (edit.getThirdBlock().toString(), "de");
    EXPECT_EQ (edit.getNumLayerHolders(), 0);
    // takeSecondBlock hands the block over and leaves an empty one behind.
    EXPECT_EQ (edit.takeSecondBlock().toString(), "abc");
    EXPECT_EQ (edit.getSecondBlock().getSize(), 0u);

    // Notification is asynchronous, so the loop runs until at least one callback has arrived.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return listener.calls >= 1; }));
    edit.removeChangeListener (&listener);

    // setData is silent.
    edit.setData (Program (0).block());
    EXPECT_TRUE (edit.takeChangeCodes().isEmpty());
}

TEST (ProgramEdit, VirtualParameterTableAccessors)
{
    ObjProgramEditClass edit;
    edit.setData (Program (2).table (header, data).block());

    // The header size runs from the table start to the data section: 4 + 35 + 14 + 11 = 64.
    EXPECT_EQ (edit.getVptHeaderSize(), dataStart - table);
    // The data section is a 4-byte prefix plus four 4-byte rows, which makes 20.
    EXPECT_EQ (edit.getVptSize(), 20);
    EXPECT_EQ (edit.getVptEntryCount(), 3);
    EXPECT_EQ (edit.getVptEntryWord (4 + 2), 128);
    // Table byte 3 holds the entry count, 3 here.
    EXPECT_EQ (edit.getVptByte (3), 3);
    // Entry offsets count from the first entry, so entry 2 follows 8 + 27 and 8 + 6 bytes.
    EXPECT_EQ (edit.getVptEntryOffset (2), 35 + 14);
    EXPECT_EQ (edit.getVptEntryLength (1), 6);
    // There is no entry 3, so its length reads 0.
    EXPECT_EQ (edit.getVptEntryLength (3), 0);
    EXPECT_EQ (edit.getVptEntryDescription (0), "A warm pad with slow attack");
    EXPECT_EQ (edit.getVptDataWordCount(), 4);
    // An index far past the table reads 0.
    EXPECT_EQ (edit.getVptEntryWord (100000), 0);

    // Entry words are signed 16-bit: -2 comes back as -2 and 0x1234 keeps both of its bytes.
    edit.setVptEntryWord (0, -2);
    EXPECT_EQ (edit.getVptEntryWord (0), -2);
    edit.setVptEntryWord (0, 0x1234);
    EXPECT_EQ (edit.getVptEntryWord (0), 0x1234);

    // Data row 1 begins at dataStart + 4 + 4; its byte 2 takes the value and byte 3 the
    // controller.
    edit.setVptDataValue (1, 99);
    edit.setVptDataCc (1, 11);
    EXPECT_EQ (edit.getProgramByte (dataStart + 4 + 4 + 2), 99);
    EXPECT_EQ (edit.getProgramByte (dataStart + 4 + 4 + 3), 11);

    // The new description is 7 bytes longer than before (13 against 6), so the header grows and
    // the data section moves 7 bytes on with its rows intact, as the checks below show.
    edit.setVptEntryDescription (1, "Filter Cutoff");
    EXPECT_EQ (edit.getVptEntryDescription (1), "Filter Cutoff");
    EXPECT_EQ (edit.getVptEntryDescription (2), "Res");
    EXPECT_EQ (edit.getVptDataWordCount(), 4);
    EXPECT_EQ (edit.getProgramByte (dataStart + 7 + 4 + 4 + 3), 11);

    // The returned header and data bytes match the sizes reported above.
    const auto headerBytes = edit.getVptHeaderBytes();
    EXPECT_EQ ((int) headerBytes.getSize(), edit.getVptHeaderSize());
    EXPECT_EQ (edit.getVptDataBytes().getSize(), 20u);

    // The description of a table wider than the bytes: reads stop at the end.
    edit.setVptEntryLength (2, 200);
    EXPECT_EQ (edit.getVptEntryLength (2), 200);
    EXPECT_TRUE (edit.getVptEntryDescription (2).startsWith ("Res"));
}

TEST (ProgramEdit, AbsentTablesReadZeroAndIgnoreWrites)
{
    struct Case { const char* what; Program program; };
    Program negative (0);
    // Byte 60 set to 0x80 makes the layer count negative.
    negative.table (header, data).set (60, 0x80);
    Program emptyHeader (0);
    emptyHeader.table ({}, data);
    Program shortHeader (0);
    // 4 + 8 + 2 = 14 bytes, below the 20 a header needs.
    shortHeader.table ({ { 1, 0, "ab" } }, data);
    Program truncated (0);
    // 200 bytes end before the table offset of 250.
    truncated.bytes.resize (200);
    const Case cases[] = {
        { "negative layer count", negative },
        { "count byte 0", emptyHeader },
        { "header below 20 bytes", shortHeader },
        { "program ends before the table", truncated },
    };
    for (const auto& c : cases)
    {
        ObjProgramEditClass edit;
        edit.setData (c.program.block());
        const auto before = edit.getData();
        EXPECT_EQ (edit.getVptEntryWord (2), 0) << c.what;
        EXPECT_EQ (edit.getVptByte (0), 0) << c.what;
        EXPECT_EQ (edit.getVptEntryDescription (0), "") << c.what;
        edit.setVptEntryWord (0, 5);
        edit.setVptEntryLength (0, 5);
        edit.setVptEntryDescription (0, "text");
        // Writes to an absent table must leave every byte as it was.
        EXPECT_EQ (edit.getData(), before) << c.what;
    }

    // With count byte 0 the data block of 4 words that follows is still there.
    ObjProgramEditClass edit;
    edit.setData (emptyHeader.block());
    EXPECT_EQ (edit.getVptHeaderSize(), 4);
    EXPECT_EQ (edit.getVptDataWordCount(), 4);

    // A data count with its top bit set: no rows.
    Program top (0);
    top.table (header, data);
    // A program with no layers has its table at 250, so its data section begins at 250 plus the
    // 64-byte header.
    const int d = 250 + (dataStart - table);
    // Bytes 2 and 3 of the data section hold the row count with the high byte first, so 0x80, 0x01
    // reads as negative.
    top.set ((size_t) d + 2, 0x80).set ((size_t) d + 3, 0x01);
    edit.setData (top.block());
    EXPECT_LT (edit.getVptDataWordCount(), 0);
}
