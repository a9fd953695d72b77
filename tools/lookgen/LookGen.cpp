// Draws every picture of the editor's look with JUCE's software renderer and writes them as
// PNG files, plus the assembler file that carries them into the deliverables.
//
//   quenda_lookgen <dir>           write <dir>/<name>.png for every picture and <dir>/LookPictureData.S
//   quenda_lookgen --check <dir>   draw everything again and compare with the files in <dir>
//
// Deterministic: no clock, no random source but our own hash, one renderer and one font.
#include <juce_graphics/juce_graphics.h>
#include "resources/LookPictures.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>

using namespace juce;

namespace
{
//==============================================================================
// Palette of the whole editor: dark graphite panels, light text, one blue accent for lit
// and selected things, amber for display captions.
namespace Ink
{
// Each palette entry is a 32-bit ARGB value with its alpha byte at full, so none of them is
// translucent by itself; translucency comes from withAlpha at the call sites. Changing an entry
// alters every picture that uses it, and a later --check run reports each of those files as
// different.
const Colour panel { 0xFF1D1E21 }, panelDark { 0xFF131416 }, panelLight { 0xFF2A2C30 };
const Colour rim { 0xFF0A0A0B }, bevelLight { 0xFF46494F };
const Colour accent { 0xFF2E8FFF }, accentBright { 0xFF7CC4FF }, accentDeep { 0xFF0B4FA8 };
const Colour amber { 0xFFE0A526 }, text { 0xFFE4E4E4 }, textDim { 0xFF9A9CA0 };
const Colour lcdTop { 0xFF0E1B28 }, lcdBottom { 0xFF060B11 }, lcdGlyph { 0xFF6FD3F2 };
} // namespace Ink

// Single-precision pi for the radian angles below, so knob, dial and arc angles all stay in float.
constexpr float pi = MathConstants<float>::pi;

// Mixes a lattice position and a seed into 32 bits using only multiplies, xors and shifts on
// unsigned values. Their wrap-around is defined, so the same inputs give the same output on every
// run and compiler. All of the pictures' grain depends on nothing but this.
std::uint32_t hash (std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    // Multiplication binds tighter than ^, so each input is scaled by its own constant before the
    // three are combined. The xor-shift and multiply rounds on the next line then spread every
    // input bit over the whole word.
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15; h *= 0x2C1B3C6Du; h ^= h >> 12; h *= 0x297A2D39u; h ^= h >> 15;
    return h;
}

// -1 .. 1
float noise (int x, int y, std::uint32_t seed)
{
    // Keeps the low 16 bits (0 .. 65535) and maps them linearly: 0 gives -1, 65535 gives 65535 /
    // 32767.5 - 1 = 1, and 32767 gives about 0. Negative x or y are converted to unsigned first,
    // so coordinates left of or above a picture still hash to fixed values.
    return (float) (hash ((std::uint32_t) x, (std::uint32_t) y, seed) & 0xFFFF) / 32767.5f - 1.0f;
}

// Every piece of text goes through here. All pictures therefore share one family, looked up by
// JUCE's default sans-serif name, and differ only in height and weight.
Font sans (float height, bool bold = false)
{
    return Font (Font::getDefaultSansSerifFontName(), height, bold ? Font::bold : Font::plain);
}

// Takes the size from the picture's own table entry, so anything drawn on this image passes main's
// size check without resizing. Opaque pictures use RGB with no alpha channel and the others use
// ARGB. The final true clears the pixels, so untouched areas of an ARGB picture stay fully
// transparent.
Image blank (LookPicture p, bool opaque = false)
{
    const auto& info = lookPictureInfo (p);
    return Image (opaque ? Image::RGB : Image::ARGB, info.width, info.height, true);
}

// A fine, seamless grain over a base colour: per-pixel noise plus a faint brushed streak per
// row; both repeat with the picture, so tiles meet without seams.
void grain (Image& img, Colour base, float amount, float streak, std::uint32_t seed)
{
    // The bitmap is written pixel by pixel. No Graphics context is created on the image while this
    // BitmapData is alive.
    Image::BitmapData bits (img, Image::BitmapData::readWrite);
    for (int y = 0; y < img.getHeight(); ++y)
    {
        // Depends only on the row, so it lightens or darkens a whole row at once; this is what
        // gives the horizontal streaks.
        const float rowShade = streak * noise (0, y, seed + 7);
        for (int x = 0; x < img.getWidth(); ++x)
        {
            // The offset is a sum of three terms, in colour levels: per-pixel noise times amount,
            // the row shade, and half a streak of noise taken at x / 9. By integer division that
            // last term stays constant over runs of 9 columns. With amount 3 and streak 1.5, as
            // for the panel strip, n stays within ±(3 + 1.5 + 0.75) = ±5.25 levels.
            const float n = amount * noise (x, y, seed) + rowShade + 0.5f * streak * noise (x / 9, y, seed + 3);
            // Adds the offset to one channel, rounds, and clamps to 0 .. 255, so a near-black base
            // cannot wrap round to a bright value. For example, channel 2 with n = -4.6 gives
            // -2.6, which rounds to -3 and clamps to 0.
            const auto shade = [n] (std::uint8_t c) { return (std::uint8_t) jlimit (0, 255, (int) std::lround (c + n)); };
            // The same offset goes to all three channels, so the grain shifts brightness without
            // changing hue. The result is fully opaque and overwrites whatever the pixel held.
            bits.setPixelColour (x, y, Colour (shade (base.getRed()), shade (base.getGreen()), shade (base.getBlue())));
        }
    }
}

// Both gradient ends share one x, so the colour varies only with y, from the rectangle's top edge
// to its bottom edge. A corner of 0 fills a plain rectangle; any positive corner rounds all four
// corners.
void verticalGradient (Graphics& g, Rectangle<float> r, Colour top, Colour bottom, float corner = 0.0f)
{
    g.setGradientFill (ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    if (corner > 0.0f) g.fillRoundedRectangle (r, corner);
    else g.fillRect (r);
}

// Draws on one line centred in r. The final false turns off the ellipsis, so text that does not
// fit is clipped rather than shortened with dots.
void centredText (Graphics& g, const String& s, Rectangle<int> r, float height, Colour c, bool bold = true)
{
    g.setColour (c);
    g.setFont (sans (height, bold));
    g.drawText (s, r, Justification::centred, false);
}

//==============================================================================
// Panel textures and frames

Image texture (LookPicture p, Colour base, float amount, float streak, std::uint32_t seed)
{
    // An opaque picture whose only content is the grain. Textures A to C differ just in base
    // colour, strength and seed.
    auto img = blank (p, true);
    grain (img, base, amount, streak, seed);
    return img;
}

// Coordinates are fixed to 200 x 60: grain first, then a gradient that lightens the top and
// darkens the bottom, a bevel line on row 0 and a dark rim on row 59. A different table size would
// leave parts of the picture unshaded.
Image panelStrip()
{
    auto img = blank (LookPicture::panelStrip, true);
    grain (img, Ink::panel, 3.0f, 1.5f, 11);
    Graphics g (img);
    verticalGradient (g, { 0, 0, 200, 60 }, Colours::white.withAlpha (0.07f), Colours::black.withAlpha (0.25f));
    g.setColour (Ink::bevelLight.withAlpha (0.6f)); g.fillRect (0, 0, 200, 1);
    g.setColour (Ink::rim); g.fillRect (0, 59, 200, 1);
    return img;
}

void screw (Graphics& g, float cx, float cy, float r)
{
    // Lit from the upper left: the gradient runs from the head's top-left to its bottom-right. The
    // slot drawn after it rises 0.3 r over a half-width of 0.6 r, a tilt of about 27 degrees.
    g.setGradientFill (ColourGradient (Colour (0xFF8A8D92), cx - r, cy - r, Colour (0xFF2A2C30), cx + r, cy + r, false));
    g.fillEllipse (cx - r, cy - r, 2 * r, 2 * r);
    g.setColour (Ink::rim); g.drawEllipse (cx - r, cy - r, 2 * r, 2 * r, 0.8f);
    g.drawLine (cx - r * 0.6f, cy + r * 0.3f, cx + r * 0.6f, cy - r * 0.3f, 1.2f);
}

// A transparent ARGB picture. The plate is drawn at half-pixel offsets, spanning 0.5 .. 153.5 by
// 0.5 .. 58.5, so its 1-pixel outlines sit on pixel centres and stay crisp. A screw sits 7 pixels
// in from each corner.
Image panelPlate()
{
    auto img = blank (LookPicture::panelPlate);
    Graphics g (img);
    verticalGradient (g, { 0.5f, 0.5f, 153, 58 }, Ink::panelLight, Ink::panelDark, 4.0f);
    g.setColour (Ink::bevelLight.withAlpha (0.8f)); g.drawRoundedRectangle (1.0f, 1.0f, 152, 57, 4.0f, 1.0f);
    g.setColour (Ink::rim); g.drawRoundedRectangle (0.5f, 0.5f, 153, 58, 4.0f, 1.0f);
    for (auto [x, y] : { std::pair { 7.0f, 7.0f }, { 147.0f, 7.0f }, { 7.0f, 52.0f }, { 147.0f, 52.0f } })
        screw (g, x, y, 3.0f);
    return img;
}

// The shadow frame around a panel: a crisp dark line 2 pixels out, then a soft shadow that
// fades out 6 pixels from the panel's side. d = distance outside the panel.
float frameAlpha (float d)
{
    // A piecewise ramp in the distance outside the panel: 0 below 2 (the gap), 0.95 from 2 to 3
    // (the dark line), then linear from 0.55 at d = 3 down to 0 at d = 6. For example, d = 4.5
    // gives 0.55 x 1.5 / 3 = 0.275, and any d of 6 or more gives 0.
    if (d < 2.0f) return 0.0f;
    if (d < 3.0f) return 0.95f;
    return jmax (0.0f, 0.55f * (6.0f - d) / 3.0f);
}

// cornerX 6 puts the panel's corner at x 6 with the outside to its left; any other value, 4 as
// draw passes it, puts the outside to the right of x 4. cornerY works the same way vertically, so
// the four calls in draw produce the four corners.
Image frameCorner (LookPicture p, int cornerX, int cornerY)
{
    // The corner picture spans 6 pixels outside and 4 inside; (cornerX, cornerY) is the
    // panel's corner inside the picture.
    auto img = blank (p);
    // The loops write a fixed 10 x 10 block, whatever the picture's size.
    Image::BitmapData bits (img, Image::BitmapData::writeOnly);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const float px = (float) x + 0.5f, py = (float) y + 0.5f;
            // Measured from the pixel centre. For the top-left corner, pixel x = 0 gives dx = 6 -
            // 0.5 = 5.5 and pixel x = 7 gives -1.5, which is inside. For a right-hand corner, x =
            // 9 gives 9.5 - 4 = 5.5.
            const float dx = cornerX == 6 ? 6.0f - px : px - 4.0f;   // outside distances, positive outside
            const float dy = cornerY == 6 ? 6.0f - py : py - 4.0f;
            float d;
            // When a pixel is outside on both axes, the Euclidean distance rounds the shadow
            // around the corner. Otherwise the larger signed distance is used, which is the
            // distance along the one axis that is outside. For the top-left corner, pixel (3, 3)
            // has dx = dy = 2.5, d ≈ 3.54 and alpha ≈ 0.45. Pixel (7, 2) has dx = -1.5 and dy =
            // 3.5, so d = 3.5, the same as on a straight edge.
            if (dx > 0 && dy > 0) d = std::hypot (dx, dy);
            else d = jmax (dx, dy);
            bits.setPixelColour (x, y, Colours::black.withAlpha (frameAlpha (d)));
        }
    return img;
}

// vertical selects the left and right edges, where the ramp runs across columns. farSide selects
// the right and bottom edges, where the ramp is reversed so the dark line stays next to the panel.
Image frameEdge (LookPicture p, bool vertical, bool farSide)
{
    // Edges cover the outer four of the six outside pixels: 6 .. 2 on the near sides
    // (left, top), 2 .. 6 on the far sides (right, bottom).
    auto img = blank (p);
    Image::BitmapData bits (img, Image::BitmapData::writeOnly);
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            // i counts pixels across the edge: columns for a vertical edge, rows for a horizontal
            // one. The other direction is uniform, so the edge can be stretched along its length.
            const int i = vertical ? x : y;
            // On a near side, i = 0 is 5.5 out (alpha ≈ 0.09) and i = 3 is 2.5 out (0.95, the dark
            // line). A far side runs the other way, with i = 0 at 2.5 and i = 3 at 5.5. A fifth
            // pixel would get 1.5 or 6.5, both of which give alpha 0.
            const float d = farSide ? 2.5f + (float) i : 5.5f - (float) i;
            bits.setPixelColour (x, y, Colours::black.withAlpha (frameAlpha (d)));
        }
    return img;
}

Image mixerSlice()
{
    auto img = blank (LookPicture::mixerSlice, true);
    grain (img, Colour (0xFF1B1C1F), 3.5f, 1.2f, 21);
    Graphics g (img);
    // One lane per mixer channel, 61 pixels apart, each with a faint raised face. The slice
    // is drawn 5 pixels into the background, whose strips are cut at 61 c, 58 wide: each
    // lane's face is one strip, and the dividing lines fall into the 3-pixel gaps between
    // strips rather than through a strip's meter.
    for (int c = 0; c < 18; ++c)
    {
        // Lane c's divider sits at 61c - 7, its highlight at 61c - 6, and its face starts at 61c -
        // 5 and is 58 wide. For c = 1: divider at column 54, highlight at 55, face from 56 to 113.
        // Lane 0's divider and highlight fall left of the picture and are clipped.
        const float x = 61.0f * (float) c - 7.0f;
        g.setColour (Colours::white.withAlpha (0.025f)); g.fillRect (x + 2.0f, 0.0f, 58.0f, 114.0f);
        g.setColour (Colours::black.withAlpha (0.55f)); g.fillRect (x, 0.0f, 1.0f, 114.0f);
        g.setColour (Colours::white.withAlpha (0.06f)); g.fillRect (x + 1.0f, 0.0f, 1.0f, 114.0f);
    }
    return img;
}

Image mixerOverlay()
{
    auto img = blank (LookPicture::mixerOverlay);
    Graphics g (img);
    // Light from above: bright in the upper middle, falling off to dark corners.
    ColourGradient light (Colours::white.withAlpha (0.55f), 476.0f, 30.0f, Colours::black.withAlpha (0.9f), 476.0f + 620.0f, 260.0f, true);
    // The gradient is radial (its last argument is true) around (476, 30). It reaches the outer
    // colour at the distance of the second point, sqrt(620² + 230²) ≈ 661 pixels; everything
    // beyond that has the outer colour.
    g.setGradientFill (light);
    g.fillAll();
    return img;
}

// A seven-step ramp with one entry per pixel across the edge, plus faint per-pixel brightness
// noise so the edge is not flat. Entry 0 lies at the picture's top or left on near sides; far
// sides read the ramp backwards, putting entry 0 at the bottom or right.
Image mixerEdge (LookPicture p, bool vertical, bool farSide)
{
    auto img = blank (p, true);
    Image::BitmapData bits (img, Image::BitmapData::writeOnly);
    const Colour ramp[7] = { Colour (0xFF050506), Colour (0xFF3B3E44), Colour (0xFF2B2D31), Colour (0xFF232427),
                             Colour (0xFF1C1D20), Colour (0xFF141517), Colour (0xFF0B0B0C) };
    // Colour::brighter wraps its bytes for a negative amount: near-black turns white. The
    // grain here saturates instead.
    const auto brightened = [] (Colour c, float amount)
    {
        // keep = 1 / (1 + amount) scales each channel's distance to white: a positive amount moves
        // towards white, a negative one away from it, and the result is clamped. For channel 5
        // with amount 0.04: 255 - 0.9615 x 250 ≈ 14.6, which rounds to 15. With amount -0.04: 255
        // - 1.0417 x 250 ≈ -5.4, which clamps to 0.
        const float keep = 1.0f / (1.0f + amount);
        const auto channel = [keep] (std::uint8_t v)
        {
            return (std::uint8_t) jlimit (0, 255, (int) std::lround (255.0f - keep * (255.0f - (float) v)));
        };
        return Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()));
    };
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            const int i = vertical ? x : y;
            // The noise keeps the amount within ±0.04, about 4 percent of the distance to white
            // either way. It uses its own fixed seed, 5, so all eight mixer edges share one noise
            // field.
            bits.setPixelColour (x, y, brightened (ramp[farSide ? 6 - i : i], 0.04f * noise (x, y, 5)));
        }
    return img;
}

