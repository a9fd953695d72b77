#pragma once
#include "core/JuceIncludes.h"

// The settings list: 55 text entries read by position and kept in the settings file as
// "^|" entry "|^" tokens.
using PluginSettings = juce::StringArray;

namespace settings
{
constexpr int kNumEntries = 55;

enum Index : int
{
    version = 0, windowWidth = 6, windowHeight = 7, thruHostToOut = 8,
    latencyMarker = 10, latencyFirst = 11, syncClass = 17, latencyClass6 = 18,
    midiChannel = 42, clockOnOff = 43, unused44 = 44, unused45 = 45,
    thruInToHost = 46, programChangeWithAutomation = 47
};

constexpr int kLatencyMarkerValue = 333;
// No real settings file comes near this size (55 short entries).
constexpr juce::int64 kMaxFileBytes = 256 * 1024;

PluginSettings defaults();
juce::String joinSettingsTokens (const PluginSettings& list);
juce::StringArray splitSettingsTokens (const juce::String& text);
juce::String readSettingsText (const juce::File& file);
bool writeSettingsText (const juce::File& file, const juce::String& text);

// Sets entry index to value, appending "0" entries first when the list is shorter.
void setEntry (PluginSettings& list, int index, const juce::String& value);
// The entry read as an integer; a missing or non-numeric entry reads as 0.
int entryAsInt (const PluginSettings& list, int index);
} // namespace settings
