/*
 * Tests the arrangement library: its ten-digit base-128 lengths, the layout of an entry (a
 * 300-byte name block followed by the state chunk) and the file it writes. That file is a count
 * followed by a length and the bytes of each entry. Libraries are round-tripped through serialize
 * and readLibraryData, and short or garbled files are fed in to check that entries are padded,
 * left empty or kept. Selection, rename, delete and the built-in library are checked against the
 * row list.
 */
#include "library/ArrangementFileFormat.h"
#include "library/ArrangementLibrary.h"
#include <gtest/gtest.h>
#include <chrono>

namespace
{
const juce::uint8* bytesOf (const juce::MemoryBlock& b) { return static_cast<const juce::uint8*> (b.getData()); }

// Copies count bytes starting at from as ints, for comparison with int vector literals; callers
// keep the range inside the block.
std::vector<int> bytesAt (const juce::MemoryBlock& b, size_t from, size_t count)
{
    std::vector<int> v;
    for (size_t i = from; i < from + count; ++i)
        v.push_back (bytesOf (b)[i]);
    return v;
}

// A state blob that tells its entry apart: 329 bytes counting up from seed.
juce::MemoryBlock blob (int seed, size_t size = 329)
{
    // Byte i is seed + i cut to 8 bits, so blobs whose seeds differ by less than 256 differ at
    // every position.
    juce::MemoryBlock b (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<juce::uint8*> (b.getData())[i] = (juce::uint8) (seed + (int) i);
    return b;
}

// Writes value as ten base-128 digits, lowest first, seven bits each. For example, 629 = 4 * 128 +
// 117 gives 117, 4 and eight zeros.
juce::MemoryBlock number (juce::uint64 value)
{
    juce::MemoryBlock n (10, true);
    for (int k = 0; k < 10; ++k)
        static_cast<juce::uint8*> (n.getData())[k] = (juce::uint8) ((value >> (7 * k)) & 127);
    return n;
}

juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock all;
    for (const auto& p : parts)
        all.append (p.getData(), p.getSize());
    return all;
}

// A library read back from the bytes another one wrote.
std::unique_ptr<ArrangementLibrary> readBack (const juce::MemoryBlock& file)
{
    auto library = std::make_unique<ArrangementLibrary>();
    library->readLibraryData (file);
    return library;
}

// Reads a channel's big-endian program word. The chunk starts with 29 bytes of identifier text and
// a 24-byte name, so channel 0 sits at bytes 53 and 54 and channel 15 at bytes 83 and 84.
int programOf (const juce::MemoryBlock& chunk, int channel)
{
    return (bytesOf (chunk)[29 + 24 + 2 * channel] << 8) | bytesOf (chunk)[29 + 25 + 2 * channel];
}
} // namespace

