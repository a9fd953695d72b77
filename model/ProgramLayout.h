#pragma once
#include "model/RecordLayout.h"
#include "model/SafeBytes.h"

// The name: the 20 name bytes, leaving out every byte that is 0 or above 127.
juce::String readProgramName (SafeBytes program);

bool isOrganProgram (SafeBytes program);
// "HX4" for the organ type, else "ZORV".
juce::String programTypeText (SafeBytes program);

// Layer count L, the signed byte 60 (0 when the program has 60 bytes or fewer).
int programLayerCount (SafeBytes program);

// Position T of the virtual parameter table, or -1 when the program has none: a negative
// layer count must never place the table before the record or inside the common block.
int vptTablePosition (SafeBytes program, bool bankAccessorRule);

// Exactly 133 bytes: program bytes 25..157, zero where the program ends.
juce::MemoryBlock programCommonBlock (SafeBytes program);
// Exactly 20 bytes: program bytes 0..19 as they are.
juce::MemoryBlock programHead (SafeBytes program);

// Packed fields: each replaces only its own bits and keeps the others.
inline int withBit (int byte, int bit, int flag)
{
    return ((byte & ~(1 << bit)) | ((flag & 1) << bit)) & 0xFF;
}
// A level above 127 must not spill into the output flag in bit 7: it is masked to 7 bits.
inline int withLow7 (int byte, int value) { return (byte & 0x80) | (value & 0x7F); }
inline int withBit7 (int byte, int flag) { return (byte & 0x7F) | ((flag & 1) << 7); }

// The effect routing destination of a sub-system value.
juce::String fxRoutingName (int value);
// The physical control or MIDI controller that drives a parameter.
juce::String controllerSourceName (int code);
