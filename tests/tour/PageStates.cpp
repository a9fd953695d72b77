// The pages reached from the tab bar and the menu button: the controls page, the program page
// with an organ program and with a control's name on its name line, the program browser
// opened from the display, the receive panel idle and mid-run, the library window's pages, and
// the panels no control opens: the parameter-table view and the write panel.
#include "library/LibraryWindow.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/ByteHelpers.h"
#include "support/WidgetDriver.h"
#include "tour/Tour.h"

namespace
{
// The controls-page state: it waits for the on-line footer before pressing the tab, so the page is
// painted as it looks with an answering instrument, after the pumps that pressTab runs.
void controlsPage (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::controlsTab);
}

// The shared start of the program-page states: on-line first, then the program tab. It returns the
// window's program page, which can be null, so every caller checks before using it.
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
    // Scans the programs of list mode 4 and takes the first whose byte 157 is 'x'. If none
    // matches, no selection is sent and the page stays on whatever program it already showed.
    for (int n : store->listRecordNumbers (4, 0))
        if (store->getRecordByte (n, 157) == 'x')   // the organ layout
        {
            stop.window().sendProgramSelection (0, n, true);
            // Waits until the page shows n, so the picture is not taken before the selection's
            // answer arrives and the page redraws.
            stop.pumpUntil ([page, n] { return page->getShownProgram() == n; });
            break;
        }
}

void hoveredControl (TourStop& stop)
{
    auto* page = programPage (stop);
    if (page == nullptr)
        return;
    // Starts at ProgramPageLayout::stripControls, skipping the controls below that index, and
    // hovers only the first knob found; with no knob, nothing is entered and the page is painted
    // unhovered.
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
    // The press at (100, 10) is in the display's own coordinates. dispatchPendingMessages delivers
    // what the press posted before the general pump, so the browser is on screen when the state is
    // painted.
    WidgetDriver::press (page->getDisplay(), 100.0f, 10.0f);
    page->getDisplay().dispatchPendingMessages();
    stop.pump();
}

// The parameter-table view of channel 1, on the factory program with the most entries.
void parameterTable (TourStop& stop)
{
    auto* page = programPage (stop);
    const auto* store = stop.services().storeOfType (otProgram);
    if (page == nullptr || store == nullptr)
        return;
    // most starts at -1, so the first listed program becomes best even with zero entries; an empty
    // list leaves best at 0. Example: programs 3 and 7 with 5 and 9 entries end with best = 7,
    // most = 9.
    int best = 0, most = -1;
    for (int n : store->listRecordNumbers (1, 0))
    {
        // Each candidate is loaded into part 0 so its edit buffer can be counted. The loop stops
        // early once a program fills all VptRows::kRows rows, since no later one can show more.
        stop.state().loadProgramIntoPart (n, 0);
        const int entries = VptRows::read (stop.services().programEdit (0)).count();
        if (entries > most)
        {
            most = entries;
            best = n;
        }
        if (most >= VptRows::kRows)
            break;
    }
    stop.window().sendProgramSelection (0, best, true);
    stop.pumpUntil ([page, best] { return page->getShownProgram() == best; });
    // The table is requested through the selector's event path only after the page shows best, so
    // the view opens on that program.
    stop.window().programSelectorEvent (ControlEvent::compose (eventkind::showVirtualParameters, 0, 11, 0, best).word);
    stop.pump();
}

