// What the instrument's replies go through before any object reader sees them: the 7-bit
// codec, the frame builders and the byte-block helpers, and a reply stored as an object dump.
#include "model/InstrumentMessage.h"
#include "fuzz/FuzzSupport.h"
#include "model/ObjectClasses.h"
#include <memory>

namespace
{
const juce::uint8* bytesOf (const juce::MemoryBlock& b) { return static_cast<const juce::uint8*> (b.getData()); }

const juce::MemoryBlock& infoBank()
{
    static const auto bank = fuzz::taggedBank (160, { fuzz::textBlock ("Multi one info text@line two"), fuzz::textBlock ("second") });
    return bank;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    fuzz::ByteSource source (data, size);
    const int deviceId = source.byte();
    const auto from = (size_t) source.word(), length = (size_t) source.word();
    const auto bytes = source.rest();
    const auto n = bytes.getSize();

    // Unpacking writes exactly the size it announces, into a buffer of exactly that size.
    const auto unpackedSize = unpackedSysexSize (n);
    auto exact = std::make_unique<juce::uint8[]> (unpackedSize + 1);
    FUZZ_CHECK (unpackSysexData (bytesOf (bytes), n, exact.get()) == unpackedSize);
    const auto unpacked = unpackSysexData (bytes);
    FUZZ_CHECK (unpacked.getSize() <= unpackedSize);

    // Any bytes pack and unpack to themselves; packed bytes are 7-bit and end in F7.
    const auto packed = packSysexData (bytes);
    FUZZ_CHECK (packed.getSize() == packedSysexSize (n) + 1);
    for (size_t i = 0; i + 1 < packed.getSize(); ++i)
        FUZZ_CHECK (bytesOf (packed)[i] < 0x80);
    const auto back = unpackSysexData (packed);
    FUZZ_CHECK (fuzz::sameBytes (back, bytes));

    // Frames: F0 07 46 07 <id> ... F7, or nothing for a body too short to frame.
    const auto framed = frameInstrumentSysex (bytes, deviceId);
    if (framed.getSize() > 0)
        FUZZ_CHECK (framed.getSize() == n + 1 && bytesOf (framed)[0] == 0xf0 && bytesOf (framed)[4] == (deviceId & 0x7f));
    const auto body = frameInstrumentBody (bytes, deviceId);
    FUZZ_CHECK (body.getSize() == n + 6 && bytesOf (body)[n + 5] == 0xf7);
    const auto message = makeInstrumentDataMessage (from, deviceId, length, deviceId >> 1, deviceId >> 2, bytes);
    FUZZ_CHECK (message.getSize() == instrument::kDataHeaderSize + packedSysexSize (n) + 1);

    // Byte-block helpers at positions the reply gives.
    FUZZ_CHECK (copyByteRange (bytes, from, from + length).getSize() <= juce::jmin (n, length));
    (void) copyByteRangeAndRelease (bytes, from, length);
    FUZZ_CHECK (copyBytesFrom (from, bytes).getSize() == (from < n ? n - from : 0));
    juce::MemoryBlock target;
    copyByteRangeFrom (bytes, target, from, length);
    FUZZ_CHECK (target.getSize() == length);
    (void) copyBytesAt (bytes, from, length);
    FUZZ_CHECK (copyPrintablePrefix (bytes, length).getSize() <= juce::jmin (n, length));
    FUZZ_CHECK (objectDumpName (unpacked).getSize() <= unpacked.getSize());

    // The reply stored as a multi-information dump, into a store with a few slots.
    ObjMultiInfoClass info;
    info.store.indexBank (160, infoBank(), 3);
    receiveObjectDump (bytes, info);
    for (int k = 0; k <= 4; ++k)
        (void) info.getInfoText (k);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    auto seed = [] (int deviceId, int from, int length, const juce::MemoryBlock& bytes)
    {
        const juce::uint8 head[] = { (juce::uint8) deviceId, (juce::uint8) (from >> 8), (juce::uint8) from,
                                     (juce::uint8) (length >> 8), (juce::uint8) length };
        juce::MemoryBlock b (head, sizeof (head));
        b.append (bytes.getData(), bytes.getSize());
        return b;
    };
    // A multi-information dump of number 1, as the instrument sends it (without F0).
    auto dump = makeInstrumentDataMessage (1, 0x0b, 51, 0, 0, fuzz::textBlock ("0123456789Warm Evening@by the lake"));
    dump = copyBytesFrom (1, frameInstrumentSysex (dump, 0));
    return {
        { "dump", seed (0, 0, 12, dump) },
        { "packed", seed (16, 3, 40, packSysexData (fuzz::textBlock ("Concert Grand with long release"))) },
        { "request", seed (127, 0, 5, makeInstrumentRequest (300, 0x02, 32, 0, 0)) },
    };
}
