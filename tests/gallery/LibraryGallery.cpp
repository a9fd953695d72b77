// The library window: the preset bank page with a slot selected, its name dialog, and the
// library page with the built-in library.
#include "gallery/Gallery.h"
#include "gallery/GalleryState.h"
#include "library/LibraryWindow.h"

namespace
{
// A window's content on a MIDI state of its own (the gallery's data folder is a throw-away
// one for the whole run).
class LibraryWindowShown : public juce::Component
{
public:
    LibraryWindowShown()
    {
        auto& bank = shared.state->getPlugBank();
        const char* names[] = { "Starters", "Potatoes", "Meat", "Synths", "Slow Pads" };
        for (int s = 0; s < 5; ++s)
            bank.setProgramName (s, names[s]);
        content = std::make_unique<Lib_Manager_Comp> (*shared.services);
        content->setSize (900, 620);
        setSize (900, 620);
        addAndMakeVisible (*content);
    }

    ~LibraryWindowShown() override { content.reset(); }

    static void select (ArrangementListView& list, int row)
    {
        list.selectRow (row);
        list.dispatchPendingMessages();
    }

    GalleryState shared;
    std::unique_ptr<Lib_Manager_Comp> content;
};

void libraryWindow (GallerySheet& sheet)
{
    {
        auto shown = std::make_unique<LibraryWindowShown>();
        LibraryWindowShown::select (shown->content->getBankPage()->getList(), 2);
        sheet.add (std::move (shown), "PRESET BANK, slot 3 selected");
    }
    sheet.newRow();
    {
        auto shown = std::make_unique<LibraryWindowShown>();
        LibraryWindowShown::select (shown->content->getBankPage()->getList(), 1);
        shown->content->bankButton (0).triggerClick();
        sheet.add (std::move (shown), "SET CURRENT: the name dialog");
    }
    sheet.newRow();
    {
        auto shown = std::make_unique<LibraryWindowShown>();
        shown->content->titleButton (2).triggerClick();
        LibraryWindowShown::select (shown->content->getLibraryPage()->getList(), 3);
        shown->content->getLibraryPage()->askDelete();
        shown->content->getLibraryPage()->getDialog()->dismiss();
        sheet.add (std::move (shown), "LIBRARY, the built-in library, entry 4 selected");
    }
}
} // namespace

GalleryRegistration libraryWindowGroup ("Library window", 80, libraryWindow);
