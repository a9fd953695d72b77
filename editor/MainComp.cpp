#include "editor/MainComp.h"
#include "core/EventWords.h"
#include "core/Settings.h"

MainComp::MainComp (QuendaAudioProcessor& p)
    : processor (p), midiState (p.getMidiState())
{
    setOpaque (true);
    midiState.addStateListener (this);
}

MainComp::~MainComp()
{
    midiState.removeStateListener (this);
    cancelPendingUpdate();
}

void MainComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0a0a0a));
}

void MainComp::resized()
{
    midiState.getSettings().setEntry (settings::windowWidth, juce::String (getWidth()));
    midiState.getSettings().setEntry (settings::windowHeight, juce::String (getHeight()));
}

void MainComp::handleAsyncUpdate()
{
    midiState.takeEvents (statusWords, parameterWords);
    for (auto word : statusWords)
        handleStatusWord (word);
    for (auto word : parameterWords)
        if (eventword::isParameterChange (word))
            handleParameterChange (eventword::parameterIndexOf (word), eventword::parameterValueOf (word));
}

void MainComp::handleStatusWord (juce::uint32) {}
void MainComp::handleParameterChange (int, int) {}
