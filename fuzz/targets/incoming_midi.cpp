// Whatever arrives on the instrument's MIDI input: channel messages, real-time bytes and
// system-exclusive messages whole or in pieces, routed as replies to the objects or, while a
// transfer panel collects them, into the reply queue.
#include "core/EventHub.h"
#include "core/MidiCntrState.h"
#include "fuzz/FuzzSupport.h"

namespace
{
// Channel messages come whole from a MIDI input; anything else may be a piece of a longer
// message, so its length is the fuzzer's.
int messageLength (const std::uint8_t* bytes, int available, int wanted)
{
    const auto status = bytes[0];
    if (status >= 0x80 && status < 0xf0)
        return juce::jmin (available, juce::MidiMessage::getMessageLengthFromFirstByte (status));
    if (status >= 0xf8)
        return 1;
    return juce::jlimit (1, available, wanted);
}
} // namespace

QUENDA_FUZZ_SETUP()
{
    (void) fuzz::midiState();
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& state = fuzz::midiState();
    if (size == 0)
        return 0;
    state.setRepliesToTransfer ((juce::uint8) (data[0] & 1));

    // Each message: two bytes of length (used where the status does not fix it; the top bit
    // marks a piece of a long message), then its bytes.
    const std::uint8_t* p = data + 1;
    size_t left = size - 1;
    while (left > 2)
    {
        const int wanted = (p[0] << 8) | p[1];
        p += 2;
        left -= 2;
        const int length = messageLength (p, (int) juce::jmin (left, (size_t) 1 << 20), wanted & 0x7fff);
        // The top bit of the length hands the bytes over as an unfinished long message, the
        // way an input reports one before its end has arrived.
        if ((wanted & 0x8000) != 0)
            state.handlePartialSysexMessage (nullptr, p, length, 0.0);
        else
            state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (p, length));
        p += length;
        left -= (size_t) length;
    }

    // The queues the editor would drain stay bounded whatever arrived.
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> parameters;
    state.takeEvents (words, parameters);
    FUZZ_CHECK (words.size() <= EventHub::kEventQueueCapacity);
    FUZZ_CHECK (parameters.size() <= EventHub::kEventQueueCapacity);
    state.setRepliesToTransfer (0);
    (void) state.getRN7().fifo->takeReplies();
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    const auto stream = [] (std::initializer_list<std::pair<int, std::vector<std::uint8_t>>> messages, int routing)
    {
        juce::MemoryOutputStream out;
        out.writeByte ((char) routing);
        for (const auto& [length, bytes] : messages)
        {
            out.writeByte ((char) (length >> 8));
            out.writeByte ((char) length);
            out.write (bytes.data(), bytes.size());
        }
        return out.getMemoryBlock();
    };
    const std::vector<std::uint8_t> identity { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x07, 0x46, 0x07, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xf7 };
    const std::vector<std::uint8_t> dumpHead { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x01, 0x0a, 0x00, 0x03, 0x00, 0x01, 0x02 };
    const std::vector<std::uint8_t> dumpTail { 0x10, 0x20, 0x30, 0xf7 };
    return {
        { "channel", stream ({ { 3, { 0x90, 60, 100 } }, { 3, { 0xb0, 1, 64 } }, { 2, { 0xc3, 12 } },
                               { 3, { 0xe0, 0, 64 } }, { 3, { 0x80, 60, 0 } }, { 1, { 0xf8 } } }, 0) },
        { "identity", stream ({ { (int) identity.size(), identity } }, 0) },
        { "dump-in-pieces", stream ({ { (int) dumpHead.size(), dumpHead }, { 1, { 0xf8 } }, { (int) dumpTail.size(), dumpTail } }, 0) },
        { "dump-collected", stream ({ { (int) dumpHead.size(), dumpHead }, { (int) dumpTail.size(), dumpTail } }, 1) },
    };
}
