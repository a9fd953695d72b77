/*
 * A MIDI setup overlay and its check boxes. Each check box flips its state on press and
 * broadcasts; its caption is drawn either by the box itself or by the parent through paintCaption.
 * MIDI_Setup turns every button click, box toggle and port-menu choice into one notifyListeners
 * call with a MidiSetupCommand code. The main window writes port names, chosen positions, LED
 * states and the device line back into the panel's public fields. setPortNames must run before
 * choosePort can offer any ports, because with only "NONE" in the list no menu opens.
 */
#include "panels/MidiSetup.h"
#include "core/AsyncUi.h"
#include "look/LookResources.h"

Check_But::Check_But()
    : checkedImage (lookImage (LookPicture::checkBoxChecked)),
      uncheckedImage (lookImage (LookPicture::checkBoxUnchecked)),
      pressedImage (lookImage (LookPicture::checkBoxPressed))
{
}

// Clearing selfDrawnCaption and using white hands the caption to the parent's paint. The bounds
// set here are later replaced by the parent's layout.
void Check_But::setText (const juce::String& newCaption, int y, int width, float fontHeight)
{
    captionFontHeight = fontHeight;
    caption = newCaption;
    captionColour = juce::Colour (0xFFFFFFFF);
    selfDrawnCaption = false;
    setBounds (20, y, width, 15);
}

void Check_But::setChecked (bool on)
{
    checked = on;
    repaint();
}

void Check_But::paintCaption (juce::Graphics& g) const
{
    if (selfDrawnCaption)
        return;
    g.setColour (captionColour);
    g.setFont (lookFont ("Arial", captionFontHeight));
    // The caption is drawn in the parent's coordinates, 30 pixels right of the box's own position.
    g.drawText (caption, getX() + 30, getY(), 300, 15, juce::Justification::centredLeft, false);
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    // The state flips on press, not on release, so a press dragged off the box still counts.
    checked = ! checked;
    repaint();
    sendChangeMessage();   // nothing happens without listeners
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

void Check_But::paint (juce::Graphics& g)
{
    if (selfDrawnCaption)
    {
        g.setColour (captionColour);
        g.setFont (lookFont ("Arial", captionFontHeight));
        g.drawText (caption, 30, 0, 300, 15, juce::Justification::centredLeft, false);
    }
    // While the pointer is held, the pressed image shows instead of the checked state.
    const auto& image = pressed ? pressedImage : (checked ? checkedImage : uncheckedImage);
    g.drawImage (image, 2, 2, 20, 11, 0, 0, image.getWidth(), image.getHeight());
}

//==============================================================================
MIDI_Setup::MIDI_Setup (PageServices& s, bool withThruBoxes)
    : latencyPanel (s), services (s), withThru (withThruBoxes)
{
    // All four buttons are added hidden; only OK and RECEIVE DATA are then made visible.
    for (auto* button : { &okButton, &pollButton, &receiveButton, &transmitButton })
    {
        addChildComponent (*button);
        button->addListener (this);
    }
    // These bounds and the y values given to setText below are overwritten by layoutChildren in
    // this constructor.
    okButton.setButtonBounds (326, 190, 50, 18);
    okButton.setVisible (true);
    pollButton.setButtonBounds (326, 170, 50, 18);
    receiveButton.setButtonBounds (326, 190, 120, 18);
    receiveButton.setVisible (true);
    transmitButton.setButtonBounds (326, 170, 50, 18);

    deviceLine.setup ("------", "Arial", 13.0f, juce::Colours::white);
    deviceLine.setBounds (0, 2, 400, 14);
    addAndMakeVisible (deviceLine);

    clockBox.setText ("Clock ON/OFF", 200, 100, 14.0f);
    automationBox.setText ("Control Program Change with Automation", 195, 300, 13.0f);
    thruHostToOutBox.setText ("THRU: Host -> MIDI Out Port", 195, 300, 13.0f);
    thruInToHostBox.setText ("THRU: MIDI In Port -> Host", 225, 300, 13.0f);
    for (auto* box : { &clockBox, &automationBox, &thruHostToOutBox, &thruInToHostBox })
    {
        const bool thru = box == &thruHostToOutBox || box == &thruInToHostBox;
        // In the form without THRU, those two boxes are never added or listened to. They stay
        // invisible, so paint skips their captions too.
        if (thru && ! withThru)
            continue;
        addAndMakeVisible (*box);
        box->addChangeListener (this);
    }

    layoutChildren();
    // The panel keeps this box size until showAtSize stretches it to the full area.
    setSize (boxWidth, boxHeight);
}

MIDI_Setup::~MIDI_Setup()
{
    for (auto* box : { &clockBox, &automationBox, &thruHostToOutBox, &thruInToHostBox })
        box->removeChangeListener (this);
}

void MIDI_Setup::layoutChildren()
{
    deviceLine.setBounds (20, 126, 400, 14);
    automationBox.setBounds (374, 160, 300, 18);
    if (withThru)
    {
        thruInToHostBox.setBounds (374, 190, 300, 18);
        thruHostToOutBox.setBounds (374, 220, 300, 18);
    }
    clockBox.setBounds (40, 270, 300, 18);
    // The latency panel is added here, not in the constructor body, so it follows the other
    // children in z-order.
    addAndMakeVisible (latencyPanel);
    latencyPanel.setBounds (20, 290, 310, 80);
    pollButton.setButtonBounds (666, 320, 50, 18);
    okButton.setButtonBounds (666, 350, 50, 18);
    receiveButton.setButtonBounds (420, 350, 120, 18);
    transmitButton.setButtonBounds (666, 550, 120, 18);
}

void MIDI_Setup::addListener (MIDI_SetupListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

// Listeners are called from the most recently added back to the first.
void MIDI_Setup::notifyListeners (int command, int value)
{
    // The listener may close the panel: nothing of it is touched after the last call.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->midiSetupCommand (command, value);
}

void MIDI_Setup::setPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // "NONE" takes position 0, so device i of the given list lands at position i + 1.
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputs);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputs);
}

