#pragma once
#include "model/ValueTexts.h"
#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

// One entry of a value menu: the item id is the value + 1000, so that a dismissed menu
// (id 0) reads as -1000.
struct ValueMenuItem
{
    int itemId = 0;
    juce::String text;
};

constexpr int kValueMenuIdOffset = 1000;
constexpr int kValueMenuDismissed = -1000;

// No parameter range offers more values than this; a wider range is cut here rather than
// building a menu nobody can use.
constexpr int kMaxValueMenuItems = 16384;

// The items offering the texts of the values first to last. A value whose text is "*/*"
// is kept out; so is the value -1000, whose id would be the dismissal id 0.
std::vector<ValueMenuItem> buildValueMenuItems (ValueTextCode code, int first, int last, const ObjectNameSource* names);

// The pop-up menu of those items, every item enabled and none ticked.
juce::PopupMenu buildValueMenu (const std::vector<ValueMenuItem>& items);

// The pop-up look: black background, white texts, grey highlight. The caller owns it.
std::unique_ptr<juce::LookAndFeel_V2> createPopupLookAndFeel();

// The value a menu answer stands for: the chosen item's value, -1000 for a dismissal (id 0).
constexpr int valueOfMenuAnswer (int itemId) noexcept { return itemId - kValueMenuIdOffset; }