// right and bottom mirror the 7 x 7 block so that index 0 always falls on the block's outer side.
// inner picks which of two corner shapes is drawn.
Image mixerCorner (LookPicture p, bool right, bool bottom, bool inner)
{
    auto img = blank (p, true);
    Image::BitmapData bits (img, Image::BitmapData::writeOnly);
    const Colour ramp[7] = { Colour (0xFF050506), Colour (0xFF3B3E44), Colour (0xFF2B2D31), Colour (0xFF232427),
                             Colour (0xFF1C1D20), Colour (0xFF141517), Colour (0xFF0B0B0C) };
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
        {
            // ix and iy are each pixel's distances, 0 .. 6, from the left and top edges, or from
            // the right and bottom edges when mirrored.
            const int ix = right ? 6 - x : x, iy = bottom ? 6 - y : y;
            // The minimum gives nested L-shaped bands that follow both edges of an outer corner.
            // The maximum gives bands around the opposite point, for a corner that turns inward.
            // For example, pixel (0, 3) of a top-left corner gets entry 0 as an outer corner and
            // entry 3 as an inner one.
            const int i = inner ? jmax (ix, iy) : jmin (ix, iy);
            bits.setPixelColour (x, y, ramp[i]);
        }
    return img;
}

//==============================================================================
// Knobs and dials

// Angle in radians, clockwise from straight up.
Point<float> onCircle (Point<float> c, float r, float angle)
{
    // Screen y grows downwards, so sine goes to x and minus cosine to y: angle 0 points up and π /
    // 2 points right, turning clockwise. Path::addCentredArc in arc measures angles the same way,
    // so arcs and pointers line up.
    return { c.x + r * std::sin (angle), c.y - r * std::cos (angle) };
}

// Layers from back to front: the outer disc lit from the upper left, the knurl ticks, an inner cap
// at 78 percent of the radius, the cap's light rim, and the dark outer rim. ticks = 0 skips the
// knurling, as the small knobs and the about picture's knobs do.
void knobBody (Graphics& g, Point<float> c, float r, float angle, int ticks)
{
    g.setGradientFill (ColourGradient (Colour (0xFF5A5E65), c.x - r * 0.7f, c.y - r * 0.8f, Colour (0xFF17181B), c.x + r * 0.6f, c.y + r, false));
    g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
    // Knurling that turns with the knob.
    g.setColour (Colours::black.withAlpha (0.45f));
    for (int i = 0; i < ticks; ++i)
    {
        // Ticks start at the pointer angle and step by 2π / ticks, so the knurling turns with the
        // knob. With 24 ticks they are 15 degrees apart.
        const float a = angle + 2.0f * pi * (float) i / (float) ticks;
        g.drawLine (Line<float> (onCircle (c, r * 0.86f, a), onCircle (c, r * 0.99f, a)), 1.4f);
    }
    const float ri = r * 0.78f;
    g.setGradientFill (ColourGradient (Colour (0xFF43464C), c.x, c.y - ri, Colour (0xFF202124), c.x, c.y + ri, false));
    g.fillEllipse (c.x - ri, c.y - ri, 2 * ri, 2 * ri);
    g.setColour (Colours::white.withAlpha (0.18f));
    g.drawEllipse (c.x - ri, c.y - ri, 2 * ri, 2 * ri, 1.0f);
    g.setColour (Ink::rim);
    g.drawEllipse (c.x - r, c.y - r, 2 * r, 2 * r, 1.5f);
}

void pointerLine (Graphics& g, Point<float> c, float r0, float r1, float angle, float width, Colour colour)
{
    g.setColour (colour);
    g.drawLine (Line<float> (onCircle (c, r0, angle), onCircle (c, r1, angle)), width);
}

void arc (Graphics& g, Point<float> c, float r, float from, float to, float width, Colour colour)
{
    // An empty or reversed range draws nothing. So at frame 0 of a knob strip, where angle equals
    // knobStart, there is no lit arc. The rounded caps extend each end of a drawn arc by half its
    // width.
    if (to <= from) return;
    Path p;
    p.addCentredArc (c.x, c.y, r, r, 0.0f, from, to, true);
    g.setColour (colour);
    g.strokePath (p, PathStrokeType (width, PathStrokeType::curved, PathStrokeType::rounded));
}

// ±145 degrees give a 290-degree sweep, with a 70-degree gap centred at the bottom.
constexpr float knobStart = -145.0f * pi / 180.0f, knobEnd = 145.0f * pi / 180.0f;

// 66 cells of 108 x 108; frames 0..63 turn from -145 to +145 degrees, the last cells repeat
// the end position. A knob's cell starts 12 pixels (6 at the size it is shown) above an
// unlabelled control, so those top rows stay empty and the ring sits below them; the value
// text under the knob falls into the ring's open bottom.
Image knobStrip()
{
    auto img = blank (LookPicture::knobStrip);
    Graphics g (img);
    for (int cell = 0; cell < 66; ++cell)
    {
        // Cells 64 and 65 reuse frame 63, the end position.
        const int frame = jmin (cell, 63);
        // 290 degrees over 63 steps is about 4.6 degrees per frame: frame 0 is at -145, frame 63
        // at +145, and frame 32 at about +2.3.
        const float angle = knobStart + (knobEnd - knobStart) * (float) frame / 63.0f;
        // Each knob is centred horizontally in its 108-pixel cell and sits 8 pixels below the
        // cell's middle. With ring radius 45 and a widest stroke of 8, the ring's top reaches 62 -
        // 45 - 4 = 13, which leaves rows 0 .. 12 empty.
        const Point<float> c (108.0f * (float) cell + 54.0f, 62.0f);
        // Four passes build the ring: a wide dark groove, a thinner track over it, then a
        // translucent glow and the solid lit arc, both ending at the current angle. The order
        // matters because each stroke paints over the ones before it.
        arc (g, c, 45.0f, knobStart, knobEnd, 7.0f, Colour (0xFF0C0D0F));
        arc (g, c, 45.0f, knobStart, knobEnd, 4.0f, Colour (0xFF34373C));
        arc (g, c, 45.0f, knobStart, angle, 8.0f, Ink::accent.withAlpha (0.25f));
        arc (g, c, 45.0f, knobStart, angle, 4.0f, Ink::accent);
        knobBody (g, c, 34.0f, angle, 24);
        // The shadow goes first, then the white pointer, one pixel shorter and narrower, on top of
        // it, so a dark fringe shows around the pointer.
        pointerLine (g, c, 11.0f, 29.0f, angle, 5.0f, Colours::black.withAlpha (0.5f));
        pointerLine (g, c, 11.0f, 28.0f, angle, 3.5f, Colour (0xFFF2F2F2));
    }
    return img;
}

Image knobCap()
{
    // The soft shadow the knob casts below and to the right.
    auto img = blank (LookPicture::knobCap);
    Graphics g (img);
    // A radial gradient from (24, 24) to transparent 23 pixels out, filling a 47 x 47 ellipse, so
    // the shadow fades to nothing at the ellipse's edge.
    ColourGradient shadow (Colours::black.withAlpha (0.75f), 24.0f, 24.0f, Colours::transparentBlack, 24.0f, 47.0f, true);
    g.setGradientFill (shadow);
    g.fillEllipse (0.0f, 0.0f, 47.0f, 47.0f);
    return img;
}

Image smallKnobStrip()
{
    auto img = blank (LookPicture::smallKnobStrip);
    Graphics g (img);
    for (int cell = 0; cell < 66; ++cell)
    {
        // The same frame-to-angle mapping as knobStrip, with cells 64 and 65 clamped to frame 63.
        const float angle = knobStart + (knobEnd - knobStart) * (float) jmin (cell, 63) / 63.0f;
        // Cells are 25 pixels wide. The lit arc's radius of 11 plus half its 2-pixel width reaches
        // 12 from the centre, just inside the 12.5-pixel half-cell.
        const Point<float> c (25.0f * (float) cell + 12.5f, 12.5f);
        arc (g, c, 11.0f, knobStart, angle, 2.0f, Ink::accent);
        knobBody (g, c, 8.5f, angle, 0);
        pointerLine (g, c, 2.5f, 7.5f, angle, 1.6f, Colours::white);
    }
    return img;
}

// Nine frames of 100 x 100 at 101-pixel steps; frame f shows the dimple 10 f degrees
// clockwise from straight down.
Image dialFrames (LookPicture p, int firstFrame)
{
    auto img = blank (p);
    Graphics g (img);
    for (int i = 0; i < 9; ++i)
    {
        const int frame = firstFrame + i;
        // π points down, and each frame adds 10 degrees: frame 0 points straight down, frame 9 at
        // 270 degrees (left), frame 18 straight up. draw starts the four pictures at frames 0, 9,
        // 18 and 27, so their 36 frames cover the full turn.
        const float down = pi + 10.0f * (float) frame * pi / 180.0f;   // measured from up
        const Point<float> c (101.0f * (float) i + 50.0f, 50.0f);
        g.setColour (Colours::black.withAlpha (0.6f));
        // A shadow disc one pixel lower than the knob and slightly larger than it, so it shows as
        // a dark rim below the knob.
        g.fillEllipse (c.x - 49.0f, c.y - 48.0f, 98.0f, 98.0f);
        knobBody (g, c, 47.0f, down, 48);
        const auto d = onCircle (c, 26.0f, down);
        // The dimple's gradient runs dark at the top-left to light at the bottom-right, the
        // reverse of the knob's own lighting, so it reads as a hollow.
        g.setGradientFill (ColourGradient (Colour (0xFF111214), d.x - 7, d.y - 7, Colour (0xFF45484E), d.x + 7, d.y + 7, false));
        g.fillEllipse (d.x - 8.0f, d.y - 8.0f, 16.0f, 16.0f);
        g.setColour (Colours::black.withAlpha (0.7f));
        g.drawEllipse (d.x - 8.0f, d.y - 8.0f, 16.0f, 16.0f, 1.0f);
        pointerLine (g, c, 38.0f, 45.0f, down, 3.0f, Ink::accentBright);
    }
    return img;
}

// 35 frames of 65 x 260 at 68-pixel steps: a ribbed wheel in its slot; the ribs roll and
// the white mark climbs as the value rises.
Image wheelStrip()
{
    auto img = blank (LookPicture::wheelStrip, true);
    Graphics g (img);
    g.fillAll (Colour (0xFF0E0D0D));
    for (int n = 0; n < 35; ++n)
    {
        const float x0 = 68.0f * (float) n + 1.0f;
        const Rectangle<float> slot (x0 + 4.0f, 2.0f, 57.0f, 256.0f);
        g.setColour (Colour (0xFF050505)); g.fillRoundedRectangle (slot, 6.0f);
        g.setColour (Colour (0xFF2C2D30)); g.drawRoundedRectangle (slot, 6.0f, 1.5f);
        const Rectangle<float> wheel (x0 + 10.0f, 8.0f, 45.0f, 244.0f);
        // The same dark colour at both ends, with lighter stops between that peak at the middle,
        // shades the wheel as a cylinder seen from the side.
        ColourGradient cyl (Colour (0xFF0A0A0B), wheel.getX(), wheel.getY(), Colour (0xFF0A0A0B), wheel.getX(), wheel.getBottom(), false);
        cyl.addColour (0.5, Colour (0xFF4A4D53));
        cyl.addColour (0.35, Colour (0xFF34373C));
        cyl.addColour (0.65, Colour (0xFF27292D));
        g.setGradientFill (cyl);
        g.fillRoundedRectangle (wheel, 4.0f);
        // Roll grows by 0.05 radians per frame. Only its remainder modulo the 0.1-radian rib
        // spacing is used below, so frames alternate between two rib positions, with every second
        // frame (nearly) repeating the rib pattern.
        const float roll = (float) n * 0.05f;
        const float centre = wheel.getCentreY(), radius = 122.0f;
        for (int k = -40; k <= 40; ++k)
        {
            const float phi = (float) k * 0.1f + std::fmod (roll, 0.1f);
            // Ribs more than 1.45 radians (about 83 degrees) from the front are skipped, where the
            // projection would squeeze them together.
            if (std::abs (phi) > 1.45f) continue;
            // Projects each rib from a cylinder of radius 122 around the wheel's centre row. Ribs
            // near the front are spread out and ribs near the ends bunch up.
            const float y = centre - radius * std::sin (phi);
            // cos is 1 at the front and falls towards the ends, so front ribs are darker and
            // thicker. At phi 0 the alpha is 0.65 and the height 2; at phi 1.45 the alpha is about
            // 0.39 and the height the 0.6 minimum.
            const float shade = std::cos (phi);
            g.setColour (Colours::black.withAlpha (0.35f + 0.3f * shade));
            g.fillRect (wheel.getX() + 2.0f, y, wheel.getWidth() - 4.0f, jmax (0.6f, 2.0f * shade));
        }
        // Maps frames 0 .. 34 to -1.2 .. +1.2 radians, with frame 17 at 0. The wheel's centre is
        // row 130, so frame 17 puts the mark there, frame 34 at 130 - 122 sin 1.2 ≈ 16, and frame
        // 0 at about 244: the higher the value, the higher the mark.
        const float markAngle = ((float) n - 17.0f) / 17.0f * 1.2f;
        const float my = centre - radius * std::sin (markAngle);
        // Like the ribs, the mark flattens towards the ends, but never to less than 1.5 pixels.
        const float mh = jmax (1.5f, 7.0f * std::cos (markAngle));
        g.setColour (Colours::white.withAlpha (0.92f));
        g.fillRect (wheel.getX() + 3.0f, my - mh * 0.5f, wheel.getWidth() - 6.0f, mh);
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (wheel, 4.0f, 1.2f);
    }
    return img;
}

Image meterStrip()
{
    auto img = blank (LookPicture::meterStrip, true);
    Image::BitmapData bits (img, Image::BitmapData::writeOnly);
    for (int y = 0; y < 107; ++y)
    {
        // The 107 rows map to t = 0 at row 0 and t = 1 at row 106.
        const float t = (float) y / 106.0f;   // 0 top (loud) .. 1 bottom
        // Three bands. Above t 0.15 is the first colour. From 0.15 to 0.35 the second colour is
        // blended towards the first by up to 30 percent at the band's top. Below that is a blend
        // of the last two colours whose factor, (0.6 - t) / 0.25, is 1 at t 0.35 and 0 from t 0.6
        // down. For example, row 30 has t ≈ 0.283 and a factor of (0.35 - 0.283) / 0.2 x 0.3 ≈
        // 0.1.
        const Colour c = t < 0.15f ? Colour (0xFFFF4A3D) : t < 0.35f ? Colour (0xFFFFC23A).interpolatedWith (Colour (0xFFFF4A3D), (0.35f - t) / 0.2f * 0.3f)
                                                         : Colour (0xFF3EDB76).interpolatedWith (Colour (0xFFB9E64A), jmax (0.0f, (0.6f - t) / 0.25f));
        // Every third row (2, 5, 8, ...) is darkened, splitting the bar into 2-row segments with a
        // dark row between them.
        const bool gap = (y % 3) == 2;
        for (int x = 0; x < 3; ++x)
            bits.setPixelColour (x, y, gap ? c.darker (1.6f) : c);
    }
    return img;
}

//==============================================================================
// Buttons, switches, LEDs, boxes

Image buttonPart (LookPicture p, bool pressed, bool endCap)
{
    auto img = blank (p);
    Graphics g (img);
    const float w = (float) img.getWidth();
    // The body is the left part (rounded on the left), the end cap the right one; both are
    // drawn from one rounded shape that extends past the cut side.
    const Rectangle<float> shape = endCap ? Rectangle<float> (-40.0f, 1.0f, w + 39.0f, 38.0f) : Rectangle<float> (1.0f, 1.0f, w + 40.0f, 38.0f);
    g.setColour (Ink::rim);
    g.fillRoundedRectangle (shape.expanded (1.0f), 8.0f);
    // Pressed inverts the gradient, darker on top, and lays a dark band over rows 1 .. 3 so the
    // face looks sunk. Idle instead gets a 2-row highlight on rows 2 .. 3, 6 pixels in from the
    // shape's ends.
    if (pressed)
    {
        verticalGradient (g, shape, Colour (0xFF121315), Colour (0xFF26282C), 7.0f);
        g.setColour (Colours::black.withAlpha (0.6f));
        g.fillRect (shape.getX(), 1.0f, shape.getWidth(), 3.0f);
    }
    else
    {
        verticalGradient (g, shape, Colour (0xFF4A4D53), Colour (0xFF25272B), 7.0f);
        g.setColour (Colours::white.withAlpha (0.22f));
        g.fillRect (shape.getX() + 6.0f, 2.0f, shape.getWidth() - 12.0f, 2.0f);
    }
    return img;
}

