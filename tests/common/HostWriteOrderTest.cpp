// What the host writes is what the part plays, in the order written, and the host always
// shows what the part plays. Built into the tests of both deliverables.
#include "core/HostStateFormat.h"
#include "core/PluginProcessor.h"
#include "support/ProgramRecordBuilder.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace
{
// The value the host was told last, per index, from whichever thread told it.
struct HostView : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        told[index] = value;
        heard.insert (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.parameterInfoChanged)
            ++namesChanged;
    }
    bool has (int index, float value)
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = told.find (index);
        return found != told.end() && found->second == value;
    }
    // What the host shows: the value it was told last, or the one it was given at the start.
    bool shows (QuendaAudioProcessor& p, int index)
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = told.find (index);
        return (found != told.end() ? found->second : p.getParameterDefaultValue (index)) == p.getParameter (index);
    }
    // The indexes the host was told since the last call.
    std::set<int> takeHeard()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return std::exchange (heard, {});
    }
    std::mutex lock;
    std::map<int, float> told;
    std::set<int> heard;
    std::atomic<int> namesChanged { 0 };
};

bool neverTheHostsThread() { return false; }

// A thread of its own that runs what it is given, one call at a time: the same thread for
// every call, as a host's audio thread or interface thread is.
class Worker
{
public:
    Worker() : thread ([this] { loop(); }) {}
    ~Worker()
    {
        run ([this] { stopping = true; });
        thread.join();
    }
    void run (std::function<void()> fn)
    {
        std::unique_lock<std::mutex> guard (lock);
        job = std::move (fn);
        wake.notify_all();
        wake.wait (guard, [this] { return job == nullptr; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> guard (lock);
        while (! stopping)
        {
            wake.wait (guard, [this] { return job != nullptr; });
            job();
            job = nullptr;
            wake.notify_all();
        }
    }
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> job;
    bool stopping = false;
    std::thread thread;
};

// The processor with its MIDI output on a simulated port, a host listening, and the
// automation switch on.
class HostWriteOrderTest : public ::testing::Test
{
protected:
    HostWriteOrderTest()
    {
        out = sim->addOutput ("T7310 Out");
        processor = std::make_unique<QuendaAudioProcessor>();
        state().selectMidiOutputPort (1);
        state().getSettings().setAutomationOn (true);
        processor->addListener (&host);
    }
    ~HostWriteOrderTest() override { processor.reset(); }

    MidiCntrState& state() { return processor->getMidiState(); }
    int value (int index) { return state().getParameterMap().getValue (index); }
    // A host shows what it writes.
    void write (int index, int v)
    {
        const float x = processor->normalise (index, v);
        {
            const std::lock_guard<std::mutex> guard (host.lock);
            host.told[index] = x;
        }
        processor->setParameter (index, x);
    }

    void block (bool bypassed = false)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        if (bypassed)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);
    }
    // A host's audio thread: the writes come just before the block, as the VST3 wrapper makes them.
    void onAudioThread (const std::function<void()>& writes)
    {
        std::thread audio ([&] { block(); writes(); block(); });
        audio.join();
    }
    void blockOnAudioThread() { onAudioThread ([] {}); }

    // Whether the host shows what the plug-in holds, for every parameter.
    ::testing::AssertionResult hostShowsEveryValue()
    {
        std::vector<int> wrong;
        for (int i = 0; i < processor->getNumParameters(); ++i)
            if (! host.shows (*processor, i))
                wrong.push_back (i);
        if (wrong.empty())
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << wrong.size() << " values the host does not show, first:";
        for (size_t k = 0; k < std::min<size_t> (wrong.size(), 8); ++k)
            failure << " " << wrong[k] << " \"" << processor->getParameterName (wrong[k]) << "\"";
        return failure;
    }
    // The value the host's state saved now holds for the index (INT_MIN when it holds none).
    int valueInSavedState (int index)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        const auto contents = hoststate::read (saved.getData(), saved.getSize(), processor->getNumParameters());
        return contents.hasValues && index < contents.values.size() ? contents.values[index] : std::numeric_limits<int>::min();
    }
    void storeProgram (int number, const recordbuilder::Program& p) { state().getRN7().programBank->store.setRecord (number, p.block()); }

    // What the instrument was sent, in order, kept across calls.
    const std::vector<std::vector<int>>& sent()
    {
        for (auto& m : out->takeSentBytes())
            received.push_back (std::move (m));
        return received;
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    HostView host;   // outlives the processor
    std::unique_ptr<QuendaAudioProcessor> processor;
    std::vector<std::vector<int>> received;
};

