// What any host may do through the legacy per-index calls. Built into the tests of both
// deliverables, since they share this code with different parameter counts.
#include "core/PluginProcessor.h"
#include "support/ProgramRecordBuilder.h"
#include "support/TestSupport.h"
#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace
{
class HostContractTest : public ::testing::Test
{
protected:
    FreshDataFolder data;
    QuendaAudioProcessor p;

    ParameterMap& map() { return p.getMidiState().getParameterMap(); }

    // The first host index of every transmit kind this build exposes.
    std::map<int, int> oneIndexPerKind()
    {
        std::map<int, int> found;
        for (int i = 0; i < p.getNumParameters(); ++i)
            found.emplace (map().getTransmitKind (i), i);
        return found;
    }

    std::vector<int> storedValues()
    {
        std::vector<int> values;
        for (int i = 0; i < p.getNumParameters(); ++i)
            values.push_back (map().getValue (i));
        return values;
    }

    void expectEveryReadWithinRange()
    {
        for (int i = 0; i < p.getNumParameters(); ++i)
        {
            const float x = p.getParameter (i);
            ASSERT_TRUE (x >= 0.0f && x <= 1.0f) << "index " << i << " reads " << x;
        }
    }

    // What a VST3 host's layer does after a state restore: read every value, write it back.
    void writeBackWhatIsRead()
    {
        for (int i = 0; i < p.getNumParameters(); ++i)
            p.setParameter (i, p.getParameter (i));
    }
};
} // namespace

TEST_F (HostContractTest, AnyFloatIsHeldToTheRangeAndNaNMeansTheMinimum)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float x; bool toMaximum; } cases[] = {
        { std::nanf (""), false }, { -inf, false }, { -FLT_MAX, false }, { -2.565e36f, false },
        { -2097132.0f, false }, { -1.0f, false }, { 0.0f, false }, { -0.0f, false },
        { 1.0f, true }, { 2.0f, true }, { FLT_MAX, true }, { inf, true },
    };

    const auto kinds = oneIndexPerKind();
    ASSERT_GE (kinds.size(), 10u);
    for (const auto& [kind, index] : kinds)
        for (const auto& c : cases)
        {
            p.setParameter (index, 0.5f);  // away from both ends, so every case is a change
            p.setParameter (index, c.x);
            const int expected = c.toMaximum ? map().getMaximum (index) : map().getMinimum (index);
            EXPECT_EQ (map().getValue (index), expected) << "kind " << kind << " index " << index << " x " << c.x;
            EXPECT_EQ (p.getParameter (index), c.toMaximum ? 1.0f : 0.0f);
        }
}

TEST_F (HostContractTest, ValuesOutsideTheRangeReadWithinItAndSurviveAWriteBack)
{
    // A blank arrangement and the parts' unloaded programs leave values outside their ranges.
    p.setCurrentProgram (9);
    map().setValue (11, 0);   // no program, its halves with it
    map().setValue (14, 0);
    map().setValue (15, 0);
    map().setValue (paramindex::global (5), 32512);
    const auto before = storedValues();

    expectEveryReadWithinRange();
    EXPECT_EQ (p.getParameter (11), 0.0f);
    EXPECT_EQ (p.getParameter (paramindex::global (5)), 1.0f);

    writeBackWhatIsRead();
    EXPECT_EQ (storedValues(), before);  // stored values stay as they were, unclamped
}

TEST_F (HostContractTest, StateRestoreThenHostWriteBack)
{
    // The host's sequence: read the state, set a parameter, restore the state, read back.
    p.setCurrentProgram (9);
    const auto before = storedValues();
    juce::MemoryBlock state;
    p.getStateInformation (state);

    p.setParameter (11, 0.233f);
    const int hostSet = map().getValue (11);
    ASSERT_NE (hostSet, before[11]);

    p.setStateInformation (state.getData(), (int) state.getSize());
    writeBackWhatIsRead();
    expectEveryReadWithinRange();

    // The state carries the current arrangement behind the bank: the program the host set
    // is taken back, and nothing else moved.
    EXPECT_EQ (storedValues(), before);
}

