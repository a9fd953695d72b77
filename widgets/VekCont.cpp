/*
 * Implements the directly editing parameter control. setParameter and setStyle fix the range,
 * pictures and colours, and updateGeometry turns the value into a knob frame or slider position.
 * Mouse and wheel handlers turn presses, drags and wheel steps into changeValue calls, which
 * clamp, show, post a kind-17 event and send a remote-control block; setValue only shows. Value
 * texts, the value menu, knob and cap drawing and the sending all go through the shared
 * PageServices reference. paint dispatches on the style code, and styles without a case draw
 * nothing.
 */
#include "widgets/VekCont.h"
#include "core/PageServices.h"
#include "model/RN7Class.h"
#include "look/LookResources.h"
#include "widgets/TavCont.h"
#include <cmath>

namespace
{
// Pixels of travel of the sliders: the whole range spans this many pixels.
constexpr double verticalTravel = 132.0, horizontalTravel = 109.0;

// Truncates toward zero and limits to ±1e9 before the cast, so a huge quotient cannot overflow
// int; for example 2.7 gives 2 and -2.7 gives -2.
int truncated (double v) noexcept
{
    return (int) juce::jlimit (-1.0e9, 1.0e9, std::trunc (v));
}

// Stretches the whole picture into the rectangle; an invalid picture or an empty rectangle draws
// nothing.
void drawWhole (juce::Graphics& g, const juce::Image& img, int x, int y, int w, int h)
{
    if (img.isValid() && w > 0 && h > 0)
        g.drawImage (img, x, y, w, h, 0, 0, img.getWidth(), img.getHeight());
}
} // namespace

// The PageServices object is held by reference, so it must outlive the control.
VekCont::VekCont (PageServices& midiState) : state (midiState)
{
}

VekCont::~VekCont() = default;

// The previous value is dropped for the minimum and the geometry recomputed, with no repaint,
// event or send.
void VekCont::setParameter (int id, const juce::String& labelText, int lo, int hi, ValueTextCode code)
{
    controlId = id;
    label = labelText;
    minimum = lo;
    maximum = hi;
    valueTextCode = code;
    value = minimum;
    updateGeometry();
}

void VekCont::setStyle (int x, int y, int w, int h, int styleCode)
{
    style = styleCode;
    applyStyleColours (0);
    // A small range such as 0-7 needs 15 pixels of drag per step; otherwise the owner-written
    // dragPixelsPerStep stays as it is.
    if (maximum < 15)
        dragPixelsPerStep = 15.0f;
    // Half of this offset shifts the pointer in mouseDrag: 7 pixels for vertical sliders and 20
    // (41 / 2 in integers) for horizontal ones.
    travelOffset = style == verticalSlider ? 14 : style == horizontalSlider ? 41 : 0;
    // A horizontal track starts 150 pixels from the right edge; for example, width 250 puts it at
    // x 100, and paint shows the value text left of it.
    trackX = style == horizontalSlider ? w - 150 : 0;
    loadPictures();
    setBounds (x, y, w, h);
    updateGeometry();
}

void VekCont::loadPictures()
{
    // Clearing first means no picture of a previous style survives a style without a case. This
    // call also overwrites a program-box picture set by applyStyleColours (1).
    pictureA = pictureB = pictureC = {};
    // Assigns in A, B, C order, which paintValueBox passes to the box picture as body, end and
    // inset.
    const auto set = [this] (LookPicture a, LookPicture b, LookPicture c)
    {
        pictureA = lookImage (a);
        pictureB = lookImage (b);
        pictureC = lookImage (c);
    };
    switch (style)
    {
        case valueBox:
        case steppingValueBox: set (LookPicture::valueBoxBody, LookPicture::valueBoxEnd, LookPicture::valueBoxInset); break;
        case dragBox:          set (LookPicture::slimBoxBody, LookPicture::slimBoxEnd, LookPicture::valueBoxInset); break;
        case commandBox:       set (LookPicture::commandFill, LookPicture::commandLeft, LookPicture::commandRight); break;
        case ledSwitch:
        case centredLedSwitch:
            pictureA = lookImage (LookPicture::ledOff);
            pictureB = lookImage (LookPicture::ledOn);
            break;
        case horizontalSlider:
            pictureA = lookImage (LookPicture::horizontalTrack);
            pictureB = lookImage (LookPicture::horizontalCap);
            break;
        case abButton:
        case prePostButton:
            // Light captions, so the dark caps (the generic control's grey captions sit on the light ones).
            pictureA = lookImage (LookPicture::smallButtonDarkIdle);
            pictureB = lookImage (LookPicture::smallButtonDarkPressed);
            break;
        case pictureBox:
            pictureA = lookImage (LookPicture::pictureBox);
            break;
        default:
            break;
    }
}

