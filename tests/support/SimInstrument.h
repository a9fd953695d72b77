#pragma once
#include "support/SimMidiDevices.h"

// A stand-in for the instrument, connected to a simulated port pair: it hears what the
// plug-in sends to one output port and answers through one input port. It records every
// message it receives (system-exclusive slices joined into whole messages) and answers the
// universal identity request with the identity reply of a "MORVANE T7310/61".
class SimInstrument
{
public:
    // pluginOutput: the port the plug-in sends on; pluginInput: the port it listens on.
    SimInstrument (SimMidiBackend& backend, const juce::String& pluginOutput, const juce::String& pluginInput);
    ~SimInstrument();

    static juce::MemoryBlock identityRequest();
    static juce::MemoryBlock identityReply();

    std::vector<juce::MemoryBlock> received() const;
    void clearReceived();
    int identityRequestsAnswered() const noexcept { return answered.load(); }

    // Waits until every answer sent so far has been delivered to the plug-in's input.
    bool waitUntilAnswersDelivered (int timeoutMs = 5000);

private:
    void hear (const SimSentMessage& message);
    void handleMessage (const juce::MemoryBlock& message);

    std::shared_ptr<SimOutputPort> listenPort;
    std::shared_ptr<SimInputPort> answerPort;
    mutable juce::CriticalSection lock;
    std::vector<juce::MemoryBlock> messages;
    juce::MemoryBlock pendingSysex;
    std::atomic<int> answered { 0 };
};
