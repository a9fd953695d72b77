/*
 * Builds the instrument's system-exclusive messages and reads its object dump replies. Requests
 * are made as bodies with four placeholder bytes at the front, and frameInstrumentSysex later
 * replaces them with the manufacturer bytes and device id. Data messages carry an 11-byte header,
 * then the payload packed from 8-bit into 7-bit bytes, then F7. The unpack functions reverse that
 * packing. receiveObjectDump uses the byte helpers, which clamp every range to the source, to find
 * a dump's number and name and write them into an ObjectDumpStore.
 */
#include "model/InstrumentMessage.h"
#include "model/TextBytes.h"

namespace
{
// Keeps only the low seven bits, since sysex data bytes must stay below 0x80. A value out of range
// wraps instead of corrupting the frame, so number 300 is sent as 2 and 44.
juce::uint8 bits7 (int value) noexcept { return (juce::uint8) (value & 0x7f); }

const juce::uint8* bytesOf (const juce::MemoryBlock& block) noexcept
{
    return static_cast<const juce::uint8*> (block.getData());
}
} // namespace

//==============================================================================
juce::MemoryBlock makeInstrumentRequest (int number, int command, int a, int b, int c)
{
    // Bytes 0 to 3 are the zero placeholders that frameInstrumentSysex overwrites, so this 12-byte
    // body becomes a 13-byte message once framed.
    const juce::uint8 body[instrument::kRequestBodySize] = {
        0, 0, 0, 0, bits7 (command), bits7 (number / 128), bits7 (number % 128),
        bits7 (a), bits7 (b), bits7 (c), 0, 0xf7
    };
    return { body, sizeof (body) };
}

juce::MemoryBlock makeMultiInfoRequest (int multiNumber)
{
    // Multi numbers of 1 or more are addressed by number through argument A; any other number
    // sends A as 0.
    return makeInstrumentRequest (multiNumber, 0x0b, multiNumber >= 1 ? instrument::kAddressedByNumber : 0,
                                  instrument::kMultiInfoSelector, 0);
}

juce::MemoryBlock makePartProgramRequest (int part)
{
    return makeInstrumentRequest (0, 0x02, part, 4, 0);
}

juce::MemoryBlock makeInstrumentDataMessage (int number, int command, int a, int b, int c,
                                             const juce::MemoryBlock& payload)
{
    const juce::uint8 header[instrument::kDataHeaderSize] = {
        0xf0, 0x07, 0, 0, bits7 (command), bits7 (number / 128), bits7 (number % 128),
        bits7 (a), bits7 (b), 0, bits7 (c)
    };
    // The message is the header, the packed payload and one F7. For example, a 7-byte payload
    // packs to 8 bytes, giving 20 bytes in all.
    const size_t packed = packedSysexSize (payload.getSize());
    juce::MemoryBlock message (sizeof (header) + packed + 1);
    auto* out = static_cast<juce::uint8*> (message.getData());
    std::memcpy (out, header, sizeof (header));
    packSysexData (bytesOf (payload), payload.getSize(), out + sizeof (header));
    out[sizeof (header) + packed] = 0xf7;
    return message;
}

juce::MemoryBlock frameInstrumentSysex (const juce::MemoryBlock& prepared, int deviceId)
{
    const auto n = prepared.getSize();
    // Five bytes is the least that holds the four placeholders and at least one more byte, such as
    // the closing F7.
    if (n < 5)
        return {};

    juce::MemoryBlock message (n + 1);
    auto* out = static_cast<juce::uint8*> (message.getData());
    out[0] = 0xf0;
    std::memcpy (out + 1, prepared.getData(), n);
    // The body is copied first and its placeholders are overwritten afterwards. Swapping these two
    // copies would leave the zero placeholders in the message.
    std::memcpy (out + 1, instrument::kManufacturer, 3);
    out[4] = bits7 (deviceId);
    return message;
}

