/*
 * Checks VptReader, which walks the table at the position the layer count gives: a 4-byte lead,
 * then for each entry 8 bytes followed by its description, then the data block. It also checks the
 * helpers that wrap the header for transfer, encode a description and splice a new one into the
 * record. Records come from the recordbuilder Program helper, and the tests cut or alter them to
 * show that reads past the end give 0 and that the refused edits shown leave the record as it was.
 */
#include "model/VirtualParameterTable.h"
#include "support/ProgramRecordBuilder.h"
#include <gtest/gtest.h>

using namespace recordbuilder;

namespace
{
// Places the reader at the table position the record's own layer count gives, under the plain rule
// unless bankRule is set.
VptReader readerOf (const juce::MemoryBlock& program, bool bankRule = false)
{
    return VptReader (SafeBytes (program), vptTablePosition (SafeBytes (program), bankRule));
}

// Entries get ids 1, 2, 3 and so on, with descriptions of n 'a' characters.
std::vector<NameEntry> entriesWithLengths (std::initializer_list<int> lengths)
{
    std::vector<NameEntry> entries;
    int id = 1;
    for (int n : lengths)
        entries.push_back ({ id++, 0, std::string ((size_t) n, 'a') });
    return entries;
}
} // namespace

TEST (VirtualParameterTable, HeaderSizeWalksTheEntries)
{
    struct Case { std::vector<int> lengths; int headerSize; bool present; };
    // The header size is 4 plus 8 + length per entry, e.g. 10 and 3 give 4 + 18 + 11 = 33; the
    // rows put the presence threshold at 20 bytes, as 17 is absent and 20 present.
    const Case cases[] = {
        { {}, 4, false },
        { { 5 }, 17, false },
        { { 8 }, 20, true },
        { { 10, 3 }, 33, true },
        { { 0, 0, 0, 128 }, 164, true },
    };
    for (const auto& c : cases)
    {
        std::vector<NameEntry> entries;
        for (int n : c.lengths)
            entries.push_back ({ 1, 0, std::string ((size_t) n, 'd') });
        const auto program = Program (2).table (entries, {}).block();
        const auto reader = readerOf (program);
        // Two layers of 318 bytes each come before the table.
        EXPECT_EQ (reader.getPosition(), 250 + 2 * 318);
        EXPECT_EQ (reader.headerSize(), c.headerSize) << c.lengths.size();
        EXPECT_EQ (reader.headerPresent(), c.present) << c.lengths.size();
    }
}

TEST (VirtualParameterTable, EntriesDescriptionsAndOffsets)
{
    const auto program = Program (1).table (entriesWithLengths ({ 10, 3 }), {}).block();
    const auto reader = readerOf (program);
    const int t = reader.getPosition();
    EXPECT_EQ (reader.entryOffset (0), 0);
    EXPECT_EQ (reader.entryOffset (1), 18); // entry 1 at T + 22, its description at T + 30
    EXPECT_EQ (t + 4 + reader.entryOffset (1), t + 22);
    EXPECT_EQ (reader.entryLength (0), 10);
    EXPECT_EQ (reader.entryLength (1), 3);
    // An index past the last entry has length 0.
    EXPECT_EQ (reader.entryLength (2), 0);
    EXPECT_EQ (reader.entryDescription (1), "aaa");

    // 300 description bytes before entry 3: its description lies at T + 300 + 8 x 3 + 12.
    auto entries = entriesWithLengths ({ 100, 100, 100 });
    entries.push_back ({ 4, 0, "Last" });
    auto built = Program (0).table (entries, {});
    const auto big = built.block();
    const auto r = readerOf (big);
    // Each earlier entry adds 8 + 100 bytes, so entry 3 starts at offset 324; its description lies
    // 12 bytes on, past the 4-byte lead and the entry's own 8.
    EXPECT_EQ (r.entryOffset (3) + 12, 300 + 8 * 3 + 12);
    EXPECT_EQ (r.entryDescription (3), "Last");

    // Zero bytes are left out; bytes above 127 are kept as their 8-bit characters.
    built.set ((size_t) 250 + 300 + 24 + 12 + 1, 0).set ((size_t) 250 + 300 + 24 + 12 + 2, 0xE9);
    const auto edited = built.block();
    EXPECT_EQ (readerOf (edited).entryDescription (3), juce::String ("L") + juce::String::charToString (0xE9) + "t");
}

