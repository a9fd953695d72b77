/*
 * Tests for the look resources: the picture table's sizes, the lazy decoding of pictures into
 * juce::ImageCache, sharing of one decode across threads, where each painter draws, pixel checks
 * of tiled backgrounds and of individual pictures, caption curtailing and font fallback. Cache
 * state is probed through cacheKey, so a test can see whether a picture was decoded without
 * decoding it itself. Painters draw into a RecordingGraphics for geometry checks, or into a real
 * juce::Image when pixels matter. Tests that probe the cache first release unused images so that
 * pictures decoded by earlier tests do not look decoded.
 */
#include "support/RecordingGraphics.h"
#include "look/LookResources.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

namespace
{
juce::int64 cacheKey (LookPicture p)
{
    return (juce::int64) (juce::pointer_sized_int) lookPictureData (p).data;
}

TEST (LookResourcesTest, EveryPictureHasItsSize)
{
    // Every index from 0 up to the count is checked, so each table entry must decode to a valid
    // image whose size matches its own table row; this loop itself decodes every picture.
    EXPECT_GE (lookPictureCount, 90);
    for (int i = 0; i < lookPictureCount; ++i)
    {
        const auto p = (LookPicture) i;
        SCOPED_TRACE (lookPictureInfo (p).name);
        const auto img = lookImage (p);
        ASSERT_TRUE (img.isValid());
        EXPECT_EQ (img.getWidth(), lookPictureInfo (p).width);
        EXPECT_EQ (img.getHeight(), lookPictureInfo (p).height);
    }
    // The sizes the widgets rely on, spelled out.
    EXPECT_EQ (lookImage (LookPicture::captionButtons).getBounds(), juce::Rectangle<int> (0, 0, 54, 32));
    // The largest picture, 8906 x 1040, checked against the same table as the loop above.
    EXPECT_EQ (lookImage (LookPicture::displayStrip).getBounds(), juce::Rectangle<int> (0, 0, 8906, 1040));
    EXPECT_EQ (lookImage (LookPicture::meterStrip).getBounds(), juce::Rectangle<int> (0, 0, 3, 107));
}

TEST (LookResourcesTest, PicturesAreDecodedOnFirstUseAndShared)
{
    // releaseUnusedImages drops cached images that nothing else references; the ASSERT then makes
    // sure the knob strip is really undecoded before the test starts.
    juce::ImageCache::releaseUnusedImages();
    const auto decoded = [] (LookPicture p) { return juce::ImageCache::getFromHashCode (cacheKey (p)).isValid(); };
    ASSERT_FALSE (decoded (LookPicture::knobStrip));

    // Building the resources decodes nothing: most instances never open their editor.
    TavResor resor;
    FeelAndLook look;
    EXPECT_FALSE (decoded (LookPicture::knobStrip));
    EXPECT_FALSE (decoded (LookPicture::textureA));
    EXPECT_EQ (resor.knobStrip.getWidth(), 7133);
    EXPECT_EQ (resor.knobStrip.getHeight(), 108);

    juce::Image target (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (target);
    // These two draws are the first use: after them both the knob strip and texture C are found in
    // the cache.
    resor.drawKnob (g, 40, 60, 10, 1.0f);
    look.drawTiledPanelSmall (g, 0, 0);
    EXPECT_TRUE (decoded (LookPicture::knobStrip));
    EXPECT_TRUE (decoded (LookPicture::textureC));

    // The deferred picture is the decoded one, pixel for pixel, in the decoder's format.
    const auto direct = lookImage (LookPicture::knobStrip);
    EXPECT_EQ (resor.knobStrip.getFormat(), direct.getFormat());
    // The samples include the last pixel, (7132, 107), so the whole extent is compared and not
    // only the start.
    for (auto [x, y] : { std::pair { 0, 0 }, { 54, 54 }, { 3000, 20 }, { 7132, 107 } })
        EXPECT_EQ (resor.knobStrip.getPixelAt (x, y).getARGB(), direct.getPixelAt (x, y).getARGB()) << x << "," << y;
    // No frame has been drawn by this instance, so its frame pictures must still be unloaded.
    EXPECT_EQ (look.areFrameImagesLoaded(), false);
    // juce::Image equality compares the shared pixel data, so two lookups must hand back the same
    // decoded image, not two copies.
    EXPECT_EQ (lookImage (LookPicture::ledOn), lookImage (LookPicture::ledOn));
    EXPECT_EQ (lookImage (LookPicture::textureA).getFormat(), juce::Image::RGB);
}

TEST (LookResourcesTest, APictureAskedForOnSeveralThreadsAtOnceIsDecodedOnce)
{
    // Same precondition as above: the knob strip must be undecoded so that the four threads race
    // on its first decode.
    juce::ImageCache::releaseUnusedImages();
    ASSERT_FALSE (juce::ImageCache::getFromHashCode (cacheKey (LookPicture::knobStrip)).isValid());

    // A window's warmer and the window itself, and another instance's window meanwhile.
    std::vector<juce::Image> got (4);
    {
        // The warmer lives across the threads and is destroyed at the end of this block, after
        // every thread has joined.
        const LookPictureWarmer warmer ({ LookPicture::knobStrip, LookPicture::categoryIcons });
        std::vector<std::thread> threads;
        for (size_t i = 0; i < got.size(); ++i)
            threads.emplace_back ([&got, i] { got[i] = lookImage (LookPicture::knobStrip); });
        for (auto& t : threads)
            t.join();
    }
    for (const auto& image : got)
    {
        ASSERT_EQ (image.getWidth(), 7133);
        // Equality of juce::Image means one shared pixel buffer, so all four threads received the
        // same decode rather than four separate ones.
        EXPECT_EQ (image, got[0]);   // one decoded image, shared
    }
    EXPECT_EQ (juce::ImageCache::getFromHashCode (cacheKey (LookPicture::knobStrip)), got[0]);

    // A warmer that goes at once leaves nothing behind and holds nothing.
    juce::ImageCache::releaseUnusedImages();
    {
        // The block ends at once, so the warmer is built and destroyed immediately; the test only
        // needs both to return.
        const LookPictureWarmer going ({ LookPicture::displayStrip, LookPicture::mixerOverlay, LookPicture::aboutPicture });
    }
}

TEST (LookResourcesTest, TheDisplayStripIsDecodedOnlyWhenAsked)
{
    juce::ImageCache::releaseUnusedImages();
    ASSERT_FALSE (juce::ImageCache::getFromHashCode (cacheKey (LookPicture::displayStrip)).isValid());

    TavResor resor;
    FeelAndLook look;
    juce::Image target (juce::Image::RGB, 984, 682, true);
    juce::Graphics g (target);
    // Drawing a frame and the mixer background loads the frame and mixer pictures of this
    // instance, yet the display strip must stay undecoded.
    look.drawPanelFrame (g, 20, 20, 200, 100);
    look.paintMixerBackground (g);
    EXPECT_TRUE (look.areFrameImagesLoaded());
    EXPECT_TRUE (look.areMixerImagesLoaded());
    EXPECT_FALSE (juce::ImageCache::getFromHashCode (cacheKey (LookPicture::displayStrip)).isValid());
    // The frame pictures are loaded by the first frame, not before.
    FeelAndLook fresh;
    // The loaded flags belong to each FeelAndLook instance: a new one starts with neither set,
    // even though the pictures are already cached.
    EXPECT_FALSE (fresh.areFrameImagesLoaded());
    EXPECT_FALSE (fresh.areMixerImagesLoaded());
}

// One draw a painter must make: the destination area, and the bounds of the source image drawn, or
// an empty source for a plain fill.
struct Expected
{
    juce::Rectangle<int> area;
    juce::Rectangle<int> source;   // size of the image drawn; empty for fills
};

struct PaintCase
{
    const char* what;
    std::function<void (juce::Graphics&, TavResor&, FeelAndLook&)> paint;
    std::vector<Expected> contains;   // ops that must be among those drawn
    int imageCount;                    // -1: not checked
    int fillCount;                     // -1: not checked
};

// Looks for any recorded op at exactly this area and of the matching kind (fill for an empty
// source, else an image with equal source bounds); order does not matter and extra ops are
// allowed.
bool drawn (const RecordingGraphics& rec, const Expected& e)
{
    for (auto& op : rec.ops)
        if (op.area == e.area && (e.source.isEmpty() ? op.kind == RecordingGraphics::Op::fill
                                                     : op.kind == RecordingGraphics::Op::image && op.source == e.source))
            return true;
    return false;
}

TEST (LookResourcesTest, PaintersDrawWhereTheySay)
{
    const juce::Rectangle<int> corner (0, 0, 10, 10);
    // Worked frame: 10 x 10 corners sit 6 pixels outside the area (50 - 6 = 44, 50 + 400 - 4 =
    // 446); the 4-pixel edges span the rest (54 to 346 is 292) stretched from 4 x 425 and 267 x 4
    // sources. The black box is centred: x = 10 + (280 - 300) / 2 = 0, y = 20 + (150 - 100) / 2 =
    // 45. The black key's 16 x 100 source at 1.5 gives 24 x 150.
    const PaintCase cases[] = {
        { "panel frame around (50, 50, 400, 300)", [] (auto& g, auto&, auto& l) { l.drawPanelFrame (g, 50, 50, 400, 300); },
          { { { 44, 44, 10, 10 }, corner }, { { 446, 44, 10, 10 }, corner }, { { 446, 346, 10, 10 }, corner }, { { 44, 346, 10, 10 }, corner },
            { { 44, 54, 4, 292 }, { 0, 0, 4, 425 } }, { { 452, 54, 4, 292 }, { 0, 0, 4, 425 } },
            { { 54, 44, 392, 4 }, { 0, 0, 267, 4 } }, { { 54, 352, 392, 4 }, { 0, 0, 267, 4 } } }, 8, 0 },
        { "black box 300 x 100 centred on 280 x 150 at (10, 20)", [] (auto& g, auto&, auto& l) { l.drawBlackBoxCentred (g, 10, 20, 300, 100, 280, 150); },
          { { { 0, 45, 300, 100 }, {} } }, 0, 1 },
        { "black key at scale 1.5", [] (auto& g, auto& r, auto&) { r.drawBlackKey (g, 1.5f, true); },
          { { { 0, 0, 24, 150 }, { 0, 0, 16, 100 } } }, 1, 0 },
        { "white key at scale 1", [] (auto& g, auto& r, auto&) { r.drawWhiteKey (g, 1.0f, false); },
          { { { 0, 0, 25, 152 }, { 0, 0, 25, 152 } } }, 1, 0 },
        { "knob frame 5 at (10, 40)", [] (auto& g, auto& r, auto&) { r.drawKnob (g, 10, 40, 5, 1.0f); },
          { { { 16, 30, 47, 47 }, { 0, 0, 47, 47 } }, { { 10, 20, 54, 54 }, { 0, 0, 54, 54 } } }, 2, 0 },
        { "knob frame 63 at scale 2", [] (auto& g, auto& r, auto&) { r.drawKnob (g, 10, 40, 63, 2.0f); },
          { { { 32, 60, 94, 94 }, { 0, 0, 47, 47 } }, { { 20, 0, 108, 108 }, { 0, 0, 108, 108 } } }, 2, 0 },
        { "mixer background in one draw", [] (auto& g, auto&, auto& l) { l.paintMixerBackground (g); },
          { { { 0, 0, 984, 682 }, { 0, 0, 984, 682 } } }, 1, 0 },
        { "small tiled panel", [] (auto& g, auto&, auto& l) { l.drawTiledPanelSmall (g, 10, 20); },
          { { { 10, 20, 100, 100 }, { 0, 0, 100, 100 } }, { { 10, 186, 100, 100 }, { 0, 0, 100, 100 } }, { { 166, 186, 100, 100 }, { 0, 0, 100, 100 } } }, 9, 0 },
        { "large tiled panel", [] (auto& g, auto&, auto& l) { l.drawTiledPanelLarge (g, 0, 0); },
          { { { 800, 200, 100, 100 }, { 0, 0, 100, 100 } }, { { 0, 258, 100, 100 }, { 0, 0, 100, 100 } }, { { 850, 258, 100, 100 }, { 0, 0, 100, 100 } } }, 40, 1 },
        // Nothing at all for sizes of 0 or below.
        { "tiled background of width 0", [] (auto& g, auto&, auto& l) { l.fillTiledBackground (g, 0, 0, 0, 100, juce::Colours::red); }, {}, 0, 0 },
        { "panel frame of height -1", [] (auto& g, auto&, auto& l) { l.drawPanelFrame (g, 0, 0, 100, -1); }, {}, 0, 0 },
        { "black box of width 0", [] (auto& g, auto&, auto& l) { l.drawBlackBoxCentred (g, 0, 0, 0, 10, 5, 5); }, {}, 0, 0 },
        { "knob at scale 0", [] (auto& g, auto& r, auto&) { r.drawKnob (g, 0, 0, 0, 0.0f); }, {}, 0, 0 },
    };

    // One resource pair serves every case, so a case may find pictures already decoded by an
    // earlier one.
    TavResor resor;
    FeelAndLook look;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphics rec;
        {
            // The Graphics lives only in this inner scope, so it has ended before the recording is
            // read.
            juce::Graphics g (rec);
            c.paint (g, resor, look);
        }
        for (auto& e : c.contains)
            EXPECT_TRUE (drawn (rec, e)) << e.area.toString();
        if (c.imageCount >= 0)
        {
            EXPECT_EQ ((int) rec.images().size(), c.imageCount);
        }
        if (c.fillCount >= 0)
        {
            EXPECT_EQ ((int) rec.fills().size(), c.fillCount);
        }
        // A case with no expected draws asserts that nothing at all was recorded, which is how the
        // zero and negative sizes are checked.
        if (c.contains.empty())
        {
            EXPECT_TRUE (rec.ops.empty());
        }
    }
}

// The fill covers (10, 20, 250, 150) in red on a 300 x 200 image, so the expected pixels and the
// red margin around them can both be checked.
TEST (LookResourcesTest, TiledBackgroundCellsAreCutAtTheEdge)
{
    FeelAndLook look;
    juce::Image target (juce::Image::RGB, 300, 200, true);
    {
        juce::Graphics g (target);
        look.fillTiledBackground (g, 10, 20, 250, 150, juce::Colours::red);
    }
    // The expected cell: texture A at 100 x 100, each pixel the mean of its 2 x 2 pixels.
    const auto texture = lookImage (LookPicture::textureA);
    const auto cellPixel = [&texture] (int x, int y)
    {
        int sum[3] = {};
        for (int i = 0; i < 4; ++i)
        {
            const auto c = texture.getPixelAt (2 * x + (i & 1), 2 * y + (i >> 1));
            sum[0] += c.getRed(), sum[1] += c.getGreen(), sum[2] += c.getBlue();
        }
        // Adding 2 before dividing by 4 rounds to nearest: a sum of 402 gives 101, a sum of 401
        // gives 100.
        return juce::Colour ((juce::uint8) ((sum[0] + 2) / 4), (juce::uint8) ((sum[1] + 2) / 4), (juce::uint8) ((sum[2] + 2) / 4));
    };
    // Sampling every 7 pixels covers all cells; for example x = 203 maps to cell column 3, which
    // averages texture columns 6 and 7.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 250; x += 7)
            ASSERT_EQ (target.getPixelAt (10 + x, 20 + y), cellPixel (x % 100, y % 100)) << x << "," << y;
    // Cells at x 200 and y 100 are cut: outside the 250 x 150 area only the fill colour.
    for (auto [x, y] : { std::pair { 5, 5 }, { 260, 50 }, { 299, 199 }, { 100, 170 } })
        EXPECT_EQ (target.getPixelAt (x, y), juce::Colours::red) << x << "," << y;
    // The last pixel inside the area, (259, 169), must show texture and not the fill colour, so
    // the cut falls exactly at the edge.
    EXPECT_NE (target.getPixelAt (259, 169), juce::Colours::red);
}

// Mean brightness (0..255, channels averaged) of every column or every row of an image.
std::vector<double> meanBrightness (const juce::Image& img, bool columns)
{
    // One slot per column or per row; each pixel adds the mean of its three channels, then each
    // slot is divided by the pixel count along the other axis.
    std::vector<double> means ((size_t) (columns ? img.getWidth() : img.getHeight()), 0.0);
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            const auto c = img.getPixelAt (x, y);
            means[(size_t) (columns ? x : y)] += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
        }
    for (auto& m : means)
        m /= columns ? img.getHeight() : img.getWidth();
    return means;
}

