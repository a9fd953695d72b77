/*
 * Tracks two things per parameter without locks: a bitset of indices waiting to be told at the
 * next block, and kToldPerParameter packed slots holding recently told values. noteTold fills the
 * slots in rotation, stamped with the current era and time. classifyWrite compares a host write
 * against them and clears the slot it matches, so each slot answers one write. beginRestore
 * advances the era, so later matches against older slots are stale echoes judged by the longer
 * window.
 */
#include "core/HostLink.h"

namespace
{
constexpr juce::uint64 inUseBit = (juce::uint64) 1 << 63;
constexpr juce::uint32 stampMask = (1u << 23) - 1;
// Time is counted in 4 ms steps and kept to 23 bits, so the stamp wraps after 2^23 × 4 ms, about
// 9.3 hours.
constexpr juce::uint32 stampOf (juce::uint32 nowMs) noexcept { return (nowMs / 4) & stampMask; }
} // namespace

// A negative count becomes zero, and numWords rounds up, so 33 parameters take two 32-bit words.
HostLink::HostLink (int n)
    : numParameters (juce::jmax (0, n)),
      numWords ((numParameters + 31) / 32),
      deferred (std::make_unique<std::atomic<juce::uint32>[]> ((size_t) numWords)),
      told (std::make_unique<std::atomic<juce::uint64>[]> ((size_t) numParameters * (size_t) kToldPerParameter)),
      nextSlot (std::make_unique<std::atomic<juce::uint8>[]> ((size_t) numParameters))
{
    // Every cell starts at zero: no deferred bits, and every told entry has bit 63 clear, so
    // classifyWrite skips it as unused.
    for (int i = 0; i < numWords; ++i)
        deferred[(size_t) i].store (0, std::memory_order_relaxed);
    for (int i = 0; i < numParameters * kToldPerParameter; ++i)
        told[(size_t) i].store (0, std::memory_order_relaxed);
    for (int i = 0; i < numParameters; ++i)
        nextSlot[(size_t) i].store (0, std::memory_order_relaxed);
}

void HostLink::deferTell (int index) noexcept
{
    if (! juce::isPositiveAndBelow (index, numParameters))
        return;
    deferred[(size_t) index / 32].fetch_or (1u << (index % 32), std::memory_order_acq_rel);
    anyDeferred.store (true, std::memory_order_release);
}

void HostLink::discardDeferred() noexcept
{
    anyDeferred.store (false, std::memory_order_release);
    for (int word = 0; word < numWords; ++word)
        deferred[(size_t) word].store (0, std::memory_order_release);
}

juce::uint64 HostLink::pack (int value, juce::uint32 eraNow, juce::uint32 nowMs) noexcept
{
    // The value is cast to uint32, so a negative value keeps its 32-bit pattern in the low bits;
    // classifyWrite compares it the same way.
    return inUseBit | ((juce::uint64) stampOf (nowMs) << 40) | ((juce::uint64) (eraNow & 0xffu) << 32)
         | (juce::uint64) (juce::uint32) value;
}

void HostLink::noteTold (int index, int value, juce::uint32 nowMs) noexcept
{
    if (! juce::isPositiveAndBelow (index, numParameters))
        return;
    // The uint8 counter wraps at 256, a multiple of 4, so the rotation stays even; concurrent
    // calls for one index get different slots.
    const int slot = nextSlot[(size_t) index].fetch_add (1, std::memory_order_relaxed) % kToldPerParameter;
    told[(size_t) (index * kToldPerParameter + slot)].store (pack (value, era.load (std::memory_order_acquire), nowMs),
                                                             std::memory_order_release);
}

HostLink::Write HostLink::classifyWrite (int index, int value, juce::uint32 nowMs) noexcept
{
    if (! juce::isPositiveAndBelow (index, numParameters))
        return Write::own;
    const juce::uint32 eraNow = era.load (std::memory_order_acquire) & 0xffu;
    for (int k = 0; k < kToldPerParameter; ++k)
    {
        auto& entry = told[(size_t) (index * kToldPerParameter + k)];
        auto e = entry.load (std::memory_order_acquire);
        if ((e & inUseBit) == 0 || (juce::uint32) e != (juce::uint32) value)
            continue;
        const bool sameEra = (juce::uint32) ((e >> 32) & 0xffu) == eraNow;
        // The subtraction is masked to 23 bits so a wrapped stamp still gives a small age: stored
        // 0x7ffffe and now 3 give 5 steps, or 20 ms.
        const juce::uint32 ageMs = ((stampOf (nowMs) - (juce::uint32) ((e >> 40) & stampMask)) & stampMask) * 4;
        if (ageMs > (sameEra ? kEchoWindowMs : kStaleEchoWindowMs))
            continue;
        // Recognised once: a second write of the same value is the host's own.
        if (entry.compare_exchange_strong (e, 0, std::memory_order_acq_rel))
            return sameEra ? Write::echo : Write::staleEcho;
    }
    return Write::own;
}

void HostLink::beginRestore() noexcept
{
    // Entries packed before this keep the old era, so classifyWrite reports a match against them
    // as staleEcho.
    era.fetch_add (1, std::memory_order_acq_rel);
}
