/*
 * Keeps the arrangement library as a vector of byte blocks, each a 300-byte name block followed by
 * a state blob, and converts it to and from a file of 10-digit base-128 numbers. build, getName,
 * setName and getChunk read and write that layout inside one block. addEntry, deleteSelected and
 * renameSelected change the list and mark it modified. parse rebuilds the list from file bytes,
 * and serialize writes it back for entries of non-zero length. The built-in library is made as a
 * constant in the same file format and loaded through parse, and every change to the list is
 * mirrored in the ArrangementListModel rows, whose selected item picks the entry that renaming and
 * deleting act on.
 */
#include "library/ArrangementLibrary.h"
#include "library/ArrangementBytes.h"
#include "library/ArrangementFileFormat.h"

namespace
{
using arrangementbytes::ByteImage;
using arrangementbytes::putRecord;
using arrangementbytes::putText;

using ArrangementFileFormat::ProgramChunk;

constexpr int kNumberSize = ArrangementLibraryFile::kNumberSize;
// Each entry has a 10-byte length in front of it, so the count plus five entries take 10 + 5 × (10
// + 629) = 3205 bytes, which is kBuiltInSize.
constexpr int kEntrySize = ArrangementEntry::kNameBlockSize + ProgramChunk::kSize;  // 629

// Writes the value as 10 digits of 7 bits each, least significant first, so every byte stays below
// 128. For 629 = 4 × 128 + 117 the bytes are 117 and 4, then eight zeros.
constexpr void putNumber (std::uint8_t* dest, std::uint64_t value)
{
    for (int k = 0; k < kNumberSize; ++k)
        dest[k] = (std::uint8_t) ((value >> (7 * k)) & 127);
}

// One built-in arrangement: the name shown in the list and the 16 program numbers written into its
// record.
struct BuiltInArrangement
{
    const char* name;
    int programs[16];
};

constexpr BuiltInArrangement builtInArrangements[] = {
    { "Starters", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
    { "Potatoes", { 148, 48, 1235, 1175, 130, 19, 108, 116, 145, 110, 253, 1513, 771, 1555, 33, 189 } },
    { "Meat", { 30, 739, 1951, 175, 397, 610, 515, 1077, 128, 706, 4, 277, 101, 777, 988, 115 } },
    { "Synths", { 3, 528, 756, 777, 835, 926, 1082, 1319, 1322, 1435, 1430, 1501, 1616, 1651, 1658, 606 } },
    { "Slow Pads", { 1, 10, 287, 1247, 1268, 1275, 1749, 412, 580, 623, 651, 1243, 1276, 1748, 1280, 606 } },
};

// The built-in library as a file: five entries, each a name block and a current-program
// chunk whose record carries the entry's channel programs (all records are named "Starters").
constexpr ByteImage<ArrangementLibraryFile::kBuiltInSize> makeBuiltInImage()
{
    // Value-initialised, so every byte not written below is zero, such as the unused tail of each
    // name block.
    ByteImage<ArrangementLibraryFile::kBuiltInSize> image {};
    auto* file = image.bytes;
    // The count of five comes first; each entry's length and bytes follow it.
    putNumber (file, 5);
    int pos = kNumberSize;
    for (const auto& arrangement : builtInArrangements)
    {
        putNumber (file + pos, kEntrySize);
        pos += kNumberSize;
        putText (file + pos, arrangement.name);
        pos += ArrangementEntry::kNameBlockSize;
        putText (file + pos, ProgramChunk::marker);
        // The version text ends where the chunk header ends, just before the record.
        putText (file + pos + ProgramChunk::kHeaderSize - hoststate::kVersionLength, hoststate::kVersion);
        putRecord (file + pos + ProgramChunk::kHeaderSize, "Starters", arrangement.programs);
        pos += ProgramChunk::kSize;
    }
    return image;
}

// Built once as a constant; builtInLibrary copies it into a new block on each call.
constexpr auto builtInImage = makeBuiltInImage();

const juce::uint8* bytesOf (const juce::MemoryBlock& block) { return static_cast<const juce::uint8*> (block.getData()); }
} // namespace

//==============================================================================
juce::MemoryBlock ArrangementEntry::build (const juce::String& name, const juce::MemoryBlock& stateBlob)
{
    // The zero-filled name block comes first, so a short name leaves zeros behind it; the state
    // blob is appended after the block.
    juce::MemoryBlock entry (kNameBlockSize, true);
    setName (entry, name);
    entry.append (stateBlob.getData(), stateBlob.getSize());
    return entry;
}

juce::String ArrangementEntry::getName (const juce::MemoryBlock& entry)
{
    if (entry.getSize() < (size_t) kNameBlockSize)
        return {};
    juce::String name;
    const auto* bytes = bytesOf (entry);
    // Only bytes 14 to 127 are kept, wherever they lie, so zero padding and control bytes vanish;
    // "AB" followed by 254 zeros reads as "AB".
    for (int i = 0; i < kMaxNameLength; ++i)
        if (bytes[i] >= 14 && bytes[i] <= 127)
            name += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return name.trimEnd();
}

void ArrangementEntry::setName (juce::MemoryBlock& entry, const juce::String& name)
{
    if (entry.getSize() < (size_t) kNameBlockSize)
        return;
    auto* bytes = static_cast<juce::uint8*> (entry.getData());
    auto p = name.getCharPointer();
    // Writes one byte per character and zeros once the name ends, so a shorter new name leaves
    // nothing of the old one. Characters past 256 are dropped, and bytes 256 to 299 are never
    // touched.
    for (int i = 0; i < kMaxNameLength; ++i)
        bytes[i] = p.isEmpty() ? 0 : (juce::uint8) (p.getAndAdvance() & 0xff);
}

juce::MemoryBlock ArrangementEntry::getChunk (const juce::MemoryBlock& entry)
{
    // An entry of exactly 300 bytes has no chunk and also gives an empty block.
    if (entry.getSize() <= (size_t) kNameBlockSize)
        return {};
    return juce::MemoryBlock (bytesOf (entry) + kNameBlockSize, entry.getSize() - (size_t) kNameBlockSize);
}

//==============================================================================
ArrangementLibrary::ArrangementLibrary (juce::File file) : libraryFile (std::move (file)) {}

const juce::MemoryBlock& ArrangementLibrary::getEntry (int index) const noexcept
{
    // A function-local static, so the reference returned for a bad index stays valid for as long
    // as the program runs.
    static const juce::MemoryBlock none;
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index] : none;
}

