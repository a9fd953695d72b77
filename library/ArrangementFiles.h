#pragma once
#include "core/JuceIncludes.h"
#include "library/ArrangementLibrary.h"
#include <functional>

class PageServices;

// How a file command the user started ended: the dialog was cancelled, the file was written
// or read, or it was not (a write that failed, or a file that is not of its kind, which
// changes nothing; the user has been told about either).
enum class FileOutcome
{
    cancelled,
    completed,
    failed
};

// The arrangement bank's files: a bank file of all 64 slots and a preset file of one slot,
// written from and read into the plug-in through its bank state and slot records. Writes
// are safe: the old file stays until the new one is complete, and a failed write leaves it
// as it was. Reads look only at the leading bytes that can matter, so any file picked from
// disk loads in bounded time and memory, and one that is not of its kind changes nothing.
// Nothing here applies an arrangement to the current parameters or sends anything to the
// instrument. Message thread.
class ArrangementBankFiles
{
public:
    explicit ArrangementBankFiles (PageServices& services);
    ~ArrangementBankFiles();

    // The whole bank as a bank file; false when it could not be written.
    bool writeBankFile (const juce::File& file);
    // The file's bank chunk replaces the bank; false (nothing changed) when the file holds none.
    bool readBankFile (const juce::File& file);
    // A slot (0-63) as a preset file; false for another slot or when it could not be written.
    bool writePresetFile (const juce::File& file, int slot);
    // The file's record replaces the slot's (its name included); false (nothing changed)
    // when the file holds no whole record or the slot is none of the 64.
    bool loadPresetFile (const juce::File& file, int slot);

    // The commands behind the bank page's buttons: a file dialog, then the operation above.
    // done, when given, is told the outcome (also after a cancel); a failed write, and a
    // chosen file that is not of its kind, have already been reported to the user. A save
    // confirmed after this object is gone is still written, and done still told: it guards
    // what it reaches. Should the instance be gone too, a save writes what the bank held when
    // the dialog opened, reports nothing, and replaces no file without the question it can no
    // longer ask; a load does nothing. A save path that only the added extension makes an
    // existing file's asks before replacing it.
    using Done = std::function<void (FileOutcome)>;
    void saveArrangementBankAs (Done done = {});
    void loadArrangementBank (Done done = {});
    // The dialog proposes the slot's name, made fit for a file name.
    void saveProgramAsFxp (int slot, Done done = {});
    void loadProgramFromFxp (int slot, Done done = {});

private:
    PageServices& services;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ArrangementBankFiles)
    JUCE_DECLARE_NON_COPYABLE (ArrangementBankFiles)
};

// The arrangement library's files: its default file in the plug-in's data folder, saving
// (safe, and only a library with entries) and loading, and the two dialogs of its page.
// Message thread.
class ArrangementLibraryFiles
{
public:
    // Files bigger than this are not read: no real library comes near it.
    static constexpr juce::int64 kMaximumFileSize = 64 * 1024 * 1024;

    ArrangementLibraryFiles (ArrangementLibrary& library, PageServices& services);
    ~ArrangementLibraryFiles();

    // "Library.t73xx_arrlib" in the plug-in's data folder.
    static juce::File defaultLibraryFile (const PageServices& services);

    // Writes the library when it has entries and then counts it as saved; a library without
    // entries is not written (true). false when the write failed: the old file and the
    // modified flag stay.
    bool saveToFile (const juce::File& file);
    // Reads a library file into the library (ArrangementLibrary::readLibraryData); false,
    // changing nothing, when the path names no readable file.
    bool loadFromFile (const juce::File& file);
    // The library's own file, or the built-in library when that cannot be read.
    void loadAtStart();

    // The page's dialogs, as the bank page's: SAVE writes the list it had when the chooser
    // opened should its page (or the instance) be gone by the answer; a chosen file that is no
    // library (the reader would take no entries from it) changes nothing and is reported.
    using Done = std::function<void (FileOutcome)>;
    void saveAs (Done done = {});
    void openFile (Done done = {});

private:
    ArrangementLibrary& library;
    PageServices& services;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ArrangementLibraryFiles)
    JUCE_DECLARE_NON_COPYABLE (ArrangementLibraryFiles)
};
