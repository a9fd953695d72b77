#pragma once
#include "core/PageServices.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/Labels.h"
#include "widgets/ListGrid.h"
#include "widgets/PianoPad.h"
#include "widgets/TavBut.h"

// Pages whose own build has not landed yet. Each takes exactly the calls the main window
// makes on the real page (same class and operation names), keeps the shown flag and saved
// bounds the real page keeps, and shows a titled placeholder. Each section names the file
// its real page will live in; replacing a page means deleting its section here and including
// that file in MainComp.cpp. What a stand-in records (the last value shown, how often it was
// refreshed) is there for the window's tests.

// A placeholder page: titled, parked far outside the window while hidden.
class StandInPage : public juce::Component, public juce::ChangeBroadcaster
{
public:
    StandInPage (PageServices& services, const juce::String& title, juce::Point<int> parking);

    void paint (juce::Graphics& g) override;

    bool isShown() const noexcept { return shown; }
    juce::Rectangle<int> getSavedBounds() const noexcept { return savedBounds; }

    const juce::String title;

protected:
    // Shown at these bounds, in front, visible; the code (unless pageNone) recorded.
    void showWithin (juce::Rectangle<int> area, PanelPageCode code);
    // Bounds saved, shown flag cleared, hidden, parked at 50 x 50.
    void park();

    PageServices& services;
    const juce::Point<int> parking;
    bool shown = false;
    juce::Rectangle<int> savedBounds;

    JUCE_DECLARE_NON_COPYABLE (StandInPage)
};

//==============================================================================
// panels/MidiSetup.h

class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void midiSetupCommand (int command, int value) = 0;
};

// A check box of the MIDI setup panel.
class Check_But : public juce::Component, public juce::ChangeBroadcaster
{
public:
    void setChecked (bool on) { checked = on; repaint(); }
    bool checked = false;
};

class MIDI_Setup : public StandInPage
{
public:
    explicit MIDI_Setup (PageServices& services);

    void addListener (MIDI_SetupListener* listener) { listeners.add (listener); }
    void setPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs);
    void showAtSize (int width, int height);
    void paint (juce::Graphics& g) override;

    juce::StringArray inputNames, outputNames;
    int chosenInput = 0, chosenSpare = 0, chosenOutput = 0;
    bool inputOpen = false, outputOpen = false;
    TavLabel deviceLine;
    Check_But clockBox, automationBox;

private:
    WidgetListenerList<MIDI_SetupListener> listeners;

    JUCE_DECLARE_NON_COPYABLE (MIDI_Setup)
};
