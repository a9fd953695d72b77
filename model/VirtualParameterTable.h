#pragma once
#include "model/ProgramLayout.h"

// Reads the virtual parameter table at the end of a program: a header of named entries
// (8 + n bytes each) followed by a data block of four-byte entries. Every read stays
// inside the program bytes, whatever the counts and lengths in them say.
class VptReader
{
public:
    // table: the position T (vptTablePosition), -1 when the program has no table.
    VptReader (SafeBytes programBytes, int table) : bytes (programBytes), position (table) {}

    bool hasTable() const { return position >= 0; }
    int getPosition() const { return position; }

    // Bytes and words at T + off (0 without a table or outside the bytes); words unsigned.
    int byteAt (std::int64_t off) const { return hasTable() ? bytes.u8 (position + off) : 0; }
    int wordAt (std::int64_t off) const { return (byteAt (off) << 8) | byteAt (off + 1); }

    // Header size H: 4 plus (8 + n) per entry, over the entries the count byte at T+3 gives.
    int headerSize() const;
    // Data size: 4 x M + 4, M being the unsigned word at T + H + 2.
    int dataSize() const;
    int dataPosition() const { return position + headerSize(); }

    // The edit-copy presence rules: a header below 20 bytes or a data block below 20 bytes is absent.
    bool headerPresent() const { return headerSize() >= 20; }
    bool dataPresent() const { return dataSize() >= 20; }
    // M as a signed number (a count with its top bit set is negative: no rows); 0 when absent.
    int dataWordCount() const;

    int headerEntryCount() const { return byteAt (VptLayout::entryCountOffset); }
    // Position of header entry i relative to T + 4; entries past the count are not walked.
    int entryOffset (int entry) const;
    int entryLength (int entry) const;
    // The entry's description bytes, zero bytes left out, each byte as its 8-bit character.
    juce::String entryDescription (int entry) const;

    // The header and data bytes (zero where the program ends) and their transfer forms.
    juce::MemoryBlock headerBytes() const;
    juce::MemoryBlock dataBytes() const;

private:
    SafeBytes bytes;
    int position;
};

// The transfer form: 0, 0, the length as a big-endian 16-bit number, then the bytes.
// A table of more than 65535 bytes cannot carry its length there, so it is refused
// (the result is empty) rather than sent with a wrapped length.
juce::MemoryBlock vptTransferForm (const juce::MemoryBlock& tableBytes);
constexpr int maxVptTransferLength = 0xFFFF;

// The bytes a description is stored as: at most 128, one per character; a character
// outside 20..159 becomes a blank.
juce::MemoryBlock encodeVptDescription (const juce::String& text);
constexpr int maxVptDescriptionLength = VptLayout::maxDescriptionLength;

// Replaces removeCount bytes at index by insert; the cut is clamped to the block, and an
// index beyond the block changes nothing.
void spliceBytes (juce::MemoryBlock& block, const juce::MemoryBlock& insert, std::int64_t index, std::int64_t removeCount);

// Replaces the description of header entry i of the table at T, moving everything behind
// it. Returns false (and changes nothing) when the header is absent, there is no entry i,
// or the entry does not begin inside the program bytes.
bool replaceVptEntryDescription (juce::MemoryBlock& program, int table, int entry, const juce::String& text);
