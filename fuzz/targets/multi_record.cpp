// A multi record, as a user bank file or the instrument delivers it: loaded into the edited
// multi, its zones walked, every parameter group read, every update applied, and the record
// loaded from the multi bank.
#include "fuzz/FuzzSupport.h"
#include "model/MultiObject.h"
#include "model/ObjectClasses.h"

namespace
{
const int commonGroups[] = { 3, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 46, 50, 271, 272, 311, 312, 0, -1, 999 };
const int zoneGroups[] = { 4, 7, 35, 37, 39, 41, 43, 70, 111, 441, 470 };

std::vector<int> commonCodes()
{
    std::vector<int> codes;
    for (int c = -1; c <= 300; ++c)
        codes.push_back (c);
    for (int first : { 3000, 3100, 3200, 3300, 3400, 4600 })
        for (int k = 0; k <= 16; ++k)
            codes.push_back (first + k);
    return codes;
}

// Entry codes are entry x 10 + field, item codes item x 100 + field: the first, second and
// last ones and the one past the end, with every field.
std::vector<int> listCodes (std::int64_t count, int scale)
{
    std::vector<int> codes { -1 };
    for (std::int64_t k : { (std::int64_t) 0, (std::int64_t) 1, count - 1, count })
        if (k >= 0 && k < 100000)
            for (int field = 0; field < scale; field += (scale == 10 ? 1 : 11))
                codes.push_back ((int) k * scale + field);
    return codes;
}

void readZone (const juce::MemoryBlock& zoneBytes)
{
    const SafeBytes zone (zoneBytes);
    const auto walk = walkZone (zone);
    FUZZ_CHECK (walk.end >= walk.finalSection && walk.entryCount >= 0 && walk.itemCount >= 0);
    for (int group : zoneGroups)
    {
        const bool entries = group == 7 || group == 37 || group == 70 || group == 441;
        const bool items = group == 39 || group == 41 || group == 111;
        const auto codes = entries ? listCodes (walk.entryCount, 10) : items ? listCodes (walk.itemCount, 100) : commonCodes();
        for (int code : codes)
            (void) zoneParameter (zone, walk, group, code);
    }
    (void) entryPosition (zone, walk, walk.entryCount);
    (void) itemPosition (zone, walk, walk.itemCount);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const juce::MemoryBlock record (data, size);
    static const auto codes = commonCodes();

    ObjMultiClass multi;
    multi.setData (record);
    FUZZ_CHECK (multi.getData().getSize() == size);

    juce::MemoryBlock block;
    multi.getCommonBlock (block);
    for (int group : commonGroups)
        for (int code : codes)
            (void) commonParameter (SafeBytes (block), group, group == 50 ? code % 18 - 1 : 0, code);

    for (int zone = -1; zone <= 16; ++zone)
    {
        const auto offset = multi.getZoneOffset (zone);
        const auto length = multi.getZoneLength (zone);
        // Zone 0 starts after the common part at a fixed offset, which a record shorter than
        // that part does not reach; every span a zone has lies inside the record.
        FUZZ_CHECK (offset >= 0 && length >= 0);
        FUZZ_CHECK (length == 0 || (size_t) offset + (size_t) length <= size);
        FUZZ_CHECK (zone == 0 || (size_t) offset <= size);
        (void) multi.wasRotated (zone);
        multi.getZoneData (zone, block);
        if (length > 0)
            readZone (block);
        for (int group : zoneGroups)
            for (int code : { 0, 1, 15, 40, 257, 3000 })
                (void) multi.getParameter (group, zone, code);
    }
    for (int group : commonGroups)
        (void) multi.getParameter (group, 3, 1);

    // Every update, then the offsets rebuilt: the size never changes.
    for (int zone : { -1, 0, 1, 15, 16 })
        multi.setZoneData (juce::MemoryBlock (1200, true), zone);
    multi.setNameAndHead (fuzz::textBlock ("Evening Strings"), juce::MemoryBlock (45, true));
    multi.setCommonBlock (juce::MemoryBlock (394, true));
    multi.setBlock200 (juce::MemoryBlock (200, true));
    (void) multi.getBlock200();
    (void) multi.hasNewerFormat();
    (void) multi.takeChangeCodes();
    multi.buildZoneOffsets();
    FUZZ_CHECK (multi.getData().getSize() == size);

    // The same record handed over by the multi bank.
    ObjSetupBankClass bank;
    bank.store.indexBank (155, fuzz::taggedBank (155, { record }), 1);
    bank.loadMultiInto (1, multi);
    (void) multi.getParameter (43, 0, 18);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    fuzz::SeedList seeds;
    for (auto& record : fuzz::factoryRecords (155, 37, 8, 60000))
        seeds.push_back ({ "multi-" + std::to_string (seeds.size()), record });
    return seeds;
}
