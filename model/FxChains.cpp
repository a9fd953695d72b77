/*
 * Reads FX-chain records: it finds a chain's header, walks its effects, measures and copies the
 * name block behind them, and files chains into the FX categories by the short names of their
 * effects. A walk fills the arrays of an FxChainWalk with each effect's position, algorithm id and
 * size, and sets the end position that the name-block functions start from. A chain without a
 * header leaves the count and the end at 0, and its name block is then empty. Filing looks up each
 * effect's id in the short-name table and adds the chain number to every category whose bit the
 * filing table sets for that name.
 */
#include "model/FxChains.h"
#include "model/ObjectVocabulary.h"

int findFxChainHeader (SafeBytes chain)
{
    if (chain.getSize() < FxChainLayout::minimumRecordLength)
        return -1;
    // The first position in the range whose byte is the header mark, with both preceding bytes 0,
    // wins; later candidates are not looked at.
    for (int h = FxChainLayout::firstHeaderPosition; h <= FxChainLayout::lastHeaderPosition; ++h)
        if (chain.u8 (h) == FxChainLayout::headerMark && chain.u8 (h - 1) == 0 && chain.u8 (h - 2) == 0)
            return h;
    return -1;
}

void walkFxChain (SafeBytes chain, FxChainWalk& walk)
{
    // The arrays start with initialEffectSlots zeros and are only grown, never cleared, so entries
    // past effectCount can still hold values from an earlier walk.
    for (auto* a : { &walk.positions, &walk.ids, &walk.sizes })
        if (a->isEmpty())
            a->insertMultiple (0, 0, FxChainLayout::initialEffectSlots);

    const int header = findFxChainHeader (chain);
    if (header < 0)
    {
        walk.effectCount = 0;
        walk.endPosition = 0;
        return;
    }

    walk.effectCount = chain.s8 (header + FxChainLayout::effectCountOffset);
    // Lengths are unsigned words, so an effect never steps back; at most 127 effects of
    // at most 131078 bytes each keeps every position well inside int.
    int p = header + FxChainLayout::firstEffectOffset;
    for (int i = 0; i < walk.effectCount; ++i)
    {
        // Each effect is its fixed header plus a length counted in 16-bit words: a length word of
        // 10 gives effectHeaderSize + 20 bytes, and the next effect starts that far on.
        const int size = FxChainLayout::effectHeaderSize + 2 * chain.u16 (p + FxChainLayout::effectLengthOffset);
        for (auto* a : { &walk.positions, &walk.ids, &walk.sizes })
            while (a->size() <= i)
                a->add (0);
        walk.positions.set (i, p);
        walk.ids.set (i, chain.u16 (p));
        walk.sizes.set (i, size);
        p += size;
    }
    walk.endPosition = p;
}

int fxChainNameBlockSize (SafeBytes chain, int endPosition)
{
    // The block's fourth byte holds the entry count; each entry adds 8 bytes plus the length byte
    // at its own offset 7. With count 2 and lengths 3 and 5, the size is 4 + 11 + 13 = 28.
    const int count = chain.u8 ((std::int64_t) endPosition + 3);
    int size = 4;
    for (int k = 0; k < count; ++k)
        size += 8 + chain.u8 ((std::int64_t) endPosition + size + 7);
    return size;
}

juce::MemoryBlock fxChainNameBlock (SafeBytes chain)
{
    FxChainWalk walk;
    walkFxChain (chain, walk);
    return fxChainNameBlock (chain, walk);
}

juce::MemoryBlock fxChainNameBlock (SafeBytes chain, const FxChainWalk& walk)
{
    // A walk of a chain with a header ends behind the effect count, never at 0.
    if (walk.endPosition == 0)
        return {};
    const int size = fxChainNameBlockSize (chain, walk.endPosition);
    // A computed size that reaches past the record gives no block at all rather than a partial
    // one.
    if ((std::int64_t) walk.endPosition + size > chain.getSize())
        return {};
    return chain.copy (walk.endPosition, size);
}

juce::String fxEffectShortName (int algorithmId)
{
    // Ids outside the table give four blanks, which match no filing row.
    if (algorithmId < 0 || algorithmId >= FxChainLayout::shortNameEntries)
        return "    ";
    const auto& table = fxShortNameTable();
    return juce::String (table.data() + algorithmId * FxChainLayout::shortNameLength, FxChainLayout::shortNameLength);
}

