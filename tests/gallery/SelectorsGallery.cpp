// The selector pages as the main window shows them: an object selector over a filled store
// with a number typed, and the FX-chain selector for channel 1's AUX 1 slot.
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/MidiDevices.h"
#include "core/StateServices.h"
#include "editor/FxChainSelector.h"
#include "editor/ObjectSelectors.h"
#include "gallery/Gallery.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include <cstring>

namespace
{
struct NoDevices : MidiDeviceBackend
{
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {}; }
    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback*) override { return {}; }
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo&) override { return {}; }
    double nowMs() override { return 0.0; }
};

struct SelectorsState
{
    SelectorsState() : previousFolder (appDataFolder()), previousDevices (getMidiDeviceBackendOverride())
    {
        folder = juce::File::createTempFile ("quenda-gallery-selectors");
        folder.createDirectory();
        setAppDataFolderOverride (folder);
        setMidiDeviceBackendOverride (std::make_shared<NoDevices>());
        state = std::make_unique<MidiCntrState>();
        services = std::make_unique<StateServices> (*state, nullptr);
    }
    ~SelectorsState()
    {
        services.reset();
        state.reset();
        setMidiDeviceBackendOverride (previousDevices);
        setAppDataFolderOverride (previousFolder);
        folder.deleteRecursively();
    }
    juce::File previousFolder, folder;
    std::shared_ptr<MidiDeviceBackend> previousDevices;
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<StateServices> services;
};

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

// A velocity-pattern bank of a dozen patterns, as a receive would leave it.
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

void selectors (GallerySheet& sheet)
{
    auto s = std::make_shared<SelectorsState>();
    fillVelocityPatterns (*s->state->getRN7().getStoreOfType (otVelocityPattern));

    auto patterns = std::make_unique<PatVlSelClass> (*s->services);
    patterns->rebuildList();
    patterns->getList()->setListType (SelectorListType::velocityPatterns, 0);
    patterns->setListFilter (SelectorListMode::everyPresent, 0);
    patterns->getList()->selectByValue (3, false);
    patterns->showAt (0, 0, 996, 578);
    patterns->handleKeypadCommand (1);
    patterns->handleKeypadCommand (2);
    sheet.add (std::make_unique<Held<PatVlSelClass>> (s, std::move (patterns)),
               "velocity patterns: pattern 3 selected, 12 typed");
    sheet.newRow();

    auto chains = std::make_unique<FxcSelClass> (*s->services);
    chains->rebuildList (SelectorListType::fxAux1);
    chains->getList()->setListType (SelectorListType::fxAux1, 0);
    chains->getList()->fillFromModel (SelectorListMode::everyPresent, 0);
    const auto present = s->services->storeOfType (otFxChain)->listRecordNumbers (SelectorListMode::everyPresent, 0);
    chains->showAt (0, SelectorListType::fxAux1, 0, 0, 996, 646, present.isEmpty() ? 0 : present[0]);
    chains->tavButtonClicked (&chains->getFxTypeButton (1), 101);
    sheet.add (std::make_unique<Held<FxcSelClass>> (s, std::move (chains)), "FX chains: channel 1, AUX 1, Reverb lit");
}

GalleryRegistration selectorsRegistration ("Selectors", 73, selectors);
} // namespace
