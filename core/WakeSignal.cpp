#include "core/WakeSignal.h"
#if JUCE_LINUX
 #include <linux/futex.h>
 #include <sys/syscall.h>
 #include <unistd.h>
 #include <ctime>
#endif

#if JUCE_LINUX
namespace
{
static_assert (sizeof (std::atomic<int>) == sizeof (int) && std::atomic<int>::is_always_lock_free,
               "the futex word is the atomic itself");

int* futexWord (std::atomic<int>& word) noexcept { return reinterpret_cast<int*> (&word); }
} // namespace

void WakeSignal::signal() noexcept
{
    // Only the change from 0 to 1 can find a sleeper; later signals have nobody to wake.
    if (signalled.exchange (1, std::memory_order_acq_rel) == 0)
        syscall (SYS_futex, futexWord (signalled), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

bool WakeSignal::wait (int timeoutMs) noexcept
{
    if (signalled.exchange (0, std::memory_order_acq_rel) != 0)
        return true;
    if (timeoutMs == 0)
        return false;

    timespec limit {};
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_nsec = (long) (timeoutMs % 1000) * 1000000L;
    // The kernel sleeps only while the word is still 0, so a signal between the exchange above
    // and this call is never lost. An early return (a signal of the process) just looks again.
    syscall (SYS_futex, futexWord (signalled), FUTEX_WAIT_PRIVATE, 0, timeoutMs > 0 ? &limit : nullptr, nullptr, 0);
    return signalled.exchange (0, std::memory_order_acq_rel) != 0;
}
#else
void WakeSignal::signal() noexcept
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        signalled.store (1);
    }
    condition.notify_one();
}

bool WakeSignal::wait (int timeoutMs) noexcept
{
    std::unique_lock<std::mutex> lock (mutex);
    const auto isSignalled = [this] { return signalled.load() != 0; };
    if (timeoutMs < 0)
        condition.wait (lock, isSignalled);
    else
        condition.wait_for (lock, std::chrono::milliseconds (timeoutMs), isSignalled);
    return signalled.exchange (0) != 0;
}
#endif
