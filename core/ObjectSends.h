#pragma once
#include "core/JuceIncludes.h"

// The messages that move whole objects and their names to and from the instrument.
namespace objectsends
{
constexpr int kNameBlockSize = 18;
constexpr int kNameCharacters = 16;
constexpr int kDumpRequestCommand = 0x5A;
constexpr int kDumpRequestSubCode = 0x20;
constexpr int kNameBlockSelector = 0x11;
constexpr int kProgramType = 138;
constexpr int kMultiType = 155;

// The object type a dump request of this kind asks for (2 programs, 11 multis), 0 for others.
int objectTypeOfKind (int kind) noexcept;

// F0 07 46 07 <device id> <command> hi lo <value> 00 00 11 <18-byte name block> F7.
juce::MemoryBlock makeNameMessage (int command, int number, int valueByte, const juce::String& name, int deviceId);

// Prepared body (four placeholders first): 5A 20 00, then the type and the number as 7-bit
// digit pairs, low digit first, then F7.
juce::MemoryBlock makeObjectDumpRequest (int objectType, int number);
} // namespace objectsends

// Resizes the block to 18 bytes (new bytes 0) and puts the first 16 characters of the text in
// bytes 0-15, padded with blanks; a character whose code lies outside 20..127 becomes a blank.
// Bytes 16 and 17 keep their value.
void encodeObjectName16 (const juce::String& text, juce::MemoryBlock& block);
