/*
 * Tests the seven-bit sysex packing helpers, the builders of instrument request and data messages,
 * the byte-copy helpers, and how a received object dump reply reaches a dump store. Packing is
 * checked against fixed vectors and against a size formula over many random lengths. Unpacking is
 * fed garbled input in exactly sized buffers. The dump tests build each reply with packSysexData,
 * so they rely on the packer as well.
 */
#include "model/InstrumentMessage.h"
#include "support/ByteHelpers.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
juce::MemoryBlock randomBlock (juce::Random& random, size_t size)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) random.nextInt (256);
    return block;
}
} // namespace

TEST (SysexCodec, PacksAndUnpacksTheKnownVectors)
{
    struct Case { std::vector<int> in, out; };
    // Seven 0xff bytes become eight payload bytes plus the 0xf7 terminator, and empty input gives
    // the terminator alone.
    const Case packs[] = {
        { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }, { 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0xf7 } },
        { { 0x80 }, { 0x00, 0x01, 0xf7 } },
        { {}, { 0xf7 } },
        { { 0x01, 0x02 }, { 0x01, 0x04, 0x00, 0xf7 } },
    };
    for (const auto& c : packs)
    {
        juce::MemoryBlock in;
        for (int b : c.in)
            in.append (&b, 1);
        EXPECT_EQ (toInts (packSysexData (in)), c.out);
    }

    // Only whole eight-bit bytes come out, with or without a trailing 0xf7: a lone 0x55 holds
    // seven bits, so it unpacks to nothing.
    const Case unpacks[] = {
        { { 0x00, 0x01, 0xf7 }, { 0x80 } },
        { { 0x00, 0x01 }, { 0x80 } },
        { { 0x55 }, {} },
        { { 0x55, 0xf7 }, {} },
        { { 0xf7 }, {} },
        { {}, {} },
    };
    for (const auto& c : unpacks)
    {
        juce::MemoryBlock in;
        for (int b : c.in)
            in.append (&b, 1);
        EXPECT_EQ (toInts (unpackSysexData (in)), c.out);
    }

    // Nine zero bytes with no terminator give 7 * 9 / 8 = 7 bytes, so a last byte other than 0xf7
    // counts as data.
    EXPECT_EQ (unpackSysexData (juce::MemoryBlock (9, true)).getSize(), 7u);
}

TEST (SysexCodec, PackThenUnpackReturnsEveryLength)
{
    juce::Random random (73);
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 64; ++n)
        sizes.push_back (n);
    for (size_t n : { 2048u, 4095u, 65536u })
        sizes.push_back (n);

    for (size_t n : sizes)
    {
        const auto data = randomBlock (random, n);
        const auto packed = packSysexData (data);
        // Payload bytes are ceil(8n / 7), plus the terminator: n = 2 gives (16 + 6) / 7 + 1 = 4,
        // as in the { 0x01, 0x02 } vector.
        ASSERT_EQ (packed.getSize(), (8 * n + 6) / 7 + 1) << n;
        const auto* bytes = static_cast<const juce::uint8*> (packed.getData());
        // Every byte but the terminator must have bit 7 clear, so that none reads as a MIDI status
        // byte.
        for (size_t i = 0; i + 1 < packed.getSize(); ++i)
            ASSERT_LT (bytes[i], 0x80) << n;
        EXPECT_EQ (bytes[packed.getSize() - 1], 0xf7);
        EXPECT_EQ (toInts (unpackSysexData (packed)), toInts (data)) << n; // JUCE compares empty blocks through a null pointer
    }
}

TEST (SysexCodec, UnpackingAnyLengthStaysInsideItsInput)
{
    // Exactly sized heap copies, so that a read past the end is caught by the address sanitizer.
    juce::Random random (11);
    for (size_t m = 0; m <= 40; ++m)
    {
        const auto garbled = randomBlock (random, m); // bytes with bit 7 set included
        std::vector<juce::uint8> in (static_cast<const juce::uint8*> (garbled.getData()),
                                     static_cast<const juce::uint8*> (garbled.getData()) + m);
        // The pointer form counts every input byte, a 0xf7 included, giving 7 * m / 8 bytes.
        std::vector<juce::uint8> out (unpackedSysexSize (m));
        EXPECT_EQ (unpackSysexData (in.data(), m, out.data()), out.size());
        EXPECT_EQ (out.size(), 7 * m / 8);
        // The block form drops one trailing 0xf7 first: m = 3 ending in 0xf7 yields 7 * 2 / 8 = 1
        // byte, not 2.
        EXPECT_EQ (unpackSysexData (garbled).getSize(), unpackedSysexSize (m > 0 && in.back() == 0xf7 ? m - 1 : m));
    }
}

TEST (InstrumentMessage, BuildsRequestAndDataBodies)
{
    // 300 is sent as 300 / 128 = 2 and 300 % 128 = 44 (0x2c) after four zero placeholders, and the
    // other arguments follow as given.
    EXPECT_EQ (toInts (makeInstrumentRequest (300, 0x0b, 32, 51, 0)),
               (std::vector<int> { 0, 0, 0, 0, 0x0b, 0x02, 0x2c, 0x20, 0x33, 0x00, 0x00, 0xf7 }));
    EXPECT_EQ (toInts (makeMultiInfoRequest (0)), toInts (makeInstrumentRequest (0, 0x0b, 0, 51, 0)));
    EXPECT_EQ (toInts (makeMultiInfoRequest (1)), toInts (makeInstrumentRequest (1, 0x0b, 32, 51, 0)));
    EXPECT_EQ (toInts (makePartProgramRequest (7)), toInts (makeInstrumentRequest (0, 0x02, 7, 4, 0)));
    // The same split turns 129 into 0x01, 0x01, and with no payload only 0xf7 follows.
    EXPECT_EQ (toInts (makeInstrumentDataMessage (129, 0x02, 1, 4, 3, {})),
               (std::vector<int> { 0xf0, 0x07, 0, 0, 0x02, 0x01, 0x01, 0x01, 0x04, 0x00, 0x03, 0xf7 }));

    // Too short for the placeholders and an F7: nothing to send.
    EXPECT_EQ (frameInstrumentSysex (bytesOf ({ 0, 0, 0, 0xf7 }), 0).getSize(), 0u);
}

