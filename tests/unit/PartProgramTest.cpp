#include "support/ProgramRecordBuilder.h"
#include "support/SimStateFixture.h"
#include <algorithm>
#include <functional>
#include <thread>

using namespace recordbuilder;

namespace
{
using Updates = std::vector<std::pair<int, int>>;

// A program with every part value in its bytes: insert chain 300, AUX 1 chain 7, AUX 2
// chain 4096, Insert Out on, Aux 1 Level 5 with its output on, byte 112 = E4 (Aux 2 Level
// 100, AUX 2 Out 1), pan 20 and level -10.
Program partValuesProgram()
{
    Program p (1);
    p.set (80, 0xf6).set (83, 20).set (108, 0x01).set (109, 0x01).set (110, 0x2c).set (111, 0x85).set (112, 0xe4);
    p.set (121, 0).set (122, 7).set (133, 0x10).set (134, 0);
    return p;
}

class PartProgramTest : public SimStateFixture
{
protected:
    int value (int part, int k) const { return state->getParameterMap().getValue (paramindex::channelParam (part, k)); }
    void storeProgram (int number, const Program& p) { state->getRN7().programBank->store.setRecord (number, p.block()); }

    std::vector<std::pair<int, int>> takePosts()
    {
        juce::Array<juce::uint32> status;
        juce::Array<juce::uint64> words;
        state->takeEvents (status, words);
        std::vector<std::pair<int, int>> posts;
        for (auto w : words)
            posts.emplace_back ((int) ((w >> 32) & 0xffff), (int) (juce::int16) (w & 0xffff));
        return posts;
    }
};
} // namespace

TEST_F (PartProgramTest, ALoadSetsThePartsValuesAndSendsNothing)
{
    storeProgram (3000, partValuesProgram());
    for (int k : { 2, 12, 13 })
        state->setParameterValue (paramindex::channelParam (2, k), 1);
    takeHostUpdates();
    takePosts();

    state->loadProgramIntoPart (3000, 2);

    const std::pair<int, int> expected[] = { { 0, 300 }, { 1, 1 }, { 2, 1 }, { 3, 7 }, { 4, 5 }, { 5, 1 }, { 6, 4096 }, { 7, 100 },
                                             { 8, 1 }, { 9, 20 }, { 10, -10 }, { 11, 3000 }, { 12, 1 }, { 13, 1 }, { 14, 23 }, { 15, 56 } };
    for (const auto& [k, v] : expected)
        EXPECT_EQ (value (2, k), v) << "k = " << k;
    EXPECT_EQ (state->getPartProgramNumber (2), 3000);
    EXPECT_TRUE (takeSent().empty());
    EXPECT_TRUE (takeHostUpdates().empty());
    EXPECT_TRUE (takePosts().empty());

    // The same program again, and program 0, change nothing: not even edited bytes.
    auto& edit = state->getRN7().getProgramEdit (2);
    EXPECT_EQ (edit.getData(), partValuesProgram().block());
    edit.setProgramByte (83, 50);
    state->loadProgramIntoPart (3000, 2);
    state->loadProgramIntoPart (0, 2);
    EXPECT_EQ (edit.getProgramByte (83), 50);
    EXPECT_EQ (value (2, 9), 20);
    EXPECT_EQ (state->getPartProgramNumber (2), 3000);

    // A program the store lacks leaves the part with no program bytes, whatever it played
    // before (so an arrangement gives the same parts in every instance); its values stay,
    // and it is the part's program from now on.
    ASSERT_FALSE (state->getRN7().programBank->store.isRecordPresent (5000));
    state->loadProgramIntoPart (5000, 2);
    EXPECT_EQ (edit.getData().getSize(), 0u);
    EXPECT_EQ (value (2, 11), 5000);
    EXPECT_EQ (value (2, 14), 39);
    EXPECT_EQ (value (2, 15), 8);
    EXPECT_EQ (value (2, 9), 20);
}

