#pragma once
#include "core/PageServices.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/PianoPad.h"

// The strip at the bottom of the main window: velocity indicator, pitch and modulation
// wheels, the on-screen keyboard and its octave selector, under a handle bar by which the
// strip is dragged up over the pages. The strip sends nothing itself: the keys play through
// the page face, and the main window listens to the wheels and the octave selector.
class KeyBrd : public juce::Component, public juce::ChangeBroadcaster
{
public:
    explicit KeyBrd (PageServices& services);
    ~KeyBrd() override;

    void setKeyboardBounds (int y, int width, int height);
    void setScale (float scale);

    OctaveKeyClass& getOctaveSelector() noexcept { return octaveSelector; }
    WheelCnt& getModWheel() noexcept { return modWheel; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }
    VelIndClass& getVelocityIndicator() noexcept { return velocityIndicator; }
    PianoPad& getKeyboard() noexcept { return keyboard; }
    float getScale() const noexcept { return scaleFactor; }
    bool isDragging() const noexcept { return dragging; }
    // The strip's place as last set (x is always 16).
    juce::Rectangle<float> getStripRectangle() const noexcept { return strip; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    // The strip's top stays between these while dragged; beyond the lower limit it goes to
    // the parked place (the bottom edge of a window of the default height).
    static constexpr int topLimit = 64, lowerLimit = 680, parkedTop = 730;
    static constexpr int handleHeight = 20;

private:
    PageServices& services;
    float scaleFactor = 1.0f;
    OctaveKeyClass octaveSelector;
    WheelCnt modWheel { 0, false };
    WheelCnt pitchWheel { 64, true };
    VelIndClass velocityIndicator;
    PianoPad keyboard;
    juce::Rectangle<float> strip { 16.0f, 558.0f, 996.0f, 172.0f };
    juce::Image handleBar, wheelWell;
    bool dragging = false;
    int pressY = 0, savedX = 16;

    JUCE_DECLARE_NON_COPYABLE (KeyBrd)
};
