/*
 * Builds the program browser from fixed tables of filter, keypad and category buttons around a
 * program list. The constructor makes every button once with the flat style. layout shifts the
 * list and the buttons' x positions by the panel offsets, and showAt resets those offsets to zero.
 * setListMode refills the list, then lights the filter or category button that matches it, or
 * none. paint draws the button shadows and the BANK and CATEGORY captions.
 */
#include "editor/ProgramBrowser.h"
#include "core/PageServices.h"
#include "look/LookResources.h"
#include "model/ObjectBankStore.h"

namespace
{
constexpr int flatStyle = 12;
constexpr int buttonBody = 30;

struct ButtonSpec
{
    const char* caption;
    int id, x, y;
    float font;
};

// ALL, FACTORY, USER.
constexpr ButtonSpec filterSpecs[ProgPanel::numFilters] = {
    { "ALL", ProgPanel::allId, 380, 220, 11.0f },
    { "FACTORY", 0, 380, 268, 11.0f },
    { "USER", 1, 380, 316, 11.0f },
};

// Digits carry their own value as the id; Clear, Enter, "-" and "+" carry 99, 100, 200 and 201.
constexpr ButtonSpec keypadSpecs[ProgPanel::numKeypadButtons] = {
    { "1", 1, 779, 17, 12.0f }, { "2", 2, 835, 17, 12.0f }, { "3", 3, 891, 17, 12.0f },
    { "4", 4, 779, 53, 12.0f }, { "5", 5, 835, 53, 12.0f }, { "6", 6, 891, 53, 12.0f },
    { "7", 7, 779, 89, 12.0f }, { "8", 8, 835, 89, 12.0f }, { "9", 9, 891, 89, 12.0f },
    { "Clear", 99, 779, 125, 12.0f }, { "0", 0, 835, 125, 12.0f }, { "Enter", 100, 891, 125, 12.0f },
    { "-", 200, 653, 125, 15.0f }, { "+", 201, 709, 125, 15.0f },
};

// Categories 1 to 12 in three rows of four, MISC under them; FM and the empty category
// lie outside the panel.
juce::Point<int> categoryPlace (int n)
{
    // n = 6 gives (490 + 102 × 1, 218 + 48 × 1) = (592, 266): second row, second column. MISC at
    // 13 sits under that column.
    if (n >= 1 && n <= 12)
        return { 490 + 102 * ((n - 1) % 4), 218 + 48 * ((n - 1) / 4) };
    if (n == 13)
        return { 592, 362 };
    if (n == 14)
        return { -490, 362 };
    // Category 0 and any n not handled above land at x = -1000, outside the panel.
    return { -1000, 208 };
}

std::unique_ptr<TavBut> makeButton (const juce::String& caption, int id, float font, int x, int y, int w, int h)
{
    auto b = std::make_unique<TavBut> (caption, id, flatStyle, false, font, buttonBody);
    b->setButtonBounds (x, y, w, h);
    return b;
}
} // namespace

ProgPanel::ProgPanel (PageServices& ownerToUse)
    : owner (ownerToUse),
      list (ownerToUse.storeOfType (otProgram))
{
    setOpaque (true);

    list.setListType (SelectorListType::programs, 0);
    list.setColumnWidths ({ 50, 180 });
    list.setDefaults();
    list.setDefaultColours();
    list.placeColumn (listPlace.getX(), listPlace.getY(), listPlace.getWidth(), listPlace.getHeight());
    addAndMakeVisible (list);

    exitButton = makeButton ("EXIT", 0, 12.0f, 838, 518, 60, 36);
    addAndMakeVisible (*exitButton);

    for (int i = 0; i < numKeypadButtons; ++i)
    {
        const auto& s = keypadSpecs[i];
        keypadButtons[(size_t) i] = makeButton (s.caption, s.id, s.font, s.x, s.y, 44, 34);
        addAndMakeVisible (*keypadButtons[(size_t) i]);
    }
    for (int i = 0; i < numFilters; ++i)
    {
        const auto& s = filterSpecs[i];
        filterButtons[(size_t) i] = makeButton (s.caption, s.id, s.font, s.x, s.y, 74, 34);
        addAndMakeVisible (*filterButtons[(size_t) i]);
    }
    for (int n = 0; n < numCategories; ++n)
    {
        const auto at = categoryPlace (n);
        // Category buttons take ids 100 + n; category 0 gets a placeholder caption and stays
        // hidden.
        categoryButtons[(size_t) n] = makeButton (n == 0 ? juce::String ("- - - - -") : programCategoryName (n),
                                                  firstCategoryId + n, 11.0f, at.x, at.y, 86, 34);
        addChildComponent (*categoryButtons[(size_t) n]);
        categoryButtons[(size_t) n]->setVisible (n != 0);
    }
    // ALL starts lit, matching the initial value of litFilter.
    filterButtons[(size_t) litFilter]->setToggleState (true);
}

