/*
 * Tests how MIDI arriving from the instrument is handled: channel messages forwarded to the host,
 * host parameter updates, status words and parameter words, bank-plus-program loads, identity
 * replies, and system exclusive replies reassembled from pieces and then either stored in the
 * transfer FIFO or applied to the model. The fixture's fromInstrument feeds bytes in, and observe
 * returns what accumulated since its previous call, so a bare observe() first discards earlier
 * output. takeSent collects what went back to the instrument. The last two tests drive FIFO_Class
 * directly: its bounded reply store and its use from two threads.
 */
#include "support/InstrumentLinkFixture.h"
#include <thread>

namespace
{
using Messages = std::vector<std::vector<int>>;
using Updates = std::vector<std::pair<int, int>>;
using Words = std::vector<juce::uint32>;

// Packs index + 65536 into the upper 32 bits and the value's low 16 bits into the lower 32. For
// example, parameterWord (391, 100) gives (65927 << 32) + 100, and a value of -1 becomes 0xffff.
juce::uint64 parameterWord (int index, int value)
{
    return ((juce::uint64) (index + 65536) << 32) + (juce::uint64) ((juce::uint32) value & 0xffffu);
}

// A reply as the instrument sends it: F0 07 46 07 00, the command's bytes, F7.
juce::MemoryBlock instrumentReply (std::initializer_list<int> body, int payloadBytes = 0)
{
    // The filler bytes run 0..127 and then wrap, so each stays below 0x80 and reads as a MIDI data
    // byte rather than a status byte. With 300 payload bytes the values are 0..127, 0..127 and
    // then 0..43.
    auto reply = bytesOf ({ 0xf0, 0x07, 0x46, 0x07, 0x00 });
    reply.append (bytesOf (body).getData(), body.size());
    for (int i = 0; i < payloadBytes; ++i)
    {
        const auto b = (juce::uint8) (i % 128);
        reply.append (&b, 1);
    }
    const juce::uint8 end = 0xf7;
    reply.append (&end, 1);
    return reply;
}

// Stored replies start after the F0, as the TransferState tests show with replies beginning 0x07,
// so expected bytes are compared without it.
juce::MemoryBlock withoutF0 (const juce::MemoryBlock& message)
{
    return copyBytesFrom (1, message);
}

// Collects what the transfer state's listeners see on the message thread.
struct TransferListener : public juce::ChangeListener
{
    // The cast is only valid because this listener is registered on a FIFO_Class alone. Each
    // callback drains takeReplies, so replies accumulate here across callbacks while the FIFO
    // empties.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        auto& fifo = *static_cast<FIFO_Class*> (source);
        states.push_back (fifo.getReceiveState());
        newest = fifo.getReply();
        for (auto& reply : fifo.takeReplies())
            replies.push_back (std::move (reply));
    }
    std::vector<int> states;
    juce::MemoryBlock newest;
    std::vector<juce::MemoryBlock> replies;
};

class IncomingMidiTest : public InstrumentLinkFixture {};
} // namespace

