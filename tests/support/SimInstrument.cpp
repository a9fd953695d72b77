/*
 * Plays the instrument's side of a simulated port pair for tests: each message the plug-in sends
 * arrives through hear, which joins system-exclusive slices into whole messages, records them and
 * passes each whole one to handleMessage. handleMessage routes by the bytes' shape to the identity
 * answer, to handleWriteOrDescription, or to the information, data and multi-info answerers, which
 * build replies with the static builders and send them through answer. answer applies the number's
 * fault and the reply delay, and send splits long replies into pieces on the input port. Tables
 * set by the test and the record of received messages share one lock, since hear runs on the
 * port's delivery thread while the test reads and sets them.
 */
#include "support/SimInstrument.h"
#include "model/InstrumentMessage.h"
#include "model/SafeBytes.h"

namespace
{
// JUCE's copy of an empty block copies from null: an empty block is assigned by reset.
void assignBytes (juce::MemoryBlock& to, const juce::MemoryBlock& from)
{
    // Keeps the target's own storage untouched for a non-empty source and only resets it for an
    // empty one, so every setter below goes through here.
    if (from.isEmpty())
        to.reset();
    else
        to = from;
}
} // namespace

namespace
{
// Long enough for any message the plug-in sends in one piece; a stuck stream is dropped.
constexpr size_t kMaxSysex = 1 << 20;
} // namespace

SimInstrument::SimInstrument (SimMidiBackend& backend, const juce::String& pluginOutput, const juce::String& pluginInput)
    : listenPort (backend.output (pluginOutput)), answerPort (backend.input (pluginInput))
{
    jassert (listenPort != nullptr && answerPort != nullptr);
    // The receiver captures this, so the output port calls straight into the instrument for every
    // message the plug-in sends.
    listenPort->receiver = [this] (const SimSentMessage& message) { hear (message); };
}

