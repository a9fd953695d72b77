/*
 * Tests the on-screen piano (PianoPad and its overlay), the velocity indicator, the octave
 * selector and the computer-keyboard player, each against the simulated services of
 * KeyboardFixture. The fixture gathers every MIDI message taken during a test. In TearDown it
 * replays them to check that no note is left on, so each test must release what it presses.
 * Messages are compared as three-int vectors built by noteOn and noteOff, with channels counted
 * from 1.
 */
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"
#include "widgets/KeyPlay.h"
#include "widgets/PianoPad.h"
#include <limits>
#include <map>
#include <set>

using namespace WidgetDriver;

namespace
{
using Messages = std::vector<std::vector<int>>;

// Channel 1 is status 0x90 and channel 16 is 0x9F; noteOff carries velocity 0.
std::vector<int> noteOn (int channel, int note, int velocity) { return { 0x90 + channel - 1, note, velocity }; }
std::vector<int> noteOff (int channel, int note) { return { 0x80 + channel - 1, note, 0 }; }

// A MIDI state on the simulated output that checks, at the end of every test, that each note
// switched on was switched off again.
class KeyboardFixture : public SimStateFixture
{
protected:
    // Every take of the sent messages goes through here so that TearDown sees all of them. Calling
    // takeSent directly would hide those notes from the hang check.
    Messages sent()
    {
        auto messages = takeSent();
        everything.insert (everything.end(), messages.begin(), messages.end());
        return messages;
    }

    void TearDown() override
    {
        // Takes whatever is still unsent first, so messages after a test's last check are counted
        // too.
        sent();
        std::map<std::pair<int, int>, int> sounding;
        for (const auto& m : everything)
        {
            // The mask keeps only statuses 0x80 to 0x9F, the note-off and note-on messages, and
            // skips any message that is not three values long.
            if (m.size() != 3 || (m[0] & 0xe0) != 0x80)
                continue;
            // Counts are kept per channel and note. A note-on with velocity above 0 adds one; any
            // other note message, including a note-on with velocity 0, resets the count to 0. So
            // two note-ons followed by one note-off count as ended.
            auto& count = sounding[{ m[0] & 0x0f, m[1] }];
            count = (m[0] & 0xf0) == 0x90 && m[2] > 0 ? count + 1 : 0;
        }
        for (const auto& [key, count] : sounding)
            EXPECT_EQ (count, 0) << "channel " << key.first + 1 << " note " << key.second << " hangs";
    }

    Messages everything;
};

//==============================================================================
class PianoPadTest : public KeyboardFixture
{
protected:
    // The later expectations assume this geometry: the pad at x 180 and 970 wide, at scale 1.
    PianoPadTest()
    {
        // As the keyboard strip lays it out.
        pad.setKeyGeometry (0, 848, 1000, 151);
        pad.setScale (1.0f);
    }

    KeyOverlay& overlay() { return pad.getOverlay(); }

