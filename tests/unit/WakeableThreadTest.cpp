#include "core/WakeableThread.h"
#include "support/TestSupport.h"

TEST (WakeableThread, RunsWhenWokenOrAtTheTimeItAskedForAndSleepsOtherwise)
{
    std::atomic<int> runs { 0 };
    std::atomic<int> askedMs { -1 };
    WakeableThread thread ("Quenda test", [&] { ++runs; return askedMs.load(); });
    // At the start, and once more as it goes to sleep without a limit.
    ASSERT_TRUE (waitUntil ([&] { return runs == 2; }));

    // Nothing happens: it sleeps. (A thread that looked on its own would have run by now.)
    juce::Thread::sleep (50);
    EXPECT_EQ (runs, 2);

    thread.nudge(); // sleeping without a limit: a nudge wakes it
    ASSERT_TRUE (waitUntil ([&] { return runs == 4; }));

    askedMs = 5;
    thread.wake();
    ASSERT_TRUE (waitUntil ([&] { return runs >= 7; })); // woken, then every 5 ms unasked
    askedMs = -1;
    thread.stop();
    const int afterStop = runs;
    thread.wake();
    juce::Thread::sleep (20);
    EXPECT_EQ (runs, afterStop);
    thread.stop(); // a second stop does nothing
}

TEST (WakeableThread, StopEndsALongTaskThatLooksAtItAndJoins)
{
    std::atomic<bool> inTask { false }, taskEnded { false };
    std::atomic<WakeableThread*> self { nullptr };
    auto thread = std::make_unique<WakeableThread> ("Quenda test", [&] {
        inTask = true;
        while (self.load() == nullptr || ! self.load()->shouldStop())
            juce::Thread::yield();
        taskEnded = true;
        return -1;
    });
    self = thread.get();
    ASSERT_TRUE (waitUntil ([&] { return inTask.load(); }));
    thread->stop();
    EXPECT_TRUE (taskEnded); // joined: the task had ended when stop returned
}