TEST_F (HostContractTest, TheHostStateBringsBackTheArrangementInUse)
{
    // Channel 1 plays 300 (halves 2 and 44), the multi is 5; the bank slot says otherwise.
    p.setCurrentProgram (1);
    map().setValue (11, 300);
    map().setValue (14, 2);
    map().setValue (15, 44);
    map().setValue (2304, 5);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    juce::MemoryBlock bankOnly;
    p.getBankChunk (bankOnly);
    const size_t withArrangement = bankOnly.getSize() + 329;
    ASSERT_EQ (state.getSize(), withArrangement + 33 + 4 * (size_t) p.getNumParameters());

    // States of earlier versions end after the bank or after the arrangement.
    struct Case { const char* what; size_t size; int garbleAt; bool arrangement, values; };
    const Case cases[] = {
        { "whole state", state.getSize(), -1, true, true },
        { "bank alone", bankOnly.getSize(), -1, false, false },
        { "bank and arrangement", withArrangement, -1, true, false },
        { "arrangement cut short", withArrangement - 1, -1, false, false },
        { "arrangement of another name", state.getSize(), (int) bankOnly.getSize(), false, false },
        { "values cut short", state.getSize() - 1, -1, true, false },
        { "values of another name", state.getSize(), (int) withArrangement, true, false },
        { "values of a later version", state.getSize(), (int) withArrangement + 24, true, false },
    };
    for (const auto& c : cases)
    {
        for (auto [index, value] : { std::pair { 11, 7 }, { 14, 3 }, { 15, 9 }, { 2304, 9 }, { 12, 1 } })
            map().setValue (index, value);
        juce::MemoryBlock blob (state.getData(), c.size);
        if (c.garbleAt >= 0)
            blob[(size_t) c.garbleAt] = 'x';
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (map().getValue (11), c.arrangement ? 300 : 7) << c.what;
        EXPECT_EQ (map().getValue (14), c.arrangement ? 2 : 3) << c.what;
        EXPECT_EQ (map().getValue (15), c.arrangement ? 44 : 9) << c.what;
        EXPECT_EQ (map().getValue (2304), c.arrangement ? 5 : 9) << c.what;
        // Solo is no part of an arrangement: only the values bring it back.
        EXPECT_EQ (map().getValue (12), c.values ? 0 : 1) << c.what;
        EXPECT_EQ (p.getProgramName (1).trimEnd(), "Meat") << c.what;
    }
}

// A project saved after the host moved levels, pans, mute, solo, a controller and programs
// (one by its halves, one by its number) comes back in a fresh instance with every value it
// had, the host program in use with it.
TEST_F (HostContractTest, AReopenedProjectHasEveryValueItWasSavedWith)
{
    p.setCurrentProgram (3);
    const auto write = [this] (int index, int value) { p.setParameter (index, p.normalise (index, value)); };
    write (16 + 10, -20);                  // level, channel 2
    write (16 + 9, 40);                    // pan, channel 2
    write (32 + 13, 1);                    // mute, channel 3
    write (48 + 12, 1);                    // solo, channel 4
    write (paramindex::controller (0, 74), 99);
    write (64 + 14, 2);                    // channel 5 plays 300, chosen by its halves
    write (64 + 15, 44);
    write (80 + 11, 777);                  // channel 6 plays 777, chosen by its number
    write (96 + 14, 5);                    // a high half alone waits for its low half
    if (! quenda::kIsVst2Build)
        write (paramindex::pitchBend (6), 12000);
    EXPECT_EQ (map().getValue (64 + 11), 300);
    EXPECT_EQ (p.getMidiState().getPartProgramNumber (4), 300);
    EXPECT_EQ (map().getValue (80 + 14), 777 / 128);
    EXPECT_EQ (p.getMidiState().getPartProgramNumber (5), 777);

    const auto saved = storedValues();
    juce::MemoryBlock state;
    p.getStateInformation (state);

    QuendaAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), (int) state.getSize());
    for (int i = 0; i < reopened.getNumParameters(); ++i)
        EXPECT_EQ (reopened.getMidiState().getParameterMap().getValue (i), saved[(size_t) i])
            << "index " << i << " " << reopened.getParameterName (i);
    EXPECT_EQ (reopened.getCurrentProgram(), 3);
    EXPECT_EQ (reopened.getMidiState().getPartProgramNumber (4), 300);
    EXPECT_EQ (reopened.getMidiState().getPartProgramNumber (5), 777);

    // Saved again, the state is the same.
    juce::MemoryBlock again;
    reopened.getStateInformation (again);
    EXPECT_EQ (again, state);
}

