/*
 * Drives a simulated instrument through the real port controller. The fixture registers one output
 * and one input on a SimMidiBackend, opens both at index 0, and attaches a SimInstrument that
 * listens on the output and answers on the input. Bytes sent through the controller reach the
 * instrument. Anything the instrument or the test port delivers lands in RecordingCallback, which
 * the tests read under its lock.
 */
#include "core/MidiPortsControl.h"
#include "support/SimInstrument.h"
#include "support/TestSupport.h"
#include <set>

namespace
{
// Records what an open input delivers, as the MIDI state's input callback will see it.
struct RecordingCallback : public juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        // Callbacks can arrive off the test thread, so every list is written here and read by the
        // tests under the same lock.
        const juce::ScopedLock sl (lock);
        whole.push_back (juce::MemoryBlock (m.getRawData(), (size_t) m.getRawDataSize()));
        // Kept so a test can check which threads delivered whole messages.
        threads.insert (juce::Thread::getCurrentThreadId());
    }
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int size, double) override
    {
        const juce::ScopedLock sl (lock);
        partial.push_back (juce::MemoryBlock (data, (size_t) size));
    }
    juce::CriticalSection lock;
    std::vector<juce::MemoryBlock> whole, partial;
    std::set<juce::Thread::ThreadID> threads;
};

class SimInstrumentTest : public ::testing::Test
{
protected:
    SimInstrumentTest()
    {
        // Devices are registered before updateDeviceList runs, so that index 0 names the device
        // just added.
        backend->addOutput ("Synth Out");
        in = backend->addInput ("Synth In");
        ports.updateDeviceList (false);
        ports.updateDeviceList (true);
        ports.openOutput (0);
        ports.openInput (0, &callback);
        synth = std::make_unique<SimInstrument> (*backend, "Synth Out", "Synth In");
    }

    std::shared_ptr<SimMidiBackend> backend = std::make_shared<SimMidiBackend>();
    std::shared_ptr<SimInputPort> in;
    RecordingCallback callback;
    // Built from backend, which is declared above it and so is initialized first. callback is also
    // declared earlier, so it is destroyed after ports.
    MIDI_PORTS_Control ports { backend };
    std::unique_ptr<SimInstrument> synth;
    SimInstrument& instrument() { return *synth; }
};
} // namespace

TEST_F (SimInstrumentTest, AnswersTheIdentityRequestOnTheInputThread)
{
    ports.sendNoteOn (1, 60, 100);
    ports.sendSysex (SimInstrument::identityRequest());
    // The answer comes on another thread, so wait for it before counting answers or reading the
    // callback.
    ASSERT_TRUE (instrument().waitUntilAnswersDelivered());

    EXPECT_EQ (instrument().identityRequestsAnswered(), 1);
    ASSERT_EQ (instrument().received().size(), 2u);
    EXPECT_EQ (toInts (instrument().received()[0]), (std::vector<int> { 0x90, 60, 100 }));

    const juce::ScopedLock sl (callback.lock);
    ASSERT_EQ (callback.whole.size(), 1u);
    EXPECT_EQ (toInts (callback.whole[0]),
               (std::vector<int> { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x07, 0x46, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0xf7 }));
    // The reply must reach the callback from the input's delivery thread, never from the thread
    // that sent the request.
    EXPECT_EQ (callback.threads.count (juce::Thread::getCurrentThreadId()), 0u);
}

TEST_F (SimInstrumentTest, HearsSlicedSysexAsOneMessage)
{
    juce::MemoryBlock dump (700, true);
    dump[0] = (char) 0xf0;
    dump[699] = (char) 0xf7;
    ports.sendSysex (dump);
    // Checked with no wait: all 700 bytes must arrive as one received message, equal to what was
    // sent.
    ASSERT_EQ (instrument().received().size(), 1u);
    EXPECT_EQ (instrument().received()[0], dump);
}

TEST_F (SimInstrumentTest, DeliversSysexSplitAcrossCallbacks)
{
    const auto reply = SimInstrument::identityReply();
    in->deliverInPieces (reply, 6);
    in->deliverWithPartials (reply, 4);
    // Both deliveries must have finished before the lists are read.
    ASSERT_TRUE (in->waitUntilIdle());

    const juce::ScopedLock sl (callback.lock);
    ASSERT_EQ (callback.whole.size(), 4u); // three pieces, then the whole message
    juce::MemoryBlock joined;
    for (int i = 0; i < 3; ++i)
        joined.append (callback.whole[(size_t) i].getData(), callback.whole[(size_t) i].getSize());
    EXPECT_EQ (joined, reply);
    EXPECT_EQ (callback.whole[3], reply);
    // The partial delivery yields three partial-sysex callbacks besides its whole message.
    EXPECT_EQ (callback.partial.size(), 3u);
}

TEST_F (SimInstrumentTest, AClosedInputDeliversNothing)
{
    ports.closeDevice (true, 0);
    EXPECT_FALSE (in->isStarted());
    in->deliver (SimInstrument::identityReply());
    // Waiting for idle makes the empty check meaningful, since a late delivery would otherwise
    // land after it.
    ASSERT_TRUE (in->waitUntilIdle());
    const juce::ScopedLock sl (callback.lock);
    EXPECT_TRUE (callback.whole.empty());
}