void VekCont::applyStyleColours (int mode)
{
    // Mode 1 returns early, so label colour and justification keep their previous settings.
    if (mode == 1)
    {
        pictureA = lookImage (LookPicture::programBox);
        valueColour = juce::Colour (0xFFFFFFFF);
        valueJustification = juce::Justification::centred;
        valueFontStyle = 1;
        return;
    }
    labelColour = juce::Colour (0xDDFFFFFF);
    valueColour = juce::Colour (0xFFFFFFFF);
    switch (style)
    {
        case valueBox:
        case pictureBox:
        case commandBox:       valueColour = juce::Colour (0xFFFCFCFC); break;
        case steppingValueBox: valueColour = juce::Colour (0xFFDADADA); break;
        // A drag box with a range below 4 steps on a click instead of dragging, and gets the
        // lighter text; range() reads the current limits, so setParameter must come first.
        case dragBox:          valueColour = juce::Colour (range() < 4 ? 0xFFEEEEEE : 0xFFDADADA); break;
        default:               break;
    }
    labelJustification = style == ledSwitch ? juce::Justification::centredLeft : juce::Justification::centred;
}

void VekCont::updateGeometry()
{
    // Only knobs and the two sliders have geometry. The range is taken in double so a span near
    // the int limits cannot overflow.
    const double r = (double) maximum - (double) minimum;
    if (style == knob)
        knobFrame = TavCont::knobFrameFor (value, minimum, maximum);
    else if (style == verticalSlider)
        sliderPosition = r > 0.0 ? truncated (((double) maximum - value) * verticalTravel / r + 1.0) : 1;
    else if (style == horizontalSlider)
        sliderPosition = r > 0.0 ? truncated (((double) value - minimum) * horizontalTravel / r + 10.0) : 10;
}

void VekCont::setValue (int newValue)
{
    // The upper bound is at least the minimum, so an inverted range clamps to the minimum instead
    // of passing jlimit a reversed pair.
    const int clamped = juce::jlimit (minimum, juce::jmax (minimum, maximum), newValue);
    if (clamped == value)
        return;
    value = clamped;
    updateGeometry();
    repaint();
}

void VekCont::loadFromMulti (int index)
{
    // Uses the control's current type and controlId; the value is only shown, not posted or sent.
    setValue (state.editedMulti().getParameter (type, index, controlId));
}

void VekCont::changeValue (int newValue)
{
    // A request that clamps to the shown value does nothing. For example, a wheel step down from a
    // minimum of 0 asks for -1, clamps to 0 and returns; this is also why a fixed control never
    // posts or sends.
    const int clamped = juce::jlimit (minimum, juce::jmax (minimum, maximum), newValue);
    if (clamped == value)
        return;
    // The value is stored before posting and sending, so both carry the new value.
    setValue (clamped);
    postValueEvent();
    sendValue();
}

void VekCont::postValueEvent()
{
    appendEvent (ControlEvent::compose (kindValueChanged, controlId, type, channel, value));
}

void VekCont::postCommandEvent (int kind, int id, int eventChannel)
{
    // These kinds carry the channel alone where other words carry type and channel.
    appendEvent (ControlEvent::fromTerms (kind, id, eventChannel, 0));
}

void VekCont::sendValue()
{
    // Channel, addresses B to E and the shown value go out together in the block.
    if (addressA != 0)
        state.sendRemoteControlBlock (addressA, channel, addressB, addressC, addressD, addressE, value);
}