std::vector<int> programSelect (int channel, int program)
{
    return { 0xF0, 0x07, 0x46, 0x07, 0x00, 0x20, channel, program / 128, program % 128, 0xF7 };
}

// Where the last run of these messages, one after another, starts in sent, or -1.
long lastIndexOfRun (const std::vector<std::vector<int>>& sent, const std::vector<std::vector<int>>& run)
{
    for (auto i = (long) sent.size() - (long) run.size(); i >= 0; --i)
        if (std::equal (run.begin(), run.end(), sent.begin() + i))
            return i;
    return -1;
}

// Where the last copy of message lies in sent, or -1.
long lastIndexOf (const std::vector<std::vector<int>>& sent, const std::vector<int>& message)
{
    for (auto i = (long) sent.size(); --i >= 0;)
        if (sent[(size_t) i] == message)
            return i;
    return -1;
}
} // namespace

// A program chosen by the host and the values written after it end with the values written
// last: in the plug-in, in the state and on the instrument (after the program's select),
// whether the part loads the program at once (the host's message thread) or later (writes on
// the audio thread), and however many programs came before.
TEST_F (HostWriteOrderTest, AProgramAndTheValuesAfterItEndWithTheValuesWrittenLast)
{
    struct Case
    {
        const char* what;
        bool audioThread, byHalves;
        std::vector<int> programs;
    };
    const Case cases[] = {
        { "program number, host's thread", false, false, { 10 } },
        { "program number, audio thread", true, false, { 10 } },
        { "halves, audio thread", true, true, { 300 } },
        { "three programs, audio thread", true, false, { 20, 700, 10 } },
        { "three programs, host's thread", false, false, { 20, 700, 10 } },
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A channel each: a select held back for one does not wait for another's.
        const int channel = 2 + round, programIndex = 16 * channel + 11, pan = 16 * channel + 9, level = 16 * channel + 10;
        const int levelWritten = -33 - round, panWritten = 21 + round;
        ++round;
        const auto writes = [&]
        {
            for (int program : c.programs)
            {
                if (c.byHalves)
                {
                    write (programIndex + 3, program / 128);
                    write (programIndex + 4, program % 128);
                }
                else
                {
                    write (programIndex, program);
                }
            }
            write (level, levelWritten);
            write (pan, panWritten);
        };
        if (c.audioThread)
            onAudioThread (writes);
        else
            writes();

        // The part loads its latest program, once, and keeps the values written after it.
        const int program = c.programs.back();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return ! state().hasPendingPartPrograms(); }));
        EXPECT_EQ (state().getPartProgramNumber (channel), program);
        EXPECT_EQ (value (programIndex), program);
        EXPECT_EQ (value (level), levelWritten);
        EXPECT_EQ (value (pan), panWritten);

        EXPECT_EQ (valueInSavedState (level), levelWritten);
        EXPECT_EQ (valueInSavedState (pan), panWritten);

        // A select held back goes 100 ms after the last one; the values follow it again.
        sim->clock().advance (MIDI_PORTS_Control::kHoldBackMs + 1);
        const auto select = programSelect (channel, program);
        const std::vector<int> panMessage { 0xB0 + channel, 10, panWritten + 63 };
        const auto levelBlock = state().buildParameterRemoteBlock (channel, level, levelWritten);
        std::vector<std::vector<int>> levelMessages;
        for (int m = 0; m < levelBlock.count; ++m)
            levelMessages.push_back ({ levelBlock.bytes[3 * m], levelBlock.bytes[3 * m + 1], levelBlock.bytes[3 * m + 2] });
        const auto valuesFollowTheLastSelect = [&]
        {
            const auto& all = sent();
            const auto at = lastIndexOf (all, select);
            return at >= 0 && lastIndexOf (all, panMessage) > at && lastIndexOfRun (all, levelMessages) > at;
        };
        EXPECT_TRUE (waitUntil (valuesFollowTheLastSelect));
        // No select of another program comes after it.
        const auto& all = sent();
        for (auto i = lastIndexOf (all, select) + 1; i < (long) all.size(); ++i)
            EXPECT_FALSE (all[(size_t) i].size() == 10 && all[(size_t) i][5] == 0x20 && all[(size_t) i][6] == channel);
    }
}