    PianoPad pad { services.get() };
};

TEST_F (PianoPadTest, KeyUnderThePointerAtTheBlackAndWhiteEdges)
{
    struct Case { float scale, x, y; int key; };
    // Each case sets its own scale, so the table can mix scales; key -1 means no key. Left of the
    // pad the upper part still gives key 0, while the lower part gives -1. The split between the
    // parts lies at y 100 at scale 1 and at y 200 at scale 2.
    const Case cases[] = {
        // Upper part: by hit edges, so the 2 pixels right of a black key still play it.
        { 1, -5, 50, 0 }, { 1, 0, 50, 0 }, { 1, 14, 50, 0 }, { 1, 15, 50, 1 }, { 1, 32, 50, 1 }, { 1, 33, 50, 2 },
        { 1, 43, 50, 2 }, { 1, 44, 50, 3 }, { 1, 61, 50, 3 }, { 1, 62, 50, 4 }, { 1, 74, 50, 4 }, { 1, 75, 50, 5 },
        { 1, 90, 50, 6 }, { 1, 107, 50, 6 }, { 1, 108, 50, 7 }, { 1, 161, 50, 10 }, { 1, 162, 50, 11 }, { 1, 175, 50, 12 },
        { 1, 20, 99, 1 },
        // Lower part: white keys only.
        { 1, 20, 100, 0 }, { 1, 24, 120, 0 }, { 1, 25, 120, 2 }, { 1, 49, 151, 2 }, { 1, 50, 151, 4 }, { 1, -1, 120, -1 },
        // Twice the size: the black key is 32 wide and 200 high, the gap 4 pixels.
        { 2, 65, 150, 1 }, { 2, 66, 150, 2 }, { 2, 40, 199, 1 }, { 2, 40, 200, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + ": " + juce::String (c.x) + ", " + juce::String (c.y));
        pad.setScale (c.scale);
        EXPECT_EQ (overlay().keyAt (c.x, c.y), c.key);
    }
}

TEST_F (PianoPadTest, LayoutShowsTheKeysThatFit)
{
    // The pad sits 180 in from the strip's left and is 30 narrower than the geometry, so 1000
    // gives 970. The overlay is one pixel taller than the pad, 152 against 151.
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (180, 848, 970, 151));
    EXPECT_EQ (overlay().getBounds(), juce::Rectangle<int> (0, 0, 970, 152));
    EXPECT_EQ (overlay().keyCount, PianoPad::keyCount);
    // Key 25 is black, 16 wide and 100 high. Key 26 is white, 25 wide and the full 152 high,
    // starting at 375.
    EXPECT_EQ (pad.getKey (25).getBounds(), juce::Rectangle<int> (365, 0, 16, 100));
    EXPECT_EQ (pad.getKey (26).getBounds(), juce::Rectangle<int> (375, 0, 25, 152));

    // The strip's width on a resize; a black key left at the end goes too.
    struct Case { int width, lastShown; };
    // Width 820 leaves a pad of 790 and shows keys up to 52, while 830 reaches 53. At 30 the pad
    // is 0 wide and no key shows.
    const Case cases[] = { { 30, -1 }, { 820, 52 }, { 830, 53 }, { 1000, 64 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        pad.setKeyGeometry (0, 20, c.width, 156);
        EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (180, 20, c.width - 30, 156));
        int lastShown = -1;
        for (int i = 0; i < PianoPad::keyCount; ++i)
            if (pad.getKey (i).isVisible())
                lastShown = i;
        EXPECT_EQ (lastShown, c.lastShown);
        // Every key up to the last shown one must show, so the visible keys leave no gaps.
        for (int i = 0; i <= c.lastShown; ++i)
            EXPECT_TRUE (pad.getKey (i).isVisible()) << i;
    }

    // Scale 0.5 halves the last geometry (y 20, width 1000, height 156) and the key bounds: y 10,
    // 485 by 78, and key 25 at 175, 8 by 50.
    pad.setScale (0.5f);
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (90, 10, 485, 78));
    EXPECT_EQ (pad.getKey (25).getBounds(), juce::Rectangle<int> (175, 0, 8, 50));
}

TEST_F (PianoPadTest, PressSendsOnTheChannelWithTheKeyboardOrHeightVelocity)
{
    // Key 24 (a white C) starts at x 350, the black key 25 at 365.
    struct Case { int velocity, channel; float x, y; Messages on; };
    // A keyboard velocity above 0 is sent as it is, on the current channel. At 0 the velocity
    // grows with the press's depth on the key: from 5 near the top of the black key to 125 at the
    // white key's bottom. A press above the key gives the same 5 as one at y 2, and one at y 153
    // sends nothing.
    const Case cases[] = {
        { 100, 1, 355, 60, { noteOn (1, 60, 100) } },
        { 6, 3, 355, 60, { noteOn (3, 60, 6) } },
        { 0, 1, 355, 60, { noteOn (1, 60, 10) } },     // 8 x 1.27
        { 5, 1, 355, 120, { noteOn (1, 60, 86) } },    // 68 x 1.27
        { 0, 1, 355, 151, { noteOn (1, 60, 125) } },
        { 0, 1, 355, 153, {} },                         // below the keys
        { 0, 16, 370, 20, { noteOn (16, 61, 25) } },
        { 0, 1, 370, 2, { noteOn (1, 61, 5) } },
        { 0, 1, 370, -40, { noteOn (1, 61, 5) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.velocity) + " at " + juce::String (c.x) + ", " + juce::String (c.y));
        state->setKeyboardVelocity (c.velocity);
        state->setCurrentChannel (c.channel);
        press (overlay(), c.x, c.y);
        EXPECT_EQ (sent(), c.on);
        release (overlay(), c.x, c.y);
        // The release must send as many messages as the press did, one note-off for each note-on.
        EXPECT_EQ (sent().size(), c.on.size());
    }
}

