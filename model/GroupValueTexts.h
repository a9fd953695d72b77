#pragma once
#include "model/TextOut.h"

// The value texts of the zone (100-199), zone mixer (200-299), master (300-399) and
// arpeggiator (500-599) value text codes.
juce::String zoneValueText (int code, int value);
juce::String zoneMixerValueText (int code, int value);
juce::String masterValueText (int code, int value);
juce::String arpValueText (int code, int value);

namespace valuetext
{
void writeZoneValue (TextOut&, int code, int v);
void writeZoneMixerValue (TextOut&, int code, int v);
void writeMasterValue (TextOut&, int code, int v);
void writeArpValue (TextOut&, int code, int v);
} // namespace valuetext
