/*
 * Reads positions and parameter values out of a multi record: a fixed common part followed by up
 * to sixteen zones of variable length. Each zone is walked past its entry list, item list, eight
 * typed sub-records and blocks B to E to reach its final section, and the end of that section is
 * where the next zone begins. The walk gives a ZoneWalk whose positions the parameter readers then
 * use as bases. Every read goes through SafeBytes, and every record loop stops at the end of the
 * bytes, so bad counts cost no more than the bytes they claim.
 */
#include "model/MultiLayout.h"
#include <algorithm>

namespace ml = MultiLayout;

namespace
{
std::int64_t u32 (SafeBytes bytes, std::int64_t pos)
{
    // The word at pos is the high half and the word at pos + 2 is the low half, so the result
    // always lies in 0..0xFFFFFFFF.
    return ((std::int64_t) bytes.u16 (pos) << 16) | bytes.u16 (pos + 2);
}

// The 32-bit value as the 32-bit integer the readers hand out (two's complement).
int asInt32 (std::int64_t value) { return (int) (std::uint32_t) value; }

// Steps over `count` records from pos. A record is short when its mark byte lies inside the
// bytes and is 0xFF; once the marks lie beyond the end every remaining record is full length,
// so the rest is added at once instead of being looped over.
std::int64_t stepRecords (SafeBytes bytes, std::int64_t pos, std::int64_t count, int mark, int shortSize, int fullSize)
{
    // Each pass moves pos forward by at least shortSize, and the loop ends as soon as the mark
    // lies outside the bytes, so the work is bounded by the size of the bytes and not by count.
    // Example: count 3, first mark 0xFF, second not, third beyond the bytes: pos + 3 + 53 + 53 for
    // entries.
    std::int64_t k = 0;
    for (; k < count && bytes.contains (pos + mark); ++k)
        pos += bytes.u8 (pos + mark) == ml::shortMark ? shortSize : fullSize;
    return pos + (count - k) * fullSize;
}

int subRecordLength (std::int64_t type)
{
    switch (type)
    {
        // A type read beyond the bytes arrives as 0, so such a sub-record takes 10 bytes; any type
        // other than 0..4, including the large values a 32-bit read can give, takes 6.
        case 0: return 10;
        case 1: return 12;
        case 2: return 21;
        case 3: return 39;
        case 4: return 9;
        default: return 6;
    }
}

// The end of a block that starts at pos: pos + 5, extended by the word at pos + 4 when the
// signed byte pos + 2 is above 0.
std::int64_t smallBlockEnd (SafeBytes zone, std::int64_t pos)
{
    return pos + 5 + (zone.s8 (pos + 2) > 0 ? zone.u16 (pos + 4) : 0);
}

std::int64_t blockEEnd (SafeBytes zone, std::int64_t b)
{
    if (zone.u8 (b + ml::blockBAlternative) == 1)
    {
        // The alternative layout names the end of block E through three bytes.
        const std::int64_t i = zone.u8 (b + ml::blockBBaseEnd);
        // Each step adds byte values to positions already past b, so p never falls below b and the
        // result lies after it.
        std::int64_t p = zone.u8 (b + ml::blockBBaseEnd + i + 6) + i + b + ml::blockBBaseEnd + 12;
        p += zone.u8 (p);
        return zone.u8 (p + 10) + p + 6;
    }

    // The standard layout: the base end at b + 51 is extended by the word at b + 50 only when the
    // signed byte at b + 48 is above 0. Example with no extension and no small-block extensions, b
    // = 100: end 151, then C 152..157, D 158..163, E 164..169, giving 169.
    std::int64_t end = b + ml::blockBBaseEnd;
    if (zone.s8 (b + ml::blockBExtensionFlag) > 0)
        end += zone.u16 (b + ml::blockBExtension);
    for (int block = 0; block < 3; ++block)     // C, D, E
        end = smallBlockEnd (zone, end + 1);
    return end;
}

// The walk over `size` bytes at data; `writable` (the same bytes) rotates final sections.
int walkZonesOf (const std::uint8_t* data, std::int64_t size, std::uint8_t* writable,
                 ZoneSpan (&spans)[ml::maxZones], bool (&rotated)[ml::maxZones])
{
    // Both arrays are cleared first, so every zone that is not walked keeps offset 0, length 0 and
    // no rotation.
    std::fill (std::begin (spans), std::end (spans), ZoneSpan {});
    std::fill (std::begin (rotated), std::end (rotated), false);
    if (size < ml::minimumWalkedSize)
        return 0;

    const SafeBytes multi (data, (size_t) size);
    // The zone count byte is capped at 16, the size of spans and rotated.
    const int zones = std::min (multi.u8 (ml::zoneCount), ml::maxZones);
    std::int64_t pos = ml::commonSize;
    int walked = 0;
    for (; walked < zones && pos < size; ++walked)
    {
        // The walk sees only the bytes from pos on, so its positions are relative to the zone, and
        // pos + walk.end is absolute. walk.end is always positive, so pos grows with every zone.
        const auto walk = walkZone (SafeBytes (data + pos, (size_t) (size - pos)));
        if (writable != nullptr)
            rotated[walked] = rotateFinalSection (writable, size, pos, walk);
        const auto end = pos + walk.end;
        // The length is cut at the end of the bytes, while pos still moves on by the full
        // walk.end; the loop then stops at the next check of pos < size.
        spans[walked] = { pos, std::min (end, size) - pos };
        pos = end;
    }
    return walked;
}
} // namespace

