// The VST3 plug-in in a raw VST3 host (Vst3Host.h), as hosts built on the VST3 interfaces drive
// it, its blocks on a pool of threads in turn: every call it makes into the host comes from
// the host's own thread, whatever thread of the plug-in's has something to tell; a controller
// written right after its part's program keeps the value written; once the plug-in has settled
// the host holds every value the plug-in has (a program load's controllers too) and, once the host's loop drives
// the plug-in (an editor open), every name it gives; a restored state gives every parameter
// back; a knob turned on the instrument reaches the host, with the editor closed and open.
//
// The sequence of writes is random: each run prints its seed, and QUENDA_TEST_SEED=<seed>
// runs that sequence again.
#include "Vst3Host.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

namespace
{
using namespace rawvst3;

Module testModule;
std::filesystem::path homeFolder;
TitleReads titleReadsOfRun;   // every test's host's, for the figure printed at the end

unsigned runSeed()
{
    static const unsigned seed = []
    {
        if (const char* text = std::getenv ("QUENDA_TEST_SEED"))
            return (unsigned) std::strtoul (text, nullptr, 10);
        return (unsigned) std::random_device()();
    }();
    return seed;
}

class Vst3Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The plug-in keeps its files under the user's configuration folder: a home of this
        // run's own, whose port-names file names the simulated ports.
        char folder[] = "/tmp/quenda-vst3-home-XXXXXX";
        ASSERT_NE (mkdtemp (folder), nullptr);
        homeFolder = folder;
        const auto config = homeFolder / ".config";
        ::setenv ("HOME", homeFolder.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
        std::filesystem::create_directories (config / "Quenda T7310");
        std::ofstream names (config / "Quenda T7310" / "t7310ports.dat", std::ios::binary);
        names << QUENDA_SIM_INPUT_PORT << '\x0f' << QUENDA_SIM_OUTPUT_PORT << '\x10' << "NONE" << '\x11';
        names.close();

        std::string error;
        ASSERT_TRUE (testModule.load (QUENDA_VST3_TEST_MODULE, error)) << QUENDA_VST3_TEST_MODULE << ": " << error;
        std::cout << "Random sequences from seed " << runSeed() << " (QUENDA_TEST_SEED=" << runSeed() << " repeats them)" << std::endl;
    }

    void TearDown() override
    {
        // A figure to quote, never a condition: what a host pays for each restart with titles changed.
        auto ms = titleReadsOfRun.readMs;
        std::cout << "Restarts with titles changed: " << titleReadsOfRun.asked << " asked; " << ms.size()
                  << " re-reads of every parameter's info";
        if (! ms.empty())
        {
            std::sort (ms.begin(), ms.end());
            std::cout << ", ms each: mean " << std::accumulate (ms.begin(), ms.end(), 0.0) / (double) ms.size() << ", median "
                      << ms[ms.size() / 2] << ", max " << ms.back();
        }
        std::cout << std::endl;
        if (testModule.shutdown != nullptr)
            testModule.shutdown();
        testModule.unload();
        std::error_code ignored;
        std::filesystem::remove_all (homeFolder, ignored);
    }
};

constexpr double kTolerance = 1.0e-6;
// "Program Ch.N" runs from program 1; its halves from 0.
constexpr int kFirstProgram = 1;

bool differs (double a, double b) { return ! (std::abs (a - b) <= kTolerance); }

// The parameters one check found wrong: counted by kind, the first few described.
struct Findings
{
    void add (const char* kind, std::string description)
    {
        ++count;
        ++byKind[kind];
        if (first.size() < 12)
            first.push_back (std::move (description));
    }

    std::string report (const std::string& headline) const
    {
        std::ostringstream out;
        out << headline << "\n  by kind:";
        for (const auto& [kind, n] : byKind)
            out << " " << kind << " " << n << ";";
        out << "\n  first:";
        for (const auto& f : first)
            out << "\n    " << f;
        return out.str();
    }

    int count = 0;
    std::map<std::string, int> byKind;
    std::vector<std::string> first;
};

