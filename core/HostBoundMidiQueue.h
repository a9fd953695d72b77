#pragma once
#include "core/JuceIncludes.h"
#include <vector>

// The MIDI that waits for the host's next block: a fixed ring of time-stamped channel
// messages holding the last half second. Adding is constant time and never allocates; the
// stamps never go back, so the ring is always in time order. When more than kCapacity
// messages arrive within half a second, the oldest make room. Not locked: its owner guards it.
class HostBoundMidiQueue
{
public:
    static constexpr int kCapacity = 16384;
    static constexpr juce::uint32 kSpanMs = 500;
    // Channel messages only: nothing longer goes to the host this way.
    static constexpr int kMaxMessageBytes = 3;

    HostBoundMidiQueue() : ring ((size_t) kCapacity) {}

    // Stamped at nowMs (a millisecond counter that may wrap; a stamp earlier than the newest
    // counts as the newest). Drops what is more than half a second older. A channel message
    // is taken as long as its status byte says; false for anything without a status byte or
    // longer than three bytes.
    bool add (const juce::uint8* bytes, int size, juce::uint32 nowMs) noexcept;
    bool addEvent (const juce::MidiMessage& message, juce::uint32 nowMs) noexcept
    {
        return add (message.getRawData(), message.getRawDataSize(), nowMs);
    }

    void clear() noexcept { head = count = 0; }
    bool isEmpty() const noexcept { return count == 0; }
    int size() const noexcept { return (int) count; }

    // Spreads the messages over a block of numSamples in proportion to their stamps (the oldest
    // at sample 0), adds them to out and empties the queue. Into an empty buffer each message
    // is appended in constant time.
    void moveInto (juce::MidiBuffer& out, int numSamples);

    // Reading, oldest first: samplePosition is the stamp in milliseconds after the oldest.
    class Iterator
    {
    public:
        Iterator (const HostBoundMidiQueue& q, size_t i) noexcept : queue (&q), index (i) {}
        juce::MidiMessageMetadata operator*() const noexcept;
        Iterator& operator++() noexcept { ++index; return *this; }
        bool operator!= (const Iterator& other) const noexcept { return index != other.index; }

    private:
        const HostBoundMidiQueue* queue;
        size_t index;
    };
    Iterator begin() const noexcept { return { *this, 0 }; }
    Iterator end() const noexcept { return { *this, count }; }

private:
    struct Entry
    {
        juce::uint32 stamp = 0;
        juce::uint8 size = 0;
        juce::uint8 bytes[kMaxMessageBytes] = {};
    };
    static_assert (sizeof (Entry) == 8, "eight bytes a message");

    const Entry& at (size_t i) const noexcept { return ring[(head + i) % ring.size()]; }
    void dropOldest() noexcept { head = (head + 1) % ring.size(); --count; }

    std::vector<Entry> ring;
    size_t head = 0, count = 0;
};

// Appends one event at the end of a MIDI buffer whose events all lie at or before sample:
// what MidiBuffer::addEvent does, without its search through every event already there.
void appendMidiEventInOrder (juce::MidiBuffer& buffer, const juce::uint8* bytes, int size, int sample);
