/*
 * Lays out and draws the keyboard strip: velocity indicator, keyboard, octave selector and two
 * wheels as children over a dark ground with a handle bar and wheel wells. The unscaled strip
 * rectangle is kept in strip; setKeyboardBounds sets it, and setScale multiplies it for the
 * component bounds and passes the factor to each child. Paint and the mouse handlers scale their
 * fixed coordinates by the same factor. Dragging from the top handle moves the strip up and down.
 */
#include "panels/KeyboardStrip.h"
#include "look/LookResources.h"

KeyBrd::KeyBrd (PageServices& s)
    : services (s),
      velocityIndicator (&s),
      keyboard (&s),
      handleBar (lookImage (LookPicture::keyboardHandleBar)),
      wheelWell (lookImage (LookPicture::wheelWell))
{
    setOpaque (true);

    velocityIndicator.setDefaultBounds();
    velocityIndicator.setVelocity (services.getKeyboardVelocity());
    velocityIndicator.setScale (1.0f);
    addAndMakeVisible (velocityIndicator);

    // Provisional: the first setKeyboardBounds lays the keyboard out for the real width.
    keyboard.setKeyGeometry (0, 20, (int) strip.getWidth() - 180, 156);
    keyboard.setScale (1.0f);
    addAndMakeVisible (keyboard);

    // The selector shows the octave the keys play in (kept by the plug-in across windows).
    octaveSelector.setScale (0.7f, 269);
    // Twelve notes per octave: octave 3 gives low note 36 and octave field 3.
    octaveSelector.setLowNote (12 * services.getKeyboardOctave());
    octaveSelector.octave = octaveSelector.getLowNote() / 12;
    addAndMakeVisible (octaveSelector);

    pitchWheel.setBounds (86, 45, 31, 112);
    addAndMakeVisible (pitchWheel);
    modWheel.setBounds (136, 45, 31, 112);
    addAndMakeVisible (modWheel);

    setBounds (strip.toNearestInt());
}

KeyBrd::~KeyBrd() = default;

void KeyBrd::setKeyboardBounds (int y, int width, int height)
{
    strip = { 16.0f, (float) y, (float) width, (float) height };
    // Centred across the new width, keeping its height on the strip.
    octaveSelector.setTopLeftPosition ((width - octaveSelector.getWidth()) / 2, octaveSelector.getY());
    // Too narrow a strip keeps the keyboard as it was.
    if (width - 180 > 100)
        keyboard.setKeyGeometry (0, 20, width - 180, 156);
    setBounds (16, y, width, height);
}

void KeyBrd::setScale (float s)
{
    scaleFactor = s;
    // The whole rectangle, position included, is scaled.
    setBounds ((strip * s).toNearestInt());
    octaveSelector.setScale (0.7f * s, 269);
    pitchWheel.setScale (s);
    modWheel.setScale (s);
    keyboard.setScale (s);
    velocityIndicator.setDefaultBounds();
    velocityIndicator.setScale (s);
}

//==============================================================================
void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    const float s = scaleFactor;
    // The handle is the top rows; the box from 10 to 19 across and 7 to 16 down, scaled, keeps the
    // normal cursor inside it.
    const bool inHandle = e.y <= handleHeight - 1;
    const bool inBox = (float) e.x > 10.0f * s && (float) e.x < 19.0f * s && (float) e.y > 7.0f * s && (float) e.y < 16.0f * s;
    setMouseCursor (inHandle && ! inBox ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    savedX = getX();
    pressY = e.y;
    // Only a press inside the handle starts a drag; the press height is kept relative to the
    // strip.
    dragging = e.y < handleHeight;
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // e.y is relative to the strip, which moves with the drag, so adding its change from the press
    // keeps the grabbed point under the pointer.
    int top = getY() + (e.y - pressY);
    // Past the scaled lower limit the strip jumps to the scaled parked top; the top limit is then
    // applied unscaled.
    if ((float) top > (float) lowerLimit * scaleFactor)
        top = (int) ((float) parkedTop * scaleFactor);
    if (top < topLimit)
        top = topLimit;
    strip.setY ((float) top);
    // The horizontal position stays where it was at the press.
    setBounds (savedX, top, getWidth(), getHeight());
}

void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scaleFactor;
    g.fillAll (juce::Colour (0xFF111111));
    g.setColour (juce::Colours::black);
    // The 1024 x 24 bar picture is stretched across the scaled strip width and 20 scaled pixels.
    g.drawImage (handleBar, 0, 0, (int) (strip.getWidth() * s), (int) (20.0f * s), 0, 0, 1024, 24);
    // Each well sits one pixel left of and two above its wheel, which start at 86 and 136 across
    // and 45 down.
    for (float x : { 85.0f, 135.0f })
        g.drawImage (wheelWell, (int) (x * s), (int) (43.0f * s), (int) (43.0f * s), (int) (116.0f * s),
                     0, 0, wheelWell.getWidth(), wheelWell.getHeight());
}
