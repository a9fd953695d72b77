/*
 * Checks NameSlot tiles and the LCD_Comp display by driving them with WidgetDriver presses and
 * releases and by painting them into RecordingGraphics, which records image, fill and glyph
 * operations for counting. Both widgets must map a category and sub-type to the same picture cell,
 * column * 128 + row. The remaining tests cover name splitting, tile defaults, the event word a
 * slot posts, display texts, number and typed-value mode, scaled press zones, placement and the
 * drawing of each look.
 */
#include "support/RecordingGraphics.h"
#include "support/WidgetDriver.h"
#include "widgets/LcdDisplay.h"
#include "widgets/NameSlot.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>

using namespace WidgetDriver;

namespace
{
// The pictures a paint draws, by the size of their source.
int picturesOfSize (const RecordingGraphics& context, int w, int h)
{
    int count = 0;
    // A true comparison adds 1, so count is the number of matching images.
    for (const auto& op : context.images())
        count += op.source.getWidth() == w && op.source.getHeight() == h;
    return count;
}

template <typename Widget>
RecordingGraphics recordPaint (Widget& widget)
{
    // Paints once into a fresh recorder and returns what it recorded.
    RecordingGraphics context;
    juce::Graphics g (context);
    widget.paint (g);
    return context;
}

TEST (NameSlotTest, NamesSplitOverTwoLines)
{
    struct Case { const char* name; const char* line1; const char* line2; };
    // Every split here breaks at a blank no later than character 8, counting from 0. "Pad Über"
    // has its blank at 8 only when Ü counts as one character, since in UTF-8 bytes it would be 9.
    const Case cases[] = {
        { "Standard Grand", "Standard", "Grand" },
        { "Big Band Brass", "Big Band", "Brass" },            // blanks at 3 and 8
        { "Electric Piano", "Electric", "Piano" },            // first blank at 8
        { "EP Mark II Suitcase", "EP Mark", "II Suitcase" },  // further blanks stay on line 2
        { "Bass Guitarist", "Bass", "Guitarist" },            // short first word, no second blank
        { "Nine Char", "Nine Char", "" },                     // nine characters stay on one line
        { "TenLetters", "TenLetters", "" },                   // no blank
        { "SuperLongSynthLead", "SuperLongSynthLead", "" },
        { "", "", "" },
        { "Pad \xc3\x9c" "ber Alles", "Pad \xc3\x9c" "ber", "Alles" },   // characters, not bytes
    };
    // One slot is reused: each setName replaces both lines.
    NameSlot slot (NameSlot::programTile, 0);
    for (const auto& c : cases)
    {
        slot.setName (juce::String::fromUTF8 (c.name));
        EXPECT_EQ (slot.getNameLine1(), juce::String::fromUTF8 (c.line1)) << c.name;
        EXPECT_EQ (slot.getNameLine2(), juce::String::fromUTF8 (c.line2)) << c.name;
    }
}

TEST (NameSlotTest, NewTileShowsItsDefaults)
{
    NameSlot slot (NameSlot::programTile, 0);
    EXPECT_EQ (slot.getTopText(), "BS1:0001");
    EXPECT_EQ (slot.getNameLine1(), "Standard");
    EXPECT_EQ (slot.getNameLine2(), "Grand");
    EXPECT_EQ (slot.getCategory(), 0);
    EXPECT_EQ (slot.getBounds(), juce::Rectangle<int> (0, 0, 58, 70));
    EXPECT_TRUE (slot.isOpaque());
    const auto context = recordPaint (slot);
    // The icon's source is twice the size of the 50 x 25 area it is drawn into.
    ASSERT_EQ (picturesOfSize (context, 50 * 2, 25 * 2), 1);   // the icon: one 100 x 50 cell
    for (const auto& op : context.images())
        if (op.source.getWidth() == 100)
        {
            EXPECT_EQ (op.area, juce::Rectangle<int> (5, 42, 50, 25));
        }

    // A label tile at index 2 shows "Piano" and is only 18 high, against a program tile's 70.
    NameSlot label (NameSlot::labelTile, 2);
    EXPECT_EQ (label.getLabelText(), "Piano");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 58, 18));
}

