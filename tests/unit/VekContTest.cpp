/*
 * Unit tests drive a VekCont through simulated pointer, wheel and menu input. Each test checks
 * three outputs: the control's value, the (kind, value) events it posts for its owner, and the
 * controller messages captured by takeSent. The fixture builds each control bound to channel 2
 * with five address bytes. The block helper turns a value into the seven messages expected for it,
 * so a test compares whole sequences. Menus are answered by a ScriptedUi, which must be scripted
 * with expectMenu before the input that opens one.
 */
#include "support/MultiRecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"
#include "widgets/VekCont.h"
#include <gtest/gtest.h>

using namespace WidgetDriver;

namespace
{
using Messages = std::vector<std::vector<int>>;

class VekContTest : public SimStateFixture
{
protected:
    // Installing the scripted UI here means every menu a control opens during a test is answered
    // from ui, not by a real popup.
    VekContTest() { services->useUi (ui); }

    // A bound control on channel 2 with the address 5, 6, 7, 8, 9.
    std::unique_ptr<VekCont> make (int style, int minimum, int maximum, int value, int w = 180, int h = 40)
    {
        auto c = std::make_unique<VekCont> (*services);
        c->setParameter (17, "Key", minimum, maximum, 0);
        c->setStyle (0, 0, w, h, style);
        c->type = 43;
        c->channel = 2;
        c->addressA = 5;
        c->addressB = 6;
        c->addressC = 7;
        c->addressD = 8;
        c->addressE = 9;
        // setValue comes last so the range given to setParameter applies; it clamps, and it
        // neither posts nor sends.
        c->setValue (value);
        return c;
    }

    // Value of every event on the list, emptying it.
    static std::vector<std::pair<int, int>> takeEvents (VekCont& c)
    {
        std::vector<std::pair<int, int>> result;
        // drainEvents hands each queued event to the callback and empties the queue, so a later
        // call sees only newer events.
        c.drainEvents ([&result] (ControlEvent e) { result.emplace_back (e.kind(), e.value()); });
        return result;
    }

    // The block channel 2 carries for a value: address then value + 8192 in two halves.
    static Messages block (int value)
    {
        // Adding 8192 turns every value in -8192..8191 into a non-negative 14-bit number split
        // into two 7-bit halves: 61 gives 8253, sent as 64 then 61; -30 gives 8162, sent as 63
        // then 98.
        const int wire = value + 8192;
        // 0xb2 is a control-change status; controllers 110 to 114 carry the five addresses set in
        // make, and 118 and 119 carry the high and low halves.
        return { { 0xb2, 110, 5 }, { 0xb2, 111, 6 }, { 0xb2, 112, 7 }, { 0xb2, 113, 8 }, { 0xb2, 114, 9 },
                 { 0xb2, 118, wire >> 7 }, { 0xb2, 119, wire & 0x7f } };
    }

    static Messages blocks (std::initializer_list<int> values)
    {
        Messages all;
        // Blocks are joined in the order given, which must match the order the control sends them.
        for (int v : values)
            for (auto& m : block (v))
                all.push_back (m);
        return all;
    }

