#include "support/SimInstrument.h"

namespace
{
// Long enough for any message the plug-in sends in one piece; a stuck stream is dropped.
constexpr size_t kMaxSysex = 1 << 20;
} // namespace

SimInstrument::SimInstrument (SimMidiBackend& backend, const juce::String& pluginOutput, const juce::String& pluginInput)
    : listenPort (backend.output (pluginOutput)), answerPort (backend.input (pluginInput))
{
    jassert (listenPort != nullptr && answerPort != nullptr);
    listenPort->receiver = [this] (const SimSentMessage& message) { hear (message); };
}

SimInstrument::~SimInstrument()
{
    listenPort->receiver = nullptr;
}

juce::MemoryBlock SimInstrument::identityRequest()
{
    return bytesOf ({ 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 });
}

juce::MemoryBlock SimInstrument::identityReply()
{
    // Device id 00, manufacturer 07, family 46 00 (70, 0), member 07 00 (7, 0), version 1.0.0.0.
    return bytesOf ({ 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x07, 0x46, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0xf7 });
}

std::vector<juce::MemoryBlock> SimInstrument::received() const
{
    const juce::ScopedLock sl (lock);
    return messages;
}

void SimInstrument::clearReceived()
{
    const juce::ScopedLock sl (lock);
    messages.clear();
}

bool SimInstrument::waitUntilAnswersDelivered (int timeoutMs)
{
    return answerPort->waitUntilIdle (timeoutMs);
}

void SimInstrument::hear (const SimSentMessage& message)
{
    const auto* data = static_cast<const juce::uint8*> (message.bytes.getData());
    const auto size = message.bytes.getSize();
    if (size == 0)
        return;

    juce::MemoryBlock complete;
    {
        const juce::ScopedLock sl (lock);
        if (data[0] == 0xf0)
            pendingSysex.reset();

        if (data[0] == 0xf0 || pendingSysex.getSize() > 0)
        {
            pendingSysex.append (data, size);
            if (data[size - 1] == 0xf7)
            {
                complete.swapWith (pendingSysex);
                pendingSysex.reset();
            }
            else if (pendingSysex.getSize() > kMaxSysex)
            {
                pendingSysex.reset();
            }
        }
        else
        {
            complete = message.bytes;
        }

        if (complete.getSize() > 0)
            messages.push_back (complete);
    }

    if (complete.getSize() > 0)
        handleMessage (complete);
}

void SimInstrument::handleMessage (const juce::MemoryBlock& message)
{
    if (message == identityRequest())
    {
        answerPort->deliver (identityReply());
        ++answered;
    }
}
