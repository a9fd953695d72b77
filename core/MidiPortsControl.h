#pragma once
#include "core/JuceIncludes.h"

// The open MIDI input and output, the device lists and the device id byte.
class MIDI_PORTS_Control
{
public:
    MIDI_PORTS_Control() = default;
    virtual ~MIDI_PORTS_Control() = default;

    bool isOutputOpen() const noexcept { return false; }
    bool isInputOpen() const noexcept { return false; }

    // Timed delivery of a block of messages (the clock), latency in milliseconds.
    void sendAtTime (const juce::MidiBuffer&, double /*sampleRate*/, int /*latencyMs*/) {}

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};
