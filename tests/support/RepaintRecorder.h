#pragma once
#include "core/JuceIncludes.h"
#include <vector>

// Records what a component and its visible children ask to repaint, without a window: a
// cached image set on the component receives every area invalidated inside it, in its own
// coordinates. Detach before painting the component (the cached image would paint instead).
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // The component owns the recorder until detach() or its destruction.
    static RepaintRecorder& attach (juce::Component& c)
    {
        auto* recorder = new RepaintRecorder (c);
        c.setCachedComponentImage (recorder);
        recorder->clear();   // setting it repaints the whole component once
        return *recorder;
    }

    void detach() { component.setCachedComponentImage (nullptr); }

    void clear() { areas.clear(); }
    // The total invalidated area in pixels (overlaps counted twice).
    int totalPixels() const
    {
        int sum = 0;
        for (auto& r : areas)
            sum += r.getWidth() * r.getHeight();
        return sum;
    }
    juce::Rectangle<int> unionOfAreas() const
    {
        juce::Rectangle<int> u;
        for (auto& r : areas)
            u = u.isEmpty() ? r : u.getUnion (r);
        return u;
    }

    std::vector<juce::Rectangle<int>> areas;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

private:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}
    juce::Component& component;
};
