#include "editor/MainComp.h"
#include "core/EventWords.h"
#include "core/Settings.h"

MainComp::MainComp (QuendaAudioProcessor& p)
    : processor (p), midiState (p.getMidiState())
{
    setOpaque (true);
    midiState.addStateListener (this);
    // The answer, on the input thread, puts the window on-line through the status queue.
    midiState.sendIdentityRequest();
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

void MainComp::handleStatusWord (juce::uint32 word)
{
    switch (word >> 24)
    {
        case 0x03:
            online = true;
            shownDeviceName = midiState.getConnectedDeviceName();
            break;
        case 0x04:
            online = false;
            break;
        default:
            break;
    }
}
void MainComp::handleParameterChange (int, int) {}
