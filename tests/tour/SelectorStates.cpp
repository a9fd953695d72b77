// The selector pages in the window: an object selector over a filled store and the FX-chain
// selector for channel 1's AUX 1 slot.
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/SampleStores.h"
#include "tour/Tour.h"
#include <cstring>

namespace
{
void velocityPatternSelector (TourStop& stop)
{
    fillVelocityPatterns (*stop.state().getRN7().getStoreOfType (otVelocityPattern));
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.window().openPanel (0, true, SelectorListType::velocityPatterns, 0, 3);
    stop.pump (20);
}

void fxChainSelector (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    const auto chains = stop.services().storeOfType (otFxChain)->listRecordNumbers (SelectorListMode::everyPresent, 0);
    stop.window().openPanel (0, true, SelectorListType::fxAux1, 0, chains.isEmpty() ? 0 : chains[0]);
    stop.pump (20);
}

TourRegistration velocityPatterns ("velocity-pattern-selector", 80, velocityPatternSelector);
TourRegistration fxChains ("fx-chain-selector-ch1-aux1", 81, fxChainSelector);
} // namespace
