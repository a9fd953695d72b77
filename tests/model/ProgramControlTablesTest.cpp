/*
 * Tests ProgramControlTables, which parses name sections into four lists (program, insert chain,
 * aux 1 and a fourth one) and an entry list whose rows are named by looking up their unique id in
 * those lists. Sections are built with the recordbuilder helpers. The tests check the padding to
 * 39 entries, sign extension of the entry columns, text lookups, overstated counts, and that
 * shorter rebuilds clear old names.
 */
#include "model/ProgramControlTables.h"
#include "support/ProgramRecordBuilder.h"
#include <gtest/gtest.h>

using namespace recordbuilder;

namespace
{
// Each entry gets id firstId + i, value i and the prefix followed by i, so with firstId 1 the id 8
// is named prefix plus "7".
std::vector<NameEntry> namedEntries (int count, const std::string& prefix, int firstId = 1)
{
    std::vector<NameEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back ({ firstId + i, i, prefix + std::to_string (i) });
    return entries;
}
} // namespace

TEST (ProgramControlTables, StartsWith39EmptyEntries)
{
    // Each list starts with 39 empty names and ids and a count of 0, and entry number 100, past
    // the empty entry list, reads "Global" and "0".
    const ProgramControlTables tables;
    for (const auto* list : { &tables.getProgramList(), &tables.getInsertList(), &tables.getAux1List(), &tables.getAux2List() })
    {
        EXPECT_EQ (list->names.size(), 39);
        EXPECT_EQ (list->identifiers.size(), 39);
        EXPECT_EQ (list->count, 0);
    }
    EXPECT_EQ (tables.getEntryCount(), 0);
    EXPECT_EQ (tables.getEntryName (0), "");
    EXPECT_EQ (tables.getSubSystemText (100), "Global");
    EXPECT_EQ (tables.getEntryValueText (100), "0");
}

TEST (ProgramControlTables, NameSectionEntries)
{
    std::vector<NameEntry> entries = {
        { 12, 5, "Cutoff" },
        { 13, 200, "Resonance" },               // value above 127 reads -1
        { 14, 0, std::string ("\x05" "Drive") }, // leading control byte skipped; still n bytes from the next
        { 15, 1, std::string ("A\xE9" "B\0C", 5) },
        { 0xFFFF, 3, "Wide" },                   // unsigned identifier
    };
    ProgramControlTables tables;
    tables.parseProgramSection (toBlock (nameSection (0x1234, entries)));
    const auto& list = tables.getProgramList();
    EXPECT_EQ (list.sectionId, 0x1234);
    ASSERT_EQ (list.count, 5);
    EXPECT_EQ (list.identifiers[0], 12);
    EXPECT_EQ (list.values[0], 5);
    EXPECT_EQ (list.names[0], "Cutoff");
    EXPECT_EQ (list.values[1], -1);
    // "\x05Drive" is 6 bytes read from the byte after 0x05: "Drive" plus the next entry's first byte (0).
    EXPECT_EQ (list.names[2], "Drive");
    // The 0xE9 and zero bytes are dropped from "A\xE9B\0C", leaving "ABC".
    EXPECT_EQ (list.names[3], "ABC");
    EXPECT_EQ (list.identifiers[4], 0xFFFF);
    EXPECT_EQ (list.names[4], "Wide");
    // Index 5 lies past the count of 5, in the padding, and reads empty.
    EXPECT_EQ (list.names[5], "");
}

TEST (ProgramControlTables, ShortSectionsAndOverpromisedCounts)
{
    ProgramControlTables tables;
    tables.parseAux1ChainSection (toBlock (nameSection (1, namedEntries (3, "Old"))));
    EXPECT_EQ (tables.getAux1List().count, 3);

    // 19 bytes: count 0, names kept, none found.
    auto section = nameSection (1, { { 1, 0, "Abcdefg" } });
    ASSERT_EQ (section.size(), 19u);
    tables.parseAux1ChainSection (toBlock (section));
    EXPECT_EQ (tables.getAux1List().count, 0);
    EXPECT_EQ (tables.getAux1List().names[0], "Old0");
    // The old aux 1 name for id 1 is still there, but with a count of 0 it is not searched, so
    // entry 0 gets no name.
    tables.parseEntryList (toBlock (entryList (0, { { 0, 1, 0, 0 } })));
    EXPECT_EQ (tables.getEntryName (0), "");

    // A count of 65535 over a few bytes with a huge name length: bytes beyond read as 0.
    auto lying = nameSection (1, { { 7, 1, "Real name" } });
    // The count word sits at offset 2 and the first name's length word at offset 10, six bytes
    // into the entry after the 4-byte header.
    putWord (lying, 2, 0xFFFF);
    putWord (lying, 4 + 6, 0xFFFF);
    tables.parseInsertChainSection (toBlock (lying));
    EXPECT_EQ (tables.getInsertList().count, 0xFFFF);
    EXPECT_EQ (tables.getInsertList().names[0], "Real name");
    EXPECT_EQ (tables.getInsertList().names[1], "");
}

