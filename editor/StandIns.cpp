/*
 * Placeholder pages. StandInPage paints a tiled background with a framed box holding the title and
 * a notice. It shows itself at given bounds, recording a page code, and parks far off while
 * hidden, keeping its last bounds. MIDI_Setup adds a device line and a port line built from name
 * lists that each start with "NONE".
 */
#include "editor/StandIns.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"
#include "model/RecordLayout.h"

StandInPage::StandInPage (PageServices& s, const juce::String& t, juce::Point<int> p)
    : title (t), services (s), parking (p)
{
    setOpaque (true);
    setSize (50, 50);
}

void StandInPage::paint (juce::Graphics& g)
{
    services.look().fillTiledBackground (g, 0, 0, getWidth(), getHeight(), juce::Colour (0xFF161616));
    // The box is 40 pixels narrower than the page, at most 520 wide and 70 high. A 740-wide page
    // gives 520, and a 300-wide page gives 260.
    const auto box = getLocalBounds().withSizeKeepingCentre (juce::jmin (getWidth() - 40, 520), 70);
    g.setColour (juce::Colour (0xCC101113));
    g.fillRect (box);
    services.look().drawPanelFrame (g, box.getX(), box.getY(), box.getWidth(), box.getHeight());
    g.setColour (juce::Colour (0xFFE4E4E4));
    g.setFont (lookFont ("Arial", "Bold", 18.0f));
    g.drawText (title, box.withTrimmedBottom (30), juce::Justification::centredBottom, true);
    g.setColour (juce::Colour (0xFF9A9CA0));
    g.setFont (lookFont ("Arial", 13.0f));
    g.drawText ("This page comes with a later build.", box.withTrimmedTop (40).withTrimmedBottom (10),
                juce::Justification::centredTop, true);
}

void StandInPage::showWithin (juce::Rectangle<int> area, PanelPageCode code)
{
    shown = true;
    setBounds (area);
    toFront (false);
    setVisible (true);
    // pageNone shows the page without recording any code.
    if (code != pageNone)
        services.recordPageCode (code);
}

void StandInPage::park()
{
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    // Each page parks at its own point; MIDI_Setup parks at (-100, -100).
    setBounds (parking.x, parking.y, 50, 50);
}

//==============================================================================
MIDI_Setup::MIDI_Setup (PageServices& s) : StandInPage (s, "MIDI SETUP", { -100, -100 })
{
    deviceLine.setup ("------", "Arial", 13.0f, juce::Colours::white);
    addAndMakeVisible (deviceLine);
    deviceLine.setBounds (0, 2, 400, 14);
    setSize (740, 260);
}

void MIDI_Setup::setPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // "NONE" takes index 0, so a chosen index of 0 means no port and index n names the nth port
    // given.
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputs);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputs);
}

void MIDI_Setup::showAtSize (int width, int height)
{
    // Unlike showWithin, this changes neither the shown flag nor any page code.
    setBounds (0, 0, width, height);
    toFront (false);
    setVisible (true);
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    StandInPage::paint (g);
    g.setColour (juce::Colour (0xFFCCCCCC));
    g.setFont (lookFont ("Arial", 13.0f));
    // StringArray's operator[] returns an empty string for an index out of range, so a stale
    // choice prints nothing.
    g.drawText ("In: " + inputNames[chosenInput] + "    Out: " + outputNames[chosenOutput],
                getLocalBounds().withTrimmedTop (getHeight() / 2 + 50).withHeight (20), juce::Justification::centred, true);
}