TEST (NameSlotTest, ReleasePostsTheSlotEventWhereverTheMouseIs)
{
    NameSlot slot (NameSlot::programTile, 5);
    ChangeCounter counter (slot);
    press (slot, 10, 10);
    EXPECT_TRUE (slot.isPressed());
    // Released far outside the slot, yet the release still posts an event.
    release (slot, 300, -40);
    EXPECT_FALSE (slot.isPressed());
    click (slot, 10, 10);
    std::vector<ControlEvent> words;
    slot.drainEvents ([&words] (ControlEvent e) { words.push_back (e); });
    ASSERT_EQ (words.size(), 2u);
    for (const auto& w : words)
    {
        // Kind 12 sits from bit 48 up, and type 11 with channel 5 packs as 11 * 16 + 5 = 181 from
        // bit 16. Parameter and value are 0.
        EXPECT_EQ (w.word, 12 * ((juce::int64) 1 << 48) + (juce::int64) (11 * 16 + 5) * 65536);
        EXPECT_EQ (w.kind(), 12);
        EXPECT_EQ (w.parameter(), 0);
        EXPECT_EQ (w.type(), 11);
        EXPECT_EQ (w.channel(), 5);
        EXPECT_EQ (w.value(), 0);
    }
    EXPECT_EQ (counter.delivered(), 1);   // coalesced
    // Draining hands every queued event to the callback and leaves the queue empty.
    EXPECT_TRUE (slot.events.isEmpty());
}

// Tiles and display share the arrangement of the category pictures.
TEST (CategoryPictureTest, CellsOfCategoriesAndSubTypes)
{
    struct Case { int category, subType, column, row; };
    // Category 5 uses column 9, and category 7 picks its column by sub-type. A sub-type beyond a
    // category's rows falls back to row 0, as 1/5 and 3/3 show.
    const Case cases[] = {
        { 0, 0, 0, 0 }, { 0, 3, 0, 0 },
        { 1, 1, 1, 0 }, { 1, 2, 1, 1 }, { 1, 4, 1, 3 }, { 1, 5, 1, 0 },
        { 2, 0, 2, 0 }, { 2, 1, 2, 1 }, { 2, 3, 2, 3 },
        { 3, 2, 3, 1 }, { 3, 3, 3, 0 },
        { 4, 3, 4, 2 }, { 4, 1, 4, 0 },
        { 5, 1, 9, 1 }, { 5, 2, 9, 0 },
        { 6, 2, 6, 0 },
        { 7, 2, 5, 0 }, { 7, 3, 8, 0 }, { 7, 1, 7, 0 },
        { 8, 0, 10, 0 }, { 9, 0, 12, 0 }, { 10, 0, 19, 0 },
        { 11, 1, 13, 1 }, { 11, 2, 14, 1 }, { 11, 0, 13, 0 },
        { 12, 2, 16, 0 }, { 12, 1, 15, 0 },
        { 13, 4, 20, 0 },
        { 14, 1, 14, 1 }, { 20, 4, 20, 4 },   // any other: category and sub-type themselves
        { -1, 0, -1, 0 }, { 3, -2, 3, 0 }, { 14, -2, 14, -2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + "/" + juce::String (c.subType));
        // Both widgets must give the same index for every case.
        EXPECT_EQ (NameSlot::categoryIconIndex (c.category, c.subType), c.column * 128 + c.row);
        EXPECT_EQ (LCD_Comp::categoryIconIndex (c.category, c.subType), c.column * 128 + c.row);
    }
}

