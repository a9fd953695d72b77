#pragma once
#include "core/PageServices.h"

// The search for the instrument over every pair of MIDI ports: each input in turn with each
// output, one pair every 200 ms, an identity request at every step. It ends when the
// supported model answers, or shows "NOT CONNECTED!" when every pair was tried in vain; a
// click on it ends it too. Its owner (the about panel) hears of the end through its change
// message and removes it. Message thread only; the answer flag is set on the MIDI input thread
// and read here at the next tick.
class MIDI_scan : public juce::Component, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    explicit MIDI_scan (PageServices& services);
    ~MIDI_scan() override;

    void startScan();
    // nextInput: move to the next input (with no output chosen yet), else to the next output.
    void scanStep (bool nextInput, int input, int output);
    void nextStep();
    void finishScan();

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    bool isNotConnected() const noexcept { return notConnected; }
    bool isScanning() const noexcept { return isTimerRunning(); }
    int getCurrentInput() const noexcept { return currentInput; }
    int getCurrentOutput() const noexcept { return currentOutput; }
    const juce::HyperlinkButton& getLink() const noexcept { return link; }

    // Where the link would lead: a setting of ours, empty unless a build fills it in.
    static juce::String supportPageAddress() { return {}; }
    static constexpr int stepMs = 200;
    static juce::Rectangle<int> boxBounds() { return { 214, 79, 600, 100 }; }

private:
    PageServices& services;
    int stepInterval = 0;
    bool steppingInputs = true;
    bool notConnected = false;
    int currentInput = 0, currentOutput = 0;
    juce::StringArray inputNames, outputNames;
    int inputCount = 0, outputCount = 0;
    juce::Rectangle<int> box;
    juce::HyperlinkButton link;

    JUCE_DECLARE_NON_COPYABLE (MIDI_scan)
};
