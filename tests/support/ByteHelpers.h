#pragma once
#include <juce_core/juce_core.h>
#include <initializer_list>
#include <vector>

// Byte blocks written as lists of numbers, and back, for comparing messages in tests.
inline juce::MemoryBlock bytesOf (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block (bytes.size());
    size_t i = 0;
    for (int b : bytes)
        static_cast<juce::uint8*> (block.getData())[i++] = (juce::uint8) b;
    return block;
}

inline std::vector<int> toInts (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return std::vector<int> (data, data + block.getSize());
}
