/*
 * Checks the store of 64 program records of 300 bytes each, whose first 24 bytes hold a
 * space-padded name. It covers how names are encoded, where values are stored in a record and read
 * back, how records are built from values while keeping a source record's other bytes, and how
 * out-of-range indexes and short banks are handled. Two tests run a whole processor: one saves
 * host state while other threads write slots, and one checks that an edit put back does not
 * overwrite another instance's later save when both close.
 */
#include "core/PluginProcessor.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
const juce::uint8* bytes (const juce::MemoryBlock& b) { return static_cast<const juce::uint8*> (b.getData()); }

// Reads the 24 name bytes at the front of a record as a string, keeping any trailing spaces.
juce::String nameBytes (const juce::MemoryBlock& record)
{
    return juce::String (static_cast<const char*> (record.getData()), 24);
}

// n zero values, as the parameter map starts them.
void appendZeros (ParameterValues& values, int n)
{
    // Each set at index size() appends, so the array grows by n zeros.
    for (int i = 0; i < n; ++i)
        values.set (values.size(), 0);
}

std::vector<int> toVector (const ParameterValues& values)
{
    std::vector<int> v;
    for (int i = 0; i < values.size(); ++i)
        v.push_back (values[i]);
    return v;
}
} // namespace

TEST (PlugBank, NameEncoding)
{
    struct Case { juce::String name; juce::String stored; };
    // Names are always stored as 24 bytes: short names are padded with spaces and long ones cut at
    // 24. Tab and codes 19, 160 and 233 become spaces, while codes 20 and 159 are kept.
    const Case cases[] = {
        { "", "                        " },
        { "Starters", "Starters                " },
        { "A name of thirty characters!!", "A name of thirty charact" },
        { juce::String ("caf") + juce::String::charToString (233), "caf                     " },
        { "tab\there", "tab here                " },
        { juce::String::charToString (19) + juce::String::charToString (20) + juce::String::charToString (159)
              + juce::String::charToString (160),
          juce::String (" ") + juce::String::charToString (20) + juce::String::charToString (159) + "                     " },
    };
    for (const auto& c : cases)
    {
        juce::uint8 dest[24];
        PlugBank::encodeName (c.name, dest);
        juce::String stored;
        for (auto b : dest)
            stored += juce::String::charToString ((juce::juce_wchar) b);
        EXPECT_EQ (stored, c.stored) << c.name;
    }
}

TEST (PlugBank, RecordWordsAndBytesRoundTrip)
{
    PlugBank bank;
    bank.resetToDefaults();
    ParameterValues values;
    appendZeros (values, 4394);
    struct Case { int index, value, position; std::vector<int> stored; int readBack; };
    // Words are stored high byte first. For example, 300 is stored as {1, 44}, since 1*256+44 =
    // 300, and 8191 as {31, 255}. The value 70000 keeps only its low 16 bits, 70000-65536 = 4464 =
    // 17*256+112. Position is a byte offset in the record.
    const Case cases[] = {
        { 2306, 2048, 59, { 8, 0 }, 2048 },
        { 2308, 200, 62, { 200 }, 200 },
        { 2304, 300, 56, { 1, 44 }, 300 },
        { 16 * 15 + 11, 8191, 24 + 30, { 31, 255 }, 8191 },
        { 2310, 257, 65, { 1 }, 1 },          // bytes keep the low 8 bits
        { 27, 70000, 26, { 17, 112 }, 4464 }, // words keep the low 16 bits
    };
    for (const auto& c : cases)
    {
        // values is reused, so each case's record also carries the values set by earlier cases.
        // Only the slot under test is checked.
        values.set (c.index, c.value);
        juce::MemoryBlock record;
        // The last argument names the slot whose bytes the record starts from.
        bank.makeProgramRecord (record, values, "Round Trip", 0);
        ASSERT_EQ (record.getSize(), 300u);
        for (size_t k = 0; k < c.stored.size(); ++k)
            EXPECT_EQ (bytes (record)[c.position + (int) k], c.stored[k]) << c.index;

        ParameterValues back;
        appendZeros (back, 4394);
        bank.applyProgramRecord (record, back);
        EXPECT_EQ (back[c.index], c.readBack) << c.index;
    }
}