TEST_F (PartProgramTest, ControllerListsSkipBankSelectsRepeatsAndOtherKinds)
{
    storeProgram (3001, Program (1).table ({ { 10, 0, "Cutoff" }, { 11, 0, "Bank" }, { 12, 0, "Twice" }, { 13, 0, "Reso" }, { 14, 0, "Other" } },
                                           { { 1, 10, 5, 71 }, { 2, 11, 6, 32 }, { 4, 12, 7, 71 }, { 3, 13, 8, 74 },
                                             { 9, 14, 9, 75 }, { 2, 11, 1, 0 }, { 4, 12, 2, 0xff } }));
    storeProgram (3002, Program (1));

    state->loadProgramIntoPart (3001, 2);
    const auto& lists = state->getChannelLists();
    EXPECT_EQ (lists.getCount (1, 2), 1);
    EXPECT_EQ (lists.getCount (4, 2), 0);
    EXPECT_EQ (lists.getCount (2, 2), 0);
    EXPECT_EQ (lists.getCount (3, 2), 1);
    EXPECT_EQ (lists.get (1, 2, 0), 71);
    EXPECT_EQ (lists.get (3, 2, 0), 74);
    EXPECT_EQ (state->getHostParameterName (paramindex::controller (2, 71)), "Cutoff Ch.3");
    EXPECT_EQ (state->getParameterMap().getValue (paramindex::controller (2, 71)), 5);
    EXPECT_EQ (state->getParameterMap().getValue (paramindex::controller (2, 74)), 8);

    // The next program's empty table empties the lists.
    state->loadProgramIntoPart (3002, 2);
    for (int kind : { 1, 2, 3, 4 })
        EXPECT_EQ (lists.getCount (kind, 2), 0);
}

