#include "core/DataFolder.h"
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <sys/stat.h>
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
    if (! isRegularFile (file) || file.getSize() != (juce::int64) size)
        return false;
    juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);
    return mapped.getData() != nullptr && mapped.getSize() == size
        && std::memcmp (mapped.getData(), data, size) == 0;
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
   #if JUCE_WINDOWS
    return file.existsAsFile();
   #else
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}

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

    StagedWrite write (file);
    return write.prepare (data, size) && write.commit();
}

std::uint64_t randomNameWord()
{
    static std::mutex lock;
    static std::mt19937_64 engine { [] { std::random_device device; return ((std::uint64_t) device() << 32) ^ device(); }() };
    const std::lock_guard<std::mutex> sl (lock);
    return engine();
}

StagedWrite::StagedWrite (const juce::File& file) : target (file) {}

StagedWrite::~StagedWrite()
{
    if (temp != juce::File())
        temp.deleteFile();
}

bool StagedWrite::reserve()
{
    if (target == juce::File() || target.isDirectory())
        return false;
    // Made again should a clean-up of leftovers have taken it during a long wait.
    if (temp == juce::File())
        temp = target.getSiblingFile ("." + target.getFileName() + "."
                                      + juce::String::toHexString ((juce::int64) randomNameWord()) + tempSuffix);
    if (temp.create().wasOk() && temp.existsAsFile())
        return true;
    temp = juce::File();
    return false;
}

bool StagedWrite::prepare (const void* data, size_t size)
{
    jassert (! prepared);
    if (target == juce::File() || target.isDirectory())
        return false;
    if (size == 0 || data == nullptr)
    {
        removes = prepared = true;
        return true;
    }
    // Made now unless reserved: empty either way, so no truncation (which would sync once more).
    if (temp.getSize() != 0 || ! reserve())
        return false;
    {
        juce::FileOutputStream out (temp);
        if (! out.openedOk())
            return false;
        const bool written = out.write (data, size);
        out.flush();  // also syncs, so the rename never publishes a file whose bytes are not on disk
        if (! written || out.getStatus().failed())
            return false;
    }
    prepared = temp.getSize() == (juce::int64) size;
    return prepared;
}

bool StagedWrite::commit()
{
    if (! prepared)
        return false;
    prepared = false;
    if (removes)
        return ! target.existsAsFile() || target.deleteFile();
    // One atomic step: at every moment the target is either the old file or the new one.
    if (! replaceFileAtomically (temp, target))
        return false;
    temp = juce::File();
    return true;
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
        // The save lock's files start with a dot too, but never end in the suffix: they stay.
        // A turn file moved aside to be taken over does, and goes if its taker died.
        if (name.startsWithChar ('.') && name.endsWith (tempSuffix) && entry.getModificationTime() < cutoff
            && entry.getFile().deleteFile())
            ++removed;
    }
    return removed;
}

juce::MemoryBlock readFileAsBlock (const juce::File& file)
{
    juce::MemoryBlock block;
    if (isRegularFile (file))
        if (! file.loadFileAsData (block))
            block.reset();
    return block;
}

std::vector<juce::uint8> readFileAsBytes (const juce::File& file)
{
    std::vector<juce::uint8> bytes;
    if (! isRegularFile (file))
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