// Cells outside the strip, negative ones included, show no picture at all, not even the
// sliver of a column just beyond the strip's last one.
TEST (CategoryPictureTest, CellsOutsideTheStripDrawNothing)
{
    struct Case { int category, subType; bool drawn; };
    const Case cases[] = { { 14, 1, true }, { 20, 4, true }, { 7, -3, true }, { -1, 0, false }, { 14, -2, false },
                           { -128, -128, false }, { 21, 0, false }, { 14, 5, false }, { 15, 130, false },
                           { 127, 127, false }, { -1, 130, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + "/" + juce::String (c.subType));
        NameSlot slot (NameSlot::programTile, 0);
        slot.setProgram ("USR:0012", "Negative Space", c.category, c.subType);
        const auto tile = recordPaint (slot);
        // The background is drawn from a 58 x 70 source, the tile's own size, so subtracting it
        // leaves only the icon.
        EXPECT_EQ ((int) tile.images().size() - picturesOfSize (tile, 58, 70), c.drawn ? 1 : 0);   // beside the background
        // Paints into a real image too, so drawing outside-the-strip cells runs through real
        // graphics as well as the recorder.
        paintToImage (slot);

        LCD_Comp display (LCD_Comp::categoryPicture, 280, 150);
        display.setTexts (12, c.category, c.subType, "Negative Space", "", "", "");
        // The display's category look draws its picture and nothing else as an image.
        EXPECT_EQ ((int) recordPaint (display).images().size(), c.drawn ? 1 : 0);
        paintToImage (display);
    }
}

//==============================================================================
TEST (LcdDisplayTest, CategoryAndSubTypeTexts)
{
    struct Case { int category, subType; const char* line; };
    const Case cases[] = {
        { 0, 0, "-----------" }, { 1, 2, "PIANO: Japanese" }, { 1, 0, "PIANO" }, { 2, 1, "E. PIANO: 77 Rhodes" },
        { 3, 3, "CLAV: Celeste" }, { 4, 4, "ORGAN: Pipe" }, { 4, 5, "ORGAN" }, { 8, 1, "BRASS / WIND" },
        { 11, 1, "GUITAR / BASS" },   // the display's own vocabulary: no sub-types here
        { 12, 2, "DRUM / PERC" },
        { 13, 2, "MISC: Electric" }, { 14, 1, "14: Acoustic" }, { 15, 1, "15" }, { -3, 1, "-3" }, { 1, -1, "PIANO" },
    };
    for (const auto& c : cases)
    {
        LCD_Comp display (LCD_Comp::categoryPicture, 212, 104);
        display.setTexts (1, c.category, c.subType, "", "", "", "");
        EXPECT_EQ (display.categoryLine(), c.line);
    }
}

TEST (LcdDisplayTest, NumberLineShowsTheNumberOrTheTypedValue)
{
    LCD_Comp display (LCD_Comp::smallFrame, 212, 104);
    // The small frame is 216 x 48 whatever size it is constructed with.
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 216, 48));
    display.setNumber (0);
    // Zero and negative numbers show an empty line.
    EXPECT_EQ (display.numberLine(), "");
    display.setNumber (-4);
    EXPECT_EQ (display.numberLine(), "");
    display.setNumber (17);
    EXPECT_EQ (display.numberLine(), "17");

    using Setter = std::function<void (LCD_Comp&)>;
    // Each setter must leave value mode and reset the value to 0. setName and setCategoryAndInfo
    // then show the 17 set earlier.
    const Setter backToNumber[] = {
        [] (LCD_Comp& d) { d.setNumber (17); },
        [] (LCD_Comp& d) { d.setName ("Pad"); },
        [] (LCD_Comp& d) { d.setTexts (17, 1, 1, "Pad", "", "", ""); },
        [] (LCD_Comp& d) { d.setCategoryAndInfo (6, "info"); },
    };
    for (const auto& setter : backToNumber)
    {
        display.setValue (0);
        EXPECT_TRUE (display.isValueMode());
        EXPECT_EQ (display.numberLine(), "0");
        setter (display);
        EXPECT_FALSE (display.isValueMode());
        EXPECT_EQ (display.getValue(), 0);
        EXPECT_EQ (display.numberLine(), "17");
    }
    display.setValue (-12);
    display.setSubType (3);   // leaves the typed value shown
    EXPECT_EQ (display.numberLine(), "-12");
}

