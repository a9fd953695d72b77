#include "model/InstrumentMessage.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace
{
std::vector<juce::uint8> patternBytes (size_t size)
{
    std::vector<juce::uint8> bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (juce::uint8) (i * 37 + 11);
    return bytes;
}

// Packing a 64 KiB block into a buffer made beforehand (the codec itself, no allocation).
void packBlock (benchmark::State& state)
{
    const auto in = patternBytes (65536);
    std::vector<juce::uint8> out (packedSysexSize (in.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize (packSysexData (in.data(), in.size(), out.data()));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) in.size());
}
BENCHMARK (packBlock);

void unpackBlock (benchmark::State& state)
{
    const auto raw = patternBytes (65536);
    std::vector<juce::uint8> packed (packedSysexSize (raw.size()));
    packSysexData (raw.data(), raw.size(), packed.data());
    std::vector<juce::uint8> out (unpackedSysexSize (packed.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize (unpackSysexData (packed.data(), packed.size(), out.data()));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) raw.size());
}
BENCHMARK (unpackBlock);

// The block forms as the callers use them, with their allocations.
void packUnpackMemoryBlocks (benchmark::State& state)
{
    const auto raw = patternBytes (65536);
    const juce::MemoryBlock block (raw.data(), raw.size());
    for (auto _ : state)
        benchmark::DoNotOptimize (unpackSysexData (packSysexData (block)));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) raw.size());
}
BENCHMARK (packUnpackMemoryBlocks);

// Building and framing one 2048-byte data message, as a data chunk goes to the instrument.
void frameDataMessage (benchmark::State& state)
{
    const auto raw = patternBytes (2048);
    const juce::MemoryBlock payload (raw.data(), raw.size());
    for (auto _ : state)
        benchmark::DoNotOptimize (frameInstrumentSysex (makeInstrumentDataMessage (300, 0x02, 0x20, 5, 3, payload), 0));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) raw.size());
}
BENCHMARK (frameDataMessage);
} // namespace
