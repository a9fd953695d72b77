#pragma once
#include "widgets/ListGrid.h"
#include "widgets/TavBut.h"
#include <array>

class PageServices;

// The program browser: the program store's list, narrowed by ALL / FACTORY / USER or by a
// program category, a keypad for typing a program number, "-" and "+", and EXIT. It covers
// the program page when the page's display is pressed. It lays out and paints; its list
// and buttons report to the program page, which owns it and decides.
class ProgPanel : public juce::Component
{
public:
    explicit ProgPanel (PageServices& owner);
    ~ProgPanel() override;

    // Shows the panel over a page of this size and records the program page as current.
    void showAt (int width, int height);
    void layout();
    // Stores the list's filter and refills the list, lighting the button of that filter.
    void setListMode (int mode, int value);

    // The radio group of filter and category buttons: the pressed one lit, every other dark.
    void lightFilter (int index);
    void lightCategory (int index);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}

    static constexpr int numFilters = 3, numCategories = 15, numKeypadButtons = 14;
    // Filter button ids: FACTORY 0, USER 1, ALL 200; category buttons 100 + category.
    static constexpr int allId = 200, firstCategoryId = 100;

    PageServices& owner;
    bool shown = false;
    int xOffset = 0, yOffset = 0;
    TavGrid list;
    int listMode = 4, listValue = 0;
    // Filters in the order ALL, FACTORY, USER; categories 0 to 14; keypad "1" to "9",
    // "Clear", "0", "Enter", "-", "+".
    std::array<std::unique_ptr<TavBut>, numFilters> filterButtons;
    std::array<std::unique_ptr<TavBut>, numCategories> categoryButtons;
    std::array<std::unique_ptr<TavBut>, numKeypadButtons> keypadButtons;
    std::unique_ptr<TavBut> exitButton;
    int litFilter = 0;      // ALL: the list starts with every present program
    int litCategory = -1;   // none

private:
    void setLit (TavBut* button, bool on);

    const juce::Rectangle<int> listPlace { 0, 0, 274, 510 };

    JUCE_DECLARE_NON_COPYABLE (ProgPanel)
};
