/*
 * Tests MIDI_PORTS_Control against a simulated MIDI backend with a controllable clock. The cases
 * cover framing of instrument sysex bodies, splitting long sysex into 256-byte slices, the
 * per-slot hold-back of repeated program selects, channel message encoding, behaviour with no open
 * output, device list rebuilds, and one thread changing ports while another sends. The fixture
 * opens one simulated output and builds the control with the caller hold-back runner, so tests
 * advance the simulated clock and call runHoldBack themselves; the last test uses the default
 * runner and its own thread instead.
 */
#include "model/InstrumentMessage.h"
#include "core/MidiPortsControl.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <thread>

namespace
{
class PortsTest : public ::testing::Test
{
protected:
    PortsTest()
    {
        // The device list has to be rebuilt after adding the output before index 0 can be opened.
        out = backend->addOutput ("Sim Out");
        ports.updateDeviceList (false);
        ports.openOutput (0);
    }

    std::vector<std::vector<int>> sentBytes() const
    {
        return out->sentBytes();
    }

    // Expected wire form of a throttled select: the same five-byte header as the framing cases,
    // command 0x20, slot, two value bytes and f7.
    static std::vector<int> select (int slot, int hi, int lo) { return { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x20, slot, hi, lo, 0xf7 }; }

    std::shared_ptr<SimMidiBackend> backend = std::make_shared<SimMidiBackend>();
    std::shared_ptr<SimOutputPort> out;
    // The tests move the clock and run the hold-back themselves.
    MIDI_PORTS_Control ports { backend, MIDI_PORTS_Control::HoldBackRunner::caller };
};

// Body bytes are i % 0x70, so none reaches 0x80 and the only f0 and f7 are the first and last
// bytes, which lets the slice test count them.
juce::MemoryBlock sysexOfSize (size_t n)
{
    juce::MemoryBlock block (n);
    auto* b = static_cast<juce::uint8*> (block.getData());
    for (size_t i = 0; i < n; ++i)
        b[i] = (juce::uint8) (i % 0x70);
    b[0] = 0xf0;
    b[n - 1] = 0xf7;
    return block;
}
} // namespace

TEST_F (PortsTest, FramesEveryBodyFormOnTheWire)
{
    struct Case { const char* what; juce::MemoryBlock wire; std::vector<int> expected; };
    // The two-byte numbers go out high 7 bits first: 300 = 2·128 + 44 gives 0x02, 0x2c.
    const Case cases[] = {
        { "part program request", frameInstrumentSysex (makePartProgramRequest (5), 0),
          { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0x00, 0x00, 0x05, 0x04, 0x00, 0x00, 0xf7 } },
        { "multi information request 300", frameInstrumentSysex (makeMultiInfoRequest (300), 0),
          { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 0x02, 0x2c, 0x20, 0x33, 0x00, 0x00, 0xf7 } },
        { "current multi information request", frameInstrumentSysex (makeMultiInfoRequest (0), 0),
          { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 0x00, 0x00, 0x00, 0x33, 0x00, 0x00, 0xf7 } },
        { "data message, empty payload", frameInstrumentSysex (makeInstrumentDataMessage (300, 0x02, 0x20, 5, 3, {}), 0),
          { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0x02, 0x2c, 0x20, 0x05, 0x00, 0x03, 0xf7 } },
        { "data message, packed payload", frameInstrumentSysex (makeInstrumentDataMessage (0, 0x02, 3, 4, 1, bytesOf ({ 0x80 })), 0),
          { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0x00, 0x00, 0x03, 0x04, 0x00, 0x01, 0x00, 0x01, 0xf7 } },
    };
    for (const auto& c : cases)
    {
        out->clear();
        ports.sendSysex (c.wire);
        ASSERT_EQ (sentBytes().size(), 1u) << c.what;
        EXPECT_EQ (sentBytes()[0], c.expected) << c.what;
    }

    // sendFramedSysex wraps a raw body in the header and a closing f7 without changing it.
    const std::pair<juce::MemoryBlock, std::vector<int>> shortForms[] = {
        { bytesOf ({ 0x20, 3, 0x01, 0x05 }), { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x20, 3, 0x01, 0x05, 0xf7 } },
        { bytesOf ({ 0x40, 9 }), { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x40, 9, 0xf7 } },
        { bytesOf ({ 0x11, 0x12, 0x34 }), { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x11, 0x12, 0x34, 0xf7 } },
        { bytesOf ({ 0x5a, 0x05, 0x0a, 0x09, 0x0c, 0x12 }), { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x05, 0x0a, 0x09, 0x0c, 0x12, 0xf7 } },
    };
    for (const auto& [body, expected] : shortForms)
    {
        out->clear();
        ports.sendFramedSysex (body);
        ASSERT_EQ (sentBytes().size(), 1u);
        EXPECT_EQ (sentBytes()[0], expected);
    }
}

