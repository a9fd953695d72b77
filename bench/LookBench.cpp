// Painting the look: what every page does on each repaint.
#include "look/LookResources.h"
#include <benchmark/benchmark.h>

namespace
{
constexpr int editorWidth = 1028, editorHeight = 730;

// A full editor background with a framed panel, as the selector pages paint it.
void BM_TiledBackgroundWithFrame (benchmark::State& state)
{
    FeelAndLook look;
    juce::Image target (juce::Image::RGB, editorWidth, editorHeight, true);
    juce::Graphics g (target);
    for (auto _ : state)
    {
        look.fillTiledBackground (g, 0, 0, editorWidth, editorHeight, juce::Colour (0xFF161616));
        look.drawPanelFrame (g, 20, 60, 980, 600);
    }
}
BENCHMARK (BM_TiledBackgroundWithFrame)->Unit (benchmark::kMicrosecond);

// The same on a fresh look object each time: the first paint of a page, cells tiled anew.
void BM_TiledBackgroundWithFrameFirstPaint (benchmark::State& state)
{
    juce::Image target (juce::Image::RGB, editorWidth, editorHeight, true);
    juce::Graphics g (target);
    for (auto _ : state)
    {
        FeelAndLook look;
        look.fillTiledBackground (g, 0, 0, editorWidth, editorHeight, juce::Colour (0xFF161616));
        look.drawPanelFrame (g, 20, 60, 980, 600);
    }
}
BENCHMARK (BM_TiledBackgroundWithFrameFirstPaint)->Unit (benchmark::kMicrosecond);

// 64 knobs of a program page, eight rows of eight, each at its own frame.
void BM_SixtyFourKnobs (benchmark::State& state)
{
    TavResor resor;
    juce::Image target (juce::Image::ARGB, editorWidth, editorHeight, true);
    juce::Graphics g (target);
    for (auto _ : state)
        for (int i = 0; i < 64; ++i)
            resor.drawKnob (g, 20 + 120 * (i % 8), 40 + 85 * (i / 8), i, 1.0f);
}
BENCHMARK (BM_SixtyFourKnobs)->Unit (benchmark::kMicrosecond);
} // namespace
