/*
 * Tests for the button, window caption, label and settings bar button widgets, which WidgetDriver
 * drives with simulated mouse events. Each test builds a fresh widget, sets its bounds and
 * attaches a logging listener or a ChangeCounter. It then presses, releases, hovers or paints and
 * checks what was reported. Painting is checked either as pixels from paintToImage or as the
 * operations RecordingGraphics captured. Table-driven cases under SCOPED_TRACE pin the exact edges
 * of each hit zone.
 */
#include "support/RecordingGraphics.h"
#include "support/WidgetDriver.h"
#include "widgets/Labels.h"
#include "widgets/TavBut.h"
#include <gtest/gtest.h>
#include <vector>

using namespace WidgetDriver;

namespace
{
// Records each callback's button pointer and id in call order, so tests can check both how many
// calls there were and which button made each one.
struct ButtonLog : public tavbutListener
{
    void tavButtonClicked (TavBut* b, int id) override { calls.push_back ({ b, id }); }
    std::vector<std::pair<TavBut*, int>> calls;
};

// Without notifyOnRelease the press itself notifies. The log holds one call right after the press
// and still one after the release, so the release adds nothing.
TEST (TavButTest, PressCallsListenersWithTheButtonAndItsId)
{
    TavBut b ("OK", 1111, TavBut::flatSwitch, false, 12.0f, 20);
    b.setButtonBounds (0, 0, 80, 30);
    ButtonLog log;
    b.addListener (&log);
    press (b, 10, 10);
    ASSERT_EQ (log.calls.size(), 1u);
    EXPECT_EQ (log.calls[0], std::make_pair (&b, 1111));
    EXPECT_TRUE (b.isPressed());
    release (b, 10, 10);
    EXPECT_FALSE (b.isPressed());
    EXPECT_EQ (log.calls.size(), 1u);

    TavBut flat ("PROGRAM", 301, TavBut::flatTab, true, 12.0f, 20);
    press (flat, 1, 1);
    EXPECT_FALSE (flat.isPressed());   // no pressed look
}

// With notifyOnRelease set the press notifies no one, and the release point decides. For an 80x30
// button the cases accept -1 and 79 on x and -1 and 29 on y. They reject 80, 30 and -2 on either
// axis.
TEST (TavButTest, NotifyOnReleaseZone)
{
    struct Case { float x, y; bool calls; };
    const Case cases[] = { { -1, 5, true }, { 79, 29, true }, { 10, -1, true }, { 80, 5, false },
                           { 10, 30, false }, { -2, 5, false }, { 10, -2, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        TavBut b ("EXIT", 5, TavBut::textButton, false, 12.0f, 20);
        b.setButtonBounds (0, 0, 80, 30);
        b.notifyOnRelease = true;
        ButtonLog log;
        b.addListener (&log);
        press (b, 10, 10);
        EXPECT_TRUE (log.calls.empty());
        release (b, c.x, c.y);
        EXPECT_EQ (log.calls.size(), c.calls ? 1u : 0u);
    }
}

// The closer deletes the button from inside its own callback. The release path must read nothing
// of the button after notifying, or this would touch freed memory.
TEST (TavButTest, AListenerMayDeleteTheButtonOnRelease)
{
    struct Closer : public tavbutListener
    {
        void tavButtonClicked (TavBut*, int) override { button.reset(); }
        std::unique_ptr<TavBut> button;
    } closer;
    closer.button = std::make_unique<TavBut> ("OK", 1, TavBut::textButton, false, 12.0f, 20);
    closer.button->setButtonBounds (0, 0, 60, 20);
    closer.button->notifyOnRelease = true;
    closer.button->addListener (&closer);
    auto& b = *closer.button;
    press (b, 5, 5);
    release (b, 5, 5);
    EXPECT_EQ (closer.button, nullptr);

    // With listeners still to be called when it goes, and from inside a nested call: the
    // calls end there, and nothing of the deleted button is read again.
    for (bool nested : { false, true })
    {
        // The log is added before the closer and must stay empty once the button has been deleted
        // during notification.
        ButtonLog log;
        closer.button = std::make_unique<TavBut> ("OK", 1, TavBut::textButton, false, 12.0f, 20);
        closer.button->addListener (&log);
        closer.button->addListener (&closer);
        // The first time it is called, this starts a second notification from inside the first.
        // The flag limits the recursion to one level, so the deletion happens within the nested
        // pass and the outer pass must also end.
        struct Nester : public tavbutListener
        {
            void tavButtonClicked (TavBut* source, int) override
            {
                if (! std::exchange (nestedOnce, true))
                    source->notifyListeners();
            }
            bool nestedOnce = false;
        } nester;
        if (nested)
            closer.button->addListener (&nester);
        closer.button->notifyListeners();
        EXPECT_EQ (closer.button, nullptr) << nested;
        EXPECT_TRUE (log.calls.empty()) << nested;
    }
}

// Only id 777 reports hover. On enter it notifies with 777 and sets hoverState to 777. On leave it
// notifies again with 777 and sets hoverState to 778. Ids 778 and 1 stay silent, and their
// hoverState stays 0.
TEST (TavButTest, OnlyIdSevenSevenSevenReportsHover)
{
    for (int id : { 777, 778, 1 })
    {
        SCOPED_TRACE (id);
        TavBut b ("?", id, TavBut::pictureButton, false, 12.0f, 20);
        ButtonLog log;
        b.addListener (&log);
        enter (b);
        if (id == 777)
        {
            ASSERT_EQ (log.calls.size(), 1u);
            EXPECT_EQ (log.calls[0].second, 777);
            EXPECT_EQ (b.hoverState, 777);
            leave (b);
            ASSERT_EQ (log.calls.size(), 2u);
            EXPECT_EQ (log.calls[1].second, 777);
            EXPECT_EQ (b.hoverState, 778);
        }
        else
        {
            leave (b);
            EXPECT_TRUE (log.calls.empty());
            EXPECT_EQ (b.hoverState, 0);
        }
    }
}

// Style 7 becomes style 12 at construction, so getStyle returns 12 and the two toggled-on 90x30
// paintings match pixel for pixel.
TEST (TavButTest, StyleSevenIsStyleTwelve)
{
    TavBut seven ("MONO", 3, 7, false, 12.0f, 20), twelve ("MONO", 3, 12, false, 12.0f, 20);
    EXPECT_EQ (seven.getStyle(), 12);
    for (auto* b : { &seven, &twelve })
    {
        b->setButtonBounds (0, 0, 90, 30);
        b->setToggleState (true);
    }
    const auto a = paintToImage (seven), c = paintToImage (twelve);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), c.getPixelAt (x, y)) << x << "," << y;
}

