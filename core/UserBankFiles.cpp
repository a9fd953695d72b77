#include "core/UserBankFiles.h"
#include "core/DataFolder.h"
#include "core/SaveLock.h"
#include "model/RN7Class.h"
#include "model/RecordLayout.h"
#include <algorithm>
#include <array>
#include <mutex>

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
// A bank file replaced by another save is another file (the plug-in renames a new one over it):
// a stamp taken before it is read tells whether it is still the one read.
struct LoadedBank
{
    juce::String path;
    FileStamp stamp;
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
    const auto stamp = stampOf (file);
    auto& entry = loaded[(size_t) slot];
    if (entry.load.bank != nullptr && entry.path == file.getFullPathName() && entry.stamp == stamp)
        return entry.load;

    UserBankLoad load;
    load.bank = RN7Class::indexBankForSharing (objectType, readFileAsBytes (file));
    entry = { file.getFullPathName(), stamp, load };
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

    return saveMergedFile (file, readFileAsBytes, [&] (std::vector<juce::uint8>& bytes, const SaveWriter& write)
    {
        if (! bytes.empty())
        {
            if (changed.empty())
                return true;
            ObjectBankStore onDisk;
            onDisk.indexBankToChange (store.getObjectType(), std::move (bytes), store.getLastNumber());
            const bool placeable = std::all_of (changed.begin(), changed.end(), [&onDisk] (int n)
                                                { return onDisk.hasRecordSlot (n) && onDisk.hasRecordSlot (n + 1); });
            if (placeable && onDisk.getBankSize() > 0)
            {
                // Records the file holds as this instance has them already: nothing to write.
                bool differs = false;
                for (const int n : changed)
                    if (const auto record = store.getRecord (n); ! (onDisk.getRecord (n) == record))
                    {
                        onDisk.setRecord (n, record);
                        differs = true;
                    }
                return ! differs || onDisk.useBankBytes (write);
            }
        }
        // Written from the store in place: a copy of megabytes per bank is what made closing
        // an instance slow.
        return store.useBankBytes (write);
    });
}
