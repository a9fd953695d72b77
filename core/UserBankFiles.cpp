#include "core/UserBankFiles.h"
#include "core/DataFolder.h"
#include "model/RN7Class.h"
#include "model/RecordLayout.h"
#include <algorithm>
#include <array>
#include <mutex>
#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

juce::MemoryBlock loadProgramBankFile()   { return readFileAsBlock (programBankFile()); }
juce::MemoryBlock loadMultiBankFile()     { return readFileAsBlock (multiBankFile()); }
juce::MemoryBlock loadFxChainBankFile()   { return readFileAsBlock (fxChainBankFile()); }
juce::MemoryBlock loadMultiInfoBankFile() { return readFileAsBlock (multiInfoBankFile()); }

juce::MemoryBlock loadUserBankFile (int objectType)
{
    switch (objectType)
    {
        case otProgram:   return loadProgramBankFile();
        case otMulti:     return loadMultiBankFile();
        case otFxChain:   return loadFxChainBankFile();
        case otMultiInfo: return loadMultiInfoBankFile();
        default:          return {};
    }
}

juce::File userBankFile (int objectType)
{
    switch (objectType)
    {
        case otProgram:   return programBankFile();
        case otMulti:     return multiBankFile();
        case otFxChain:   return fxChainBankFile();
        case otMultiInfo: return multiInfoBankFile();
        default:          return {};
    }
}

std::vector<juce::uint8> loadUserBankBytes (int objectType)
{
    return readFileAsBytes (userBankFile (objectType));
}

namespace
{
// What tells one state of a file from another without reading it. Where the system has them,
// the file's identity and change time too: the plug-in replaces a bank file by renaming a new
// one over it, which always gives a file of another identity.
struct FileIdentity
{
    bool regular = false;
    juce::int64 size = -1, modifiedNs = 0, changedNs = 0;
    juce::uint64 device = 0, inode = 0;
    juce::String path;

    bool operator== (const FileIdentity& o) const
    {
        return regular == o.regular && size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs
            && device == o.device && inode == o.inode && path == o.path;
    }
};

FileIdentity identify (const juce::File& file)
{
    FileIdentity id;
    id.path = file.getFullPathName();
   #if JUCE_WINDOWS
    id.regular = file.existsAsFile();
    if (id.regular)
    {
        id.size = file.getSize();
        id.modifiedNs = file.getLastModificationTime().toMilliseconds() * 1000000;
    }
   #else
    struct stat info {};
    if (file == juce::File() || ::stat (id.path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return id;
    id.regular = true;
    id.size = (juce::int64) info.st_size;
    id.device = (juce::uint64) info.st_dev;
    id.inode = (juce::uint64) info.st_ino;
   #if JUCE_MAC
    id.modifiedNs = (juce::int64) info.st_mtimespec.tv_sec * 1000000000 + info.st_mtimespec.tv_nsec;
    id.changedNs = (juce::int64) info.st_ctimespec.tv_sec * 1000000000 + info.st_ctimespec.tv_nsec;
   #else
    id.modifiedNs = (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
    id.changedNs = (juce::int64) info.st_ctim.tv_sec * 1000000000 + info.st_ctim.tv_nsec;
   #endif
   #endif
    return id;
}

struct LoadedBank
{
    FileIdentity identity;
    UserBankLoad load;
};
} // namespace

UserBankLoad loadSharedUserBank (int objectType)
{
    // The last bank loaded of each kind stays for the process's lifetime, so that instances
    // coming one after another (a host's scan, a session reloaded) read the file once too.
    static std::mutex lock;
    static std::array<LoadedBank, 3> loaded;
    const int slot = objectType == otProgram ? 0 : objectType == otMulti ? 1 : objectType == otFxChain ? 2 : -1;
    if (slot < 0)
        return {};

    const auto file = userBankFile (objectType);
    const std::lock_guard<std::mutex> sl (lock);
    // Taken before reading, so a file changed meanwhile is never taken as unchanged.
    const auto identity = identify (file);
    auto& entry = loaded[(size_t) slot];
    if (entry.load.bank != nullptr && entry.identity == identity)
        return entry.load;

    UserBankLoad load;
    load.bank = RN7Class::indexBankForSharing (objectType, readFileAsBytes (file));
    entry = { identity, load };
    return load;
}

bool saveUserBank (const ObjectBankStore& store, const juce::File& file)
{
    const auto changed = store.getChangedNumbers();
    const auto fileHoldsBank = [&file] { return file.existsAsFile() && file.getSize() > 0; };
    // A file that is there stays there whatever others write: with nothing to put in it,
    // there is nothing to wait for; nor with an empty bank (the multi information, never
    // read) and no file to remove.
    if (changed.empty() && (fileHoldsBank() || (store.getBankSize() == 0 && ! file.exists())))
        return true;

    // From the read to the replace, instances in every process and both binaries take turns:
    // each merges into what the last one wrote.
    const DataFolderLock lock (file.getParentDirectory());
    const auto write = [&file] (const juce::uint8* data, size_t size) { return writeBytesToFile (data, size, file); };
    if (fileHoldsBank())
    {
        if (changed.empty())
            return true;
        ObjectBankStore onDisk;
        onDisk.indexBank (store.getObjectType(), readFileAsBytes (file), store.getLastNumber());
        const bool placeable = std::all_of (changed.begin(), changed.end(), [&onDisk] (int n)
                                            { return onDisk.hasRecordSlot (n) && onDisk.hasRecordSlot (n + 1); });
        if (placeable && onDisk.getBankSize() > 0)
        {
            for (const int n : changed)
                onDisk.setRecord (n, store.getRecord (n));
            return onDisk.useBankBytes (write);
        }
    }
    // Written from the store in place: a copy of megabytes per bank is what made closing an
    // instance slow.
    return store.useBankBytes (write);
}
