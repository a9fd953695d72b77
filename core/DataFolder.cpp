#include "core/DataFolder.h"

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

bool writeBlockToFile (const juce::MemoryBlock& block, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    if (block.getSize() == 0)
        return file.existsAsFile() ? file.deleteFile() : true;

    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto temp = file.getSiblingFile ("." + file.getFileName() + ".tmp");
    {
        juce::FileOutputStream out (temp);
        if (! out.openedOk())
            return false;
        out.truncate();
        const bool written = out.write (block.getData(), block.getSize());
        out.flush();
        if (! written || out.getStatus().failed())
        {
            temp.deleteFile();
            return false;
        }
    }

    if (temp.getSize() != (juce::int64) block.getSize() || ! temp.moveFileTo (file))
    {
        temp.deleteFile();
        return false;
    }
    return true;
}

juce::MemoryBlock readFileAsBlock (const juce::File& file)
{
    juce::MemoryBlock block;
    if (file != juce::File() && file.existsAsFile())
        if (! file.loadFileAsData (block))
            block.reset();
    return block;
}