juce::String VekCont::getValueText() const
{
    // The text is looked up on each call, so it follows the value at paint time.
    return state.getValueText (valueTextCode, value);
}

void VekCont::openValueMenu()
{
    // The answer may come after the page that owns the control has closed.
    const juce::Component::SafePointer<VekCont> self (this);
    state.showValueMenu (valueTextCode, minimum, maximum, [self] (int chosen)
    {
        // A dismissed menu leaves the value alone; a choice is clamped by setValue.
        if (self == nullptr || chosen == kValueMenuDismissed)
            return;
        self->setValue (chosen);
        self->postValueEvent();
    });
}

void VekCont::stepToNextValue()
{
    // Wraps from the maximum to the minimum, so a 0-1 control toggles. The repaint happens even
    // when the value does not change, for example on a fixed control.
    changeValue (value == maximum ? minimum : value + 1);
    repaint();
}

//==============================================================================
void VekCont::mouseDown (const juce::MouseEvent& e)
{
    pressX = e.x;
    pressY = e.y;
    if (disabled)
    {
        // The owner hears of the press and decides what a disabled control does.
        sendChangeMessage();
        return;
    }
    // Click styles only arm here and act on release in mouseUp. Drag styles record dragStartValue
    // and set dragging, which mouseDrag requires.
    switch (style)
    {
        case valueBox:
            // While a label is shown, a press in its top 12 pixels does not arm.
            armed = ! inLabelArea (e.y, 12);
            break;
        case ledSwitch:
            armed = e.x < 25;
            break;
        case knob:
        case wheelOnly:
            dragStartValue = value;
            dragging = true;
            break;
        case verticalSlider:
            // Only presses within the track band, y 13 to 169, start a drag.
            if (e.y >= 13 && e.y <= 169)
            {
                dragStartValue = value;
                dragging = true;
            }
            break;
        case steppingValueBox:
            armed = e.y > 10;
            break;
        case horizontalSlider:
            if (! inLabelArea (e.y, 10) && e.x >= trackX)
            {
                pressX = e.x - trackX;
                dragStartValue = value;
                dragging = true;
            }
            break;
        case dragBox:
            if (inLabelArea (e.y, 12))
                break;
            // Small ranges step at once on the press; larger ones drag.
            if (range() < 4)
                stepToNextValue();
            else
            {
                dragStartValue = value;
                dragging = true;
            }
            break;
        case pictureToggle:
        case steppingButton:
        case abButton:
        case prePostButton:
        case commandBox:
            armed = true;
            break;
        case pictureBox:
            armed = ! inLabelArea (e.y, 12);
            if (e.y > 10)
                repaint();
            break;
        case centredLedSwitch:
        {
            const int left = (getWidth() - 20) / 2;
            // Arms only inside the centred 20-pixel LED band; for example, width 60 gives left 20
            // and accepts x 21 to 39.
            armed = e.x > left && e.x < left + 20;
            break;
        }
        default:
            break;
    }
    // Repaints so the pressed look shows.
    if (armed)
        repaint();
}

void VekCont::mouseDrag (const juce::MouseEvent& e)
{
    if (disabled || ! dragging)
        return;
    switch (style)
    {
        case knob:
        case dragBox:
        {
            // Guards against an owner-written step of zero or less.
            const double step = dragPixelsPerStep > 0.0f ? (double) dragPixelsPerStep : 1.0;
            const int dx = e.x - pressX, dy = e.y - pressY;
            // A drag right or up raises the value; with a step of 15, dx 31 and dy -16 give 2 -
            // (-1) = +3 from the start value.
            changeValue (dragStartValue + truncated (dx / step) - truncated (dy / step));
            break;
        }
        case verticalSlider:
            // The value comes from the absolute pointer position, not the start value: for 0-127
            // at y 86, (66 - 7) × 127 / 132 = 56.8 truncates to 56, giving 71.
            changeValue (maximum - truncated (((double) (e.y - 20) - travelOffset / 2) * range() / verticalTravel));
            break;
        case horizontalSlider:
            // Absolute position along the track: with trackX 100 and x 150 on 0-127, (150 - 20 -
            // 100) × 127 / 109 = 34.9 truncates to 34.
            changeValue (truncated (((double) e.x - travelOffset / 2 - trackX) * range() / horizontalTravel + minimum));
            break;
        default:
            break;
    }
}