TEST_F (PortsTest, LongSysexGoesOutInSlicesOf256)
{
    struct Case { size_t size; std::vector<size_t> slices; bool immediate; };
    // A message of exactly 256 bytes goes out whole and not immediate; anything longer is cut into
    // 256-byte slices, all flagged immediate.
    const Case cases[] = {
        { 256, { 256 }, false }, { 257, { 256, 1 }, true }, { 512, { 256, 256 }, true }, { 513, { 256, 256, 1 }, true },
    };
    for (const auto& c : cases)
    {
        out->clear();
        const auto message = sysexOfSize (c.size);
        ports.sendSysex (message);

        const auto sent = out->messages();
        ASSERT_EQ (sent.size(), c.slices.size()) << c.size;
        juce::MemoryBlock joined;
        for (size_t i = 0; i < sent.size(); ++i)
        {
            const auto bytes = toInts (sent[i].bytes);
            EXPECT_EQ (bytes.size(), c.slices[i]);
            EXPECT_EQ (sent[i].immediate, c.immediate);
            EXPECT_EQ (std::count (bytes.begin(), bytes.end(), 0xf0), i == 0 ? 1 : 0) << c.size << " slice " << i;
            EXPECT_EQ (std::count (bytes.begin(), bytes.end(), 0xf7), i + 1 == sent.size() ? 1 : 0) << c.size << " slice " << i;
            joined.append (sent[i].bytes.getData(), sent[i].bytes.getSize());
        }
        // Rejoining the slices must reproduce the message byte for byte.
        EXPECT_EQ (joined, message) << c.size;
    }
}

TEST_F (PortsTest, LongSysexLeavesTimedMessagesQueued)
{
    juce::MidiBuffer later;
    // 4410 samples at 44.1 kHz puts the note-off 100 ms ahead of the simulated clock.
    later.addEvent (juce::MidiMessage::noteOff (1, 60), 4410);
    ports.sendAtTime (later, 44100.0, 0);
    ports.sendSysex (sysexOfSize (600));

    const auto sent = out->messages();
    // One timed note-off plus three slices of the 600-byte sysex; the note-off is still first and
    // keeps its 100 ms time.
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_EQ (toInts (sent[0].bytes), (std::vector<int> { 0x80, 60, 0 }));
    EXPECT_DOUBLE_EQ (sent[0].timeMs, backend->clock().now() + 100.0);
}

TEST_F (PortsTest, HoldsBackRepeatedProgramSelectsPerChannel)
{
    auto& clock = backend->clock();
    // Twenty milliseconds apart, the first two selects on slot 0 go out at once and the third is
    // held; slot 4's select is not held back.
    ports.queueThrottled (0, 1, 10);
    clock.advance (20);
    ports.queueThrottled (0, 1, 11);
    clock.advance (20);
    ports.queueThrottled (0, 1, 12);
    ports.queueThrottled (4, 0, 99); // another channel goes out at once
    EXPECT_EQ (sentBytes(), (std::vector<std::vector<int>> { select (0, 1, 10), select (0, 1, 11), select (4, 0, 99) }));

    clock.advance (60); // 60 ms after the last select: still held
    ports.runHoldBack();
    EXPECT_EQ (sentBytes().size(), 3u);

    // When the timer fires, slot 4 is sent again alongside slot 0's latest value, with the lower
    // slot first.
    clock.advance (40); // 100 ms after the last select: every pending slot's latest value, in slot order
    out->clear();
    ports.runHoldBack();
    EXPECT_EQ (sentBytes(), (std::vector<std::vector<int>> { select (0, 1, 12), select (4, 0, 99) }));

    out->clear();
    ports.runHoldBack(); // the timer has stopped
    EXPECT_TRUE (sentBytes().empty());
}

