#pragma once
#include "core/JuceIncludes.h"

// The host's state of the plug-in: the bank of 64 arrangements, then the arrangement in use,
// then the value of every host parameter and the host program in use. States of earlier
// versions end after the bank or after the arrangement and read as such.
//
//   bank         "T73xx_Plugin_Bank" "Version100" + 64 records of 300 bytes (19227 bytes)
//   arrangement  "T73xxPluginSettings" "Version100" + one record (329 bytes)
//   values       "T73xxHostValues" "Version100" + host program (32 bits) + count n (32 bits)
//                + n values (32 bits, signed), every number big-endian
namespace hoststate
{
constexpr char kBankName[] = "T73xx_Plugin_Bank";
constexpr char kProgramName[] = "T73xxPluginSettings";
constexpr char kValuesName[] = "T73xxHostValues";
constexpr char kVersion[] = "Version100";
constexpr int kVersionLength = (int) sizeof (kVersion) - 1;
constexpr int kBankHeaderSize = (int) sizeof (kBankName) - 1 + kVersionLength;
constexpr int kProgramHeaderSize = (int) sizeof (kProgramName) - 1 + kVersionLength;
constexpr int kValuesHeaderSize = (int) sizeof (kValuesName) - 1 + kVersionLength + 8;
constexpr int kRecordSize = 300;
constexpr int kBankChunkSize = kBankHeaderSize + 64 * kRecordSize;
constexpr int kProgramChunkSize = kProgramHeaderSize + kRecordSize;
static_assert (kBankHeaderSize == 27 && kProgramHeaderSize == 29 && kValuesHeaderSize == 33,
               "stored states and hosts rely on these headers");

// What a state holds. Pointers point into the bytes that were read.
struct Contents
{
    const juce::uint8* bankRecords = nullptr;    // 64 records, or null when the bank is not whole
    const juce::uint8* arrangement = nullptr;    // one record, or null
    bool hasValues = false;
    int hostProgram = -1;                        // -1 when the values block names none in 0..63
    juce::Array<int> values;                     // at most maxValues of the block's values
};

// Reads a state. A state without its whole bank holds nothing; a part cut short or of another
// name ends what is read. Never keeps more than maxValues values, whatever the count says.
Contents read (const void* data, size_t size, int maxValues);

void appendBankChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& records);
void appendProgramChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& record);
void appendValues (juce::MemoryBlock& dest, int hostProgram, const int* values, int count);
} // namespace hoststate
