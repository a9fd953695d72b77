// What one instance costs a host: creating and destroying the VST3 deliverable through
// JUCE's VST3 hosting, side by side with an empty plug-in that has the same number of
// legacy parameters. Prints the ratio of the two means at the end.
#include <juce_audio_processors/juce_audio_processors.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>

namespace
{
std::unique_ptr<juce::AudioPluginFormat> vst3Format;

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
BENCHMARK_CAPTURE (createAndDestroy, Quenda, QUENDA_VST3_PATH)->Unit (benchmark::kMillisecond)->MinTime (3.0);

int main (int argc, char** argv)
{
    // The plug-in keeps its files under the user's data folder: a home of this run's own.
    auto home = juce::File::createTempFile ("quenda-bench-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        vst3Format = std::make_unique<juce::VST3PluginFormat>();
        benchmark::Initialize (&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        const auto quenda = reporter.seconds["createAndDestroy/Quenda"];
        const auto empty = reporter.seconds["createAndDestroy/EmptyWith4394Parameters"];
        if (quenda > 0 && empty > 0)
            std::printf ("instance cost ratio (Quenda / empty with 4394 parameters): %.2f\n", quenda / empty);
        else
            result = 1;
        vst3Format.reset();
    }
    home.deleteRecursively();
    return result;
}
