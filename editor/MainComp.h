#pragma once
#include "core/PluginProcessor.h"

// The main window: the editor's root component. It listens to the MIDI state and drains
// its event queues on the message thread.
class MainComp : public juce::Component, public stateListener, private juce::AsyncUpdater
{
public:
    explicit MainComp (QuendaAudioProcessor&);
    ~MainComp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void stateChanged() override { triggerAsyncUpdate(); }

    // Runs the pending update now (tests, and callers that need the queues drained).
    void drainEventsNow() { handleUpdateNowIfNeeded(); }

    virtual void handleStatusWord (juce::uint32 word);

    // The connection as the window shows it: on-line after an identity reply, with the
    // device name it gave.
    bool isOnline() const noexcept { return online; }
    juce::String getShownDeviceName() const { return shownDeviceName; }
    virtual void handleParameterChange (int index, int value);

protected:
    QuendaAudioProcessor& processor;
    MidiCntrState& midiState;

private:
    void handleAsyncUpdate() override;

    juce::Array<juce::uint32> statusWords;
    juce::Array<juce::uint64> parameterWords;
    bool online = false;
    juce::String shownDeviceName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
