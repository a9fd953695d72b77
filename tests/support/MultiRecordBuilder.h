#pragma once
#include "core/JuceIncludes.h"
#include <cstdint>
#include <vector>

// Builds small multi records and zones for tests, and remembers where it put each part so
// a test can compare the walkers' findings with what was built.
struct ZoneSpec
{
    std::uint32_t entryCountWord = 1;
    std::vector<bool> shortEntries = { false };   // the entries written; true = 3-byte entry
    std::uint32_t itemCountWord = 1;
    std::vector<bool> shortItems = { false };     // true = 4-byte item
    std::vector<std::uint32_t> subRecordTypes = { 0, 0, 0, 0, 0, 0, 0, 0 };
    int blockBExtension = 0;                      // extra bytes after block B's 52
    int blockCExtension = 0;                      // extra bytes after block C's 6
    int finalCount = 3;                           // n: the final section is 4 + 4n bytes
    bool rotationMark = false;
    int minimumSize = 1000;                       // n grows until the zone is this long
};

struct BuiltZone
{
    std::vector<std::uint8_t> bytes;
    std::int64_t itemList = 0, subRecords = 0, blockB = 0, blockF = 0, programArea = 0, finalSection = 0;
};

inline void putByte (std::vector<std::uint8_t>& b, size_t at, int value) { b.at (at) = (std::uint8_t) value; }
inline void putWord (std::vector<std::uint8_t>& b, size_t at, int value)
{
    putByte (b, at, (value >> 8) & 0xFF);
    putByte (b, at + 1, value & 0xFF);
}
inline void putLong (std::vector<std::uint8_t>& b, size_t at, std::uint32_t value)
{
    putWord (b, at, (int) (value >> 16));
    putWord (b, at + 2, (int) (value & 0xFFFF));
}

inline BuiltZone buildZone (const ZoneSpec& spec)
{
    BuiltZone z;
    auto& b = z.bytes;
    const auto grow = [&b] (size_t count) { const auto at = b.size(); b.resize (at + count, 0); return at; };

    grow (44);
    putLong (b, 40, spec.entryCountWord);
    for (bool isShort : spec.shortEntries)
    {
        const auto at = grow (isShort ? 3 : 53);
        putByte (b, at + 2, isShort ? 0xFF : 1);
    }
    grow (4);
    putLong (b, grow (4), spec.itemCountWord);
    z.itemList = (std::int64_t) b.size();
    for (bool isShort : spec.shortItems)
    {
        const auto at = grow (isShort ? 4 : 157);
        putByte (b, at + 3, isShort ? 0xFF : 1);
    }
    z.subRecords = (std::int64_t) b.size();
    for (auto type : spec.subRecordTypes)
    {
        static const int lengths[] = { 10, 12, 21, 39, 9 };
        const auto at = grow ((size_t) (type < 5 ? lengths[type] : 6));
        putLong (b, at + 2, type);
    }
    grow (4);
    z.blockB = (std::int64_t) grow (52 + (size_t) spec.blockBExtension);
    if (spec.blockBExtension > 0)
    {
        putByte (b, (size_t) z.blockB + 48, 1);
        putWord (b, (size_t) z.blockB + 50, spec.blockBExtension);
    }
    const auto c = grow (6 + (size_t) spec.blockCExtension);
    if (spec.blockCExtension > 0)
    {
        putByte (b, c + 2, 1);
        putWord (b, c + 4, spec.blockCExtension);
    }
    grow (12);   // blocks D and E
    z.blockF = (std::int64_t) grow (44);
    z.programArea = (std::int64_t) grow (7);
    z.finalSection = (std::int64_t) b.size();
    int n = spec.finalCount;
    while ((std::int64_t) b.size() + 4 + 4 * n < spec.minimumSize)
        ++n;
    grow (4 + 4 * (size_t) n);
    putWord (b, (size_t) z.finalSection, n);
    putByte (b, (size_t) z.finalSection + 3, spec.rotationMark ? 1 : 0);
    return z;
}

// A multi record: a 462-byte common part naming `zoneCount` zones (the zones given by default),
// followed by the zones' bytes.
inline juce::MemoryBlock buildMulti (const std::vector<BuiltZone>& zones, int zoneCount = -1)
{
    std::vector<std::uint8_t> record (462, 0);
    putByte (record, 67, zoneCount >= 0 ? zoneCount : (int) zones.size());
    for (const auto& zone : zones)
        record.insert (record.end(), zone.bytes.begin(), zone.bytes.end());
    return juce::MemoryBlock (record.data(), record.size());
}

inline juce::MemoryBlock toBlock (const std::vector<std::uint8_t>& bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }
