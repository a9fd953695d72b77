/*
 * MidiCntrState's channel messages travel two ways. The send methods check the channel and pass it
 * on to the ports object when one is open. The queue methods build raw MIDI bytes and add them to
 * hostBoundQueue under hostBoundLock, each stamped by hostQueueClock. The audio side drains that
 * queue through moveHostBoundMidiInto.
 */
#include "core/MidiCntrState.h"

namespace
{
// Channels 1..16 are MIDI channels 1..16 and 0 counts as 1; -1 for anything else.
constexpr int channelIndex (int channel) noexcept
{
    // For example, 0 and 1 give index 0, 16 gives 15, and 17 or -1 give -1.
    return channel >= 0 && channel <= 16 ? juce::jmax (0, channel - 1) : -1;
}
} // namespace

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    auto* const ports = getPorts();
    // An out-of-range note is dropped, but velocity is clamped, so 200 is sent as 127.
    if (ports != nullptr && channelIndex (channel) >= 0 && juce::isPositiveAndBelow (note, 128))
        ports->sendNoteOn (channel, note, juce::jlimit (0, 127, velocity));
}

void MidiCntrState::sendNoteOff (int channel, int note)
{
    auto* const ports = getPorts();
    if (ports != nullptr && channelIndex (channel) >= 0 && juce::isPositiveAndBelow (note, 128))
        ports->sendNoteOff (channel, note);
}

void MidiCntrState::sendModWheel (int channel, int value)
{
    auto* const ports = getPorts();
    const int ch = channelIndex (channel);
    if (ch < 0)
        return;

    // The host hears of the wheel first, whether or not an output is open. In the VST3 the
    // controller is a parameter: it is stored here and the host only told, so that the step
    // reaches the instrument once, from here.
    if constexpr (quenda::kIsVst2Build)
    {
        // A value outside 0..127 tells the host nothing, yet still reaches the ports below.
        if (value >= 0 && value < 128)
        {
            // Controller 1 on status 0xb0 plus the index; channel 3 gives 0xb2.
            const juce::uint8 message[] = { (juce::uint8) (0xb0 + ch), 1, (juce::uint8) value };
            queueHostMessage (message, 3);
        }
    }
    else
    {
        // The parameter is controller 1 of the zero-based channel index.
        const int index = paramindex::controller (ch, 1);
        storeValue (index, value);
        queueHostTell (index);
    }

    // The ports receive the caller's channel number (0..16), not the index.
    if (ports != nullptr)
        ports->sendModWheel (channel, value);
}

void MidiCntrState::sendPolyPressure (int channel, int note, int value)
{
    auto* const ports = getPorts();
    // Only the channel is checked here; note and value ranges are left to the ports.
    if (ports != nullptr && channelIndex (channel) >= 0)
        ports->sendPolyPressure (channel, note, value);
}

void MidiCntrState::sendChannelPressure (int channel, int value)
{
    auto* const ports = getPorts();
    if (ports != nullptr && channelIndex (channel) >= 0)
        ports->sendChannelPressure (channel, value);
}

void MidiCntrState::sendPitchBend (int channel, int value, bool queueHost)
{
    auto* const ports = getPorts();
    const int ch = channelIndex (channel);
    if (ch < 0)
        return;

    if (queueHost)
    {
        if constexpr (quenda::kIsVst2Build)
            queuePitchBendForHost (channel, value);
        else
        {
            // Stored and told, not pushed: the push would send the step a second time.
            parameterMap.setValue (paramindex::pitchBend (ch), value);
            queueHostTell (paramindex::pitchBend (ch));
        }
    }

    if (ports != nullptr)
        ports->sendPitchBend (channel, value);
}

void MidiCntrState::sendChannelSelect (int channel)
{
    auto* const ports = getPorts();
    // Sent only in playing mode 1; the channel is masked to seven bits and the ports add the sysex
    // framing.
    if (ports == nullptr || getPlayingMode() != 1)
        return;
    const juce::uint8 body[] = { 0x40, (juce::uint8) (channel & 0x7f) };
    ports->sendFramedSysex (body, sizeof (body));
}

void MidiCntrState::sendClockBlock (const juce::MidiBuffer& buffer, double rate)
{
    auto* const ports = getPorts();
    // The current latency is passed so that the ports can time the clock bytes.
    if (settingsStore.isClockOn() && ports != nullptr)
        ports->sendAtTime (buffer, rate, getCurrentLatency());
}

//==============================================================================
void MidiCntrState::setHostQueueClock (std::function<juce::uint32()> clock)
{
    const juce::ScopedLock sl (hostBoundLock);
    // A null clock falls back to the millisecond counter, so queueHostMessage can always call it.
    hostQueueClock = clock != nullptr ? std::move (clock) : [] { return juce::Time::getMillisecondCounter(); };
}

void MidiCntrState::queueMessageForHost (const juce::MidiMessage& message)
{
    queueHostMessage (message.getRawData(), message.getRawDataSize());
}

void MidiCntrState::queueHostMessage (const juce::uint8* bytes, int size)
{
    if (bytes == nullptr || size <= 0)
        return;

    const juce::ScopedLock sl (hostBoundLock);
    hostBoundQueue.add (bytes, size, hostQueueClock());
}

bool MidiCntrState::moveHostBoundMidiInto (juce::MidiBuffer& hostMidi, int numSamples)
{
    // Only tries the lock, so the caller never waits; on a busy lock it returns false and the
    // messages wait for a later call.
    const juce::ScopedTryLock sl (hostBoundLock);
    if (! sl.isLocked())
        return false;
    hostBoundQueue.moveInto (hostMidi, numSamples);
    return true;
}

void MidiCntrState::queueNoteOnForHost (int channel, int note, int velocity)
{
    const int ch = channelIndex (channel);
    // Unlike sendNoteOn, an out-of-range velocity here drops the message instead of clamping it.
    if (ch >= 0 && juce::isPositiveAndBelow (note, 128) && juce::isPositiveAndBelow (velocity, 128))
    {
        const juce::uint8 message[] = { (juce::uint8) (0x90 + ch), (juce::uint8) note, (juce::uint8) velocity };
        queueHostMessage (message, 3);
    }
}

void MidiCntrState::queueNoteOffForHost (int channel, int note)
{
    const int ch = channelIndex (channel);
    if (ch >= 0 && juce::isPositiveAndBelow (note, 128))
    {
        // A note-off is queued with release velocity 0.
        const juce::uint8 message[] = { (juce::uint8) (0x80 + ch), (juce::uint8) note, 0 };
        queueHostMessage (message, 3);
    }
}

void MidiCntrState::queuePolyPressureForHost (int channel, int note, int value)
{
    const int ch = channelIndex (channel);
    if (ch >= 0 && juce::isPositiveAndBelow (note, 128) && juce::isPositiveAndBelow (value, 128))
    {
        const juce::uint8 message[] = { (juce::uint8) (0xa0 + ch), (juce::uint8) note, (juce::uint8) value };
        queueHostMessage (message, 3);
    }
}

void MidiCntrState::queueChannelPressureForHost (int channel, int value)
{
    const int ch = channelIndex (channel);
    if (ch >= 0)
    {
        // The value keeps only its low seven bits: 130 becomes 2.
        const juce::uint8 message[] = { (juce::uint8) (0xd0 + ch), (juce::uint8) (value & 0x7f) };
        queueHostMessage (message, 2);
    }
}

void MidiCntrState::queuePitchBendForHost (int channel, int value)
{
    const int ch = channelIndex (channel);
    if (ch >= 0)
    {
        // The 14-bit value is split low byte first: 8192 gives 0 then 64.
        const juce::uint8 message[] = { (juce::uint8) (0xe0 + ch), (juce::uint8) (value & 0x7f), (juce::uint8) ((value >> 7) & 0x7f) };
        queueHostMessage (message, 3);
    }
}

void MidiCntrState::resetHostMidi()
{
    const juce::ScopedLock sl (hostBoundLock);
    // Drops every message still waiting for the host.
    hostBoundQueue.clear();
}
