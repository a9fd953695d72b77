#pragma once
#include "widgets/ControlEvent.h"
#include "widgets/ValueBoxPicture.h"

class PageServices;
class TavResor;

// The generic parameter control behind the knobs, sliders, value boxes, LEDs, toggles and
// small icons of the pages. One style code, fixed at setup, chooses behaviour and look.
//
// The control never changes the value it shows: a press, drag or wheel step asks the
// listeners for a value, and the owner sets the shown value back with setValueAndText once
// it has applied the change. A control whose minimum equals its maximum is fixed: it shows
// its one value and asks for no value (a push value box still reports its press).
class TavCont : public juce::Component
{
public:
    enum Style
    {
        pushValueBox = 0,
        ledSwitch = 1,
        knob = 3,
        verticalSlider = 4,
        toggleOnPress = 5,
        steppingValueBox = 8,
        wheelOnly = 9,
        trackSlider = 10,
        pictureToggle = 13,
        barSlider = 77,
        centredLedSwitch = 101,
        fourPictureIcon = 200,
        threePictureIcon = 201,
        pictureValueBox = 202,
        steppingButton = 203
    };

    // Event kinds the control posts.
    enum Kind
    {
        kindRequest = 1,
        kindEntered = 2,
        kindLeft = 3,
        kindPushed = 4,
        kindToggled = 6,
        kindNextChoice = 7
    };

    // The look comes from the plug-in's shared resources; a control without them draws its
    // texts and pictures but no knob or slider cap.
    explicit TavCont (PageServices* services);
    // For owners that hold the look resources themselves.
    explicit TavCont (const TavResor& look);
    ~TavCont() override;

    void setup (int parameter, const juce::String& label, int x, int y, int w, int h, int minimum, int maximum, int style);
    void setAddress (int parameter, int type, int channel);
    // Clamps into the range and shows value and text; posts nothing.
    void setValueAndText (int value, const juce::String& text);
    // 80 dims the label; anything else sets the style's colours.
    void setColours (int mode);
    // Copies the part of the panel picture that lies under the control, drawn first on
    // every paint; the control becomes opaque.
    void takeBackground (const juce::Image& panel);

    void addListener (TavContListener* listener) { listeners.add (listener); }
    void removeListener (TavContListener* listener) { listeners.remove (listener); }
    void postEvent (int kind, int value);

    int getValue() const noexcept { return value; }
    int getRequestedValue() const noexcept { return requestedValue; }
    int getMinimum() const noexcept { return minimum; }
    int getMaximum() const noexcept { return maximum; }
    int getStyle() const noexcept { return style; }
    int getKnobFrame() const noexcept { return knobFrame; }
    int getSliderPosition() const noexcept { return sliderPosition; }
    bool isFixed() const noexcept { return minimum >= maximum; }
    bool isArmed() const noexcept { return armed; }
    bool isDragging() const noexcept { return dragging; }
    const juce::String& getValueText() const noexcept { return valueText; }

    // Where the bar of a bar slider is drawn, moved up from its rest position.
    static float barOffset (int value, int minimum, int maximum) noexcept;
    // The knob filmstrip frame (0-63) of a value; frame 0 for an empty range.
    static int knobFrameFor (int value, int minimum, int maximum) noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Settings owners write directly.
    bool hoverReporting = false;
    juce::StringArray valueCaptions;   // one per value, for the stepping button
    juce::String secondCaption;        // drawn on the picture toggle
    int sliderCapKind = 0;
    juce::Image imageA, imageB, imageC, imageD;   // A: the track or bar picture of styles 10 and 77
    juce::Colour labelColour { 0xDDFFFFFF }, valueColour { 0xFFFFFFFF };
    float scale = 1.0f;

private:
    void request (int candidate);
    void toggle();
    void nextChoice();
    int nextValue() const noexcept;
    void updateGeometry();
    int sliderCandidate (int y) const noexcept;
    void paintValueBox (juce::Graphics& g);
    void paintVerticalSlider (juce::Graphics& g) const;
    void paintTrackSlider (juce::Graphics& g) const;
    void paintPictureToggle (juce::Graphics& g) const;
    void paintBarSlider (juce::Graphics& g) const;
    void paintLed (juce::Graphics& g, int x, int y, int w) const;
    void drawText (juce::Graphics& g, const juce::String& text, float height, juce::Colour colour,
                   juce::Rectangle<int> area, juce::Justification j = juce::Justification::centred) const;

    const TavResor* look = nullptr;
    WidgetListenerList<TavContListener> listeners;
    juce::Image background;
    ValueBoxPicture boxPicture;
    int parameter = 0, type = 0, channel = 0;
    int value = -9, requestedValue = 0;
    int minimum = 0, maximum = 0;
    int style = -1;
    juce::String label, valueText;
    bool labelled = false;
    int sliderX = 3;
    bool hasBackground = false;
    int dragStartValue = 0;
    int pressX = 0, pressY = 0;
    bool dragging = false, armed = false;
    int knobFrame = 0;
    int sliderPosition = 0;
    float units = 0.0f;
    int travelOffset = 0;
    const float dragPixelsPerStep = 1.0f;   // pixels per step of knobs with a maximum of 15 or more

    JUCE_DECLARE_NON_COPYABLE (TavCont)
};
