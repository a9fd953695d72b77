#include "core/HostBoundMidiQueue.h"

bool HostBoundMidiQueue::add (const juce::uint8* bytes, int size, juce::uint32 nowMs) noexcept
{
    // As MidiBuffer takes a message: a channel message is as long as its status says.
    if (bytes == nullptr || size <= 0 || bytes[0] < 0x80)
        return false;
    if (bytes[0] < 0xf0)
        size = juce::jmin (size, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]));
    if (size > kMaxMessageBytes)
        return false;

    juce::uint32 stamp = nowMs;
    if (count > 0)
    {
        const auto newest = at (count - 1).stamp;
        if ((juce::int32) (stamp - newest) < 0)
            stamp = newest;
        // Anything more than half a second older than this message goes.
        while (count > 0 && stamp - at (0).stamp > kSpanMs)
            dropOldest();
    }
    if (count == ring.size())
        dropOldest();

    auto& entry = ring[(head + count) % ring.size()];
    entry.stamp = stamp;
    entry.size = (juce::uint8) size;
    std::memcpy (entry.bytes, bytes, (size_t) size);
    ++count;
    return true;
}

juce::MidiMessageMetadata HostBoundMidiQueue::Iterator::operator*() const noexcept
{
    const auto& entry = queue->at (index);
    return { entry.bytes, entry.size, (int) (entry.stamp - queue->at (0).stamp) };
}

void HostBoundMidiQueue::moveInto (juce::MidiBuffer& out, int numSamples)
{
    if (count == 0)
        return;

    const auto first = at (0).stamp;
    const double span = (double) (at (count - 1).stamp - first) + 1.0;
    const int lastSample = juce::jmax (0, numSamples - 1);
    const bool append = out.isEmpty();
    for (size_t i = 0; i < count; ++i)
    {
        const auto& entry = at (i);
        const double position = (double) (entry.stamp - first) * numSamples / span;
        const int sample = juce::jlimit (0, lastSample, (int) std::nearbyint (position));
        if (append)
            appendMidiEventInOrder (out, entry.bytes, entry.size, sample);
        else
            out.addEvent (entry.bytes, entry.size, sample);
    }
    clear();
}

void appendMidiEventInOrder (juce::MidiBuffer& buffer, const juce::uint8* bytes, int size, int sample)
{
    // JUCE's layout of one event: the sample as int32, the size as uint16, the bytes. A test
    // compares the result with addEvent's byte for byte, so a change of layout shows.
    constexpr int header = (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    auto& data = buffer.data;
    const int at = data.size();
    data.insertMultiple (at, 0, header + size);
    auto* d = data.getRawDataPointer() + at;
    juce::writeUnaligned<juce::int32> (d, sample);
    juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), (juce::uint16) size);
    std::memcpy (d + header, bytes, (size_t) size);
}