std::int64_t readCount (SafeBytes bytes, std::int64_t pos)
{
    const auto value = u32 (bytes, pos);
    // Clearing a count with its top bit set keeps it below 2^31, so count × 157 in stepRecords
    // stays far inside 64 bits.
    return (value & 0x80000000) != 0 ? 0 : value;
}

ZoneWalk walkZone (SafeBytes zone)
{
    ZoneWalk walk;
    walk.entryCount = readCount (zone, ml::entryCountPos);
    const auto afterEntries = stepRecords (zone, walk.entryList, walk.entryCount, ml::entryMark,
                                           ml::shortEntrySize, ml::entrySize);

    // The item count sits four bytes past the end of the entries, and the item list starts four
    // bytes after that count.
    walk.itemCount = zone.contains (afterEntries + 4) ? readCount (zone, afterEntries + 4) : 0;
    walk.itemList = afterEntries + 8;
    auto pos = stepRecords (zone, walk.itemList, walk.itemCount, ml::itemMark, ml::shortItemSize, ml::itemSize);

    for (int i = 0; i < ml::subRecords; ++i)
        pos += subRecordLength (zone.contains (pos + 2) ? u32 (zone, pos + 2) : 0);

    // Block B starts four bytes after the last sub-record, and every later block is reached from
    // B.
    walk.blockB = pos + 4;
    walk.blockEEnd = blockEEnd (zone, walk.blockB);
    walk.blockF = walk.blockEEnd + 1;
    walk.programArea = walk.blockEEnd + 45;
    walk.finalSection = walk.blockEEnd + 52;
    walk.rotationMarked = zone.u8 (walk.finalSection + ml::rotationMark) == 1;
    // Example: a count word of 3 at S gives end = S + 16, so three four-byte records follow the
    // four-byte head.
    walk.end = walk.finalSection + 4 + 4 * (std::int64_t) zone.u16 (walk.finalSection);
    return walk;
}

std::int64_t entryPosition (SafeBytes zone, const ZoneWalk& walk, std::int64_t k)
{
    // Entries are stepped over again from the list start on each call, so the position of entry k
    // needs no stored table.
    return stepRecords (zone, walk.entryList, k, ml::entryMark, ml::shortEntrySize, ml::entrySize);
}

std::int64_t itemPosition (SafeBytes zone, const ZoneWalk& walk, std::int64_t k)
{
    return stepRecords (zone, walk.itemList, k, ml::itemMark, ml::shortItemSize, ml::itemSize);
}

