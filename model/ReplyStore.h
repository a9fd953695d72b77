#pragma once
#include <juce_core/juce_core.h>

// Where the object model hands the instrument's object-dump replies on to the transfer code.
// The model only passes them along; whoever keeps them (the transfer state) implements this.
class ReplyStore
{
public:
    virtual ~ReplyStore() = default;
    // Called on the MIDI input thread with the reply without its F0.
    virtual void storeReply (const juce::MemoryBlock& reply) = 0;
};