TEST (TavButTest, ALowPictureButtonsCaptionKeepsClearOfItsLight)
{
    // Below 34 pixels the caption is centred in the face, where the light sits in the right
    // corner: the letters stay whole and leave the light's place free, lit or not.
    for (bool lit : { false, true })
    {
        SCOPED_TRACE (lit);
        TavBut withText ("ENTER", 100, TavBut::pictureButton, false, 12.0f, 20), without ("", 100, TavBut::pictureButton, false, 12.0f, 20);
        for (auto* b : { &withText, &without })
        {
            b->setButtonBounds (0, 0, 54, 24);
            b->setToggleState (lit);
        }
        const auto a = paintToImage (withText), c = paintToImage (without);
        // The light's place is 12x8 at (54 - 16, 24 - 14) = (38, 10), covering x 38..49 and y
        // 10..17.
        const juce::Rectangle<int> light (54 - 16, 24 - 14, 12, 8);
        int textPixels = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 54; ++x)
                if (a.getPixelAt (x, y) != c.getPixelAt (x, y))
                {
                    ++textPixels;
                    ASSERT_FALSE (light.contains (x, y)) << x << "," << y;
                }
        // More than 20 differing pixels proves the caption was actually drawn, so the check above
        // cannot pass on an empty paint.
        EXPECT_GT (textPixels, 20);

        RecordingGraphics rec;
        {
            juce::Graphics g (rec);
            withText.paint (g);
        }
        // Five glyphs, one per letter of "ENTER", show that none was dropped to make room.
        EXPECT_EQ (rec.glyphCount(), 5);
    }
}