// Host update indexes for controllers follow 256 + 128 * channel + controller. For example, CC7 on
// channel index 1 gives 391, and CC32 on channel index 2 gives 544.
TEST_F (IncomingMidiTest, ChannelMessagesReachTheHostTheWindowAndTheValues)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> messages;
        Messages toHost;
        Updates hostUpdates;
        Words status;
        std::vector<juce::uint64> parameterWords;
    };
    // Repeating CC7 at the same value produces nothing. A note on at velocity 0 and a note off
    // both report 0x80033C00, so the off velocity is not kept. Pitch bend bytes 0x00, 0x40 combine
    // LSB-first into 0x40 << 7 = 8192.
    const Case cases[] = {
        { "CC7 = 100 on channel 2", { { 0xb1, 7, 100 } }, {}, { { 391, 100 } }, {}, { parameterWord (391, 100) } },
        { "the same CC7 again", { { 0xb1, 7, 100 } }, {}, {}, {}, {} },
        { "CC1 = 64 on channel 1", { { 0xb0, 1, 64 } }, { { 0xb0, 1, 64 } }, { { 257, 64 } }, { 0xB0000140 }, { parameterWord (257, 64) } },
        { "CC32 = 2 on channel 3", { { 0xb2, 32, 2 } }, { { 0xb2, 32, 2 } }, { { 544, 2 } }, {}, { parameterWord (544, 2) } },
        { "all notes off", { { 0xb0, 123, 0 } }, {}, {}, {}, {} },
        { "note on", { { 0x93, 60, 100 } }, { { 0x93, 60, 100 } }, {}, { 0x90033C64 }, {} },
        { "note on at velocity 0", { { 0x93, 60, 0 } }, { { 0x93, 60, 0 } }, {}, { 0x80033C00 }, {} },
        { "note off", { { 0x83, 60, 64 } }, { { 0x83, 60, 64 } }, {}, { 0x80033C00 }, {} },
        { "pitch bend on channel 3", { { 0xe2, 0x00, 0x40 } }, {}, { { 2316, 8192 } }, { 0xE0022000 }, {} },
        { "channel pressure on channel 4", { { 0xd3, 80 } }, {}, { { 2333, 80 } }, {}, {} },
        { "poly pressure on channel 1", { { 0xa0, 60, 32 } }, {}, { { 2346 + 60, 32 } }, {}, {} },
        { "a clock byte", { { 0xf8 } }, {}, {}, {}, {} },
        { "a stray data piece", { { 0x12, 0x34, 0x56, 0xf7 } }, {}, {}, {}, {} },
    };

    // Discards anything the fixture produced while setting up, so the first case sees only its own
    // output.
    observe();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& m : c.messages)
        {
            juce::MemoryBlock bytes;
            for (int b : m)
            {
                const auto byte = (juce::uint8) b;
                bytes.append (&byte, 1);
            }
            fromInstrument (bytes);
        }
        const auto o = observe();
        // The VST2 deliverable passes nothing on while its THRU switch is off (its default) and
        // has no host parameters for bend and pressure.
        Updates updates;
        // Host updates at or above kNumHostParameters are expected to be absent, so the expected
        // list is trimmed to the build's parameter count.
        for (auto u : c.hostUpdates)
            if (u.first < quenda::kNumHostParameters)
                updates.push_back (u);
        EXPECT_EQ (o.toHost, quenda::kIsVst2Build ? Messages {} : c.toHost);
        EXPECT_EQ (o.hostUpdates, updates);
        EXPECT_EQ (o.status, c.status);
        EXPECT_EQ (o.parameterWords, c.parameterWords);
    }
    // The state persists across cases. CC7 left its value at 391, and CC32 = 2 on 0xb2 set channel
    // index 2's bank LSB.
    EXPECT_EQ (state->getParameterMap().getValue (391), 100);
    EXPECT_EQ (state->getInstrumentBankLsb (2), 2);
    // None of these incoming messages may cause anything to be sent back to the instrument.
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (IncomingMidiTest, BankLsbThenProgramChangeLoadsThePartOnceWithAutomationOnAndOff)
{
    // The VST2 deliverable passes bank selects and program changes on through its THRU switch.
    state->getSettings().setThruInToHost (true);
    for (int automation : { 1, 0 })
    {
        SCOPED_TRACE (automation);
        state->getSettings().setAutomationOn (automation != 0);
        // Each pass uses its own channel, so the second pass's program change is not a repeat of
        // the first pass's.
        const int channel = automation == 1 ? 3 : 4;   // MIDI channels 4 and 5
        // For channel 3 this gives parameter 59, and the loaded program 133 is bank LSB 1 * 128 +
        // program 5.
        const int index = 16 * channel + 11;
        observe();

        fromInstrument (bytesOf ({ 0xb0 + channel, 32, 1 }));
        fromInstrument (bytesOf ({ 0xc0 + channel, 5 }));
        auto o = observe();
        EXPECT_EQ (state->getPartProgramNumber (channel), 133);
        EXPECT_EQ (state->getParameterMap().getValue (index), 133);
        EXPECT_EQ (o.toHost, (Messages { { 0xb0 + channel, 32, 1 }, { 0xc0 + channel, 5 } }));
        // For channel 3 this is 256 + 384 + 32 = 672. That is the same controller index layout as
        // in the first test.
        const int bankUpdate = 256 + 128 * channel + 32;
        EXPECT_EQ (o.hostUpdates, (Updates { { bankUpdate, 1 }, { index + 3, 1 }, { index + 4, 5 } }));
        // With automation on, only the bank controller is reported as a parameter word. With it
        // off, the part's program parameter is reported too.
        if (automation == 1)
            EXPECT_EQ (o.parameterWords, (std::vector<juce::uint64> { parameterWord (bankUpdate, 1) }));
        else
            EXPECT_EQ (o.parameterWords, (std::vector<juce::uint64> { parameterWord (bankUpdate, 1), parameterWord (index, 133) }));

        // The same change again: passed to the host, nothing else.
        fromInstrument (bytesOf ({ 0xc0 + channel, 5 }));
        // Program 5 with bank 1 is already loaded, so nothing reaches the model, the host
        // parameters or the parameter words.
        o = observe();
        EXPECT_EQ (o.toHost, (Messages { { 0xc0 + channel, 5 } }));
        EXPECT_TRUE (o.hostUpdates.empty());
        EXPECT_TRUE (o.parameterWords.empty());
    }
}

