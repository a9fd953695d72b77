/*
 * Tests MidiCntrState's event queue against a fresh data folder and simulated MIDI devices. Each
 * post packs a status or parameter word, queues it and calls the state listeners on the posting
 * thread, and takeEvents drains both queues. Queued host parameter updates reach their reader
 * through the handler component's change message. The cases cover the packed word layouts,
 * duplicate listener adds, two posting threads racing a drainer, removing listeners while another
 * thread posts, and the bound on an undrained queue.
 */
#include "core/MidiCntrState.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <map>
#include <thread>

namespace
{
// Members are built in declaration order and destroyed in reverse, so the data folder and
// simulated devices exist for the whole lifetime of state.
class EventQueueTest : public ::testing::Test
{
protected:
    FreshDataFolder data;
    ScopedSimMidi sim;
    MidiCntrState state;
};

// Records its tag in a shared call-order vector when one is given, and counts calls arriving after
// the test marks it removed; the counters are atomic because a posting thread calls stateChanged.
struct CountingListener : public stateListener
{
    explicit CountingListener (std::vector<int>* callOrder = nullptr, int id = 0) : order (callOrder), tag (id) {}
    void stateChanged() override
    {
        ++calls;
        if (order != nullptr)
            order->push_back (tag);
        if (removed)
            ++callsAfterRemoval;
    }
    std::vector<int>* order;
    int tag;
    std::atomic<int> calls { 0 }, callsAfterRemoval { 0 };
    std::atomic<bool> removed { false };
};

// Takes the host updates inside the change callback and keeps each index and value pair in arrival
// order.
struct HostUpdateListener : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++callbacks;
        juce::Array<int> indexes, values;
        state->takeHostUpdates (indexes, values);
        for (int i = 0; i < indexes.size(); ++i)
            updates.push_back ({ indexes[i], values[i] });
    }
    MidiCntrState* state = nullptr;
    int callbacks = 0;
    std::vector<std::pair<int, int>> updates;
};
} // namespace

TEST_F (EventQueueTest, PostsTheDocumentedWords)
{
    std::vector<int> order;
    CountingListener a (&order, 1), b (&order, 2);
    state.addStateListener (&a);
    state.addStateListener (&b);
    state.addStateListener (&a); // a second add does nothing

    state.postParameterChange (2305, 2);
    state.postParameterChange (300, -1);
    state.postProgramChangeStatus (3, 127);
    state.postProgramChangeStatus (3, 128); // nothing, and no listener call
    state.postControllerStatus (0, 1, 64);
    state.postControllerStatus (0, 128, 64);
    state.postMidiStatus (0x90, 0x105, 0x13c, 100);

    // Five posts reach the listeners: two parameter changes and three status words, since program
    // 128 and controller 128 post nothing. Each post calls b, the later added listener, before a.
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 2, 1, 2, 1, 2, 1, 2, 1 }));

    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    state.takeEvents (status, parameters);
    // Bytes are packed from the top down as status, channel, first data and second data; 0x105 and
    // 0x13c keep only their low bytes, 05 and 3c, and 100 becomes 0x64.
    EXPECT_EQ (status, (juce::Array<juce::uint32> { 0xC003007Fu, 0xB0000140u, 0x90053c64u }));
    // A parameter word holds the index in bits 32 to 47 and the value in the low 16 bits, so 2305
    // gives 0x0901, 300 gives 0x012C and -1 gives 0xFFFF.
    EXPECT_EQ (parameters, (juce::Array<juce::uint64> { 0x0001090100000002ull, 0x0001012C0000FFFFull }));

    // takeEvents empties both queues, so a second call returns nothing.
    state.takeEvents (status, parameters);
    EXPECT_TRUE (status.isEmpty());
    EXPECT_TRUE (parameters.isEmpty());

    state.removeStateListener (&a);
    state.removeStateListener (&b);
}

TEST_F (EventQueueTest, HostUpdatesReachTheProcessorInQueueOrderInOneCallback)
{
    HostUpdateListener listener;
    listener.state = &state;
    state.getHandlerComp().addChangeListener (&listener);
    state.queueHostParameterUpdate (30, 1);
    state.queueHostParameterUpdate (31, 5);
    state.queueHostParameterUpdate (2312, 0);
    runMessageLoopUntil ([&] { return listener.callbacks > 0; });
    state.getHandlerComp().removeChangeListener (&listener);

    // The three updates queued before the message loop ran arrive in one callback, in queue order.
    EXPECT_EQ (listener.callbacks, 1);
    EXPECT_EQ (listener.updates, (std::vector<std::pair<int, int>> { { 30, 1 }, { 31, 5 }, { 2312, 0 } }));
}

