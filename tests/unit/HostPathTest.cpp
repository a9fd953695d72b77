#include "core/PluginProcessor.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <map>
#include <mutex>
#include <thread>

namespace
{
// What the host is told: gesture begins and ends, and value pushes, in order.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    struct Event
    {
        char what; // 'b' begin, 'v' value, 'e' end
        int index;
        bool operator== (const Event& o) const { return what == o.what && index == o.index; }
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ 'v', index });
        lastValue[index] = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ 'b', index }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ 'e', index }); }

    std::vector<Event> eventsOf (int index) const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.index == index)
                result.push_back (e);
        return result;
    }

    std::vector<Event> events;
    std::map<int, float> lastValue;
};

std::ostream& operator<< (std::ostream& os, const HostRecorder::Event& e) { return os << e.what << e.index; }

using Events = std::vector<HostRecorder::Event>;

// The host updates the processor takes on the message thread, delivered now rather than
// after some wait.
void deliverHostUpdates (QuendaAudioProcessor& processor)
{
    processor.getMidiState().getHandlerComp().deliverPendingAnnouncement();
}

class HostPathTest : public ::testing::Test
{
protected:
    HostPathTest() { processor->addListener (&host); }
    ~HostPathTest() override { processor.reset(); }

    FreshDataFolder data;
    HostRecorder host; // outlives the processor, which ends open gestures when destroyed
    std::unique_ptr<QuendaAudioProcessor> processor = std::make_unique<QuendaAudioProcessor>();
};
} // namespace

TEST_F (HostPathTest, AChangePushedToTheHostIsOneCompleteGesture)
{
    processor->pushParameterToHost (9, 32);
    processor->pushParameterToHost (9, -32);
    EXPECT_EQ (host.events, (Events { { 'b', 9 }, { 'v', 9 }, { 'e', 9 }, { 'b', 9 }, { 'v', 9 }, { 'e', 9 } }));
    EXPECT_FLOAT_EQ (host.lastValue[9], 0.25f);
    EXPECT_EQ (processor->getMidiState().getParameterMap().getValue (9), -32);
}

TEST_F (HostPathTest, AGestureBegunAheadIsBegunOnceAndEndedByThePush)
{
    processor->beginParameterGesture (2305);
    processor->beginParameterGesture (2305);
    processor->setPlayingMode (2);
    EXPECT_EQ (host.eventsOf (2305), (Events { { 'b', 2305 }, { 'v', 2305 }, { 'e', 2305 } }));
    EXPECT_EQ (processor->getMidiState().getParameterMap().getValue (2305), 2);

    processor->beginParameterGesture (-1);   // ignored
    processor->beginParameterGesture (4394); // beyond the host's parameters: no notification
    EXPECT_EQ (host.events.size(), 3u);
}

TEST_F (HostPathTest, GesturesStillOpenEndAtDestruction)
{
    processor->beginParameterGesture (31);
    processor->beginParameterGesture (2310);
    processor.reset();
    EXPECT_EQ (host.events, (Events { { 'b', 31 }, { 'b', 2310 }, { 'e', 31 }, { 'e', 2310 } }));
}

TEST_F (HostPathTest, AProgramChangeShowsTheHostEveryValueTheArrangementChanged)
{
    auto& map = processor->getMidiState().getParameterMap();
    processor->setCurrentProgram (1); // "Meat"
    deliverHostUpdates (*processor);

    const int meat[16] = { 30, 739, 1951, 175, 397, 610, 515, 1077, 128, 706, 4, 277, 101, 777, 988, 115 };
    for (int c = 0; c < 16; ++c)
    {
        const int index = 16 * c + 11;
        EXPECT_EQ (map.getValue (index), meat[c]);
        ASSERT_EQ (host.eventsOf (index), (Events { { 'b', index }, { 'v', index }, { 'e', index } })) << c;
        EXPECT_FLOAT_EQ (host.lastValue[index], processor->normalise (index, meat[c])) << c;
    }
    // "AUX 1 Override" goes from its initial 1 to the record's 0; the multi stays 1.
    EXPECT_EQ (host.eventsOf (2306).size(), 3u);
    EXPECT_TRUE (host.eventsOf (2304).empty());

    // The same program again changes nothing the host has not seen.
    host.events.clear();
    processor->setCurrentProgram (1);
    deliverHostUpdates (*processor);
    for (int c = 0; c < 16; ++c)
        EXPECT_TRUE (host.eventsOf (16 * c + 11).empty()) << c;
}

