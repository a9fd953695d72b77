/*
 * Checks the MIDI bytes and times that sendParameter produces for each kind of parameter, using
 * the simulated clock and captured output of SimStateFixture. Expected remote-control blocks are
 * built by remoteBlock, with an extra leading message added by withFirst. Further tests check the
 * block address the state remembers and the clamping of its channel. The last test counts heap
 * allocations across many automated sends through a counting backend, then waits until every
 * message has reached it.
 */
#include "support/AllocationCounter.h"
#include "support/CountingMidiBackend.h"
#include "support/ProgramRecordBuilder.h"
#include "support/SimStateFixture.h"

namespace
{
using Messages = std::vector<std::vector<int>>;

// Builds the expected block: each address value on controllers 0x6e to 0x72 in turn, then the high
// value on 0x76 and the low value on 0x77. For channel 0 with address {1, 0, 5, 0, 2} it gives
// seven messages, all with status 0xb0. Only five controllers exist, so the address has at most
// five values.
Messages remoteBlock (int channel, std::initializer_list<int> address, int high, int low)
{
    Messages block;
    const int controllers[] = { 0x6e, 0x6f, 0x70, 0x71, 0x72 };
    int i = 0;
    for (int a : address)
        block.push_back ({ 0xb0 + channel, controllers[i++], a });
    block.push_back ({ 0xb0 + channel, 0x76, high });
    block.push_back ({ 0xb0 + channel, 0x77, low });
    return block;
}

// Puts one message ahead of a block, as pan sends its CC10 before the block.
Messages withFirst (std::vector<int> first, Messages rest)
{
    rest.insert (rest.begin(), std::move (first));
    return rest;
}

class ParameterTransmissionTest : public SimStateFixture {};
} // namespace

