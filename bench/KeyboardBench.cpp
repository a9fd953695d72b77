// The on-screen keyboard: painting all its keys, and finding the key under the pointer as
// every mouse event does.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "widgets/PianoPad.h"
#include <benchmark/benchmark.h>

namespace
{
// The whole keyboard shown: 75 white keys are 1875 pixels.
void layOutFullKeyboard (PianoPad& pad, float scale)
{
    pad.setKeyGeometry (0, 0, 1905, 152);
    pad.setScale (scale);
    // Which keys fit follows the layout before: lay out again with every key placed.
    pad.setKeyGeometry (0, 0, 1905, 152);
    pad.setScale (scale);
}

void BM_PaintKeyboard127Keys (benchmark::State& state)
{
    MidiCntrState midi;
    StateServices services (midi, nullptr);
    PianoPad pad (&services);
    const float scale = (float) state.range (0) / 100.0f;
    layOutFullKeyboard (pad, scale);
    for (int key : { 24, 28, 31, 37 })
        pad.getKey (key).press (60);
    juce::Image target (juce::Image::ARGB, pad.getWidth(), pad.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        pad.paintEntireComponent (g, false);
    }
    for (int i = 0; i < PianoPad::keyCount; ++i)
        pad.getKey (i).release();
}
BENCHMARK (BM_PaintKeyboard127Keys)->Arg (100)->Arg (70)->Unit (benchmark::kMicrosecond);

void BM_KeyUnderPointer (benchmark::State& state)
{
    MidiCntrState midi;
    StateServices services (midi, nullptr);
    PianoPad pad (&services);
    layOutFullKeyboard (pad, 1.0f);
    auto& overlay = pad.getOverlay();
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (overlay.keyAt (x, 50.0f));
        benchmark::DoNotOptimize (overlay.keyAt (x, 120.0f));
        x = x > 1870.0f ? 0.0f : x + 7.0f;
    }
}
BENCHMARK (BM_KeyUnderPointer)->Unit (benchmark::kNanosecond);
} // namespace
