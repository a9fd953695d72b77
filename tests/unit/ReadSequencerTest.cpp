/*
 * Checks ReadSequencer, which reads a range of numbered objects of one kind from the instrument
 * into the local stores. The first group tests its pure decisions without a run: kind names,
 * default and clamped ranges, progress-bar width, status text, refusal names and request frames.
 * The fixture tests drive a full run against a simulated instrument through fake page services and
 * the message loop. They then inspect the requests the instrument heard, the stored records,
 * status lines, captions and the finished count. A run sends an info request per number, then data
 * requests in chunks of at most 2048 bytes; received multis are followed by their multi-info
 * requests.
 */
#include "model/InstrumentMessage.h"
#include "model/ObjectClasses.h"
#include "support/BankBuilder.h"
#include "support/ByteHelpers.h"
#include "support/FakePageServices.h"
#include "support/ReadRunFixture.h"

namespace
{
using Fault = SimInstrument::Fault;

// Frames a prepared message as instrument sysex with argument 0 and returns its bytes as ints, so
// expected frames compare element by element.
std::vector<int> wire (const juce::MemoryBlock& prepared)
{
    return toInts (frameInstrumentSysex (prepared, 0));
}

// A name padded with blanks and cut to its first 20 bytes, the name-block size that stored records
// carry.
juce::MemoryBlock nameBlockOf (const juce::String& name)
{
    return { name.paddedRight (' ', 20).toRawUTF8(), 20 };
}
} // namespace

//==============================================================================
TEST (ReadSequencerDecisions, KindNamesAndDefaultRanges)
{
    // Each kind with its caption name and default range; 160 has no name here, yet still the range
    // 1..8191.
    struct Row { int kind; const char* name; int first, last; };
    const Row rows[] = {
        { 103, "Intonation Table", 1, 127 }, { 112, "Songs", 1, 8191 },        { 133, "Keymaps", 4096, 8191 },
        { 138, "Programs", 4096, 8191 },     { 149, "Algs", 1, 2560 },         { 155, "Multi", 4096, 8191 },
        { 156, "FX Chains", 4096, 8191 },    { 158, "Samples", 1, 8191 },      { 163, "Shift Patterns", 1, 8191 },
        { 164, "Velocity Patterns", 1, 8191 }, { 151, "FX Presets", 1, 8191 }, { 160, "", 1, 8191 },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (ReadSequencer::objectKindName (row.kind), juce::String (row.name)) << row.kind;
        EXPECT_EQ (ReadSequencer::defaultRange (row.kind), (ReadSequencer::Range { row.first, row.last })) << row.kind;
    }
}

