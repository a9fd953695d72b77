#pragma once
#include "core/JuceIncludes.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What every fuzz target shares: one process-wide environment (JUCE, a data folder of the
// run's own, no MIDI devices), the seeds each target writes on request, a reader of the
// fuzzer's bytes and a check that turns a broken promise into a finding.
//
// A target is one file in fuzz/targets/: it defines LLVMFuzzerTestOneInput, its seeds with
// QUENDA_FUZZ_SEEDS and, when it keeps plug-in objects for the whole run, builds them in
// QUENDA_FUZZ_SETUP (before the first input, so their cost counts against no input). Run with QUENDA_FUZZ_WRITE_SEEDS=<folder>, a target writes its
// seeds there and exits.
class MidiCntrState;

namespace fuzz
{
using Seed = std::pair<std::string, juce::MemoryBlock>;
using SeedList = std::vector<Seed>;

bool registerSeeds (SeedList (*make)());
bool registerSetup (void (*setup)());
// The target's seeds (none when it registers none).
SeedList targetSeeds();

// Sets up the environment once; every target calls it at its first input.
void initialise();

// One MIDI state for the whole run, built at its first use (from QUENDA_FUZZ_SETUP).
MidiCntrState& midiState();

// The plug-in's data folder of this run (empty at first).
juce::File pluginFolder();
// Replaces the file with exactly these bytes.
void writeFile (const juce::File& file, const std::uint8_t* data, size_t size);

[[noreturn]] void fail (const char* what, const char* file, int line);

// The fuzzer's bytes, taken from the front; past the end everything reads as 0.
class ByteSource
{
public:
    ByteSource (const std::uint8_t* bytes, size_t numBytes) : data (bytes), size (numBytes) {}

    std::uint8_t byte() { return position < size ? data[position++] : 0; }
    int word() { const int hi = byte(); return (hi << 8) | byte(); }
    int intInRange (int lo, int hi) { return lo + (int) ((unsigned) word() % (unsigned) (hi - lo + 1)); }
    // The next count bytes (fewer at the end).
    juce::MemoryBlock block (size_t count)
    {
        count = std::min (count, size - position);
        juce::MemoryBlock b (data + position, count);
        position += count;
        return b;
    }
    juce::MemoryBlock rest() { return block (size - position); }
    size_t remaining() const { return size - position; }

private:
    const std::uint8_t* data;
    size_t size;
    size_t position = 0;
};

// Byte equality that also holds for empty blocks (JUCE's operator== hands memcmp a null pointer then).
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b);
bool sameBytes (const juce::MemoryBlock& a, const void* b, size_t size);

// A block of the given text (seeds).
juce::MemoryBlock textBlock (const juce::String& text);

// Up to count records of a factory bank (138, 155, 156), every step-th present one from
// number 1 on, each shorter than maxLength (seeds).
std::vector<juce::MemoryBlock> factoryRecords (int objectType, int step, size_t count, int maxLength);

// A tagged bank of one kind holding the given records under numbers 1..n (seeds, and
// targets that read a record through a store).
juce::MemoryBlock taggedBank (int objectType, const std::vector<juce::MemoryBlock>& records);
} // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? (void) 0 : fuzz::fail (#condition, __FILE__, __LINE__))

#define QUENDA_FUZZ_SETUP()                                                          \
    static void quendaFuzzSetup();                                                   \
    [[maybe_unused]] static const bool quendaFuzzSetupRegistered = fuzz::registerSetup (&quendaFuzzSetup); \
    static void quendaFuzzSetup()

#define QUENDA_FUZZ_SEEDS()                                                          \
    static fuzz::SeedList quendaFuzzSeeds();                                         \
    [[maybe_unused]] static const bool quendaFuzzSeedsRegistered = fuzz::registerSeeds (&quendaFuzzSeeds); \
    static fuzz::SeedList quendaFuzzSeeds()