TEST (IdentityTable, EachRuleNamesItsDevice)
{
    struct Case { int familyLow, familyHigh, memberLow, memberHigh; const char* name; bool supported; };
    const Case cases[] = {
        { 0, 64, 0, 10, "MORVANE RN7LT", false },   { 0, 64, 0, 11, "MORVANE DV2", false },
        { 0, 64, 0, 15, "MORVANE RN7X", false },    { 0, 64, 0, 16, "MORVANE DV3", false },
        { 0, 64, 0, 19, "MORVANE MELOR", false },   { 0, 64, 0, 64, "MORVANE RN7", false },
        { 0, 64, 0, 12, "Connected - Device Unknown", false },
        { 65, 0, 1, 0, "MORVANE BRAVA", false },     { 65, 0, 3, 0, "RN8 VX", false },
        { 65, 0, 2, 0, "Connected - Device Unknown", false },
        { 66, 0, 1, 0, "MORVANE BRAVA VX", false },  { 66, 0, 2, 0, "Connected - Device Unknown", false },
        { 68, 0, 3, 0, "MORVANE DV4", false },       { 68, 0, 1, 0, "Connected - Device Unknown", false },
        { 70, 0, 2, 0, "MORVANE T7520", false },     { 70, 0, 3, 0, "MORVANE RN8 VX", false },
        { 70, 0, 7, 0, "MORVANE T7310/61", true },   { 70, 0, 8, 0, "Connected - Device Unknown", false },
        // Rule 2 is applied after rule 1 and replaces its name.
        { 70, 64, 7, 10, "MORVANE T7310/61", true }, { 71, 64, 7, 10, "MORVANE RN7LT", false },
        // No rule: the name stays.
        { 0, 0, 0, 0, "previous", false },           { 69, 63, 7, 64, "previous", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The bytes are an identity reply: F0 7E 00 06 02 07, then family low and high, member low
        // and high, then F7.
        const auto reply = bytesOf ({ 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x07, c.familyLow, c.familyHigh, c.memberLow, c.memberHigh, 0xf7 });
        // Starting from the opposite value proves that identifiedDeviceName writes the flag in
        // every case.
        bool supported = ! c.supported;
        EXPECT_EQ (MidiCntrState::identifiedDeviceName (reply, "previous", supported), c.name);
        EXPECT_EQ (supported, c.supported);
    }

    // Bytes a short reply does not reach read as 0.
    bool supported = true;
    // Only family low 70 is present, so the reply reads as 70, 0, 0, 0. Member 0 matches no device
    // under family 70.
    EXPECT_EQ (MidiCntrState::identifiedDeviceName (bytesOf ({ 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x07, 70, 0xf7 }), "x", supported),
               "Connected - Device Unknown");
    EXPECT_FALSE (supported);
}

TEST_F (IncomingMidiTest, IdentityRequestGoesOffLineAndTheReplyComesBackOnLine)
{
    const Messages answer = { { 0xbf, 0x6e, 0x01 }, { 0xbf, 0x6f, 0x00 }, { 0xbf, 0x70, 0x01 }, { 0xbf, 0x71, 0x00 },
                              { 0xbf, 0x72, 0x14 }, { 0xbf, 0x76, 0x3f }, { 0xbf, 0x77, 0x7f } };
    // Starting at 1 shows that the request clears the model and that the simulated reply sets it
    // back.
    state->setSupportedModel (1);
    observe();
    state->sendIdentityRequest();
    ASSERT_TRUE (instrument->waitUntilAnswersDelivered());

    EXPECT_EQ (state->getSupportedModel(), 1);   // the instrument's reply set it again
    EXPECT_EQ (state->getConnectedDeviceName(), "MORVANE T7310/61");
    // The request goes out first, then the seven controller messages on channel 16 (status 0xbf)
    // that follow the reply.
    Messages expected = { toInts (SimInstrument::identityRequest()) };
    expected.insert (expected.end(), answer.begin(), answer.end());
    EXPECT_EQ (takeSent(), expected);
    EXPECT_EQ (observe().status, (Words { 0x04000000, 0x03000000 }));

    // Our own request echoed back counts as a reply: the name stays, answer and on-line follow.
    fromInstrument (SimInstrument::identityRequest());
    EXPECT_EQ (state->getConnectedDeviceName(), "MORVANE T7310/61");
    EXPECT_EQ (takeSent(), answer);
    EXPECT_EQ (observe().status, (Words { 0x03000000 }));

    // Without an output the request still posts off-line and clears the flag.
    state->openOutputByIndex (0);
    state->sendIdentityRequest();
    EXPECT_EQ (state->getSupportedModel(), 0);
    EXPECT_EQ (observe().status, (Words { 0x04000000 }));
}

TEST_F (IncomingMidiTest, RepliesAreJoinedCheckedAndRouted)
{
    TransferListener listener;
    state->getRN7().fifo->addChangeListener (&listener);
    state->setRepliesToTransfer (1);
    const auto reply = instrumentReply ({ 0x02, 0x00, 0x00, 0x05, 0x04, 0x00, 0x01 }, 300);

    // Three callbacks, one reply.
    instrument->setPieceSize (120);
    // The reply is 5 header + 7 command + 300 payload + 1 end = 313 bytes, arriving in pieces of
    // 120, 120 and 73.
    fromInstrument (reply);
    // Not the instrument's frame: dropped.
    fromInstrument (bytesOf ({ 0xf0, 0x07, 0x46, 0x08, 0x00, 0x02, 0xf7 }));
    // Both frames are dropped: the first differs in its fourth byte, the second in its second
    // byte.
    fromInstrument (bytesOf ({ 0xf0, 0x41, 0x46, 0x07, 0x00, 0x02, 0xf7 }));
    // JUCE's way: pieces through the partial callback, then the whole message.
    sim->input ("Sim In")->deliverWithPartials (reply, 100);
    // Waits until the partial deliveries have been processed, before the next reply is fed in byte
    // ranges.
    ASSERT_TRUE (instrument->waitUntilAnswersDelivered());
    // A real-time byte between the pieces is not part of the reply.
    fromInstrument (copyByteRange (reply, 0, 50));
    fromInstrument (bytesOf ({ 0xfe }));
    fromInstrument (copyBytesFrom (50, reply));

    // Change callbacks run on the message thread, so the loop has to run before the listener sees
    // any reply.
    ASSERT_TRUE (runMessageLoopUntil ([&listener] { return listener.replies.size() >= 3; }));
    ASSERT_EQ (listener.replies.size(), 3u);
    for (const auto& r : listener.replies)
        EXPECT_EQ (toInts (r), toInts (withoutF0 (reply)));
    // After the last callback a reply is still reported as waiting, because the state reflects the
    // FIFO when the callback ran.
    EXPECT_EQ (listener.states.back(), FIFO_Class::replyWaitingState);
    EXPECT_EQ (toInts (listener.newest), toInts (withoutF0 (reply)));
    state->getRN7().fifo->removeChangeListener (&listener);
}

TEST_F (IncomingMidiTest, AnUnendedMessagePastTheCapIsDroppedAndTheNextF0Recovers)
{
    state->setRepliesToTransfer (1);
    // The block is all zeros after the leading F0, so it has no F7. It runs 1000 bytes past the
    // cap.
    juce::MemoryBlock runaway (instrument::kMaxIncomingSysexBytes + 1000, true);
    static_cast<juce::uint8*> (runaway.getData())[0] = 0xf0;
    instrument->setPieceSize (4096);
    fromInstrument (runaway);
    fromInstrument (bytesOf ({ 0x01, 0x02, 0xf7 }));   // would end the runaway message
    // Checked directly, without a message loop: the dropped message left nothing in the FIFO.
    EXPECT_FALSE (state->getRN7().fifo->hasReply());
    EXPECT_EQ (state->getDroppedSysexCount(), 1);

    const auto reply = instrumentReply ({ 0x02, 0x00, 0x00, 0x05, 0x04, 0x00, 0x01 }, 20);
    fromInstrument (reply);
    const auto stored = state->getRN7().fifo->takeReplies();
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_EQ (toInts (stored[0]), toInts (withoutF0 (reply)));
}

TEST_F (IncomingMidiTest, WithoutTheRoutingFlagRepliesUpdateTheModelAndTheChannelPrograms)
{
    // Master data block 4 (selector 3): channel k's program in bytes 8k + 2 and 8k + 3.
    juce::MemoryBlock programs (128, true);
    // Channel k's program sits high byte first, so 0x01, 0x2c is 256 + 44 = 300.
    auto* p = static_cast<juce::uint8*> (programs.getData());
    p[8 * 2 + 2] = 0x01;   // channel 3: program 300
    p[8 * 2 + 3] = 0x2c;
    auto reply = instrumentReply ({ 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01 });
    // Drops the reply's F7 so the packed program block follows the command bytes directly.
    reply.setSize (reply.getSize() - 1);
    reply.append (packSysexData (programs).getData(), packSysexData (programs).getSize());
    for (int k = 0; k < 16; ++k)
        state->getParameterMap().setValue (16 * k + 11, k == 2 ? 1 : 0);
    observe();

    fromInstrument (reply);
    // Without setRepliesToTransfer the reply is applied to the master data, not stored for
    // transfer.
    EXPECT_FALSE (state->getRN7().fifo->hasReply());
    EXPECT_EQ (state->getRN7().master->getChannelProgram (2), 300);
    EXPECT_EQ (state->getPartProgramNumber (2), 300);
    // Channels whose program reads 0 stand at 1 (a value below 1 counts as 1): they change to 0.
    const auto o = observe();
    // Program 300 reaches the host split into seven-bit halves: 300 >> 7 = 2 at parameter 46, and
    // 300 & 127 = 44 at parameter 47.
    EXPECT_NE (std::find (o.hostUpdates.begin(), o.hostUpdates.end(), std::make_pair (16 * 2 + 14, 2)), o.hostUpdates.end());
    EXPECT_NE (std::find (o.hostUpdates.begin(), o.hostUpdates.end(), std::make_pair (16 * 2 + 15, 44)), o.hostUpdates.end());
}

//==============================================================================
TEST (TransferState, KeepsEveryReplyInOrderBoundedAndResets)
{
    FIFO_Class fifo;
    EXPECT_EQ (fifo.getReceiveState(), 0);
    // Each reply carries its number i in seven-bit halves at bytes 5 and 6, so order and drops can
    // be checked. Ten more replies are stored than the FIFO keeps.
    for (int i = 0; i < (int) FIFO_Class::kMaxStoredReplies + 10; ++i)
        fifo.storeReply (bytesOf ({ 0x07, 0x46, 0x07, 0x00, 0x5a, i & 0x7f, i >> 7 }));
    EXPECT_EQ (fifo.getReceiveState(), FIFO_Class::replyWaitingState);
    // getReply returns the newest reply, number kMaxStoredReplies + 9, without removing it.
    EXPECT_EQ (toInts (fifo.getReply())[5], (int) (FIFO_Class::kMaxStoredReplies + 9) & 0x7f);

    const auto replies = fifo.takeReplies();
    ASSERT_EQ (replies.size(), FIFO_Class::kMaxStoredReplies);
    for (size_t i = 0; i < replies.size(); ++i)
    {
        const auto bytes = toInts (replies[i]);
        // The kept replies come back oldest first. The first kept is number 10, so the ten
        // earliest were dropped.
        EXPECT_EQ (bytes[5] + 128 * bytes[6], (int) i + 10);   // the oldest ten were dropped
    }
    EXPECT_FALSE (fifo.hasReply());
    EXPECT_EQ (fifo.getReply().getSize(), 0u);

    // Sets up an active run with a pending size so that reset has something to clear.
    fifo.transfer.beginRun (138, 5, 9, 3, ObjectTransferState::rangeRun);
    fifo.transfer.expectedSize = 100;
    fifo.reset();
    EXPECT_EQ (fifo.getReceiveState(), FIFO_Class::idleState);
    EXPECT_EQ (fifo.transfer.runActive, 0);
    EXPECT_EQ (fifo.transfer.expectedSize, 0);
    // reset clears the run flag and the expected size but leaves lastNumber as beginRun set it.
    EXPECT_EQ (fifo.transfer.lastNumber, 9);
}

TEST (TransferState, RepliesStoredOnAnotherThreadWhileTheMessageThreadReads)
{
    FIFO_Class fifo;
    std::atomic<bool> done { false };
    // The writer stores 2000 zero-filled blocks of 16 to 79 bytes while this thread reads.
    std::thread writer ([&] {
        for (int i = 0; i < 2000; ++i)
            fifo.storeReply (juce::MemoryBlock ((size_t) (16 + i % 64), true));
        done = true;
    });
    size_t taken = 0;
    // Keeps reading until the writer has finished and the FIFO is empty, so nothing stored late is
    // missed.
    while (! done.load() || fifo.hasReply())
    {
        const auto newest = fifo.getReply();
        // A size between 1 and 15 would mean a torn read, since every stored block has at least 16
        // bytes.
        EXPECT_TRUE (newest.getSize() == 0 || newest.getSize() >= 16);
        taken += fifo.takeReplies().size();
    }
    writer.join();
    // The count can fall short of 2000, because the bounded store drops the oldest replies
    // whenever the writer gets ahead.
    EXPECT_LE (taken, 2000u);
    EXPECT_GT (taken, 0u);
}

