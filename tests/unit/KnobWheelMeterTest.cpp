/*
 * Tests the big knob, the wheel control and the level meter on their own, with no fixture.
 * WidgetDriver supplies the wheel, press, drag and release events, and ChangeCounter counts change
 * messages. The knob's 36 values wrap round, the wheel control clamps to 0 to 127, and the meter
 * falls on timer ticks.
 */
#include "support/WidgetDriver.h"
#include "widgets/KnobWheelMeter.h"
#include <gtest/gtest.h>

using namespace WidgetDriver;

namespace
{
TEST (BigKnobTest, WheelStepsWrapRound)
{
    struct Step { float delta; int value, direction, messages; };
    // The knob starts at 0. A step down wraps it to 35 and a step up from 35 wraps back to 0.
    // Direction follows the last step, and a zero delta changes nothing and sends no message.
    const Step steps[] = { { -1, 35, 1, 1 }, { 1, 0, -1, 2 }, { 1, 1, 1, 3 }, { 0, 1, 1, 3 }, { -1, 0, -1, 4 } };
    BigKnob knob;
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (0, 0, 120, 120));
    ChangeCounter counter (knob);
    for (const auto& s : steps)
    {
        wheel (knob, s.delta);
        EXPECT_EQ (knob.getValue(), s.value);
        EXPECT_EQ (knob.getDirection(), s.direction);
        EXPECT_EQ (counter.delivered(), s.messages);
    }
}

TEST (BigKnobTest, DragAngleGivesTheValue)
{
    struct Case { float x, y; int angle, value; };
    // Angles are measured from straight down through left toward up, round the knob's centre at
    // 50,50. The value is the angle × 35 / 360, truncated: 45 gives 4.375, so 4, and 270 gives
    // 26.25, so 26.
    const Case cases[] = {
        { 50, 90, 0, 0 },      // straight down
        { 10, 90, 45, 4 },     // down and left
        { 10, 50, 90, 8 },     // left
        { 50, 10, 180, 17 },   // straight up: 17.5 truncated
        { 90, 10, 225, 21 },   // up and right
        { 90, 50, 270, 26 },   // right
        { 90, 90, 314, 30 },   // down and right: 360 - 45.000004, truncated
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        BigKnob knob;
        wheel (knob, 1);   // start at 1 so that 0 is a change
        drag (knob, c.x, c.y);
        EXPECT_EQ (knob.getAngle(), c.angle);
        EXPECT_EQ (knob.getValue(), c.value);
    }
}

TEST (BigKnobTest, FrameFollowsTheValue)
{
    BigKnob knob;
    EXPECT_EQ (knob.getFrame(), 0);
    wheel (knob, -1);
    EXPECT_EQ (knob.getValue(), 35);
    EXPECT_EQ (knob.getFrame(), 35);   // picture 4, last cell
    wheel (knob, -1);
    EXPECT_EQ (knob.getValue(), 34);
    EXPECT_EQ (knob.getFrame(), 34);
}

TEST (WheelCntTest, SetValueClampsAndNotifiesOnlyWhenAsked)
{
    // A wheel control at 64 shows frame 17. setValue clamps to 0 to 127 and notifies only when
    // asked and only on a change; the constructor clamps too.
    WheelCnt wheelControl (64, true);
    ChangeCounter counter (wheelControl);
    EXPECT_EQ (wheelControl.getValue(), 64);
    EXPECT_EQ (wheelControl.getFrame(), 17);
    wheelControl.setValue (200, false);
    EXPECT_EQ (wheelControl.getValue(), 127);
    EXPECT_EQ (counter.delivered(), 0);
    wheelControl.setValue (-5, true);
    EXPECT_EQ (wheelControl.getValue(), 0);
    EXPECT_EQ (wheelControl.getFrame(), 0);
    EXPECT_EQ (counter.delivered(), 1);
    wheelControl.setValue (0, true);   // no change, no message
    EXPECT_EQ (counter.delivered(), 1);
    EXPECT_EQ (WheelCnt (300, false).getValue(), 127);
}

TEST (WheelCntTest, DragUpRaisesAndSpringBackReturnsToSixtyThree)
{
    for (bool spring : { true, false })
    {
        SCOPED_TRACE (spring);
        WheelCnt w (64, spring);
        w.setBounds (0, 0, 30, 130);
        ChangeCounter counter (w);
        press (w, 10, 100);
        // The 36 pixels up add 36, taking 64 to 100 with one message. A spring-back control
        // returns to 63 on release and sends one more.
        drag (w, 10, 64);   // 36 pixels up
        EXPECT_EQ (w.getValue(), 100);
        const int afterDrag = counter.delivered();
        EXPECT_EQ (afterDrag, 1);
        release (w, 10, 64);
        EXPECT_EQ (w.getValue(), spring ? 63 : 100);
        EXPECT_EQ (counter.delivered(), spring ? 2 : 1);
    }
}

TEST (WheelCntTest, WheelStepsAndScale)
{
    WheelCnt w (0, false);
    wheel (w, 1);
    wheel (w, 1);
    wheel (w, -1);
    // Wheel steps move by one and stop at 0.
    EXPECT_EQ (w.getValue(), 1);
    wheel (w, -1);
    wheel (w, -1);
    EXPECT_EQ (w.getValue(), 0);
    w.setBounds (10, 20, 30, 101);
    // setScale multiplies the bounds. 10,20,30,101 at 1.5 gives 15,30,45,151, with 151.5 cut to
    // 151.
    w.setScale (1.5f);
    EXPECT_EQ (w.getBounds(), juce::Rectangle<int> (15, 30, 45, 151));
}

TEST (VuMeterTest, RisesAtOnceAndFallsByTicks)
{
    Vu_Meter meter;
    meter.setLevel (100);
    meter.setLevel (50);
    // A rise shows at once, while a lower level only starts the fall.
    EXPECT_EQ (meter.getLevel(), 100);
    EXPECT_TRUE (meter.isFalling());
    meter.timerCallback();
    // Each timer tick takes 8 off: 100 becomes 92.
    EXPECT_EQ (meter.getLevel(), 92);

    Vu_Meter low;
    low.setLevel (12);
    // 12 - 8 leaves 4, which shows as 0 and ends the fall.
    low.timerCallback();   // 4 is shown as 0
    EXPECT_EQ (low.getLevel(), 0);
    EXPECT_FALSE (low.isFalling());

    // Painting any level, even one above the scale, stays inside the meter.
    for (int level : { 0, 64, 128, 500 })
    {
        Vu_Meter m;
        m.setSize (5, 109);
        m.setLevel (level);
        EXPECT_TRUE (paintToImage (m).isValid());
    }
}
} // namespace