juce::MemoryBlock frameInstrumentBody (const juce::MemoryBlock& body, int deviceId)
{
    // Six framing bytes: F0, three manufacturer bytes, the device id and F7. An empty body gives
    // exactly those six bytes.
    juce::MemoryBlock message (body.getSize() + 6);
    auto* out = static_cast<juce::uint8*> (message.getData());
    out[0] = 0xf0;
    std::memcpy (out + 1, instrument::kManufacturer, 3);
    out[4] = bits7 (deviceId);
    if (body.getSize() > 0)
        std::memcpy (out + 5, body.getData(), body.getSize());
    out[message.getSize() - 1] = 0xf7;
    return message;
}

//==============================================================================
size_t packedSysexSize (size_t n) noexcept
{
    // Each whole group of 7 bytes becomes 8, and a tail of r bytes becomes r + 1. For example, 10
    // bytes give 8 + 4 = 12.
    return (n / 7) * 8 + (n % 7 == 0 ? 0 : n % 7 + 1);
}

size_t packSysexData (const juce::uint8* in, size_t n, juce::uint8* out) noexcept
{
    size_t o = 0, g = 0;
    // Output byte k of a group takes the low 7 - k bits of input byte k, shifted up by k, and puts
    // the top k bits of input byte k - 1 below them. The 56 bits of a group therefore fill 8
    // seven-bit bytes in order.
    for (; g + 7 <= n; g += 7, o += 8)
    {
        const juce::uint8* x = in + g;
        juce::uint8* y = out + o;
        y[0] = (juce::uint8) (x[0] & 0x7f);
        y[1] = (juce::uint8) (((x[1] << 1) & 0x7f) | (x[0] >> 7));
        y[2] = (juce::uint8) (((x[2] << 2) & 0x7f) | (x[1] >> 6));
        y[3] = (juce::uint8) (((x[3] << 3) & 0x7f) | (x[2] >> 5));
        y[4] = (juce::uint8) (((x[4] << 4) & 0x7f) | (x[3] >> 4));
        y[5] = (juce::uint8) (((x[5] << 5) & 0x7f) | (x[4] >> 3));
        y[6] = (juce::uint8) (((x[6] << 6) & 0x7f) | (x[5] >> 2));
        y[7] = (juce::uint8) (x[6] >> 1);
    }
    // The tail group of 1..6 bytes, the missing bytes counting as 0.
    for (; g < n; g += 7)
    {
        // The tail follows the same pattern with k running 1 to r. At k = r there is no next input
        // byte, so the last output byte holds only the top r bits of byte r - 1, and no byte past
        // n is read.
        const size_t r = n - g;
        const juce::uint8* group = in + g;
        out[o++] = (juce::uint8) (group[0] & 0x7f);
        for (size_t k = 1; k <= r; ++k)
        {
            const unsigned current = k < r ? group[k] : 0u;
            out[o++] = (juce::uint8) (((current << k) & 0x7fu) | ((unsigned) group[k - 1] >> (8 - k)));
        }
    }
    return o;
}

juce::MemoryBlock packSysexData (const juce::MemoryBlock& data)
{
    const size_t packed = packedSysexSize (data.getSize());
    // One extra byte holds the closing F7, which the raw packer does not write.
    juce::MemoryBlock out (packed + 1);
    auto* bytes = static_cast<juce::uint8*> (out.getData());
    packSysexData (bytesOf (data), data.getSize(), bytes);
    bytes[packed] = 0xf7;
    return out;
}

size_t unpackedSysexSize (size_t m) noexcept
{
    // The inverse of packedSysexSize: a tail of t bytes gives t - 1, so a lone tail byte gives
    // nothing, and 12 bytes give 7 + 3 = 10.
    return (m / 8) * 7 + (m % 8 == 0 ? 0 : m % 8 - 1);
}

size_t unpackSysexData (const juce::uint8* in, size_t m, juce::uint8* out) noexcept
{
    size_t o = 0;
    for (size_t g = 0; g < m; g += 8)
    {
        const size_t r = juce::jmin ((size_t) 8, m - g);
        const juce::uint8* group = in + g;
        // r bytes of a group give r - 1 output bytes. Output byte k shifts byte k down by k and
        // takes its high bits from byte k + 1, shifted up by 7 - k.
        for (size_t k = 0; k + 1 < r; ++k)
            out[o++] = (juce::uint8) ((((unsigned) group[k] >> k) | ((unsigned) group[k + 1] << (7 - k))) & 0xffu);
    }
    return o;
}