TEST (ReadSequencerDecisions, StartClampsTheRangeByKind)
{
    struct Row { int kind; const char* from; const char* to; int first, last; };
    const Row rows[] = {
        { 138, "0", "9000", 1, 8191 },       { 138, "8191", "8191", 8191, 8191 }, { 138, "9000", "9000", 8190, 8191 },
        { 138, "abc", "", 1, 1 },
        { 156, "8192", "8192", 8192, 8192 }, { 156, "8191", "9000", 8191, 8192 }, { 156, "9000", "9000", 8191, 8192 },
        { 155, "10", "3", 10, 10 },          { 155, " 4100x", "-7", 4100, 4100 }, { 112, "99999999999999", "5", 16382, 16382 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (ReadSequencer::clampRange (row.kind, ReadSequencer::parseNumber (row.from), ReadSequencer::parseNumber (row.to)),
                   (ReadSequencer::Range { row.first, row.last }))
            << row.kind << " " << row.from << " " << row.to;
}

// The bar is 384 wide when full. For example, 6143 in 4096..8191 is 2047 steps into the range, a
// little under half, so 384 scales to just below 192 and truncates to 191. The range's first
// number gives 0, a number below the range gives 1, and any number past the last gives the full
// 384.
TEST (ReadSequencerDecisions, ProgressFillAndStatusLine)
{
    struct Row { int current, first, last, width; };
    const Row rows[] = {
        { 0, 4096, 8191, 1 },  { 4096, 4096, 8191, 0 }, { 6143, 4096, 8191, 191 }, { 8191, 4096, 8191, 384 },
        { 8192, 4096, 8191, 384 }, // the number after the last one
        { 10, 10, 10, 1 },     { 11, 10, 10, 384 },     // a range of one number divides by nothing
    };
    for (const auto& row : rows)
        EXPECT_EQ (ReadSequencer::fillWidth (row.current, row.first, row.last), row.width) << row.current << " " << row.first;

    // With no name yet, the line reads "Checking..." with two blanks; once a name arrives it reads
    // "Receiving" followed by the 20-character name.
    EXPECT_EQ (ReadSequencer::statusText (4097, {}), "Checking...  ID#: 4097");
    EXPECT_EQ (ReadSequencer::statusText (4097, "Grand 1             "), "Receiving ID#: 4097 Grand 1             ");
    // Codes 4 and 10 have names, but 5 gives an empty string.
    EXPECT_EQ (ReadSequencer::nackName (4), "Nack_object_not_found");
    EXPECT_EQ (ReadSequencer::nackName (10), "Nack_mismatched_type_id");
    EXPECT_EQ (ReadSequencer::nackName (5), "");
}

TEST (ReadSequencerDecisions, RequestBytes)
{
    // An info request frames to 13 bytes, a data request, which also carries offset and count, to
    // 19; the chunk test below picks data requests out by that size.
    EXPECT_EQ (wire (ReadSequencer::makeInformationRequest (138, 4097)),
               (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x20, 0x00, 0x0a, 0x01, 0x01, 0x20, 0xf7 }));
    EXPECT_EQ (wire (ReadSequencer::makeDataRequest (138, 4097, 2048, 904)),
               (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x00, 0x00, 0x0a, 0x01, 0x01, 0x20,
                                   0x00, 0x10, 0x00, 0x08, 0x07, 0x00, 0xf7 }));
    EXPECT_EQ (wire (makeMultiInfoRequest (4097)),
               (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 0x20, 0x01, 0x20, 0x33, 0x00, 0x00, 0xf7 }));
}

//==============================================================================
using ReadSequencerTest = ReadRunFixture;

TEST_F (ReadSequencerTest, ProgramsAreReadInOrderAndStoredWithTheirNameBlocks)
{
    // With 2048-byte chunks, 2049 needs a second request of 1 byte and 5000 needs 2048 + 2048 +
    // 904. Both 1 and 329 are shorter than one chunk, and 1 is also shorter than a 20-byte name.
    const int sizes[] = { 700, 2048, 2049, 5000, 1, 329 };
    std::vector<juce::MemoryBlock> objects;
    for (int i = 0; i < 6; ++i)
    {
        objects.push_back (makeObject ("Read " + juce::String (i), sizes[i], i));
        instrument->setObject (138, 4090 + i, objects.back());
    }

    startRun (138, 4090, 4095);
    ASSERT_TRUE (runUntilFinishedOrStalled());

    EXPECT_EQ (requestsHeard(), juce::StringArray ({
        "info 138 4090", "data 138 4090 0 700",
        "info 138 4091", "data 138 4091 0 2048",
        "info 138 4092", "data 138 4092 0 2048", "data 138 4092 2048 1",
        "info 138 4093", "data 138 4093 0 2048", "data 138 4093 2048 2048", "data 138 4093 4096 904",
        "info 138 4094", "data 138 4094 0 1",
        "info 138 4095", "data 138 4095 0 329" }));
    for (int i = 0; i < 6; ++i)
    {
        const auto name = sizes[i] >= 20 ? "Read " + juce::String (i) : juce::String();
        auto expectedName = name;
        // The expected name for an object under 20 bytes is built from that object's own bytes,
        // its full length, rather than from the name given to makeObject.
        if (sizes[i] < 20)   // the instrument pads a short object's name with blanks
            expectedName = juce::String (juce::CharPointer_UTF8 (static_cast<const char*> (objects[(size_t) i].getData())), (size_t) sizes[i]);
        // Each stored record must equal the object together with its name block, byte for byte.
        EXPECT_EQ (toInts (storeOf (138).getRecord (4090 + i)), toInts (storedForm (objects[(size_t) i], expectedName))) << 4090 + i;
    }
    EXPECT_EQ (instrument->badDataBytesSeen(), 0);
    // The run closes exactly once, and leaves the transfer inactive and the receive state idle.
    EXPECT_EQ (finished, 1);
    EXPECT_EQ (services->transfer().transfer.runActive, 0);
    EXPECT_EQ (services->transfer().getReceiveState(), FIFO_Class::idleState);
    // The status line shows the received name padded to 20 characters.
    EXPECT_TRUE (statuses.contains ("Receiving ID#: 4093 Read 3              "));
}

