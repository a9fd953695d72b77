#include "core/EventHub.h"
#include <benchmark/benchmark.h>

namespace
{
struct CallFlag : public stateListener
{
    void stateChanged() override { called.store (true); }
    std::atomic<bool> called { false };
};

// From the end of a block that posted a word to the listener's call on the notifier thread
// (the audio thread itself never calls a listener). The worst case is a counter.
void BlockWordToListener (benchmark::State& state)
{
    EventHub hub;
    CallFlag listener;
    hub.addStateListener (&listener);
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> parameters;
    double worstMs = 0.0;

    for (auto _ : state)
    {
        listener.called = false;
        const double start = juce::Time::getMillisecondCounterHiRes();
        {
            const EventHub::BlockScope block (hub);
            hub.postStatus (0x90013c40u);
        }
        while (! listener.called.load())
            ;
        worstMs = juce::jmax (worstMs, juce::Time::getMillisecondCounterHiRes() - start);
        state.PauseTiming();
        hub.takeEvents (words, parameters);
        state.ResumeTiming();
    }
    state.counters["worst ms"] = worstMs;
    hub.removeStateListener (&listener);
}
BENCHMARK (BlockWordToListener)->Unit (benchmark::kMicrosecond);
} // namespace
