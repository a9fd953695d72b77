#include "model/ObjectClasses.h"
#include "model/TextBytes.h"

juce::String ObjMultiInfoClass::getInfoText (int n) const
{
    const auto record = store.getRecord (n);
    juce::String text;
    for (size_t i = 0; i < record.getSize(); ++i)
    {
        const auto c = (juce::uint8) record[i];
        if (! isTextByte (c))
            continue;
        text += (juce::juce_wchar) (c == '@' ? ' ' : c);
    }
    return text;
}

//==============================================================================
void ObjSetupBankClass::setPendingData (const juce::MemoryBlock& block, int number)
{
    {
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

int ObjSetupBankClass::getPendingNumber() const
{
    const juce::ScopedLock sl (dataLock);
    return lastReceivedNumber;
}

void ObjSetupBankClass::loadMultiInto (int n, ObjMultiClass& multi) const
{
    multi.setData (store.getRecordIfPresent (n));
}

//==============================================================================
ObjMasterClass::ObjMasterClass()
{
    for (auto& block : blocks)
        block.setSize (200, true);
}

void ObjMasterClass::setBlock (int blockNumber, const juce::MemoryBlock& data)
{
    if (blockNumber < 1 || blockNumber > 4)
        return;
    {
        const juce::ScopedLock sl (dataLock);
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
    if (high + 1 >= block.getSize())
        return 0;
    return ((int) (juce::uint8) block[high] << 8) | (int) (juce::uint8) block[high + 1];
}
