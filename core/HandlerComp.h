#pragma once
#include "core/JuceIncludes.h"

// Tells the processor, through its change message, that host parameter updates are pending.
class HandlerComp : public juce::Component, public juce::ChangeBroadcaster
{
public:
    HandlerComp() = default;
};

// MidiCntrState's listener interface: called on a thread that posted (for the audio thread,
// once at the end of its block), so it must only schedule work.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void stateChanged() = 0;
};

// The port-open interface of MidiCntrState.
class MIDI_OUTListener
{
public:
    virtual ~MIDI_OUTListener() = default;
    virtual void openPort (bool isInput, int deviceIndex) = 0;
    virtual void portNameChanged (juce::String name) = 0;
};