ProgPanel::~ProgPanel() = default;

void ProgPanel::showAt (int width, int height)
{
    shown = true;
    toFront (false);
    owner.recordPageCode (pageProgram);
    // With the offsets zeroed, layout places everything at its home.
    xOffset = yOffset = 0;
    layout();
    setVisible (true);
    setBounds (0, 0, width, height);
    repaint();
}

void ProgPanel::layout()
{
    // The list sits 30 to the right of and 26 below its place, plus the offsets.
    list.setBounds (listPlace.getX() + xOffset + 30, listPlace.getY() + yOffset + 26, listPlace.getWidth(), listPlace.getHeight());
    const auto placeAll = [this] (auto& buttons, const auto& at)
    {
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const auto p = at ((int) i);
            // Only x takes the offset; y stays at home and each button keeps its current size.
            buttons[i]->setButtonBounds (p.x + xOffset, p.y, buttons[i]->getWidth(), buttons[i]->getHeight());
        }
    };
    placeAll (filterButtons, [] (int i) { return juce::Point<int> (filterSpecs[i].x, filterSpecs[i].y); });
    placeAll (keypadButtons, [] (int i) { return juce::Point<int> (keypadSpecs[i].x, keypadSpecs[i].y); });
    placeAll (categoryButtons, [] (int i) { return categoryPlace (i); });
    exitButton->setButtonBounds (838 + xOffset, 518, exitButton->getWidth(), exitButton->getHeight());
}

void ProgPanel::resized()
{
    // The list keeps its own size whatever the panel's.
    list.setSize (listPlace.getWidth(), listPlace.getHeight());
}

void ProgPanel::setLit (TavBut* button, bool on)
{
    if (button != nullptr)
        button->setToggleState (on);
}

void ProgPanel::lightFilter (int index)
{
    // An index outside 0 to 2, such as -1, darkens every filter and records none as lit.
    for (int i = 0; i < numFilters; ++i)
        setLit (filterButtons[(size_t) i].get(), i == index);
    for (auto& b : categoryButtons)
        setLit (b.get(), false);
    litFilter = juce::isPositiveAndBelow (index, numFilters) ? index : -1;
    litCategory = -1;
}

void ProgPanel::lightCategory (int index)
{
    for (auto& b : filterButtons)
        setLit (b.get(), false);
    for (int i = 0; i < numCategories; ++i)
        setLit (categoryButtons[(size_t) i].get(), i == index);
    litFilter = -1;
    litCategory = juce::isPositiveAndBelow (index, numCategories) ? index : -1;
}

void ProgPanel::setListMode (int mode, int value)
{
    // Programs never take the FX lists' category mode.
    const int type = list.getListType();
    if (mode == SelectorListMode::byCategory && (type == SelectorListType::fxInsert || type == SelectorListType::fxAux1 || type == SelectorListType::fxAux2))
        mode = SelectorListMode::byFxCategory;
    listMode = mode;
    listValue = value;
    // The converted mode is both stored and filled. Afterwards, factoryOrUser with value 0 lights
    // FACTORY (index 1), value 1 lights USER (index 2), and any mode no button names lights
    // nothing.
    list.fillFromModel (mode, value);

    // The lit button always names what the list holds.
    if (mode == SelectorListMode::everyPresent)
        lightFilter (0);
    else if (mode == SelectorListMode::factoryOrUser && (value == 0 || value == 1))
        lightFilter (value == 0 ? 1 : 2);
    else if (mode == SelectorListMode::byCategory)
        lightCategory (value);
    else
        lightFilter (-1);
}

void ProgPanel::paint (juce::Graphics& g)
{
    if (! shown)
        return;
    g.fillAll (juce::Colour (0xFF131313));
    for (auto& b : keypadButtons)
        b->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
    for (auto& b : filterButtons)
        b->paintShadow (g, xOffset, 0, 2.0f, 3.0f);

    auto& look = owner.look();
    // Index 2 is USER and index 0 is ALL; BANK goes 20 above ALL, starting 12 left of USER.
    const auto& user = *filterButtons[2];
    const auto& all = *filterButtons[0];
    look.drawCaptionText (g, user.getX() - 12, all.getY() - 20, 98, "BANK");
    // CATEGORY is placed from category 1, the top-left visible button, over a 416-wide span.
    const auto& first = *categoryButtons[1];
    look.drawCaptionText (g, first.getX() - 12, first.getY() - 20, 416, "CATEGORY");
}