// Restoring a state or choosing an arrangement sends every part its program again, and the
// instrument then plays it with the values stored in it: so do the parts here, even one that
// kept its program while the host moved its level and pan. A state brings back the values it
// was saved with, here the programs' own.
TEST_F (HostContractTest, AnArrangementAppliedBringsEveryPartBackToItsProgramsValues)
{
    constexpr int pan2 = 16 + 9, level2 = 16 + 10, insertOut1 = 1;
    p.setCurrentProgram (1);
    const auto stored = storedValues();
    juce::MemoryBlock state;
    p.getStateInformation (state);

    const struct { const char* what; std::function<void()> apply; } cases[] = {
        { "the host's state", [&] { p.setStateInformation (state.getData(), (int) state.getSize()); } },
        { "the same arrangement again", [&] { p.setCurrentProgram (1); } },
    };
    for (const auto& c : cases)
    {
        for (int index : { pan2, level2, insertOut1 })
            p.setParameter (index, p.getParameter (index) < 0.5f ? 0.9f : 0.1f);
        ASSERT_NE (map().getValue (pan2), stored[(size_t) pan2]);
        c.apply();
        EXPECT_EQ (storedValues(), stored) << c.what;
    }
}

// The same programs show the same names and values however the parts came to play them: a
// new instance (whose parts play program 1), one that chose an arrangement, and instances
// given their state or arrangement fresh or after their parts played a program that names
// controllers the others do not. A part's controllers are its program's.
TEST_F (HostContractTest, TheSameProgramsShowTheSameNamesAndValuesHoweverTheyArrived)
{
    using namespace recordbuilder;
    const auto namingOthers = Program (1).table ({ { 10, 0, "Flange Depth" }, { 11, 0, "Octave Layer" } },
                                                 { { 1, 10, 90, 12 }, { 4, 11, 40, 13 }, { 9, 10, 1, 70 }, { 9, 11, 1, 70 } });
    const auto compare = [] (QuendaAudioProcessor& a, QuendaAudioProcessor& b) -> ::testing::AssertionResult
    {
        int differ = 0;
        std::ostringstream first;
        for (int i = 0; i < a.getNumParameters(); ++i)
        {
            const auto nameA = a.getParameterName (i), nameB = b.getParameterName (i);
            const int valueA = a.getMidiState().getParameterMap().getValue (i), valueB = b.getMidiState().getParameterMap().getValue (i);
            if (nameA == nameB && valueA == valueB)
                continue;
            if (differ++ < 6)
                first << "\n  " << i << ": \"" << nameA << "\" " << valueA << " against \"" << nameB << "\" " << valueB;
        }
        if (differ == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differ << " parameters differ in name or value, first:" << first.str();
    };

    for (const bool arrangementChosen : { false, true })
    {
        SCOPED_TRACE (arrangementChosen ? "an arrangement chosen" : "a new instance");
        if (arrangementChosen)
            p.setCurrentProgram (0);
        juce::MemoryBlock state, arrangement;
        p.getStateInformation (state);
        p.getCurrentProgramStateInformation (arrangement);

        struct Case { const char* what; bool otherProgramsFirst; std::function<void (QuendaAudioProcessor&)> arrive; };
        std::vector<Case> cases = {
            { "its state, fresh", false, [&] (QuendaAudioProcessor& q) { q.setStateInformation (state.getData(), (int) state.getSize()); } },
            { "its state, after other programs", true, [&] (QuendaAudioProcessor& q) { q.setStateInformation (state.getData(), (int) state.getSize()); } },
            { "its arrangement, after other programs", true,
              [&] (QuendaAudioProcessor& q) { q.setCurrentProgramStateInformation (arrangement.getData(), (int) arrangement.getSize()); } },
        };
        if (arrangementChosen)
            cases.push_back ({ "the same arrangement chosen again, after other programs", true, [] (QuendaAudioProcessor& q) { q.setCurrentProgram (0); } });
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            QuendaAudioProcessor q;
            if (c.otherProgramsFirst)
            {
                q.getMidiState().getRN7().programBank->store.setRecord (3001, namingOthers.block());
                for (int channel = 0; channel < 16; ++channel)
                    q.applyParameterChange (16 * channel + 11, 3001);
                ASSERT_EQ (q.getParameterName (paramindex::controller (2, 12)), "Flange Depth Ch.3");
            }
            c.arrive (q);
            EXPECT_TRUE (compare (p, q));
        }
    }
}

