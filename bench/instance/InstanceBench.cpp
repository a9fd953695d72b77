// What one instance costs a host: creating and destroying the VST3 deliverable through
// JUCE's VST3 hosting, side by side with an empty plug-in that has the same number of
// legacy parameters. Prints the ratio of the two means at the end.
//
//   quenda_bench_instance                      Google Benchmark runs of both, then the ratio
//   quenda_bench_instance --rounds R --count N  R interleaved rounds of N instances each
//   quenda_bench_instance --memory [--live L]   resident memory per live instance, one and L alive
//
// QUENDA_BENCH_VST3 names another build of ours to measure in the place of this tree's.
// Every run has a home of its own; its first instance leaves the user bank files in it, as
// a musician's data folder holds them, and what follows is measured against those.
#include <juce_audio_processors/juce_audio_processors.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

namespace
{
std::unique_ptr<juce::AudioPluginFormat> vst3Format;

const char* quendaPath()
{
    const auto* other = std::getenv ("QUENDA_BENCH_VST3");
    return other != nullptr && *other != 0 ? other : QUENDA_VST3_PATH;
}

juce::PluginDescription describe (const char* path)
{
    juce::OwnedArray<juce::PluginDescription> found;
    vst3Format->findAllTypesForFile (found, path);
    if (found.size() != 1)
    {
        std::fprintf (stderr, "cannot load %s\n", path);
        std::exit (1);
    }
    return *found[0];
}

void createAndDestroy (benchmark::State& state, const char* path)
{
    const auto description = describe (path);
    for (auto _ : state)
    {
        juce::String error;
        auto instance = vst3Format->createInstanceFromDescription (description, 44100.0, 512, error);
        if (instance == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }
        instance.reset();
    }
}

// Collects the mean real time per run so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns (runs);
    }
    std::map<std::string, double> seconds;
};
} // namespace

BENCHMARK_CAPTURE (createAndDestroy, EmptyWith4394Parameters, QUENDA_EMPTY_VST3_PATH)->Unit (benchmark::kMillisecond)->MinTime (3.0);
BENCHMARK_CAPTURE (createAndDestroy, Quenda, quendaPath())->Unit (benchmark::kMillisecond)->MinTime (3.0);

namespace
{
std::unique_ptr<juce::AudioPluginInstance> create (const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = vst3Format->createInstanceFromDescription (description, 44100.0, 512, error);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "cannot create %s: %s\n", description.name.toRawUTF8(), error.toRawUTF8());
        std::exit (1);
    }
    return instance;
}

// R rounds, each creating and destroying N instances of the empty plug-in and then N of
// ours: load that comes and goes on a shared machine falls on both alike.
int runRounds (int rounds, int count)
{
    const auto empty = describe (QUENDA_EMPTY_VST3_PATH);
    const auto quenda = describe (quendaPath());
    create (empty).reset();
    create (quenda).reset();   // leaves the user bank files in the data folder

    const auto meanMs = [count] (const juce::PluginDescription& d)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        for (int i = 0; i < count; ++i)
            create (d).reset();
        return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0 / count;
    };
    double sumEmpty = 0, sumQuenda = 0;
    for (int r = 1; r <= rounds; ++r)
    {
        const auto e = meanMs (empty);
        const auto q = meanMs (quenda);
        sumEmpty += e;
        sumQuenda += q;
        std::printf ("round %d: create + destroy, empty %.2f ms, Quenda %.2f ms, ratio %.2f\n", r, e, q, q / e);
    }
    std::printf ("all rounds: empty %.2f ms, Quenda %.2f ms, ratio %.2f\n", sumEmpty / rounds, sumQuenda / rounds, sumQuenda / sumEmpty);
    return 0;
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double) resident * (double) ::sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// One plug-in in this process, described in the file 'described' (so that nothing of it is
// loaded before the first measure): resident memory before its module is loaded, with 'live'
// instances alive (the first of them loads the module), with none alive after those went, and
// with 'live' alive again, each instance prepared and given one block as a host playing a
// session does. Prints the four figures in megabytes on one line.
int measureMemoryOf (const juce::File& described, int live)
{
    juce::PluginDescription description;
    const auto xml = juce::parseXML (described);
    if (xml == nullptr || ! description.loadFromXml (*xml))
        return 1;

    const auto settle = []
    {
        // Freed memory back to the system, so that only what is held counts.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        ::malloc_trim (0);
        return residentMegabytes();
    };
    const auto holdInstances = [&]
    {
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < live; ++i)
        {
            instances.push_back (create (description));
            instances.back()->prepareToPlay (44100.0, 512);
            buffer.clear();
            instances.back()->processBlock (buffer, midi);
        }
        return instances;
    };

    const auto before = settle();
    auto instances = holdInstances();
    const auto first = settle();
    instances.clear();
    const auto none = settle();
    instances = holdInstances();
    const auto again = settle();
    instances.clear();
    std::printf ("%.2f %.2f %.2f %.2f\n", before, first, none, again);
    return 0;
}

