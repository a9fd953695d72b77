#pragma once
#include "model/TextOut.h"

// Where the object-number texts find object names. RN7Class answers from its object
// stores; the guard against a store changing while a name is read belongs there too.
class ObjectNameSource
{
public:
    virtual ~ObjectNameSource() = default;

    // Copies the name of object 'number' of kind 'objectType' (the 20-character record name)
    // into dest, at most 'capacity' bytes, and returns the number of bytes written: 0 when
    // the object is absent.
    virtual int copyObjectName (int objectType, int number, char* dest, int capacity) const = 0;
};

// Which texts a parameter's values are shown with (and its value menu offers): a 32-bit
// signed code, carried by every parameter and value control.
using ValueTextCode = int;

// The single text of a parameter value, selected by its value text code. Never fails: a
// code or value outside every table gives the decimal number or an empty text. Object
// numbers (codes from 2001) are named through 'names'; without a source they read as absent.
juce::String valueText (ValueTextCode code, int value, const ObjectNameSource* names);

// The text of an object number: "NONE" (or "Current Program") for 0 and below, else the
// number and the object's name as the code asks.
juce::String objectNumberText (ValueTextCode code, int value, const ObjectNameSource* names);

juce::String noteName (int note);                     // 60 is C4, -12 is C-2
juce::String onOffText (int flag);                    // "ON" / "OFF"
juce::String playingModeText (ValueTextCode code, int value);   // "NONE", "PROGRAM", "MULTI" for code 400

namespace valuetext
{
void writeValueText (TextOut&, ValueTextCode code, int value, const ObjectNameSource* names);
void writeObjectNumber (TextOut&, ValueTextCode code, int value, const ObjectNameSource* names);
void writeNoteName (TextOut&, int note);
void writeOnOff (TextOut&, int flag);
} // namespace valuetext
