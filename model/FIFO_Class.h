#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The object-transfer state and reply store. The transfer code gives it its state; the
// object container owns it from the start so the transfer panels can listen to it.
class FIFO_Class : public juce::Component, public juce::ChangeBroadcaster
{
public:
    FIFO_Class() = default;
};