// A host that changes programs faster than its message thread runs (pluginval does) hears of
// each change later, when the values of the last arrangement are in place. Whenever it is told
// and whatever it reads back meanwhile, it finds the last arrangement's programs.
TEST_F (HostPathTest, AProgramChangeHeardOfLateNeverPutsItsValuesBack)
{
    constexpr int kChannel2Program = 16 + 11;
    struct ReadsBack : juce::AudioProcessorListener
    {
        explicit ReadsBack (QuendaAudioProcessor& p) : processor (p) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == kChannel2Program)
                seen.push_back ({ processor.getMidiState().getParameterMap().getValue (index), value });
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        QuendaAudioProcessor& processor;
        std::vector<std::pair<int, float>> seen; // the value in use and the value told, per notification
    } readsBack (*processor);
    processor->addListener (&readsBack);

    auto& map = processor->getMidiState().getParameterMap();
    processor->setCurrentProgram (4);
    const int earlier = map.getValue (kChannel2Program);
    processor->setCurrentProgram (0);
    const int last = map.getValue (kChannel2Program);
    ASSERT_NE (earlier, last); // the two arrangements differ on channel 2
    deliverHostUpdates (*processor);
    processor->removeListener (&readsBack);

    ASSERT_FALSE (readsBack.seen.empty());
    for (const auto& [inUse, told] : readsBack.seen)
    {
        EXPECT_EQ (inUse, last);
        EXPECT_FLOAT_EQ (told, processor->normalise (kChannel2Program, last));
    }
    EXPECT_EQ (map.getValue (kChannel2Program), last);
    EXPECT_EQ (map.getValue (kChannel2Program + 4), last % 128); // the low half
}

// A host thread changes programs while the message thread hands the host its updates: both
// open and close gestures on the same parameters.
TEST_F (HostPathTest, ProgramChangesOnAHostThreadMeetTheMessageThreadsUpdates)
{
    // Counts the gestures left open per parameter; it hears from both threads.
    struct OpenGestures : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { count (index, 1); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { count (index, -1); }
        void count (int index, int step)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            open[index] += step;
        }
        std::mutex mutex;
        std::map<int, int> open;
    } gestures;
    processor->removeListener (&host);
    processor->addListener (&gestures);

    // The page side switches the playing mode meanwhile, as the PROGRAM and MULTI tabs do.
    std::atomic<bool> done { false };
    std::thread hostThread ([&] {
        for (int round = 0; round < 200; ++round)
            processor->setCurrentProgram (round % 8);
        done = true;
    });
    for (int round = 0; ! done; ++round)
    {
        processor->setPlayingMode (1 + round % 2);
        deliverHostUpdates (*processor);
    }
    hostThread.join();
    deliverHostUpdates (*processor);
    processor->removeListener (&gestures);

    // Every gesture begun was ended once.
    for (const auto& [index, count] : gestures.open)
        EXPECT_EQ (count, 0) << index;
}