TEST (VirtualParameterTable, DataBlockCountsAndSizes)
{
    const std::vector<DataEntry> four = { { 1, 10, 5, 12 }, { 2, 11, 6, 13 }, { 3, 12, 7, 14 }, { 4, 13, 8, 15 } };
    const auto program = Program (0).table (entriesWithLengths ({ 12 }), four).block();
    const auto reader = readerOf (program);
    // The data block is 4 bytes plus 4 per word, so four words give 20, and it starts straight
    // after the 24-byte header.
    EXPECT_EQ (reader.dataSize(), 20);
    EXPECT_TRUE (reader.dataPresent());
    EXPECT_EQ (reader.dataWordCount(), 4);
    EXPECT_EQ (reader.dataPosition(), 250 + 24);

    // Fewer than 4 words: the block is below 20 bytes and counts as absent.
    const auto small = Program (0).table (entriesWithLengths ({ 12 }), { { 1, 2, 3, 4 } }).block();
    EXPECT_FALSE (readerOf (small).dataPresent());
    // One word makes an 8-byte block, and an absent block reports no words.
    EXPECT_EQ (readerOf (small).dataWordCount(), 0);

    // A count with its top bit set is read unsigned for the size but gives no rows.
    Program top (0);
    top.table (entriesWithLengths ({ 12 }), four);
    // Bytes 2 and 3 of the data block hold the word count, big-endian; here they become 0x8000.
    top.set (250 + 24 + 2, 0x80).set (250 + 24 + 3, 0x00);
    const auto topBlock = top.block();
    EXPECT_EQ (readerOf (topBlock).dataSize(), 4 * 0x8000 + 4);
    EXPECT_LT (readerOf (topBlock).dataWordCount(), 0);
}

TEST (VirtualParameterTable, TablesOutsideTheProgramReadAsZero)
{
    // Negative layer count: no table at all.
    Program negative (0);
    negative.table (entriesWithLengths ({ 10, 3 }), {});
    // 0x90 read as a signed byte is negative.
    negative.set (60, 0x90);
    const auto block = negative.block();
    const auto reader = readerOf (block);
    EXPECT_FALSE (reader.hasTable());
    EXPECT_EQ (reader.headerSize(), 4);
    // A relative read gives 0 here, -250 included.
    EXPECT_EQ (reader.byteAt (-250), 0);
    EXPECT_EQ (reader.entryDescription (0), "");

    // Layer count beyond the bytes, and a truncated table: everything past the end is 0.
    Program beyond (0);
    // 100 layers put the table far past this record's end, so headerSize and dataSize both fall to
    // their minimum of 4.
    beyond.set (60, 100);
    const auto beyondBlock = beyond.block();
    EXPECT_EQ (readerOf (beyondBlock).headerSize(), 4);
    EXPECT_EQ (readerOf (beyondBlock).dataSize(), 4);

    auto cut = Program (0).table (entriesWithLengths ({ 200, 200 }), {}).block();
    // The cut keeps the 4-byte lead, entry 0's 8 bytes and 50 of its 200 description bytes.
    cut.setSize (250 + 4 + 8 + 50);
    const auto cutReader = readerOf (cut);
    EXPECT_EQ (cutReader.headerSize(), 4 + 208 + 8); // the second length byte lies beyond: 0
    // The 150 missing description bytes read as zeros, which are skipped.
    EXPECT_EQ (cutReader.entryDescription (0), juce::String::repeatedString ("a", 50));
    // headerBytes returns the full walked size, zero-filled past the record's end, not just the 62
    // bytes present.
    EXPECT_EQ (cutReader.headerBytes().getSize(), 220u);
}

TEST (VirtualParameterTable, TransferFormCarriesTheLength)
{
    const auto program = Program (0).table (entriesWithLengths ({ 10, 3 }), {}).block();
    const auto header = readerOf (program).headerBytes();
    // The transfer form is a 4-byte big-endian length, 33 here, followed by the header bytes
    // unchanged.
    const auto form = vptTransferForm (header);
    ASSERT_EQ (form.getSize(), 37u);
    const std::uint8_t lead[] = { 0, 0, 0, 33 };
    EXPECT_EQ (std::memcmp (form.getData(), lead, 4), 0);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (form.getData()) + 4, static_cast<const char*> (program.getData()) + 250, 33), 0);

    // A 0xFFFF-byte header is still accepted and gets its 4-byte lead.
    EXPECT_EQ (vptTransferForm (juce::MemoryBlock (0xFFFF, true)).getSize(), 0xFFFFu + 4);
    // 255 entries of 255 description bytes make 67069 bytes: refused, never a wrapped length.
    std::vector<NameEntry> many (255, NameEntry { 1, 0, std::string (255, 'x') });
    const auto huge = Program (0).table (many, {}).block();
    EXPECT_EQ (readerOf (huge).headerSize(), 4 + 255 * 263);
    EXPECT_EQ (vptTransferForm (readerOf (huge).headerBytes()).getSize(), 0u);
}

