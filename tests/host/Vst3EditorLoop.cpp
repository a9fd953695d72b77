// Opens and closes the VST3 plug-in's editor in a loop in the raw VST3 host, to measure how
// often a host meets the hand-over race of JUCE 7.0.5's MessageManagerLock in the plug-in's VST3
// wrapper. On Linux the wrapper takes that lock from the host's thread while its own message
// thread runs at these moments, which every cycle here goes through:
//  - a view made (its editor built under the lock) and released again without being attached
//    (the editor deleted under the lock), as hosts that only ask its size do;
//  - a view made and given a content scale before it is attached (the editor scaled under it);
//  - an instance released (three locks in the component's destructor), every few cycles.
// While a view is attached the host's thread is the plug-in's message thread and the lock is
// its own. Counted under gdb (a breakpoint on the lock's blocking message), a cycle takes the
// lock from the host's thread about five times. Several hosts at once: several processes.
// More than one host thread in one process calls the plug-in's views from more than one
// thread, which VST3 does not allow (JUCE's wrapper then runs its messages on whichever host
// thread serviced its run loop last, beside the other's editor); the option is there to show it.
// A crash or an abort ends the program; a hang (no cycle finished for two minutes) aborts it,
// so that gdb or a core shows every thread's stack.
//
// Usage: quenda_vst3_editor_loop [seconds = 60] [cycles per instance = 10] [host threads = 1]
// It loads the test build of the VST3 module (the deliverable's code and JUCE's wrapper) and
// needs a display (xvfb-run -a). Prints what it did; exit status 0 when every cycle ended.
#include "Vst3Host.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace rawvst3;
using Clock = std::chrono::steady_clock;

std::atomic<long> cycles { 0 }, instances { 0 }, failures { 0 };
std::atomic<bool> stopping { false };

void hostLoop (Module& module, Clock::time_point end, int cyclesPerInstance)
{
    while (Clock::now() < end && ! stopping)
    {
        Host host (module);
        if (! host.isValid())
        {
            std::fprintf (stderr, "no instance: %s\n", host.getError().c_str());
            ++failures;
            return;
        }
        for (int c = 0; c < cyclesPerInstance && Clock::now() < end; ++c)
        {
            if (! host.probeEditor() || ! host.openEditor (c % 2 == 0 ? 2.0f : 1.5f))
            {
                std::fprintf (stderr, "no editor\n");
                ++failures;
                return;
            }
            host.service (5);
            host.closeEditor();
            ++cycles;
        }
        ++instances;
    }
}
} // namespace

int main (int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi (argv[1]) : 60;
    const int perInstance = argc > 2 ? std::max (1, std::atoi (argv[2])) : 10;
    const int threads = argc > 3 ? std::max (1, std::atoi (argv[3])) : 1;

    // The plug-in keeps its files under the user's configuration folder: a throw-away one.
    char folder[] = "/tmp/quenda-editor-loop-XXXXXX";
    if (mkdtemp (folder) == nullptr)
        return 2;
    ::setenv ("HOME", folder, 1);
    ::setenv ("XDG_CONFIG_HOME", (std::string (folder) + "/.config").c_str(), 1);

    Module module;
    std::string error;
    if (! module.load (QUENDA_VST3_TEST_MODULE, error))
    {
        std::fprintf (stderr, "%s: %s\n", QUENDA_VST3_TEST_MODULE, error.c_str());
        return 2;
    }

    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds (seconds);
    std::thread watchdog ([] {
        long last = -1;
        auto lastChange = Clock::now();
        while (! stopping)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
            if (const long now = cycles.load(); now != last)
            {
                last = now;
                lastChange = Clock::now();
            }
            else if (Clock::now() - lastChange > std::chrono::minutes (2))
            {
                std::fprintf (stderr, "HANG: no cycle ended for two minutes (%ld cycles so far)\n", now);
                std::abort();
            }
        }
    });

    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back (hostLoop, std::ref (module), end, perInstance);
    for (auto& h : hosts)
        h.join();
    stopping = true;
    watchdog.join();

    const double took = std::chrono::duration<double> (Clock::now() - start).count();
    std::printf ("%ld cycles, %ld instances released, on %d host threads in %.0f s; %ld failures\n", cycles.load(),
                 instances.load(), threads, took, failures.load());
    module.shutdown();
    module.unload();
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
    return failures == 0 ? 0 : 1;
}
