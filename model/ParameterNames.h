#pragma once
#include <juce_core/juce_core.h>

// Short parameter names by name code.
juce::String zoneMixerParameterName (int nameCode);  // per-channel entries; unnamed codes read "Index " + code
juce::String multiParameterName (int nameCode);      // global entries; unnamed codes read empty
juce::String masterParameterName (int nameCode);     // master EQ and compressor; unnamed codes read empty