void MIDI_Setup::showAtSize (int width, int height)
{
    setBounds (0, 0, width, height);
    toFront (false);
    setVisible (true);
}

int MIDI_Setup::portCommandAt (juce::Point<int> p) noexcept
{
    // The bounds are strict. (100, 240) gives the output port, and (100, 180) gives 0 because y
    // must exceed 180.
    if (! (p.x > 40 && p.x < 330))
        return 0;
    if (p.y > 180 && p.y < 204)
        return MidiSetupCommand::inputPort;
    if (p.y > 280 && p.y < 304)
        return MidiSetupCommand::sparePort;
    if (p.y > 230 && p.y < 254)
        return MidiSetupCommand::outputPort;
    return 0;
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on the panel's own background choose ports; presses on child components are
    // ignored here.
    if (e.eventComponent != this)
        return;
    if (const int command = portCommandAt (e.getPosition()); command != 0)
        choosePort (command);
}

void MIDI_Setup::choosePort (int command)
{
    // The spare port is chosen from the input names.
    const auto& list = command == MidiSetupCommand::outputPort ? outputNames : inputNames;
    // A list holding only "NONE" opens no menu.
    if (list.size() <= 1)
        return;
    juce::PopupMenu menu;
    for (int i = 0; i < list.size(); ++i)
        menu.addItem (i + 1, list[i]);
    services.ui().showMenu (menu, nullptr, [safe = juce::Component::SafePointer<MIDI_Setup> (this), command] (int result)
    {
        if (safe == nullptr || result == 0)
            return;
        // Result 1 maps to position 0, the "NONE" entry.
        const int position = result - 1;
        if (command == MidiSetupCommand::inputPort)
            safe->chosenInput = position;
        else if (command == MidiSetupCommand::sparePort)
            safe->chosenSpare = position;
        else
            safe->chosenOutput = position;
        // The value sent is the list position including "NONE", the same number stored in the
        // chosen field.
        safe->notifyListeners (command, position);
    });
}

void MIDI_Setup::tavButtonClicked (TavBut* button, int)
{
    // Three buttons share one id: they are told apart by who they are.
    if (button == &okButton)
        notifyListeners (MidiSetupCommand::ok, 0);
    else if (button == &pollButton)
        notifyListeners (MidiSetupCommand::poll, 0);
    else if (button == &receiveButton)
        notifyListeners (MidiSetupCommand::receiveData, 0);
    else if (button == &transmitButton)
        notifyListeners (MidiSetupCommand::transmitData, 0);
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A box sends 1 when checked and 0 when not, read when the message is handled rather than when
    // the box was pressed.
    const auto valueOf = [] (const Check_But& box) { return box.isChecked() ? 1 : 0; };
    if (source == &clockBox)
        notifyListeners (MidiSetupCommand::clockSwitch, valueOf (clockBox));
    else if (source == &automationBox)
        notifyListeners (MidiSetupCommand::programChangeAutomation, valueOf (automationBox));
    else if (withThru && source == &thruHostToOutBox)
        notifyListeners (MidiSetupCommand::thruHostToMidiOut, valueOf (thruHostToOutBox));
    else if (withThru && source == &thruInToHostBox)
        notifyListeners (MidiSetupCommand::thruMidiInToHost, valueOf (thruInToHostBox));
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    // The whole area is dimmed with translucent black, and the setup box is drawn at its fixed
    // place on top.
    g.fillAll (juce::Colour (0x66000000));

    const juce::Rectangle<float> box ((float) boxX, (float) boxY, (float) boxWidth, (float) boxHeight);
    g.setColour (juce::Colour (0xDD15222A));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xDD457089));
    g.drawRoundedRectangle (box, 10.0f, 3.0f);

    g.setFont (lookFont ("Arial", 14.0f));
    g.setColour (juce::Colour (0xFFF3F3F3));
    g.drawSingleLineText ("MIDI In Port", 40, 174);
    g.drawSingleLineText ("MIDI Out Port", 40, 224);

    // Captions are drawn only for boxes that were added visible, which leaves out the THRU boxes
    // in the form without them.
    for (auto* checkBox : { &clockBox, &automationBox, &thruHostToOutBox, &thruInToHostBox })
        if (checkBox->isVisible())
            checkBox->paintCaption (g);

    paintInputBox (g);
    paintOutputBox (g);
    paintKeyHelp (g);
}

