/*
 * Holds one part's program bytes, and everything read from them, behind a single critical section.
 * This covers whole-program and single-byte writes, bit-packed channel fields, and reads and
 * writes of the virtual parameter table, which tableReader locates afresh on each call. Layer
 * replies, the second and third blocks and plain updates are stored and then announced: a change
 * code is queued under the lock, a change message follows once the lock is released, and a
 * listener drains the codes with takeChangeCodes. The revision counter, summed with the control
 * tables' own, tells readers when to rebuild what they derived.
 */
#include "model/ProgramEdit.h"

using Lock = juce::ScopedLock;

// The control tables and the common holder are created here, so getControlTables has an object to
// return from construction on.
ObjProgramEditClass::ObjProgramEditClass()
    : controlTables (std::make_unique<ProgramControlTables>()),
      commonHolder (std::make_unique<SubObjProgramCommClass>())
{
}

ObjProgramEditClass::~ObjProgramEditClass() = default;

void ObjProgramEditClass::setData (const juce::MemoryBlock& block)
{
    const Lock sl (lock);
    programBytes.replaceAll (block.getData(), block.getSize());
    // Each write to programBytes increments revision, and getRevision adds that to the tables' own
    // count.
    ++revision;
}

juce::MemoryBlock ObjProgramEditClass::getData() const
{
    const Lock sl (lock);
    return programBytes;
}

juce::uint32 ObjProgramEditClass::getRevision() const
{
    const Lock sl (lock);
    // The sum changes whenever either counter does. Both only ever increase, wrapping at 2^32.
    return revision + controlTables->getRevision();
}

size_t ObjProgramEditClass::getDataSize() const
{
    const Lock sl (lock);
    return programBytes.getSize();
}

juce::String ObjProgramEditClass::getProgramName() const
{
    const Lock sl (lock);
    return readProgramName (SafeBytes (programBytes));
}

int ObjProgramEditClass::getCategory() const
{
    const Lock sl (lock);
    return SafeBytes (programBytes).s8 (ProgramLayout::category);
}

int ObjProgramEditClass::getSubType() const
{
    const Lock sl (lock);
    return SafeBytes (programBytes).s8 (ProgramLayout::subType);
}

juce::MemoryBlock ObjProgramEditClass::getProgramCommonBlock() const
{
    const Lock sl (lock);
    return programCommonBlock (SafeBytes (programBytes));
}

void ObjProgramEditClass::announce (int code)
{
    {
        const Lock sl (lock);
        // A code already waiting says all a second one would: the list stays as short as the
        // set of codes, however many replies come while no page takes them.
        changeCodes.addIfNotAlreadyThere ((juce::int16) code);
    }
    // The broadcast happens after the lock's scope has ended, so it is never made while holding
    // lock.
    sendChangeMessage();
}

void ObjProgramEditClass::setLayerData (const juce::MemoryBlock& block, int layer)
{
    {
        const Lock sl (lock);
        // No layer holders are created, so a layer block has nowhere to go; it is still announced.
        if (auto* holder = layerHolders[layer])
            holder->setData (block);
    }
    // The layer index itself becomes the change code.
    announce (layer);
}

void ObjProgramEditClass::setSecondBlock (const juce::MemoryBlock& block)
{
    {
        const Lock sl (lock);
        secondBlock.replaceAll (block.getData(), block.getSize());
    }
    announce (secondBlockCode);
}

void ObjProgramEditClass::setThirdBlock (const juce::MemoryBlock& block)
{
    {
        const Lock sl (lock);
        thirdBlock.replaceAll (block.getData(), block.getSize());
    }
    announce (thirdBlockCode);
}

void ObjProgramEditClass::markUpdated()
{
    announce (updatedCode);
}

juce::Array<juce::int16> ObjProgramEditClass::takeChangeCodes()
{
    const Lock sl (lock);
    juce::Array<juce::int16> codes;
    // Swapping hands over the queued codes and leaves an empty list in one step under the lock, so
    // no code added in between is lost or returned twice.
    codes.swapWith (changeCodes);
    return codes;
}

juce::MemoryBlock ObjProgramEditClass::getSecondBlock() const
{
    const Lock sl (lock);
    return secondBlock;
}

juce::MemoryBlock ObjProgramEditClass::takeSecondBlock()
{
    const Lock sl (lock);
    juce::MemoryBlock taken;
    // The stored block is left empty, so a second take returns an empty block.
    taken.swapWith (secondBlock);
    return taken;
}

juce::MemoryBlock ObjProgramEditClass::getThirdBlock() const
{
    const Lock sl (lock);
    return thirdBlock;
}

int ObjProgramEditClass::getNumLayerHolders() const
{
    const Lock sl (lock);
    return layerHolders.size();
}

void ObjProgramEditClass::setProgramByte (int pos, int value)
{
    const Lock sl (lock);
    writeByteInside (programBytes, pos, value);
    // revision is incremented whatever pos is, unlike updateProgramByte, which increments it only
    // for a byte the program has.
    ++revision;
}

int ObjProgramEditClass::getProgramByte (int pos) const
{
    const Lock sl (lock);
    // A position beyond the program reads as 0.
    return SafeBytes (programBytes).u8 (pos);
}

// The level sits in the low 7 bits and the output flag in bit 7. For example, byte 0xA5 gives
// level 37 and out 1.
int ObjProgramEditClass::getAux1Level() const { return getProgramByte (ProgramLayout::aux1LevelOut) & 0x7F; }
int ObjProgramEditClass::getAux2Level() const { return getProgramByte (ProgramLayout::aux2LevelOut) & 0x7F; }
int ObjProgramEditClass::getAux1Out() const { return getProgramByte (ProgramLayout::aux1LevelOut) >> 7; }
int ObjProgramEditClass::getAux2Out() const { return getProgramByte (ProgramLayout::aux2LevelOut) >> 7; }

