/*
 * A control component chosen by a style code in setup: a knob, sliders, switches, value boxes or
 * picture icons. It sends its input to listeners as composed events instead of changing its own
 * value. setup stores the range, loads the style's pictures and computes the geometry; the owner
 * then sets the shown value with setValueAndText, which recomputes the knob frame or slider
 * position before repainting. Mouse and wheel handlers turn input into request, toggle or
 * nextChoice, each of which posts an event carrying the address and the wanted value; armed and
 * dragging tie a press to its drag or release. paint draws the panel copy from takeBackground, if
 * any, and then the style's look, scaled by scale.
 */
#include "widgets/TavCont.h"
#include "core/PageServices.h"
#include "look/LookResources.h"
#include <cmath>

namespace
{
// Pixels of travel of the sliders: the whole range spans this many pixels.
constexpr double sliderTravel = 133.0, trackSliderTravel = 137.0, barTravel = 109.0;

// The bar slider's offsets for a range of 0..8, one per value.
constexpr float eightStepBarOffsets[] = { 3, 14, 25, 36, 46, 55, 67, 78, 91 };

// Truncation toward zero that stays defined for any double.
int truncated (double v) noexcept
{
    // Clamping before the cast keeps huge values from overflowing int: 3e12 becomes 1000000000.
    return (int) juce::jlimit (-1.0e9, 1.0e9, std::trunc (v));
}

void drawWhole (juce::Graphics& g, const juce::Image& img, int x, int y, int w, int h)
{
    // The whole image is stretched into the box; an invalid image or an empty box draws nothing.
    if (img.isValid() && w > 0 && h > 0)
        g.drawImage (img, x, y, w, h, 0, 0, img.getWidth(), img.getHeight());
}

void drawWithAlpha (juce::Graphics& g, const juce::Image& img, int x, int y, int w, int h, juce::uint8 alpha)
{
    // The colour's alpha sets the opacity the image is drawn with; resetting to opaque black
    // afterwards keeps later drawing unfaded.
    g.setColour (juce::Colours::black.withAlpha (alpha));
    drawWhole (g, img, x, y, w, h);
    g.setColour (juce::Colours::black);
}
} // namespace

// Without services, look stays null, and paint then skips the knob and slider cap that look draws.
TavCont::TavCont (PageServices* services)
    : look (services != nullptr ? &services->resources() : nullptr)
{
}

TavCont::TavCont (const TavResor& lookResources) : look (&lookResources)
{
}

TavCont::~TavCont() = default;

int TavCont::knobFrameFor (int v, int lo, int hi) noexcept
{
    const double range = (double) hi - (double) lo;
    // A range of zero or less gives frame 0.
    if (range <= 0.0)
        return 0;
    // Maps lo..hi onto frames 0..63 linearly: for 0..127 and v 64, (290 - 63 x 290 / 127) / 4.6 is
    // about 31.8, giving frame 32; v at hi gives 63.04, clamped to 63.
    const double frame = (290.0 - (range - ((double) v - (double) lo)) * (290.0 / range)) / 4.6;
    // Rounds halves to even, as the look's frame table was made.
    return (int) std::nearbyint (juce::jlimit (0.0, 63.0, frame));
}

float TavCont::barOffset (int v, int lo, int hi) noexcept
{
    // The 0..8 range uses the table; a v outside it is clamped to the first or last entry.
    if (lo == 0 && hi == 8)
        return eightStepBarOffsets[juce::jlimit (0, 8, v)];
    // An empty or inverted range gives 3, the offset of the lowest value; otherwise, for 0..127
    // and v 64, 3 + 91.44 x 64 / 127 gives about 49.1.
    if (hi <= lo)
        return 3.0f;
    // 91.44 pixels over the whole range: value x 0.72 + 3 for a range of 0..127.
    return (float) (3.0 + 91.44 * ((double) juce::jlimit (lo, hi, v) - lo) / ((double) hi - lo));
}

