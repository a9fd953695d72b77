// The program page: what a change of the part's program costs (the layout with 50 controls
// rebuilt, their values and texts read, the page painted), with and without a change of
// layout style, and the browser's list scrolled over every program number.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "editor/ProgramPage.h"
#include "model/ObjectClasses.h"
#include "model/RN7Class.h"
#include "support/ProgramRecordBuilder.h"
#include <benchmark/benchmark.h>

namespace
{
using namespace recordbuilder;
constexpr int channel = 0;

// A program of one category that assigns 43 controllers, enough to fill every cell.
Program fullProgram (int category, int typeByte)
{
    std::vector<NameEntry> names;
    std::vector<DataEntry> entries;
    int id = 10;
    for (int c = 1; c < 128 && (int) entries.size() < 43; ++c)
    {
        if (c == 32 || ProgramPageLayout::isSliderOrSwitchId (c))
            continue;
        names.push_back ({ id, 0, "Control " + std::to_string (c) });
        entries.push_back ({ 1, id, c, c });
        ++id;
    }
    Program p (1, "Bench Program");
    p.set (30, category).set (157, typeByte);
    p.table (names, entries);
    return p;
}

struct PageRig
{
    PageRig()
    {
        auto& store = state.getRN7().programBank->store;
        store.setRecord (3001, fullProgram (5, 0).block());
        store.setRecord (3002, fullProgram (5, 0).block());
        store.setRecord (3003, fullProgram (4, 'x').block());
        page.showAt (channel, 0, 0, 996, 578);
    }

    void change (int program)
    {
        state.loadProgramIntoPart (program, channel);
        page.showChannelProgram (channel, program);
        page.paintEntireComponent (g, false);
    }

    MidiCntrState state;
    StateServices services { state, nullptr };
    PrgSelClass page { services };
    juce::Image target { juce::Image::RGB, 996, 578, true };
    juce::Graphics g { target };
};

void runChanges (benchmark::State& state, int first, int second)
{
    PageRig rig;
    rig.change (first);
    const int renders = rig.page.getBackgroundRenderCount();
    bool flip = false;
    for (auto _ : state)
        rig.change ((flip = ! flip) ? second : first);
    state.counters["controls"] = rig.page.getControlsInUse();
    state.counters["renders/change"] = benchmark::Counter ((double) (rig.page.getBackgroundRenderCount() - renders) / (double) state.iterations());
}

// Two standard programs of one category: the background stays.
void BM_ProgramChangeSameLayout (benchmark::State& state) { runChanges (state, 3001, 3002); }
BENCHMARK (BM_ProgramChangeSameLayout)->Unit (benchmark::kMillisecond);

// Organ and standard in turn: the background is drawn at every change.
void BM_ProgramChangeOtherLayout (benchmark::State& state) { runChanges (state, 3001, 3003); }
BENCHMARK (BM_ProgramChangeOtherLayout)->Unit (benchmark::kMillisecond);

// The page's repaint alone, 50 controls shown: the larger part of a change.
void BM_ProgramPageRepaint (benchmark::State& state)
{
    PageRig rig;
    rig.change (3001);
    for (auto _ : state)
        rig.page.paintEntireComponent (rig.g, false);
}
BENCHMARK (BM_ProgramPageRepaint)->Unit (benchmark::kMillisecond);

// One scroll step of the open browser's list and its repaint, listing range(0) numbers:
// 64 programs, or every number of the store.
void BM_BrowserListScroll (benchmark::State& state)
{
    PageRig rig;
    auto& list = rig.page.getBrowser().list;
    if (state.range (0) == 0)
        rig.page.getBrowser().setListMode (SelectorListMode::everyNumber, 0);
    else
        list.fillFromArray ([] { juce::Array<int> a; for (int n = 1; n <= 64; ++n) a.add (n); return a; }());
    list.selectIndex (22);
    juce::Image target (juce::Image::RGB, list.getWidth(), list.getHeight(), true);
    juce::Graphics g (target);
    int step = 0;
    for (auto _ : state)
    {
        list.setFirstVisibleRow (20 + (step++ & 1));
        list.paintEntireComponent (g, false);
    }
    state.counters["rows"] = list.getRowCount();
}
BENCHMARK (BM_BrowserListScroll)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
} // namespace
