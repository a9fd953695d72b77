#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include "model/ReplyStore.h"

// The object-transfer state and reply store: a one-reply mailbox between the MIDI input thread,
// which stores replies, and the message thread, where the transfer code reads them after the
// change message. The transfer code gives it its run state.
class FIFO_Class : public juce::Component, public juce::ChangeBroadcaster, public ReplyStore
{
public:
    enum ReceiveState
    {
        idleState = 13,
        replyWaitingState = 2012
    };

    // Keeps a copy of the reply in place of the one before, marks it waiting and then sends a
    // change message. Any thread.
    void storeReply (const juce::MemoryBlock& reply) override;
    juce::MemoryBlock getReply() const;
    int getReceiveState() const;

private:
    mutable juce::CriticalSection lock;
    juce::MemoryBlock replyStore;
    int receiveState = 0;
};