// The library window's buttons: a dark grained bar with a thin light outline; the body is
// open on the right, where the end cap closes it.
Image libButtonPart (LookPicture p, bool endCap)
{
    auto img = blank (p);
    Graphics g (img);
    const float w = (float) img.getWidth();
    // The same trick as buttonPart, with a 2-pixel margin. The body's shape continues 40 pixels
    // past the right edge, and the cap's starts 40 pixels left of the picture.
    const Rectangle<float> shape = endCap ? Rectangle<float> (-40.0f, 2.0f, w + 38.0f, 44.0f) : Rectangle<float> (2.0f, 2.0f, w + 40.0f, 44.0f);
    g.setColour (Colours::black);
    g.fillRoundedRectangle (shape.expanded (2.0f), 10.0f);
    verticalGradient (g, shape, Colour (0xFF3C3E44), Colour (0xFF1B1C1F), 9.0f);
    // Fine horizontal grain.
    for (int y = 4; y < 44; y += 3)
    {
        // Lines fall on rows 4, 7, ..., 43, and (y / 3) % 2 alternates their strength: row 4 gives
        // 1, so 0.015; row 7 gives 2, so 0.035.
        g.setColour (Colours::white.withAlpha ((y / 3) % 2 == 0 ? 0.035f : 0.015f));
        g.fillRect (shape.getX(), (float) y, shape.getWidth(), 1.0f);
    }
    g.setColour (Colour (0xFFB8BCC6).withAlpha (0.7f));
    // Reduced by half a pixel so the 1.4-pixel outline lies inside the black border.
    g.drawRoundedRectangle (shape.reduced (0.5f), 9.0f, 1.4f);
    return img;
}

Image led (LookPicture p, bool on)
{
    auto img = blank (p);
    Graphics g (img);
    // An 11 x 7 lens centred at (9.5, 6).
    const Rectangle<float> lens (4.0f, 2.5f, 11.0f, 7.0f);
    if (on)
    {
        // A radial halo from the lens centre out to (0, 6), 9.5 pixels away, fading to transparent
        // over the whole 19 x 12 picture. The lens drawn on it is brightest at its upper left.
        g.setGradientFill (ColourGradient (Ink::accentBright.withAlpha (0.55f), 9.5f, 6.0f, Ink::accent.withAlpha (0.0f), 0.0f, 6.0f, true));
        g.fillEllipse (0.0f, 0.0f, 19.0f, 12.0f);
        g.setGradientFill (ColourGradient (Colours::white, 8.0f, 4.0f, Ink::accent, 14.0f, 9.0f, true));
        g.fillEllipse (lens);
    }
    else
    {
        g.setGradientFill (ColourGradient (Colour (0xFF3A4654), 8.0f, 4.0f, Colour (0xFF10151B), 14.0f, 9.0f, true));
        g.fillEllipse (lens);
    }
    g.setColour (Colours::black.withAlpha (0.8f));
    g.drawEllipse (lens, 1.0f);
    return img;
}

Image switchPicture (LookPicture p, bool on)
{
    auto img = blank (p);
    Graphics g (img);
    const Rectangle<float> r (2.0f, 3.0f, 196.0f, 44.0f);
    // A 2-pixel rim around the 196 x 44 face.
    g.setColour (Ink::rim); g.fillRoundedRectangle (r.expanded (2.0f), 10.0f);
    if (on)
    {
        verticalGradient (g, r, Colour (0xFF1F6FD1), Colour (0xFF0C3C7E), 9.0f);
        g.setColour (Ink::accentBright.withAlpha (0.9f));
        g.drawRoundedRectangle (r, 9.0f, 2.5f);
    }
    else
    {
        verticalGradient (g, r, Colour (0xFF3A3D42), Colour (0xFF1E1F22), 9.0f);
        g.setColour (Colour (0xFF55585E));
        g.drawRoundedRectangle (r, 9.0f, 2.0f);
    }
    // A highlight band on rows 6 .. 8, brighter when the switch is on.
    g.setColour (Colours::white.withAlpha (on ? 0.3f : 0.12f));
    g.fillRect (12.0f, 6.0f, 176.0f, 3.0f);
    return img;
}

// A recessed dark field with a light lower edge, cut into body and end cap.
void recessedField (Graphics& g, Rectangle<float> r, float corner)
{
    // Three layers. First the light colour over the whole field, then the rim colour over all but
    // its bottom row, then the dark face inset by one pixel and trimmed. One pixel of rim shows at
    // the top and sides, and a one-pixel light edge at the bottom. The inner corner is one
    // smaller, so it stays concentric.
    g.setColour (Colour (0xFF3D4046)); g.fillRoundedRectangle (r, corner);
    g.setColour (Ink::rim); g.fillRoundedRectangle (r.withTrimmedBottom (1.0f), corner);
    verticalGradient (g, r.reduced (1.0f).withTrimmedBottom (1.0f), Colour (0xFF070809), Colour (0xFF15171A), corner - 1.0f);
}

Image boxPart (LookPicture p, bool endCap)
{
    auto img = blank (p);
    Graphics g (img);
    const float w = (float) img.getWidth(), h = (float) img.getHeight();
    // Like the buttons, the field runs 30 pixels past the cut side: off the right edge for the
    // body, off the left edge for the end cap. It uses the picture's full height.
    recessedField (g, endCap ? Rectangle<float> (-30.0f, 0.0f, w + 30.0f, h) : Rectangle<float> (0.0f, 0.0f, w + 30.0f, h), 5.0f);
    return img;
}

Image boxInset()
{
    auto img = blank (LookPicture::valueBoxInset);
    Graphics g (img);
    // Fixed bands, 113 wide: a dark line on rows 0 .. 1, a faint accent wash on rows 2 .. 14, and
    // a light line on rows 15 .. 16.
    g.setColour (Colours::black.withAlpha (0.45f)); g.fillRect (0, 0, 113, 2);
    g.setColour (Ink::accent.withAlpha (0.07f)); g.fillRect (0, 2, 113, 13);
    g.setColour (Colours::white.withAlpha (0.06f)); g.fillRect (0, 15, 113, 2);
    return img;
}

Image programBox()
{
    auto img = blank (LookPicture::programBox);
    Graphics g (img);
    recessedField (g, { 0.0f, 0.0f, 181.0f, 22.0f }, 4.0f);
    g.setColour (Ink::accent.withAlpha (0.5f)); g.drawRoundedRectangle (1.5f, 1.5f, 178.0f, 18.0f, 3.0f, 1.0f);
    return img;
}

Image pictureBox()
{
    auto img = blank (LookPicture::pictureBox);
    Graphics g (img);
    recessedField (g, { 0.0f, 0.0f, 180.0f, 24.0f }, 4.0f);
    Path arrow;
    // A downward triangle with its point at (169, 15), and a faint divider at x 156 separating it
    // from the text area.
    arrow.addTriangle (164.0f, 9.0f, 174.0f, 9.0f, 169.0f, 15.0f);
    g.setColour (Ink::textDim); g.fillPath (arrow);
    g.setColour (Colours::white.withAlpha (0.08f)); g.fillRect (156, 4, 1, 16);
    return img;
}

Image commandPart (LookPicture p, int part)   // 0 fill, 1 left, 2 right
{
    auto img = blank (p);
    Graphics g (img);
    // Each part draws one 30 x 23 rounded shape at a different offset. The left part's shape
    // starts at 0.5, so its left corners show. The right part's ends at 9.5, so its right corners
    // fall in the first ten columns. The fill part's starts 10 pixels left of the picture, so its
    // left corners are clipped.
    const Rectangle<float> shape = part == 1 ? Rectangle<float> (0.5f, 0.5f, 30.0f, 23.0f)
                                 : part == 2 ? Rectangle<float> (-20.5f, 0.5f, 30.0f, 23.0f)
                                             : Rectangle<float> (-10.0f, 0.5f, 30.0f, 23.0f);
    g.setColour (Ink::rim); g.fillRoundedRectangle (shape, 5.0f);
    verticalGradient (g, shape.reduced (1.0f), Colour (0xFF464950), Colour (0xFF222427), 4.0f);
    // The highlight line stops 4 pixels in from each end of the shape, short of the corners.
    g.setColour (Colours::white.withAlpha (0.16f)); g.fillRect (shape.getX() + 4.0f, 2.0f, shape.getWidth() - 8.0f, 1.0f);
    return img;
}

// The small two-state buttons: a light key cap for dark grey captions, and a dark one for
// light captions.
Image smallButton (LookPicture p, bool pressed)
{
    auto img = blank (p);
    Graphics g (img);
    // The dark style is taken from the picture itself, since draw passes only pressed. The idle
    // and pressed pictures of each style therefore share this function.
    const bool dark = p == LookPicture::smallButtonDarkIdle || p == LookPicture::smallButtonDarkPressed;
    const Rectangle<float> r (0.5f, 0.5f, 33.0f, 10.0f);
    g.setColour (Ink::rim); g.fillRoundedRectangle (r, 2.5f);
    if (dark)
    {
        if (pressed) verticalGradient (g, r.reduced (1.0f), Colour (0xFF16171A), Colour (0xFF2A2C30), 2.0f);
        else verticalGradient (g, r.reduced (1.0f), Colour (0xFF4B4E55), Colour (0xFF2A2C30), 2.0f);
    }
    else if (pressed)
    {
        // For the light cap, pressed inverts the gradient and adds a shadow line under the top
        // edge. Idle adds a white highlight there instead.
        verticalGradient (g, r.reduced (1.0f), Colour (0xFFC0C2C5), Colour (0xFFDCDDDF), 2.0f);
        g.setColour (Colours::black.withAlpha (0.3f)); g.fillRect (2.0f, 1.5f, 30.0f, 1.0f);
    }
    else
    {
        verticalGradient (g, r.reduced (1.0f), Colour (0xFFF8F7F4), Colour (0xFFD8D7D3), 2.0f);
        g.setColour (Colours::white.withAlpha (0.8f)); g.fillRect (3.0f, 1.5f, 28.0f, 1.0f);
    }
    return img;
}

Image valuePlate()
{
    auto img = blank (LookPicture::valuePlate);
    Graphics g (img);
    recessedField (g, { 0.0f, 0.0f, 54.0f, 13.0f }, 3.0f);
    return img;
}

// 17 x 11 icons of the mixer's small switches: a chain link (four states) and a speaker
// (three states).
Image linkIcon (LookPicture p, bool on, bool pressed)
{
    auto img = blank (p);
    Graphics g (img);
    const Colour c = on ? Ink::accentBright : Ink::textDim;
    // Pressed moves the links down one pixel and, on the line below, darkens the ground.
    const float dy = pressed ? 1.0f : 0.0f;
    g.setColour (pressed ? Colour (0xFF0E0F11) : Colour (0xFF26282C));
    g.fillRoundedRectangle (0.5f, 0.5f, 16.0f, 10.0f, 2.0f);
    g.setColour (c);
    // Two 7 x 5 rings, starting at x 2.5 and 7.5, overlap by two pixels (7.5 .. 9.5), like chain
    // links.
    g.drawRoundedRectangle (2.5f, 3.0f + dy, 7.0f, 5.0f, 2.5f, 1.3f);
    g.drawRoundedRectangle (7.5f, 3.0f + dy, 7.0f, 5.0f, 2.5f, 1.3f);
    return img;
}

// A small oblong check box: a recessed well, lit with a tick when checked.
Image checkBox (LookPicture p, bool checked, bool pressed)
{
    auto img = blank (p);
    Graphics g (img);
    const Rectangle<float> r (0.5f, 0.5f, 19.0f, 10.0f);
    g.setColour (Ink::rim); g.fillRoundedRectangle (r, 2.5f);
    // Pressed inverts the well's gradient. draw asks for pressed only in the unchecked state, so
    // no picture shows a pressed tick.
    if (pressed) verticalGradient (g, r.reduced (1.0f), Colour (0xFF0E0F11), Colour (0xFF22252A), 2.0f);
    else verticalGradient (g, r.reduced (1.0f), Colour (0xFF2E3237), Colour (0xFF17191C), 2.0f);
    if (checked)
    {
        Path tick;
        // A tick from (6, 5.5) down to (9, 8) and up to (14.5, 2.5).
        tick.startNewSubPath (6.0f, 5.5f);
        tick.lineTo (9.0f, 8.0f);
        tick.lineTo (14.5f, 2.5f);
        g.setColour (Ink::accentBright);
        g.strokePath (tick, PathStrokeType (1.8f, PathStrokeType::curved, PathStrokeType::rounded));
    }
    // The bevel outline is fainter when pressed.
    g.setColour (Ink::bevelLight.withAlpha (pressed ? 0.2f : 0.5f));
    g.drawRoundedRectangle (r, 2.5f, 1.0f);
    return img;
}

// The latency slider: a lit track between two arrow buttons, and the same arrows pressed.
Image rateSliderPart (LookPicture p, bool arrowsPressed)
{
    // Opaque, with the rim colour as its ground. In the pressed picture no track is drawn, so the
    // middle keeps that ground.
    auto img = blank (p, true);
    Graphics g (img);
    g.fillAll (Ink::rim);
    const auto arrowButton = [&g, arrowsPressed] (Rectangle<float> r, bool pointsRight)
    {
        // The pressed picture gets a lit gradient and white arrows. The normal picture gets a dark
        // gradient and the normal text colour.
        if (arrowsPressed) verticalGradient (g, r, Colour (0xFF7CC4FF), Colour (0xFF2E8FFF), 2.0f);
        else verticalGradient (g, r, Colour (0xFF4B4E55), Colour (0xFF2A2C30), 2.0f);
        Path arrow;
        const float cx = r.getCentreX(), cy = r.getCentreY();
        // Triangles 9 high and 7 wide around the button's centre, pointing outwards.
        if (pointsRight) arrow.addTriangle (cx - 3.0f, cy - 4.5f, cx - 3.0f, cy + 4.5f, cx + 4.0f, cy);
        else arrow.addTriangle (cx + 3.0f, cy - 4.5f, cx + 3.0f, cy + 4.5f, cx - 4.0f, cy);
        g.setColour (arrowsPressed ? Colours::white : Ink::text);
        g.fillPath (arrow);
    };
    // 17-pixel buttons at both ends (0.5 .. 17.5 and 182.5 .. 199.5), so the track from 18 to 182
    // fills the 164 pixels between them.
    arrowButton ({ 0.5f, 0.5f, 17.0f, 17.0f }, false);
    arrowButton ({ 182.5f, 0.5f, 17.0f, 17.0f }, true);
    if (! arrowsPressed)
    {
        const Rectangle<float> track (18.0f, 1.0f, 164.0f, 16.0f);
        // A horizontal gradient from the deep accent to the plain accent across the track, then a
        // translucent white band over its top 5 rows.
        g.setGradientFill (ColourGradient (Ink::accentDeep, 18.0f, 0.0f, Ink::accent, 182.0f, 0.0f, false));
        g.fillRect (track);
        g.setColour (Colours::white.withAlpha (0.18f));
        g.fillRect (track.withHeight (5.0f));
    }
    return img;
}

Image muteIcon (LookPicture p, bool on, bool pressed)
{
    auto img = blank (p);
    Graphics g (img);
    // Three grounds: pressed, on, and off. draw never passes on and pressed together.
    g.setColour (pressed ? Colour (0xFF0E0F11) : on ? Colour (0xFF5A1B16) : Colour (0xFF26282C));
    g.fillRoundedRectangle (0.5f, 0.5f, 16.0f, 10.0f, 2.0f);
    Path speaker;
    // A closed speaker outline: a box from x 4 to 6 and a cone widening out to x 9.
    speaker.startNewSubPath (4.0f, 4.0f); speaker.lineTo (6.0f, 4.0f); speaker.lineTo (9.0f, 2.0f);
    speaker.lineTo (9.0f, 9.0f); speaker.lineTo (6.0f, 7.0f); speaker.lineTo (4.0f, 7.0f); speaker.closeSubPath();
    g.setColour (on ? Colour (0xFFFF6A5A) : Ink::textDim);
    g.fillPath (speaker);
    // On adds an X to the right of the speaker; off adds a small chevron in the same place.
    if (on)
    {
        g.drawLine (11.0f, 3.5f, 14.0f, 7.5f, 1.2f);
        g.drawLine (14.0f, 3.5f, 11.0f, 7.5f, 1.2f);
    }
    else
    {
        g.drawLine (11.0f, 4.0f, 12.0f, 5.5f, 1.0f);
        g.drawLine (12.0f, 5.5f, 11.0f, 7.0f, 1.0f);
    }
    return img;
}

//==============================================================================
// Faders and drawbars

void faderCapShape (Graphics& g, Rectangle<float> r, Colour line)
{
    // The shadow sits one and a half pixels lower. The metal gradient's two close stops, at 0.48
    // and 0.52, make a sharp crease across the middle.
    g.setColour (Colours::black.withAlpha (0.6f)); g.fillRoundedRectangle (r.translated (0.0f, 1.5f), 3.0f);
    ColourGradient metal (Colour (0xFF6A6E75), r.getX(), r.getY(), Colour (0xFF1C1D20), r.getX(), r.getBottom(), false);
    metal.addColour (0.48, Colour (0xFF3A3D42));
    metal.addColour (0.52, Colour (0xFF2A2C30));
    g.setGradientFill (metal);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (Ink::rim); g.drawRoundedRectangle (r, 3.0f, 1.0f);
    g.setColour (line);
    // The index line runs along the longer side: across a wide cap, down a tall one. It is 2
    // pixels thick and stops 3 pixels short of each end.
    if (r.getWidth() >= r.getHeight()) g.fillRect (r.getX() + 3.0f, r.getCentreY() - 1.0f, r.getWidth() - 6.0f, 2.0f);
    else g.fillRect (r.getCentreX() - 1.0f, r.getY() + 3.0f, 2.0f, r.getHeight() - 6.0f);
}

