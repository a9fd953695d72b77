#pragma once
#include "core/JuceIncludes.h"
#include <array>

class PageServices;

// Plays the instrument from the computer keyboard: with Shift held, Z S X D C V G B H N J M
// play twelve notes up from the base note on the current channel; I and U raise and lower the
// velocity, P and O the octave, Shift with the space bar silences every note. A short status
// text tells what happened.
class KeyPlayClass : public juce::Component, public juce::Timer
{
public:
    explicit KeyPlayClass (PageServices* state);

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    // Shift matters only at the press of a key.
    void modifierKeysChanged (const juce::ModifierKeys&) override {}

    // A character as the key press gives it (Shift + letter gives the lower-case letter,
    // Shift + space the at sign); false when the character plays no part.
    bool handleKey (int character);
    void playNote (int offset);

    void showStatus (const juce::String& text);
    const juce::String& getStatusText() const noexcept { return statusText; }
    void timerCallback() override;

    void paint (juce::Graphics& g) override;

    // "C3" for note 36, "C#5" for note 61.
    static juce::String noteName (int note);

    // The note key 'offset' holds now, or -1.
    int getSoundingNote (int offset) const noexcept { return juce::isPositiveAndBelow (offset, 12) ? keys[(size_t) offset].note : -1; }

    static constexpr int statusMs = 750;
    // The note keys in the order releases are looked for, each one semitone above the last.
    static constexpr char noteKeys[13] = "zsxdcvgbhnjm";

    juce::Colour backgroundColour { 0x00000000 }, textColour { 0xFFFFFFFF };
    int velocity = 100;
    int baseNote = 36;

protected:
    // Whether the key with this code (an upper-case letter) is down at this moment.
    virtual bool isKeyDown (int keyCode) const { return juce::KeyPress::isKeyCurrentlyDown (keyCode); }

private:
    void allNotesOff();

    PageServices* const state;
    juce::String statusText;

    // What each note key switched on, so that its release ends that note even after the
    // base note or the channel has changed.
    struct Sounding
    {
        int note = -1, channel = 0;
    };
    std::array<Sounding, 12> keys {};

    JUCE_DECLARE_NON_COPYABLE (KeyPlayClass)
};