TEST (LcdDisplayTest, PressZonesFollowTheScale)
{
    struct Case { float scale, x, y; int state; };
    // At scale 1 the top-left zone (501) runs to x 62 and y 32. From x 63 it is 503 and from y 33
    // it is 502. At 1.5 the limits scale to 93 and 48, so x 90 gives 501, x 94 gives 503 and y 49
    // gives 502.
    const Case cases[] = {
        { 1.0f, 10, 10, 501 }, { 1.0f, 62, 32, 501 }, { 1.0f, 63, 32, 503 }, { 1.0f, 10, 33, 502 },
        { 1.0f, 150, 40, 502 }, { 1.5f, 90, 48, 501 }, { 1.5f, 94, 48, 503 }, { 1.5f, 10, 49, 502 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " " + juce::String (c.x) + "," + juce::String (c.y));
        LCD_Comp display (LCD_Comp::smallFrame, 212, 104);
        display.setPositionAndScale (0, 0, c.scale);
        ChangeCounter counter (display);
        press (display, c.x, c.y);
        EXPECT_EQ (display.mouseState, c.state);
        // A press and a release each deliver one change, and a release always sets state 506.
        EXPECT_EQ (counter.delivered(), 1);
        release (display, c.x, c.y);
        EXPECT_EQ (display.mouseState, 506);
        EXPECT_EQ (counter.delivered(), 2);
    }
}

TEST (LcdDisplayTest, PlacementKeepsTheNaturalSize)
{
    LCD_Comp display (LCD_Comp::categoryPicture, 280, 150);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 280, 150));
    display.setPositionAndScale (10, 20, 1.5f);
    // Scaling keeps the natural size: 280 * 1.5 = 420 and 150 * 1.5 = 225.
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (10, 20, 420, 225));
    // moveBy shifts the bounds but, as the next call shows, not the stored position.
    display.moveBy (5, -5);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (15, 15, 420, 225));
    display.setPosition (10, 20);   // the stored position: nothing happens
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (15, 15, 420, 225));
    display.setPosition (30, 40);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (30, 40, 420, 225));
}

TEST (LcdDisplayTest, PaintsEveryLook)
{
    // Each look draws its picture over the display area, its background (white behind the
    // small frame, black behind the pictures unless transparent) and its texts; a typed value
    // takes the number's place. An unknown look draws nothing.
    const auto hasFill = [] (const RecordingGraphics& context, juce::Colour colour)
    {
        const auto fills = context.fills();
        return std::any_of (fills.begin(), fills.end(), [colour] (const auto& op) { return op.colour == colour; });
    };
    // Looks -1, 0, 1 and 2 must each draw; 7 stands for a look the display does not know.
    for (int look : { -1, 0, 1, 2, 7 })
        for (float scale : { 1.0f, 0.5f })
        {
            SCOPED_TRACE ("look " + juce::String (look) + " scale " + juce::String (scale));
            std::array<int, 2> glyphs {};
            for (bool typing : { false, true })
            {
                LCD_Comp display (look, 212, 104);
                display.setTexts (1234, 1, 2, "A name far too long for the display's line", "Info", "Top", "Bottom");
                if (typing)
                    display.setValue (-32768);
                display.setPositionAndScale (0, 0, scale);
                const auto context = recordPaint (display);
                paintToImage (display);
                glyphs[typing] = context.glyphCount();
                if (look == 7)
                {
                    EXPECT_TRUE (context.ops.empty());
                    continue;
                }
                // The small frame covers 216 x 48, and the others 212 x 104, scaled and rounded
                // out: at 0.5, 108 x 24 or 106 x 52.
                const auto area = look == LCD_Comp::smallFrame ? juce::Rectangle<float> (216.0f, 48.0f) : juce::Rectangle<float> (212.0f, 104.0f);
                const auto images = context.images();
                EXPECT_TRUE (std::any_of (images.begin(), images.end(), [&] (const auto& op)
                                          { return op.area == (area * scale).getSmallestIntegerContainer(); }));
                EXPECT_EQ (hasFill (context, juce::Colours::white), look == LCD_Comp::smallFrame);
                EXPECT_EQ (hasFill (context, juce::Colours::black), look == LCD_Comp::categoryPicture || look == LCD_Comp::plainPicture);
            }
            // "-32768" in place of "1234".
            EXPECT_EQ (glyphs[1] - glyphs[0], look == 7 ? 0 : 2);
        }
    // A display of zero size must still paint without trouble.
    LCD_Comp empty (1, 0, 0);
    paintToImage (empty);
}
} // namespace
