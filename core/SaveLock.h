#pragma once
#include "core/JuceIncludes.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Saves that read a shared file of the data folder, merge their own changes into it and
// replace it (the user banks and the arrangement bank at close). Instances closing at once, in
// any process and either binary, take turns from the read to the replace, so each merges into
// what the one before wrote.

// The steps of such a save. Each tells the saves waiting behind it that it is not hung.
enum class SaveStep { locked, read, prepared, replaced };

// The turn of one save in the data folder.
//
// First the system's lock on a file of its own in the folder (kFileName, never deleted:
// deleting it would race with the next locker), taken through a description of the file
// opened for this lock alone (flock; LockFileEx on byte 0 on Windows), so processes, the two
// binaries in one host process and threads all exclude one another (threads of one binary
// take a mutex first, which the thread checkers see). The system drops the lock of a process
// that dies, so the next save takes it at once. The holder counts its steps in the same file
// (kProgressOffset, outside the locked byte), and a save waits as long as that count moves,
// whether one holder goes on or the lock passes to the next: it never gives up on saves that
// are working. A holder whose count stays still for kHungAfterMs is taken for hung.
//
// Around a hung holder, and where the system has no lock for the folder's file system, the
// saves take turns on a second file (kTurnFileName), made only if it is not there, which names
// its holder (process, host) and counts its steps. A holder that is gone (its process has
// ended) is replaced at once; one whose count stays still for kHungAfterMs, after that.
// Only if neither can be had does a save go ahead alone; the merged save below still checks
// the file before it replaces it. Neither is waited on where it cannot be made (a folder that
// cannot be written, a read-only or full disk), and a turn file that cannot be moved aside is
// waited on once per process: the save goes ahead alone, and fails if it cannot write its own
// file either. A turn file whose line cannot be written whole is removed at once.
//
// Either name is used only while it holds a plain file of the lock's own making (or nothing):
// a symlink, a directory, a FIFO, a device, a second name of another file or a file of other
// bytes stays as it is, never written through, opened to wait on, moved nor deleted, and the
// save does without that name.
//
// Not re-entrant: a thread that holds it must not take it again.
class DataFolderLock
{
public:
    static constexpr const char* kFileName = ".quenda-save.lock";
    static constexpr const char* kTurnFileName = ".quenda-save.turn";
    static constexpr int kProgressOffset = 8;
    static constexpr int kHungAfterMs = 10000;

    enum class Kind { none, systemLock, turnFile };

    // Waits for the turn of the folder (created when missing).
    explicit DataFolderLock (const juce::File& folder, int hungAfterMs = kHungAfterMs);
    ~DataFolderLock();

    // What this save holds (the system's lock when it holds both).
    Kind kind() const noexcept;
    // Tells the saves waiting that this one moved on.
    void progress (SaveStep step);
    // Takes the turn file as well: for a save that found its file replaced by saves that
    // went around it, which take their turns there.
    void takeTurnFileToo();
    // How long the wait lasted, by the lock's clock.
    double waitedMs() const noexcept { return waited; }

    struct TurnFile;

private:
    bool waitForSystemLock();
    bool waitForTurnFile();
    bool writeTurnLine();

    juce::File folder;
    int hungAfterMs;
    std::intptr_t lockHandle = -1;   // the lock file's descriptor (a HANDLE on Windows)
    bool systemHeld = false, ownsMutex = false;
    std::unique_ptr<TurnFile> turn;
    double waited = 0;

    JUCE_DECLARE_NON_COPYABLE (DataFolderLock)
};

// What the lock's wait reads the time from and how it pauses. Tests put in a clock that moves
// by each pause, so that the bound passes in order of events rather than of time (nullptr
// restores the real one).
struct SaveLockClock
{
    double (*nowMs)();
    void (*pause) (int milliseconds);
};
void setSaveLockClockOverride (const SaveLockClock* clock);

// Called at each step of every save with what the save holds (tests stop or slow a holder
// there); nullptr for none.
using SaveStepHook = void (*) (SaveStep, DataFolderLock::Kind);
void setSaveStepHook (SaveStepHook hook);

// Tests: the system's lock fails as on a file system that has none.
void setNoSystemLockOverride (bool noSystemLock);

// What tells one state of a file from another without reading it: size, times and, where the
// system has them, the file's identity (a file renamed over it is another file).
struct FileStamp
{
    bool regular = false;
    juce::int64 size = -1, modifiedNs = 0, changedNs = 0;
    juce::uint64 device = 0, fileId = 0;

    bool operator== (const FileStamp& o) const noexcept
    {
        return regular == o.regular && size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs
            && device == o.device && fileId == o.fileId;
    }
    bool operator!= (const FileStamp& o) const noexcept { return ! operator== (o); }
};
FileStamp stampOf (const juce::File& file);

// A merging save. 'read' gives a file's bytes (empty when it is missing). 'merge' is handed
// the file's bytes as they are now, may take them over, and passes what is to be written to
// 'write' at most once (an empty block removes the file); not passing anything leaves the file
// as it is. Bytes equal to those read are not written again. Where no file can be made beside
// the file, the save takes no lock (it could write nothing). Under the lock, the bytes are
// written whole and synced beside the file; just before they are put in its place the file is
// checked to be still the one read: if a save that went around the lock replaced it meanwhile,
// the merge is done again over what that one wrote. False when the file could not be written,
// or when it was replaced again at every one of the merges allowed (it is then left as the
// last of those saves wrote it).
using SaveWriter = std::function<bool (const void* data, size_t size)>;
using SaveMerge = std::function<bool (std::vector<juce::uint8>& onDisk, const SaveWriter& write)>;
using SaveReader = std::vector<juce::uint8> (*) (const juce::File& file);
bool saveMergedFile (const juce::File& file, SaveReader read, const SaveMerge& merge);
