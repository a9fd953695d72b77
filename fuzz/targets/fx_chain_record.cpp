// An FX-chain record, as a user bank file or the instrument delivers it: walked, its name
// block taken as a part's control tables take it, and filed into the FX categories.
#include "fuzz/FuzzSupport.h"
#include "model/FxChainBank.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const juce::MemoryBlock record (data, size);
    const SafeBytes bytes (record);

    FxChainWalk walk;
    walkFxChain (bytes, walk);
    FUZZ_CHECK (walk.effectCount <= 127);
    FUZZ_CHECK (walk.positions.size() >= walk.effectCount && walk.ids.size() >= walk.effectCount
                && walk.sizes.size() >= walk.effectCount);
    (void) fxChainNameBlockSize (bytes, walk.endPosition);
    const auto nameBlock = fxChainNameBlock (bytes, walk);
    FUZZ_CHECK (nameBlock.getSize() <= size);
    for (int i = 0; i < walk.effectCount; ++i)
        (void) fxEffectShortName (walk.ids[i]);

    // The chain as the bank keeps it, under number 1.
    ObjFXChainClass chains;
    chains.store.indexBank (156, fuzz::taggedBank (156, { record }), 1);
    (void) chains.findChainHeader (1);
    chains.buildChainFxList (1);
    (void) chains.getEffectPositions();
    (void) chains.getEffectIds();
    (void) chains.getEffectSizes();
    (void) chains.getNameBlockSize (1);
    // The store hands out the same bytes, so the name block is the same.
    const bool sameRecord = fuzz::sameBytes (chains.store.getRecord (1), record);
    if (sameRecord)
        FUZZ_CHECK (fuzz::sameBytes (chains.getChainNameBlock (1), nameBlock));
    // Filed once for each effect whose short name belongs to the category.
    for (const auto& name : fxCategoryNames())
    {
        const auto list = chains.getChainsOfCategory (name);
        for (int n : list)
            FUZZ_CHECK (n == 1);
        if (sameRecord)
            FUZZ_CHECK (list.size() <= juce::jmax (0, walk.effectCount));
    }
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    fuzz::SeedList seeds;
    for (auto& record : fuzz::factoryRecords (156, 131, 8, 1 << 20))
        seeds.push_back ({ "chain-" + std::to_string (seeds.size()), record });
    return seeds;
}
