#pragma once
#include "core/PageServices.h"
#include "widgets/Labels.h"

// The latency slider: the MIDI delay in milliseconds, 0 to 1000, on a 164-pixel track between
// two arrow buttons. A held arrow steps the value by one every 100 ms; a drag on the track sets
// it from the pointer. Every change the user makes sends the change message.
class RateSlider : public juce::Component, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    RateSlider();

    // Clamped to 0 .. maximum and shown; no change message.
    void setValue (int v);
    void setValueAndNotify (int v);
    void startStepping (int step);
    int getValue() const noexcept { return (int) value; }
    float getMaximum() const noexcept { return maximum; }
    bool isStepping() const noexcept { return isTimerRunning(); }
    int getStepInterval() const noexcept { return getTimerInterval(); }

    // The value a drag at this x (in the slider's coordinates) gives, before clamping.
    int valueAtX (int x) const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void timerCallback() override;

    static constexpr int width = 200, height = 18;
    static constexpr int trackX = 18, trackWidth = 164, stepIntervalMs = 100;

private:
    bool downHeld = false, upHeld = false, dragging = false;
    float value = 0.0f, maximum = 1000.0f;
    float scale = (float) trackWidth / 1000.0f;   // pixels per millisecond
    int step = 1;
    juce::Image arrowImage, trackImage;

    JUCE_DECLARE_NON_COPYABLE (RateSlider)
};

// The latency settings in the lower left of the MIDI setup panel: the host's sample rate and
// the MIDI delay used at that rate. The panel shows the values the MIDI state holds; its own
// edits change only its copy and send its change message, so the delay in effect is always
// the one of the settings file.
class MIDI_Sync : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    explicit MIDI_Sync (PageServices& services);
    ~MIDI_Sync() override;

    void setState (int mode, int bufferClass, int sampleRateIndex, const juce::Array<int>& delays);
    void chooseBufferClass();

    static juce::String sampleRateName (int index);
    static juce::String bufferClassName (int code);

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    int getMode() const noexcept { return mode; }
    int getBufferClass() const noexcept { return bufferClass; }
    int getSampleRateIndex() const noexcept { return sampleRateIndex; }
    const juce::Array<int>& getDelays() const noexcept { return delays; }

    TavLabel classLabel, rateLabel;
    RateSlider slider;
    juce::Label delayCaption;

    // The user class of mode 1, in which the slider is shown.
    static constexpr int userClass = 400;

private:
    void showSliderForClass();

    PageServices& services;
    int mode = 0, bufferClass = 0, sampleRateIndex = 0;
    juce::Array<int> delays;

    JUCE_DECLARE_NON_COPYABLE (MIDI_Sync)
};
