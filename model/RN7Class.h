#pragma once
#include "core/JuceIncludes.h"

// The instrument object container.
class RN7Class : public juce::Component
{
public:
    RN7Class() = default;

    // Loads the bank of one object type (138 programs, 155 multis, 156 FX chains).
    void loadFactoryBank (int /*objectType*/) {}
};

// Per MIDI channel four lists of up to 128 controller numbers of the loaded program.
class ChannelListBuffers
{
public:
    ChannelListBuffers() = default;
};