void TavCont::setup (int parameterNumber, const juce::String& labelText, int x, int y, int w, int h, int lo, int hi, int styleCode)
{
    // setup resets everything the style depends on, images and geometry included.
    parameter = parameterNumber;
    label = labelText;
    minimum = lo;
    maximum = hi;
    // One below the range, so that the first real value always counts as a change; a fixed
    // control has its one value from the start.
    value = isFixed() ? minimum : minimum - 1;
    sliderX = 0;
    // labelled moves the knob, slider ticks, track and value text down to leave room for the
    // label.
    labelled = label.isNotEmpty();
    style = styleCode;
    // setColours reads style, so it must follow the assignment above.
    setColours (0);
    setBounds (x, y, w, h);

    // Clearing first means a style that loads fewer pictures leaves the rest invalid, and
    // drawWhole then draws nothing for them.
    imageA = imageB = imageC = imageD = {};
    travelOffset = 0;
    switch (style)
    {
        case pushValueBox:
        case steppingValueBox:
            imageA = lookImage (LookPicture::valueBoxBody);
            imageB = lookImage (LookPicture::valueBoxEnd);
            imageC = lookImage (LookPicture::valueBoxInset);
            break;
        case ledSwitch:
        case centredLedSwitch:
            imageA = lookImage (LookPicture::ledOff);
            imageB = lookImage (LookPicture::ledOn);
            break;
        case verticalSlider:
            // travelOffset is the space above the slider travel; sliderCandidate subtracts half of
            // it from the pointer.
            travelOffset = 13;
            break;
        case trackSlider:
            travelOffset = 13;
            imageB = lookImage (LookPicture::faderCap);
            break;
        case pictureToggle:
            imageA = lookImage (LookPicture::switchOff);
            imageB = lookImage (LookPicture::switchOn);
            break;
        case barSlider:
            travelOffset = 41;
            break;
        case fourPictureIcon:
            imageA = lookImage (LookPicture::linkIconOff);
            imageB = lookImage (LookPicture::linkIconOn);
            imageC = lookImage (LookPicture::linkIconOffPressed);
            imageD = lookImage (LookPicture::linkIconOnPressed);
            break;
        case threePictureIcon:
            imageA = lookImage (LookPicture::muteIconOff);
            imageB = lookImage (LookPicture::muteIconOn);
            imageC = lookImage (LookPicture::muteIconPressed);
            break;
        case pictureValueBox:
            imageA = lookImage (LookPicture::valuePlate);
            break;
        case steppingButton:
            imageA = lookImage (LookPicture::smallButtonIdle);
            imageB = lookImage (LookPicture::smallButtonPressed);
            break;
        default:
            break;
    }
    // Value per pixel of the sliders (the knob keeps the range), in floating point: small
    // ranges need fractions.
    const double range = (double) maximum - (double) minimum;
    // For example, 0..127 on a vertical slider gives 127 / 133, about 0.95 per pixel; styles
    // without travel get 0.
    units = style == knob ? (float) range
          : style == verticalSlider ? (float) (range / sliderTravel)
          : style == trackSlider ? (float) (range / trackSliderTravel)
          : style == barSlider ? (float) (range / barTravel)
          : 0.0f;
    knobFrame = 0;
    updateGeometry();
}

void TavCont::setAddress (int parameterNumber, int typeCode, int channelNumber)
{
    parameter = parameterNumber;
    type = typeCode;
    channel = channelNumber;
}

void TavCont::updateGeometry()
{
    const double range = (double) maximum - (double) minimum;
    // Clamping here makes the below-range start value draw as the minimum.
    const int shown = juce::jlimit (minimum, maximum, value);
    if (style == knob)
        knobFrame = knobFrameFor (shown, minimum, maximum);
    else if (style == verticalSlider || style == trackSlider)
    {
        // For a vertical slider over 0..127, value 64 gives (127 - 64) x 133 / 127 + 1, truncated
        // to 66; the maximum rests at 1 and the minimum at 134.
        const double travel = style == verticalSlider ? sliderTravel : trackSliderTravel;
        // (maximum - value) / units + 1, with units = range / travel; a fixed slider rests at the top.
        sliderPosition = range > 0.0 ? truncated (((double) maximum - shown) * travel / range + 1.0) : 1;
    }
}

