#pragma once
#include "core/BuildConfig.h"
#include "core/PageServices.h"
#include "panels/LatencyPanel.h"
#include "widgets/Labels.h"
#include "widgets/TavBut.h"

// Who carries out what the user does in the MIDI setup panel: the main window.
class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    // command: a MidiSetupCommand code; value as the command states it.
    virtual void midiSetupCommand (int command, int value) = 0;
};

// A check box with a caption that its parent draws. A press toggles it at once; the change
// message that follows is asynchronous, so toggles handled together give one message, and
// the listener reads the state the box has when it handles it.
class Check_But : public juce::Component, public juce::ChangeBroadcaster
{
public:
    Check_But();

    // Caption and its height; the box goes to (20, y, width, 15) until its parent lays it out.
    void setText (const juce::String& caption, int y, int width, float fontHeight);
    // No change message.
    void setChecked (bool on);
    bool isChecked() const noexcept { return checked; }
    bool isPressed() const noexcept { return pressed; }
    const juce::String& getCaption() const noexcept { return caption; }

    // Draws the caption into the parent's graphics, right of the box.
    void paintCaption (juce::Graphics& g) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Colour captionColour { 0xFF000000 };
    float captionFontHeight = 14.0f;
    bool selfDrawnCaption = false;

private:
    bool checked = false;
    juce::String caption;
    bool pressed = false;
    juce::Image checkedImage, uncheckedImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE (Check_But)
};

// The panel behind the MIDI tab: the MIDI in and out ports with their LEDs, the device line,
// the clock and program-change automation switches (and, in the VST2 form, the two THRU
// switches), the latency settings, RECEIVE DATA and OK, and a picture of the computer keys
// that play notes. It does no MIDI work of its own: every action becomes one
// MIDI_SetupListener::midiSetupCommand, and the main window writes the results back into
// the panel's public state.
class MIDI_Setup : public juce::Component, public tavbutListener, public juce::ChangeListener
{
public:
    // withThruBoxes: the VST2 form, with the two THRU check boxes.
    explicit MIDI_Setup (PageServices& services, bool withThruBoxes = quenda::kIsVst2Build);
    ~MIDI_Setup() override;

    // Appended once; there is no removal (the panel is deleted when it is hidden).
    void addListener (MIDI_SetupListener* listener);
    void notifyListeners (int command, int value);

    // "NONE" first, then the devices in the given order.
    void setPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs);
    void showAtSize (int width, int height);
    // Opens the port menu for a MidiSetupCommand port code; nothing for a list of one entry.
    void choosePort (int command);
    // The port command a press at this point of the panel chooses for, 0 when none (all
    // bounds strict).
    static int portCommandAt (juce::Point<int> p) noexcept;
    // The names shown in the two port boxes (empty for a position outside the list).
    juce::String shownInputName() const   { return inputNames[chosenInput]; }
    juce::String shownOutputName() const  { return outputNames[chosenOutput]; }
    bool hasThruBoxes() const noexcept { return withThru; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The state the main window writes.
    TavLabel deviceLine;
    MIDI_Sync latencyPanel;
    juce::StringArray inputNames, outputNames;
    int chosenInput = 0, chosenSpare = 0, chosenOutput = 0;
    bool inputOpen = false, outputOpen = false;
    Check_But clockBox, automationBox;
    // Shown in the VST2 form only.
    Check_But thruHostToOutBox, thruInToHostBox;

    TavBut& getOkButton() noexcept          { return okButton; }
    TavBut& getPollButton() noexcept        { return pollButton; }
    TavBut& getReceiveButton() noexcept     { return receiveButton; }
    TavBut& getTransmitButton() noexcept    { return transmitButton; }

    static constexpr juce::Point<int> keyHelpOrigin { 420, 390 };
    static constexpr int boxX = 20, boxY = 120, boxWidth = 740, boxHeight = 260;
    static juce::Rectangle<int> inputBox()  { return { 40, 180, 290, 24 }; }
    static juce::Rectangle<int> outputBox() { return { 40, 230, 290, 24 }; }
    static juce::Rectangle<int> inputLed()  { return { 310, 188, 10, 8 }; }
    static juce::Rectangle<int> outputLed() { return { 310, 238, 10, 8 }; }
    static juce::Colour ledColour (bool open) { return juce::Colour (open ? 0xFFFF0000 : 0xFF432D24); }
    static juce::Colour ledOutlineColour (bool open) { return juce::Colour (open ? 0xFF432D24 : 0xFF000000); }

private:
    void layoutChildren();
    void paintPortBox (juce::Graphics& g, juce::Rectangle<int> box, juce::Rectangle<int> led, const juce::String& name, bool open);
    void paintInputBox (juce::Graphics& g);
    void paintOutputBox (juce::Graphics& g);
    void paintKeyHelp (juce::Graphics& g);

    PageServices& services;
    const bool withThru;
    juce::Array<MIDI_SetupListener*> listeners;
    juce::CriticalSection listenerLock;
    TavBut okButton { "OK", 1111, TavBut::textButton, false, 12.0f, 20 };
    TavBut pollButton { "POLL", 999, TavBut::textButton, false, 12.0f, 20 };
    TavBut receiveButton { "RECEIVE DATA", 999, TavBut::textButton, false, 12.0f, 20 };
    TavBut transmitButton { "TRANSMIT DATA", 999, TavBut::textButton, false, 12.0f, 20 };

    JUCE_DECLARE_NON_COPYABLE (MIDI_Setup)
};
