#include "core/EventWords.h"
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/HostAudioLoad.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <thread>

namespace
{
// A listener that holds the thread of its first call until it is released.
struct HeldListener : public stateListener
{
    void stateChanged() override
    {
        if (calls.fetch_add (1) == 0)
        {
            holding = true;
            release.wait (20000);
        }
    }
    std::atomic<int> calls { 0 };
    std::atomic<bool> holding { false };
    juce::WaitableEvent release { true };
};

struct CountingListener : public stateListener
{
    void stateChanged() override
    {
        ++calls;
        if (removed)
            ++callsAfterRemoval;
    }
    std::atomic<int> calls { 0 }, callsAfterRemoval { 0 };
    std::atomic<bool> removed { false };
};

constexpr juce::uint32 kWordFromTheInstrument = 0x90013C40u;

// The processor with its MIDI output on a simulated port, driven as a VST3 host drives it.
class AudioThreadTest : public ::testing::Test
{
protected:
    AudioThreadTest()
    {
        out = sim->addOutput ("T7310 Out");
        processor = std::make_unique<QuendaAudioProcessor>();
        state().selectMidiOutputPort (1);
        state().getSettings().setAutomationOn (true);
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        midi.ensureSize (1024);
    }
    ~AudioThreadTest() override { processor.reset(); }

    MidiCntrState& state() { return processor->getMidiState(); }

    // One process call in the wrapper's order: the host's parameter changes (a pan, the low
    // half of a program, the multi's low half), then the block, with a note and an all notes
    // off among the host's MIDI.
    void hostRound (int round)
    {
        processor->setParameter (9, (float) (round % 128) / 127.0f);
        processor->setParameter (31, (float) (round % 100) / 127.0f);
        processor->setParameter (paramindex::kMultiLow, (float) (round % 128) / 127.0f);
        midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 3);
        midi.addEvent (juce::MidiMessage::allNotesOff (2), 100);
        processor->processBlock (buffer, midi);
        midi.clear();
    }

    // Runs rounds of the host path on a thread of its own while whatever holds the listeners
    // holds them; true when they all finished before the listener was released.
    bool hostPathFinishesWhile (HeldListener& held)
    {
        std::atomic<bool> done { false };
        std::thread host ([this, &done] {
            for (int round = 0; round < 50; ++round)
                hostRound (round);
            done = true;
        });
        const bool finished = waitUntil ([&] { return done.load(); });
        held.release.signal();
        host.join();
        return finished;
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    std::unique_ptr<QuendaAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (AudioThreadTest, TheHostPathFinishesWhileAListenerHoldsAnotherThread)
{
    HeldListener held;
    state().addStateListener (&held);
    // A word from the instrument: the listener holds the input thread inside its call.
    std::thread input ([this] { state().postStatus (kWordFromTheInstrument); });
    ASSERT_TRUE (waitUntil ([&] { return held.holding.load(); }));

    EXPECT_TRUE (hostPathFinishesWhile (held)) << "the host path waited for a listener";
    input.join();
    // What the host path posted reaches the listener once the call in progress is over.
    EXPECT_TRUE (waitUntil ([&] { return held.calls >= 2; }));
    state().removeStateListener (&held);
}

TEST_F (AudioThreadTest, TheHostPathFinishesWhileAListenerIsBeingRemoved)
{
    CountingListener leaving;
    HeldListener held;
    state().addStateListener (&leaving);
    state().addStateListener (&held); // the newest is called first
    std::thread input ([this] { state().postStatus (kWordFromTheInstrument); });
    ASSERT_TRUE (waitUntil ([&] { return held.holding.load(); }));

    // The removal waits for the call in progress.
    std::atomic<bool> removing { false }, removedNow { false };
    std::thread remover ([&] {
        removing = true;
        state().removeStateListener (&leaving);
        leaving.removed = true;
        removedNow = true;
    });
    ASSERT_TRUE (waitUntil ([&] { return removing.load(); }));

    std::atomic<bool> done { false };
    std::thread host ([this, &done] {
        for (int round = 0; round < 50; ++round)
            hostRound (round);
        done = true;
    });
    const bool finished = waitUntil ([&] { return done.load(); });
    const bool removalStillWaiting = ! removedNow;
    held.release.signal();
    host.join();
    remover.join();
    input.join();
    EXPECT_TRUE (finished) << "the host path waited for a listener or its removal";
    EXPECT_TRUE (removalStillWaiting);

    EXPECT_TRUE (waitUntil ([&] { return held.calls >= 2; }));
    EXPECT_EQ (leaving.callsAfterRemoval, 0);
    state().removeStateListener (&held);
}

TEST_F (AudioThreadTest, ABlockPostingWordsHostUpdatesAndAllNotesOffAllocatesNothing)
{
    CountingListener listener;
    state().addStateListener (&listener);
    out->keepMessages = false;
    hostRound (0);
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> parameterWords;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return listener.calls > 0; }));
    state().takeEvents (words, parameterWords);
    const int callsBefore = listener.calls;

    {
        AllocationCounter counter;
        {
            // Host updates as a block's MIDI from the instrument would queue them.
            const EventHub::BlockScope block (state().getEvents());
            state().queueHostParameterUpdate (paramindex::kPlayingMode, 2);
            state().queueHostParameterUpdate (2307, 5);
        }
        hostRound (1);
        EXPECT_EQ (counter.count(), 0u);
    }

    // The notifier hands everything on: the listeners hear of the words, and the processor
    // pushes the host updates on the message thread.
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        return listener.calls > callsBefore && state().getParameterMap().getValue (2307) == 5;
    }));
    EXPECT_EQ (state().getParameterMap().getValue (paramindex::kPlayingMode), 2);

    state().takeEvents (words, parameterWords);
    // The note, then the all notes off: its controller word and a note off for every note.
    ASSERT_EQ (words.size(), 2 + 128);
    EXPECT_EQ (words[0], eventword::status (0x90, 1, 60, 100));
    EXPECT_EQ (words[1], eventword::status (0xB0, 2, 123, 0));
    for (int note = 0; note < 128; ++note)
        ASSERT_EQ (words[2 + note], eventword::status (0x80, 1, note, 0)) << note;
    // The host's three parameter changes in the order they were set, then the two updates as
    // the processor pushed them.
    std::vector<int> changed;
    for (auto word : parameterWords)
        changed.push_back (eventword::parameterIndexOf (word));
    EXPECT_EQ (changed, (std::vector<int> { 9, paramindex::channelParam (1, paramindex::kProgram), paramindex::kMulti,
                                            paramindex::kPlayingMode, 2307 }));
    EXPECT_EQ (state().getEvents().getNumDropped(), 0);
    state().removeStateListener (&listener);
}

