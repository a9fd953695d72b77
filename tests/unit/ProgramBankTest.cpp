/*
 * Builds a bank of five records in SetUp and checks what the bank's accessors read for each
 * program number. The records are a one-layer organ program with a table, a 1-byte record, a
 * 2-byte record, a 32-layer program and a program with a high name byte. Absent or too-short
 * numbers must read as zeros with fixed defaults. The virtual parameter table must come back both
 * raw and in a form with a 4-byte prefix. A received block is kept and announced only for a number
 * the bank holds.
 */
#include "model/ObjectClasses.h"
#include "support/ProgramRecordBuilder.h"
#include "support/TestSupport.h"

using namespace recordbuilder;

namespace
{
// Counts change messages; JUCE delivers them later on the message loop, so the count only grows
// once that loop runs.
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

const std::vector<NameEntry> header = { { 128, 0, "Description" }, { 12, 64, "Cut" } };  // 4 + 19 + 11 = 34
const std::vector<DataEntry> data = { { 1, 12, 40, 71 }, { 2, 13, 1, 74 }, { 4, 12, 0, 1 }, { 1, 12, 0, 127 } };

// A 32-layer program whose table stands where the bank accessors look for it: at 10425.
juce::MemoryBlock thirtyTwoLayerProgram()
{
    Program p (32);
    // Setting the byte count to 10425 makes the table written next begin there, one byte before
    // the 250 + 32 * 318 = 10426 at which an edit object looks.
    p.bytes.resize (10425);
    p.table (header, data);
    return p.block();
}

class ProgramBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Program organ (1, "Drawbar Organ 1");
        // Byte 30 holds the category, 31 the sub type and 157 the type byte, whose 'x' gives the
        // type text HX4.
        organ.set (30, 4).set (31, 1).set (157, 'x').table (header, data);
        Program named (0, "");
        named.set (4, 0xE9);
        juce::MemoryBlock twoBytes ("Ab", 2);
        juce::MemoryBlock oneByte ("A", 1);
        const std::map<int, juce::MemoryBlock> records = {
            { 1, organ.block() }, { 2, oneByte }, { 3, twoBytes }, { 4, thirtyTwoLayerProgram() }, { 5, named.block() },
        };
        bank.store.indexBank (138, taggedBank (138, 10, records), 10);
    }

    ObjProgramBankClass bank;
};
} // namespace

TEST_F (ProgramBankTest, FieldsOfAProgram)
{
    EXPECT_TRUE (bank.hasProgram (1));
    // Names come back as 20 characters: the 15 letters plus 5 blanks.
    EXPECT_EQ (bank.getProgramName (1), "Drawbar Organ 1     ");
    EXPECT_EQ (bank.getProgramTypeText (1), "HX4");
    EXPECT_EQ (bank.getCategory (1), 4);
    EXPECT_EQ (bank.getSubType (1), 1);
    EXPECT_GE (bank.getRecordOffset (1), 0);

    juce::MemoryBlock common ("old", 3), head;
    bank.getProgramCommonBlock (1, common);
    // The common block is 133 bytes starting at program byte 25, so the category at byte 30 is its
    // element 5; the 3 old bytes are replaced, not kept.
    ASSERT_EQ (common.getSize(), 133u);
    EXPECT_EQ ((int) common[30 - 25], 4);
    bank.getProgramHead (1, head);
    EXPECT_EQ (head.toString(), "Drawbar Organ 1     ");

    // A name byte above 127 is left out; blanks stay.
    EXPECT_EQ (bank.getProgramName (5), juce::String::repeatedString (" ", 19));
}

TEST_F (ProgramBankTest, ShortAndAbsentRecordsReadAsZero)
{
    struct Case { int number; bool present; const char* name; };
    const Case cases[] = { { 2, false, "" }, { 3, false, "Ab" }, { 6, false, "" }, { 0, false, "" }, { 9000, false, "" }, { -1, false, "" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (bank.hasProgram (c.number), c.present) << c.number;
        EXPECT_EQ (bank.getProgramName (c.number), c.name) << c.number;
        EXPECT_EQ (bank.getProgramTypeText (c.number), "ZORV") << c.number;
        EXPECT_EQ (bank.getCategory (c.number), 0) << c.number;
        juce::MemoryBlock common, head;
        bank.getProgramCommonBlock (c.number, common);
        bank.getProgramHead (c.number, head);
        // Even the 2-byte record, whose name reads "Ab", yields an all-zero 133-byte common block
        // and a 20-byte head; only the name uses the few bytes present.
        EXPECT_EQ (common, juce::MemoryBlock (133, true)) << c.number;
        EXPECT_EQ (head.getSize(), 20u) << c.number;
        EXPECT_EQ (bank.getVptHeaderSize (c.number), 4) << c.number;
    }
    // A record too short to be a program has no offset, unlike record 1 above.
    EXPECT_EQ (bank.getRecordOffset (2), -1);
}

TEST_F (ProgramBankTest, TableAndItsTransferForm)
{
    EXPECT_EQ (bank.getVptHeaderSize (1), 34);
    EXPECT_EQ (bank.getVptSize (1), 20);

    juce::MemoryBlock block;
    bank.getVptBlock (1, block);
    // The transfer form puts a 4-byte prefix, whose byte 3 holds the size, before the 34 table
    // bytes; the data block is built the same way, 20 + 4 = 24.
    ASSERT_EQ (block.getSize(), 38u);
    EXPECT_EQ ((int) block[3], 34);
    EXPECT_EQ ((int) block[4 + 3], 2); // the header's own count
    bank.getVptDataBlock (1, block);
    ASSERT_EQ (block.getSize(), 24u);
    EXPECT_EQ ((int) block[3], 20);
    EXPECT_EQ ((int) block[4 + 3], 4);

    // 32 layers: the bank finds the table at 10425, an edit copy of the same bytes at 10426.
    EXPECT_EQ (bank.getVptHeaderSize (4), 34);
    EXPECT_EQ (bank.getVptSize (4), 20);
    ObjProgramEditClass edit;
    edit.setData (bank.store.getRecord (4));
    EXPECT_NE (edit.getVptHeaderSize(), 34);
}

TEST_F (ProgramBankTest, ReceivedBlockOnlyForProgramsInTheBank)
{
    CountingListener listener;
    bank.addChangeListener (&listener);
    // Number 2 holds only one byte, so the block is dropped and the kind stays 0.
    bank.setReceivedBlock (juce::MemoryBlock ("abc", 3), 2); // absent
    EXPECT_EQ (bank.lastReceivedKind, 0);
    bank.setReceivedBlock (juce::MemoryBlock ("abc", 3), 1);
    EXPECT_EQ (bank.lastReceivedKind, 33);
    EXPECT_EQ (bank.lastReceivedNumber, 1);
    EXPECT_EQ (bank.lastReceivedBlock.toString(), "abc");
    // The change message arrives on the message loop, which runs until the listener is called; it
    // must be called exactly once.
    runMessageLoopUntil ([&] { return listener.calls > 0; });
    EXPECT_EQ (listener.calls, 1);
    bank.removeChangeListener (&listener);
}
