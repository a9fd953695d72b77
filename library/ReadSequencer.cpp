#include "library/ReadSequencer.h"
#include "model/FIFO_Class.h"
#include "model/InstrumentMessage.h"
#include "model/RecordLayout.h"
#include "model/SafeBytes.h"

namespace
{
constexpr int objectCommand = 0x5a;
constexpr int objectCommandAlt = 0x5b;
constexpr int multiCommand = 0x0b;
constexpr int listCommand = 0x02;

// Sub-codes of an object reply.
constexpr int subData = 1;
constexpr int subNegativeAcknowledge = 3;
constexpr int subInformation = 5;

// Positions in a reply without its F0.
namespace At
{
constexpr int command = 4;
constexpr int subCode = 5;
constexpr int refusalCode = 6;                 // negative acknowledges
constexpr int numberHigh = 5, numberLow = 6;   // commands other than 5A, high digit first
constexpr int type = 7;                        // object replies: type, number, ... low digit first
constexpr int number = 9;
constexpr int size = 11;
constexpr int offset = 11;
constexpr int length = 14;
constexpr int name = 15;
constexpr int packed = 17;
constexpr int selector = 8;
constexpr int dataMark = 10;
constexpr int errorCode = 11;
} // namespace At

constexpr int kNameLength = 20;
// Bytes at the end of a data reply that are not data (the last is F7).
constexpr int kDataTrailer = 3;
// Shortest replies that hold every field read from them.
constexpr int kShortestInformation = At::size + 3;
constexpr int kShortestData = At::packed;
constexpr int kShortestNegativeAcknowledge = At::number + 2;

// The one refusal that says the instrument holds no object of that number.
constexpr int kObjectNotFound = 4;

int digits (const SafeBytes& b, int at, int count)
{
    int value = 0;
    for (int i = count; --i >= 0;)
        value = value * 128 + b.u8 (at + i);
    return value;
}

void appendDigits (juce::MemoryBlock& block, int value, int count)
{
    for (int i = 0; i < count; ++i, value >>= 7)
    {
        const auto digit = (juce::uint8) (value & 0x7f);
        block.append (&digit, 1);
    }
}

juce::MemoryBlock requestHead()
{
    static constexpr juce::uint8 head[] = { 0, 0, 0, 0, objectCommand };
    return { head, sizeof (head) };
}

void appendByte (juce::MemoryBlock& block, int byte)
{
    const auto b = (juce::uint8) byte;
    block.append (&b, 1);
}

// The kinds a run over every kind goes through, in order.
constexpr int kAllKindsOrder[] = { otProgram, otAlgorithm, otFxChain, otMulti, otKeyMap, otSample,
                                   otIntonationTable, otShiftPattern, otVelocityPattern, otSong };
} // namespace

ReadSequencer::ReadSequencer (PageServices& s, View& v) : services (s), view (v) {}

//==============================================================================
juce::String ReadSequencer::objectKindName (int k)
{
    switch (k)
    {
        case otIntonationTable: return "Intonation Table";
        case otSong:            return "Songs";
        case otKeyMap:          return "Keymaps";
        case otProgram:         return "Programs";
        case otAlgorithm:       return "Algs";
        case otMultiSetup:      return "FX Presets";
        case otMulti:           return "Multi";
        case otFxChain:         return "FX Chains";
        case otSample:          return "Samples";
        case otShiftPattern:    return "Shift Patterns";
        case otVelocityPattern: return "Velocity Patterns";
        default:                return {};
    }
}

ReadSequencer::Range ReadSequencer::defaultRange (int k)
{
    switch (k)
    {
        case otIntonationTable: return { 1, 127 };
        case otKeyMap:
        case otProgram:
        case otMulti:
        case otFxChain:         return { 4096, 8191 };
        case otAlgorithm:       return { 1, 2560 };
        case otSong:
        case otSample:
        case otShiftPattern:
        case otVelocityPattern: return { 1, 8191 };
        // Kinds without a range of their own (FX Presets among them; no panel reads them).
        default:                return { 1, 8191 };
    }
}

ReadSequencer::Range ReadSequencer::clampRange (int k, int from, int to)
{
    // A number past the kind's last becomes the one before the last, so that a range typed
    // beyond the end still reads the end of the bank.
    int lastAllowed = kHighestWireNumber;
    if (k == otProgram || k == otMulti)
        lastAllowed = 8191;
    else if (k == otFxChain)
        lastAllowed = 8192;

    if (from > lastAllowed)
        from = lastAllowed - 1;
    to = juce::jmin (to, lastAllowed);
    from = juce::jmax (from, 1);
    to = juce::jmax (to, from);
    return { from, to };
}

