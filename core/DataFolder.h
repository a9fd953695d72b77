#pragma once
#include "core/JuceIncludes.h"
#include <cstdint>
#include <vector>

// The per-user application-data folder and every file path of the plug-in inside it.
// On Windows the folder is the shell's roaming application-data folder; here it is
// JUCE's user application-data directory. Tests point it elsewhere.
juce::File appDataFolder();
juce::String pluginFolderName();          // "Quenda T7310" + separator
juce::File pluginDataFolder();            // appDataFolder / "Quenda T7310"
juce::File pluginDataFile (const juce::String& fileName);

juce::File defaultArrangementFile();      // "preset.t73xx_arr"
juce::File defaultArrangementBankFile();  // "preset bank.t73xx_arrbank"
juce::File programBankFile();             // "T73XX_Program Data.dat"
juce::File multiBankFile();               // "T73XX_Multi Data.dat"
juce::File fxChainBankFile();             // "T73XX_FX Chain Data.dat"
juce::File multiInfoBankFile();           // "T73XX_Multi Info Data.dat"
juce::File portNamesFile();               // "t7310ports.dat"
juce::File settingsFile();                // "morvipt73xx.dat"

// Replaces the application-data folder for this process (tests); an empty File restores
// the platform's folder.
void setAppDataFolderOverride (const juce::File& folder);

// Whether a regular file stands at the name (a symlink to one counts). Nothing else is opened
// to be read: an open of a FIFO waits for a writer, and a device may never end.
bool isRegularFile (const juce::File& file);

// Writes the block to a temporary file beside the target and, only once the whole block is
// written and synced, puts it in the target's place in one atomic step, so neither a failed
// write nor a crash ever loses the previous file. A file that already holds exactly these
// bytes is left untouched. An empty block removes the file. Returns whether the file now
// holds the block.
bool writeBlockToFile (const juce::MemoryBlock& block, const juce::File& file);
bool writeBytesToFile (const void* data, size_t size, const juce::File& file);

// Deletes what interrupted safe writes left in the plug-in's data folder (temporary files
// untouched for over a minute); returns how many.
int removeLeftoverTempFiles();

// A random word for the names of temporary files and the save lock's tokens, from any thread
// at once (JUCE's shared Random is for one thread at a time).
std::uint64_t randomNameWord();

// The safe write in two steps, for a save that checks the target between them: 'prepare'
// writes the bytes whole and synced to a temporary file beside the target, 'commit' puts it in
// the target's place in one atomic step. An empty block prepares the target's removal. A
// temporary file not committed goes with the object.
class StagedWrite
{
public:
    explicit StagedWrite (const juce::File& target);
    ~StagedWrite();

    // Makes the temporary file now, empty: whether a file can be made beside the target at
    // all, known before anything is waited for.
    bool reserve();
    bool prepare (const void* data, size_t size);
    bool isPrepared() const noexcept { return prepared; }
    bool commit();

private:
    juce::File target, temp;
    bool prepared = false, removes = false;

    JUCE_DECLARE_NON_COPYABLE (StagedWrite)
};

// The atomic replace: POSIX rename, or on Windows the move that replaces an existing file.
// Tests may put a replacement in its place (nullptr restores the platform's call).
using FileReplacer = bool (*) (const juce::File& from, const juce::File& to);
bool replaceFileAtomically (const juce::File& from, const juce::File& to);
void setFileReplacerOverride (FileReplacer replacer);

// The file's bytes when it is an existing regular file; an empty block otherwise.
juce::MemoryBlock readFileAsBlock (const juce::File& file);
// The same bytes in a vector (empty when the file is missing, unreadable or over 2 GB).
std::vector<juce::uint8> readFileAsBytes (const juce::File& file);
