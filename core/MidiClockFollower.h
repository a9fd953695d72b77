#pragma once
#include "core/JuceIncludes.h"

// Follows the host transport with MIDI clock and song position messages.
class MidiClockFollower
{
public:
    MidiClockFollower() = default;

    // Appends this block's clock messages to out, stamped with their sample positions.
    void processBlock (const juce::AudioPlayHead::CurrentPositionInfo&, juce::MidiBuffer& /*out*/,
                       int /*numSamples*/, double /*sampleRate*/) {}

    bool enabled = false;
};
