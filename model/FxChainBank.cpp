#include "model/FxChainBank.h"

using Lock = juce::ScopedLock;

// A chain's bytes, bounded to its record: no walk may read the tags or the next chain.
juce::MemoryBlock ObjFXChainClass::chainRecord (int n) const
{
    if (store.getRecordLength (n) < FxChainLayout::minimumRecordLength)
        return {};
    return store.getRecord (n);
}

int ObjFXChainClass::findChainHeader (int n) const
{
    return findFxChainHeader (SafeBytes (chainRecord (n)));
}

void ObjFXChainClass::buildChainFxList (int n)
{
    const auto record = chainRecord (n);
    const Lock sl (walkLock);
    walkFxChain (SafeBytes (record), walk);
}

int ObjFXChainClass::getNameBlockSize (int n) const
{
    const auto record = chainRecord (n);
    const Lock sl (walkLock);
    return fxChainNameBlockSize (SafeBytes (record), walk.endPosition);
}

juce::MemoryBlock ObjFXChainClass::getChainNameBlock (int n)
{
    const auto record = chainRecord (n);
    const Lock sl (walkLock);
    walkFxChain (SafeBytes (record), walk);
    return fxChainNameBlock (SafeBytes (record), walk);
}

juce::Array<int> ObjFXChainClass::getChainsOfCategory (const juce::String& name)
{
    const Lock sl (walkLock);
    if (! filed)
        fileAllChains();
    return categoryLists.getChains (name);
}

bool ObjFXChainClass::isFiled() const
{
    const Lock sl (walkLock);
    return filed;
}

// Walks every chain once; chains stored later are filed when the plug-in is loaded again.
void ObjFXChainClass::fileAllChains()
{
    filed = true;
    categoryLists.clear();

    // A chain without a header walks to no effects and so files nowhere.
    for (int n = 0; n <= FxChainLayout::lastFiledChain; ++n)
        if (const auto record = chainRecord (n); record.getSize() > 0)
        {
            walkFxChain (SafeBytes (record), walk);
            categoryLists.fileChain (n, walk);
        }
}

int ObjFXChainClass::getEffectCount() const { const Lock sl (walkLock); return walk.effectCount; }
juce::Array<int> ObjFXChainClass::getEffectPositions() const { const Lock sl (walkLock); return walk.positions; }
juce::Array<int> ObjFXChainClass::getEffectIds() const { const Lock sl (walkLock); return walk.ids; }
juce::Array<int> ObjFXChainClass::getEffectSizes() const { const Lock sl (walkLock); return walk.sizes; }
int ObjFXChainClass::getEndPosition() const { const Lock sl (walkLock); return walk.endPosition; }