int ReadSequencer::parseNumber (const juce::String& text)
{
    auto t = text.getCharPointer();
    while (t.isWhitespace())
        ++t;
    const bool negative = *t == '-';
    if (*t == '-' || *t == '+')
        ++t;
    int value = 0;
    for (; t.isDigit(); ++t)
        value = juce::jmin (value * 10 + (int) (*t - '0'), 100000000);
    return negative ? -value : value;
}

juce::String ReadSequencer::nackName (int code)
{
    switch (code)
    {
        case 2:  return "Nack_bad_checksum";
        case 3:  return "Nack_bad_type_or_id";
        case 4:  return "Nack_object_not_found";
        case 6:  return "Nack_object_not_prepared";
        case 7:  return "Nack_size_or_offset_bad";
        case 8:  return "Nack_no_mem_to_process";
        case 9:  return "Nack_object_being_edited";
        case 10: return "Nack_mismatched_type_id";
        default: return {};
    }
}

bool ReadSequencer::hasStore (int k)
{
    switch (k)
    {
        case otIntonationTable: case otSong: case otKeyMap: case otProgram: case otAlgorithm:
        case otMulti: case otFxChain: case otSample: case otShiftPattern: case otVelocityPattern:
        case otArpeggiator:
            return true;
        default:
            return false;
    }
}

int ReadSequencer::fillWidth (int current, int from, int to)
{
    // A range of one number has no span to divide by: empty until that number is done.
    if (to <= from)
        return current > from ? kBarWidth : 1;
    const auto width = (double) (current - from) * kBarWidth / (double) (to - from);
    if (width < 0.0)
        return 1;
    return juce::jmin (kBarWidth, (int) width);
}

juce::String ReadSequencer::statusText (int current, const juce::String& name)
{
    if (name.isNotEmpty())
        return "Receiving ID#: " + juce::String (current) + " " + name;
    return "Checking...  ID#: " + juce::String (current);
}

juce::MemoryBlock ReadSequencer::makeInformationRequest (int type, int number)
{
    auto request = requestHead();
    appendByte (request, 0x20);
    appendByte (request, 0x00);
    appendDigits (request, type, 2);
    appendDigits (request, number, 2);
    appendByte (request, 0xf7);
    return request;
}

juce::MemoryBlock ReadSequencer::makeDataRequest (int type, int number, int offset, int count)
{
    auto request = requestHead();
    appendByte (request, 0x00);
    appendByte (request, 0x00);
    appendDigits (request, type, 2);
    appendDigits (request, number, 2);
    appendDigits (request, offset, 3);
    appendDigits (request, count, 3);
    appendByte (request, 0xf7);
    return request;
}

//==============================================================================
void ReadSequencer::startTransfer (int k, int m, bool singleRead)
{
    single = singleRead;
    mode = m;
    refusedCount = 0;
    if (single)
    {
        first = last = 1;
        return;
    }

    allKinds = k == kAllKinds;
    kind = allKinds ? (int) otProgram : k;
    const auto range = defaultRange (kind);
    first = range.first;
    last = range.last;

    if (mode == ProgBarMode::receive)
    {
        showProgress();
        view.captionChanged ("Receive " + objectKindName (kind));
    }
    else if (mode == ProgBarMode::transmit)
    {
        view.captionChanged ("Transmit " + objectKindName (kind));
    }
    view.rangeChanged (first, last);
}

void ReadSequencer::startReceive (int from, int to)
{
    if (mode != ProgBarMode::receive || single)
        return;

    view.fillWidthChanged (1);
    const auto range = clampRange (kind, from, to);
    first = range.first;
    last = range.last;
    view.rangeChanged (first, last);

    auto& fifo = services.transfer();
    // Replies left over from an earlier run answer nothing of this one.
    fifo.takeReplies();
    auto& record = fifo.transfer;
    record.beginRun (kind, first, last, 0, ObjectTransferState::rangeRun);
    record.expectedSize = 0;
    record.dataBlock.reset();
    receivedName.clear();
    requestObjectInfo (kind, first);
}

void ReadSequencer::requestObjectInfo (int type, int number)
{
    auto& fifo = services.transfer();
    auto& record = fifo.transfer;
    if (record.runActive == 0)
        return;

    if (number > record.lastNumber)
    {
        if (! multiList.empty())
        {
            requestNextMultiInfo();
        }
        else
        {
            fifo.reset();
            runFinished();
        }
        return;
    }
    send (makeInformationRequest (type, number));
}

void ReadSequencer::showProgress()
{
    const int current = services.transfer().transfer.currentNumber;
    view.fillWidthChanged (fillWidth (current, first, last));
    view.statusChanged (statusText (current, receivedName));
}

