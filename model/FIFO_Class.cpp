#include "model/FIFO_Class.h"

void FIFO_Class::storeReply (const juce::MemoryBlock& reply)
{
    {
        // The copy is made under the lock; nothing else runs under it.
        const juce::ScopedLock sl (lock);
        if (replies.size() >= kMaxStoredReplies)
            replies.pop_front();
        replies.push_back (reply);
        receiveState = replyWaitingState;
    }
    sendChangeMessage();
}

juce::MemoryBlock FIFO_Class::getReply() const
{
    const juce::ScopedLock sl (lock);
    return replies.empty() ? juce::MemoryBlock() : replies.back();
}

std::vector<juce::MemoryBlock> FIFO_Class::takeReplies()
{
    std::deque<juce::MemoryBlock> taken;
    {
        const juce::ScopedLock sl (lock);
        taken.swap (replies);
    }
    return { std::make_move_iterator (taken.begin()), std::make_move_iterator (taken.end()) };
}

bool FIFO_Class::hasReply() const
{
    const juce::ScopedLock sl (lock);
    return ! replies.empty();
}

int FIFO_Class::getReceiveState() const
{
    return receiveState.load();
}

void FIFO_Class::reset()
{
    transfer.runActive = 0;
    transfer.expectedSize = 0;
    {
        // A reply left over from before the reset must not be taken for an answer of the next run.
        const juce::ScopedLock sl (lock);
        replies.clear();
        receiveState = idleState;
    }
    sendChangeMessage();
}

void FIFO_Class::handleObjectReply (const juce::MemoryBlock&, int, int, int) {}
void FIFO_Class::handleShortReply (const juce::MemoryBlock&, int, int, int) {}
void FIFO_Class::handleListReply (const juce::MemoryBlock&, int, int, int) {}
void FIFO_Class::handleTableReply (const juce::MemoryBlock&, int, int, int) {}
void FIFO_Class::continueTransfer (const juce::MemoryBlock&, int, int, int) {}
