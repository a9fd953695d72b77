#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/PluginProcessor.h"
#include "core/UserBankFiles.h"
#include "model/RN7Class.h"
#include "resources/FactoryBanks.h"
#include <benchmark/benchmark.h>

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
} // namespace

BENCHMARK (BM_IndexProgramBank)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexMultiBank)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexFxChainBank)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexGarbage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadFactoryBanks)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MidiCntrStateStartUp)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ProcessorCreation)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveUserBanks)->Unit (benchmark::kMillisecond);
