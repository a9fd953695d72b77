#pragma once
#include "model/TextOut.h"

// The parameter-description object: the value texts of the zone (100-199), zone mixer
// (200-299) and master (300-399) value text codes. It has no state, so the formatters are
// static and give the same text whichever instance they are called on; RN7Class and the
// controls panel each hold one.
class ParDes : public juce::Component
{
public:
    ParDes() = default;
    ~ParDes() override = default;

    static juce::String zoneValueText (int code, int value);
    static juce::String zoneMixerValueText (int code, int value);
    static juce::String masterValueText (int code, int value);

private:
    JUCE_DECLARE_NON_COPYABLE (ParDes)
};

// The value texts of the arpeggiator value text codes (500-599).
juce::String arpValueText (int code, int value);

namespace valuetext
{
void writeZoneValue (TextOut&, int code, int v);
void writeZoneMixerValue (TextOut&, int code, int v);
void writeMasterValue (TextOut&, int code, int v);
void writeArpValue (TextOut&, int code, int v);
} // namespace valuetext