void VekCont::mouseUp (const juce::MouseEvent& e)
{
    if (disabled)
        return;
    const bool wasArmed = armed;
    // Both flags clear before acting, so the end of a drag does nothing more, and only an armed
    // press acts.
    armed = false;
    dragging = false;
    if (! wasArmed)
        return;
    switch (style)
    {
        case valueBox:
            if (range() < 4)
                stepToNextValue();
            else if (! inLabelArea (e.y, 14))
                openValueMenu();
            break;
        case ledSwitch:
        case centredLedSwitch:
        case steppingValueBox:
        case pictureToggle:
        case steppingButton:
        case abButton:
        case prePostButton:
            stepToNextValue();
            break;
        case pictureBox:
            if (! inLabelArea (e.y, 14))
                postCommandEvent (kindPictureBoxClicked, controlId, channel);
            break;
        case commandBox:
            if (range() < 4)
                stepToNextValue();
            else
                postCommandEvent (kindCommand, controlId, channel);
            break;
        default:
            break;
    }
    // Clears the pressed look.
    repaint();
}

void VekCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves at most one step, whatever its size, for every style; changeValue
    // clamps it.
    if (wheel.deltaY > 0.0f)
        changeValue (value + 1);
    if (wheel.deltaY < 0.0f)
        changeValue (value - 1);
}

//==============================================================================
void VekCont::drawValueText (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setColour (valueColour);
    g.setFont (lookFont ("Arial", valueFontHeight, valueFontStyle == 1 ? juce::Font::bold : juce::Font::plain));
    // Text too wide for the area is shortened with an ellipsis.
    g.drawText (getValueText(), area, juce::Justification (valueJustification), true);
}

void VekCont::drawLabel (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (hideLabel || label.isEmpty())
        return;
    g.setColour (labelColour);
    g.setFont (lookFont ("Arial", labelFontHeight));
    g.drawText (label, area, juce::Justification (labelJustification), true);
}

void VekCont::paintValueBox (juce::Graphics& g, int boxHeight, int textDrop)
{
    // With a label shown, the box starts below a 16-pixel label strip; the end cap is 14 wide, and
    // the text drops textDrop pixels into the box.
    const int w = getWidth(), top = hideLabel ? 0 : 16;
    drawLabel (g, { 0, 0, w, 14 });
    // Opaque black makes the pictures draw at full opacity.
    g.setColour (juce::Colours::black);
    boxPicture.draw (g, pictureA, pictureB, pictureC, 0, top, w, boxHeight, 14);
    drawValueText (g, { 0, top + textDrop, w, (int) valueFontHeight });
}

void VekCont::paintLed (juce::Graphics& g, int x, int y) const
{
    const bool on = value != 0;
    // Any nonzero value lights the LED. The picture draws at the colour's alpha, so an off LED is
    // fainter than an on one.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (on ? 0xE6 : 0x66)));
    drawWhole (g, on ? pictureB : pictureA, x, y, 24, 16);
}