// The kinds of host parameter, by the processor's index.
const char* kindOf (int index, int numPluginParameters)
{
    if (index < 256)
    {
        const int k = index % 16;
        return k == 11 ? "channel program" : (k == 14 || k == 15) ? "program half" : "per-channel value";
    }
    if (index < 2304)
        return "controller";
    if (index < 2314)
        return "global";
    return index < numPluginParameters ? "bend/pressure" : "host program";
}

class Vst3ThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (testModule.factory, nullptr);
        host = std::make_unique<Host> (testModule);
        ASSERT_TRUE (host->isValid()) << host->getError();
        numPlugin = testModule.parameterCount();
        const auto& parameters = host->getParameters();
        ASSERT_GT (numPlugin, 2314);
        // The controller lists the processor's parameters in its order, then its own.
        ASSERT_GE ((int) parameters.size(), numPlugin + 2);
        ASSERT_EQ (parameters[27].title, "Program Ch.2");
        ASSERT_EQ (parameters[2313].title, "Multi Prog No");
        ASSERT_GE (host->getProgramPosition(), numPlugin);
        hasDisplay = std::getenv ("DISPLAY") != nullptr;
        // Each test its own sequence, the same for the same run seed.
        rng.seed (runSeed() ^ (unsigned) std::hash<std::string>() (::testing::UnitTest::GetInstance()->current_test_info()->name()));

        int programs[64] = {};
        distinctPrograms.assign (programs, programs + testModule.distinctPrograms (programs, (int) std::size (programs)));
        ASSERT_GE (distinctPrograms.size(), 4u) << "the program store has too few programs whose controllers differ";
    }

    void TearDown() override
    {
        if (host != nullptr)
            titleReadsOfRun.add (host->getTitleReads());
        host.reset();
    }

    // Nothing more is on its way from the plug-in to the host.
    void expectSettled()
    {
        EXPECT_TRUE (host->settle()) << "the plug-in did not settle within the bound (seed " << runSeed()
                                     << "); still on its way at the last look: " << host->inFlightAtLastLook();
    }

    int programSteps() const { return host->getParameters()[(size_t) host->getProgramPosition()].stepCount; }
    int steps (int position) const { return host->getParameters()[(size_t) position].stepCount; }

    // The plug-in's name of the parameter now, as the host's titles are read.
    std::string pluginName (int index) const
    {
        static_assert (sizeof (Steinberg::Vst::TChar) == sizeof (char16_t));
        char16_t name[128] = {};
        testModule.parameterName (index, name, (int) std::size (name));
        return toAscii (reinterpret_cast<const Steinberg::Vst::TChar*> (name));
    }

    // A part's program chosen by the host: by "Program Ch.N", or by its halves (the high one,
    // then the low one, which selects).
    void writeProgram (int channel, int program, bool throughHalves)
    {
        const int position = 16 * channel + 11;
        if (throughHalves)
        {
            host->write (position + 3, (double) (program / 128) / steps (position + 3));
            host->write (position + 4, (double) (program % 128) / steps (position + 4));
        }
        else
        {
            host->write (position, (double) (program - kFirstProgram) / steps (position));
        }
    }

    int pluginProgramOf (int channel) const
    {
        const int position = 16 * channel + 11;
        return kFirstProgram + (int) std::lround (testModule.parameterValue (position) * steps (position));
    }

    // A value for the parameter at this position: a step, or anywhere between the steps.
    double randomValue (int position)
    {
        const int steps = host->getParameters()[(size_t) position].stepCount;
        if (steps > 0 && rng() % 2 == 0)
            return (double) (rng() % (unsigned) (steps + 1)) / steps;
        return std::uniform_real_distribution<double> (0.0, 1.0) (rng);
    }

    // A parameter of one of the kinds, picked at random: per-channel values, the program
    // halves, the channel programs, controllers, globals, bend and pressures, host programs.
    int randomPosition()
    {
        const int channel = (int) (rng() % 16);
        switch (rng() % 7)
        {
            case 0:
            {
                static constexpr int values[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13 };
                return 16 * channel + values[rng() % std::size (values)];
            }
            case 1: return 16 * channel + 14 + (int) (rng() % 2);
            case 2: return 16 * channel + 11;
            case 3: return 256 + (int) (rng() % 2048);
            case 4: return 2304 + (int) (rng() % 10);
            case 5: return 2314 + (int) (rng() % (unsigned) (numPlugin - 2314));
            default: return host->getProgramPosition();
        }
    }

    void writeRandomValues (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const int position = randomPosition();
            const bool choosesPartProgram = position < 256 && (position % 16 == 11 || position % 16 >= 14);
            const int channel = position / 16;
            // A program chosen, or an arrangement, sets controllers: what was written before is gone.
            if (position == host->getProgramPosition())
                writtenAfterProgram.clear();
            else if (choosesPartProgram)
                writtenAfterProgram.erase (writtenAfterProgram.lower_bound (256 + 128 * channel),
                                           writtenAfterProgram.lower_bound (256 + 128 * (channel + 1)));
            else
                writtenAfterProgram.erase (position);

            if (position == host->getProgramPosition())
            {
                host->write (position, (double) (rng() % (unsigned) (programSteps() + 1)) / programSteps());
            }
            else if (choosesPartProgram && rng() % 2 == 0)
            {
                // Most program numbers name no program in the store, which leaves the part's
                // controllers as they were: half of the choices name one whose controllers differ.
                writeProgram (channel, distinctPrograms[rng() % distinctPrograms.size()], position % 16 != 11);
                // While the transport plays, half of those with one of the part's controllers
                // right after, in the same queue: the program's load must keep it. (Stopped,
                // JUCE's controller also gives the processor at once what the host applies of
                // the blocks' reports: a report of the program number from just before the
                // host chose by the halves selects the earlier program again after them, and
                // the values written after them go with it.)
                if (transportPlaying && rng() % 2 == 0)
                {
                    const int controller = 256 + 128 * channel + 1 + (int) (rng() % 127);
                    const double value = (double) (rng() % 128) / 127.0;
                    host->write (controller, value);
                    writtenAfterProgram[controller] = value;
                }
            }
            else
            {
                host->write (position, randomValue (position));
            }
            // The host's loop runs between some of the writes, as a user's edits come.
            if (rng() % 8 == 0)
                host->service ((int) (rng() % 3));
        }
    }

    struct SavedState
    {
        std::vector<char> bytes;
        std::vector<float> values;   // each parameter's value in the plug-in when saved
        int program = 0;
        int round = 0;
    };

    std::vector<float> pluginValues() const
    {
        std::vector<float> values ((size_t) numPlugin);
        for (int i = 0; i < numPlugin; ++i)
            values[(size_t) i] = testModule.parameterValue (i);
        return values;
    }

    SavedState saveState (int round)
    {
        host->setPhase ("saving a state");
        expectSettled();
        expectHostAgrees ("before saving the state of round " + std::to_string (round));
        SavedState saved;
        saved.round = round;
        saved.values = pluginValues();
        saved.program = testModule.currentProgram();
        saved.bytes = host->saveState();
        EXPECT_FALSE (saved.bytes.empty());
        const auto after = pluginValues();
        EXPECT_TRUE (after == saved.values) << "values moved in the plug-in while the state was taken";
        return saved;
    }

    // The parameter by the plug-in's name and, where it differs, the host's title.
    std::string nameOf (int position) const
    {
        const auto& title = host->getParameters()[(size_t) position].title;
        const auto name = pluginName (position);
        std::ostringstream out;
        out << "index " << position << " \"" << name << "\" (" << kindOf (position, numPlugin);
        if (title != name)
            out << ", titled \"" << title << "\" in the host";
        out << ")";
        return out.str();
    }

    std::string valueText (int position, double value) const
    {
        std::ostringstream out;
        out << value;
        if (const int n = steps (position); n > 0)
            out << " (step " << std::lround (value * n) << " of " << n << ")";
        return out.str();
    }

    // Each parameter in the plug-in, in the controller and in what the host heard has the
    // expected value: the state's after a restore, the plug-in's own after a settle.
    void expectValues (const std::string& headline, const std::function<double (int)>& expected, bool expectedIsState)
    {
        Findings found;
        for (int i = 0; i < numPlugin; ++i)
        {
            const double want = expected (i);
            const double plugin = testModule.parameterValue (i);
            const double controller = host->controllerValue (i);
            const double heard = host->heardValue (i);
            if (! differs (plugin, want) && ! differs (controller, want) && ! differs (heard, want))
                continue;
            std::ostringstream out;
            out << nameOf (i) << ": ";
            if (expectedIsState)
                out << "state " << valueText (i, want) << ", ";
            out << "plug-in " << valueText (i, plugin) << ", controller " << valueText (i, controller) << ", host heard "
                << valueText (i, heard);
            found.add (kindOf (i, numPlugin), out.str());
        }
        EXPECT_EQ (found.count, 0) << found.report (headline + " (seed " + std::to_string (runSeed()) + "): " + std::to_string (found.count)
                                                    + " of " + std::to_string (numPlugin) + " parameters "
                                                    + (expectedIsState ? "read back another value than the state holds"
                                                                       : "have another value in the host than in the plug-in"));
    }

    ::testing::AssertionResult hostProgramIs (int program) const
    {
        const int p = host->getProgramPosition();
        const double value = (double) program / programSteps();
        if (testModule.currentProgram() == program && ! differs (host->controllerValue (p), value) && ! differs (host->heardValue (p), value))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the host program is not " << program << ": plug-in " << testModule.currentProgram()
                                             << ", controller " << host->controllerValue (p) * programSteps() << ", host heard "
                                             << host->heardValue (p) * programSteps();
    }

    // Every parameter, in the plug-in, in the controller and in what the host heard, has the
    // value the state holds.
    void expectRestored (const SavedState& saved, int restore)
    {
        const auto what = "restore " + std::to_string (restore) + " (the state saved in round " + std::to_string (saved.round) + ")";
        expectValues (what, [&saved] (int i) { return (double) saved.values[(size_t) i]; }, true);
        EXPECT_TRUE (hostProgramIs (saved.program)) << what;
        expectTitlesFollowWhenTheHostCanBeTold (what);
    }

    // What the plug-in has settled on the host has heard and its controller gives, each value
    // and the host program (whoever moved them: the host, a program load, the instrument).
    // The names too where the plug-in can tell the host of them.
    void expectHostAgrees (const std::string& when)
    {
        expectValues (when, [] (int i) { return (double) testModule.parameterValue (i); }, false);
        // A controller written right after its part's program holds what was written.
        Findings lost;
        for (const auto& [position, written] : writtenAfterProgram)
            if (differs (testModule.parameterValue (position), written))
                lost.add ("controller", nameOf (position) + ": written " + valueText (position, written) + ", plug-in "
                                            + valueText (position, testModule.parameterValue (position)));
        EXPECT_EQ (lost.count, 0) << lost.report (when + " (seed " + std::to_string (runSeed()) + "): " + std::to_string (lost.count)
                                                  + " controllers written right after their part's program lost the value written");
        EXPECT_TRUE (hostProgramIs (testModule.currentProgram())) << when;
        expectTitlesFollowWhenTheHostCanBeTold (when);
    }

    // The plug-in calls its host only from the host's threads: on Linux it has one to tell the
    // host of new names from only while the host's loop drives it (the editor open).
    void expectTitlesFollowWhenTheHostCanBeTold (const std::string& when)
    {
        if (! host->isEditorOpen())
            return;
        Findings found;
        for (int i = 0; i < numPlugin; ++i)
            if (host->getParameters()[(size_t) i].title != pluginName (i))
                found.add (kindOf (i, numPlugin), nameOf (i));
        const auto reads = host->getTitleReads();
        EXPECT_EQ (found.count, 0) << found.report (when + ", the editor open (seed " + std::to_string (runSeed()) + "): "
                                                    + std::to_string (found.count) + " of " + std::to_string (numPlugin)
                                                    + " parameters have another title in the host than the plug-in's name"
                                                    + " (the host was asked " + std::to_string (reads.asked)
                                                    + " times to read the titles again)");
    }

    // The editor open and the host's loop run a little: what the plug-in kept for a thread of
    // the host's to tell has had its turn.
    void openTheEditorAndRun()
    {
        host->setPhase ("opening the editor");
        ASSERT_TRUE (host->openEditor());
        host->setPhase ("running with the editor open");
        host->service (300);
    }

    void settleAndExpectHostAgrees (const char* phase, const std::string& when)
    {
        host->setPhase (phase);
        expectSettled();
        expectHostAgrees (when);
    }

    std::string describe (const HostCall& call) const
    {
        std::ostringstream out;
        out << call.method << " (";
        if (call.id != Steinberg::Vst::kNoParamId)
        {
            const int position = host->positionOf (call.id);
            if (position >= 0)
                out << "index " << position << " \"" << host->getParameters()[(size_t) position].title << "\"";
            else
                out << "id " << call.id;
        }
        if (call.hasValue)
            out << (call.id != Steinberg::Vst::kNoParamId ? " = " : "") << call.value;
        out << ") on thread \"" << call.threadName << "\" while the host was " << call.phase;
        return out.str();
    }

    // The calls whose method starts with the prefix that did not come from the host's thread.
    ::testing::AssertionResult allFromHostThread (const std::string& prefix) const
    {
        const auto calls = host->getCalls().calls();
        std::vector<HostCall> wrong;
        size_t total = 0;
        for (const auto& call : calls)
        {
            if (call.method.rfind (prefix, 0) != 0)
                continue;
            ++total;
            if (call.thread != host->getHostThread())
                wrong.push_back (call);
        }
        if (wrong.empty())
            return ::testing::AssertionSuccess() << total << " calls, all from the host's thread";

        std::map<std::string, int> byMethod;
        for (const auto& call : wrong)
            ++byMethod[call.method + " on \"" + call.threadName + "\""];
        auto failure = ::testing::AssertionFailure();
        failure << wrong.size() << " of " << total << " calls into " << prefix << " came from another thread than the host's (seed "
                << runSeed() << ")\n  by method and thread:";
        for (const auto& [what, n] : byMethod)
            failure << "\n    " << what << ": " << n;
        failure << "\n  first:";
        for (size_t i = 0; i < std::min<size_t> (wrong.size(), 12); ++i)
            failure << "\n    " << describe (wrong[i]);
        std::map<std::string, const HostCall*> firstInPhase;
        for (const auto& call : wrong)
            firstInPhase.emplace (call.phase, &call);
        failure << "\n  first in each phase of the host:";
        for (const auto& entry : firstInPhase)
            failure << "\n    " << describe (*entry.second);
        if (byMethod.end() != std::find_if (byMethod.begin(), byMethod.end(), [] (const auto& entry) { return entry.first.find (kUnnamedPluginThread) != std::string::npos; }))
            failure << "\n  (\"" << kUnnamedPluginThread << "\": a thread the plug-in started from the host's thread without a name of its own,"
                    << " as JUCE's plug-in message thread is)";
        return failure;
    }

    void expectEveryCallFromTheHostThread()
    {
        EXPECT_TRUE (allFromHostThread ("IComponentHandler"));
        EXPECT_TRUE (allFromHostThread ("IRunLoop"));
        EXPECT_TRUE (allFromHostThread ("IPlugFrame"));
        EXPECT_TRUE (allFromHostThread ("IHostApplication"));
    }

    // The editor opened in the host's window, left open while the host's loop runs, and
    // closed: afterwards JUCE services the plug-in's messages on a thread of its own again.
    void openAndCloseTheEditor()
    {
        if (! hasDisplay)
        {
            std::cout << "No display: the editor is not opened." << std::endl;
            return;
        }
        host->setPhase ("opening the editor");
        ASSERT_TRUE (host->openEditor());
        EXPECT_GT (host->runLoopRegistrations(), 0u) << "the editor did not attach to the host's run loop";
        host->setPhase ("running with the editor open");
        host->service (400);
        host->setPhase ("closing the editor");
        host->closeEditor();
        EXPECT_EQ (host->runLoopRegistrations(), 0u);
        host->setPhase ("running after the editor closed");
        host->service (50);
        const auto threads = threadNamesInProcess();
        ASSERT_TRUE (std::find (threads.begin(), threads.end(), kUnnamedPluginThread) != threads.end())
            << "JUCE's plug-in message thread is not running after the editor closed";
    }

    std::unique_ptr<Host> host;
    int numPlugin = 0;
    bool hasDisplay = false;
    std::mt19937 rng;
    std::vector<int> distinctPrograms;   // programs whose controllers differ from one another's
    // Controllers written right after their part's program, and not moved since.
    std::map<int, double> writtenAfterProgram;
    bool transportPlaying = false;
};
} // namespace