// A program the host chooses by its halves during a block: the select leaves at once, the
// number is the part's at once, and the message thread loads the part (a load allocates).
TEST_F (AudioThreadTest, AProgramChosenOnTheAudioThreadIsLoadedByTheMessageThread)
{
    constexpr int high2 = 16 + 14, low2 = 16 + 15, program2 = 16 + 11;
    out->keepMessages = false;
    size_t allocations = 1;
    std::thread audio ([this, &allocations]
    {
        processor->processBlock (buffer, midi);
        AllocationCounter counter;
        processor->setParameter (high2, 1.0f / 31.0f);
        processor->setParameter (low2, 5.0f / 127.0f);
        allocations = counter.count();
    });
    audio.join();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (state().getParameterMap().getValue (program2), 133);
    EXPECT_NE (state().getPartProgramNumber (1), 133);
    EXPECT_TRUE (runMessageLoopUntil ([this] { return state().getPartProgramNumber (1) == 133; }));
}

TEST_F (AudioThreadTest, HostBoundMidiWaitsForTheNextBlockWhileAnotherThreadAdds)
{
    std::atomic<bool> adding { false };
    juce::WaitableEvent release { true };
    std::thread input ([&] {
        state().withHostBoundQueue ([&] (HostBoundMidiQueue& queue) {
            queue.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 1000);
            adding = true;
            release.wait (20000);
        });
    });
    ASSERT_TRUE (waitUntil ([&] { return adding.load(); }));

    processor->processBlock (buffer, midi); // does not wait: the note stays for the next block
    EXPECT_TRUE (midi.isEmpty());
    release.signal();
    input.join();

    processor->processBlock (buffer, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

namespace
{
// A transport whose position read, at the end of a block, holds the audio thread once.
class HeldPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (hold.exchange (false))
        {
            holding = true;
            release.wait (20000);
        }
        return {};
    }

    mutable std::atomic<bool> hold { true }, holding { false };
    mutable juce::WaitableEvent release { true };
};
} // namespace

TEST (ProcessorLifetime, DestructionWaitsForABlockInProgress)
{
    FreshDataFolder data;
    ScopedSimMidi sim;
    auto processor = std::make_unique<QuendaAudioProcessor>();
    HeldPlayHead head;
    processor->setPlayHead (&head);

    std::atomic<bool> blockDone { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processor->processBlock (buffer, midi);
        blockDone = true;
    });
    ASSERT_TRUE (waitUntil ([&] { return head.holding.load(); }));

    // The host destroys the instance while its audio thread is still inside the block. A
    // watcher gives a destructor that did not wait the time to go on, then lets the block end.
    std::atomic<bool> destroying { false }, blockDoneBeforeRelease { true };
    std::thread watcher ([&] {
        waitUntil ([&] { return destroying.load(); });
        juce::Thread::sleep (30);
        blockDoneBeforeRelease = blockDone.load();
        head.release.signal();
    });
    destroying = true;
    processor.reset();
    EXPECT_TRUE (blockDone);
    watcher.join();
    audio.join();
    EXPECT_FALSE (blockDoneBeforeRelease);
}

