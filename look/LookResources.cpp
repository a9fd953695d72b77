/*
 * Provides the look's pictures, fonts and drawing helpers. lookImage decodes an embedded picture
 * once into JUCE's image cache, while threads asking for the same picture wait; LookPictureWarmer
 * runs it on a background thread ahead of use. TavResor and FeelAndLook hold DeferredPixels
 * images: their format and size come from the PNG header and the picture info, and decoding waits
 * until the pixels are first touched. The drawing helpers keep composed results, namely the
 * half-size knob strip, the tiled background of the last size and the process-wide mixer
 * background, so that repeated paints are simple copies.
 */
#include "look/LookResources.h"
#include <condition_variable>
#include <map>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

juce::Image lookImage (LookPicture picture)
{
    static std::mutex lock;
    static std::condition_variable decodedOne;
    static std::set<LookPicture> inProgress;

    // The key is the picture data's address, so each embedded picture gets one cache slot.
    const auto d = lookPictureData (picture);
    const auto key = (juce::int64) (juce::pointer_sized_int) d.data;   // as JUCE's getFromMemory keys it
    {
        std::unique_lock<std::mutex> sl (lock);
        // Loops because a woken thread must look again: the picture may now be cached, or its
        // decode may have failed and it may still be missing.
        for (;;)
        {
            auto cached = juce::ImageCache::getFromHashCode (key);
            if (cached.isValid())
                return cached;
            if (inProgress.count (picture) == 0)
                break;
            decodedOne.wait (sl);
        }
        // This thread now owns the decode of this picture; others asking for it wait on
        // decodedOne, while different pictures decode in parallel outside the lock.
        inProgress.insert (picture);
    }

    // Done's destructor clears the in-progress mark and wakes the waiters even if the decode
    // throws.
    struct Done
    {
        LookPicture picture;
        ~Done()
        {
            {
                const std::lock_guard<std::mutex> sl (lock);
                inProgress.erase (picture);
            }
            decodedOne.notify_all();
        }
    } done { picture };
    auto image = juce::ImageFileFormat::loadFrom (d.data, d.size);
    {
        // JUCE's cache starts its purge timer outside its own lock: two threads adding at
        // once race on the timer's state.
        const std::lock_guard<std::mutex> sl (lock);
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}

LookPictureWarmer::LookPictureWarmer (std::vector<LookPicture> toDecode, bool mixerBackgroundFirst)
    : pictures (std::move (toDecode))
{
    decoded.reserve (pictures.size());
    // The worker fills decoded, which keeps each image referenced while the warmer lives.
    worker = std::thread ([this, mixerBackgroundFirst]
    {
        if (mixerBackgroundFirst)
            FeelAndLook::prepareMixerBackground();
        for (auto picture : pictures)
        {
            // Stopping is checked only between pictures, so join waits for the decode already
            // under way.
            if (stopping.load())
                break;
            decoded.push_back (lookImage (picture));
        }
    });
}

LookPictureWarmer::~LookPictureWarmer()
{
    stopping = true;
    worker.join();
}

namespace
{
// Pixels made on their first use. A plug-in instance builds the look resources at start-up,
// but most instances (a host's scan, a session loaded with closed editors) never draw:
// decoding megabytes of pictures for them was most of what an instance cost.
class DeferredPixels final : public juce::ImagePixelData
{
public:
    // The format and size are what callers see before any decode, so layout code never triggers
    // one.
    DeferredPixels (juce::Image::PixelFormat format, int w, int h, std::function<juce::Image()> makeImage)
        : ImagePixelData (format, w, h), make (std::move (makeImage))
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return made().getPixelData()->createLowLevelContext();
    }

    // Cloning, like each override here, decodes first and then forwards to the real pixels.
    Ptr clone() override { return made().getPixelData()->clone(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& data, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        made().getPixelData()->initialiseBitmapData (data, x, y, mode);
    }

private:
    const juce::Image& made()
    {
        // call_once lets concurrent first uses decode only once, with the others waiting for the
        // result.
        std::call_once (once, [this]
        {
            image = make();
            // Cleared to release whatever the maker captured.
            make = nullptr;
            // What callers were promised when the image was handed out holds even if the
            // picture data disagrees or cannot be decoded.
            if (! image.isValid() || image.getFormat() != pixelFormat || image.getWidth() != width || image.getHeight() != height)
            {
                // A cleared image of the promised size; a decoded picture is drawn at its top-left
                // corner, clipped or leaving the rest clear.
                juce::Image fitted (pixelFormat, width, height, true, juce::SoftwareImageType());
                if (image.isValid())
                {
                    juce::Graphics g (fitted);
                    g.drawImageAt (image, 0, 0);
                }
                image = fitted;
            }
        });
        return image;
    }

    std::function<juce::Image()> make;
    std::once_flag once;
    juce::Image image;
};

juce::Image deferredImage (juce::Image::PixelFormat format, int w, int h, std::function<juce::Image()> make)
{
    return juce::Image (new DeferredPixels (format, w, h, std::move (make)));
}

// The format JUCE's decoder gives a PNG, read from its header without decoding it: colour
// without alpha and without a transparency chunk decodes as RGB, everything else as ARGB.
juce::Image::PixelFormat pngPixelFormat (const std::uint8_t* png, std::size_t size)
{
    // By the PNG layout, the colour type byte sits at offset 25 in the IHDR chunk, and the first
    // chunk after IHDR starts at 33.
    constexpr std::size_t colourTypeOffset = 25, firstChunk = 33;
    if (png == nullptr || size <= colourTypeOffset)
        return juce::Image::ARGB;
    const auto colourType = png[colourTypeOffset];
    // Only greyscale (0) and truecolour (2) can lack alpha; every other colour type is ARGB.
    if (colourType != 0 && colourType != 2)
        return juce::Image::ARGB;
    for (std::size_t at = firstChunk; at + 8 <= size;)
    {
        const auto length = (std::size_t) juce::ByteOrder::bigEndianInt (png + at);
        const auto* type = png + at + 4;
        if (std::memcmp (type, "tRNS", 4) == 0)
            return juce::Image::ARGB;
        // tRNS has to come before IDAT, so the walk stops at IDAT; a length larger than the whole
        // data also stops it, before the sum can overflow.
        if (std::memcmp (type, "IDAT", 4) == 0 || length > size)
            break;
        // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so the next one
        // starts 12 + length further on.
        at += 12 + length;
    }
    return juce::Image::RGB;
}

juce::Image deferredLookImage (LookPicture picture)
{
    const auto d = lookPictureData (picture);
    const auto& info = lookPictureInfo (picture);
    // The width and height come from the picture info; if they disagree with the decoded picture,
    // DeferredPixels fits the image to them.
    return deferredImage (pngPixelFormat (d.data, d.size), info.width, info.height, [picture] { return lookImage (picture); });
}

juce::String installedFamily (const juce::String& family)
{
    // Looked up once per family: font lists do not change while the plug-in runs.
    static juce::CriticalSection lock;
    static std::map<juce::String, juce::String> known;
    const juce::ScopedLock sl (lock);
    auto it = known.find (family);
    if (it == known.end())
    {
        // The typeface list is built on the first miss and reused by every later lookup.
        static const auto installed = juce::Font::findAllTypefaceNames();
        // The match ignores case; an unknown family maps to the default sans-serif font and is
        // remembered that way.
        const auto name = installed.contains (family, true) ? family : juce::Font::getDefaultSansSerifFontName();
        it = known.emplace (family, name).first;
    }
    return it->second;
}

// Draws the whole of img into the rectangle (x, y, w, h).
void drawWhole (juce::Graphics& g, const juce::Image& img, int x, int y, int w, int h)
{
    // Invalid images and empty rectangles are skipped, so callers may pass negative sizes.
    if (img.isValid() && w > 0 && h > 0)
        g.drawImage (img, x, y, w, h, 0, 0, img.getWidth(), img.getHeight());
}
} // namespace

juce::Font lookFont (const juce::String& family, float height, int styleFlags)
{
    return juce::Font (installedFamily (family), height, styleFlags);
}

juce::Font lookFont (const juce::String& family, const juce::String& style, float height)
{
    return juce::Font (installedFamily (family), style, height);
}

//==============================================================================
TavResor::TavResor()
    : wideStrip (deferredLookImage (LookPicture::wideStrip)),
      smallKnobStrip (deferredLookImage (LookPicture::smallKnobStrip)),
      dot (deferredLookImage (LookPicture::dot)),
      panelPicture (deferredLookImage (LookPicture::panelPicture)),
      valueBoxBody (deferredLookImage (LookPicture::valueBoxBody)),
      valueBoxEnd (deferredLookImage (LookPicture::valueBoxEnd)),
      valueBoxInset (deferredLookImage (LookPicture::valueBoxInset)),
      knobStrip (deferredLookImage (LookPicture::knobStrip)),
      knobCap (deferredLookImage (LookPicture::knobCap)),
      sliderCaps (deferredLookImage (LookPicture::sliderCaps)),
      whiteKeyUp (deferredLookImage (LookPicture::whiteKeyUp)),
      whiteKeyDown (deferredLookImage (LookPicture::whiteKeyDown)),
      blackKeyUp (deferredLookImage (LookPicture::blackKeyUp)),
      blackKeyDown (deferredLookImage (LookPicture::blackKeyDown))
{
    for (int i = 0; i < 3; ++i)
        sliderCapCells[i] = sliderCaps.getClippedImage ({ 100 * i, 0, 86, 44 });
}

TavResor::~TavResor() = default;

void TavResor::drawBlackKey (juce::Graphics& g, float scale, bool down) const
{
    // The key image is stretched to 16 x 100 pixels times the scale.
    drawWhole (g, down ? blackKeyDown : blackKeyUp, 0, 0, (int) (scale * 16.0f), (int) (scale * 100.0f));
}

void TavResor::drawWhiteKey (juce::Graphics& g, float scale, bool down) const
{
    // The key image is stretched to 25 x 152 pixels times the scale.
    drawWhole (g, down ? whiteKeyDown : whiteKeyUp, 0, 0, (int) (scale * 25.0f), (int) (scale * 152.0f));
}

void TavResor::drawKnob (juce::Graphics& g, int x, int y, int frame, float scale) const
{
    const int capSize = (int) (47.0f * scale), knobSize = (int) (54.0f * scale);
    if (capSize > 0)
        g.drawImage (knobCap, (int) ((float) (x + 6) * scale), (int) ((float) (y - 10) * scale), capSize, capSize, 0, 0, 47, 47);
    if (knobSize <= 0)
        return;
    // The strip holds 108-pixel frames side by side; the frame is clamped, so with 10 frames a
    // request for 12 draws frame 9.
    const int cell = juce::jlimit (0, knobStrip.getWidth() / 108 - 1, frame);
    const int left = (int) ((float) x * scale), top = (int) ((float) y - 20.0f * scale);
    // Scale 1.0 gives exactly 54 pixels, which uses the pre-shrunk strip; any other size resamples
    // straight from the 108-pixel frames.
    if (knobSize == 54)
    {
        // Pages draw knobs at 54 pixels all the time: the frames are scaled down once, and
        // each knob is then a plain copy.
        if (! halfSizeKnobs.isValid())
        {
            // Built once, on the first 54-pixel draw: one 54-pixel cell per frame.
            halfSizeKnobs = juce::Image (juce::Image::ARGB, 54 * (knobStrip.getWidth() / 108), 54, true);
            juce::Graphics hg (halfSizeKnobs);
            hg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            for (int i = 0; i < knobStrip.getWidth() / 108; ++i)
                hg.drawImage (knobStrip, 54 * i, 0, 54, 54, 108 * i, 0, 108, 108);
        }
        g.drawImage (halfSizeKnobs, left, top, 54, 54, 54 * cell, 0, 54, 54);
        return;
    }
    g.drawImage (knobStrip, left, top, knobSize, knobSize, 108 * cell, 0, 108, 108);
}

void TavResor::drawSliderCap (juce::Graphics& g, int x, int y, bool dragging, float scale, int kind) const
{
    g.setColour (juce::Colour (0x33000000));
    g.fillRoundedRectangle ((float) (x + 1 + (dragging ? 1 : 0)), (float) y * scale + 2.0f * scale, 34.0f * scale, 15.0f * scale, 5.0f * scale);
    // Kind 0 uses the cell at 200, kind 1 the cell at 100 and kind 2 the cell at 0; any other kind
    // draws only the shadow.
    const int cellX = kind == 0 ? 200 : kind == 1 ? 100 : kind == 2 ? 0 : -1;
    if (cellX < 0)
        return;
    const auto& cell = sliderCapCells[cellX / 100];
    g.setColour (juce::Colours::black);
    // Shrinks the 86 x 44 cell to about 33 x 17 pixels times the scale.
    g.drawImageTransformed (cell, juce::AffineTransform::scale (33.0769f * scale / 86.0f, 16.9231f * scale / 44.0f)
                                      .translated ((float) x, (float) y * scale));
}

//==============================================================================
FeelAndLook::FeelAndLook()
    : textureA (deferredLookImage (LookPicture::textureA)),
      textureB (deferredLookImage (LookPicture::textureB)),
      textureC (deferredLookImage (LookPicture::textureC)),
      strip (deferredLookImage (LookPicture::panelStrip)),
      plate (deferredLookImage (LookPicture::panelPlate)),
      cellA (deferredImage (juce::Image::RGB, 100, 100, [t = textureA] { return halfSizeCell (t); })),
      cellC (deferredImage (juce::Image::RGB, 100, 100, [t = textureC] { return halfSizeCell (t); }))
{
}

FeelAndLook::~FeelAndLook() = default;

juce::Image FeelAndLook::halfSizeCell (const juce::Image& texture)
{
    // Each cell pixel is the mean of its 2 x 2 texture pixels. A resampling draw would also
    // weigh in the transparent outside of the texture along the last column and row, and the
    // tiles would meet in a dark seam every 100 pixels.
    juce::Image cell (juce::Image::RGB, 100, 100, true);
    // Textures smaller than 200 x 200 cannot supply 2 x 2 blocks, so they are resampled into the
    // cell instead.
    if (texture.getWidth() < 200 || texture.getHeight() < 200)
    {
        juce::Graphics g (cell);
        drawWhole (g, texture, 0, 0, 100, 100);
        return cell;
    }
    const juce::Image::BitmapData src (texture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (cell, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            int sum[3] = {};
            for (auto [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
            {
                const auto c = src.getPixelColour (2 * x + dx, 2 * y + dy);
                sum[0] += c.getRed();
                sum[1] += c.getGreen();
                sum[2] += c.getBlue();
            }
            // The +2 rounds to the nearest value: reds of 10, 11, 11 and 12 sum to 44, and (44 +
            // 2) / 4 gives 11.
            dst.setPixelColour (x, y, juce::Colour ((juce::uint8) ((sum[0] + 2) / 4), (juce::uint8) ((sum[1] + 2) / 4),
                                                    (juce::uint8) ((sum[2] + 2) / 4)));
        }
    return cell;
}

void FeelAndLook::fillTiledBackground (juce::Graphics& g, int x, int y, int w, int h, juce::Colour colour)
{
    if (w <= 0 || h <= 0)
        return;
    // Pages repaint at one size most of the time: the offscreen image of the last size is
    // kept and drawn again.
    if (tiledCache.getWidth() != w || tiledCache.getHeight() != h)
    {
        tiledCache = juce::Image (juce::Image::RGB, w, h, false);
        juce::Graphics tg (tiledCache);
        // 100-pixel cells are tiled from the top-left corner, and the last row and column are
        // clipped at the edge.
        for (int cy = 0; cy < h; cy += 100)
            for (int cx = 0; cx < w; cx += 100)
                tg.drawImageAt (cellA, cx, cy);
    }
    // The colour fills the whole graphics context, not just the tiled rectangle.
    g.fillAll (colour);
    g.drawImageAt (tiledCache, x, y);
}

void FeelAndLook::loadFrameImages()
{
    frameCorners[0] = lookImage (LookPicture::frameCornerTopLeft);
    frameCorners[1] = lookImage (LookPicture::frameCornerTopRight);
    frameCorners[2] = lookImage (LookPicture::frameCornerBottomRight);
    frameCorners[3] = lookImage (LookPicture::frameCornerBottomLeft);
    frameTop = lookImage (LookPicture::frameEdgeTop);
    frameBottom = lookImage (LookPicture::frameEdgeBottom);
    frameLeft = lookImage (LookPicture::frameEdgeLeft);
    frameRight = lookImage (LookPicture::frameEdgeRight);
    // Loaded on first use, so pages that never draw a frame never decode these pictures.
    frameImagesLoaded = true;
}

void FeelAndLook::drawPanelFrame (juce::Graphics& g, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    if (! frameImagesLoaded)
        loadFrameImages();
    g.setColour (juce::Colours::black);
    // The 6-pixel-offset corners and 4-pixel edges sit just outside the rectangle, which stays
    // free for the content.
    g.drawImageAt (frameCorners[0], x - 6, y - 6);
    g.drawImageAt (frameCorners[1], x + w - 4, y - 6);
    g.drawImageAt (frameCorners[2], x + w - 4, y + h - 4);
    g.drawImageAt (frameCorners[3], x - 6, y + h - 4);
    drawWhole (g, frameLeft, x - 6, y + 4, 4, h - 8);
    drawWhole (g, frameRight, x + w + 2, y + 4, 4, h - 8);
    drawWhole (g, frameTop, x + 4, y - 6, w - 8, 4);
    drawWhole (g, frameBottom, x + 4, y + h + 2, w - 8, 4);
}

void FeelAndLook::drawBlackBoxCentred (juce::Graphics& g, int x, int y, int w, int h, int areaWidth, int areaHeight) const
{
    if (w <= 0 || h <= 0)
        return;
    g.setColour (juce::Colours::black);
    // Centres the box on the area: a 320 x 150 box over a 216 x 48 area starts 52 left and 51
    // above it.
    g.fillRect (x - (w - areaWidth) / 2, y - (h - areaHeight) / 2, w, h);
}

namespace
{
// The mixer page's background never changes: it is composed once for the process, from the
// pictures alone, and every window draws it in one call.
const juce::Image& mixerBackground()
{
    // Process-wide: every FeelAndLook shares this one composed image.
    static std::once_flag once;
    static juce::Image composed;
    std::call_once (once, []
    {
        constexpr int w = FeelAndLook::mixerWidth, h = FeelAndLook::mixerHeight;
        composed = juce::Image (juce::Image::RGB, w, h, true);
        juce::Graphics mg (composed);
        drawWhole (mg, lookImage (LookPicture::mixerEdgeTop), 0, 0, w, 7);
        drawWhole (mg, lookImage (LookPicture::mixerEdgeBottom), 0, h - 7, w, 7);
        drawWhole (mg, lookImage (LookPicture::mixerEdgeLeft), 0, 0, 7, h);
        drawWhole (mg, lookImage (LookPicture::mixerEdgeRight), w - 7, 0, 7, h);
        const juce::Image corners[] = { lookImage (LookPicture::mixerCornerTopLeft), lookImage (LookPicture::mixerCornerTopRight),
                                        lookImage (LookPicture::mixerCornerBottomLeft), lookImage (LookPicture::mixerCornerBottomRight) };
        const int c = corners[0].getWidth();
        mg.drawImageAt (corners[0], 0, 0);
        mg.drawImageAt (corners[1], w - c, 0);
        mg.drawImageAt (corners[2], 0, h - c);
        mg.drawImageAt (corners[3], w - c, h - c);
        const auto slice = lookImage (LookPicture::mixerSlice);
        // Slices of 114 rows are stacked from y 5: tops 5, 119, 233, 347, 461 and 575; at 575 only
        // 677 - 575 = 102 rows are drawn, so the slices end at row 677.
        for (int top = 5;; top += 114)
        {
            if (top > 558)
            {
                mg.drawImage (slice, 5, top, 974, 677 - top, 0, 0, 974, 677 - top);
                break;
            }
            mg.drawImage (slice, 5, top, 974, 114, 0, 0, 974, 114);
        }
        mg.setColour (juce::Colour (0x44000000));
        drawWhole (mg, lookImage (LookPicture::mixerOverlay), 0, 0, w, h);
    });
    return composed;
}
} // namespace

void FeelAndLook::prepareMixerBackground()
{
    // Composes the image now, so that a warmer thread can pay for it before the first paint.
    mixerBackground();
}

void FeelAndLook::paintMixerBackground (juce::Graphics& g)
{
    mixerImagesLoaded = true;
    g.setColour (juce::Colours::black);
    g.drawImageAt (mixerBackground(), 0, 0);
}

void FeelAndLook::drawTiledPanelSmall (juce::Graphics& g, int x, int y) const
{
    // The cells overlap (156 and 166 are less than 200), covering 256 x 266 pixels.
    const int cells[][2] = { { 0, 0 }, { 100, 0 }, { 0, 100 }, { 100, 100 }, { 0, 166 }, { 100, 166 },
                             { 156, 0 }, { 156, 100 }, { 156, 166 } };
    for (auto& c : cells)
        g.drawImageAt (cellC, x + c[0], y + c[1]);
}

void FeelAndLook::drawTiledPanelLarge (juce::Graphics& g, int x, int y) const
{
    // The whole context is cleared to black first, then rows at 0, 100, 200 and 258 are drawn,
    // plus a column at 850, covering 950 x 358.
    g.fillAll (juce::Colours::black);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i <= 8; ++i)
            g.drawImageAt (cellA, x + 100 * i, y + 100 * r);
    for (int i = 0; i <= 8; ++i)
        g.drawImageAt (cellA, x + 100 * i, y + 258);
    for (int r = 0; r < 3; ++r)
        g.drawImageAt (cellA, x + 850, y + 100 * r);
    g.drawImageAt (cellA, x + 850, y + 258);
}

void FeelAndLook::drawCaptionText (juce::Graphics& g, int x, int y, int w, const juce::String& text) const
{
    if (w <= 0)
        return;
    g.setFont (lookFont ("Arial", "Bold", 12.0f));
    g.setColour (juce::Colours::white);
    // The text is drawn in an 18-pixel line and ends with an ellipsis when it is wider than w.
    g.drawText (text, x, y, w, 18, juce::Justification::centred, true);
}
