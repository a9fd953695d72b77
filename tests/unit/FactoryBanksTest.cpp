/*
 * Checks the generated factory banks for three record types by indexing each once into an
 * ObjectBankStore and walking every record's bytes. RecordReader gives bounds-checked big-endian
 * reads. walkNameSection and walkChain follow the variable-length name sections and chain effect
 * lists. The tests use them to confirm record counts, names and categories, that each program's
 * chains and parameter table resolve, and that chains and multis end exactly at their record's
 * last byte. A read past a record's end fails the test and yields 0 instead of reading outside it.
 */
#include "model/RN7Class.h"
#include "resources/FactoryBanks.h"
#include "support/BankBuilder.h"
#include "support/TestSupport.h"
#include <numeric>
#include <set>

namespace
{
// The three generated banks, indexed once for the whole file.
struct FactoryStores
{
    // Each bank is indexed from the bytes factoryBankData returns for its type, with its own last
    // value.
    FactoryStores()
    {
        struct Load { ObjectBankStore* store; int type, last; };
        for (const auto& load : { Load { &programs, 138, 8191 }, Load { &multis, 155, 8191 }, Load { &chains, 156, 8192 } })
        {
            const auto bank = factoryBankData (load.type);
            load.store->indexBank (load.type, bank.data, bank.size, load.last);
        }
    }
    ObjectBankStore programs, multis, chains;
};

const FactoryStores& factory()
{
    // A function-local static is built on first use, with thread-safe initialisation in C++, so
    // every test shares one indexed copy of the banks.
    static FactoryStores stores;
    return stores;
}

std::vector<int> toVector (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

// Bytes of a record with big-endian readers that fail the test when they leave the record.
struct RecordReader
{
    explicit RecordReader (juce::MemoryBlock b) : bytes (std::move (b)) {}
    // True when count bytes starting at at lie inside the record; at 10 with count 2 needs a size
    // of at least 12.
    bool inside (size_t at, size_t count = 1) const { return at + count <= bytes.getSize(); }
    int u8 (size_t at) const
    {
        EXPECT_TRUE (inside (at)) << "byte " << at << " of " << bytes.getSize();
        // An out-of-range read fails the test and yields 0, so the walk goes on without reading
        // past the record.
        return inside (at) ? (juce::uint8) bytes[at] : 0;
    }
    // Reinterprets the byte as signed, so 0xFF reads as -1.
    int s8 (size_t at) const { return (juce::int8) u8 (at); }
    // Big-endian: bytes 0x01 0x2C give 300.
    int u16 (size_t at) const { return u8 (at) * 256 + u8 (at + 1); }
    juce::uint32 u32 (size_t at) const { return ((juce::uint32) u16 (at) << 16) | (juce::uint32) u16 (at + 2); }
    size_t size() const { return bytes.getSize(); }
    juce::MemoryBlock bytes;
};

size_t countOccurrences (const FactoryBankView& bank, const std::string& word)
{
    // Searching again from at + 1 also counts overlapping matches.
    const std::string text (reinterpret_cast<const char*> (bank.data), bank.size);
    size_t count = 0;
    for (auto at = text.find (word); at != std::string::npos; at = text.find (word, at + 1))
        ++count;
    return count;
}

// Name section (identifier entries) at `at`; returns its end, collects its identifiers.
size_t walkNameSection (const RecordReader& r, size_t at, std::set<int>* identifiers, bool descriptions)
{
    // The entry count is at at + 2 and entries start at at + 4. Each entry has an identifier at
    // +2, a text length at +6 and the text from +8, so it spans 8 + length bytes. For example,
    // lengths 5 and 3 end the section at at + 28.
    const int count = r.u16 (at + 2);
    size_t p = at + 4;
    for (int i = 0; i < count; ++i)
    {
        const int length = r.u16 (p + 6);
        if (identifiers != nullptr)
            identifiers->insert (r.u16 (p + 2));
        EXPECT_GE (r.s8 (p + 8), 15) << "a name starts with a printable byte";
        // Description texts may not exceed 128 bytes, and every text byte must lie in 32 to 126.
        EXPECT_TRUE (! descriptions || length <= 128);
        for (int k = 0; k < length; ++k)
            EXPECT_TRUE (r.u8 (p + 8 + (size_t) k) >= 32 && r.u8 (p + 8 + (size_t) k) < 127);
        p += 8 + (size_t) length;
    }
    return p;
}

// The chain header position; the effect list and name block behind it.
struct ChainWalk
{
    // Stays -1 when no header is found, leaving algorithms empty and end at 0.
    int header = -1;
    std::vector<int> algorithms;
    std::set<int> identifiers;
    size_t end = 0;
};

ChainWalk walkChain (const RecordReader& r)
{
    ChainWalk walk;
    // The header is the first byte from offset 20 to 59 that equals 20 and follows two zero bytes.
    for (size_t h = 20; h <= 59 && walk.header < 0; ++h)
        if (r.u8 (h) == 20 && r.u8 (h - 1) == 0 && r.u8 (h - 2) == 0)
            walk.header = (int) h;
    if (walk.header < 0)
        return walk;
    // The signed effect count sits 349 bytes past the header, and the list starts right after it.
    // Each effect takes 8 bytes plus two per count stored at its +6, so a count of 3 means 14
    // bytes.
    const int count = r.s8 ((size_t) walk.header + 349);
    size_t p = (size_t) walk.header + 350;
    for (int i = 0; i < count; ++i)
    {
        walk.algorithms.push_back (r.u16 (p));
        p += 8 + 2 * (size_t) r.u16 (p + 6);
    }
    // The name block follows the last effect; its identifiers are what a program's parameter
    // entries may refer to.
    walk.end = walkNameSection (r, p, &walk.identifiers, false);
    EXPECT_GE (walk.end - p, 20u) << "a name block the control tables can parse";
    return walk;
}
} // namespace

TEST (FactoryBanks, IndexToTheStatedCounts)
{
    const auto& f = factory();
    for (int type : { 138, 155, 156 })
    {
        const auto bank = factoryBankData (type);
        const auto& format = *TaggedBankFormat::forType (type);
        // Every record opens with the format's start word, so 8192 occurrences means 8192 records;
        // the bank also begins with the 10-byte bank tag and ends with the 10-byte closing tag.
        EXPECT_EQ (countOccurrences (bank, format.startWord), 8192u) << type;
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bank.data), 10), format.bankTag);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bank.data) + bank.size - 10, 10), format.closingTag().toStdString());
    }

    std::vector<int> oneTo2047 (2047);
    std::iota (oneTo2047.begin(), oneTo2047.end(), 1);
    // The (4, 0) query lists exactly records 1 to 2047, while (0, 0) lists 8192 numbers, and
    // record 8192 is not present.
    EXPECT_EQ (toVector (f.programs.listRecordNumbers (4, 0)), oneTo2047);
    EXPECT_EQ (f.programs.listRecordNumbers (0, 0).size(), 8192);
    EXPECT_FALSE (f.programs.isRecordPresent (8192));

    const auto multis = toVector (f.multis.listRecordNumbers (4, 0));
    EXPECT_EQ (multis.size(), 591u);
    EXPECT_EQ (multis.front(), 1);
    EXPECT_LT (multis.back(), 2048);

    EXPECT_EQ (f.chains.listRecordNumbers (4, 0).size(), 2860);
    // The (1, 0) and (1, 1) queries split the chains 2837 + 23, which adds up to the 2860 listed
    // by (4, 0).
    EXPECT_EQ (f.chains.listRecordNumbers (1, 0).size(), 2837);
    EXPECT_EQ (f.chains.listRecordNumbers (1, 1).size(), 23);
    EXPECT_FALSE (f.chains.isRecordPresent (8192));
}

