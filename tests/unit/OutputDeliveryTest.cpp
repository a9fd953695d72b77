/*
 * Tests MidiOutputDelivery, which hands posted messages to a device callback on its own thread in
 * order of their time on an injected clock, and the ports control whose outputs are built on it.
 * SlowDevice records each send under a mutex and can hold one send until released, so tests can
 * fill the ring or post while a long message is partway out. Tests move the clock through an
 * atomic and call wake so the thread checks for due messages again. Delivery happens on another
 * thread, so every result is polled through eventually.
 */
#include "core/MidiOutputDelivery.h"
#include "core/MidiPortsControl.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <mutex>
#include <thread>

namespace
{
// Waits (bounded) until the condition holds.
template <typename Condition>
bool eventually (Condition condition, int timeoutMs = 5000)
{
    // The deadline is checked only after a failed check, so a condition that already holds returns
    // true even with a timeout of zero.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

// A device that records what it is given, and can be held inside a send until released.
struct SlowDevice
{
    void send (const juce::uint8* data, int size)
    {
        // Counted before any hold, so a test can see that the device has entered a send while that
        // send is still blocked.
        ++entered;
        // The exchange clears the flag, so only the first send after holdNext is set waits; any
        // later send passes straight through.
        if (holdNext.exchange (false))
            release.wait (10000);
        const std::lock_guard<std::mutex> lock (mutex);
        sent.emplace_back (data, data + size);
    }

    // Returns a copy taken under the lock, so a test can compare it while the delivery thread
    // keeps appending.
    std::vector<std::vector<int>> messages()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return sent;
    }

    std::atomic<bool> holdNext { false };
    std::atomic<int> entered { 0 };
    // Manual-reset: one signal frees the held send, and any later wait returns at once.
    juce::WaitableEvent release { true };
    std::mutex mutex;
    std::vector<std::vector<int>> sent;
};

OutgoingMidi message (std::initializer_list<int> bytes, double time, int slice = 0)
{
    std::vector<juce::uint8> b;
    for (int v : bytes)
        b.push_back ((juce::uint8) v);
    return OutgoingMidi (b.data(), (int) b.size(), time, slice);
}

std::vector<int> sysexOf (int size)
{
    // Data bytes are i % 0x70, so all stay below 0x80 and none looks like a status byte; for size
    // 600 the first byte becomes 0xf0 and byte 599 becomes 0xf7.
    std::vector<int> bytes ((size_t) size);
    for (int i = 0; i < size; ++i)
        bytes[(size_t) i] = i % 0x70;
    bytes.front() = 0xf0;
    bytes.back() = 0xf7;
    return bytes;
}
} // namespace

TEST (OutputDelivery, TheThreadDeliversInTimeOrderOnItsClock)
{
    SlowDevice device;
    std::atomic<double> now { 0.0 };
    MidiOutputDelivery delivery ([&device] (const juce::uint8* d, int n) { device.send (d, n); }, [&now] { return now.load(); });

    const std::pair<std::vector<int>, double> timed[] = { { { 0xb0, 1, 20 }, 20.0 }, { { 0xb0, 1, 5 }, 5.0 }, { { 0xb0, 1, 6 }, 5.0 }, { { 0xf8 }, 0.0 } };
    for (const auto& [bytes, time] : timed)
    {
        std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
        OutgoingMidi m (raw.data(), (int) raw.size(), time);
        ASSERT_TRUE (delivery.post (m));
    }
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 1; }));
    // At clock 0 only the clock byte, due at 0, has gone out, although it was posted last.
    EXPECT_EQ (device.messages()[0], (std::vector<int> { 0xf8 }));

    // Both messages due at 5 now go out in the order they were posted (value 5, then 6).
    now = 5.0;
    delivery.wake();
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 3; }));
    // A marker due at 19: once it is out, the message due at 20 must still wait.
    auto marker = message ({ 0xfe }, 19.0);
    ASSERT_TRUE (delivery.post (marker));
    now = 19.0;
    delivery.wake();
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 4; }));
    EXPECT_EQ (device.messages().back(), (std::vector<int> { 0xfe }));
    now = 20.0;
    delivery.wake();
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 5; }));
    // The full order follows due time, not posting order.
    EXPECT_EQ (device.messages(), (std::vector<std::vector<int>> { { 0xf8 }, { 0xb0, 1, 5 }, { 0xb0, 1, 6 }, { 0xfe }, { 0xb0, 1, 20 } }));
}

