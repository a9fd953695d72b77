#pragma once
#include "model/RecordLayout.h"
#include "model/SafeBytes.h"
#include <array>

// Header position h: the first position from 20 to 59 whose byte is 20 and whose two
// preceding bytes are 0; -1 when the record has 20 bytes or fewer or none qualifies.
int findFxChainHeader (SafeBytes chain);

// The effects of the chain walked last. The arrays hold at least 32 entries and grow with
// the effect count; entries beyond the count are left from earlier walks.
struct FxChainWalk
{
    int effectCount = 0;
    juce::Array<int> positions, ids, sizes;
    int endPosition = 0;
};

// Walks the effects behind the header; without a header the count and end position are 0.
void walkFxChain (SafeBytes chain, FxChainWalk& walk);

// Size of the name block at position end: 4, plus 8 + f per entry when its count byte is set.
int fxChainNameBlockSize (SafeBytes chain, int endPosition);

// The name block of a chain, empty when it has no header or the block does not lie wholly
// inside the record.
juce::MemoryBlock fxChainNameBlock (SafeBytes chain);
// The same from a walk of that chain already made.
juce::MemoryBlock fxChainNameBlock (SafeBytes chain, const FxChainWalk& walk);

// The 6004-byte table of four-character effect short names, indexed by algorithm id 0..1500.
const std::array<char, FxChainLayout::shortNameTableSize>& fxShortNameTable();
// The short name of an algorithm id, blanks included; four blanks outside 0..1500.
juce::String fxEffectShortName (int algorithmId);

// The 17 FX categories chains are filed into, in list order.
constexpr int numFxCategories = 17;
const juce::StringArray& fxCategoryNames();
// Bit k set: a short name files its chain into category k. Compared whole, case-sensitively.
int fxCategoriesOfShortName (const char* fourCharacters);

// The chain numbers of every category, in order of filing.
class FxCategoryLists
{
public:
    void clear();
    // Files chain number by each of its effects; a walk with a count outside 1..15 files nothing.
    void fileChain (int number, const FxChainWalk& walk);
    // A copy of the list of the category called name; an unknown name gives an empty list.
    juce::Array<int> getChains (const juce::String& name) const;

private:
    std::array<juce::Array<int>, numFxCategories> lists;
};
