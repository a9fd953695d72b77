// The selector pages as the main window shows them: an object selector over a filled store
// with a number typed, and the FX-chain selector for channel 1's AUX 1 slot.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "editor/FxChainSelector.h"
#include "editor/ObjectSelectors.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryState.h"
#include "support/SampleStores.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include <cstring>

namespace
{
using SelectorsState = GalleryState;

// Moves the page to the holder's origin and sizes the holder to the page's width and height; the
// paint fills the space behind with black.
template <typename Page>
struct Held : public juce::Component
{
    Held (std::shared_ptr<SelectorsState> s, std::unique_ptr<Page> p) : shared (std::move (s)), page (std::move (p))
    {
        addAndMakeVisible (*page);
        page->setTopLeftPosition (0, 0);
        setBounds (0, 0, page->getWidth(), page->getHeight());
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    std::shared_ptr<SelectorsState> shared;
    std::unique_ptr<Page> page;
};

void selectors (GallerySheet& sheet)
{
    auto s = std::make_shared<SelectorsState>();
    // The velocity-pattern store is filled before the selector is built, so the list has patterns
    // to show.
    fillVelocityPatterns (*s->state->getRN7().getStoreOfType (otVelocityPattern));

    auto patterns = std::make_unique<PatVlSelClass> (*s->services);
    patterns->rebuildList();
    patterns->getList()->setListType (SelectorListType::velocityPatterns, 0);
    patterns->setListFilter (SelectorListMode::everyPresent, 0);
    // Pattern 3 is selected by value, with false passed as the second argument.
    patterns->getList()->selectByValue (3, false);
    patterns->showAt (0, 0, 996, 578);
    // Two keypad commands, 1 then 2, give the caption's 12 typed.
    patterns->handleKeypadCommand (1);
    patterns->handleKeypadCommand (2);
    sheet.add (std::make_unique<Held<PatVlSelClass>> (s, std::move (patterns)),
               "velocity patterns: pattern 3 selected, 12 typed");
    sheet.newRow();

    auto chains = std::make_unique<FxcSelClass> (*s->services);
    chains->rebuildList (SelectorListType::fxAux1);
    chains->getList()->setListType (SelectorListType::fxAux1, 0);
    chains->getList()->fillFromModel (SelectorListMode::everyPresent, 0);
    // Record numbers of every chain in the store; the first one is handed to showAt, or 0 when the
    // store has none.
    const auto present = s->services->storeOfType (otFxChain)->listRecordNumbers (SelectorListMode::everyPresent, 0);
    chains->showAt (0, SelectorListType::fxAux1, 0, 0, 996, 646, present.isEmpty() ? 0 : present[0]);
    // A click on FX type button 1 is delivered straight to the selector's handler, with 101 as the
    // second argument.
    chains->tavButtonClicked (&chains->getFxTypeButton (1), 101);
    sheet.add (std::make_unique<Held<FxcSelClass>> (s, std::move (chains)), "FX chains: channel 1, AUX 1, Reverb lit");
}

GalleryRegistration selectorsRegistration ("Selectors", 73, selectors);
} // namespace
