/*
 * Lets a test run this same executable as a second process in a named mode. ChildMode objects
 * register a function under a name, and runChildModeIfAsked runs the one named on the command line
 * in place of the tests. TestChild spawns the executable with that flag and watches it through
 * waitpid. A TestChild holds the child's pid until the child has been reaped, and -1 after that,
 * and every method checks it.
 */
#include "support/TestProcesses.h"
#include "support/SimMidiDevices.h"
#include <cerrno>
#include <csignal>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
constexpr const char* kModeFlag = "--quenda-child=";

std::map<std::string, ChildMain>& modes()
{
    // A function-local static is built on first use, so ChildMode objects constructed during
    // static initialisation in other files can register whatever the order in which files are
    // initialised.
    static std::map<std::string, ChildMain> all;
    return all;
}
} // namespace

ChildMode::ChildMode (const char* name, ChildMain run) { modes()[name] = run; }

bool runChildModeIfAsked (int argc, char** argv, int& exitCode)
{
    if (argc < 2 || std::strncmp (argv[1], kModeFlag, std::strlen (kModeFlag)) != 0)
        return false;
    // The mode name is the rest of argv[1] after the flag.
    const auto found = modes().find (argv[1] + std::strlen (kModeFlag));
    if (found == modes().end())
    {
        // An unknown mode still counts as child mode, with exit code 100, so the tests are not
        // run.
        exitCode = 100;
        return true;
    }
    juce::StringArray args;
    for (int i = 2; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    const juce::ScopedJuceInitialiser_GUI juce;
    setMidiDeviceBackendOverride (std::make_shared<SimMidiBackend>());
    exitCode = found->second (args);
    // The backend override is cleared before the JUCE initialiser goes out of scope.
    setMidiDeviceBackendOverride (nullptr);
    return true;
}

TestChild::TestChild (const char* mode, const juce::StringArray& args)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    std::vector<std::string> words { program, std::string (kModeFlag) + mode };
    for (const auto& arg : args)
        words.push_back (arg.toStdString());
    // argv points into the strings held in words, which must outlive the spawn call.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    std::vector<char*> env;
    // Every variable whose name begins with GTEST_ is left out.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::strncmp (*e, "GTEST_", 6) != 0)
            env.push_back (*e);
    env.push_back (nullptr);

    if (posix_spawn (&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0)
        pid = -1;
}

TestChild::~TestChild()
{
    if (pid > 0)
        kill();
}

int TestChild::waitForExit()
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0;
    while (pid > 0)
    {
        const auto done = ::waitpid (pid, &status, WNOHANG);
        // Only a reaped child, or a waitpid error other than EINTR, ends the wait; an error also
        // sets status to -1.
        if (done == pid || (done < 0 && errno != EINTR))
        {
            pid = -1;
            if (done < 0)
                status = -1;
            break;
        }
        if (juce::Time::getMillisecondCounterHiRes() > end)
        {
            kill();
            return -1;
        }
        juce::Thread::sleep (2);
    }
    // Only a normal exit yields its code; a child ended by a signal gives -1.
    return status != -1 && WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

void TestChild::kill()
{
    if (pid <= 0)
        return;
    ::kill (pid, SIGKILL);
    // A blocking waitpid reaps the killed child, retrying when a signal interrupts it.
    while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    pid = -1;
    status = -1;
}

bool TestChild::waitUntilStopped()
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0;
    while (pid > 0 && juce::Time::getMillisecondCounterHiRes() < end)
    {
        int got = 0;
        // WUNTRACED makes waitpid report a stop as well as an exit.
        const auto done = ::waitpid (pid, &got, WNOHANG | WUNTRACED);
        if (done == pid)
        {
            if (WIFSTOPPED (got))
                return true;
            // The child ended instead of stopping, so its status is kept and it counts as gone.
            status = got;
            pid = -1;
            return false;
        }
        if (done < 0 && errno != EINTR)
            return false;
        juce::Thread::sleep (2);
    }
    return false;
}

void TestChild::resume()
{
    if (pid > 0)
        ::kill (pid, SIGCONT);
}
