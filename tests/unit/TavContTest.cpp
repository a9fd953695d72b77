/*
 * Exercises TavCont, a control with many styles, by feeding it synthetic pointer, wheel and hover
 * events through WidgetDriver and checking what it reports to a listener. Each table-driven test
 * builds a fresh Control per case. Control sets the range and value and only then attaches a
 * Recorder, so setup never shows up as an event. take() reduces the recorded events to (kind,
 * value) pairs and clears them. In the pointer tests that check it, the control asks for values
 * through events but leaves its own shown value unchanged. The last tests cover bar geometry,
 * background copying, painting in every style, allocation while dragging and caption contrast.
 */
#include "support/AllocationCounter.h"
#include "support/WidgetDriver.h"
#include "look/LookResources.h"
#include "widgets/TavCont.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace WidgetDriver;

namespace
{
struct Recorder : TavContListener
{
    void tavContChanged (TavCont*, ControlEvent e) override { events.push_back (e); }
    // Kind and value of every event so far, emptying the list.
    std::vector<std::pair<int, int>> take()
    {
        std::vector<std::pair<int, int>> result;
        for (auto e : events)
            result.emplace_back (e.kind(), e.value());
        events.clear();
        return result;
    }
    std::vector<ControlEvent> events;
};

using Posted = std::vector<std::pair<int, int>>;

// A control set up and shown at a value, with a recorder listening.
struct Control
{
    // setValueAndText runs before addListener, so the initial value never reaches the recorder.
    // The default 60 by 190 size is the one the slider tests' pixel positions assume.
    Control (int style, int minimum, int maximum, int value, const juce::String& label = {}, int w = 60, int h = 190)
    {
        control.setup (7, label, 0, 0, w, h, minimum, maximum, style);
        control.setValueAndText (value, juce::String (value));
        control.addListener (&recorder);
    }
    // Built with a null look; the painting test shows such a control still paints.
    TavCont control { nullptr };
    Recorder recorder;
};

TEST (TavContTest, KnobFrameFollowsTheValueInFloatingPoint)
{
    struct Case { int minimum, maximum, value, frame; };
    // The expected frames fit (value − minimum) × 63 / range, rounded to nearest. For example, 64
    // of 127 gives 31.75 → 32, and 1 of 2 gives 31.5 → 32.
    const Case cases[] = {
        { 0, 127, 0, 0 }, { 0, 127, 64, 32 }, { 0, 127, 127, 63 },
        { -64, 64, 0, 32 }, { 0, 2, 1, 32 }, { 0, 2, 2, 63 },
        { 5, 5, 5, 0 },   // an empty range is a fixed knob at its first frame
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.minimum) + ".." + juce::String (c.maximum) + " at " + juce::String (c.value));
        Control k (TavCont::knob, c.minimum, c.maximum, c.value);
        EXPECT_EQ (k.control.getKnobFrame(), c.frame);
        // Setting the value posts nothing.
        EXPECT_TRUE (k.recorder.take().empty());
    }
}

