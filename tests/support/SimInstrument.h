#pragma once
#include "support/SimMidiDevices.h"
#include <map>
#include <optional>

// A stand-in for the instrument, connected to a simulated port pair: it hears what the
// plug-in sends to one output port and answers through one input port. It records every
// message it receives (system-exclusive slices joined into whole messages) and counts every
// system-exclusive data byte of 80 or above it is sent. It answers the universal identity
// request with the identity reply of a "MORVANE T7310/61"; an object-information request for
// an object it holds with the object's size and name, a data request with the packed bytes of
// that chunk, and a multi-information request with the multi's info text; for an object it
// lacks it sends a negative acknowledge. Long replies are split over several input callbacks
// as a real interface delivers them. Switches make it slow, silent, wrong or garbled for
// chosen numbers. It can also play on its own: notes, controllers, program changes and bend.
class SimInstrument
{
public:
    // pluginOutput: the port the plug-in sends on; pluginInput: the port it listens on.
    SimInstrument (SimMidiBackend& backend, const juce::String& pluginOutput, const juce::String& pluginInput);
    ~SimInstrument();

    static juce::MemoryBlock identityRequest();
    static juce::MemoryBlock identityReply();

    // Object replies (with F0): byte 5 the sub-code (5 information, 1 data, 2 acknowledge,
    // 3 negative acknowledge), 6 the negative acknowledge's code, 7-8 the object type and 9-10
    // the number as 7-bit digits, low digit first (one more for each with the F0). Information:
    // size at 11-13, name at 15-34. Data: offset at 11-13, length at 14-16, packed bytes from 17,
    // then a checksum and a zero before the F7.
    static constexpr int kChunkBytes = 2048;
    static constexpr int kObjectNotFound = 4;
    static constexpr int kSizeOrOffsetBad = 7;
    static juce::MemoryBlock objectInformationReply (int type, int number, const juce::MemoryBlock& object);
    static juce::MemoryBlock objectInformationReply (int type, int number, int size, const juce::MemoryBlock& nameBytes);
    static juce::MemoryBlock objectDataReply (int type, int number, const juce::MemoryBlock& object, int offset, int length);
    static juce::MemoryBlock acknowledge (int type, int number);
    static juce::MemoryBlock negativeAcknowledge (int type, int number, int code);
    // F0 07 46 07 00 0B <number high> <low> 20 33 00 01 <packed info object> F7; the info object
    // is eight header bytes, the text's length (two bytes, high first) and the text.
    static juce::MemoryBlock multiInfoReply (int number, const juce::MemoryBlock& text);

    // The objects it answers requests about.
    void setObject (int type, int number, const juce::MemoryBlock& bytes);
    // Name bytes sent in place of the object's first 20 bytes, as they are (any byte values).
    void setObjectName (int type, int number, const juce::MemoryBlock& nameBytes);
    void setMultiInfo (int number, const juce::MemoryBlock& text);

    // Writes. A name block (F0 07 46 07 dev 02|0B hi lo v 00 00 11, 16 name bytes, 00 00 F7)
    // stores the write source of its kind (what the part or the edited multi holds) under the
    // number, with the sent name over its first 16 bytes; without a source nothing is stored.
    // A multi description (0B hi lo 20 33 00 01, packed description block) becomes the
    // multi's info text.
    void setWriteSource (int type, const juce::MemoryBlock& object);
    // The answers to the description requests: a part's virtual-parameter block
    // (02 00 00 p 04 00 00) and the edited multi's description block (0B 00 00 00 33 00 00).
    // Unset: no answer.
    void setPartBlock (int part, const juce::MemoryBlock& block);
    void setEditedMultiDescription (const juce::MemoryBlock& block);
    juce::MemoryBlock getObject (int type, int number) const;
    juce::MemoryBlock getMultiInfo (int number) const;
    // Pieces of this size for every system-exclusive answer longer than it (0: whole).
    void setPieceSize (size_t bytes) { pieceSize = bytes; }
    // Also sends every data chunk right after the information reply, unasked, as a bulk dump.
    void setStreamsDataAfterInformation (bool on) { streamsData = on; }

