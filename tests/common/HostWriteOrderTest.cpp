// What the host writes is what the part plays, in the order written, and the host always
// shows what the part plays. Built into the tests of both deliverables.
#include "core/HostStateFormat.h"
#include "core/PluginProcessor.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace
{
// The value the host was told last, per index, from whichever thread told it.
struct HostView : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        told[index] = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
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
    std::mutex lock;
    std::map<int, float> told;
};

bool neverTheHostsThread() { return false; }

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

    void block()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }
    // A host's audio thread: the writes come just before the block, as the VST3 wrapper makes them.
    void onAudioThread (const std::function<void()>& writes)
    {
        std::thread audio ([&] { block(); writes(); block(); });
        audio.join();
    }
    void blockOnAudioThread() { onAudioThread ([] {}); }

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

        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        const auto contents = hoststate::read (saved.getData(), saved.getSize(), processor->getNumParameters());
        ASSERT_TRUE (contents.hasValues);
        EXPECT_EQ (contents.values[level], levelWritten);
        EXPECT_EQ (contents.values[pan], panWritten);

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

// Whoever chooses a program, the host hears every value it set: with the editor closed (the
// message thread is not the host's, so a block tells them) and open (the host's thread does).
TEST_F (HostWriteOrderTest, AProgramTheHostChoosesShowsTheHostEveryValueItSet)
{
    constexpr int channel = 4;
    struct Case { const char* what; bool editorOpen, audioThread; int program; };
    const Case cases[] = {
        { "editor closed, the host's thread", false, false, 10 },
        { "editor closed, audio thread", false, true, 700 },
        { "editor open, the host's thread", true, false, 20 },
        { "editor open, audio thread", true, true, 1000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor->setHostThreadCheck (c.editorOpen ? nullptr : &neverTheHostsThread);
        const int before = value (16 * channel + 10) + value (16 * channel + 9) * 1000;
        const auto choose = [&] { write (16 * channel + 11, c.program); };
        if (c.audioThread)
            onAudioThread (choose);
        else if (c.editorOpen)
            choose();                                 // the message thread is the host's
        else
        {
            std::thread hostInterface (choose);       // the host's own thread, not JUCE's
            hostInterface.join();
        }
        ASSERT_TRUE (runMessageLoopUntil ([&] { return state().getPartProgramNumber (channel) == c.program; }));
        ASSERT_NE (value (16 * channel + 10) + value (16 * channel + 9) * 1000, before) << "the program sets other values";

        const auto hostShowsThePart = [&]
        {
            for (int k : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15 })
                if (! host.shows (*processor, 16 * channel + k))
                    return false;
            return true;
        };
        if (! c.editorOpen)
            blockOnAudioThread();
        EXPECT_TRUE (runMessageLoopUntil (hostShowsThePart));
    }
}

// A value waiting for the host is told once the host's thread runs the plug-in's messages,
// with no block in between.
TEST_F (HostWriteOrderTest, AWaitingValueIsToldWhenTheHostsThreadComesWithoutABlock)
{
    processor->setHostThreadCheck (&neverTheHostsThread);
    processor->pushParameterToHost (9, 32);
    runMessageLoop (100);
    EXPECT_FALSE (host.has (9, 0.75f));

    processor->setHostThreadCheck (nullptr);   // an editor brings the host's thread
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