TEST_F (HostPathTest, AProgramChunkShowsTheHostItsValues)
{
    juce::MemoryBlock chunk;
    processor->getCurrentProgramStateInformation (chunk);
    auto* b = static_cast<juce::uint8*> (chunk.getData());
    b[29 + 24 + 2 * 4] = 0x02; b[29 + 24 + 2 * 4 + 1] = 0x10; // channel 5 plays 528
    b[29 + 59] = 0x08; b[29 + 60] = 0x00;                       // "AUX 1 Override" 2048
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    deliverHostUpdates (*processor);

    EXPECT_EQ (processor->getMidiState().getParameterMap().getValue (16 * 4 + 11), 528);
    EXPECT_EQ (host.eventsOf (16 * 4 + 11).size(), 3u);
    EXPECT_FLOAT_EQ (host.lastValue[2306], 1.0f);
}

namespace
{
// The processor with its MIDI output on a simulated port.
class HostPathWithInstrumentTest : public ::testing::Test
{
protected:
    HostPathWithInstrumentTest()
    {
        out = sim->addOutput ("T7310 Out");
        processor = std::make_unique<QuendaAudioProcessor>();
        processor->getMidiState().selectMidiOutputPort (1);
        processor->addListener (&host);
    }
    ~HostPathWithInstrumentTest() override { processor.reset(); }

    std::vector<std::vector<int>> takeSent()
    {
        return out->takeSentBytes();
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    HostRecorder host;
    std::unique_ptr<QuendaAudioProcessor> processor;
};

const std::vector<int> selectProgram133OnChannel2 { 0xF0, 0x07, 0x46, 0x07, 0x00, 0x20, 0x01, 0x01, 0x05, 0xF7 };
} // namespace

// The low half of a program number chooses the program its halves name: sent once, and not
// again for a write of the same value. With automation off the host chooses no program.
TEST_F (HostPathWithInstrumentTest, TheLowProgramHalfSelectsTheProgramItsHalvesName)
{
    struct Case { bool automation; std::vector<std::vector<int>> sent; int storedLowHalf; int changes; };
    for (const auto& c : { Case { true, { selectProgram133OnChannel2 }, 5, 1 }, Case { false, {}, 0, 0 } })
    {
        auto& state = processor->getMidiState();
        state.getSettings().setAutomationOn (c.automation);
        state.getParameterMap().setValue (30, 1);
        state.getParameterMap().setValue (31, 0);
        juce::Array<juce::uint32> words;
        juce::Array<juce::uint64> changes;
        state.takeEvents (words, changes);

        processor->setParameter (31, 5.0f / 127.0f);
        processor->setParameter (31, 5.0f / 127.0f);
        EXPECT_EQ (takeSent(), c.sent) << c.automation;
        EXPECT_EQ (state.getParameterMap().getValue (31), c.storedLowHalf);
        EXPECT_EQ (state.getParameterMap().getValue (27), 133);

        state.takeEvents (words, changes);
        ASSERT_EQ (changes.size(), c.changes);
        if (c.automation)
        {
            EXPECT_EQ (changes[0], ((juce::uint64) (27 + 65536) << 32) + 133u);
        }
    }

    // Its high half alone names program 261 now: the same low half selects it.
    processor->getMidiState().getSettings().setAutomationOn (true);
    processor->setParameter (30, 2.0f / 31.0f);
    EXPECT_TRUE (takeSent().empty());
    processor->setParameter (31, 5.0f / 127.0f);
    EXPECT_EQ (takeSent(), (std::vector<std::vector<int>> { { 0xF0, 0x07, 0x46, 0x07, 0x00, 0x20, 0x01, 0x02, 0x05, 0xF7 } }));
}

TEST_F (HostPathWithInstrumentTest, AnEditorProgramChoiceLoadsThePartAndReachesHostAndInstrument)
{
    processor->applyParameterChange (27, 133);
    EXPECT_EQ (processor->getMidiState().getPartProgramNumber (1), 133);
    EXPECT_TRUE (takeSent().empty()); // nothing until the host has been told

    deliverHostUpdates (*processor);
    const auto& map = processor->getMidiState().getParameterMap();
    EXPECT_EQ (map.getValue (30), 1);
    EXPECT_EQ (map.getValue (31), 5);
    EXPECT_EQ (host.eventsOf (30), (Events { { 'b', 30 }, { 'v', 30 }, { 'e', 30 } }));
    EXPECT_EQ (host.eventsOf (31), (Events { { 'b', 31 }, { 'v', 31 }, { 'e', 31 } }));
    EXPECT_EQ (takeSent(), std::vector<std::vector<int>> { selectProgram133OnChannel2 });
}

TEST_F (HostPathWithInstrumentTest, HostValuesAreScaledToTheRangeAndBackAndTransmitted)
{
    processor->setParameter (9, 0.75f); // pan of channel 1, -64..64
    EXPECT_EQ (processor->getMidiState().getParameterMap().getValue (9), 32);
    EXPECT_FLOAT_EQ (processor->getParameter (9), 0.75f);
    const auto sent = takeSent();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.front(), (std::vector<int> { 0xB0, 10, 95 }));

