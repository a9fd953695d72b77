#pragma once
#include "core/JuceIncludes.h"

// The display in the style of the instrument's screen: the current object's number (or a
// value being typed), its name, short texts and, for programs, the picture of its category.
// Pages push what it shows; a press or release sends a change message and the listeners
// read mouseState.
//
// Looks, fixed at construction: small frame (216 x 48), category picture, plain picture on
// black, plain picture on the owner's background.
class LCD_Comp : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum Look { smallFrame = -1, categoryPicture = 0, plainPicture = 1, plainPictureTransparent = 2 };
    enum MouseState { pressedLeft = 501, pressedLower = 502, pressedRight = 503, released = 506 };

    LCD_Comp (int lookType, int width, int height);

    void setNumber (int n);
    void setName (const juce::String& name) override;
    void setValue (int v);
    void setTexts (int number, int category, int subType, const juce::String& name, const juce::String& info,
                   const juce::String& top, const juce::String& bottom);
    void setSubType (int t);
    void setCategoryAndInfo (int category, const juce::String& info);

    void setPosition (int x, int y);
    void moveBy (int dx, int dy);
    void setPositionAndScale (int x, int y, float s);

    // The display's own vocabulary: it differs from the program store's names.
    static juce::String categoryName (int category);
    static juce::String subTypeName (int category, int subType);
    // The picture cell, 128 x column + row of the picture strip.
    static int categoryIconIndex (int category, int subType) noexcept;

    // What the number line shows: the value being typed, or the number (empty below 1).
    const juce::String& numberLine() const noexcept { return valueMode ? valueText : numberText; }
    // The category line of the picture look: "PIANO: Japanese", "14: Acoustic", "PAD".
    juce::String categoryLine() const;

    bool isValueMode() const noexcept { return valueMode; }
    int getNumber() const noexcept { return number; }
    int getValue() const noexcept { return value; }
    int getCategory() const noexcept { return category; }
    int getSubType() const noexcept { return subType; }
    int getLookType() const noexcept { return lookType; }
    float getScale() const noexcept { return scale; }
    int getNaturalWidth() const noexcept { return naturalWidth; }
    int getNaturalHeight() const noexcept { return naturalHeight; }
    const juce::String& getNameText() const noexcept { return nameText; }
    const juce::String& getInfoText() const noexcept { return infoText; }
    const juce::String& getTopText() const noexcept { return topText; }
    const juce::String& getBottomText() const noexcept { return bottomText; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Owners move the top text of the small frame and read the last press or release.
    int topTextX = 180;
    int mouseState = 0;

private:
    void paintSmallFrame (juce::Graphics& g);
    void paintPicture (juce::Graphics& g);
    void paintBand (juce::Graphics& g) const;
    void clearValue() noexcept { valueMode = false; value = 0; }

    bool valueMode = false;
    juce::String valueText;
    float scale = 1.0f;
    int posX = 0, posY = 0;
    int number = 0, value = 0, category = 0, subType = 0;
    const int lookType;
    int naturalWidth, naturalHeight;
    juce::String nameText, numberText, infoText, topText, bottomText;
    juce::Image picture;
    int displayOffsetX = 0, displayOffsetY = 0;
    const juce::String fontName { "Arial" };

    JUCE_DECLARE_NON_COPYABLE (LCD_Comp)
};
