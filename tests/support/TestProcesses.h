#pragma once
#include "core/JuceIncludes.h"
#include <sys/types.h>

// The test program started again as a second process, for tests of what processes sharing a
// data folder do to each other. A test file registers a mode by name; the program started
// with "--quenda-child=<name> args..." runs that mode instead of the tests, with JUCE up and
// the simulated MIDI devices, and exits with what it returns.
using ChildMain = int (*) (const juce::StringArray& args);

struct ChildMode
{
    ChildMode (const char* name, ChildMain run);
};

// Runs the mode the command line asks for, if it asks for one.
bool runChildModeIfAsked (int argc, char** argv, int& exitCode);

// One child in a mode. Its environment is this one's without GoogleTest's variables, so that
// neither shards nor output files of the test run reach it. One still running when the
// object goes is killed.
class TestChild
{
public:
    TestChild (const char* mode, const juce::StringArray& args);
    ~TestChild();

    bool started() const noexcept { return pid > 0; }
    // Its exit code once it ends; -1 when it was killed, failed to start, or hung for two
    // minutes (it is then killed).
    int waitForExit();
    // Ends it as a crash would, without a chance to clean up, and waits until it has gone.
    void kill();
    // Waits until it has stopped itself (SIGSTOP), for at most two minutes; false when it
    // ended or did not stop.
    bool waitUntilStopped();
    // Lets a stopped child go on.
    void resume();

private:
    pid_t pid = -1;
    int status = -1;
};
