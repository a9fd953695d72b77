/*
 * A latency control made of a delay slider and the panel that holds it. The slider keeps its value
 * clamped to 0 .. 1000 ms; a hold on an arrow starts a 100 ms timer that steps the value, and a
 * drag on the track sets it from the pointer. Each user change sends the slider's change message,
 * which the panel takes in changeListenerCallback. There it stores the delay for the current
 * sample-rate index in its own copy and sends its own change message. setState must load that copy
 * first; until then the delay list is empty and slider edits are not stored.
 */
#include "panels/LatencyPanel.h"
#include "core/AsyncUi.h"
#include "look/LookResources.h"

RateSlider::RateSlider()
    : arrowImage (lookImage (LookPicture::rateArrows)), trackImage (lookImage (LookPicture::rateTrack))
{
    setSize (width, height);
}

void RateSlider::setValue (int v)
{
    // Out-of-range values are pinned, not rejected: 1200 gives 1000, and -5 gives 0.
    value = v < 0 ? 0.0f : ((float) v > maximum ? maximum : (float) v);
    repaint();
}

void RateSlider::setValueAndNotify (int v)
{
    setValue (v);
    sendChangeMessage();
}

void RateSlider::startStepping (int newStep)
{
    step = newStep;
    // The first step comes one interval after the press, not at once, so a click shorter than 100
    // ms leaves the value unchanged.
    startTimer (stepIntervalMs);
}

int RateSlider::valueAtX (int x) const noexcept
{
    // Computed in whole units of the track so that x 100 gives exactly 500.
    return (int) ((double) (x - trackX) * (double) maximum / (double) trackWidth);
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    downHeld = upHeld = dragging = false;
    // With trackX 18 and trackWidth 164, x up to 17 is the down arrow and x from 183 is the up
    // arrow. Anything between starts a drag, which changes nothing until the pointer moves.
    if (e.x <= trackX - 1)
    {
        downHeld = true;
        startStepping (-1);
    }
    else if (e.x >= trackX + trackWidth + 1)
    {
        upHeld = true;
        startStepping (1);
    }
    else
        dragging = true;
    repaint();
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setValueAndNotify (valueAtX (e.x));
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    downHeld = upHeld = false;
    // Stopping the timer on release is what ends the stepping, whichever arrow was held.
    stopTimer();
    repaint();
}

void RateSlider::timerCallback()
{
    // When the value is held at a limit, each tick still clamps and notifies, e.g. 1000 + 1 gives
    // 1000 again.
    setValueAndNotify ((int) (value + (float) step));
}

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (trackImage, 0, 0, width, height, 0, 0, width, height);
    if (downHeld)
        g.drawImage (arrowImage, 0, 0, trackX, height, 0, 0, trackX, height);
    if (upHeld)
        g.drawImage (arrowImage, width - trackX, 0, trackX, height, width - trackX, 0, trackX, height);
    // The black fill hides the track right of the value. Value 500 gives p 82, so the fill covers
    // track pixels 82 .. 163. Value 1000 gives p 164 and an empty fill.
    const int p = (int) (scale * value);
    g.setColour (juce::Colours::black);
    g.fillRect (trackX + p, 1, trackWidth - p, 16);
    g.setColour (juce::Colour (0xFFFFF2FF));
    g.setFont (lookFont ("Arial", 13.0f));
    g.drawText (juce::String ((int) value) + " ms", 28, 0, 140, height, juce::Justification::centred, false);
}

//==============================================================================
MIDI_Sync::MIDI_Sync (PageServices& s) : services (s)
{
    // The class label starts hidden and becomes visible only when setState sees mode 1.
    classLabel.setup ({}, "Arial", 12.0f, juce::Colours::white);
    classLabel.setBounds (216, 30, 60, 14);
    addChildComponent (classLabel);
    classLabel.addChangeListener (this);

    rateLabel.setup ({}, "Arial", 12.0f, juce::Colours::white);
    rateLabel.setBounds (76, 30, 60, 14);
    addAndMakeVisible (rateLabel);
    rateLabel.addChangeListener (this);

    delayCaption.setText ("Delay:", juce::dontSendNotification);
    delayCaption.setBounds (26, 48, 150, 24);
    delayCaption.setFont (lookFont ("Arial", 12.0f));
    delayCaption.setJustificationType (juce::Justification::centredLeft);
    delayCaption.setEditable (false);
    delayCaption.setColour (juce::Label::textColourId, juce::Colour (0xFFF3F3F3));
    addAndMakeVisible (delayCaption);

    slider.setBounds (76, 50, RateSlider::width, RateSlider::height);
    addAndMakeVisible (slider);
    slider.addChangeListener (this);

    setSize (400, 200);
}

