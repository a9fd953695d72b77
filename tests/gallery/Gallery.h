#pragma once
#include "core/JuceIncludes.h"
#include <functional>
#include <memory>
#include <vector>

// The widget gallery: every widget in each of its states on one sheet, painted headless into
// a PNG. A group of widgets adds itself with a registration in its own file:
//
//   static void buttons (GallerySheet& sheet) { sheet.add (std::make_unique<TavBut> (...), "caption"); ... }
//   static GalleryRegistration reg ("Push buttons", 10, buttons);
//
// Groups are laid out in the order of their numbers, each in a framed panel of its own.
class GallerySheet
{
public:
    // Starts a new row inside the current group.
    void newRow();

    // A component painted as it stands, children included, over what 'under' paints (an
    // owner's drop shadow, say); the sheet keeps it alive until the sheet is painted.
    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, const juce::String& caption,
                        std::function<void (juce::Graphics&)> under = {})
    {
        auto& c = *component;
        auto* raw = component.get();
        addItem (c.getRight(), c.getBottom(), caption, [raw, under] (juce::Graphics& g)
        {
            if (under)
                under (g);
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (raw->getPosition());
            g.reduceClipRegion (raw->getLocalBounds());
            raw->paintEntireComponent (g, false);
        });
        keep.push_back (std::shared_ptr<juce::Component> (std::move (component)));
        return c;
    }

    // Anything else: a painting of w x h.
    void addPainting (int w, int h, const juce::String& caption, std::function<void (juce::Graphics&)> paint)
    {
        addItem (w, h, caption, std::move (paint));
    }

    // Used by the gallery program.
    void beginGroup (const juce::String& title);
    juce::Image render (int width);

private:
    struct Item
    {
        int w, h;
        juce::String caption;
        std::function<void (juce::Graphics&)> paint;
        bool rowBreak;
    };
    struct Group
    {
        juce::String title;
        std::vector<Item> items;
    };

    void addItem (int w, int h, const juce::String& caption, std::function<void (juce::Graphics&)> paint);

    std::vector<Group> groups;
    bool pendingBreak = false;
    std::vector<std::shared_ptr<juce::Component>> keep;
};

struct GalleryRegistration
{
    GalleryRegistration (const char* title, int order, void (*fill) (GallerySheet&));
};
