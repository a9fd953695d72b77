#include "core/MidiDevices.h"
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
// A JUCE output with a delivery thread of its own in place of JUCE's background thread, whose
// pending messages are lost whenever it stops. Long system-exclusive slices and timed
// deliveries share one send lock, so nothing is interleaved into a sliced message.
class JuceMidiOutputDevice final : public MidiOutputDevice, private juce::Thread
{
public:
    explicit JuceMidiOutputDevice (std::unique_ptr<juce::MidiOutput> device)
        : juce::Thread ("Quenda MIDI output"), output (std::move (device))
    {
        startThread (juce::Thread::Priority::high);
    }

    ~JuceMidiOutputDevice() override
    {
        signalThreadShouldExit();
        notify();
        stopThread (5000);
    }

    void sendAt (const juce::uint8* data, int size, double timeMs) override
    {
        {
            const juce::ScopedLock sl (queueLock);
            queue.add (data, size, timeMs);
        }
        notify();
    }

    void sendSlicesNow (const juce::uint8* data, size_t size, size_t sliceSize) override
    {
        const juce::ScopedLock sl (sendLock);
        for (size_t offset = 0; offset < size; offset += sliceSize)
            output->sendMessageNow (juce::MidiMessage (data + offset, (int) juce::jmin (sliceSize, size - offset)));
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            juce::MidiMessage message;
            bool due = false;
            int waitMs = 500;
            {
                const juce::ScopedLock sl (queueLock);
                const double now = juce::Time::getMillisecondCounterHiRes();
                due = queue.popDue (now, message);
                if (! due && ! queue.isEmpty())
                    waitMs = juce::jlimit (1, 500, (int) std::ceil (queue.nextTime() - now));
            }

            if (due)
            {
                const juce::ScopedLock sl (sendLock);
                output->sendMessageNow (message);
            }
            else
            {
                wait (waitMs);
            }
        }
    }

    std::unique_ptr<juce::MidiOutput> output;
    juce::CriticalSection queueLock, sendLock;
    TimedMidiQueue queue;
};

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
        if (auto output = juce::MidiOutput::openDevice (device.identifier))
            return std::make_unique<JuceMidiOutputDevice> (std::move (output));
        return {};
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
