#include "core/MidiCntrState.h"
#include "support/CountingMidiBackend.h"
#include <benchmark/benchmark.h>

namespace
{
class ScopedBackend
{
public:
    explicit ScopedBackend (std::shared_ptr<MidiDeviceBackend> b) : previous (getMidiDeviceBackendOverride())
    {
        setMidiDeviceBackendOverride (std::move (b));
    }
    ~ScopedBackend() { setMidiDeviceBackendOverride (previous); }

private:
    std::shared_ptr<MidiDeviceBackend> previous;
};
} // namespace

// One automated parameter, as host automation sends it: arg 0 is a controller (one message),
// arg 1 the pan (controller 10 and a seven-message remote-control block).
static void BM_SendParameterAutomated (benchmark::State& state)
{
    auto backend = std::make_shared<CountingMidiBackend>();
    ScopedBackend scoped (backend);
    MidiCntrState midi;
    midi.openOutputByIndex (1);
    const int index = state.range (0) == 0 ? paramindex::controller (0, 74) : paramindex::channelParam (0, 9);

    int v = 0;
    for (auto _ : state)
    {
        midi.sendParameter (index, state.range (0) == 0 ? (v & 0x7f) : (v % 129) - 64, 0, 48000.0);
        ++v;
    }
    state.counters["delivered"] = (double) backend->sent.load();
}
BENCHMARK (BM_SendParameterAutomated)->Arg (0)->Arg (1);

// A program of the generated bank with its control tables, FX-chain names and controller lists.
static void BM_LoadProgramIntoPart (benchmark::State& state)
{
    MidiCntrState midi;
    int program = 2;
    for (auto _ : state)
    {
        midi.loadProgramIntoPart (program, 0);
        program = program == 2 ? 3 : 2;
    }
}
BENCHMARK (BM_LoadProgramIntoPart)->Unit (benchmark::kMicrosecond);