Image sliderCaps()
{
    // Cells of 86 x 44 at x 0, 100, 200: amber, blue and white index lines.
    auto img = blank (LookPicture::sliderCaps);
    Graphics g (img);
    const Colour lines[3] = { Ink::amber, Ink::accentBright, Colour (0xFFF0F0F0) };
    for (int k = 0; k < 3; ++k)
    {
        // Cells at x 3, 103 and 203, each 80 x 37.
        const Rectangle<float> r (100.0f * (float) k + 3.0f, 3.0f, 80.0f, 37.0f);
        faderCapShape (g, r, lines[k]);
        g.setColour (Colours::white.withAlpha (0.18f));
        for (int i = 0; i < 3; ++i)
        {
            // Three ribs above the line, at 6, 10 and 14 below the top, mirrored by three below it
            // at 8, 12 and 16 above the bottom.
            g.fillRect (r.getX() + 8.0f, r.getY() + 6.0f + 4.0f * (float) i, r.getWidth() - 16.0f, 1.0f);
            g.fillRect (r.getX() + 8.0f, r.getBottom() - 8.0f - 4.0f * (float) i, r.getWidth() - 16.0f, 1.0f);
        }
    }
    return img;
}

Image faderCap()
{
    auto img = blank (LookPicture::faderCap);
    Graphics g (img);
    // 17 x 38, taller than wide, so faderCapShape draws the index line vertically.
    faderCapShape (g, { 1.0f, 1.0f, 17.0f, 38.0f }, Colours::white);
    return img;
}

Image horizontalCap()
{
    auto img = blank (LookPicture::horizontalCap);
    Graphics g (img);
    Graphics::ScopedSaveState s (g);
    // 39 x 16, wider than tall, so the index line is horizontal.
    faderCapShape (g, { 1.0f, 1.0f, 39.0f, 16.0f }, Colours::white);
    return img;
}

Image track (LookPicture p, bool vertical)
{
    auto img = blank (p);
    Graphics g (img);
    const float w = (float) img.getWidth(), h = (float) img.getHeight();
    // A 6-pixel slot centred across the picture, stopping 4 pixels short of each end.
    const Rectangle<float> slot = vertical ? Rectangle<float> (w * 0.5f - 3.0f, 4.0f, 6.0f, h - 8.0f)
                                           : Rectangle<float> (4.0f, h * 0.5f - 3.0f, w - 8.0f, 6.0f);
    g.setColour (Colours::white.withAlpha (0.25f));
    // 11 marks at t = 0, 0.1, ..., 1, from 8 pixels in to 8 pixels from the far end, on both sides
    // of the slot. On a 200-pixel track they are 18.4 pixels apart.
    const int marks = 11;
    for (int i = 0; i < marks; ++i)
    {
        const float t = (float) i / (float) (marks - 1);
        if (vertical) g.fillRect (1.0f, 8.0f + t * (h - 16.0f), 6.0f, 1.0f), g.fillRect (w - 7.0f, 8.0f + t * (h - 16.0f), 6.0f, 1.0f);
        else g.fillRect (8.0f + t * (w - 16.0f), 1.0f, 1.0f, 4.0f), g.fillRect (8.0f + t * (w - 16.0f), h - 5.0f, 1.0f, 4.0f);
    }
    // The slot is drawn after the marks so it covers any mark beneath it. The lighter rounded
    // rectangle, one pixel larger, gives it a rim.
    g.setColour (Colour (0xFF3D4046)); g.fillRoundedRectangle (slot.expanded (1.0f), 3.0f);
    g.setColour (Colours::black); g.fillRoundedRectangle (slot, 3.0f);
    return img;
}

Image drawbar (LookPicture p, Colour tab, Colour engraving, const String& label)
{
    auto img = blank (p);
    Graphics g (img);
    // A chromed rod with the coloured pull tab at its foot.
    ColourGradient rod (Colour (0xFF55585E), 10.0f, 0.0f, Colour (0xFF55585E), 22.0f, 0.0f, false);
    rod.addColour (0.4, Colour (0xFFD9DCE0));
    g.setGradientFill (rod);
    g.fillRect (10.0f, 0.0f, 12.0f, 112.0f);
    g.setColour (Colours::black.withAlpha (0.5f));
    // Dark lines across the rod at y 12, 24, ..., 96.
    for (int i = 1; i <= 8; ++i)
        g.fillRect (10.0f, 12.0f * (float) i, 12.0f, 1.0f);
    // The tab starts at row 108, overlapping the rod's last 4 rows and hiding its end.
    const Rectangle<float> t (1.0f, 108.0f, 30.0f, 42.0f);
    g.setColour (Colours::black.withAlpha (0.6f)); g.fillRoundedRectangle (t.translated (0.0f, 1.0f), 5.0f);
    verticalGradient (g, t, tab.brighter (0.35f), tab.darker (0.5f), 5.0f);
    g.setColour (Colours::white.withAlpha (0.25f)); g.fillRect (t.getX() + 4.0f, t.getY() + 2.0f, t.getWidth() - 8.0f, 2.0f);
    // The label is centred in the tab below the tab's top 8 rows.
    centredText (g, label, t.toNearestInt().withTrimmedTop (8), 13.0f, engraving);
    return img;
}

//==============================================================================
// Keys

// A held key is tinted with the accent blue, so that the sounding keys show at a glance; it
// also sits lower (a deeper shadow under the key in front of it, no front lip).
Image whiteKey (LookPicture p, bool down)
{
    auto img = blank (p, true);
    Graphics g (img);
    g.fillAll (Colour (0xFF111111));
    // The key starts above the picture, so its top corners are cut off. A down key is 1.5 longer,
    // ending at row 151 rather than 149.5.
    const Rectangle<float> key (0.5f, -4.0f, 24.0f, down ? 155.0f : 153.5f);
    if (down)
        verticalGradient (g, key, Colour (0xFF8CC3FF), Colour (0xFF4E9BF0), 3.0f);
    else
        verticalGradient (g, key, Colour (0xFFF7F5EF), Colour (0xFFDEDAD1), 3.0f);
    // The shadow of the key in front covers rows 0 .. 7 when down and rows 0 .. 4 when up.
    g.setColour (Colours::black.withAlpha (down ? 0.4f : 0.2f));
    g.fillRect (0.5f, 0.0f, 24.0f, down ? 8.0f : 5.0f);
    if (down)
    {
        g.setColour (Colours::white.withAlpha (0.35f)); g.fillRect (2.0f, 8.0f, 2.0f, 140.0f);
    }
    else
    {
        // Up keys get a front lip on rows 144 .. 148 with a light line above it. Down keys get a
        // side highlight instead.
        g.setColour (Colour (0xFFB9B5AC)); g.fillRect (1.0f, 144.0f, 23.0f, 5.0f);
        g.setColour (Colours::white.withAlpha (0.8f)); g.fillRect (1.0f, 143.0f, 23.0f, 1.0f);
    }
    // Dark side lines at columns 0 and 24 over the key's first 152 rows.
    g.setColour (Colour (0xFF5B5852)); g.fillRect (0, 0, 1, 152); g.fillRect (24, 0, 1, 152);
    return img;
}

Image blackKey (LookPicture p, bool down)
{
    auto img = blank (p, true);
    Graphics g (img);
    g.fillAll (Colour (0xFF050505));
    // The lip sits at 99 - lip - 2, so it covers rows 88 .. 97 when up and rows 93 .. 97 when
    // down. The highlight above it is 84 or 89 rows long.
    const float lip = down ? 4.0f : 9.0f;
    if (down)
    {
        // The body starts at y -3, so its top corners are cut off.
        verticalGradient (g, { 1.0f, -3.0f, 14.0f, 101.0f }, Colour (0xFF0A2A57), Colour (0xFF1F74DA), 2.5f);
        verticalGradient (g, { 2.0f, 99.0f - lip - 2.0f, 12.0f, lip }, Ink::accentBright, Ink::accentDeep, 2.0f);
    }
    else
    {
        verticalGradient (g, { 1.0f, -3.0f, 14.0f, 101.0f }, Colour (0xFF101011), Colour (0xFF2A2B2E), 2.5f);
        verticalGradient (g, { 2.0f, 99.0f - lip - 2.0f, 12.0f, lip }, Colour (0xFF3C3E42), Colour (0xFF121314), 2.0f);
    }
    g.setColour (Colours::white.withAlpha (down ? 0.2f : 0.14f));
    g.fillRect (3.0f, 2.0f, 2.0f, 99.0f - lip - 6.0f);
    return img;
}

// Small key strips: white keys of the given width per note of C major, black keys over them.
void keyStrip (Graphics& g, float octaveWidth, const int* blackOffsets, float blackWidth, int width, int height, int octaves)
{
    g.fillAll (Colour (0xFF0B0B0C));
    // Seven white keys per octave: 25 / 7 ≈ 3.57 pixels each in the octave strip and 35 / 7 = 5 in
    // the zone strip.
    const float white = octaveWidth / 7.0f;
    for (int o = 0; o < octaves; ++o)
        for (int k = 0; k < 7; ++k)
        {
            const float x = (float) o * octaveWidth + (float) k * white;
            // Ends the current octave once a key would start past the given width; each later
            // octave then stops at its first key.
            if (x >= (float) width) break;
            // Keys are drawn 0.6 pixels narrower than their pitch, so the ground shows as a
            // divider between them.
            verticalGradient (g, { x, 0.0f, white - 0.6f, (float) height }, Colour (0xFFEDEAE3), Colour (0xFFC9C5BC));
            // o % 1 is 0 for every o, so each octave's first white key gets the accent bar on its
            // bottom 2 rows.
            if (k == 0 && o % 1 == 0)
            {
                g.setColour (Ink::accent.withAlpha (0.8f));
                g.fillRect (x, (float) height - 2.0f, white - 0.6f, 2.0f);
            }
        }
    for (int o = 0; o < octaves; ++o)
        for (int k = 0; k < 5; ++k)
        {
            // Black keys go at the caller's fixed pixel offsets within each octave and cover 60
            // percent of the height.
            const float x = (float) o * octaveWidth + (float) blackOffsets[k];
            g.setColour (Colour (0xFF0E0E0F));
            g.fillRect (x, 0.0f, blackWidth, (float) height * 0.6f);
        }
}

Image octaveStrip()
{
    auto img = blank (LookPicture::octaveStrip, true);
    Graphics g (img);
    const int black[5] = { 2, 6, 13, 17, 21 };
    // 11 octaves of 25 pixels give 275, so the keys stop at 269 and the eleventh octave is cut
    // short.
    keyStrip (g, 25.0f, black, 2.2f, 269, 18, 11);
    return img;
}

// The keyboard strip's handle bar: brushed graphite with a grip near each end of the part
// the strip shows (the first 1024 columns; the octave selector sits in its middle) and a
// small keyboard glyph at its left end.
Image keyboardHandleBar()
{
    auto img = blank (LookPicture::keyboardHandleBar, true);
    grain (img, Colour (0xFF1E1F22), 2.5f, 1.2f, 61);
    Graphics g (img);
    // The gradient covers the full 1216 x 24; then come a light bevel on row 0, an accent line on
    // row 21 and the rim on rows 22 .. 23.
    verticalGradient (g, { 0, 0, 1216, 24 }, Colours::white.withAlpha (0.07f), Colours::black.withAlpha (0.3f));
    g.setColour (Ink::bevelLight.withAlpha (0.7f)); g.fillRect (0, 0, 1216, 1);
    g.setColour (Ink::accent.withAlpha (0.45f)); g.fillRect (0, 21, 1216, 1);
    g.setColour (Ink::rim); g.fillRect (0, 22, 1216, 2);
    // Grips at x 40 .. 100 and 924 .. 984, both within the first 1024 columns.
    for (float x : { 40.0f, 924.0f })
        for (int i = 0; i < 3; ++i)
        {
            // Three grooves, at rows 7, 11 and 15, each a dark line with a light line just below
            // it.
            const float y = 7.0f + 4.0f * (float) i;
            g.setColour (Colours::black.withAlpha (0.75f)); g.fillRoundedRectangle (x, y, 60.0f, 1.6f, 0.8f);
            g.setColour (Colours::white.withAlpha (0.16f)); g.fillRect (x + 1.0f, y + 1.6f, 58.0f, 1.0f);
        }
    // Three white keys and two black ones, 10 x 10.
    const Rectangle<float> keys (10.0f, 8.0f, 10.0f, 10.0f);
    g.setColour (Ink::textDim); g.fillRoundedRectangle (keys, 1.2f);
    g.setColour (Ink::rim);
    // Dividers near the thirds of the 10-pixel glyph, with the two black keys straddling them.
    g.fillRect (13.2f, 8.0f, 0.8f, 10.0f);
    g.fillRect (16.6f, 8.0f, 0.8f, 10.0f);
    g.fillRect (12.2f, 8.0f, 2.4f, 6.0f);
    g.fillRect (15.8f, 8.0f, 2.4f, 6.0f);
    return img;
}