MIDI_Sync::~MIDI_Sync()
{
    classLabel.removeChangeListener (this);
    rateLabel.removeChangeListener (this);
    slider.removeChangeListener (this);
}

juce::String MIDI_Sync::sampleRateName (int index)
{
    static const char* const names[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    return juce::isPositiveAndBelow (index, (int) std::size (names)) ? juce::String (names[index]) : juce::String();
}

juce::String MIDI_Sync::bufferClassName (int code)
{
    static const char* const names[] = { "USER", "SMALL", "MEDIUM", "LARGE" };
    // Codes are offsets from userClass: 400 gives USER and 403 gives LARGE. Any other code gives
    // an empty string.
    return juce::isPositiveAndBelow (code - userClass, (int) std::size (names)) ? juce::String (names[code - userClass]) : juce::String();
}

void MIDI_Sync::setState (int newMode, int newClass, int newIndex, const juce::Array<int>& newDelays)
{
    mode = newMode;
    bufferClass = newClass;
    sampleRateIndex = newIndex;
    delays = newDelays;
    // The rate label is set before mode 1 replaces the index, so it still names the host rate.
    rateLabel.setText (sampleRateName (sampleRateIndex));
    if (mode == 1)
    {
        // The user class keeps its delay after the six sample-rate codes.
        sampleRateIndex = 6;
        classLabel.setVisible (true);
        showSliderForClass();
        classLabel.setText (bufferClassName (bufferClass));
    }
    // An index outside the delay list shows 0. In mode 1 this happens when the list has no seventh
    // entry.
    slider.setValue (juce::isPositiveAndBelow (sampleRateIndex, delays.size()) ? delays[sampleRateIndex] : 0);
    repaint();
}

void MIDI_Sync::showSliderForClass()
{
    const bool user = bufferClass == userClass;
    slider.setVisible (user);
    delayCaption.setVisible (user);
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setFont (lookFont ("Arial", 12.0f));
    g.setColour (juce::Colour (0xFFF3F3F3));
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);
    if (mode == 1)
        g.drawSingleLineText ("Buffer Range: ", 145, 41);
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &classLabel)
        chooseBufferClass();
    else if (source == &slider)
    {
        if (juce::isPositiveAndBelow (sampleRateIndex, delays.size()))
            delays.set (sampleRateIndex, slider.getValue());
        if (mode == 1)
            bufferClass = userClass;
        sendChangeMessage();
    }
}

void MIDI_Sync::chooseBufferClass()
{
    juce::PopupMenu menu;
    // Menu item ids are the class codes themselves (400 .. 403), so the callback gets the code
    // directly; 0 means the menu was dismissed.
    for (int code = userClass; code <= userClass + 3; ++code)
        menu.addItem (code, bufferClassName (code));
    // The menu answers later, so the panel may be gone by then; the SafePointer catches that case.
    services.ui().showMenu (menu, nullptr, [safe = juce::Component::SafePointer<MIDI_Sync> (this)] (int chosen)
    {
        if (safe == nullptr || chosen == 0)
            return;
        auto& panel = *safe;
        panel.bufferClass = chosen;
        panel.showSliderForClass();
        // Choosing the user class resets its stored delay and the slider to 0.
        if (chosen == userClass && juce::isPositiveAndBelow (panel.sampleRateIndex, panel.delays.size()))
            panel.delays.set (panel.sampleRateIndex, 0);
        if (chosen == userClass)
            panel.slider.setValue (0);
        panel.classLabel.setText (bufferClassName (chosen));
        panel.sendChangeMessage();
    });
}
