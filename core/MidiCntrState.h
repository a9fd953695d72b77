#pragma once
#include "core/ChannelListBuffers.h"
#include "core/EventHub.h"
#include "core/MidiPortsControl.h"
#include "core/ParameterMap.h"
#include "core/PlugBank.h"
#include "core/PortSelection.h"
#include "core/SettingsStore.h"
#include "model/RN7Class.h"
#include "model/SendSpools.h"
#include "widgets/LookResources.h"
#include <atomic>

// The central MIDI and instrument state: parameter values, settings, ports, the object
// container, the arrangement bank, the event queues for the user interface and the
// per-part state of the 16 MIDI channels. Its collaborators (settings, port selection
// with the port-names file, event hub) live in their own files; this class holds them
// together behind its operations.
class MidiCntrState : public juce::MidiInputCallback, public MIDI_OUTListener
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    void initialise();
    void shutdown();

    // Settings (mode 0 load, 1 save).
    void loadOrSaveSettings (int mode)     { settingsStore.loadOrSave (mode); }
    void writeDefaultSettings()            { settingsStore.writeDefaults(); }
    void applySettingsSwitches()           { settingsStore.applySwitches(); }
    void loadSyncSettings()                { settingsStore.loadSyncSettings(); }
    int getLatency (int code) const        { return settingsStore.getLatency (code); }
    int getCurrentLatency() const          { return getLatency (getSampleRateCode()); }
    SettingsStore& getSettings() noexcept             { return settingsStore; }
    const SettingsStore& getSettings() const noexcept { return settingsStore; }

    // Ports and the port-names file (mode 0 load, 1 save).
    void openPortsFromSettings();
    void openNamedPorts()                  { portSelection.openNamedPorts(); }
    void openPort (bool isInput, int deviceIndex) override { portSelection.openPort (isInput, deviceIndex); }
    void portNameChanged (juce::String) override {}
    void loadPortNames (int mode)          { portSelection.getNamesFile().loadOrSave (mode); }
    int findInputDevice (const juce::String& name) const  { return portSelection.findInputDevice (name); }
    int findOutputDevice (const juce::String& name) const { return portSelection.findOutputDevice (name); }
    // Choice 0 is "NONE", 1..n the n-th device of the system's current list.
    void selectMidiInputPort (int choice)  { portSelection.selectInput (choice); }
    void selectMidiOutputPort (int choice) { portSelection.selectOutput (choice); }
    void openInputByIndex (int choice)     { portSelection.openInputByIndex (choice); }
    void openOutputByIndex (int choice)    { portSelection.openOutputByIndex (choice); }
    void closeInput()                      { portSelection.closeInput(); }
    // The port layer; nullptr before the ports are opened and after shut-down.
    MIDI_PORTS_Control* getPorts() const noexcept { return portSelection.getPorts(); }
    const juce::StringArray& getPortNames() const noexcept { return portSelection.getNamesFile().getNames(); }

    // Sends a prepared instrument message body: four placeholder bytes, the command and its
    // bytes, F7.
    void sendInstrumentSysex (const juce::MemoryBlock& prepared);

    // Incoming MIDI (input thread).
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override;

    // Event queues and listeners: posting from any thread, draining on the message thread.
    static constexpr int kEventQueueCapacity = EventHub::kEventQueueCapacity;
    void postStatus (juce::uint32 word)                { events.postStatus (word); }
    void postParameterChange (int index, int value)    { events.postParameterChange (index, value); }
    void postProgramChangeStatus (int channel, int program);
    void postControllerStatus (int channel, int controller, int value);
    void postMidiStatus (int status, int channel, int data1, int data2);
    void takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords)
    {
        events.takeEvents (statusWords, parameterWords);
    }
    void addStateListener (stateListener* listener)    { events.addStateListener (listener); }
    void removeStateListener (stateListener* listener) { events.removeStateListener (listener); }
    void queueHostParameterUpdate (int index, int value) { events.queueHostParameterUpdate (index, value); }
    void takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values) { events.takeHostUpdates (indexes, values); }
    EventHub& getEvents() noexcept { return events; }
    // Sends the processor its change message when host updates are pending.
    HandlerComp& getHandlerComp() noexcept { return events.getHandlerComp(); }

    // Names and value texts of the host parameters.
    juce::String getHostParameterName (int index) const;
    juce::String getParameterDisplayName (int index) const;
    juce::String getParameterValueText (int index, int value) const;
    int showParameterValueMenu (int index);  // the chosen value, or -1000 when dismissed
    void setParameterValue (int index, int value) { parameterMap.setValue (index, value); }
    ParameterMap& getParameterMap() noexcept             { return parameterMap; }
    const ParameterMap& getParameterMap() const noexcept { return parameterMap; }

    // The object container and the arrangement bank.
    RN7Class& getRN7() noexcept             { return rn7; }
    const RN7Class& getRN7() const noexcept { return rn7; }
    PlugBank& getPlugBank() noexcept        { return plugBank; }

    // Shared with the audio thread: set by the processor, read anywhere.
    void setSampleRate (double rate) noexcept   { sampleRate.store (rate, std::memory_order_relaxed); }
    double getSampleRate() const noexcept       { return sampleRate.load (std::memory_order_relaxed); }
    void setSampleRateCode (int code) noexcept  { sampleRateCode.store (code, std::memory_order_relaxed); }
    int getSampleRateCode() const noexcept      { return sampleRateCode.load (std::memory_order_relaxed); }
    void setBlockSize (int samples) noexcept    { blockSize.store (samples, std::memory_order_relaxed); }
    int getBlockSize() const noexcept           { return blockSize.load (std::memory_order_relaxed); }
    void setCurrentHostProgram (int index) noexcept { currentHostProgram.store (index, std::memory_order_relaxed); }
    int getCurrentHostProgram() const noexcept  { return currentHostProgram.load (std::memory_order_relaxed); }
    void setPlayingMode (int mode) noexcept     { playingMode.store (mode, std::memory_order_relaxed); }
    int getPlayingMode() const noexcept         { return playingMode.load (std::memory_order_relaxed); }
    int getCurrentChannel() const noexcept      { return currentChannel.load (std::memory_order_relaxed); }

    // MIDI for the host, collected from the instrument and handed out by the audio thread:
    // fn (juce::MidiBuffer&) runs under the queue's lock, which is never held for long.
    template <typename Fn>
    void withHostBoundQueue (Fn&& fn)
    {
        const juce::ScopedLock sl (hostBoundLock);
        fn (hostBoundQueue);
    }

    // Parts (the least the start-up needs until the program layouts exist).
    void loadProgramIntoPart (int program, int part);
    // The program loaded on a part, -1 before any.
    int getCurrentProgramOfPart (int part) const { return currentProgramOfPart[part]; }

    // The user bank files, written at shut-down.
    void saveUserBanks();

