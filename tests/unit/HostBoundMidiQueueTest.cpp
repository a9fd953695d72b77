/*
 * Tests HostBoundMidiQueue, which takes raw channel messages with a clock stamp. The queue keeps
 * them within a fixed capacity and moves them into a juce::MidiBuffer. Each sample position is
 * measured from the first message's stamp. appendMidiEventInOrder is checked against
 * MidiBuffer::addEvent for the same bytes.
 */
#include "core/HostBoundMidiQueue.h"
#include "support/TestSupport.h"

namespace
{
// Copies the queue's events in iteration order as pairs of sample position and bytes, for
// comparison.
std::vector<std::pair<int, std::vector<int>>> contents (const HostBoundMidiQueue& queue)
{
    std::vector<std::pair<int, std::vector<int>>> events;
    for (const auto m : queue)
        events.push_back ({ m.samplePosition, std::vector<int> (m.data, m.data + m.numBytes) });
    return events;
}

juce::MidiMessage note (int number) { return juce::MidiMessage::noteOn (1, number, (juce::uint8) 100); }
} // namespace

TEST (HostBoundMidiQueue, TakesChannelMessagesAsMidiBufferDoes)
{
    HostBoundMidiQueue queue;
    // The queue keeps only the length of the status byte's message: 3 of these 5 bytes, and 2 of
    // the program change's 3. A message that starts with a data byte, a sysex and an empty message
    // are refused.
    const juce::uint8 noteWithTrailingBytes[] = { 0x90, 60, 100, 0x80, 60 };
    const juce::uint8 programChange[] = { 0xc3, 5, 99 };
    const juce::uint8 dataByteFirst[] = { 0x3c, 100 };
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
    EXPECT_TRUE (queue.add (noteWithTrailingBytes, 5, 10));
    EXPECT_TRUE (queue.add (programChange, 3, 10));
    EXPECT_FALSE (queue.add (dataByteFirst, 2, 10));
    EXPECT_FALSE (queue.add (sysex, 6, 10));
    EXPECT_FALSE (queue.add (programChange, 0, 10));
    EXPECT_EQ (contents (queue), (std::vector<std::pair<int, std::vector<int>>> { { 0, { 0x90, 60, 100 } }, { 0, { 0xc3, 5 } } }));
}

TEST (HostBoundMidiQueue, KeepsTheNewestWithinItsCapacityAndNeverGoesBackInTime)
{
    HostBoundMidiQueue queue;
    // All events share stamp 1000. Five past capacity push out the five oldest, so the front holds
    // note 5.
    for (int i = 0; i < HostBoundMidiQueue::kCapacity + 5; ++i)
        queue.addEvent (note (i % 128), 1000);
    ASSERT_EQ (queue.size(), HostBoundMidiQueue::kCapacity);
    EXPECT_EQ (contents (queue).front().second[1], 5); // the five oldest made room

    // A clock that steps back stamps like the newest message.
    queue.clear();
    // With a first stamp of 2000, 1990 would lie before it and is placed at 0 like the newest.
    // 2300 becomes 300.
    queue.addEvent (note (1), 2000);
    queue.addEvent (note (2), 1990);
    queue.addEvent (note (3), 2300);
    const auto events = contents (queue);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[1].first, 0);
    EXPECT_EQ (events[2].first, 300);
}

TEST (HostBoundMidiQueue, AppendsInJucesOwnLayout)
{
    // Events at growing samples, appended and added the usual way: the same bytes.
    juce::MidiBuffer appended, added;
    // Sample times never decrease, which appendMidiEventInOrder relies on to append rather than
    // insert.
    const std::vector<std::pair<juce::MidiMessage, int>> events {
        { note (60), 0 }, { juce::MidiMessage::controllerEvent (2, 1, 64), 0 }, { juce::MidiMessage::channelPressureChange (3, 9), 17 },
        { juce::MidiMessage::midiClock(), 17 }, { juce::MidiMessage::pitchWheel (16, 9000), 511 },
    };
    for (const auto& [message, sample] : events)
    {
        appendMidiEventInOrder (appended, message.getRawData(), message.getRawDataSize(), sample);
        added.addEvent (message, sample);
    }
    EXPECT_EQ (appended.data, added.data);
    EXPECT_EQ (appended.getNumEvents(), 5);
    EXPECT_EQ (appended.getLastEventTime(), 511);
}

TEST (HostBoundMidiQueue, MovesIntoABufferSpreadOverTheBlockAndEmpties)
{
    HostBoundMidiQueue queue;
    // 4294967000 + 299 passes 2^32 and wraps to 3. The positions still come out as 0, 150 and 299,
    // so differences are taken modulo 2^32.
    queue.addEvent (note (1), 4294967000u); // the stamps cross the counter's wrap
    queue.addEvent (note (2), 4294967000u + 150);
    queue.addEvent (note (3), 4294967000u + 299);

    // A buffer that already holds an event takes them in order as well.
    juce::MidiBuffer out;
    out.addEvent (juce::MidiMessage::controllerEvent (1, 7, 1), 200);
    // With a block of 300 samples, the queued events are merged in sample order around the
    // existing event at 200, and the queue is left empty.
    queue.moveInto (out, 300);
    std::vector<std::pair<int, int>> order;
    for (const auto m : out)
        order.push_back ({ m.samplePosition, m.data[1] });
    EXPECT_EQ (order, (std::vector<std::pair<int, int>> { { 0, 1 }, { 150, 2 }, { 200, 7 }, { 299, 3 } }));
    EXPECT_TRUE (queue.isEmpty());
}
