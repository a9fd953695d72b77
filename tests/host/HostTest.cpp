// Loads both deliverables as a host does and drives them: identity, parameters, programs,
// blocks with MIDI, the editor, two instances side by side.
#include "../support/HostAudioLoad.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <thread>

namespace
{
juce::File homeFolder;

class HostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The plug-ins keep their files under the user's application-data folder: give this
        // run a home of its own so the user's files are never touched.
        homeFolder = juce::File::createTempFile ("quenda-host-home");
        homeFolder.createDirectory();
        ::setenv ("HOME", homeFolder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", homeFolder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        initialiser.reset();
        homeFolder.deleteRecursively();
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

struct Format
{
    const char* label;
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> make;
    const char* path;
    int parameters;
};

void PrintTo (const Format& format, std::ostream* os) { *os << format.label; }

const Format formats[] = {
    { "VST3", [] { return std::make_unique<juce::VST3PluginFormat>(); }, QUENDA_VST3_PATH, 4394 },
    { "VST2", [] { return std::make_unique<juce::VSTPluginFormat>(); }, QUENDA_VST2_PATH, 2314 },
};

class HostTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        format = GetParam().make();
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, GetParam().path);
        ASSERT_EQ (found.size(), 1) << GetParam().path;
        description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, 44100.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static juce::String parameterName (juce::AudioPluginInstance& p, int index)
    {
        return p.getParameters()[index]->getName (64);
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
};
} // namespace

TEST_P (HostTest, IdentityParametersAndPrograms)
{
    EXPECT_EQ (description.name, "T7310-61 Quenda");
    EXPECT_EQ (description.manufacturerName, "Morvane");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.version.startsWith (QUENDA_VERSION));

    // One stereo input and one stereo output, in what the scan reports and in the instance.
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    auto p = create();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getTotalNumInputChannels(), 2);
    EXPECT_EQ (p->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p->getBusCount (true), 1);
    EXPECT_EQ (p->getBusCount (false), 1);
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_TRUE (p->producesMidi());
    EXPECT_GE (p->getParameters().size(), GetParam().parameters);
    EXPECT_EQ (parameterName (*p, 27), "Program Ch.2");
    EXPECT_EQ (parameterName (*p, 2183), "MIDI 7 Ch.16");
    EXPECT_EQ (parameterName (*p, 2313), "Multi Prog No");
    if (GetParam().parameters > 2314)
    {
        EXPECT_EQ (parameterName (*p, 4393), "AfterTch.16 Nt 128");
    }

    EXPECT_EQ (p->getNumPrograms(), 64);
    EXPECT_EQ (p->getProgramName (0).trimEnd(), "Starters");
    EXPECT_EQ (p->getProgramName (63), "------------------------");

    // The whole bank travels in the host's state.
    juce::MemoryBlock state;
    p->getStateInformation (state);
    EXPECT_GE (state.getSize(), 19227u);
}

TEST_P (HostTest, RunsBlocksWithMidiAndOpensTheEditor)
{
    auto p = create();
    ASSERT_NE (p, nullptr);
    p->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (juce::jmax (p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), 512);
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1 + block % 16, 60, (juce::uint8) 100), block);
        midi.addEvent (juce::MidiMessage::noteOff (1 + block % 16, 60), 300);
        p->processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    }
    p->releaseResources();

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        p->editorBeingDeleted (editor.get());
        editor.reset();
    }
}

TEST_P (HostTest, TwoInstancesSideBySide)
{
    auto a = create();
    auto b = create();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    a->prepareToPlay (44100.0, 256);
    b->prepareToPlay (96000.0, 128);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    a->processBlock (buffer, midi);
    buffer.setSize (2, 128);
    b->processBlock (buffer, midi);
    a->setCurrentProgram (3);
    EXPECT_EQ (a->getCurrentProgram(), 3);
    EXPECT_EQ (b->getCurrentProgram(), 0);
    a.reset();
    b.reset();
}

