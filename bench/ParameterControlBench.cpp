// Painting the parameter controls: what a page repaints while a knob or box moves.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "widgets/TavCont.h"
#include "widgets/VekCont.h"
#include <benchmark/benchmark.h>

namespace
{
// One labelled knob of the program page with its value text.
void BM_TavContKnobPaint (benchmark::State& state)
{
    TavResor look;
    TavCont knob (look);
    knob.setup (1, "Cutoff", 0, 0, 60, 75, 0, 127, TavCont::knob);
    knob.setValueAndText (64, "64");
    juce::Image target (juce::Image::ARGB, 60, 75, true);
    juce::Graphics g (target);
    for (auto _ : state)
        knob.paintEntireComponent (g, false);
}
BENCHMARK (BM_TavContKnobPaint)->Unit (benchmark::kMicrosecond);

// One labelled value box of the zone editor; its text comes from the value texts each time.
void BM_VekContValueBoxPaint (benchmark::State& state)
{
    MidiCntrState midiState;
    StateServices services (midiState, nullptr);
    VekCont box (services);
    box.setParameter (17, "Key Low", 0, 127, 777);
    box.setStyle (0, 0, 110, 40, VekCont::valueBox);
    box.hideLabel = false;
    box.setValue (60);
    juce::Image target (juce::Image::ARGB, 110, 40, true);
    juce::Graphics g (target);
    for (auto _ : state)
        box.paintEntireComponent (g, false);
}
BENCHMARK (BM_VekContValueBoxPaint)->Unit (benchmark::kMicrosecond);
} // namespace