TEST_F (ReadSequencerTest, ChunkRequestsCarryTheOffsetAndCountDigits)
{
    instrument->setObject (138, 4097, makeObject ("Five Thousand", 5000));
    startRun (138, 4097, 4097);
    ASSERT_TRUE (runUntilFinishedOrStalled());

    std::vector<std::vector<int>> dataRequests;
    for (const auto& m : instrument->received())
        if (m.getSize() == 19)
            dataRequests.push_back (toInts (m));
    // 5000 bytes take three data requests; the third carries offset 4096 and count 904.
    ASSERT_EQ (dataRequests.size(), 3u);
    EXPECT_EQ (dataRequests[2], (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x00, 0x00, 0x0a, 0x01, 0x01, 0x20,
                                                    0x00, 0x20, 0x00, 0x08, 0x07, 0x00, 0xf7 }));
    // The stored record is the 5000 object bytes plus the 20-byte name block.
    EXPECT_EQ (storeOf (138).getRecord (4097).getSize(), 5020u);
}

TEST_F (ReadSequencerTest, ANegativeAcknowledgeRemovesTheNumberAndTheRunGoesOn)
{
    auto& programs = storeOf (138);
    // Number 20 starts out present in the local store, so its removal shows the refusal was acted
    // on.
    ASSERT_TRUE (programs.isRecordPresent (20));
    instrument->setObject (138, 19, makeObject ("Before", 400));
    instrument->setObject (138, 21, makeObject ("After", 400));

    startRun (138, 19, 21);   // the instrument has no 20
    ASSERT_TRUE (runUntilFinishedOrStalled());

    EXPECT_FALSE (programs.isRecordPresent (20));
    EXPECT_EQ (programs.getRecordName (21).trimEnd(), "After");
    EXPECT_TRUE (statuses.contains ("Checking...  ID#: 20"));
    // A refused number gets only its info request, and the run moves straight on to 21.
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 138 19", "data 138 19 0 400", "info 138 20", "info 138 21", "data 138 21 0 400" }));
}

TEST_F (ReadSequencerTest, ANegativeAcknowledgeEndsASingleRead)
{
    ASSERT_TRUE (storeOf (138).isRecordPresent (30));
    // A single read is started as a dump request, with routing of replies to the transfer on; only
    // one info request is sent, and the refusal both removes 30 and ends the read.
    services->setRepliesToTransfer (true);
    sequencer->startTransfer (138, ProgBarMode::receive, true);
    services->requestObjectDump (2, 30);
    ASSERT_TRUE (runUntilFinishedOrStalled());
    EXPECT_FALSE (storeOf (138).isRecordPresent (30));
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 138 30" }));
}