// Whoever chooses a program, the host hears every value the load moved, the part's own and its
// controllers': with the editor closed (a block tells them) and open (the host's thread does).
// A VST3 host, which keeps the names it read, is told with the editor open that names changed.
TEST_F (HostWriteOrderTest, AProgramChosenByAnyoneShowsTheHostEveryValueItMoved)
{
    using namespace recordbuilder;
    constexpr int channel = 4, programIndex = 16 * channel + 11;
    // Two programs whose controllers differ in names and values, and whose part values differ.
    storeProgram (3001, Program (1).set (83, 10).table ({ { 10, 0, "Cutoff" }, { 13, 0, "Reso" } }, { { 1, 10, 5, 71 }, { 3, 13, 8, 74 }, { 9, 10, 1, 70 }, { 9, 13, 1, 70 } }));
    storeProgram (3002, Program (1).set (83, 30).table ({ { 20, 0, "Drive" }, { 21, 0, "Tone" } }, { { 1, 20, 90, 71 }, { 4, 21, 40, 75 }, { 9, 20, 1, 70 }, { 9, 21, 1, 70 } }));

    const auto onHostsOwnThread = [] (const std::function<void()>& fn) { std::thread t (fn); t.join(); };
    struct Case { const char* what; bool editorOpen; std::function<void (int)> choose; };
    const Case cases[] = {
        { "the host, its own thread, editor closed", false, [&] (int p) { onHostsOwnThread ([&] { write (programIndex, p); }); } },
        { "the host, audio thread, editor closed", false, [&] (int p) { onAudioThread ([&] { write (programIndex, p); }); } },
        { "the host's halves, audio thread, editor open", true,
          [&] (int p) { onAudioThread ([&] { write (programIndex + 3, p / 128); write (programIndex + 4, p % 128); }); } },
        { "the host, its thread, editor open", true, [&] (int p) { write (programIndex, p); } },
        { "the editor", true, [&] (int p) { processor->applyParameterChange (programIndex, p); } },
        { "the instrument, editor closed", false, [&] (int p)
          {
              state().handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (channel + 1, 32, p / 128));
              state().handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (channel + 1, p % 128));
          } },
        { "an arrangement, editor closed", false, [&] (int p)
          {
              // The arrangement in use, with the part's program changed.
              auto& map = state().getParameterMap();
              const int playing = map.getValue (programIndex);
              map.setValue (programIndex, p);
              juce::MemoryBlock chunk;
              processor->getCurrentProgramStateInformation (chunk);
              map.setValue (programIndex, playing);
              processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor->setHostThreadCheck (c.editorOpen ? nullptr : &neverTheHostsThread);
        const int program = 3001 + round++ % 2;
        const int namesBefore = host.namesChanged;
        c.choose (program);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return state().getPartProgramNumber (channel) == program; }));
        // With the editor closed, blocks tell the host; what the message thread does after the
        // load (the instrument's program comes back through the host path) waits for the next.
        EXPECT_TRUE (runMessageLoopUntil ([&]
        {
            if (! c.editorOpen)
                blockOnAudioThread();
            return (bool) hostShowsEveryValue();
        })) << hostShowsEveryValue().message();
        if (c.editorOpen && ! quenda::kIsVst2Build)
            EXPECT_TRUE (runMessageLoopUntil ([&] { return host.namesChanged > namesBefore; }));
        else
            EXPECT_EQ (host.namesChanged, namesBefore);
    }
    EXPECT_EQ (processor->getParameterName (paramindex::controller (channel, 71)), "Cutoff Ch.5");
}

