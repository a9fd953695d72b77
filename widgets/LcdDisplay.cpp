/*
 * Keeps the number, texts and category of an instrument-style display and paints them in one of
 * the looks fixed at construction. Each setter stores its data and repaints. The setters that
 * change which object is shown also leave value mode, so a typed value lasts only until the next
 * object arrives. Geometry is a natural size times a scale: setPositionAndScale sets both, moveBy
 * offsets from the stored position at the current scale, and every paint path multiplies its
 * design coordinates by the scale. Presses are sorted into three zones and reported by change
 * messages; listeners answer them by reading mouseState.
 */
#include "widgets/LcdDisplay.h"
#include "widgets/CategoryCells.h"
#include "look/LookResources.h"

namespace
{
// Design size of the display area inside the picture looks; the constructor centres it in the
// natural size.
constexpr int displayWidth = 212, displayHeight = 104;

// Numbers below 1 give an empty number line: 0 or -3 give an empty string, while 7 gives "7".
juce::String numberTextOf (int n)
{
    return n >= 1 ? juce::String (n) : juce::String();
}
} // namespace

// The small frame ignores width and height and always takes 216 x 48; the other looks take the
// given size.
LCD_Comp::LCD_Comp (int look, int width, int height)
    : lookType (look),
      naturalWidth (look == smallFrame ? 216 : width),
      naturalHeight (look == smallFrame ? 48 : height)
{
    picture = lookImage (lookType == smallFrame ? LookPicture::displayFrame : LookPicture::displayStrip);
    // The offsets centre the 212 x 104 display in the natural size: a 300 x 150 look gives offsets
    // 44 and 23. The small frame keeps offsets 0.
    if (lookType != smallFrame)
    {
        displayOffsetX = (naturalWidth - displayWidth) / 2;
        displayOffsetY = (naturalHeight - displayHeight) / 2;
    }
    // Negative sizes are clamped to zero here, but the offsets above were computed from the
    // unclamped values.
    setSize (juce::jmax (0, naturalWidth), juce::jmax (0, naturalHeight));
}

// A new number ends value mode, so numberLine switches back to the number text.
void LCD_Comp::setNumber (int n)
{
    number = n;
    numberText = numberTextOf (n);
    clearValue();
    repaint();
}

void LCD_Comp::setName (const juce::String& name)
{
    nameText = name;
    clearValue();
    repaint();
}

// Enters value mode without touching the number. The value text is not cleared by clearValue; it
// simply stops being read once value mode ends.
void LCD_Comp::setValue (int v)
{
    valueMode = true;
    value = v;
    valueText = juce::String (v);
    repaint();
}

// Replaces everything the display shows in one step and leaves value mode; topTextX and the look
// stay as they are.
void LCD_Comp::setTexts (int newNumber, int newCategory, int newSubType, const juce::String& name,
                         const juce::String& info, const juce::String& top, const juce::String& bottom)
{
    number = newNumber;
    numberText = numberTextOf (newNumber);
    category = newCategory;
    subType = newSubType;
    nameText = name;
    infoText = info;
    topText = top;
    bottomText = bottom;
    clearValue();
    repaint();
}

// Unlike the other content setters, this one keeps value mode, so a typed value survives a subtype
// change.
void LCD_Comp::setSubType (int t)
{
    subType = t;
    repaint();
}

// Leaves value mode like setNumber; the number and the name stay.
void LCD_Comp::setCategoryAndInfo (int newCategory, const juce::String& info)
{
    category = newCategory;
    infoText = info;
    clearValue();
    repaint();
}

// Does nothing when the position is unchanged; it moves only, keeping the size and the scale.
void LCD_Comp::setPosition (int x, int y)
{
    if (x == posX && y == posY)
        return;
    posX = x;
    posY = y;
    setTopLeftPosition (x, y);
}

// Offsets from the stored position without storing the result, so repeated calls with the same
// deltas land in the same place instead of adding up. The size is the natural size times the
// current scale: 216 x 48 at 1.5 gives 324 x 72.
void LCD_Comp::moveBy (int dx, int dy)
{
    setBounds (posX + dx, posY + dy, (int) ((float) naturalWidth * scale), (int) ((float) naturalHeight * scale));
}

