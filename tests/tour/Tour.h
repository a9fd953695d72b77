#pragma once
#include "support/EditorFixture.h"

// The window tour: the real editor, made through createEditor() of a processor on the editor
// fixture, brought into one state after another and painted headless, one PNG per state.
// A page adds its own states with a registration in its own file:
//
//   static void programMode (TourStop& stop) { stop.openLaterEditor(); stop.pressTab (AppBar::programTab); }
//   static TourRegistration reg ("program-mode", 30, programMode);
//
// States run in the order of their numbers, each on a fresh processor and data folder.
class TourStop : public EditorFixture
{
public:
    using EditorFixture::EditorFixture;

    // A press on a tab of the bar, delivered as the host's message loop would.
    void pressTab (int position);
    // Waits until the footer shows the instrument on-line.
    bool waitUntilOnline();

    // Extra pictures of this state: an area of the window, enlarged.
    struct Detail
    {
        juce::String suffix;
        juce::Rectangle<int> area;
        float scale = 2.0f;
    };
    std::vector<Detail> details;

    // What the state paints, when it is not the editor (a window of its own, say).
    std::function<juce::Image()> picture;
};

struct TourRegistration
{
    TourRegistration (const char* name, int order, void (*run) (TourStop&));
};