bool ArrangementLibrary::hasSelectedEntry() const noexcept
{
    // Both tests are needed: the selected item survives deletions and reloads, so it can name an
    // index past the end.
    return listRows.getRowCount() > 0 && juce::isPositiveAndBelow (getSelectedEntry(), getNumEntries());
}

void ArrangementLibrary::addEntry (const juce::String& name, const juce::MemoryBlock& stateBlob)
{
    entries.push_back (ArrangementEntry::build (name, stateBlob));
    // The new row shows the new entry's index; setRowCount then sets the row count to the entry
    // count, whatever the row map's size.
    listRows.appendRow (getNumEntries() - 1);
    listRows.setRowCount (getNumEntries());
    modified = true;
}

void ArrangementLibrary::deleteSelected()
{
    const int selected = getSelectedEntry();
    if (listRows.getRowCount() < 1 || ! juce::isPositiveAndBelow (selected, listRows.getRowCount())
        || selected >= getNumEntries())
        return;
    modified = true;
    entries.erase (entries.begin() + selected);
    // Erasing shifts every later entry down one index, so the rows are rebuilt in order. The
    // selected item keeps its number and now names the entry that followed, or lies past the end.
    rebuildRows();
}

void ArrangementLibrary::clearEntries()
{
    entries.clear();
}

bool ArrangementLibrary::renameSelected (const juce::String& name)
{
    if (name.isEmpty() || ! hasSelectedEntry())
        return false;
    ArrangementEntry::setName (entries[(size_t) getSelectedEntry()], name);
    modified = true;
    return true;
}

void ArrangementLibrary::rebuildRows()
{
    listRows.setRowsInOrder (getNumEntries());
}

//==============================================================================
juce::MemoryBlock ArrangementLibrary::encodeLength (juce::int64 value)
{
    juce::MemoryBlock number (kNumberSize, true);
    // A negative value is written as 0.
    putNumber (static_cast<std::uint8_t*> (number.getData()), (std::uint64_t) juce::jmax ((juce::int64) 0, value));
    return number;
}

