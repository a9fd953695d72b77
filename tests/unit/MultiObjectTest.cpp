/*
 * Builds zones and multis byte by byte with the support builders, then checks the layout walkers,
 * ObjMultiClass and its sub-objects against the positions the builders recorded. A ZoneSpec goes
 * through buildZone to a BuiltZone, whose bytes and recorded part positions are wrapped in a
 * MemoryBlock and SafeBytes and walked. Each walked position is compared with the recorded one.
 * Multis put their zones after a 462-byte common part, so the first zone offset is 462 throughout.
 * ObjMultiClass is loaded with setData before any read, and change codes pile up until
 * takeChangeCodes empties them.
 */
#include "model/MultiObject.h"
#include "support/MultiRecordBuilder.h"
#include "support/TestSupport.h"
#include <atomic>
#include <thread>

namespace
{
// Copies count bytes starting at from into a new block; callers keep from + count inside block.
juce::MemoryBlock bytesOf (const juce::MemoryBlock& block, size_t from, size_t count)
{
    return juce::MemoryBlock (static_cast<const char*> (block.getData()) + from, count);
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // Sizes are compared first, and memcmp is skipped for empty blocks, so two empty blocks count
    // as equal without reading their data.
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

// The twelve bytes S+2..S+13 of a marked final section, numbered so a rotation shows.
void numberFinalSection (BuiltZone& zone)
{
    // Byte S+2+i gets 0x40+i, so S+2 holds 0x40 and S+13 holds 0x4B. Index 1 (S+3) keeps the
    // builder's value, and positions past the end of the zone are skipped, so a zone cut short is
    // numbered only where it has bytes.
    for (int i = 0; i < 12; ++i)
        if (i != 1 && (size_t) (zone.finalSection + 2 + i) < zone.bytes.size())
            putByte (zone.bytes, (size_t) (zone.finalSection + 2 + i), 0x40 + i);
}
} // namespace

TEST (MultiLayout, ZoneWalksFindEveryPart)
{
    // One spec with the entry and item counts the walk must report for it.
    struct Case
    {
        const char* name;
        ZoneSpec spec;
        std::int64_t entries, items;
    };
    // Starts from a default ZoneSpec and applies change, so each case differs from the default
    // only in the fields it sets.
    const auto spec = [] (auto change) { ZoneSpec s; change (s); return s; };
    // The top-bit case expects zero entries, so 0x80000001 is not read as one entry. A type of
    // 0x7FFFFFFF must still walk to the same end as the builder.
    const Case cases[] = {
        { "one entry, one item", ZoneSpec {}, 1, 1 },
        { "entry count with its top bit set", spec ([] (ZoneSpec& s) { s.entryCountWord = 0x80000001; s.shortEntries = {}; }), 0, 1 },
        { "short first entry", spec ([] (ZoneSpec& s) { s.entryCountWord = 2; s.shortEntries = { true, false }; }), 2, 1 },
        { "short first item", spec ([] (ZoneSpec& s) { s.itemCountWord = 2; s.shortItems = { true, false }; }), 1, 2 },
        { "no items", spec ([] (ZoneSpec& s) { s.itemCountWord = 0; s.shortItems = {}; }), 1, 0 },
        { "sub-record types 1 2 3 4 5 0 1 2", spec ([] (ZoneSpec& s) { s.subRecordTypes = { 1, 2, 3, 4, 5, 0, 1, 2 }; }), 1, 1 },
        { "a type far beyond the list", spec ([] (ZoneSpec& s) { s.subRecordTypes = { 0x7FFFFFFF, 0, 0, 0, 0, 0, 0, 0 }; }), 1, 1 },
        { "block B and C extended", spec ([] (ZoneSpec& s) { s.blockBExtension = 10; s.blockCExtension = 5; }), 1, 1 },
        { "rotation marked", spec ([] (ZoneSpec& s) { s.rotationMark = true; }), 1, 1 },
    };

    for (const auto& c : cases)
    {
        // Names the failing case in gtest output, since all cases share the same assertions.
        SCOPED_TRACE (c.name);
        const auto built = buildZone (c.spec);
        const auto block = toBlock (built.bytes);
        const SafeBytes zone (block);
        const auto walk = walkZone (zone);
        EXPECT_EQ (walk.entryCount, c.entries);
        EXPECT_EQ (walk.itemCount, c.items);
        EXPECT_EQ (walk.itemList, built.itemList);
        EXPECT_EQ (walk.blockB, built.blockB);
        EXPECT_EQ (walk.blockF, built.blockF);
        EXPECT_EQ (walk.programArea, built.programArea);
        EXPECT_EQ (walk.finalSection, built.finalSection);
        // The walk's end must equal the built size, so the walk consumes exactly the zone's bytes,
        // no more and no less.
        EXPECT_EQ (walk.end, (std::int64_t) built.bytes.size());
        EXPECT_EQ (walk.rotationMarked, c.spec.rotationMark);
    }

    // The positions the layout names for these cases.
    ZoneSpec s;
    s.entryCountWord = 0x80000001;
    s.shortEntries = {};
    // With no entries read, the item list starts 52 bytes into the zone.
    EXPECT_EQ (buildZone (s).itemList, 52);
    s = {};
    s.entryCountWord = 2;
    s.shortEntries = { true, false };
    auto built = buildZone (s);
    // Entry 1 follows a short entry 0 and so starts at 47.
    EXPECT_EQ (entryPosition (SafeBytes (toBlock (built.bytes)), walkZone (SafeBytes (toBlock (built.bytes))), 1), 47);
    s = {};
    s.itemCountWord = 2;
    s.shortItems = { true, false };
    built = buildZone (s);
    const auto block = toBlock (built.bytes);
    // A short item 0 takes 4 bytes, so item 1 starts 4 bytes into the item list.
    EXPECT_EQ (itemPosition (SafeBytes (block), walkZone (SafeBytes (block)), 1), built.itemList + 4);
    s = {};
    s.subRecordTypes = { 1, 2, 3, 4, 5, 0, 1, 2 };
    built = buildZone (s);
    // The eight sub-records typed 1 2 3 4 5 0 1 2 fill 130 bytes between subRecords and the 4
    // bytes before block B.
    EXPECT_EQ (built.blockB - 4 - built.subRecords, 130);
}

TEST (MultiLayout, AlternativeBlockLayoutNamesTheEndOfBlockE)
{
    auto built = buildZone ({});
    auto& b = built.bytes;
    const auto at = (size_t) built.blockB;
    // Each marked byte feeds the next position in the chain worked out in the comments below.
    // Bytes not written keep the default zone's values.
    putByte (b, at + 41, 1);
    putByte (b, at + 51, 2);    // i
    putByte (b, at + 59, 3);    // p = 3 + i + B + 63 = B + 68
    putByte (b, at + 68, 4);    // p = B + 72
    putByte (b, at + 82, 5);    // E-end = 5 + p + 6 = B + 83
    const auto walk = walkZone (SafeBytes (toBlock (b)));
    // Block F starts one byte past the end of block E, and the program area 44 bytes after that:
    // B+83, then B+84, then B+128.
    EXPECT_EQ (walk.blockEEnd, built.blockB + 83);
    EXPECT_EQ (walk.blockF, built.blockB + 84);
    EXPECT_EQ (walk.programArea, built.blockB + 128);
}

TEST (MultiLayout, GarbledCountsStopAtTheEndOfTheBytes)
{
    // Counts of two thousand million on a zone of about 1000 bytes: the walk ends at once, with
    // positions far beyond the bytes that read as 0.
    for (bool items : { false, true })
    {
        ZoneSpec s;
        if (items)
            s.itemCountWord = 0x7FFFFFFF;
        else
            s.entryCountWord = 0x7FFFFFFF;
        const auto block = toBlock (buildZone (s).bytes);
        const auto walk = walkZone (SafeBytes (block));
        // The product is taken in 64 bits, so this needs end to have grown past what a 32-bit
        // position could hold, with no wrap.
        EXPECT_GT (walk.end, (std::int64_t) 0x7FFFFFFF * 50);
        EXPECT_FALSE (walk.rotationMarked);

        subObjZone zone;
        zone.loadData (block, 1);
        // Reads at the largest int index, or at positions past the loaded bytes, must come back as
        // 0.
        EXPECT_EQ (zone.getEntryParameter (std::numeric_limits<int>::max()), 0);
        EXPECT_EQ (zone.getZoneParameter (std::numeric_limits<int>::max()), 0);
        EXPECT_EQ (zone.getParameter (43, 93), 0);

        // In a multi the zone is cut at the end of the bytes and the zones after it are not held.
        const auto second = buildZone ({});
        auto multiBlock = buildMulti ({ buildZone (s), second });
        // Both arrays are sized to the most zones a multi walk fills.
        ZoneSpan spans[MultiLayout::maxZones];
        bool rotated[MultiLayout::maxZones];
        // Only one zone is held. It starts after the 462 common bytes and runs to the block's end,
        // and the second zone's span stays empty.
        EXPECT_EQ (walkMultiZones (multiBlock, true, spans, rotated), 1);
        EXPECT_EQ (spans[0].offset, 462);
        EXPECT_EQ (spans[0].offset + spans[0].length, (std::int64_t) multiBlock.getSize());
        EXPECT_EQ (spans[1].length, 0);
    }
}

TEST (MultiLayout, AZoneCountAboveSixteenWalksSixteen)
{
    std::vector<BuiltZone> zones (17, buildZone ({}));
    // Seventeen identical zones: the walk stops at sixteen.
    auto multi = buildMulti (zones, 200);
    ZoneSpan spans[MultiLayout::maxZones];
    // std::as_const picks the overload taking a const block and only spans.
    EXPECT_EQ (walkMultiZones (std::as_const (multi), spans), 16);
    // Zones lie back to back, so zone 15 starts 15 zone sizes after the common part.
    EXPECT_EQ (spans[15].offset, 462 + 15 * (std::int64_t) zones[0].bytes.size());
}

TEST (MultiObject, RotatesOnceAndOnlyInsideTheZone)
{
    ZoneSpec marked;
    marked.rotationMark = true;
    auto first = buildZone (marked);              // rotates
    numberFinalSection (first);
    ZoneSpec cut = marked;
    // A final count of 2 and no minimum size give a shorter zone, as the comment on the next zone
    // describes.
    cut.finalCount = 2;
    cut.minimumSize = 0;
    auto second = buildZone (cut);                // its twelve bytes run into the next zone
    numberFinalSection (second);
    auto third = buildZone (cut);                 // and here beyond the end of the bytes
    // Byte S+3 holds 1 in zone 0's rotated section (see expected), and is set to 1 here too. Zone
    // 2 must still report no rotation.
    putByte (third.bytes, (size_t) third.finalSection + 3, 1);
    const auto original = buildMulti ({ first, second, third });

    ObjMultiClass multi;
    // The rotation happens during setData, so getData already returns rotated bytes.
    multi.setData (original);
    const auto loaded = multi.getData();
    EXPECT_TRUE (multi.wasRotated (0));
    EXPECT_FALSE (multi.wasRotated (1));
    EXPECT_FALSE (multi.wasRotated (2));

    // Zone 0's twelve bytes: the first four moved behind the next eight; nothing else changed.
    const auto s = 462 + (size_t) first.finalSection + 2;
    // The original 40 01 42 43 44..4B becomes 44..4B 40 01 42 43: a rotation left by four.
    const std::uint8_t expected[] = { 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x40, 0x01, 0x42, 0x43 };
    EXPECT_TRUE (sameBytes (bytesOf (loaded, s, 12), juce::MemoryBlock (expected, 12)));
    auto unrotated = loaded;
    // Copying the twelve original bytes back over the loaded copy must give the original block,
    // which shows no byte outside them changed.
    unrotated.copyFrom (static_cast<const char*> (original.getData()) + s, (int) s, 12);
    EXPECT_TRUE (sameBytes (unrotated, original));

    // Later rebuilds walk without rotating; the zone's copy is the rotated bytes, walked as they are.
    multi.buildZoneOffsets();
    multi.buildZoneOffsets();
    EXPECT_TRUE (sameBytes (multi.getData(), loaded));
    juce::MemoryBlock zone0;
    multi.getZoneData (0, zone0);
    EXPECT_TRUE (sameBytes (zone0, bytesOf (loaded, 462, first.bytes.size())));
    EXPECT_EQ (multi.getZoneLength (1), (int) second.bytes.size());
    // Zone 2 starts after the common part and the full lengths of zones 0 and 1.
    EXPECT_EQ (multi.getZoneOffset (2), 462 + (int) (first.bytes.size() + second.bytes.size()));

    // A zone update is stored as it came.
    subObjZone zone;
    // The first zone was built with its rotation mark, yet loadData keeps its bytes unchanged.
    zone.loadData (toBlock (first.bytes), 1);
    EXPECT_TRUE (sameBytes (zone.getBytes(), toBlock (first.bytes)));
}

TEST (MultiObject, ShortMultisHoldNoZones)
{
    ObjMultiClass multi;
    // A multi with no zones and a zone count of 0.
    multi.setData (buildMulti ({}, 0));
    for (int zone = 0; zone < 16; ++zone)
        for (int group : { 43, 470, 35, 7, 39, 4 })
            EXPECT_EQ (multi.getParameter (group, zone, group == 4 ? 101 : 2), group == 4 ? 1 : 0);
    EXPECT_EQ (multi.getZoneOffset (0), 462);
    EXPECT_EQ (multi.getZoneLength (0), 0);

    // Fewer than 1000 bytes: zones named by the count load nothing.
    auto small = buildMulti ({}, 2);
    // A count of 2 on a block cut to 900 bytes: the zones it names get length 0 and copy out
    // empty.
    small.setSize (900, true);
    multi.setData (small);
    EXPECT_EQ (multi.getZoneLength (1), 0);
    juce::MemoryBlock zone;
    multi.getZoneData (1, zone);
    EXPECT_EQ (zone.getSize(), 0u);
}

TEST (MultiObject, GetParameterReadsEveryGroupByPosition)
{
    // Where a write lands: common indexes the 462-byte common part, and the rest index the zone
    // bytes from the builder's positions.
    enum Where { common, zone, blockB, blockF, program, item };
    struct Write
    {
        Where where;
        int offset;
        std::vector<int> bytes;
    };
    struct Case
    {
        int group, index, code;
        std::vector<Write> writes;
        int expected;
    };
    // Two-byte values read big-endian: 0x0B 0xB8 gives 3000, 0xFF 0x9C gives -100 and 0x80 0x00
    // gives -32768. Single bytes read signed for some codes (0xFE gives -2) and unsigned for
    // others (130, 200). Indexes 16 and -1 and the unknown group 999 read 0.
    const Case cases[] = {
        { 470, 0, 18, { { blockB, 16, { 0x00, 0x80 } } }, 28 },
        { 470, 0, 17, { { blockB, 16, { 0x0B, 0xB8 } } }, 3000 },
        { 470, 0, 9, { { blockB, 41, { 0xFE } } }, -2 },
        { 4, 5, 102, { { blockB, 16, { 0x00, 0x80 } } }, 28 },
        { 4, 0, 100, { { blockB, 16, { 0x00, 0x80 } } }, 19 },
        { 4, 0, 100, { { blockB, 16, { 0x0B, 0xB8 } } }, 30 },
        { 4, 0, 101, { { blockB, 16, { 0x00, 0x80 } } }, 1 },
        { 4, 0, 101, { { blockB, 16, { 0x0B, 0xB8 } } }, 0 },
        { 13, 0, 5, { { common, 75, { 0 } }, { common, 91, { 100 } } }, 0 },
        { 13, 0, 5, { { common, 75, { 200 } }, { common, 91, { 100 } } }, 300 },
        { 17, 0, 3, { { common, 108, { 0xFF, 0x9C } } }, -100 },
        { 19, 0, 15, { { common, 229, { 130 } } }, 130 },
        { 23, 0, 0, { { common, 134, { 0x01, 0x00 } } }, 256 },
        { 25, 0, 1, { { common, 233, { 7 } } }, 7 },
        { 15, 0, 3167, { { common, 301, { 9 } } }, 9 },
        { 272, 0, 0, { { common, 294, { 0x80, 0x00 } } }, -32768 },
        { 312, 0, 0, { { common, 296, { 0x00, 0x10 } } }, 16 },
        { 31, 0, 0, { { common, 303, { 44 } } }, 44 },
        { 50, 7, 0, { { common, 443, { 77 } } }, 77 },
        { 50, 16, 0, { { common, 461, { 77 } } }, 0 },
        { 3, 0, 15, { { common, 38, { 200 } } }, 200 },
        { 3, 0, 54, { { common, 54, { 9 } } }, 9 },
        { 3, 0, 29, { { common, 29, { 9 } } }, 0 },
        { 43, 0, 100, { { zone, 4, { 0x90 } } }, 0 },
        { 43, 0, 100, { { zone, 4, { 0x45 } } }, 0x45 },
        { 43, 0, 2, { { zone, 2, { 0xFF } } }, -1 },
        { 43, 0, 17, { { zone, 18, { 36 } } }, 36 },
        { 43, 0, 36, { { zone, 33, { 200 } } }, 200 },
        { 43, 0, 93, { { program, 0, { 0x01, 0x2C } } }, 300 },
        { 43, 0, 28, { { program, 15, { 0x80 } } }, -128 },
        { 35, 0, 292, { { blockF, 18, { 0x2E, 0xE0 } } }, 120 },
        { 35, 0, 292, { { blockF, 18, { 0x00, 0x0F } } }, 120 },
        { 35, 0, 292, { { blockF, 18, { 0x23, 0x28 } } }, 90 },
        { 35, 0, 260, { { blockF, 2, { 0xFF, 0xFF, 0xFF, 0xFE } } }, -2 },
        { 35, 0, 268, { { blockF, 12, { 0x85 } } }, -123 },
        { 7, 0, 0, { { zone, 47, { 0x01, 0x02 } } }, 258 },
        { 37, 0, 7, {}, 1 },
        { 70, 0, 10, {}, 0 },
        { 39, 0, 0, { { item, 4, { 0x00, 0x05 } } }, 5 },
        { 111, 0, 19, { { item, 53, { 0xFE } } }, -2 },
        { 41, 0, 12, { { item, 47, { 3 } } }, 3 },
        { 41, 0, 100, {}, 0 },
        { 43, 16, 2, { { zone, 2, { 1 } } }, 0 },
        { 43, -1, 2, { { zone, 2, { 1 } } }, 0 },
        { 999, 0, 0, { { common, 0, { 1 } } }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.group) + " " + juce::String (c.index) + " " + juce::String (c.code));
        const auto built = buildZone ({});
        auto bytes = built.bytes;
        std::vector<std::uint8_t> commonBytes (462, 0);
        commonBytes[67] = 1;
        for (const auto& w : c.writes)
        {
            // Ordered as the Where enum. Common and zone start at 0, since common writes go to
            // commonBytes and zone writes count from the zone's first byte.
            const std::int64_t base[] = { 0, 0, built.blockB, built.blockF, built.programArea, built.itemList };
            auto& target = w.where == common ? commonBytes : bytes;
            for (size_t i = 0; i < w.bytes.size(); ++i)
                putByte (target, (size_t) (base[w.where] + w.offset) + i, w.bytes[i]);
        }
        // The zone follows the 462 common bytes, as buildMulti lays it out.
        commonBytes.insert (commonBytes.end(), bytes.begin(), bytes.end());

        ObjMultiClass multi;
        multi.setData (toBlock (commonBytes));
        EXPECT_EQ (multi.getParameter (c.group, c.index, c.code), c.expected);
    }
}

