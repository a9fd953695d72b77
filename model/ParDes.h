#pragma once
#include "model/GroupValueTexts.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The parameter-description object: the value texts of the zone, zone mixer and master
// value text codes. It has no state, so the formatters are static and give the same text
// whichever instance they are called on; RN7Class and the controls panel each hold one.
class ParDes : public juce::Component
{
public:
    ParDes() = default;
    ~ParDes() override = default;

    static juce::String zoneValueText (int code, int value)      { return ::zoneValueText (code, value); }
    static juce::String zoneMixerValueText (int code, int value) { return ::zoneMixerValueText (code, value); }
    static juce::String masterValueText (int code, int value)    { return ::masterValueText (code, value); }

private:
    JUCE_DECLARE_NON_COPYABLE (ParDes)
};
