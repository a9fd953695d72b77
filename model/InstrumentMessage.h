#pragma once
#include <juce_core/juce_core.h>

// The instrument's system-exclusive frame: F0 07 46 07 <device id> <command> <bytes> F7,
// the builders of requests and data messages, the 7-bit codec for 8-bit object data and
// the byte-block helpers that builders and reply handlers share. Everything here is a pure
// function and may run on any thread.

namespace instrument
{
constexpr juce::uint8 kManufacturer[3] = { 0x07, 0x46, 0x07 };
constexpr int kRequestBodySize = 12;   // placeholders, command, hi, lo, A, B, C, 00, F7
constexpr int kDataHeaderSize = 11;    // F0, 07, two placeholders, command, hi, lo, A, B, 00, C
constexpr int kAddressedByNumber = 32; // argument A of a message that names an object by number
constexpr int kMultiInfoSelector = 51;

// The longest incoming system-exclusive message worth collecting: a 2048-byte data chunk packs
// into 2341 bytes plus its header, so anything far beyond that is garbage or a stuck stream.
constexpr int kMaxIncomingSysexBytes = 65536;
} // namespace instrument

// Request form body: 00 00 00 00 (placeholders), command, number / 128, number % 128, A, B, C, 00, F7.
juce::MemoryBlock makeInstrumentRequest (int number, int command, int a, int b, int c);
juce::MemoryBlock makeMultiInfoRequest (int multiNumber);
juce::MemoryBlock makePartProgramRequest (int part);

// Data form: F0, 07, two placeholders, command, number / 128, number % 128, A, B, 00, C, then the
// packed payload ending in F7.
juce::MemoryBlock makeInstrumentDataMessage (int number, int command, int a, int b, int c,
                                             const juce::MemoryBlock& payload);

// F0, then the prepared body with its first four bytes replaced by 07 46 07 <device id>.
// A body too short to hold the placeholders and an F7 gives an empty block.
juce::MemoryBlock frameInstrumentSysex (const juce::MemoryBlock& prepared, int deviceId);
// F0 07 46 07 <device id> <body> F7 for a bare command body.
juce::MemoryBlock frameInstrumentBody (const juce::MemoryBlock& body, int deviceId);

// 8-bit bytes as one bit stream cut into 7-bit bytes, least significant bit first, F7 appended.
size_t packedSysexSize (size_t numBytes) noexcept;   // without the F7
size_t packSysexData (const juce::uint8* in, size_t numBytes, juce::uint8* out) noexcept; // writes no F7
juce::MemoryBlock packSysexData (const juce::MemoryBlock& data);

// 7-bit bytes back to 8-bit bytes; a trailing F7 is dropped, a lone tail byte gives nothing.
size_t unpackedSysexSize (size_t numBytes) noexcept;
size_t unpackSysexData (const juce::uint8* in, size_t numBytes, juce::uint8* out) noexcept; // reads no F7
juce::MemoryBlock unpackSysexData (const juce::MemoryBlock& bytes);

// Byte-block helpers: each copies, none keeps a reference to its source. Positions outside
// the source are clamped (they read nothing) so a short block never causes an overread.
juce::MemoryBlock copyByteRange (const juce::MemoryBlock& block, size_t from, size_t to);
juce::MemoryBlock copyByteRangeAndRelease (juce::MemoryBlock block, size_t from, size_t to);
juce::MemoryBlock copyBytesFrom (size_t from, const juce::MemoryBlock& block);
void copyByteRangeFrom (const juce::MemoryBlock& source, juce::MemoryBlock& target, size_t index, size_t length);
juce::MemoryBlock copyBytesAt (const juce::MemoryBlock& block, size_t offset, size_t length);
juce::MemoryBlock copyPrintablePrefix (const juce::MemoryBlock& source, size_t length);
juce::MemoryBlock objectDumpName (const juce::MemoryBlock& unpackedDump);

// The store that a received object dump lands in (the multi-information bank).
class ObjectDumpStore
{
public:
    virtual ~ObjectDumpStore() = default;
    // True when the number lies inside the store's index and the bank holds a start tag for it.
    virtual bool holdsRecordSlot (int number) const = 0;
    // Replaces the record's bytes, moving the offsets of every higher number along.
    virtual void replaceRecordBytes (int number, const juce::MemoryBlock& bytes) = 0;
};

// Stores a received dump (reply without its F0): the record of the dump's number becomes the
// name text found in the unpacked payload. Replies too short to carry a number and a closing
// byte, and numbers the store has no slot for, change nothing.
void receiveObjectDump (const juce::MemoryBlock& reply, ObjectDumpStore& store);
