#pragma once
#include "core/JuceIncludes.h"
#include "core/MidiDevices.h"
#include "core/WakeableThread.h"
#include <atomic>
#include <functional>

// One device of a device list, with the input or output opened on it. Releasing the last
// reference closes whatever it holds.
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& device) : info (device) {}

    juce::MidiDeviceInfo info;
    std::unique_ptr<MidiInputDevice> input;
    std::unique_ptr<MidiOutputDevice> output;
};

// The plug-in's only door to the MIDI hardware: the device lists, the one open input and
// output, the device id byte of every instrument message, and the 100 ms hold-back of
// repeated program selects. Sends come from any thread, the audio thread included, and never
// wait for a lock: opening and closing happen on the message thread, which retires an output
// only once no send is using it.
class MIDI_PORTS_Control
{
public:
    static constexpr int kHoldBackMs = 100;
    static constexpr size_t kSysexSliceBytes = 256;

    // Who runs the hold-back: a thread of the port control's own, or (for tests that move
    // their clock themselves) the caller, through runHoldBack.
    enum class HoldBackRunner { ownThread, caller };

    explicit MIDI_PORTS_Control (std::shared_ptr<MidiDeviceBackend> backend = defaultMidiDeviceBackend(),
                                 HoldBackRunner runner = HoldBackRunner::ownThread);
    ~MIDI_PORTS_Control();

    MidiDeviceBackend& getBackend() const noexcept { return *backend; }

    // Device lists. A rebuild keeps the entries (and so the open devices) whose name and
    // identifier still match, releases the others, and re-finds the open positions.
    void updateDeviceList (bool isInput);
    bool hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& available, bool isInput) const;
    int getNumDevices (bool isInput) const;
    MidiDeviceListEntry::Ptr getEntry (bool isInput, int index) const;

    // Opens the device at this list position, closing the one open before. False when the
    // position is outside the list or the device cannot be opened; the port is closed then.
    bool openInput (int index, juce::MidiInputCallback* callback);
    bool openOutput (int index);
    void closeDevice (bool isInput, int index);

    bool isInputOpen() const noexcept { return inputOpen.load(); }
    bool isOutputOpen() const noexcept { return outputOpen.load(); }
    int getOpenInputIndex() const;
    int getOpenOutputIndex() const;
    int getDeviceId() const noexcept { return deviceId; }

    // The names the system reports now, in its order.
    void refreshInputNames()              { refreshNames (true); }
    void refreshOutputNames()             { refreshNames (false); }
    juce::StringArray getInputNames()     { return currentNames (true); }
    juce::StringArray getOutputNames()    { return currentNames (false); }

    // Sending: nothing goes out while no output is open, and nothing is kept for later.
    void sendNow (const juce::MidiBuffer& buffer);
    // Timed block from the audio thread: sample positions count at the given rate from now + latency.
    // Never waits for the device: the output's delivery thread sends the messages on time.
    void sendAtTime (const juce::MidiBuffer& buffer, double sampleRate, int latencyMs);
    // One message of a host block (VST2 THRU), due at now + its sample position at the rate;
    // the delay is added for every position but 0. Never allocates for short messages.
    void sendMessageAt (const juce::uint8* data, int size, int samplePosition, int delayMs, double sampleRate);
    void sendMessageAt (const juce::MidiMessage& m, int samplePosition, int delayMs, double sampleRate)
    {
        sendMessageAt (m.getRawData(), m.getRawDataSize(), samplePosition, delayMs, sampleRate);
    }
    // The spare port of the panel: nothing opens one, so it is always none (-1).
    int getSparePortIndex() const noexcept { return -1; }
    // Consecutive three-byte channel messages, in order, due now + delayMs. Never allocates.
    void sendChannelMessages (const juce::uint8* messages, int count, int delayMs = 0);
    void sendSysex (juce::MemoryBlock bytes);
    void sendFramedSysex (const juce::MemoryBlock& body);
    // Short bodies are framed on the stack, so this never allocates for them.
    void sendFramedSysex (const juce::uint8* body, size_t size) { sendFramedBytes (body, size); }
    void queueThrottled (int slot, int high, int low);

    // Channel messages; channel 1..16 (0 counts as 1, anything else sends nothing).
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendPolyPressure (int channel, int note, int value);
    void sendModWheel (int channel, int value);
    void sendChannelPressure (int channel, int value);
    void sendPitchBend (int channel, int value);

    // Sends the latest select of every pending slot once 100 ms have passed since the last
    // repeat; returns how long until it should look again (negative: nothing is held back).
    int runHoldBack();
    // Called with the slot of every select the hold-back sends, after it went out, on the
    // thread that runs the hold-back. Set once, before or after that thread starts.
    void setHeldSelectSent (std::function<void (int slot)> fn);

private:
    using DeviceList = juce::ReferenceCountedArray<MidiDeviceListEntry>;

    void refreshNames (bool isInput);
    juce::StringArray currentNames (bool isInput);
    void sendShort (int channel, int status, int data1, int data2, int size);
    void sendSysexBytes (const juce::uint8* data, size_t size);
    void sendFramedBytes (const juce::uint8* body, size_t size);
    void sendBytesAt (const juce::uint8* data, int size, double timeMs);

    // A send's hold on the active output: while any is held, the output is not destroyed.
    class OutputInUse
    {
    public:
        explicit OutputInUse (const MIDI_PORTS_Control& owner) noexcept;
        ~OutputInUse();
        MidiOutputDevice* get() const noexcept { return device; }

    private:
        const MIDI_PORTS_Control& ports;
        MidiOutputDevice* device;
        JUCE_DECLARE_NON_COPYABLE (OutputInUse)
    };
    // Message thread: the active output becomes none, and this returns once no send uses it.
    void retireActiveOutput();

    std::shared_ptr<MidiDeviceBackend> backend;
    std::function<void (int)> heldSelectSent;
    std::atomic<bool> heldSelectSentSet { false };

    int openOutputIndex = -1, openInputIndex = -1;
    DeviceList inputDevices, outputDevices;
    juce::StringArray inputNames, outputNames;
    std::atomic<bool> inputOpen { false }, outputOpen { false };
    int deviceId = 0;
    // Guards the lists and positions; sends never take it. Device objects are destroyed only
    // after it is released.
    juce::CriticalSection deviceLock;
    // The output sends go to, and the sends using it just now.
    std::atomic<MidiOutputDevice*> activeOutput { nullptr };
    mutable std::atomic<int> sendsInFlight { 0 };

    juce::uint8 slotHigh[16] = {}, slotLow[16] = {}, slotPending[16] = {};
    bool holdBackRunning = false;
    double holdBackDeadline = 0.0;
    // Held for a few assignments at a time, by the senders and the hold-back.
    juce::SpinLock holdBackLock;
    std::unique_ptr<WakeableThread> holdBackThread;   // last: stopped first

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};
