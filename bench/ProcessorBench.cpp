#include "core/PluginProcessor.h"
#include <benchmark/benchmark.h>

static void ProcessorCreateDestroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto p = std::make_unique<QuendaAudioProcessor>();
        benchmark::DoNotOptimize (p.get());
    }
}
BENCHMARK (ProcessorCreateDestroy)->Unit (benchmark::kMillisecond);

static void ProcessBlock512 (benchmark::State& state)
{
    QuendaAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    const bool withMidi = state.range (0) != 0;
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> params;

    for (auto _ : state)
    {
        if (withMidi)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 100);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 200);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 400);
        }
        p.processBlock (buffer, midi);
        state.PauseTiming();
        p.getMidiState().takeEvents (words, params); // the editor drains these on its thread
        state.ResumeTiming();
    }
}
BENCHMARK (ProcessBlock512)->Arg (0)->Arg (1);
