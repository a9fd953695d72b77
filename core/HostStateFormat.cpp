#include "core/HostStateFormat.h"
#include <cstring>

namespace hoststate
{
namespace
{
bool startsWith (const juce::uint8* bytes, size_t available, const char* name) noexcept
{
    const size_t length = std::strlen (name);
    return available >= length && std::memcmp (bytes, name, length) == 0;
}

juce::uint32 readBigEndian (const juce::uint8* b) noexcept
{
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3];
}

void appendBigEndian (juce::MemoryBlock& dest, juce::uint32 v)
{
    const juce::uint8 b[] = { (juce::uint8) (v >> 24), (juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v };
    dest.append (b, sizeof (b));
}

void appendText (juce::MemoryBlock& dest, const char* text) { dest.append (text, std::strlen (text)); }
} // namespace

Contents read (const void* data, size_t size, int maxValues)
{
    Contents c;
    if (data == nullptr || size < (size_t) kBankChunkSize)
        return c;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    // Bank files of other origins carry another name in the bank's header: it is not compared.
    c.bankRecords = bytes + kBankHeaderSize;

    size_t at = (size_t) kBankChunkSize;
    if (size - at < (size_t) kProgramChunkSize || ! startsWith (bytes + at, size - at, kProgramName))
        return c;
    c.arrangement = bytes + at + kProgramHeaderSize;
    at += (size_t) kProgramChunkSize;

    if (size - at < (size_t) kValuesHeaderSize || ! startsWith (bytes + at, size - at, kValuesName))
        return c;
    const auto* header = bytes + at + kValuesHeaderSize - 8;
    const auto program = readBigEndian (header);
    const auto count = readBigEndian (header + 4);
    at += (size_t) kValuesHeaderSize;
    // Every value the count announces must be there; a block cut short is not used.
    if (count > (size - at) / 4)
        return c;
    c.hasValues = true;
    c.hostProgram = program < 64 ? (int) program : -1;
    const int taken = (int) juce::jmin ((juce::uint32) juce::jmax (0, maxValues), count);
    c.values.ensureStorageAllocated (taken);
    for (int i = 0; i < taken; ++i)
        c.values.add ((int) readBigEndian (bytes + at + 4 * (size_t) i));
    return c;
}

void appendBankChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& records)
{
    appendText (dest, kBankName);
    appendText (dest, kVersion);
    dest.append (records.getData(), records.getSize());
}

void appendProgramChunk (juce::MemoryBlock& dest, const juce::MemoryBlock& record)
{
    appendText (dest, kProgramName);
    appendText (dest, kVersion);
    dest.append (record.getData(), record.getSize());
}

void appendValues (juce::MemoryBlock& dest, int hostProgram, const int* values, int count)
{
    appendText (dest, kValuesName);
    appendText (dest, kVersion);
    appendBigEndian (dest, (juce::uint32) hostProgram);
    appendBigEndian (dest, (juce::uint32) juce::jmax (0, count));
    for (int i = 0; i < count; ++i)
        appendBigEndian (dest, (juce::uint32) values[i]);
}
} // namespace hoststate