TEST_F (PortsTest, SelectWhileAnotherSlotsTimerRunsIsSentNowAndAgainLater)
{
    // The select on slot 3 goes out immediately and is repeated when the timer fires, ahead of
    // slot 5 in slot order.
    ports.queueThrottled (5, 0, 1);
    ports.queueThrottled (5, 0, 2); // starts the timer
    ports.queueThrottled (3, 0, 7); // sent at once
    EXPECT_EQ (sentBytes().back(), select (3, 0, 7));

    out->clear();
    backend->clock().advance (100);
    ports.runHoldBack();
    EXPECT_EQ (sentBytes(), (std::vector<std::vector<int>> { select (3, 0, 7), select (5, 0, 2) }));
}

TEST_F (PortsTest, ChannelSendersFollowTheirChannelAndVelocityRules)
{
    struct Case { std::function<void()> send; std::vector<std::vector<int>> expected; };
    // Channels 0 and 1 both give status channel 1 and 16 gives 0x9f; 17 and -1 send nothing.
    // Velocity 0x85 is clamped to 127, note 0xbc is masked to 0x3c, note-off sends velocity 0, and
    // pitch bend 8192 splits into LSB 0 and MSB 0x40.
    const Case cases[] = {
        { [&] { ports.sendNoteOn (16, 60, 100); }, { { 0x9f, 60, 100 } } },
        { [&] { ports.sendNoteOn (17, 60, 100); }, {} },
        { [&] { ports.sendNoteOn (-1, 60, 100); }, {} },
        { [&] { ports.sendNoteOn (0, 60, 100); }, { { 0x90, 60, 100 } } },
        { [&] { ports.sendNoteOn (1, 60, 0x85); }, { { 0x90, 60, 127 } } },
        { [&] { ports.sendNoteOn (2, 0xbc, 5); }, { { 0x91, 0x3c, 5 } } },
        { [&] { ports.sendNoteOff (3, 61); }, { { 0x82, 61, 0 } } },
        { [&] { ports.sendPolyPressure (4, 62, 70); }, { { 0xa3, 62, 70 } } },
        { [&] { ports.sendModWheel (5, 64); }, { { 0xb4, 1, 64 } } },
        { [&] { ports.sendChannelPressure (6, 33); }, { { 0xd5, 33 } } },
        { [&] { ports.sendPitchBend (7, 8192); }, { { 0xe6, 0x00, 0x40 } } },
        { [&] { ports.sendPitchBend (8, 16383); }, { { 0xe7, 0x7f, 0x7f } } },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        out->clear();
        cases[i].send();
        EXPECT_EQ (sentBytes(), cases[i].expected) << "case " << i;
    }
}

TEST_F (PortsTest, WithNoOutputNothingIsSentButSlotsStillRecord)
{
    ports.closeDevice (false, 0);
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_EQ (ports.getOpenOutputIndex(), -1);
    EXPECT_FALSE (out->isOpen());

    // Neither select on slot 2 reaches the wire, yet the slot remembers 6 for the timer.
    ports.queueThrottled (2, 0, 5);
    ports.queueThrottled (2, 0, 6);
    ports.sendNoteOn (1, 60, 100);
    ports.sendSysex (sysexOfSize (600));
    EXPECT_TRUE (sentBytes().empty());

    // Opened again before the timer fires: the held-back value goes out.
    ports.openOutput (0);
    backend->clock().advance (100);
    ports.runHoldBack();
    EXPECT_EQ (sentBytes(), (std::vector<std::vector<int>> { select (2, 0, 6) }));
}