TEST_F (EventQueueTest, TwoPostingThreadsAndADrainingThreadLoseNothing)
{
    constexpr int perThread = 3000; // together below the queue's bound
    std::atomic<int> finished { 0 };
    auto poster = [this, &finished] (int channel) {
        for (int i = 0; i < perThread; ++i)
        {
            // The channel lands in bits 16 to 23 and i is split over the two data bytes, so the
            // low 16 bits give i back; the parameter word carries the channel as index and i as
            // value.
            state.postMidiStatus (0x90, channel, i >> 8, i & 0xff);
            state.postParameterChange (channel, i);
        }
        ++finished;
    };
    std::thread first (poster, 1), second (poster, 2);

    std::map<int, std::vector<int>> statusSeen, parametersSeen;
    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    const auto drain = [&] {
        state.takeEvents (status, parameters);
        for (auto word : status)
            statusSeen[(int) ((word >> 16) & 0xff)].push_back ((int) (word & 0xffff));
        for (auto word : parameters)
            parametersSeen[(int) ((word >> 32) & 0xffff)].push_back ((int) (word & 0xffff));
    };
    // Draining while both posters run makes takeEvents race the posts; the final drain after the
    // joins collects the rest.
    while (finished < 2)
        drain();
    first.join();
    second.join();
    drain();

    std::vector<int> expected (perThread);
    for (int i = 0; i < perThread; ++i)
        expected[(size_t) i] = i;
    for (int channel : { 1, 2 })
    {
        // Each channel's values must be complete and in posting order.
        EXPECT_EQ (statusSeen[channel], expected);
        EXPECT_EQ (parametersSeen[channel], expected);
    }
}

TEST_F (EventQueueTest, ARemovedListenerIsNeverCalledAgain)
{
    std::atomic<bool> stop { false };
    std::thread poster ([this, &stop] {
        while (! stop)
            state.postStatus (0x90000000u);
    });

    std::vector<std::unique_ptr<CountingListener>> listeners;
    for (int i = 0; i < 300; ++i)
    {
        auto listener = std::make_unique<CountingListener>();
        state.addStateListener (listener.get());
        // Waiting for a first call makes sure the listener is being notified before it is removed.
        while (listener->calls == 0)
            std::this_thread::yield();
        state.removeStateListener (listener.get());
        // removed is set only after removeStateListener returns, so only calls after the removal
        // completes count as late.
        listener->removed = true;
        // Kept alive until the end, so a late call is counted instead of touching freed memory.
        listeners.push_back (std::move (listener));
    }

    // A removed listener is destroyed at once: a late call would touch freed memory.
    for (int i = 0; i < 100; ++i)
    {
        auto listener = std::make_unique<CountingListener>();
        state.addStateListener (listener.get());
        state.removeStateListener (listener.get());
    }
    stop = true;
    poster.join();

    for (const auto& listener : listeners)
        EXPECT_EQ (listener->callsAfterRemoval, 0);
}

TEST_F (EventQueueTest, AnUndrainedQueueKeepsTheNewestWordsWithinItsBound)
{
    const int capacity = MidiCntrState::kEventQueueCapacity;
    for (int i = 0; i < capacity + 100; ++i)
    {
        state.postStatus ((juce::uint32) i);
        state.postParameterChange (7, i);
    }

    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> parameters;
    state.takeEvents (status, parameters);
    ASSERT_EQ (status.size(), capacity);
    ASSERT_EQ (parameters.size(), capacity);
    // The oldest 100 of each queue were discarded: the kept status words run without gaps from 100
    // to capacity + 99, and the parameters start at value 100.
    EXPECT_EQ (status.getFirst(), 100u);
    EXPECT_EQ (status.getLast(), (juce::uint32) (capacity + 99));
    EXPECT_EQ (parameters.getFirst() & 0xffff, 100u);
    for (int i = 1; i < status.size(); ++i)
        ASSERT_EQ (status[i], status[i - 1] + 1);
}
