#pragma once
#include <juce_core/juce_core.h>
#include <cstdint>

// A read-only view of an instrument record that never reads outside its bytes: every
// position outside them reads as 0. Records arrive from user bank files and from the
// instrument, so no count, length or position taken from their bytes can be trusted.
class SafeBytes
{
public:
    SafeBytes() = default;
    SafeBytes (const void* bytes, size_t numBytes)
        : data (static_cast<const std::uint8_t*> (bytes)), size (bytes != nullptr ? numBytes : 0) {}
    explicit SafeBytes (const juce::MemoryBlock& block) : SafeBytes (block.getData(), block.getSize()) {}

    std::int64_t getSize() const { return (std::int64_t) size; }
    bool contains (std::int64_t pos) const { return pos >= 0 && (std::uint64_t) pos < size; }

    int u8 (std::int64_t pos) const { return contains (pos) ? data[pos] : 0; }
    int s8 (std::int64_t pos) const { return (std::int8_t) (std::uint8_t) u8 (pos); }
    // Big-endian words.
    int u16 (std::int64_t pos) const { return (u8 (pos) << 8) | u8 (pos + 1); }
    int s16 (std::int64_t pos) const { return (std::int16_t) (std::uint16_t) u16 (pos); }

    // count bytes from pos, those outside the view as 0.
    juce::MemoryBlock copy (std::int64_t pos, std::int64_t count) const
    {
        juce::MemoryBlock out;
        if (count <= 0)
            return out;
        out.setSize ((size_t) count, true);
        const auto from = std::max<std::int64_t> (pos, 0);
        const auto to = std::min<std::int64_t> (pos + count, getSize());
        if (from < to)
            std::memcpy (static_cast<std::uint8_t*> (out.getData()) + (from - pos), data + from, (size_t) (to - from));
        return out;
    }

private:
    const std::uint8_t* data = nullptr;
    size_t size = 0;
};

// Writes the low 8 bits of value at pos when pos lies inside the block; a write outside is dropped.
inline bool writeByteInside (juce::MemoryBlock& block, std::int64_t pos, int value)
{
    if (pos < 0 || (std::uint64_t) pos >= block.getSize())
        return false;
    static_cast<std::uint8_t*> (block.getData())[pos] = (std::uint8_t) (value & 0xFF);
    return true;
}

// Writes value as a big-endian 16-bit word (two's complement) at pos when both bytes lie
// inside the block; otherwise nothing is written.
inline bool writeWordInside (juce::MemoryBlock& block, std::int64_t pos, int value)
{
    if (pos < 0 || (std::uint64_t) pos + 1 >= block.getSize())
        return false;
    writeByteInside (block, pos, value >> 8);
    writeByteInside (block, pos + 1, value);
    return true;
}
