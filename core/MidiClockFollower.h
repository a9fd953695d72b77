#pragma once
#include "core/JuceIncludes.h"

// The place of the MIDI clock follower. It does not follow the host transport yet: it
// sends no clock and no song position, so the processor's clock step sends nothing.
class MidiClockFollower
{
public:
    MidiClockFollower() = default;

    // Appends nothing for now; once built, this block's clock messages stamped with their
    // sample positions.
    void processBlock (const juce::AudioPlayHead::CurrentPositionInfo&, juce::MidiBuffer& /*out*/,
                       int /*numSamples*/, double /*sampleRate*/) {}

    bool enabled = false;
};
