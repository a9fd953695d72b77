#include "model/PartControlTables.h"
#include "model/RN7Class.h"
#include "resources/FactoryBanks.h"
#include "support/BankBuilder.h"
#include <benchmark/benchmark.h>

namespace
{
constexpr int fxChainType = 156, programType = 138;

void indexFactoryBank (ObjectBankStore& store, int type, int lastNumber)
{
    const auto bank = factoryBankData (type);
    store.indexBank (type, bank.data, bank.size, lastNumber);
}

// The first category request walks every chain of the bank once.
void BM_FileAllFxChains (benchmark::State& state)
{
    std::unique_ptr<ObjFXChainClass> chains;
    size_t filed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        chains = std::make_unique<ObjFXChainClass>();
        indexFactoryBank (chains->store, fxChainType, 8192);
        state.ResumeTiming();
        filed += (size_t) chains->getChainsOfCategory ("Reverb").size();
    }
    benchmark::DoNotOptimize (filed);
}
BENCHMARK (BM_FileAllFxChains)->Unit (benchmark::kMillisecond);

// Loading a program into a part rebuilds its tables from its table and its three FX chains.
void BM_ParseProgramControlTables (benchmark::State& state)
{
    ObjProgramBankClass programs;
    indexFactoryBank (programs.store, programType, 8191);
    ObjFXChainClass chains;
    indexFactoryBank (chains.store, fxChainType, 8192);

    const int program = 1;
    ObjProgramEditClass part;
    part.setData (programs.store.getRecord (program));
    const SafeBytes bytes (part.getData());
    const int insert = bytes.u16 (ProgramLayout::insertChain);
    const int aux1 = bytes.u16 (ProgramLayout::aux1Chain);
    const int aux2 = bytes.u16 (ProgramLayout::aux2Chain);

    for (auto _ : state)
    {
        rebuildPartControlTables (part, chains, insert, aux1, aux2);
        benchmark::DoNotOptimize (part.getControlTables().getEntryCount());
    }
}
BENCHMARK (BM_ParseProgramControlTables)->Unit (benchmark::kMicrosecond);
} // namespace

namespace
{
// Loading the largest generated multi: copy, common part, the walk with its rotation, the
// zone offsets and sixteen zone copies at most.
void BM_LoadLargestMulti (benchmark::State& state)
{
    ObjSetupBankClass multis;
    indexFactoryBank (multis.store, 155, 8191);
    juce::MemoryBlock largest;
    for (int n : multis.store.listRecordNumbers (4, 0))
    {
        auto record = multis.store.getRecord (n);
        if (record.getSize() > largest.getSize())
            largest = std::move (record);
    }
    state.SetLabel (juce::String ((int) largest.getSize()).toStdString() + " bytes, "
                    + juce::String (SafeBytes (largest).u8 (MultiLayout::zoneCount)).toStdString() + " zones");

    ObjMultiClass multi;
    for (auto _ : state)
    {
        multi.setData (largest);
        benchmark::DoNotOptimize (multi.getZoneLength (0));
    }
}
BENCHMARK (BM_LoadLargestMulti)->Unit (benchmark::kMicrosecond);
} // namespace

namespace
{
// One 2048-byte reply with a part's program block (as long as a data chunk of a transfer):
// the checks, the unpacking and the store into the part's copy.
void BM_DispatchPartDataReply (benchmark::State& state)
{
    RN7Class rn7;
    juce::MemoryBlock payload (1781);
    for (size_t i = 0; i < payload.getSize(); ++i)
        payload[i] = (char) (i * 7);
    const juce::uint8 head[] = { 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 5, 4, 0, 1 };
    juce::MemoryBlock reply (head, sizeof (head));
    const auto packed = packSysexData (payload);
    reply.append (packed.getData(), packed.getSize());
    state.SetLabel (juce::String ((int) reply.getSize()).toStdString() + " bytes");

    for (auto _ : state)
    {
        rn7.dispatchReply (reply);
        benchmark::DoNotOptimize (rn7.getProgramEdit (5).takeChangeCodes().size());
    }
}
BENCHMARK (BM_DispatchPartDataReply)->Unit (benchmark::kMicrosecond);

// The setup selector shows a multi's information text: its cost follows the record's length.
void BM_MultiInfoText (benchmark::State& state)
{
    ObjMultiInfoClass info;
    std::string record ((size_t) state.range (0), 'a');
    for (size_t i = 0; i < record.size(); i += 13)
        record[i] = '@';
    BankBuilder (160).record (1, record).indexInto (info.store);
    for (auto _ : state)
        benchmark::DoNotOptimize (info.getInfoText (1).length());
}
BENCHMARK (BM_MultiInfoText)->Arg (64 * 1024)->Arg (1024 * 1024)->Unit (benchmark::kMillisecond);

} // namespace
