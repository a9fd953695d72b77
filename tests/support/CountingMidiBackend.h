#pragma once
#include "core/MidiOutputDelivery.h"
#include <atomic>

// One output built as the plug-in builds its JUCE outputs (a delivery thread of its own),
// over a device that only counts what it is given. Nothing on the sending side is the
// simulation's, so allocation counts and timings are the send path's own.
class CountingMidiBackend final : public MidiDeviceBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return { juce::MidiDeviceInfo ("Counter", "counter") }; }
    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback*) override { return {}; }
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo&) override
    {
        return makeDeliveringOutput ([this] (const juce::uint8*, int) { ++sent; }, [this] { return nowMs(); });
    }
    double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }

    std::atomic<long long> sent { 0 };
};