TEST_F (ReadSequencerTest, ASingleReadEndsWithTheIdleStateOnceStored)
{
    const auto object = makeObject ("Single", 2100);
    instrument->setObject (155, 4200, object);
    services->setRepliesToTransfer (true);
    sequencer->startTransfer (155, ProgBarMode::receive, true);
    services->requestObjectDump (11, 4200);
    // Storing can finish before the instrument's answer delivery and the queued messages do, so
    // both are drained before the final state is checked.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return storeOf (155).isRecordPresent (4200); }));
    // Whatever the store set going has run.
    ASSERT_TRUE (instrument->waitUntilAnswersDelivered());
    deliverPendingMessages();

    EXPECT_EQ (toInts (storeOf (155).getRecord (4200)), toInts (storedForm (object, "Single")));
    EXPECT_EQ (services->transfer().getReceiveState(), FIFO_Class::idleState);
    EXPECT_EQ (services->transfer().transfer.runActive, 0);
    EXPECT_EQ (finished, 0);   // a single read is not closed by CANCEL when it succeeds
}

TEST_F (ReadSequencerTest, MultisReceivedAreFollowedByTheirMultiInfo)
{
    instrument->setObject (155, 4096, makeObject ("Multi A", 600));
    instrument->setObject (155, 4098, makeObject ("Multi B", 600));
    // The '@' in the first info comes back as a blank in its text.
    instrument->setMultiInfo (4096, bytesOf ({ 'S', 'p', 'l', 'i', 't', '@', 'b', 'a', 's', 's' }));
    instrument->setMultiInfo (4098, bytesOf ({ 'L', 'a', 'y', 'e', 'r' }));
    // A fresh data folder has no multi-info bank: one with empty slots up to 4100.
    state->getRN7().multiInfo.store.indexBank (160, BankBuilder (160, 4101).build(), 4100);

    // Only 4096 and 4098 exist on the instrument, so only they are received, and only they get a
    // multi-info request, both after all objects.
    startRun (155, 4096, 4100);
    ASSERT_TRUE (runUntilFinishedOrStalled());

    const auto heard = requestsHeard();
    ASSERT_GE (heard.size(), 2);
    EXPECT_EQ (heard[heard.size() - 2], "multi 4096");
    EXPECT_EQ (heard[heard.size() - 1], "multi 4098");
    EXPECT_EQ (state->getRN7().multiInfo.getInfoText (4096), "Split bass");
    EXPECT_EQ (state->getRN7().multiInfo.getInfoText (4098), "Layer");
    EXPECT_EQ (storeOf (155).getRecordName (4098).trimEnd(), "Multi B");
    EXPECT_EQ (finished, 1);
}

TEST (ReadSequencerFaceTest, AnAlgorithmIsStoredWithoutItsNameBlockAProgramWithIt)
{
    // A view that ignores everything except the end of a run, which it counts.
    struct QuietView : ReadSequencer::View
    {
        void fillWidthChanged (int) override {}
        void statusChanged (const juce::String&) override {}
        void captionChanged (const juce::String&) override {}
        void rangeChanged (int, int) override {}
        void runFinished() override { ++finished; }
        int finished = 0;
    } view;
    FakePageServices services;
    juce::MemoryBlock object (40);
    for (int i = 0; i < 40; ++i)
        object[i] = (char) ('A' + i % 26);

    for (const int kind : { 149, 138 })
    {
        ReadSequencer sequencer (services, view);
        sequencer.startTransfer (kind, ProgBarMode::receive, false);
        // Each kind gets a fresh sequencer for number 7 alone, and the replies are handed straight
        // to handleReply with no instrument.
        sequencer.startReceive (7, 7);
        sequencer.handleReply (copyBytesFrom (1, SimInstrument::objectInformationReply (kind, 7, object)));
        sequencer.handleReply (copyBytesFrom (1, SimInstrument::objectDataReply (kind, 7, object, 0, 40)));

        // An algorithm (149) is stored as its 40 bytes alone; a program (138) also gets a name
        // block of the object's first 20 bytes.
        const auto expected = "storeObject " + juce::String (kind) + " 7 " + juce::String::toHexString (object.getData(), 40)
                              + (kind == 149 ? juce::String() : " " + juce::String::toHexString (object.getData(), 20));
        int stored = 0;
        for (const auto& line : services.takeCalls())
            if (line.startsWith ("storeObject"))
                stored += line.trim() == expected ? 1 : 100;
        EXPECT_EQ (stored, 1) << kind;
    }
    // Both single-number runs end on their own, so the view sees two finishes.
    EXPECT_EQ (view.finished, 2);
}

