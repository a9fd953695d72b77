#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/PluginProcessor.h"
#include "core/SaveLock.h"
#include "core/UserBankFiles.h"
#include "model/RN7Class.h"
#include "resources/FactoryBanks.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
void indexBank (benchmark::State& state, int type, int last)
{
    const auto bank = factoryBankData (type);
    for (auto _ : state)
    {
        ObjectBankStore store;
        store.indexBank (type, bank.data, bank.size, last);
        benchmark::DoNotOptimize (store.getRecordLength (1));
    }
    state.counters["MB"] = (double) bank.size / 1.0e6;
}

void BM_IndexProgramBank (benchmark::State& state) { indexBank (state, 138, 8191); }
void BM_IndexMultiBank (benchmark::State& state)   { indexBank (state, 155, 8191); }
void BM_IndexFxChainBank (benchmark::State& state) { indexBank (state, 156, 8192); }

// A user bank file that is no bank at all: random bytes of a multi bank's size.
void BM_IndexGarbage (benchmark::State& state)
{
    juce::MemoryBlock garbage (factoryBankData (155).size);
    juce::Random (1).fillBitsRandomly (garbage.getData(), garbage.getSize());
    for (auto _ : state)
    {
        ObjectBankStore store;
        store.indexBank (138, garbage, 8191);
        benchmark::DoNotOptimize (store.getRecordLength (1));
    }
}

void BM_LoadFactoryBanks (benchmark::State& state)
{
    for (auto _ : state)
    {
        RN7Class rn7;
        for (int type : { 138, 155, 156 })
            rn7.loadFactoryBank (type, loadUserBankFile (type));
        benchmark::DoNotOptimize (rn7.programBank->store.getBankSize());
    }
}

// Creation is timed; the shut-down that writes the user bank files is not, and the files
// are removed so every round starts from the factory banks.
template <typename Object>
void createWithBanks (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto object = std::make_unique<Object>();
        benchmark::DoNotOptimize (object.get());
        state.PauseTiming();
        object.reset();
        pluginDataFolder().deleteRecursively();
        state.ResumeTiming();
    }
}

void BM_MidiCntrStateStartUp (benchmark::State& state)  { createWithBanks<MidiCntrState> (state); }
void BM_ProcessorCreation (benchmark::State& state)     { createWithBanks<QuendaAudioProcessor> (state); }

// The save of an instance that changed one program: the program file is read again, the
// program put into it, and the file written; the other banks are left alone.
void BM_SaveUserBanks (benchmark::State& state)
{
    MidiCntrState midiState;
    midiState.saveUserBanks();
    auto& programs = midiState.getRN7().programBank->store;
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto name = juce::String ("Round " + juce::String (++round)).paddedRight (' ', 20) + "RN7";
        programs.setRecord (4096, juce::MemoryBlock (name.toRawUTF8(), (size_t) name.length()));
        state.ResumeTiming();
        midiState.saveUserBanks();
    }
}

// Where the time of one such save goes, step by step, done with the steps' own calls on the
// program bank file: read it, index it, put the program into it (the copy the first change
// takes included), compare with the file, write the new file, sync it, rename it into place.
// Each step's mean is a counter, in milliseconds.
void BM_SaveSteps (benchmark::State& state)
{
    { MidiCntrState midiState; midiState.saveUserBanks(); }
    const auto file = programBankFile();
    const auto temp = file.getSiblingFile (".steps.tmp");
    enum { read, index, merge, compare, write, sync, rename, numSteps };
    static const char* const names[] = { "read", "index", "merge", "compare", "write", "sync", "rename" };
    double total[numSteps] {};
    int round = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        auto t = Clock::now();
        const auto step = [&] (int which)
        {
            const auto now = Clock::now();
            total[which] += std::chrono::duration<double, std::milli> (now - t).count();
            t = now;
        };
        auto bytes = readFileAsBytes (file);
        step (read);
        ObjectBankStore onDisk;
        onDisk.indexBank (otProgram, std::move (bytes), 8191);
        step (index);
        const auto name = juce::String ("Round " + juce::String (++round)).paddedRight (' ', 20) + "RN7";
        onDisk.setRecord (4096, juce::MemoryBlock (name.toRawUTF8(), (size_t) name.length()));
        step (merge);
        const auto merged = onDisk.getBankBytes();
        t = Clock::now();
        {
            juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);
            benchmark::DoNotOptimize (mapped.getSize() == merged.getSize()
                                      && std::memcmp (mapped.getData(), merged.getData(), merged.getSize()) == 0);
        }
        step (compare);
        {
            const int fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            benchmark::DoNotOptimize (::write (fd, merged.getData(), merged.getSize()));
            step (write);
            ::fsync (fd);
            ::close (fd);
            step (sync);
        }
        std::rename (temp.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8());
        step (rename);
    }
    for (int i = 0; i < numSteps; ++i)
        state.counters[names[i]] = benchmark::Counter (total[i], benchmark::Counter::kAvgIterations);
}

// The window a save that is not alone still has: from its look at the file (is it still the
// one it read?) to its replace of it. Another save's replace that lands in between is written
// over. Measured as the save does it, the old file kept open so that the rename frees nothing;
// the median, the 99th percentile and the longest, in microseconds.
void BM_CheckThenReplaceWindow (benchmark::State& state)
{
    { MidiCntrState midiState; midiState.saveUserBanks(); }
    const auto file = programBankFile();
    juce::MemoryBlock bank;
    file.loadFileAsData (bank);
    const auto temp = file.getSiblingFile (".window.tmp");
    std::vector<double> windows;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            // Written and synced, as the save writes it.
            temp.deleteFile();
            juce::FileOutputStream out (temp);
            out.write (bank.getData(), bank.getSize());
            out.flush();
        }
        const auto read = stampOf (file);
        const int kept = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool same = stampOf (file) == read;
        replaceFileAtomically (temp, file);
        windows.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize (same);
        state.PauseTiming();
        ::close (kept);
        state.ResumeTiming();
    }
    std::sort (windows.begin(), windows.end());
    if (! windows.empty())
    {
        state.counters["p50_us"] = windows[windows.size() / 2];
        state.counters["p99_us"] = windows[windows.size() * 99 / 100];
        state.counters["max_us"] = windows.back();
    }
}
} // namespace

BENCHMARK (BM_IndexProgramBank)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexMultiBank)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexFxChainBank)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexGarbage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadFactoryBanks)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MidiCntrStateStartUp)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ProcessorCreation)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveUserBanks)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveSteps)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckThenReplaceWindow)->Unit (benchmark::kMicrosecond)->Iterations (2000);
