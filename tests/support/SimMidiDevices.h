#pragma once
#include "core/MidiDevices.h"
#include "support/ByteHelpers.h"
#include <atomic>
#include <deque>
#include <functional>
#include <vector>

// Simulated MIDI devices for tests: named ports that can appear, vanish and reorder, outputs
// that record what they are given, inputs that deliver from a thread of their own.

// Time of the simulated devices; it moves only when a test moves it.
class SimClock
{
public:
    double now() const noexcept { return ms.load(); }
    void advance (double delta) noexcept { ms.store (ms.load() + delta); }

private:
    std::atomic<double> ms { 1000.0 };
};

struct SimSentMessage
{
    double timeMs = 0.0;      // when the message would be delivered
    juce::MemoryBlock bytes;
    bool immediate = false;   // a raw slice sent at once rather than a timed message
};

class SimOutputPort
{
public:
    SimOutputPort (juce::MidiDeviceInfo device, std::shared_ptr<SimClock> time) : info (std::move (device)), clock (std::move (time)) {}

    const juce::MidiDeviceInfo info;

    std::vector<SimSentMessage> messages() const;
    // The bytes of every message sent, in order; the taking form also clears them.
    std::vector<std::vector<int>> sentBytes() const;
    std::vector<std::vector<int>> takeSentBytes();
    void clear();
    int timesOpened() const noexcept { return opened.load(); }
    bool isOpen() const noexcept { return openDevices.load() > 0; }

    std::atomic<bool> failToOpen { false };
    // Called with every message as it is sent (on the sending thread).
    std::function<void (const SimSentMessage&)> receiver;
    // Off: messages are only counted, so that a sender's allocations can be measured alone.
    std::atomic<bool> keepMessages { true };
    std::atomic<int> messagesSeen { 0 };

    // Device side.
    void record (const juce::uint8* data, size_t size, double timeMs, bool immediate);
    void deviceOpened() { ++opened; ++openDevices; }
    void deviceClosed() { --openDevices; }
    double now() const { return clock->now(); }

private:
    std::shared_ptr<SimClock> clock;
    mutable juce::CriticalSection lock;
    std::vector<SimSentMessage> sent;
    std::atomic<int> opened { 0 }, openDevices { 0 };
};

class SimInputPort : private juce::Thread
{
public:
    explicit SimInputPort (juce::MidiDeviceInfo device);
    ~SimInputPort() override;

    const juce::MidiDeviceInfo info;

    // One message through the input callback, raw bytes as they are.
    void deliver (const juce::MemoryBlock& bytes);
    // The bytes split into pieces of pieceSize, each through the input callback on its own
    // (as some drivers deliver a long system-exclusive message).
    void deliverInPieces (const juce::MemoryBlock& bytes, size_t pieceSize);
    // The pieces through the partial-message callback, then the whole message (as JUCE does).
    void deliverWithPartials (const juce::MemoryBlock& bytes, size_t pieceSize);
    // Waits until everything delivered so far has been handed to the callback (or dropped).
    bool waitUntilIdle (int timeoutMs = 5000);
    // Whether it has been: nothing waits, and no callback is running.
    bool isIdle() const;

    bool isStarted() const;
    int timesOpened() const noexcept { return opened.load(); }
    std::atomic<bool> failToOpen { false };

    // Device side.
    void attach (const void* device, juce::MidiInputCallback* callback);
    void detach (const void* device);
    void countOpening() { ++opened; }

private:
    struct Item
    {
        juce::MemoryBlock bytes;
        bool partial = false;
    };

    void enqueue (Item item);
    void run() override;

    mutable juce::CriticalSection queueLock, callbackLock;
    std::deque<Item> queue;
    int inFlight = 0;
    const void* owner = nullptr;
    juce::MidiInputCallback* target = nullptr;
    std::atomic<int> opened { 0 };
};

class SimMidiBackend : public MidiDeviceBackend
{
public:
    SimMidiBackend();

    std::shared_ptr<SimInputPort> addInput (const juce::String& name, const juce::String& identifier = {});
    std::shared_ptr<SimOutputPort> addOutput (const juce::String& name, const juce::String& identifier = {});
    std::shared_ptr<SimInputPort> input (const juce::String& name) const;
    std::shared_ptr<SimOutputPort> output (const juce::String& name) const;
    void removeInput (const juce::String& name);
    void removeOutput (const juce::String& name);
    // Moves the named device to another place in the system's list.
    void moveInput (const juce::String& name, int newIndex);
    void moveOutput (const juce::String& name, int newIndex);

    SimClock& clock() noexcept { return *time; }

    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo& device, juce::MidiInputCallback* callback) override;
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo& device) override;
    double nowMs() override { return time->now(); }

private:
    std::shared_ptr<SimClock> time;
    mutable juce::CriticalSection lock;
    std::vector<std::shared_ptr<SimInputPort>> inputs;
    std::vector<std::shared_ptr<SimOutputPort>> outputs;
};

// Puts a simulated backend in place of JUCE's for everything created in its lifetime.
class ScopedSimMidi
{
public:
    ScopedSimMidi() : backend (std::make_shared<SimMidiBackend>()), previous (getMidiDeviceBackendOverride())
    {
        setMidiDeviceBackendOverride (backend);
    }
    ~ScopedSimMidi() { setMidiDeviceBackendOverride (previous); }
    SimMidiBackend* operator->() const noexcept { return backend.get(); }

    std::shared_ptr<SimMidiBackend> backend;
    std::shared_ptr<MidiDeviceBackend> previous;
};