TEST_F (ReadSequencerTest, NamesTurnControlAndHighBytesIntoBlanks)
{
    instrument->setObject (138, 4100, makeObject ("x", 300));
    instrument->setObjectName (138, 4100, bytesOf ({ 'G', 'r', 'a', 'n', 'd', ' ', '1', 0, 0, 0x0d, 'x', 0xc3, 'y', 0, 0, 0, 0, 0, 0, 0 }));
    instrument->setObject (138, 4101, makeObject ("x", 300));
    instrument->setObjectName (138, 4101, bytesOf ({ 'G', 'r', 'a', 'n', 'd', ' ', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    startRun (138, 4100, 4101);
    ASSERT_TRUE (runUntilFinishedOrStalled());

    const auto record = storeOf (138).getRecord (4100);
    // Control bytes (0, 0x0d) and the high byte 0xc3 each become one blank, so the 20 bytes keep
    // their places: "Grand 1", three blanks, x, blank, y and seven blanks.
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (record.getData()), 20), "Grand 1   x y       ");
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (storeOf (138).getRecord (4101).getData()), 20), "Grand 1             ");
}

TEST_F (ReadSequencerTest, AnEmptyObjectIsPassedOver)
{
    const auto before = storeOf (138).getRecord (4102);
    instrument->setObject (138, 4102, {});
    instrument->setObject (138, 4103, makeObject ("Next", 50));
    startRun (138, 4102, 4103);
    ASSERT_TRUE (runUntilFinishedOrStalled());
    EXPECT_EQ (toInts (storeOf (138).getRecord (4102)), toInts (before));
    EXPECT_EQ (storeOf (138).getRecordName (4103).trimEnd(), "Next");
    // An object of size 0 gets no data request, its stored record stays as before, and the run
    // continues to the next number.
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 138 4102", "info 138 4103", "data 138 4103 0 50" }));
}

TEST_F (ReadSequencerTest, ShortRepliesAreIgnoredAndAChunkWithoutBytesPassesTheNumberOver)
{
    services->setRepliesToTransfer (true);
    sequencer->startTransfer (138, ProgBarMode::receive, false);
    // The instrument is left out: the replies come straight from the test.
    instrument->setFault (4110, Fault::silent);
    instrument->setFault (4111, Fault::silent);
    const auto before = storeOf (138).getRecord (4110);
    sequencer->startReceive (4110, 4111);
    auto& record = services->transfer().transfer;
    const auto reply = [this] (std::initializer_list<int> bytes) { sequencer->handleReply (copyBytesFrom (1, bytesOf (bytes))); };

    // Too short to hold the size: ignored.
    reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 5, 0, 0x0a, 0x01, 0x0e, 0x20, 0x10, 0xf7 });
    EXPECT_EQ (record.expectedSize, 0);
    // Ends inside its name: the name it has, padded.
    reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 5, 0, 0x0a, 0x01, 0x0e, 0x20, 0x10, 0x00, 0x00, 0x00, 'A', 'b' });
    // A partial information reply still sets the expected size, and keeps what name bytes it
    // holds, padded to 20.
    EXPECT_EQ (record.expectedSize, 16);
    EXPECT_EQ (sequencer->getReceivedName(), "Ab                  ");
    // A data reply too short for its length field, then one for another number: ignored.
    reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 1, 0, 0x0a, 0x01, 0x0e, 0x20, 0, 0, 0, 16, 0 });
    reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 1, 0, 0x0a, 0x01, 0x0f, 0x20, 0, 0, 0, 16, 0, 0, 0x11, 0x22, 0, 0, 0xf7 });
    // Neither the short data reply nor the one for another number moves the run off 4110.
    EXPECT_EQ (record.currentNumber, 4110);
    // A chunk that unpacks to nothing: the number is passed over.
    reply ({ 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 1, 0, 0x0a, 0x01, 0x0e, 0x20, 0, 0, 0, 16, 0, 0, 0, 0, 0xf7 });
    EXPECT_EQ (record.currentNumber, 4111);
    EXPECT_EQ (toInts (storeOf (138).getRecord (4110)), toInts (before));
    // Each number gets exactly one info request, and 4110 one data request for its 16 bytes; no
    // second data request follows the empty chunk.
    EXPECT_EQ (requestsHeard().joinIntoString (","), "info 138 4110,data 138 4110 0 16,info 138 4111");
}

