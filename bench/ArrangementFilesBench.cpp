#include "core/PluginProcessor.h"
#include "library/ArrangementFileFormat.h"
#include "library/ArrangementFiles.h"
#include <benchmark/benchmark.h>

namespace
{
juce::File benchFile (const char* name) { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name); }

// In memory where the machine has such a folder: the write without the disk's sync.
juce::File memoryFile (const char* name)
{
    const juce::File shm ("/dev/shm");
    return shm.isDirectory() ? shm.getChildFile (name) : benchFile (name);
}

// The bank file's bytes from the processor's bank: its state, the template and the copy.
void BM_BuildBankFile (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    auto& services = processor.getPageServices();
    for (auto _ : state)
        benchmark::DoNotOptimize (ArrangementFileFormat::buildBankFile (services.getBankState()).getSize());
}

// Saving the bank as a bank file, as SAVE BANK does after its dialog: built from the
// template and written safely (temporary file, sync, atomic replace), to the disk (0) or a
// folder in memory (1). One slot's name changes every round, so every round writes.
void BM_WriteBankFile (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    ArrangementBankFiles files (processor.getPageServices());
    const auto file = state.range (0) == 0 ? benchFile ("bench.fxb") : memoryFile ("bench.fxb");
    int round = 0;
    for (auto _ : state)
    {
        processor.getMidiState().getPlugBank().setProgramName (0, "Round " + juce::String (++round));
        if (! files.writeBankFile (file))
            state.SkipWithError ("write failed");
    }
    file.deleteFile();
}

// Loading a bank file, as LOAD BANK does after its dialog.
void BM_ReadBankFile (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    ArrangementBankFiles files (processor.getPageServices());
    const auto file = benchFile ("bench-read.fxb");
    files.writeBankFile (file);
    for (auto _ : state)
        benchmark::DoNotOptimize (files.readBankFile (file));
    file.deleteFile();
}

// A 1 MiB file that claims 2^62 entries of 2^62 bytes, its other bytes random digits.
juce::MemoryBlock garbledLibrary()
{
    const size_t size = 1 << 20;
    juce::MemoryBlock file (size);
    juce::Random (3).fillBitsRandomly (file.getData(), size);
    auto* bytes = static_cast<juce::uint8*> (file.getData());
    for (size_t i = 0; i < size; ++i)
        bytes[i] &= 127;
    for (int field : { 0, 10 })
    {
        for (int k = 0; k < 10; ++k)
            bytes[field + k] = 0;
        bytes[field + 8] = 64;
    }
    return file;
}

// Opening a garbled 1 MiB library file, from the disk.
void BM_LoadGarbledLibrary (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    ArrangementLibrary library;
    ArrangementLibraryFiles files (library, processor.getPageServices());
    const auto file = benchFile ("bench.t73xx_arrlib");
    const auto bytes = garbledLibrary();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    for (auto _ : state)
    {
        files.loadFromFile (file);
        benchmark::DoNotOptimize (library.getNumEntries());
    }
    state.counters["entries"] = library.getNumEntries();
    file.deleteFile();
}
} // namespace

BENCHMARK (BM_BuildBankFile)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WriteBankFile)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadBankFile)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LoadGarbledLibrary)->Unit (benchmark::kMillisecond);
