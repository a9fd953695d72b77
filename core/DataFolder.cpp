#include "core/DataFolder.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace
{
juce::CriticalSection overrideLock;
juce::File& overrideFolder()
{
    static juce::File folder;
    return folder;
}
} // namespace

void setAppDataFolderOverride (const juce::File& folder)
{
    const juce::ScopedLock sl (overrideLock);
    overrideFolder() = folder;
}

juce::File appDataFolder()
{
    {
        const juce::ScopedLock sl (overrideLock);
        if (overrideFolder() != juce::File())
            return overrideFolder();
    }
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::String pluginFolderName()
{
    return juce::String ("Quenda T7310") + juce::File::getSeparatorString();
}

juce::File pluginDataFolder()
{
    const auto base = appDataFolder();
    // Without an application-data folder the files go to the system's temporary folder,
    // so the plug-in still loads and keeps its files for the session.
    const auto root = base == juce::File() ? juce::File::getSpecialLocation (juce::File::tempDirectory) : base;
    return root.getChildFile ("Quenda T7310");
}

juce::File pluginDataFile (const juce::String& fileName) { return pluginDataFolder().getChildFile (fileName); }

juce::File defaultArrangementFile()     { return pluginDataFile ("preset.t73xx_arr"); }
juce::File defaultArrangementBankFile() { return pluginDataFile ("preset bank.t73xx_arrbank"); }
juce::File programBankFile()            { return pluginDataFile ("T73XX_Program Data.dat"); }
juce::File multiBankFile()              { return pluginDataFile ("T73XX_Multi Data.dat"); }
juce::File fxChainBankFile()            { return pluginDataFile ("T73XX_FX Chain Data.dat"); }
juce::File multiInfoBankFile()          { return pluginDataFile ("T73XX_Multi Info Data.dat"); }
juce::File portNamesFile()              { return pluginDataFile ("t7310ports.dat"); }
juce::File settingsFile()               { return pluginDataFile ("morvipt73xx.dat"); }

namespace
{
// The temporary files of the safe write are named "." + target name + "." + a random part +
// this suffix, so leftovers of an interrupted write can be told from everything else.
const char tempSuffix[] = ".tmp";

bool replaceWithPlatformCall (const juce::File& from, const juce::File& to)
{
   #if JUCE_WINDOWS
    return MoveFileExW (from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
   #else
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
   #endif
}

std::atomic<FileReplacer> replacerOverride { nullptr };

// Whether the file holds exactly these bytes already.
bool fileHolds (const juce::File& file, const void* data, size_t size)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) size)
        return false;
    juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);
    return mapped.getData() != nullptr && mapped.getSize() == size
        && std::memcmp (mapped.getData(), data, size) == 0;
}
} // namespace

void setFileReplacerOverride (FileReplacer replacer) { replacerOverride = replacer; }

bool replaceFileAtomically (const juce::File& from, const juce::File& to)
{
    if (auto* replacer = replacerOverride.load())
        return replacer (from, to);
    return replaceWithPlatformCall (from, to);
}

bool writeBlockToFile (const juce::MemoryBlock& block, const juce::File& file)
{
    return writeBytesToFile (block.getData(), block.getSize(), file);
}

bool writeBytesToFile (const void* data, size_t size, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    if (size == 0 || data == nullptr)
        return file.existsAsFile() ? file.deleteFile() : true;

    // Rewriting identical bytes costs a sync to disk and wears the medium for nothing.
    if (fileHolds (file, data, size))
        return true;

    if (const auto folder = file.getParentDirectory(); ! folder.createDirectory() && ! folder.isDirectory())
        return false;

    const auto temp = file.getSiblingFile ("." + file.getFileName() + "."
                                           + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                           + tempSuffix);
    {
        juce::FileOutputStream out (temp);
        if (! out.openedOk())
            return false;
        out.truncate();
        const bool written = out.write (data, size);
        out.flush();  // also syncs, so the rename never publishes a file whose bytes are not on disk
        if (! written || out.getStatus().failed())
        {
            temp.deleteFile();
            return false;
        }
    }

    // One atomic step: at every moment the target is either the old file or the new one.
    if (temp.getSize() != (juce::int64) size || ! replaceFileAtomically (temp, file))
    {
        temp.deleteFile();
        return false;
    }
    return true;
}

