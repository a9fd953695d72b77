/*
 * Checks what the state sends to the instrument for object transfers: dump requests and the
 * transfer state they arm, 16-character name blocks, a stored program sent as three object-data
 * messages, and the table header of a channel's edit copy. InstrumentLinkFixture links the state
 * to a simulated instrument, and takeSent yields the sent messages as integer vectors. Two tests
 * run the other way. In one, the instrument answers a dump request in pieces, and a sequencer in
 * the test puts them back together in the program store. In the other, notes and controllers the
 * instrument plays are checked on their way to the host.
 */
#include "core/ObjectSends.h"
#include "model/VirtualParameterTable.h"
#include "support/InstrumentLinkFixture.h"

namespace
{
using Messages = std::vector<std::vector<int>>;

class ObjectSendsTest : public InstrumentLinkFixture {};

// The payload of a sent object-data message, unpacked (header of 12 bytes, F7 last).
juce::MemoryBlock payloadOf (const std::vector<int>& message)
{
    juce::MemoryBlock packed;
    // Copies every byte from index 12 on, the closing F7 included, before unpacking.
    for (size_t i = 12; i < message.size(); ++i)
    {
        const auto b = (juce::uint8) message[i];
        packed.append (&b, 1);
    }
    return unpackSysexData (packed);
}

std::vector<int> headOf (const std::vector<int>& message)
{
    // Takes at most 12 bytes, so a shorter message is never read past its end.
    return { message.begin(), message.begin() + juce::jmin<long> (12, (long) message.size()) };
}
} // namespace

TEST_F (ObjectSendsTest, DumpRequestArmsTheTransferStateAndGoesOut)
{
    auto& transfer = state->getRN7().fifo->transfer;
    // Set to 9 first, to show that a request sets it back to 0.
    transfer.perKindValue = 9;
    state->requestObjectDump (2, 300);
    // Number 300 goes out as two 7-bit digits, low first: 300 = 2 * 128 + 44, so 0x2c then 0x02.
    EXPECT_EQ (takeSent(), (Messages { { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x20, 0x00, 0x0a, 0x01, 0x2c, 0x02, 0xf7 } }));
    // The request arms a single-object run from 300 to 300 with object type 138 for command 2.
    EXPECT_EQ (transfer.runActive, 1);
    EXPECT_EQ (transfer.runState, ObjectTransferState::singleObject);
    EXPECT_EQ (transfer.currentNumber, 300);
    EXPECT_EQ (transfer.firstNumber, 300);
    EXPECT_EQ (transfer.lastNumber, 300);
    EXPECT_EQ (transfer.objectType, 138);
    EXPECT_EQ (transfer.perKindValue, 0);

    state->requestObjectDump (11, 5);
    // Number 5 gives the digits 0x05 and 0x00.
    EXPECT_EQ (takeSent(), (Messages { { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x20, 0x00, 0x1b, 0x01, 0x05, 0x00, 0xf7 } }));

    transfer.runActive = 0;
    state->requestObjectDump (3, 5);
    state->requestObjectDump (2, 0);
    EXPECT_TRUE (takeSent().empty());
    EXPECT_EQ (transfer.runActive, 0);
    // Neither request goes out and runActive stays 0, yet the command-3 request still set the
    // object type to 155; the number-0 request left it alone.
    EXPECT_EQ (transfer.objectType, 155);
}

