#pragma once
#include "core/JuceIncludes.h"
#include <atomic>
#include <memory>

// The host parameters whose value in use the host is still to hear: marked by whoever
// changed one where the host could not be told at once, taken by a thread that may tell it
// (the next block, or the message thread while the host runs it). A mark carries no value:
// the value told is the one in use when it is taken, so a mark never goes stale. Beside
// them, whether the parameters' names changed: only the host's own thread can tell that.
//
// Lock-free and allocation-free: the audio thread marks and takes too.
class WaitingHostValues
{
public:
    explicit WaitingHostValues (int numParameters);

    void mark (int index) noexcept;
    // Before the value is read and told by other means.
    void unmark (int index) noexcept;
    bool any() const noexcept { return anyMarked.load (std::memory_order_acquire); }
    // A part's program renamed its controllers.
    void markNames() noexcept { namesChanged.store (true, std::memory_order_release); }
    bool namesWaiting() const noexcept { return namesChanged.load (std::memory_order_acquire); }
    // Whether names waited; they wait no more.
    bool takeNames() noexcept { return namesChanged.exchange (false, std::memory_order_acq_rel); }
    // Calls fn (index) once for every index marked so far, in index order, and unmarks them.
    template <typename Fn>
    void take (Fn&& fn)
    {
        if (! anyMarked.exchange (false, std::memory_order_acq_rel))
            return;
        for (int word = 0; word < numWords; ++word)
        {
            auto bits = marks[(size_t) word].exchange (0, std::memory_order_acq_rel);
            for (int bit = 0; bits != 0; ++bit, bits >>= 1)
                if ((bits & 1u) != 0)
                    fn (word * 32 + bit);
        }
    }

private:
    const int numParameters, numWords;
    std::unique_ptr<std::atomic<juce::uint32>[]> marks;
    std::atomic<bool> anyMarked { false }, namesChanged { false };

    JUCE_DECLARE_NON_COPYABLE (WaitingHostValues)
};