// The slot a wheel turns in: a recessed well for the wheel on the left and a scale of ticks
// on the right, the middle one long (the pitch wheel's rest).
Image wheelWell()
{
    auto img = blank (LookPicture::wheelWell);
    Graphics g (img);
    // The well is 64 x 206 at the left; the scale lies to its right, from x 68.
    recessedField (g, { 0.0f, 0.0f, 64.0f, 206.0f }, 9.0f);
    g.setColour (Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (2.5f, 2.5f, 59.0f, 200.0f, 7.0f, 2.0f);
    for (int i = 0; i <= 10; ++i)
    {
        // Ticks every 19 rows, from row 8 to row 198. Tick 5, at row 103, is the field's middle
        // (206 / 2) and is drawn longer, thicker and in the accent colour.
        const float y = 8.0f + 19.0f * (float) i;
        const bool middle = i == 5;
        g.setColour (middle ? Ink::accentBright.withAlpha (0.85f) : Ink::textDim.withAlpha (0.7f));
        g.fillRect (68.0f, y - (middle ? 1.5f : 1.0f), middle ? 13.0f : 8.0f, middle ? 3.0f : 2.0f);
    }
    return img;
}

// The marker of a wheel in the controls page's miniature strips, shown at half size.
Image wheelMark()
{
    auto img = blank (LookPicture::wheelMark);
    Graphics g (img);
    const Rectangle<float> r (1.0f, 1.0f, 11.0f, 15.0f);
    g.setColour (Ink::rim); g.fillRoundedRectangle (r.expanded (1.0f), 3.0f);
    verticalGradient (g, r, Colour (0xFFF2F3F5), Colour (0xFFA9ADB4), 2.5f);
    // An accent stripe on rows 7 .. 9 across the cap.
    g.setColour (Ink::accent); g.fillRect (2.0f, 7.0f, 9.0f, 3.0f);
    return img;
}

Image zoneStrip()
{
    auto img = blank (LookPicture::zoneStrip, true);
    Graphics g (img);
    const int black[5] = { 3, 8, 18, 23, 28 };
    // 10 octaves of 35 pixels are 350, so the keys stop at 341.
    keyStrip (g, 35.0f, black, 3.0f, 341, 14, 10);
    return img;
}

//==============================================================================
// Category glyphs, designed in a 100 x 50 box.

Path keyboardGlyph (Rectangle<float> r, Path* blacks)
{
    // The white-key outline goes into the returned path and the black keys into *blacks, which the
    // callers pass as their holes. drawGlyph paints the holes over the filled outline.
    Path p;
    p.addRectangle (r);
    const float w = r.getWidth() / 7.0f;
    for (int k : { 0, 1, 3, 4, 5 })
        blacks->addRectangle (r.getX() + w * (float) k + w * 0.62f, r.getY(), w * 0.76f, r.getHeight() * 0.6f);
    return p;
}

// A one-segment open path, which stroked turns into a filled bar.
Path lineTo (float x0, float y0, float x1, float y1)
{
    Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    return p;
}

// Turns a stroke into its filled outline, so it can join a glyph or its holes; both are filled
// rather than stroked.
Path stroked (const Path& p, float width)
{
    Path out;
    PathStrokeType (width, PathStrokeType::curved, PathStrokeType::rounded).createStrokedPath (out, p);
    return out;
}

// The glyph of a category and its variant; cut-outs are returned in 'holes'.
Path categoryGlyph (int category, int variant, Path& holes)
{
    // Coordinates are in the 100 x 50 design box, which drawGlyph scales to the target area. A
    // category without a case gives an empty path.
    Path p;
    switch (category)
    {
        case 0:
            // Three short rounded bars side by side, at x 28, 44 and 60.
            for (int i = 0; i < 3; ++i) p.addRoundedRectangle (28.0f + 16.0f * (float) i, 23.0f, 12.0f, 4.0f, 2.0f);
            break;
        case 1:   // grand piano seen from above
        {
            Path body;
            body.startNewSubPath (28.0f, 6.0f); body.lineTo (56.0f, 6.0f);
            body.quadraticTo (76.0f, 6.0f, 76.0f, 22.0f);
            body.quadraticTo (76.0f, 30.0f, 66.0f, 33.0f);
            body.quadraticTo (58.0f, 36.0f, 58.0f, 44.0f);
            body.lineTo (28.0f, 44.0f); body.closeSubPath();
            p.addPath (body);
            // The cut-outs are a band across the keyboard end and a thin diagonal line.
            holes.addRectangle (30.0f, 36.0f, 26.0f, 6.0f);
            holes.addPath (stroked (lineTo (34.0f, 12.0f, 62.0f, 28.0f), 1.5f));
            break;
        }
        case 2:   // electric piano: keys and a tine's sine
        {
            p.addPath (keyboardGlyph ({ 24.0f, 28.0f, 52.0f, 16.0f }, &holes));
            Path wave;
            wave.startNewSubPath (24.0f, 16.0f);
            // 52 steps over 4π: two full periods of amplitude 8 around row 16.
            for (int i = 1; i <= 52; ++i) wave.lineTo (24.0f + (float) i, 16.0f - 8.0f * std::sin ((float) i / 52.0f * 4.0f * pi));
            p.addPath (stroked (wave, 3.0f));
            break;
        }
        case 3:   // clavinet / harpsichord: keys under strings and a plectrum
        {
            p.addPath (keyboardGlyph ({ 24.0f, 30.0f, 52.0f, 14.0f }, &holes));
            // Four thin strings, 5 pixels apart from row 6, over the keys.
            for (int i = 0; i < 4; ++i) p.addRectangle (22.0f, 6.0f + 5.0f * (float) i, 56.0f, 1.6f);
            p.addTriangle (44.0f, 4.0f, 52.0f, 4.0f, 48.0f, 26.0f);
            break;
        }
        case 4:   // organ drawbars
        {
            const float len[9] = { 30, 22, 36, 18, 28, 14, 24, 10, 20 };
            // Nine rods of different lengths, 6 pixels apart, each ending in a small rounded tab
            // at row 4 + len.
            for (int i = 0; i < 9; ++i)
            {
                const float x = 25.0f + 6.0f * (float) i;
                p.addRectangle (x + 1.0f, 4.0f, 2.0f, len[i]);
                p.addRoundedRectangle (x - 0.5f, 4.0f + len[i], 5.0f, 8.0f, 1.5f);
            }
            break;
        }
        case 5:   // violin and bow
        {
            Path v;
            v.addEllipse (41.0f, 8.0f, 18.0f, 16.0f);
            v.addEllipse (38.0f, 20.0f, 24.0f, 24.0f);
            v.addRectangle (48.5f, 0.0f, 3.0f, 10.0f);
            // Body and neck are rotated by -0.5 radians, about 29 degrees anticlockwise, around
            // the box centre (50, 25). The two sound holes get the same rotation so they stay on
            // the body; the bow is added unrotated.
            p.addPath (v, AffineTransform::rotation (-0.5f, 50.0f, 25.0f));
            holes.addPath (stroked (lineTo (44.0f, 26.0f, 45.0f, 34.0f), 1.4f), AffineTransform::rotation (-0.5f, 50.0f, 25.0f));
            holes.addPath (stroked (lineTo (56.0f, 26.0f, 55.0f, 34.0f), 1.4f), AffineTransform::rotation (-0.5f, 50.0f, 25.0f));
            p.addPath (stroked (lineTo (24.0f, 10.0f, 78.0f, 44.0f), 1.8f));
            // Variant 1 adds a small circle at the upper right.
            if (variant == 1) p.addEllipse (70.0f, 4.0f, 8.0f, 8.0f);
            break;
        }
        case 6:   // pad: a soft cloud over a long wave
        {
            p.addEllipse (30.0f, 14.0f, 20.0f, 20.0f);
            p.addEllipse (40.0f, 6.0f, 24.0f, 24.0f);
            p.addEllipse (54.0f, 14.0f, 18.0f, 18.0f);
            p.addRoundedRectangle (36.0f, 22.0f, 30.0f, 12.0f, 6.0f);
            Path wave;
            wave.startNewSubPath (24.0f, 42.0f);
            // One period of amplitude 3 around row 42, under the cloud.
            for (int i = 1; i <= 52; ++i) wave.lineTo (24.0f + (float) i, 42.0f - 3.0f * std::sin ((float) i / 52.0f * 2.0f * pi));
            p.addPath (stroked (wave, 2.0f));
            break;
        }
        case 7:   // synth: saw, square or triangle
        {
            Path wave;
            // Variant 2 draws three square periods, and variant 3 a triangle wave peaking at x 30,
            // 50 and 70. Any other variant draws a saw that rises to x 40, 60 and 80 and drops
            // straight down. All three end at x 80.
            if (variant == 2)
            {
                wave.startNewSubPath (20.0f, 40.0f);
                for (int i = 0; i < 3; ++i)
                {
                    const float x = 20.0f + 20.0f * (float) i;
                    wave.lineTo (x, 10.0f); wave.lineTo (x + 10.0f, 10.0f); wave.lineTo (x + 10.0f, 40.0f); wave.lineTo (x + 20.0f, 40.0f);
                }
            }
            else if (variant == 3)
            {
                wave.startNewSubPath (20.0f, 40.0f);
                for (int i = 0; i < 3; ++i) { wave.lineTo (30.0f + 20.0f * (float) i, 10.0f); wave.lineTo (40.0f + 20.0f * (float) i, 40.0f); }
            }
            else
            {
                wave.startNewSubPath (20.0f, 40.0f);
                for (int i = 0; i < 3; ++i) { wave.lineTo (40.0f + 20.0f * (float) i, 10.0f); wave.lineTo (40.0f + 20.0f * (float) i, 40.0f); }
            }
            p.addPath (stroked (wave, 3.5f));
            break;
        }
        case 8:   // trumpet
        {
            p.addRectangle (20.0f, 24.0f, 40.0f, 5.0f);
            for (int i = 0; i < 3; ++i) p.addRoundedRectangle (32.0f + 7.0f * (float) i, 14.0f, 4.0f, 16.0f, 1.0f);
            p.addRectangle (30.0f, 32.0f, 26.0f, 4.0f);
            Path bell;
            bell.startNewSubPath (58.0f, 22.0f); bell.quadraticTo (70.0f, 20.0f, 80.0f, 8.0f);
            bell.lineTo (80.0f, 45.0f); bell.quadraticTo (70.0f, 33.0f, 58.0f, 31.0f); bell.closeSubPath();
            p.addPath (bell);
            p.addRectangle (15.0f, 23.0f, 6.0f, 7.0f);
            break;
        }
        case 9:   // ensemble: three players
        {
            // The heads sit at different heights. Each body's height, 30 - y, puts every bottom at
            // y + 14 + 30 - y = 44.
            const float xs[3] = { 34.0f, 50.0f, 66.0f }, ys[3] = { 14.0f, 8.0f, 14.0f };
            for (int i = 0; i < 3; ++i)
            {
                p.addEllipse (xs[i] - 6.0f, ys[i], 12.0f, 12.0f);
                p.addRoundedRectangle (xs[i] - 10.0f, ys[i] + 14.0f, 20.0f, 30.0f - ys[i], 8.0f);
            }
            break;
        }
        case 10:  // hybrid: a sine that turns into a square
        {
            Path wave;
            wave.startNewSubPath (20.0f, 25.0f);
            // One sine period over 30 pixels, amplitude 14 around row 25, joined at x 50 to a
            // square step that ends at x 80. The bar at x 47 marks the join.
            for (int i = 1; i <= 30; ++i) wave.lineTo (20.0f + (float) i, 25.0f - 14.0f * std::sin ((float) i / 30.0f * 2.0f * pi));
            wave.lineTo (50.0f, 11.0f); wave.lineTo (65.0f, 11.0f); wave.lineTo (65.0f, 39.0f); wave.lineTo (80.0f, 39.0f); wave.lineTo (80.0f, 25.0f);
            p.addPath (stroked (wave, 3.5f));
            p.addRectangle (47.0f, 4.0f, 2.0f, 42.0f);
            break;
        }
        case 11:  // guitar: acoustic with a sound hole, electric with pick-ups
        {
            p.addEllipse (26.0f, 20.0f, 26.0f, 26.0f);
            p.addEllipse (38.0f, 13.0f, 20.0f, 20.0f);
            p.addPath (stroked (lineTo (46.0f, 30.0f, 80.0f, 6.0f), 5.0f));
            p.addRoundedRectangle (76.0f, 1.0f, 9.0f, 8.0f, 2.0f);
            // Variant 2 cuts two pick-up slots; every other variant gets a round sound hole.
            if (variant == 2) { holes.addRectangle (36.0f, 28.0f, 10.0f, 3.0f); holes.addRectangle (41.0f, 22.0f, 10.0f, 3.0f); }
            else holes.addEllipse (39.0f, 24.0f, 9.0f, 9.0f);
            break;
        }
        case 12:  // drum and sticks, or a pair of bongos
        {
            // Variant 2 gives two bongos, each a head ellipse over a tapering body with the inside
            // of the head cut out. Other variants give a drum with two sticks meeting at (50, 20).
            if (variant == 2)
            {
                for (float x : { 28.0f, 52.0f })
                {
                    p.addEllipse (x, 14.0f, 20.0f, 7.0f);
                    Path body; body.startNewSubPath (x, 17.5f); body.lineTo (x + 20.0f, 17.5f); body.lineTo (x + 16.0f, 42.0f); body.lineTo (x + 4.0f, 42.0f); body.closeSubPath();
                    p.addPath (body);
                    holes.addEllipse (x + 2.0f, 15.0f, 16.0f, 4.0f);
                }
            }
            else
            {
                p.addEllipse (30.0f, 18.0f, 40.0f, 10.0f);
                p.addRectangle (30.0f, 23.0f, 40.0f, 16.0f);
                p.addEllipse (30.0f, 34.0f, 40.0f, 10.0f);
                holes.addEllipse (32.0f, 19.0f, 36.0f, 7.0f);
                p.addPath (stroked (lineTo (34.0f, 2.0f, 50.0f, 20.0f), 2.5f));
                p.addPath (stroked (lineTo (66.0f, 2.0f, 50.0f, 20.0f), 2.5f));
            }
            break;
        }
        case 13:  // miscellaneous: sparkles
        {
            // Each star is four quadratic curves whose control point is the centre, so the sides
            // bow inwards into a four-pointed sparkle.
            const auto star = [&p] (float cx, float cy, float r)
            {
                Path s;
                s.startNewSubPath (cx, cy - r);
                s.quadraticTo (cx, cy, cx + r, cy); s.quadraticTo (cx, cy, cx, cy + r);
                s.quadraticTo (cx, cy, cx - r, cy); s.quadraticTo (cx, cy, cx, cy - r);
                s.closeSubPath();
                p.addPath (s);
            };
            star (48.0f, 25.0f, 20.0f);
            star (70.0f, 12.0f, 8.0f);
            star (68.0f, 38.0f, 5.0f);
            break;
        }
        default: break;
    }
    return p;
}

// A used cell of the two category pictures: its place, what it shows and its sub-type name.
struct CategoryCell
{
    // column and row place the cell in both the icon picture and the display strip. category picks
    // the glyph, colour and caption. variant picks the glyph's form and, when not 0, allows a
    // sub-type label.
    int column, row, category, variant;
    // Empty for the plain form of a category; otherwise it is shown abbreviated on the icon and in
    // full on the display.
    const char* subTypeName;
};

// Only these positions are drawn; all others stay empty. A cell's place does not follow its
// category (category 5 sits in column 9, one synth variant in column 5). A repeated position would
// draw over the earlier cell.
const CategoryCell categoryCells[] = {
    { 0, 0, 0, 0, "" },
    { 1, 0, 1, 1, "" }, { 1, 1, 1, 2, "Japanese" }, { 1, 2, 1, 3, "Triple" }, { 1, 3, 1, 4, "" },
    { 2, 0, 2, 0, "" }, { 2, 1, 2, 1, "77 Rhodes" }, { 2, 2, 2, 2, "73 Rhodes" }, { 2, 3, 2, 3, "Wurly" },
    { 3, 0, 3, 0, "" }, { 3, 1, 3, 2, "Harpsichord" },
    { 4, 0, 4, 0, "" }, { 4, 1, 4, 2, "Farsifa" }, { 4, 2, 4, 3, "Vox" }, { 4, 3, 4, 4, "Pipe" },
    { 9, 0, 5, 0, "" }, { 9, 1, 5, 1, "" },
    { 6, 0, 6, 0, "" },
    { 7, 0, 7, 0, "" }, { 5, 0, 7, 2, "" }, { 8, 0, 7, 3, "" },
    { 10, 0, 8, 0, "" },
    { 12, 0, 9, 0, "" },
    { 19, 0, 10, 0, "" },
    { 13, 0, 11, 0, "" }, { 13, 1, 11, 1, "Acoustic" }, { 14, 1, 11, 2, "Electric" },
    { 15, 0, 12, 0, "" }, { 16, 0, 12, 2, "" },
    { 20, 0, 13, 0, "" },
};

// Indexed by category. Entry 0 is empty and never shown, because displayStrip handles category 0
// separately.
const char* const categoryNames[14] = { "", "PIANO", "E. PIANO", "CLAV", "ORGAN", "STRINGS", "PAD", "SYNTH",
                                        "BRASS / WIND", "ENSEMBLE", "HYBRID", "GUITAR / BASS", "DRUM / PERC", "MISC" };

// One hue per category so that the icons also tell apart by colour.
Colour categoryColour (int category)
{
    static const std::uint32_t hues[14] = { 0xFF8A8D92, 0xFFE8E2D4, 0xFFF29A4A, 0xFFD9C25A, 0xFFE0603F, 0xFFC98A4B, 0xFF9A7BEA,
                                            0xFF39C6F0, 0xFFF2C230, 0xFF6FD08C, 0xFF4AD9C8, 0xFFE07A9E, 0xFFB0B6BE, 0xFF8FB4FF };
    // Clamps the index into 0 .. 13, so an out-of-range category takes the first or last colour
    // instead of reading past the table.
    return Colour (hues[jlimit (0, 13, category)]);
}

void drawGlyph (Graphics& g, const CategoryCell& cell, Rectangle<float> area, Colour colour, bool glow)
{
    Path holes;
    Path glyph = categoryGlyph (cell.category, cell.variant, holes);
    // Maps the 100 x 50 box onto area, scaling x and y separately. An icon area of 92 x 42 scales
    // by 0.92 and 0.84; the display's 200 x 100 scales by 2 in both.
    const auto t = AffineTransform::scale (area.getWidth() / 100.0f, area.getHeight() / 50.0f).translated (area.getX(), area.getY());
    // The glow is a wide translucent stroke drawn before the fill, so only its outer half shows
    // around the glyph.
    if (glow)
    {
        g.setColour (colour.withAlpha (0.18f));
        g.strokePath (glyph, PathStrokeType (6.0f * area.getWidth() / 100.0f), t);
    }
    // Brighter at the area's top, darker at its bottom.
    g.setGradientFill (ColourGradient (colour.brighter (0.3f), area.getX(), area.getY(), colour.darker (0.4f), area.getX(), area.getBottom(), false));
    g.fillPath (glyph, t);
    g.setColour (Colour (0xFF0B0C0E));
    // Holes are painted, not cut out, in the ground colour of the icon cells. They go after the
    // fill so they cover it.
    g.fillPath (holes, t);
}

Image categoryIcons()
{
    auto img = blank (LookPicture::categoryIcons);
    Graphics g (img);
    for (const auto& cell : categoryCells)
    {
        // The cell's origin is its column and row times the grid's cell size; each icon is drawn
        // 100 x 50 from there.
        const Rectangle<float> r ((float) (cell.column * LookGrid::iconCellWidth), (float) (cell.row * LookGrid::iconCellHeight), 100.0f, 50.0f);
        g.setColour (Colour (0xFF0B0C0E)); g.fillRoundedRectangle (r.reduced (1.0f), 8.0f);
        g.setColour (categoryColour (cell.category).withAlpha (0.5f)); g.drawRoundedRectangle (r.reduced (1.5f), 8.0f, 2.0f);
        drawGlyph (g, cell, r.reduced (4.0f), categoryColour (cell.category), false);
        // A label is drawn only for a non-zero variant with a non-empty name.
        if (cell.variant != 0 && cell.subTypeName[0] != 0)
        {
            // On a backing of the cell's ground, so that the glyph under it does not cut the letters.
            const auto font = sans (13.0f, true);
            // The first three letters, in upper case: "Harpsichord" becomes "HAR" and "Triple"
            // becomes "TRI".
            const auto text = String (cell.subTypeName).substring (0, 3).toUpperCase();
            const auto box = r.reduced (6.0f, 3.0f);
            // The backing is the text's width plus 4 and the font height plus 1. It is placed at
            // the bottom right of the text box and shifted 2 to the right, which leaves 2 pixels
            // on each side of the right-justified text.
            const float w = font.getStringWidthFloat (text) + 4.0f, h = font.getHeight() + 1.0f;
            g.setColour (Colour (0xFF0B0C0E).withAlpha (0.85f));
            g.fillRoundedRectangle (box.getRight() - w + 2.0f, box.getBottom() - h, w, h, 2.0f);
            g.setColour (categoryColour (cell.category));
            g.setFont (font);
            g.drawText (text, box.toNearestInt(), Justification::bottomRight, false);
        }
    }
    return img;
}

void lcdBackground (Graphics& g, Rectangle<int> r)
{
    // A vertical gradient over r, then the pixel grid, then a gloss over the top 40 percent.
    g.setGradientFill (ColourGradient (Ink::lcdTop, (float) r.getX(), (float) r.getY(), Ink::lcdBottom, (float) r.getX(), (float) r.getBottom(), false));
    g.fillRect (r);
    g.setColour (Colours::black.withAlpha (0.22f));
    // Dark lines on every third row and column from offset 1 leave a grid of 2 x 2 dots.
    for (int y = r.getY() + 1; y < r.getBottom(); y += 3) g.fillRect (r.getX(), y, r.getWidth(), 1);
    for (int x = r.getX() + 1; x < r.getRight(); x += 3) g.fillRect (x, r.getY(), 1, r.getHeight());
    g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.07f), (float) r.getX(), (float) r.getY(), Colours::transparentWhite, (float) r.getX(), (float) r.getY() + (float) r.getHeight() * 0.4f, false));
    g.fillRect (r);
}