void TavCont::setValueAndText (int newValue, const juce::String& text)
{
    // The upper bound is never below minimum, so jlimit keeps its order even for an inverted
    // range; the value changes here without posting an event.
    value = juce::jlimit (minimum, juce::jmax (minimum, maximum), newValue);
    updateGeometry();
    // The owner supplies the text; the value is not formatted here.
    valueText = text;
    repaint();
}

void TavCont::setColours (int mode)
{
    // Mode 80 only dims the label and keeps the current value colour.
    if (mode == 80)
    {
        labelColour = juce::Colour (0xAACACACA);
        return;
    }
    labelColour = juce::Colour (0xDDFFFFFF);
    switch (style)
    {
        case pushValueBox:     valueColour = juce::Colour (0xFFFCFCFC); break;
        case steppingValueBox: valueColour = juce::Colour (0xFFDADADA); break;
        case steppingButton:
            labelColour = juce::Colour (0xFF555555);
            valueColour = juce::Colour (0xFF6E6E6E);
            break;
        default:               valueColour = juce::Colour (0xFFFFFFFF); break;
    }
}

void TavCont::takeBackground (const juce::Image& panel)
{
    // The size must already be set, by setup; a zero-sized control keeps painting without a
    // background.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    hasBackground = true;
    setOpaque (true);
    // Opaque, so that every paint copies it instead of blending it: a page of fifty controls
    // repaints at the cost of one picture.
    background = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
    // Without a valid panel, the background stays the cleared image.
    if (! panel.isValid())
        return;
    juce::Graphics g (background);
    // Drawing at minus this control's position copies the part of the panel under it, so panel
    // must be in the parent's coordinates.
    g.drawImageAt (panel, -getX(), -getY());
}

void TavCont::postEvent (int kind, int eventValue)
{
    // The event carries the address set by setup and setAddress, and the value asked for.
    const auto event = ControlEvent::compose (kind, parameter, type, channel, eventValue);
    listeners.call ([this, event] (TavContListener& l) { l.tavContChanged (this, event); });
}

//==============================================================================
void TavCont::request (int candidate)
{
    // Fixed controls ignore every request.
    if (isFixed())
        return;
    // The request only asks: value stays as it is until the owner calls setValueAndText, so a knob
    // drag keeps measuring from dragStartValue.
    requestedValue = juce::jlimit (minimum, maximum, candidate);
    // A request equal to the shown value posts nothing, so a drag that stays on one step sends one
    // event.
    if (requestedValue != value)
        postEvent (kindRequest, requestedValue);
}

void TavCont::toggle()
{
    if (isFixed())
        return;
    // A picture toggle swaps between minimum and maximum; other styles treat any non-zero value as
    // on, so 5 asks for 0.
    if (style == pictureToggle)
        requestedValue = value == minimum ? maximum : minimum;
    else
        requestedValue = value == 0 ? 1 : 0;
    // Posted even when unchanged: the owner decides what a switch press means.
    postEvent (kindToggled, requestedValue);
}

int TavCont::nextValue() const noexcept
{
    // Wraps past the top: in 0..3, value 3 gives 0.
    return value + 1 > maximum ? minimum : value + 1;
}

void TavCont::nextChoice()
{
    if (isFixed())
        return;
    requestedValue = nextValue();
    postEvent (kindNextChoice, requestedValue);
}

int TavCont::sliderCandidate (int y) const noexcept
{
    const double range = (double) maximum - (double) minimum;
    // Styles other than the two vertical sliders use the bar's travel.
    const double travel = style == verticalSlider ? sliderTravel : style == trackSlider ? trackSliderTravel : barTravel;
    // travelOffset / 2 is integer division: 13 gives 6.
    double pointer = (double) y - (double) (travelOffset / 2);
    // A labelled slider's track lies 14 pixels lower.
    if (style == verticalSlider && labelled)
        pointer -= 14.0 * scale;
    // For an unlabelled vertical slider over 0..127, y 72 gives pointer 66, and 66 x 127 / 133
    // truncates to 63, so the candidate is 64; results outside the range are clamped by request.
    return maximum - truncated (pointer * range / travel);
}

