#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include "resources/LookPictures.h"
#include <atomic>
#include <thread>
#include <vector>

// A picture of the look, decoded from its embedded PNG data through JUCE's image cache (keyed
// by the data's address): every holder of the same picture shares one decoded image. A caller
// that finds another thread decoding the picture waits for its image rather than decoding
// it again.
juce::Image lookImage (LookPicture picture);

// Decodes pictures on a thread of its own for a window that is about to draw them, which then
// finds them decoded (or waits for the one in progress) instead of decoding each in turn;
// first, when asked, it composes the mixer page's background. Holds the pictures while it
// lives; going, it waits for the work in progress and skips the rest.
class LookPictureWarmer
{
public:
    explicit LookPictureWarmer (std::vector<LookPicture> pictures, bool mixerBackgroundFirst = false);
    ~LookPictureWarmer();

private:
    std::vector<LookPicture> pictures;
    std::vector<juce::Image> decoded;
    std::atomic<bool> stopping { false };
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (LookPictureWarmer)
};

// The font of the look's texts. Pages ask for the families the look was designed with
// ("Arial"); where a family is not installed the system's sans-serif face stands in, so that
// text never silently draws nothing.
juce::Font lookFont (const juce::String& family, float height, int styleFlags = juce::Font::plain);
juce::Font lookFont (const juce::String& family, const juce::String& style, float height);

// Shared widget pictures (value-box parts, knob and slider pictures, piano keys), decoded
// when built and released when destroyed. Never shown.
class TavResor : public juce::Component
{
public:
    TavResor();
    ~TavResor() override;

    // The up or down key picture at (0, 0), scaled to (scale x 16) x (scale x 100) or
    // (scale x 25) x (scale x 152).
    void drawBlackKey (juce::Graphics& g, float scale, bool down) const;
    void drawWhiteKey (juce::Graphics& g, float scale, bool down) const;

    // The knob's shadow at ((x + 6) s, (y - 10) s), 47 s wide, then frame 'frame' of the knob
    // filmstrip at (x s, y - 20 s), 54 s wide.
    void drawKnob (juce::Graphics& g, int x, int y, int frame, float scale) const;

    // A slider cap (kind 0, 1 or 2) over its shadow, the cell at 1/2.6 of its size.
    void drawSliderCap (juce::Graphics& g, int x, int y, bool dragging, float scale, int kind) const;

    juce::Image wideStrip, smallKnobStrip, dot, panelPicture;
    juce::Image valueBoxBody, valueBoxEnd, valueBoxInset;
    juce::Image knobStrip, knobCap, sliderCaps;
    juce::Image whiteKeyUp, whiteKeyDown, blackKeyUp, blackKeyDown;

private:
    juce::Image sliderCapCells[3];
    mutable juce::Image halfSizeKnobs;   // the cells at x 0, 100 and 200, sharing the strip's pixels
    JUCE_DECLARE_NON_COPYABLE (TavResor)
};

// Panel textures and the painters every page calls from its paint routine. Never shown.
// Painters given a width or height of 0 or below draw nothing.
class FeelAndLook : public juce::Component
{
public:
    FeelAndLook();
    ~FeelAndLook() override;

    // Fills all of g with colour, then a w x h background of texture A in 100 x 100 cells
    // at (x, y), cells cut at the right and bottom.
    void fillTiledBackground (juce::Graphics& g, int x, int y, int w, int h, juce::Colour colour);

    // The shadow frame around (x, y, w, h): 6 pixels outside each side.
    void drawPanelFrame (juce::Graphics& g, int x, int y, int w, int h);

    // An opaque black w x h box centred on the areaWidth x areaHeight area at (x, y).
    void drawBlackBoxCentred (juce::Graphics& g, int x, int y, int w, int h, int areaWidth, int areaHeight) const;

    // The 984 x 682 background of the mixer page at (0, 0), composed once for the process.
    void paintMixerBackground (juce::Graphics& g);
    // Composes that background now, on any thread, unless it is already.
    static void prepareMixerBackground();

    // The controls page's tiled panels: 256 x 266 from texture C, 950 x 358 from texture A.
    void drawTiledPanelSmall (juce::Graphics& g, int x, int y) const;
    void drawTiledPanelLarge (juce::Graphics& g, int x, int y) const;

    // Bold white 12-pixel text centred in (x, y, w, 18), shortened with an ellipsis.
    void drawCaptionText (juce::Graphics& g, int x, int y, int w, const juce::String& text) const;

    // The panel textures at full size, for pages that cut their own pieces of them: the
    // three 200 x 200 textures and the 200 x 60 strip.
    enum class Texture { a, b, c, strip };
    const juce::Image& getTexture (Texture t) const noexcept
    {
        return t == Texture::a ? textureA : t == Texture::b ? textureB : t == Texture::c ? textureC : strip;
    }

    bool areFrameImagesLoaded() const noexcept { return frameImagesLoaded; }
    bool areMixerImagesLoaded() const noexcept { return mixerImagesLoaded; }

    static constexpr int mixerWidth = 984, mixerHeight = 682;

private:
    void loadFrameImages();
    // A texture drawn once at the 100 x 100 size of its cells.
    static juce::Image halfSizeCell (const juce::Image& texture);

    juce::Image textureA, textureB, textureC, strip, plate;
    juce::Image frameCorners[4];   // top left, top right, bottom right, bottom left
    juce::Image frameTop, frameBottom, frameLeft, frameRight;
    bool frameImagesLoaded = false;
    bool mixerImagesLoaded = false;   // the mixer's background was drawn from its pictures

    // What the painters reuse: the texture cells at their drawn size and the last tiled
    // background.
    juce::Image cellA, cellC;
    juce::Image tiledCache;

    JUCE_DECLARE_NON_COPYABLE (FeelAndLook)
};
