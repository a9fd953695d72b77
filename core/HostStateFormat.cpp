/*
 * Reads and writes the host state as consecutive chunks: bank, arrangement, then values block.
 * read walks them with one offset and stops at the first piece that is short or misnamed, keeping
 * what it found before it. The append functions write the marker, version text and payload for
 * each chunk, with the values block's numbers big-endian.
 */
#include "core/HostStateFormat.h"
#include <cstring>

namespace hoststate
{
namespace
{
// Only the marker is compared; the program chunk is checked this way, so its version text is not.
bool startsWith (const juce::uint8* bytes, size_t available, const char* name) noexcept
{
    const size_t length = std::strlen (name);
    return available >= length && std::memcmp (bytes, name, length) == 0;
}

juce::uint32 readBigEndian (const juce::uint8* b) noexcept
{
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3];
}

void putBigEndian (juce::uint8* b, juce::uint32 v) noexcept
{
    b[0] = (juce::uint8) (v >> 24);
    b[1] = (juce::uint8) (v >> 16);
    b[2] = (juce::uint8) (v >> 8);
    b[3] = (juce::uint8) v;
}

bool startsChunk (const juce::uint8* bytes, size_t available, const char* name) noexcept
{
    const size_t length = std::strlen (name);
    return startsWith (bytes, available, name) && available >= length + (size_t) kVersionLength
        && std::memcmp (bytes + length, kVersion, (size_t) kVersionLength) == 0;
}

void appendText (juce::MemoryBlock& dest, const char* text) { dest.append (text, std::strlen (text)); }
} // namespace

Contents read (const void* data, size_t size, int maxValues)
{
    Contents c;
    // Without a whole bank nothing is returned: both pointers stay null and hasValues stays false.
    if (data == nullptr || size < (size_t) BankChunk::kSize)
        return c;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    // Bank files of other origins carry another name in the bank's header: it is not compared.
    c.bankRecords = bytes + BankChunk::kHeaderSize;

    size_t at = (size_t) BankChunk::kSize;
    // size is at least BankChunk::kSize here, so size - at cannot wrap below zero.
    if (size - at < (size_t) ProgramChunk::kSize || ! startsWith (bytes + at, size - at, ProgramChunk::marker))
        return c;
    c.arrangement = bytes + at + ProgramChunk::kHeaderSize;
    at += (size_t) ProgramChunk::kSize;

    // A values block of a later version may mean another thing by the same bytes.
    if (size - at < (size_t) ValuesBlock::kHeaderSize || ! startsChunk (bytes + at, size - at, ValuesBlock::marker))
        return c;
    const auto program = readBigEndian (bytes + at + ValuesBlock::kProgramOffset);
    const auto count = readBigEndian (bytes + at + ValuesBlock::kCountOffset);
    at += (size_t) ValuesBlock::kHeaderSize;
    // Every value the count announces must be there; a block cut short is not used.
    if (count > (size - at) / 4)
        return c;
    // This is reached only when every announced value fits: with 10 bytes left, a count of 3 needs
    // 12 and is refused. Dividing the bytes instead of multiplying the count cannot overflow.
    c.hasValues = true;
    // A stored -1 reads as 0xffffffff, which is not below 64, so hostProgram stays -1.
    c.hostProgram = program < (juce::uint32) kNumRecords ? (int) program : -1;
    // A negative maxValues counts as zero; with maxValues 300 and a count of 1000, 300 values are
    // kept.
    const int taken = (int) juce::jmin ((juce::uint32) juce::jmax (0, maxValues), count);
    c.values.ensureStorageAllocated (taken);
    for (int i = 0; i < taken; ++i)
        c.values.add ((int) readBigEndian (bytes + at + 4 * (size_t) i));
    return c;
}

// read looks for the next chunk at the fixed offset 19227, so records must be exactly 64 × 300
// bytes for it to be found.
void appendBankChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& records)
{
    appendText (dest, BankChunk::marker);
    appendText (dest, kVersion);
    dest.append (records.getData(), records.getSize());
}

void appendProgramChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& record)
{
    appendText (dest, ProgramChunk::marker);
    appendText (dest, kVersion);
    dest.append (record.getData(), record.getSize());
}

void appendValues (juce::MemoryBlock& dest, int hostProgram, const int* values, int count)
{
    count = juce::jmax (0, count);
    juce::MemoryBlock block ((size_t) ValuesBlock::kHeaderSize + 4 * (size_t) count);
    auto* b = static_cast<juce::uint8*> (block.getData());
    // The 15-byte marker and the 10-byte version end exactly at kProgramOffset, 25.
    const auto markerLength = std::strlen (ValuesBlock::marker);
    std::memcpy (b, ValuesBlock::marker, markerLength);
    std::memcpy (b + markerLength, kVersion, (size_t) kVersionLength);
    putBigEndian (b + ValuesBlock::kProgramOffset, (juce::uint32) hostProgram);
    putBigEndian (b + ValuesBlock::kCountOffset, (juce::uint32) count);
    for (int i = 0; i < count; ++i)
        putBigEndian (b + ValuesBlock::kHeaderSize + 4 * (size_t) i, (juce::uint32) values[i]);
    dest.append (block.getData(), block.getSize());
}
} // namespace hoststate
