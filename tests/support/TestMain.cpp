#include "support/SimMidiDevices.h"
#include "support/TestProcesses.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
// JUCE's message manager for the whole run, a data folder of the run's own so that no
// test touches the user's files, and simulated MIDI devices (none, until a test adds some)
// so that no test opens the machine's ports.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        root = juce::File::createTempFile ("quenda-tests");
        root.createDirectory();
        setAppDataFolderOverride (root);
        setMidiDeviceBackendOverride (std::make_shared<SimMidiBackend>());
    }

    void TearDown() override
    {
        setMidiDeviceBackendOverride (nullptr);
        setAppDataFolderOverride ({});
        root.deleteRecursively();
        initialiser.reset();
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    juce::File root;
};
} // namespace

int main (int argc, char** argv)
{
    // Started again by a test as a second process: that process runs its part alone.
    if (int exitCode = 0; runChildModeIfAsked (argc, argv, exitCode))
        return exitCode;

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
