#pragma once
#include "core/JuceIncludes.h"

// One key zone of a multi as a bright window on a small keyboard picture; dragging moves the
// whole zone up or down. The owner reads the zone after each change message and sets it back
// with setZone when its own key controls change.
class ZoneKeyClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();

    void setZone (int low, int high);
    // Scale and bounds (206, y, 341 x scale, 14 x scale); the second argument is not used.
    void placeRow (float scale, int, int y);

    // Where note n starts on the strip: 35 pixels an octave at scale 1.
    static int xFromNote341 (int note) noexcept;

    int getZoneLow() const noexcept { return zoneLow; }
    int getZoneHigh() const noexcept { return zoneHigh; }
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int stripWidth = 341;
    // Set by the owner: a press only sends a change message and starts no drag.
    bool pressNotifies = false;
    int noteCount = 127;

private:
    bool dragging = false;
    int pressX = 0;
    float scale = 1.0f;
    int zoneLow = 0, zoneHigh = 0;
    int highAtPress = 0;
    juce::Image strip;

    JUCE_DECLARE_NON_COPYABLE (ZoneKeyClass)
};