TEST (FactoryBanks, ProgramOneIsABlankPaddedFactoryProgram)
{
    const auto& programs = factory().programs;
    // Names are space-padded to 20 characters, and the record carries RN7 at offset 20.
    EXPECT_EQ (programs.getRecordName (1), "Concert Grand       ");
    const auto record = programs.getRecord (1);
    EXPECT_EQ (std::string (static_cast<const char*> (record.getData()) + 20, 3), "RN7");
    EXPECT_EQ (programs.getCategoryText (1), "PIANO");
}

TEST (FactoryBanks, EveryProgramWalksEndToEnd)
{
    const auto& f = factory();
    std::set<std::string> names;
    std::set<std::pair<int, int>> categories;

    for (int n = 1; n <= 2047; ++n)
    {
        SCOPED_TRACE (n);
        const RecordReader r (f.programs.getRecord (n));
        const auto name = f.programs.getRecordName (n);
        ASSERT_EQ (name.length(), 20);
        // Uniqueness is checked on the name with trailing spaces removed.
        EXPECT_TRUE (names.insert (name.trimEnd().toStdString()).second) << "names are unique";
        // Bytes 20 to 22, compared as one 24-bit number, must spell RN7.
        EXPECT_EQ (r.u8 (20) * 65536 + r.u8 (21) * 256 + r.u8 (22), 'R' * 65536 + 'N' * 256 + '7');

        const int category = r.s8 (30), subType = r.s8 (31);
        ASSERT_TRUE (category >= 1 && category <= 14);
        EXPECT_TRUE (subType == 0 || subCategoryName (category, subType).isNotEmpty());
        categories.insert ({ category, subType });

        // Insert, AUX 1 and AUX 2 chains exist.
        std::set<int> chainIds;
        // Chain numbers are big-endian at offsets 109, 121 and 133; the identifiers named in these
        // chains count as named for the parameter table below.
        for (size_t at : { 109u, 121u, 133u })
        {
            const int chain = r.u16 (at);
            ASSERT_TRUE (f.chains.isRecordPresent (chain)) << chain;
            const auto walk = walkChain (RecordReader (f.chains.getRecord (chain)));
            chainIds.insert (walk.identifiers.begin(), walk.identifiers.end());
        }

        // Layers, then the virtual parameter table: header with the description, data block.
        const int layers = r.s8 (60);
        ASSERT_TRUE (layers >= 1 && layers <= 8);
        // Each layer takes 318 bytes after a 250-byte lead, so two layers put the table at 886.
        const size_t table = 250 + 318 * (size_t) layers;
        std::set<int> headerIds;
        const size_t data = walkNameSection (r, table, &headerIds, true);
        EXPECT_GE (data - table, 20u);
        EXPECT_EQ (headerIds.count (128), 1u);

        const int entries = r.u16 (data + 2);
        EXPECT_GE (4 + 4 * entries, 20);
        // Entries are 4 bytes each from data + 4, and the count at data + 2 must make them end
        // exactly at the record's end; the check above requires at least four entries.
        EXPECT_EQ (data + 4 + 4 * (size_t) entries, r.size()) << "the table ends the record";
        for (int i = 0; i < entries; ++i)
        {
            const size_t e = data + 4 + 4 * (size_t) i;
            const int subSystem = r.s8 (e), uniqueId = r.s8 (e + 1);
            EXPECT_TRUE (subSystem >= 0 && subSystem <= 12);
            // Each entry's id byte must be named in the table header or in one of the three
            // chains.
            EXPECT_TRUE (headerIds.count (uniqueId) != 0 || chainIds.count (uniqueId) != 0) << "entry " << i << " is named";
            EXPECT_GE (r.s8 (e + 3), 0);
        }
    }
    // Across the 2047 programs, 25 distinct category and sub-category pairs must appear.
    EXPECT_EQ (categories.size(), 8u + 3 + 3 + 3 + 4 + 2 + 2);   // every category and sub-category
}

