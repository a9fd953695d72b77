#pragma once
#include "core/JuceIncludes.h"

class ParameterMap;

// Per MIDI channel four lists of up to 128 controller numbers, one per control kind of the
// program loaded on that channel. Four count blocks (one byte per channel) and four tables
// (16 channels x 128 entries), both in the order of control kinds 1, 4, 2, 3.
class ChannelListBuffers
{
public:
    static constexpr int kNumChannels = 16;
    static constexpr int kMaxEntries = 128;

    ChannelListBuffers();

    // Appends controller d to the list of control kind 1..4 of channel c and names host
    // parameter 256 + 128c + d after the entry. A full list, a controller outside 0..127,
    // or a channel or kind out of range appends nothing. Returns whether it appended.
    bool append (int kind, int channel, int controller, const juce::String& entryName, int entryValue, ParameterMap& map);

    // The controller at entry i of the channel's list (0 outside the table).
    int get (int kind, int channel, int i) const noexcept;
    int getCount (int kind, int channel) const noexcept;

    // Empties the four lists of a channel.
    void clearChannel (int channel) noexcept;

    // Position of a kind's blocks in the storage order; -1 for an unknown kind.
    static int slotOfKind (int kind) noexcept;

private:
    juce::MemoryBlock counts[4];
    juce::MemoryBlock tables[4];
};