    processor->setParameter (9, 0.75f); // unchanged: nothing more
    EXPECT_TRUE (takeSent().empty());
}

TEST (HostMidi, StatusWordsFromTheHostsMessages)
{
    FreshDataFolder data;
    QuendaAudioProcessor p;
    struct Case { juce::MidiMessage message; std::vector<juce::uint32> words; };
    const Case cases[] = {
        { juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), { 0x90023C64u } },
        { juce::MidiMessage::noteOn (3, 60, (juce::uint8) 0), { 0x80023C00u } },
        { juce::MidiMessage::noteOff (3, 60), { 0x80023C00u } },
        { juce::MidiMessage::controllerEvent (3, 1, 64), { 0xB0020140u } },
        { juce::MidiMessage::controllerEvent (3, 32, 5), { 0xB0032005u } },
        { juce::MidiMessage::controllerEvent (3, 7, 100), { 0xB0030764u } },
        { juce::MidiMessage::controllerEvent (3, 0, 1), {} },
        { juce::MidiMessage::pitchWheel (3, 9000), { 0xE0022328u } },
        { juce::MidiMessage::programChange (3, 7), { 0xC0030007u } },
        { juce::MidiMessage::channelPressureChange (3, 50), {} },
        { juce::MidiMessage::aftertouchChange (3, 60, 50), {} },
        { juce::MidiMessage::midiClock(), {} },
    };
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> changes;
    for (const auto& c : cases)
    {
        p.handleHostMidi (c.message);
        p.getMidiState().takeEvents (words, changes);
        EXPECT_EQ (std::vector<juce::uint32> (words.begin(), words.end()), c.words) << c.message.getDescription();
    }

    // All notes off: the controller word, then a note off for every note.
    p.handleHostMidi (juce::MidiMessage::allNotesOff (3));
    p.getMidiState().takeEvents (words, changes);
    ASSERT_EQ (words.size(), 129);
    EXPECT_EQ (words[0], 0xB0037B00u);
    EXPECT_EQ (words[1], 0x80020000u);
    EXPECT_EQ (words[128], 0x80027F00u);
}

namespace
{
bool neverTheHostsThread() { return false; }

// Runs one block on a thread of its own, as a host's audio thread does.
void runBlockOnAudioThread (QuendaAudioProcessor& processor)
{
    std::thread audio ([&processor]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    });
    audio.join();
}

bool isProgramSelect (const std::vector<int>& m) { return m.size() == 10 && m[0] == 0xF0 && m[5] == 0x20; }
} // namespace

