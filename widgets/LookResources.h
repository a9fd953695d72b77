#pragma once
#include "core/JuceIncludes.h"

// Shared widget images, decoded once.
class TavResor : public juce::Component
{
public:
    TavResor() = default;
};

// Panel textures and the painters every page calls from its paint routine.
class FeelAndLook : public juce::Component
{
public:
    FeelAndLook() = default;
};