bool rotateFinalSection (std::uint8_t* bytes, std::int64_t size, std::int64_t zoneStart, const ZoneWalk& walk)
{
    if (bytes == nullptr || ! walk.rotationMarked || zoneStart < 0)
        return false;
    const auto from = zoneStart + walk.finalSection + ml::rotatedStart;
    const auto to = from + ml::rotatedSize;
    // The range must lie inside this zone's own span and inside the buffer, and a huge
    // finalSection is refused rather than written through.
    if (from < zoneStart || to > zoneStart + walk.end || to > size)
        return false;
    // Example: the bytes ABCD EFGH IJKL become EFGH IJKL ABCD.
    std::rotate (bytes + from, bytes + from + ml::rotatedHead, bytes + to);
    return true;
}

int walkMultiZones (juce::MemoryBlock& multi, bool rotate, ZoneSpan (&spans)[ml::maxZones], bool (&rotated)[ml::maxZones])
{
    auto* data = static_cast<std::uint8_t*> (multi.getData());
    // Only a non-null writable pointer lets walkZonesOf rotate, so rotate = false leaves the bytes
    // untouched.
    return walkZonesOf (data, (std::int64_t) multi.getSize(), rotate ? data : nullptr, spans, rotated);
}

int walkMultiZones (const juce::MemoryBlock& multi, ZoneSpan (&spans)[ml::maxZones])
{
    // The const overload never rotates, so the rotation flags go to a scratch array and are thrown
    // away.
    bool unused[ml::maxZones];
    return walkZonesOf (static_cast<const std::uint8_t*> (multi.getData()), (std::int64_t) multi.getSize(), nullptr, spans, unused);
}