TEST (TavButTest, ShadowFollowsTheStyleAndHiddenButtonsCastNone)
{
    struct Case { int style; juce::Rectangle<int> area; juce::uint32 colour; };
    // Worked through with bounds (100, 20, 80, 40) and dx 10: x = 100 + 10 + 1 = 111. Width 79 =
    // 80 + 2 - 3 and height 23 = 20 + 2 + 1 imply a growth of 2 and a body of 20, and y = 20 + (40
    // - 20) / 2 = 30. For the picture button, y = 20 + 40 - 19 = 41.
    const Case cases[] = {
        // (x + dx + 1, y + (h - body) / 2, w + growth - 3, body + growth + 1)
        { TavBut::flatSwitch, { 111, 30, 79, 23 }, 0x55000000 },
        { TavBut::pictureSwitch, { 111, 30, 79, 23 }, 0x55000000 },
        // (x + dx + 1, y + h - 19, w + growth - 1, growth + 19)
        { TavBut::pictureButton, { 111, 41, 81, 21 }, 0x6C000000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        TavBut b ("A", 1, c.style, false, 12.0f, 20);
        b.setButtonBounds (100, 20, 80, 40);
        b.setVisible (true);
        RecordingGraphics rec;
        {
            juce::Graphics g (rec);
            b.paintShadow (g, 10, 99, 2.0f, 3.0f);
        }
        ASSERT_EQ (rec.ops.size(), 1u);
        EXPECT_EQ (rec.ops[0].area, c.area);
        EXPECT_EQ (rec.ops[0].colour.getARGB(), c.colour);

        // Once hidden, the button paints no shadow at all, so ops stays empty.
        b.setVisible (false);
        RecordingGraphics hidden;
        {
            juce::Graphics g (hidden);
            b.paintShadow (g, 10, 0, 2.0f, 3.0f);
        }
        EXPECT_TRUE (hidden.ops.empty());
    }
}

//==============================================================================
struct ToolLog : public winToolListener
{
    void winToolCommand (int command) override { commands.push_back (command); }
    std::vector<int> commands;
};

// The full caption is 54x30. Presses below x 20 give 120, x 20 to 37 give 121, and from 38 they
// give 122. The release must land in the press's zone; the cases accept x 54 and y 30 there, but
// reject x 55, y -1 and y 31.
TEST (WinMovCanTest, ZonesOfTheFullCaption)
{
    struct Case { float pressX, releaseX, releaseY; int command; };
    const Case cases[] = {
        { 5, 5, 5, 120 }, { 19, 19, 5, 120 }, { 20, 20, 5, 121 }, { 37, 37, 5, 121 }, { 38, 38, 5, 122 },
        { 53, 54, 30, 122 },                            // the right and bottom edges still count
        { 5, 45, 5, 0 },                                // pressed on minimise, released on close
        { 45, 55, 5, 0 }, { 45, 45, -1, 0 }, { 45, 45, 31, 0 },   // released outside
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pressX) + " -> " + juce::String (c.releaseX) + "," + juce::String (c.releaseY));
        WinMovCan caption (true, true, false);
        EXPECT_EQ (caption.getBounds(), juce::Rectangle<int> (0, 0, 54, 30));
        ToolLog log;
        caption.addListener (&log);
        press (caption, c.pressX, 5);
        release (caption, c.releaseX, c.releaseY);
        EXPECT_EQ (log.commands, c.command == 0 ? std::vector<int>() : std::vector<int> { c.command });
    }
}