TEST (OutputDelivery, LongMessagesAreSlicedOnTheThreadWithNothingInBetween)
{
    SlowDevice device;
    std::atomic<double> now { 100.0 };
    // The third argument gives a ring of 16; the test with 4 shows posts are refused once that
    // many wait.
    MidiOutputDelivery delivery ([&device] (const juce::uint8* d, int n) { device.send (d, n); }, [&now] { return now.load(); }, 16);

    const auto bytes = sysexOf (600);
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    // A slice size of 256 splits the 600 bytes into 256, 256 and 88.
    OutgoingMidi longMessage (raw.data(), (int) raw.size(), 100.0, 256);
    device.holdNext = true;
    ASSERT_TRUE (delivery.post (longMessage));
    // The first slice is now held inside the device, so the later slices have not been sent.
    ASSERT_TRUE (eventually ([&] { return device.entered.load() == 1; }));

    // Messages handed over while the device is stuck in the first slice, and while it works
    // through the others, wait until the last slice is out.
    for (int i = 0; i < 40; ++i)
    {
        auto clock = message ({ 0xf8 }, 100.0);
        // The first ten posts fit the ring while the device is held; later ones may find it full,
        // so they are retried until accepted.
        if (i < 10)
            EXPECT_TRUE (delivery.post (clock)) << i;
        else
            EXPECT_TRUE (eventually ([&] { return delivery.post (clock); })) << i;
        // Released after the eleventh post, so clocks arrive both while the first slice is held
        // and while the rest go out.
        if (i == 10)
            device.release.signal();
    }
    // Three slices plus forty clocks; none of the clocks may fall between slices.
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 3 + 40; }));
    const auto sent = device.messages();
    EXPECT_EQ (sent[0], std::vector<int> (bytes.begin(), bytes.begin() + 256));
    EXPECT_EQ (sent[1], std::vector<int> (bytes.begin() + 256, bytes.begin() + 512));
    EXPECT_EQ (sent[2], std::vector<int> (bytes.begin() + 512, bytes.end()));
    for (size_t i = 3; i < sent.size(); ++i)
        EXPECT_EQ (sent[i], (std::vector<int> { 0xf8 }));
}

TEST (OutputDelivery, AFullRingRefusesAndCounts)
{
    SlowDevice device;
    std::atomic<double> now { 0.0 };
    device.holdNext = true;
    MidiOutputDelivery delivery ([&device] (const juce::uint8* d, int n) { device.send (d, n); }, [&now] { return now.load(); }, 4);
    auto first = message ({ 0xf8 }, 0.0);
    // This message is taken by the thread and held in the device, so it no longer occupies the
    // ring.
    ASSERT_TRUE (delivery.post (first));
    ASSERT_TRUE (eventually ([&] { return device.entered.load() == 1; }));

    // The device is stuck outside the slicing loop: the ring fills and refuses.
    int refused = 0;
    for (int i = 0; i < 8; ++i)
    {
        auto m = message ({ 0xfa }, 0.0);
        refused += delivery.post (m) ? 0 : 1;
    }
    // Of eight posts, four fill the ring of 4 and four are refused.
    EXPECT_EQ (refused, 4);
    EXPECT_EQ (delivery.getNumDropped(), 4);
    device.release.signal();
    // Five arrive: the held message and the four that were accepted.
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 5; }));
}