TEST (InstrumentMessage, ByteHelpersCopyAndClamp)
{
    const auto block = bytesOf ({ 10, 11, 12, 13, 14 });
    // Ranges are half-open with the end clamped to the block; copyBytesFrom takes its offset
    // first, and copyBytesAt takes a start and a count.
    EXPECT_EQ (toInts (copyByteRange (block, 1, 3)), (std::vector<int> { 11, 12 }));
    EXPECT_EQ (copyByteRange (block, 2, 2).getSize(), 0u);
    EXPECT_EQ (toInts (copyByteRange (block, 3, 99)), (std::vector<int> { 13, 14 }));
    EXPECT_EQ (copyByteRange (block, 4, 1).getSize(), 0u);
    EXPECT_EQ (toInts (copyByteRangeAndRelease (block, 0, 2)), (std::vector<int> { 10, 11 }));
    EXPECT_EQ (toInts (copyBytesFrom (3, block)), (std::vector<int> { 13, 14 }));
    EXPECT_EQ (copyBytesFrom (9, block).getSize(), 0u);
    EXPECT_EQ (toInts (copyBytesAt (block, 1, 2)), (std::vector<int> { 11, 12 }));
    EXPECT_EQ (copyBytesAt ({}, 0, 4).getSize(), 0u);

    juce::MemoryBlock target (1, true);
    // The target is grown to four bytes: 13 and 14 from offset 3, then zeros.
    copyByteRangeFrom (block, target, 3, 4);
    EXPECT_EQ (toInts (target), (std::vector<int> { 13, 14, 0, 0 }));

    // Copying stops at the first byte below 0x20 or from 0x80 up, or at the limit, and spaces
    // stay.
    EXPECT_EQ (toInts (copyPrintablePrefix (bytesOf ({ 'A', 'b', ' ', 0x1f, 'c' }), 20)), (std::vector<int> { 'A', 'b', ' ' }));
    EXPECT_EQ (toInts (copyPrintablePrefix (bytesOf ({ 'A', 0x80, 'c' }), 20)), (std::vector<int> { 'A' }));
    EXPECT_EQ (toInts (copyPrintablePrefix (bytesOf ({ 'A', 'B', 'C' }), 2)), (std::vector<int> { 'A', 'B' }));
}

TEST (InstrumentMessage, ObjectDumpNameNeedsAMarkInByteEightOrNine)
{
    // The name starts at byte 10 and ends at its zero byte; a nine-byte block has no name even
    // with byte 8 set.
    juce::MemoryBlock dump (10, true);
    dump.append ("Pad 1\0xx", 8);
    EXPECT_EQ (objectDumpName (dump).getSize(), 0u);
    dump[9] = 1;
    EXPECT_EQ (objectDumpName (dump).toString(), "Pad 1");
    EXPECT_EQ (objectDumpName (bytesOf ({ 0, 0, 0, 0, 0, 0, 0, 0, 1 })).getSize(), 0u);
}

namespace
{
class FakeDumpStore : public ObjectDumpStore
{
public:
    // Only slots 300 and 5 exist, and records keeps the last bytes written for each number, as
    // text.
    bool holdsRecordSlot (int number) const override { return number == 300 || number == 5; }
    void replaceRecordBytes (int number, const juce::MemoryBlock& bytes) override { records[number] = bytes.toString(); }
    std::map<int, juce::String> records;
};

juce::MemoryBlock dumpReply (int number, const juce::MemoryBlock& unpacked)
{
    // The record number travels as number / 128 then number % 128, ahead of the packed dump.
    auto reply = bytesOf ({ 0x07, 0x46, 0x07, 0x00, 0x0b, number / 128, number % 128, 0x20, 0x33, 0x00, 0x01 });
    reply.append (packSysexData (unpacked).getData(), packSysexData (unpacked).getSize());
    return reply;
}
} // namespace

TEST (InstrumentMessage, ReceivedDumpStoresItsNameUnderItsNumber)
{
    // Byte 8 is the mark and the name starts at byte 10; the 0x01 after it ends the stored name.
    juce::MemoryBlock named (10, true);
    named[8] = 1;
    named.append ("Strings\x01", 8);

    FakeDumpStore store;
    receiveObjectDump (dumpReply (300, named), store);
    EXPECT_EQ (store.records[300], "Strings");

    receiveObjectDump (dumpReply (5, juce::MemoryBlock (12, true)), store); // no name: record emptied
    EXPECT_EQ (store.records.count (5), 1u);
    EXPECT_TRUE (store.records[5].isEmpty());

    receiveObjectDump (dumpReply (301, named), store);                      // no slot for it
    receiveObjectDump (bytesOf ({ 0x07, 0x46, 0x07, 0x00, 0x0b, 0x02 }), store); // truncated
    // The unheld number and the truncated reply wrote nothing.
    EXPECT_EQ (store.records.size(), 2u);
}