// The bounds use the new scale before it is stored; sizes are truncated, so 216 x 48 at 0.75 gives
// 162 x 36.
void LCD_Comp::setPositionAndScale (int x, int y, float s)
{
    posX = x;
    posY = y;
    setBounds (x, y, (int) ((float) naturalWidth * s), (int) ((float) naturalHeight * s));
    scale = s;
    repaint();
}

// Index 0 is a dashed placeholder. Numbers outside 0..13 come back as their digits, so 14 gives
// "14".
juce::String LCD_Comp::categoryName (int category)
{
    static const char* const names[] = { "-----------", "PIANO", "E. PIANO", "CLAV", "ORGAN", "STRINGS", "PAD", "SYNTH",
                                         "BRASS / WIND", "ENSEMBLE", "HYBRID", "GUITAR / BASS", "DRUM / PERC", "MISC" };
    if (juce::isPositiveAndBelow (category, (int) std::size (names)))
        return names[category];
    return juce::String (category);
}

juce::String LCD_Comp::subTypeName (int category, int subType)
{
    struct Row { int category; const char* names[4]; };
    static const Row rows[] = {
        { 1, { "German", "Japanese", "Triple", "" } },
        { 2, { "77 Rhodes", "73 Rhodes", "Wurly", "" } },
        { 3, { "Clavier", "Harpsichord", "Celeste", "" } },
        { 4, { "B3", "Farsifa", "Vox", "Pipe" } },
        { 13, { "Acoustic", "Electric", "", "" } },
        { 14, { "Acoustic", "Electric", "", "" } },
    };
    // Only subtypes 1 to 4 are named, since subType - 1 must lie in 0..3.
    if (! juce::isPositiveAndBelow (subType - 1, 4))
        return {};
    // The first row with the category wins: category 4 with subtype 4 gives "Pipe". Category 1
    // with subtype 4 gives its empty slot, and a category without a row gives an empty name.
    for (const auto& row : rows)
        if (row.category == category)
            return row.names[subType - 1];
    return {};
}

int LCD_Comp::categoryIconIndex (int category, int subType) noexcept
{
    return CategoryCell::of (category, subType).index();
}

juce::String LCD_Comp::categoryLine() const
{
    const auto sub = subTypeName (category, subType);
    // Category 14 with subtype 1 gives "14: Acoustic", because 14 has no category name but does
    // have a subtype row.
    return sub.isEmpty() ? categoryName (category) : categoryName (category) + ": " + sub;
}

//==============================================================================
void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    // Zones use design coordinates times the scale. Below y 32 is the lower zone; above it, x
    // beyond 62 is right and anything else is left. At scale 2 a press at (100, 40) is left, since
    // 40 is not beyond 64 and 100 is not beyond 124.
    repaint();
    if (e.position.y > 32.0f * scale)
        mouseState = pressedLower;
    else
        mouseState = e.position.x > 62.0f * scale ? pressedRight : pressedLeft;
    sendChangeMessage();
}

void LCD_Comp::mouseUp (const juce::MouseEvent&)
{
    // Listeners see released after every press.
    mouseState = released;
    sendChangeMessage();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    // Look numbers outside -1..2 paint nothing at all.
    if (lookType == smallFrame)
        paintSmallFrame (g);
    else if (lookType >= categoryPicture && lookType <= plainPictureTransparent)
        paintPicture (g);
}

// Draws on white, then the frame picture scaled to 216 x 48 times the scale, then each text at its
// design position times the scale through the lambda. The number line is bold while in value mode.
void LCD_Comp::paintSmallFrame (juce::Graphics& g)
{
    const float s = scale;
    const auto text = [&g, s] (const juce::String& t, juce::Colour colour, const juce::Font& font, float x, float y,
                               float w, float h, juce::Justification justification)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (t, juce::Rectangle<float> (x * s, y * s, w * s, h * s), justification, true);
    };

    g.fillAll (juce::Colour (0xFFFFFFFF));
    g.drawImage (picture, juce::Rectangle<float> (0.0f, 0.0f, 216.0f * s, 48.0f * s));

    const juce::Colour light (0xFFE0E0E0);
    const auto small = lookFont ("Arial", 12.0f * s);
    text (numberLine(), light, lookFont ("Arial", 14.0f * s, valueMode ? juce::Font::bold : juce::Font::plain),
          10, 3, 130, 14, juce::Justification::left);
    text (infoText, light, small, 62, 3, 108, 13, juce::Justification::left);
    // The top text starts at topTextX, which owners move; it defaults to 180.
    text (topText, light, small, (float) topTextX, 2, 130, 14, juce::Justification::left);
    text (bottomText, light, small, 0, 30, 200, 14, juce::Justification::right);
    text (nameText, juce::Colour (0xFFEEEEEE), lookFont (fontName, "Bold", 17.0f * s), 10, 32, 200, 12,
          juce::Justification::left);

    // The dark bottom and right edges follow the scaled natural size, which at scale 1 puts them
    // at y 48 and x 216.
    const float w = (float) naturalWidth * s, h = (float) naturalHeight * s;
    g.setColour (juce::Colour (0xFF1D1D1D));
    g.drawLine (0.0f, h, w, h);
    g.drawLine (w, 0.0f, w, h);
}

