#pragma once
#include "core/JuceIncludes.h"
#include <atomic>
#include <memory>

// What the processor keeps between itself and the host's side of the parameters:
//
// - the parameters whose value in use the host is still to hear, when it could not be told
//   at once because the caller was not on a thread the host owns; the next block tells it;
// - the values the host was told lately, so that a host writing one of them back (a VST3
//   host returns every edit to the processor, a VST2 host may set what it was told) is not
//   taken for a change of its own: it sends nothing again, and it never undoes a state
//   restored since.
//
// Every operation is lock-free and allocates nothing: the audio thread uses all of them.
class HostLink
{
public:
    explicit HostLink (int numParameters);

    // Any thread: index is to be told at the next opportunity.
    void deferTell (int index) noexcept;
    bool hasDeferred() const noexcept { return anyDeferred.load (std::memory_order_acquire); }
    // Calls tell (index) once for every index deferred so far, in index order, and forgets them.
    template <typename Fn>
    void takeDeferred (Fn&& tell)
    {
        if (! anyDeferred.exchange (false, std::memory_order_acq_rel))
            return;
        for (int word = 0; word < numWords; ++word)
        {
            auto bits = deferred[(size_t) word].exchange (0, std::memory_order_acq_rel);
            for (int bit = 0; bits != 0; ++bit, bits >>= 1)
                if ((bits & 1u) != 0)
                    tell (word * 32 + bit);
        }
    }
    void discardDeferred() noexcept;

    // The host was told value (a whole number in the parameter's own scale) at nowMs.
    void noteTold (int index, int value, juce::uint32 nowMs) noexcept;

    enum class Write
    {
        own,        // a value of the host's own: apply it
        echo,       // what the host was told lately, coming back: nothing to apply or send
        staleEcho   // told before the last restore: applying it would undo the restore
    };
    // Classifies a host write of value; an echo is recognised once.
    Write classifyWrite (int index, int value, juce::uint32 nowMs) noexcept;

    // A state is being restored: values told before it can no longer come back as changes.
    void beginRestore() noexcept;

    // How long a told value is expected back: a host returns an edit with its next block or
    // two; one held up longer (no blocks meanwhile) is still recognised after a restore for
    // the longer time.
    static constexpr juce::uint32 kEchoWindowMs = 2000;
    static constexpr juce::uint32 kStaleEchoWindowMs = 10000;
    static constexpr int kToldPerParameter = 4;

private:
    // One told value: bit 63 set when in use, era in bits 32-39, time in ms / 4 in bits 40-62
    // (wraps after nine hours, far beyond either window), the value in the low 32 bits.
    static juce::uint64 pack (int value, juce::uint32 era, juce::uint32 nowMs) noexcept;

    const int numParameters, numWords;
    std::unique_ptr<std::atomic<juce::uint32>[]> deferred;
    std::atomic<bool> anyDeferred { false };
    std::unique_ptr<std::atomic<juce::uint64>[]> told;   // kToldPerParameter per index
    std::unique_ptr<std::atomic<juce::uint8>[]> nextSlot;
    std::atomic<juce::uint32> era { 0 };

    JUCE_DECLARE_NON_COPYABLE (HostLink)
};
