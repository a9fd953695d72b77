#pragma once
#include "core/JuceIncludes.h"

// The large rotary step dial of the object selectors: 36 positions that wrap round. After
// each change message the owner reads the direction (+1 or -1) and moves its selection.
class BigKnob : public juce::Component, public juce::ChangeBroadcaster
{
public:
    BigKnob();

    int getDirection() const noexcept { return direction; }
    int getValue() const noexcept { return value; }
    int getAngle() const noexcept { return angle; }
    int getFrame() const noexcept;

    // Degrees clockwise from straight down (0 down, 90 left, 180 up, 270 right) of a point
    // relative to the dial's centre (50, 50).
    static double angleOf (double x, double y) noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    static constexpr int maximum = 35;

private:
    void request (int newValue);

    int direction = 0, value = 0, lastValue = 0, angle = 0;
    const float range = 35.0f;
    juce::Image pictures[4];

    JUCE_DECLARE_NON_COPYABLE (BigKnob)
};

// Pitch and modulation wheels, 0-127, with optional spring-back to 63 on release. The owner
// reads the value after each change message and sends it.
class WheelCnt : public juce::Component, public juce::ChangeBroadcaster
{
public:
    WheelCnt (int initialValue, bool springBack);

    // Unscaled bounds; the wheel is placed at them times its scale.
    void setBounds (int x, int y, int w, int h);
    using juce::Component::setBounds;
    void setScale (float scale);
    void setValue (int value, bool notify);

    int getValue() const noexcept { return (int) value; }
    int getFrame() const noexcept { return frame; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    const bool springBack;

private:
    void place();

    float scale = 1.0f;
    float value = 0.0f;
    const float frameFactor = 0.26771653f;
    int frame = 0;
    const float minimum = 0.0f, maximum = 127.0f;
    juce::Rectangle<int> unscaled;
    int drawnWidth = 0, drawnHeight = 0;
    juce::Image picture;
    int pressY = 0, dragStartValue = 0;

    JUCE_DECLARE_NON_COPYABLE (WheelCnt)
};

// The note-activity meter of a mixer strip: the owner raises the level, the meter falls back
// by itself, 8 steps every 60 ms.
class Vu_Meter : public juce::Component, private juce::Timer
{
public:
    Vu_Meter();

    void setLevel (int level);
    int getLevel() const noexcept { return level; }
    bool isFalling() const noexcept { return isTimerRunning(); }

    // One step of the fall; the timer calls it every 60 ms.
    void timerCallback() override;

    void paint (juce::Graphics& g) override;

    static constexpr int tickMs = 60;

private:
    int level = 0;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (Vu_Meter)
};
