#pragma once
#include <cstddef>
#include <cstdint>

// Writers for the fixed layouts of the arrangement files, usable in constant expressions:
// the file templates and the built-in library are made by the compiler from these, so their
// bytes are read-only data of the plug-in and no file of them is kept anywhere.
namespace arrangementbytes
{
constexpr int kRecordSize = 300;      // one arrangement record
constexpr int kNameLength = 24;       // its name, blank padded
constexpr int kProgramsOffset = 24;   // 16 channel programs, big-endian words
constexpr int kNumPrograms = 16;

template <std::size_t N>
struct ByteImage
{
    std::uint8_t bytes[N] {};
    static constexpr std::size_t size = N;
};

constexpr void putText (std::uint8_t* dest, const char* text)
{
    for (int i = 0; text[i] != 0; ++i)
        dest[i] = (std::uint8_t) text[i];
}

constexpr void putBigEndian32 (std::uint8_t* dest, std::uint32_t value)
{
    dest[0] = (std::uint8_t) (value >> 24);
    dest[1] = (std::uint8_t) (value >> 16);
    dest[2] = (std::uint8_t) (value >> 8);
    dest[3] = (std::uint8_t) value;
}

// A record as the built-in arrangements have it: the name padded with blanks, the channel
// programs, and of the global values only the two that start every arrangement (the word
// at 56 and the playing mode at 58, both 1). Everything after them stays zero.
constexpr void putRecord (std::uint8_t* dest, const char* name, const int (&programs)[kNumPrograms])
{
    for (int i = 0; i < kNameLength; ++i)
        dest[i] = ' ';
    for (int i = 0; i < kNameLength && name[i] != 0; ++i)
        dest[i] = (std::uint8_t) name[i];
    for (int k = 0; k < kNumPrograms; ++k)
    {
        dest[kProgramsOffset + 2 * k] = (std::uint8_t) ((programs[k] >> 8) & 0xff);
        dest[kProgramsOffset + 2 * k + 1] = (std::uint8_t) (programs[k] & 0xff);
    }
    dest[57] = 1;
    dest[58] = 1;
}
} // namespace arrangementbytes
