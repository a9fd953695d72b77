/*
 * Drives the MIDI state's channel senders, its host-bound queue and its clock output on a
 * simulated fixture, and checks what each one produces. Senders are checked through three drains
 * the fixture offers: bytes sent to the output, host parameter updates and host tells. Each take
 * call empties its drain, so every case starts clean. The host-queue tests swap the queue's
 * millisecond clock for a counter the test moves by hand, set near the 32-bit wrap, to check the
 * half-second age limit. Results that depend on the plugin format go through wheelTells.
 */
#include "support/SimStateFixture.h"
#include <functional>

namespace
{
using Messages = std::vector<std::vector<int>>;

class ChannelMessagesTest : public SimStateFixture
{
protected:
    // Copies each queued message's sample position and bytes out inside the withHostBoundQueue
    // callback, so the returned list does not depend on the queue afterwards. Calling it again
    // reads the queue again; it does not drain it, as repeated calls in one test show.
    std::vector<std::pair<int, std::vector<int>>> hostQueue()
    {
        std::vector<std::pair<int, std::vector<int>>> events;
        state->withHostBoundQueue ([&events] (HostBoundMidiQueue& queue)
        {
            for (const auto m : queue)
                events.push_back ({ m.samplePosition, std::vector<int> (m.data, m.data + m.numBytes) });
        });
        return events;
    }
};
} // namespace

namespace
{
// The VST2 build hands wheel moves to the host as MIDI, not as parameters. The VST3 stores
// the wheel's parameter and has the host told its value: pushing it would send the step to
// the instrument a second time.
std::vector<int> wheelTells (std::vector<int> indexes)
{
    return quenda::kIsVst2Build ? std::vector<int>() : indexes;
}
} // namespace

TEST_F (ChannelMessagesTest, SendersFollowTheirChannelNoteAndValueRules)
{
    // Each case names itself, sends through the state, and lists the exact bytes expected out and
    // the parameter indexes the host must be told of. Channels run 1 to 16, with 0 read as 1 and
    // 17 refused.
    struct Case { const char* what; std::function<void (MidiCntrState&)> send; Messages sent; std::vector<int> tells; };
    // Worked values: velocity 200 clamps to 127, and note 128 sends nothing. Poly pressure and
    // channel pressure keep the low 7 bits, so 129 becomes 1. A bend of 16383 splits into LSB 0x7f
    // and MSB 0x7f, while 8192 gives 0 and 64. Channel select sends its SysEx only in playing mode
    // 1; in mode 2 it sends nothing, and that case sets mode 1 again for the cases after it.
    const Case cases[] = {
        { "note on 16, velocity 200", [] (auto& s) { s.sendNoteOn (16, 60, 200); }, { { 0x9f, 60, 127 } }, {} },
        { "note on 17", [] (auto& s) { s.sendNoteOn (17, 60, 100); }, {}, {} },
        { "note on 0", [] (auto& s) { s.sendNoteOn (0, 60, 100); }, { { 0x90, 60, 100 } }, {} },
        { "note on 128", [] (auto& s) { s.sendNoteOn (1, 128, 100); }, {}, {} },
        { "note off", [] (auto& s) { s.sendNoteOff (2, 61); }, { { 0x81, 61, 0 } }, {} },
        { "mod wheel 3", [] (auto& s) { s.sendModWheel (3, 64); }, { { 0xb2, 1, 64 } }, wheelTells ({ 513 }) },
        { "mod wheel 17", [] (auto& s) { s.sendModWheel (17, 64); }, {}, {} },
        { "poly pressure", [] (auto& s) { s.sendPolyPressure (4, 200, 300); }, { { 0xa3, 200 & 0x7f, 300 & 0x7f } }, {} },
        { "channel pressure", [] (auto& s) { s.sendChannelPressure (16, 129); }, { { 0xdf, 1 } }, {} },
        { "bend with host update", [] (auto& s) { s.sendPitchBend (1, 16383, true); }, { { 0xe0, 0x7f, 0x7f } }, wheelTells ({ 2314 }) },
        { "bend without", [] (auto& s) { s.sendPitchBend (16, 8192, false); }, { { 0xef, 0, 64 } }, {} },
        { "channel select in program mode", [] (auto& s) { s.sendChannelSelect (5); },
          { { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x40, 5, 0xf7 } }, {} },
        { "channel select in multi mode", [] (auto& s) { s.setPlayingMode (2); s.sendChannelSelect (5); s.setPlayingMode (1); }, {}, {} },
    };

    // All cases share one state, so each case's take calls must empty every drain before the next
    // case runs.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.send (*state);
        EXPECT_EQ (takeSent(), c.sent);
        // None of the senders produces host parameter updates; the wheels reach the host only as
        // tells.
        EXPECT_TRUE (takeHostUpdates().empty());
        EXPECT_EQ (takeHostTells(), c.tells);
    }
}