TEST (WinMovCanTest, CloseNeverStopsTheMessageLoop)
{
    // The main window builds its caption asking for quit-on-close; inside a host that would
    // stop the host. The close goes to the listeners instead.
    WinMovCan caption (true, true, true);
    ToolLog log;
    caption.addListener (&log);
    click (caption, 45, 5);
    EXPECT_EQ (log.commands, std::vector<int> { 122 });
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    // The close-only caption is 17x30. Its release sends 122 even far outside its bounds.
    WinMovCan closeOnly (false, false, true);
    EXPECT_EQ (closeOnly.getBounds(), juce::Rectangle<int> (0, 0, 17, 30));
    closeOnly.addListener (&log);
    press (closeOnly, 3, 3);
    release (closeOnly, 200, 200);   // wherever the release happens
    EXPECT_EQ (log.commands, (std::vector<int> { 122, 122 }));
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

// Minimise without maximise counts as a mixed set of flags: the caption neither paints nor reports
// clicks.
TEST (WinMovCanTest, MixedFlagsDrawNothingAndIgnoreClicks)
{
    WinMovCan caption (true, false, false);
    caption.setSize (54, 30);
    ToolLog log;
    caption.addListener (&log);
    click (caption, 45, 5);
    EXPECT_TRUE (log.commands.empty());
    RecordingGraphics rec;
    {
        juce::Graphics g (rec);
        caption.paint (g);
    }
    EXPECT_TRUE (rec.ops.empty());
}

// The first image is the 54x15 strip. The hovered zone adds one cell: 20 wide at x 0, 15 wide at x
// 20, or 17 wide at x 37, each 16 high.
TEST (WinMovCanTest, HoverDrawsTheHighlightedCellOfItsZone)
{
    struct Case { float x; juce::Rectangle<int> cell; };
    const Case cases[] = { { 5, { 0, 0, 20, 16 } }, { 25, { 20, 0, 15, 16 } }, { 45, { 37, 0, 17, 16 } } };
    for (const auto& c : cases)
    {
        WinMovCan caption (true, true, false);
        move (caption, c.x, 5);
        RecordingGraphics rec;
        {
            juce::Graphics g (rec);
            caption.paint (g);
        }
        const auto images = rec.images();
        ASSERT_EQ (images.size(), 2u);
        EXPECT_EQ (images[0].area, juce::Rectangle<int> (0, 0, 54, 15));
        EXPECT_EQ (images[1].area, c.cell);
        leave (caption);
        // Leaving clears every hover flag, whichever zone was hovered.
        EXPECT_FALSE (caption.hoverMinimise || caption.hoverMaximise || caption.hoverClose);
    }
}

// On a 60x20 label only press-and-release points with x in 1..59 and y in 1..19 send a change
// message. Row and column 0 and the far edges 60 and 20 do not.
TEST (TavLabelTest, ClickInsideSendsAChangeMessage)
{
    struct Case { float x, y; bool sends; };
    const Case cases[] = { { 0, 5, false }, { 1, 5, true }, { 59, 19, true }, { 60, 5, false }, { 5, 0, false }, { 5, 20, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        TavLabel label;
        label.setup ("Ch 1", "Arial", 12.0f, juce::Colours::white);
        label.setSize (60, 20);
        ChangeCounter counter (label);
        press (label, c.x, c.y);
        release (label, c.x, c.y);
        EXPECT_EQ (counter.delivered(), c.sends ? 1 : 0);
    }
}

// Built with a null argument, the button still sizes itself to 36x36. The press sends nothing, and
// the release sets command to 128 and sends exactly one change message.
TEST (AppSetBarButTest, ReleaseSetsTheMenuCommand)
{
    AppSetBarBut button (nullptr);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 36, 36));
    ChangeCounter counter (button);
    press (button, 10, 10);
    EXPECT_EQ (counter.delivered(), 0);
    release (button, 10, 10);
    EXPECT_EQ (button.command, 128);
    EXPECT_EQ (counter.delivered(), 1);
}
} // namespace