// A value waiting for the host is told once an editor brings the host's thread, with no
// block in between.
TEST_F (HostWriteOrderTest, AWaitingValueIsToldWhenAnEditorBringsTheHostsThread)
{
    processor->setHostThreadCheck (&neverTheHostsThread);
    processor->pushParameterToHost (9, 32);
    runMessageLoop (100);
    EXPECT_FALSE (host.has (9, 0.75f));

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    runMessageLoop (100);
    EXPECT_FALSE (host.has (9, 0.75f)) << "told before the host's loop ran the plug-in's messages";
    processor->setHostThreadCheck (nullptr);   // the host's loop has taken the editor in
    EXPECT_TRUE (runMessageLoopUntil ([&] { return host.has (9, 0.75f); }));
}

// Programs written faster than the message thread loads them leave no backlog: each part
// loads the latest it was given.
TEST_F (HostWriteOrderTest, ABurstOfProgramWritesLoadsEachPartsLatestOnce)
{
    onAudioThread ([this]
    {
        for (int round = 0; round < 50; ++round)
            for (int channel = 0; channel < 16; ++channel)
                write (16 * channel + 11, 1 + (round * 16 + channel) % 900);
    });
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! state().hasPendingPartPrograms(); }));
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (state().getPartProgramNumber (channel), 1 + (49 * 16 + channel) % 900) << channel;
}

// After a restore, the threads that run the blocks bring what the host queued before it, until
// the second block that begins after the restore: those writes are refused and told back, so
// that they never undo the restore. A bypassed block is a block. So is a thread never seen,
// which may be bringing its first. A write on JUCE's message thread or on a thread that
// served the host's interface is the host's own and is taken, whichever thread restored, and
// so is one on the thread that restored. The VST2 has no such queue: it takes every write.
TEST_F (HostWriteOrderTest, AfterARestoreOnlyTheBlocksBringWritesOfBeforeIt)
{
    processor->setHostThreadCheck (&neverTheHostsThread);   // no editor: blocks tell the host
    Worker audio, worker;
    constexpr int level = 16 * 3 + 10;
    audio.run ([&] { block(); });
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    const int restored = value (level);

    // The worker serves the host's interface: it takes the host's state, as hosts that save
    // from a thread of their own do.
    worker.run ([&] { juce::MemoryBlock taken; processor->getStateInformation (taken); });

    enum class On { messageThread, aWorker, theBlockThread, aNewThread };
    const auto runOn = [&] (On thread, const std::function<void()>& fn)
    {
        if (thread == On::messageThread)
            fn();
        else if (thread == On::aNewThread)
            Worker().run (fn);
        else
            (thread == On::aWorker ? worker : audio).run (fn);
    };
    struct Case { const char* what; On restoredOn; int blocksAfter; bool bypassed; On writtenOn; bool taken; };
    const Case cases[] = {
        { "restored on the message thread, the block thread writes before any block", On::messageThread, 0, false, On::theBlockThread, false },
        { "... after one block", On::messageThread, 1, false, On::theBlockThread, false },
        { "... after two blocks", On::messageThread, 2, false, On::theBlockThread, true },
        { "... after one bypassed block", On::messageThread, 1, true, On::theBlockThread, false },
        { "... after two bypassed blocks", On::messageThread, 2, true, On::theBlockThread, true },
        { "... the message thread writes before any block", On::messageThread, 0, false, On::messageThread, true },
        { "... a worker that took the host's state writes before any block", On::messageThread, 0, false, On::aWorker, true },
        { "... a thread never seen writes before its first block", On::messageThread, 0, false, On::aNewThread, false },
        { "restored on a worker, the block thread writes before any block", On::aWorker, 0, false, On::theBlockThread, false },
        { "... the message thread writes before any block", On::aWorker, 0, false, On::messageThread, true },
        { "... the worker writes before any block", On::aWorker, 0, false, On::aWorker, true },
        { "restored on the block thread, which then writes", On::theBlockThread, 0, false, On::theBlockThread, true },
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        runOn (c.restoredOn, [&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); });
        ASSERT_EQ (value (level), restored);
        for (int b = 0; b < c.blocksAfter; ++b)
            audio.run ([&] { block (c.bypassed); });
        const int written = -20 - round++;
        runOn (c.writtenOn, [&] { write (level, written); });
        const bool taken = c.taken || quenda::kIsVst2Build;
        EXPECT_EQ (value (level), taken ? written : restored);
        // What the host shows, it is told by the next block (bypassed or not) when refused.
        audio.run ([&] { block (c.bypassed); });
        EXPECT_TRUE (runMessageLoopUntil ([&] { return host.shows (*processor, level); }));
    }
}