juce::int64 ArrangementLibrary::decodeLength (const juce::MemoryBlock& data, size_t offset)
{
    // Testing the offset first keeps the subtraction from wrapping. A result of 0 here looks the
    // same to callers as a stored length of zero.
    if (offset > data.getSize() || data.getSize() - offset < (size_t) kNumberSize)
        return 0;
    const auto* digits = bytesOf (data) + offset;
    // The top digit counts 2^63 and more: no file holds that much.
    if (digits[kNumberSize - 1] != 0)
        return -1;
    juce::int64 value = 0;
    // Reads from the most significant of the nine lower digits down. Nine 7-bit digits stay below
    // 2^63, so the value cannot overflow.
    for (int k = kNumberSize - 2; k >= 0; --k)
    {
        if (digits[k] > 127)
            return -1;
        value = value * 128 + digits[k];
    }
    return value;
}

juce::MemoryBlock ArrangementLibrary::encodeEntry (const juce::MemoryBlock& entry)
{
    if (entry.isEmpty())
        return {};
    auto encoded = encodeLength ((juce::int64) entry.getSize());
    encoded.append (entry.getData(), entry.getSize());
    return encoded;
}

juce::MemoryBlock ArrangementLibrary::readEntryAt (const juce::MemoryBlock& data, size_t offset)
{
    const auto length = decodeLength (data, offset);
    if (length < 1)
        return {};
    // A length that runs past the end is padded with zeros, but never by more than the data
    // itself holds: a garbled length must not allocate gigabytes.
    const auto available = (juce::uint64) (data.getSize() - offset - kNumberSize);
    // Example: 100 bytes of data with a length field at offset 10 leave 80 bytes after the field.
    // A length of 150 copies those 80 bytes and pads 70 zeros; a length of 200 exceeds 80 + 100
    // and gives an empty entry.
    if ((juce::uint64) length > available + data.getSize())
        return {};
    juce::MemoryBlock entry ((size_t) length, true);
    entry.copyFrom (bytesOf (data) + offset + kNumberSize, 0, (size_t) juce::jmin ((juce::uint64) length, available));
    return entry;
}

juce::MemoryBlock ArrangementLibrary::serialize() const
{
    juce::MemoryBlock file;
    if (entries.empty())
        return file;
    file.append (encodeLength ((juce::int64) entries.size()).getData(), kNumberSize);
    for (const auto& entry : entries)
        if (! entry.isEmpty())
        {
            file.append (encodeLength ((juce::int64) entry.getSize()).getData(), kNumberSize);
            file.append (entry.getData(), entry.getSize());
        }
    return file;
}

bool ArrangementLibrary::holdsEntries (const juce::MemoryBlock& data)
{
    // A decoded count of 0 or -1 fails the second test.
    return data.getSize() >= 12 && decodeLength (data, 0) >= 1;
}

void ArrangementLibrary::parse (const juce::MemoryBlock& data)
{
    if (! holdsEntries (data))
        return;
    const auto count = decodeLength (data, 0);
    // A file cannot hold more entries than it holds length fields: a garbled count must not
    // make billions of empty entries.
    const auto numEntries = (size_t) juce::jmin (count, (juce::int64) (data.getSize() / kNumberSize));

    modified = true;
    entries.clear();
    // Rebuilding with no entries empties the row map and resets scrolling. The rows then get only
    // a count, and each shows item -1 until the caller rebuilds them.
    rebuildRows();
    entries.reserve (numEntries);
    juce::uint64 position = kNumberSize;
    for (size_t i = 0; i < numEntries; ++i)
    {
        // A length field past the end of the data, or one that does not decode, gives an empty
        // entry, and the position then moves past that field only.
        auto entry = position < data.getSize() ? readEntryAt (data, (size_t) position) : juce::MemoryBlock();
        position += entry.getSize() + kNumberSize;
        entries.push_back (std::move (entry));
    }
    listRows.setRowCount (getNumEntries());
}

void ArrangementLibrary::readLibraryData (const juce::MemoryBlock& data)
{
    parse (data);
    // parse marks the list modified when it replaces the entries; a freshly read file counts as
    // saved, so the flag is cleared afterwards.
    modified = false;
    rebuildRows();
}

juce::MemoryBlock ArrangementLibrary::builtInLibrary()
{
    // Returns a copy, so parsing and later edits never touch the constant image.
    return juce::MemoryBlock (builtInImage.bytes, builtInImage.size);
}

void ArrangementLibrary::loadBuiltInLibrary()
{
    // Goes through parse like any file, so the built-in entries become five blocks of 629 bytes
    // each.
    parse (builtInLibrary());
    modified = false;
    rebuildRows();
}