SimInstrument::~SimInstrument()
{
    // Cleared so the port holds no callback into an instrument that no longer exists.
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
    // Returns a copy taken under the lock, so the test can read while hear appends on the port's
    // thread.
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

bool SimInstrument::hasAnswersOnTheirWay() const
{
    // A message taken in hands its answer to the port before it counts as heard: the count
    // is read first.
    return hearing.load() != 0 || ! answerPort->isIdle();
}

void SimInstrument::hear (const SimSentMessage& message)
{
    // Counted before anything else and uncounted by the guard only after handleMessage has handed
    // its answer to the port, so hasAnswersOnTheirWay never sees a gap between hearing and answer.
    ++hearing;
    const juce::ScopeGuard heard { [this] { --hearing; } };

    const auto* data = static_cast<const juce::uint8*> (message.bytes.getData());
    const auto size = message.bytes.getSize();
    if (size == 0)
        return;

    juce::MemoryBlock complete;
    {
        const juce::ScopedLock sl (lock);
        // A new F0 starts a fresh message, dropping any earlier slices that never reached F7.
        if (data[0] == 0xf0)
            pendingSysex.reset();

        // Slices are joined while a message is open; a slice without F0 and with nothing pending
        // is a plain channel message taken whole.
        if (data[0] == 0xf0 || pendingSysex.getSize() > 0)
        {
            pendingSysex.append (data, size);
            if (data[size - 1] == 0xf7)
            {
                // For example slices F0 07 46 and 07 ... F7 are joined into one block, which is
                // recorded and handled once.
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

        // Empty while a system-exclusive message is still open, so unfinished slices are neither
        // recorded nor answered.
        if (complete.getSize() > 0)
            messages.push_back (complete);
    }

    // Handled outside the lock because the answerers take it themselves and may sleep for the
    // reply delay.
    if (complete.getSize() > 0)
        handleMessage (complete);
}

void SimInstrument::handleMessage (const juce::MemoryBlock& message)
{
    const auto* b = static_cast<const juce::uint8*> (message.getData());
    const auto size = message.getSize();
    // Only the bytes between the first and the last count, so F0 and F7 themselves are never
    // counted as bad.
    if (b[0] == 0xf0)
        for (size_t i = 1; i + 1 < size; ++i)
            if (b[i] >= 0x80)
                ++badBytes;

    if (message == identityRequest())
    {
        answerPort->deliver (identityReply());
        ++answered;
        return;
    }
    // Anything shorter than 13 bytes or without this five-byte head is recorded but never
    // answered.
    if (size < 13 || b[0] != 0xf0 || b[1] != 0x07 || b[2] != 0x46 || b[3] != 0x07)
        return;

    if (handleWriteOrDescription (b, size))
        return;

    // Two 7-bit digits, low first: b[8] = 5 and b[9] = 1 give 5 + 128 = 133.
    const int type = b[8] + 128 * b[9];
    const int number = b[10] + 128 * b[11];
    // The size and the command bytes pick the request; a 19-byte data request carries a
    // three-digit offset at 12..14 and count at 15..17.
    if (size == 13 && b[5] == 0x5a && b[6] == 0x20)
        answerInformationRequest (type, number);
    else if (size == 19 && b[5] == 0x5a && b[6] == 0x00)
        answerDataRequest (type, number, b[12] + 128 * b[13] + 16384 * b[14], b[15] + 128 * b[16] + 16384 * b[17]);
    else if (size == 13 && b[5] == 0x0b && b[8] == 0x20 && b[9] == 0x33)
        answerMultiInfoRequest (b[6] * 128 + b[7]);
    else if (size > 13 && b[5] == 0x0b && b[8] == 0x20 && b[9] == 0x33 && b[11] == 0x01)
        keepWritten (writtenDescriptions, b[6] * 128 + b[7], message);
    else if (size > 13 && b[5] == 0x02 && b[6] == 0 && b[7] == 0 && b[9] == 0x04 && b[11] == 0x01)
        keepWritten (writtenPartBlocks, b[8], message);
}

void SimInstrument::keepWritten (std::map<int, juce::MemoryBlock>& store, int key, const juce::MemoryBlock& message)
{
    // The data after the 12-byte head, unpacked as the instrument reads it.
    const auto data = unpackSysexData (copyByteRange (message, 12, message.getSize()));
    const juce::ScopedLock sl (lock);
    store[key] = data;
}

juce::MemoryBlock SimInstrument::writtenDescription (int multi) const
{
    const juce::ScopedLock sl (lock);
    const auto found = writtenDescriptions.find (multi);
    return found != writtenDescriptions.end() ? found->second : juce::MemoryBlock();
}

juce::MemoryBlock SimInstrument::writtenPartBlock (int part) const
{
    const juce::ScopedLock sl (lock);
    const auto found = writtenPartBlocks.find (part);
    return found != writtenPartBlocks.end() ? found->second : juce::MemoryBlock();
}

namespace
{
void putDigits (juce::MemoryBlock& block, int value, int count)
{
    // Writes count 7-bit digits, low first: value 300 with count 2 gives 44 (300 & 0x7f) then 2
    // (300 >> 7).
    for (int i = 0; i < count; ++i, value >>= 7)
    {
        const auto digit = (juce::uint8) (value & 0x7f);
        block.append (&digit, 1);
    }
}

// F0 07 46 07 00 5A <sub-code> <code> <type> <number>.
juce::MemoryBlock dumpReplyHead (int subCode, int code, int type, int number)
{
    auto head = bytesOf ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, subCode, code });
    putDigits (head, type, 2);
    putDigits (head, number, 2);
    return head;
}

void appendByte (juce::MemoryBlock& block, int byte)
{
    const auto b = (juce::uint8) byte;
    block.append (&b, 1);
}
} // namespace

juce::MemoryBlock SimInstrument::objectInformationReply (int type, int number, const juce::MemoryBlock& object)
{
    juce::MemoryBlock name (20);
    // The first 20 object bytes with their top bit cleared stand in as the name; a 5-byte object
    // gives its 5 bytes then 15 spaces.
    for (int i = 0; i < 20; ++i)
        name[i] = (char) (i < (int) object.getSize() ? (static_cast<const juce::uint8*> (object.getData())[i] & 0x7f) : 0x20);
    return objectInformationReply (type, number, (int) object.getSize(), name);
}

juce::MemoryBlock SimInstrument::objectInformationReply (int type, int number, int size, const juce::MemoryBlock& nameBytes)
{
    auto reply = dumpReplyHead (5, 0, type, number);
    // Three digits hold sizes up to 2^21 - 1; the zero byte after them sits before the 20 name
    // bytes.
    putDigits (reply, size, 3);
    appendByte (reply, 0);
    reply.append (nameBytes.getData(), nameBytes.getSize());
    appendByte (reply, 0xf7);
    return reply;
}

juce::MemoryBlock SimInstrument::objectDataReply (int type, int number, const juce::MemoryBlock& object, int offset, int length)
{
    auto reply = dumpReplyHead (1, 0, type, number);
    putDigits (reply, offset, 3);
    putDigits (reply, length, 3);
    // Only the requested range is packed, so each chunk's packed bytes depend on that chunk alone.
    const auto packed = packSysexData (copyByteRange (object, (size_t) offset, (size_t) (offset + length)));
    const auto packedSize = packed.getSize() - 1;   // without its F7
    reply.append (packed.getData(), packedSize);
    // The checksum is the low 7 bits of the packed bytes' sum: bytes 0x40 and 0x50 sum to 144,
    // giving 16.
    int sum = 0;
    for (size_t i = 0; i < packedSize; ++i)
        sum += static_cast<const juce::uint8*> (packed.getData())[i];
    appendByte (reply, sum & 0x7f);
    appendByte (reply, 0);
    appendByte (reply, 0xf7);
    return reply;
}

juce::MemoryBlock SimInstrument::multiInfoReply (int number, const juce::MemoryBlock& text)
{
    auto reply = bytesOf ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, (number >> 7) & 0x7f, number & 0x7f, 0x20, 0x33, 0x00, 0x01 });
    // The info object: eight header bytes, the text's length (high byte first), the text.
    juce::MemoryBlock payload (8, true);
    const int length = (int) text.getSize();
    appendByte (payload, (length >> 8) & 0xff);
    appendByte (payload, length & 0xff);
    payload.append (text.getData(), text.getSize());
    const auto packed = packSysexData (payload);
    // The packed block is appended whole, its F7 ending the reply.
    reply.append (packed.getData(), packed.getSize());
    return reply;
}

