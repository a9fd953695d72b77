/*
 * Runs the task on the thread the constructor starts, again and again until stop(); between runs
 * it waits on the signal for as long as the last run asked. stop() sets the flag, signals and
 * joins.
 */
#include "core/WakeableThread.h"

WakeableThread::WakeableThread (const juce::String& threadName, Task threadTask)
    : name (threadName), task (std::move (threadTask)), thread ([this] { run(); })
{
}

WakeableThread::~WakeableThread()
{
    stop();
}

void WakeableThread::stop()
{
    stopping.store (true, std::memory_order_release);
    signal.signal();
    // Under the mutex, two callers of stop() cannot both join the thread: the second finds it no
    // longer joinable.
    const std::lock_guard<std::mutex> lock (joinMutex);
    if (thread.joinable())
    {
        jassert (thread.get_id() != std::this_thread::get_id());
        thread.join();
    }
}

void WakeableThread::run()
{
    juce::Thread::setCurrentThreadName (name);
    while (! shouldStop())
    {
        int sleepMs = task();
        if (sleepMs < 0)
        {
            // From here on nudges wake the thread; one more look catches what came before.
            idle.store (true);
            sleepMs = task();
            if (sleepMs >= 0)
                idle.store (false);
        }
        if (shouldStop())
            break;
        signal.wait (sleepMs);
        idle.store (false);
    }
}
