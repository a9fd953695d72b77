// Runs the benchmarks with JUCE's message manager up and a data folder of their own.
#include "core/DataFolder.h"
#include "core/JuceIncludes.h"
#include "support/SimMidiDevices.h"
#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::createTempFile ("quenda-bench");
    folder.createDirectory();
    setAppDataFolderOverride (folder);
    // No MIDI ports: the machine's devices are never opened by a benchmark.
    setMidiDeviceBackendOverride (std::make_shared<SimMidiBackend>());

    ::benchmark::Initialize (&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();

    setMidiDeviceBackendOverride (nullptr);
    setAppDataFolderOverride ({});
    folder.deleteRecursively();
    return 0;
}
