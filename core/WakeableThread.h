#pragma once
#include "core/WakeSignal.h"
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A thread of our own that runs its task when it is woken or when the time the task asked for
// has come, and sleeps otherwise: while nothing happens it does no work at all. Waking it
// never waits, locks or allocates, so any thread may do it, the audio thread included.
// stop() joins the thread: once it returns nothing of the thread runs any more, so what the
// task uses may be destroyed and the module unloaded.
class WakeableThread
{
public:
    // Runs the task and returns how long the thread may sleep before it runs it again, in
    // milliseconds; negative: until woken.
    using Task = std::function<int()>;

    // Starts the thread, which runs the task once at once.
    WakeableThread (const juce::String& name, Task task);
    ~WakeableThread();

    void wake() noexcept { signal.signal(); }
    // Wakes the thread only when it sleeps without a time limit: one that will look again
    // soon by itself is left alone, which spares the waker a system call. For tasks that
    // look at what is due themselves each time they run.
    void nudge() noexcept
    {
        if (idle.load())
            signal.signal();
    }
    // Asks the thread to end, wakes it and waits until it has. Safe to call more than once,
    // from any thread but its own.
    void stop();
    // For long tasks: true once stop() has been called.
    bool shouldStop() const noexcept { return stopping.load (std::memory_order_acquire); }

private:
    void run();

    const juce::String name;
    const Task task;
    WakeSignal signal;
    std::atomic<bool> stopping { false };
    std::atomic<bool> idle { false };   // sleeping, or about to sleep, until woken
    std::mutex joinMutex;
    std::thread thread;   // last: it starts once everything it uses exists

    JUCE_DECLARE_NON_COPYABLE (WakeableThread)
};
