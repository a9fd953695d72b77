#pragma once
#include "core/JuceIncludes.h"

// Synthetic mouse events for driving widgets headless: the handlers are called directly, with
// positions in the widget's own coordinates.
namespace WidgetDriver
{
inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y, juce::Point<float> downAt = { -1.0f, -1.0f },
                                 juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> down = downAt.x < 0.0f ? juce::Point<float> (x, y) : downAt;
    return juce::MouseEvent (source, { x, y }, buttons, 1.0f,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &c, &c, juce::Time(), down, juce::Time(), 1, false);
}

inline void press (juce::Component& c, float x, float y) { c.mouseDown (mouseAt (c, x, y)); }
inline void drag (juce::Component& c, float x, float y) { c.mouseDrag (mouseAt (c, x, y)); }
inline void release (juce::Component& c, float x, float y) { c.mouseUp (mouseAt (c, x, y)); }
inline void move (juce::Component& c, float x, float y) { c.mouseMove (mouseAt (c, x, y)); }
inline void enter (juce::Component& c) { c.mouseEnter (mouseAt (c, 1.0f, 1.0f)); }
inline void leave (juce::Component& c) { c.mouseExit (mouseAt (c, -1.0f, -1.0f)); }
inline void click (juce::Component& c, float x, float y) { press (c, x, y); release (c, x, y); }

inline void wheel (juce::Component& c, float deltaY)
{
    juce::MouseWheelDetails d;
    d.deltaX = 0.0f;
    d.deltaY = deltaY;
    d.isReversed = false;
    d.isSmooth = false;
    d.isInertial = false;
    c.mouseWheelMove (mouseAt (c, 1.0f, 1.0f), d);
}

// Counts the change messages of a broadcaster, delivered at once.
struct ChangeCounter : public juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    // Delivers what is pending and returns the count so far.
    int delivered()
    {
        broadcaster.dispatchPendingMessages();
        return count;
    }
    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

// Paints a component with its children into a fresh image of its size.
inline juce::Image paintToImage (juce::Component& c)
{
    juce::Image img (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (img);
    c.paintEntireComponent (g, false);
    return img;
}
} // namespace WidgetDriver