TEST_F (Vst3ThreadTest, TheHostIsCalledFromItsThreadAndRestoredStatesGiveBackEveryValue)
{
    openAndCloseTheEditor();

    // The last rounds with the editor open: the host's loop then drives the plug-in, which
    // can tell it of new names too.
    constexpr int rounds = 6, roundsClosed = 4;
    std::vector<SavedState> saved;
    int restores = 0;
    for (int round = 0; round < rounds; ++round)
    {
        if (round == roundsClosed)
        {
            if (! hasDisplay)
                break;
            ASSERT_NO_FATAL_FAILURE (openTheEditorAndRun());
            settleAndExpectHostAgrees ("running with the editor open", "once the editor opened");
        }
        const auto inRound = " in round " + std::to_string (round);
        // Every other round with the editor closed the transport plays: the host's writes then
        // reach the processor only through its queue, with the blocks. (With the editor open,
        // the plug-in tells the host what it changed as edits, which the host passes back to
        // the processor's queue: one told while the host's own write of it waits in the queue
        // would come after that write.)
        transportPlaying = round % 2 == 1 && round < roundsClosed;
        host->setTransportPlaying (transportPlaying);
        host->waitForBlocks (1);
        host->setPhase ("writing parameters and programs");
        writeRandomValues (120);
        if (round == 0)
        {
            settleAndExpectHostAgrees ("letting the plug-in run", "after the first writes");
            ASSERT_GT (testModule.receivedCount(), 0) << "the plug-in sends nothing to the simulated instrument";
        }
        saved.push_back (saveState (round));

        host->setPhase ("writing parameters and programs");
        writeRandomValues (60);
        settleAndExpectHostAgrees ("letting the plug-in run", "after the writes that followed the save" + inRound);

        // The last writes may still be in the host's queue for the processor when it restores:
        // they reach the processor with a block after it, and must not undo the restore. (What
        // the plug-in reported to the host before, the host has taken in.)
        host->setPhase ("writing parameters just before a restore");
        writeRandomValues (20);
        host->waitForBlocks();
        const auto& state = saved[rng() % saved.size()];
        writtenAfterProgram.clear();
        host->setPhase ("restoring a state");
        EXPECT_TRUE (host->restoreState (state.bytes));
        host->setPhase ("running after a restore");
        expectSettled();
        expectRestored (state, ++restores);
    }
    if (host->isEditorOpen())
    {
        host->setPhase ("closing the editor");
        host->closeEditor();
    }

    host->setPhase ("running at the end");
    host->service (200);
    expectEveryCallFromTheHostThread();
}

