// Holds back one thread of a running process at a time while all its other threads run on:
// a thread chosen at random among those with the given names, for a random while, again and
// again until the process ends. A stop signal would stop every thread of the process; a
// tracer's interrupt stops only the thread it is attached to.
//
//     quenda_thread_freezer <pid> <seed> <min ms> <max ms> <thread name>...
//
// Each hold is printed ("held <name> <tid> <ms>"), so that a failure can be set beside the
// holds around it. Needs the right to trace the process (root, or ptrace_scope 0).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace
{
struct Task
{
    int tid;
    std::string name;
};

std::vector<Task> namedTasks (int pid, const std::vector<std::string>& names)
{
    std::vector<Task> tasks;
    const auto folder = "/proc/" + std::to_string (pid) + "/task";
    if (auto* dir = opendir (folder.c_str()))
    {
        while (auto* entry = readdir (dir))
        {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm (folder + "/" + entry->d_name + "/comm");
            std::string name;
            if (! std::getline (comm, name))
                continue;
            for (const auto& wanted : names)
                if (name == wanted.substr (0, 15))   // the kernel keeps 15 characters of a name
                    tasks.push_back ({ std::atoi (entry->d_name), name });
        }
        closedir (dir);
    }
    return tasks;
}

bool alive (int pid)
{
    return kill (pid, 0) == 0 || errno != ESRCH;
}

// Stops the thread, keeps it stopped for ms, and lets it go; false when it could not be held.
bool hold (int tid, int ms)
{
    if (ptrace (PTRACE_SEIZE, tid, nullptr, nullptr) != 0)
        return false;
    bool held = false;
    if (ptrace (PTRACE_INTERRUPT, tid, nullptr, nullptr) == 0)
    {
        int status = 0;
        held = waitpid (tid, &status, __WALL) == tid && WIFSTOPPED (status);
    }
    if (held)
        std::this_thread::sleep_for (std::chrono::milliseconds (ms));
    ptrace (PTRACE_DETACH, tid, nullptr, nullptr);
    return held;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf (stderr, "usage: %s <pid> <seed> <min ms> <max ms> <thread name>...\n", argv[0]);
        return 2;
    }
    const int pid = std::atoi (argv[1]);
    std::mt19937 rng ((unsigned) std::strtoul (argv[2], nullptr, 10));
    const int minMs = std::atoi (argv[3]), maxMs = std::max (minMs, std::atoi (argv[4]));
    const std::vector<std::string> names (argv + 5, argv + argc);

    int holds = 0;
    while (alive (pid))
    {
        // A short stretch with every thread running, then one held.
        std::this_thread::sleep_for (std::chrono::milliseconds (20 + rng() % 200));
        const auto tasks = namedTasks (pid, names);
        if (tasks.empty())
            continue;
        const auto& task = tasks[rng() % tasks.size()];
        const int ms = minMs + (int) (rng() % (unsigned) (maxMs - minMs + 1));
        if (hold (task.tid, ms))
        {
            ++holds;
            std::printf ("held %s %d %d\n", task.name.c_str(), task.tid, ms);
            std::fflush (stdout);
        }
    }
    std::printf ("%d holds\n", holds);
    return 0;
}