// 21 x 5 cells of 424 x 208, shown at half size by the display: the screen's glass, and for
// every category in use its glyph in the lower right, below the display's name band.
Image displayStrip()
{
    auto img = blank (LookPicture::displayStrip, true);
    // The glass is drawn once into a separate image and copied into every cell, so all cells are
    // identical before their contents are added. The braces end the Graphics on that image before
    // it is copied.
    Image cell (Image::RGB, LookGrid::displayCellWidth, LookGrid::displayCellHeight, true);
    {
        Graphics cg (cell);
        lcdBackground (cg, cell.getBounds());
    }
    Graphics g (img);
    for (int c = 0; c < LookGrid::columns; ++c)
        for (int r = 0; r < LookGrid::rows; ++r)
            g.drawImageAt (cell, c * LookGrid::displayCellWidth, r * LookGrid::displayCellHeight);
    for (const auto& used : categoryCells)
    {
        const int x = used.column * LookGrid::displayCellWidth, y = used.row * LookGrid::displayCellHeight;
        if (used.category == 0)
        {
            // The plain screen; its lower left quarter is also the picture of the plain displays.
            g.setColour (Ink::lcdGlyph.withAlpha (0.35f));
            g.setFont (sans (22.0f, true));
            // Category 0 shows the model name at the lower right in place of a glyph.
            g.drawText ("T7310-61", x + 240, y + 150, 170, 40, Justification::centredRight, false);
            continue;
        }
        // The glyph fills the cell's lower-right quarter, 200 x 100 from (212, 104), and glows.
        drawGlyph (g, used, { (float) x + 212.0f, (float) y + 104.0f, 200.0f, 100.0f }, Ink::lcdGlyph, true);
        g.setColour (Ink::lcdGlyph.withAlpha (0.55f));
        g.setFont (sans (24.0f, true));
        // The sub-type name if there is one, else the category's name: cell (1, 1) reads
        // "JAPANESE", cell (2, 0) "E. PIANO".
        const String caption = used.subTypeName[0] != 0 ? String (used.subTypeName) : String (categoryNames[used.category]);
        g.drawText (caption.toUpperCase(), x + 12, y + 10, 400, 34, Justification::centredRight, false);
    }
    return img;
}

Image displayFrame()
{
    auto img = blank (LookPicture::displayFrame, true);
    Graphics g (img);
    g.fillAll (Colour (0xFF0D0E10));
    // A 210 x 42 glass inset 3 pixels.
    lcdBackground (g, { 3, 3, 210, 42 });
    // A light outer border and a black inner border one pixel apart, then a faint line across the
    // glass on row 27.
    g.setColour (Colour (0xFF3A3D42)); g.drawRect (0, 0, 216, 48, 1);
    g.setColour (Colours::black); g.drawRect (2, 2, 212, 44, 1);
    g.setColour (Ink::lcdGlyph.withAlpha (0.25f)); g.fillRect (8, 27, 200, 1);
    return img;
}

//==============================================================================
// Lists, tiles and small chrome

Image listPanel()
{
    auto img = blank (LookPicture::listPanel, true);
    grain (img, Colour (0xFF141517), 2.5f, 0.8f, 31);
    Graphics g (img);
    // A gradient over the whole 246 x 360 panel, then an extra gloss on its top 40 rows, under a
    // 1-pixel border.
    verticalGradient (g, { 0, 0, 246, 360 }, Colours::white.withAlpha (0.06f), Colours::black.withAlpha (0.3f));
    g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.10f), 0.0f, 0.0f, Colours::transparentWhite, 0.0f, 40.0f, false));
    g.fillRect (0, 0, 246, 40);
    g.setColour (Colour (0xFF34373C)); g.drawRect (0, 0, 246, 360, 1);
    return img;
}

Image scrollThumb()
{
    auto img = blank (LookPicture::scrollThumb);
    Graphics g (img);
    const Rectangle<float> r (3.0f, 1.0f, 19.0f, 41.0f);
    g.setColour (Colours::black.withAlpha (0.6f)); g.fillRoundedRectangle (r.translated (0.0f, 1.0f), 4.0f);
    // A horizontal gradient, light on the left and dark on the right, shades the thumb as a bar.
    ColourGradient metal (Colour (0xFF6A6E75), r.getX(), 0.0f, Colour (0xFF2A2C30), r.getRight(), 0.0f, false);
    g.setGradientFill (metal);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (Ink::rim); g.drawRoundedRectangle (r, 4.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        // Three grip grooves, each a dark line with a light line directly below it.
        g.setColour (Colours::black.withAlpha (0.5f)); g.fillRect (7.0f, 16.0f + 4.0f * (float) i, 11.0f, 1.0f);
        g.setColour (Colours::white.withAlpha (0.25f)); g.fillRect (7.0f, 17.0f + 4.0f * (float) i, 11.0f, 1.0f);
    }
    return img;
}

Image multiRow (LookPicture p, bool selected)
{
    auto img = blank (p, true);
    Graphics g (img);
    if (selected)
    {
        // A selected row is tinted and gets a 3-pixel accent bar at its left.
        verticalGradient (g, { 0, 0, 290, 58 }, Colour (0xFF1C3E66), Colour (0xFF10233B));
        g.setColour (Ink::accent); g.fillRect (0, 0, 3, 58);
    }
    else
        verticalGradient (g, { 0, 0, 290, 58 }, Colour (0xFF1E1F22), Colour (0xFF151618));
    // A light line on the top row and a black one on the bottom row separate stacked rows.
    g.setColour (Colours::white.withAlpha (0.07f)); g.fillRect (0, 0, 290, 1);
    g.setColour (Colours::black); g.fillRect (0, 57, 290, 1);
    return img;
}

Image multiRowIcon()
{
    auto img = blank (LookPicture::multiRowIcon);
    Graphics g (img);
    g.setColour (Colour (0xFF0B0C0E)); g.fillRoundedRectangle (0.5f, 0.5f, 48.0f, 23.0f, 3.0f);
    const std::uint32_t zones[4] = { 0xFF2E8FFF, 0xFF6FD08C, 0xFFF2C230, 0xFFE0603F };
    // Four bars, each 4.5 rows lower than the last, with overlapping spans: 4 .. 26, 14 .. 32, 22
    // .. 42 and 30 .. 45.
    const float x0[4] = { 4, 14, 22, 30 }, w[4] = { 22, 18, 20, 15 };
    for (int i = 0; i < 4; ++i)
    {
        g.setColour (Colour (zones[i]));
        g.fillRoundedRectangle (x0[i], 3.5f + 4.5f * (float) i, w[i], 3.0f, 1.5f);
    }
    return img;
}

Image tile (LookPicture p)
{
    auto img = blank (p, true);
    Graphics g (img);
    // Both tile pictures come through here, and the picture's size decides its look.
    const float w = (float) img.getWidth(), h = (float) img.getHeight();
    verticalGradient (g, { 0, 0, w, h }, Colour (0xFF2A2C31), Colour (0xFF18191C));
    g.setColour (Colours::white.withAlpha (0.1f)); g.fillRect (1.0f, 1.0f, w - 2.0f, 1.0f);
    g.setColour (Colour (0xFF3A3D43)); g.drawRect (0.0f, 0.0f, w, h, 1.0f);
    // Only a tile taller than 40 pixels gets the dark band on rows 41 .. 67.
    if (h > 40.0f)
    {
        g.setColour (Colours::black.withAlpha (0.35f)); g.fillRect (3.0f, 41.0f, w - 6.0f, 27.0f);
    }
    return img;
}

Image velocityBar()
{
    auto img = blank (LookPicture::velocityBar);
    Graphics g (img);
    recessedField (g, { 0.0f, 0.0f, 27.0f, 13.0f }, 2.5f);
    return img;
}

Image captionButtons()
{
    // Minimise (0-19), maximise (20-36) and close (37-53); normal in rows 0-14, highlighted
    // in rows 16-31.
    auto img = blank (LookPicture::captionButtons);
    Graphics g (img);
    for (int row = 0; row < 2; ++row)
    {
        // Row 0 covers rows 0 .. 14 and row 1 covers rows 16 .. 31; row 15 stays transparent.
        const float y = row == 0 ? 0.0f : 16.0f, h = row == 0 ? 15.0f : 16.0f;
        const bool lit = row == 1;
        if (lit)
        {
            // The highlighted row gets a ground behind each button, the last in a colour of its
            // own.
            g.setColour (Colour (0xFF3A3D43)); g.fillRoundedRectangle (1.0f, y, 18.0f, h, 2.0f);
            g.fillRoundedRectangle (21.0f, y, 14.0f, h, 2.0f);
            g.setColour (Colour (0xFFC8322A)); g.fillRoundedRectangle (37.0f, y, 17.0f, h, 2.0f);
        }
        const Colour ink = lit ? Colours::white : Colour (0xFFA4A7AD);
        const float cy = y + h * 0.5f;
        g.setColour (ink);
        // The glyphs are placed around the row's centre cy: a bar 2 pixels below it, an 8 x 8
        // square, and an 8 x 7 cross.
        g.fillRect (6.0f, cy + 2.0f, 8.0f, 1.6f);
        g.drawRect (24.0f, cy - 4.0f, 8.0f, 8.0f, 1.4f);
        g.drawLine (41.5f, cy - 3.5f, 49.5f, cy + 3.5f, 1.6f);
        g.drawLine (49.5f, cy - 3.5f, 41.5f, cy + 3.5f, 1.6f);
    }
    return img;
}

Image wideStrip()
{
    auto img = blank (LookPicture::wideStrip, true);
    grain (img, Colour (0xFF202124), 2.5f, 1.5f, 41);
    Graphics g (img);
    // A gradient over the full 1440 x 78, then an accent line on row 75 and the rim on row 77,
    // with row 76 left between them.
    verticalGradient (g, { 0, 0, 1440, 78 }, Colours::white.withAlpha (0.08f), Colours::black.withAlpha (0.35f));
    g.setColour (Ink::bevelLight.withAlpha (0.7f)); g.fillRect (0, 0, 1440, 1);
    g.setColour (Ink::rim); g.fillRect (0, 77, 1440, 1);
    g.setColour (Ink::accent.withAlpha (0.6f)); g.fillRect (0, 75, 1440, 1);
    return img;
}

Image dot()
{
    auto img = blank (LookPicture::dot);
    Graphics g (img);
    // The radial highlight is centred up and left of the ellipse's middle, giving the dot a glint.
    g.setGradientFill (ColourGradient (Colours::white, 3.0f, 1.0f, Ink::accent, 8.0f, 4.0f, true));
    g.fillEllipse (0.5f, 0.5f, 7.0f, 3.0f);
    return img;
}

Image panelPicture()
{
    auto img = blank (LookPicture::panelPicture);
    Graphics g (img);
    recessedField (g, { 0.0f, 0.0f, 240.0f, 79.0f }, 6.0f);
    g.setColour (Colours::white.withAlpha (0.05f));
    // Faint lines every 8 rows, from row 8 to row 64.
    for (int y = 8; y < 72; y += 8) g.fillRect (8, y, 224, 1);
    return img;
}

//==============================================================================
// The main window: the logo in the top band, the side rails and the about picture

// Text with letters spread by the given fraction of the height, drawn from x at a baseline.
void spacedText (Graphics& g, const String& s, float x, float baseline, float height, bool bold, float spread, Colour c)
{
    Font f = sans (height, bold);
    // The kerning factor adds space after each letter as a fraction of the font height: 0.08 at
    // height 38 adds about 3 pixels.
    f.setExtraKerningFactor (spread);
    g.setFont (f);
    g.setColour (c);
    // The position is rounded to whole pixels, and y is the baseline, not the top of the text.
    g.drawSingleLineText (s, (int) std::lround (x), (int) std::lround (baseline));
}

float spacedWidth (const String& s, float height, bool bold, float spread)
{
    // Uses the same font settings as spacedText, so the measured width matches what it draws;
    // callers use the width to place or centre text.
    Font f = sans (height, bold);
    f.setExtraKerningFactor (spread);
    return f.getStringWidthFloat (s);
}

// Drawn at half size at the right of the tab bar: an accent bar, the plug-in's name and the
// instrument's model, on a transparent ground.
Image windowLogo()
{
    auto img = blank (LookPicture::windowLogo);
    Graphics g (img);
    const float baseline = 41.0f;
    g.setGradientFill (ColourGradient (Ink::accentBright, 0.0f, 10.0f, Ink::accentDeep, 0.0f, 44.0f, false));
    g.fillRoundedRectangle (2.0f, 10.0f, 6.0f, 34.0f, 2.0f);
    const float nameX = 18.0f;
    // The shadow goes first, 1 right and 2 down, then the face at the baseline.
    spacedText (g, "QUENDA", nameX + 1.0f, baseline + 2.0f, 38.0f, true, 0.08f, Colours::black.withAlpha (0.7f));
    spacedText (g, "QUENDA", nameX, baseline, 38.0f, true, 0.08f, Colour (0xFFE9EAEC));
    // The model text starts 8 pixels after the end of the measured name.
    const float modelX = nameX + spacedWidth ("QUENDA", 38.0f, true, 0.08f) + 8.0f;
    spacedText (g, "T7310-61", modelX, baseline, 22.0f, true, 0.04f, Ink::amber);
    return img;
}

// The wooden cheeks at both sides of the window: dark walnut with its grain running along
// the rail, rounded off towards both edges.
Image sideRail()
{
    auto img = blank (LookPicture::sideRail, true);
    const int w = img.getWidth(), h = img.getHeight();
    Image::BitmapData bits (img, Image::BitmapData::writeOnly);
    const Colour wood (0xFF4A2C19), dark (0xFF24140B);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Grain lines that drift slowly across the rail as they run down it.
            const float drift = 2.2f * std::sin ((float) y * 0.011f) + 1.3f * std::sin ((float) y * 0.037f + 1.7f);
            // A sine across x with a period of 2π / 1.9 ≈ 3.3 pixels, shifted by the drift and by
            // a faster wobble in y. It is 0 between grain lines and 1 on them.
            const float line = 0.5f + 0.5f * std::sin (((float) x + drift) * 1.9f + 0.6f * std::sin ((float) y * 0.09f));
            // The fibre noise changes every 3 rows (y / 3), so it forms short vertical streaks; a
            // weaker per-pixel term adds speckle.
            const float fibre = 0.12f * noise (x, y / 3, 91) + 0.05f * noise (x, y, 92);
            const float edge = std::abs (((float) x + 0.5f) / (float) w - 0.5f) * 2.0f;   // 0 middle, 1 at the edges
            // Lightness falls with the grain line, rises with the fibre, and drops with the cube
            // of the edge distance. In the middle, with no line or fibre, it is 0.72; at an edge
            // it is 0.72 - 0.55 = 0.17. The result is clamped into 0 .. 1.
            const float light = jlimit (0.0f, 1.0f, 0.72f - 0.35f * line * line + fibre - 0.55f * edge * edge * edge);
            const float sheen = 0.28f * (1.0f - edge) * (1.0f - edge);
            // Lightness blends from the dark colour to the wood colour. A third colour is then
            // mixed in by sheen times lightness, strongest in the middle of the rail.
            bits.setPixelColour (x, y, dark.interpolatedWith (wood, light).interpolatedWith (Colour (0xFF8A5A36), sheen * light));
        }
    return img;
}

