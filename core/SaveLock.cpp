#include "core/SaveLock.h"
#include "core/DataFolder.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <csignal>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
double realNow() { return juce::Time::getMillisecondCounterHiRes(); }
void realPause (int milliseconds) { juce::Thread::sleep (milliseconds); }
const SaveLockClock realClock { realNow, realPause };

std::atomic<const SaveLockClock*> clockOverride { nullptr };
std::atomic<SaveStepHook> stepHook { nullptr };
std::atomic<bool> noSystemLock { false };

const SaveLockClock& lockClock()
{
    const auto* replacement = clockOverride.load();
    return replacement != nullptr ? *replacement : realClock;
}

// Polls are cheap (a try of the lock and a read of a few bytes): short pauses hand the turn on
// soon after its holder lets go, as the saves ahead take some tens of milliseconds each.
constexpr int kLongestPauseMs = 4;

enum class Attempt { taken, busy, failed };

// A turn file holds one line; anything longer at its name is not one.
constexpr int kMostTurnText = 255;

// The lock file, written at each step, must have no other name (it would be another file's
// bytes that change). A turn file briefly has two while a save that took it over puts it back
// (moveBack); its line tells it as ours.
enum class Names { one, any };

// What an open found at a name of the lock's. Only the system's own answer says that
// something stands there: an open that fails for another reason (no right to write the
// folder, a read-only file system, no space left) found nothing a save could wait on.
enum class AtName
{
    opened,     // a plain file, now open
    nothing,    // no such name
    standing,   // something that was not opened: a file made meanwhile, or not a plain file
    unusable    // the open failed, and nothing it could tell of stands there
};

// How a move of the turn file aside went: a file gone meanwhile (its holder let go) is no
// failure; one that stays where it is cannot be taken over.
enum class Moved { yes, gone, stuck };

//==============================================================================
// The platform's calls: the system's lock and its progress count, the turn file, processes.
#if JUCE_WINDOWS
using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// Only a file that is not a link of any kind: what else stands at a name of the lock's is the
// folder's, and is left as it is.
bool isPlainFile (HANDLE h, Names names)
{
    BY_HANDLE_FILE_INFORMATION info {};
    return GetFileType (h) == FILE_TYPE_DISK && GetFileInformationByHandle (h, &info)
        && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0
        && (names == Names::any || info.nNumberOfLinks == 1);
}

