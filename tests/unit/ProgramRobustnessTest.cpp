/*
 * Checks that the program edit object, the control-table parser and the FX-chain walker keep
 * within their bytes and bounds when fed random data, and that an edit copy stays consistent while
 * another thread updates it. The first test runs 150 rounds from a fixed seed, and each round
 * builds a record of 0 to 1399 random bytes. It then reads and writes through it with indexes that
 * are negative or too large, and parses the results again. The second test has a writer thread
 * call three setters 2000 times while the test thread takes change codes and reads values that the
 * writer never touches.
 */
#include "model/PartControlTables.h"
#include "support/ProgramRecordBuilder.h"
#include "support/TestSupport.h"

using namespace recordbuilder;

namespace
{
// Returns size bytes, each a uniform value 0..255 from the given generator; a size of 0 gives an
// empty block, which the callers reach through nextInt.
juce::MemoryBlock randomBytes (juce::Random& random, int size)
{
    juce::MemoryBlock block ((size_t) size, false);
    for (int i = 0; i < size; ++i)
        block[i] = (char) random.nextInt (256);
    return block;
}
} // namespace

// Garbled records, as they arrive from user bank files or the instrument: every reader and
// writer stays inside the bytes (the sanitizer build checks the reads) and keeps its bounds.
TEST (ProgramRobustness, GarbledRecordsAreReadAndEditedSafely)
{
    // A fixed seed makes every run draw the same records, so a failing round can be reproduced.
    juce::Random random (7310);
    ObjProgramEditClass edit;
    for (int round = 0; round < 150; ++round)
    {
        auto program = randomBytes (random, random.nextInt (1400));
        if (round % 3 == 0 && program.getSize() > 60)
            program[60] = (char) random.nextInt (3); // a table inside the bytes now and then
        edit.setData (program);

        const int header = edit.getVptHeaderSize();
        EXPECT_GE (header, 4);
        EXPECT_LE (header, 4 + 255 * 263);
        EXPECT_GE (edit.getVptSize(), 4);
        // Starting at -1 makes the getters face a negative entry index as well as valid ones.
        for (int e = -1; e < 4; ++e)
        {
            EXPECT_LE (edit.getVptEntryDescription (e).length(), 255);
            (void) edit.getVptEntryWord (4 + edit.getVptEntryOffset (e));
        }
        // The setters get random indexes up to 99 and a level of 300, past the 0..127 range that
        // the next check requires the stored level to be clamped to.
        edit.setVptEntryDescription (random.nextInt (4), "Garbled but safe");
        edit.setVptDataValue (random.nextInt (8), 1);
        edit.setVptEntryWord (random.nextInt (100), -1);
        edit.setAux1Level (300);
        EXPECT_LE (edit.getAux1Level(), 127);

        const auto headerBytes = edit.getVptHeaderBytes();
        EXPECT_EQ ((int) headerBytes.getSize(), edit.getVptHeaderSize());
        const auto form = vptTransferForm (headerBytes);
        // The transfer form is either empty or exactly the header plus 4 bytes, never any other
        // size.
        EXPECT_TRUE (form.getSize() == 0 || form.getSize() == headerBytes.getSize() + 4);

        ProgramControlTables tables;
        tables.parseProgramSection (headerBytes);
        tables.parseEntryList (edit.getVptDataBytes());
        // The insert-chain section gets unrelated random bytes of 0..199, so it is parsed with no
        // link to the header.
        tables.parseInsertChainSection (randomBytes (random, random.nextInt (200)));
        for (int i = -1; i < 6; ++i)
        {
            (void) tables.getEntryName (i);
            (void) tables.getAssignedSourceText (i);
        }

        auto chain = randomBytes (random, random.nextInt (1200));
        if (round % 2 == 0 && chain.getSize() > 400)
        {
            chain[24] = 0; chain[25] = 0; chain[26] = 20;
        }
        const SafeBytes bytes (chain);
        FxChainWalk walk;
        walkFxChain (bytes, walk);
        // The walk always yields at least 32 ids, and never fewer than the effect count it
        // reports.
        EXPECT_GE (walk.ids.size(), std::max (32, walk.effectCount));
        const auto block = fxChainNameBlock (bytes);
        // The name block taken after the walk must fit in the bytes, unless the walk's end already
        // lies past them; 64-bit sums keep the bound from overflowing.
        EXPECT_LE ((std::int64_t) walk.endPosition + (std::int64_t) block.getSize(),
                   std::max<std::int64_t> (bytes.getSize(), walk.endPosition));
        FxCategoryLists lists;
        lists.fileChain (round, walk);
    }
}

// The MIDI input thread writes replies into a part while the message thread reads it.
TEST (ProgramRobustness, EditCopyUpdatesFromAnotherThread)
{
    ObjProgramEditClass edit;
    // The table holds two described entries and four data words; the writer below changes neither
    // the descriptions nor the word count, so the reader can check both mid-update.
    edit.setData (Program (1).table ({ { 128, 0, "Description text" }, { 1, 0, "Knob" } },
                                     { { 1, 1, 0, 1 }, { 1, 1, 0, 2 }, { 1, 1, 0, 3 }, { 1, 1, 0, 4 } })
                      .block());
    constexpr int updates = 2000;

    struct Writer : juce::Thread
    {
        explicit Writer (ObjProgramEditClass& e) : juce::Thread ("reply writer"), edit (e) {}
        void run() override
        {
            for (int i = 0; i < updates; ++i)
            {
                // The second block is zero-filled and 0..49 bytes long, cycling with i.
                edit.setSecondBlock (juce::MemoryBlock ((size_t) (i % 50), true));
                edit.setAux1Level (i % 128);
                edit.setVptDataValue (i % 4, i);
            }
        }
        ObjProgramEditClass& edit;
    } writer (edit);

    writer.startThread();
    int codes = 0;
    while (writer.isThreadRunning())
    {
        // Every update was announced; one code stands for all updates of its kind since the last take.
        const auto taken = edit.takeChangeCodes();
        // Several updates of one kind between takes collapse to one code, so a take yields at most
        // one.
        EXPECT_LE (taken.size(), 1);
        codes += taken.size();
        EXPECT_EQ (edit.getVptDataWordCount(), 4);
        EXPECT_EQ (edit.getVptEntryDescription (1), "Knob");
    }
    // Waits up to 1000 ms for the writer to finish; the final take then collects codes from
    // updates after the last loop take.
    writer.stopThread (1000);
    codes += edit.takeChangeCodes().size();
    EXPECT_GE (codes, 1);
    // Collapsing means the total can be far below 2000, but it is never zero and never above the
    // number of updates.
    EXPECT_LE (codes, updates);
    runMessageLoop();
}