TEST_F (ParameterTransmissionTest, EveryKindSendsItsBytes)
{
    // latency is passed to sendParameter; delay is how far after the clock's current time every
    // sent message must be stamped.
    struct Case { const char* what; int index, value, latency; Messages sent; double delay; };
    const Case cases[] = {
        { "pan of channel 3 = -10", 16 * 2 + 9, -10, 0,
          withFirst ({ 0xb2, 0x0a, 53 }, remoteBlock (2, { 1, 0, 1, 0, 22 }, 0x3f, 0x76)), 0 },
        { "Aux 1 Level of channel 1 = 100", 4, 100, 0, remoteBlock (0, { 1, 0, 5, 0, 2 }, 64, 100), 0 },
        { "Level of channel 16 = -96", 16 * 15 + 10, -96, 0, remoteBlock (15, { 1, 0, 1, 0, 20 }, 63, 32), 0 },
        { "insert chain 8192 at the top", 0, 8192, 0, remoteBlock (0, { 1, 0, 5, 0, 1 }, 0x7f, 0x7f), 0 },
        { "AUX 2 chain 300", 16 + 6, 300, 0, remoteBlock (1, { 1, 0, 5, 2, 1 }, 66, 44), 0 },
        { "playing mode 2", paramindex::kPlayingMode, 2, 0, remoteBlock (15, { 12, 0, 0, 0, 11 }, 64, 2), 0 },
        { "playing mode 0", paramindex::kPlayingMode, 0, 0, {}, 0 },
        { "FX Alloc", 2, 1, 0, {}, 0 },
        { "AUX 1 Out", 5, 1, 0, {}, 0 },
        { "AUX 2 Out", 8, 1, 0, {}, 0 },
        { "Solo", 12, 1, 0, {}, 0 },
        { "AUX 1 override", 2306, 5, 0, {}, 0 },
        { "pitch bend", paramindex::pitchBend (0), 100, 0, {}, 0 },
        { "CC7 of channel 16 at once", paramindex::controller (15, 7), 100, 0, { { 0xbf, 7, 100 } }, 0 },
        { "CC7 of channel 16 after 5 ms", paramindex::controller (15, 7), 100, 5, { { 0xbf, 7, 100 } }, 5 },
        { "pan after 5 ms", 9, 64, 5, withFirst ({ 0xb0, 0x0a, 127 }, remoteBlock (0, { 1, 0, 1, 0, 22 }, 64, 64)), 5 },
        { "multi 300", paramindex::kMulti, 300, 0, { { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x11, 0x02, 0x2c, 0xf7 } }, 0 },
        { "program 300 of channel 2", 16 + 11, 300, 0, { { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x20, 0x01, 0x02, 0x2c, 0xf7 } }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Read before the send, so each message's time is compared with the moment of sending.
        const double now = sim->clock().now();
        state->sendParameter (c.index, c.value, c.latency, 48000.0);
        const auto sent = out->messages();
        out->clear();
        Messages bytes;
        for (const auto& m : sent)
        {
            bytes.push_back (toInts (m.bytes));
            // A latency of 5 must stamp each message 5 ms after now; a latency of 0 stamps it at
            // now.
            EXPECT_DOUBLE_EQ (m.timeMs, now + c.delay);
        }
        EXPECT_EQ (bytes, c.sent);
        sim->clock().advance (1000.0); // past the program-select hold-back
    }
}

TEST_F (ParameterTransmissionTest, BlocksRememberTheirAddressAndGoOutAtOnce)
{
    state->sendParameter (16 * 2 + 9, -10, 0, 44100.0);
    // The remembered address starts with the channel, followed by the five address values.
    EXPECT_EQ (state->getLastRemoteBlock(), (std::array<int, 6> { 2, 1, 0, 1, 0, 22 }));

    state->sendRemoteControlBlock (3, 20, 4, 5, 6, 7, -8192);
    // The channel argument, 20, is stored first in the remembered address.
    EXPECT_EQ (state->getLastRemoteBlock(), (std::array<int, 6> { 20, 3, 4, 5, 6, 7 }));
    state->sendRemoteSelect (4, 9, 1);
    // Eight messages from the pan send plus fourteen from the block and the select.
    EXPECT_EQ (takeSent().size(), 8u + 14u);

    // Channels above 15 go out on 15; with the output closed nothing is sent.
    state->sendRemoteControlBlock (3, 20, 4, 5, 6, 7, -8192);
    // A value of -8192 goes out as high 0 and low 0.
    EXPECT_EQ (takeSent(), remoteBlock (15, { 3, 4, 5, 6, 7 }, 0, 0));
    state->openOutputByIndex (0);
    state->sendParameter (4, 100, 0, 44100.0);
    state->sendRemoteSelect (4, 9, 1);
    EXPECT_TRUE (takeSent().empty());
}

TEST (ParameterSend, AnAutomatedSendAllocatesNothing)
{
    FreshDataFolder data;
    auto backend = std::make_shared<CountingMidiBackend>();
    // The previous override is kept so it can be restored after the test.
    const auto previous = getMidiDeviceBackendOverride();
    setMidiDeviceBackendOverride (backend);
    {
        MidiCntrState state;
        state.openOutputByIndex (1);
        state.setParameterValue (paramindex::kMulti, 1);

        size_t allocations = 0;
        {
            AllocationCounter counter;
            for (int v = -64; v <= 64; ++v)
            {
                state.sendParameter (9, v, 0, 48000.0);                                    // pan: CC10 and a block
                // v & 0x7f maps -64 to 64, keeping every value within 0 to 127.
                state.sendParameter (paramindex::controller (3, 74), v & 0x7f, 3, 48000.0); // timed controller
                state.sendParameter (paramindex::kMulti, v + 65, 0, 48000.0);               // framed message
                // 1 + (v & 1) alternates the playing mode between 1 and 2.
                state.sendParameter (paramindex::kPlayingMode, 1 + (v & 1), 0, 48000.0);
            }
            // Read while the counter is still alive, before its scope ends.
            allocations = counter.count();
        }
        EXPECT_EQ (allocations, 0u);
        // And nothing was lost on the way (the wait is generous for sanitized builds on a
        // busy machine; it ends as soon as everything has arrived).
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        // Each of the 129 rounds sends 8 messages for pan, 1 controller, 1 framed message and 7
        // for the playing mode, so 2193 in all.
        while (backend->sent.load() < 129 * (8 + 1 + 1 + 7) && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (1);
        EXPECT_EQ (backend->sent.load(), 129 * (8 + 1 + 1 + 7));
    }
    setMidiDeviceBackendOverride (previous);
}
