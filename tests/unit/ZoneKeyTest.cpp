/*
 * Tests ZoneKeyClass, a strip of keys that shows one note zone. Dragging moves the whole zone and
 * stops it at 0 and 127. Zones set upside down or too wide still end up between 0 and noteCount.
 * Press and release decide how many change messages arrive, and keys outside the zone are painted
 * darker. Each case builds its own marker, so no state passes from one case to the next.
 */
#include "support/WidgetDriver.h"
#include "widgets/ZoneKey.h"
#include <gtest/gtest.h>

using namespace WidgetDriver;

namespace
{
TEST (ZoneKeyTest, DragMovesTheWholeZoneAndStopsAtBothEnds)
{
    struct Case { float toX; int low, high, messages; };
    // The press is at x 100. Each case drags to toX, and the zone stays 11 notes wide: 27 pixels
    // move it 10 notes, 2 pixels move it none, and -3 pixels move it one note down. Far drags stop
    // with low at 0 or high at 127.
    const Case cases[] = {
        { 127, 46, 57, 1 },     // 27 pixels right: 10 notes up
        { 102, 36, 47, 0 },     // less than one note
        { 97, 35, 46, 1 },
        { -1000, 0, 11, 1 },
        { 2000, 116, 127, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.toX);
        ZoneKeyClass marker;
        marker.placeRow (1.0f, 0, 40);
        // At scale 1, placeRow gives a 341 by 14 strip with its left edge at x 206 and its top at
        // the given y of 40.
        EXPECT_EQ (marker.getBounds(), juce::Rectangle<int> (206, 40, 341, 14));
        marker.setZone (36, 47);
        ChangeCounter counter (marker);
        press (marker, 100, 7);
        drag (marker, c.toX, 7);
        EXPECT_EQ (marker.getZoneLow(), c.low);
        EXPECT_EQ (marker.getZoneHigh(), c.high);
        EXPECT_EQ (counter.delivered(), c.messages);
        // Each drag that moved the zone has already sent its one message, so the release adds
        // none.
        release (marker, 500, 7);   // outside: nothing more
        EXPECT_EQ (counter.delivered(), c.messages);
    }
}

TEST (ZoneKeyTest, ZonesSetUpsideDownOrTooWideStayInsideTheRange)
{
    for (auto [low, high] : { std::pair { 50, 40 }, { -20, 200 } })
    {
        ZoneKeyClass marker;
        marker.setSize (341, 14);
        marker.setZone (low, high);
        press (marker, 100, 7);
        drag (marker, 50, 7);
        EXPECT_GE (marker.getZoneLow(), 0);
        EXPECT_LE (marker.getZoneLow(), marker.getZoneHigh());
        EXPECT_LE (marker.getZoneHigh(), marker.noteCount);
        paintToImage (marker);
    }
}

TEST (ZoneKeyTest, ChangeMessagesOfPressAndRelease)
{
    ZoneKeyClass marker;
    marker.setSize (341, 14);
    marker.setZone (36, 47);
    ChangeCounter counter (marker);
    click (marker, 100, 7);
    EXPECT_EQ (counter.delivered(), 1);

    // With pressNotifies set, the press itself sends a message. The drag then leaves the high key
    // at 47, and the release sends one more.
    marker.pressNotifies = true;
    press (marker, 100, 7);
    EXPECT_EQ (counter.delivered(), 2);
    drag (marker, 300, 7);
    EXPECT_EQ (marker.getZoneHigh(), 47);
    release (marker, 341, 14);
    EXPECT_EQ (counter.delivered(), 3);
}

TEST (ZoneKeyTest, KeyPositionsAndTheDarkenedOutside)
{
    // Note-to-pixel pairs fixed for a 341-pixel strip, including note -1, which lies left of the
    // first key.
    for (auto [note, x] : { std::pair { 0, 0 }, { 1, 4 }, { 11, 30 }, { 12, 35 }, { 127, 370 }, { -1, -5 } })
        EXPECT_EQ (ZoneKeyClass::xFromNote341 (note), x) << note;

    ZoneKeyClass marker;
    marker.placeRow (1.0f, 0, 0);
    marker.setZone (0, 127);
    const auto whole = paintToImage (marker);
    marker.setZone (0, 0);
    const auto first = paintToImage (marker);
    // Note 0 covers x 0 to 3, so pixel 2 is the same in both images. Pixels 4, 100 and 340 lie
    // outside the one-note zone and must be darker.
    EXPECT_EQ (first.getPixelAt (2, 7), whole.getPixelAt (2, 7));
    for (int x : { 4, 100, 340 })
        EXPECT_LT (first.getPixelAt (x, 7).getBrightness(), whole.getPixelAt (x, 7).getBrightness()) << x;
}
} // namespace