void TavCont::mouseDown (const juce::MouseEvent& e)
{
    pressX = e.x;
    pressY = e.y;
    switch (style)
    {
        case pushValueBox:
        case steppingValueBox:
            // Value boxes arm only below the label strip; the press acts on release.
            if (e.y > 10)
                armed = true;
            break;
        case ledSwitch:
            // Only the left 25 pixels, where the LED sits, toggle, and they toggle at once on
            // press.
            if (e.x < 25)
            {
                armed = true;
                toggle();
            }
            break;
        case knob:
        case barSlider:
        case wheelOnly:
            // These styles drag from anywhere; for the knob, dragStartValue anchors the drag to
            // the value at the press.
            dragStartValue = value;
            dragging = true;
            break;
        case verticalSlider:
        case trackSlider:
            // Sliders start a drag only within y 13 to 169.
            if (e.y >= 13 && e.y <= 169)
            {
                dragStartValue = value;
                dragging = true;
            }
            break;
        case toggleOnPress:
            toggle();
            break;
        case pictureToggle:
            armed = true;
            toggle();
            break;
        case centredLedSwitch:
        {
            // Only a 20-pixel column centred on the control hits the LED: width 60 gives x 21 to
            // 39.
            const int left = (getWidth() - 20) / 2;
            if (e.x > left && e.x < left + 20)
            {
                armed = true;
                toggle();
            }
            break;
        }
        case fourPictureIcon:
        case threePictureIcon:
        case steppingButton:
            // These act on release, in mouseUp; armed also selects the pressed picture in paint.
            armed = true;
            break;
        default:
            break;
    }
    repaint();
}

void TavCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    switch (style)
    {
        case knob:
        {
            const int dx = e.x - pressX, dy = e.y - pressY;
            // Knobs with a small maximum move one step per 15 pixels, others per
            // dragPixelsPerStep, and right and up raise the value: start 10, dx 31 and dy -16 ask
            // for 10 + 2 + 1 = 13.
            if (maximum < 15)
                request (dragStartValue + dx / 15 - dy / 15);
            else
            {
                request (dragStartValue + truncated (dx / (double) dragPixelsPerStep) - truncated (dy / (double) dragPixelsPerStep));
            }
            break;
        }
        case verticalSlider:
        case trackSlider:
        case barSlider:
            // Sliders jump to the pointer's value rather than moving relative to the press.
            request (sliderCandidate (e.y));
            break;
        default:
            break;
    }
}

void TavCont::mouseUp (const juce::MouseEvent& e)
{
    // armed and dragging are cleared before any event is posted.
    const bool wasArmed = armed;
    armed = false;
    dragging = false;
    if (wasArmed)
    {
        switch (style)
        {
            case pushValueBox:
                // The push box posts its current value, not a new one, and only for a release
                // below y 13.
                if (e.y > 13)
                    postEvent (kindPushed, value);
                break;
            case steppingValueBox:
                if (e.y > 13)
                    nextChoice();
                break;
            case fourPictureIcon:
            case threePictureIcon:
            case steppingButton:
                // Icons and the stepping button step on release, wherever the release happens.
                nextChoice();
                break;
            default:
                break;
        }
    }
    repaint();
}

void TavCont::mouseEnter (const juce::MouseEvent&)
{
    if (hoverReporting)
        postEvent (kindEntered, 0);
}

void TavCont::mouseExit (const juce::MouseEvent&)
{
    if (hoverReporting)
        postEvent (kindLeft, 0);
}

void TavCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves one step whatever its size; request clamps at the ends, and fixed
    // controls ignore it.
    if (wheel.deltaY > 0.0f)
        request (value + 1);
    if (wheel.deltaY < 0.0f)
        request (value - 1);
}

//==============================================================================
void TavCont::drawText (juce::Graphics& g, const juce::String& text, float height, juce::Colour colour,
                        juce::Rectangle<int> area, juce::Justification j) const
{
    if (text.isEmpty())
        return;
    g.setColour (colour);
    g.setFont (lookFont ("Arial", height));
    g.drawText (text, area, j, true);
}

void TavCont::paintLed (juce::Graphics& g, int x, int y, int w) const
{
    // The below-range start value counts as off even when it is non-zero: a range of 0..1 starts
    // at -1, which is below minimum.
    const bool on = value != 0 && value >= minimum;
    // The on picture is drawn more opaque than the off one.
    drawWithAlpha (g, on ? imageB : imageA, x, y, w, 12, on ? 0xE6 : 0x66);
}