TEST_F (ReadSequencerTest, FaultsOfTheInstrumentNeverStoreOutsideTheRangeAndTheRunEnds)
{
    const Fault faults[] = { Fault::none, Fault::silent, Fault::silentData, Fault::otherNumber, Fault::truncated,
                             Fault::garbled, Fault::negativeAcknowledge };
    // Seven faults times five sizes give 35 cases, each applied only to 4121; sizes 0, 2048, 2049
    // and 5000 hit the empty, exact-chunk, one-over and multi-chunk paths.
    const int sizes[] = { 0, 1, 2048, 2049, 5000 };
    for (const auto fault : faults)
    {
        for (const int size : sizes)
        {
            SCOPED_TRACE (juce::String ((int) fault) + " size " + juce::String (size));
            instrument->clearReceived();
            // A fresh sequencer and cleared counters per case keep one case's leftovers out of the
            // next.
            sequencer = std::make_unique<ReadSequencer> (*services, *this);
            finished = 0;
            for (int n = 4119; n <= 4124; ++n)
                instrument->setObject (138, n, makeObject ("Sweep " + juce::String (n), n == 4121 ? size : 300, n));
            instrument->setFault (4121, fault);
            instrument->setReplyDelay (fault == Fault::none ? 1 : 0);

            auto& programs = storeOf (138);
            // 4119 and 4124 sit just outside the 4120..4123 run, so they must stay byte-for-byte
            // unchanged whatever the fault.
            const auto below = programs.getRecord (4119), above = programs.getRecord (4124);
            startRun (138, 4120, 4123);
            const bool ended = runUntilFinishedOrStalled();
            if (! ended)
            {
                // No time-out: the user cancels, and the closing dialog ends the run.
                sequencer.reset();
                services->transfer().reset();
                services->setRepliesToTransfer (false);
            }
            // A cut or garbled reply may leave nothing the run can take, so it waits as for a lost one.
            const bool mayStall = fault != Fault::none && fault != Fault::negativeAcknowledge;
            EXPECT_TRUE (ended || mayStall);
            EXPECT_EQ (toInts (programs.getRecord (4119)), toInts (below));
            EXPECT_EQ (toInts (programs.getRecord (4124)), toInts (above));
            EXPECT_EQ (instrument->badDataBytesSeen(), 0);
            if (! mayStall)
            {
                // Only runs that cannot stall are sure to reach 4123.
                EXPECT_EQ (programs.getRecordName (4123).trimEnd(), "Sweep 4123");
            }
            if (fault == Fault::none && size > 0)
            {
                // A clean read stores the object plus its 20-byte name block.
                EXPECT_EQ (programs.getRecordLength (4121), 20 + size);
            }
            instrument->setFault (4121, Fault::none);
        }
    }
    instrument->setReplyDelay (0);
}

