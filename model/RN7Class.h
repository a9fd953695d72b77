#pragma once
#include "core/JuceIncludes.h"
#include "model/ValueMenu.h"
#include "model/ValueTexts.h"

// The instrument object container.
class RN7Class : public juce::Component
{
public:
    RN7Class() = default;

    // Loads the bank of one object type (138 programs, 155 multis, 156 FX chains).
    void loadFactoryBank (int /*objectType*/) {}

    // The single entry point for value texts, and the value menu built from them. Object
    // names come from an ObjectNameSource over the stores; until one is passed here, object
    // numbers read as absent objects.
    juce::String getValueText (int code, int value) const { return valueText (code, value, nullptr); }
    int showValueMenu (int code, int minimum, int maximum) { return runValueMenu (code, minimum, maximum, nullptr); }
};

// Per MIDI channel four lists of up to 128 controller numbers of the loaded program.
class ChannelListBuffers
{
public:
    ChannelListBuffers() = default;
};