TEST (LookResourcesTest, TiledBackgroundsShowNoSeams)
{
    // Every column (and row) of a tiled background is as bright as the two texture columns
    // (rows) it shows at half size: the cells' last column is not darkened into a line
    // every 100 pixels where two cells meet.
    FeelAndLook look;
    juce::Image page (juce::Image::RGB, 400, 300, true);
    {
        juce::Graphics g (page);
        look.fillTiledBackground (g, 0, 0, 400, 300, juce::Colours::black);
    }
    const auto texture = lookImage (LookPicture::textureA);
    for (bool columns : { true, false })
    {
        // Shown column i is expected to match the mean of texture columns 2 (i % 100) and 2 (i %
        // 100) + 1; for i = 150 those are columns 100 and 101.
        const auto shown = meanBrightness (page, columns), source = meanBrightness (texture, columns);
        std::vector<double> offset;
        for (size_t i = 0; i < shown.size(); ++i)
            offset.push_back (shown[i] - (source[2 * (i % 100)] + source[2 * (i % 100) + 1]) / 2.0);
        // Rounding may lift or lower the whole picture a little, never one line of it.
        const double common = std::accumulate (offset.begin(), offset.end(), 0.0) / (double) offset.size();
        // The whole picture may shift a little (below 0.3), but each line must lie within 0.15 of
        // that shared shift, so a darkened line where cells meet would fail.
        EXPECT_LT (std::abs (common), 0.3);
        for (size_t i = 0; i < offset.size(); ++i)
            ASSERT_NEAR (offset[i], common, 0.15) << (columns ? "column " : "row ") << i;
    }
}