// The link itself is opened, never what it points to.
Handle openPlain (const juce::File& file, DWORD access, DWORD disposition, Names names, AtName& found)
{
    const auto path = file.getFullPathName();
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0;; ++attempt)
    {
        h = CreateFileW (path.toWideCharPointer(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            break;
        const auto error = GetLastError();
        // A folder at the name is refused with the error a folder that cannot be written
        // gives: a look at the name tells them apart.
        found = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? AtName::nothing
              : error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? AtName::standing
              : GetFileAttributesW (path.toWideCharPointer()) != INVALID_FILE_ATTRIBUTES ? AtName::standing
                                                                                         : AtName::unusable;
        // A file whose deletion is pending (a holder letting go while another save reads it)
        // refuses the look as well: it is gone once the last handle closes, so once more after
        // a short pause before the name counts as one that cannot be made.
        if (found != AtName::unusable || error != ERROR_ACCESS_DENIED || attempt > 0)
            return kNoHandle;
        lockClock().pause (kLongestPauseMs);
    }
    if (! isPlainFile (h, names))
    {
        CloseHandle (h);
        found = AtName::standing;
        return kNoHandle;
    }
    found = AtName::opened;
    return (Handle) h;
}

// Byte 0 of the lock file, locked through the handle: a lock of one handle excludes every
// other handle, in this process too, and the system releases it when its process ends.
Handle openLockFile (const juce::String& path)
{
    AtName found = AtName::nothing;
    return openPlain (juce::File (path), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, Names::one, found);
}

Attempt tryLock (Handle handle)
{
    OVERLAPPED start {};
    if (LockFileEx ((HANDLE) handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
        return Attempt::taken;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::busy : Attempt::failed;
}

void unlockAndClose (Handle handle, bool held)
{
    OVERLAPPED start {};
    if (held)
        UnlockFileEx ((HANDLE) handle, 0, 1, 0, &start);
    CloseHandle ((HANDLE) handle);
}

bool readAt (Handle handle, void* data, size_t size, int offset)
{
    OVERLAPPED at {};
    at.Offset = (DWORD) offset;
    DWORD done = 0;
    return ReadFile ((HANDLE) handle, data, (DWORD) size, &done, &at) && done == size;
}

juce::int64 sizeOf (Handle handle)
{
    LARGE_INTEGER size {};
    return GetFileSizeEx ((HANDLE) handle, &size) ? (juce::int64) size.QuadPart : -1;
}

bool writeAt (Handle handle, const void* data, size_t size, int offset)
{
    OVERLAPPED at {};
    at.Offset = (DWORD) offset;
    DWORD done = 0;
    return WriteFile ((HANDLE) handle, data, (DWORD) size, &done, &at) && done == size;
}

void closeHandle (Handle handle) { CloseHandle ((HANDLE) handle); }

// The file made only if it is not there; kNoHandle with 'exists' set when something is.
Handle createNew (const juce::File& file, bool& exists)
{
    AtName found = AtName::nothing;
    // DELETE: the file made is removed through its handle (removeMade).
    const auto handle = openPlain (file, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW, Names::any, found);
    exists = found == AtName::standing;
    return handle;
}

// The file this handle holds leaves its name once the handle closes, whatever stands at the
// name by then.
void removeMade (Handle handle, const juce::File&)
{
    FILE_DISPOSITION_INFO disposition { TRUE };
    SetFileInformationByHandle ((HANDLE) handle, FileDispositionInfo, &disposition, sizeof (disposition));
}

Moved moveAside (const juce::File& from, const juce::File& to)
{
    if (MoveFileExW (from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(), 0) != 0)
        return Moved::yes;
    const auto error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Moved::gone : Moved::stuck;
}

// Back to its name, unless another file took the name meanwhile.
bool moveBack (const juce::File& from, const juce::File& to) { return moveAside (from, to) == Moved::yes; }

juce::uint64 thisProcess() { return (juce::uint64) GetCurrentProcessId(); }

// The text of a file that another save may be writing, when it is a plain file of a line's
// worth at most: empty when nothing is there, none when what is there is no such file.
std::optional<std::string> readSmallFile (const juce::File& file)
{
    if (file == juce::File())
        return std::string();
    AtName found = AtName::nothing;
    const auto h = openPlain (file, GENERIC_READ, OPEN_EXISTING, Names::any, found);
    if (h == kNoHandle)
        return found == AtName::nothing ? std::optional<std::string> (std::string()) : std::nullopt;
    char text[kMostTurnText + 1] {};
    DWORD got = 0;
    const bool read = ReadFile ((HANDLE) h, text, (DWORD) sizeof (text), &got, nullptr) != 0;
    CloseHandle ((HANDLE) h);
    if (! read || got > (DWORD) kMostTurnText)
        return std::nullopt;
    return std::string (text, (size_t) got);
}

// Windows keeps no second handle here: the text alone tells.
bool stillAtItsName (Handle, const juce::File&) { return true; }

bool processHasEnded (juce::uint64 pid)
{
    const auto h = OpenProcess (SYNCHRONIZE, FALSE, (DWORD) pid);
    if (h == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject (h, 0) == WAIT_OBJECT_0;
    CloseHandle (h);
    return ended;
}
#else
using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// flock() locks belong to the open file description: each lock opens the file anew, so that
// two copies of this code in one process (a VST2 and a VST3 instance) and two threads exclude
// each other as two processes do. POSIX record locks (fcntl, and JUCE's InterProcessLock)
// are held per process and dropped when any descriptor of the file closes: they would not.
// Only a regular file: what else stands at a name of the lock's (a symlink, a directory, a
// FIFO, a device; for the lock file, a second name of another file) is the folder's, and is
// left as it is, neither written through nor waited on.
bool isPlainFile (const struct stat& info, Names names)
{
    return S_ISREG (info.st_mode) && (names == Names::any || info.st_nlink == 1);
}

// Never through a symlink at the name, never waiting on what stands there (an open of a FIFO
// waits for its other end): what is there is looked at before it is opened, and again after.
Handle openPlain (const juce::File& file, int flags, Names names, AtName& found)
{
    const auto path = file.getFullPathName().toRawUTF8();
    struct stat info {};
    if (::lstat (path, &info) == 0 && ! isPlainFile (info, names))
    {
        found = AtName::standing;
        return kNoHandle;
    }
    int fd;
    do
        fd = ::open (path, flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        // A link (O_NOFOLLOW), a folder or a FIFO without a reader that came since the look.
        const int error = errno;
        found = error == ENOENT ? AtName::nothing
              : error == EEXIST || error == ELOOP || error == EISDIR || error == ENXIO ? AtName::standing
                                                                                       : AtName::unusable;
        return kNoHandle;
    }
    if (::fstat (fd, &info) != 0 || ! isPlainFile (info, names))
    {
        ::close (fd);
        found = AtName::standing;
        return kNoHandle;
    }
    found = AtName::opened;
    return fd;
}

Handle openLockFile (const juce::String& path)
{
    AtName found = AtName::nothing;
    return openPlain (juce::File (path), O_RDWR | O_CREAT, Names::one, found);
}

Attempt tryLock (Handle fd)
{
    for (;;)
    {
        if (::flock ((int) fd, LOCK_EX | LOCK_NB) == 0)
            return Attempt::taken;
        if (errno != EINTR)
            return errno == EWOULDBLOCK ? Attempt::busy : Attempt::failed;
    }
}

void unlockAndClose (Handle fd, bool held)
{
    if (held)
        ::flock ((int) fd, LOCK_UN);
    ::close ((int) fd);
}

bool readAt (Handle fd, void* data, size_t size, int offset)
{
    return ::pread ((int) fd, data, size, offset) == (ssize_t) size;
}

bool writeAt (Handle fd, const void* data, size_t size, int offset)
{
    return ::pwrite ((int) fd, data, size, offset) == (ssize_t) size;
}

juce::int64 sizeOf (Handle fd)
{
    struct stat info {};
    return ::fstat ((int) fd, &info) == 0 ? (juce::int64) info.st_size : -1;
}

void closeHandle (Handle fd) { ::close ((int) fd); }

Handle createNew (const juce::File& file, bool& exists)
{
    AtName found = AtName::nothing;
    const auto fd = openPlain (file, O_RDWR | O_CREAT | O_EXCL, Names::any, found);
    exists = found == AtName::standing;
    return fd;
}

Moved moveAside (const juce::File& from, const juce::File& to)
{
    if (::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0)
        return Moved::yes;
    return errno == ENOENT ? Moved::gone : Moved::stuck;
}

bool moveBack (const juce::File& from, const juce::File& to)
{
    // A second name, made only while the name is free, then the first one goes.
    if (::link (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
        return false;
    ::unlink (from.getFullPathName().toRawUTF8());
    return true;
}

juce::uint64 thisProcess() { return (juce::uint64) ::getpid(); }

bool processHasEnded (juce::uint64 pid)
{
    return pid > 0 && pid <= (juce::uint64) std::numeric_limits<pid_t>::max() && ::kill ((pid_t) pid, 0) != 0 && errno == ESRCH;
}

std::optional<std::string> readSmallFile (const juce::File& file)
{
    if (file == juce::File())
        return std::string();
    AtName found = AtName::nothing;
    const auto fd = openPlain (file, O_RDONLY, Names::any, found);
    if (fd == kNoHandle)
        return found == AtName::nothing ? std::optional<std::string> (std::string()) : std::nullopt;
    char text[kMostTurnText + 1] {};
    const auto got = ::read ((int) fd, text, sizeof (text));
    ::close ((int) fd);
    if (got < 0 || got > kMostTurnText)
        return std::nullopt;
    return std::string (text, (size_t) got);
}

// Whether the name still leads to the file this handle has open (another save may have moved
// it aside and made a new one there).
bool stillAtItsName (Handle fd, const juce::File& file)
{
    struct stat held {}, named {};
    return ::fstat ((int) fd, &held) == 0 && ::lstat (file.getFullPathName().toRawUTF8(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The file this handle holds removed from its name, never another file made there since.
void removeMade (Handle fd, const juce::File& file)
{
    if (stillAtItsName (fd, file))
        ::unlink (file.getFullPathName().toRawUTF8());
}
#endif

//==============================================================================
// The lock file as the plug-in makes it: empty (as older versions left it), or the progress
// count after 8 bytes never written. Any other file at its name is not one of ours: its bytes
// are never written, and the saves take turns as where the system has no lock.
//
// Byte 0 is the one the system's lock holds. Windows refuses a read of a locked byte through
// any other handle, so there it is read only once the lock is taken (lockedByteIsOurs);
// before, the size and the bytes beside it tell, whether or not another save holds the lock.
#if JUCE_WINDOWS
constexpr int kFirstByteReadUnlocked = 1;
#else
constexpr int kFirstByteReadUnlocked = 0;
#endif

bool isOurLockFile (Handle handle)
{
    const auto size = sizeOf (handle);
    if (size == 0)
        return true;
    juce::uint8 head[DataFolderLock::kProgressOffset] {};
    const auto count = (size_t) (DataFolderLock::kProgressOffset - kFirstByteReadUnlocked);
    return size == DataFolderLock::kProgressOffset + (juce::int64) sizeof (std::uint64_t)
        && readAt (handle, head + kFirstByteReadUnlocked, count, kFirstByteReadUnlocked)
        && std::all_of (std::begin (head), std::end (head), [] (juce::uint8 b) { return b == 0; });
}

// Byte 0 of a lock file this handle has just locked: on Windows only the holder can read it.
bool lockedByteIsOurs (Handle handle)
{
    if (kFirstByteReadUnlocked == 0 || sizeOf (handle) == 0)
        return true;
    juce::uint8 first = 1;
    return readAt (handle, &first, 1, 0) && first == 0;
}

// A turn file's line (see DataFolderLock::TurnFile::line), or the start of one that is being
// written: the process, the count and the token in fixed widths, and the host. What does not
// read so is not a turn file of ours, and is never moved nor deleted.
bool looksLikeTurnLine (const std::string& text)
{
    // d: a decimal digit, h: a hex digit; the host's name follows, then the line's end.
    static constexpr char head[] = "dddddddddd hhhhhhhhhhhhhhhh hhhhhhhhhhhhhhhh ";
    constexpr size_t headSize = sizeof (head) - 1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = (juce::uint8) text[i];
        if (i < headSize)
        {
            const bool fits = head[i] == ' ' ? c == ' '
                            : head[i] == 'd' ? (c >= '0' && c <= '9')
                                             : juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c) >= 0;
            if (! fits)
                return false;
        }
        else if (c == '\n')
        {
            return i > headSize && i + 1 == text.size();
        }
        else if (c <= ' ')
        {
            return false;
        }
    }
    return true;   // the whole line is being written
}

// The system lock's progress count: any change is a step of a holder.
std::uint64_t readProgress (Handle handle)
{
    std::uint64_t word = 0;
    return readAt (handle, &word, sizeof (word), DataFolderLock::kProgressOffset) ? word : 0;
}

// The holders this process took for hung, by lock file, as the count they left: a save that
// finds the count where it was then goes around at once instead of waiting the bound again
// (a close saves up to five files).
std::mutex hungHoldersLock;
std::map<juce::String, std::uint64_t>& hungHolders()
{
    static std::map<juce::String, std::uint64_t> counts;
    return counts;
}

// The turn files this process could not move aside, by name, as the file they were and the
// line they held: a save that finds one so goes ahead alone at once instead of waiting the
// bound again. One that moves on is waited on anew.
struct StuckTurnFile
{
    FileStamp stamp;
    std::string text;
};
std::mutex stuckTurnFilesLock;
std::map<juce::String, StuckTurnFile>& stuckTurnFiles()
{
    static std::map<juce::String, StuckTurnFile> files;
    return files;
}

bool isKnownStuck (const juce::File& file, const std::string& text)
{
    const std::lock_guard<std::mutex> sl (stuckTurnFilesLock);
    const auto found = stuckTurnFiles().find (file.getFullPathName());
    return found != stuckTurnFiles().end() && found->second.text == text && found->second.stamp == stampOf (file);
}

void rememberStuck (const juce::File& file, const std::string& text)
{
    const std::lock_guard<std::mutex> sl (stuckTurnFilesLock);
    stuckTurnFiles()[file.getFullPathName()] = { stampOf (file), text };
}

// Threads of this copy of the code also take turns on a mutex first: the system's lock
// orders them as well, but only the mutex tells the thread checkers so.
std::mutex& threadsOfThisCopy()
{
    static std::mutex mutex;
    return mutex;
}

juce::String thisHost()
{
    static const auto host = [] () -> juce::String
    {
        const auto name = juce::SystemStats::getComputerName().removeCharacters (" \n\r\t").substring (0, 64);
        return name.isEmpty() ? "-" : name;
    }();
    return host;
}

// The turn files this process holds, by token: a turn file naming this process but none of
// these is a leftover of an earlier process that had the same id.
std::mutex liveTokensLock;
std::set<std::uint64_t>& liveTokens()
{
    static std::set<std::uint64_t> tokens;
    return tokens;
}

struct TurnHolder
{
    juce::uint64 pid = 0;
    std::uint64_t token = 0;
    juce::String host;
};

TurnHolder parseTurn (const std::string& text)
{
    const auto words = juce::StringArray::fromTokens (juce::String::fromUTF8 (text.data(), (int) text.size()).trim(), " ", "");
    TurnHolder holder;
    if (words.size() == 4)
    {
        holder.pid = (juce::uint64) words[0].getLargeIntValue();
        holder.token = (std::uint64_t) words[2].getHexValue64();
        holder.host = words[3];
    }
    return holder;
}

// Whether the holder named in a turn file has certainly gone: its process on this host ended.
// A holder of another host, or a text that names none, is never taken for gone.
bool turnHolderGone (const std::string& text)
{
    const auto holder = parseTurn (text);
    if (holder.pid == 0 || holder.host != thisHost())
        return false;
    if (holder.pid == thisProcess())
    {
        const std::lock_guard<std::mutex> sl (liveTokensLock);
        return liveTokens().count (holder.token) == 0;
    }
    return processHasEnded (holder.pid);
}

void tellStep (SaveStep step, DataFolderLock::Kind kind)
{
    if (auto* hook = stepHook.load())
        hook (step, kind);
}
} // namespace

//==============================================================================
// The turn file this lock made: its holder line is rewritten, same length, at each step.
struct DataFolderLock::TurnFile
{
    juce::File file;
    Handle handle = kNoHandle;
    std::uint64_t token = randomNameWord(), count = 0;

    juce::String line() const
    {
        return juce::String (thisProcess()).paddedLeft ('0', 10) + " " + juce::String::toHexString ((juce::int64) count).paddedLeft ('0', 16)
             + " " + juce::String::toHexString ((juce::int64) token).paddedLeft ('0', 16) + " " + thisHost() + "\n";
    }

    // False when the line could not be written whole (no space left).
    bool write() const
    {
        const auto text = line();
        return writeAt (handle, text.toRawUTF8(), text.getNumBytesAsUTF8(), 0);
    }

    // Known by its handle, not by its text, which may not be whole.
    void remove()
    {
        removeMade (handle, file);
        file = juce::File();
    }

    // Whether the file of that name is still this one's (another save may have taken it
    // over from a holder it took for hung).
    bool stillOurs() const { return stillAtItsName (handle, file) && readSmallFile (file) == line().toStdString(); }

    ~TurnFile()
    {
        const bool ours = stillOurs();
        closeHandle (handle);
        if (ours)
            file.deleteFile();
        const std::lock_guard<std::mutex> sl (liveTokensLock);
        liveTokens().erase (token);
    }
};

DataFolderLock::DataFolderLock (const juce::File& folderToLock, int hungAfter)
    : folder (folderToLock), hungAfterMs (juce::jmax (0, hungAfter))
{
    // Made by whoever comes first: another process or thread may make it at the same moment.
    if (folder == juce::File() || (! folder.createDirectory() && ! folder.isDirectory()))
        return;
    const auto start = lockClock().nowMs();
    if (! waitForSystemLock())
        waitForTurnFile();
    waited = lockClock().nowMs() - start;
    progress (SaveStep::locked);
}

DataFolderLock::~DataFolderLock()
{
    turn.reset();
    if (lockHandle != kNoHandle)
        unlockAndClose (lockHandle, systemHeld);
    if (ownsMutex)
        threadsOfThisCopy().unlock();
}

DataFolderLock::Kind DataFolderLock::kind() const noexcept
{
    return systemHeld ? Kind::systemLock : turn != nullptr ? Kind::turnFile : Kind::none;
}

bool DataFolderLock::waitForSystemLock()
{
    const auto path = folder.getChildFile (kFileName).getFullPathName();
    lockHandle = openLockFile (path);
    if (lockHandle != kNoHandle && ! isOurLockFile (lockHandle))
    {
        closeHandle (lockHandle);
        lockHandle = kNoHandle;
    }
    if (lockHandle == kNoHandle)
        return false;

    auto seen = readProgress (lockHandle);
    auto movedAt = lockClock().nowMs();
    const auto stillHung = [&path, &seen]
    {
        const std::lock_guard<std::mutex> sl (hungHoldersLock);
        const auto found = hungHolders().find (path);
        return found != hungHolders().end() && found->second == seen;
    };
    for (int pause = 1;; pause = juce::jmin (pause * 2, kLongestPauseMs))
    {
        if (! ownsMutex)
            ownsMutex = threadsOfThisCopy().try_lock();
        const auto attempt = noSystemLock.load() ? Attempt::failed : ownsMutex ? tryLock (lockHandle) : Attempt::busy;
        if (attempt == Attempt::taken)
        {
            if (lockedByteIsOurs (lockHandle))
                return systemHeld = true;
            // Another file at the name after all: let go at once, and do without it.
            unlockAndClose (lockHandle, true);
            lockHandle = kNoHandle;
            break;
        }
        if (attempt == Attempt::failed)
            break;
        // The holder's steps, and every holder after it, move the count.
        const auto now = lockClock().nowMs();
        if (const auto count = readProgress (lockHandle); count != seen)
        {
            seen = count;
            movedAt = now;
        }
        // Looked at after a pause: a holder that has just taken the lock writes its first step
        // right away.
        else if (now - movedAt >= hungAfterMs || (pause > 1 && stillHung()))
        {
            const std::lock_guard<std::mutex> sl (hungHoldersLock);
            hungHolders()[path] = seen;
            break;
        }
        lockClock().pause (pause);
    }
    if (ownsMutex)
        threadsOfThisCopy().unlock();
    ownsMutex = false;
    if (lockHandle != kNoHandle)
        unlockAndClose (lockHandle, false);
    lockHandle = kNoHandle;
    return false;
}

bool DataFolderLock::waitForTurnFile()
{
    const auto file = folder.getChildFile (kTurnFileName);
    std::string seen;
    auto movedAt = lockClock().nowMs();
    for (int pause = 1;; pause = juce::jmin (pause * 2, kLongestPauseMs))
    {
        bool exists = false;
        if (const auto handle = createNew (file, exists); handle != kNoHandle)
        {
            turn = std::make_unique<TurnFile>();
            turn->file = file;
            turn->handle = handle;
            {
                const std::lock_guard<std::mutex> sl (liveTokensLock);
                liveTokens().insert (turn->token);
            }
            return writeTurnLine();
        }
        if (! exists)
            return false;   // it cannot be made at all (a folder that cannot be written, a full disk)

        // Something of the folder's stands at the name: it stays, and the save goes on alone.
        const auto read = readSmallFile (file);
        if (! read.has_value() || ! looksLikeTurnLine (*read))
            return false;
        const auto& text = *read;
        if (isKnownStuck (file, text))
            return false;
        const auto now = lockClock().nowMs();
        if (text != seen)
        {
            seen = text;
            movedAt = now;
        }
        if (turnHolderGone (text) || now - movedAt >= hungAfterMs)
        {
            // Moved aside under a name of its own first, so that of several savers taking it
            // over only one does; a file that is not the one judged (a new holder came between)
            // goes back.
            const auto aside = folder.getChildFile (juce::String (kTurnFileName) + "." + juce::String::toHexString ((juce::int64) randomNameWord()) + ".tmp");
            const auto move = moveAside (file, aside);
            if (move == Moved::yes)
            {
                // Deleted only as the plain file it is: what came between goes back, or stays
                // under the other name if it cannot.
                const auto moved = readSmallFile (aside);
                if (moved == read)
                    aside.deleteFile();
                else if (moveBack (aside, file))
                    lockClock().pause (pause);
                else if (moved.has_value())
                    aside.deleteFile();
            }
            else if (move == Moved::stuck)
            {
                // It cannot be moved from here (another account's file in a shared folder):
                // no turns on it, and this process waits on it no more.
                rememberStuck (file, text);
                return false;
            }
            seen = {};
            movedAt = lockClock().nowMs();
            continue;
        }
        lockClock().pause (pause);
    }
}

// A turn file whose line cannot be written whole (no space left) names no holder, and every
// save after would wait on it: it goes at once, and this save goes on alone, as where it
// cannot be made at all.
bool DataFolderLock::writeTurnLine()
{
    if (turn->write())
        return true;
    turn->remove();
    turn.reset();
    return false;
}

void DataFolderLock::takeTurnFileToo()
{
    if (turn != nullptr && turn->stillOurs())
        return;
    if (turn != nullptr)
    {
        // Taken over: the file is another's now, and stays.
        turn->file = juce::File();
        turn.reset();
    }
    if (folder != juce::File())
        waitForTurnFile();
}

void DataFolderLock::progress (SaveStep step)
{
    if (systemHeld)
    {
        // One count for every holder in turn: each adds to what the one before left.
        const auto count = readProgress (lockHandle) + 1;
        writeAt (lockHandle, &count, sizeof (count), kProgressOffset);
    }
    if (turn != nullptr)
    {
        ++turn->count;
        writeTurnLine();
    }
    tellStep (step, kind());
}

void setSaveLockClockOverride (const SaveLockClock* replacement) { clockOverride = replacement; }
void setSaveStepHook (SaveStepHook hook)                          { stepHook = hook; }
void setNoSystemLockOverride (bool none)                          { noSystemLock = none; }

//==============================================================================
FileStamp stampOf (const juce::File& file)
{
    FileStamp stamp;
    if (file == juce::File())
        return stamp;
   #if JUCE_WINDOWS
    const auto h = CreateFileW (file.getFullPathName().toWideCharPointer(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return stamp;
    BY_HANDLE_FILE_INFORMATION info {};
    if (GetFileInformationByHandle (h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    {
        const auto join = [] (DWORD high, DWORD low) { return ((juce::uint64) high << 32) | low; };
        stamp.regular = true;
        stamp.size = (juce::int64) join (info.nFileSizeHigh, info.nFileSizeLow);
        stamp.modifiedNs = (juce::int64) join (info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100;
        stamp.changedNs = (juce::int64) join (info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime) * 100;
        stamp.device = info.dwVolumeSerialNumber;
        stamp.fileId = join (info.nFileIndexHigh, info.nFileIndexLow);
    }
    CloseHandle (h);
   #else
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return stamp;
    stamp.regular = true;
    stamp.size = (juce::int64) info.st_size;
    stamp.device = (juce::uint64) info.st_dev;
    stamp.fileId = (juce::uint64) info.st_ino;
   #if JUCE_MAC
    stamp.modifiedNs = (juce::int64) info.st_mtimespec.tv_sec * 1000000000 + info.st_mtimespec.tv_nsec;
    stamp.changedNs = (juce::int64) info.st_ctimespec.tv_sec * 1000000000 + info.st_ctimespec.tv_nsec;
   #else
    stamp.modifiedNs = (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = (juce::int64) info.st_ctim.tv_sec * 1000000000 + info.st_ctim.tv_nsec;
   #endif
   #endif
    return stamp;
}

namespace
{
// The file's bytes and the stamp of the file they came from: read again should it be replaced
// while it is read.
std::vector<juce::uint8> readStamped (const juce::File& file, SaveReader read, FileStamp& stamp)
{
    std::vector<juce::uint8> bytes;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        stamp = stampOf (file);
        bytes = stamp.regular ? read (file) : std::vector<juce::uint8>();
        if (stampOf (file) == stamp)
            break;
    }
    return bytes;
}

// Merges done again because saves around the lock replaced the file: a bound, so that a save
// never goes round for ever; the turn file makes more than one rare.
constexpr int kMostMerges = 8;

// The replaced file's blocks are freed when its last name and descriptor go: kept open until the
// turn is handed on, that freeing (milliseconds for a bank of megabytes) is no part of the turn.
struct ReplacedFileKept
{
   #if ! JUCE_WINDOWS
    int fd = -1;
    // Never waiting on what stands at the name (a FIFO there is replaced like any file).
    void keep (const juce::File& file) { fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }
    ~ReplacedFileKept()
    {
        if (fd >= 0)
            ::close (fd);
    }
   #else
    void keep (const juce::File&) {}   // an open file could not be replaced there
   #endif
};
} // namespace

bool saveMergedFile (const juce::File& file, SaveReader read, const SaveMerge& merge)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    ReplacedFileKept replaced;
    // Where no file can be made beside this one (a folder that cannot be written, a read-only
    // volume, no inode left), nothing could be written: the save takes no turn and waits on
    // nothing, whatever stands at the lock's names. It still merges, so that a file that holds
    // what it would write already counts as saved.
    std::optional<StagedWrite> staged;
    staged.emplace (file);
    std::optional<DataFolderLock> lock;
    if (staged->reserve())
        lock.emplace (file.getParentDirectory());
    const auto progress = [&lock] (SaveStep step)
    {
        if (lock.has_value())
            lock->progress (step);
    };
    for (int merges = 1;; ++merges)
    {
        FileStamp stamp;
        auto onDisk = readStamped (file, read, stamp);
        progress (SaveStep::read);

        if (merges > 1)
            staged.emplace (file);
        const SaveWriter write = [&] (const void* data, size_t size)
        {
            // Equal to what was read: nothing to do (unless the merge took the bytes over).
            if (size == 0 ? ! stamp.regular
                          : (data != nullptr && onDisk.size() == size && std::memcmp (onDisk.data(), data, size) == 0))
                return true;
            return staged->prepare (data, size);
        };
        if (! merge (onDisk, write))
            return false;
        if (! staged->isPrepared())
            return true;
        progress (SaveStep::prepared);

        // Only a save that went around this one (a holder it took for hung, or no lock to be
        // had) replaces the file meanwhile: merged again over what it wrote, in turns with it.
        // Past the bound the file stays as the last of them wrote it, and this save failed.
        if (stampOf (file) != stamp)
        {
            if (merges >= kMostMerges)
                return false;
            if (lock.has_value())
                lock->takeTurnFileToo();
            continue;
        }
        replaced.keep (file);
        const bool done = staged->commit();
        progress (SaveStep::replaced);
        return done;
    }
}
