/*
 * Reads and edits the virtual parameter table that follows a program. VptReader measures the
 * header and data blocks from the length bytes stored inside them. The free functions build the
 * transfer form and rewrite one entry's description in place. Reader offsets are relative to the
 * table position T. Each header entry holds its description length in its eighth byte and its
 * description from its ninth byte on.
 */
#include "model/VirtualParameterTable.h"

int VptReader::headerSize() const
{
    const int count = headerEntryCount();
    if (count == 0)
        return 4;
    // p tracks the last byte of the previous entry, starting at the count byte T+3, so each
    // entry's length byte is at p+8. With one entry of length 10, p = 3 + 18 = 21 and the size is
    // 22.
    int p = 3;
    for (int k = 0; k < count; ++k)
        p += 8 + byteAt (p + 8);
    return p + 1;
}

int VptReader::dataSize() const
{
    // For example, M = 4 gives 20 bytes, the smallest block that counts as present.
    return 4 * wordAt (headerSize() + 2) + 4;
}

int VptReader::dataWordCount() const
{
    // Reads the same word as dataSize, but as a signed 16-bit number, so 0xFFFF gives -1.
    return dataPresent() ? (int) (std::int16_t) (std::uint16_t) wordAt (headerSize() + 2) : 0;
}

int VptReader::entryOffset (int entry) const
{
    // An entry at or past the count gives the offset just past the last entry; a negative entry
    // gives 0.
    const int walked = juce::jlimit (0, headerEntryCount(), entry);
    int offset = 0;
    for (int k = 0; k < walked; ++k)
        offset += 8 + byteAt (offset + 11);
    return offset;
}

int VptReader::entryLength (int entry) const
{
    if (! headerPresent() || entry < 0 || entry >= headerEntryCount())
        return 0;
    return byteAt (entryOffset (entry) + 11);
}

juce::String VptReader::entryDescription (int entry) const
{
    const int length = entryLength (entry);
    const int start = entryOffset (entry) + 12;
    juce::String text;
    for (int k = 0; k < length; ++k)
        if (const int b = byteAt (start + k); b != 0)
            text += juce::String::charToString ((juce::juce_wchar) b);
    return text;
}

juce::MemoryBlock VptReader::headerBytes() const
{
    // Without a table, the result is four zero bytes.
    return hasTable() ? bytes.copy (position, headerSize()) : juce::MemoryBlock (4, true);
}

juce::MemoryBlock VptReader::dataBytes() const
{
    return hasTable() ? bytes.copy (dataPosition(), dataSize()) : juce::MemoryBlock (4, true);
}

juce::MemoryBlock vptTransferForm (const juce::MemoryBlock& tableBytes)
{
    juce::MemoryBlock out;
    const auto length = tableBytes.getSize();
    if (length > (size_t) maxVptTransferLength)
        return out;
    // For example, a 300-byte table is led by 0, 0, 1, 44.
    const std::uint8_t lead[] = { 0, 0, (std::uint8_t) (length >> 8), (std::uint8_t) (length & 0xFF) };
    out.append (lead, sizeof (lead));
    out.append (tableBytes.getData(), length);
    return out;
}

juce::MemoryBlock encodeVptDescription (const juce::String& text)
{
    // The text is cut by characters before encoding, so the byte count equals the character count.
    const auto cut = text.substring (0, maxVptDescriptionLength);
    juce::MemoryBlock out;
    for (auto p = cut.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const std::uint8_t b = (c >= 20 && c <= 159) ? (std::uint8_t) c : (std::uint8_t) 32;
        out.append (&b, 1);
    }
    return out;
}

void spliceBytes (juce::MemoryBlock& block, const juce::MemoryBlock& insert, std::int64_t index, std::int64_t removeCount)
{
    const auto size = (std::int64_t) block.getSize();
    if (index < 0 || index > size)
        return;
    // The removal is clamped to the bytes after index, and a negative removeCount only inserts.
    // For example, size 10, index 4, remove 3 and a 5-byte insert leave a tail of 3 and a new size
    // of 12. An index equal to the size appends.
    const auto removed = juce::jlimit<std::int64_t> (0, size - index, removeCount);
    const auto tail = size - index - removed;
    juce::MemoryBlock out ((size_t) (index + tail) + insert.getSize(), false);
    auto* dst = static_cast<char*> (out.getData());
    const auto* src = static_cast<const char*> (block.getData());
    if (index > 0)
        std::memcpy (dst, src, (size_t) index);
    if (insert.getSize() > 0)
        std::memcpy (dst + index, insert.getData(), insert.getSize());
    if (tail > 0)
        std::memcpy (dst + index + (std::int64_t) insert.getSize(), src + index + removed, (size_t) tail);
    // The result is built in a separate block and swapped in, so insert is read in full before
    // block changes.
    block.swapWith (out);
}

bool replaceVptEntryDescription (juce::MemoryBlock& program, int table, int entry, const juce::String& text)
{
    // The reader views program as it stands now; every read below happens before the first write.
    const VptReader reader (SafeBytes (program), table);
    if (! reader.hasTable() || ! reader.headerPresent() || entry < 0 || entry >= reader.headerEntryCount())
        return false;

    const std::int64_t entryStart = (std::int64_t) table + 4 + reader.entryOffset (entry);
    const std::int64_t descriptionStart = entryStart + 8;
    // A truncated program: the entry must lie in the bytes up to its description, or the
    // splice would have to invent the bytes in between.
    if (descriptionStart > (std::int64_t) program.getSize())
        return false;

    // This must be read before the length write below, which overwrites the very byte it comes
    // from.
    const int oldLength = reader.entryLength (entry);
    const auto encoded = encodeVptDescription (text);
    const int newLength = (int) encoded.getSize();
    // Writes the word at entry bytes 6 and 7, which ends at the length byte. It lies before
    // descriptionStart, so the splice does not shift it. The header size follows on its own, since
    // it is summed from the lengths.
    writeWordInside (program, entryStart + 6, newLength);
    // If the program ends inside the old description, the splice clamps the cut to the bytes that
    // exist.
    spliceBytes (program, encoded, descriptionStart, oldLength);
    return true;
}
