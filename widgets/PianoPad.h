#pragma once
#include "core/JuceIncludes.h"

class PageServices;

// The on-screen keyboard, its velocity indicator and its octave strip. The keys play on the
// MIDI state's current channel, transposed by its keyboard octave, with its keyboard velocity
// or, when that is below 6, a velocity taken from how far down the key is pressed.

// One key of the keyboard. It repaints shortly after it goes down or up, from its own timer.
class PianoKey : public juce::Component, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    PianoKey (PageServices* state, int index, bool black);

    // y in pixels from the top of the keyboard; used for the velocity when the keyboard
    // velocity is below 6.
    void press (int y);
    void release();

    // The velocity a press at y gives while the keyboard velocity is below 6; -1 when such a
    // press is ignored (below the keys).
    static int velocityFromHeight (int y, bool black) noexcept;

    bool isDown() const noexcept { return down; }
    bool isBlack() const noexcept { return black; }
    int getIndex() const noexcept { return index; }
    int getVelocity() const noexcept { return velocity; }
    bool isPaintedDown() const noexcept { return paintedDown; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Geometry of the last layout, in pixels at the keyboard's scale.
    float keyX = 0.0f, keyY = 0.0f, keyWidth = 0.0f, keyHeight = 0.0f;
    // Left edge of the part of the key that answers the pointer in the upper keyboard.
    float hitEdge = 0.0f;

private:
    PageServices* const state;
    const int index;
    const bool black;
    bool down = false, paintedDown = false;
    int velocity = 0;
    // Where the sounding note went: its note-off goes there, whatever the octave or channel
    // have become since.
    int soundingChannel = 0, soundingNote = -1;

    JUCE_DECLARE_NON_COPYABLE (PianoKey)
};

// Transparent layer in front of the keys that turns presses, drags and releases into key
// presses.
class KeyOverlay : public juce::Component
{
public:
    explicit KeyOverlay (juce::Array<PianoKey*>& keys);

    // The key under (x, y), or -1.
    int keyAt (float x, float y) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int keyCount = 0;
    int currentKey = -1;

private:
    juce::Array<PianoKey*>& keys;

    JUCE_DECLARE_NON_COPYABLE (KeyOverlay)
};

class PianoPad : public juce::Component
{
public:
    static constexpr int keyCount = 127;

    explicit PianoPad (PageServices* state);

    // The strip's layout: the keyboard sits at x 180 (x is not used), width - 30 wide; only
    // the keys that fit are shown.
    void setKeyGeometry (int x, int y, int width, int height);
    void setScale (float scale);

    PianoKey& getKey (int index) { return *keys.getUnchecked (juce::jlimit (0, keyCount - 1, index)); }
    KeyOverlay& getOverlay() noexcept { return overlay; }
    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override;

    // Black flag and x offset of each note of an octave, in pixels at scale 1 within the
    // 175 pixels of seven white keys (25 for white keys).
    static constexpr bool blackPattern[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    static constexpr int offsetPattern[12] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 144, 25 };

private:
    void layoutKeys();

    PageServices* const state;
    float geometryX = 0.0f, geometryY = 0.0f, geometryWidth = 0.0f, geometryHeight = 0.0f;
    float scale = 1.0f;
    juce::OwnedArray<PianoKey> ownedKeys;
    juce::Array<PianoKey*> keys;
    KeyOverlay overlay { keys };

    JUCE_DECLARE_NON_COPYABLE (PianoPad)
};

// Shows the keyboard velocity as a bar and sets it by dragging the bar; below 5 it reads
// "KBD", the keys then take the velocity from the press height.
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (PageServices* state);

    void setVelocity (int velocity);
    int getVelocity() const noexcept { return shownVelocity; }

    void setDefaultBounds();
    void setScale (float scale);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    // Unscaled bounds, set by setDefaultBounds and applied by setScale.
    int boundsX = 0, boundsY = 0, boundsWidth = 0, boundsHeight = 0;
    bool dragging = false;

private:
    PageServices* const state;
    float scale = 1.0f;
    int shownVelocity = -1;
    juce::Image bar;

    JUCE_DECLARE_NON_COPYABLE (VelIndClass)
};

// The octave strip: a small keyboard picture with the 61 notes the keyboard plays left
// clear. A press or drag moves the range; the owner reads the octave after the change
// message.
class OctaveKeyClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    OctaveKeyClass();

    void setScale (float scale, int width);
    // n rounded down to a multiple of 12, within 0 to 72.
    void setLowNote (int n);

    // The note of the small white key under x (pixels at scale 1), and back.
    static int noteFromX (double x) noexcept;
    static int xFromNote (int note) noexcept;

    int getLowNote() const noexcept { return lowNote; }
    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}

    int octave = 3;

private:
    void moveTo (float x);

    float scale = 1.0f;
    int lowNote = 36;
    juce::Image strip;

    JUCE_DECLARE_NON_COPYABLE (OctaveKeyClass)
};