void MIDI_Setup::paintPortBox (juce::Graphics& g, juce::Rectangle<int> box, juce::Rectangle<int> led,
                               const juce::String& name, bool open)
{
    g.setColour (juce::Colour (0xFF282626));
    g.fillRect (box);
    g.setColour (juce::Colour (0xFFFBFFFF));
    g.drawRect (box, 1);
    g.setFont (lookFont ("Arial", 14.0f));
    g.setColour (juce::Colours::white);
    // Kept inside the box, left of the LED, however long the name.
    g.saveState();
    // The clip width is led.x - box.x - 3 (310 - 40 - 3 = 267 pixels), so a long name is cut off
    // before the LED.
    g.reduceClipRegion (box.getX() + 1, box.getY() + 1, led.getX() - box.getX() - 3, box.getHeight() - 2);
    g.drawSingleLineText (name, box.getX() + 4, box.getY() + 16);
    g.restoreState();
    // Open ports show a red LED with a dark outline; closed ports show a dark LED with a black
    // outline.
    g.setColour (ledColour (open));
    g.fillRect (led);
    g.setColour (ledOutlineColour (open));
    g.drawRoundedRectangle (led.toFloat(), 2.0f, 1.0f);
}

void MIDI_Setup::paintInputBox (juce::Graphics& g)
{
    paintPortBox (g, inputBox(), inputLed(), shownInputName(), inputOpen);
}

void MIDI_Setup::paintOutputBox (juce::Graphics& g)
{
    paintPortBox (g, outputBox(), outputLed(), shownOutputName(), outputOpen);
}

void MIDI_Setup::paintKeyHelp (juce::Graphics& g)
{
    struct KeyCap
    {
        int dx;
        bool upper;
        const char* key;
        const char* name;
    };
    // dx is the key's offset from the help origin, and upper selects the top row (y0 + 42) over
    // the bottom row (y0 + 75).
    static const KeyCap caps[] = {
        { 2, false, "Z", "C" },    { 17, true, "S", "C#" },   { 33, false, "X", "D" },   { 48, true, "D", "D#" },
        { 64, false, "C", "E" },   { 95, false, "V", "F" },   { 110, true, "G", "F#" },  { 126, false, "B", "G" },
        { 141, true, "H", "G#" },  { 157, false, "N", "A" },  { 172, true, "J", "A#" },  { 188, false, "M", "B" },
        { 252, true, "U", "Vel-" }, { 283, true, "I", "Vel+" }, { 314, true, "O", "Oct-" }, { 345, true, "P", "Oct+" },
    };
    const int x0 = keyHelpOrigin.x, y0 = keyHelpOrigin.y;
    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", 14.0f));
    g.drawText ("Computer Key Assignment (Shift+):", x0 + 2, y0, 300, 22, juce::Justification::centredLeft, false);

    for (const auto& cap : caps)
    {
        // For example, Z lands at (422, 465) and S at (437, 432).
        const int x = x0 + cap.dx, row = y0 + (cap.upper ? 42 : 75);
        g.setColour (juce::Colour (0xFF7D7D7D));
        g.fillRect (x, row, 30, 32);
        g.setColour (juce::Colours::white);
        g.drawRect (x, row, 30, 32, 1);
    }
    g.setFont (lookFont ("Arial", 12.0f));
    // The key faces are all drawn first; then, in a 12-point font, each key shows its letter in
    // black at the top and its note or action in white below.
    for (const auto& cap : caps)
    {
        const int x = x0 + cap.dx, row = y0 + (cap.upper ? 42 : 75);
        g.setColour (juce::Colours::black);
        g.drawText (cap.key, x, row + 2, 30, 12, juce::Justification::centred, false);
        g.setColour (juce::Colours::white);
        g.drawText (cap.name, x, row + 16, 30, 12, juce::Justification::centred, false);
    }
}
