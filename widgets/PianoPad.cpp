/*
 * Turns pointer input into notes and draws the keyboard controls. PianoPad creates 127 PianoKeys
 * and lays them out at its scale, with a KeyOverlay in front. The overlay maps each pointer
 * position to a key and calls press or release. Each key sends its note-on and note-off through
 * the shared PageServices and repaints from a short one-shot timer. VelIndClass writes the
 * keyboard velocity that press reads, and OctaveKeyClass works out a low note and octave for its
 * owner.
 */
#include "widgets/PianoPad.h"
#include "core/PageServices.h"
#include "model/RN7Class.h"
#include "look/LookResources.h"
#include "look/LookResources.h"
#include <cmath>

PianoKey::PianoKey (PageServices* s, int keyIndex, bool isBlack)
    : state (s), index (keyIndex), black (isBlack)
{
}

int PianoKey::velocityFromHeight (int y, bool black) noexcept
{
    // Below the 152-pixel white keys a height-based press plays nothing.
    if (y > 152)
        return -1;
    // Example: a white key at y 102 has depth 50, and 50 × 1.27 gives 63. A black key at y 50 also
    // gives 63, and one pressed below its 100 pixels gives 127. A white key at y 56 or above gets
    // the floor of 5.
    int depth;
    if (black)
        depth = y <= 100 ? y : 127;
    else
    {
        const int below = juce::jmax (y - 52, 0);
        depth = below <= 127 ? below : 254 - below;
    }
    return juce::jlimit (5, 127, (int) (depth * 1.27));
}

void PianoKey::press (int y)
{
    // A key already down sends no second note-on. Without PageServices a key never sounds.
    if (down || state == nullptr)
        return;

    int v = state->getKeyboardVelocity();
    // A keyboard velocity of 6 or more wins; below that the press height decides, and a height
    // that is rejected sends nothing.
    if (v < 6)
    {
        v = velocityFromHeight (y, black);
        if (v < 0)
            return;
    }

    const int channel = state->getCurrentChannel();
    const int note = index + state->getKeyboardOctave() * 12;
    // Example: key 100 at keyboard octave 3 would be note 136, so it is skipped.
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    state->sendNoteOn (channel, note, v);
    // Set only after the note-on, so down is true only for a key that sounded; release needs no
    // PageServices check because of this.
    velocity = v;
    soundingChannel = channel;
    soundingNote = note;
    down = true;
    startTimer (20);
}

void PianoKey::release()
{
    if (! down)
        return;
    state->sendNoteOff (soundingChannel, soundingNote);
    velocity = 0;
    soundingNote = -1;
    down = false;
    startTimer (30);
}

void PianoKey::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    if (state != nullptr)
    {
        if (black)
            state->resources().drawBlackKey (g, 1.0f, down);
        else
            state->resources().drawWhiteKey (g, 1.0f, down);
    }
    else
    {
        const auto picture = black ? (down ? LookPicture::blackKeyDown : LookPicture::blackKeyUp)
                                   : (down ? LookPicture::whiteKeyDown : LookPicture::whiteKeyUp);
        g.drawImageAt (lookImage (picture), 0, 0);
    }
    // Lets the timer skip the repaint when this paint already showed the current state.
    paintedDown = down;
}

void PianoKey::timerCallback()
{
    stopTimer();
    if (paintedDown != down)
        repaint();
}

//==============================================================================
KeyOverlay::KeyOverlay (juce::Array<PianoKey*>& k) : keys (k)
{
}

