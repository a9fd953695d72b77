#pragma once
#include "core/JuceIncludes.h"
#include <atomic>
#if ! JUCE_LINUX
 #include <condition_variable>
 #include <mutex>
#endif

// Wakes one sleeping thread. Signalling never waits and never allocates, and on Linux it takes
// no lock either, so the audio thread may signal. Signals given before the sleeper looks count
// as one.
class WakeSignal
{
public:
    WakeSignal() = default;

    void signal() noexcept;
    // Sleeps until signalled or until timeoutMs have passed (negative: no limit); a signal given
    // before the call ends it at once. True when it was signalled.
    bool wait (int timeoutMs) noexcept;

private:
    std::atomic<int> signalled { 0 };
#if ! JUCE_LINUX
    // Elsewhere a condition variable stands in: its mutex is held only around the flag.
    std::mutex mutex;
    std::condition_variable condition;
#endif

    JUCE_DECLARE_NON_COPYABLE (WakeSignal)
};
