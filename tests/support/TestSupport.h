#pragma once
#include "core/DataFolder.h"
#include "core/JuceIncludes.h"
#include <gtest/gtest.h>

// Points the application-data folder at a fresh temporary folder for one test.
class FreshDataFolder
{
public:
    FreshDataFolder() : previous (appDataFolder())
    {
        folder = juce::File::createTempFile ("quenda-data");
        folder.createDirectory();
        setAppDataFolderOverride (folder);
    }
    ~FreshDataFolder()
    {
        setAppDataFolderOverride (previous);
        folder.deleteRecursively();
    }
    juce::File pluginFolder() const { return folder.getChildFile ("Quenda T7310"); }

    juce::File previous, folder;
};

// Delivers pending asynchronous messages (change messages, async updates) on this thread.
inline void runMessageLoop (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