TEST (ProgramControlTables, EntryListColumnsAreSignExtended)
{
    ProgramControlTables tables;
    // Columns are sub-system, unique id, value and MIDI controller; bytes from 0x80 up read
    // negative, so 0xFF is -1, 0x85 is 133 - 256 = -123 and 0x80 is -128.
    tables.parseEntryList (toBlock (entryList (0x0102, { { 2, 12, 0xFF, 127 }, { 4, 0x85, 64, 0x80 }, { 13, 1, 2, 3 } })));
    EXPECT_EQ (tables.getEntryListSectionId(), 0x0102);
    ASSERT_EQ (tables.getEntryCount(), 3);
    EXPECT_EQ (tables.getSubSystem (0), 2);
    EXPECT_EQ (tables.getEntryValue (0), -1);
    EXPECT_EQ (tables.getEntryValueText (0), "---");
    EXPECT_EQ (tables.getEntryValueText (1), "64");
    EXPECT_EQ (tables.getUniqueId (1), -123);
    EXPECT_EQ (tables.getMidiController (1), -128);

    EXPECT_EQ (tables.getSubSystemText (0), "Aux 1");
    EXPECT_EQ (tables.getSubSystemText (2), "");
    EXPECT_EQ (tables.getUniqueIdSourceText (0), "SLIDER 1");
    EXPECT_EQ (tables.getUniqueIdSourceText (1), "NONE");
    // Controller 127 shows the unique id's source instead.
    EXPECT_EQ (tables.getAssignedSourceText (0), "SLIDER 1");
    EXPECT_EQ (tables.getAssignedSourceText (1), "NONE");
    EXPECT_EQ (tables.getAssignedSourceText (2), "KNOB 8");

    // A block below 6 bytes: no entries.
    tables.parseEntryList (toBlock ({ 0, 1, 0, 5, 1 }));
    EXPECT_EQ (tables.getEntryCount(), 0);
}

TEST (ProgramControlTables, EntryNamesSearchProgramThenChains)
{
    ProgramControlTables tables;
    tables.parseProgramSection (toBlock (nameSection (1, { { 10, 0, "Prog ten" }, { 11, 0, "Prog eleven" } })));
    tables.parseInsertChainSection (toBlock (nameSection (2, { { 11, 0, "Insert eleven" }, { 20, 0, "Insert twenty" } })));
    tables.parseAux1ChainSection (toBlock (nameSection (3, { { 1, 0, "A" }, { 2, 0, "B" }, { 3, 0, "C" }, { 12, 0, "Aux1 twelve" } })));
    tables.parseNameSection (toBlock (nameSection (4, { { 12, 0, "Aux2 twelve" }, { 30, 0, "Aux2 thirty" } })));
    tables.parseEntryList (toBlock (entryList (0, { { 1, 12, 0, 0 }, { 1, 11, 0, 0 }, { 1, 20, 0, 0 }, { 1, 30, 0, 0 }, { 1, 99, 0, 0 } })));

    // Id 12 is in both aux 1 and the fourth list, and 11 in both program and insert; the earlier
    // list wins. The leading A, B and C entries put id 12 at position 3, so lookup goes by id, not
    // position, and id 99 matches nothing.
    const char* expected[] = { "Aux1 twelve", "Prog eleven", "Insert twenty", "Aux2 thirty", "" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (tables.getEntryName (i), expected[i]) << i;
    EXPECT_EQ (tables.getEntryName (-1), "");
    EXPECT_EQ (tables.getEntryName (1000), "");

    // With no data entries nothing is named, whatever the lists hold.
    tables.parseEntryList (toBlock (entryList (0, {})));
    EXPECT_EQ (tables.getEntryName (0), "");
}

TEST (ProgramControlTables, ShorterRebuildLeavesNoOldNamesBehind)
{
    ProgramControlTables tables;
    const std::vector<DataEntry> data = { { 1, 6, 0, 0 }, { 1, 7, 0, 0 }, { 1, 8, 0, 0 } };
    tables.parseProgramSection (toBlock (nameSection (1, namedEntries (8, "Long", 1))));
    tables.parseEntryList (toBlock (entryList (0, data)));
    // Entry 2 has unique id 8, which namedEntries gave to index 7, hence "Long7".
    EXPECT_EQ (tables.getEntryName (2), "Long7");

    tables.parseProgramSection (toBlock (nameSection (1, namedEntries (5, "Short", 1))));
    const auto& list = tables.getProgramList();
    EXPECT_EQ (list.count, 5);
    // Names from 5 up are cleared, so entries with ids 6 to 8 cannot pick up the old ones.
    for (int j = 5; j < list.names.size(); ++j)
        EXPECT_EQ (list.names[j], "") << j;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (tables.getEntryName (i).startsWith ("Long")) << i;

    // Beyond 39 entries too: a 50-entry list followed by a 2-entry one keeps no old names.
    tables.parseProgramSection (toBlock (nameSection (1, namedEntries (50, "Many"))));
    tables.parseProgramSection (toBlock (nameSection (1, namedEntries (2, "Two"))));
    // The list grew past 39 for 50 entries and does not shrink, so all 50 slots stay, with all but
    // the first two emptied.
    EXPECT_EQ (tables.getProgramList().names.size(), 50);
    for (int j = 2; j < 50; ++j)
        EXPECT_EQ (tables.getProgramList().names[j], "") << j;
}