TEST (PlugBank, ApplyingToAnEmptyArrayYieldsTheTwentyFourValuesInOrder)
{
    PlugBank bank;
    bank.resetToDefaults();
    juce::MemoryBlock record;
    bank.getProgramData (1, record); // "Meat"
    ParameterValues values;
    // With no values to overwrite, applying appends the record's 24 values in order. The record
    // applied also becomes the current record.
    bank.applyProgramRecord (record, values);
    const std::vector<int> expected { 30, 739, 1951, 175, 397, 610, 515, 1077, 128, 706, 4, 277, 101, 777, 988, 115,
                                      1, 1, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (toVector (values), expected);
    EXPECT_EQ (bank.getCurrentRecord(), record);
}

TEST (PlugBank, BuildingKeepsTheReservedBytesAndNamesWithSpaces)
{
    PlugBank bank;
    bank.resetToDefaults();
    juce::MemoryBlock meat;
    bank.getProgramData (1, meat);
    ParameterValues values;
    appendZeros (values, 4394);
    bank.applyProgramRecord (meat, values);

    juce::MemoryBlock built;
    // Building from slot 1 with no name keeps every byte after the name as slot 1 has it,
    // including bytes the values do not cover.
    bank.makeProgramRecord (built, values, {}, 1);
    ASSERT_EQ (built.getSize(), 300u);
    EXPECT_EQ (nameBytes (built), juce::String::repeatedString (" ", 24));
    EXPECT_EQ (std::memcmp (bytes (built) + 24, bytes (meat) + 24, 276), 0);

    // A record whose name bytes are all zero reads back as an empty name.
    juce::MemoryBlock zeroName (meat);
    std::memset (zeroName.getData(), 0, 24);
    bank.setProgramData (5, zeroName);
    EXPECT_EQ (bank.getProgramName (5), "");
}

TEST (PlugBank, RenamingChangesOnlyTheName)
{
    PlugBank bank;
    bank.resetToDefaults();
    juce::MemoryBlock before, after;
    bank.getProgramData (3, before);
    bank.setProgramName (3, "Renamed");
    bank.getProgramData (3, after);
    EXPECT_EQ (nameBytes (after), "Renamed                 ");
    EXPECT_EQ (std::memcmp (bytes (after) + 24, bytes (before) + 24, 276), 0);
}

TEST (PlugBank, IndexesOutsideTheBankAndShortBanksStayInside)
{
    PlugBank bank;
    // 700 bytes holds records 0 and 1 whole and the first 100 bytes of record 2.
    const juce::MemoryBlock shortBank (300 * 2 + 100, true); // two records and a third in part
    bank.setBankBlob (shortBank.getData(), shortBank.getSize());
    juce::MemoryBlock record;
    for (int index : { -1, 0, 2, 3, 63, 64, 1000 })
    {
        bank.getProgramData (index, record);
        EXPECT_EQ (record.getSize(), 300u) << index;
        bank.setProgramName (index, "x");
        // Only index 0 takes the new name. Index 2 is only partly in the bank, and every other
        // index lies outside it, so each still gives an empty name and a 300-byte record.
        EXPECT_EQ (bank.getProgramName (index).trimEnd(), index == 0 ? "x" : "") << index;
    }
    // None of the reads or renames above grew the bank.
    EXPECT_EQ (bank.getBankSize(), 700u);

    ParameterValues values;
    bank.makeProgramRecord (record, values, "Beyond", 64); // no record 64: starts from zeros
    EXPECT_EQ (record.getSize(), 300u);
    // Slots 64 and -1 are outside the 64 slots, so storing there leaves the size alone.
    bank.setProgramData (64, record);
    bank.setProgramData (-1, record);
    EXPECT_EQ (bank.getBankSize(), 700u);
    bank.setProgramData (5, record);
    // Storing at slot 5 grows the bank to six whole records, 6*300 = 1800 bytes.
    EXPECT_EQ (bank.getBankSize(), 1800u);
    EXPECT_EQ (bank.getProgramName (5), "Beyond                  ");

    bank.completeWithDefaults();
    // 64*300 = 19200. The defaults fill only what is missing, so slot 5 keeps its record.
    EXPECT_EQ (bank.getBankSize(), 19200u);
    EXPECT_EQ (bank.getProgramName (5), "Beyond                  ");
}

TEST (PlugBank, AShortBlockLeavesTheSlotAsItWas)
{
    PlugBank bank;
    bank.resetToDefaults();
    juce::MemoryBlock before, after;
    bank.getProgramData (2, before);
    juce::MemoryBlock shortRecord (299);
    shortRecord.fillWith ('x');
    // A block of fewer than 300 bytes is refused whole, not copied in part.
    bank.setProgramData (2, shortRecord);
    bank.getProgramData (2, after);
    EXPECT_EQ (after, before);
}

// A host saves its project while the library pages store and rename slots and the host
// renames a program: every saved bank is whole, each record as one writer left it.
TEST (PlugBank, AHostStateSaveIsOneConsistentBankWhileSlotsChange)
{
    FreshDataFolder data;
    QuendaAudioProcessor processor;
    auto& page = processor.getPageServices();
    std::atomic<bool> stop { false };
    // The host state is read only after the pages thread has finished at least three full passes.
    // See the loop condition below.
    std::atomic<int> storedGenerations { 0 };

    // Each stored record is one byte value throughout, the generation; each name one letter.
    for (int slot = 0; slot < 64; ++slot)
        page.setArrangementRecord (slot, juce::MemoryBlock (300, true));
    std::thread pages ([&]
    {
        for (int generation = 1; ! stop; ++generation)
        {
            juce::MemoryBlock record (300);
            record.fillWith ((juce::uint8) generation);
            for (int slot = 0; slot < 64; ++slot)
            {
                page.setArrangementRecord (slot, record);
                // Renames every slot, in a different order from the records, with one letter
                // repeated 24 times, so a name cut by another writer would mix letters.
                page.setArrangementName ((slot * 7) % 64, juce::String::repeatedString (juce::String::charToString ('a' + generation % 26), 24));
            }
            storedGenerations = generation;
        }
    });
    std::thread host ([&]
    {
        for (int generation = 0; ! stop; ++generation)
            processor.changeProgramName (generation % 64, juce::String::repeatedString (juce::String::charToString ('A' + generation % 26), 24));
    });
    // Stops and joins the writers however the test ends (a failed assertion returns early).
    const auto joinWriters = [&]
    {
        stop = true;
        if (pages.joinable())
            pages.join();
        if (host.joinable())
            host.join();
    };
    const juce::ScopeGuard writersJoined { joinWriters };

    // Whether every byte of the range has one value.
    const auto uniform = [] (const juce::uint8* from, int count)
    {
        // Compares each byte with the first, so a range written by two writers at once fails.
        return std::all_of (from, from + count, [from] (juce::uint8 b) { return b == from[0]; });
    };

    // At least 400 saves, and more until the writer has stored three generations.
    for (int save = 0; save < 400 || storedGenerations < 3; ++save)
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        // The bank, the arrangement in use, then the host's values.
        ASSERT_EQ (blob.getSize(), 19227u + 329u + 33u + 4u * (size_t) quenda::kNumHostParameters);
        // Record bytes begin after the 27-byte bank header.
        const auto* records = static_cast<const juce::uint8*> (blob.getData()) + 27;
        for (int slot = 0; slot < 64; ++slot)
        {
            const auto* r = records + 300 * slot;
            ASSERT_TRUE (uniform (r, 24)) << "name of slot " << slot << " in save " << save;
            ASSERT_TRUE (uniform (r + 24, 276)) << "record " << slot << " in save " << save;
        }
    }
    joinWriters();
}

