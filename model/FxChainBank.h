#pragma once
#include "model/FxChains.h"
#include "model/ObjectBankStore.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The FX-chain bank (type 156): the chains in their store, the walk of a chain's effects and
// the filing of every chain into the 17 FX categories on the first category request.
// Walks share one set of effect arrays, so they run under the object's lock.
class ObjFXChainClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // Header position h of chain n, -1 when it has 20 bytes or fewer or none qualifies.
    int findChainHeader (int n) const;
    // Walks the effects of chain n into the effect arrays and the end position.
    void buildChainFxList (int n);
    // Size of the name block of chain n at the end position of the last walk.
    int getNameBlockSize (int n) const;
    // The name block of chain n as a part's control tables take it; empty without a header.
    juce::MemoryBlock getChainNameBlock (int n);

    static juce::String getEffectShortName (int algorithmId) { return fxEffectShortName (algorithmId); }

    // Files every chain on the first call, then hands out a copy of the list called name.
    juce::Array<int> getChainsOfCategory (const juce::String& name);
    bool isFiled() const;

    // The chain walked last.
    int getEffectCount() const;
    juce::Array<int> getEffectPositions() const;
    juce::Array<int> getEffectIds() const;
    juce::Array<int> getEffectSizes() const;
    int getEndPosition() const;

    ObjectBankStore store;
    juce::MemoryBlock receivedData; // stays empty

private:
    juce::MemoryBlock chainRecord (int n) const;
    void fileAllChains();

    bool filed = false;
    FxCategoryLists categoryLists;
    FxChainWalk walk;
    juce::CriticalSection walkLock;
};