TEST_F (HostContractTest, ProgramNumberTextNeverOverflows)
{
    p.setParameter (14, -2097132.0f);
    EXPECT_NO_FATAL_FAILURE (p.getParameterText (15));

    const struct { int high, low; juce::String text; } cases[] = {
        { 1 << 30, 5, juce::String ((juce::int64) 5 + 128 * (juce::int64) (1 << 30)) },
        { -(1 << 30), -7, juce::String ((juce::int64) -7 - 128 * (juce::int64) (1 << 30)) },
        { std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
          juce::String ((juce::int64) std::numeric_limits<int>::max() * 129) },
    };
    for (const auto& c : cases)
    {
        map().setValue (14, c.high);
        map().setValue (15, c.low);
        EXPECT_EQ (p.getParameterText (15), c.text);
    }
}

TEST_F (HostContractTest, OnlyTheStereoPairIsOffered)
{
    using Set = juce::AudioChannelSet;
    const struct { Set in, out; bool supported; } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::discreteChannels (64), Set::discreteChannels (64), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.supported) << c.in.getDescription() << " / " << c.out.getDescription();
    }
    EXPECT_EQ (p.getBus (true, 0)->getMaxSupportedChannels (64), 2);
    EXPECT_EQ (p.getBus (false, 0)->getMaxSupportedChannels (64), 2);
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST_F (HostContractTest, EveryParameterStepsThroughItsWholeNumbersFromItsStartValue)
{
    const struct { int index, steps; } cases[] = {
        { 1, 2 },                      // "Insert Out", on/off
        { 9, 129 },                    // pan, -64..64
        { 11, 8191 },                  // program, 1..8191
        { 15, 128 },                   // low program half
        { paramindex::controller (3, 7), 128 },
        { paramindex::kPlayingMode, 2 },
        { paramindex::global (4), 256 }, // "AUX 1 Ovr Mod"
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (p.getParameterNumSteps (c.index), c.steps) << c.index;
        EXPECT_TRUE (p.isParameterDiscrete (c.index)) << c.index;
    }
    EXPECT_FALSE (p.isParameterDiscrete (p.getNumParameters()));

    // The start values are the defaults, and they stay what they were.
    for (int i = 0; i < p.getNumParameters(); ++i)
        ASSERT_EQ (p.getParameterDefaultValue (i), p.getParameter (i)) << i;
    p.setParameter (1, 1.0f);
    EXPECT_EQ (p.getParameterDefaultValue (1), 0.0f);
}

