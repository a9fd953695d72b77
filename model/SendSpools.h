#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Queues for outgoing system-exclusive messages. Nothing ever fills them; their owners
// hold them idle so the transfer code has the state it expects.
class SpoolClass : public juce::Component
{
public:
    SpoolClass() = default;

    // Never reached: a spool never becomes active.
    void advance() {}
    bool isActive() const noexcept { return activeFlag != 0; }

    int messageCount = 0;
    juce::String title;
    juce::MemoryBlock messageBytes;
    juce::Array<int> startOffsets, endOffsets;
    juce::StringArray messageNames;
    juce::uint8 waitFlag1 = 0, waitFlag2 = 0, waitFlagCopy1 = 0, waitFlagCopy2 = 0;
    int currentIndex = -1;
    juce::uint8 activeFlag = 0;
};

class Spool_Mem : public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    Spool_Mem() = default;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    juce::MemoryBlock bytes;
    juce::Array<int> starts, ends;
};