juce::MemoryBlock SimInstrument::acknowledge (int type, int number)
{
    auto reply = dumpReplyHead (2, 0, type, number);
    appendByte (reply, 0xf7);
    return reply;
}

juce::MemoryBlock SimInstrument::negativeAcknowledge (int type, int number, int code)
{
    auto reply = dumpReplyHead (3, code, type, number);
    appendByte (reply, 0xf7);
    return reply;
}

void SimInstrument::setObject (int type, int number, const juce::MemoryBlock& bytes)
{
    const juce::ScopedLock sl (lock);
    assignBytes (objects[{ type, number }], bytes);
}

void SimInstrument::setObjectName (int type, int number, const juce::MemoryBlock& nameBytes)
{
    const juce::ScopedLock sl (lock);
    assignBytes (names[{ type, number }], nameBytes);
}

void SimInstrument::setMultiInfo (int number, const juce::MemoryBlock& text)
{
    const juce::ScopedLock sl (lock);
    multiInfos[number] = text;
}

void SimInstrument::setWriteSource (int type, const juce::MemoryBlock& object)
{
    const juce::ScopedLock sl (lock);
    assignBytes (writeSources[type], object);
}

void SimInstrument::setPartBlock (int part, const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (lock);
    assignBytes (partBlocks[part], block);
}

void SimInstrument::setEditedMultiDescription (const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (lock);
    // Set before assigning, so even an empty block counts as set and is answered with an empty
    // payload.
    editedMultiDescription.emplace();
    assignBytes (*editedMultiDescription, block);
}

juce::MemoryBlock SimInstrument::getObject (int type, int number) const
{
    // An empty name block here is simply discarded; only the object is returned.
    juce::MemoryBlock object, name;
    findObject (type, number, object, name);
    return object;
}

juce::MemoryBlock SimInstrument::getMultiInfo (int number) const
{
    const juce::ScopedLock sl (lock);
    const auto found = multiInfos.find (number);
    juce::MemoryBlock text;
    if (found != multiInfos.end())
        assignBytes (text, found->second);
    return text;
}

