// The pages reached from the tab bar: the controls page, and the program browser opened
// from the program page's display.
#include "support/WidgetDriver.h"
#include "tour/Tour.h"

namespace
{
void controlsPage (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::controlsTab);
}

void programBrowser (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::programTab);
    auto* page = stop.window().getProgramPage();
    if (page == nullptr)
        return;
    WidgetDriver::press (page->getDisplay(), 100.0f, 10.0f);
    page->getDisplay().dispatchPendingMessages();
    stop.pump (5);
}

TourRegistration controls ("controls-page", 25, controlsPage);
TourRegistration browser ("program-browser", 35, programBrowser);
} // namespace
