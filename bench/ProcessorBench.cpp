#include "core/PluginProcessor.h"
#include "support/FakePlayHead.h"
#include "support/SimMidiDevices.h"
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

// The clock running: a playing transport at 120 bpm, 48 kHz, the clock switch on and an open
// output (a simulated port that only counts what it is given).
static void ProcessBlock512ClockRunning (benchmark::State& state)
{
    auto sim = std::dynamic_pointer_cast<SimMidiBackend> (getMidiDeviceBackendOverride());
    auto out = sim->output ("Bench Out") != nullptr ? sim->output ("Bench Out") : sim->addOutput ("Bench Out");
    out->keepMessages = false;

    QuendaAudioProcessor p;
    p.getMidiState().selectMidiOutputPort (sim->getOutputs().size());
    p.getMidiState().getSettings().setClockOn (true);
    FakePlayHead head;
    head.playing = true;
    p.setPlayHead (&head);
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    const int before = out->messagesSeen;
    for (auto _ : state)
    {
        p.processBlock (buffer, midi);
        head.advance (512, 48000.0);
    }
    state.counters["clocks per block"] = benchmark::Counter ((double) (out->messagesSeen - before) / (double) state.iterations());
    p.getMidiState().selectMidiOutputPort (0);
}
BENCHMARK (ProcessBlock512ClockRunning);