TEST_F (ObjectSendsTest, NameBlocksAreThirtyOneBytes)
{
    struct Case { int command, number, value; const char* name; std::vector<int> text; };
    // "Grand" padded with blanks (32) to sixteen bytes.
    const std::vector<int> grand = { 'G', 'r', 'a', 'n', 'd', 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 };
    const Case cases[] = {
        { 2, 4096, 3, "Grand", grand },
        { 11, 7, 0, "ABCDEFGHIJKLMNOPQRST", { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P' } },
        { 2, 1, 0, "a\xc3\xa9" "b", { 'a', 32, 'b', 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 } },
        // Codes below 20 and above 127 (80-9F are status bytes, beyond FF no byte at all)
        // go out as blanks; 20-127 as they are.
        { 2, 1, 0, "\x01\x13\x14~\x7f" "\xc2\x80" "\xc2\x9f" "\xc3\xbf" "\xe2\x82\xac" "z",
          { 32, 32, 20, '~', 127, 32, 32, 32, 32, 'z', 32, 32, 32, 32, 32, 32 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        state->sendNameBlock (c.command, c.number, c.value, juce::String::fromUTF8 (c.name));
        // The number goes high digit first here (4096 gives 32 and 0). Five head bytes, command,
        // two number digits, value, three fixed bytes, sixteen name bytes, two zeros and F7 make
        // 31 bytes.
        std::vector<int> expected = { 0xf0, 0x07, 0x46, 0x07, 0x00, c.command, c.number / 128, c.number % 128, c.value, 0, 0, 0x11 };
        expected.insert (expected.end(), c.text.begin(), c.text.end());
        expected.insert (expected.end(), { 0, 0, 0xf7 });
        EXPECT_EQ (takeSent(), (Messages { expected }));
    }
    // Number 0 sends no block at all.
    state->sendNameBlock (2, 0, 3, "Grand");
    EXPECT_TRUE (takeSent().empty());

    // The block keeps bytes 16 and 17 as they were.
    juce::MemoryBlock block = bytesOf ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x55, 0x66, 0x77 });
    encodeObjectName16 ("x", block);
    // The name fills bytes 0 to 15 with blank padding, and the block comes back 18 bytes long, so
    // the 0x77 that was at index 18 is gone.
    EXPECT_EQ (toInts (block), (std::vector<int> { 'x', 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0x55, 0x66 }));
}

TEST_F (ObjectSendsTest, AProgramGoesOutAsThreeDataMessages)
{
    const auto& bank = *state->getRN7().programBank;
    ASSERT_TRUE (bank.hasProgram (1));
    // Program 1 goes out on channel 5.
    state->sendProgramFromBank (1, 5, "unused");
    const auto sent = takeSent();
    ASSERT_EQ (sent.size(), 3u);

    juce::MemoryBlock header, vptData, common, head;
    bank.getVptBlock (1, header);
    bank.getVptDataBlock (1, vptData);
    bank.getProgramCommonBlock (1, common);
    bank.getProgramHead (1, head);
    // The program common block and the program head together form the third payload, 153 bytes in
    // all.
    common.append (head.getData(), head.getSize());
    // The byte pair placed at head indexes 9 and 11 for each of the three messages, in send order.
    const std::pair<int, int> bc[] = { { 4, 3 }, { 5, 3 }, { 0, 1 } };
    const juce::MemoryBlock* payloads[] = { &header, &vptData, &common };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (headOf (sent[i]), (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 5, bc[i].first, 0, bc[i].second }));
        EXPECT_EQ (sent[i].back(), 0xf7);
        EXPECT_EQ (toInts (payloadOf (sent[i])), toInts (*payloads[i]));
    }
    EXPECT_EQ (common.getSize(), 153u);

    // A program the store lacks: the three messages with nothing in them.
    ASSERT_FALSE (bank.hasProgram (16000));
    // A missing program still sends all three messages, each with its head and F7 and nothing in
    // between.
    state->sendProgramFromBank (16000, 5, "unused");
    EXPECT_EQ (takeSent(), (Messages { { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 5, 4, 0, 3, 0xf7 },
                                        { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 5, 5, 0, 3, 0xf7 },
                                        { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 5, 0, 0, 1, 0xf7 } }));
}

