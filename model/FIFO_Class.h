#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include "model/ObjectTransferState.h"
#include "model/ReplyStore.h"
#include <atomic>
#include <deque>
#include <vector>

// The object-transfer state and reply store: the crossing point between the MIDI input
// thread, which stores the instrument's replies, and the message thread, where the transfer
// panels read them after the change message. Replies are kept in arrival order, so two
// replies that arrive before the message thread runs are both handled; the store is bounded
// so that a reply stream nobody reads cannot grow without end.
class FIFO_Class : public juce::Component, public juce::ChangeBroadcaster, public ReplyStore
{
public:
    enum ReceiveState
    {
        idleState = 13,
        replyWaitingState = 2012
    };

    // A transfer asks for at most 2048 bytes at a time, so this holds far more replies than
    // arrive between two runs of the message thread.
    static constexpr size_t kMaxStoredReplies = 256;

    // Keeps a copy of the reply (without its F0) behind the ones still waiting, marks the
    // store waiting and then sends a change message. Any thread. When the store is full the
    // oldest reply is dropped.
    void storeReply (const juce::MemoryBlock& reply) override;

    // The newest reply waiting (empty when none is).
    juce::MemoryBlock getReply() const;
    // Every reply waiting, oldest first; the store is empty afterwards.
    std::vector<juce::MemoryBlock> takeReplies();
    bool hasReply() const;
    int getReceiveState() const;

    // Ends a run: clears run active and expected size, drops every reply still waiting, sets
    // the receive state to 13 and sends a change message, whether or not a run was active.
    // Message thread.
    void reset();

    // The reply handlers of the read sequencer: each takes what it is given and lets it go;
    // none changes anything another operation reads, and none sends a request.
    void handleObjectReply (const juce::MemoryBlock& reply, int number, int command, int subCode);
    void handleShortReply (const juce::MemoryBlock& reply, int number, int command, int subCode);
    void handleListReply (const juce::MemoryBlock& reply, int number, int command, int subCode);
    void handleTableReply (const juce::MemoryBlock& reply, int number, int command, int subCode);
    void continueTransfer (const juce::MemoryBlock& reply, int number, int command, int subCode);

    // Message thread only.
    ObjectTransferState transfer;

private:
    mutable juce::CriticalSection lock;
    std::deque<juce::MemoryBlock> replies;
    std::atomic<int> receiveState { 0 };
};
