/*
 * Keeps, per MIDI channel and control kind, a byte count and a byte table of controller numbers.
 * Each successful append also sets the name and value of that channel and controller's parameter
 * in the ParameterMap. Every accessor maps the kind to a storage slot and checks the channel
 * before touching a block, and reads out of range give 0.
 */
#include "core/ChannelListBuffers.h"
#include "core/ParameterMap.h"

// Passing true zeroes each block, so every count starts at 0 and every table entry reads 0.
ChannelListBuffers::ChannelListBuffers()
{
    for (auto& block : counts)
        block.setSize (kNumChannels, true);
    for (auto& block : tables)
        block.setSize (kNumChannels * kMaxEntries, true);
}

int ChannelListBuffers::slotOfKind (int kind) noexcept
{
    // Storage order is kinds 1, 4, 2, 3; for example, kind 4 uses counts[1] and tables[1].
    switch (kind)
    {
        case 1: return 0;
        case 4: return 1;
        case 2: return 2;
        case 3: return 3;
        default: return -1;
    }
}

bool ChannelListBuffers::append (int kind, int channel, int controller, const juce::String& entryName, int entryValue, ParameterMap& map)
{
    const int slot = slotOfKind (kind);
    if (slot < 0 || ! juce::isPositiveAndBelow (channel, kNumChannels) || ! juce::isPositiveAndBelow (controller, 128))
        return false;

    auto* count = static_cast<juce::uint8*> (counts[slot].getData()) + channel;
    // The count is one byte, and the 128-entry cap keeps it well below wrapping.
    if (*count >= kMaxEntries)
        return false;

    // Row per channel, column per entry: channel 2 with count 5 writes byte 2 * 128 + 5 = 261.
    static_cast<juce::uint8*> (tables[slot].getData())[kMaxEntries * channel + *count] = (juce::uint8) controller;
    ++*count;

    // The map is touched only after the entry went in, so a rejected append leaves the parameter
    // unchanged.
    const int hostIndex = paramindex::controller (channel, controller);
    map.setNameCode (hostIndex, entryName);
    map.setValue (hostIndex, entryValue);
    return true;
}

int ChannelListBuffers::get (int kind, int channel, int i) const noexcept
{
    const int slot = slotOfKind (kind);
    if (slot < 0 || ! juce::isPositiveAndBelow (channel, kNumChannels) || ! juce::isPositiveAndBelow (i, kMaxEntries))
        return 0;
    return static_cast<const juce::uint8*> (tables[slot].getData())[kMaxEntries * channel + i];
}

int ChannelListBuffers::getCount (int kind, int channel) const noexcept
{
    const int slot = slotOfKind (kind);
    if (slot < 0 || ! juce::isPositiveAndBelow (channel, kNumChannels))
        return 0;
    return static_cast<const juce::uint8*> (counts[slot].getData())[channel];
}

void ChannelListBuffers::clearChannel (int channel) noexcept
{
    if (! juce::isPositiveAndBelow (channel, kNumChannels))
        return;
    // Only the counts are zeroed; the table bytes stay and are overwritten from entry 0 by the
    // next appends.
    for (auto& block : counts)
        static_cast<juce::uint8*> (block.getData())[channel] = 0;
}
