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

namespace juce
{
// JUCE's own step of its message loop on Linux and Windows: delivers what is pending, or
// returns false at once when nothing is. The plug-in's code is built without modal loops,
// which takes runDispatchLoopUntil away; tests run the loop with this step instead.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers pending asynchronous messages (change messages, async updates) on this thread
// for the given time.
inline void runMessageLoop (int milliseconds = 20)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounterHiRes() < end);
}

// Delivers every message pending on this thread's queue, and those they post in turn, until
// none is left: what a call on this thread set going has then been delivered, however slow the
// machine. (Bounded by count: a message that always posts another cannot hold it forever.)
inline void deliverPendingMessages()
{
    for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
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

// Waits, without running the message loop, until the condition holds or about ten seconds
// have passed; returns the condition.
inline bool waitUntil (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);
    return condition();
}

// How often the stress tests repeat: a few rounds in the normal run, QUENDA_STRESS_ROUNDS
// of them in a longer one.
inline int stressRounds (int normalRounds)
{
    const auto rounds = juce::SystemStats::getEnvironmentVariable ("QUENDA_STRESS_ROUNDS", {}).getIntValue();
    return rounds > 0 ? rounds : normalRounds;
}