TEST (MultiObject, SettersAnnounceTheirChangeCodes)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;

    ObjMultiClass multi;
    multi.addChangeListener (&counter);
    multi.setData (buildMulti ({ buildZone ({}), buildZone ({}) }));
    // Loading announces no change codes.
    EXPECT_TRUE (multi.takeChangeCodes().isEmpty());

    auto zone = buildZone ({});
    putWord (zone.bytes, (size_t) zone.programArea, 1234);
    multi.setZoneData (toBlock (zone.bytes), 4);     // Z + 2: nothing
    multi.setZoneData (toBlock (zone.bytes), 3);     // Z + 1 is still taken
    EXPECT_EQ (multi.getParameter (43, 3, 93), 1234);
    multi.setCommonBlock (juce::MemoryBlock (393, true));
    multi.setBlock200 (juce::MemoryBlock (7, true));
    multi.setNameAndHead (juce::MemoryBlock ("Name", 4), juce::MemoryBlock (44, true));
    // Codes come out in call order: 3 for the accepted zone update, then 17, 200 and 16. The
    // ignored zone update adds none.
    EXPECT_EQ (multi.takeChangeCodes(), (juce::Array<juce::int16> { 3, 17, 200, 16 }));
    EXPECT_EQ (multi.getBlock200().getSize(), 7u);

    // A common block of the right size lands at 68..461; a head block at 23..67.
    juce::MemoryBlock block (394, true);
    // The block lands at 68, so common position 303 is block byte 303 - 68.
    block[303 - 68] = 55;
    multi.setCommonBlock (block);
    EXPECT_EQ (multi.getParameter (31, 0, 0), 55);
    juce::MemoryBlock head (45, true);
    head[26 - 23] = 9;
    multi.setNameAndHead ({}, head);
    EXPECT_EQ (multi.getParameter (3, 0, 26), 9);
    // The earlier take emptied the list, so only these two setters' codes remain.
    EXPECT_EQ (multi.takeChangeCodes(), (juce::Array<juce::int16> { 17, 16 }));

    // Change messages are delivered asynchronously and may coalesce, so at least one callback is
    // expected, not one per setter.
    runMessageLoop();
    EXPECT_GE (counter.calls, 1);
    multi.removeChangeListener (&counter);
}

