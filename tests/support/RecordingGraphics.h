/*
 * A drawing context that paints nothing and turns each draw call into an Op with the area it would
 * cover. It keeps a stack of transform, fill and font. Every recorded rectangle is mapped through
 * the top transform and tagged with the top fill's colour. Clipping is never narrowed and never
 * reported empty, so painting code skips nothing and draws outside a component's bounds are still
 * recorded.
 */
#pragma once
#include "core/JuceIncludes.h"
#include <vector>

// A graphics context that draws nothing and records what it was asked to draw: each image
// with the rectangle it lands on, each filled rectangle, and the glyph count of texts. Tests
// paint into it through a juce::Graphics built on it.
class RecordingGraphics : public juce::LowLevelGraphicsContext
{
public:
    struct Op
    {
        enum Kind { image, fill, path, glyph } kind;
        juce::Rectangle<int> area;   // where it lands, in the context's coordinates
        juce::Rectangle<int> source; // for images: the size of the image drawn
        juce::Colour colour;
    };

    std::vector<Op> ops;

    std::vector<Op> images() const { return only (Op::image); }
    std::vector<Op> fills() const { return only (Op::fill); }
    int glyphCount() const { return (int) only (Op::glyph).size(); }

    bool isVectorDevice() const override { return false; }
    // The offset is applied before the current transform, so origins nest: setOrigin (10, 0) then
    // setOrigin (5, 0) records draws 15 pixels to the right.
    void setOrigin (juce::Point<int> o) override { state().transform = juce::AffineTransform::translation (o).followedBy (state().transform); }
    void addTransform (const juce::AffineTransform& t) override { state().transform = t.followedBy (state().transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    // A very large bound keeps callers that cull by the clip from skipping any draw.
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }
    void saveState() override { states.push_back (states.back()); }
    // The first state is never popped, so an extra restore keeps the base transform instead of
    // emptying the stack.
    void restoreState() override { if (states.size() > 1) states.pop_back(); }
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType& f) override { state().fill = f; }
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>& r, bool) override { add (Op::fill, r.toFloat(), {}); }
    void fillRect (const juce::Rectangle<float>& r) override { add (Op::fill, r, {}); }
    // One fill op per rectangle in the list.
    void fillRectList (const juce::RectangleList<float>& list) override { for (auto& r : list) fillRect (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { add (Op::path, p.getBoundsTransformed (t), {}); }
    void drawImage (const juce::Image& img, const juce::AffineTransform& t) override
    {
        // The source is the image's own bounds at the origin; the area is those bounds mapped
        // through the draw transform.
        add (Op::image, img.getBounds().toFloat().transformedBy (t), img.getBounds());
    }
    void drawLine (const juce::Line<float>& l) override { add (Op::path, juce::Rectangle<float> (l.getStart(), l.getEnd()), {}); }
    void setFont (const juce::Font& f) override { state().font = f; }
    const juce::Font& getFont() override { return state().font; }
    // Each glyph records the unit square its transform lands on, so glyph ids are ignored and only
    // the count matters.
    void drawGlyph (int, const juce::AffineTransform& t) override { add (Op::glyph, juce::Rectangle<float> (0, 0, 1, 1).transformedBy (t), {}); }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        juce::Font font;
    };
    std::vector<State> states { State() };
    State& state() { return states.back(); }

    void add (Op::Kind kind, juce::Rectangle<float> r, juce::Rectangle<int> source)
    {
        // Rounds outward: a float area at (0.5, 0.5) sized 1 by 1 becomes (0, 0) sized 2 by 2.
        ops.push_back ({ kind, r.transformedBy (state().transform).getSmallestIntegerContainer(), source, state().fill.colour });
    }

    std::vector<Op> only (Op::Kind kind) const
    {
        std::vector<Op> out;
        for (auto& op : ops)
            if (op.kind == kind)
                out.push_back (op);
        return out;
    }
};
