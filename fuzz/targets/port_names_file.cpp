// The port-names file in the user's data folder: the names of the MIDI input and output
// opened at start-up. Any bytes load into two names without harm.
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "fuzz/FuzzSupport.h"

QUENDA_FUZZ_SETUP()
{
    (void) fuzz::midiState();
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto* state = &fuzz::midiState();
    fuzz::writeFile (portNamesFile(), data, size);
    state->loadPortNames (0);
    FUZZ_CHECK (state->getPortNames().size() >= 3);
    // The names are looked up among the devices, as at start-up.
    (void) state->findInputDevice (state->getPortNames()[0]);
    (void) state->findOutputDevice (state->getPortNames()[1]);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    auto file = [] (const char* input, const char* output)
    {
        juce::MemoryOutputStream out;
        out << input;
        out.writeByte (0x0f);
        out << output;
        out.writeByte (0x10);
        out << "NONE";
        out.writeByte (0x11);
        return out.getMemoryBlock();
    };
    return {
        { "names", file ("T7310 MIDI In", "T7310 MIDI Out") },
        { "none", file ("NONE", "NONE") },
        { "latin1", file ("Port \xe9", "Port \xfc") },
        { "swapped", fuzz::textBlock ("out\x10in\x0f") },
    };
}