// An instance whose arrangement is back as it started has not changed it: closing last, it
// leaves the version another instance saved since.
TEST (PlugBank, AnArrangementPutBackLeavesAnotherInstancesLaterSaveOfIt)
{
    struct Case { const char* what; std::function<void (PlugBank&)> undoneEdit; };
    const Case cases[] = {
        { "renamed and named back", [] (PlugBank& b) { const auto name = b.getProgramName (5); b.setProgramName (5, "Edited"); b.setProgramName (5, name); } },
        { "stored and stored back", [] (PlugBank& b)
          {
              juce::MemoryBlock original, other (300, true);
              b.getProgramData (5, original);
              b.setProgramData (5, other);
              b.setProgramData (5, original);
          } },
        { "a whole bank set and the first put back", [] (PlugBank& b)
          {
              const auto original = b.getBankBlob();
              const juce::MemoryBlock zeros (original.getSize(), true);
              b.setBankBlob (zeros.getData(), zeros.getSize());
              b.setBankBlob (original.getData(), original.getSize());
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FreshDataFolder data;
        auto undoing = std::make_unique<QuendaAudioProcessor>();
        auto other = std::make_unique<QuendaAudioProcessor>();
        c.undoneEdit (undoing->getMidiState().getPlugBank());
        // An edit put back to the original bytes counts as no change.
        EXPECT_EQ (undoing->getMidiState().getPlugBank().getChangedRecords(), 0u);
        other->getMidiState().getPlugBank().setProgramName (5, "Other's version");
        // The other instance closes first and saves its version of slot 5. The undoing instance,
        // closing last with nothing changed, must not overwrite it.
        other.reset();
        undoing.reset();

        QuendaAudioProcessor later;
        EXPECT_EQ (later.getMidiState().getPlugBank().getProgramName (5).trimEnd(), "Other's version");
    }
}
