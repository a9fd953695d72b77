// The performance pages: painting the whole mixer and controls page as a window of the
// default size shows them, a value change from the MIDI side, and a fader step with the mouse.
#include "core/MidiCntrState.h"
#include "core/PluginProcessor.h"
#include "core/StateServices.h"
#include "panels/ControlsPage.h"
#include "panels/KeyboardStrip.h"
#include "panels/MixerPage.h"
#include "support/WidgetDriver.h"
#include <benchmark/benchmark.h>

namespace
{
// The content area of a 1028 x 730 window.
constexpr int contentX = 16, contentY = 64, contentWidth = 996, contentHeight = 666;

void paintIntoWindow (juce::Component& page, juce::Image& window)
{
    juce::Graphics g (window);
    g.setOrigin (page.getPosition());
    page.paintEntireComponent (g, false);
}

// The mixer page as the window shows it, its program slots filled.
struct MixerOnScreen
{
    MidiCntrState midi;
    StateServices services { midi, nullptr };
    ChMixerComp page { services };

    MixerOnScreen()
    {
        page.setPanelBounds (contentX, contentY, contentWidth, contentHeight);
        page.setVisible (true);
        page.refreshProgramSlots();
    }
};

void BM_PaintMixerPage (benchmark::State& state)
{
    MixerOnScreen mixer;
    auto& page = mixer.page;
    juce::Image window (juce::Image::RGB, 1028, 730, true);
    paintIntoWindow (page, window);   // pictures decoded, caches made
    for (auto _ : state)
        paintIntoWindow (page, window);
}
BENCHMARK (BM_PaintMixerPage)->Unit (benchmark::kMillisecond);

// The same with every strip changed since the last paint (the page's first showing, or a
// refresh that touched every strip): each strip paints its controls again.
void BM_PaintMixerPageEveryStripChanged (benchmark::State& state)
{
    MixerOnScreen mixer;
    auto& page = mixer.page;
    juce::Image window (juce::Image::RGB, 1028, 730, true);
    paintIntoWindow (page, window);
    for (auto _ : state)
    {
        for (int i = 0; i < 16; ++i)
            page.getStrip (i).repaint();
        paintIntoWindow (page, window);
    }
}
BENCHMARK (BM_PaintMixerPageEveryStripChanged)->Unit (benchmark::kMillisecond);

void BM_PaintControlsPage (benchmark::State& state)
{
    MidiCntrState midi;
    StateServices services (midi, nullptr);
    kontrols page (services);
    page.setVisible (true);
    page.selectChannel (0);
    page.setPanelBounds (contentX, contentY, contentWidth, contentHeight);
    page.refreshAll();
    juce::Image window (juce::Image::RGB, 1028, 730, true);
    paintIntoWindow (page, window);
    for (auto _ : state)
        paintIntoWindow (page, window);
}
BENCHMARK (BM_PaintControlsPage)->Unit (benchmark::kMillisecond);

void BM_PaintKeyboardStrip (benchmark::State& state)
{
    MidiCntrState midi;
    StateServices services (midi, nullptr);
    KeyBrd strip (services);
    strip.setKeyboardBounds (558, 996, 172);
    juce::Image window (juce::Image::RGB, 1028, 730, true);
    paintIntoWindow (strip, window);
    for (auto _ : state)
        paintIntoWindow (strip, window);
}
BENCHMARK (BM_PaintKeyboardStrip)->Unit (benchmark::kMillisecond);

// A level change arriving from the MIDI side, shown and then painted as the window would
// repaint it: only the fader's own area.
void BM_MixerLevelFromMidiSide (benchmark::State& state)
{
    MixerOnScreen mixer;
    auto& page = mixer.page;
    auto& fader = page.getStrip (7).getControl (10);
    juce::Image area (juce::Image::RGB, fader.getWidth(), fader.getHeight(), true);
    int v = 0;
    for (auto _ : state)
    {
        v = v >= 24 ? -96 : v + 1;
        page.showParameter (16 * 7 + 10, v);
        juce::Graphics g (area);
        fader.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_MixerLevelFromMidiSide)->Unit (benchmark::kMicrosecond);

// One step of a fader dragged with the mouse, through the processor's host path: the
// control, the page, the host notification, the value store and the remote-control block to
// the MIDI side (no port open).
void BM_MixerFaderDragStep (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    ChMixerComp page (processor.getPageServices());
    page.setPanelBounds (contentX, contentY, contentWidth, contentHeight);
    page.refreshProgramSlots();
    auto& fader = page.getStrip (3).getControl (10);
    fader.mouseDown (WidgetDriver::mouseAt (fader, 20.0f, 20.0f));
    float y = 20.0f;
    for (auto _ : state)
    {
        y = y >= 150.0f ? 20.0f : y + 1.0f;
        fader.mouseDrag (WidgetDriver::mouseAt (fader, 20.0f, y, { 20.0f, 20.0f }));
    }
    fader.mouseUp (WidgetDriver::mouseAt (fader, 20.0f, y));
}
BENCHMARK (BM_MixerFaderDragStep)->Unit (benchmark::kMicrosecond);
} // namespace
