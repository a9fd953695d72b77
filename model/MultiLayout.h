#pragma once
#include "model/SafeBytes.h"

// Byte positions of a multi record: a 462-byte common part, then up to sixteen key zones of
// variable length, each found by walking the one before. Multis arrive from user bank files
// and from the instrument, so every count and length read here may be garbage: the walkers
// never read outside the bytes, never loop more often than the bytes have room for, and keep
// positions in 64 bits.
namespace MultiLayout
{
// Common part.
constexpr int nameStart = 0;
constexpr int nameLength = 20;
constexpr int headStart = 23;
constexpr int headSize = 45;
constexpr int zoneCount = 67;
constexpr int commonBlockStart = 68;
constexpr int commonBlockSize = 394;
constexpr int commonSize = 462;
constexpr int maxZones = 16;
// Shorter zone blocks and multis are kept but not walked.
constexpr int minimumWalkedSize = 1000;

// Zone head.
constexpr int zoneStatus = 2;
constexpr int zoneLowKey = 18;
constexpr int zoneHighKey = 19;
constexpr int entryCountPos = 40;
constexpr int firstEntry = 44;

// Entries and items: full size, or the short size when their mark byte is 0xFF.
constexpr int entrySize = 53, shortEntrySize = 3, entryMark = 2;
constexpr int itemSize = 157, shortItemSize = 4, itemMark = 3;
constexpr int shortMark = 0xFF;
constexpr int subRecords = 8;

// Block B: alternative-layout flag, extension flag and length.
constexpr int blockBAlternative = 41;
constexpr int blockBExtensionFlag = 48;
constexpr int blockBExtension = 50;
constexpr int blockBBaseEnd = 51;
constexpr int tempoWord = 16;

// The final section: count n, rotation mark, and the twelve bytes that are rotated.
constexpr int rotationMark = 3;
constexpr int rotatedStart = 2;
constexpr int rotatedSize = 12;
constexpr int rotatedHead = 4;
} // namespace MultiLayout

// Positions found by walking one zone, relative to the zone's first byte.
struct ZoneWalk
{
    std::int64_t entryList = MultiLayout::firstEntry;
    std::int64_t entryCount = 0;
    std::int64_t itemList = 0;
    std::int64_t itemCount = 0;
    std::int64_t blockB = 0;
    std::int64_t blockEEnd = 0;
    std::int64_t blockF = 0;           // E-end + 1
    std::int64_t programArea = 0;      // G = E-end + 45
    std::int64_t finalSection = 0;     // S = E-end + 52
    std::int64_t end = 0;              // S + 4 + 4n: where the next zone begins
    bool rotationMarked = false;       // byte S+3 is 1
};

// A 32-bit big-endian count; one with its top bit set counts as 0.
std::int64_t readCount (SafeBytes bytes, std::int64_t pos);

// Walks the zone that starts at the first byte of `zone`. Bytes beyond the end read as 0
// (a full-length entry or item, a sub-record of type 0), so the result is the same as a
// byte-by-byte walk would give, but the work is bounded by the size of the bytes.
ZoneWalk walkZone (SafeBytes zone);

// Position of entry k (or item k) from its list position; beyond the bytes every entry
// counts as full length.
std::int64_t entryPosition (SafeBytes zone, const ZoneWalk& walk, std::int64_t k);
std::int64_t itemPosition (SafeBytes zone, const ZoneWalk& walk, std::int64_t k);

// Rotates the final section's twelve bytes (the first four move behind the next eight) when
// its mark is set and all twelve lie inside both the zone and the bytes. zoneStart is the
// zone's position in `bytes`. Returns true when it rotated.
bool rotateFinalSection (std::uint8_t* bytes, std::int64_t size, std::int64_t zoneStart, const ZoneWalk& walk);

// One zone's place inside a multi record.
struct ZoneSpan
{
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// Walks the Z zones of a multi record (Z = byte 67, at most 16) from offset 462 when the record
// has at least 1000 bytes; each zone starts where the one before ended. A zone that starts at
// or beyond the end of the bytes is not held (offset and length 0); one that runs past the end
// is cut there. With `rotate`, each zone's final section is rotated as it is walked and
// `rotated[i]` says whether zone i was. Returns the number of zones walked.
int walkMultiZones (juce::MemoryBlock& multi, bool rotate, ZoneSpan (&spans)[MultiLayout::maxZones],
                    bool (&rotated)[MultiLayout::maxZones]);
int walkMultiZones (const juce::MemoryBlock& multi, ZoneSpan (&spans)[MultiLayout::maxZones]);

// Parameter readers over the bytes (getParameter's tables). Each gives 0 for a group or code
// it does not list and for any position outside the bytes.
// Common part: every group but the zone groups.
int commonParameter (SafeBytes common, int group, int index, int code);
// One zone: groups 4, 7, 35, 37, 39, 41, 43, 70, 111, 441 and 470.
int zoneParameter (SafeBytes zone, const ZoneWalk& walk, int group, int code);
bool isZoneGroup (int group);
// Entry readers (code = entry x 10 + field) and item readers (code = item x 100 + field).
int entryParameter (SafeBytes zone, const ZoneWalk& walk, int code);
int itemParameter (SafeBytes zone, const ZoneWalk& walk, int code);
