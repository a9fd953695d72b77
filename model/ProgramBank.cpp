/*
 * Reads single programs out of the bank's record store. Each field getter takes only the leading
 * bytes it needs through readableRecord, wraps them in SafeBytes and decodes them with the shared
 * program-layout helpers. The virtual parameter table getters go through readTable.
 * setReceivedBlock keeps the last block received for a program under dataLock, then broadcasts a
 * change.
 */
#include "model/ObjectClasses.h"
#include "model/VirtualParameterTable.h"

namespace
{
constexpr int minimumReadableLength = 2; // a record spanning fewer than 50 bytes reads as 0
}

// The first count bytes of program n (all of it for count < 0), never beyond its record.
juce::MemoryBlock ObjProgramBankClass::readableRecord (int n, int count) const
{
    // A record shorter than minimumReadableLength gives an empty block, so every getter below
    // decodes from an empty block for it.
    const int length = store.getRecordLength (n);
    if (length < minimumReadableLength)
        return {};
    // A negative count, or one at least the record's length, returns the whole record. For
    // example, count 24 of a 300-byte record returns bytes 0..23.
    if (count < 0 || count >= length)
        return store.getRecord (n);
    return store.getRecordBytes (n, 0, count);
}

bool ObjProgramBankClass::hasProgram (int n) const
{
    return store.isRecordPresent (n);
}

juce::String ObjProgramBankClass::getProgramName (int n) const
{
    return readProgramName (SafeBytes (readableRecord (n, ProgramLayout::nameLength)));
}

juce::String ObjProgramBankClass::getProgramTypeText (int n) const
{
    return programTypeText (SafeBytes (readableRecord (n, ProgramLayout::programType + 1)));
}

int ObjProgramBankClass::getCategory (int n) const
{
    // Only category + 1 bytes are requested, just enough to hold the category byte, which s8 reads
    // as signed.
    return SafeBytes (readableRecord (n, ProgramLayout::category + 1)).s8 (ProgramLayout::category);
}

int ObjProgramBankClass::getSubType (int n) const
{
    return SafeBytes (readableRecord (n, ProgramLayout::subType + 1)).s8 (ProgramLayout::subType);
}

void ObjProgramBankClass::getProgramCommonBlock (int n, juce::MemoryBlock& block) const
{
    block = programCommonBlock (SafeBytes (readableRecord (n, ProgramLayout::commonBlockStart + ProgramLayout::commonBlockSize)));
}

void ObjProgramBankClass::getProgramHead (int n, juce::MemoryBlock& block) const
{
    block = programHead (SafeBytes (readableRecord (n, ProgramLayout::nameLength)));
}

int ObjProgramBankClass::getVptHeaderSize (int n) const
{
    return readTable (n, [] (const VptReader& table) { return table.headerSize(); });
}

int ObjProgramBankClass::getVptSize (int n) const
{
    return readTable (n, [] (const VptReader& table) { return table.dataSize(); });
}

void ObjProgramBankClass::getVptBlock (int n, juce::MemoryBlock& block) const
{
    // Both table block getters pass the header or data bytes through vptTransferForm before
    // handing them out.
    block = readTable (n, [] (const VptReader& table) { return vptTransferForm (table.headerBytes()); });
}

void ObjProgramBankClass::getVptDataBlock (int n, juce::MemoryBlock& block) const
{
    block = readTable (n, [] (const VptReader& table) { return vptTransferForm (table.dataBytes()); });
}

int ObjProgramBankClass::getRecordOffset (int n) const
{
    return store.getRecordOffset (n);
}

void ObjProgramBankClass::setReceivedBlock (const juce::MemoryBlock& block, int n)
{
    // A negative record offset for n drops the block, and no change message is sent.
    if (store.getRecordOffset (n) < 0)
        return;
    {
        const juce::ScopedLock sl (dataLock);
        lastReceivedBlock.replaceAll (block.getData(), block.getSize());
        // The kind and number are stored with the block, so a listener can tell what arrived.
        lastReceivedKind = 33;
        lastReceivedNumber = n;
    }
    // The change message is sent after the lock's scope has ended.
    sendChangeMessage();
}
