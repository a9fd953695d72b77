// Opening the editor as a host does (createEditor, the first layout and a whole paint at
// 1028 x 730), and the window's handling of a burst of words from the MIDI side.
#include "editor/MainComp.h"
#include "editor/PluginEditor.h"
#include <benchmark/benchmark.h>

namespace
{
void openAndPaint (QuendaAudioProcessor& processor, juce::Image& target)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setVisible (true);
    juce::Graphics g (target);
    editor->paintEntireComponent (g, false);
    benchmark::DoNotOptimize (target.getPixelAt (500, 300));
    processor.editorBeingDeleted (editor.get());
}

// The first editor a process opens: it also pays for the font lookups every later editor
// reuses. Meaningful only as the first benchmark of the run (--benchmark_filter=Editor).
void BM_OpenEditorFirstInProcess (benchmark::State& state)
{
    juce::Image target (juce::Image::RGB, 1028, 730, true);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<QuendaAudioProcessor>();
        state.ResumeTiming();
        openAndPaint (*processor, target);
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_OpenEditorFirstInProcess)->Unit (benchmark::kMillisecond)->Iterations (1);

// The first editor of a new instance, with no picture decoded yet: the about panel shows.
void BM_OpenEditorFirstTime (benchmark::State& state)
{
    juce::Image target (juce::Image::RGB, 1028, 730, true);
    {
        // The process's one-time costs (fonts) are not the instance's.
        QuendaAudioProcessor warmUp;
        openAndPaint (warmUp, target);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<QuendaAudioProcessor>();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        openAndPaint (*processor, target);
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_OpenEditorFirstTime)->Unit (benchmark::kMillisecond)->Iterations (10);

// A later editor of the same instance: the mixer page, no about panel.
void BM_OpenEditorAgain (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    juce::Image target (juce::Image::RGB, 1028, 730, true);
    openAndPaint (processor, target);
    for (auto _ : state)
        openAndPaint (processor, target);
}
BENCHMARK (BM_OpenEditorAgain)->Unit (benchmark::kMillisecond);

// 8192 parameter words over the mixer's 16 level parameters, taken and shown in one update.
void BM_ParameterWordBurst (benchmark::State& state)
{
    QuendaAudioProcessor processor;
    processor.getPageServices().setAboutShown();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto& window = *dynamic_cast<QuendaAudioProcessorEditor&> (*editor).getMainComp();
    auto& services = processor.getPageServices();
    for (auto _ : state)
    {
        for (int i = 0; i < 8192; ++i)
            services.postParameterChange (16 * (i % 16) + 10, i % 24);
        window.drainEventsNow();
    }
    processor.editorBeingDeleted (editor.get());
}
BENCHMARK (BM_ParameterWordBurst)->Unit (benchmark::kMillisecond);
} // namespace