// A value stored while a load of its part's program is still to come is kept by the load,
// also when the load runs between the value's store and its send: the store notes the value
// first. The plug-in, the state and the instrument end on the value written last.
TEST_F (HostWriteOrderTest, ALoadBetweenAValuesStoreAndItsSendKeepsTheValue)
{
    constexpr int channel = 6, programIndex = 16 * channel + 11, level = 16 * channel + 10;
    const int program = 3003, written = -33;
    storeProgram (program, recordbuilder::Program (1).set (80, 0xfc));   // its level: -4
    // The host chooses the program on its audio thread: the select goes out, the load waits.
    onAudioThread ([&] { write (programIndex, program); });
    ASSERT_TRUE (state().hasPendingPartPrograms());
    // The host's write of the level, step by step, with the load in between.
    state().storeValue (level, written);
    state().loadPendingPartPrograms();
    state().sendParameterDelayed (level, written);
    state().postParameterChange (level, written);

    EXPECT_EQ (state().getPartProgramNumber (channel), program);
    EXPECT_EQ (value (level), written);
    EXPECT_EQ (valueInSavedState (level), written);
    // On the wire: the select, then the level.
    const auto levelBlock = state().buildParameterRemoteBlock (channel, level, written);
    const std::vector<int> lastLevelMessage { levelBlock.bytes[3 * (levelBlock.count - 1)], levelBlock.bytes[3 * (levelBlock.count - 1) + 1],
                                              levelBlock.bytes[3 * (levelBlock.count - 1) + 2] };
    EXPECT_TRUE (waitUntil ([&] { return lastIndexOf (sent(), lastLevelMessage) > lastIndexOf (sent(), programSelect (channel, program)); }));
    EXPECT_GE (lastIndexOf (sent(), programSelect (channel, program)), 0);
}

