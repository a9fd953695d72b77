/*
 * Keeps one bit per host parameter in atomic 32-bit words, so 40 parameters take 2 words; mark
 * sets a bit and raises the any-flag, unmark clears only the bit.
 */
#include "core/WaitingHostValues.h"

WaitingHostValues::WaitingHostValues (int n)
    : numParameters (juce::jmax (0, n)),
      numWords ((numParameters + 31) / 32),
      marks (std::make_unique<std::atomic<juce::uint32>[]> ((size_t) numWords))
{
    for (int i = 0; i < numWords; ++i)
        marks[(size_t) i].store (0, std::memory_order_relaxed);
}

void WaitingHostValues::mark (int index) noexcept
{
    if (! juce::isPositiveAndBelow (index, numParameters))
        return;
    marks[(size_t) index / 32].fetch_or (1u << (index % 32), std::memory_order_acq_rel);
    // Raised only after the bit is set, so a take that sees the flag also finds the bit.
    anyMarked.store (true, std::memory_order_release);
}

void WaitingHostValues::unmark (int index) noexcept
{
    if (juce::isPositiveAndBelow (index, numParameters))
        marks[(size_t) index / 32].fetch_and (~(1u << (index % 32)), std::memory_order_acq_rel);
}