// The instrument as the about panel shows it: a 61-key synthesizer with its display, knobs,
// wheels and wooden cheeks under the plug-in's name.
void aboutInstrument (Graphics& g, Rectangle<float> body)
{
    // Floor shadow and the cheeks.
    g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.8f), body.getCentreX(), body.getBottom() + 6.0f,
                                       Colours::transparentBlack, body.getCentreX() + body.getWidth() * 0.55f, body.getBottom() + 6.0f, true));
    // The floor shadow is a radial gradient from just below the body's centre, out to 55 percent
    // of its width, filling an ellipse slightly wider than the body.
    g.fillEllipse (body.getX() - 10.0f, body.getBottom() - 8.0f, body.getWidth() + 20.0f, 26.0f);
    // Two cheeks, 14 wide, at the body's left and right edges; the cabinet below is inset by the
    // same 14 on each side.
    for (float cx : { body.getX(), body.getRight() - 14.0f })
    {
        g.setGradientFill (ColourGradient (Colour (0xFF5A361F), cx, body.getY(), Colour (0xFF2A170C), cx + 14.0f, body.getBottom(), false));
        g.fillRoundedRectangle (cx, body.getY(), 14.0f, body.getHeight(), 3.0f);
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (cx + 0.5f, body.getY() + 0.5f, 13.0f, body.getHeight() - 1.0f, 3.0f, 1.0f);
    }

    // The cabinet: control panel on top, keyboard below.
    const auto cabinet = body.reduced (14.0f, 0.0f);
    verticalGradient (g, cabinet, Colour (0xFF3A3D43), Colour (0xFF16171A));
    // The control panel is the cabinet's top 62 rows, inset 6 on every side.
    const auto panel = cabinet.withHeight (62.0f).reduced (6.0f, 6.0f);
    verticalGradient (g, panel, Colour (0xFF2A2C31), Colour (0xFF1C1D21), 3.0f);
    g.setColour (Ink::bevelLight.withAlpha (0.7f)); g.drawRoundedRectangle (panel, 3.0f, 1.0f);

    // Display in the middle, with the model name on its glass.
    const Rectangle<int> lcd ((int) panel.getCentreX() - 58, (int) panel.getY() + 9, 116, 32);
    g.setColour (Colours::black); g.fillRect (lcd.expanded (2));
    lcdBackground (g, lcd);
    g.setColour (Ink::lcdGlyph);
    g.setFont (sans (11.0f, true));
    g.drawText ("PROGRAM 0001", lcd.reduced (6, 3).removeFromTop (13), Justification::centredLeft, false);
    g.setColour (Ink::lcdGlyph.withAlpha (0.7f));
    g.setFont (sans (10.0f));
    g.drawText ("Grand Salon", lcd.reduced (6, 3).removeFromBottom (13), Justification::centredLeft, false);

    // Knobs in two groups, lit arcs at different settings.
    const float knobY = panel.getCentreY();
    for (int i = 0; i < 10; ++i)
    {
        // Five knobs 25 apart, starting 26 into the panel, and five more starting 30 right of the
        // display.
        const float x = i < 5 ? panel.getX() + 26.0f + 25.0f * (float) i : lcd.getRight() + 30.0f + 25.0f * (float) (i - 5);
        // The sine maps each knob index to a setting between 20 and 80 percent of the travel. Knob
        // 0 has sin 0 = 0, which gives 50 percent and an angle of 0, straight up.
        const float a = knobStart + (knobEnd - knobStart) * (0.2f + 0.6f * (0.5f + 0.5f * std::sin ((float) i * 2.3f)));
        arc (g, { x, knobY }, 9.5f, knobStart, a, 1.8f, Ink::accent);
        knobBody (g, { x, knobY }, 7.5f, a, 0);
        pointerLine (g, { x, knobY }, 2.0f, 6.5f, a, 1.4f, Colours::white);
    }

    // Keyboard: 36 white keys, wheels to the left.
    const auto bed = cabinet.withTrimmedTop (62.0f).reduced (6.0f, 4.0f);
    g.setColour (Colour (0xFF0B0B0C)); g.fillRect (bed);
    const auto wheels = bed.withWidth (36.0f);
    for (int w = 0; w < 2; ++w)
    {
        // Two wheel slots, 16 apart. The first's mark sits 1 above the slot's middle, the second's
        // 8 below it.
        const auto slot = Rectangle<float> (wheels.getX() + 4.0f + 16.0f * (float) w, wheels.getY() + 10.0f, 10.0f, bed.getHeight() - 22.0f);
        g.setColour (Colours::black); g.fillRoundedRectangle (slot, 2.0f);
        verticalGradient (g, slot.reduced (2.0f, 3.0f), Colour (0xFF5A5D63), Colour (0xFF202124), 2.0f);
        g.setColour (Colours::white.withAlpha (0.25f));
        g.fillRect (slot.getX() + 3.0f, slot.getCentreY() + (w == 0 ? -1.0f : 8.0f), 4.0f, 1.5f);
    }
    // Keys start 40 in from the bed's left edge, past the wheels.
    const auto keys = bed.withTrimmedLeft (40.0f).reduced (0.0f, 2.0f);
    // With the body that aboutPicture passes, the cabinet is 436 wide, the bed 424 and the keys
    // 384, so each white key is about 10.7 pixels wide.
    const float white = keys.getWidth() / 36.0f;
    for (int k = 0; k < 36; ++k)
    {
        const Rectangle<float> key (keys.getX() + white * (float) k + 0.5f, keys.getY(), white - 1.0f, keys.getHeight());
        verticalGradient (g, key, Colour (0xFFF4F2EC), Colour (0xFFD3CFC6), 1.5f);
        g.setColour (Colour (0xFFB0ACA3)); g.fillRect (key.withTop (key.getBottom() - 3.0f));
    }
    // Whether a black key follows white key k % 7: after the first, second, fourth, fifth and
    // sixth of each seven.
    static constexpr bool blackAfter[7] = { true, true, false, true, true, true, false };
    // k stops below 35, so no black key follows the last white key.
    for (int k = 0; k < 35; ++k)
        if (blackAfter[k % 7])
        {
            // Each black key is 0.62 of a white key wide, centred on the boundary at (k + 1) x
            // white, and 0.62 of the keys' height.
            const Rectangle<float> key (keys.getX() + white * ((float) k + 1.0f) - white * 0.31f, keys.getY(), white * 0.62f, keys.getHeight() * 0.62f);
            verticalGradient (g, key, Colour (0xFF0E0E10), Colour (0xFF2C2D31), 1.5f);
            g.setColour (Colours::white.withAlpha (0.12f)); g.fillRect (key.getX() + 1.5f, key.getY() + 1.0f, 1.0f, key.getHeight() - 5.0f);
        }
    // A shadow over the keys' top 10 rows, cast by the panel.
    g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.45f), 0.0f, keys.getY(), Colours::transparentBlack, 0.0f, keys.getY() + 10.0f, false));
    g.fillRect (keys.withHeight (10.0f));
}

Image aboutPicture()
{
    auto img = blank (LookPicture::aboutPicture, true);
    // A streak of 0 removes the row shading and the 9-column term, leaving only per-pixel grain.
    grain (img, Colour (0xFF0A0C10), 2.0f, 0.0f, 77);
    Graphics g (img);
    // A pool of blue light behind the name and the instrument.
    g.setGradientFill (ColourGradient (Ink::accentDeep.withAlpha (0.55f), 256.0f, 150.0f, Colours::transparentBlack, 256.0f + 300.0f, 150.0f, true));
    g.fillAll();
    g.setGradientFill (ColourGradient (Colours::transparentBlack, 0.0f, 300.0f, Colours::black.withAlpha (0.6f), 0.0f, 384.0f, false));
    g.fillAll();

    const String name ("QUENDA");
    const float nameWidth = spacedWidth (name, 58.0f, true, 0.16f);
    // Centred on x 256 using the measured width; the shadow drawn first is 2 right and 2 down.
    const float nameX = 256.0f - nameWidth * 0.5f;
    spacedText (g, name, nameX + 2.0f, 92.0f, 58.0f, true, 0.16f, Colours::black.withAlpha (0.8f));
    spacedText (g, name, nameX, 90.0f, 58.0f, true, 0.16f, Colour (0xFFF0F1F3));
    // A 240-pixel accent bar centred under the name, on row 104.
    g.setGradientFill (ColourGradient (Ink::accentBright, 256.0f - 120.0f, 0.0f, Ink::accentDeep, 256.0f + 120.0f, 0.0f, false));
    g.fillRect (256.0f - 120.0f, 104.0f, 240.0f, 2.0f);
    const String line ("EDITOR AND LIBRARIAN FOR THE T7310-61");
    // The tagline and the line below it are centred the same way, each measured with its own
    // height and spread.
    spacedText (g, line, 256.0f - spacedWidth (line, 13.0f, true, 0.12f) * 0.5f, 128.0f, 13.0f, true, 0.12f, Ink::amber);
    const String maker ("MORVANE");
    spacedText (g, maker, 256.0f - spacedWidth (maker, 11.0f, false, 0.5f) * 0.5f, 150.0f, 11.0f, false, 0.5f, Ink::textDim);

    aboutInstrument (g, { 24.0f, 196.0f, 464.0f, 150.0f });
    return img;
}

//==============================================================================
// Program page: the standard page picture, the organ picture and the organ's drawbars

// Smooth value noise, -1 .. 1, over a lattice of cell size 1 (callers scale x and y).
float smoothNoise (float x, float y, std::uint32_t seed)
{
    // floor rather than truncation, so negative coordinates fall into the right cell: x -0.5 gives
    // x0 -1 and fx 0.5.
    const int x0 = (int) std::floor (x), y0 = (int) std::floor (y);
    const float fx = x - (float) x0, fy = y - (float) y0;
    // Smoothstep, 3t² - 2t³, flattens the blend at the lattice points so no creases show; fx 0.25
    // gives 0.15625.
    const auto ease = [] (float t) { return t * t * (3.0f - 2.0f * t); };
    const float sx = ease (fx), sy = ease (fy);
    // Blends the cell's four corner values, first along x on both rows, then along y. As a blend
    // of values in -1 .. 1, the result stays in that range.
    const float top = noise (x0, y0, seed) + sx * (noise (x0 + 1, y0, seed) - noise (x0, y0, seed));
    const float bottom = noise (x0, y0 + 1, seed) + sx * (noise (x0 + 1, y0 + 1, seed) - noise (x0, y0 + 1, seed));
    return top + sy * (bottom - top);
}

Image programPage()
{
    // The sheet of the standard page: warm grey panel, the divider rail at rows 142 to 165
    // (the page stretches its left 100 columns over the page's width, so the rail's rows are
    // even from left to right) and a slightly deeper field for the controller cells below.
    auto img = blank (LookPicture::programPage, true);
    const Colour base (0xFF413E3D);
    grain (img, base, 1.6f, 0.8f, 41);
    Graphics g (img);
    // The controller field is a faint darkening from row 172 over the next 432 rows; a light line
    // goes on row 0.
    g.setColour (Colours::black.withAlpha (0.10f)); g.fillRect (0, 172, 1006, 432);
    g.setColour (Colours::white.withAlpha (0.05f)); g.fillRect (0, 0, 1006, 1);

    const int top = 142;
    // One colour per rail row: entry r lands on row 142 + r, so entry 0 is row 142 and entry 23 is
    // row 165. Three entries are derived from the page's base colour, so they follow it if it
    // changes.
    const Colour rows[24] = {
        base.darker (0.35f), Colour (0xFF6E6862), Colour (0xFF625D58), Colour (0xFF58534F), Colour (0xFF514C48), Colour (0xFF4B4743),
        Colour (0xFF46423F), Colour (0xFF413D3A), Colour (0xFF3B3835), Colour (0xFF2A2725), Colour (0xFF1C1A19), Colour (0xFFB08C3C),
        Colour (0xFF6B5528), Colour (0xFF1C1A19), Colour (0xFF35322F), Colour (0xFF3A3734), Colour (0xFF36332F), Colour (0xFF32302D),
        Colour (0xFF2E2C29), Colour (0xFF2A2826), Colour (0xFF242220), Colour (0xFF151413), base.darker (0.5f), base.darker (0.25f)
    };
    for (int r = 0; r < 24; ++r)
    {
        g.setColour (rows[r]);
        g.fillRect (0, top + r, 1006, 1);
    }
    return img;
}

Image organPage()
{
    // The organ's console behind the upper controls: a dark walnut panel with a recessed well
    // for the controller knobs and a rail for the nine switches, then the page's own black,
    // where the group captions go, and the plate whose slots the drawbars come out of. The
    // page draws the picture from x 100 and repeats its first 100 columns at its left edge,
    // so the panel runs on evenly at both ends.
    auto img = blank (LookPicture::organPage, true);
    const Colour black (0xFF131313);
    {
        // The pixel pass runs inside its own block so this BitmapData is released before a
        // Graphics context draws on the same image.
        Image::BitmapData bits (img, Image::BitmapData::writeOnly);
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
            {
                if (y >= 164)
                {
                    bits.setPixelColour (x, y, black);
                    continue;
                }
                // Long grain lines along the panel, bent a little by slow noise.
                const float fx = (float) x, fy = (float) y;
                // Two octaves of smooth noise bend the rows. They are stretched much more along x
                // (140 and 35) than along y (30 and 9), so the grain lines run lengthwise along
                // the panel.
                const float bend = 5.0f * smoothNoise (fx / 140.0f, fy / 30.0f, 51) + 2.0f * smoothNoise (fx / 35.0f, fy / 9.0f, 52);
                // Sines of the bent row give bands that run along the panel; ring stays within
                // ±1.5.
                const float ring = std::sin ((fy + bend) * 0.85f) + 0.5f * std::sin ((fy + bend) * 2.3f + 1.0f);
                const float speck = 2.5f * noise (x, y, 53);
                // Shade in colour levels: up to ±13.5 from the bands, ±6 from the broad noise and
                // ±2.5 of speckle. It is added to each channel of the base wood colour and
                // clamped.
                const float shade = 9.0f * ring + 6.0f * smoothNoise (fx / 60.0f, fy / 4.0f, 54) + speck;
                const auto c = [shade] (int v) { return (std::uint8_t) jlimit (0, 255, (int) std::lround ((float) v + shade)); };
                bits.setPixelColour (x, y, Colour (c (0x3C), c (0x25), c (0x18)));
            }
    }
    Graphics g (img);
    const float w = (float) img.getWidth();
    // Light from above over the panel, its front edge and its shadow on the black.
    verticalGradient (g, { 0.0f, 0.0f, w, 164.0f }, Colours::white.withAlpha (0.06f), Colours::black.withAlpha (0.28f));
    g.setColour (Colours::white.withAlpha (0.10f)); g.fillRect (0.0f, 0.0f, w, 1.0f);
    g.setColour (Colour (0xFF6A4A33)); g.fillRect (0.0f, 159.0f, w, 1.0f);
    g.setColour (Colour (0xFF1E120B)); g.fillRect (0.0f, 160.0f, w, 4.0f);
    verticalGradient (g, { 0.0f, 164.0f, w, 6.0f }, Colours::black.withAlpha (0.7f), black.withAlpha (0.0f));

    // The knob well: six cells of 74 x 80 at 92-pixel steps from x 272, y 24.
    const Rectangle<float> well (262.0f, 14.0f, 554.0f, 88.0f);
    g.setColour (Colour (0xFF6A4A33).withAlpha (0.7f)); g.fillRoundedRectangle (well.translated (0.0f, 1.0f), 7.0f);
    g.setColour (Ink::rim); g.fillRoundedRectangle (well, 7.0f);
    verticalGradient (g, well.reduced (2.0f), Colour (0xFF0B0B0C), Colour (0xFF19191B), 6.0f);

    // The switch rail: nine switches of 52 x 34 at 66-pixel steps from x 250, y 118, their
    // names lettered along the rail's top by the page.
    const Rectangle<float> rail (236.0f, 104.0f, 608.0f, 52.0f);
    g.setColour (Colours::black.withAlpha (0.5f)); g.fillRoundedRectangle (rail.translated (0.0f, 2.0f), 5.0f);
    verticalGradient (g, rail, Colour (0xFF2C2C2F), Colour (0xFF141416), 5.0f);
    g.setColour (Colours::white.withAlpha (0.12f)); g.fillRect (rail.getX() + 5.0f, rail.getY() + 1.0f, rail.getWidth() - 10.0f, 1.0f);
    for (auto x : { 242.0f, 838.0f })
        screw (g, x, 130.0f, 2.5f);

    // The drawbar plate: nine slots of 35 pixels at 66-pixel steps from x 260; the bars leave
    // the slots at the picture's bottom edge.
    const Rectangle<float> plate (244.0f, 192.0f, 600.0f, 40.0f);
    ColourGradient chrome (Colour (0xFF4A4C51), 0.0f, plate.getY(), Colour (0xFF121315), 0.0f, plate.getY() + 29.0f, false);
    chrome.addColour (0.25, Colour (0xFF5E6167));
    g.setGradientFill (chrome);
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (Colours::white.withAlpha (0.2f)); g.fillRect (plate.getX() + 4.0f, plate.getY(), plate.getWidth() - 8.0f, 1.0f);
    for (int i = 0; i < 9; ++i)
    {
        // Slot i starts at 260 + 66 i and is 35 wide on rows 199 .. 220, with a light line above
        // it; the last slot runs 788 .. 823.
        const float x = 260.0f + 66.0f * (float) i;
        g.setColour (Colours::black); g.fillRect (x, 199.0f, 35.0f, 22.0f);
        g.setColour (Colours::white.withAlpha (0.16f)); g.fillRect (x - 1.0f, 198.0f, 37.0f, 1.0f);
    }
    return img;
}

