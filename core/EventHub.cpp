#include "core/EventHub.h"
#include "core/EventWords.h"

EventHub::EventHub() : handlerComp (std::make_unique<HandlerComp>())
{
    // Room for the updates of a busy stretch, so queuing rarely allocates.
    pendingHostIndexes.ensureStorageAllocated (256);
    pendingHostValues.ensureStorageAllocated (256);
}

EventHub::~EventHub()
{
    const juce::ScopedLock callLock (listenerCallLock);
    const juce::ScopedLock sl (queueLock);
    listeners.clear();
}

//==============================================================================
// The owner is kept by thread id rather than in a thread-local variable: in a plug-in
// loaded at run time the first touch of a thread-local can allocate.
EventHub::BlockScope::BlockScope (EventHub& h) noexcept
    : hub (h), previous (hub.blockThread.exchange (juce::Thread::getCurrentThreadId()))
{
}

EventHub::BlockScope::~BlockScope()
{
    hub.blockThread.store (previous);
    if (hub.deferredWakeUp.exchange (false))
        hub.notifyListeners (false);
}

//==============================================================================
void EventHub::wakeListeners()
{
    if (blockThread.load() == juce::Thread::getCurrentThreadId())
        deferredWakeUp = true;
    else
        notifyListeners (true);
}

void EventHub::notifyListeners (bool mayWait)
{
    notificationPending = true;
    for (;;)
    {
        if (mayWait)
            listenerCallLock.enter();
        else if (! listenerCallLock.tryEnter())
            return; // the holder sees the pending flag once it has finished, and calls again

        notificationPending = false;
        callListeners();
        listenerCallLock.exit();

        // A thread that could not wait may have asked meanwhile.
        if (! notificationPending)
            return;
        mayWait = false;
    }
}

void EventHub::callListeners()
{
    int count;
    {
        const juce::ScopedLock sl (queueLock);
        count = listeners.size();
    }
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

void EventHub::postStatus (juce::uint32 word)
{
    {
        const juce::ScopedLock sl (queueLock);
        statusQueue.add (word);
    }
    wakeListeners();
}

void EventHub::postParameterChange (int index, int value)
{
    {
        const juce::ScopedLock sl (queueLock);
        parameterChangeQueue.add (eventword::parameterChange (index, value));
    }
    wakeListeners();
}

void EventHub::takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords)
{
    // Room for a full queue first, so that nothing allocates while the lock is held.
    statusWords.clearQuick();
    parameterWords.clearQuick();
    statusWords.ensureStorageAllocated (kEventQueueCapacity);
    parameterWords.ensureStorageAllocated (kEventQueueCapacity);
    const juce::ScopedLock sl (queueLock);
    statusQueue.moveTo (statusWords);
    parameterChangeQueue.moveTo (parameterWords);
}

void EventHub::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (queueLock);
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
    {
        const juce::ScopedLock sl (queueLock);
        pendingHostIndexes.add (index);
        pendingHostValues.add (value);
    }
    handlerComp->sendChangeMessage();
}

void EventHub::takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values)
{
    indexes.clearQuick();
    values.clearQuick();
    const juce::ScopedLock sl (queueLock);
    indexes.addArray (pendingHostIndexes);
    values.addArray (pendingHostValues);
    pendingHostIndexes.clearQuick();
    pendingHostValues.clearQuick();
}