juce::MemoryBlock unpackSysexData (const juce::MemoryBlock& bytes)
{
    size_t m = bytes.getSize();
    // The closing F7 is dropped before sizing so that it is not decoded as data.
    if (m > 0 && bytesOf (bytes)[m - 1] == 0xf7)
        --m;
    const size_t n = unpackedSysexSize (m);
    // When there is nothing to decode, an empty block is returned instead of a zero-length
    // allocation.
    if (n == 0)
        return {};
    juce::MemoryBlock out (n);
    unpackSysexData (bytesOf (bytes), m, static_cast<juce::uint8*> (out.getData()));
    return out;
}

//==============================================================================
juce::MemoryBlock copyByteRange (const juce::MemoryBlock& block, size_t from, size_t to)
{
    // The end is clamped to the block first, so a start at or past the end, or past the clamped
    // end, gives an empty block.
    to = juce::jmin (to, block.getSize());
    if (from >= to)
        return {};
    return { bytesOf (block) + from, to - from };
}

juce::MemoryBlock copyByteRangeAndRelease (juce::MemoryBlock block, size_t from, size_t to)
{
    auto result = copyByteRange (block, from, to);
    // block is this function's own parameter, so reset frees its storage as soon as the copy is
    // made.
    block.reset();
    return result;
}

juce::MemoryBlock copyBytesFrom (size_t from, const juce::MemoryBlock& block)
{
    return copyByteRange (block, from, block.getSize());
}

void copyByteRangeFrom (const juce::MemoryBlock& source, juce::MemoryBlock& target, size_t index, size_t length)
{
    // setSize zero-fills any space it adds, and at most length bytes are copied. In copyBytesAt
    // the target starts empty, so every byte not copied is zero.
    target.setSize (length, true);
    if (index < source.getSize())
        target.copyFrom (bytesOf (source) + index, 0, juce::jmin (length, source.getSize() - index));
}

juce::MemoryBlock copyBytesAt (const juce::MemoryBlock& block, size_t offset, size_t length)
{
    // An empty source gives an empty block, not a zero-filled one of the requested length.
    if (block.getSize() == 0)
        return {};
    // Callers keep the range inside the source; bytes beyond it read as 0 instead of overreading.
    juce::MemoryBlock result;
    copyByteRangeFrom (block, result, offset, length);
    return result;
}

juce::MemoryBlock copyPrintablePrefix (const juce::MemoryBlock& source, size_t length)
{
    const size_t limit = juce::jmin (length, source.getSize());
    size_t n = 0;
    // The copy ends before the first byte that isPrintableByte rejects, so a name ends at its
    // first terminator or control byte.
    while (n < limit && isPrintableByte (bytesOf (source)[n]))
        ++n;
    return copyByteRange (source, 0, n);
}

juce::MemoryBlock objectDumpName (const juce::MemoryBlock& dump)
{
    // Positions past the end read as 0, so a dump shorter than 10 bytes counts as having no name.
    const auto byteAt = [&dump] (size_t i) { return i < dump.getSize() ? bytesOf (dump)[i] : (juce::uint8) 0; };
    // Bytes 8 and 9 both being zero means the dump carries no name; otherwise the name text starts
    // at byte 10.
    if (byteAt (8) == 0 && byteAt (9) == 0)
        return {};
    const auto tail = copyBytesFrom (10, dump);
    return copyPrintablePrefix (tail, tail.getSize());
}

void receiveObjectDump (const juce::MemoryBlock& reply, ObjectDumpStore& store)
{
    // Twelve bytes is the least that covers the number at bytes 5 and 6 and reaches the payload
    // that starts at byte 11.
    if (reply.getSize() < 12)
        return;

    // Read as high * 128 + low, the same split that the request builders use when they send a
    // number.
    const int number = bytesOf (reply)[5] * 128 + bytesOf (reply)[6];
    if (! store.holdsRecordSlot (number))
        return;

    // The payload runs from byte 11 to the end. unpackSysexData drops its trailing F7 before the
    // name is taken from the decoded bytes.
    const auto name = objectDumpName (unpackSysexData (copyBytesFrom (11, reply)));
    store.replaceRecordBytes (number, name);
}