// The write panel over the window, with the description the instrument sends for what is
// written.
void writePanelFor (TourStop& stop, int kind)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    // kind chooses the path: a program write puts the description in part 0's block, and any other
    // kind goes to the edited multi description.
    const bool program = kind == SelectorListType::programs;
    const juce::String text = program ? "Warm strings with a slow attack@and a touch of chorus"
                                      : "Split: bass on the left hand,@pad and lead above C3";
    // Each block is a fixed header whose last value is the text's length, followed by the text.
    // text.length() counts characters, which equals the byte count here only because both texts
    // are plain ASCII.
    auto block = program ? bytesOf ({ 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x80, 0, 0, 0, text.length() })
                         : bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0, text.length() });
    block.append (text.toRawUTF8(), (size_t) text.length());
    if (program)
        stop.instrument->setPartBlock (0, block);
    else
        stop.instrument->setEditedMultiDescription (block);

    const auto* multis = stop.services().storeOfType (otMulti);
    // For a multi, the first multi present in list mode 4 becomes current so the panel has a real
    // number. With no multis present, the current multi stays as it was.
    if (! program && multis != nullptr && ! multis->listRecordNumbers (4, 0).isEmpty())
        stop.services().setCurrentMultiNumber (multis->listRecordNumbers (4, 0)[0]);
    // Programs use channel 0's program parameter, raised to at least 1; multis pass 0.
    const int number = program ? juce::jmax (1, stop.services().getParameterValue (paramindex::channelParam (0, paramindex::kProgram))) : 0;
    stop.window().showWriteDialog (true, kind, 0, number, WriteSnd::nameAndReadBack);
    auto* panel = stop.window().getWritePanel();
    // The wait also ends at once when no panel was made, so a null panel is never dereferenced.
    stop.pumpUntil ([panel] { return panel == nullptr || panel->getDescriptionEditor().getDescriptionText().isNotEmpty(); });
}

void writeProgram (TourStop& stop) { writePanelFor (stop, SelectorListType::programs); }
void writeMulti (TourStop& stop)   { writePanelFor (stop, SelectorListType::setups); }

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
    // Programs 4096 to 4102 get 3000-byte objects filled with 0x11, each with its name at the
    // start. 4103 is set silent, so a read from 4096 stalls there, and the status line stays on
    // 4102, the last number answered.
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
    // notifyListeners presses the program kind button without a mouse; the pump lets its dialog
    // appear before getDialog is asked for it.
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
    // Made outside the editor and held by shared_ptr, so the picture lambda keeps the content
    // alive after this returns, until main paints it.
    auto content = std::make_shared<Lib_Manager_Comp> (stop.services());
    content->setSize (900, 620);
    bringInto (*content);
    stop.picture = [content]
    {
        // Sized from the content, 900 x 620, not from the editor, and cleared first, so areas that
        // paint nothing come out blank.
        juce::Image image (juce::Image::RGB, content->getWidth(), content->getHeight(), true);
        juce::Graphics g (image);
        content->paintEntireComponent (g, false);
        return image;
    };
}

void selectRow (ArrangementListView& list, int row)
{
    // dispatchPendingMessages delivers what the selection posted, so the page has reacted before
    // it is painted.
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
        // The click comes after row 1 is selected, so bank button 0 acts on that row.
        c.bankButton (0).triggerClick();
    });
}

void libraryPage (TourStop& stop)
{
    libraryState (stop, [] (Lib_Manager_Comp& c)
    {
        // Title button 2 brings up the library page before its list is used; getLibraryPage is
        // asked for only after the click.
        c.titleButton (2).triggerClick();
        selectRow (c.getLibraryPage()->getList(), 3);
    });
}

// main sorts by these orders across all files: 25 places the controls page after the mixer (20)
// and before program-mode (30).
TourRegistration controls ("controls-page", 25, controlsPage);
TourRegistration organ ("program-organ", 31, organProgram);
TourRegistration hover ("program-control-name", 32, hoveredControl);
TourRegistration browser ("program-browser", 35, programBrowser);
TourRegistration vpt ("parameter-table", 36, parameterTable);
TourRegistration receive ("receive-panel", 90, receivePanel);
TourRegistration receiveRunning ("receive-panel-mid-run", 91, receivePanelMidRun);
TourRegistration writeP ("write-program", 92, writeProgram);
TourRegistration writeM ("write-multi", 93, writeMulti);
TourRegistration libraryBank ("library-bank-page", 100, libraryBankPage);
TourRegistration libraryName ("library-name-dialog", 101, libraryNameDialog);
TourRegistration libraryList ("library-page", 102, libraryPage);
} // namespace
