#include "core/JuceIncludes.h"
#include <benchmark/benchmark.h>

// The benchmarks build model objects that are components and change broadcasters, so the
// framework is initialised around the run.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
