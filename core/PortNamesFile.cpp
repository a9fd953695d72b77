/*
 * Keeps the names of three MIDI port slots and saves or reads them as one byte per character with
 * a separator after each name. loadOrSave decides: a missing file, or mode 1, is written from the
 * current names; an oversized file is skipped; a file under 3 bytes is rewritten; otherwise parse
 * fills slots 0 and 1.
 */
#include "core/PortNamesFile.h"
#include "core/DataFolder.h"

namespace
{
constexpr juce::uint8 kInputEnd = 0x0f, kOutputEnd = 0x10, kThirdEnd = 0x11;

// One character per byte, as the file stores them, converted in one pass.
juce::String textFromBytes (const juce::uint8* bytes, size_t size)
{
    // The extra zero ends the UTF-32 buffer.
    std::vector<juce::juce_wchar> chars (size + 1, 0);
    for (size_t i = 0; i < size; ++i)
        chars[i] = (juce::juce_wchar) bytes[i];
    return juce::String (juce::CharPointer_UTF32 (chars.data()), size);
}

void appendTextBytes (juce::MemoryOutputStream& out, const juce::String& text)
{
    // Only each character's low byte is kept, so U+0141 is written as 0x41.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        out.writeByte ((char) (p.getAndAdvance() & 0xff));
}
} // namespace

PortNamesFile::PortNamesFile()
{
    // All three slots start as "NONE", so write always has names[2] to store.
    while (names.size() < 3)
        names.add (kNoPort);
}

void PortNamesFile::rememberChoice (int slot, const juce::StringArray& deviceNames, int choice)
{
    // A choice above deviceNames.size() or below 0 leaves the slot as it was.
    if (choice == 0)
        names.set (slot, kNoPort);
    else if (choice >= 1 && choice <= deviceNames.size())
        names.set (slot, deviceNames[choice - 1]);
}

void PortNamesFile::setName (int slot, const juce::String& name)
{
    // Slot 2 cannot be changed here.
    if (slot == 0 || slot == 1)
        names.set (slot, name.isEmpty() ? juce::String (kNoPort) : name);
}

void PortNamesFile::write() const
{
    juce::MemoryOutputStream out;
    appendTextBytes (out, names[0]);
    out.writeByte ((char) kInputEnd);
    appendTextBytes (out, names[1]);
    out.writeByte ((char) kOutputEnd);
    appendTextBytes (out, names[2]);
    out.writeByte ((char) kThirdEnd);
    writeBlockToFile (out.getMemoryBlock(), portNamesFile());
}

bool PortNamesFile::parse (const juce::MemoryBlock& data, juce::String& input, juce::String& output)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    int a = -1, b = -1;
    // The scan runs from the end, so the last separator of each kind counts. For
    // "AB",0F,"CD",10,11, a is 2 and b is 5, giving "AB" and "CD".
    for (int i = (int) data.getSize(); --i >= 0 && (a < 0 || b < 0);)
    {
        if (a < 0 && bytes[i] == kInputEnd) a = i;
        if (b < 0 && bytes[i] == kOutputEnd) b = i;
    }

    // A missing separator, one at the start, or an output separator before the input's one
    // gives no names.
    if (a <= 0 || b <= a)
        return false;
    input = textFromBytes (bytes, (size_t) a);
    output = textFromBytes (bytes + a + 1, (size_t) (b - a - 1));
    return true;
}

void PortNamesFile::loadOrSave (int mode)
{
    const auto file = portNamesFile();
    if (file == juce::File() || ! file.existsAsFile() || mode == 1)
    {
        write();
        return;
    }

    // A file far beyond any real one is not read: it is treated as garbled.
    if (file.getSize() > kMaxFileBytes)
        return;

    const auto data = readFileAsBlock (file);
    // Too short to hold the separators, so it is replaced with the current names.
    if (data.getSize() < 3)
    {
        write();
        return;
    }

    juce::String input, output;
    // A failed parse keeps the current names and leaves the file as it is.
    if (parse (data, input, output))
    {
        names.set (0, input);
        names.set (1, output);
    }
}
