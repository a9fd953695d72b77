#include "core/MidiDevices.h"
#include "core/MidiOutputDelivery.h"
#include <algorithm>

void TimedMidiQueue::add (const juce::uint8* data, int size, double timeMs)
{
    if (data == nullptr || size <= 0)
        return;

    Event event;
    event.timeMs = timeMs;
    event.size = size;
    if (size <= kInlineBytes)
        std::memcpy (event.bytes, data, (size_t) size);
    else
    {
        event.longBytes.malloc ((size_t) size);
        std::memcpy (event.longBytes.get(), data, (size_t) size);
    }

    const auto later = std::upper_bound (pending.begin(), pending.end(), timeMs,
                                         [] (double t, const Event& e) { return t < e.timeMs; });
    pending.insert (later, std::move (event));
}

bool TimedMidiQueue::popDue (double nowMs, juce::MidiMessage& message)
{
    if (pending.empty() || pending.front().timeMs > nowMs)
        return false;
    const auto& first = pending.front();
    // Copy-assigned: JUCE's move assignment would leak a long message the target held.
    const juce::MidiMessage due (first.data(), first.size, first.timeMs);
    message = due;
    pending.erase (pending.begin());
    return true;
}

namespace
{
class JuceMidiInputDevice final : public MidiInputDevice
{
public:
    explicit JuceMidiInputDevice (std::unique_ptr<juce::MidiInput> device) : input (std::move (device)) {}
    ~JuceMidiInputDevice() override { input->stop(); }

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceMidiBackend final : public MidiDeviceBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo& device, juce::MidiInputCallback* callback) override
    {
        if (auto input = juce::MidiInput::openDevice (device.identifier, callback))
            return std::make_unique<JuceMidiInputDevice> (std::move (input));
        return {};
    }

    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo& device) override
    {
        // JUCE's own background thread drops its pending messages whenever it stops, so our
        // delivery thread sends each message at its time.
        std::shared_ptr<juce::MidiOutput> output = juce::MidiOutput::openDevice (device.identifier);
        if (output == nullptr)
            return {};
        return makeDeliveringOutput ([output] (const juce::uint8* data, int size)
                                     { output->sendMessageNow (juce::MidiMessage (data, size)); },
                                     [] { return juce::Time::getMillisecondCounterHiRes(); });
    }

    double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
};

juce::CriticalSection backendLock;
std::shared_ptr<MidiDeviceBackend>& backendOverride()
{
    static std::shared_ptr<MidiDeviceBackend> backend;
    return backend;
}
} // namespace

std::shared_ptr<MidiDeviceBackend> makeJuceMidiBackend()
{
    return std::make_shared<JuceMidiBackend>();
}

std::shared_ptr<MidiDeviceBackend> defaultMidiDeviceBackend()
{
    {
        const juce::ScopedLock sl (backendLock);
        if (backendOverride() != nullptr)
            return backendOverride();
    }
    return makeJuceMidiBackend();
}

void setMidiDeviceBackendOverride (std::shared_ptr<MidiDeviceBackend> backend)
{
    const juce::ScopedLock sl (backendLock);
    backendOverride() = std::move (backend);
}

std::shared_ptr<MidiDeviceBackend> getMidiDeviceBackendOverride()
{
    const juce::ScopedLock sl (backendLock);
    return backendOverride();
}
