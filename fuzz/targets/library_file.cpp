// The arrangement library file, as the library page reads its default file or any file the
// user opens: whatever it holds, reading ends in bounded time and memory (no more entries
// than the file has length fields, no entry longer than twice the file), the names read
// back printable, and the library it gives writes a file that reads back to the same entries.
#include "fuzz/FuzzSupport.h"
#include "library/ArrangementLibrary.h"
#include <cstring>

namespace
{
juce::MemoryBlock stateBlob (int seed)
{
    juce::MemoryBlock blob (329);
    for (int i = 0; i < 329; ++i)
        static_cast<std::uint8_t*> (blob.getData())[i] = (std::uint8_t) (seed + i);
    return blob;
}

juce::MemoryBlock number (juce::uint64 value)
{
    juce::MemoryBlock n (10, true);
    for (int k = 0; k < 10; ++k)
        static_cast<std::uint8_t*> (n.getData())[k] = (std::uint8_t) ((value >> (7 * k)) & 127);
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const juce::MemoryBlock file (data, size);
    ArrangementLibrary library;
    library.addEntry ("Kept", stateBlob (1));
    library.addEntry ("Also kept", stateBlob (2));
    library.rows().setSize (334, 476);
    library.rows().selectRow (1);

    library.readLibraryData (file);
    const int count = library.getNumEntries();
    const auto claimed = ArrangementLibrary::decodeLength (file, 0);
    const bool loaded = size >= 12 && claimed >= 1;
    // The page's LOAD refuses exactly the files that would leave the entries as they were.
    FUZZ_CHECK (ArrangementLibrary::holdsEntries (file) == loaded);
    if (loaded)
        FUZZ_CHECK ((size_t) count == (size_t) juce::jmin (claimed, (juce::int64) (size / 10)));
    else
        FUZZ_CHECK (count == 2);
    FUZZ_CHECK (! library.isModified());
    FUZZ_CHECK (library.rows().getRowCount() == count);
    FUZZ_CHECK (library.rows().getSelectedRow() == -1);

    for (int i = 0; i < count; ++i)
    {
        const auto& entry = library.getEntry (i);
        FUZZ_CHECK (! loaded || entry.getSize() <= 2 * size);
        const auto name = ArrangementEntry::getName (entry);
        FUZZ_CHECK (name.length() <= ArrangementEntry::kMaxNameLength);
        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            FUZZ_CHECK (*p >= 14 && *p <= 127);
        FUZZ_CHECK (ArrangementEntry::getChunk (entry).getSize() == (entry.getSize() > 300 ? entry.getSize() - 300 : 0));
    }

    // What it writes reads back to the same entries with data, in the same order; of the
    // empty ones at the end only as many come back as the file has room for length fields.
    const auto written = library.serialize();
    if (written.getSize() >= 12)
    {
        ArrangementLibrary again;
        again.readLibraryData (written);
        const auto rewritten = again.serialize();
        FUZZ_CHECK (again.getNumEntries() == (int) juce::jmin ((juce::int64) count, (juce::int64) written.getSize() / 10));
        FUZZ_CHECK (rewritten.getSize() == written.getSize());
        FUZZ_CHECK (std::memcmp (static_cast<const char*> (rewritten.getData()) + 10,
                                 static_cast<const char*> (written.getData()) + 10, written.getSize() - 10) == 0);
    }

    // The operations on the selected entry stay inside the list.
    library.rows().selectRow (count - 1);
    (void) library.renameSelected ("Renamed");
    library.deleteSelected();
    FUZZ_CHECK (library.getNumEntries() == juce::jmax (0, count - 1));
    FUZZ_CHECK (! library.hasSelectedEntry());
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    ArrangementLibrary three;
    for (int i = 0; i < 3; ++i)
        three.addEntry ("Entry " + juce::String (i), stateBlob (i));

    auto withEmpty = number (3);
    withEmpty.append (number (629).getData(), 10);
    withEmpty.append (three.getEntry (0).getData(), 629);
    withEmpty.append (number (0).getData(), 10);
    withEmpty.append (number (20).getData(), 10);
    withEmpty.append (stateBlob (9).getData(), 20);

    auto garbled = number ((juce::uint64) 1 << 62);
    garbled.append (number ((juce::uint64) 1 << 62).getData(), 10);
    garbled.append (stateBlob (3).getData(), 100);

    auto padded = number (1);
    padded.append (number (629).getData(), 10);
    padded.append (stateBlob (4).getData(), 329);

    return {
        { "built-in", ArrangementLibrary::builtInLibrary() },
        { "three", three.serialize() },
        { "with-empty", withEmpty },
        { "garbled", garbled },
        { "padded", padded },
    };
}
