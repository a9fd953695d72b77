// The test build of the VST3 module: the deliverable's code and wrapper, playing against
// simulated MIDI devices and a simulated instrument, with a few C entry points for the test
// host (Vst3TestHooks.h).
#include "Vst3TestHooks.h"
#include "core/ChannelListBuffers.h"
#include "core/PluginProcessor.h"
#include "model/PartControlTables.h"
#include "model/RecordLayout.h"
#include "support/SimInstrument.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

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

// What a part's controllers become when it loads the program: each controller its control
// tables list, with its name, in the order the part takes them (bank selects, repeats and
// kinds without a list left out, as the part leaves them). Empty for a program the store lacks.
juce::String controllerSignature (RN7Class& rn7, ObjProgramEditClass& scratch, int program)
{
    auto& store = rn7.programBank->store;
    if (! store.isRecordPresent (program))
        return {};
    const auto record = store.getRecord (program);
    const SafeBytes bytes (record);
    scratch.setData (record);
    rebuildPartControlTables (scratch, *rn7.fxChainBank, bytes.u16 (ProgramLayout::insertChain),
                              bytes.u16 (ProgramLayout::aux1Chain), bytes.u16 (ProgramLayout::aux2Chain));
    bool used[128] = {};
    used[0] = used[32] = true;
    juce::String signature;
    const juce::ScopedLock sl (scratch.getLock());
    const auto& tables = scratch.getControlTables();
    for (int j = 0; j < tables.getEntryCount(); ++j)
    {
        const int controller = tables.getMidiController (j);
        if (! juce::isPositiveAndBelow (controller, 128) || used[controller]
            || ChannelListBuffers::slotOfKind (tables.getSubSystem (j)) < 0)
            continue;
        used[controller] = true;
        signature << controller << '=' << tables.getEntryName (j) << ';';
    }
    return signature;
}

// Read once: the store does not change under the test, and a scan of it costs a few ms.
std::mutex distinctLock;
std::vector<int> distinctPrograms;
bool distinctScanned = false;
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

QUENDA_TEST_EXPORT int quenda_test_parameter_name (int index, char16_t* buffer, int capacity);
QUENDA_TEST_EXPORT int quenda_test_parameter_name (int index, char16_t* buffer, int capacity)
{
    auto* p = liveProcessor.load();
    if (p == nullptr)
        return -1;
    const auto name = p->getParameterName (index);
    const auto* utf16 = name.toUTF16().getAddress();
    int length = 0;
    while (utf16[length] != 0)
        ++length;
    if (buffer != nullptr && capacity > 0)
    {
        const int n = juce::jmin (length, capacity - 1);
        std::memcpy (buffer, utf16, (size_t) n * sizeof (char16_t));
        buffer[n] = 0;
    }
    return length;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

QUENDA_TEST_EXPORT int quenda_test_distinct_programs (int* programs, int capacity);
QUENDA_TEST_EXPORT int quenda_test_distinct_programs (int* programs, int capacity)
{
    auto* p = dynamic_cast<QuendaAudioProcessor*> (liveProcessor.load());
    if (p == nullptr || capacity <= 0)
        return 0;
    const std::lock_guard<std::mutex> lock (distinctLock);
    if (! distinctScanned)
    {
        // The store's first programs whose controllers are unlike those of every program
        // before them: enough for a test to choose from.
        constexpr size_t wanted = 64;
        auto& rn7 = p->getMidiState().getRN7();
        ObjProgramEditClass scratch;
        std::set<juce::String> seen;
        for (int program = 1; program <= 8191 && distinctPrograms.size() < wanted; ++program)
        {
            const auto signature = controllerSignature (rn7, scratch, program);
            if (signature.isNotEmpty() && seen.insert (signature).second)
                distinctPrograms.push_back (program);
        }
        distinctScanned = true;
    }
    const int n = juce::jmin (capacity, (int) distinctPrograms.size());
    std::copy (distinctPrograms.begin(), distinctPrograms.begin() + n, programs);
    return n;
}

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

namespace
{
std::atomic<int> fencesPosted { 0 };
// The last fence delivered: its number, and what it found on its way.
std::atomic<juce::uint64> lastFence { 0 };

// What the plug-in still has on its way to the host or its message thread (Vst3TestHooks.h),
// looked at on the message thread. The stages a running thread hands something on to are
// looked at after the stages it takes from (the instrument's before what its input thread
// makes of it, the notifier's before the host updates it hands on), so a hand-over while this
// looks is seen on one side or the other.
int inFlightNow()
{
    int found = 0;
    {
        const std::lock_guard<std::mutex> lock (worldLock);
        if (world != nullptr && world->instrument->hasAnswersOnTheirWay())
            found |= quendaInFlightInstrument;
    }
    auto* processor = dynamic_cast<QuendaAudioProcessor*> (liveProcessor.load());
    if (processor == nullptr)
        return found;
    auto& state = processor->getMidiState();
    const auto& events = state.getEvents();
    const auto& waiting = state.getEvents().getWaitingHostValues();
    bool hostMidi = false;
    state.withHostBoundQueue ([&hostMidi] (const HostBoundMidiQueue& queue) { hostMidi = ! queue.isEmpty(); });
    if (hostMidi)
        found |= quendaInFlightHostMidi;
    if (events.hasPostsForNotifier())
        found |= quendaInFlightNotifier;
    if (state.hasPendingPartPrograms())
        found |= quendaInFlightPartPrograms;
    if (waiting.any())
        found |= quendaInFlightValues;
    // Names reach the host only from its own thread, which comes with an editor: without one
    // they wait for it, and nothing is on its way.
    if (waiting.namesWaiting() && processor->getActiveEditor() != nullptr)
        found |= quendaInFlightNames;
    if (events.hasPendingHostUpdates())
        found |= quendaInFlightHostUpdates;
    if (state.getEvents().getHandlerComp().isAnnouncementPending())
        found |= quendaInFlightChangeMessage;
    return found;
}
} // namespace

QUENDA_TEST_EXPORT int quenda_test_post_fence();
QUENDA_TEST_EXPORT int quenda_test_post_fence()
{
    const int fence = ++fencesPosted;
    // Messages are delivered in the order posted, so the last one delivered is the highest.
    juce::MessageManager::callAsync ([fence]
    {
        const auto found = (juce::uint32) inFlightNow();
        lastFence.store (((juce::uint64) (juce::uint32) fence << 32) | found);
    });
    return fence;
}

QUENDA_TEST_EXPORT int quenda_test_fence_in_flight (int fence);
QUENDA_TEST_EXPORT int quenda_test_fence_in_flight (int fence)
{
    const auto last = lastFence.load();
    return (int) (last >> 32) >= fence ? (int) (juce::uint32) last : -1;
}

QUENDA_TEST_EXPORT void quenda_test_shutdown();
QUENDA_TEST_EXPORT void quenda_test_shutdown()
{
    const std::lock_guard<std::mutex> lock (worldLock);
    world.reset();
}
