#pragma once
#include "library/ArrangementListModel.h"
#include <juce_core/juce_core.h>
#include <vector>

// One entry of the arrangement library, a plain byte block: a 300-byte name block (one
// byte per character, the low 8 bits, at most 256 characters, zero filled), then the state
// blob the entry was made with (a current-program chunk, 329 bytes). Entries read from a
// file may have any length, 0 included; every operation copes with that.
struct ArrangementEntry
{
    static constexpr int kNameBlockSize = 300;
    static constexpr int kMaxNameLength = 256;

    static juce::MemoryBlock build (const juce::String& name, const juce::MemoryBlock& stateBlob);
    // Bytes 14-127 of the first 256, trailing white space removed; empty for an entry
    // shorter than its name block.
    static juce::String getName (const juce::MemoryBlock& entry);
    // Rewrites bytes 0-255; an entry shorter than its name block is left as it is.
    static void setName (juce::MemoryBlock& entry, const juce::String& name);
    // The state blob: everything after the name block.
    static juce::MemoryBlock getChunk (const juce::MemoryBlock& entry);
};

// ArrangementLibraryFile (".t73xx_arrlib"): the library as a file,
//
//   count N, then for each entry of non-zero length its length L and its L bytes
//
// with every number as 10 digits of base 128, least significant first. Entries of length 0
// count in N but are written as nothing, so they come back at the end of the list.
struct ArrangementLibraryFile
{
    static constexpr int kNumberSize = 10;
    static constexpr const char* kExtension = ".t73xx_arrlib";
    static constexpr const char* kDefaultName = "Library";
    static constexpr int kBuiltInSize = 3205;   // the built-in library of five entries
};

// The arrangement library: an ordered list of named arrangements kept apart from the
// plug-in's bank, its rows as a list shows them, and the reading and writing of its
// ArrangementLibraryFile. The library's file operations that touch the disk or the user are
// in ArrangementFiles.h.
class ArrangementLibrary
{
public:
    explicit ArrangementLibrary (juce::File libraryFile = {});

    // The file the library was made with: the list is saved there when its page closes.
    const juce::File& getLibraryFile() const noexcept { return libraryFile; }

    int getNumEntries() const noexcept { return (int) entries.size(); }
    // The entry's bytes; an empty block for an index outside the list.
    const juce::MemoryBlock& getEntry (int index) const noexcept;

    bool isModified() const noexcept { return modified; }
    void setModified (bool isNowModified) noexcept { modified = isNowModified; }

    ArrangementListModel& rows() noexcept { return listRows; }
    const ArrangementListModel& rows() const noexcept { return listRows; }

    // The entry chosen by the last click (-1 before any). It survives deletions, so it may
    // lie past the end: hasSelectedEntry() tells whether it names an entry.
    int getSelectedEntry() const noexcept { return listRows.getSelectedItem(); }
    bool hasSelectedEntry() const noexcept;

    //==============================================================================
    void addEntry (const juce::String& name, const juce::MemoryBlock& stateBlob);
    // Removes the selected entry when it names one, and rebuilds the rows.
    void deleteSelected();
    // Removes every entry (the caller marks the change and rebuilds the rows).
    void clearEntries();
    // A non-empty name on the selected entry; false (and nothing changed) otherwise.
    bool renameSelected (const juce::String& name);
    // Rows 0 .. N - 1 for the entries: no row selected, scrolled to the top.
    void rebuildRows();

    //==============================================================================
    // The file's bytes; empty without entries.
    juce::MemoryBlock serialize() const;
    // A read file's bytes: its entries replace the list when it holds at least 12 bytes and
    // a count of 1 or more; in every case the library then counts as unmodified and the
    // rows are rebuilt.
    void readLibraryData (const juce::MemoryBlock& data);
    // The same reading, without the clean-up: the entries change (and count as modified)
    // only as above, and the rows are left for the caller to rebuild.
    void parse (const juce::MemoryBlock& data);
    // Whether reading the data replaces the entries: at least 12 bytes and a count of 1 or more.
    static bool holdsEntries (const juce::MemoryBlock& data);
    // The five arrangements the library starts with when it has no file.
    void loadBuiltInLibrary();
    static juce::MemoryBlock builtInLibrary();

    //==============================================================================
    // The number format. A 10-digit number can exceed what any file holds: decodeLength
    // gives -1 for a number with a digit above 127 or a value of 2^63 or more, and 0 when
    // the 10 bytes do not lie wholly inside the data.
    static juce::MemoryBlock encodeLength (juce::int64 value);
    static juce::int64 decodeLength (const juce::MemoryBlock& data, size_t offset);
    // Length and bytes of an entry; empty for an empty entry.
    static juce::MemoryBlock encodeEntry (const juce::MemoryBlock& entry);
    // The entry whose length field starts at offset. Bytes past the end of the data read as
    // zeros; a length field past the end, a length below 1 or a length whose padding would
    // exceed the data's own size gives an empty entry.
    static juce::MemoryBlock readEntryAt (const juce::MemoryBlock& data, size_t offset);

private:
    juce::File libraryFile;
    std::vector<juce::MemoryBlock> entries;
    bool modified = false;
    ArrangementListModel listRows;
};
