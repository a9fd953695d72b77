/*
 * Turns a range of parameter values into pop-up menu items whose ids carry the value, builds a
 * juce::PopupMenu from those items, and supplies the colours the pop-up is drawn with. The items
 * are built first and then handed to buildValueMenu.
 */
#include "model/ValueMenu.h"

std::vector<ValueMenuItem> buildValueMenuItems (ValueTextCode code, int first, int last, const ObjectNameSource* names)
{
    std::vector<ValueMenuItem> items;
    if (first > last)
        return items;

    // 64-bit so that ranges reaching the ends of int neither overflow nor loop forever.
    const auto end = juce::jmin ((juce::int64) last, (juce::int64) first + kMaxValueMenuItems - 1);
    // Reserves at most kMaxValueMenuItems slots; e.g. first 0 and last 127 reserve 128, and the
    // ids run 1000 to 1127.
    items.reserve ((size_t) (end - first + 1));
    for (auto v = (juce::int64) first; v <= end; ++v)
    {
        const auto id = v + kValueMenuIdOffset;
        // Value -1000 would give id 0, which reads as a dismissal, and values within 1000 of the
        // int maximum would give an id that does not fit in int.
        if (id == 0 || id > std::numeric_limits<int>::max())
            continue;
        auto text = valueText (code, (int) v, names);
        if (text == "*/*")
            continue;
        items.push_back ({ (int) id, std::move (text) });
    }
    return items;
}

juce::PopupMenu buildValueMenu (const std::vector<ValueMenuItem>& items)
{
    juce::PopupMenu menu;
    for (const auto& item : items)
        menu.addItem (item.itemId, item.text, true, false);
    return menu;
}

std::unique_ptr<juce::LookAndFeel_V2> createPopupLookAndFeel()
{
    auto look = std::make_unique<juce::LookAndFeel_V2>();
    look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return look;
}
