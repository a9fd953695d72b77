#pragma once
#include "core/JuceIncludes.h"
#include "core/UiCodes.h"

// What the selector panels decide, apart from drawing: where their work area lies, which
// list filter a filter button stands for, and the FX-chain selector's header line.
namespace selectorrules
{
// The x offset of a work area centred in a panel of this width: integer division truncating
// toward zero, so a panel one pixel narrower than the area still has offset 0.
constexpr int workAreaOffset (int panelWidth, int workWidth) noexcept
{
    return (panelWidth - workWidth) / 2;
}

struct ListFilter
{
    int mode = SelectorListMode::everyPresent;
    int value = 0;

    constexpr bool operator== (const ListFilter& o) const noexcept { return mode == o.mode && value == o.value; }
};

// Filter button ids: below 100 the factory or user numbers (0 factory), 100 to 199 one
// category (id - 100), 200 every present object.
constexpr int allButtonId = 200;
constexpr int firstCategoryButtonId = 100;

constexpr ListFilter filterForButton (int buttonId) noexcept
{
    if (buttonId < firstCategoryButtonId)
        return { SelectorListMode::factoryOrUser, buttonId };
    if (buttonId < allButtonId)
        return { SelectorListMode::byCategory, buttonId - firstCategoryButtonId };
    return { SelectorListMode::everyPresent, 0 };
}

// "Ch. 1   AUX 1": the channel (0-15) shown from 1 and the slot's name; empty for a slot type
// that is no FX slot.
inline juce::String fxSlotHeader (int channel, int slotType)
{
    const char* slot = nullptr;
    switch (slotType)
    {
        case SelectorListType::fxInsert: slot = "   Insert"; break;
        case SelectorListType::fxAux1:   slot = "   AUX 1"; break;
        case SelectorListType::fxAux2:   slot = "   AUX 2"; break;
        default:                         return {};
    }
    return "Ch. " + juce::String (channel + 1) + slot;
}

constexpr bool isFxSlotType (int slotType) noexcept
{
    return slotType == SelectorListType::fxInsert || slotType == SelectorListType::fxAux1
        || slotType == SelectorListType::fxAux2;
}
} // namespace selectorrules
