#include "model/RN7Class.h"

// Replies the instrument sends on its own, or to a request of a panel that is not reading a
// whole transfer, filed into the object model. Everything here runs on the MIDI input thread;
// each object takes its own lock and sends its change message after releasing it.

namespace
{
// Positions in a reply without its F0.
namespace Reply
{
constexpr int command = 4;
constexpr int numberHigh = 5;
constexpr int numberLow = 6;
constexpr int a = 7;
constexpr int b = 8;
constexpr int c = 9;
constexpr int dataMark = 10;
constexpr int payload = 11;
constexpr int shortestWithPayload = 13;
} // namespace Reply

constexpr int objectDumpCommand = 0x5A;
constexpr int ignoredCommand = 0x5B;
constexpr int programCommand = 0x02;
constexpr int masterCommand = 0x04;
constexpr int multiCommand = 0x0B;

// The 8-bit bytes packed from position `from` on (a closing F7 dropped).
juce::MemoryBlock unpackFrom (const juce::MemoryBlock& reply, size_t from)
{
    return unpackSysexData (copyBytesFrom (from, reply));
}
} // namespace

void RN7Class::dispatchReply (const juce::MemoryBlock& reply)
{
    const SafeBytes bytes (reply);
    // The length before anything is read: a reply without a command byte is ignored.
    if (bytes.getSize() <= Reply::command)
        return;

    const int command = bytes.u8 (Reply::command);
    if (command == objectDumpCommand)
    {
        transferReplies->storeReply (reply);
        return;
    }
    if (command == ignoredCommand || bytes.getSize() < Reply::shortestWithPayload || bytes.u8 (Reply::dataMark) != 1)
        return;

    const int number = bytes.u8 (Reply::numberHigh) * 128 + bytes.u8 (Reply::numberLow);
    const int a = bytes.u8 (Reply::a), b = bytes.u8 (Reply::b), c = bytes.u8 (Reply::c);
    if (a == instrument::kAddressedByNumber)
    {
        if (command == programCommand && b == 4)
            receiveProgramByNumber (reply, number);
        else if (command == multiCommand && b == instrument::kMultiInfoSelector)
            receiveMultiInfoByNumber (reply, number);
        return;
    }

    switch (command)
    {
        case programCommand: receivePartData (reply, a, b, c); break;
        case masterCommand:  receiveMasterData (reply, b); break;
        case multiCommand:   receiveMultiData (reply, b, c); break;
        default:             break;
    }
}

void RN7Class::receiveProgramByNumber (const juce::MemoryBlock& reply, int number)
{
    programBank->setReceivedBlock (unpackFrom (reply, Reply::payload), number);
}

void RN7Class::receiveMultiInfoByNumber (const juce::MemoryBlock& reply, int number)
{
    setupBank->setPendingData (unpackFrom (reply, Reply::payload), number);
    receiveObjectDump (reply, multiInfo);
}

void RN7Class::receiveMasterData (const juce::MemoryBlock& reply, int b)
{
    // The reply's selector names the master blocks in another order than their numbers.
    static constexpr int blockOfSelector[] = { 3, 2, 1, 4 };
    if (juce::isPositiveAndBelow (b, 4))
        master->setBlock (blockOfSelector[b], unpackFrom (reply, Reply::payload));
}

void RN7Class::receivePartData (const juce::MemoryBlock& reply, int part, int b, int c)
{
    if (! juce::isPositiveAndBelow (part, 16))
        return;
    auto& edit = *programEdits[part];
    const auto size = reply.getSize();
    switch (b)
    {
        case 1: if (size == 376) edit.setLayerData (unpackFrom (reply, Reply::payload + 1), c); break;
        case 2: if (size == 118) edit.markUpdated(); break;
        case 4: edit.setSecondBlock (unpackFrom (reply, Reply::payload)); break;
        case 6: edit.setThirdBlock (unpackFrom (reply, Reply::payload)); break;
        default: break;   // 0 (the part's common data) is not kept
    }
}

void RN7Class::receiveMultiData (const juce::MemoryBlock& reply, int b, int c)
{
    auto& multi = *editedMulti;
    const auto size = reply.getSize();
    switch (b)
    {
        case 0:
            // Twenty name bytes as they are, then the packed 45-byte head.
            if (size == 84)
                multi.setNameAndHead (copyByteRange (reply, Reply::payload, Reply::payload + MultiLayout::nameLength),
                                      unpackFrom (reply, Reply::payload + MultiLayout::nameLength));
            break;
        case 1:
            // Only the newer layout has the common block where it goes; the code is announced either way.
            if (size == 463)
                multi.setCommonBlock (multi.hasNewerFormat() ? unpackFrom (reply, Reply::payload) : juce::MemoryBlock());
            break;
        case 2:
            multi.setZoneData (unpackFrom (reply, Reply::payload), c);
            break;
        case instrument::kMultiInfoSelector:
            multi.setBlock200 (unpackFrom (reply, Reply::payload));
            break;
        default:
            break;
    }
}
