#pragma once
#include "core/JuceIncludes.h"

// What MIDI THRU lets through, in both directions: every message but controllers, and of the
// controllers only 0, 1 and 32 (bank select and modulation). Plain functions of the bytes,
// safe on the audio and MIDI input threads.
namespace midithru
{
inline bool passesThruFilter (const juce::uint8* data, int size) noexcept
{
    if (data == nullptr || size <= 0)
        return false;
    if ((data[0] & 0xf0) != 0xb0)
        return true;
    if (size < 2)
        return false;
    const int controller = data[1];
    return controller == 0 || controller == 1 || controller == 32;
}

// The instrument's messages that go on to the host: through the filter, and never a timing
// clock, a system-exclusive message or a piece of one (a piece that does not start with a
// status byte, or the closing F7, is no message a host can take).
inline bool passesToHost (const juce::uint8* data, int size) noexcept
{
    if (data == nullptr || size <= 0)
        return false;
    const int status = data[0];
    if (status < 0x80 || status == 0xf0 || status == 0xf7 || status == 0xf8)
        return false;
    return passesThruFilter (data, size);
}
} // namespace midithru