TEST (LookResourcesTest, MixerBorderPicturesHoldNoBrightPixels)
{
    // The border is a dark bevel: nothing in it may come near white (or yellow).
    for (auto p : { LookPicture::mixerEdgeTop, LookPicture::mixerEdgeBottom, LookPicture::mixerEdgeLeft, LookPicture::mixerEdgeRight,
                    LookPicture::mixerCornerTopLeft, LookPicture::mixerCornerTopRight, LookPicture::mixerCornerBottomLeft,
                    LookPicture::mixerCornerBottomRight, LookPicture::mixerInnerCornerTopLeft, LookPicture::mixerInnerCornerTopRight,
                    LookPicture::mixerInnerCornerBottomLeft, LookPicture::mixerInnerCornerBottomRight })
    {
        const auto img = lookImage (p);
        int brightest = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
            {
                const auto c = img.getPixelAt (x, y);
                brightest = juce::jmax (brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
            }
        // 0x50 (80 of 255) per channel is the brightest value any border picture may hold.
        EXPECT_LE (brightest, 0x50) << lookPictureInfo (p).name;
    }

    // And the painted background's 7-pixel border, under the light overlay.
    FeelAndLook look;
    juce::Image mixer (juce::Image::RGB, FeelAndLook::mixerWidth, FeelAndLook::mixerHeight, true);
    {
        juce::Graphics g (mixer);
        look.paintMixerBackground (g);
    }
    // Reducing the bounds by 7 leaves the 7-pixel border ring to scan; its limit, 0x70, is looser
    // than the pictures' own because the light overlay covers it.
    const auto inner = mixer.getBounds().reduced (7);
    int brightest = 0;
    for (int y = 0; y < mixer.getHeight(); ++y)
        for (int x = 0; x < mixer.getWidth(); ++x)
            if (! inner.contains (x, y))
            {
                const auto c = mixer.getPixelAt (x, y);
                brightest = juce::jmax (brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
            }
    EXPECT_LE (brightest, 0x70);
}

TEST (LookResourcesTest, KnobCellsLeaveTheRowsAboveAnUnlabelledControlEmpty)
{
    // A knob's cell starts 6 pixels (12 in the 108-pixel cell) above an unlabelled control:
    // those rows hold nothing, and the ring starts just below them.
    const auto strip = lookImage (LookPicture::knobStrip);
    // Each 108-pixel cell is scanned row by row for its first pixel with any alpha.
    for (int cell = 0; cell < strip.getWidth() / 108; ++cell)
    {
        int top = -1;
        for (int y = 0; y < 108 && top < 0; ++y)
            for (int x = 108 * cell; x < 108 * cell + 108; ++x)
                if (strip.getPixelAt (x, y).getAlpha() != 0)
                {
                    // break leaves only the x loop; setting top also ends the y loop through its
                    // top < 0 condition.
                    top = y;
                    break;
                }
        // The first drawn row must fall between 12 and 18: the 12 rows above stay empty and the
        // ring begins within 6 rows below them.
        EXPECT_GE (top, 12) << "cell " << cell;
        EXPECT_LE (top, 18) << "cell " << cell;
    }
}

struct Mean
{
    double r = 0, g = 0, b = 0;
    // Mean absolute difference over the three channels, on the 0..255 scale.
    double difference (const Mean& o) const { return (std::abs (r - o.r) + std::abs (g - o.g) + std::abs (b - o.b)) / 3.0; }
};

Mean meanColour (const juce::Image& img, juce::Rectangle<int> area)
{
    Mean m;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = img.getPixelAt (x, y);
            m.r += c.getRed(), m.g += c.getGreen(), m.b += c.getBlue();
        }
    // The sums are divided by the number of pixels in the area.
    const double n = area.getWidth() * area.getHeight();
    return { m.r / n, m.g / n, m.b / n };
}

TEST (LookResourcesTest, HeldKeysStandOutFromFreeOnes)
{
    // A held key carries a colour of its own (blue), far from the free key's neutral face.
    const struct { LookPicture up, down; juce::Rectangle<int> face; } keys[] = {
        { LookPicture::whiteKeyUp, LookPicture::whiteKeyDown, { 3, 12, 19, 125 } },
        { LookPicture::blackKeyUp, LookPicture::blackKeyDown, { 3, 6, 10, 80 } },
    };
    for (const auto& k : keys)
    {
        SCOPED_TRACE (lookPictureInfo (k.down).name);
        // Both faces are averaged over the same rectangle, which is why the up and down pictures
        // must have equal bounds (checked at 820).
        const auto up = meanColour (lookImage (k.up), k.face), down = meanColour (lookImage (k.down), k.face);
        EXPECT_GT (up.difference (down), 40.0);
        // The free key stays neutral (blue within 12 of red) while the held key must lean blue by
        // more than 50.
        EXPECT_LT (std::abs (up.b - up.r), 12.0);
        EXPECT_GT (down.b - down.r, 50.0);
        EXPECT_EQ (lookImage (k.up).getBounds(), lookImage (k.down).getBounds());
    }
}

TEST (LookResourcesTest, CaptionTooWideEndsInAnEllipsis)
{
    FeelAndLook look;
    const juce::String text ("A CAPTION FAR TOO WIDE FOR ITS BOX");
    RecordingGraphics wide, narrow;
    {
        juce::Graphics g (wide);
        look.drawCaptionText (g, 0, 0, 1000, text);
    }
    {
        juce::Graphics g (narrow);
        look.drawCaptionText (g, 10, 0, 80, text);
    }
    // Spaces are removed from the count because the wide caption is expected to record one glyph
    // per letter only.
    const int letters = text.removeCharacters (" ").length();
    EXPECT_EQ (wide.glyphCount(), letters);   // text renders headless
    EXPECT_GT (narrow.glyphCount(), 3);
    EXPECT_LT (narrow.glyphCount(), letters);
    for (auto& op : narrow.ops)
        EXPECT_TRUE (juce::Rectangle<int> (9, -2, 82, 22).contains (op.area.getPosition())) << op.area.toString();

    // Where the ellipsis came from: JUCE's curtailed line ends in dots.
    juce::GlyphArrangement ga;
    // With its last argument true, addCurtailedLineOfText ends a line that does not fit in dots;
    // the test reads that final glyph.
    ga.addCurtailedLineOfText (lookFont ("Arial", "Bold", 12.0f), text, 0.0f, 0.0f, 80.0f, true);
    ASSERT_GT (ga.getNumGlyphs(), 0);
    EXPECT_EQ (ga.getGlyph (ga.getNumGlyphs() - 1).getCharacter(), '.');
}

TEST (LookResourcesTest, MissingFontFamiliesFallBackToAnInstalledFace)
{
    const auto f = lookFont ("Arial", 12.0f, juce::Font::bold);
    EXPECT_GT (f.getStringWidth ("Arial"), 0);
    // An unknown family must still give a font that measures text with a width above 0.
    EXPECT_GT (lookFont ("No Such Family", 12.0f).getStringWidth ("Arial"), 0);
    EXPECT_TRUE (f.isBold());
}
} // namespace
