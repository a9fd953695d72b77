#pragma once
#include "core/MidiDevices.h"
#include "core/WakeableThread.h"
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// One message on its way to a MIDI output. Up to kInlineBytes it lives in place, so handing
// over clock bytes, channel messages and short instrument messages never allocates.
struct OutgoingMidi
{
    static constexpr int kInlineBytes = 32;

    OutgoingMidi() = default;
    // Copies the bytes; allocates only beyond kInlineBytes. sliceSize > 0: the message goes
    // out in consecutive raw slices of that size, nothing between them.
    OutgoingMidi (const juce::uint8* bytes, int numBytes, double time, int sliceSize = 0);
    OutgoingMidi (OutgoingMidi&&) noexcept = default;
    OutgoingMidi& operator= (OutgoingMidi&&) noexcept = default;

    const juce::uint8* data() const noexcept { return size <= kInlineBytes ? inlineBytes : longBytes.get(); }

    double timeMs = 0.0;
    int size = 0;
    int sliceSize = 0;
    juce::uint8 inlineBytes[kInlineBytes] = {};
    juce::HeapBlock<juce::uint8> longBytes;
};

// A bounded queue from any number of sending threads to one delivery thread. Its cells are
// allocated once; a push or pop never locks, waits or allocates.
class OutgoingMidiRing
{
public:
    explicit OutgoingMidiRing (size_t minimumCapacity);

    // False when the ring is full; the message is left with the caller then.
    bool push (OutgoingMidi& message) noexcept;
    // For the one delivery thread only.
    bool pop (OutgoingMidi& message) noexcept;
    size_t capacity() const noexcept { return mask + 1; }

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        OutgoingMidi message;
    };

    std::unique_ptr<Cell[]> cells;
    size_t mask = 0;
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) std::atomic<size_t> dequeuePosition { 0 };
};

// Messages waiting for their time, in time order (equal times keep their sending order).
// Used by the delivery thread only.
class DueMidiQueue
{
public:
    explicit DueMidiQueue (size_t reserved = 4096) { pending.reserve (reserved); }

    void add (OutgoingMidi&& message);
    bool isEmpty() const noexcept { return pending.empty(); }
    double nextTime() const noexcept { return pending.empty() ? 0.0 : pending.front().timeMs; }
    // Hands out the first message when it is due at nowMs; false when nothing is due.
    bool popDue (double nowMs, OutgoingMidi& message);

private:
    std::vector<OutgoingMidi> pending;
};

// The delivery thread of one MIDI output. Senders hand messages over through the ring and
// return at once; only this thread waits for the device, and it slices long messages itself
// while it keeps taking new ones off the ring. The device call and the clock are given, so
// tests run the real thread against a slow device and a clock they move themselves.
class MidiOutputDelivery
{
public:
    using SendFunction = std::function<void (const juce::uint8* data, int size)>;
    using Clock = std::function<double()>;

    static constexpr size_t kDefaultCapacity = 4096;

    MidiOutputDelivery (SendFunction send, Clock clock, size_t capacity = kDefaultCapacity);
    // Stops and joins the thread; what is still waiting is dropped with the output.
    ~MidiOutputDelivery();

    // Never waits, locks or allocates. False (and counted) only when the ring is full, that
    // is when the device has stopped taking data for thousands of messages.
    bool post (OutgoingMidi& message) noexcept;
    // Lets the thread look at the clock again (tests move their clock without it knowing).
    void wake() noexcept { thread.wake(); }
    double now() const { return clock(); }
    int getNumDropped() const noexcept { return dropped.load(); }

private:
    // The thread's task: delivers what is due; returns how long it may sleep.
    int deliverDue();
    void takeFromRing();
    void deliver (const OutgoingMidi& message);

    SendFunction send;
    Clock clock;
    OutgoingMidiRing ring;
    DueMidiQueue pending;
    OutgoingMidi taken, due;
    std::atomic<int> dropped { 0 };
    WakeableThread thread;   // last: it starts once everything it uses exists

    JUCE_DECLARE_NON_COPYABLE (MidiOutputDelivery)
};

// An output that hands every message to a delivery thread of its own, which calls the device
// function; the plug-in's JUCE outputs are built this way, and tests build them on slow
// simulated devices.
std::unique_ptr<MidiOutputDevice> makeDeliveringOutput (MidiOutputDelivery::SendFunction send, MidiOutputDelivery::Clock clock);
