#pragma once
#include "widgets/ControlEvent.h"

// A mixer tile: a program tile (58 x 70) with a top line, the program's name on two lines
// and the icon of its category, or a label tile (58 x 18) with one centred text. Releasing
// the mouse on it appends a kind-12 event carrying the slot number and sends a change
// message; the owner drains the list.
class NameSlot : public juce::Component, public ControlEventBroadcaster
{
public:
    enum Kind { programTile = 0, labelTile = 1 };

    NameSlot (int kind, int slotNumber);

    // The program name: splits it into the two lines; no repaint.
    void setName (const juce::String& name) override;
    void setProgram (const juce::String& topText, const juce::String& name, int category, int subType);
    void setLabel (const juce::String& text);

    // The icon cell of a category and sub-type, column x 128 + row.
    static int categoryIconIndex (int category, int subType) noexcept;
    // The tile's icon at (5, 42), 50 x 25; nothing for a cell outside the strip.
    void drawCategoryIcon (juce::Graphics& g) const;

    // The event a release posts.
    ControlEvent releaseEvent() const noexcept;

    const juce::String& getNameLine1() const noexcept { return nameLine1; }
    const juce::String& getNameLine2() const noexcept { return nameLine2; }
    const juce::String& getTopText() const noexcept { return topText; }
    const juce::String& getLabelText() const noexcept { return labelText; }
    int getCategory() const noexcept { return category; }
    int getSubType() const noexcept { return subType; }
    int getSlotNumber() const noexcept { return slotNumber; }
    int getKind() const noexcept { return kind; }
    bool isPressed() const noexcept { return pressed; }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Colour topTextColour { 0xFFFFFFFF };
    juce::Colour nameColour { 0xFFD3ECF0 };
    juce::Colour labelColour { 0xFFD3ECF0 };

private:
    const int slotNumber;
    juce::String labelText { "Piano" };
    juce::String topText { "BS1:0001" };
    int category = 0, subType = 0;
    const int kind;
    bool pressed = false;
    juce::String nameLine1, nameLine2;
    juce::Image labelBackground, programBackground, iconStrip;

    JUCE_DECLARE_NON_COPYABLE (NameSlot)
};
