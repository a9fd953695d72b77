#pragma once
#include <juce_core/juce_core.h>

// The host's state of the plug-in: the bank of 64 arrangements, then the arrangement in use,
// then the value of every host parameter and the host program in use. States of earlier
// versions end after the bank or after the arrangement and read as such. The bank and
// arrangement chunks are also what the bank, preset and library files carry.
//
//   BankChunk     "T73xx_Plugin_Bank" "Version100" + 64 records of 300 bytes (19227 bytes)
//   ProgramChunk  "T73xxPluginSettings" "Version100" + one record (329 bytes)
//   values        "T73xxHostValues" "Version100" + host program (32 bits) + count n (32 bits)
//                 + n values (32 bits, signed), every number big-endian
namespace hoststate
{
// ProgramRecord: one arrangement, 300 bytes; a bank holds 64.
constexpr int kRecordSize = 300;
constexpr int kNumRecords = 64;

// The text that follows every chunk's marker.
constexpr const char* kVersion = "Version100";
constexpr int kVersionLength = 10;

// The processor's bank state, the chunk of a bank file: its marker and the version text
// (27 bytes), then the 64 ProgramRecords.
struct BankChunk
{
    static constexpr const char* marker = "T73xx_Plugin_Bank";
    static constexpr int kHeaderSize = 17 + kVersionLength;
    static constexpr int kRecordBytes = kRecordSize * kNumRecords;
    static constexpr int kSize = kHeaderSize + kRecordBytes;   // 19227
};

// The processor's state of the arrangement in use, the chunk of a preset file and of a
// library entry: its marker and the version text (29 bytes), then one ProgramRecord.
struct ProgramChunk
{
    static constexpr const char* marker = "T73xxPluginSettings";
    static constexpr int kHeaderSize = 19 + kVersionLength;
    static constexpr int kSize = kHeaderSize + kRecordSize;    // 329
};

// The values behind the arrangement in the host's state.
struct ValuesBlock
{
    static constexpr const char* marker = "T73xxHostValues";
    static constexpr int kProgramOffset = 15 + kVersionLength;   // the host program
    static constexpr int kCountOffset = kProgramOffset + 4;      // the number of values
    static constexpr int kHeaderSize = kCountOffset + 4;
};

static_assert (BankChunk::kHeaderSize == 27 && ProgramChunk::kHeaderSize == 29 && ValuesBlock::kHeaderSize == 33,
               "stored states, files and hosts rely on these headers");

// What a state holds. Pointers point into the bytes that were read.
struct Contents
{
    const juce::uint8* bankRecords = nullptr;    // 64 records, or null when the bank is not whole
    const juce::uint8* arrangement = nullptr;    // one record, or null
    bool hasValues = false;
    int hostProgram = -1;                        // -1 when the values block names none in 0..63
    juce::Array<int> values;                     // at most maxValues of the block's values
};

// Reads a state. A state without its whole bank holds nothing; a part cut short, of another
// name or (for the values) of another version ends what is read. Never keeps more than
// maxValues values, whatever the count says.
Contents read (const void* data, size_t size, int maxValues);

void appendBankChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& records);
void appendProgramChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& record);
// The values block, appended in one piece.
void appendValues (juce::MemoryBlock& dest, int hostProgram, const int* values, int count);
} // namespace hoststate
