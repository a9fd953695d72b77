#pragma once
#include <juce_core/juce_core.h>

// The FX type (category) names of the FX-chain selector's buttons: 0 "------", 1..17 the
// FX categories, 18..20 empty, any other number in decimal.
juce::String fxTypeName (int number);

// The sub-category of a program of the given category; empty for every pair not listed.
juce::String subCategoryName (int category, int kind);