TEST (ArrangementLibrary, NumbersAreTenDigitsOfBase128)
{
    struct Case { juce::int64 value; std::vector<int> digits; };
    // 20000 = 1 * 16384 + 28 * 128 + 32. The value 2^31 - 1 fills four digits with 127 and leaves
    // 7 for the fifth.
    const Case cases[] = {
        { 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 629, { 117, 4, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 20000, { 32, 28, 1, 0, 0, 0, 0, 0, 0, 0 } },
        { 2147483647, { 127, 127, 127, 127, 7, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto encoded = ArrangementLibrary::encodeLength (c.value);
        EXPECT_EQ (bytesAt (encoded, 0, 10), c.digits) << c.value;
        EXPECT_EQ (ArrangementLibrary::decodeLength (encoded, 0), c.value);
    }

    // Not wholly inside: 0. A digit above 127 or a value of 2^63 or more: invalid.
    EXPECT_EQ (ArrangementLibrary::decodeLength (number (629), 1), 0);
    // From offset 1 or 11 fewer than ten bytes remain, so both read as 0.
    EXPECT_EQ (ArrangementLibrary::decodeLength (number (629), 11), 0);
    auto badDigit = number (629);
    static_cast<juce::uint8*> (badDigit.getData())[3] = 200;
    EXPECT_EQ (ArrangementLibrary::decodeLength (badDigit, 0), -1);
    auto topDigit = number (0);
    static_cast<juce::uint8*> (topDigit.getData())[9] = 1;
    // A 1 in the tenth digit stands for 2^63, one past the largest signed 64-bit value.
    EXPECT_EQ (ArrangementLibrary::decodeLength (topDigit, 0), -1);
}

TEST (ArrangementLibrary, ThreeEntriesRoundTripThroughTheirFile)
{
    ArrangementLibrary library;
    library.addEntry ("Strings", blob (1));
    library.addEntry ("Meat", blob (2));
    library.addEntry ("Slow Pads", blob (3));
    EXPECT_TRUE (library.isModified());
    EXPECT_EQ (library.rows().getRowCount(), 3);

    // Each entry is 300 + 329 = 629 bytes behind a ten-byte length, so three entries give 10 + 3 *
    // 639 = 1927. The first twelve bytes are the count 3 and the first length's digits 117, 4.
    const auto file = library.serialize();
    ASSERT_EQ (file.getSize(), 1927u);
    EXPECT_EQ (bytesAt (file, 0, 12), (std::vector<int> { 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 117, 4 }));

    const auto back = readBack (file);
    ASSERT_EQ (back->getNumEntries(), 3);
    // Reading a file leaves the library unmodified, unlike addEntry.
    EXPECT_FALSE (back->isModified());
    EXPECT_EQ (back->rows().getRowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (back->getEntry (i), library.getEntry (i));
    EXPECT_EQ (ArrangementEntry::getName (back->getEntry (1)), "Meat");
    EXPECT_EQ (ArrangementEntry::getChunk (back->getEntry (2)), blob (3));
}

TEST (ArrangementLibrary, LongEntriesRoundTrip)
{
    ArrangementLibrary library;
    // A 19700-byte chunk plus the 300-byte name block makes a 20000-byte entry, whose length needs
    // three digits.
    library.addEntry ("Big", blob (7, 20000 - 300));
    const auto back = readBack (library.serialize());
    ASSERT_EQ (back->getNumEntries(), 1);
    EXPECT_EQ (back->getEntry (0).getSize(), 20000u);
    EXPECT_EQ (back->getEntry (0), library.getEntry (0));
}

TEST (ArrangementLibrary, NamesKeepTheirLowBytesAndReadBackPrintable)
{
    struct Case { juce::String name; juce::String readBack; };
    const Case cases[] = {
        { "Meat" + juce::String::repeatedString (" ", 20), "Meat" },
        { juce::String::repeatedString ("abc", 100), juce::String::repeatedString ("abc", 100).substring (0, 256) },
        { juce::String (juce::CharPointer_UTF8 ("\xc5\x81" "ow")), "Aow" },         // U+0141 keeps 0x41
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Bar")), "Caf Bar" },   // 0xE9 dropped on reading
        { juce::String ("Tab\tbed\rX"), "TabbedX" },                                  // bytes 0-13 dropped
        { "", "" },
    };
    for (const auto& c : cases)
    {
        // The name uses at most bytes 0-255 of the 300-byte block, and bytes 256-299 stay zero.
        const auto entry = ArrangementEntry::build (c.name, blob (0));
        ASSERT_EQ (entry.getSize(), 629u);
        EXPECT_EQ (bytesAt (entry, 256, 44), std::vector<int> (44, 0));
        EXPECT_EQ (ArrangementEntry::getName (entry), c.readBack) << c.name;
    }
    // Even with an empty chunk, a 300-character name reads back cut to 256.
    const auto longName = ArrangementEntry::build (juce::String::repeatedString ("x", 300), {});
    EXPECT_EQ (ArrangementEntry::getName (longName).length(), 256);

    // Renaming rewrites bytes 0-255 only; an entry shorter than its name block is left alone.
    auto entry = ArrangementEntry::build ("A long first name", blob (5));
    ArrangementEntry::setName (entry, "Short");
    EXPECT_EQ (ArrangementEntry::getName (entry), "Short");
    // Bytes 5 to 16 held the rest of the old name; they are zeroed so no tail of it remains.
    EXPECT_EQ (bytesAt (entry, 5, 12), std::vector<int> (12, 0));
    EXPECT_EQ (ArrangementEntry::getChunk (entry), blob (5));
    // At 299 bytes the entry can't hold the whole name block, so setName leaves it unchanged and
    // the name reads empty. A 300-byte entry has no chunk.
    juce::MemoryBlock shortEntry (299, true);
    ArrangementEntry::setName (shortEntry, "Name");
    EXPECT_EQ (shortEntry, juce::MemoryBlock (299, true));
    EXPECT_EQ (ArrangementEntry::getName (shortEntry), "");
    EXPECT_TRUE (ArrangementEntry::getChunk (juce::MemoryBlock (300, true)).isEmpty());
}

TEST (ArrangementLibrary, AnEmptyEntryComesBackLastWithTheSameCount)
{
    ArrangementLibrary library;
    library.addEntry ("First", blob (1));
    library.addEntry ("Third", blob (3));
    // An empty entry in the middle, as a damaged file can leave one.
    library.readLibraryData (concat ({ number (3), number (629), library.getEntry (0), number (0), number (629), library.getEntry (1) }));
    // The file held count 3, entry 0, a zero length and then entry 1, so the middle entry reads
    // back empty.
    ASSERT_EQ (library.getNumEntries(), 3);
    EXPECT_TRUE (library.getEntry (1).isEmpty());

    const auto file = library.serialize();
    // The empty entry writes no length or bytes, so only two 639-byte records follow a count that
    // stays 3. On reading, the record missing at the end comes back as an empty third entry,
    // moving it from the middle to the end.
    EXPECT_EQ (file.getSize(), 10u + 2 * 639);
    const auto back = readBack (file);
    ASSERT_EQ (back->getNumEntries(), 3);
    EXPECT_EQ (ArrangementEntry::getName (back->getEntry (0)), "First");
    EXPECT_EQ (ArrangementEntry::getName (back->getEntry (1)), "Third");
    EXPECT_TRUE (back->getEntry (2).isEmpty());
}

TEST (ArrangementLibrary, ShortOrCountlessFilesLeaveTheEntries)
{
    // The three files are a count of 1 with a single byte after it, a count of 0 followed by one
    // length, and no bytes at all.
    for (const auto& file : { concat ({ number (1), juce::MemoryBlock (1, true) }), concat ({ number (0), number (629) }),
                              juce::MemoryBlock() })
    {
        ArrangementLibrary library;
        library.addEntry ("Kept", blob (1));
        library.addEntry ("Also kept", blob (2));
        library.rows().setSize (300, 340);
        library.rows().selectRow (1);
        // Each read keeps both entries, clears the modified flag and the row selection, while
        // getSelectedEntry still returns 1.
        library.readLibraryData (file);
        EXPECT_EQ (library.getNumEntries(), 2);
        EXPECT_FALSE (library.isModified());
        EXPECT_EQ (library.rows().getSelectedRow(), -1);
        EXPECT_EQ (library.getSelectedEntry(), 1);   // the entry of the last click stays
    }
}

TEST (ArrangementLibrary, LengthsBeyondTheEndPadOrEmpty)
{
    // A length past the end: the entry is padded with zeros.
    const auto padded = readBack (concat ({ number (1), number (629), blob (9, 400) }));
    ASSERT_EQ (padded->getNumEntries(), 1);
    const auto& entry = padded->getEntry (0);
    // The claimed 629 bytes win over the 400 present, so the entry has its full length with zeros
    // after byte 400.
    ASSERT_EQ (entry.getSize(), 629u);
    EXPECT_EQ (juce::MemoryBlock (entry.getData(), 400), blob (9, 400));
    EXPECT_EQ (bytesAt (entry, 400, 229), std::vector<int> (229, 0));

    // A length field past the end: the entries from there on are empty.
    const auto cut = readBack (concat ({ number (3), number (20), blob (1, 20), juce::MemoryBlock (number (5).getData(), 6) }));
    // Only six of the second length's ten digits are present, so entries 1 and 2 stay empty while
    // the count of 3 is kept.
    ASSERT_EQ (cut->getNumEntries(), 3);
    EXPECT_EQ (cut->getEntry (0), blob (1, 20));
    EXPECT_TRUE (cut->getEntry (1).isEmpty());
    EXPECT_TRUE (cut->getEntry (2).isEmpty());
}

TEST (ArrangementLibrary, GarbledCountsAndLengthsStayBounded)
{
    // 1 MiB of a file whose count and lengths claim up to 2^62 bytes and entries.
    const size_t size = 1 << 20;
    juce::MemoryBlock file (size);
    juce::Random (7).fillBitsRandomly (file.getData(), size);
    auto* bytes = static_cast<juce::uint8*> (file.getData());
    // Clearing the top bit of every byte keeps all digits valid, so the reader parses the random
    // data as counts and lengths rather than rejecting it.
    for (size_t i = 0; i < size; ++i)
        bytes[i] &= 127;
    struct Case { juce::uint64 count, firstLength; };
    const Case cases[] = {
        { (juce::uint64) 1 << 62, (juce::uint64) 1 << 62 },
        { (juce::uint64) 1 << 62, size * 3 },
        { 1000000000, 1 },
        { 5, size * 2 - 30 },      // padding up to the file's own size is still taken
    };
    for (const auto& c : cases)
    {
        // The count and first length overwrite the first two ten-digit fields; a value of 2^62
        // sets digit 8 to 64.
        file.copyFrom (number (c.count).getData(), 0, 10);
        file.copyFrom (number (c.firstLength).getData(), 10, 10);
        const auto start = std::chrono::steady_clock::now();
        const auto library = readBack (file);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Each entry needs at least a ten-byte length field, so this file can't yield more than
        // size / 10 entries. The size checks and the two-second limit bound what the claimed
        // values may allocate and how long reading may take.
        EXPECT_LE ((size_t) library->getNumEntries(), size / 10);
        size_t total = 0;
        for (int i = 0; i < library->getNumEntries(); ++i)
        {
            EXPECT_LE (library->getEntry (i).getSize(), 2 * size);
            total += library->getEntry (i).getSize();
        }
        EXPECT_LE (total, 3 * size);
        EXPECT_LT (elapsed, std::chrono::seconds (2));
    }

    // Digits above 127 make the count no count at all.
    bytes[0] = 0xff;
    ArrangementLibrary library;
    library.addEntry ("Kept", blob (1));
    library.readLibraryData (file);
    // The invalid count leaves the one added entry in place.
    EXPECT_EQ (library.getNumEntries(), 1);
}

TEST (ArrangementLibrary, EmptyLibraryHasNoFileBytes)
{
    ArrangementLibrary library;
    // With no entries, not even a count is written.
    EXPECT_TRUE (library.serialize().isEmpty());
    library.addEntry ("One", blob (1));
    library.clearEntries();
    EXPECT_TRUE (library.serialize().isEmpty());
}

TEST (ArrangementLibrary, DeletingTheLastEntryLeavesTheSelectionPastTheEnd)
{
    ArrangementLibrary library;
    for (const char* name : { "A", "B", "C" })
        library.addEntry (name, blob (1));
    // The rows are rebuilt and the modified flag cleared first, so the flag checked after the
    // delete comes from deleteSelected alone.
    library.rebuildRows();
    library.setModified (false);
    library.rows().setSize (300, 340);
    library.rows().selectRow (2);

    library.deleteSelected();
    EXPECT_TRUE (library.isModified());
    ASSERT_EQ (library.getNumEntries(), 2);
    // Deleting the last row leaves the selected index at 2, which now equals the entry count.
    // Nothing counts as selected, so a rename fails.
    EXPECT_EQ (library.getSelectedEntry(), 2);
    EXPECT_FALSE (library.hasSelectedEntry());
    EXPECT_FALSE (library.renameSelected ("X"));

    library.setModified (false);
    // With no valid selection, a second delete removes nothing and leaves the flag clear.
    library.deleteSelected();
    EXPECT_EQ (library.getNumEntries(), 2);
    EXPECT_FALSE (library.isModified());

    // A rename needs a name and a selected entry.
    library.rows().selectRow (0);
    EXPECT_FALSE (library.renameSelected (""));
    EXPECT_FALSE (library.isModified());
    EXPECT_TRUE (library.renameSelected ("Renamed"));
    EXPECT_TRUE (library.isModified());
    EXPECT_EQ (ArrangementEntry::getName (library.getEntry (0)), "Renamed");
}

TEST (ArrangementLibrary, BuiltInLibraryHoldsTheFiveStarterArrangements)
{
    const auto file = ArrangementLibrary::builtInLibrary();
    // 3205 = 10 + 5 * 639, that is five 629-byte entries, each behind its ten-digit length.
    ASSERT_EQ (file.getSize(), 3205u);

    ArrangementLibrary library;
    library.addEntry ("Replaced", blob (1));
    // Loading replaces the added entry and leaves the library unmodified.
    library.loadBuiltInLibrary();
    EXPECT_FALSE (library.isModified());
    ASSERT_EQ (library.getNumEntries(), 5);
    EXPECT_EQ (library.rows().getRowCount(), 5);
    // Row 4 maps to entry 4, so the rows follow entry order.
    EXPECT_EQ (library.rows().itemAt (4), 4);
    // Serializing gives back exactly the built-in bytes.
    EXPECT_EQ (library.serialize(), file);

    struct Case { const char* name; int programs[16]; };
    const Case cases[] = {
        { "Starters", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { "Potatoes", { 148, 48, 1235, 1175, 130, 19, 108, 116, 145, 110, 253, 1513, 771, 1555, 33, 189 } },
        { "Meat", { 30, 739, 1951, 175, 397, 610, 515, 1077, 128, 706, 4, 277, 101, 777, 988, 115 } },
        { "Synths", { 3, 528, 756, 777, 835, 926, 1082, 1319, 1322, 1435, 1430, 1501, 1616, 1651, 1658, 606 } },
        { "Slow Pads", { 1, 10, 287, 1247, 1268, 1275, 1749, 412, 580, 623, 651, 1243, 1276, 1748, 1280, 606 } },
    };
    for (int e = 0; e < 5; ++e)
    {
        const auto& entry = library.getEntry (e);
        ASSERT_EQ (entry.getSize(), 629u);
        EXPECT_EQ (ArrangementEntry::getName (entry), cases[e].name);
        const auto chunk = ArrangementEntry::getChunk (entry);
        EXPECT_EQ (juce::String (static_cast<const char*> (chunk.getData()), 29), "T73xxPluginSettingsVersion100");
        // All five chunks carry the name Starters padded to 24, whatever the entry's own name.
        EXPECT_EQ (juce::String (static_cast<const char*> (chunk.getData()) + 29, 24), "Starters                ");
        // Channels 1 to 16 each have a two-byte program number. The eleven bytes checked next
        // start at 29 + 24 + 32 = 85, just after them.
        for (int ch = 0; ch < 16; ++ch)
            EXPECT_EQ (programOf (chunk, ch), cases[e].programs[ch]) << cases[e].name << " channel " << ch + 1;
        // Global values 2304 (a word) and 2305 (the playing mode) are 1, the rest 0.
        EXPECT_EQ (bytesAt (chunk, 29 + 56, 11), (std::vector<int> { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 }));
    }
}
