#include "core/MidiCntrState.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace
{
// Empties what the message thread would take, so the queues stay at their working size.
void drain (MidiCntrState& midi)
{
    juce::Array<int> indexes, values;
    midi.takeHostUpdates (indexes, values);
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> parameters;
    midi.takeEvents (words, parameters);
    midi.resetHostMidi();
    midi.getRN7().fifo->takeReplies();
}

// A 2048-byte data reply for the transfer state, as an interface delivers it in 256-byte
// pieces: joined, checked and handed to the reply store.
void reassembleAndRouteReply (benchmark::State& state)
{
    MidiCntrState midi;
    midi.setRepliesToTransfer (1);

    std::vector<juce::uint8> reply = { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x01, 0x00, 0x0a, 0x01, 0x05, 0x00 };
    while (reply.size() < 2047)
        reply.push_back ((juce::uint8) (reply.size() % 128));
    reply.push_back (0xf7);

    std::vector<juce::MidiMessage> pieces;
    for (size_t at = 0; at < reply.size(); at += 256)
        pieces.emplace_back (reply.data() + at, (int) juce::jmin<size_t> (256, reply.size() - at), 0.0);

    for (auto _ : state)
    {
        for (const auto& piece : pieces)
            midi.handleIncomingMidiMessage (nullptr, piece);
        state.PauseTiming();
        drain (midi);
        state.ResumeTiming();
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) reply.size());
}
BENCHMARK (reassembleAndRouteReply);

// 1000 notes and controllers from the instrument: host queue, host updates, status words and
// parameter values.
void handleNotesAndControllers (benchmark::State& state)
{
    MidiCntrState midi;
    std::vector<juce::MidiMessage> messages;
    for (int i = 0; i < 1000; ++i)
    {
        const int channel = 1 + i % 16;
        switch (i % 4)
        {
            case 0:  messages.push_back (juce::MidiMessage::noteOn (channel, 36 + i % 48, (juce::uint8) (1 + i % 127))); break;
            case 1:  messages.push_back (juce::MidiMessage::noteOff (channel, 36 + i % 48)); break;
            case 2:  messages.push_back (juce::MidiMessage::controllerEvent (channel, 7, i % 128)); break;
            default: messages.push_back (juce::MidiMessage::controllerEvent (channel, 1, i % 128)); break;
        }
    }

    for (auto _ : state)
    {
        for (const auto& m : messages)
            midi.handleIncomingMidiMessage (nullptr, m);
        state.PauseTiming();
        drain (midi);
        state.ResumeTiming();
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) messages.size());
}
BENCHMARK (handleNotesAndControllers);
} // namespace
