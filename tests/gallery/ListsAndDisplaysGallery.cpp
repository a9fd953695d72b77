// The object lists, the program tiles and the display.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "gallery/Gallery.h"
#include "resources/FactoryBanks.h"
#include "support/BankBuilder.h"
#include "support/WidgetDriver.h"
#include "widgets/LcdDisplay.h"
#include "widgets/ListGrid.h"
#include "widgets/NameSlot.h"

using namespace WidgetDriver;

namespace
{
// A list with what it lists: the factory programs, or a MIDI state (on the gallery's own
// data folder) for the multis.
class ListedPrograms : public juce::Component
{
public:
    // The constructor indexes the factory program bank into this holder's own store, so the store
    // is filled before addGrid hands any grid a pointer to it.
    ListedPrograms()
    {
        const auto factory = factoryBankData (otProgram);
        store.indexBank (otProgram, factory.data, factory.size, 8191);
    }

    // Builds the grid over the store, replacing and destroying any earlier grid. It sizes both the
    // grid and the holder to 274 pixels by the given height and returns the grid so the caller can
    // fill it and select a row.
    TavGrid& addGrid (int height)
    {
        grid = std::make_unique<TavGrid> (&store);
        grid->setColumnWidths ({ 50, 180, 0, 0 });
        grid->setDefaults();
        grid->setDefaultColours();
        grid->setListType (112, 0);
        grid->setBounds (0, 0, 274, height);
        setSize (274, height);
        addAndMakeVisible (*grid);
        return *grid;
    }

    // The store is declared before the grid, so it is built first and destroyed last; the grid
    // keeps the store's address for its whole life.
    ObjectBankStore store;
    std::unique_ptr<TavGrid> grid;
};

class ListedMultis : public juce::Component
{
public:
    // Records five multi-info entries, numbers 9, 18, 19, 28 and 33, and indexes them into the
    // state's multi-info store before the services and the grid are built on that state.
    ListedMultis()
    {
        state = std::make_unique<MidiCntrState>();
        BankBuilder info (otMultiInfo, 64);
        for (int n : { 9, 18, 19, 28, 33 })
            info.record (n, " Split at C3@bass left, pads right" + std::string (100, '\0'));
        info.indexInto (state->getRN7().multiInfo.store);
        services = std::make_unique<StateServices> (*state, nullptr);
        grid = std::make_unique<TavGrid_Mlt> (*services);
        grid->setColumnWidths ({ 40, 160, 0, 0 });
        grid->setDefaults();
        grid->setDefaultColours();
        grid->listWidth = 290;
        // Five rows of 58 pixels make the 290-pixel height.
        grid->setBounds (0, 0, 326, 58 * 5);
        setSize (326, 58 * 5);
        addAndMakeVisible (*grid);
    }

