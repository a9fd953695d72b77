/*
 * Each post goes either straight into the locked queues or, from a thread inside a BlockScope,
 * into the lock-free ring. Every reader of the queues (the notifier, takeEvents, takeHostUpdates,
 * discardHostUpdates) first moves the ring's words in, so deferred words are never skipped. Scope
 * bookkeeping lives in a fixed array of per-thread slots claimed by compare-and-swap. Closing a
 * thread's outermost scope raises the due flags, which the notifier exchanges away. Listeners run
 * outside the queue lock but inside the call lock.
 */
#include "core/EventHub.h"
#include "core/EventWords.h"

namespace
{
// Both halves are cast to unsigned 32 bits so negative values survive: index 3, value -1 packs to
// 0x00000003FFFFFFFF, and hostUpdateValueOf casts the low half back to -1.
juce::uint64 hostUpdateWord (int index, int value) noexcept
{
    return ((juce::uint64) (juce::uint32) index << 32) | (juce::uint32) value;
}
int hostUpdateIndexOf (juce::uint64 word) noexcept { return (int) (juce::uint32) (word >> 32); }
int hostUpdateValueOf (juce::uint64 word) noexcept { return (int) (juce::uint32) word; }
} // namespace

EventHub::EventHub()
    : handlerComp (std::make_unique<HandlerComp>()),
      notifier ("Quenda events", [this] { return runNotifier(); })
{
    // Room for the updates of a busy stretch, so queuing rarely allocates.
    pendingHostIndexes.ensureStorageAllocated (256);
    pendingHostValues.ensureStorageAllocated (256);
}

EventHub::~EventHub()
{
    // The notifier stops first so it cannot call listeners during teardown; the call lock is taken
    // before the queue lock, the same order as in removeStateListener, so a listener call running
    // on another thread finishes before the list is cleared.
    notifier.stop();
    const juce::ScopedLock callLock (listenerCallLock);
    const juce::ScopedLock sl (queueLock);
    listeners.clear();
}

//==============================================================================
EventHub::BlockScope::BlockScope (EventHub& h) noexcept : hub (h), slot (hub.enterScope()) {}

EventHub::BlockScope::~BlockScope()
{
    hub.exitScope (slot);
}

// Only the calling thread's own id can match, so the const_cast returns a slot that this thread
// alone changes.
EventHub::ScopeSlot* EventHub::findScope() const noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();
    for (auto& slot : scopes)
        if (slot.owner.load (std::memory_order_acquire) == self)
            return const_cast<ScopeSlot*> (&slot);
    return nullptr;
}

EventHub::ScopeSlot* EventHub::enterScope() noexcept
{
    // A nested scope on the same thread reuses its slot and only counts depth.
    if (auto* own = findScope())
    {
        ++own->depth;
        return own;
    }
    const auto self = juce::Thread::getCurrentThreadId();
    for (auto& slot : scopes)
    {
        // Declared inside the loop because a failed exchange writes the slot's current owner into
        // it.
        juce::Thread::ThreadID free = nullptr;
        if (slot.owner.compare_exchange_strong (free, self, std::memory_order_acq_rel))
        {
            slot.depth = 1;
            // Flags left by the slot's previous owner are cleared once the slot is claimed.
            slot.postedWords = slot.postedHostUpdates = false;
            return &slot;
        }
    }
    // More threads in scopes than slots: every post defers until this scope closes.
    scopesWithoutSlot.fetch_add (1);
    return nullptr;
}

void EventHub::exitScope (ScopeSlot* slot) noexcept
{
    if (slot == nullptr)
    {
        // Posts made meanwhile were already flagged due in defer; the nudge makes the notifier
        // hand them on.
        scopesWithoutSlot.fetch_sub (1);
        notifier.nudge();
        return;
    }
    // Only the outermost exit releases the slot and reports.
    if (--slot->depth > 0)
        return;

    // Read before the release, because once the owner is cleared another thread may claim the slot
    // and reset the flags.
    const bool words = slot->postedWords, hostUpdates = slot->postedHostUpdates;
    slot->owner.store (nullptr, std::memory_order_release);
    if (words)
        listenersDue.store (true);
    if (hostUpdates)
        hostUpdatesDue.store (true);
    if (words || hostUpdates)
        notifier.nudge();
}

//==============================================================================
void EventHub::post (Kind kind, juce::uint64 word)
{
    if (auto* slot = findScope())
    {
        defer (slot, kind, word);
        return;
    }
    // findScope cannot recognise a thread that has no slot, so while any such scope is open, every
    // thread defers its posts.
    if (scopesWithoutSlot.load() > 0)
    {
        defer (nullptr, kind, word);
        return;
    }

    {
        const juce::ScopedLock sl (queueLock);
        // What this thread left in the ring before comes first.
        takeDeferredLocked();
        addLocked (kind, word);
    }
    // Host updates reach the processor through the change message, never the listeners.
    if (kind == Kind::hostUpdate)
        handlerComp->announceHostUpdates();
    else
        callListeners();
}

