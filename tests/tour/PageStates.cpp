// The pages reached from the tab bar and the menu button: the controls page, the program page
// with an organ program and with a control's name on its name line, the program browser
// opened from the display, the receive panel idle and mid-run, and the library window's pages.
#include "library/LibraryWindow.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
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

PrgSelClass* programPage (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::programTab);
    return stop.window().getProgramPage();
}

void organProgram (TourStop& stop)
{
    auto* page = programPage (stop);
    const auto* store = stop.services().storeOfType (otProgram);
    if (page == nullptr || store == nullptr)
        return;
    for (int n : store->listRecordNumbers (4, 0))
        if (store->getRecordByte (n, 157) == 'x')   // the organ layout
        {
            stop.window().sendProgramSelection (0, n, true);
            stop.pumpUntil ([page, n] { return page->getShownProgram() == n; });
            break;
        }
}

void hoveredControl (TourStop& stop)
{
    auto* page = programPage (stop);
    if (page == nullptr)
        return;
    for (int i = ProgramPageLayout::stripControls; i < page->getControlsInUse(); ++i)
        if (page->getControl (i).getStyle() == TavCont::knob)
        {
            WidgetDriver::enter (page->getControl (i));
            break;
        }
    stop.pump();
}

void programBrowser (TourStop& stop)
{
    auto* page = programPage (stop);
    if (page == nullptr)
        return;
    WidgetDriver::press (page->getDisplay(), 100.0f, 10.0f);
    page->getDisplay().dispatchPendingMessages();
    stop.pump();
}

void receivePanel (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.window().showTransferDialog (true, ProgBarMode::receive);
    stop.pump();
}

// A read of programs 4096-4200 that waits at 4103, whose answer never comes: the progress
// bar part-way and the status line on that number.
void receivePanelMidRun (TourStop& stop)
{
    receivePanel (stop);
    const char* names[] = { "Grand Piano 1", "Warm Strings", "Brass Section", "Soft Pad", "Bass Pluck", "Organ Bars", "Bell Tree" };
    for (int i = 0; i < 7; ++i)
    {
        juce::MemoryBlock object (3000);
        object.fillWith (0x11);
        object.copyFrom (names[i], 0, (size_t) strlen (names[i]));
        stop.instrument->setObject (otProgram, 4096 + i, object);
    }
    stop.instrument->setFault (4103, SimInstrument::Fault::silent);

    auto* panel = stop.window().getTransferPanel();
    if (panel == nullptr || panel->getKindButton (otProgram) == nullptr)
        return;
    panel->getKindButton (otProgram)->notifyListeners();
    stop.pump();
    auto* dialog = panel->getDialog();
    if (dialog == nullptr)
        return;
    dialog->getFromField().setText ("4096");
    dialog->getToField().setText ("4200");
    dialog->getStartButton().notifyListeners();
    stop.pumpUntil ([dialog] { return dialog->getStatus().contains ("4102"); });
}

// The library window is a window of its own: its content is painted as the window shows it.
void libraryState (TourStop& stop, const std::function<void (Lib_Manager_Comp&)>& bringInto)
{
    auto content = std::make_shared<Lib_Manager_Comp> (stop.services());
    content->setSize (900, 620);
    bringInto (*content);
    stop.picture = [content]
    {
        juce::Image image (juce::Image::RGB, content->getWidth(), content->getHeight(), true);
        juce::Graphics g (image);
        content->paintEntireComponent (g, false);
        return image;
    };
}

void selectRow (ArrangementListView& list, int row)
{
    list.selectRow (row);
    list.dispatchPendingMessages();
}

void libraryBankPage (TourStop& stop)
{
    libraryState (stop, [] (Lib_Manager_Comp& c) { selectRow (c.getBankPage()->getList(), 2); });
}

void libraryNameDialog (TourStop& stop)
{
    libraryState (stop, [] (Lib_Manager_Comp& c)
    {
        selectRow (c.getBankPage()->getList(), 1);
        c.bankButton (0).triggerClick();
    });
}

void libraryPage (TourStop& stop)
{
    libraryState (stop, [] (Lib_Manager_Comp& c)
    {
        c.titleButton (2).triggerClick();
        selectRow (c.getLibraryPage()->getList(), 3);
    });
}

TourRegistration controls ("controls-page", 25, controlsPage);
TourRegistration organ ("program-organ", 31, organProgram);
TourRegistration hover ("program-control-name", 32, hoveredControl);
TourRegistration browser ("program-browser", 35, programBrowser);
TourRegistration receive ("receive-panel", 90, receivePanel);
TourRegistration receiveRunning ("receive-panel-mid-run", 91, receivePanelMidRun);
TourRegistration libraryBank ("library-bank-page", 100, libraryBankPage);
TourRegistration libraryName ("library-name-dialog", 101, libraryNameDialog);
TourRegistration libraryList ("library-page", 102, libraryPage);
} // namespace