//==============================================================================
namespace
{
// One output built as the plug-in builds its JUCE outputs, over a slow device.
class SlowBackend final : public MidiDeviceBackend
{
public:
    explicit SlowBackend (SlowDevice& d) : device (d) {}

    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return { juce::MidiDeviceInfo ("Slow Out", "slow") }; }
    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback*) override { return {}; }
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo&) override
    {
        // Every output it opens delivers on a clock fixed at 1000 ms.
        return makeDeliveringOutput ([this] (const juce::uint8* d, int n) { device.send (d, n); }, [] { return 1000.0; });
    }
    double nowMs() override { return 1000.0; }

private:
    SlowDevice& device;
};

class SlowOutputTest : public ::testing::Test
{
protected:
    SlowOutputTest()
    {
        ports.updateDeviceList (false);
        // Opens index 0, the only output getOutputs lists.
        ports.openOutput (0);
    }

    SlowDevice device;
    // Declared after device, so ports and its delivery thread are destroyed before the device they
    // send to.
    MIDI_PORTS_Control ports { std::make_shared<SlowBackend> (device) };
};
} // namespace

TEST_F (SlowOutputTest, SendsNeverWaitForTheDeviceAndNeverVanish)
{
    const auto bytes = sysexOf (2048);
    juce::MemoryBlock block ((size_t) bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) bytes[i];

    // The first slice of the 2048-byte message will be held inside the device.
    device.holdNext = true;
    ports.sendSysex (block);
    ASSERT_TRUE (eventually ([&] { return device.entered.load() == 1; }));

    // The device is stuck in the first slice. Every kind of send returns, from another thread.
    std::atomic<bool> returned { false };
    // If any send waited for the device, returned would stay false and eventually would time out.
    std::thread sender ([&]
    {
        juce::MidiBuffer clock;
        clock.addEvent (juce::MidiMessage::midiClock(), 0);
        for (int i = 0; i < 100; ++i)
            ports.sendAtTime (clock, 48000.0, 0);
        const juce::uint8 cc[] = { 0xb0, 7, 100, 0xb0, 10, 64 };
        ports.sendChannelMessages (cc, 2);
        ports.sendNoteOn (1, 60, 100);
        ports.sendSysex (block);
        returned = true;
    });
    const bool allReturned = eventually ([&] { return returned.load(); });
    // Released whatever the outcome, so a blocked sender can finish and join does not hang.
    device.release.signal();
    sender.join();
    EXPECT_TRUE (allReturned) << "a send waited for the device";

    // Everything arrives: the first message's slices together, then the rest in order.
    ASSERT_TRUE (eventually ([&] { return device.messages().size() == 8 + 100 + 3 + 8; }));
    const auto sent = device.messages();
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (sent[i], std::vector<int> (bytes.begin() + (long) (256 * i), bytes.begin() + (long) (256 * (i + 1))));
    for (size_t i = 8; i < 108; ++i)
        EXPECT_EQ (sent[i], (std::vector<int> { 0xf8 }));
    EXPECT_EQ (sent[108], (std::vector<int> { 0xb0, 7, 100 }));
    EXPECT_EQ (sent[109], (std::vector<int> { 0xb0, 10, 64 }));
    EXPECT_EQ (sent[110], (std::vector<int> { 0x90, 60, 100 }));
    for (size_t i = 111; i < 119; ++i)
        EXPECT_EQ (sent[i], std::vector<int> (bytes.begin() + (long) (256 * (i - 111)), bytes.begin() + (long) (256 * (i - 110))));
}

TEST_F (SlowOutputTest, ClosingWhileSendingIsSafe)
{
    std::atomic<bool> stop { false };
    // Keeps sending without pause while the main thread closes and reopens the output under it.
    std::thread audio ([&]
    {
        juce::MidiBuffer clock;
        clock.addEvent (juce::MidiMessage::midiClock(), 0);
        while (! stop)
            ports.sendAtTime (clock, 48000.0, 0);
    });
    for (int i = 0; i < 50; ++i)
    {
        ports.closeDevice (false, 0);
        ports.openOutput (0);
    }
    stop = true;
    audio.join();
    EXPECT_TRUE (ports.isOutputOpen());
}
