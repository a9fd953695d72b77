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
        const int sleepMs = task();
        if (shouldStop())
            break;
        signal.wait (sleepMs);
    }
}
