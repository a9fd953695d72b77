/*
 * Searches for the instrument by stepping through MIDI port pairs on a timer. startScan snapshots
 * the port lists and takes the first step. Each step selects ports, restarts the timer and sends
 * an identity request. Each tick either ends the scan because the model answered, or moves on
 * through nextStep. Ports are numbered from 1. Each input gets a step with no output chosen, one
 * step per output, and one more step that keeps the ports.
 */
#include "panels/ConnectionScan.h"
#include "look/LookResources.h"

MIDI_scan::MIDI_scan (PageServices& s)
    : services (s), link ("Host settings", juce::URL (supportPageAddress()))
{
    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xCC8ED3FF));
    link.setBounds (350, 10, 150, 24);
    addChildComponent (link);
}

MIDI_scan::~MIDI_scan()
{
    // Stopping the timer here means no tick reaches a destroyed object.
    stopTimer();
}

void MIDI_scan::startScan()
{
    box = boxBounds();
    inputNames = services.getInputNames();
    outputNames = services.getOutputNames();
    inputCount = inputNames.size();
    // The counts are fixed at start, so ports that appear later are not tried.
    outputCount = outputNames.size();
    services.clearSupportedModelFound();
    stepInterval = stepMs;
    scanStep (true, 0, 0);
}

void MIDI_scan::scanStep (bool nextInput, int input, int output)
{
    if (nextInput)
    {
        currentInput = input + 1;
        // For example, 2 inputs and 3 outputs give five steps per input: output 0, 1, 2, 3, then a
        // kept step. The tenth tick ends the scan, about 2 s after the start.
        if (currentInput > inputCount)
        {
            // Every pair was tried: done, with the instrument found or the notice shown.
            if (services.isSupportedModelFound())
                finishScan();
            else
            {
                notConnected = true;
                setBounds (box);
                toFront (false);
                setVisible (true);
                repaint();
            }
            return;
        }
        services.selectMidiInputPort (currentInput);
        currentOutput = 0;
        steppingInputs = false;
    }
    else
    {
        currentOutput = output + 1;
        if (currentOutput <= outputCount)
            services.selectMidiOutputPort (currentOutput);
        else
            steppingInputs = true;   // this step keeps the ports; the next one moves the input
    }
    // The timer starts before the request, so an answer that comes in meanwhile is read at the
    // next tick.
    startTimer (stepInterval);
    services.sendIdentityRequest();
}

void MIDI_scan::nextStep()
{
    scanStep (steppingInputs, currentInput, currentOutput);
}

void MIDI_scan::finishScan()
{
    // Stopping first means no further step runs while the asynchronous change message is pending.
    stopTimer();
    sendChangeMessage();
}

void MIDI_scan::timerCallback()
{
    stopTimer();
    if (services.isSupportedModelFound())
    {
        finishScan();
        return;
    }
    nextStep();
    // This is set after every unanswered tick, but the component is made visible only in
    // scanStep's end path.
    notConnected = true;
    setBounds (box);
}

void MIDI_scan::mouseDown (const juce::MouseEvent&)
{
    finishScan();
}

void MIDI_scan::paint (juce::Graphics& g)
{
    if (! notConnected)
        return;
    // The box is inset one pixel so the outline sits inside the component.
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f);
    g.setColour (juce::Colour (0xEE15222A));
    g.fillRoundedRectangle (r, 10.0f);
    g.setColour (juce::Colour (0xDDFFFFFF));
    g.drawRoundedRectangle (r, 10.0f, 3.0f);
    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", 17.0f, juce::Font::bold));
    g.drawSingleLineText ("NOT CONNECTED!", 10, 30);
    g.setFont (lookFont ("Arial", 15.0f));
    g.drawSingleLineText ("- Check USB/MIDI cables.", 30, 55);
}