void VekCont::paint (juce::Graphics& g)
{
    // The transform scales everything below, while w and h remain the component's unscaled size.
    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale));
    const int w = getWidth(), h = getHeight();
    switch (style)
    {
        case valueBox:
        case steppingValueBox:
            paintValueBox (g, 22, 4);
            break;
        case dragBox:
            paintValueBox (g, 18, 1);
            break;
        case ledSwitch:
            paintLed (g, 0, (h - 16) / 2);
            drawLabel (g, { 30, 0, juce::jmax (0, w - 30), h });
            break;
        case centredLedSwitch:
            paintLed (g, (w - 24) / 2, hideLabel ? (h - 16) / 2 : 16);
            drawLabel (g, { 0, 0, w, 14 });
            break;
        case knob:
            drawLabel (g, { 0, 0, w, 14 });
            // Centres a 54-pixel knob using the frame updateGeometry computed.
            state.resources().drawKnob (g, (w - 54) / 2, 30, knobFrame, 1.0f);
            drawValueText (g, { 0, 65, w, (int) valueFontHeight });
            break;
        case verticalSlider:
        {
            const int left = (w - 36) / 2;
            g.setColour (juce::Colour (0xFF999999));
            // Long ticks at the top, middle and bottom, and short ticks between them.
            for (int y : { 8, 74, 140 })
                g.fillRect ((float) (left + 36), (float) (y + 16), 10.0f, 2.0f);
            for (int y : { 24, 40, 56, 90, 106, 122 })
                g.fillRect ((float) (left + 36), (float) (y + 16), 6.5f, 1.0f);
            const juce::Rectangle<float> track ((float) (left + 16), 20.0f, 4.0f, 140.0f);
            g.setColour (juce::Colours::black);
            g.fillRoundedRectangle (track, 3.0f);
            g.setColour (juce::Colour (0xFF434242));
            g.drawRoundedRectangle (track, 3.0f, 1.0f);
            // While dragging, the cap shifts one pixel right; its y follows sliderPosition (1-133)
            // plus 18.
            state.resources().drawSliderCap (g, left + (dragging ? 1 : 0), sliderPosition + 18, dragging, 1.0f, 0);
            drawLabel (g, { 0, 0, w, 14 });
            drawValueText (g, { 0, 170, w, (int) valueFontHeight });
            break;
        }
        case horizontalSlider:
            drawLabel (g, { 0, 0, w, 14 });
            g.setColour (juce::Colours::black);
            drawWhole (g, pictureA, trackX, 16, 154, 18);
            // While dragging, the cap drops one pixel.
            drawWhole (g, pictureB, sliderPosition + trackX, 16 + (dragging ? 1 : 0), 28, 13);
            g.setColour (valueColour);
            g.setFont (lookFont ("Arial", 12.0f));
            // The value text fills the area left of the track, trackX wide.
            g.drawText (getValueText(), 0, 18, juce::jmax (0, trackX), 12, juce::Justification::centred, true);
            break;
        case abButton:
        case prePostButton:
        {
            const int x = (w - 34) / 2, y = (h - 11) / 2;
            // Value 0 reads A or PRE, and any other value B or POST.
            const auto caption = style == abButton ? (value == 0 ? "A" : "B") : (value == 0 ? "PRE" : "POST");
            g.setColour (juce::Colours::black);
            drawWhole (g, armed ? pictureB : pictureA, x, y, 34, 11);
            g.setColour (juce::Colour (armed ? 0xFFC5C5C5 : 0xFFEBEBEB));
            g.setFont (lookFont ("Arial", 10.0f));
            // The caption moves one pixel down and right while armed, matching the pressed
            // picture.
            g.drawText (caption, x + (armed ? 1 : 0), y + (armed ? 1 : 0), 34, 11, juce::Justification::centred, false);
            break;
        }
        case pictureBox:
        {
            const int top = hideLabel ? 0 : 16;
            drawLabel (g, { 0, 0, w, 14 });
            g.setColour (juce::Colours::black);
            // The picture keeps its own height and is stretched to the control's width.
            drawWhole (g, pictureA, 0, top, w, pictureA.getHeight());
            drawValueText (g, { 0, top + 5, w, (int) valueFontHeight });
            break;
        }
        case commandBox:
        {
            const int top = hideLabel ? 0 : 16;
            drawLabel (g, { 0, 0, w, 14 });
            g.setColour (juce::Colours::black);
            drawWhole (g, pictureA, 0, top, w, 24);
            // Both 10-pixel end caps are drawn over the ends of the fill.
            drawWhole (g, pictureB, 0, top, 10, 24);
            drawWhole (g, pictureC, w - 10, top, 10, 24);
            drawValueText (g, { 0, top + 4, w, (int) valueFontHeight });
            break;
        }
        default:
            break;
    }
}
