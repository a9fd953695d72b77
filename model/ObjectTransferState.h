#pragma once
#include <juce_core/juce_core.h>

// Which object is being read or written, and how far the transfer has come. Written and read
// on the message thread only (the panels and the dump request), so it needs no guard.
struct ObjectTransferState
{
    enum RunState
    {
        rangeRun = 786,     // a run over a range of numbers
        singleObject = 787  // one object, asked for by a dump request
    };

    // Arms a run: active, current and first number = first, last number = last, offset 0.
    void beginRun (int type, int first, int last, int kindValue, int state)
    {
        runActive = 1;
        currentNumber = firstNumber = first;
        lastNumber = last;
        objectType = type;
        offset = 0;
        perKindValue = kindValue;
        runState = state;
    }

    juce::int32 lastNumber = 0;
    juce::int32 firstNumber = 0;
    juce::int32 runState = 0;
    juce::uint8 runActive = 0;
    juce::int32 currentNumber = 0;
    juce::int32 objectType = 0;
    juce::int32 objectSize = 0;
    juce::int32 offset = 0;
    juce::int32 perKindValue = 0;
    juce::int32 expectedSize = 0;
    juce::MemoryBlock dataBlock;
};