// While JUCE's messages run on a thread the host does not own (a plug-in without an editor),
// nothing there calls the host: what it must hear is told by the next block, with no gesture.
TEST_F (HostPathTest, OffTheHostsThreadTheHostHearsWithTheNextBlock)
{
    processor->setHostThreadCheck (&neverTheHostsThread);
    processor->pushParameterToHost (9, 32);
    processor->beginParameterGesture (2305);
    processor->setPlayingMode (2);
    processor->getMidiState().queueHostParameterUpdate (10, -20);   // a value from the MIDI side
    deliverHostUpdates (*processor);
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (processor->getMidiState().getParameterMap().getValue (9), 32);

    runBlockOnAudioThread (*processor);
    EXPECT_EQ (host.events, (Events { { 'v', 9 }, { 'v', 10 }, { 'v', 2305 } }));
    EXPECT_FLOAT_EQ (host.lastValue[9], 0.75f);
    EXPECT_FLOAT_EQ (host.lastValue[2305], 1.0f);

    // Told once: the next block has nothing to tell.
    host.events.clear();
    runBlockOnAudioThread (*processor);
    EXPECT_TRUE (host.events.empty());

    // Back on the host's thread, the host is called at once again.
    processor->setHostThreadCheck (nullptr);
    processor->pushParameterToHost (9, 0);
    EXPECT_EQ (host.events, (Events { { 'b', 9 }, { 'v', 9 }, { 'e', 9 } }));
}

// What a host write does follows from the value in use and the order of the calls alone: no
// clock and no memory of what the host was told. The instrument receives exactly what each
// row says, whatever the blocks between.
TEST_F (HostPathWithInstrumentTest, AHostWriteIsTakenByTheValueInUseAndTheOrderOfCalls)
{
    const int cc = paramindex::controller (1, 74);
    const auto write = [this] (int index, int value) { processor->setParameter (index, processor->normalise (index, value)); };
    const auto writeOnAnotherThread = [&write] (int index, int value) { std::thread other ([&] { write (index, value); }); other.join(); };
    const auto blocks = [this] (int n) { for (int i = 0; i < n; ++i) runBlockOnAudioThread (*processor); };
    using Sent = std::vector<std::vector<int>>;
    auto& map = processor->getMidiState().getParameterMap();

    // The editor moves the controller to 20 and then 90; the host then writes 20.
    processor->pushParameterToHost (cc, 20);
    processor->pushParameterToHost (cc, 90);
    takeSent();
    write (cc, 20);
    EXPECT_EQ (takeSent(), (Sent { { 0xB1, 74, 20 } })) << "a change right after the host was told";
    EXPECT_EQ (map.getValue (cc), 20);
    write (cc, 20);
    EXPECT_TRUE (takeSent().empty()) << "a write equal to the value in use";

    processor->setCurrentProgram (2);
    write (cc, 33);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto saved = [this] { std::vector<int> v; for (int i = 0; i < processor->getNumParameters(); ++i) v.push_back (processor->getMidiState().getParameterMap().getValue (i)); return v; }();

    // A host writing every value back after a restore, however many blocks later, selects no
    // program and moves nothing.
    for (int between : { 0, 1, 3, 30 })
    {
        write (cc, 90);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        blocks (between);
        takeSent();
        std::thread other ([this] { for (int i = 0; i < processor->getNumParameters(); ++i) processor->setParameter (i, processor->getParameter (i)); });
        other.join();
        EXPECT_TRUE (takeSent().empty()) << between << " blocks after the restore";
        for (int i = 0; i < processor->getNumParameters(); ++i)
            ASSERT_EQ (map.getValue (i), saved[(size_t) i]) << between << " blocks after the restore, index " << i;
    }

    // A change the host queued before a restore reaches the VST3's processor with a block
    // after it, from the host's queue: it is refused and the host told the value in use. A
    // block may have been under way as the restore ended, so the queue of the block after it
    // was filled before the restore too; what comes with a later block is the host's own.
    // The VST2 has no queue: the write is taken.
    blocks (1);
    write (cc, 90);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    takeSent();
    host.events.clear();
    for (int blocksAfter = 0; blocksAfter < 3; ++blocksAfter)
    {
        const bool taken = quenda::kIsVst2Build || blocksAfter == 2;
        writeOnAnotherThread (cc, 90);
        EXPECT_EQ (map.getValue (cc), taken ? 90 : 33) << blocksAfter;
        EXPECT_EQ (takeSent(), taken ? (Sent { { 0xB1, 74, 90 } }) : Sent()) << blocksAfter << " blocks after the restore";
        if (quenda::kIsVst2Build)
            break;
        blocks (1);
        if (! taken)
        {
            EXPECT_EQ (host.eventsOf (cc), (Events { { 'v', cc } })) << "told back";
            EXPECT_FLOAT_EQ (host.lastValue[cc], processor->normalise (cc, 33));
            host.events.clear();
        }
    }
    // On the restore's own thread a write is the host's own at once.
    processor->setStateInformation (state.getData(), (int) state.getSize());
    takeSent();
    write (cc, 91);
    EXPECT_EQ (takeSent(), (Sent { { 0xB1, 74, 91 } }));
}