// A program that renames a part's controllers: with the editor closed the host hears its
// values at once and its names once the editor opens; with the editor open, both shortly.
TEST_F (Vst3ThreadTest, TheHostTakesTheControllerNamesAndValuesAProgramSets)
{
    host->setPhase ("starting");
    expectSettled();

    // Each of the part's controllers by the plug-in's name.
    const auto namesOf = [this] (int channel)
    {
        std::vector<std::string> names;
        for (int cc = 0; cc < 128; ++cc)
            names.push_back (pluginName (256 + 128 * channel + cc));
        return names;
    };
    // Chooses a program of the list that renames some of the part's controllers in the
    // plug-in (the list's programs name them differently, but a program may name only what
    // an earlier one already named so) and lets the plug-in settle.
    const auto chooseRenamingProgram = [&] (int channel, bool throughHalves, const char* phase)
    {
        const auto before = namesOf (channel);
        const auto first = rng() % distinctPrograms.size();
        for (size_t n = 0; n < distinctPrograms.size(); ++n)
        {
            const int program = distinctPrograms[(first + n) % distinctPrograms.size()];
            if (program == pluginProgramOf (channel))
                continue;
            host->setPhase (phase);
            writeProgram (channel, program, throughHalves);
            expectSettled();
            if (pluginProgramOf (channel) != program)
            {
                ADD_FAILURE() << phase << ": the part on channel " << channel + 1 << " plays " << pluginProgramOf (channel)
                              << ", not program " << program << " the host chose";
                return;
            }
            if (namesOf (channel) != before)
                return;
        }
        ADD_FAILURE() << phase << ": no program of the list renamed a controller on channel " << channel + 1;
    };

    const int channel = (int) (rng() % 16);
    chooseRenamingProgram (channel, false, "choosing a program by \"Program Ch.N\" with the editor closed");
    expectHostAgrees ("a program chosen with the editor closed");
    if (! hasDisplay)
    {
        std::cout << "No display: the names are not checked with the editor open." << std::endl;
    }
    else
    {
        ASSERT_NO_FATAL_FAILURE (openTheEditorAndRun());
        settleAndExpectHostAgrees ("running with the editor open", "once the editor opened after a program chosen with it closed");
        chooseRenamingProgram (channel, true, "choosing a program by the program halves with the editor open");
        expectHostAgrees ("a program chosen with the editor open");
        host->setPhase ("closing the editor");
        host->closeEditor();
    }

    host->setPhase ("running at the end");
    host->service (100);
    expectEveryCallFromTheHostThread();
}