void ReadSequencer::send (const juce::MemoryBlock& prepared)
{
    services.sendInstrumentSysex (prepared);
}

//==============================================================================
void ReadSequencer::handleReply (const juce::MemoryBlock& reply)
{
    const SafeBytes b (reply);
    if (b.getSize() <= At::command)
        return;

    const int command = b.u8 (At::command);
    if (command == objectCommand || command == objectCommandAlt)
    {
        handleObjectReply (reply);
        return;
    }

    // Every other command carries its form at byte 10 (and an error code at 11).
    if (b.getSize() <= At::dataMark)
        return;
    auto& fifo = services.transfer();
    if (b.u8 (At::dataMark) != 1)
        return;   // an acknowledge: nothing of this system waits for one
    if (b.getSize() == 12)
        return;

    const int number = b.u8 (At::numberHigh) * 128 + b.u8 (At::numberLow);
    const int selector = b.u8 (At::selector);
    if (b.u8 (At::type) == instrument::kAddressedByNumber)
    {
        if (command == multiCommand && selector == instrument::kMultiInfoSelector)
            handleMultiInfo (reply);
        else
            fifo.handleObjectReply (reply, number, command, selector);
        return;
    }

    if (command == listCommand)
        fifo.handleListReply (reply, b.u8 (At::type), command, selector);
    else if (command == multiCommand && selector == 3)
        fifo.handleTableReply (copyBytesFrom (12, reply), number, command, selector);
}

void ReadSequencer::handleObjectReply (const juce::MemoryBlock& reply)
{
    const SafeBytes b (reply);
    if (b.getSize() <= At::subCode)
        return;
    switch (b.u8 (At::subCode))
    {
        case subInformation:         handleObjectInfo (reply); break;
        case subData:                handleObjectData (reply); break;
        case subNegativeAcknowledge: handleNegativeAcknowledge (reply); break;
        // An acknowledge moves a send spool on only while the record asks for that, which
        // no reader of this system does.
        default:                     break;
    }
}

void ReadSequencer::handleObjectInfo (const juce::MemoryBlock& reply)
{
    const SafeBytes b (reply);
    auto& record = services.transfer().transfer;
    if (record.runActive == 0 || b.getSize() < kShortestInformation)
        return;

    // Only the answer about the object asked for moves the run on; one about another
    // object (a late or stray reply) would file bytes under the wrong number.
    const int type = digits (b, At::type, 2);
    const int number = digits (b, At::number, 2);
    if (type != record.objectType || number != record.currentNumber)
        return;

    record.objectSize = digits (b, At::size, 3);

    // Blanks for the bytes a short reply lacks, and for control and high bytes.
    char name[kNameLength];
    for (int i = 0; i < kNameLength; ++i)
    {
        const int c = b.contains (At::name + i) ? b.u8 (At::name + i) : ' ';
        name[i] = (c < 0x20 || c > 127) ? ' ' : (char) c;
    }
    receivedName = juce::String (name, (size_t) kNameLength);
    nameBlock.replaceAll (name, (size_t) kNameLength);

    record.dataBlock.reset();
    if (record.runState != ObjectTransferState::rangeRun && record.runState != ObjectTransferState::singleObject)
        return;

    record.expectedSize = record.objectSize;
    // An empty object has nothing to ask for: nothing is stored for it.
    if (record.expectedSize <= 0)
    {
        objectDone();
        return;
    }
    requestObjectData (0, juce::jmin (record.expectedSize, kChunkBytes));
}

void ReadSequencer::requestObjectData (int offset, int count)
{
    auto& record = services.transfer().transfer;
    record.offset = offset;
    showProgress();
    send (makeDataRequest (record.objectType, record.currentNumber, offset, count));
}

