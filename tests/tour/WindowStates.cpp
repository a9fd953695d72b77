// The main window's own states: first opening, the mixer, both playing modes, the keyboard
// strip, the footer on-line and the largest window.
#include "tour/Tour.h"

namespace
{
void firstOpening (TourStop& stop)
{
    stop.openEditor();
    stop.pump (20);
}

void mixerPage (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
}

void programMode (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::programTab);
    const auto bounds = stop.editor().getLocalBounds();
    stop.details.push_back ({ "footer", bounds.withTop (bounds.getBottom() - 40), 2.0f });
}

void multiMode (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::multiTab);
}

void keyboardStrip (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::keysTab);
}

void footerOnline (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    const auto bounds = stop.editor().getLocalBounds();
    stop.details.push_back ({ "footer", bounds.withTop (bounds.getBottom() - 40), 2.0f });
    stop.details.push_back ({ "top-band", bounds.withHeight (64), 1.5f });
}

// The largest window the shell allows: the pages and the footer follow its size.
void largestWindow (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.editor().setSize (1233, 1092);
    stop.pressTab (AppBar::keysTab);
}

TourRegistration first ("first-opening", 10, firstOpening);
TourRegistration mixer ("mixer", 20, mixerPage);
TourRegistration program ("program-mode", 30, programMode);
TourRegistration multi ("multi-mode", 40, multiMode);
TourRegistration keys ("keyboard-strip", 50, keyboardStrip);
TourRegistration online ("footer-online", 60, footerOnline);
TourRegistration largest ("largest-window", 70, largestWindow);
} // namespace
