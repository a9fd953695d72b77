#include "widgets/ZoneKey.h"
#include "look/LookResources.h"

ZoneKeyClass::ZoneKeyClass() : strip (lookImage (LookPicture::zoneStrip))
{
    setOpaque (true);
}

void ZoneKeyClass::setZone (int low, int high)
{
    zoneLow = low;
    zoneHigh = high;
    repaint();
}

void ZoneKeyClass::placeRow (float s, int, int y)
{
    scale = s;
    setBounds (206, y, (int) ((float) stripWidth * s), (int) (14.0f * s));
}

int ZoneKeyClass::xFromNote341 (int n) noexcept
{
    static constexpr int step[12] = { 0, 4, 5, 9, 10, 15, 19, 20, 24, 25, 29, 30 };
    const int octave = n >= 0 ? n / 12 : -((11 - n) / 12);
    return 35 * octave + step[n - 12 * octave];
}

void ZoneKeyClass::mouseDown (const juce::MouseEvent& e)
{
    if (pressNotifies)
    {
        dragging = false;
        sendChangeMessage();
        return;
    }
    pressX = e.x;
    highAtPress = zoneHigh;
    dragging = true;
}

void ZoneKeyClass::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || noteCount <= 0)
        return;

    // The drag moves by the strip width over the note count per note, which is not quite the
    // picture's pitch: a drag across the whole strip moves the zone by the whole range.
    const float pixelsPerNote = (float) stripWidth / (float) noteCount;
    const int delta = (int) ((float) (pressX - e.x) / pixelsPerNote);
    // A zone set upside down or wider than the range keeps as much of its span as fits.
    const int span = juce::jlimit (0, noteCount, zoneHigh - zoneLow);
    int newHigh = highAtPress - delta;
    if (newHigh == zoneHigh)
        return;

    newHigh = juce::jmin (juce::jmax (newHigh, span), noteCount);
    zoneHigh = newHigh;
    zoneLow = newHigh - span;
    repaint();
    sendChangeMessage();
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
        sendChangeMessage();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const int h = (int) (14.0f * s);
    g.fillAll (juce::Colour (0xFF232528));
    g.setColour (juce::Colours::black);
    g.drawImage (strip, 0, 0, (int) ((float) stripWidth * s), h, 0, 0, strip.getWidth(), strip.getHeight());

    // Darken the keys outside the zone.
    const int b = (int) ((float) xFromNote341 (zoneLow) * s);
    const int c = (int) ((float) xFromNote341 (zoneHigh + 1) * s - (float) b);
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (0, 0, b, h);
    g.fillRect (b + c, 0, getWidth(), h);
}
