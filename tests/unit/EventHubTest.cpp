#include "core/EventHub.h"
#include "support/TestSupport.h"
#include <atomic>
#include <functional>
#include <thread>

namespace
{
struct Listener : public stateListener
{
    void stateChanged() override
    {
        const int call = ++calls;
        if (onCall)
            onCall (call);
    }
    std::atomic<int> calls { 0 };
    std::function<void (int)> onCall;
};

// Polls until the condition holds or about ten seconds have passed.
bool eventually (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}
} // namespace

TEST (EventHub, ABlockWakesTheListenersOnceWhateverItPosts)
{
    EventHub hub;
    Listener listener;
    hub.addStateListener (&listener);
    {
        const EventHub::BlockScope block (hub);
        for (int note = 0; note < 128; ++note)
            hub.postStatus (0x80000000u + ((juce::uint32) note << 8));
        hub.postParameterChange (5, 1);
        EXPECT_EQ (listener.calls, 0);
    }
    // The notifier thread calls the listeners for the block.
    ASSERT_TRUE (eventually ([&] { return listener.calls == 1; }));

    {
        const EventHub::BlockScope quietBlock (hub);
    }
    EXPECT_EQ (listener.calls, 1);

    hub.postStatus (1); // outside a block every post wakes the listeners
    EXPECT_EQ (listener.calls, 2);

    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    hub.takeEvents (status, parameters);
    EXPECT_EQ (status.size(), 129);
    EXPECT_EQ (parameters.size(), 1);
    hub.removeStateListener (&listener);
}

TEST (EventHub, TheAudioThreadNeverWaitsForAListenerInProgress)
{
    EventHub hub;
    Listener listener;
    std::atomic<bool> inFirstCall { false }, release { false };
    listener.onCall = [&] (int call)
    {
        if (call != 1)
            return;
        inFirstCall = true;
        while (! release)
            std::this_thread::yield();
    };
    hub.addStateListener (&listener);

    std::thread poster ([&] { hub.postStatus (1); });
    ASSERT_TRUE (eventually ([&] { return inFirstCall.load(); }));

    std::atomic<bool> blockDone { false };
    std::thread audio ([&]
    {
        const EventHub::BlockScope block (hub);
        hub.postStatus (2);
        hub.postStatus (3);
    });
    // The block ends while the other thread is still inside the listener.
    std::thread watcher ([&] { audio.join(); blockDone = true; });
    EXPECT_TRUE (eventually ([&] { return blockDone.load(); }));
    EXPECT_EQ (listener.calls, 1);

    // Once the call in progress ends, the notifier calls the listeners once for the block.
    release = true;
    poster.join();
    watcher.join();
    EXPECT_TRUE (eventually ([&] { return listener.calls == 2; }));
    EXPECT_EQ (listener.calls, 2);
    hub.removeStateListener (&listener);
}