// A program the host chooses and a value it writes after it (a controller the program lists,
// or the part's level), in every order a host makes them: in one process call, in two, with
// the part's load waiting for the message thread (until after both calls, or between them) or
// run at once (written on the host's message thread), and then the part's controller lists
// rebuilt by the pages. The value written may be the one the part holds before the program's
// load: it is still the one written last. Whatever the program's load or the rebuild sets, the
// plug-in, the state and the host end on the value written, and the instrument has the
// program's select, then the value.
TEST_F (HostWriteOrderTest, AValueWrittenAfterAProgramStaysWhateverTheLoadSets)
{
    using namespace recordbuilder;
    constexpr int program = 3005, controller = 71;
    // The program's own values: controller 71 at 5, level -4 (each section of its table
    // long enough to be read).
    storeProgram (program, Program (1).set (80, 0xfc).table ({ { 10, 0, "Cutoff" }, { 11, 0, "Tone" } }, { { 1, 10, 5, controller }, { 9, 10, 1, 70 }, { 9, 11, 1, 70 }, { 9, 11, 2, 70 } }));

    enum class Road { oneCall, twoCallsLoadAfter, twoCallsLoadBetween, messageThread, messageThreadListsRebuilt };
    struct Case { const char* what; bool level; Road road; bool heldBefore; };
    const Case cases[] = {
        { "controller, one call", false, Road::oneCall, false },
        { "controller, two calls, the load after both", false, Road::twoCallsLoadAfter, false },
        { "controller, two calls, the load between", false, Road::twoCallsLoadBetween, false },
        { "controller, the host's message thread, the load at once", false, Road::messageThread, false },
        { "level, one call", true, Road::oneCall, false },
        { "level, two calls, the load after both", true, Road::twoCallsLoadAfter, false },
        { "level, two calls, the load between", true, Road::twoCallsLoadBetween, false },
        { "level, the host's message thread, the load at once", true, Road::messageThread, false },
        { "controller, the host's message thread, the lists rebuilt after", false, Road::messageThreadListsRebuilt, false },
        // The value written is the one the part holds until the load.
        { "controller held before, one call", false, Road::oneCall, true },
        { "controller held before, two calls, the load after both", false, Road::twoCallsLoadAfter, true },
        { "controller held before, two calls, the load between", false, Road::twoCallsLoadBetween, true },
        { "level held before, one call", true, Road::oneCall, true },
        { "level held before, two calls, the load after both", true, Road::twoCallsLoadAfter, true },
        { "level held before, the host's message thread, the load at once", true, Road::messageThread, true },
    };
    int channel = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A channel each: the part plays program 1 until the host chooses.
        const int programIndex = 16 * channel + 11;
        const int index = c.level ? 16 * channel + 10 : paramindex::controller (channel, controller);
        const int written = c.level ? -40 - channel : 100 + channel;
        const auto chooseProgram = [&] { write (programIndex, program); };
        const auto writeValue = [&] { write (index, written); };
        if (c.heldBefore)
        {
            writeValue();
            ASSERT_EQ (value (index), written);
        }
        Worker audio;
        switch (c.road)
        {
            case Road::oneCall:
                audio.run ([&] { chooseProgram(); writeValue(); block(); });
                break;
            case Road::twoCallsLoadAfter:
                audio.run ([&] { chooseProgram(); block(); writeValue(); block(); });
                break;
            case Road::twoCallsLoadBetween:
                audio.run ([&] { chooseProgram(); block(); });
                ASSERT_TRUE (runMessageLoopUntil ([&] { return state().getPartProgramNumber (channel) == program; }));
                audio.run ([&] { writeValue(); block(); });
                break;
            case Road::messageThread:
            case Road::messageThreadListsRebuilt:
                chooseProgram();
                ASSERT_EQ (state().getPartProgramNumber (channel), program);
                writeValue();
                if (c.road == Road::messageThreadListsRebuilt)
                    processor->getPageServices().rebuildPartControllerLists (channel);
                break;
        }
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! state().hasPendingPartPrograms(); }));
        EXPECT_EQ (state().getPartProgramNumber (channel), program);
        EXPECT_EQ (processor->getParameterName (paramindex::controller (channel, controller)), "Cutoff Ch." + juce::String (channel + 1));

        EXPECT_EQ (value (index), written);
        EXPECT_EQ (valueInSavedState (index), written);
        // Whatever the load told the host has been told (by the host's thread here).
        EXPECT_TRUE (runMessageLoopUntil ([&] { return host.shows (*processor, index); }));
        EXPECT_TRUE (host.has (index, processor->normalise (index, written)));

        // On the wire: the select, then the value.
        std::vector<std::vector<int>> valueMessages;
        if (c.level)
        {
            const auto levelBlock = state().buildParameterRemoteBlock (channel, index, written);
            for (int m = 0; m < levelBlock.count; ++m)
                valueMessages.push_back ({ levelBlock.bytes[3 * m], levelBlock.bytes[3 * m + 1], levelBlock.bytes[3 * m + 2] });
        }
        else
        {
            valueMessages.push_back ({ 0xB0 + channel, controller, written });
        }
        EXPECT_TRUE (waitUntil ([&]
        {
            const auto& all = sent();
            const auto select = lastIndexOf (all, programSelect (channel, program));
            return select >= 0 && lastIndexOfRun (all, valueMessages) > select;
        }));
        ++channel;
    }
}

