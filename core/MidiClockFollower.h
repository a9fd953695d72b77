#pragma once
#include "core/JuceIncludes.h"

// Follows the host transport with MIDI clock: timing clocks (F8, 24 per quarter note) while
// the host plays, stop (FC) and a song position pointer (F2) when it stops or relocates, and
// continue (FB) when playing resumes at the next sixteenth note. Each block's messages are
// appended at their sample positions; the follower keeps its state from block to block.
class MidiClockFollower
{
public:
    MidiClockFollower() = default;

    // Appends this block's messages to out (nothing when out is null). A block whose tempo,
    // sample rate or position cannot be turned into a clock interval produces nothing and
    // leaves the state as it was, so the follower picks up again once the values are sane.
    void process (const juce::AudioPlayHead::CurrentPositionInfo& info, juce::MidiBuffer* out,
                  int numSamples, double sampleRate);

    // Appends F2 with ceil (position x 4) sixteenth notes (low 14 bits) at sample 0.
    void sendSongPosition (double positionInQuarterNotes, juce::MidiBuffer& out);

    // Only the timing clocks depend on it; the processor sets it from the clock switch.
    bool enabled = true;

    bool isRunning() const noexcept { return running; }
    double getLastPosition() const noexcept { return lastPosition; }

private:
    static constexpr double toleranceSeconds = 0.001;
    static constexpr int continueDue = 2, stopBeforeLoopEndSent = 1;

    bool isOutOfLine (double position, double toleranceInQuarterNotes) const noexcept;
    void add (juce::MidiBuffer& out, const juce::uint8* message, int size, int sample);

    bool running = false;
    double lastPosition = -999.0;
    double startPosition = 0.0;
    int pending = 0;

    const juce::uint8 clockMessage[1] = { 0xF8 };
    const juce::uint8 continueMessage[1] = { 0xFB };
    const juce::uint8 stopMessage[1] = { 0xFC };
    juce::uint8 songPositionMessage[3] = { 0xF2, 0, 0 };
};