int KeyOverlay::keyAt (float x, float y) const
{
    // Key 1 gives the height of the upper part, so at least two keys are needed.
    if (keys.size() < 2)
        return -1;

    // The upper part of the keyboard answers by hit edges, so the narrow gap right of a black
    // key still plays the black key; below the black keys only white keys answer.
    if (y < keys.getUnchecked (1)->keyHeight)
    {
        // Example at scale 1: key 0 spans 0 to 25, black key 1 spans 15 to 31, and white key 2
        // answers from 33. In the upper part x 28 finds key 1, and lower down it finds key 2. Left
        // of every edge the answer is key 0.
        int found = 0;
        for (int i = 0; i < keys.size(); ++i)
            if (keys.getUnchecked (i)->hitEdge <= x)
                found = i;
        return found;
    }

    int found = -1;
    for (int i = 0; i < keys.size(); ++i)
        if (! keys.getUnchecked (i)->isBlack() && keys.getUnchecked (i)->keyX <= x)
            found = i;
    return found;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    const int k = keyAt (e.position.x, e.position.y);
    // keyCount stays 0 until the pad's setScale, so presses before it do nothing.
    if (k >= 0 && k < keyCount)
        keys.getUnchecked (k)->press (e.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const int k = keyAt (e.position.x, e.position.y);
    if (k < 0 || k >= keyCount || k == currentKey)
        return;

    // Moving onto another key ends the current one; the new key sounds at the next drag event.
    if (currentKey < 0)
    {
        currentKey = k;
        keys.getUnchecked (k)->press (e.y);
    }
    else
    {
        if (currentKey < keys.size())
            keys.getUnchecked (currentKey)->release();
        currentKey = -1;
    }
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    // Keys that are not down return at once, so this stops whatever the drag left sounding.
    for (auto* key : keys)
        key->release();
}

//==============================================================================
PianoPad::PianoPad (PageServices* s) : state (s)
{
    setOpaque (true);
    // Added before the keys, but setScale brings it to the front.
    addChildComponent (overlay);
    for (int i = 0; i < keyCount; ++i)
    {
        // ownedKeys owns each key; keys holds the same pointers for the overlay's reference.
        auto* key = ownedKeys.add (new PianoKey (state, i, blackPattern[i % 12]));
        key->setOpaque (true);
        addAndMakeVisible (key);
        keys.add (key);
    }
    overlay.setVisible (true);
}

void PianoPad::setKeyGeometry (int, int y, int width, int height)
{
    // Kept unscaled for setScale; the x passed in is replaced by 180.
    geometryX = 180.0f;
    geometryY = (float) y;
    geometryWidth = (float) (width - 30);
    geometryHeight = (float) height;

    // Keys are shown up to the last whole white key; a black key at the end would hang over
    // the edge, so it goes too.
    const int fit = (int) std::floor ((width - 30) / 25.0) * 25;
    int lastShown = -1;
    for (int i = 0; i < keyCount; ++i)
    {
        // keyX comes from the last layout; before the first setScale every key is at 0 and so is
        // shown.
        const bool shown = keys.getUnchecked (i)->keyX < (float) fit;
        keys.getUnchecked (i)->setVisible (shown);
        if (shown)
            lastShown = i;
    }
    if (lastShown >= 0 && keys.getUnchecked (lastShown)->isBlack())
        keys.getUnchecked (lastShown)->setVisible (false);

    setBounds (180, y, width - 30, height);
}

void PianoPad::setScale (float s)
{
    scale = s;
    // Taken from the unscaled geometry, so repeated calls do not compound the scale.
    setBounds ((int) (geometryX * s), (int) (geometryY * s), (int) (geometryWidth * s), (int) (geometryHeight * s));
    layoutKeys();
    overlay.setBounds (0, 0, getWidth(), (int) (152.0f * s));
    // Runs after layoutKeys has raised the black keys, so the overlay ends up above every key.
    overlay.toFront (false);
    overlay.keyCount = keyCount;
}

void PianoPad::layoutKeys()
{
    const int whiteWidth = (int) (25.0f * scale), whiteHeight = (int) (152.0f * scale);
    const int blackWidth = (int) (16.0f * scale), blackHeight = (int) (100.0f * scale);

    int whiteX = 0;
    for (int i = 0; i < keyCount; ++i)
    {
        auto& key = *keys.getUnchecked (i);
        int x;
        if (key.isBlack())
        {
            // Black keys are placed per octave: key 13 at scale 1 sits at 1 × 7 × 25 + 15 = 190.
            x = (int) ((float) ((i / 12) * 7 * whiteWidth) + (float) offsetPattern[i % 12] * scale);
            key.keyWidth = (float) blackWidth;
            key.keyHeight = (float) blackHeight;
        }
        else
        {
            x = whiteX;
            whiteX += whiteWidth;
            key.keyWidth = (float) whiteWidth;
            key.keyHeight = (float) whiteHeight;
        }
        key.keyX = (float) x;
        key.keyY = 0.0f;
        key.setBounds (x, 0, (int) key.keyWidth, (int) key.keyHeight);

        // The white key right of a black key answers in the upper part only from 2 pixels
        // past the black key's edge.
        key.hitEdge = key.keyX;
        if (! key.isBlack() && i > 0 && keys.getUnchecked (i - 1)->isBlack())
        {
            const auto& left = *keys.getUnchecked (i - 1);
            key.hitEdge = left.keyX + left.keyWidth + 2.0f * scale;
        }
    }

    // Black keys go in front so they cover the white keys they overlap.
    for (auto* key : keys)
        if (key->isBlack())
            key->toFront (false);
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF111111));
}

//==============================================================================
VelIndClass::VelIndClass (PageServices* s)
    : state (s), bar (lookImage (LookPicture::velocityBar))
{
    setSize (70, 118);
}

void VelIndClass::setVelocity (int v)
{
    v = juce::jlimit (0, 127, v);
    // An unchanged value neither writes PageServices nor repaints. shownVelocity starts at -1, so
    // the first call always goes through.
    if (v == shownVelocity)
        return;
    shownVelocity = v;
    if (state != nullptr)
        state->setKeyboardVelocity (v);
    repaint ((juce::Rectangle<float> (0.0f, 16.0f, 60.0f, 102.0f) * scale).getSmallestIntegerContainer());
}

void VelIndClass::setDefaultBounds()
{
    // Tall enough for the 103-pixel bar below its caption.
    boundsX = 15;
    boundsY = 32;
    boundsWidth = 70;
    boundsHeight = 120;
}