// A write the host queued before a restore never undoes it, whatever threads run the blocks:
// a pool of threads taking the instance's blocks in turn, a thread never seen that brings its
// first block (perhaps with the id of the thread that restored, which ended), one that ran
// blocks of another instance only, a host making process calls without blocks (a stopped VST3
// host flushing), or only bypassed blocks. A refused write is told back. Meanwhile a write on
// the host's interface thread is taken at once, and the window ends: after two blocks, or,
// without blocks, once the process calls that could bring the queue have brought a parameter.
// The VST2 has no such queue: it takes every write.
TEST_F (HostWriteOrderTest, AWriteQueuedBeforeARestoreNeverUndoesItWhateverThreadsRunTheBlocks)
{
    processor->setHostThreadCheck (&neverTheHostsThread);   // no editor: blocks tell the host
    constexpr int level = 16 * 3 + 10, pan = 16 * 3 + 9;
    enum class Stale { nextInPool, aNewThread, aNewThreadAfterAnInterfaceThread, aNewThreadAfterTheRestoringOne, anotherInstancesThread, flushes };
    struct Case { const char* what; int poolSize; Stale stale; bool bypassed; };
    const Case cases[] = {
        { "a pool of 1", 1, Stale::nextInPool, false },
        { "a pool of 4", 4, Stale::nextInPool, false },
        { "a pool of 5", 5, Stale::nextInPool, false },
        { "a pool of 8", 8, Stale::nextInPool, false },
        { "a pool of 32", 32, Stale::nextInPool, false },
        { "a thread never seen", 4, Stale::aNewThread, false },
        // The system hands an ended thread's id to the next thread it starts.
        { "a new thread after one that served the interface ended", 4, Stale::aNewThreadAfterAnInterfaceThread, false },
        // A host's loader thread restores and ends; the next process call comes on a new thread.
        { "a new thread after the one that restored ended", 4, Stale::aNewThreadAfterTheRestoringOne, false },
        { "a thread that ran another instance's blocks", 4, Stale::anotherInstancesThread, false },
        { "process calls without blocks", 4, Stale::flushes, false },
        { "bypassed blocks only", 5, Stale::nextInPool, true },
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ++round;
        // The pool has run blocks, one after another, each thread in turn.
        std::vector<std::unique_ptr<Worker>> pool;
        for (int t = 0; t < c.poolSize; ++t)
            pool.push_back (std::make_unique<Worker>());
        size_t next = 0;
        const auto blockInTurn = [&] (const std::function<void()>& writesFirst)
        {
            pool[next++ % pool.size()]->run ([&] { writesFirst(); block (c.bypassed); });
        };
        for (int b = 0; b < 2 * c.poolSize; ++b)
            blockInTurn ([] {});

        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        const int restoredLevel = value (level);
        Worker another;
        if (c.stale == Stale::anotherInstancesThread)
        {
            // A second instance whose blocks that thread ran.
            QuendaAudioProcessor other;
            another.run ([&] { juce::AudioBuffer<float> b (2, 64); juce::MidiBuffer m; other.processBlock (b, m); });
        }
        const auto restore = [&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); };
        if (c.stale == Stale::aNewThreadAfterTheRestoringOne)
            Worker().run (restore);   // joined here: the next thread started may get its id
        else
            restore();

        // What the host queued before the restore comes with the next process call.
        const int stale = -20 - round;
        switch (c.stale)
        {
            case Stale::nextInPool:             blockInTurn ([&] { write (level, stale); }); break;
            case Stale::aNewThread:
            case Stale::aNewThreadAfterTheRestoringOne:
                Worker().run ([&] { write (level, stale); block(); });
                break;
            case Stale::aNewThreadAfterAnInterfaceThread:
                Worker().run ([&] { juce::MemoryBlock state; processor->getStateInformation (state); });
                Worker().run ([&] { write (level, stale); block(); });
                break;
            case Stale::anotherInstancesThread: another.run ([&] { write (level, stale); block(); }); break;
            case Stale::flushes:                pool[0]->run ([&] { write (level, stale); }); break;
        }
        // The VST2 has no such queue: it takes every write.
        EXPECT_EQ (value (level), quenda::kIsVst2Build ? stale : restoredLevel) << "the restore was undone";

        // The host's interface thread, meanwhile: taken at once.
        const int own = 20 + round;
        write (pan, own);
        EXPECT_EQ (value (pan), own);

        // The window ends.
        const int later = -40 - round;
        if (c.stale == Stale::flushes)
        {
            // The call under way and the next may bring the queue; the third call's is new.
            pool[1]->run ([&] { write (level, stale - 1); });
            EXPECT_EQ (value (level), quenda::kIsVst2Build ? stale - 1 : restoredLevel);
            pool[2]->run ([&] { write (level, later); });
        }
        else
        {
            blockInTurn ([] {});
            // A block tells the host what waits: a refused write is told back by now.
            EXPECT_TRUE (host.shows (*processor, level)) << "the host was not told the value in use";
            blockInTurn ([&] { write (level, later); });
        }
        EXPECT_EQ (value (level), later) << "the window after the restore did not end";
        // The host shows what the plug-in holds, told by a block.
        blockInTurn ([] {});
        EXPECT_TRUE (runMessageLoopUntil ([&] { return host.shows (*processor, level) && host.shows (*processor, pan); }));
    }
}

