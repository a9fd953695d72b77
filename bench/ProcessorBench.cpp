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

// The host's state of an instance, saved (the bank, the arrangement and every value) and
// restored (every part loads its program again, then the values that differ are applied).
static void HostStateSave (benchmark::State& state)
{
    QuendaAudioProcessor p;
    for (auto _ : state)
    {
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }
}
BENCHMARK (HostStateSave)->Unit (benchmark::kMicrosecond);

static void HostStateRestore (benchmark::State& state)
{
    QuendaAudioProcessor p;
    p.setCurrentProgram (2);
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    for (auto _ : state)
        p.setStateInformation (saved.getData(), (int) saved.getSize());
}
BENCHMARK (HostStateRestore)->Unit (benchmark::kMillisecond);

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

// The host path as the VST3 wrapper drives it: parameter changes set before the block, then
// the block. Arg 0 is a controller value (one message), arg 1 the pan (controller 10 and a
// remote-control block); both post a parameter word for the editor.
static void HostSetParameterThenBlock (benchmark::State& state)
{
    auto sim = std::dynamic_pointer_cast<SimMidiBackend> (getMidiDeviceBackendOverride());
    auto out = sim->output ("Bench Out") != nullptr ? sim->output ("Bench Out") : sim->addOutput ("Bench Out");
    out->keepMessages = false;

    QuendaAudioProcessor p;
    p.getMidiState().selectMidiOutputPort (sim->getOutputs().size());
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const int index = state.range (0) == 0 ? 256 + 74 : 9;
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> params;

    int v = 0;
    for (auto _ : state)
    {
        p.setParameter (index, (float) (v++ % 128) / 127.0f);
        p.processBlock (buffer, midi);
        state.PauseTiming();
        p.getMidiState().takeEvents (words, params);
        state.ResumeTiming();
    }
    p.getMidiState().selectMidiOutputPort (0);
}
BENCHMARK (HostSetParameterThenBlock)->Arg (0)->Arg (1);

// A flood from the instrument: n notes (one status byte on the wire, running status) reach
// the host-bound queue with no block in between, then one block hands them to the host.
static void FloodFromInstrumentThenOneBlock (benchmark::State& state)
{
    QuendaAudioProcessor p;
    auto& midiState = p.getMidiState();
    const int n = (int) state.range (0);
    std::vector<juce::MidiMessage> notes;
    notes.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
        notes.push_back (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) ((i & 1) != 0 ? 0 : 100)));

    juce::MidiBuffer midi;
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> params;
    int handed = 0;
    for (auto _ : state)
    {
        for (const auto& m : notes)
            midiState.handleIncomingMidiMessage (nullptr, m);
        p.exchangeMidiWithHost (midi, 512);
        state.PauseTiming();
        handed = midi.getNumEvents();
        midi.clear();
        midiState.takeEvents (words, params);
        midiState.resetHostMidi();
        state.ResumeTiming();
    }
    state.counters["handed to host"] = (double) handed;
    state.SetItemsProcessed ((int64_t) state.iterations() * n);
}
BENCHMARK (FloodFromInstrumentThenOneBlock)->Arg (24577)->Arg (223000)->Iterations (1)->Unit (benchmark::kMillisecond);
