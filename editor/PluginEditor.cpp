/*
 * Builds the host window. The main component fills the window, and a 16-pixel corner grip resizes
 * it within fixed limits. Each new size is written back to the processor.
 */
#include "editor/PluginEditor.h"
#include "editor/MainComp.h"

QuendaAudioProcessorEditor::QuendaAudioProcessorEditor (QuendaAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    mainComp = std::make_unique<MainComp> (p.getPageServices());
    addAndMakeVisible (*mainComp);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeLimits);
    addAndMakeVisible (*resizeCorner);

    sizeLimits.setSizeLimits (kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);
    setConstrainer (&sizeLimits);
    setResizable (true, false);
    // Setting the saved size runs resized, which lays out the children and writes the size back.
    setSize (processor.editorWidth, processor.editorHeight);
}

QuendaAudioProcessorEditor::~QuendaAudioProcessorEditor()
{
    // The corner is destroyed before the main component, the reverse of construction order.
    resizeCorner.reset();
    mainComp.reset();
}

void QuendaAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void QuendaAudioProcessorEditor::resized()
{
    if (mainComp != nullptr)
        mainComp->setBounds (0, 0, getWidth(), getHeight());
    if (resizeCorner != nullptr)
        resizeCorner->setBounds (getWidth() - 16, getHeight() - 16, 16, 16);
    // Storing the size on the processor lets a later editor reopen at it.
    processor.editorWidth = getWidth();
    processor.editorHeight = getHeight();
}

// The processor's editor lives with the window it opens, so that the core never includes it.
juce::AudioProcessorEditor* QuendaAudioProcessor::createEditor()
{
    // editorOpening runs only after the editor has been fully built.
    auto* editor = new QuendaAudioProcessorEditor (*this);
    editorOpening();
    return editor;
}
