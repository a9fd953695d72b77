#pragma once
#include "core/JuceIncludes.h"

// Joins a system-exclusive message that arrives split over several input callbacks. A message
// beginning with F0 starts a new one; the pieces that follow are appended until the collected
// bytes end with F7. A message that grows past the cap without ending is dropped, and the
// pieces after it are ignored until the next F0, so a stuck or garbled stream never holds more
// than the cap. Used on one thread (the MIDI input thread); the buffer is allocated once.
class SysexAssembler
{
public:
    explicit SysexAssembler (size_t capacityBytes) : capacity (capacityBytes) { buffer.reserve (capacity); }

    // Feeds one incoming message. True when a complete message (F0 .. F7) is ready in message().
    bool add (const juce::uint8* data, size_t size)
    {
        if (size == 0 || data == nullptr)
            return false;
        if (data[0] == 0xf0)
            buffer.clear();
        else if (buffer.empty())
            return false;

        if (buffer.size() + size > capacity)
        {
            buffer.clear();
            ++dropped;
            return false;
        }
        buffer.insert (buffer.end(), data, data + size);
        return buffer.back() == 0xf7;
    }

    bool isCollecting() const noexcept { return ! buffer.empty() && buffer.back() != 0xf7; }
    const juce::uint8* data() const noexcept { return buffer.data(); }
    size_t size() const noexcept { return buffer.size(); }
    juce::MemoryBlock message() const { return { buffer.data(), buffer.size() }; }
    void clear() noexcept { buffer.clear(); }
    // Messages dropped for passing the cap.
    int droppedCount() const noexcept { return dropped; }

private:
    size_t capacity;
    std::vector<juce::uint8> buffer;
    int dropped = 0;
};
