#pragma once
#include "core/JuceIncludes.h"
#include <memory>

// The thin layer between the port control and the system's MIDI devices. The plug-in uses
// JUCE's devices; tests put simulated ones in their place.

// An open MIDI output. Times are milliseconds on the backend's clock.
class MidiOutputDevice
{
public:
    virtual ~MidiOutputDevice() = default;

    // Queues one message for delivery at timeMs (at once when that has passed). Must not
    // allocate for messages of up to eight bytes: it is called on the audio thread.
    virtual void sendAt (const juce::uint8* data, int size, double timeMs) = 0;

    // Sends the bytes at once as consecutive raw slices of at most sliceSize bytes. No timed
    // message is delivered between two slices, and no timed message is dropped.
    virtual void sendSlicesNow (const juce::uint8* data, size_t size, size_t sliceSize) = 0;
};

// An open MIDI input: delivers to the callback given at opening, on its own thread, between
// start and stop. stop() returns only when no callback is running any more.
class MidiInputDevice
{
public:
    virtual ~MidiInputDevice() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class MidiDeviceBackend
{
public:
    virtual ~MidiDeviceBackend() = default;

    // The devices the system reports now, in its order.
    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;

    // Null when the device is gone or cannot be opened. An output comes back ready to deliver.
    virtual std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo& device, juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo& device) = 0;

    // The clock of timed delivery, in milliseconds.
    virtual double nowMs() = 0;
};

// JUCE's devices (ALSA here, the Windows devices on Windows).
std::shared_ptr<MidiDeviceBackend> makeJuceMidiBackend();

// The backend a new port control uses: JUCE's, unless tests have put another in its place.
std::shared_ptr<MidiDeviceBackend> defaultMidiDeviceBackend();
void setMidiDeviceBackendOverride (std::shared_ptr<MidiDeviceBackend> backend);
std::shared_ptr<MidiDeviceBackend> getMidiDeviceBackendOverride();