Image organDrawbar (LookPicture p, Colour body, Colour ink)
{
    // A flat bar as wide as the picture with the numbers 0 to 8 on it, and the pull tab at
    // its foot. The bar slides up as its value rises, so the number just under the plate's
    // slot is the drawbar's setting (number k sits where the slot is at value k x 127 / 8).
    auto img = blank (p);
    Graphics g (img);
    // A horizontal gradient across the 28-wide bar, darker at both edges, with lighter stops at 35
    // and 60 percent.
    ColourGradient rod (body.darker (0.45f), 2.0f, 0.0f, body.darker (0.45f), 30.0f, 0.0f, false);
    rod.addColour (0.35, body.brighter (0.25f));
    rod.addColour (0.6, body);
    g.setGradientFill (rod);
    g.fillRect (2.0f, 0.0f, 28.0f, 112.0f);
    g.setFont (sans (10.0f, true));
    for (int k = 0; k <= 8; ++k)
    {
        // Numbers 0 .. 8 are spread over 91.44 pixels, 11.43 apart, from row 3 down to 94.44. Each
        // number sits just below its line, and number 0 has no line.
        const float at = 3.0f + 91.44f * (float) k / 8.0f;
        if (k > 0)
        {
            g.setColour (ink.withAlpha (0.35f));
            g.fillRect (5.0f, at, 22.0f, 1.0f);
        }
        g.setColour (ink);
        g.drawText (String (k), Rectangle<float> (2.0f, at + 1.0f, 28.0f, 10.0f), Justification::centred, false);
    }

    // The tab, from row 106, overlaps the bar's end at row 112.
    const Rectangle<float> tab (0.5f, 106.0f, 31.0f, 44.5f);
    g.setColour (Colours::black.withAlpha (0.55f)); g.fillRoundedRectangle (tab.translated (0.0f, 1.0f), 6.0f);
    verticalGradient (g, tab, body.brighter (0.3f), body.darker (0.55f), 6.0f);
    g.setColour (Colours::white.withAlpha (0.22f)); g.fillRoundedRectangle (tab.getX() + 3.0f, tab.getY() + 2.0f, tab.getWidth() - 6.0f, 3.0f, 1.5f);
    // A finger groove across the tab.
    g.setColour (Colours::black.withAlpha (0.35f)); g.fillRoundedRectangle (4.0f, 131.0f, 24.0f, 3.0f, 1.5f);
    g.setColour (Colours::white.withAlpha (0.12f)); g.fillRect (5.0f, 134.0f, 22.0f, 1.0f);
    return img;
}

//==============================================================================

Image draw (LookPicture p)
{
    using P = LookPicture;
    // Each LookPicture value maps to one painter. Pictures that share a painter differ by its
    // arguments, or, for smallButton, tile and boxPart, by the picture's own identity or size.
    switch (p)
    {
        case P::textureA: return texture (p, Colour (0xFF1C1D20), 4.0f, 1.6f, 1);
        case P::textureB: return texture (p, Colour (0xFF1A1D22), 4.0f, 1.2f, 2);
        case P::textureC: return texture (p, Colour (0xFF25272B), 3.5f, 2.0f, 3);
        case P::panelStrip: return panelStrip();
        case P::panelPlate: return panelPlate();
        case P::frameCornerTopLeft: return frameCorner (p, 6, 6);
        case P::frameCornerTopRight: return frameCorner (p, 4, 6);
        case P::frameCornerBottomRight: return frameCorner (p, 4, 4);
        case P::frameCornerBottomLeft: return frameCorner (p, 6, 4);
        case P::frameEdgeTop: return frameEdge (p, false, false);
        case P::frameEdgeBottom: return frameEdge (p, false, true);
        case P::frameEdgeLeft: return frameEdge (p, true, false);
        case P::frameEdgeRight: return frameEdge (p, true, true);
        case P::mixerSlice: return mixerSlice();
        case P::mixerOverlay: return mixerOverlay();
        case P::mixerEdgeTop: return mixerEdge (p, false, false);
        case P::mixerEdgeBottom: return mixerEdge (p, false, true);
        case P::mixerEdgeLeft: return mixerEdge (p, true, false);
        case P::mixerEdgeRight: return mixerEdge (p, true, true);
        case P::mixerCornerTopLeft: return mixerCorner (p, false, false, false);
        case P::mixerCornerTopRight: return mixerCorner (p, true, false, false);
        case P::mixerCornerBottomLeft: return mixerCorner (p, false, true, false);
        case P::mixerCornerBottomRight: return mixerCorner (p, true, true, false);
        case P::mixerInnerCornerTopLeft: return mixerCorner (p, false, false, true);
        case P::mixerInnerCornerTopRight: return mixerCorner (p, true, false, true);
        case P::mixerInnerCornerBottomLeft: return mixerCorner (p, false, true, true);
        case P::mixerInnerCornerBottomRight: return mixerCorner (p, true, true, true);
        case P::wideStrip: return wideStrip();
        case P::smallKnobStrip: return smallKnobStrip();
        case P::dot: return dot();
        case P::panelPicture: return panelPicture();
        case P::valueBoxBody: return boxPart (p, false);
        case P::valueBoxEnd: return boxPart (p, true);
        case P::valueBoxInset: return boxInset();
        case P::knobStrip: return knobStrip();
        case P::knobCap: return knobCap();
        case P::sliderCaps: return sliderCaps();
        case P::whiteKeyUp: return whiteKey (p, false);
        case P::whiteKeyDown: return whiteKey (p, true);
        case P::blackKeyUp: return blackKey (p, false);
        case P::blackKeyDown: return blackKey (p, true);
        case P::buttonBody: return buttonPart (p, false, false);
        case P::buttonEnd: return buttonPart (p, false, true);
        case P::buttonBodyPressed: return buttonPart (p, true, false);
        case P::buttonEndPressed: return buttonPart (p, true, true);
        case P::ledOff: return led (p, false);
        case P::ledOn: return led (p, true);
        case P::switchOff: return switchPicture (p, false);
        case P::switchOn: return switchPicture (p, true);
        case P::faderCap: return faderCap();
        case P::faderTrack: return track (p, true);
        case P::drawbarA: return drawbar (p, Colour (0xFF7A3B1E), Colours::white, "16'");
        case P::drawbarB: return drawbar (p, Colour (0xFFEDEAE3), Colours::black, "8'");
        case P::drawbarC: return drawbar (p, Colour (0xFF1A1A1C), Colours::white, "4'");
        case P::linkIconOff: return linkIcon (p, false, false);
        case P::linkIconOn: return linkIcon (p, true, false);
        case P::linkIconOffPressed: return linkIcon (p, false, true);
        case P::linkIconOnPressed: return linkIcon (p, true, true);
        case P::muteIconOff: return muteIcon (p, false, false);
        case P::muteIconOn: return muteIcon (p, true, false);
        case P::muteIconPressed: return muteIcon (p, false, true);
        case P::checkBoxChecked: return checkBox (p, true, false);
        case P::checkBoxUnchecked: return checkBox (p, false, false);
        case P::checkBoxPressed: return checkBox (p, false, true);
        case P::rateTrack: return rateSliderPart (p, false);
        case P::rateArrows: return rateSliderPart (p, true);
        case P::valuePlate: return valuePlate();
        case P::smallButtonIdle: return smallButton (p, false);
        case P::smallButtonPressed: return smallButton (p, true);
        case P::smallButtonDarkIdle: return smallButton (p, false);
        case P::smallButtonDarkPressed: return smallButton (p, true);
        case P::programBox: return programBox();
        case P::slimBoxBody: return boxPart (p, false);
        case P::slimBoxEnd: return boxPart (p, true);
        case P::horizontalTrack: return track (p, false);
        case P::horizontalCap: return horizontalCap();
        case P::pictureBox: return pictureBox();
        case P::commandFill: return commandPart (p, 0);
        case P::commandLeft: return commandPart (p, 1);
        case P::commandRight: return commandPart (p, 2);
        case P::dialFrames1: return dialFrames (p, 0);
        case P::dialFrames2: return dialFrames (p, 9);
        case P::dialFrames3: return dialFrames (p, 18);
        case P::dialFrames4: return dialFrames (p, 27);
        case P::wheelStrip: return wheelStrip();
        case P::meterStrip: return meterStrip();
        case P::captionButtons: return captionButtons();
        case P::listPanel: return listPanel();
        case P::scrollThumb: return scrollThumb();
        case P::multiRowSelected: return multiRow (p, true);
        case P::multiRow: return multiRow (p, false);
        case P::multiRowIcon: return multiRowIcon();
        case P::labelTile: return tile (p);
        case P::programTile: return tile (p);
        case P::categoryIcons: return categoryIcons();
        case P::libButtonBody: return libButtonPart (p, false);
        case P::libButtonEnd: return libButtonPart (p, true);
        case P::velocityBar: return velocityBar();
        case P::octaveStrip: return octaveStrip();
        case P::keyboardHandleBar: return keyboardHandleBar();
        case P::wheelWell: return wheelWell();
        case P::wheelMark: return wheelMark();
        case P::zoneStrip: return zoneStrip();
        case P::displayStrip: return displayStrip();
        case P::displayFrame: return displayFrame();
        case P::windowLogo: return windowLogo();
        case P::sideRail: return sideRail();
        case P::aboutPicture: return aboutPicture();
        case P::programPage: return programPage();
        case P::organPage: return organPage();
        case P::organDrawbarA: return organDrawbar (p, Colour (0xFF6B3519), Colour (0xFFF3E7D2));
        case P::organDrawbarB: return organDrawbar (p, Colour (0xFFE9E4D8), Colour (0xFF1A1A1A));
        case P::organDrawbarC: return organDrawbar (p, Colour (0xFF1E1E20), Colour (0xFFE9E9E9));
    }
    // A value outside the switch yields an empty 0 x 0 image, which fails main's size check for
    // any picture whose table size is not zero.
    return {};
}

MemoryBlock encode (const Image& img)
{
    MemoryOutputStream out;
    // Encodes in memory with JUCE's PNG writer. --check compares these bytes with the file, so it
    // compares encoded data, not just pixels.
    PNGImageFormat().writeImageToStream (img, out);
    return out.getMemoryBlock();
}

String assemblerFile (const File& dir)
{
    String s;
    // Preprocessor conditionals pick the symbol form and the section. On Apple targets, C symbols
    // carry a leading underscore and the data goes into __TEXT,__const; elsewhere it goes into a
    // read-only .rodata section.
    s << "/* Generated by quenda_lookgen: the look's PNG pictures as read-only data. */\n"
         "#if defined(__APPLE__)\n#define QUENDA_SYMBOL(name) _##name\n    .section __TEXT,__const\n"
         "#else\n#define QUENDA_SYMBOL(name) name\n    .section .rodata.quenda_look,\"a\"\n#endif\n"
         "    .globl QUENDA_SYMBOL(quenda_look_data)\n    .balign 16\nQUENDA_SYMBOL(quenda_look_data):\n";
    // One block per picture, in enum order: a start label, the PNG pulled in with .incbin by its
    // full path, an end label, and 16-byte alignment before the next block. Because the path is
    // absolute, the generated file changes whenever the directory does.
    for (int i = 0; i < lookPictureCount; ++i)
        s << "Lpic" << i << ":\n    .incbin \"" << dir.getChildFile (String (lookPictureInfos[i].name) + ".png").getFullPathName()
          << "\"\nLpic" << i << "_end:\n    .balign 16\n";
    s << "    .globl QUENDA_SYMBOL(quenda_look_index)\n    .balign 4\nQUENDA_SYMBOL(quenda_look_index):\n";
    // For each picture, a pair of 32-bit offsets from the data symbol: start and end. If picture 0
    // were 1000 bytes, its pair would be 0, 1000, and picture 1 would start at 1008, the next
    // multiple of 16. Entry i belongs to LookPicture i.
    for (int i = 0; i < lookPictureCount; ++i)
        s << "    .long Lpic" << i << " - QUENDA_SYMBOL(quenda_look_data), Lpic" << i << "_end - QUENDA_SYMBOL(quenda_look_data)\n";
    // On ELF Linux, an empty .note.GNU-stack section marks the object as not needing an executable
    // stack.
    s << "#if defined(__linux__) && defined(__ELF__)\n    .section .note.GNU-stack,\"\",%progbits\n#endif\n";
    return s;
}

// Writes only what changed, so that an unchanged picture set does not relink the plug-ins.
bool writeIfChanged (const File& f, const void* data, size_t size, bool& changed)
{
    MemoryBlock old;
    // Compares only while changed is still false and the file exists with the same size and bytes.
    // In that case nothing is written and changed is left as it was.
    if (! changed && f.existsAsFile() && f.loadFileAsData (old) && old.getSize() == size
        && std::memcmp (old.getData(), data, size) == 0)
        return true;
    // Every other case, including a flag that was already true, rewrites the file and sets the
    // flag, so the caller sees the change.
    changed = true;
    return f.replaceWithData (data, size);
}
} // namespace

int main (int argc, char** argv)
{
    // Exactly "<dir>" writes and exactly "--check <dir>" checks; anything else prints the usage
    // and exits with 2.
    const bool check = argc == 3 && String (argv[1]) == "--check";
    if (argc != 2 && ! check)
    {
        std::cerr << "usage: quenda_lookgen [--check] <dir>\n";
        return 2;
    }
    // The last argument, resolved against the working directory.
    const File dir = File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]);
    // Check mode only reads, so it does not create the directory.
    if (! check && ! dir.createDirectory())
    {
        std::cerr << "cannot create " << dir.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    bool anyChanged = false;
    // Pictures are drawn in enum order. A size mismatch ends the run at once with exit code 1 in
    // both modes, before any later picture is written.
    for (int i = 0; i < lookPictureCount; ++i)
    {
        const auto& info = lookPictureInfos[i];
        const Image img = draw ((LookPicture) i);
        if (img.getWidth() != info.width || img.getHeight() != info.height)
        {
            std::cerr << info.name << ": drawn at the wrong size\n";
            return 1;
        }
        const auto png = encode (img);
        const File f = dir.getChildFile (String (info.name) + ".png");
        // In write mode each picture gets its own changed flag, starting false, and anyChanged
        // collects them; a failed write ends the run with 1.
        if (check)
        {
            MemoryBlock old;
            // A missing or unreadable file also counts as a difference. Check mode reports every
            // differing picture and goes on.
            if (! f.loadFileAsData (old) || old != png)
            {
                std::cerr << info.name << ": differs from " << f.getFullPathName() << "\n";
                ++failures;
            }
        }
        else if (bool changed = false; ! writeIfChanged (f, png.getData(), png.getSize(), changed))
        {
            std::cerr << "cannot write " << f.getFullPathName() << "\n";
            return 1;
        }
        else
            anyChanged = anyChanged || changed;
    }
    // Check mode compares only the PNGs, not the assembler file.
    if (! check)
    {
        // The assembler text depends only on the picture table and the directory's path, so
        // repeated runs in the same directory produce the same text.
        const auto s = assemblerFile (dir).toStdString();
        // A changed picture rewrites the assembler file too, so that its data is assembled again.
        if (! writeIfChanged (dir.getChildFile ("LookPictureData.S"), s.data(), s.size(), anyChanged))
            return 1;
    }
    // Frees JUCE's DeletedAtShutdown objects before exit; the early returns above skip this.
    DeletedAtShutdown::deleteAll();
    // 0 when every picture was written or matched; 1 when check mode found a difference.
    return failures == 0 ? 0 : 1;
}