    // Answers the value menus.
    ScriptedUi ui;
};

using Posted = std::vector<std::pair<int, int>>;

TEST_F (VekContTest, DragSendsOneBlockPerChangedValue)
{
    // A key box at 3 pixels per step, dragged up one pixel at a time.
    auto c = make (VekCont::dragBox, 0, 127, 60);
    c->dragPixelsPerStep = 3.0f;
    ChangeCounter messages (*c);
    // Nine one-pixel moves from y 30 to 21 at 3 pixels per step give three steps, 60 to 63, and
    // each step sends its own block rather than one for the final value.
    press (*c, 20, 30);
    for (int y = 29; y >= 21; --y)
        drag (*c, 20, (float) y);
    release (*c, 20, 21);
    EXPECT_EQ (c->getValue(), 63);
    EXPECT_EQ (takeEvents (*c), (Posted { { 17, 61 }, { 17, 62 }, { 17, 63 } }));
    EXPECT_EQ (takeSent(), blocks ({ 61, 62, 63 }));
    EXPECT_GE (messages.delivered(), 1);

    // Dragging back and forth over one step sends each change once.
    press (*c, 20, 30);
    // From 63: y 33 is three pixels down (62), 34 is still one step down so nothing new, 30
    // returns to 63, and 27 is one step up (64).
    for (float y : { 33.0f, 34.0f, 30.0f, 27.0f })
        drag (*c, 20, y);
    EXPECT_EQ (takeEvents (*c), (Posted { { 17, 62 }, { 17, 63 }, { 17, 64 } }));
    EXPECT_EQ (takeSent(), blocks ({ 62, 63, 64 }));
}

TEST_F (VekContTest, WheelAtTheEndsAndUnboundControlsSendNothing)
{
    auto c = make (VekCont::valueBox, -10, 10, 10);
    // The value already sits at the maximum 10, so an upward notch is dropped with no event or
    // message.
    wheel (*c, 1.0f);
    EXPECT_TRUE (takeEvents (*c).empty());
    EXPECT_TRUE (takeSent().empty());
    wheel (*c, -1.0f);
    EXPECT_EQ (takeEvents (*c), (Posted { { 17, 9 } }));
    EXPECT_EQ (takeSent(), blocks ({ 9 }));
    wheel (*c, 0.0f);
    EXPECT_TRUE (takeEvents (*c).empty());

    // Address a = 0: the change is shown and posted, never sent.
    c->addressA = 0;
    wheel (*c, -1.0f);
    EXPECT_EQ (c->getValue(), 8);
    EXPECT_EQ (takeEvents (*c), (Posted { { 17, 8 } }));
    EXPECT_TRUE (takeSent().empty());

    // A fixed control never changes, posts or sends.
    auto fixed = make (VekCont::dragBox, 4, 4, 4);
    wheel (*fixed, 1.0f);
    click (*fixed, 20, 20);
    press (*fixed, 20, 30);
    drag (*fixed, 20, 0);
    EXPECT_EQ (fixed->getValue(), 4);
    EXPECT_TRUE (takeEvents (*fixed).empty());
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (VekContTest, ValueBoxStepsSmallRangesAndOffersTheMenuForWideOnes)
{
    // No menu is expected: a small range steps.
    auto small = make (VekCont::valueBox, 1, 2, 1);
    // A range of two values steps on each click and wraps from the maximum back to the minimum,
    // without a menu.
    for (int expected : { 2, 1 })
    {
        click (*small, 20, 8);
        EXPECT_EQ (small->getValue(), expected);
    }
    EXPECT_EQ (takeEvents (*small), (Posted { { 17, 2 }, { 17, 1 } }));
    EXPECT_EQ (takeSent(), blocks ({ 2, 1 }));

    auto wide = make (VekCont::valueBox, 0, 8191, 0);
    // Menu answer 0 is the dismissal, so the value stays; the menu offered one item per value,
    // 8192 for 0..8191.
    ui.expectMenu (0);
    click (*wide, 20, 8);   // dismissed
    EXPECT_EQ (wide->getValue(), 0);
    EXPECT_EQ (ui.asked().back().itemTexts.size(), 8192);
    // The choice is matched by item text, so "100" selects the value 100.
    ui.expectMenuChoice ("100");
    click (*wide, 20, 8);
    EXPECT_EQ (wide->getValue(), 100);
    // A menu choice is posted for the owner; the control itself sends nothing.
    EXPECT_EQ (takeEvents (*wide), (Posted { { 17, 100 } }));
    EXPECT_TRUE (takeSent().empty());

    // With the label shown, presses on it do nothing; releases on it open no menu.
    wide->hideLabel = false;
    click (*wide, 20, 11);
    press (*wide, 20, 12);
    release (*wide, 20, 13);
    // Only the two earlier menus were asked for: the label area at y 11 to 13 swallows both the
    // click and the separate press and release.
    EXPECT_EQ (ui.asked().size(), 2u);
    ui.expectMenu (0);
    click (*wide, 20, 20);
    EXPECT_EQ (ui.asked().size(), 3u);
}

TEST_F (VekContTest, ALateMenuAnswerReachesOnlyALiveControl)
{
    // Negative values are real choices: only the dismissal is ignored.
    auto c = make (VekCont::valueBox, -64, 64, 0);
    // held() keeps the answer back until releaseAll. The answer id minus kValueMenuIdOffset gives
    // the value, here -30, so only a raw 0 means dismissed.
    ui.expectMenu (kValueMenuIdOffset - 30).held();
    click (*c, 20, 8);
    EXPECT_EQ (c->getValue(), 0);
    ui.releaseAll();
    EXPECT_EQ (c->getValue(), -30);
    EXPECT_EQ (takeEvents (*c), (Posted { { 17, -30 } }));

    // The page closed while the menu was open: the answer touches nothing.
    ui.expectMenu (kValueMenuIdOffset + 5).held();
    click (*c, 20, 8);
    // Destroying the control before releaseAll checks that the late answer neither reaches the
    // freed control nor sends anything.
    c.reset();
    ui.releaseAll();
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (VekContTest, PictureAndCommandBoxesPostTheirKinds)
{
    auto picture = make (VekCont::pictureBox, 0, 8191, 40);
    picture->channel = 3;
    std::vector<ControlEvent> words;
    // A picture box posts kind 18 carrying parameter, channel and type but keeps its value; type
    // reads 0 here although make set 43.
    click (*picture, 20, 10);
    picture->drainEvents ([&words] (ControlEvent e) { words.push_back (e); });
    ASSERT_EQ (words.size(), 1u);
    EXPECT_EQ (words[0].kind(), 18);
    EXPECT_EQ (words[0].parameter(), 17);
    EXPECT_EQ (words[0].channel(), 3);
    EXPECT_EQ (words[0].type(), 0);
    EXPECT_EQ (picture->getValue(), 40);

    picture->hideLabel = false;
    click (*picture, 20, 11);   // on the label
    EXPECT_TRUE (takeEvents (*picture).empty());

    auto command = make (VekCont::commandBox, 0, 100, 5);
    click (*command, 20, 10);
    // A command box over a wide range posts kind 19 with value 0; over 0..1 it steps instead,
    // posting kind 17 and sending a block.
    EXPECT_EQ (takeEvents (*command), (Posted { { 19, 0 } }));
    auto stepping = make (VekCont::commandBox, 0, 1, 0);
    click (*stepping, 20, 10);
    EXPECT_EQ (takeEvents (*stepping), (Posted { { 17, 1 } }));
    EXPECT_EQ (takeSent(), blocks ({ 1 }));
}

TEST_F (VekContTest, PressStylesStepToTheNextValueOnRelease)
{
    struct Case { int style; float x, y; int minimum, maximum, value, next; };
    // Each case gives a press point and the value expected after release. Where next equals value,
    // the point lies outside the active area (x 25 is right of the LED), and nothing is posted or
    // sent.
    const Case cases[] = {
        { VekCont::ledSwitch, 5, 20, 0, 1, 0, 1 },
        { VekCont::ledSwitch, 25, 20, 0, 1, 0, 0 },         // right of the LED
        { VekCont::centredLedSwitch, 90, 20, 0, 1, 1, 0 },
        { VekCont::centredLedSwitch, 80, 20, 0, 1, 1, 1 },  // left of the strip
        { VekCont::steppingValueBox, 20, 11, 0, 3, 3, 0 },  // wraps at the maximum
        { VekCont::steppingValueBox, 20, 10, 0, 3, 1, 1 },
        { VekCont::pictureToggle, 20, 5, 0, 1, 0, 1 },
        { VekCont::abButton, 20, 5, 0, 1, 1, 0 },
        { VekCont::prePostButton, 20, 5, 0, 1, 0, 1 },
        { VekCont::steppingButton, 20, 5, 2, 5, 4, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style) + " at " + juce::String (c.x));
        auto control = make (c.style, c.minimum, c.maximum, c.value);
        // The value must not change on press, only on release.
        press (*control, c.x, c.y);
        EXPECT_EQ (control->getValue(), c.value);
        release (*control, c.x, c.y);
        EXPECT_EQ (control->getValue(), c.next);
        EXPECT_EQ (takeEvents (*control).size(), c.next != c.value ? 1u : 0u);
        // A changed value sends exactly one seven-message block.
        EXPECT_EQ (takeSent().size(), c.next != c.value ? 7u : 0u);
    }
}

TEST_F (VekContTest, SlidersAndKnobsFollowThePointer)
{
    struct Case { const char* what; int style, maximum; float pressX, pressY, dragX, dragY; int value, position; };
    // Controls are 180 by 190 and start at maximum / 3. Vertical cases fit position = 133 - value
    // * 132 / maximum, so 5 of 10 gives 67; horizontal ones fit 10 + value * 109 / maximum, so the
    // untouched 42 of 127 sits at 46. A knob at 42 moved 5 right and 10 up reaches 57; with
    // maximum 10, 30 pixels right at 15 a step takes 3 to 5.
    const Case cases[] = {
        { "vertical: top", VekCont::verticalSlider, 127, 20, 30, 20, 27, 127, 1 },
        { "vertical: bottom", VekCont::verticalSlider, 127, 20, 30, 20, 159, 0, 133 },
        { "vertical: small range", VekCont::verticalSlider, 10, 20, 30, 20, 93, 5, 67 },
        { "horizontal: left end", VekCont::horizontalSlider, 127, 40, 20, 50, 20, 0, 10 },
        { "horizontal: right end", VekCont::horizontalSlider, 127, 40, 20, 159, 20, 127, 119 },
        { "horizontal: left of the track starts nothing", VekCont::horizontalSlider, 127, 20, 20, 159, 20, 42, 46 },
        { "knob: a pixel a step", VekCont::knob, 127, 20, 30, 25, 20, 57, 0 },
        { "knob: 15 pixels a step below 15", VekCont::knob, 10, 20, 30, 50, 30, 5, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto control = make (c.style, 0, c.maximum, c.maximum / 3, 180, 190);
        press (*control, c.pressX, c.pressY);
        drag (*control, c.dragX, c.dragY);
        EXPECT_EQ (control->getValue(), c.value);
        // Knobs report no slider position, so only their value is checked.
        if (c.style != VekCont::knob)
        {
            EXPECT_EQ (control->getSliderPosition(), c.position);
        }
    }
}

TEST_F (VekContTest, DisabledControlsOnlyAnnounceThePressButKeepTheWheel)
{
    auto c = make (VekCont::dragBox, 0, 127, 10);
    c->disabled = true;
    ChangeCounter messages (*c);
    // Press, drag and release on a disabled control deliver one change message for the press and
    // leave value and events alone.
    press (*c, 20, 30);
    drag (*c, 20, 0);
    release (*c, 20, 0);
    EXPECT_EQ (messages.delivered(), 1);
    EXPECT_EQ (c->getValue(), 10);
    EXPECT_TRUE (takeEvents (*c).empty());
    // The wheel still works while disabled and sends its block.
    wheel (*c, 1.0f);
    EXPECT_EQ (c->getValue(), 11);
    EXPECT_EQ (takeSent(), blocks ({ 11 }));
}

TEST_F (VekContTest, SetValueAndLoadFromMultiShowWithoutSending)
{
    auto c = make (VekCont::knob, 0, 127, 0);
    // The knob frame fits value * 63 / 127 rounded, so 64 gives 32; out-of-range values clamp
    // first, 500 to 127 (frame 63) and -1 to 0.
    for (auto [value, shown, frame] : { std::tuple { 64, 64, 32 }, { 500, 127, 63 }, { -1, 0, 0 } })
    {
        c->setValue (value);
        EXPECT_EQ (c->getValue(), shown);
        EXPECT_EQ (c->getKnobFrame(), frame);
    }

    auto zone = buildZone ({});
    // Only the second zone holds 1234 at its program area, so loading index 1 shows the index
    // picks the zone rather than the first one.
    putWord (zone.bytes, (size_t) zone.programArea, 1234);
    state->getRN7().editedMulti->setData (buildMulti ({ buildZone ({}), zone }));
    auto program = std::make_unique<VekCont> (*services);
    program->setParameter (93, "Program", 0, 8191, 2100);
    program->setStyle (0, 0, 180, 40, VekCont::pictureBox);
    program->type = 43;
    program->addressA = 1;
    program->loadFromMulti (1);
    EXPECT_EQ (program->getValue(), 1234);
    // Neither setValue nor loadFromMulti posts events or sends messages.
    EXPECT_TRUE (takeEvents (*c).empty());
    EXPECT_TRUE (takeEvents (*program).empty());
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (VekContTest, EveryStylePaintsAtThreeValues)
{
    // Each style number is painted with the label hidden and shown, over a wide range, a two-value
    // range and a single value, at minimum, middle and maximum.
    const int styles[] = { 0, 1, 3, 4, 8, 9, 13, 40, 50, 51, 52, 54, 55, 101, 203, 999 };
    for (int style : styles)
        for (bool hidden : { true, false })
            for (auto [minimum, maximum] : { std::pair { 0, 127 }, { 1, 2 }, { 3, 3 } })
                for (int value : { minimum, (minimum + maximum) / 2, maximum })
                {
                    auto c = make (style, minimum, maximum, value, 180, 190);
                    c->hideLabel = hidden;
                    if (style == VekCont::pictureBox)
                        c->applyStyleColours (1);
                    // Painting once while pressed and once after release covers both drawn states.
                    press (*c, 90, 20);
                    const auto pressed = paintToImage (*c);
                    // A wide value box opens its menu on release, so a dismissal must be scripted
                    // first; the narrower ranges step instead.
                    if (style == VekCont::valueBox && maximum - minimum >= 4)
                        ui.expectMenu (0);
                    release (*c, 90, 20);
                    EXPECT_EQ (paintToImage (*c).getWidth(), 180);
                    EXPECT_EQ (pressed.getHeight(), 190);
                }
}
} // namespace
