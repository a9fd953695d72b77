/*
 * Three picture-strip widgets that turn mouse input into a value, send a change message and
 * repaint from that value. BigKnob maps a drag angle or a wheel step to one of 36 positions and
 * picks one of 36 frames spread over four strips of nine. WheelCnt maps a vertical drag or a wheel
 * step to 0-127 and a frame of its strip, and places itself at its unscaled bounds times its
 * scale. Vu_Meter only rises through setLevel and falls back on its own timer.
 */
#include "widgets/KnobWheelMeter.h"
#include "look/LookResources.h"
#include <cmath>

// Frames 0-35 are split over the four images, nine per image; paint reads them as f / 9 and f % 9.
BigKnob::BigKnob()
    : pictures { lookImage (LookPicture::dialFrames1), lookImage (LookPicture::dialFrames2),
                 lookImage (LookPicture::dialFrames3), lookImage (LookPicture::dialFrames4) }
{
    setSize (120, 120);
}

double BigKnob::angleOf (double x, double y) noexcept
{
    const double dx = x - 50.0, dy = y - 50.0;
    double a;
    // Points on an axis are handled apart, because dx / dy would divide by zero there; the centre
    // itself gives 0.
    if (dx == 0.0)
        a = dy < 0.0 ? 180.0 : 0.0;
    else if (dy == 0.0)
        a = dx < 0.0 ? 90.0 : 270.0;
    else
    {
        // 57.295828 is degrees per radian. For (100, 100), dx = dy = 50 and t = 45, giving 315,
        // halfway between right (270) and down (360); (0, 100) gives 45.
        const double t = std::atan (dx / dy) * 57.295828;
        a = dy < 0.0 ? 180.0 - t : (dx < 0.0 ? -t : 360.0 - t);
    }
    return juce::jlimit (0.0, 360.0, a);
}

void BigKnob::request (int newValue)
{
    if (newValue == value)
        return;
    // lastValue always equals value at this point, so direction is the sign of the numeric change.
    direction = lastValue < newValue ? 1 : -1;
    value = lastValue = newValue;
    sendChangeMessage();
    repaint();
}

void BigKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    int next = value + (wheel.deltaY > 0.0f ? 1 : -1);
    // The wheel wraps: up from 35 gives 0, and down from 0 gives 35.
    if (next > maximum) next = 0;
    if (next < 0) next = maximum;
    request (next);
}

void BigKnob::mouseDrag (const juce::MouseEvent& e)
{
    const double a = angleOf (e.position.x, e.position.y);
    angle = (int) a;
    // 180 degrees gives 17.5, which becomes 17; only a full 360 reaches 35.
    request (juce::jmin (maximum, (int) (range / 360.0 * a)));
}

int BigKnob::getFrame() const noexcept
{
    // Amounts to value x 36 / 35 rounded down: 17 gives 17.49, so 17, and 35 gives 36, which is
    // clamped to 35.
    const int f = (int) ((360.0f - (range - (float) value) * (360.0f / range)) / 10.0f);
    return juce::jlimit (0, maximum, f);
}

void BigKnob::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xAA000000));
    g.fillEllipse (3.0f, 3.0f, 102.0f, 102.0f);
    const int f = getFrame();
    g.setColour (juce::Colours::black);
    // Frames sit 101 px apart in each image, so frame 20 is image 2 at x 202.
    g.drawImage (pictures[f / 9], 0, 0, 100, 100, 101 * (f % 9), 0, 100, 100);
}

//==============================================================================
WheelCnt::WheelCnt (int initialValue, bool spring)
    : springBack (spring), picture (lookImage (LookPicture::wheelStrip))
{
    // value starts at 0, so an initial 0 returns early, and frame 0 already matches it.
    setValue (initialValue, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void WheelCnt::place()
{
    drawnWidth = (int) (scale * (float) unscaled.getWidth());
    drawnHeight = (int) (scale * (float) unscaled.getHeight());
    // With scale 1.5, unscaled (10, 20, 40, 100) becomes (15, 30, 60, 150).
    juce::Component::setBounds ((int) (scale * (float) unscaled.getX()), (int) (scale * (float) unscaled.getY()), drawnWidth, drawnHeight);
}

void WheelCnt::setBounds (int x, int y, int w, int h)
{
    unscaled = { x, y, w, h };
    place();
}

void WheelCnt::setScale (float newScale)
{
    scale = newScale;
    place();
}

void WheelCnt::setValue (int newValue, bool notify)
{
    const float v = juce::jlimit (minimum, maximum, (float) newValue);
    if (v == value)
        return;
    value = v;
    // frameFactor is about 34 / 127: value 127 gives frame 34, and 63 gives 16.
    frame = (int) (value * frameFactor);
    if (notify)
        sendChangeMessage();
    repaint();
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        setValue ((int) value + 1, true);
    if (wheel.deltaY < 0.0f)
        setValue ((int) value - 1, true);
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    pressY = e.y;
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // Each pixel of upward drag adds one to the value at the press; setValue clamps the result to
    // 0-127.
    const int requested = dragStartValue + pressY - e.y;
    if ((float) requested != value)
        setValue (requested, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    if (springBack)
        setValue ((int) (maximum * 0.5f), true);
}

void WheelCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF0E0D0D));
    g.setColour (juce::Colours::black);
    if (drawnWidth > 0 && drawnHeight > 0)
        g.drawImage (picture, 0, 0, drawnWidth, drawnHeight, 68 * frame + 1, 0, 65, 260);
}

//==============================================================================
Vu_Meter::Vu_Meter() : picture (lookImage (LookPicture::meterStrip))
{
    setOpaque (true);
}

void Vu_Meter::setLevel (int newLevel)
{
    // A lower level is ignored, and each rise restarts the timer, so the fall begins 60 ms after
    // the last rise.
    if (newLevel < level)
        return;
    level = newLevel;
    repaint();
    startTimer (tickMs);
}

void Vu_Meter::timerCallback()
{
    level -= 8;
    // From 100 the level falls 92, 84, ..., 12, 4, and 4 becomes 0 and stops the timer after 12
    // ticks.
    if (level < 5)
        level = 0;
    repaint();
    if (level < 5)
        stopTimer();
}

void Vu_Meter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xFF5A5058));
    g.drawRoundedRectangle (0.5f, 0.5f, 4.0f, 108.0f, 2.0f, 1.0f);
    // Levels above 128 light every segment rather than asking for a negative height.
    const int unlit = juce::jlimit (0, 107, (int) (107.0 - level * 0.8359375));
    g.setColour (juce::Colours::black);
    if (unlit > 0)
    {
        // The unlit rows come from the same rows of the strip at low alpha; the lit rows below
        // them are drawn at full opacity.
        g.setOpacity (0x24 / 255.0f);
        g.drawImage (picture, 1, 1, 3, unlit, 0, 0, 3, unlit);
        g.setOpacity (1.0f);
    }
    if (unlit < 107)
        g.drawImage (picture, 1, unlit + 1, 3, 107 - unlit, 0, unlit, 3, 107 - unlit);
}