TEST_F (ReadSequencerTest, RunOverEveryKindGoesThroughTheKindsInOrder)
{
    services->setRepliesToTransfer (true);
    // kAllKinds walks ten kinds in a fixed order, changing the caption for each, and asks for
    // number 5 of each; ten requests mean one per kind, since the instrument holds none of them.
    sequencer->startTransfer (ReadSequencer::kAllKinds, ProgBarMode::receive, false);
    EXPECT_TRUE (sequencer->isAllKinds());
    EXPECT_EQ (captions[0], "Receive Programs");
    sequencer->startReceive (5, 5);
    ASSERT_TRUE (runUntilFinishedOrStalled());
    EXPECT_EQ (captions, juce::StringArray ({ "Receive Programs", "Receive Algs", "Receive FX Chains", "Receive Multi",
                                              "Receive Keymaps", "Receive Samples", "Receive Intonation Table",
                                              "Receive Shift Patterns", "Receive Velocity Patterns", "Receive Songs" }));
    EXPECT_EQ (requestsHeard().size(), 10);
    EXPECT_EQ (finished, 1);
}

TEST_F (ReadSequencerTest, AReplyOutsideATransferDoesNotOutliveAReset)
{
    // Routing off: the object model files the 5A reply in the transfer state all the same.
    fromInstrument (SimInstrument::negativeAcknowledge (138, 5, 4));
    EXPECT_TRUE (services->transfer().hasReply());
    services->transfer().reset();
    EXPECT_FALSE (services->transfer().hasReply());
    fromInstrument (SimInstrument::negativeAcknowledge (138, 6, 4));
    // A reset does not block later filing: the next reply is held again.
    EXPECT_EQ (services->transfer().takeReplies().size(), 1u);
}

TEST_F (ReadSequencerTest, TheUserBankFileWrittenAtShutDownHoldsTheReceivedRecords)
{
    for (int n = 4500; n <= 4502; ++n)
        instrument->setObject (138, n, makeObject ("Kept " + juce::String (n), 1000 + n, n));
    startRun (138, 4500, 4502);
    ASSERT_TRUE (runUntilFinishedOrStalled());

    std::vector<juce::MemoryBlock> records;
    for (int n = 4500; n <= 4502; ++n)
        records.push_back (storeOf (138).getRecord (n));
    services->setRepliesToTransfer (false);
    // Shutdown writes the user bank file, and the new state below reads it back as a fresh start
    // would.
    state->shutdown();

    MidiCntrState reloaded;
    for (int n = 4500; n <= 4502; ++n)
        EXPECT_EQ (reloaded.getRN7().programBank->store.getRecord (n), records[(size_t) (n - 4500)]) << n;
    EXPECT_EQ (reloaded.getRN7().programBank->store.getRecordName (4501).trimEnd(), "Kept 4501");
}
TEST_F (ReadSequencerTest, ARecordWithoutAnEndInTheBankIsNotStored)
{
    // The FX-chain bank's last number, 8192, has no following tag to end its record.
    auto& chains = storeOf (156);
    // The whole bank's bytes are compared, so nothing anywhere may change, although the object is
    // still requested and received.
    const auto before = chains.getBankBytes();
    instrument->setObject (156, 8192, makeObject ("Last Chain", 300));
    startRun (156, 8192, 8192);
    ASSERT_TRUE (runUntilFinishedOrStalled());
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 156 8192", "data 156 8192 0 300" }));
    EXPECT_EQ (chains.getBankBytes(), before);
}