// A restore tells the host what it moved, and nothing more: of the state in use, the values the
// parts' loads put back to their programs' and the state then moved again (the state's own
// stores are no news to the host); of the arrangement in use, the values its loads put back.
// Where another thread stored a value of a part meanwhile (the host on its audio thread, the
// instrument's input thread), what the host heard last of that part is not known: it is told
// every value of the part, its 16 and its 128 controllers.
TEST_F (HostWriteOrderTest, ARestoreTellsWhatMovedAndAllOfAPartAnotherThreadStoredMeanwhile)
{
    processor->setHostThreadCheck (&neverTheHostsThread);   // no editor: blocks tell the host
    Worker audio;
    constexpr int level = paramindex::channelParam (3, 10), controller = paramindex::controller (5, 71);
    constexpr int storedPart = 7, storedIndex = paramindex::controller (storedPart, 20);

    // The other thread's store, as every road makes it, comes while the restore runs: once the
    // restoring thread sends the instrument its first message (the values before were taken by
    // then). The port keeps the receiver beyond this test: what it uses is shared with it.
    struct Meanwhile
    {
        std::atomic<juce::Thread::ThreadID> restorer { nullptr };
        std::atomic<bool> stored { false };
    };
    const auto meanwhile = std::make_shared<Meanwhile>();
    out->receiver = [this, meanwhile] (const SimSentMessage&)
    {
        juce::Thread::ThreadID self = juce::Thread::getCurrentThreadId();
        if (! meanwhile->restorer.compare_exchange_strong (self, nullptr))
            return;
        std::thread other ([this] { state().storeValue (storedIndex, 42); });
        other.join();
        meanwhile->stored = true;
    };

    struct Case { const char* what; bool arrangementOnly, storedMeanwhile; };
    const Case cases[] = {
        { "the state in use", false, false },
        { "the arrangement in use", true, false },
        { "the state in use, another thread storing a value of a part meanwhile", false, true },
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Values moved off the parts' programs, and the state or the arrangement in use taken.
        ++round;
        write (level, -30 - round);
        write (controller, 90 + round);
        juce::MemoryBlock saved;
        if (c.arrangementOnly)
            processor->getCurrentProgramStateInformation (saved);
        else
            processor->getStateInformation (saved);
        audio.run ([&] { block(); });
        host.takeHeard();

        meanwhile->stored = false;
        meanwhile->restorer = c.storedMeanwhile ? juce::Thread::getCurrentThreadId() : nullptr;
        if (c.arrangementOnly)
            processor->setCurrentProgramStateInformation (saved.getData(), (int) saved.getSize());
        else
            processor->setStateInformation (saved.getData(), (int) saved.getSize());
        meanwhile->restorer = nullptr;
        ASSERT_EQ ((bool) meanwhile->stored, c.storedMeanwhile);

        std::set<int> expected { level, controller };
        if (c.storedMeanwhile)
        {
            for (int k = 0; k < 16; ++k)
                expected.insert (paramindex::channelParam (storedPart, k));
            for (int cc = 0; cc < 128; ++cc)
                expected.insert (paramindex::controller (storedPart, cc));
        }
        audio.run ([&] { block(); });
        EXPECT_EQ (host.takeHeard(), expected);
        EXPECT_TRUE (hostShowsEveryValue()) << hostShowsEveryValue().message();
    }
}