namespace
{
// What a host is told: values and gesture ends, per index.
struct ToldValues : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { told[index].push_back (value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begun[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ended[index]; }
    std::map<int, std::vector<float>> told;
    std::map<int, int> begun, ended;
};
} // namespace

TEST_F (HostContractTest, AHostReadsBackTheValueInUse)
{
    ToldValues host;
    p.addListener (&host);
    const float nan = std::nanf ("");
    const struct { int index; float written, inUse; bool refused; } cases[] = {
        { 1, 0.6f, 1.0f, false },                       // on/off: acts on 1
        { 9, 0.7f, 90.0f / 128.0f, false },             // pan 26
        { paramindex::kPlayingMode, 0.2f, 0.0f, false },
        { 11, 2.0f, 0.0f, true },                       // no program taken: automation is off
        { paramindex::global (4), nan, 0.0f, false },
        { 15, 0.5f, 1.0f / 127.0f, true },              // select not taken: automation is off
        { 12, 1.0f, 1.0f, false },                      // on a step: nothing to tell
        { 10, 60.0f / 120.0f, 60.0f / 120.0f, false },
    };
    p.getMidiState().getSettings().setAutomationOn (false);
    for (const auto& c : cases)
    {
        p.setParameter (c.index, c.written);
        // What a VST2 host reads, through the per-index call.
        EXPECT_EQ (p.getParameter (c.index), c.inUse) << c.index;
    }

    // A VST3 host keeps what it wrote: it is told the value in use, in a gesture of its own,
    // once its call has returned. A VST2 host reads back what it wrote between the steps; it
    // is told only what was refused.
    const int wanted = quenda::kIsVst2Build ? 2 : 6;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return (int) host.told.size() >= wanted; }));
    runMessageLoop();
    EXPECT_EQ ((int) host.told.size(), wanted);
    for (const auto& c : cases)
    {
        const bool onStep = c.written == c.inUse;
        if ((quenda::kIsVst2Build && ! c.refused) || onStep)
        {
            EXPECT_EQ (host.told.count (c.index), 0u) << c.index;
            continue;
        }
        EXPECT_EQ (host.told[c.index], std::vector<float> { c.inUse }) << c.index;
        EXPECT_EQ (host.begun[c.index], 1) << c.index;
        EXPECT_EQ (host.ended[c.index], 1) << c.index;
    }

    // Another thread (a host's own user-interface thread) is told back like the message thread.
    host.told.clear();
    std::thread hostInterface ([this] { p.setParameter (1, 0.7f); });
    hostInterface.join();
    if (quenda::kIsVst2Build)
        runMessageLoop();
    else
        EXPECT_TRUE (runMessageLoopUntil ([&] { return ! host.told.empty(); }));
    EXPECT_EQ (host.told.size(), quenda::kIsVst2Build ? 0u : 1u);

    // Writes on the audio thread (the host's automation during a block) are told back too:
    // in a VST3 host with the next block's output changes, or from the message thread when
    // it is the host's and comes first.
    host.told.clear();
    std::thread audio ([this]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        p.setParameter (1, 0.2f);
        p.processBlock (buffer, midi);
    });
    audio.join();
    runMessageLoop();
    EXPECT_EQ (p.getParameter (1), 0.0f);
    EXPECT_EQ (host.told[1], quenda::kIsVst2Build ? std::vector<float>() : std::vector<float> { 0.0f });
    p.removeListener (&host);
}

// Hosts read names, texts and values on one thread while another writes values and chooses
// arrangements, and the message thread hands the host its updates.
TEST_F (HostContractTest, TextsAndValuesAreReadWhileAnotherThreadWritesThem)
{
    std::atomic<bool> done { false };
    std::thread writer ([this, &done] {
        juce::Random random (7);
        for (int round = 0; round < 400; ++round)
        {
            if (round % 50 == 0)
                p.setCurrentProgram (random.nextInt (8));
            p.setParameter (random.nextInt (p.getNumParameters()), random.nextFloat());
        }
        done = true;
    });
    std::thread reader ([this, &done] {
        for (int i = 0; ! done; i = (i + 1) % p.getNumParameters())
        {
            EXPECT_FALSE (p.getParameterName (i).isEmpty());
            p.getParameterText (i);
            const float x = p.getParameter (i);
            EXPECT_TRUE (x >= 0.0f && x <= 1.0f);
        }
    });
    while (! done)
        runMessageLoop (1);
    writer.join();
    reader.join();
}