private:
    SettingsStore settingsStore;
    EventHub events;
    PortSelection portSelection { *this };

    TavResor tavResor;
    std::unique_ptr<Spool_Mem> spool1, spool2;
    ParameterMap parameterMap;
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<int> sampleRateCode { 0 };
    std::atomic<int> currentChannel { 1 };
    std::atomic<int> currentHostProgram { 0 };
    std::atomic<int> playingMode { 1 };
    juce::String connectedDeviceName;
    juce::uint8 mainWindowFlag = 0;
    juce::uint8 mainWindowMode = 0;
    juce::uint8 transferRouting = 0;
    juce::uint8 transferCompanion1 = 0, transferCompanion2 = 0;
    int keyboardOctave = 3;
    int keyboardVelocity = 100;
    juce::Array<juce::uint8> instrumentBankLsb;
    juce::Array<juce::uint8> instrumentProgramChange;
    juce::Array<juce::uint16> lastCombinedProgram;
    int lastRemoteBlock[6] = {};
    ChannelListBuffers channelLists;
    juce::Array<int> currentProgramOfPart;
    RN7Class rn7;
    PlugBank plugBank;
    FeelAndLook feelAndLook;
    juce::uint8 supportedModel = 0;
    juce::MemoryBlock reassembly;
    juce::MidiBuffer hostBoundQueue;
    juce::CriticalSection hostBoundLock;

    JUCE_DECLARE_NON_COPYABLE (MidiCntrState)
};