void LCD_Comp::paintBand (juce::Graphics& g) const
{
    const float s = scale;
    const auto ox = (float) displayOffsetX;
    // The band starts 5 pixels above display y 32 scaled and is truncated to a whole pixel. Its
    // outline is drawn one pixel beyond it at the top and at the bottom.
    const auto y0 = (float) (int) ((float) displayOffsetY + 32.0f * s - 5.0f);
    g.setColour (juce::Colour (0xE51F1C26));
    g.fillRect (juce::Rectangle<float> (ox, y0, 212.0f * s, 24.0f * s));
    g.setColour (juce::Colour (0x991F1C26));
    g.drawRect (juce::Rectangle<float> (ox, y0 - 1.0f, 212.0f * s, 24.0f * s + 2.0f), 1.0f);
}

void LCD_Comp::paintPicture (juce::Graphics& g)
{
    const float s = scale;
    const auto ox = (float) displayOffsetX, oy = (float) displayOffsetY;
    const juce::Rectangle<float> display (ox, oy, 212.0f * s, 104.0f * s);
    const auto text = [&g] (const juce::String& t, juce::Colour colour, const juce::Font& font,
                            juce::Rectangle<float> area, juce::Justification justification)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (t, area, justification, true);
    };

    // Only the transparent look leaves the owner's background showing.
    if (lookType != plainPictureTransparent)
        g.fillAll (juce::Colour (0xFF000000));

    // The category look draws the cell for the current category and subtype. The plain looks
    // always take the strip's region at y 104, a 212 x 104 area, stretched over the display.
    if (lookType == categoryPicture)
        CategoryCell::of (category, subType).draw (g, picture, LookGrid::displayCellWidth, LookGrid::displayCellHeight, display);
    else if (picture.isValid())
        g.drawImage (picture.getClippedImage ({ 0, 104, 212, 104 }), display, juce::RectanglePlacement::stretchToFit);

    paintBand (g);

    const juce::Colour amber (0xFFD0A304);
    const auto small = lookFont ("Arial", 12.0f * s);
    // Only the category look shows the category line and the top and bottom texts; the plain looks
    // show just the name and the number line.
    if (lookType == categoryPicture)
    {
        text (categoryLine(), amber, small, { (ox + 4) * s, (oy + 104) * s, 108 * s, 13 * s }, juce::Justification::left);
        text (topText, amber, small, { (ox + 4) * s, (oy - 14) * s, 130 * s, 14 * s }, juce::Justification::left);
        text (bottomText, amber, small, { ox * s, (oy + 104) * s, 204 * s, 14 * s }, juce::Justification::right);
    }

    const auto big = lookFont (fontName, "Bold", 17.0f * s);
    // The transparent look scales only the 40-pixel offset. At scale 2 with ox 0 it gives nameX
    // 90, while the other looks give (0 + 50) x 2 = 100.
    const float nameX = lookType == plainPictureTransparent ? ox + 10.0f + 40.0f * s : (ox + 50.0f) * s;
    text (nameText, juce::Colour (0xFFEEEEEE), big, { nameX, (oy + 32) * s, 200 * s, 12 * s }, juce::Justification::left);
    // The number line is drawn last, at x 4 on the same row as the name, in the same bold font.
    text (numberLine(), juce::Colour (0xFFE0E0E0), big, { (ox + 4) * s, (oy + 32) * s, 130 * s, 12 * s },
          juce::Justification::left);
}