TEST_F (ReadSequencerTest, ARefusalRemovesTheStoredObjectOnlyWhenTheInstrumentHasNone)
{
    struct Row { int code; bool removed; };
    // Only code 4, object not found, removes the local copy; every other code, including 5, which
    // has no name, keeps it and counts as a refusal.
    const Row rows[] = { { 2, false }, { 3, false }, { 4, true }, { 6, false }, { 7, false },
                         { 8, false }, { 9, false }, { 10, false }, { 5, false } };
    auto& programs = storeOf (138);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (ReadSequencer::nackName (row.code) + " " + juce::String (row.code));
        sequencer = std::make_unique<ReadSequencer> (*services, *this);
        finished = 0;
        instrument->clearReceived();
        const auto kept = makeObject ("Kept Before", 300, row.code);
        // The record is stored locally before each row so that there is something for a refusal to
        // remove or keep.
        services->storeObject (138, 4131, kept, nameBlockOf ("Kept Before"));
        const auto before = programs.getRecord (4131);
        ASSERT_TRUE (programs.isRecordPresent (4131));
        for (int n = 4130; n <= 4132; ++n)
            instrument->setObject (138, n, makeObject ("Sweep " + juce::String (n), 300, n));
        instrument->setFault (4131, Fault::negativeAcknowledge);
        instrument->setRefusalCode (row.code);

        startRun (138, 4130, 4132);
        ASSERT_TRUE (runUntilFinishedOrStalled());

        if (row.removed)
            EXPECT_FALSE (programs.isRecordPresent (4131));
        else
            EXPECT_EQ (toInts (programs.getRecord (4131)), toInts (before));
        EXPECT_EQ (sequencer->getRefusedCount(), row.removed ? 0 : 1);
        // The run goes on with the next number either way.
        EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 138 4130", "data 138 4130 0 300", "info 138 4131",
                                                         "info 138 4132", "data 138 4132 0 300" }));
        EXPECT_EQ (programs.getRecordName (4132).trimEnd(), "Sweep 4132");
        EXPECT_TRUE (statuses.contains ("Checking...  ID#: 4131"));
        instrument->setFault (4131, Fault::none);
    }
}

TEST_F (ReadSequencerTest, ARefusalOfAnotherNumberOrAfterTheRangeChangesNothing)
{
    auto& multis = storeOf (155);
    services->storeObject (155, 4097, makeObject ("Old 4097", 300), nameBlockOf ("Old 4097"));
    services->storeObject (155, 4098, makeObject ("Old 4098", 300), nameBlockOf ("Old 4098"));
    const auto before97 = multis.getRecord (4097), before98 = multis.getRecord (4098);
    ASSERT_TRUE (multis.isRecordPresent (4098));
    // As in the multi test, a multi-info bank with empty slots up to 4100 is set up so 4097's info
    // can be filed.
    state->getRN7().multiInfo.store.indexBank (160, BankBuilder (160, 4101).build(), 4100);

    // The instrument stays silent about 4097: the test answers for it.
    const auto object = makeObject ("New 4097", 300);
    instrument->setFault (4097, Fault::silent);
    startRun (155, 4097, 4097);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return requestsHeard().contains ("info 155 4097"); }));

    // Refusals of another number and of another kind while 4097 is asked for.
    fromInstrument (SimInstrument::negativeAcknowledge (155, 4098, 4));
    fromInstrument (SimInstrument::negativeAcknowledge (138, 4097, 4));
    runMessageLoop (50);
    // Refusals for another number or another kind neither advance the run nor touch the store.
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 155 4097" }));
    EXPECT_EQ (toInts (multis.getRecord (4097)), toInts (before97));
    EXPECT_EQ (toInts (multis.getRecord (4098)), toInts (before98));

    fromInstrument (SimInstrument::objectInformationReply (155, 4097, object));
    ASSERT_TRUE (runMessageLoopUntil ([this] { return requestsHeard().contains ("data 155 4097 0 300"); }));
    fromInstrument (SimInstrument::objectDataReply (155, 4097, object, 0, 300));
    ASSERT_TRUE (runMessageLoopUntil ([this] { return requestsHeard().contains ("multi 4097"); }));
    EXPECT_EQ (multis.getRecordName (4097).trimEnd(), "New 4097");

    // While the multi info is asked for, a refusal of the number after the range's last.
    fromInstrument (SimInstrument::negativeAcknowledge (155, 4098, 4));
    runMessageLoop (50);
    EXPECT_EQ (toInts (multis.getRecord (4098)), toInts (before98));
    EXPECT_EQ (finished, 0);
    EXPECT_EQ (requestsHeard().size(), 3);

    fromInstrument (SimInstrument::multiInfoReply (4097, bytesOf ({ 'P', 'a', 'd' })));
    // Only the multi-info reply ends the run and files the text.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return finished == 1; }));
    EXPECT_EQ (state->getRN7().multiInfo.getInfoText (4097), "Pad");
    instrument->setFault (4097, Fault::none);
}