void ObjProgramEditClass::updateProgramByte (int pos, const std::function<int (int)>& change)
{
    const Lock sl (lock);
    const SafeBytes bytes (programBytes);
    // For a byte the program lacks, change is never called and revision stays the same.
    if (bytes.contains (pos))
    {
        writeByteInside (programBytes, pos, change (bytes.u8 (pos)));
        ++revision;
    }
}

void ObjProgramEditClass::setAux1Level (int value) { updateProgramByte (ProgramLayout::aux1LevelOut, [value] (int b) { return withLow7 (b, value); }); }
void ObjProgramEditClass::setAux2Level (int value) { updateProgramByte (ProgramLayout::aux2LevelOut, [value] (int b) { return withLow7 (b, value); }); }
void ObjProgramEditClass::setAux1Out (int flag)    { updateProgramByte (ProgramLayout::aux1LevelOut, [flag] (int b) { return withBit7 (b, flag); }); }
void ObjProgramEditClass::setAux2Out (int flag)    { updateProgramByte (ProgramLayout::aux2LevelOut, [flag] (int b) { return withBit7 (b, flag); }); }

void ObjProgramEditClass::setByte61Bit (int bit, int flag)
{
    // Bits outside 0..4 are ignored and nothing is written.
    if (bit >= 0 && bit <= 4)
        updateProgramByte (ProgramLayout::flags61, [bit, flag] (int b) { return withBit (b, bit, flag); });
}

void ObjProgramEditClass::setByte108Bit (int bit, int flag)
{
    // Only bits 0..2 are accepted; any other bit is ignored.
    if (bit >= 0 && bit <= 2)
        updateProgramByte (ProgramLayout::flags108, [bit, flag] (int b) { return withBit (b, bit, flag); });
}

// The edit copy always finds its table at 250 + 318 x layers.
VptReader ObjProgramEditClass::tableReader() const
{
    const SafeBytes bytes (programBytes);
    return VptReader (bytes, vptTablePosition (bytes, false));
}

int ObjProgramEditClass::getVptHeaderSize() const
{
    const Lock sl (lock);
    return tableReader().headerSize();
}

int ObjProgramEditClass::getVptSize() const
{
    const Lock sl (lock);
    return tableReader().dataSize();
}

int ObjProgramEditClass::getVptEntryWord (int off) const
{
    const Lock sl (lock);
    const auto table = tableReader();
    if (! table.headerPresent())
        return 0;
    // The word is read back as a signed 16-bit value, so 0xFFFF gives -1. With no header the
    // result is 0.
    return (int) (juce::int16) (juce::uint16) table.wordAt (off);
}

int ObjProgramEditClass::getVptByte (int off) const
{
    const Lock sl (lock);
    const auto table = tableReader();
    return table.headerPresent() ? table.byteAt (off) : 0;
}

void ObjProgramEditClass::setVptEntryWord (int off, int value)
{
    const Lock sl (lock);
    const auto table = tableReader();
    // Two's complement high and low bytes, so negative words survive the round trip.
    if (table.hasTable() && table.headerPresent())
    {
        writeWordInside (programBytes, (std::int64_t) table.getPosition() + off, value);
        ++revision;
    }
}

int ObjProgramEditClass::getVptEntryOffset (int entry) const
{
    const Lock sl (lock);
    return tableReader().entryOffset (entry);
}

int ObjProgramEditClass::getVptEntryLength (int entry) const
{
    const Lock sl (lock);
    return tableReader().entryLength (entry);
}

void ObjProgramEditClass::setVptEntryLength (int entry, int length)
{
    const Lock sl (lock);
    const auto table = tableReader();
    // An entry index outside the header's entry count is refused along with a missing table or
    // header.
    if (! table.hasTable() || ! table.headerPresent() || entry < 0 || entry >= table.headerEntryCount())
        return;
    // The length word sits 6 bytes into the entry record, and entryOffset counts from position +
    // 4, past the header's first two words. For example, entry offset 20 writes at position + 30.
    writeWordInside (programBytes, (std::int64_t) table.getPosition() + 4 + table.entryOffset (entry) + 6, length);
    ++revision;
}

juce::String ObjProgramEditClass::getVptEntryDescription (int entry) const
{
    const Lock sl (lock);
    return tableReader().entryDescription (entry);
}

void ObjProgramEditClass::setVptEntryDescription (int entry, const juce::String& text)
{
    const Lock sl (lock);
    // Unlike the other table writers, this one makes no presence check here and increments
    // revision whatever replaceVptEntryDescription does.
    replaceVptEntryDescription (programBytes, tableReader().getPosition(), entry, text);
    ++revision;
}

int ObjProgramEditClass::getVptDataWordCount() const
{
    const Lock sl (lock);
    return tableReader().dataWordCount();
}

void ObjProgramEditClass::setVptEntryValue (int off, int value)
{
    const Lock sl (lock);
    const auto table = tableReader();
    // off counts from the data block's start. setVptDataValue and setVptDataCc use 4 x entry + 6
    // and + 7, so entry 2's value sits at data offset 14 and its controller at 15.
    if (table.hasTable() && table.dataPresent())
    {
        writeByteInside (programBytes, (std::int64_t) table.dataPosition() + off, value);
        ++revision;
    }
}

juce::MemoryBlock ObjProgramEditClass::getVptHeaderBytes() const
{
    const Lock sl (lock);
    // The header and data blocks are returned by value, so the caller keeps its own bytes after
    // the lock is released.
    return tableReader().headerBytes();
}

juce::MemoryBlock ObjProgramEditClass::getVptDataBytes() const
{
    const Lock sl (lock);
    return tableReader().dataBytes();
}
