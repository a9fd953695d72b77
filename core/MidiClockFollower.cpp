#include "core/MidiClockFollower.h"

namespace
{
double roundHalfUp (double x) noexcept { return std::floor (x + 0.5); }

// Sample and sixteenth counts are whole numbers well inside a 64-bit integer; anything
// beyond this comes from a garbled transport and is not converted.
bool isCountable (double x) noexcept { return std::isfinite (x) && std::abs (x) < 4.0e15; }
} // namespace

bool MidiClockFollower::isOutOfLine (double p, double t) const noexcept
{
    return p < lastPosition - t || p > lastPosition + t;
}

void MidiClockFollower::add (juce::MidiBuffer& out, const juce::uint8* message, int size, int sample)
{
    out.addEvent (message, size, sample);
}

void MidiClockFollower::sendSongPosition (double position, juce::MidiBuffer& out)
{
    const double s = std::ceil (position * 4.0);
    // Positions above 16383 sixteenth notes keep their low 14 bits.
    const auto sixteenths = isCountable (s) ? (juce::uint64) (juce::int64) s : 0u;
    songPositionMessage[1] = (juce::uint8) (sixteenths & 0x7f);
    songPositionMessage[2] = (juce::uint8) ((sixteenths >> 7) & 0x7f);
    add (out, songPositionMessage, 3, 0);
}

void MidiClockFollower::process (const juce::AudioPlayHead::CurrentPositionInfo& info, juce::MidiBuffer* out,
                                 int numSamples, double sampleRate)
{
    const double c = info.ppqPosition;
    if (out == nullptr || ! std::isfinite (c))
        return;

    const double bpm = info.bpm;
    const bool timingIsSane = bpm > 0.0 && std::isfinite (bpm) && sampleRate > 0.0 && std::isfinite (sampleRate);
    const double b = timingIsSane ? bpm / 60.0 / sampleRate : 0.0; // quarter notes per sample
    const double t = sampleRate * toleranceSeconds * b;             // tolerance in quarter notes

    if (! (info.isPlaying || info.isRecording))
    {
        if (running || isOutOfLine (c, t))
        {
            add (*out, stopMessage, 1, 0);
            sendSongPosition (c, *out);
        }
        lastPosition = c;
        pending = continueDue;
        running = false;
        return;
    }

    // A tempo or rate of 0, or a clock interval below one sample, gives no clock grid: such a
    // block is skipped rather than divided by.
    if (! timingIsSane)
        return;
    const double samplesPerClock = std::nearbyint (sampleRate * 60.0 / (bpm * 24.0));
    const double blockOffset = roundHalfUp (c * 60.0 / bpm * sampleRate);
    if (! (samplesPerClock >= 1.0) || ! isCountable (samplesPerClock) || ! isCountable (blockOffset))
        return;
    const auto m = (juce::int64) samplesPerClock;
    const auto l = (juce::int64) blockOffset;

    if (! running)
    {
        startPosition = std::ceil (c * 4.0) / 4.0;
        if (isOutOfLine (c, t))
            sendSongPosition (startPosition, *out);
    }
    else if (isOutOfLine (c, t))
    {
        startPosition = std::ceil (c * 4.0) / 4.0;
        if (pending == 0)
            add (*out, stopMessage, 1, 0);
        sendSongPosition (c, *out);
        pending = continueDue;
    }

    const bool watchLoopEnd = (info.isLooping && info.ppqLoopStart != info.ppqLoopEnd);
    const double samplesPerQuarterNote = 60.0 / bpm * sampleRate;
    auto phase = ((l % m) + m) % m; // (i + l) mod m, for i = 0

    for (int i = 0; i < numSamples; ++i)
    {
        const double p = c + i * b;
        if (p >= startPosition)
        {
            if ((pending & continueDue) != 0)
            {
                add (*out, continueMessage, 1, i);
                pending &= ~continueDue;
            }
            if (watchLoopEnd && (pending & stopBeforeLoopEndSent) == 0
                && roundHalfUp (std::abs (info.ppqLoopEnd - p) * samplesPerQuarterNote) <= (double) m)
            {
                add (*out, stopMessage, 1, i);
                pending |= stopBeforeLoopEndSent;
            }
        }
        if (enabled && phase == 0)
            add (*out, clockMessage, 1, i);
        if (++phase == m)
            phase = 0;
    }

    if (numSamples > 0)
        lastPosition = c + (numSamples - 1) * b;
    running = true;
}