void VelIndClass::setScale (float s)
{
    scale = s;
    setBounds ((int) ((float) boundsX * s), (int) ((float) boundsY * s), (int) ((float) boundsWidth * s), (int) ((float) boundsHeight * s));
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // Only presses in the left 40 scaled pixels start a drag, and such a press sets the velocity
    // at once.
    dragging = e.position.x < 40.0f * scale;
    mouseDrag (e);
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setVelocity (127 - e.y);
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    g.setColour (juce::Colours::black);
    g.drawImage (bar, { 26.0f * s, 16.0f * s, 27.0f * s, 13.0f * s });

    const juce::Rectangle<float> barArea (0.0f, 16.0f * s, 15.0f * s, 103.0f * s);
    g.setColour (juce::Colour (0x66374C53));
    g.fillRoundedRectangle (barArea, 3.0f * s);
    g.setColour (juce::Colour (0xFF101010));
    // Darkens the top of the bar in proportion to the missing velocity: at 64 and scale 1 that is
    // 63 × 103 / 127, about 51 pixels. The unset -1 counts as 0.
    g.fillRect (barArea.withHeight ((float) (127 - juce::jmax (0, shownVelocity)) * 103.0f * s / 127.0f));
    g.setColour (juce::Colour (0xFF4D5051));
    g.drawRoundedRectangle (barArea, 3.0f * s, 1.6f * s);

    g.setColour (juce::Colour (0xFF76BDD2));
    g.setFont (lookFont ("Arial", 11.0f * s));
    g.drawText (shownVelocity < 5 ? juce::String ("KBD") : juce::String (shownVelocity),
                juce::Rectangle<float> (26.0f * s, 16.0f * s, 25.0f * s, 13.0f * s), juce::Justification::centred, false);
    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", 10.0f * s));
    g.drawText ("Note Velocity", juce::Rectangle<float> (0.0f, 0.0f, 80.0f * s, 13.0f * s), juce::Justification::centredLeft, false);
}

//==============================================================================
OctaveKeyClass::OctaveKeyClass() : strip (lookImage (LookPicture::octaveStrip))
{
    setOpaque (true);
    setSize (269, 18);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void OctaveKeyClass::setScale (float s, int width)
{
    scale = s;
    setBounds ((int) (610.0f * s), (int) (11.0f * s), (int) ((float) width * s), (int) (16.0f * s));
}

void OctaveKeyClass::setLowNote (int n)
{
    // Example: 50 becomes 48 and 90 becomes 72. Anything below 12, negatives included, becomes 0.
    lowNote = n < 12 ? 0 : juce::jmin (72, n - n % 12);
    repaint();
}

int OctaveKeyClass::noteFromX (double x) noexcept
{
    if (! std::isfinite (x))
        return 0;
    // One small white key is 3.573 pixels wide; seven of them make an octave of twelve notes.
    static constexpr int whiteSteps[7] = { 0, 1, 2, 2, 3, 4, 5 };
    // a counts small white keys, o is the octave and c the white key within it. Since (int) a is 7
    // × o + c, adding 5 × o and whiteSteps[c] gives the note. Example: x 30 gives a 8.4, o 1, c 1,
    // and note 8 + 5 + 1 = 14.
    const double a = juce::jlimit (-100000.0, 100000.0, x) / 3.573;
    const int o = (int) (a / 7.0);
    // Left of zero the position is not snapped to a white key.
    if (a < 0.0)
        return (int) a + 5 * o;
    const int c = juce::jlimit (0, 6, (int) (a - 7.0 * o));
    return (int) a + 5 * o + whiteSteps[c];
}

int OctaveKeyClass::xFromNote (int n) noexcept
{
    static constexpr int step[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    // Rounds down for negative notes too: -1 gives octave -1 and step 11.
    const int octaveOfNote = n >= 0 ? n / 12 : -((11 - n) / 12);
    // Example: note 14 lies at 25 + 6 = 31; one octave spans 25 pixels.
    return 25 * octaveOfNote + step[n - 12 * octaveOfNote];
}

void OctaveKeyClass::moveTo (float x)
{
    // A drag past either end leaves the range where it was.
    if (x < 0.0f || x > (float) getWidth())
        return;
    // Example: at scale 1, x 110 less 25 gives note 40, which setLowNote rounds to 36, octave 3.
    setLowNote (noteFromX (x / scale - 25.0f * scale));
    octave = lowNote / 12;
    // Sent on every press and drag inside the strip, whether the range changed or not.
    sendChangeMessage();
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e) { moveTo (e.position.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e) { moveTo (e.position.x); }

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    g.setColour (juce::Colours::black);
    g.drawImage (strip, { 0.0f, 0.0f, 269.0f * s, 18.0f * s });
    // The 61 notes the keyboard plays stay clear; the rest is shaded.
    g.setColour (juce::Colour (0x66000000));
    const int h = (int) (18.0f * s);
    // At low note 36 and scale 1 the clear span runs from xFromNote (36) = 75 to xFromNote (97) =
    // 204.
    g.fillRect (juce::jmax (0, (int) ((float) xFromNote (lowNote + 61) * s)), 0, juce::roundToInt (270.0f * s), h);
    g.fillRect (0, 0, (int) ((float) xFromNote (lowNote) * s), h);
}