TEST_P (HostTest, AProgramChangeShowsTheHostTheNewValues)
{
    auto p = create();
    ASSERT_NE (p, nullptr);
    // A VST3 plug-in without an editor tells its host through the blocks' output changes, which
    // JUCE's hosting hands to the plug-in's controller but not to the values it shows: the raw
    // VST3 host test watches that road (quenda_vst3_thread_test).
    if (GetParam().parameters > 2314)
        return;
    auto* program = p->getParameters()[11]; // "Program Ch.1"
    p->setCurrentProgram (1);               // "Meat": channel 1 plays program 30
    const float expected = 29.0f / 8190.0f; // range 1..8191

    // The host learns of the new value through the plug-in's own notification.
    for (int waited = 0; waited < 5000 && std::abs (program->getValue() - expected) > 1.0e-6f; waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_NEAR (program->getValue(), expected, 1.0e-6f);
}

TEST_P (HostTest, TheHostReadsTheValueInUseAndSeesTheSteps)
{
    auto p = create();
    ASSERT_NE (p, nullptr);
    auto* insertOut = p->getParameters()[1]; // on/off
    auto* pan = p->getParameters()[9];       // -64..64
    auto* multi = p->getParameters()[2313];  // "Multi Prog No", 0..127

    // The values the plug-in starts with: pan centred, multi 1.
    EXPECT_EQ (pan->getValue(), 0.5f);
    EXPECT_EQ (multi->getValue(), 1.0f / 127.0f);

    // The VST3 reads back what the plug-in tells it, and JUCE's hosting takes that only from
    // the component handler, which a plug-in without an editor must not call: the raw VST3
    // host test (quenda_vst3_thread_test) watches the output changes that carry it instead.
    const bool readsBack = GetParam().parameters <= 2314;

    // Written between steps, the values in use are 1 and 26.
    insertOut->setValue (0.6f);
    pan->setValue (0.7f);
    const auto inUse = [&] { return insertOut->getValue() == 1.0f && pan->getValue() == 90.0f / 128.0f; };
    for (int waited = 0; readsBack && waited < 5000 && ! inUse(); waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    if (readsBack)
    {
        EXPECT_EQ (insertOut->getValue(), 1.0f);
        EXPECT_EQ (pan->getValue(), 90.0f / 128.0f);
    }

    // The VST2 format has no steps to report; a VST3 host sees toggles and stepped lists.
    if (GetParam().parameters > 2314)
    {
        EXPECT_TRUE (insertOut->isDiscrete());
        EXPECT_EQ (insertOut->getNumSteps(), 2);
        EXPECT_EQ (pan->getNumSteps(), 129);
        EXPECT_EQ (p->getParameters()[11]->getNumSteps(), 8191);
        EXPECT_EQ (pan->getDefaultValue(), 0.5f);
    }
}

// Instances are created and destroyed while one thread sets parameters of an instance and
// another processes its blocks, as hosts do when a project is loaded or closed during play.
// A few rounds in the normal run; QUENDA_STRESS_ROUNDS of them under the sanitizers.
TEST_P (HostTest, InstancesComeAndGoWhileOthersAreDriven)
{
    const auto roundsText = juce::SystemStats::getEnvironmentVariable ("QUENDA_STRESS_ROUNDS", {});
    const int rounds = roundsText.getIntValue() > 0 ? roundsText.getIntValue() : 2;
    for (int round = 0; round < rounds; ++round)
    {
        auto p = create();
        ASSERT_NE (p, nullptr);
        p->prepareToPlay (48000.0, 256);
        auto& parameters = p->getParameters();

        std::atomic<bool> stop { false };
        std::thread setter ([&] {
            for (int i = 0; ! stop; ++i)
                parameters[(i * 37) % GetParam().parameters]->setValue ((float) (i % 101) / 100.0f);
        });
        std::thread audio ([&] { playBlocksUntil (*p, stop); });

        for (int k = 0; k < 2; ++k)
        {
            auto other = create();
            EXPECT_NE (other, nullptr);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        stop = true;
        setter.join();
        audio.join();
        p->releaseResources();
        p.reset();
    }
}

INSTANTIATE_TEST_SUITE_P (Deliverables, HostTest, ::testing::ValuesIn (formats),
                          [] (const ::testing::TestParamInfo<Format>& param) { return std::string (param.param.label); });

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new HostEnvironment());
    return RUN_ALL_TESTS();
}