TEST (TavContTest, KnobDragAsksForValuesAndNeverRepeatsTheShownOne)
{
    struct Case { const char* what; int maximum, dx, dy; Posted posted; };
    // With maximum 2 a step takes 15 pixels. With 127 each pixel is a step, and movements right
    // and up add: 10 + 5 from value 1 asks for 16. 30 pixels down from 1 is two steps, clamped to
    // 0.
    const Case cases[] = {
        { "small range: 14 pixels right are not a step", 2, 14, 0, {} },
        { "small range: 15 pixels right are one step", 2, 15, 0, { { 1, 2 } } },
        { "small range: 15 pixels up are one step", 2, 0, -15, { { 1, 2 } } },
        { "small range: 30 pixels down go to the minimum", 2, 0, 30, { { 1, 0 } } },
        { "large range: one step per pixel, right and up", 127, 10, -5, { { 1, 16 } } },
        { "large range: clamped at the top", 127, 400, 0, { { 1, 127 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starting at 1 lets every case move away from the shown value in either direction.
        Control k (TavCont::knob, 0, c.maximum, 1);
        press (k.control, 30, 30);
        drag (k.control, 30.0f + (float) c.dx, 30.0f + (float) c.dy);
        EXPECT_EQ (k.recorder.take(), c.posted);
        // The control never shows what it asked for by itself.
        EXPECT_EQ (k.control.getValue(), 1);
        release (k.control, 30, 30);
        EXPECT_FALSE (k.control.isDragging());
    }
}

TEST (TavContTest, WheelStepsEveryStyleWithinTheRange)
{
    struct Case { int style, minimum, maximum, value; float delta; Posted posted; };
    // Any non-zero delta moves one step in its sign, so −0.1 still steps down. A step past either
    // end, a zero delta or an empty range posts nothing.
    const Case cases[] = {
        { TavCont::pushValueBox, 0, 10, 5, 1.0f, { { 1, 6 } } },
        { TavCont::pushValueBox, 0, 10, 5, -0.1f, { { 1, 4 } } },
        { TavCont::pushValueBox, 0, 10, 10, 1.0f, {} },
        { TavCont::steppingValueBox, 0, 10, 0, -1.0f, {} },
        { TavCont::knob, -64, 64, -4, -1.0f, { { 1, -5 } } },
        { TavCont::wheelOnly, 0, 3, 1, 0.0f, {} },
        { 999, 0, 3, 1, 1.0f, { { 1, 2 } } },   // an unknown style still takes the wheel
        { TavCont::knob, 4, 4, 4, 1.0f, {} },    // a fixed control asks for nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style) + " at " + juce::String (c.value) + ", delta " + juce::String (c.delta));
        Control k (c.style, c.minimum, c.maximum, c.value);
        wheel (k.control, c.delta);
        EXPECT_EQ (k.recorder.take(), c.posted);
    }
}

TEST (TavContTest, BoxesAndIconsPostOnReleaseInsideTheirZones)
{
    struct Case { const char* what; int style, minimum, maximum, value; float pressY, releaseY; Posted posted; };
    // Controls here are 40 pixels high. Pressing and releasing at y 20 hits the value zone, while
    // releasing at y 13 or pressing at y 10 misses it. Stepping boxes and the stepping button wrap
    // from maximum to minimum, and the push box reports even over an empty range.
    const Case cases[] = {
        { "push box reports its value", TavCont::pushValueBox, 0, 10, 4, 20, 20, { { 4, 4 } } },
        { "push box released at y 13", TavCont::pushValueBox, 0, 10, 4, 20, 13, {} },
        { "push box pressed on its label", TavCont::pushValueBox, 0, 10, 4, 10, 20, {} },
        { "fixed push box still reports its press", TavCont::pushValueBox, 3, 3, 3, 20, 20, { { 4, 3 } } },
        { "stepping box steps", TavCont::steppingValueBox, 1, 5, 3, 20, 20, { { 7, 4 } } },
        { "stepping box wraps at its maximum", TavCont::steppingValueBox, 1, 5, 5, 20, 20, { { 7, 1 } } },
        { "stepping box released at y 13", TavCont::steppingValueBox, 1, 5, 3, 20, 13, {} },
        { "fixed stepping box", TavCont::steppingValueBox, 2, 2, 2, 20, 20, {} },
        { "four-picture icon", TavCont::fourPictureIcon, 0, 1, 1, 5, 5, { { 7, 0 } } },
        { "three-picture icon", TavCont::threePictureIcon, 0, 1, 0, 5, 5, { { 7, 1 } } },
        { "stepping button", TavCont::steppingButton, 0, 3, 3, 5, 5, { { 7, 0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Control k (c.style, c.minimum, c.maximum, c.value, {}, 60, 40);
        press (k.control, 20, c.pressY);
        // Nothing is posted on press; only a release inside the zone posts.
        EXPECT_TRUE (k.recorder.take().empty());
        release (k.control, 20, c.releaseY);
        EXPECT_EQ (k.recorder.take(), c.posted);
        // Release always disarms, whether or not it posted.
        EXPECT_FALSE (k.control.isArmed());
        EXPECT_EQ (k.control.getValue(), c.value);
    }
}

TEST (TavContTest, TogglesPostOnPressEvenWhenUnchanged)
{
    struct Case { const char* what; int style, minimum, maximum, value; float x; Posted posted; };
    // These post on press. The plain LED's zone ends between x 24 and x 25, and the centred LED
    // answers at x 30 but not at x 20. A picture toggle asks for 1 at its minimum of 0 and for the
    // minimum from any other value.
    const Case cases[] = {
        { "LED at x 24", TavCont::ledSwitch, 0, 1, 0, 24, { { 6, 1 } } },
        { "LED at x 25 does nothing", TavCont::ledSwitch, 0, 1, 0, 25, {} },
        { "LED on goes off", TavCont::ledSwitch, 0, 1, 1, 5, { { 6, 0 } } },
        { "toggle on press", TavCont::toggleOnPress, 0, 1, 1, 50, { { 6, 0 } } },
        { "picture toggle at its minimum", TavCont::pictureToggle, 0, 1, 0, 30, { { 6, 1 } } },
        { "picture toggle elsewhere goes to the minimum", TavCont::pictureToggle, 3, 7, 5, 30, { { 6, 3 } } },
        { "centred LED inside its strip", TavCont::centredLedSwitch, 0, 1, 0, 30, { { 6, 1 } } },
        { "centred LED left of its strip", TavCont::centredLedSwitch, 0, 1, 0, 20, {} },
        { "fixed toggle", TavCont::ledSwitch, 0, 0, 0, 5, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Control k (c.style, c.minimum, c.maximum, c.value, {}, 60, 40);
        press (k.control, c.x, 20);
        EXPECT_EQ (k.recorder.take(), c.posted);
        release (k.control, c.x, 20);
        // The release adds nothing to what the press posted.
        EXPECT_TRUE (k.recorder.take().empty());
        EXPECT_EQ (k.control.getValue(), c.value);
    }
    // A second press on an unchanged switch asks again.
    Control led (TavCont::ledSwitch, 0, 1, 0, {}, 60, 40);
    click (led.control, 5, 20);
    click (led.control, 5, 20);
    // Both clicks post the same request, because the shown value stayed 0 in between.
    EXPECT_EQ (led.recorder.take(), (Posted { { 6, 1 }, { 6, 1 } }));
}

TEST (TavContTest, SliderDragsMapThePointerOntoTheRange)
{
    struct Case { const char* what; int style, minimum, maximum; juce::String label; float pressY, dragY; Posted posted; };
    // A press at y 13 starts a drag, while y 12 and y 170 do not. The unlabelled vertical travel
    // runs from y 6 (maximum) to y 139 (minimum), so y 72 lies 67/133 of the way up: 67 × 127 /
    // 133 = 63.98 → 64. A label moves the travel 14 pixels down, so y 86 also gives 64.
    const Case cases[] = {
        { "press at y 12 starts no drag", TavCont::verticalSlider, 0, 127, {}, 12, 100, {} },
        { "press at y 170 starts no drag", TavCont::verticalSlider, 0, 127, {}, 170, 100, {} },
        { "top of the travel", TavCont::verticalSlider, 0, 127, {}, 13, 6, { { 1, 127 } } },
        { "bottom of the travel", TavCont::verticalSlider, 0, 127, {}, 13, 139, { { 1, 0 } } },
        { "middle", TavCont::verticalSlider, 0, 127, {}, 13, 72, { { 1, 64 } } },
        { "labelled: the travel lies 14 pixels lower", TavCont::verticalSlider, 0, 127, "Level", 13, 86, { { 1, 64 } } },
        { "labelled small range reaches its minimum", TavCont::verticalSlider, 0, 10, "Level", 13, 153, { { 1, 0 } } },
        { "small range in fractions of a step", TavCont::verticalSlider, 0, 10, {}, 13, 72, { { 1, 6 } } },
        { "owner's track: 137 pixels", TavCont::trackSlider, 0, 127, {}, 13, 143, { { 1, 0 } } },
        { "bar: 109 pixels from y 20", TavCont::barSlider, 0, 127, {}, 13, 129, { { 1, 0 } } },
        { "bar of nine values", TavCont::barSlider, 0, 8, {}, 13, 20, { { 1, 8 } } },
        { "fixed slider", TavCont::verticalSlider, 9, 9, {}, 13, 139, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starting a third of the way up the range keeps the start away from every value the drags
        // reach, so each moving case posts.
        Control k (c.style, c.minimum, c.maximum, c.minimum + (c.maximum - c.minimum) / 3, c.label);
        press (k.control, 20, c.pressY);
        drag (k.control, 20, c.dragY);
        EXPECT_EQ (k.recorder.take(), c.posted);
        release (k.control, 20, c.dragY);
    }
}

TEST (TavContTest, SetValueAndTextClampsMovesTheLookAndPostsNothing)
{
    struct Case { int style, minimum, maximum, value, shown, position; };
    // Values are clamped into range, yet the text keeps what was passed: 500 shows as 127 but
    // reads "500". Position is in pixels: 1 at the top and 134 at the bottom of a vertical slider,
    // 67 for 5 of 10, and 138 at a track slider's minimum.
    const Case cases[] = {
        { TavCont::verticalSlider, 0, 127, 500, 127, 1 },
        { TavCont::verticalSlider, 0, 127, -3, 0, 134 },
        { TavCont::verticalSlider, 0, 10, 5, 5, 67 },
        { TavCont::trackSlider, 0, 127, 0, 0, 138 },
        { TavCont::verticalSlider, 6, 6, 0, 6, 1 },   // fixed: rests at the top
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style) + " " + juce::String (c.value));
        Control k (c.style, c.minimum, c.maximum, c.value);
        EXPECT_EQ (k.control.getValue(), c.shown);
        EXPECT_EQ (k.control.getSliderPosition(), c.position);
        EXPECT_EQ (k.control.getValueText(), juce::String (c.value));
        EXPECT_TRUE (k.recorder.take().empty());
    }
}

TEST (TavContTest, BarOffsetsFollowTheTablesAndOneRuleForOtherMaxima)
{
    // Hand-set offsets for the nine values of a 0 to 8 bar; the spacing between them is uneven.
    const float eight[] = { 3, 14, 25, 36, 46, 55, 67, 78, 91 };
    for (int v = 0; v <= 8; ++v)
        EXPECT_FLOAT_EQ (TavCont::barOffset (v, 0, 8), eight[v]) << v;
    // 127 × 0.72 = 91.44 is the span the general rule uses for other ranges.
    for (int v : { 0, 1, 64, 127 })
        EXPECT_NEAR (TavCont::barOffset (v, 0, 127), v * 0.72f + 3.0f, 1.0e-4f) << v;
    // Any other range spreads the same 91.44 pixels over its values.
    EXPECT_NEAR (TavCont::barOffset (0, 0, 16), 3.0f, 1.0e-4f);
    // For 0 to 16 each value adds 91.44 / 16 = 5.715, so 8 lands at 3 + 45.72 = 48.72.
    EXPECT_NEAR (TavCont::barOffset (8, 0, 16), 48.72f, 1.0e-4f);
    EXPECT_NEAR (TavCont::barOffset (16, 0, 16), 94.44f, 1.0e-4f);
    // An empty range gives the base offset 3.
    EXPECT_FLOAT_EQ (TavCont::barOffset (5, 5, 5), 3.0f);
}

TEST (TavContTest, EventsCarryTheAddressAndHoverIsReportedOnRequest)
{
    Control k (TavCont::knob, -64, 64, 0);
    // setAddress fills the parameter, type and channel that each event carries.
    k.control.setAddress (300, 3, 2);
    enter (k.control);
    leave (k.control);
    // Without hoverReporting, enter and leave post nothing.
    EXPECT_TRUE (k.recorder.events.empty());
    k.control.hoverReporting = true;
    enter (k.control);
    wheel (k.control, -1.0f);
    leave (k.control);
    ASSERT_EQ (k.recorder.events.size(), 3u);
    // The wheel event sits between the enter and leave events.
    const auto e = k.recorder.events[1];
    EXPECT_EQ (e.parameter(), 300);
    EXPECT_EQ (e.type(), 3);
    EXPECT_EQ (e.channel(), 2);
    EXPECT_EQ (e.value(), -1);
    // take() still sees all three events, because the checks above only read the list. Enter and
    // leave post kinds 2 and 3 with value 0.
    EXPECT_EQ (k.recorder.take(), (Posted { { 2, 0 }, { 1, -1 }, { 3, 0 } }));
}

TEST (TavContTest, BackgroundIsThePanelUnderTheControl)
{
    // A black panel with one red pixel at (40, 30). Bounds at (35, 25) put that pixel at the
    // control's local (5, 5), which checks that the copy follows the control's bounds.
    juce::Image panel (juce::Image::RGB, 100, 100, true);
    panel.setPixelAt (40, 30, juce::Colours::red);
    juce::Component parent;
    Control k (TavCont::wheelOnly, 0, 1, 0);
    parent.addAndMakeVisible (k.control);
    k.control.setBounds (35, 25, 10, 10);
    k.control.takeBackground (panel);
    // Taking a background makes the control opaque.
    EXPECT_TRUE (k.control.isOpaque());
    const auto img = paintToImage (k.control);
    EXPECT_EQ (img.getPixelAt (5, 5).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (img.getPixelAt (4, 4).getARGB(), juce::Colours::black.getARGB());
    // Zero width leaves no area to copy, and the call must still return normally.
    k.control.setSize (0, 10);
    k.control.takeBackground (panel);   // nothing to copy
}

TEST (TavContTest, EveryStylePaintsAtThreeValues)
{
    TavResor look;
    // The list mixes the named styles with bare numbers up to 999. Style 77 is given the drawbar
    // picture instead of the fader track.
    const int styles[] = { 0, 1, 3, 4, 5, 8, 9, 10, 13, 77, 101, 200, 201, 202, 203, 999 };
    for (int style : styles)
        for (const auto& label : { juce::String(), juce::String ("Label") })
            for (auto [minimum, maximum] : { std::pair { 0, 127 }, { 0, 8 }, { 2, 2 } })
                for (int value : { minimum, (minimum + maximum) / 2, maximum })
                {
                    TavCont c (look);
                    c.setup (1, label, 0, 0, 60, 190, minimum, maximum, style);
                    c.imageA = lookImage (style == 77 ? LookPicture::drawbarA : LookPicture::faderTrack);
                    c.valueCaptions = { "A", "B" };
                    c.secondCaption = "ON";
                    c.setValueAndText (value, "v" + juce::String (value));
                    // Each combination is painted once pressed and once released. Only the image
                    // size is checked, so the test mainly guards against failures while painting.
                    press (c, 30, 20);
                    const auto pressed = paintToImage (c);
                    release (c, 30, 20);
                    const auto img = paintToImage (c);
                    EXPECT_EQ (img.getWidth(), 60);
                    EXPECT_EQ (pressed.getHeight(), 190);
                }
    // A control built with no look must also paint.
    TavCont unowned (nullptr);
    unowned.setup (1, "Knob", 0, 0, 60, 80, 0, 127, TavCont::knob);
    paintToImage (unowned);
}

TEST (TavContTest, DraggingAKnobAcrossItsRangeAllocatesNothing)
{
    struct Quiet : TavContListener
    {
        void tavContChanged (TavCont*, ControlEvent e) override { last = e.value(); }
        int last = -1;
    } listener;
    juce::Component parent;
    TavCont knob (nullptr);
    knob.setup (1, {}, 0, 0, 60, 80, 0, 127, TavCont::knob);
    knob.setValueAndText (0, "0");
    knob.addListener (&listener);
    parent.addAndMakeVisible (knob);
    // Events are built before the counter starts, so only mouseDrag's own allocations are counted.
    // The 128 moves walk x from 10 to 137, one step per pixel across 0 to 127.
    std::vector<juce::MouseEvent> moves;
    for (int i = 0; i <= 127; ++i)
        moves.push_back (mouseAt (knob, 10.0f + (float) i, 30.0f));
    press (knob, 10, 30);
    {
        AllocationCounter counter;
        for (const auto& m : moves)
            knob.mouseDrag (m);
        EXPECT_EQ (counter.count(), 0u);
    }
    // The last move, 127 pixels right of the press, asks for the top of the range.
    EXPECT_EQ (listener.last, 127);
}

// WCAG contrast of two colours: 1 (same brightness) to 21 (black on white).
double contrast (juce::Colour a, juce::Colour b)
{
    // Relative luminance of an sRGB colour: each channel is linearised, then weighted by how much
    // it adds to brightness.
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 v)
        {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const double la = luminance (a), lb = luminance (b);
    // The 0.05 terms keep the ratio finite when one colour is black.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

TEST (TavContTest, SmallButtonCaptionsReadOnTheirPictures)
{
    // The stepping button's grey captions ("PRG", "ON") on the light caps, and the styled
    // control's light "A" / "B" and "PRE" / "POST" on the dark ones; idle and pressed.
    TavCont button (nullptr);
    // The cases pair the idle light picture with valueColour and the pressed one with labelColour.
    // The dark pictures are paired with fixed light inks.
    button.setup (1, {}, 0, 0, 34, 11, 0, 1, TavCont::steppingButton);
    const std::pair<LookPicture, juce::Colour> cases[] = {
        { LookPicture::smallButtonIdle, button.valueColour },
        { LookPicture::smallButtonPressed, button.labelColour },
        { LookPicture::smallButtonDarkIdle, juce::Colour (0xFFEBEBEB) },
        { LookPicture::smallButtonDarkPressed, juce::Colour (0xFFC5C5C5) },
    };
    for (auto [picture, ink] : cases)
    {
        const auto img = lookImage (picture);
        // The face colour is the average over x 4 to 29 and y 3 to 7, which is 26 × 5 = 130
        // pixels. n is counted in the inner loop's increment.
        int sum[3] = {}, n = 0;
        for (int y = 3; y < 8; ++y)
            for (int x = 4; x < 30; ++x, ++n)
            {
                const auto c = img.getPixelAt (x, y);
                sum[0] += c.getRed(), sum[1] += c.getGreen(), sum[2] += c.getBlue();
            }
        const juce::Colour face ((juce::uint8) (sum[0] / n), (juce::uint8) (sum[1] / n), (juce::uint8) (sum[2] / n));
        EXPECT_GE (contrast (face, ink), 4.0) << lookPictureInfo (picture).name;
    }
}
} // namespace