void EventHub::defer (ScopeSlot* slot, Kind kind, juce::uint64 word) noexcept
{
    // A full ring loses the word and only counts it; no due flag is raised for it.
    if (! deferred.push ({ word, kind }))
    {
        dropped.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    const bool isHostUpdate = kind == Kind::hostUpdate;
    // With a slot, the flag waits until exitScope, so the notifier is woken once per scope rather
    // than once per post.
    if (slot != nullptr)
    {
        (isHostUpdate ? slot->postedHostUpdates : slot->postedWords) = true;
        return;
    }
    (isHostUpdate ? hostUpdatesDue : listenersDue).store (true);
}

void EventHub::addLocked (Kind kind, juce::uint64 word)
{
    switch (kind)
    {
        // A status word uses only the low 32 bits of the packed word.
        case Kind::status:          statusQueue.add ((juce::uint32) word); break;
        case Kind::parameterChange: parameterChangeQueue.add (word); break;
        case Kind::hostUpdate:
            pendingHostIndexes.add (hostUpdateIndexOf (word));
            pendingHostValues.add (hostUpdateValueOf (word));
            break;
    }
}

void EventHub::takeDeferredLocked()
{
    Deferred item;
    while (deferred.pop (item))
        addLocked (item.kind, item.word);
}

int EventHub::runNotifier()
{
    // The flags are cleared before the ring is drained, so a post landing after the exchange
    // raises them again and gets another round.
    const bool words = listenersDue.exchange (false);
    const bool hostUpdates = hostUpdatesDue.exchange (false);
    if (! words && ! hostUpdates)
        return -1;

    {
        const juce::ScopedLock sl (queueLock);
        takeDeferredLocked();
    }
    if (hostUpdates)
        handlerComp->announceHostUpdates();
    if (words)
        callListeners();
    return kNotifierLingerMs;
}

void EventHub::callListeners()
{
    const juce::ScopedLock callLock (listenerCallLock);
    int count;
    {
        const juce::ScopedLock sl (queueLock);
        count = listeners.size();
    }
    // Each entry is read again under the queue lock, because addStateListener takes only that
    // lock, and a listener may remove itself on this thread, since the lock is reentrant. The
    // bounds check covers a shrunken list, and a listener added during the loop lies beyond count
    // until the next call.
    for (int i = count; --i >= 0;)
    {
        stateListener* listener = nullptr;
        {
            const juce::ScopedLock sl (queueLock);
            if (i < listeners.size())
                listener = listeners.getUnchecked (i);
        }
        if (listener != nullptr)
            listener->stateChanged();
    }
}

//==============================================================================
void EventHub::postParameterChange (int index, int value)
{
    post (Kind::parameterChange, eventword::parameterChange (index, value));
}

void EventHub::takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords)
{
    // Room for a full queue first, so that nothing allocates while the lock is held.
    statusWords.clearQuick();
    parameterWords.clearQuick();
    statusWords.ensureStorageAllocated (kEventQueueCapacity);
    parameterWords.ensureStorageAllocated (kEventQueueCapacity);
    const juce::ScopedLock sl (queueLock);
    // The ring is drained first so words still waiting there are handed out with the rest.
    takeDeferredLocked();
    statusQueue.moveTo (statusWords);
    parameterChangeQueue.moveTo (parameterWords);
}

void EventHub::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (queueLock);
    // A null listener is ignored and a duplicate is kept once; taking only the queue lock means
    // adding never waits on a listener call.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void EventHub::removeStateListener (stateListener* listener)
{
    const juce::ScopedLock callLock (listenerCallLock);
    const juce::ScopedLock sl (queueLock);
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void EventHub::queueHostParameterUpdate (int index, int value)
{
    post (Kind::hostUpdate, hostUpdateWord (index, value));
}

void EventHub::queueHostTell (int index)
{
    // Only the index is marked; the value is read when the host is told.
    waitingHostValues.mark (index);
    requestHostDelivery();
}

void EventHub::requestHostDelivery()
{
    // On a host thread that must not wait, the notifier sends the change message once the
    // scope closes, as it does for the thread's other updates.
    if (auto* slot = findScope())
    {
        slot->postedHostUpdates = true;
        return;
    }
    // The scope cannot be identified, so the due flag is raised directly for the notifier.
    if (scopesWithoutSlot.load() > 0)
    {
        hostUpdatesDue.store (true);
        return;
    }
    handlerComp->announceHostUpdates();
}

void EventHub::discardHostUpdates()
{
    const juce::ScopedLock sl (queueLock);
    // Host updates still in the ring are discarded too, instead of surfacing after the restore;
    // status and parameter words moved along with them stay queued.
    takeDeferredLocked();
    pendingHostIndexes.clearQuick();
    pendingHostValues.clearQuick();
}

bool EventHub::hasPendingHostUpdates() const
{
    const juce::ScopedLock sl (queueLock);
    return ! pendingHostIndexes.isEmpty();
}

void EventHub::takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values)
{
    indexes.clearQuick();
    values.clearQuick();
    const juce::ScopedLock sl (queueLock);
    takeDeferredLocked();
    // Indexes and values are appended in matching order, so entry i of each belongs to the same
    // update.
    indexes.addArray (pendingHostIndexes);
    values.addArray (pendingHostValues);
    pendingHostIndexes.clearQuick();
    pendingHostValues.clearQuick();
}
