/*
 * Supplies the JUCE-backed MidiDeviceBackend and a process-wide override for it. JuceMidiBackend
 * lists JUCE's devices and wraps each opened input so that start, stop and destruction reach the
 * JUCE device. It turns each opened output into a delivering output whose send function calls
 * sendMessageNow and whose clock is JUCE's high-resolution millisecond counter.
 * defaultMidiDeviceBackend hands out the override when one is set under backendLock, and a new
 * JUCE backend otherwise.
 */
#include "core/MidiDevices.h"
#include "core/MidiOutputDelivery.h"

namespace
{
class JuceMidiInputDevice final : public MidiInputDevice
{
public:
    explicit JuceMidiInputDevice (std::unique_ptr<juce::MidiInput> device) : input (std::move (device)) {}
    // The input is stopped before the unique_ptr frees it.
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
        // A device JUCE cannot open gives a null result, never an unstarted wrapper.
        return {};
    }

    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo& device) override
    {
        // JUCE's own background thread drops its pending messages whenever it stops, so our
        // delivery thread sends each message at its time.
        std::shared_ptr<juce::MidiOutput> output = juce::MidiOutput::openDevice (device.identifier);
        if (output == nullptr)
            return {};
        // The lambda holds its own shared_ptr, so the JUCE output stays open as long as the
        // delivery's send function exists.
        return makeDeliveringOutput ([output] (const juce::uint8* data, int size)
                                     { output->sendMessageNow (juce::MidiMessage (data, size)); },
                                     [] { return juce::Time::getMillisecondCounterHiRes(); });
    }

    // This is the same counter that the delivering outputs use, so times that callers build from
    // nowMs match the delivery clock.
    double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
};

juce::CriticalSection backendLock;
std::shared_ptr<MidiDeviceBackend>& backendOverride()
{
    // A function-local static, read and written only under backendLock.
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
    // Without an override, each call builds a new backend outside the lock.
    return makeJuceMidiBackend();
}

void setMidiDeviceBackendOverride (std::shared_ptr<MidiDeviceBackend> backend)
{
    const juce::ScopedLock sl (backendLock);
    // Passing null clears the override.
    backendOverride() = std::move (backend);
}

std::shared_ptr<MidiDeviceBackend> getMidiDeviceBackendOverride()
{
    const juce::ScopedLock sl (backendLock);
    return backendOverride();
}