TEST_F (Vst3ThreadTest, AKnobTurnedOnTheInstrumentReachesTheHostFromItsThread)
{
    host->setPhase ("starting");
    expectSettled();

    const auto turn = [this] (int channel, int controller, const char* phase)
    {
        const int index = 256 + 128 * (channel - 1) + controller;
        const float before = testModule.parameterValue (index);
        const int value = ((int) std::lround (before * 127.0f) + 1 + (int) (rng() % 120)) % 128;
        host->setPhase (phase);
        ASSERT_EQ (testModule.turnKnob (channel, controller, value), 1);
        const float now = testModule.parameterValue (index);
        ASSERT_NE (now, before) << "the plug-in did not take controller " << controller << " on channel " << channel;

        expectSettled();
        EXPECT_FALSE (differs (host->heardValue (index), now))
            << phase << ": controller " << controller << " on channel " << channel << " (\"" << host->getParameters()[(size_t) index].title
            << "\") is " << now << " in the plug-in, the host heard " << host->heardValue (index);
        EXPECT_FALSE (differs (host->controllerValue (index), now))
            << phase << ": the controller gives " << host->controllerValue (index) << " for " << now;
    };

    turn (3, 74, "turning a knob with the editor closed");
    if (hasDisplay)
    {
        host->setPhase ("opening the editor");
        ASSERT_TRUE (host->openEditor());
        host->service (300);
        turn (5, 10, "turning a knob with the editor open");
        host->setPhase ("closing the editor");
        host->closeEditor();
        host->service (50);
        turn (7, 71, "turning a knob after the editor closed");
    }
    else
    {
        std::cout << "No display: the knob is not turned with the editor open." << std::endl;
    }

    host->setPhase ("running at the end");
    host->service (100);
    expectEveryCallFromTheHostThread();
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new Vst3Environment());
    return RUN_ALL_TESTS();
}