    // Released in the reverse of construction: the grid is built on the services and the services
    // on the state, so none outlives what it refers to.
    ~ListedMultis() override
    {
        grid.reset();
        services.reset();
        state.reset();
    }

    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<StateServices> services;
    std::unique_ptr<TavGrid_Mlt> grid;
};

void lists (GallerySheet& sheet)
{
    // mode and argument go to fillFromModel, select goes to selectIndex as it stands, and
    // scrollToEnd adds the scroll steps.
    struct Page { int mode, argument, select, height; bool scrollToEnd; const char* caption; };
    const Page pages[] = {
        { 4, 0, 2, 340, false, "programs, row 3 selected" },
        { 0, 0, 8189, 340, true, "8192 numbers, end" },
        { 2, 13, 1, 340, false, "one category" },
        { 2, 99, -1, 340, false, "empty" },
    };
    // Each page gets a holder and store of its own, so a selection or scroll on one list cannot
    // show on another.
    for (const auto& p : pages)
    {
        auto holder = std::make_unique<ListedPrograms>();
        auto& grid = holder->addGrid (p.height);
        grid.fillFromModel (p.mode, p.argument);
        grid.selectIndex (p.select);
        if (p.scrollToEnd)
        {
            // One wheel step down, then a first visible row far beyond the 8192 rows, to reach the
            // end of the list.
            wheel (grid, -1.0f);
            grid.setFirstVisibleRow (100000);
        }
        sheet.add (std::move (holder), p.caption);
    }
    sheet.newRow();
    // Each multi list builds its own MIDI state through ListedMultis.
    for (int select : { 1, 7 })
    {
        auto holder = std::make_unique<ListedMultis>();
        holder->grid->fillFromModel (4, 0);
        holder->grid->selectIndex (select);
        // Index 7 is the eighth row, which is what the caption for the second list counts.
        sheet.add (std::move (holder), select == 1 ? "multis, row 2 selected" : "multis, scrolled to row 8");
    }
}

void tilesAndDisplays (GallerySheet& sheet)
{
    // top and name go to setProgram together with category and subType; pressed adds a press on
    // the tile.
    struct Tile { const char* top; const char* name; int category, subType; bool pressed; const char* caption; };
    const Tile tiles[] = {
        { nullptr, nullptr, 0, 0, false, "new tile" },
        { "BS1:0017", "Big Band Brass", 8, 0, false, "brass" },
        { "BS2:0210", "EP Mark II Suitcase", 2, 1, false, "e. piano 77" },
        { "BS1:0003", "Electric Piano", 2, 3, true, "pressed" },
        { "USR:4097", "Japanese Grand", 1, 2, false, "piano, JAP" },
        { "USR:4100", "Nameless", -3, -1, false, "negative" },
        { "USR:4101", "Out Of Range", 14, 9, false, "sub-type 9" },
    };
    for (const auto& t : tiles)
    {
        auto slot = std::make_unique<NameSlot> (NameSlot::programTile, 0);
        // The first tile has a null name, so setProgram is skipped and the tile keeps the look it
        // is built with.
        if (t.name != nullptr)
            slot->setProgram (t.top, t.name, t.category, t.subType);
        if (t.pressed)
            press (*slot, 10, 10);
        sheet.add (std::move (slot), t.caption);
    }
    for (auto text : { "PIANO", "GUITAR / BASS" })
    {
        auto label = std::make_unique<NameSlot> (NameSlot::labelTile, 0);
        label->setLabel (text);
        sheet.add (std::move (label), "label tile");
    }
    sheet.newRow();

    // All three frames are small frames of 212 by 104; they differ only in their texts, a typed
    // value and a scale.
    auto small = std::make_unique<LCD_Comp> (LCD_Comp::smallFrame, 212, 104);
    small->setTexts (12, 0, 0, "Shift Pattern 12", "Info", "", "Bottom text");
    sheet.add (std::move (small), "small frame");
    auto typing = std::make_unique<LCD_Comp> (LCD_Comp::smallFrame, 212, 104);
    typing->setTexts (12, 0, 0, "Shift Pattern 12", "", "", "");
    // The texts here are left empty apart from the first, and a value of 340 is set, as the
    // caption's typing state.
    typing->setValue (340);
    sheet.add (std::move (typing), "small frame, typing");
    auto large = std::make_unique<LCD_Comp> (LCD_Comp::smallFrame, 212, 104);
    large->setTexts (4097, 0, 0, "Written To The Instrument", "", "", "");
    large->setPositionAndScale (0, 0, 1.5f);
    sheet.add (std::move (large), "small frame, scale 1.5");
    sheet.newRow();

    struct Display { int look, category, subType; const char* caption; };
    const Display displays[] = {
        { LCD_Comp::categoryPicture, 1, 2, "piano, Japanese" },
        { LCD_Comp::categoryPicture, 14, 1, "14, Acoustic" },
        { LCD_Comp::categoryPicture, -2, 0, "negative: no picture" },
        { LCD_Comp::plainPicture, 0, 0, "plain picture" },
        { LCD_Comp::plainPictureTransparent, 0, 0, "transparent surround" },
        { LCD_Comp::categoryPicture, 11, 1, "scale 0.75" },
    };
    for (const auto& d : displays)
    {
        // Category-picture displays are 280 by 150; the plain looks are 240 by 124.
        const bool programPage = d.look == LCD_Comp::categoryPicture;
        // The plain looks a little larger than their picture, to show the surround.
        auto display = std::make_unique<LCD_Comp> (d.look, programPage ? 280 : 240, programPage ? 150 : 124);
        display->setTexts (17, d.category, d.subType, "Concert Grand", "", programPage ? "BS1" : "", programPage ? "ZORV" : "");
        // Only the row with category 11 is given a scale, 0.75, which matches its caption.
        if (d.category == 11)
            display->setPositionAndScale (0, 0, 0.75f);
        // The raw pointer is taken before the move, because the sheet owns the display afterwards.
        // The painter uses the display's bounds to fill the background behind it.
        auto* raw = display.get();
        sheet.add (std::move (display), d.caption, [raw] (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xFF3A4250));   // shows through the transparent surround
            g.fillRect (raw->getBounds());
        });
    }
}

GalleryRegistration listGroup ("Object lists", 50, lists);
GalleryRegistration tileGroup ("Program tiles and displays", 55, tilesAndDisplays);
} // namespace