void ReadSequencer::handleObjectData (const juce::MemoryBlock& reply)
{
    const SafeBytes b (reply);
    auto& record = services.transfer().transfer;
    // A data reply while nothing is being gathered answers no request.
    if (record.runActive == 0 || record.expectedSize <= 0 || b.getSize() < kShortestData)
        return;

    // Only the chunk asked for is taken: a reply about another object, or a late copy of an
    // earlier chunk, would put its bytes in the wrong place.
    const int type = digits (b, At::type, 2);
    const int number = digits (b, At::number, 2);
    const int offset = digits (b, At::offset, 3);
    if (type != record.objectType || number != record.currentNumber || offset != record.offset)
        return;
    record.objectSize = digits (b, At::length, 3);

    const auto packedEnd = juce::jmax<std::int64_t> (At::packed, b.getSize() - kDataTrailer);
    const auto chunk = unpackSysexData (copyByteRange (reply, (size_t) At::packed, (size_t) packedEnd));
    const int expected = record.expectedSize;
    const int gathered = (int) record.dataBlock.getSize();

    juce::MemoryBlock object;
    if ((int) chunk.getSize() < expected || gathered > 0)
    {
        // Never more than was unpacked, nor past the object's end.
        const int take = juce::jmin ((int) chunk.getSize(), record.objectSize, expected - gathered);
        // A chunk without bytes would ask for the same chunk again for ever: the object is
        // passed over instead.
        if (take <= 0)
        {
            objectDone();
            return;
        }
        record.dataBlock.append (chunk.getData(), (size_t) take);
        const int now = gathered + take;
        if (now < expected)
        {
            requestObjectData (now, now + kChunkBytes < expected ? kChunkBytes : expected - now);
            return;
        }
        object.swapWith (record.dataBlock);
    }
    else
    {
        // The first chunk holds the whole object; whatever it unpacks to past the size the
        // instrument gave belongs to no object.
        object = copyByteRange (chunk, 0, (size_t) expected);
    }

    storeObject (record.objectType, record.currentNumber, object);
    objectDone();
}

void ReadSequencer::storeObject (int type, int number, const juce::MemoryBlock& data)
{
    const auto& record = services.transfer().transfer;
    // A chunk that unpacked to fewer bytes than it declared lost some on the way.
    if (record.objectSize - (int) data.getSize() >= 2 || ! hasStore (type))
        return;

    if (type == otAlgorithm)
        services.storeObject (type, number, data, {});
    else
        services.storeObject (type, number, data, nameBlock);

    if (type == otMulti)
        multiList.push_back (number);
}

void ReadSequencer::clearObject (int type, int number)
{
    if (hasStore (type))
        services.removeObject (type, number);
}

void ReadSequencer::objectDone()
{
    auto& fifo = services.transfer();
    auto& record = fifo.transfer;
    record.expectedSize = 0;
    record.dataBlock.reset();

    if (record.runState == ObjectTransferState::singleObject)
    {
        // The single read is over; its owner closes it on the change message.
        fifo.reset();
        return;
    }
    receivedName.clear();
    ++record.currentNumber;
    requestObjectInfo (record.objectType, record.currentNumber);
}

void ReadSequencer::handleNegativeAcknowledge (const juce::MemoryBlock& reply)
{
    const SafeBytes b (reply);
    auto& record = services.transfer().transfer;
    if (record.runActive == 0 || b.getSize() < kShortestNegativeAcknowledge)
        return;

    // Only a refusal of the number asked for moves the run on: a stray one, or one that
    // comes while the multis' information is asked for, answers nothing of the run.
    const int type = digits (b, At::type, 2);
    const int number = digits (b, At::number, 2);
    if (type != record.objectType || number != record.currentNumber || number > record.lastNumber)
        return;

    // Only "not found" says the object is gone; a busy, full or garbled instrument says
    // nothing about it, so what the store holds is kept.
    if (b.u8 (At::refusalCode) == kObjectNotFound)
        clearObject (record.objectType, record.currentNumber);
    else
        ++refusedCount;

    receivedName.clear();
    showProgress();
    record.expectedSize = 0;
    record.dataBlock.reset();
    ++record.currentNumber;
    requestObjectInfo (record.objectType, record.currentNumber);
}

void ReadSequencer::handleMultiInfo (const juce::MemoryBlock& reply)
{
    const SafeBytes b (reply);
    const int number = b.u8 (At::numberHigh) * 128 + b.u8 (At::numberLow);
    // Only the multi info asked for, and only during a run.
    if (services.transfer().transfer.runActive == 0 || multiInfoAskedFor == 0 || number != multiInfoAskedFor)
        return;

    multiInfoAskedFor = 0;
    services.receiveMultiInfo (reply);
    view.statusChanged ("Receiving ID#: " + juce::String (number));
    requestNextMultiInfo();
}

void ReadSequencer::requestNextMultiInfo()
{
    if (multiList.empty())
    {
        services.transfer().reset();
        runFinished();
        return;
    }
    multiInfoAskedFor = multiList.front();
    multiList.pop_front();
    send (makeMultiInfoRequest (multiInfoAskedFor));
}

void ReadSequencer::runFinished()
{
    auto& fifo = services.transfer();
    fifo.reset();
    fifo.transfer.currentNumber = 0;
    multiInfoAskedFor = 0;

    if (allKinds)
    {
        const auto* end = std::end (kAllKindsOrder);
        const auto* at = std::find (std::begin (kAllKindsOrder), end, kind);
        if (at != end && at + 1 != end)
        {
            kind = *(at + 1);
            view.captionChanged ("Receive " + objectKindName (kind));
            startReceive (first, last);
            return;
        }
    }
    view.runFinished();
}
