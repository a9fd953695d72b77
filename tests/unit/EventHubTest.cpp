/*
 * Exercises EventHub's two ways of delivering status words, parameter changes and host updates.
 * Outside a BlockScope, a post calls the state listeners on the posting thread. Posts made inside
 * a scope are held and later handed to a notifier thread, which wakes the listeners once for a
 * scope that posted anything. takeEvents and takeHostUpdates drain what was posted, and
 * getHandlerComp announces host updates on the message loop. The tests check the single wake-up
 * per block, that ending a block never waits on a listener already running, word order across
 * nested scopes, the bounded per-scope buffer, and many threads posting in scopes at once.
 */
#include "core/EventHub.h"
#include "support/TestSupport.h"
#include <atomic>
#include <functional>
#include <map>
#include <numeric>
#include <thread>

namespace
{
// Counts stateChanged calls atomically because the notifier thread calls it while the test thread
// reads the count; onCall, when set, receives the 1-based number of the call just counted, so a
// hook can act on the first call only.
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
    // The deadline is on the high-resolution millisecond counter, so 10000.0 is ten seconds from
    // now; returning false lets the caller fail instead of hanging.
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
        // Inside the scope the 128 posts, one word per note value, and the parameter change are
        // only held, so no listener has been called yet.
        const EventHub::BlockScope block (hub);
        for (int note = 0; note < 128; ++note)
            hub.postStatus (0x80000000u + ((juce::uint32) note << 8));
        hub.postParameterChange (5, 1);
        EXPECT_EQ (listener.calls, 0);
    }
    // The notifier thread calls the listeners for the block.
    ASSERT_TRUE (eventually ([&] { return listener.calls == 1; }));

    {
        // A scope that posts nothing wakes no listener, so the count stays at one.
        const EventHub::BlockScope quietBlock (hub);
    }
    EXPECT_EQ (listener.calls, 1);

    hub.postStatus (1); // outside a block every post wakes the listeners
    // The count is read without waiting, so that post called the listener before it returned.
    EXPECT_EQ (listener.calls, 2);

    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    hub.takeEvents (status, parameters);
    // All 129 words, the block's 128 plus the one posted outside it, come out of the same queue
    // together.
    EXPECT_EQ (status.size(), 129);
    EXPECT_EQ (parameters.size(), 1);
    hub.removeStateListener (&listener);
}

TEST (EventHub, TheAudioThreadNeverWaitsForAListenerInProgress)
{
    EventHub hub;
    Listener listener;
    std::atomic<bool> inFirstCall { false }, release { false };
    // Only the first call blocks, spinning until release, so a listener is still running when the
    // audio thread's block ends.
    listener.onCall = [&] (int call)
    {
        if (call != 1)
            return;
        inFirstCall = true;
        while (! release)
            std::this_thread::yield();
    };
    hub.addStateListener (&listener);

    // Posting outside a scope runs the listener on this poster thread, which then stays inside the
    // first call.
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
    // The audio thread is joined on a watcher thread, so a block end stuck behind the running
    // listener makes eventually time out instead of hanging the test; the count staying at one
    // shows the block's two posts did not call the listener themselves.
    EXPECT_TRUE (eventually ([&] { return blockDone.load(); }));
    EXPECT_EQ (listener.calls, 1);

    // Once the call in progress ends, the notifier calls the listeners once for the block.
    release = true;
    // The poster's post returns only after its listener call finishes, so it can be joined only
    // after release.
    poster.join();
    watcher.join();
    EXPECT_TRUE (eventually ([&] { return listener.calls == 2; }));
    EXPECT_EQ (listener.calls, 2);
    hub.removeStateListener (&listener);
}

TEST (EventHub, AHostThreadsWordsAndUpdatesAreHandedOnByAnotherThread)
{
    EventHub hub;
    Listener listener;
    // Atomic because the listener and host threads write these while the test thread reads them.
    std::atomic<juce::Thread::ThreadID> listenerThread { nullptr }, hostThread { nullptr };
    listener.onCall = [&] (int) { listenerThread = juce::Thread::getCurrentThreadId(); };
    hub.addStateListener (&listener);
    struct Announcements : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } announcements;
    // Counting the handler component's change callbacks shows how many announcements reached the
    // message loop.
    hub.getHandlerComp().addChangeListener (&announcements);

    std::thread host ([&] {
        hostThread = juce::Thread::getCurrentThreadId();
        const EventHub::BlockScope block (hub);
        hub.postStatus (7);
        hub.queueHostParameterUpdate (3, 4);
        hub.postParameterChange (5, -1);
    });
    host.join();
    ASSERT_TRUE (eventually ([&] { return listener.calls == 1; }));
    // The listener ran on a thread other than the host thread that posted inside the scope.
    EXPECT_NE (listenerThread.load(), hostThread.load());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return announcements.count == 1; }));

    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    hub.takeEvents (status, parameters);
    // Only the status word is among the events; the queued host update is kept apart and read
    // through takeHostUpdates.
    EXPECT_EQ (status, juce::Array<juce::uint32> (7u));
    EXPECT_EQ (parameters.size(), 1);
    juce::Array<int> indexes, values;
    hub.takeHostUpdates (indexes, values);
    EXPECT_EQ (indexes, juce::Array<int> (3));
    EXPECT_EQ (values, juce::Array<int> (4));
    hub.getHandlerComp().removeChangeListener (&announcements);
    hub.removeStateListener (&listener);
}