TEST (VirtualParameterTable, DescriptionsAreEncodedAndSplicedIn)
{
    struct Case { juce::String text; std::vector<std::uint8_t> bytes; };
    // Characters outside a kept range become spaces: tab, 19, 160 and 0xE9 turn into 32, while 20
    // and 159 pass, so as far as these rows show the range ends at 20 and 159.
    const Case cases[] = {
        { "Warm", { 'W', 'a', 'r', 'm' } },
        { juce::String ("a\tb") + juce::String::charToString (0xE9), { 'a', 32, 'b', 32 } },
        { juce::String::charToString (20) + juce::String::charToString (19) + juce::String::charToString (159)
              + juce::String::charToString (160), { 20, 32, 159, 32 } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        const auto encoded = encodeVptDescription (c.text);
        EXPECT_EQ (std::vector<std::uint8_t> ((const std::uint8_t*) encoded.getData(),
                                              (const std::uint8_t*) encoded.getData() + encoded.getSize()),
                   c.bytes) << c.text;
    }
    // Longer text is cut to 128 bytes.
    EXPECT_EQ (encodeVptDescription (juce::String::repeatedString ("z", 200)).getSize(), 128u);

    const std::vector<DataEntry> data = { { 1, 1, 2, 3 }, { 1, 2, 2, 3 }, { 1, 3, 2, 3 }, { 1, 4, 2, 3 } };
    auto program = Program (1).table (entriesWithLengths ({ 10, 3, 4 }), data).block();
    const int t = 250 + 318;
    const auto before = program;
    // Entry 1's 3-byte description gives way to 128 bytes, so entry 2 and the data block after it
    // move 125 bytes on.
    ASSERT_TRUE (replaceVptEntryDescription (program, t, 1, juce::String::repeatedString ("q", 200)));
    const auto reader = readerOf (program);
    EXPECT_EQ (reader.entryLength (1), 128);
    EXPECT_EQ (reader.entryDescription (1), juce::String::repeatedString ("q", 128));
    EXPECT_EQ (reader.entryDescription (2), "aaaa");
    // That is 4 for the lead, 18 for entry 0, 136 for the new entry 1 and 12 for entry 2.
    EXPECT_EQ (reader.headerSize(), 4 + 18 + 136 + 12);
    EXPECT_EQ (program.getSize(), before.getSize() + 125);
    EXPECT_EQ (reader.dataWordCount(), 4); // the data block moved with the header

    // No entry 3, an absent header or no table: nothing changes.
    auto unchanged = program;
    // Only entries 0 to 2 exist, so index 3 is refused; -1 is the position vptTablePosition gives
    // for no table.
    EXPECT_FALSE (replaceVptEntryDescription (unchanged, t, 3, "x"));
    EXPECT_FALSE (replaceVptEntryDescription (unchanged, -1, 0, "x"));
    EXPECT_EQ (unchanged, program);
}

TEST (VirtualParameterTable, SplicingATruncatedProgramStaysInsideIt)
{
    auto program = Program (0).table (entriesWithLengths ({ 40, 40 }), {}).block();
    // Cut inside entry 1's description: the old bytes that exist are replaced, no more.
    program.setSize (250 + 4 + 48 + 8 + 10);
    // Only the 10 description bytes present are replaced by the 3 new ones, so the record shrinks
    // by 7.
    ASSERT_TRUE (replaceVptEntryDescription (program, 250, 1, "New"));
    EXPECT_EQ (program.getSize(), (size_t) 250 + 4 + 48 + 8 + 3);
    EXPECT_EQ (readerOf (program).entryDescription (1), "New");

    // Cut inside entry 1's own eight bytes: its length word lies outside; nothing happens.
    auto shorter = Program (0).table (entriesWithLengths ({ 40, 40 }), {}).block();
    shorter.setSize (250 + 4 + 48 + 5);
    const auto copy = shorter;
    EXPECT_FALSE (replaceVptEntryDescription (shorter, 250, 1, "New"));
    EXPECT_EQ (shorter, copy);

    juce::MemoryBlock block ("abcdef", 6);
    // spliceBytes replaces up to the given count of bytes from the offset, stopping at the block's
    // end: 10 from offset 4 removes only "ef".
    spliceBytes (block, juce::MemoryBlock ("XY", 2), 4, 10);
    EXPECT_EQ (block.toString(), "abcdXY");
    // An offset past the end changes nothing, while one equal to the size appends.
    spliceBytes (block, juce::MemoryBlock ("Z", 1), 7, 0);
    EXPECT_EQ (block.toString(), "abcdXY");
    spliceBytes (block, juce::MemoryBlock ("Z", 1), 6, 0);
    EXPECT_EQ (block.toString(), "abcdXYZ");
}