TEST_F (ChannelMessagesTest, WheelMovesReachTheHostWithTheOutputClosed)
{
    // Opening output index 0 leaves nothing to send to, as the empty take shows, yet wheel moves
    // still reach the host. The mod wheel on channel 3 is told as 513, and pitch bend on channel 2
    // as 2315, one above channel 1's 2314.
    state->openOutputByIndex (0);
    state->sendModWheel (3, 64);
    state->sendPitchBend (2, 100, true);
    state->sendNoteOn (1, 60, 100);
    EXPECT_TRUE (takeSent().empty());
    EXPECT_EQ (takeHostTells(), wheelTells ({ 513, 2315 }));
    // Only the VST3 build stores the wheel values in the parameter map, so these checks are
    // skipped in the VST2 build.
    if (! quenda::kIsVst2Build)
    {
        EXPECT_EQ (state->getParameterMap().getValue (513), 64);
        EXPECT_EQ (state->getParameterMap().getValue (2315), 100);
    }
}

TEST_F (ChannelMessagesTest, ClockBlocksFollowTheClockSwitchAndLatency)
{
    // Two clock ticks 480 samples apart. At 48000 Hz that is 480 / 48000 = 10 ms, the gap expected
    // between their sent times.
    juce::MidiBuffer clock;
    clock.addEvent (juce::MidiMessage::midiClock(), 0);
    clock.addEvent (juce::MidiMessage::midiClock(), 480);

    // With the clock switch off, the block sends nothing at all.
    state->getSettings().setClockOn (false);
    state->sendClockBlock (clock, 48000.0);
    EXPECT_TRUE (out->messages().empty());

    state->getSettings().setClockOn (true);
    // Latency is stored per sample-rate index; setting it for the current index makes
    // getCurrentLatency read 7.
    state->getSettings().setLatency (state->getSampleRateIndex(), 7);
    ASSERT_EQ (state->getCurrentLatency(), 7);
    const double now = sim->clock().now();
    state->sendClockBlock (clock, 48000.0);
    const auto sent = out->messages();
    ASSERT_EQ (sent.size(), 2u);
    // Each tick is timed at the simulated clock's now plus the latency, offset by its sample
    // position: 0 ms for the first tick and 10 ms for the second.
    EXPECT_DOUBLE_EQ (sent[0].timeMs, now + state->getCurrentLatency());
    EXPECT_DOUBLE_EQ (sent[1].timeMs, now + state->getCurrentLatency() + 10.0);
}

TEST_F (ChannelMessagesTest, HostQueueKeepsHalfASecondOnItsClock)
{
    // 4000000000 leaves about 295 million ms before an unsigned 32-bit counter wraps, so the later
    // jump of 300000000 ms crosses the wrap.
    std::atomic<juce::uint32> ms { 4000000000u }; // close to the counter's wrap
    state->setHostQueueClock ([&ms] { return ms.load(); });

    state->queueNoteOnForHost (5, 60, 100);
    ms += 400;
    state->queueNoteOffForHost (5, 60);
    ASSERT_EQ (hostQueue().size(), 2u);
    // Sample positions follow the injected clock: 400 ms apart on the clock is 400 apart in
    // position.
    EXPECT_EQ (hostQueue()[1].first - hostQueue()[0].first, 400);

    // 600 ms after the first event, adding one drops it.
    ms += 200;
    state->queueChannelPressureForHost (0, 300);
    // After the jump the counter holds a small number, yet it must still read as later than the
    // earlier events. Adding the bend drops all of them, leaving only the bend on channel 16 as
    // 0xef.
    ms += 300000000u; // past the wrap
    state->queuePitchBendForHost (16, 16383);
    const auto events = hostQueue();
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].second, (std::vector<int> { 0xef, 0x7f, 0x7f }));

    // resetHostMidi empties the queue, so the next pair is checked on its own. The controller
    // queued 600 ms before the poly pressure is dropped when the poly pressure arrives.
    state->resetHostMidi();
    ms += 10;
    state->queueMessageForHost (juce::MidiMessage::controllerEvent (2, 32, 5));
    ms += 600;
    state->queuePolyPressureForHost (3, 64, 20);
    EXPECT_EQ (hostQueue().size(), 1u);
    EXPECT_EQ (hostQueue()[0].second, (std::vector<int> { 0xa2, 64, 20 }));
}

TEST_F (ChannelMessagesTest, HostQueueRefusesWhatTheTablesRefuse)
{
    // Each refused call breaks one table limit: note 128, velocity 128, channel 17, note-off note
    // 128 and poly pressure value 128. None of them reaches the queue.
    state->queueNoteOnForHost (5, 128, 100);
    state->queueNoteOnForHost (5, 60, 128);
    state->queueNoteOnForHost (17, 60, 100);
    state->queueNoteOffForHost (1, 128);
    state->queuePolyPressureForHost (1, 60, 128);
    EXPECT_TRUE (hostQueue().empty());

    state->queueNoteOnForHost (0, 60, 100);
    // Channel pressure is masked, not refused: 0x85 keeps its low 7 bits, 5, and channel 16 gives
    // status 0xdf. Channel 0 is read as channel 1, giving 0x90.
    state->queueChannelPressureForHost (16, 0x85);
    const auto events = hostQueue();
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].second, (std::vector<int> { 0x90, 60, 100 }));
    EXPECT_EQ (events[1].second, (std::vector<int> { 0xdf, 5 }));
}