void TavCont::paintValueBox (juce::Graphics& g)
{
    const int w = getWidth();
    drawText (g, label, 12.0f, labelColour, { 0, 0, w, 12 });
    g.setColour (juce::Colours::black);
    // The box starts below the 12-pixel label, at y 16, with the value text drawn over it.
    boxPicture.draw (g, imageA, imageB, imageC, 0, 16, w, 16, 14);
    drawText (g, valueText, 12.0f, valueColour, { 0, 16, w, 16 });
}

void TavCont::paintVerticalSlider (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    // A label pushes ticks, track and cap down 14 pixels; sliderCandidate makes the matching shift
    // for the pointer.
    const int shift = labelled ? 14 : 0;
    g.setColour (juce::Colour (0xFFBBBBBB));
    // Long ticks are 66 pixels apart, with short ones every 16 pixels between them.
    for (int y : { 8, 74, 140 })
        g.fillRect (36.0f, (float) (y + shift), 10.0f, 2.0f);
    for (int y : { 24, 40, 56, 90, 106, 122 })
        g.fillRect (36.0f, (float) (y + shift), 6.5f, 1.0f);
    const juce::Rectangle<float> track ((float) (15 + sliderX), (float) (4 + shift), 4.0f, 140.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0xFF434242));
    g.drawRoundedRectangle (track, 3.0f, 1.0f);
    // The cap moves one pixel right while it is dragged.
    if (look != nullptr)
        look->drawSliderCap (g, sliderX + (dragging ? 1 : 0), sliderPosition + shift, dragging, 1.0f, sliderCapKind);
    drawText (g, label, 12.0f, labelColour, { 0, 0, w, 12 });
    drawText (g, valueText, 11.0f, valueColour, { 0, h - 14, w, 12 });
}

void TavCont::paintTrackSlider (juce::Graphics& g) const
{
    const int w = getWidth();
    const int shift = labelled ? 12 : 0;
    // Centres the 28-pixel track, shifted 7 pixels right: width 50 gives x 18.
    const int trackX = (w - 28) / 2 + 7;
    g.setColour (juce::Colours::black);
    drawWhole (g, imageA, trackX, shift, 28, 154);
    drawWhole (g, imageB, trackX + 4 + (dragging ? 1 : 0), sliderPosition + shift, 19, 41);
    drawText (g, label, 12.0f, labelColour, { 0, 0, w, 12 });
    drawText (g, valueText, 11.0f, valueColour, { 0, shift + 156, w, 12 });
}

void TavCont::paintPictureToggle (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    drawText (g, label, 12.0f, labelColour, { 0, 0, w, 14 });
    // The picture is at most 50 wide and sits in the bottom 28 pixels.
    const int drawn = juce::jmin (w, 50), y = h - 28;
    g.setColour (juce::Colours::black);
    const auto& img = value == minimum || value < minimum ? imageA : imageB;
    // At widths of 8 or less the stretched left part would have no room, so nothing is drawn.
    if (img.isValid() && drawn > 8)
    {
        // The left 184 source columns stretch to drawn - 8, and the last 16 fill the final 8
        // pixels.
        g.drawImage (img, 0, y, drawn - 8, 25, 0, 0, 184, 50);
        g.drawImage (img, drawn - 8, y, 8, 25, 184, 0, 16, 50);
    }
    drawText (g, secondCaption, 12.0f, juce::Colours::white, { 0, y, drawn, 25 });
}

void TavCont::paintBarSlider (juce::Graphics& g) const
{
    const int w = getWidth();
    const int x = (w - 32) / 2;
    // The negative offset slides the bar picture up: 64 in 0..127 puts its top near -49.
    const float top = -barOffset (value, minimum, maximum);
    // The bar's shadow moves with it.
    g.setColour (juce::Colour (0x44000000));
    g.fillRect ((float) x + 3.0f, top + 3.0f, 32.0f, 151.0f);
    g.fillRect ((float) x + 1.0f, top + 1.0f, 32.0f, 151.0f);
    g.setColour (juce::Colours::black);
    if (imageA.isValid())
        g.drawImage (imageA, juce::Rectangle<float> ((float) x, top, 32.0f, 151.0f));
    drawText (g, valueText, 11.0f, valueColour, { 0, 150, w, 12 });
    // The panel's edge throws a shadow over the bar where it leaves the slot.
    const std::pair<int, juce::uint32> bands[] = { { 7, 0x44000000 }, { 2, 0x33000000 }, { 1, 0x22000000 } };
    // The bands stack from the top, 7, 2 and 1 pixels high, 10 in all, growing lighter downward.
    int y = 0;
    for (auto [height, colour] : bands)
    {
        g.setColour (juce::Colour (colour));
        g.fillRect (x, y, 32, height);
        y += height;
    }
}