namespace
{
enum class Attempt { taken, busy, failed };

#if JUCE_WINDOWS
// Byte 0 of the lock file, locked through the handle: a lock of one handle excludes every
// other handle, in this process too, and the system releases it when its process ends.
std::intptr_t openLockFile (const juce::File& file)
{
    const auto h = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : (std::intptr_t) h;
}

Attempt tryLock (std::intptr_t handle)
{
    OVERLAPPED start {};
    if (LockFileEx ((HANDLE) handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
        return Attempt::taken;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::busy : Attempt::failed;
}

void unlockAndClose (std::intptr_t handle, bool held)
{
    OVERLAPPED start {};
    if (held)
        UnlockFileEx ((HANDLE) handle, 0, 1, 0, &start);
    CloseHandle ((HANDLE) handle);
}
#else
// flock() locks belong to the open file description: each lock opens the file anew, so that
// two copies of this code in one process (a VST2 and a VST3 instance) and two threads exclude
// each other as two processes do. POSIX record locks (fcntl, and JUCE's InterProcessLock)
// are held per process and dropped when any descriptor of the file closes: they would not.
std::intptr_t openLockFile (const juce::File& file)
{
    int fd;
    do
        fd = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

Attempt tryLock (std::intptr_t fd)
{
    for (;;)
    {
        if (::flock ((int) fd, LOCK_EX | LOCK_NB) == 0)
            return Attempt::taken;
        if (errno != EINTR)
            return errno == EWOULDBLOCK ? Attempt::busy : Attempt::failed;
    }
}

void unlockAndClose (std::intptr_t fd, bool held)
{
    if (held)
        ::flock ((int) fd, LOCK_UN);
    ::close ((int) fd);
}
#endif

// Threads of this copy of the code also take turns on a mutex first: the system's lock
// orders them as well, but only the mutex tells the thread checkers so.
std::mutex& threadsOfThisCopy()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

DataFolderLock::DataFolderLock (const juce::File& folder, int maxWaitMs)
{
    // Made by whoever comes first: another process or thread may make it at the same moment.
    if (folder == juce::File() || (! folder.createDirectory() && ! folder.isDirectory()))
        return;
    handle = openLockFile (folder.getChildFile (kFileName));
    if (handle == -1)
        return;

    // Polled rather than blocking, so that the wait has a bound; short pauses first, as a
    // holder is usually one save of a few tens of milliseconds away from letting go.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, maxWaitMs);
    for (int pause = 1;; pause = juce::jmin (pause * 2, 16))
    {
        if (! ownsMutex)
            ownsMutex = threadsOfThisCopy().try_lock();
        const auto attempt = ownsMutex ? tryLock (handle) : Attempt::busy;
        if (attempt == Attempt::taken)
        {
            held = true;
            return;
        }
        if (attempt == Attempt::failed || juce::Time::getMillisecondCounterHiRes() >= deadline)
            break;
        juce::Thread::sleep (pause);
    }
    if (ownsMutex)
        threadsOfThisCopy().unlock();
    ownsMutex = false;
    unlockAndClose (handle, false);
    handle = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (handle != -1)
        unlockAndClose (handle, held);
    if (ownsMutex)
        threadsOfThisCopy().unlock();
}

int removeLeftoverTempFiles()
{
    // A write in progress in another process (hosts that run each plug-in in a process of
    // its own) is spared: only files untouched for a minute are leftovers.
    const auto cutoff = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    int removed = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (pluginDataFolder(), false, "*", juce::File::findFiles))
    {
        const auto name = entry.getFile().getFileName();
        // The save lock's file starts with a dot too, but never ends in the suffix: it stays.
        if (name.startsWithChar ('.') && name.endsWith (tempSuffix) && entry.getModificationTime() < cutoff
            && entry.getFile().deleteFile())
            ++removed;
    }
    return removed;
}

juce::MemoryBlock readFileAsBlock (const juce::File& file)
{
    juce::MemoryBlock block;
    if (file != juce::File() && file.existsAsFile())
        if (! file.loadFileAsData (block))
            block.reset();
    return block;
}

std::vector<juce::uint8> readFileAsBytes (const juce::File& file)
{
    std::vector<juce::uint8> bytes;
    if (file == juce::File() || ! file.existsAsFile())
        return bytes;
    juce::FileInputStream in (file);
    const auto length = in.openedOk() ? in.getTotalLength() : (juce::int64) -1;
    if (length <= 0 || length > (juce::int64) std::numeric_limits<int>::max())
        return bytes;
    bytes.resize ((size_t) length);
    // A file that shrank while it was read gives nothing rather than a bank padded with zeros.
    if (in.read (bytes.data(), (int) length) != (int) length)
        bytes.clear();
    return bytes;
}
