#pragma once
#include "core/DataFolder.h"
#include "core/JuceIncludes.h"
#include <functional>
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

// Delivers messages until the condition holds, for at most about ten seconds; returns the
// condition. Tests wait for an outcome this way, never for a fixed time.
inline bool runMessageLoopUntil (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
        runMessageLoop (2);
    return condition();
}
