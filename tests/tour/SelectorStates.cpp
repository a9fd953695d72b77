// The selector pages in the window: an object selector over a filled store and the FX-chain
// selector for channel 1's AUX 1 slot.
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "tour/Tour.h"
#include <cstring>

namespace
{
// A dozen velocity patterns, as a receive would leave them (the store starts empty).
void fillVelocityPatterns (ObjectBankStore& store)
{
    const char* names[] = { "Soft Touch", "Hard Touch", "Linear", "Piano Curve", "Organ Flat", "Drum Accent",
                            "Late Swell", "Early Peak", "Gentle", "Strong", "Even", "Steep Curve" };
    const auto& format = *TaggedBankFormat::forType (otVelocityPattern);
    juce::MemoryBlock bank;
    bank.append (format.bankTag, 10);
    const int count = (int) std::size (names);
    for (int n = 1; n <= count + 1; ++n)
    {
        const auto start = format.startTag (n);
        bank.append (start.toRawUTF8(), (size_t) start.length());
        if (n <= count)
        {
            std::string record (60, ' ');
            record.replace (0, std::strlen (names[n - 1]), names[n - 1]);
            bank.append (record.data(), record.size());
        }
        const auto end = format.endTag (n);
        bank.append (end.toRawUTF8(), (size_t) end.length());
    }
    const auto closing = format.closingTag();
    bank.append (closing.toRawUTF8(), (size_t) closing.length());
    store.indexBank (otVelocityPattern, bank, count);
}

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