bool SimInstrument::handleWriteOrDescription (const juce::uint8* b, size_t size)
{
    const int command = b[5];
    const int number = b[6] * 128 + b[7];
    // Unpacks from the given offset up to, but not including, the final F7; a message too short to
    // hold data gives an empty block to unpack.
    const auto packedFrom = [b, size] (size_t from)
    {
        juce::MemoryBlock packed;
        if (size > from + 1)
            packed.append (b + from, size - from - 1);
        return unpackSysexData (packed);
    };
    const auto reply = [this] (std::initializer_list<int> head, const juce::MemoryBlock& payload)
    {
        auto message = bytesOf (head);
        const auto packed = packSysexData (payload);
        message.append (packed.getData(), packed.getSize());
        send (message);
    };

    // Name block: store the source of its kind under the number, with the new name.
    if (size == 31 && (command == 0x02 || command == 0x0b) && b[9] == 0 && b[10] == 0 && b[11] == 0x11)
    {
        const int type = command == 0x02 ? 138 : 155;
        const juce::ScopedLock sl (lock);
        const auto source = writeSources.find (type);
        if (source != writeSources.end() && ! source->second.isEmpty())
        {
            // A copy of the source, so a later write never alters the source the test set.
            auto object = source->second;
            for (size_t i = 0; i < 16 && i < object.getSize(); ++i)
                object[i] = (char) b[12 + i];
            objects[{ type, number }] = object;
            // Erased so the information reply takes its name from the stored object's new first
            // bytes rather than an older override.
            names.erase ({ type, number });
        }
        // Handled even when no source is set for the kind, so nothing else answers the block.
        return true;
    }
    // A multi's description: the block's text becomes the multi's info.
    if (size > 13 && command == 0x0b && b[8] == 0x20 && b[9] == 0x33 && b[10] == 0 && b[11] == 0x01)
    {
        const auto block = packedFrom (12);
        const SafeBytes d (block);
        // The stored length is clamped to the bytes after the ten-byte head: a 30-byte block
        // claiming 50 gives 20.
        const int length = juce::jlimit (0, juce::jmax (0, (int) block.getSize() - 10), d.u16 (8));
        const juce::ScopedLock sl (lock);
        multiInfos[number] = juce::MemoryBlock (static_cast<const char*> (block.getData()) + 10, (size_t) length);
        // Returning false lets handleMessage also store the unpacked block through keepWritten.
        return false;   // kept as written too
    }

    if (size != 13 || b[11] != 0)
        return false;
    // The description requests.
    if (command == 0x02 && number == 0 && b[9] == 4 && b[10] == 0)
    {
        const int part = b[8];
        juce::MemoryBlock block;
        {
            const juce::ScopedLock sl (lock);
            const auto found = partBlocks.find (part);
            // No block set for the part: the request is consumed and left unanswered.
            if (found == partBlocks.end())
                return true;
            assignBytes (block, found->second);
        }
        // The reply repeats the request's head but with 01 in place of its final 00 before the
        // packed block.
        reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0x00, 0x00, part, 0x04, 0x00, 0x01 }, block);
        return true;
    }
    if (command == 0x0b && number == 0 && b[8] == 0 && b[9] == 0x33 && b[10] == 0)
    {
        juce::MemoryBlock block;
        {
            const juce::ScopedLock sl (lock);
            if (! editedMultiDescription.has_value())
                return true;
            assignBytes (block, *editedMultiDescription);
        }
        reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 0x00, 0x00, 0x00, 0x33, 0x00, 0x01 }, block);
        return true;
    }
    return false;
}

void SimInstrument::setFault (int number, Fault fault)
{
    const juce::ScopedLock sl (lock);
    faults[number] = fault;
}

SimInstrument::Fault SimInstrument::faultOf (int number) const
{
    const juce::ScopedLock sl (lock);
    const auto found = faults.find (number);
    return found != faults.end() ? found->second : Fault::none;
}

bool SimInstrument::findObject (int type, int number, juce::MemoryBlock& object, juce::MemoryBlock& name) const
{
    const juce::ScopedLock sl (lock);
    const auto found = objects.find ({ type, number });
    if (found == objects.end())
        return false;
    assignBytes (object, found->second);
    const auto named = names.find ({ type, number });
    if (named != names.end())
        assignBytes (name, named->second);
    return true;
}

void SimInstrument::answerInformationRequest (int type, int number)
{
    // Counted on arrival, before the fault is looked at, so silent requests are counted too.
    ++dumpsAnswered;
    const auto fault = faultOf (number);
    if (fault == Fault::silent)
        return;
    // An otherNumber fault answers about the next number, while answer still looks faults up under
    // the asked number.
    const int about = fault == Fault::otherNumber ? number + 1 : number;

    juce::MemoryBlock object, name;
    if (fault == Fault::negativeAcknowledge)
    {
        answer (number, negativeAcknowledge (type, about, refusalCode.load()));
        return;
    }
    if (! findObject (type, about, object, name))
    {
        answer (number, negativeAcknowledge (type, about, kObjectNotFound));
        return;
    }

    answer (number, name.isEmpty() ? objectInformationReply (type, about, object)
                                   : objectInformationReply (type, about, (int) object.getSize(), name));
    // A 5000-byte object streams chunks at offsets 0, 2048 and 4096 with lengths 2048, 2048 and
    // 904.
    if (streamsData)
        for (int offset = 0; offset < (int) object.getSize(); offset += kChunkBytes)
            answer (number, objectDataReply (type, about, object, offset, juce::jmin (kChunkBytes, (int) object.getSize() - offset)));
}