// What a test waiting for the plug-in to settle looks at: from a host thread's post until the
// change message, a host update is seen at every moment, with the notifier or pending.
TEST (EventHub, AHostUpdateOnItsWayIsSeenAtEveryStep)
{
    EventHub hub;
    // A fresh hub has nothing waiting for the notifier.
    EXPECT_FALSE (hub.hasPostsForNotifier());
    // Two hundred rounds give the hand-off between the notifier and the pending list many chances
    // to leave a moment where the update is in neither place.
    for (int round = 0; round < 200; ++round)
    {
        std::thread host ([&hub, round] {
            const EventHub::BlockScope block (hub);
            hub.queueHostParameterUpdate (3, round);
        });
        host.join();
        bool alwaysSeen = true;
        ASSERT_TRUE (eventually ([&] {
            // Where the notifier takes it from first, then where it hands it to.
            const bool withNotifier = hub.hasPostsForNotifier();
            const bool pending = hub.hasPendingHostUpdates();
            // alwaysSeen turns false for good if any poll finds the update neither with the
            // notifier nor pending.
            alwaysSeen = alwaysSeen && (withNotifier || pending);
            return pending;
        }));
        EXPECT_TRUE (alwaysSeen) << "round " << round;
        juce::Array<int> indexes, values;
        hub.takeHostUpdates (indexes, values);
        EXPECT_EQ (values, juce::Array<int> (round));
        EXPECT_FALSE (hub.hasPendingHostUpdates());
    }
    // After the last round, the change message is delivered and the notifier queue empties; both
    // checks confirm nothing is left in flight.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! hub.getHandlerComp().isAnnouncementPending(); }));
    EXPECT_TRUE (eventually ([&] { return ! hub.hasPostsForNotifier(); }));
}

TEST (EventHub, WordsKeepTheirOrderWhenAThreadLeavesItsScope)
{
    EventHub hub;
    {
        const EventHub::BlockScope outer (hub);
        hub.postStatus (1);
        {
            // A nested scope on the same thread does not hand its word on early, so 2 stays
            // between 1 and 3.
            const EventHub::BlockScope nested (hub);
            hub.postStatus (2);
        }
        hub.postStatus (3);
    }
    hub.postStatus (4); // outside: added after what the scope left for the notifier

    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    hub.takeEvents (status, parameters);
    EXPECT_EQ (status, (juce::Array<juce::uint32> { 1u, 2u, 3u, 4u }));

}

TEST (EventHub, AScopePostingMoreThanTheRingHoldsLosesTheExcessAndCountsIt)
{
    EventHub hub;
    {
        const EventHub::BlockScope flood (hub);
        // Posting ten more than kDeferredCapacity in one scope keeps the first kDeferredCapacity
        // words, so the last one kept is kDeferredCapacity - 1. The ten later words are counted by
        // getNumDropped instead of replacing older ones.
        for (int i = 0; i < EventHub::kDeferredCapacity + 10; ++i)
            hub.postStatus ((juce::uint32) i);
    }
    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    hub.takeEvents (status, parameters);
    EXPECT_EQ (status.size(), EventHub::kDeferredCapacity);
    EXPECT_EQ (status.getLast(), (juce::uint32) EventHub::kDeferredCapacity - 1);
    EXPECT_EQ (hub.getNumDropped(), 10);
}

TEST (EventHub, ScopesOnMoreThreadsThanItTracksLoseNothing)
{
    EventHub hub;
    Listener listener;
    hub.addStateListener (&listener);
    // Each word carries the thread number in its upper 16 bits and the post index below; 400 fits
    // in 16 bits, so drain can split them again.
    constexpr int threads = 12, perThread = 400;
    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back ([&hub, t] {
            for (int i = 0; i < perThread; ++i)
            {
                const EventHub::BlockScope block (hub);
                hub.postStatus (((juce::uint32) t << 16) + (juce::uint32) i);
            }
        });

    std::map<int, std::vector<int>> seen;
    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    const auto drain = [&] {
        hub.takeEvents (status, parameters);
        for (auto word : status)
            seen[(int) (word >> 16)].push_back ((int) (word & 0xffff));
    };
    // Draining before each join takes events while hosts are still posting, so taking races scoped
    // posting.
    for (auto& host : hosts)
    {
        drain();
        host.join();
    }
    drain();

    std::vector<int> expected (perThread);
    std::iota (expected.begin(), expected.end(), 0);
    // Each thread's indexes must arrive complete and in posting order, 0 to 399.
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ (seen[t], expected) << t;
    EXPECT_TRUE (eventually ([&] { return listener.calls > 0; }));
    hub.removeStateListener (&listener);
}
