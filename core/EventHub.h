#pragma once
#include "core/BoundedWordQueue.h"
#include "core/HandlerComp.h"
#include "core/LockFreeRing.h"
#include "core/WakeableThread.h"
#include "core/WaitingHostValues.h"
#include "core/BuildConfig.h"
#include <array>
#include <atomic>

// What the MIDI state hands on: status and parameter-change words for the pages, with the
// listeners that are told about them, and the host parameter updates for the processor.
//
// On an ordinary thread a post adds the word under the queue lock and then calls every
// listener (newest first) on that thread, under a lock of their own, so that removing one
// waits out a call in progress. A host thread inside a BlockScope (the audio thread, for a
// block or a host parameter call) must never wait: what it posts goes into a fixed lock-free
// ring, and when the scope closes it wakes the hub's notifier thread, which moves the words
// into the queues in order, calls the listeners and announces the host updates. So the audio
// thread never takes a lock another thread holds and never calls a listener.
class EventHub
{
public:
    // Bounded: while no editor drains them they keep the newest words in flat memory.
    static constexpr int kEventQueueCapacity = 8192;
    // What host threads may leave for the notifier at once; beyond it their posts are dropped.
    static constexpr int kDeferredCapacity = 8192;
    // After handing words on, the notifier looks again this soon by itself, so that blocks
    // following one another need not wake it; then it sleeps until woken.
    static constexpr int kNotifierLingerMs = 5;

    EventHub();
    ~EventHub();

    void postStatus (juce::uint32 word)             { post (Kind::status, word); }
    void postParameterChange (int index, int value);
    void takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords);

    void addStateListener (stateListener* listener);
    // Waits for a call in progress on another thread to finish: afterwards the listener is never called.
    void removeStateListener (stateListener* listener);

    // Host parameter updates, handed to the processor in one change message: pushes. When the
    // message thread takes one, its value is stored, sent to the instrument as its kind calls
    // for (a program half selects the program) and told to the host (pushParameterToHost).
    void queueHostParameterUpdate (int index, int value);
    // The host is to be told the value in use of index (no value travels: the one in use when
    // it is told is the one the host hears). Any thread, the audio thread included.
    void queueHostTell (int index);
    WaitingHostValues& getWaitingHostValues() noexcept { return waitingHostValues; }
    // Has the processor's change message sent without an update of its own: it then does
    // what waits for the message thread (part loads, values for the host). Any thread.
    void requestHostDelivery();
    void takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values);
    // Forgets the host updates still pending (a restored state replaces what they carry).
    void discardHostUpdates();
    HandlerComp& getHandlerComp() noexcept { return *handlerComp; }

    // Posts from host threads that did not fit into the ring.
    int getNumDropped() const noexcept { return dropped.load (std::memory_order_relaxed); }

    // Looks, for tests that wait until everything has been handed on: whether posts of host
    // threads still wait for the notifier (due, or still in the ring), and whether host updates
    // wait for the processor's change message. Looked at in this order, a host update is seen
    // by one or the other from its post until the message thread takes it.
    bool hasPostsForNotifier() const noexcept { return listenersDue.load() || hostUpdatesDue.load() || ! deferred.isEmpty(); }
    bool hasPendingHostUpdates() const;

private:
    struct ScopeSlot;

public:
    // Open on a host thread that must not wait, for one block or one host parameter call.
    // What the thread posts meanwhile reaches the listeners once, shortly after the scope
    // closes, from the notifier. Scopes nest; several threads may hold scopes at once.
    class BlockScope
    {
    public:
        explicit BlockScope (EventHub& hub) noexcept;
        ~BlockScope();

    private:
        EventHub& hub;
        ScopeSlot* slot;
        JUCE_DECLARE_NON_COPYABLE (BlockScope)
    };

private:
    enum class Kind : juce::uint32 { status, parameterChange, hostUpdate };
    struct Deferred
    {
        juce::uint64 word = 0;
        Kind kind = Kind::status;
    };

    // A thread with an open scope. The owner field is claimed and released atomically; the
    // rest is touched by the owning thread alone. Thread ids rather than thread-local
    // variables: in a plug-in loaded at run time the first touch of a thread-local can allocate.
    struct ScopeSlot
    {
        std::atomic<juce::Thread::ThreadID> owner { nullptr };
        int depth = 0;
        bool postedWords = false, postedHostUpdates = false;
    };
    static constexpr int kScopeSlots = 8;

    void post (Kind kind, juce::uint64 word);
    void defer (ScopeSlot* slot, Kind kind, juce::uint64 word) noexcept;
    void addLocked (Kind kind, juce::uint64 word);
    void takeDeferredLocked();
    void callListeners();
    int runNotifier();

    ScopeSlot* findScope() const noexcept;
    ScopeSlot* enterScope() noexcept;
    void exitScope (ScopeSlot* slot) noexcept;

    BoundedWordQueue<juce::uint32> statusQueue { kEventQueueCapacity };
    BoundedWordQueue<juce::uint64> parameterChangeQueue { kEventQueueCapacity };
    juce::Array<stateListener*> listeners;
    juce::Array<int> pendingHostIndexes, pendingHostValues;
    WaitingHostValues waitingHostValues { quenda::kNumHostParameters };
    std::unique_ptr<HandlerComp> handlerComp;

    juce::CriticalSection queueLock;          // the queues, the listener list, the host updates
    juce::CriticalSection listenerCallLock;   // held while listeners are called

    LockFreeRing<Deferred> deferred { (size_t) kDeferredCapacity };
    std::array<ScopeSlot, kScopeSlots> scopes;
    std::atomic<int> scopesWithoutSlot { 0 };   // more threads at once than slots: rare
    std::atomic<bool> listenersDue { false }, hostUpdatesDue { false };
    std::atomic<int> dropped { 0 };

    // Last: it starts once everything it uses exists, and stops before any of it goes.
    WakeableThread notifier;

    JUCE_DECLARE_NON_COPYABLE (EventHub)
};
