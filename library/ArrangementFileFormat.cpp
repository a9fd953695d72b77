#include "library/ArrangementFileFormat.h"
#include "library/ArrangementBytes.h"
#include <cstring>

namespace ArrangementFileFormat
{
namespace
{
using arrangementbytes::ByteImage;
using arrangementbytes::putBigEndian32;
using arrangementbytes::putRecord;
using arrangementbytes::putText;

constexpr int kTemplatePrograms[16] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
constexpr const char* kBlankName = "------------------------";
constexpr std::uint32_t kPluginVersion = 0x00010000;
constexpr int kHostParameters = 2314;

// The header both kinds of file share: chunk magic, size of the rest, format magic and
// version, the plug-in's identifier and version, the program or parameter count.
constexpr void putHeader (std::uint8_t* file, std::uint32_t fileSize, const char* formatMagic, std::uint32_t count)
{
    putText (file, "CcnK");
    putBigEndian32 (file + 4, fileSize - 8);
    putText (file + 8, formatMagic);
    putBigEndian32 (file + 12, 1);
    putText (file + 16, "T752");
    putBigEndian32 (file + 20, kPluginVersion);
    putBigEndian32 (file + 24, count);
}

constexpr ByteImage<ArrangementBankFile::kSize> makeBankImage()
{
    ByteImage<ArrangementBankFile::kSize> image {};
    auto* file = image.bytes;
    putHeader (file, ArrangementBankFile::kSize, "FBCh", kNumRecords);
    // 28-155 reserved, zero.
    putBigEndian32 (file + 156, BankChunk::kSize);
    putText (file + ArrangementBankFile::kChunkOffset, ArrangementBankFile::chunkMarker);
    putText (file + ArrangementBankFile::kChunkOffset + BankChunk::kHeaderSize - hoststate::kVersionLength, chunkVersion);
    const char* names[] = { "Starters", "Potatoes", "Meat", "Synths", "Slow Pads" };
    for (int slot = 0; slot < kNumRecords; ++slot)
        putRecord (file + ArrangementBankFile::kChunkOffset + BankChunk::kHeaderSize + slot * kRecordSize,
                   slot < 5 ? names[slot] : kBlankName, kTemplatePrograms);
    return image;
}

constexpr ByteImage<ArrangementPresetFile::kSize> makePresetImage()
{
    ByteImage<ArrangementPresetFile::kSize> image {};
    auto* file = image.bytes;
    putHeader (file, ArrangementPresetFile::kSize, "FPCh", kHostParameters);
    // The program-name field: 24 dashes, then four zero bytes.
    putText (file + ArrangementPresetFile::kNameOffset, kBlankName);
    putBigEndian32 (file + 56, ProgramChunk::kSize);
    putText (file + ArrangementPresetFile::kChunkOffset, ArrangementPresetFile::chunkMarker);
    putText (file + ArrangementPresetFile::kChunkOffset + ProgramChunk::kHeaderSize - hoststate::kVersionLength, chunkVersion);
    putRecord (file + ArrangementPresetFile::kChunkOffset + ProgramChunk::kHeaderSize, kBlankName, kTemplatePrograms);
    return image;
}

// The templates every written file starts from: read-only data of the plug-in.
constexpr auto BankFileTemplate = makeBankImage();
constexpr auto PresetFileTemplate = makePresetImage();

const std::uint8_t* bytesOf (const juce::MemoryBlock& block) { return static_cast<const std::uint8_t*> (block.getData()); }

// Where the readers take the chunk to start: the layout's own place first, then the earliest
// place within the scan, where the data carries one of this plug-in's chunk headers, the
// processor's text or the written files' text followed by the version text. A chunk that
// only passes the loose marker test (same length, same first and last letter) belongs to
// another product and is not taken: its bytes would replace the bank with garbage.
int locateChunk (const juce::MemoryBlock& data, int scanLength, int layoutPosition, const char* processorText,
                 const char* fileText)
{
    const auto length = std::strlen (processorText);
    const auto versionLength = std::strlen (chunkVersion);
    const auto* bytes = bytesOf (data);
    auto oursAt = [&] (size_t j)
    {
        return j + length + versionLength <= data.getSize()
            && (std::memcmp (bytes + j, processorText, length) == 0 || std::memcmp (bytes + j, fileText, length) == 0)
            && std::memcmp (bytes + j + length, chunkVersion, versionLength) == 0;
    };
    if (layoutPosition < scanLength && oursAt ((size_t) layoutPosition))
        return layoutPosition;
    for (size_t j = 0; j < (size_t) juce::jmax (0, scanLength) && j + length <= data.getSize(); ++j)
        if (oursAt (j))
            return (int) j;
    return -1;
}

// count bytes from start, or an empty block when they do not all lie in the data.
juce::MemoryBlock spanOf (const juce::MemoryBlock& data, int start, size_t count)
{
    if (start < 0 || (size_t) start > data.getSize() || data.getSize() - (size_t) start < count)
        return {};
    return juce::MemoryBlock (bytesOf (data) + start, count);
}
} // namespace

int findMarker (const juce::String& marker, const juce::MemoryBlock& data, int scanLength)
{
    const auto length = (size_t) marker.length();
    if (length < 2)
        return -1;
    const auto first = (std::uint8_t) (marker[0] & 0xff);
    const auto last = (std::uint8_t) (marker[(int) length - 1] & 0xff);
    const auto* bytes = bytesOf (data);
    for (size_t j = 0; j < (size_t) juce::jmax (0, scanLength) && j + length <= data.getSize(); ++j)
        if (bytes[j] == first && bytes[j + length - 1] == last)
            return (int) j;
    return -1;
}

juce::MemoryBlock makeBankTemplate()   { return juce::MemoryBlock (BankFileTemplate.bytes, BankFileTemplate.size); }
juce::MemoryBlock makePresetTemplate() { return juce::MemoryBlock (PresetFileTemplate.bytes, PresetFileTemplate.size); }

juce::MemoryBlock buildBankFile (const juce::MemoryBlock& bankChunk)
{
    if (bankChunk.getSize() < (size_t) BankChunk::kSize)
        return {};
    auto file = makeBankTemplate();
    file.copyFrom (bytesOf (bankChunk) + BankChunk::kHeaderSize, ArrangementBankFile::kChunkOffset + BankChunk::kHeaderSize,
                   BankChunk::kRecordBytes);
    return file;
}

juce::MemoryBlock buildPresetFile (const juce::MemoryBlock& record)
{
    auto file = makePresetTemplate();
    // At the layout's fixed places: the name field first, the record inside the chunk.
    juce::MemoryBlock whole (kRecordSize, true);
    whole.copyFrom (record.getData(), 0, juce::jmin (record.getSize(), (size_t) kRecordSize));
    file.copyFrom (whole.getData(), ArrangementPresetFile::kNameOffset, ArrangementPresetFile::kNameBytes);
    file.copyFrom (whole.getData(), ArrangementPresetFile::kChunkOffset + ProgramChunk::kHeaderSize, kRecordSize);
    return file;
}

juce::MemoryBlock extractBankChunk (const juce::MemoryBlock& file)
{
    const int marker = locateChunk (file, ArrangementBankFile::kScanLength, ArrangementBankFile::kChunkOffset, BankChunk::marker,
                                    ArrangementBankFile::chunkMarker);
    // A chunk cut short would leave the bank half old, half new: it is not taken.
    return marker < 0 ? juce::MemoryBlock() : spanOf (file, marker, (size_t) BankChunk::kSize);
}

juce::MemoryBlock extractPresetRecord (const juce::MemoryBlock& file)
{
    if (file.getSize() < (size_t) ArrangementPresetFile::kMinimumSize)
        return {};
    const int marker = locateChunk (file, ArrangementPresetFile::kScanLength, ArrangementPresetFile::kChunkOffset,
                                    ProgramChunk::marker, ArrangementPresetFile::chunkMarker);
    return marker < 0 ? juce::MemoryBlock() : spanOf (file, marker + ProgramChunk::kHeaderSize, (size_t) kRecordSize);
}

juce::String fileNameFor (const juce::String& name)
{
    constexpr int maxLength = 100;
    juce::String legal;
    for (auto p = name.getCharPointer(); ! p.isEmpty() && legal.length() < maxLength; ++p)
    {
        const auto c = *p;
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
        if (! control && juce::String ("<>:\"/\\|?*").indexOfChar (c) < 0)
            legal += juce::String::charToString (c);
    }
    // Blanks and dots at the ends make hidden files or names some systems refuse.
    legal = legal.trimCharactersAtStart (" .").trimCharactersAtEnd (" .");
    return legal.isEmpty() ? juce::String ("Untitled") : legal;
}
} // namespace ArrangementFileFormat