    // What goes wrong with the answers about one number (any type).
    enum class Fault
    {
        none,
        silent,              // no answer at all (a lost reply)
        silentData,          // the information comes, the data requests go unanswered
        otherNumber,         // answers as if asked about number + 1
        truncated,           // every reply cut to half its length (F7 kept)
        garbled,             // every byte after the command replaced by random 7-bit bytes
        negativeAcknowledge  // refuses, whether it holds the object or not
    };
    void setFault (int number, Fault fault);
    // The code its negativeAcknowledge fault refuses with (kObjectNotFound unless set).
    void setRefusalCode (int code) { refusalCode = code; }
    // Time the instrument takes before each answer.
    void setReplyDelay (int milliseconds) { replyDelayMs = milliseconds; }

    // Sent on its own, each through one input callback (channels 1..16).
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendController (int channel, int controller, int value);
    void sendProgramChange (int channel, int program);
    void sendPitchBend (int channel, int value);
    // Any bytes as the instrument would send them: split into pieces when long.
    void send (const juce::MemoryBlock& bytes);
    // Information requests answered (with information or a refusal).
    int dumpRequestsAnswered() const noexcept { return dumpsAnswered.load(); }
    int dataRequestsAnswered() const noexcept { return dataAnswered.load(); }
    // System-exclusive bytes between F0 and F7 that were 80 or above.
    int badDataBytesSeen() const noexcept { return badBytes.load(); }

    // What it was told to keep, unpacked: a multi's description block (0B <number> 20 33 00 01)
    // and a part's virtual-parameter block (02 00 00 <part> 04 00 01); empty when none came.
    juce::MemoryBlock writtenDescription (int multi) const;
    juce::MemoryBlock writtenPartBlock (int part) const;

    std::vector<juce::MemoryBlock> received() const;
    void clearReceived();
    int identityRequestsAnswered() const noexcept { return answered.load(); }

    // Waits until every answer sent so far has been delivered to the plug-in's input.
    bool waitUntilAnswersDelivered (int timeoutMs = 5000);
    // Whether anything is still on its way from it to the plug-in: a message it is hearing
    // (its answer not yet sent), or an answer or a message of its own not yet delivered.
    bool hasAnswersOnTheirWay() const;

private:
    void hear (const SimSentMessage& message);
    void handleMessage (const juce::MemoryBlock& message);
    void answerInformationRequest (int type, int number);
    void answerDataRequest (int type, int number, int offset, int count);
    void answerMultiInfoRequest (int number);
    // Whether the message was a name block or a description request (handled).
    bool handleWriteOrDescription (const juce::uint8* b, size_t size);
    // The reply as the fault of its number makes it, then sent after the delay.
    void answer (int number, juce::MemoryBlock reply);
    Fault faultOf (int number) const;
    void keepWritten (std::map<int, juce::MemoryBlock>& store, int key, const juce::MemoryBlock& message);
    bool findObject (int type, int number, juce::MemoryBlock& object, juce::MemoryBlock& name) const;

    std::shared_ptr<SimOutputPort> listenPort;
    std::shared_ptr<SimInputPort> answerPort;
    mutable juce::CriticalSection lock;
    std::vector<juce::MemoryBlock> messages;

    juce::MemoryBlock pendingSysex;
    std::atomic<int> answered { 0 }, dumpsAnswered { 0 }, dataAnswered { 0 }, badBytes { 0 };
    std::atomic<int> hearing { 0 };   // messages being taken in, answers included
    std::atomic<size_t> pieceSize { 256 };
    std::atomic<bool> streamsData { false };
    std::atomic<int> replyDelayMs { 0 };
    std::atomic<int> refusalCode { kObjectNotFound };
    // Under lock.
    std::map<std::pair<int, int>, juce::MemoryBlock> objects, names;
    std::map<int, juce::MemoryBlock> multiInfos, writtenDescriptions, writtenPartBlocks;
    std::map<int, juce::MemoryBlock> writeSources, partBlocks;
    std::optional<juce::MemoryBlock> editedMultiDescription;
    std::map<int, Fault> faults;
    juce::Random random { 7310 };
};