TEST (FactoryBanks, EveryChainWalksAndEveryFxCategoryHasChains)
{
    const auto& f = factory();
    for (int n : toVector (f.chains.listRecordNumbers (4, 0)))
    {
        SCOPED_TRACE (n);
        const RecordReader r (f.chains.getRecord (n));
        const auto walk = walkChain (r);
        ASSERT_GE (walk.header, 20);
        // Every chain needs a found header, 1 to 15 effects with ids up to 1500, and a name block
        // that reaches the record's end.
        EXPECT_TRUE (walk.algorithms.size() >= 1 && walk.algorithms.size() <= 15);
        for (int id : walk.algorithms)
            EXPECT_TRUE (id >= 0 && id <= 1500);
        EXPECT_EQ (walk.end, r.size()) << "the name block ends the record";
    }
    // Each listed effect type must have at least one chain under the (2, type) query.
    for (int type : { 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17 })
        EXPECT_FALSE (f.chains.listRecordNumbers (2, type).isEmpty()) << fxTypeName (type);
}

TEST (FactoryBanks, EveryMultiWalksZoneByZone)
{
    const auto& f = factory();
    for (int n : toVector (f.multis.listRecordNumbers (4, 0)))
    {
        SCOPED_TRACE (n);
        const RecordReader r (f.multis.getRecord (n));
        EXPECT_EQ (r.u8 (20) * 65536 + r.u8 (21) * 256 + r.u8 (22), 'R' * 65536 + 'N' * 256 + '7');
        // The zone count byte at 67 allows 1 to 16 zones; the first zone starts at 462, and each
        // zone's end is the next one's start.
        const int zones = r.u8 (67);
        ASSERT_TRUE (zones >= 1 && zones <= 16);

        size_t z = 462;
        for (int i = 0; i < zones; ++i)
        {
            const size_t start = z;
            EXPECT_TRUE (r.s8 (z + 2) == 1 || r.s8 (z + 2) == 2);
            EXPECT_LE (r.u8 (z + 18), r.u8 (z + 19));
            size_t p = z + 44;
            const auto numEntries = r.u32 (z + 40);
            // Counts are bounded before looping, so a bad 32-bit count fails at once instead of
            // running billions of iterations.
            ASSERT_LT (numEntries, 0x80000000u);
            for (juce::uint32 e = 0; e < numEntries; ++e)
                p += r.u8 (p + 2) == 0xFF ? 3u : 53u;
            const auto numItems = r.u32 (p + 4);
            ASSERT_LT (numItems, 0x80000000u);
            p += 8;
            for (juce::uint32 k = 0; k < numItems; ++k)
                p += r.u8 (p + 3) == 0xFF ? 4u : 157u;
            for (int s = 0; s < 8; ++s)
            {
                static const size_t lengths[] = { 10, 12, 21, 39, 9 };
                const auto type = r.u32 (p + 2);
                // Eight typed blocks follow, with length chosen by the 32-bit type at +2: types 0
                // to 4 use the table, so type 3 takes 39 bytes, and any other type takes 6.
                p += type < 5 ? lengths[type] : 6;
            }
            const size_t b = p + 4;
            ASSERT_NE (r.u8 (b + 41), 1);
            size_t end = b + 51;
            // The block at b has 51 fixed bytes, plus the 16-bit length at b + 50 when the signed
            // byte at b + 48 is positive. Three more blocks follow, each 6 bytes plus the length
            // at +4 when its byte at +2 is positive.
            if (r.s8 (b + 48) > 0 && r.u16 (b + 50) != 0)
                end += (size_t) r.u16 (b + 50);
            for (int k = 0; k < 3; ++k)
            {
                const size_t c = end + 1;
                end = c + 5;
                if (r.s8 (c + 2) > 0)
                    end += (size_t) r.u16 (c + 4);
            }
            const size_t g = end + 45, s = end + 52;
            // The program number is a signed 16-bit value 45 bytes past the last block and must
            // exist in the program bank.
            const int program = (juce::int16) r.u16 (g);
            EXPECT_TRUE (f.programs.isRecordPresent (program)) << program;
            EXPECT_NE (r.u8 (s + 3), 1);
            // The next zone starts after a 4-byte header at s, plus 4 bytes for each count stored
            // at s.
            z = s + 4 + 4 * (size_t) r.u16 (s);
            EXPECT_GE (z - start, 1000u) << "zones are long enough to be walked";
        }
        EXPECT_EQ (z, r.size()) << "the last zone ends the record";
    }
}
