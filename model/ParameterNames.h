#pragma once
#include "core/JuceIncludes.h"

// Parameter names by name code.
juce::String zoneMixerParameterName (int nameCode);
juce::String multiParameterName (int nameCode);
