#pragma once
#include "core/BoundedWordQueue.h"
#include "core/HandlerComp.h"
#include <atomic>

// What the MIDI state hands on: status and parameter-change words for the pages, with the
// listeners that are told about them, and the host parameter updates for the processor.
//
// Words are posted from any thread. The queue lock is held only to add, move or list, never
// while a listener runs. Listeners run under their own lock, so that removing one waits out
// a call in progress; a thread that may not wait (the audio thread) only tries that lock,
// and when another thread holds it, that thread calls the listeners once more before it lets go.
class EventHub
{
public:
    // Bounded: while no editor drains them they keep the newest words in flat memory.
    static constexpr int kEventQueueCapacity = 8192;

    EventHub();
    ~EventHub();

    // Queues the word and calls every listener (newest first) on this thread, unless a
    // BlockScope of this hub is open on it.
    void postStatus (juce::uint32 word);
    void postParameterChange (int index, int value);
    void takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords);

    void addStateListener (stateListener* listener);
    // Waits for a call in progress on another thread to finish: afterwards the listener is never called.
    void removeStateListener (stateListener* listener);

    // Host parameter updates, handed to the processor in one change message.
    void queueHostParameterUpdate (int index, int value);
    void takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values);
    HandlerComp& getHandlerComp() noexcept { return *handlerComp; }

    // Open on the audio thread for one block: words posted on this thread meanwhile are only
    // queued, and when the scope closes the listeners are called at most once, without waiting.
    class BlockScope
    {
    public:
        explicit BlockScope (EventHub& hub) noexcept;
        ~BlockScope();

    private:
        EventHub& hub;
        juce::Thread::ThreadID previous;
        JUCE_DECLARE_NON_COPYABLE (BlockScope)
    };

private:
    void wakeListeners();
    void notifyListeners (bool mayWait);
    void callListeners();

    BoundedWordQueue<juce::uint32> statusQueue { kEventQueueCapacity };
    BoundedWordQueue<juce::uint64> parameterChangeQueue { kEventQueueCapacity };
    juce::Array<stateListener*> listeners;
    juce::Array<int> pendingHostIndexes, pendingHostValues;
    std::unique_ptr<HandlerComp> handlerComp;

    juce::CriticalSection queueLock;          // the queues, the listener list, the host updates
    juce::CriticalSection listenerCallLock;   // held while listeners are called
    std::atomic<bool> notificationPending { false };
    std::atomic<bool> deferredWakeUp { false };
    std::atomic<juce::Thread::ThreadID> blockThread { nullptr };   // where a BlockScope is open

    JUCE_DECLARE_NON_COPYABLE (EventHub)
};
