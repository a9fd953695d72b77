// A description carrier as the instrument sends it: a multi's description block and a part's
// virtual-parameter block, read for their text and the part's block rebuilt with a new
// description. Every entry found lies inside the bytes; the rebuilt block holds every whole
// entry of the old one that is no description (an id whose low byte is 128), in order, and
// the new description last.
#include "fuzz/FuzzSupport.h"
#include "panels/DescriptionEditor.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const juce::MemoryBlock block (data, size);

    const auto entries = description::walkVptEntries (block);
    for (const auto& entry : entries)
        FUZZ_CHECK (entry.offset >= description::kVptHeaderBytes && (size_t) (entry.offset + entry.size()) <= size);
    (void) description::readProgramDescription (block);
    const auto multiText = description::readMultiDescription (block);
    FUZZ_CHECK (multiText.length() <= 2 * (int) size);

    const auto rebuilt = description::storeDescriptionEntry (block, "Warm@Pad\nstrings");
    if (size <= 7)
    {
        FUZZ_CHECK (rebuilt.isEmpty());
        return 0;
    }
    const auto kept = description::walkVptEntries (rebuilt);
    size_t k = 0;
    for (const auto& entry : entries)
        if (! description::isDescriptionEntryId (entry.id))
            FUZZ_CHECK (k < kept.size() && kept[k++].id == entry.id);
    FUZZ_CHECK (k + 1 == kept.size() && kept.back().id == description::kDescriptionEntryId);
    FUZZ_CHECK (description::readProgramDescription (rebuilt) == "Warm\r\nPadstrings");

    // The same bytes as a description block, written back from its own text.
    const auto again = description::buildDescriptionBlock (multiText);
    FUZZ_CHECK (again.getSize() <= 10 + (size_t) description::kMaxTextLength);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    fuzz::SeedList seeds;
    const juce::uint8 multi[] = { 0, 0, 0, 8, 0, 0, 0, 1, 0, 5, 'W', '@', 0, 'r', 'm' };
    seeds.push_back ({ "multi-description", juce::MemoryBlock (multi, sizeof (multi)) });
    const juce::uint8 vpt[] = { 1, 2, 3, 4, 5, 6, 0, 3,
                                0, 0, 0, 5, 0, 0, 0, 2, 'a', 'b',
                                0, 1, 0, 0x80, 0, 0, 0, 3, 'o', '@', 'd',
                                0, 0, 1, 0x80, 0, 0, 0, 1, 'k' };
    seeds.push_back ({ "part-table", juce::MemoryBlock (vpt, sizeof (vpt)) });
    return seeds;
}
