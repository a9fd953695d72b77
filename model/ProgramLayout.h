#pragma once
#include "model/SafeBytes.h"

// Byte positions of a program record (the same in a bank record and in a part's edit copy).
namespace ProgramLayout
{
constexpr int nameStart = 0;
constexpr int nameLength = 20;
constexpr int modelTag = 20;
constexpr int commonBlockStart = 25;
constexpr int commonBlockSize = 133;
constexpr int category = 30;
constexpr int subType = 31;
constexpr int layerCount = 60;
constexpr int flags61 = 61;
constexpr int level = 80;
constexpr int pan = 83;
constexpr int flags108 = 108;
constexpr int insertChain = 109;
constexpr int aux1LevelOut = 111;
constexpr int aux2LevelOut = 112;
constexpr int aux1Chain = 121;
constexpr int aux2Chain = 133;
constexpr int programType = 157;
constexpr int organTypeMark = 'x';
constexpr int firstLayer = 250;
constexpr int layerSize = 318;

// The bank accessors place the table of a 32-layer program one byte early; stored banks
// may rely on it, so it is kept for them (and only for them).
constexpr int bankQuirkLayers = 32;
constexpr int bankQuirkTablePosition = 249 + layerSize * bankQuirkLayers;
} // namespace ProgramLayout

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