const juce::StringArray& fxCategoryNames()
{
    // The FX type names 1..17 of the selector's buttons.
    static const juce::StringArray names = []
    {
        juce::StringArray list;
        for (int k = 1; k <= numFxCategories; ++k)
            list.add (fxTypeName (k));
        return list;
    }();
    return names;
}

namespace
{
enum FxCategory
{
    reverb, chorus, flanger, phaser, tremolo, panner, organ, delay, echo,
    distortion, compressor, enhancer, filter, drums, pitcher, guitar, eq
};

// Bit k of a row's mask adds the chain to list k in fileChain, which getChains reaches through the
// k-th category name.
constexpr int bit (FxCategory c) { return 1 << c; }

struct FilingRow { const char* shortName; int categories; };

// No short name files into Echo or Drums.
constexpr FilingRow filingRows[] = {
    { "Rvrb", bit (reverb) }, { "GRvb", bit (reverb) }, { "Lvrb", bit (reverb) }, { "RMod", bit (reverb) },
    { "CRvb", bit (chorus) | bit (reverb) }, { "CDRv", bit (chorus) | bit (reverb) },
    { "DlyR", bit (reverb) | bit (delay) },
    { "Dly ", bit (delay) }, { "FDly", bit (delay) },
    { "CDly", bit (chorus) | bit (delay) },
    { "Chor", bit (chorus) },
    { "Flng", bit (flanger) }, { "PchF", bit (flanger) }, { "FShp", bit (flanger) },
    { "FRvb", bit (flanger) | bit (reverb) }, { "FDRv", bit (flanger) | bit (reverb) },
    { "Phsr", bit (phaser) }, { "PLFO", bit (phaser) },
    { "Trem", bit (tremolo) },
    { "Pan ", bit (panner) }, { "Ster", bit (panner) },
    { "HX4 ", bit (organ) }, { "HX4a", bit (organ) }, { "HX4b", bit (organ) },
    { "Dist", bit (distortion) }, { "Kaos", bit (distortion) },
    { "DstC", bit (distortion) | bit (chorus) },
    { "Cmpr", bit (compressor) }, { "CmpX", bit (compressor) },
    { "RvCm", bit (reverb) | bit (compressor) },
    { "Enhc", bit (enhancer) },
    { "Filt", bit (filter) },
    { "Freq", bit (pitcher) },
    { "PchC", bit (pitcher) | bit (chorus) }, { "Pchr", bit (pitcher) | bit (chorus) },
    { "Guit", bit (guitar) }, { "GLvb", bit (guitar) },
    { "EQ  ", bit (eq) },
};
} // namespace

int fxCategoriesOfShortName (const char* fourCharacters)
{
    // Linear search in which the first row with the same four bytes decides; a name found in no
    // row files nowhere.
    for (const auto& row : filingRows)
        if (std::memcmp (row.shortName, fourCharacters, FxChainLayout::shortNameLength) == 0)
            return row.categories;
    return 0;
}

void FxCategoryLists::clear()
{
    for (auto& list : lists)
        list.clearQuick();
}

void FxCategoryLists::fileChain (int number, const FxChainWalk& walk)
{
    // Chains with no effects or with more than maxFiledEffects are not filed. A chain is added
    // once per matching effect, so a chain with two reverbs appears twice in the reverb list.
    if (walk.effectCount < 1 || walk.effectCount > FxChainLayout::maxFiledEffects)
        return;
    const auto& table = fxShortNameTable();
    for (int i = 0; i < walk.effectCount; ++i)
    {
        const int id = walk.ids[i];
        if (id < 0 || id >= FxChainLayout::shortNameEntries)
            continue; // four blanks: files nowhere
        const int categories = fxCategoriesOfShortName (table.data() + id * FxChainLayout::shortNameLength);
        for (int k = 0; k < numFxCategories; ++k)
            if ((categories & (1 << k)) != 0)
                lists[(size_t) k].add (number);
    }
}

juce::Array<int> FxCategoryLists::getChains (const juce::String& name) const
{
    // The name must match exactly, case included; an unknown name gives an empty list.
    const int index = fxCategoryNames().indexOf (name, false);
    return index < 0 ? juce::Array<int>() : lists[(size_t) index];
}
