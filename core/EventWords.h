#pragma once
#include "core/UiCodes.h"
#include <cstdint>

// The words the MIDI state posts to the user interface, packed where they are posted and
// unpacked where they are handled.
namespace eventword
{
// Status word: status byte, channel, first and second data byte, high to low.
constexpr std::uint32_t status (int statusByte, int channel, int data1, int data2) noexcept
{
    return ((std::uint32_t) statusByte << 24) + (((std::uint32_t) channel & 0xffu) << 16)
         + (((std::uint32_t) data1 & 0xffu) << 8) + (std::uint32_t) data2;
}
constexpr int statusByteOf (std::uint32_t word) noexcept { return (int) (word >> 24); }
constexpr int channelOf (std::uint32_t word) noexcept    { return (int) ((word >> 16) & 0xffu); }
constexpr int data1Of (std::uint32_t word) noexcept      { return (int) ((word >> 8) & 0xffu); }
constexpr int data2Of (std::uint32_t word) noexcept      { return (int) (word & 0xffu); }

// Parameter-change word: index + 65536 in the high half, the value's low 16 bits in the
// low half. The marker bit (1 in the top 16 bits) tells a word from an empty one.
constexpr std::uint64_t parameterChange (int index, int value) noexcept
{
    return ((std::uint64_t) (std::uint32_t) (index + 65536) << 32) + (std::uint64_t) ((std::uint32_t) value & 0xffffu);
}
constexpr bool isParameterChange (std::uint64_t word) noexcept { return (word >> 48) == 1; }
constexpr int parameterIndexOf (std::uint64_t word) noexcept   { return (int) ((word >> 32) & 0xffffu); }
constexpr int parameterValueOf (std::uint64_t word) noexcept   { return (int) (std::int16_t) (std::uint16_t) (word & 0xffffu); }

static_assert (parameterIndexOf (parameterChange (4393, -5)) == 4393 && parameterValueOf (parameterChange (4393, -5)) == -5);
static_assert (isParameterChange (parameterChange (0, 0)));
static_assert (channelOf (status (0xB0, 15, 7, 100)) == 15 && data1Of (status (0xB0, 15, 7, 100)) == 7);
} // namespace eventword
