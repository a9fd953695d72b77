// Times the value texts and names of every host parameter, as the host asks for them, and
// counts the heap allocations each text costs (one is the returned text itself).
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "model/ValueTexts.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long long> allocations { 0 };
}

// The replacement pair below is malloc/free underneath on both sides.
#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
struct Environment
{
    Environment()
    {
        folder = juce::File::createTempFile ("quenda-bench");
        folder.createDirectory();
        setAppDataFolderOverride (folder);
        state = std::make_unique<MidiCntrState>();
    }
    ~Environment()
    {
        state.reset();
        setAppDataFolderOverride ({});
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    std::unique_ptr<MidiCntrState> state;
};

Environment& environment()
{
    static Environment env;
    return env;
}

// The host's text of one parameter: its value, with the program number put together from
// its two halves for the low half.
juce::String hostText (const MidiCntrState& state, int i)
{
    const auto& map = state.getParameterMap();
    int v = map.getValue (i);
    if (map.getValueTextCode (i) == 2102)
        v += 128 * map.getValue (i - 1);
    return state.getParameterValueText (i, v);
}

void BM_HostParameterTextSweep (benchmark::State& s)
{
    auto& state = *environment().state;
    const auto before = allocations.load();
    for (auto _ : s)
        for (int i = 0; i < quenda::kNumHostParameters; ++i)
            benchmark::DoNotOptimize (hostText (state, i));
    s.SetItemsProcessed (s.iterations() * quenda::kNumHostParameters);
    s.counters["allocs_per_text"] = (double) (allocations.load() - before) / (double) (s.iterations() * quenda::kNumHostParameters);
}
BENCHMARK (BM_HostParameterTextSweep);

void BM_HostParameterNameSweep (benchmark::State& s)
{
    auto& state = *environment().state;
    for (auto _ : s)
        for (int i = 0; i < quenda::kNumHostParameters; ++i)
            benchmark::DoNotOptimize (state.getHostParameterName (i));
    s.SetItemsProcessed (s.iterations() * quenda::kNumHostParameters);
}
BENCHMARK (BM_HostParameterNameSweep);

// Every host parameter over its whole range (the texts a value menu or a control shows).
void BM_HostParameterRangeSweep (benchmark::State& s)
{
    auto& state = *environment().state;
    const auto& map = state.getParameterMap();
    long long texts = 0;
    const auto before = allocations.load();
    for (auto _ : s)
        for (int i = 0; i < quenda::kNumHostParameters; ++i)
            for (int v = map.getMinimum (i); v <= map.getMaximum (i); ++v, ++texts)
                benchmark::DoNotOptimize (state.getParameterValueText (i, v));
    s.SetItemsProcessed (texts);
    s.counters["allocs_per_text"] = (double) (allocations.load() - before) / (double) texts;
}
BENCHMARK (BM_HostParameterRangeSweep)->Unit (benchmark::kMillisecond);

// The group texts (zone, mixer, master, arpeggiator) over the values their lists cover.
void BM_GroupTextSweep (benchmark::State& s)
{
    long long texts = 0;
    const auto before = allocations.load();
    for (auto _ : s)
        for (int code = 100; code < 600; ++code)
            for (int v = -130; v <= 260; ++v, ++texts)
                benchmark::DoNotOptimize (valueText (code, v, nullptr));
    s.SetItemsProcessed (texts);
    s.counters["allocs_per_text"] = (double) (allocations.load() - before) / (double) texts;
}
BENCHMARK (BM_GroupTextSweep)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
