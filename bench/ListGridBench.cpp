// Painting the object lists, tiles and display: what a selector repaints while the user
// scrolls. A page of a list must cost the same whatever the length of the list.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "resources/FactoryBanks.h"
#include "widgets/LcdDisplay.h"
#include "widgets/ListGrid.h"
#include "widgets/NameSlot.h"
#include <benchmark/benchmark.h>

namespace
{
juce::Array<int> numbers (int count)
{
    juce::Array<int> a;
    for (int n = 1; n <= count; ++n)
        a.add (n);
    return a;
}

struct FactoryPrograms
{
    FactoryPrograms()
    {
        const auto bank = factoryBankData (otProgram);
        store.indexBank (otProgram, bank.data, bank.size, 8191);
    }
    ObjectBankStore store;
};

template <typename Grid>
void setUp (Grid& grid, const juce::Array<int>& widths, int height)
{
    grid.setColumnWidths (widths);
    grid.setDefaults();
    grid.setDefaultColours();
    grid.setBounds (0, 0, 274, height);
}

// Scrolls one row and repaints the page showing objects 21 to 31, the list holding range(0)
// numbers: the same rows whatever the length.
template <typename Grid>
void paintPages (benchmark::State& state, Grid& grid)
{
    juce::Image target (juce::Image::RGB, grid.getWidth(), grid.getHeight(), true);
    juce::Graphics g (target);
    grid.selectIndex (22);
    int step = 0;
    for (auto _ : state)
    {
        grid.setFirstVisibleRow (20 + (step++ & 1));
        grid.paintEntireComponent (g, false);
    }
    state.counters["rows"] = grid.getRowCount();
}

void BM_ProgramListPage (benchmark::State& state)
{
    static FactoryPrograms programs;
    TavGrid grid (&programs.store);
    setUp (grid, { 50, 180, 0, 0 }, 340);
    grid.fillFromArray (numbers ((int) state.range (0)));
    paintPages (state, grid);
}
BENCHMARK (BM_ProgramListPage)->Arg (64)->Arg (8192)->Unit (benchmark::kMicrosecond);

void BM_MultiListPage (benchmark::State& state)
{
    MidiCntrState midi;
    StateServices services (midi, nullptr);
    TavGrid_Mlt grid (services);
    setUp (grid, { 40, 160, 0, 0 }, 58 * 6);
    grid.fillFromArray (numbers ((int) state.range (0)));
    paintPages (state, grid);
}
BENCHMARK (BM_MultiListPage)->Arg (64)->Arg (8192)->Unit (benchmark::kMicrosecond);

// Refilling a selector's list from the store: once per change of list, not per paint.
void BM_FillProgramListOf8192 (benchmark::State& state)
{
    static FactoryPrograms programs;
    TavGrid grid (&programs.store);
    setUp (grid, { 50, 180, 0, 0 }, 340);
    for (auto _ : state)
        grid.fillFromModel (0, 0);
    state.counters["rows"] = grid.getRowCount();
}
BENCHMARK (BM_FillProgramListOf8192)->Unit (benchmark::kMicrosecond);

// The mixer's row of sixteen program tiles.
void BM_SixteenProgramTiles (benchmark::State& state)
{
    juce::OwnedArray<NameSlot> tiles;
    for (int i = 0; i < 16; ++i)
        tiles.add (new NameSlot (NameSlot::programTile, i))->setProgram ("BS1:0001", "EP Mark II Suitcase", i % 14, i % 4);
    juce::Image target (juce::Image::RGB, 61 * 16, 70, true);
    juce::Graphics g (target);
    for (auto _ : state)
        for (int i = 0; i < 16; ++i)
        {
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (61 * i, 0);
            tiles[i]->paintEntireComponent (g, false);
        }
}
BENCHMARK (BM_SixteenProgramTiles)->Unit (benchmark::kMicrosecond);

// The program page's display with its category picture cut from the 8906 x 1040 strip.
void BM_ProgramPageDisplay (benchmark::State& state)
{
    LCD_Comp display (LCD_Comp::categoryPicture, 280, 150);
    display.setTexts (17, 1, 2, "Concert Grand", "", "BS1", "ZORV");
    juce::Image target (juce::Image::RGB, 280, 150, true);
    juce::Graphics g (target);
    for (auto _ : state)
        display.paintEntireComponent (g, false);
}
BENCHMARK (BM_ProgramPageDisplay)->Unit (benchmark::kMicrosecond);
} // namespace
