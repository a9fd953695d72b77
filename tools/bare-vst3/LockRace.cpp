// LockRace: takes and drops juce::MessageManagerLock in a loop against a running message thread,
// with busy threads beside it to cause preemption, until JUCE 7.0.5's lock hand-over goes wrong.
//
// The message thread grants the lock with `abortWait.set (1); lockedEvent.signal();`. A waiter
// that has not gone to sleep yet can see abortWait between the two, return, and destroy its Lock
// (and lockedEvent) while the message thread is still about to signal it: the signal then locks a
// std::mutex in a dead, reused stack frame. This fits pluginval's occasional failures on a busy machine.
//
// Usage: LockRace [seconds = 60] [busy threads = cores] [locker threads = 1] [busy sleep us = 50]
//                 [message thread slice us = default] [busy thread slice us = default]
// Reproduces on one core with: taskset -c 3 LockRace 120 2 1 50 200 100
// Exit: 0 no race seen, 2 hang (message thread wedged), 134 glibc or std::terminate abort.

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::atomic<unsigned long long> locksTaken { 0 };
std::atomic<int> lockersRunning { 0 };
std::atomic<bool> stopping { false };

// EEVDF lets a waking thread preempt a running one at once only if its slice is shorter; Linux
// 6.12+ lets an unprivileged thread pick its own slice (0 keeps the default).
bool setSlice (int micros)
{
    struct { std::uint32_t size, policy; std::uint64_t flags; std::int32_t nice; std::uint32_t priority;
             std::uint64_t runtime, deadline, period; } attr {};  // the kernel's sched_attr, first version
    attr.size = sizeof (attr);
    attr.policy = SCHED_OTHER;
    attr.runtime = static_cast<std::uint64_t> (micros) * 1000u;
    return syscall (SYS_sched_setattr, 0, &attr, 0) == 0;
}

// The lock lives in a frame of its own, so that it dies in stack memory the next call reuses.
__attribute__ ((noinline)) void lockOnce()
{
    const juce::MessageManagerLock mml;

    if (! mml.lockWasGained())
    {
        std::printf ("lock not gained\n");
        std::_Exit (3);
    }

    volatile int work = 0;

    for (int i = 0; i < 16; ++i)
        work = work + i;

    locksTaken.fetch_add (1, std::memory_order_relaxed);
}

// Overwrites the dead frame as pluginval's test thread does by calling on, so that a late signal
// meets garbage rather than an intact event.
__attribute__ ((noinline)) void scribble()
{
    volatile char junk[4096];

    for (auto& c : junk)
        c = static_cast<char> (0xff);
}

void locker()
{
    setSlice (0);  // threads inherit the message thread's slice; the waiter keeps the default one

    while (! stopping.load())
    {
        lockOnce();
        scribble();
    }

    --lockersRunning;
}

// Spins in bursts of a few tens of microseconds. With sleepMicros > 0 each wake-up may preempt the
// message thread at an arbitrary instruction, which plain spinners, preempted only when a slice
// runs out, almost never do to a thread that runs for microseconds at a time.
void spin (int sleepMicros, int sliceMicros, unsigned seed)
{
    volatile unsigned long n = 0;

    if (sliceMicros > 0)
        setSlice (sliceMicros);

    while (! stopping.load())
    {
        seed = seed * 1664525u + 1013904223u;
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds (20 + (seed >> 26));

        while (std::chrono::steady_clock::now() < end)
            n = n + 1;

        if (sleepMicros > 0)
            std::this_thread::sleep_for (std::chrono::microseconds (sleepMicros));
    }
}

[[noreturn]] void reportHang (unsigned long long count)
{
    std::printf ("HANG after %llu locks: the message thread is stuck signalling a lock its waiter "
                 "has already left (pid %d; exiting in 30 s, attach gdb now)\n",
                 count, static_cast<int> (getpid()));
    std::fflush (stdout);
    std::this_thread::sleep_for (std::chrono::seconds (30));
    std::_Exit (2);
}

void watch (int seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto lastProgress = start;
    auto last = locksTaken.load();

    for (;;)
    {
        std::this_thread::sleep_for (std::chrono::seconds (1));
        const auto now = Clock::now();
        const auto count = locksTaken.load();

        if (! stopping.load())
            std::printf ("%4lld s: %8llu locks since the last line, %10llu in all\n",
                         static_cast<long long> (std::chrono::duration_cast<std::chrono::seconds> (now - start).count()),
                         count - last, count);

        if (count != last)
            lastProgress = now;

        last = count;

        if (now - lastProgress >= std::chrono::seconds (10))
            reportHang (count);

        // The lockers need the dispatch loop to finish their last lock, so stop it only after them.
        if (now - start >= std::chrono::seconds (seconds))
            stopping = true;

        if (stopping.load() && lockersRunning.load() == 0)
            break;
    }

    juce::MessageManager::getInstance()->stopDispatchLoop();
}

int argument (int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::max (0, std::atoi (argv[index])) : fallback;
}
} // namespace

int main (int argc, char** argv)
{
    const auto seconds = argument (argc, argv, 1, 60);
    const auto numBusy = argument (argc, argv, 2, static_cast<int> (std::thread::hardware_concurrency()));
    const auto numLockers = std::max (1, argument (argc, argv, 3, 1));
    const auto sleepMicros = argument (argc, argv, 4, 50);
    const auto messageSlice = argument (argc, argv, 5, 0);
    const auto busySlice = argument (argc, argv, 6, 0);

    // Progress must reach a log file before a wedged process is killed.
    std::setvbuf (stdout, nullptr, _IOLBF, 0);

    std::printf ("LockRace: %d s, %d busy threads sleeping %d us between bursts, %d locker threads, pid %d\n",
                 seconds, numBusy, sleepMicros, numLockers, static_cast<int> (getpid()));

    auto* mm = juce::MessageManager::getInstance();
    mm->setCurrentThreadAsMessageThread();

    if (messageSlice > 0 && ! setSlice (messageSlice))
        std::perror ("sched_setattr");

    std::vector<std::thread> threads;

    for (int i = 0; i < numBusy; ++i)
        threads.emplace_back (spin, sleepMicros, busySlice, static_cast<unsigned> (i + 1));

    lockersRunning = numLockers;

    for (int i = 0; i < numLockers; ++i)
        threads.emplace_back (locker);

    threads.emplace_back (watch, seconds);

    mm->runDispatchLoop();

    for (auto& t : threads)
        t.join();

    std::printf ("no race in %llu locks\n", locksTaken.load());
    juce::MessageManager::deleteInstance();
    return 0;
}