// Each plug-in measured in a process of its own, so that neither's leftovers count for the
// other; a first run of ours leaves the user bank files in the data folder.
int runMemory (const char* self, int live)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    struct Figures { double everything = 0, more = 0; };
    const auto measure = [&] (const char* path, int count, Figures& figures)
    {
        const auto described = home.getChildFile (juce::File::createLegalFileName (path) + ".xml");
        if (! describe (path).createXml()->writeTo (described))
            return false;
        juce::ChildProcess child;
        juce::StringArray args { self, "--memory-of", described.getFullPathName(), "--live", juce::String (count) };
        if (! child.start (args, juce::ChildProcess::wantStdOut))
            return false;
        const auto out = child.readAllProcessOutput().trim();
        const auto words = juce::StringArray::fromTokens (out.fromLastOccurrenceOf ("\n", false, false), " ", "");
        if (child.getExitCode() != 0 || words.size() != 4)
        {
            std::fprintf (stderr, "memory run of %s failed: %s\n", path, out.toRawUTF8());
            return false;
        }
        figures.everything = (words[1].getDoubleValue() - words[0].getDoubleValue()) / count;
        figures.more = (words[3].getDoubleValue() - words[2].getDoubleValue()) / count;
        return true;
    };
    Figures warmUp, empty, quenda, emptyOne, quendaOne;
    if (! measure (quendaPath(), 1, warmUp)
        || ! measure (QUENDA_EMPTY_VST3_PATH, live, empty) || ! measure (quendaPath(), live, quenda)
        || ! measure (QUENDA_EMPTY_VST3_PATH, 1, emptyOne) || ! measure (quendaPath(), 1, quendaOne))
        return 1;
    const auto line = [] (const char* what, double e, double q)
    {
        std::printf ("%s: empty %.2f MB, Quenda %.2f MB, ratio %.2f\n", what, e, q, q / e);
    };
    std::printf ("resident memory per live instance (prepared, one block each)\n");
    line ("  one alive, module loading and one-time data counted", emptyOne.everything, quendaOne.everything);
    line ("  one alive, after an earlier one had gone", emptyOne.more, quendaOne.more);
    const auto label = juce::String (live);
    line (("  " + label + " alive, module loading and one-time data counted").toRawUTF8(), empty.everything, quenda.everything);
    line (("  " + label + " alive, after " + label + " earlier ones had gone").toRawUTF8(), empty.more, quenda.more);
    return 0;
}

int intArgument (int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], name) == 0)
            return juce::jmax (1, std::atoi (argv[i + 1]));
    return fallback;
}

const char* textArgument (int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

bool hasFlag (int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], name) == 0)
            return true;
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // The plug-in keeps its files under the user's data folder: a home of this run's own
    // (a memory run's children share their parent's).
    const auto* memoryOf = textArgument (argc, argv, "--memory-of");
    juce::File home;
    if (memoryOf == nullptr)
    {
        home = juce::File::createTempFile ("quenda-bench-home");
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        vst3Format = std::make_unique<juce::VST3PluginFormat>();
        const int live = intArgument (argc, argv, "--live", 8);
        if (memoryOf != nullptr)
            result = measureMemoryOf (juce::File (memoryOf), live);
        else if (hasFlag (argc, argv, "--memory"))
            result = runMemory (argv[0], live);
        else if (hasFlag (argc, argv, "--rounds"))
            result = runRounds (intArgument (argc, argv, "--rounds", 4), intArgument (argc, argv, "--count", 20));
        else
        {
            benchmark::Initialize (&argc, argv);
            RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks (&reporter);
            const auto quenda = reporter.seconds["createAndDestroy/Quenda"];
            const auto empty = reporter.seconds["createAndDestroy/EmptyWith4394Parameters"];
            if (quenda > 0 && empty > 0)
                std::printf ("instance cost ratio (Quenda / empty with 4394 parameters): %.2f\n", quenda / empty);
            else
                result = 1;
        }
        vst3Format.reset();
    }
    if (home != juce::File())
        home.deleteRecursively();
    return result;
}