TEST_F (PartProgramTest, SettersStoreQueueAndPostButSendNothing)
{
    storeProgram (3000, partValuesProgram());
    takeHostUpdates();
    takePosts();

    struct Case { const char* what; std::function<void (MidiCntrState&)> call; Updates updates, posts; };
    const Case cases[] = {
        { "select a channel program", [] (auto& s) { s.selectChannelProgram (2, 3000); }, { { 46, 23 }, { 47, 56 } }, { { 43, 3000 } } },
        { "select it again", [] (auto& s) { s.selectChannelProgram (2, 3000); }, {}, {} },
        { "announce pan", [] (auto& s) { s.setParameterAndAnnounce (16 * 2 + 9, 20); }, { { 41, 20 } }, { { 41, 20 } } },
        { "set pan quietly", [] (auto& s) { s.setParameterAndSend (16 * 2 + 9, 21, false, false); }, {}, {} },
        { "program through its entry", [] (auto& s) { s.setParameterAndSend (16 * 4 + 11, 3000, true, false); }, { { 78, 23 }, { 79, 56 } }, {} },
        { "load a part program, posted", [] (auto& s) { s.loadPartProgram (16 * 3 + 11, 3000, false); }, {}, { { 59, 3000 } } },
        { "load a part program, for the host", [] (auto& s) { s.loadPartProgram (16 * 5 + 11, 3000, true); }, { { 94, 23 }, { 95, 56 } }, {} },
        { "controller", [] (auto& s) { s.setControllerParameter (1, 7, 90); }, { { 391, 90 } }, { { 391, 90 } } },
        { "same controller value", [] (auto& s) { s.setControllerParameter (1, 7, 90); }, {}, {} },
        { "multi select", [] (auto& s) { s.announceMultiSelect (300, true, true); }, { { 2312, 2 }, { 2313, 44 } }, { { 2304, 300 } } },
        { "multi number, posted", [] (auto& s) { s.announceMultiNumber (5, false); }, {}, { { 2304, 5 } } },
        { "AUX 1 chain", [] (auto& s) { s.setParameterAndSend (16 * 2 + 3, 9, true, true); }, { { 35, 9 } }, { { 35, 9 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.call (*state);
        EXPECT_EQ (takeHostUpdates(), c.updates);
        EXPECT_EQ (takePosts(), c.posts);
    }
    EXPECT_TRUE (takeSent().empty());

    EXPECT_EQ (value (2, 9), 21);
    EXPECT_EQ (value (2, 3), 9);
    EXPECT_EQ (state->getPartProgramNumber (4), 3000);
    EXPECT_EQ (state->getPartProgram (2), 3000);
    EXPECT_EQ (state->getPartAux1Chain (2), 9);
    EXPECT_EQ (state->getPartAux2Chain (2), 4096);
    state->setParameterValue (paramindex::channelParam (7, 0), -5);
    EXPECT_EQ (state->getPartInsertChain (7), 1);
    EXPECT_EQ (state->getPartInsertChain (99), 1);
    EXPECT_EQ (state->getCurrentMultiNumber(), 1);
}

TEST_F (PartProgramTest, AReaderHoldingThePartsGuardNeverSeesAHalfLoadedPart)
{
    // Two programs that differ in their values and controller lists (tables long enough to count).
    storeProgram (3001, Program (1).set (83, 10).table ({ { 10, 0, "First knob" }, { 11, 0, "Spare" } }, { { 1, 10, 1, 71 }, { 1, 10, 1, 72 }, { 1, 10, 1, 73 }, { 9, 10, 1, 70 } }));
    storeProgram (3002, Program (1).set (83, 20).table ({ { 20, 0, "Second knob" }, { 21, 0, "Spare" } }, { { 1, 20, 2, 74 }, { 9, 20, 2, 75 }, { 9, 20, 2, 76 }, { 9, 20, 2, 77 } }));

    std::atomic<bool> done { false };
    std::atomic<int> inconsistent { 0 }, seen { 0 };
    std::thread reader ([&]
    {
        while (! done)
        {
            const juce::ScopedLock sl (state->getPartLock (0));
            const int program = state->getPartProgramNumber (0);
            const int pan = value (0, 9);
            const int count = state->getChannelLists().getCount (1, 0);
            if (program == 3001 && (pan != 10 || count != 3 || value (0, 11) != 3001))
                ++inconsistent;
            if (program == 3002 && (pan != 20 || count != 1 || value (0, 11) != 3002))
                ++inconsistent;
            ++seen;
        }
    });
    // Loads go on until the reader has looked often enough (bounded, in case it never gets a turn).
    for (int i = 0; i < 1000000 && (i < 2000 || seen < 500); ++i)
        state->loadProgramIntoPart (3001 + (i & 1), 0);
    done = true;
    reader.join();
    EXPECT_EQ (inconsistent.load(), 0);
    EXPECT_GE (seen.load(), 500);
}

// Whoever loads or rebuilds a part, the host is to hear every value that moved, the part's
// own and its controllers', and (a VST3 host keeps the names it read) that names changed.
TEST_F (PartProgramTest, ALoadQueuesForTheHostEveryValueAndNameItMoves)
{
    constexpr int part = 2;
    storeProgram (3000, partValuesProgram());
    storeProgram (3001, Program (1).table ({ { 10, 0, "Cutoff" }, { 13, 0, "Reso" } }, { { 1, 10, 5, 71 }, { 3, 13, 8, 74 }, { 9, 10, 1, 70 }, { 9, 13, 1, 70 } }));
    storeProgram (3002, Program (1).table ({ { 10, 0, "Cutoff" }, { 13, 0, "Drive" } }, { { 1, 10, 5, 71 }, { 3, 13, 9, 74 }, { 9, 10, 1, 70 }, { 9, 13, 1, 70 } }));
    auto& waiting = state->getEvents().getWaitingHostValues();
    auto& map = state->getParameterMap();
    state->loadProgramIntoPart (3000, part);
    takeHostTells();
    waiting.takeNames();

    // A controller moved to 100 before the step (-1: none), and whether it was given to the part
    // (stored as the host's and the instrument's writes store it, noted as given after the
    // select) or only set in the map; the step, the controllers it moves (among the values it
    // moves) and whether it renames. A controller given after the select keeps its 100.
    struct Step { const char* what; int movedBefore; bool given; std::function<void()> act; std::vector<int> controllers; bool renames; };
    const Step steps[] = {
        { "a program naming two controllers", -1, false, [&] { state->loadProgramIntoPart (3001, part); }, { 71, 74 }, true },
        { "one controller renamed, one moved", -1, false, [&] { state->loadProgramIntoPart (3002, part); }, { 74 }, true },
        { "the same program again", 71, false, [&] { state->reloadProgramIntoPart (3002, part); }, { 71 }, false },
        { "the lists rebuilt", 74, false, [&] { state->rebuildPartControllerLists (part); }, { 74 }, false },
        { "the lists rebuilt, a controller given after the select", 74, true, [&] { state->rebuildPartControllerLists (part); }, {}, false },
        { "nothing moved", -1, false, [&] { state->rebuildPartFxTables (part, value (part, 0), value (part, 3), value (part, 6)); }, {}, false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const int movedBefore = paramindex::controller (part, step.movedBefore);
        if (step.movedBefore >= 0 && step.given)
            state->storeValue (movedBefore, 100);
        else if (step.movedBefore >= 0)
            map.setValue (movedBefore, 100);
        takeHostTells();
        std::vector<int> before;
        for (int i = 0; i < quenda::kNumHostParameters; ++i)
            before.push_back (map.getValue (i));
        step.act();
        std::vector<int> moved;
        for (int i = 0; i < quenda::kNumHostParameters; ++i)
            if (map.getValue (i) != before[(size_t) i])
                moved.push_back (i);
        for (int cc : step.controllers)
            EXPECT_NE (std::find (moved.begin(), moved.end(), paramindex::controller (part, cc)), moved.end()) << cc;
        EXPECT_EQ (takeHostTells(), moved);
        EXPECT_EQ (waiting.takeNames(), step.renames && ! quenda::kIsVst2Build);
        if (step.given)
        {
            EXPECT_EQ (map.getValue (movedBefore), 100);
        }
    }
    EXPECT_EQ (state->getHostParameterName (paramindex::controller (part, 74)), "Drive Ch.3");
}
