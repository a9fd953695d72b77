#pragma once
#include "core/Settings.h"
#include <array>
#include <atomic>

// The settings list of the plug-in (PluginSettings) and the switches and latency values
// taken from it, which the MIDI state holds here. The list is read and written on the
// message thread; the switches and MIDI delays that the audio thread reads are atomics, so
// reading them never races with a reload.
class SettingsStore
{
public:
    static constexpr int kNumMidiDelays = 7;   // one per sample-rate code

    // Mode 0 loads the settings file (writing the defaults when there is none), mode 1 saves it.
    void loadOrSave (int mode);
    void writeDefaults();
    // Takes the clock and automation switches and the latency table from the list.
    void applySwitches();
    // Repairs the latency entries of a file from before they existed, then reads them.
    void loadSyncSettings();

    int getLatency (int sampleRateCode) const noexcept;
    juce::Array<int> getMidiDelays() const;

    bool isClockOn() const noexcept        { return clockOutput.load (std::memory_order_relaxed) != 0; }
    bool isAutomationOn() const noexcept   { return programChangeAutomation.load (std::memory_order_relaxed) != 0; }
    // Set a switch or a latency without the list; the next applySwitches takes the list's again.
    void setClockOn (bool on) noexcept      { clockOutput.store (on ? 1 : 0, std::memory_order_relaxed); }
    void setAutomationOn (bool on) noexcept { programChangeAutomation.store (on ? 1 : 0, std::memory_order_relaxed); }
    void setLatency (int sampleRateCode, int ms) noexcept;
    // The latency panel's values: its mode (0 at load) and the buffer class (entry 17 in mode 1).
    int getLatencyMode() const noexcept    { return latencyMode.load (std::memory_order_relaxed); }
    int getBufferClass() const noexcept    { return bufferClass.load (std::memory_order_relaxed); }

    // The VST2 deliverable's THRU switches (entries 8 and 46): host MIDI to the output port
    // (on by default) and the instrument's MIDI to the host (off by default).
    bool isThruHostToOutOn() const noexcept { return thruHostToOut.load (std::memory_order_relaxed); }
    bool isThruInToHostOn() const noexcept  { return thruInToHost.load (std::memory_order_relaxed); }
    void setThruHostToOut (bool on) noexcept { thruHostToOut.store (on, std::memory_order_relaxed); }
    void setThruInToHost (bool on) noexcept  { thruInToHost.store (on, std::memory_order_relaxed); }

    // The 55 entries (message thread).
    PluginSettings& entries() noexcept             { return list; }
    const PluginSettings& entries() const noexcept { return list; }
    void setEntry (int index, const juce::String& value) { settings::setEntry (list, index, value); }
    int entryAsInt (int index) const                     { return settings::entryAsInt (list, index); }

private:
    PluginSettings list;
    // "Clock ON/OFF" and "Control Program Change with Automation".
    std::atomic<int> clockOutput { 0 }, programChangeAutomation { 0 };
    std::atomic<int> latencyMode { 0 }, bufferClass { 0 };
    // Milliseconds per sample-rate code: entries 11-16, then 18.
    std::array<std::atomic<int>, kNumMidiDelays> midiDelays {};
    std::atomic<int> numMidiDelays { 0 };
    std::atomic<bool> thruHostToOut { true }, thruInToHost { false };
};