void TavCont::paint (juce::Graphics& g)
{
    // The background is drawn before the scale transform, so it keeps the component's pixel size
    // while everything after it is scaled.
    if (hasBackground)
        g.drawImageAt (background, 0, 0);
    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale));
    const int w = getWidth(), h = getHeight();
    // centred gives the top-left corner that puts an image in the middle of the component.
    const auto centred = [w, h] (const juce::Image& img) { return juce::Point<int> ((w - img.getWidth()) / 2, (h - img.getHeight()) / 2); };
    switch (style)
    {
        case pushValueBox:
        case steppingValueBox:
            paintValueBox (g);
            break;
        case ledSwitch:
            paintLed (g, 3, (h - 12) / 2, 19);
            drawText (g, label, 12.0f, labelColour, { 36, (h - 12) / 2, juce::jmax (0, w - 36), 12 }, juce::Justification::centredLeft);
            break;
        case knob:
        {
            // A label moves the knob down from y 14 to 30 and its value text from 42 to 60.
            const int y = labelled ? 30 : 14;
            if (look != nullptr)
                look->drawKnob (g, w / 2 - 27, y, knobFrame, 1.0f);
            if (labelled)
                drawText (g, label, 12.0f, labelColour, { 0, 0, w, 14 });
            drawText (g, valueText, 11.0f, valueColour, { 0, labelled ? 60 : 42, w, 12 });
            break;
        }
        case verticalSlider:
            paintVerticalSlider (g);
            break;
        case trackSlider:
            paintTrackSlider (g);
            break;
        case pictureToggle:
            paintPictureToggle (g);
            break;
        case barSlider:
            paintBarSlider (g);
            break;
        case centredLedSwitch:
        {
            const int ledWidth = juce::jmin (19, w);
            paintLed (g, (w - ledWidth) / 2, 0, ledWidth);
            drawText (g, label, 12.0f, labelColour, { 0, 10, w, 12 });
            break;
        }
        case fourPictureIcon:
        case threePictureIcon:
        {
            // Armed shows a pressed picture: the three-picture icon has only one, while the
            // four-picture icon picks by value; unarmed shows the off picture for 0 and the on
            // picture otherwise.
            const auto& img = armed ? (style == threePictureIcon || value == 0 ? imageC : imageD)
                                    : (value == 0 ? imageA : imageB);
            g.setColour (juce::Colours::black);
            g.drawImageAt (img, centred (img).x, centred (img).y);
            break;
        }
        case pictureValueBox:
        {
            const int x = (w - 54) / 2, y = h - 13;
            g.setColour (juce::Colours::black);
            drawWhole (g, imageA, x, y, 54, 13);
            drawText (g, label, 12.0f, labelColour, { 0, 0, w, 12 });
            drawText (g, valueText, 9.0f, valueColour, { x, y, 54, 13 });
            break;
        }
        case steppingButton:
        {
            const auto at = centred (imageA);
            const auto caption = valueCaptions[value];
            g.setColour (juce::Colours::black);
            // While pressed, the caption is drawn one point larger, in the label colour and one
            // pixel higher.
            if (armed)
            {
                drawWhole (g, imageB, at.x, at.y, 34, 11);
                drawText (g, caption, 10.0f, labelColour, { at.x, at.y, 34, 11 });
            }
            else
            {
                drawWhole (g, imageA, at.x, at.y, 34, 11);
                drawText (g, caption, 9.0f, valueColour, { at.x, at.y + 1, 34, 11 });
            }
            break;
        }
        default:
            break;
    }
}
