/*
 * Implements the non-inline members of several object classes. These turn a multi-information
 * record into text, pass a multi the instrument sent to listeners together with its number, and
 * keep the four master blocks with a per-channel program reader. Pending data and master blocks
 * are read and written under each class's dataLock, and the change message goes out after the lock
 * is released.
 */
#include "model/ObjectClasses.h"
#include "model/TextBytes.h"

juce::String ObjMultiInfoClass::getInfoText (int n) const
{
    const auto record = store.getRecord (n);
    // Gathered as plain 7-bit characters and made a string once: appending to a string one
    // character at a time copies it again and again.
    std::string text;
    // Filtered bytes are dropped, so the text can be shorter than the record; reserving the
    // record's size avoids regrowth.
    text.reserve (record.getSize());
    const auto* bytes = static_cast<const juce::uint8*> (record.getData());
    for (size_t i = 0; i < record.getSize(); ++i)
        if (const auto c = bytes[i]; isTextByte (c))
            text.push_back ((char) (c == '@' ? ' ' : c));
    return juce::String (text.data(), text.size());
}

//==============================================================================
void ObjSetupBankClass::setPendingData (const juce::MemoryBlock& block, int number)
{
    {
        // The lock is scoped so that sendChangeMessage runs without it; listeners then read
        // through the getters.
        const juce::ScopedLock sl (dataLock);
        lastReceivedBlock.replaceAll (block.getData(), block.getSize());
        lastReceivedNumber = number;
    }
    sendChangeMessage();
}

juce::MemoryBlock ObjSetupBankClass::getPendingData() const
{
    const juce::ScopedLock sl (dataLock);
    return lastReceivedBlock;
}

juce::MemoryBlock ObjSetupBankClass::getPendingData (int& number) const
{
    // Block and number are read under one lock, so both come from the same setPendingData call.
    const juce::ScopedLock sl (dataLock);
    number = lastReceivedNumber;
    return lastReceivedBlock;
}

int ObjSetupBankClass::getPendingNumber() const
{
    const juce::ScopedLock sl (dataLock);
    return lastReceivedNumber;
}

void ObjSetupBankClass::loadMultiInto (int n, ObjMultiClass& multi) const
{
    // getRecordIfPresent gives an empty block for records under 24 bytes, and setData receives it
    // as it is.
    multi.setData (store.getRecordIfPresent (n));
}

//==============================================================================
ObjMasterClass::ObjMasterClass()
{
    // Each block starts as 200 zero bytes, so getChannelProgram reads 0 until a block is set.
    for (auto& block : blocks)
        block.setSize (200, true);
}

void ObjMasterClass::setBlock (int blockNumber, const juce::MemoryBlock& data)
{
    if (blockNumber < 1 || blockNumber > 4)
        return;
    {
        const juce::ScopedLock sl (dataLock);
        // replaceAll resizes the block to data's size, so a block can end up shorter than 200
        // bytes.
        blocks[blockNumber - 1].replaceAll (data.getData(), data.getSize());
        lastSetBlock = blockNumber;
    }
    sendChangeMessage();
}

juce::MemoryBlock ObjMasterClass::getBlock (int blockNumber) const
{
    const juce::ScopedLock sl (dataLock);
    return (blockNumber >= 1 && blockNumber <= 4) ? blocks[blockNumber - 1] : juce::MemoryBlock();
}

int ObjMasterClass::getLastSetBlock() const
{
    const juce::ScopedLock sl (dataLock);
    return lastSetBlock;
}

int ObjMasterClass::getChannelProgram (int channel) const
{
    if (! juce::isPositiveAndBelow (channel, 16))
        return 0;
    const juce::ScopedLock sl (dataLock);
    const auto& block = blocks[3];
    const auto high = (size_t) (8 * channel + 2);
    // Both bytes must lie inside block 4. For example, channel 2 reads bytes 18 and 19, and 0x01,
    // 0x2C give 300.
    if (high + 1 >= block.getSize())
        return 0;
    return ((int) (juce::uint8) block[high] << 8) | (int) (juce::uint8) block[high + 1];
}
