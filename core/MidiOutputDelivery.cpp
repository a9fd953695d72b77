#include "core/MidiOutputDelivery.h"
#include <algorithm>
#include <limits>

OutgoingMidi::OutgoingMidi (const juce::uint8* bytes, int numBytes, double time, int slice)
    : timeMs (time), size (bytes != nullptr ? juce::jmax (0, numBytes) : 0), sliceSize (juce::jmax (0, slice))
{
    if (size > kInlineBytes)
    {
        longBytes.malloc ((size_t) size);
        std::memcpy (longBytes.get(), bytes, (size_t) size);
    }
    else if (size > 0)
    {
        std::memcpy (inlineBytes, bytes, (size_t) size);
    }
}

//==============================================================================
OutgoingMidiRing::OutgoingMidiRing (size_t minimumCapacity)
{
    size_t capacity = 2;
    while (capacity < minimumCapacity)
        capacity <<= 1;
    cells.reset (new Cell[capacity]);
    mask = capacity - 1;
    for (size_t i = 0; i < capacity; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
}

// Each cell's sequence says whose turn it is: equal to a position, the cell is free for the
// sender that claims that position; one more, it holds that position's message.
bool OutgoingMidiRing::push (OutgoingMidi& message) noexcept
{
    size_t position = enqueuePosition.load (std::memory_order_relaxed);
    for (;;)
    {
        auto& cell = cells[position & mask];
        const size_t sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;
        if (difference == 0)
        {
            if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                // The cell's storage was emptied by the delivery thread, so nothing is freed here.
                cell.message = std::move (message);
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false;
        }
        else
        {
            position = enqueuePosition.load (std::memory_order_relaxed);
        }
    }
}

bool OutgoingMidiRing::pop (OutgoingMidi& message) noexcept
{
    const size_t position = dequeuePosition.load (std::memory_order_relaxed);
    auto& cell = cells[position & mask];
    const size_t sequence = cell.sequence.load (std::memory_order_acquire);
    if ((std::ptrdiff_t) sequence - (std::ptrdiff_t) (position + 1) < 0)
        return false;

    dequeuePosition.store (position + 1, std::memory_order_relaxed);
    message = std::move (cell.message);
    // A move leaves the cell with the storage the target had: free it on this thread.
    cell.message.longBytes.free();
    cell.sequence.store (position + mask + 1, std::memory_order_release);
    return true;
}

//==============================================================================
void DueMidiQueue::add (OutgoingMidi&& message)
{
    if (message.size <= 0)
        return;
    const auto later = std::upper_bound (pending.begin(), pending.end(), message.timeMs,
                                         [] (double t, const OutgoingMidi& e) { return t < e.timeMs; });
    pending.insert (later, std::move (message));
}

bool DueMidiQueue::popDue (double nowMs, OutgoingMidi& message)
{
    if (pending.empty() || pending.front().timeMs > nowMs)
        return false;
    message = std::move (pending.front());
    pending.erase (pending.begin());
    return true;
}

//==============================================================================
MidiOutputDelivery::MidiOutputDelivery (SendFunction sendFunction, Clock clockFunction, size_t capacity)
    : send (std::move (sendFunction)), clock (std::move (clockFunction)), ring (capacity),
      thread ("Quenda MIDI out", [this] { return deliverDue(); })
{
}

MidiOutputDelivery::~MidiOutputDelivery()
{
    thread.stop();
}

bool MidiOutputDelivery::post (OutgoingMidi& message) noexcept
{
    if (! ring.push (message))
    {
        ++dropped;
        return false;
    }
    thread.wake();
    return true;
}

void MidiOutputDelivery::takeFromRing()
{
    while (ring.pop (taken))
        pending.add (std::move (taken));
}

void MidiOutputDelivery::deliver (const OutgoingMidi& message)
{
    const auto* data = message.data();
    if (message.sliceSize <= 0 || message.size <= message.sliceSize)
    {
        send (data, message.size);
        return;
    }

    // Slices go out back to back; what arrives meanwhile waits in the queue, so the senders
    // never find the ring full while a slow device takes its time over a long message.
    for (int offset = 0; offset < message.size && ! thread.shouldStop(); offset += message.sliceSize)
    {
        send (data + offset, juce::jmin (message.sliceSize, message.size - offset));
        takeFromRing();
    }
}

int MidiOutputDelivery::deliverDue()
{
    while (! thread.shouldStop())
    {
        takeFromRing();
        const double now = clock();
        if (! pending.popDue (now, due))
            // Sleeps until the next message is due, or until a sender hands over a new one.
            return pending.isEmpty() ? -1 : juce::jlimit (1, 100, (int) std::ceil (pending.nextTime() - now));
        deliver (due);
    }
    return -1;
}

//==============================================================================
namespace
{
class DeliveringMidiOutput final : public MidiOutputDevice
{
public:
    DeliveringMidiOutput (MidiOutputDelivery::SendFunction send, MidiOutputDelivery::Clock clock)
        : delivery (std::move (send), std::move (clock)) {}

    void sendAt (const juce::uint8* data, int size, double timeMs) override
    {
        OutgoingMidi message (data, size, timeMs);
        delivery.post (message);
    }

    void sendSlicesNow (const juce::uint8* data, size_t size, size_t sliceSize) override
    {
        if (size == 0 || size > (size_t) std::numeric_limits<int>::max())
            return;
        // Copied here, on the sending thread (never the audio thread); cut on the delivery thread.
        OutgoingMidi message (data, (int) size, delivery.now(), (int) juce::jmin (sliceSize, size));
        delivery.post (message);
    }

private:
    MidiOutputDelivery delivery;
};
} // namespace

std::unique_ptr<MidiOutputDevice> makeDeliveringOutput (MidiOutputDelivery::SendFunction send, MidiOutputDelivery::Clock clock)
{
    return std::make_unique<DeliveringMidiOutput> (std::move (send), std::move (clock));
}