TEST_F (PianoPadTest, KeysAboveTheMidiRangeStaySilentAndUp)
{
    // The note is 12 × octave + key. 3 × 12 + 91 = 127 is the top of the MIDI range, while 128 and
    // -12 + 11 = -1 fall outside it. Such keys neither go down nor send anything.
    for (auto [octave, key, note] : { std::tuple { 3, 91, 127 }, { 3, 92, -1 }, { 3, 126, -1 }, { 0, 0, 0 }, { -1, 11, -1 } })
    {
        SCOPED_TRACE (juce::String (octave) + ", key " + juce::String (key));
        state->setKeyboardOctave (octave);
        // The note-on carries the state's velocity of 100, not the 10 passed to press.
        pad.getKey (key).press (10);
        EXPECT_EQ (pad.getKey (key).isDown(), note >= 0);
        EXPECT_EQ (sent(), note >= 0 ? Messages { noteOn (1, note, 100) } : Messages {});
        pad.getKey (key).release();
        EXPECT_EQ (sent(), note >= 0 ? Messages { noteOff (1, note) } : Messages {});
    }
}

TEST_F (PianoPadTest, DraggingAcrossKeysEndsEachNoteBeforeTheNext)
{
    // White keys from x 350: C 24, D 26, E 28, F 29. Each new key sounds at the second drag
    // event inside it; the first one ends the key before.
    press (overlay(), 355, 120);
    // 360 stays on key 24. 380 enters 26 and ends 24, then 385 starts 26. 405 and 410 do the same
    // for 28, and 430 and 435 for 29.
    for (float x : { 360.0f, 380.0f, 385.0f, 405.0f, 410.0f, 430.0f, 435.0f })
        drag (overlay(), x, 120);
    release (overlay(), 435, 120);
    EXPECT_EQ (sent(), (Messages { noteOn (1, 60, 100), noteOff (1, 60), noteOn (1, 62, 100), noteOff (1, 62),
                                   noteOn (1, 64, 100), noteOff (1, 64), noteOn (1, 65, 100), noteOff (1, 65) }));

    // The last drag left key 29 current: a new press there and a drag onto the black key 30
    // end it at once.
    press (overlay(), 430, 120);
    // 445 at y 50 is on the black key 30, so this drag ends 29; the drag to 446 then starts 66.
    drag (overlay(), 445, 50);
    drag (overlay(), 446, 50);
    release (overlay(), 446, 50);
    EXPECT_EQ (sent(), (Messages { noteOn (1, 65, 100), noteOff (1, 65), noteOn (1, 66, 100), noteOff (1, 66) }));
}

TEST_F (PianoPadTest, FirstDragOntoAnotherKeyKeepsThePressedKeyUntilTheRelease)
{
    press (overlay(), 355, 120);
    // This drag is the first after the press and already lands on key 26. So key 24 is not ended
    // here, unlike the drag from 360 to 380 above. 385 then starts 62, and both notes end at the
    // release.
    drag (overlay(), 380, 120);
    drag (overlay(), 385, 120);
    EXPECT_TRUE (pad.getKey (24).isDown());
    release (overlay(), 385, 120);
    EXPECT_EQ (sent(), (Messages { noteOn (1, 60, 100), noteOn (1, 62, 100), noteOff (1, 60), noteOff (1, 62) }));
}

