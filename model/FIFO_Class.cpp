#include "model/FIFO_Class.h"

void FIFO_Class::storeReply (const juce::MemoryBlock& reply)
{
    {
        const juce::ScopedLock sl (lock);
        replyStore.replaceAll (reply.getData(), reply.getSize());
        receiveState = replyWaitingState;
    }
    sendChangeMessage();
}

juce::MemoryBlock FIFO_Class::getReply() const
{
    const juce::ScopedLock sl (lock);
    return replyStore;
}

int FIFO_Class::getReceiveState() const
{
    const juce::ScopedLock sl (lock);
    return receiveState;
}