void SimInstrument::answerDataRequest (int type, int number, int offset, int count)
{
    ++dataAnswered;
    const auto fault = faultOf (number);
    // silentData lets information replies through but drops every data request.
    if (fault == Fault::silent || fault == Fault::silentData)
        return;
    const int about = fault == Fault::otherNumber ? number + 1 : number;

    juce::MemoryBlock object, name;
    if (fault == Fault::negativeAcknowledge)
    {
        answer (number, negativeAcknowledge (type, about, refusalCode.load()));
        return;
    }
    if (! findObject (type, about, object, name))
    {
        answer (number, negativeAcknowledge (type, about, kObjectNotFound));
        return;
    }
    // An offset equal to the size passes and yields a zero-length chunk; counts above one chunk
    // are refused.
    if (offset > (int) object.getSize() || count > kChunkBytes)
    {
        answer (number, negativeAcknowledge (type, about, kSizeOrOffsetBad));
        return;
    }
    // The count is cut to what is left: a 3000-byte object asked from 2048 for 2048 gives 952
    // bytes.
    answer (number, objectDataReply (type, about, object, offset, juce::jmin (count, (int) object.getSize() - offset)));
}

void SimInstrument::answerMultiInfoRequest (int number)
{
    const auto fault = faultOf (number);
    if (fault == Fault::silent)
        return;
    juce::MemoryBlock text;
    {
        const juce::ScopedLock sl (lock);
        const auto found = multiInfos.find (number);
        if (found != multiInfos.end())
            text = found->second;
    }
    // Unknown numbers get an empty text rather than a refusal.
    answer (number, multiInfoReply (fault == Fault::otherNumber ? number + 1 : number, text));
}

void SimInstrument::answer (int number, juce::MemoryBlock reply)
{
    const auto fault = faultOf (number);
    if (fault == Fault::truncated && reply.getSize() > 2)
    {
        // A 20-byte reply keeps its first 10 bytes and gains an F7, giving 11.
        reply.setSize (reply.getSize() / 2);
        appendByte (reply, 0xf7);
    }
    else if (fault == Fault::garbled && reply.getSize() > 7)
    {
        // The lock guards the shared random generator, whose fixed seed makes the garbage
        // repeatable across runs.
        const juce::ScopedLock sl (lock);
        // The first six bytes and the final F7 are kept, so the reply still looks like one of this
        // instrument's messages.
        for (size_t i = 6; i + 1 < reply.getSize(); ++i)
            reply[i] = (char) random.nextInt (128);
    }

    if (const int delay = replyDelayMs.load(); delay > 0)
        juce::Thread::sleep (delay);
    send (reply);
}

void SimInstrument::send (const juce::MemoryBlock& bytes)
{
    const auto piece = pieceSize.load();
    // Only messages longer than the piece size are split; the default 256 splits every data chunk.
    if (piece > 0 && bytes.getSize() > piece)
        answerPort->deliverInPieces (bytes, piece);
    else
        answerPort->deliver (bytes);
}

void SimInstrument::sendNoteOn (int channel, int note, int velocity)
{
    // Channels are 1-based: channel 3 gives status 0x92.
    send (bytesOf ({ 0x90 + channel - 1, note, velocity }));
}

void SimInstrument::sendNoteOff (int channel, int note)
{
    send (bytesOf ({ 0x80 + channel - 1, note, 0 }));
}

void SimInstrument::sendController (int channel, int controller, int value)
{
    send (bytesOf ({ 0xb0 + channel - 1, controller, value }));
}

void SimInstrument::sendProgramChange (int channel, int program)
{
    send (bytesOf ({ 0xc0 + channel - 1, program }));
}

void SimInstrument::sendPitchBend (int channel, int value)
{
    // The 14-bit value goes low digit first: 8192 gives 00 then 64.
    send (bytesOf ({ 0xe0 + channel - 1, value & 0x7f, (value >> 7) & 0x7f }));
}
