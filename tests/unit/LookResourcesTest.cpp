#include "support/RecordingGraphics.h"
#include "look/LookResources.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
juce::int64 cacheKey (LookPicture p)
{
    return (juce::int64) (juce::pointer_sized_int) lookPictureData (p).data;
}

TEST (LookResourcesTest, EveryPictureHasItsSize)
{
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
    EXPECT_EQ (lookImage (LookPicture::displayStrip).getBounds(), juce::Rectangle<int> (0, 0, 8906, 1040));
    EXPECT_EQ (lookImage (LookPicture::meterStrip).getBounds(), juce::Rectangle<int> (0, 0, 3, 107));
}

TEST (LookResourcesTest, PicturesAreDecodedOnFirstUseAndShared)
{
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
    resor.drawKnob (g, 40, 60, 10, 1.0f);
    look.drawTiledPanelSmall (g, 0, 0);
    EXPECT_TRUE (decoded (LookPicture::knobStrip));
    EXPECT_TRUE (decoded (LookPicture::textureC));

    // The deferred picture is the decoded one, pixel for pixel, in the decoder's format.
    const auto direct = lookImage (LookPicture::knobStrip);
    EXPECT_EQ (resor.knobStrip.getFormat(), direct.getFormat());
    for (auto [x, y] : { std::pair { 0, 0 }, { 54, 54 }, { 3000, 20 }, { 7132, 107 } })
        EXPECT_EQ (resor.knobStrip.getPixelAt (x, y).getARGB(), direct.getPixelAt (x, y).getARGB()) << x << "," << y;
    EXPECT_EQ (look.areFrameImagesLoaded(), false);
    EXPECT_EQ (lookImage (LookPicture::ledOn), lookImage (LookPicture::ledOn));
    EXPECT_EQ (lookImage (LookPicture::textureA).getFormat(), juce::Image::RGB);
}

TEST (LookResourcesTest, TheDisplayStripIsDecodedOnlyWhenAsked)
{
    juce::ImageCache::releaseUnusedImages();
    ASSERT_FALSE (juce::ImageCache::getFromHashCode (cacheKey (LookPicture::displayStrip)).isValid());

    TavResor resor;
    FeelAndLook look;
    juce::Image target (juce::Image::RGB, 984, 682, true);
    juce::Graphics g (target);
    look.drawPanelFrame (g, 20, 20, 200, 100);
    look.paintMixerBackground (g);
    EXPECT_TRUE (look.areFrameImagesLoaded());
    EXPECT_TRUE (look.areMixerImagesLoaded());
    EXPECT_FALSE (juce::ImageCache::getFromHashCode (cacheKey (LookPicture::displayStrip)).isValid());
    // The frame pictures are loaded by the first frame, not before.
    FeelAndLook fresh;
    EXPECT_FALSE (fresh.areFrameImagesLoaded());
    EXPECT_FALSE (fresh.areMixerImagesLoaded());
}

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

    TavResor resor;
    FeelAndLook look;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphics rec;
        {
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
        if (c.contains.empty())
        {
            EXPECT_TRUE (rec.ops.empty());
        }
    }
}

TEST (LookResourcesTest, TiledBackgroundCellsAreCutAtTheEdge)
{
    FeelAndLook look;
    juce::Image target (juce::Image::RGB, 300, 200, true);
    {
        juce::Graphics g (target);
        look.fillTiledBackground (g, 10, 20, 250, 150, juce::Colours::red);
    }
    // The expected cell: texture A at 100 x 100.
    juce::Image cell (juce::Image::RGB, 100, 100, false);
    {
        juce::Graphics g (cell);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (lookImage (LookPicture::textureA), 0, 0, 100, 100, 0, 0, 200, 200);
    }
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 250; x += 7)
            ASSERT_EQ (target.getPixelAt (10 + x, 20 + y), cell.getPixelAt (x % 100, y % 100)) << x << "," << y;
    // Cells at x 200 and y 100 are cut: outside the 250 x 150 area only the fill colour.
    for (auto [x, y] : { std::pair { 5, 5 }, { 260, 50 }, { 299, 199 }, { 100, 170 } })
        EXPECT_EQ (target.getPixelAt (x, y), juce::Colours::red) << x << "," << y;
    EXPECT_NE (target.getPixelAt (259, 169), juce::Colours::red);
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
    const int letters = text.removeCharacters (" ").length();
    EXPECT_EQ (wide.glyphCount(), letters);   // text renders headless
    EXPECT_GT (narrow.glyphCount(), 3);
    EXPECT_LT (narrow.glyphCount(), letters);
    for (auto& op : narrow.ops)
        EXPECT_TRUE (juce::Rectangle<int> (9, -2, 82, 22).contains (op.area.getPosition())) << op.area.toString();

    // Where the ellipsis came from: JUCE's curtailed line ends in dots.
    juce::GlyphArrangement ga;
    ga.addCurtailedLineOfText (lookFont ("Arial", "Bold", 12.0f), text, 0.0f, 0.0f, 80.0f, true);
    ASSERT_GT (ga.getNumGlyphs(), 0);
    EXPECT_EQ (ga.getGlyph (ga.getNumGlyphs() - 1).getCharacter(), '.');
}

TEST (LookResourcesTest, MissingFontFamiliesFallBackToAnInstalledFace)
{
    const auto f = lookFont ("Arial", 12.0f, juce::Font::bold);
    EXPECT_GT (f.getStringWidth ("Arial"), 0);
    EXPECT_GT (lookFont ("No Such Family", 12.0f).getStringWidth ("Arial"), 0);
    EXPECT_TRUE (f.isBold());
}
} // namespace
