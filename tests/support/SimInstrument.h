#pragma once
#include "support/SimMidiDevices.h"
#include <map>

// A stand-in for the instrument, connected to a simulated port pair: it hears what the
// plug-in sends to one output port and answers through one input port. It records every
// message it receives (system-exclusive slices joined into whole messages), answers the
// universal identity request with the identity reply of a "MORVANE T7310/61", and answers an
// object-dump request for an object it holds with an information reply and data replies of
// at most 2048 bytes each, every long reply split over several input callbacks as a real
// interface delivers it; for an object it lacks it sends a negative acknowledge. It can also
// play on its own: notes, controllers, program changes and bend.
class SimInstrument
{
public:
    // pluginOutput: the port the plug-in sends on; pluginInput: the port it listens on.
    SimInstrument (SimMidiBackend& backend, const juce::String& pluginOutput, const juce::String& pluginInput);
    ~SimInstrument();

    static juce::MemoryBlock identityRequest();
    static juce::MemoryBlock identityReply();

    // Object-dump replies (with F0): byte 5 the sub-code (5 information, 1 data, 2 acknowledge,
    // 3 negative acknowledge), 6 the negative acknowledge's code, 7-8 the object type and 9-10
    // the number as 7-bit digits, low digit first. Information: size at 11-13, name at 15-34.
    // Data: offset at 11-13, length at 14-16, packed bytes from 17.
    static constexpr int kChunkBytes = 2048;
    static constexpr int kObjectNotFound = 4;
    static juce::MemoryBlock objectInformationReply (int type, int number, const juce::MemoryBlock& object);
    static juce::MemoryBlock objectDataReply (int type, int number, const juce::MemoryBlock& object, int offset, int length);
    static juce::MemoryBlock acknowledge (int type, int number);
    static juce::MemoryBlock negativeAcknowledge (int type, int number, int code);

    // The objects it answers dump requests with.
    void setObject (int type, int number, const juce::MemoryBlock& bytes);
    // Pieces of this size for every system-exclusive answer longer than it (0: whole).
    void setPieceSize (size_t bytes) { pieceSize = bytes; }

    // Sent on its own, each through one input callback (channels 1..16).
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendController (int channel, int controller, int value);
    void sendProgramChange (int channel, int program);
    void sendPitchBend (int channel, int value);
    // Any bytes as the instrument would send them: split into pieces when long.
    void send (const juce::MemoryBlock& bytes);
    int dumpRequestsAnswered() const noexcept { return dumpsAnswered.load(); }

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
    void answerDumpRequest (const juce::MemoryBlock& request);

    juce::MemoryBlock pendingSysex;
    std::atomic<int> answered { 0 }, dumpsAnswered { 0 };
    std::atomic<size_t> pieceSize { 256 };
    std::map<std::pair<int, int>, juce::MemoryBlock> objects;   // under lock
};