// A wheel step on the keyboard strip is stored and told, not pushed: the host writing it
// back sends nothing, and the step reaches the instrument once.
TEST_F (HostPathWithInstrumentTest, AWheelStepReachesTheInstrumentOnce)
{
    if (quenda::kIsVst2Build)
        return;   // the VST2 has no wheel parameters
    processor->getPageServices().sendPitchBend (2, 12000, true);
    deliverHostUpdates (*processor);
    EXPECT_FLOAT_EQ (host.lastValue[paramindex::pitchBend (1)], 12000.0f / 16383.0f);
    processor->setParameter (paramindex::pitchBend (1), host.lastValue[paramindex::pitchBend (1)]);
    EXPECT_EQ (takeSent(), (std::vector<std::vector<int>> { { 0xE1, 12000 & 0x7f, 12000 >> 7 } }));
    processor->getPageServices().sendModWheel (2, 70);
    deliverHostUpdates (*processor);
    processor->setParameter (paramindex::controller (1, 1), host.lastValue[paramindex::controller (1, 1)]);
    EXPECT_EQ (takeSent(), (std::vector<std::vector<int>> { { 0xB1, 1, 70 } }));
}

// A reopened project sends the instrument every part's program first, then the values the
// host had moved away from the programs' own: the other way round the selects would undo them.
TEST_F (HostPathWithInstrumentTest, ARestoredStateSendsTheProgramsThenTheValuesThatDiffer)
{
    processor->setCurrentProgram (1);
    processor->setParameter (16 + 9, processor->normalise (16 + 9, 40));   // pan, channel 2
    processor->setParameter (paramindex::controller (2, 74), processor->normalise (paramindex::controller (2, 74), 99));
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    processor.reset();
    takeSent();

    processor = std::make_unique<QuendaAudioProcessor>();
    processor->getMidiState().selectMidiOutputPort (1);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    const auto sent = takeSent();
    int selects = 0;
    size_t lastSelect = 0;
    for (size_t m = 0; m < sent.size(); ++m)
        if (isProgramSelect (sent[m]))
        {
            ++selects;
            lastSelect = m;
        }
    EXPECT_EQ (selects, 16);
    const auto at = [&sent] (const std::vector<int>& message) { return std::find (sent.begin(), sent.end(), message) - sent.begin(); };
    EXPECT_GT ((size_t) at ({ 0xB1, 10, 40 + 63 }), lastSelect);   // the pan
    EXPECT_LT ((size_t) at ({ 0xB1, 10, 40 + 63 }), sent.size());
    EXPECT_GT ((size_t) at ({ 0xB2, 74, 99 }), lastSelect);         // the controller
    EXPECT_LT ((size_t) at ({ 0xB2, 74, 99 }), sent.size());

    // A host that writes every value back after the restore selects no program again.
    for (int i = 0; i < processor->getNumParameters(); ++i)
        processor->setParameter (i, processor->getParameter (i));
    for (const auto& m : takeSent())
        EXPECT_FALSE (isProgramSelect (m));
}
