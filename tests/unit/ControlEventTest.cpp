/*
 * Checks how ControlEvent packs kind, parameter, type, channel and value into one 64-bit word and
 * reads them back. It then checks the widget listener list and the broadcaster that delivers
 * queued events. The word is a sum of shifted terms, so a negative term borrows from the field
 * above it; the cases pin down where that happens.
 */
#include "widgets/ControlEvent.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
using Term = ControlEvent::ValueTerm;

// One packed event, the field values it must read back, and the raw low 16 bits of its word.
struct WordCase
{
    const char* what;
    ControlEvent event;
    int kind, parameter, type, channel, value;
    int low16;
};

TEST (ControlEventTest, WordsReadBackTheirFields)
{
    // The value sits in the low 16 bits: -5 is stored as 0xFFFB and by default does not borrow,
    // since the channel still reads 2. The largest type and channel give 0x7FF × 16 + 15 = 0x7FFF,
    // just under the sign bit, so nothing borrows there either.
    const WordCase cases[] = {
        { "control value -5 in range -64..64", ControlEvent::compose (1, 300, 3, 2, -5), 1, 300, 3, 2, -5, 0xFFFB },
        { "largest fields", ControlEvent::compose (0x7FFF, 0xFFFF, 0x7FF, 15, 32767), 0x7FFF, 0xFFFF, 0x7FF, 15, 32767, 0x7FFF },
        { "kind 18: channel alone in bits 16-31", ControlEvent::fromTerms (18, 9, 3, 0), 18, 9, 0, 3, 0, 0 },
        { "name slot 5", ControlEvent::compose (12, 0, 11, 5, 0), 12, 0, 11, 5, 0, 0 },
        // A list value of -1 added as a signed number borrows from the channel field.
        { "list value -1", ControlEvent::compose (7, 138, 138, 4, -1, Term::signed32), 7, 138, 138, 3, -1, 0xFFFF },
        // type x 16 + channel of 0x8000 makes the term negative: the parameter drops by one.
        { "type 0x800 borrows from the parameter", ControlEvent::compose (1, 5, 0x800, 0, 0), 1, 4, 0x800, 0, 0, 0 },
        { "value -1 carried as 0xFFFF", ControlEvent::compose (1, 7, 2, 9, -1), 1, 7, 2, 9, -1, 0xFFFF },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.event.kind(), c.kind);
        EXPECT_EQ (c.event.parameter(), c.parameter);
        EXPECT_EQ (c.event.type(), c.type);
        EXPECT_EQ (c.event.channel(), c.channel);
        EXPECT_EQ (c.event.value(), c.value);
        EXPECT_EQ ((int) (c.event.word & 0xFFFF), c.low16);
    }
    // The name slot's word as its owner spells it out.
    EXPECT_EQ (ControlEvent::compose (12, 0, 11, 5, 0).word,
               12 * ((juce::int64) 1 << 48) + (11 * 16) * ((juce::int64) 1 << 16) + 5 * ((juce::int64) 1 << 16));
}

// Appends its id to a shared log on each click, so the log shows the call order.
struct Recorder : public tavbutListener
{
    Recorder (std::vector<int>& logTo, int idToLog) : log (logTo), id (idToLog) {}
    void tavButtonClicked (TavBut*, int) override { log.push_back (id); }
    std::vector<int>& log;
    int id;
};

TEST (ControlEventTest, ListenersAreCalledLastRegisteredFirstAndOnce)
{
    std::vector<int> log;
    Recorder a (log, 1), b (log, 2);
    WidgetListenerList<tavbutListener> list;
    list.add (&a);
    list.add (&b);
    // Adding a again neither doubles it nor moves it, so the list holds two listeners and calls b
    // before a.
    list.add (&a);
    EXPECT_EQ (list.size(), 2);
    list.call ([] (tavbutListener& l) { l.tavButtonClicked (nullptr, 0); });
    EXPECT_EQ (log, (std::vector<int> { 2, 1 }));
}

struct Drainer : public juce::ChangeListener
{
    // Drains every queued event during the change callback. The cast holds only while this
    // listener is attached to a ControlEventBroadcaster.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        ++callbacks;
        static_cast<ControlEventBroadcaster*> (source)->drainEvents ([this] (ControlEvent e) { handled.push_back (e.value()); });
    }
    int callbacks = 0;
    std::vector<int> handled;
};

TEST (ControlEventTest, EventsPostedBeforeDeliveryAreHandledInOrderInOneCallback)
{
    ControlEventBroadcaster widget;
    Drainer page;
    widget.addChangeListener (&page);
    widget.appendEvent (ControlEvent::compose (17, 1, 0, 0, 10));
    widget.appendEvent (ControlEvent::compose (17, 1, 0, 0, 11));
    // Both events are appended before any delivery, so a single change callback drains them in
    // posting order and leaves the queue empty.
    widget.dispatchPendingMessages();
    EXPECT_EQ (page.callbacks, 1);
    EXPECT_EQ (page.handled, (std::vector<int> { 10, 11 }));
    EXPECT_TRUE (widget.events.isEmpty());
    // Removed before either object is destroyed.
    widget.removeChangeListener (&page);
}
} // namespace
