/*
 * Builds and paints the mixer tile. The constructor fixes the kind, size and images, and
 * setProgram and setLabel store texts and repaint. setName breaks the program name into the two
 * lines that paint draws. A press only marks the tile as pressed for its border; the release
 * clears the mark and appends releaseEvent to the broadcaster's list.
 */
#include "widgets/NameSlot.h"
#include "widgets/CategoryCells.h"
#include "look/LookResources.h"

NameSlot::NameSlot (int kindToUse, int slot)
    : slotNumber (slot),
      kind (kindToUse == labelTile ? labelTile : programTile),
      labelBackground (lookImage (LookPicture::labelTile)),
      programBackground (lookImage (LookPicture::programTile)),
      iconStrip (lookImage (LookPicture::categoryIcons))
{
    setOpaque (true);
    setSize (58, kind == labelTile ? 18 : 70);
    // "Standard Grand" has fourteen characters and its first blank at index 8, past 4, so it
    // splits into "Standard" and "Grand".
    setName ("Standard Grand");
}

void NameSlot::setName (const juce::String& name)
{
    // Ten characters and more go over two lines, broken at the first blank; a first word of
    // four characters or fewer ("EP", "Big") keeps the second word with it.
    nameLine1 = name;
    nameLine2.clear();
    if (name.length() <= 9)
        return;

    const int first = name.indexOfChar (' ');
    if (first < 0)
        return;

    int split = first;
    // Example: "EP Classic Soft" has its first blank at 2, so the split moves to the blank at 10,
    // giving "EP Classic" and "Soft". Without a second blank the split stays at the first.
    if (first <= 4)
    {
        const int second = name.indexOfChar (first + 1, ' ');
        if (second >= 0)
            split = second;
    }
    nameLine1 = name.substring (0, split);
    nameLine2 = name.substring (split + 1);
}

void NameSlot::setProgram (const juce::String& newTopText, const juce::String& name, int newCategory, int newSubType)
{
    category = newCategory;
    subType = newSubType;
    topText = newTopText;
    setName (name);
    repaint();
}

void NameSlot::setLabel (const juce::String& text)
{
    labelText = text;
    repaint();
}

int NameSlot::categoryIconIndex (int category, int subType) noexcept
{
    return CategoryCell::of (category, subType).index();
}

void NameSlot::drawCategoryIcon (juce::Graphics& g) const
{
    CategoryCell::of (category, subType).draw (g, iconStrip, LookGrid::iconCellWidth, LookGrid::iconCellHeight,
                                               { 5.0f, 42.0f, 50.0f, 25.0f });
}

ControlEvent NameSlot::releaseEvent() const noexcept
{
    // Slot 3 gives 11 × 16 + 3 = 179; only the low 16 bits of the slot number count.
    return ControlEvent::fromTerms (12, 0, 11 * 16 + (slotNumber & 0xFFFF), 0);
}

void NameSlot::paint (juce::Graphics& g)
{
    // Black stays current for the pressed border's top and left edges, which are drawn before the
    // first text call changes the colour.
    g.setColour (juce::Colours::black);
    const auto text = [&g] (const juce::String& s, float height, juce::Colour colour, juce::Rectangle<int> area,
                            juce::Justification justification)
    {
        g.setColour (colour);
        g.setFont (lookFont ("Arial", height));
        g.drawText (s, area, justification, true);
    };

    if (kind == labelTile)
    {
        g.drawImageAt (labelBackground, 0, 0);
        text (labelText, 10.0f, labelColour, { 0, 1, 58, 16 }, juce::Justification::centred);
        return;
    }

    g.drawImageAt (programBackground, 0, 0);
    if (pressed)
    {
        const auto w = (float) getWidth(), h = (float) getHeight();
        g.drawLine (0.0f, 0.0f, w - 1.0f, 0.0f);
        g.drawLine (0.0f, 0.0f, 0.0f, h);
        g.setColour (juce::Colour (0xFF777777));
        g.drawLine (0.0f, h - 1.0f, w, h - 1.0f);
        g.drawLine (w - 1.0f, 0.0f, w - 1.0f, h - 1.0f);
    }
    text (topText, 10.0f, topTextColour, { 6, 1, 60, 14 }, juce::Justification::centredLeft);
    text (nameLine1, 11.0f, nameColour, { 6, 16, 148, 13 }, juce::Justification::centredLeft);
    text (nameLine2, 11.0f, nameColour, { 6, 27, 148, 13 }, juce::Justification::centredLeft);
    // An opaque colour again, so the icon is drawn at full opacity.
    g.setColour (juce::Colours::black);
    drawCategoryIcon (g);
}

void NameSlot::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void NameSlot::mouseUp (const juce::MouseEvent&)
{
    // Posted wherever the mouse is released: the press already chose the tile.
    pressed = false;
    repaint();
    appendEvent (releaseEvent());
}
