// The test build of the VST3 module: the deliverable's code and wrapper, playing against
// simulated MIDI devices and a simulated instrument, with a few C entry points for the test
// host (Vst3TestHooks.h).
#include "Vst3TestHooks.h"
#include "support/SimInstrument.h"
#include <atomic>
#include <cstring>
#include <mutex>

#define QUENDA_TEST_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
// The simulated ports and the instrument on them, made when the first instance is made (a
// thread started while the module is still being loaded could find JUCE not yet set up).
struct SimWorld
{
    SimWorld()
    {
        backend->addInput (QUENDA_SIM_INPUT_PORT);
        backend->addOutput (QUENDA_SIM_OUTPUT_PORT);
        instrument = std::make_unique<SimInstrument> (*backend, QUENDA_SIM_OUTPUT_PORT, QUENDA_SIM_INPUT_PORT);
        setMidiDeviceBackendOverride (backend);
    }

    ~SimWorld()
    {
        setMidiDeviceBackendOverride (nullptr);
        instrument.reset();
    }

    std::shared_ptr<SimMidiBackend> backend = std::make_shared<SimMidiBackend>();
    std::unique_ptr<SimInstrument> instrument;
};

std::mutex worldLock;
std::unique_ptr<SimWorld> world;

SimWorld& theWorld()
{
    const std::lock_guard<std::mutex> lock (worldLock);
    if (world == nullptr)
        world = std::make_unique<SimWorld>();
    return *world;
}

std::atomic<juce::AudioProcessor*> liveProcessor { nullptr };
} // namespace

// The wrapper's call of createPluginFilter() is routed here by the linker (--wrap): the
// devices are in place before the processor opens its ports, and the instance is known.
extern "C" juce::AudioProcessor* __real__Z18createPluginFilterv();
extern "C" juce::AudioProcessor* __wrap__Z18createPluginFilterv();
extern "C" juce::AudioProcessor* __wrap__Z18createPluginFilterv()
{
    theWorld();
    auto* processor = __real__Z18createPluginFilterv();
    liveProcessor.store (processor);
    return processor;
}

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

QUENDA_TEST_EXPORT int quenda_test_parameter_count();
QUENDA_TEST_EXPORT int quenda_test_parameter_count()
{
    auto* p = liveProcessor.load();
    return p != nullptr ? p->getNumParameters() : 0;
}

QUENDA_TEST_EXPORT float quenda_test_parameter_value (int index);
QUENDA_TEST_EXPORT float quenda_test_parameter_value (int index)
{
    auto* p = liveProcessor.load();
    return p != nullptr && juce::isPositiveAndBelow (index, p->getNumParameters()) ? p->getParameter (index) : -1.0f;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

QUENDA_TEST_EXPORT int quenda_test_current_program();
QUENDA_TEST_EXPORT int quenda_test_current_program()
{
    auto* p = liveProcessor.load();
    return p != nullptr ? p->getCurrentProgram() : -1;
}

QUENDA_TEST_EXPORT void quenda_test_forget_instance();
QUENDA_TEST_EXPORT void quenda_test_forget_instance()
{
    liveProcessor.store (nullptr);
}

QUENDA_TEST_EXPORT int quenda_test_turn_knob (int channel, int controller, int value);
QUENDA_TEST_EXPORT int quenda_test_turn_knob (int channel, int controller, int value)
{
    auto& sim = theWorld();
    sim.instrument->sendController (channel, controller, value);
    return sim.instrument->waitUntilAnswersDelivered() ? 1 : 0;
}

QUENDA_TEST_EXPORT int quenda_test_received_count();
QUENDA_TEST_EXPORT int quenda_test_received_count()
{
    return (int) theWorld().instrument->received().size();
}

QUENDA_TEST_EXPORT int quenda_test_received_message (int index, unsigned char* buffer, int capacity);
QUENDA_TEST_EXPORT int quenda_test_received_message (int index, unsigned char* buffer, int capacity)
{
    const auto messages = theWorld().instrument->received();
    if (! juce::isPositiveAndBelow (index, (int) messages.size()))
        return 0;
    const auto& message = messages[(size_t) index];
    if (buffer != nullptr && capacity > 0)
        std::memcpy (buffer, message.getData(), juce::jmin ((size_t) capacity, message.getSize()));
    return (int) message.getSize();
}

QUENDA_TEST_EXPORT void quenda_test_clear_received();
QUENDA_TEST_EXPORT void quenda_test_clear_received()
{
    theWorld().instrument->clearReceived();
}

QUENDA_TEST_EXPORT void quenda_test_shutdown();
QUENDA_TEST_EXPORT void quenda_test_shutdown()
{
    const std::lock_guard<std::mutex> lock (worldLock);
    world.reset();
}