TEST_F (PianoPadTest, HeldKeyEndsTheNoteItStartedWhateverChangedSince)
{
    struct Case { const char* what; int octave, channel; };
    // Between press and release the octave moves up, moves out of range, or the channel changes.
    // Each time the note-off must use the note and channel taken at the press.
    const Case cases[] = { { "octave up", 4, 1 }, { "octave beyond the range", 9, 1 }, { "channel", 3, 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state->setKeyboardOctave (3);
        state->setCurrentChannel (1);
        press (overlay(), 355, 120);
        state->setKeyboardOctave (c.octave);
        state->setCurrentChannel (c.channel);
        release (overlay(), 355, 120);
        EXPECT_EQ (sent(), (Messages { noteOn (1, 60, 100), noteOff (1, 60) }));
        EXPECT_FALSE (pad.getKey (24).isDown());
    }
}

TEST_F (PianoPadTest, KeysRepaintFromTheirTimerAfterAChange)
{
    auto& key = pad.getKey (24);
    const auto upPicture = paintToImage (pad);
    // A press changes the key's state at once, but its painting waits for the timer: isPaintedDown
    // turns true only after timerCallback, which also stops the timer.
    key.press (60);
    EXPECT_TRUE (key.isTimerRunning());
    EXPECT_FALSE (key.isPaintedDown());
    key.timerCallback();
    EXPECT_FALSE (key.isTimerRunning());

    const auto downPicture = paintToImage (pad);
    EXPECT_TRUE (key.isPaintedDown());
    // x 360 lies on key 24 and changes colour; x 410 lies on key 28 and must not.
    EXPECT_NE (upPicture.getPixelAt (360, 130), downPicture.getPixelAt (360, 130));
    EXPECT_EQ (upPicture.getPixelAt (410, 130), downPicture.getPixelAt (410, 130));
    key.release();
    // The release starts the timer again for the repaint back to up.
    EXPECT_TRUE (key.isTimerRunning());
}

//==============================================================================
class VelocityIndicatorTest : public KeyboardFixture
{
protected:
    VelIndClass indicator { services.get() };
};

TEST_F (VelocityIndicatorTest, DraggingTheBarSetsTheKeyboardVelocity)
{
    // Before setDefaultBounds the indicator is 70 by 118 at the origin. The defaults at scale 1
    // are 15,32 and 70 by 120, and scale 2 doubles position and size.
    EXPECT_EQ (indicator.getBounds(), juce::Rectangle<int> (0, 0, 70, 118));
    indicator.setDefaultBounds();
    indicator.setScale (2.0f);
    EXPECT_EQ (indicator.getBounds(), juce::Rectangle<int> (30, 64, 140, 240));
    indicator.setScale (1.0f);

    struct Step { const char* what; std::function<void()> act; int velocity; };
    // Steps run in order and are checked against both the indicator and the shared state. Values
    // clamp to 0 to 127, and a press on the bar at y 27 gives 100. A drag keeps following the
    // pointer's height even when x leaves the bar. A press right of the bar at x 40 starts no
    // drag, so the drag after it changes nothing.
    const Step steps[] = {
        { "set", [&] { indicator.setVelocity (100); }, 100 },
        { "set above", [&] { indicator.setVelocity (300); }, 127 },
        { "press on the bar", [&] { press (indicator, 10, 27); }, 100 },
        { "drag below", [&] { drag (indicator, 60, 130); }, 0 },
        { "drag above", [&] { drag (indicator, 10, -10); }, 127 },
        { "press right of the bar", [&] { press (indicator, 40, 60); }, 127 },
        { "drag after it", [&] { drag (indicator, 10, 60); }, 127 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        s.act();
        EXPECT_EQ (indicator.getVelocity(), s.velocity);
        EXPECT_EQ (state->getKeyboardVelocity(), s.velocity);
    }
}

TEST_F (VelocityIndicatorTest, ReadsKbdBelowFive)
{
    // Paints the indicator at a velocity and cuts out the text area, 25 by 13 at 26,16.
    const auto textArea = [this] (int velocity)
    {
        indicator.setVelocity (velocity);
        return paintToImage (indicator).getClippedImage ({ 26, 16, 25, 13 });
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    // Velocities 0 and 4 paint the same text and 5 paints other text: below 5 the indicator reads
    // Kbd instead of a number.
    const auto kbd = textArea (0);
    EXPECT_TRUE (same (kbd, textArea (4)));
    EXPECT_FALSE (same (kbd, textArea (5)));
}

//==============================================================================
TEST (OctaveKeyTest, NotesAndPositionsOfTheSmallKeyboard)
{
    // Negative x gives negative notes, 75 and 76 sit on either side of note 36, and infinity gives
    // 0.
    for (auto [x, note] : { std::pair { 76.0, 36 }, { 75.0, 35 }, { -15.0, -4 }, { 0.0, 0 }, { 4.0, 2 }, { 8.0, 4 }, { 11.0, 5 },
                            { 22.0, 11 }, { 25.5, 12 }, { 244.0, 117 },
                            { std::numeric_limits<double>::infinity(), 0 } })
        EXPECT_EQ (OctaveKeyClass::noteFromX (x), note) << x;
    // The reverse mapping places note 36 at 75, note 11 at 26 and note -12 at -25.
    for (auto [note, x] : { std::pair { 36, 75 }, { 0, 0 }, { 11, 26 }, { 97, 204 }, { -1, 1 }, { -12, -25 } })
        EXPECT_EQ (OctaveKeyClass::xFromNote (note), x) << note;
}

TEST (OctaveKeyTest, PressesMoveTheLowNoteInWholeOctaves)
{
    // A new selector starts at low note 36, octave 3. The counter records each change message it
    // sends.
    OctaveKeyClass strip;
    ChangeCounter counter (strip);
    EXPECT_EQ (strip.getLowNote(), 36);
    EXPECT_EQ (strip.octave, 3);

    struct Step { float x; int lowNote, octave, messages; };
    // Presses set the octave from x: 100 gives 2, 101 gives 3, 10 gives 0 and 269 gives 6. Each
    // change sends one message. x -1 and 270 lie outside and change neither the octave nor the
    // message count.
    const Step steps[] = { { 100, 24, 2, 1 }, { 101, 36, 3, 2 }, { 10, 0, 0, 3 }, { 269, 72, 6, 4 },
                           { -1, 72, 6, 4 }, { 270, 72, 6, 4 } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.x);
        press (strip, s.x, 5);
        EXPECT_EQ (strip.getLowNote(), s.lowNote);
        EXPECT_EQ (strip.octave, s.octave);
        EXPECT_EQ (counter.delivered(), s.messages);
    }
    // A drag sets the octave as a press does: 101 gives 3 again.
    drag (strip, 101, 5);
    EXPECT_EQ (strip.octave, 3);

    // setLowNote rounds down to a whole octave and clamps to 0 to 72. So 100 gives 72, 47 gives
    // 36, 71 gives 60 and -5 gives 0.
    for (auto [n, low] : { std::pair { 100, 72 }, { 47, 36 }, { 11, 0 }, { -5, 0 }, { 71, 60 } })
    {
        strip.setLowNote (n);
        EXPECT_EQ (strip.getLowNote(), low) << n;
    }

    strip.setScale (0.7f, 269);
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (427, 7, 188, 11));
}

//==============================================================================
class KeyPlayTest : public KeyboardFixture
{
protected:
    // The keys held down now, by upper-case letter.
    struct Player : KeyPlayClass
    {
        using KeyPlayClass::KeyPlayClass;
        // The test decides which keys count as held, since the player asks isKeyDown when a key
        // changes state.
        bool isKeyDown (int keyCode) const override { return down.count (keyCode) > 0; }
        std::set<int> down;
    };

    // A key going down with Shift (as it arrives: the upper-case letter), and a key going up.
    bool shifted (int code)
    {
        // Letters are marked held before keyPressed, as a real key would be, so that
        // keyStateChanged finds them down. Other codes, such as space, are not marked.
        if (code >= 'A' && code <= 'Z')
            player.down.insert (code);
        const bool used = player.keyPressed (juce::KeyPress (code, juce::ModifierKeys::shiftModifier, 0));
        player.keyStateChanged (true);
        return used;
    }
    void up (int letter)
    {
        // Removing the letter before keyStateChanged(false) lets the player see which held key
        // went up.
        player.down.erase (letter);
        player.keyStateChanged (false);
    }

    Player player { services.get() };
};

TEST_F (KeyPlayTest, NoteKeyPlaysOneNoteUntilItGoesUp)
{
    EXPECT_TRUE (shifted ('Z'));
    // A repeat of a held key sends nothing new. The status shows channel, note name and velocity,
    // and the timer clears it.
    EXPECT_TRUE (shifted ('Z'));   // the key repeats
    EXPECT_EQ (sent(), (Messages { noteOn (1, 36, 100) }));
    EXPECT_EQ (player.getStatusText(), "Play Chn: 1 Key: C3 Vel: 100");
    EXPECT_TRUE (player.isTimerRunning());
    player.timerCallback();
    EXPECT_EQ (player.getStatusText(), "");

    state->setCurrentChannel (4);
    // The channel is read at each key press, so M after the change plays on 4.
    shifted ('M');
    EXPECT_EQ (player.getStatusText(), "Play Chn: 4 Key: B3 Vel: 100");
    up ('Z');
    up ('M');
    // Each key ends its own note on its own channel when it goes up.
    EXPECT_EQ (sent(), (Messages { noteOn (4, 47, 100), noteOff (1, 36), noteOff (4, 47) }));
}

TEST_F (KeyPlayTest, KeysOtherThanTheNoteKeys)
{
    struct Case { const char* what; juce::KeyPress key; bool used; juce::String status; };
    const auto shift = juce::ModifierKeys::shiftModifier;
    // Arrows and F5 and F6 are taken with no status and no messages. F7 with Shift, a letter
    // without Shift, and Shift with a digit are not taken. Shift with space reports All Notes OFF
    // and sends 128 messages.
    const Case cases[] = {
        { "left", juce::KeyPress (juce::KeyPress::leftKey), true, "" },
        { "shift down", juce::KeyPress (juce::KeyPress::downKey, shift, 0), true, "" },
        { "F5", juce::KeyPress (juce::KeyPress::F5Key), true, "" },
        { "F6", juce::KeyPress (juce::KeyPress::F6Key), true, "" },
        { "F7", juce::KeyPress (juce::KeyPress::F7Key, shift, 0), false, "" },
        { "Z without shift", juce::KeyPress ('Z'), false, "" },
        { "shift 1", juce::KeyPress ('1', shift, 0), false, "" },
        { "shift space", juce::KeyPress (' ', shift, 0), true, "All Notes OFF" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The timer callback clears any earlier status before each case.
        player.timerCallback();
        EXPECT_EQ (player.keyPressed (c.key), c.used);
        EXPECT_EQ (player.getStatusText(), c.status);
        const auto messages = sent();
        EXPECT_EQ (messages.size(), c.status.isEmpty() ? 0u : 128u);
    }
}

TEST_F (KeyPlayTest, VelocityAndOctaveKeysStopAtTheirEnds)
{
    struct Case { int key, presses; int velocity, baseNote; juce::String status; };
    const Case cases[] = {
        { 'U', 20, 0, 36, "Note Velocity: 0" },
        { 'I', 4, 120, 36, "Note Velocity: 120" },
        { 'I', 2, 125, 36, "Note Velocity: 125" },
        { 'P', 7, 100, 120, "Octave 8" },
        { 'O', 3, 100, 0, "Octave -2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) c.key) + juce::String (c.presses));
        if (c.key == 'I' && c.presses == 2)
            player.velocity = 120;
        else
        {
            player.velocity = 100;
            player.baseNote = 36;
        }
        for (int i = 0; i < c.presses; ++i)
            EXPECT_TRUE (shifted (c.key));
        EXPECT_EQ (player.velocity, c.velocity);
        EXPECT_EQ (player.baseNote, c.baseNote);
        EXPECT_EQ (player.getStatusText(), c.status);
    }
    // These keys change the player only, so nothing is sent.
    EXPECT_TRUE (sent().empty());
}

TEST_F (KeyPlayTest, ZeroVelocityIsSentAsItIs)
{
    player.velocity = 0;
    // Velocity 0 still goes out as a note-on with velocity 0, followed by its note-off. The
    // fixture's hang check counts the zero-velocity note-on as an end, so the pair passes.
    shifted ('S');
    up ('S');
    EXPECT_EQ (sent(), (Messages { noteOn (1, 37, 0), noteOff (1, 37) }));
}

TEST_F (KeyPlayTest, OneKeyEventEndsOneNoteInKeyOrder)
{
    shifted ('X');
    // X plays 38 and Z plays 36. With both keys cleared, one keyStateChanged(false) ends only 36.
    // The next call ends 38, and a third finds nothing and returns false.
    shifted ('Z');
    player.down.clear();
    player.keyStateChanged (false);
    EXPECT_EQ (sent(), (Messages { noteOn (1, 38, 100), noteOn (1, 36, 100), noteOff (1, 36) }));
    player.keyStateChanged (false);
    EXPECT_EQ (sent(), (Messages { noteOff (1, 38) }));
    EXPECT_FALSE (player.keyStateChanged (false));
}

TEST_F (KeyPlayTest, HeldKeyEndsItsOwnNoteAfterTheOctaveOrChannelChanged)
{
    shifted ('Z');
    // P raises the base note by an octave while Z is held. Z's repeat sends nothing, and C now
    // plays 36 + 12 + 4 = 52 on channel 2. Z's release still ends 36 on channel 1.
    shifted ('P');
    shifted ('Z');   // still held and repeating
    state->setCurrentChannel (2);
    shifted ('C');
    up ('Z');
    up ('C');
    EXPECT_EQ (sent(), (Messages { noteOn (1, 36, 100), noteOn (2, 52, 100), noteOff (1, 36), noteOff (2, 52) }));

    // Silencing everything also reaches a note left on the channel before.
    shifted ('Z');
    state->setCurrentChannel (3);
    // Z was pressed on channel 2 at 36 + 12 = 48 before the channel changed to 3. Space sends 130
    // messages, the last ending that note, so Z's later release sends nothing.
    shifted (' ');
    const auto messages = sent();
    ASSERT_EQ (messages.size(), 130u);
    EXPECT_EQ (messages.back(), noteOff (2, 48));
    up ('Z');
    EXPECT_TRUE (sent().empty());
}

TEST_F (KeyPlayTest, TopOctaveKeysBeyondTheRangeShowButNeverSound)
{
    // Base note 120 puts offsets 6 and 7 at 126 and 127. Offsets 8 and 11 exceed 127: they show a
    // name in the status but send nothing, and getSoundingNote gives -1 for them.
    player.baseNote = 120;
    for (auto [key, offset, name] : { std::tuple { 'G', 6, "F#10" }, { 'B', 7, "G10" }, { 'H', 8, "G#10" }, { 'M', 11, "B10" } })
    {
        shifted (key);
        EXPECT_EQ (player.getStatusText(), juce::String ("Play Chn: 1 Key: ") + name + " Vel: 100");
        EXPECT_EQ (player.getSoundingNote (offset), offset < 8 ? 120 + offset : -1);
    }
    up ('G');
    up ('B');
    up ('H');
    up ('M');
    EXPECT_EQ (sent(), (Messages { noteOn (1, 126, 100), noteOn (1, 127, 100), noteOff (1, 126), noteOff (1, 127) }));
}

TEST (KeyPlayNames, NoteNames)
{
    // Octave numbers start at 0 for note 0, so 36 is C3 and -1 is B-1. The names continue past the
    // MIDI range, to B10 at 131.
    for (auto [note, name] : { std::pair { 36, "C3" }, { 61, "C#5" }, { 0, "C0" }, { 131, "B10" }, { -1, "B-1" } })
        EXPECT_EQ (KeyPlayClass::noteName (note), name) << note;
}
} // namespace