//==============================================================================
namespace
{
int commonCode (SafeBytes common, std::int64_t code)
{
    // Sixteen values from each first code on, k = 0..15.
    const auto k = [code] (int first) { return code >= first && code < first + 16 ? (int) (code - first) : -1; };

    if (k (3000) >= 0)
    {
        const int first = common.u8 (70 + k (3000));
        // A first byte of 0 gives 0; otherwise the two bytes add up. Example: code 3003 with byte
        // 73 = 5 and byte 89 = 2 gives 7.
        return first == 0 ? 0 : first + common.u8 (86 + k (3000));
    }
    if (k (3100) >= 0) return common.u8 (199 + 2 * k (3100));
    if (k (3200) >= 0) return common.u8 (231 + 2 * k (3200));
    if (k (3300) >= 0) return common.s16 (102 + 2 * k (3300));
    if (k (3400) >= 0) return common.s16 (134 + 2 * k (3400));
    if (k (4600) >= 0) return common.u8 (429 + 2 * k (4600));

    // These single codes lie outside every sixteen-code range above, so they reach the switch.
    switch (code)
    {
        case 3162: return common.s16 (294);
        case 3164: return common.s16 (296);
        case 3167: return common.u8 (301);
        case 3171: return common.u8 (307);
        case 3173: return common.u8 (309);
        case 3174: return common.u8 (312);
        case 3175: return common.u8 (313);
        default:   return 0;
    }
}

int zoneHeadParameter (SafeBytes zone, const ZoneWalk& walk, int code)
{
    const auto g = walk.programArea;
    switch (code)
    {
        case 2:  return zone.s8 (2);
        case 3:  return zone.u8 (3);
        case 4:  return zone.s8 (5);
        case 5:  return zone.s8 (6);
        case 11: return zone.s16 (11);
        case 12: return zone.u8 (13);
        case 13: return zone.s8 (14);
        case 14: return zone.s8 (15);
        case 17: return zone.u8 (MultiLayout::zoneLowKey);
        case 18: return zone.u8 (MultiLayout::zoneHighKey);
        case 19: return zone.s8 (20);
        case 21: return zone.s16 (21);
        case 22: return zone.s8 (23);
        // Codes 26, 28, 93 and 95 read relative to the program area G and not to the zone head.
        case 26: return zone.s8 (g + 11);
        case 28: return zone.s8 (g + 15);
        case 31: return zone.s16 (27);
        case 33: return zone.s16 (29);
        // Codes 34..38 read zone bytes 31..35.
        case 34: case 35: case 36: case 37: case 38: return zone.u8 (code - 3);
        case 93: return zone.s16 (g);
        case 95: return zone.s8 (g + 2);
        case 97: return zone.u8 (8);
        case 98: return zone.u8 (9);
        case 99: return zone.s8 (17);
        // Byte 4 from 128 up reads as 0.
        case 100: return zone.u8 (4) < 128 ? zone.u8 (4) : 0;
        default: return 0;
    }
}

int blockBParameter (SafeBytes zone, const ZoneWalk& walk, int code)
{
    const auto b = walk.blockB;
    // The tempo word is read once, before the switch, for codes 17 and 18.
    const int w = zone.u16 (b + MultiLayout::tempoWord);
    switch (code)
    {
        case 1:  return zone.u8 (b + 13);
        case 2:  return zone.u8 (b + 15);
        case 3:  return zone.u8 (b + 37);
        case 4:  return zone.u8 (b + 39);
        case 5:  return zone.u8 (b + 5);
        case 6:  return zone.u8 (b + 4);
        case 7:  return zone.u8 (b + 7);
        case 8:  return zone.u8 (b + 23);
        case 9:  return zone.s8 (b + 41);
        case 11: return zone.u8 (b + 8);
        case 12: return zone.s8 (b + 21);
        case 13: return zone.u8 (b + 22);
        case 14: return zone.u8 (b + 26);
        case 15: return zone.u8 (b + 45);
        case 16: return zone.u8 (b + 6);
        case 17: return w;
        case 18: return w % 100;
        case 19: return zone.u8 (b + 18);
        case 20: return zone.u8 (b + 19);
        case 21: return zone.u8 (b + 11);
        default: return 0;
    }
}

int tempoParameter (SafeBytes zone, const ZoneWalk& walk, int code)
{
    const int w = zone.u16 (walk.blockB + MultiLayout::tempoWord);
    switch (code)
    {
        // Example: w = 1250 gives 19 for code 100 (12 raised to 19), 1 for code 101 and 50 for
        // code 102; w = 12000 gives 120, 0 and 0.
        case 100: return std::max (w / 100, 19);
        case 101: return w / 100 < 20 ? 1 : 0;
        case 102: return w % 100;
        default:  return 0;
    }
}

int blockFParameter (SafeBytes zone, const ZoneWalk& walk, int code)
{
    const auto f = walk.blockF;
    // Codes 263..271 read the signed bytes f + 7 .. f + 15.
    if (code >= 263 && code <= 271)
        return zone.s8 (f + code - 256);
    switch (code)
    {
        case 257: return zone.s8 (f + 1);
        case 260: return asInt32 (u32 (zone, f + 2));
        case 262: return zone.s8 (f + 6);
        case 272: case 274: return zone.s8 (f + 16);
        case 273: case 275: return zone.s8 (f + 17);
        case 276: return zone.s16 (f + 18);
        case 278: return zone.s8 (f + 22);
        case 281: return asInt32 (u32 (zone, f + 26));
        case 285: return asInt32 (u32 (zone, f + 30));
        case 288: return zone.s8 (f + 32);
        case 290: return zone.s16 (f + 33);
        case 291: return zone.s16 (f + 35);
        case 292:
        {
            const int w = zone.s16 (f + 18);
            // Example: 14000 gives 140, and any word below 20, including a negative one, gives
            // 120.
            return w < 20 ? 120 : w / 100;
        }
        default: return 0;
    }
}
} // namespace