TEST (MultiObject, NameBytesOfZeroBecomeBlanks)
{
    subObjMltCommon common;
    common.loadData (juce::MemoryBlock (462, true), 1);
    const char name[] = { 'A', 'b', 0, 'd' };
    common.setName (juce::MemoryBlock (name, 4));
    const auto& bytes = common.getBytes();
    // Zero bytes in the name turn to blanks, and the field is padded with blanks to 20 characters,
    // while byte 20 stays 0.
    EXPECT_EQ (juce::String (static_cast<const char*> (bytes.getData()), 20), "Ab d                ");
    EXPECT_EQ ((int) bytes[20], 0);

    // A common part that was never loaded takes nothing.
    subObjMltCommon empty;
    empty.setName (juce::MemoryBlock (name, 4));
    EXPECT_EQ (empty.getBytes().getSize(), 0u);
}

// A writer thread swaps zone 0 between three zones while this thread reads its program. Each read
// must be one whole value, 0 or one of the written 100, 200 and 300, never a mix; zone c's longer
// entry list shifts its program area.
TEST (MultiObject, ZoneUpdatesOnAnotherThreadWhileControlsRead)
{
    ObjMultiClass multi;
    multi.setData (buildMulti ({ buildZone ({}) }));
    auto a = buildZone ({}), b = buildZone ({});
    putWord (a.bytes, (size_t) a.programArea, 100);
    putWord (b.bytes, (size_t) b.programArea, 200);
    ZoneSpec longer;
    longer.entryCountWord = 3;
    longer.shortEntries = { false, true, false };
    auto c = buildZone (longer);
    putWord (c.bytes, (size_t) c.programArea, 300);

    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            const auto& zone = i % 3 == 0 ? a : (i % 3 == 1 ? b : c);
            multi.setZoneData (toBlock (zone.bytes), 0);
            multi.setCommonBlock (juce::MemoryBlock (394, true));
            if (i % 100 == 0)
                multi.takeChangeCodes();
        }
        done = true;
    });
    int reads = 0;
    // At least one read happens even if the writer finishes first.
    while (! done || reads == 0)
    {
        const int program = multi.getParameter (43, 0, 93);
        ASSERT_TRUE (program == 0 || program == 100 || program == 200 || program == 300) << program;
        ++reads;
    }
    writer.join();
    // Drains change messages still queued after the writer's updates.
    runMessageLoop (1);
}