TEST_F (PortsTest, RebuildKeepsTheOpenDeviceAndFindsItsNewPosition)
{
    backend->addOutput ("Other A");
    backend->addOutput ("Other B");
    ports.updateDeviceList (false);
    // Kept to check that the same device entry shows up at its new index.
    const auto openEntry = ports.getEntry (false, 0);
    ASSERT_EQ (ports.getOpenOutputIndex(), 0);

    backend->moveOutput ("Sim Out", 2);
    ports.updateDeviceList (false);
    EXPECT_EQ (ports.getOpenOutputIndex(), 2);
    EXPECT_EQ (ports.getEntry (false, 2), openEntry);
    // The open device was followed to index 2 without being opened a second time.
    EXPECT_EQ (out->timesOpened(), 1);
    ports.sendNoteOn (1, 60, 1);
    EXPECT_EQ (sentBytes().size(), 1u);

    // A device with the same name but another identifier is another device.
    backend->removeOutput ("Other A");
    backend->addOutput ("Other A", "other id");
    ports.updateDeviceList (false);
    // The re-added "Other A" counts as a new device because its identifier differs; the open
    // device's index moves again.
    EXPECT_EQ (ports.getOpenOutputIndex(), 1);

    backend->removeOutput ("Sim Out");
    ports.updateDeviceList (false);
    EXPECT_EQ (ports.getOpenOutputIndex(), -1);
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_FALSE (out->isOpen());
}

TEST_F (PortsTest, OpeningAnotherOutputClosesThePreviousOne)
{
    auto second = backend->addOutput ("Second");
    ports.updateDeviceList (false);
    ASSERT_TRUE (ports.openOutput (1));
    EXPECT_FALSE (out->isOpen());
    EXPECT_TRUE (second->isOpen());

    // A failed open still closes the previous output, so nothing is open afterwards; an index past
    // the list end returns false.
    second->failToOpen = true;
    EXPECT_FALSE (ports.openOutput (1));
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_FALSE (ports.openOutput (7));
}

TEST_F (PortsTest, PortChangesOnOneThreadWhileOthersSend)
{
    backend->addOutput ("Second");
    std::atomic<bool> stop { false };
    const auto sysex = sysexOfSize (300);
    // Hammers every send path while the main loop moves, reopens and closes outputs; the check is
    // only that each recorded message has bytes.
    std::thread sender ([&] {
        juce::MidiBuffer clock;
        clock.addEvent (juce::MidiMessage::midiClock(), 0);
        while (! stop)
        {
            ports.sendNoteOn (1, 60, 100);
            ports.sendSysex (sysex);
            ports.sendAtTime (clock, 48000.0, 0);
            ports.queueThrottled (1, 0, 3);
        }
    });

    for (int i = 0; i < 300; ++i)
    {
        backend->moveOutput ("Second", i % 2);
        ports.updateDeviceList (false);
        ports.openOutput (i % 2);
        if (i % 7 == 0)
            ports.closeDevice (false, ports.getOpenOutputIndex());
        ports.runHoldBack();
    }
    stop = true;
    sender.join();

    for (const auto& m : out->messages())
        EXPECT_GT (m.bytes.getSize(), 0u);
}

TEST_F (PortsTest, ItsOwnThreadSendsTheHeldBackSelect)
{
    // Closes the fixture's output first, so every byte recorded on it comes from threaded.
    ports.closeDevice (false, 0);
    MIDI_PORTS_Control threaded { backend };
    threaded.updateDeviceList (false);
    ASSERT_TRUE (threaded.openOutput (0));
    threaded.queueThrottled (9, 0, 1);
    threaded.queueThrottled (9, 0, 2);
    backend->clock().advance (100);

    // Waits for the thread, however late it runs; only the outcome is checked.
    for (int i = 0; i < 200 && sentBytes().size() < 3; ++i)
        juce::Thread::sleep (25);
    EXPECT_EQ (sentBytes(), (std::vector<std::vector<int>> { select (9, 0, 1), select (9, 0, 2), select (9, 0, 2) }));
}
