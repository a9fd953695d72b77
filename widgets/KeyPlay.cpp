/*
 * Turns Shift-held key presses into note-on and note-off calls on the page services, plus a short
 * status line. keyPressed filters the key and passes a character to handleKey, which either plays
 * a note through playNote or changes the velocity or the octave. keyStateChanged ends the notes
 * whose keys are up, using what keys recorded at note-on. showStatus and timerCallback share
 * statusText: each new text restarts a 750 ms timer, and the timer clears the text.
 */
#include "widgets/KeyPlay.h"
#include "core/PageServices.h"
#include "model/RN7Class.h"
#include "look/LookResources.h"
#include "look/LookResources.h"

// state may be null; every path that sends MIDI checks it first, and then no note is sent.
KeyPlayClass::KeyPlayClass (PageServices* s) : state (s)
{
    // Without keyboard focus the component receives neither keyPressed nor keyStateChanged.
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Arrow keys and F5/F6 are reported as handled even without Shift, so they reach nothing else.
    for (int consumed : { juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::upKey,
                          juce::KeyPress::downKey, juce::KeyPress::F5Key, juce::KeyPress::F6Key })
        if (code == consumed)
            return true;

    if (code > 255)
        return false;
    // Without Shift the keys belong to the host.
    if (! key.getModifiers().isShiftDown())
        return false;
    // Letter key codes are upper-case ASCII, so adding 32 gives lower case: Shift+Z (90) becomes
    // 'z' (122), and Shift+space (32) becomes '@' (64).
    return handleKey (code + 32);
}

bool KeyPlayClass::handleKey (int character)
{
    for (int offset = 0; offset < 12; ++offset)
    {
        if (character == noteKeys[offset])
        {
            playNote (offset);
            return true;
        }
    }

    switch (character)
    {
        case '@':
            allNotesOff();
            showStatus ("All Notes OFF");
            return true;
        case 'i':
            // From the default 100, steps of 5 reach at most 125 (120 is below 122) and at least 0
            // (5 is above 4).
            if (velocity < 122)
                velocity += 5;
            showStatus ("Note Velocity: " + juce::String (velocity));
            return true;
        case 'u':
            if (velocity > 4)
                velocity -= 5;
            showStatus ("Note Velocity: " + juce::String (velocity));
            return true;
        case 'p':
            // baseNote stays a multiple of 12 between 0 and 120; the status octave is baseNote /
            // 12 - 2, so 36 shows "Octave 1".
            if (baseNote < 115)
                baseNote += 12;
            showStatus ("Octave " + juce::String (baseNote / 12 - 2));
            return true;
        case 'o':
            if (baseNote > 0)
                baseNote -= 12;
            showStatus ("Octave " + juce::String (baseNote / 12 - 2));
            return true;
        default:
            return false;
    }
}

void KeyPlayClass::playNote (int offset)
{
    if (state == nullptr || ! juce::isPositiveAndBelow (offset, 12))
        return;
    auto& key = keys[(size_t) offset];
    // The key repeats while it is held: its note is already sounding.
    if (key.note >= 0)
        return;

    const int note = baseNote + offset;
    const int channel = state->getCurrentChannel();
    // At the top octave the last keys lie above the MIDI range: they show but play nothing.
    if (juce::isPositiveAndBelow (note, 128))
    {
        key = { note, channel };
        state->sendNoteOn (channel, note, velocity);
    }
    // The status is shown even for a note above 127; that key's slot stays at -1, so each repeat
    // shows it again.
    showStatus ("Play Chn: " + juce::String (channel) + " Key: " + noteName (note) + " Vel: " + juce::String (velocity));
}

bool KeyPlayClass::keyStateChanged (bool)
{
    // One call ends at most one note, the first in key order whose key is up.
    for (int offset = 0; offset < 12; ++offset)
    {
        auto& key = keys[(size_t) offset];
        // noteKeys holds lower-case letters, and isKeyDown expects the upper-case code, so 'z' is
        // checked as 'Z'.
        if (key.note >= 0 && ! isKeyDown (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) noteKeys[offset])))
        {
            if (state != nullptr)
                state->sendNoteOff (key.channel, key.note);
            // Clearing the slot lets the key play again, because playNote skips a key whose note
            // is 0 or more.
            key = {};
            return true;
        }
    }
    return false;
}

void KeyPlayClass::allNotesOff()
{
    if (state == nullptr)
        return;
    const int channel = state->getCurrentChannel();
    for (int note = 0; note < 128; ++note)
        state->sendNoteOff (channel, note);
    // A note switched on before the channel changed is ended where it sounds.
    for (auto& key : keys)
    {
        if (key.note >= 0 && key.channel != channel)
            state->sendNoteOff (key.channel, key.note);
        // Every slot is cleared, so keyStateChanged sends no second note-off and each key can play
        // again.
        key = {};
    }
}

void KeyPlayClass::showStatus (const juce::String& text)
{
    statusText = text;
    repaint();
    // Restarting the timer keeps the text for 750 ms after the most recent status.
    startTimer (statusMs);
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    statusText.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (lookFont ("Arial", 12.0f));
    g.drawText (statusText, 0, 0, 400, 20, juce::Justification::centredLeft, true);
}

juce::String KeyPlayClass::noteName (int note)
{
    static const char* const names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Rounds down for negative notes: note -1 gives octave -1 and index 11, so "B-1".
    const int octave = note >= 0 ? note / 12 : -((11 - note) / 12);
    return juce::String (names[note - 12 * octave]) + juce::String (octave);
}
