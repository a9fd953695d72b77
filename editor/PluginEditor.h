/*
 * Declares the host editor, which owns the main component and the resize corner and holds the
 * limits shared by the corner and the editor's constrainer.
 */
#pragma once
#include "core/PluginProcessor.h"

class MainComp;

// The window content the host shows: a resizable frame around the main window.
class QuendaAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QuendaAudioProcessorEditor (QuendaAudioProcessor&);
    ~QuendaAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MainComp* getMainComp() const noexcept { return mainComp.get(); }
    // The width and height bounds given to sizeLimits in the constructor.
    static constexpr int kMinWidth = 452, kMinHeight = 150, kMaxWidth = 1233, kMaxHeight = 1092;

private:
    QuendaAudioProcessor& processor;
    juce::ComponentBoundsConstrainer sizeLimits;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuendaAudioProcessorEditor)
};