TEST_F (ObjectSendsTest, ObjectDataSendsTheTableHeaderOfTheChannelsEditCopy)
{
    const int channel = 2;
    auto& edit = state->getRN7().getProgramEdit (channel);
    ASSERT_GT (edit.getDataSize(), 20u);
    // Edits the copy when it has a table entry, so the payload must come from the channel's edit
    // copy.
    if (edit.getVptHeaderSize() >= 20 && edit.getVptEntryCount() > 0)
        edit.setVptEntryDescription (0, "Edited");

    state->sendObjectData (channel);
    const auto sent = takeSent();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (headOf (sent[0]), (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, channel, 4, 0, 3 }));
    EXPECT_EQ (toInts (payloadOf (sent[0])), toInts (vptTransferForm (edit.getVptHeaderBytes())));

    // Channel 16 sends nothing.
    state->sendObjectData (16);
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (ObjectSendsTest, TheInstrumentAnswersADumpRequestAndTheProgramArrivesInTheStore)
{
    // A program of 3000 bytes: two data replies, each split over several input callbacks.
    juce::MemoryBlock program (3000);
    // Fills the bytes with (i * 7 + 3) mod 256 so misplaced pieces show, then puts a 20-byte name
    // at the start.
    for (size_t i = 0; i < program.getSize(); ++i)
        static_cast<juce::uint8*> (program.getData())[i] = (juce::uint8) (i * 7 + 3);
    memcpy (program.getData(), "Sent Program        ", 20);
    const int number = 2;   // replaces the factory program
    instrument->setObject (138, number, program);
    // Pieces of 256 bytes split each reply over several input callbacks.
    instrument->setPieceSize (256);
    instrument->setStreamsDataAfterInformation (true);

    // Plays the read sequencer's part on the message thread: every reply in order, the
    // information first, then the data at its offset, stored when complete.
    struct Sequencer : public juce::ChangeListener
    {
        explicit Sequencer (MidiCntrState& s) : state (s) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            auto& transfer = state.getRN7().fifo->transfer;
            for (const auto& reply : state.getRN7().fifo->takeReplies())
            {
                const auto r = toInts (reply);
                // Reads count 7-bit digits starting at index at, lowest first: digits (9, 2) is
                // r[9] + 128 * r[10].
                const auto digits = [&r] (size_t at, int count) { int v = 0; for (int i = count; --i >= 0;) v = v * 128 + r[at + (size_t) i]; return v; };
                // Skips any reply shorter than 12 bytes or whose byte 4 is not 0x5a.
                if (r.size() < 12 || r[4] != 0x5a)
                    continue;
                if (r[5] == 5)
                {
                    // The information reply gives the number in two digits at 9 and the size in
                    // three digits at 11, and starts a fresh data block.
                    transfer.currentNumber = digits (9, 2);
                    transfer.objectSize = transfer.expectedSize = digits (11, 3);
                    transfer.dataBlock.reset();
                }
                else if (r[5] == 1 && digits (11, 3) == (int) transfer.dataBlock.getSize())
                {
                    const auto data = unpackSysexData (copyBytesFrom (17, reply));
                    // Appends no more than the count held in bytes 14-16.
                    transfer.dataBlock.append (data.getData(), (size_t) juce::jmin ((int) data.getSize(), digits (14, 3)));
                    if ((int) transfer.dataBlock.getSize() == transfer.expectedSize)
                    {
                        // Once every expected byte has arrived, the block replaces the stored
                        // record, the FIFO is reset and the loop below may stop.
                        state.getRN7().programBank->store.setRecord (transfer.currentNumber, transfer.dataBlock);
                        state.getRN7().fifo->reset();
                        complete = true;
                    }
                }
            }
        }
        MidiCntrState& state;
        bool complete = false;
    } sequencer (*state);

    auto& store = state->getRN7().programBank->store;
    ASSERT_TRUE (store.hasRecordSlot (number));
    // The slot exists and holds other bytes, so the final match shows the transfer wrote it.
    ASSERT_NE (toInts (store.getRecord (number)), toInts (program));
    state->getRN7().fifo->addChangeListener (&sequencer);
    state->setRepliesToTransfer (1);
    state->requestObjectDump (2, number);
    // Runs the message loop until the sequencer has stored the program.
    runMessageLoopUntil ([&sequencer] { return sequencer.complete; });
    state->getRN7().fifo->removeChangeListener (&sequencer);

    EXPECT_TRUE (sequencer.complete);
    EXPECT_EQ (instrument->dumpRequestsAnswered(), 1);
    // The program arrives whole, the FIFO is idle again and no run stays active after the reset.
    EXPECT_EQ (toInts (store.getRecord (number)), toInts (program));
    EXPECT_EQ (state->getRN7().fifo->getReceiveState(), FIFO_Class::idleState);
    EXPECT_EQ (state->getRN7().fifo->transfer.runActive, 0);

    // A program the instrument lacks: one negative acknowledge, code 4.
    state->requestObjectDump (2, 4101);
    ASSERT_TRUE (instrument->waitUntilAnswersDelivered());
    const auto replies = state->getRN7().fifo->takeReplies();
    ASSERT_EQ (replies.size(), 1u);
    // Compared without the first byte of the built negative acknowledge.
    EXPECT_EQ (toInts (replies[0]), toInts (copyBytesFrom (1, SimInstrument::negativeAcknowledge (138, 4101, 4))));
}

TEST_F (ObjectSendsTest, TheInstrumentPlaysOnItsOwn)
{
    // The VST2 deliverable passes the instrument's playing on through its THRU switch (the
    // bend as well).
    state->getSettings().setThruInToHost (true);
    instrument->sendNoteOn (2, 60, 90);
    instrument->sendController (2, 1, 10);
    instrument->sendProgramChange (1, 0);
    instrument->sendPitchBend (3, 8192);
    instrument->sendNoteOff (2, 60);
    ASSERT_TRUE (instrument->waitUntilAnswersDelivered());
    const auto o = observe();
    // Channel 2 shows as status 0x91 and channel 1 as 0xC0. The bend of 8192 splits into 0 and 64
    // (8192 = 64 * 128), and it reaches the host only in the VST2 build.
    EXPECT_EQ (o.toHost, quenda::kIsVst2Build
                             ? (Messages { { 0x91, 60, 90 }, { 0xb1, 1, 10 }, { 0xc0, 0 }, { 0xe2, 0, 64 }, { 0x81, 60, 0 } })
                             : (Messages { { 0x91, 60, 90 }, { 0xb1, 1, 10 }, { 0xc0, 0 }, { 0x81, 60, 0 } }));
    // Each word packs type, zero-based channel and two data bytes: 0x90013C5A is note on, channel
    // 1, note 60, velocity 90. The bend shows 8192 as 0x2000, and the program change has no word.
    EXPECT_EQ (o.status, (std::vector<juce::uint32> { 0x90013C5A, 0xB001010A, 0xE0022000, 0x80013C00 }));
}
