#pragma once
#include "model/ValueTexts.h"
#include "widgets/ControlEvent.h"
#include "widgets/ValueBoxPicture.h"

class PageServices;

// The parameter control of the panels that edit instrument data directly (the zone editor's
// rows, the parameter-table view). Unlike TavCont it changes the value it shows, reports each
// change as a kind-17 event on its event list and sends the value to the instrument itself
// as a remote-control block. A control whose minimum equals its maximum is fixed: it shows
// its one value and never changes or sends it.
class VekCont : public juce::Component, public ControlEventBroadcaster
{
public:
    enum Style
    {
        valueBox = 0,
        ledSwitch = 1,
        knob = 3,
        verticalSlider = 4,
        steppingValueBox = 8,
        wheelOnly = 9,
        pictureToggle = 13,
        horizontalSlider = 40,
        dragBox = 50,
        abButton = 51,
        prePostButton = 52,
        pictureBox = 54,
        commandBox = 55,
        centredLedSwitch = 101,
        steppingButton = 203
    };

    enum Kind
    {
        kindValueChanged = 17,
        kindPictureBoxClicked = 18,
        kindCommand = 19
    };

    explicit VekCont (PageServices& state);
    ~VekCont() override;

    // The value becomes the minimum. Call before setStyle: the drag step and some colours
    // depend on the range.
    void setParameter (int id, const juce::String& label, int minimum, int maximum, ValueTextCode valueTextCode);
    void setStyle (int x, int y, int w, int h, int style);
    // 1: the program box look; anything else: the style's colours.
    void applyStyleColours (int mode);
    // Clamps and shows; posts and sends nothing.
    void setValue (int value);
    // The edited multi's value of this control in zone 'index'.
    void loadFromMulti (int index);
    // Shows, posts and sends a value that differs from the shown one.
    void changeValue (int value);

    void postValueEvent();
    void postCommandEvent (int kind, int id, int channel);
    // The shown value as a remote-control block; nothing while address a is 0.
    void sendValue();

    int getValue() const noexcept { return value; }
    int getMinimum() const noexcept { return minimum; }
    int getMaximum() const noexcept { return maximum; }
    int getStyle() const noexcept { return style; }
    int getKnobFrame() const noexcept { return knobFrame; }
    int getSliderPosition() const noexcept { return sliderPosition; }
    bool isFixed() const noexcept { return minimum >= maximum; }
    bool isArmed() const noexcept { return armed; }
    juce::String getValueText() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Settings owners write directly.
    float dragPixelsPerStep = 1.0f;
    int addressA = 0, addressB = 0, addressC = 0, addressD = 0, addressE = 0;   // controllers 110-114; a = 0: unbound
    int type = 0, channel = 0;
    bool hideLabel = true;
    bool disabled = false;
    float scale = 1.0f;
    juce::Colour labelColour { 0xDDFFFFFF }, valueColour { 0xFFFFFFFF };
    float labelFontHeight = 13.0f, valueFontHeight = 13.0f;
    int valueFontStyle = 0;   // 1: bold
    int labelJustification = juce::Justification::centred, valueJustification = juce::Justification::centred;
    juce::Image pictureA, pictureB, pictureC;

private:
    // The value menu of the range; a choice is shown and posted (not sent) when it comes.
    void openValueMenu();
    void stepToNextValue();
    void updateGeometry();
    void loadPictures();
    bool inLabelArea (int y, int limit) const noexcept { return ! hideLabel && y < limit; }
    juce::int64 range() const noexcept { return (juce::int64) maximum - minimum; }
    void paintValueBox (juce::Graphics& g, int boxHeight, int textDrop);
    void paintLed (juce::Graphics& g, int x, int y) const;
    void drawValueText (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawLabel (juce::Graphics& g, juce::Rectangle<int> area) const;

    PageServices& state;
    ValueBoxPicture boxPicture;
    int controlId = 0;
    int value = 0, minimum = 0, maximum = 0;
    int style = -1;
    juce::String label;
    ValueTextCode valueTextCode = 0;
    int dragStartValue = 0;
    int trackX = 0;
    bool dragging = false, armed = false;
    int knobFrame = 0;
    int pressX = 0, pressY = 0;
    int sliderPosition = 0;
    int travelOffset = 0;

    JUCE_DECLARE_NON_COPYABLE (VekCont)
};