int commonParameter (SafeBytes common, int group, int index, int code)
{
    const auto c = (std::int64_t) code;
    switch (group)
    {
        case 3:
            switch (code)
            {
                case 15: return common.u8 (38);
                case 16: return common.u8 (39);
                case 22: return common.u8 (46);
                case 24: return common.u8 (48);
                case 26: case 27: case 28: case 30: case 31: case 32: case 34: case 35: case 36: case 54:
                    // For these codes the code itself is the byte position in the common part.
                    return common.u8 (code);
                default: return 0;
            }
        // Groups 13, 17, 19, 23 and 25 shift the code into one base. Example: group 19 with code
        // 62 asks for 3162, which commonCode reads as the signed word at 294.
        case 13: return commonCode (common, 3000 + c);
        case 17: return commonCode (common, 3300 + c);
        case 19: return commonCode (common, 3100 + c);
        case 23: return commonCode (common, 3400 + c);
        case 25: return commonCode (common, 3200 + c);
        case 15: case 21: case 46: return commonCode (common, c);
        case 27:  return commonCode (common, 3167);
        case 29:  return commonCode (common, 3171);
        case 33:  return commonCode (common, 3173);
        case 271: return commonCode (common, 3174);
        case 272: return commonCode (common, 3162);
        case 311: return commonCode (common, 3175);
        case 312: return commonCode (common, 3164);
        case 31:  return common.u8 (303);
        // Group 50 picks its value by zone index, not by code; an index outside 0..15 gives 0.
        case 50:  return juce::isPositiveAndBelow (index, 16) ? commonCode (common, 4600 + index) : 0;
        default:  return 0;
    }
}

bool isZoneGroup (int group)
{
    switch (group)
    {
        // These eleven groups are read from a zone; all other groups are read from the common
        // part.
        case 4: case 7: case 35: case 37: case 39: case 41: case 43: case 70: case 111: case 441: case 470:
            return true;
        default:
            return false;
    }
}

int zoneParameter (SafeBytes zone, const ZoneWalk& walk, int group, int code)
{
    switch (group)
    {
        case 43:  return zoneHeadParameter (zone, walk, code);
        case 470: return blockBParameter (zone, walk, code);
        case 4:   return tempoParameter (zone, walk, code);
        case 35:  return blockFParameter (zone, walk, code);
        case 7: case 37: case 70: case 441: return entryParameter (zone, walk, code);
        case 39: case 41: case 111:         return itemParameter (zone, walk, code);
        default:  return 0;
    }
}

int entryParameter (SafeBytes zone, const ZoneWalk& walk, int code)
{
    const int k = code / 10;
    // Example: code 23 is field 3 of entry 2, the signed word at e + 15. An entry number at or
    // beyond the count gives 0.
    if (code < 0 || k >= walk.entryCount)
        return 0;
    const auto e = entryPosition (zone, walk, k);
    switch (code % 10)
    {
        case 0: return zone.s16 (e + 3);
        case 2: return zone.s16 (e + 13);
        case 3: return zone.s16 (e + 15);
        case 4: return zone.s8 (e + 20);
        case 5: return zone.s8 (e + 22);
        case 6: return zone.s8 (e + 17);
        // The mark byte is read as signed, so a short entry's 0xFF reads as -1.
        case 7: return zone.s8 (e + MultiLayout::entryMark);
        default: return 0;
    }
}

int itemParameter (SafeBytes zone, const ZoneWalk& walk, int code)
{
    // Example: code 112 is field 12 of item 1, the signed byte at item + 47.
    const int k = code / 100;
    if (code < 0 || k >= walk.itemCount)
        return 0;
    const auto item = itemPosition (zone, walk, k);
    const int field = code % 100;
    // Fields 10..17 read the signed bytes item + 45 .. item + 52.
    if (field >= 10 && field <= 17)
        return zone.s8 (item + 45 + field - 10);
    switch (field)
    {
        case 0:  return zone.s16 (item + 4);
        case 2:  return zone.s16 (item + 24);
        case 3:  return zone.s16 (item + 26);
        case 4:  return zone.s8 (item + 32);
        case 5:  return zone.s8 (item + 34);
        case 6:  return zone.s8 (item + 2);
        case 7:  return zone.s8 (item + MultiLayout::itemMark);
        case 8: case 19: return zone.s8 (item + 53);
        case 9:  return zone.s8 (item + 54);
        case 18: return zone.s8 (item + 44);
        default: return 0;
    }
}
