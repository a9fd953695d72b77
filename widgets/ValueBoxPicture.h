#pragma once
#include "core/JuceIncludes.h"

// The box behind a value text: a body picture with its end cap at the right edge and an inset
// stretched over the whole box. Boxes are repainted at one size all the time, so the three
// stretched pictures are composed once per size (and per set of pictures) and then drawn as
// a plain copy.
class ValueBoxPicture
{
public:
    // The box over (x, y, w, h), its end cap endWidth wide; nothing for an empty size.
    void draw (juce::Graphics& g, const juce::Image& body, const juce::Image& end, const juce::Image& inset,
               int x, int y, int w, int h, int endWidth);

private:
    juce::Image body, end, inset, composed;
    int composedEnd = 0;
};
