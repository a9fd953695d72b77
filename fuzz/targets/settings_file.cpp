// The settings file in the user's data folder, as the plug-in reads it at start-up:
// whatever it holds (another version's, a damaged or a planted file), the state ends with
// its 55 entries and the switches and latencies read from them.
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/Settings.h"
#include "fuzz/FuzzSupport.h"

QUENDA_FUZZ_SETUP()
{
    (void) fuzz::midiState();
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto* state = &fuzz::midiState();
    fuzz::writeFile (settingsFile(), data, size);
    state->loadOrSaveSettings (0);
    FUZZ_CHECK (state->getSettings().entries().size() == settings::kNumEntries);

    for (int i = 0; i < settings::kNumEntries; ++i)
        (void) settings::entryAsInt (state->getSettings().entries(), i);
    state->applySettingsSwitches();
    for (int code = -1; code <= 7; ++code)
        (void) state->getLatency (code);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    auto defaults = settings::defaults();
    auto latencies = defaults;
    settings::setEntry (latencies, settings::latencyMarker, "333");
    for (int i = settings::latencyFirst; i <= settings::latencyClass6; ++i)
        settings::setEntry (latencies, i, juce::String (i * 7 - 60));
    settings::setEntry (latencies, settings::clockOnOff, "1");

    return {
        { "defaults", fuzz::textBlock (settings::joinSettingsTokens (defaults)) },
        { "latencies", fuzz::textBlock (settings::joinSettingsTokens (latencies)) },
        { "three", fuzz::textBlock ("^||^^|x|^^|y|^") },
        { "two", fuzz::textBlock ("^|1|^^|2|^") },
        { "crlf", fuzz::textBlock ("^|1.0.6\r\n|^^|-1|^^|\xc3\xa9|^") },
    };
}