TEST (ProcessorLifetime, InstancesComeAndGoWhileOneThreadSetsParametersAndAnotherProcesses)
{
    FreshDataFolder data;
    ScopedSimMidi sim;
    sim->addOutput ("T7310 Out");
    auto input = sim->addInput ("T7310 In");
    const juce::MemoryBlock played[] = { bytesOf ({ 0x90, 60, 100 }), bytesOf ({ 0x80, 60, 0 }),
                                         bytesOf ({ 0xb0, 7, 90 }), bytesOf ({ 0xe0, 0, 64 }) };

    for (int round = 0; round < stressRounds (3); ++round)
    {
        auto processor = std::make_unique<QuendaAudioProcessor>();
        processor->getMidiState().selectMidiOutputPort (1);
        processor->getMidiState().selectMidiInputPort (1);
        processor->getMidiState().getSettings().setClockOn (true);
        processor->prepareToPlay (48000.0, 256);

        std::atomic<bool> stop { false };
        std::thread parameters ([&] {
            for (int i = 0; ! stop; ++i)
                processor->setParameter ((i * 37) % quenda::kNumHostParameters, (float) (i % 101) / 100.0f);
        });
        std::thread audio ([&] { playBlocksUntil (*processor, stop); });

        // Meanwhile the instrument plays into this instance, and another instance comes and goes.
        for (int k = 0; k < 20; ++k)
            for (const auto& message : played)
                input->deliver (message);
        auto other = std::make_unique<QuendaAudioProcessor>();
        other->getMidiState().selectMidiOutputPort (1);
        other.reset();
        runMessageLoop (5);

        stop = true;
        parameters.join();
        audio.join();
        processor.reset();
    }
}

TEST (ProcessorLifetime, InstancesSharingBanksComeAndGoOnSeveralThreadsWhileOneStoresObjects)
{
    FreshDataFolder data;
    ScopedSimMidi sim;
    auto input = sim->addInput ("T7310 In");
    std::make_unique<QuendaAudioProcessor>().reset();   // leaves the user bank files

    // A program the instrument sends on its own, addressed by number: the input thread looks it
    // up in the bank while the message thread stores into it.
    const auto programReply = [] (int number)
    {
        juce::MemoryBlock reply (bytesOf ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, number / 128, number % 128,
                                            instrument::kAddressedByNumber, 4, 0, 1 }));
        reply.append (packSysexData (juce::MemoryBlock (400, true)).getData(), packSysexData (juce::MemoryBlock (400, true)).getSize());
        reply.append ("\xf7", 1);
        return reply;
    };
    const auto received = [] (int round, int k)
    {
        juce::MemoryBlock record (600, true);
        record.copyFrom (juce::String::formatted ("Received %02d %02d", round % 100, k).toRawUTF8(), 0, 15);
        return record;
    };

    for (int round = 0; round < stressRounds (3); ++round)
    {
        // One instance plays and is asked for its texts, which name programs from the bank,
        // while others come and go on other threads, one of them storing received objects and
        // saving them when it goes.
        auto player = std::make_unique<QuendaAudioProcessor>();
        player->prepareToPlay (48000.0, 256);
        const auto& playing = player->getMidiState().getRN7().programBank->store;
        const auto factoryNumbers = playing.listRecordNumbers (1, 0), userNumbers = playing.listRecordNumbers (1, 1);
        std::atomic<bool> stop { false };
        std::thread audio ([&] { playBlocksUntil (*player, stop); });
        std::thread texts ([&] {
            for (int i = 0; ! stop; ++i)
                player->getParameterText (paramindex::channelParam (i % 16, paramindex::kProgram));
        });
        std::atomic<bool> othersGone { false };
        std::thread comeAndGo ([&] {
            for (int k = 0; k < 4; ++k)
            {
                QuendaAudioProcessor other;
                other.getParameterText (paramindex::channelParam (k, paramindex::kProgram));
            }
            othersGone = true;
        });
        std::thread writing ([&] {
            QuendaAudioProcessor writer;
            writer.getMidiState().selectMidiInputPort (1);
            auto& store = writer.getMidiState().getRN7().programBank->store;
            for (int k = 0; k < 8; ++k)
            {
                input->deliver (programReply (2 + k));
                store.setRecord (4096 + k, received (round, k));
                input->deliver (programReply (4096 + k));
            }
            input->waitUntilIdle();
            // Saved as the last of the instances that loaded the bank before it changed: each
            // of them, going later, would put the bank it loaded back into the file.
            waitUntil ([&] { return othersGone.load(); });
        });
        writing.join();
        comeAndGo.join();
        stop = true;
        audio.join();
        texts.join();

        // The player's bank is the one it started with; what the writer stored is in the file,
        // and an instance started now reads it.
        EXPECT_EQ (playing.listRecordNumbers (1, 0), factoryNumbers);
        EXPECT_EQ (playing.listRecordNumbers (1, 1), userNumbers);
        {
            QuendaAudioProcessor next;
            const auto& stored = next.getMidiState().getRN7().programBank->store;
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ (stored.getRecordName (4096 + k), juce::String::formatted ("Received %02d %02d", round % 100, k));
        }
        player.reset();
    }
}
