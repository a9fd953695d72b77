#pragma once
#include "core/BoundedWordQueue.h"
#include "core/ChannelListBuffers.h"
#include "core/HandlerComp.h"
#include "core/MidiPortsControl.h"
#include "core/ParameterMap.h"
#include "core/PlugBank.h"
#include "model/SendSpools.h"
#include "model/RN7Class.h"
#include "widgets/LookResources.h"

// The central MIDI and instrument state: parameter values, settings, ports, the object
// container, the arrangement bank, the event queues for the user interface and the
// per-part state of the 16 MIDI channels.
class MidiCntrState : public juce::MidiInputCallback, public MIDI_OUTListener
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    void initialise();
    void shutdown();

    // Settings (mode 0 load, 1 save).
    void loadOrSaveSettings (int mode);
    void writeDefaultSettings();
    void applySettingsSwitches();
    void loadSyncSettings();
    int getLatency (int sampleRateCode) const;
    int getCurrentLatency() const { return getLatency (sampleRateCode); }

    // Ports and the port-names file (mode 0 load, 1 save).
    void openPortsFromSettings();
    void openNamedPorts();
    void openPort (bool isInput, int deviceIndex) override;
    void portNameChanged (juce::String) override {}
    void loadPortNames (int mode);
    int findInputDevice (const juce::String& name) const;
    int findOutputDevice (const juce::String& name) const;
    // Choice 0 is "NONE", 1..n the n-th device of the system's current list.
    void selectMidiInputPort (int choice);
    void selectMidiOutputPort (int choice);
    void openInputByIndex (int choice);
    void openOutputByIndex (int choice);
    void closeInput();

    // Sends a prepared instrument message body: four placeholder bytes, the command and its
    // bytes, F7.
    void sendInstrumentSysex (const juce::MemoryBlock& prepared);

    // Incoming MIDI (input thread).
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override;

    // Event queues and listeners: posting from any thread, draining on the message thread.
    void postStatus (juce::uint32 word);
    void postParameterChange (int index, int value);
    void postProgramChangeStatus (int channel, int program);
    void postControllerStatus (int channel, int controller, int value);
    void postMidiStatus (int status, int channel, int data1, int data2);
    void takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords);
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);
    void queueHostParameterUpdate (int index, int value);
    void takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values);

    // Names and value texts of the host parameters.
    juce::String getHostParameterName (int index) const;
    juce::String getParameterDisplayName (int index) const;
    juce::String getParameterValueText (int index, int value) const;
    int showParameterValueMenu (int index);  // the chosen value, or -1000 when dismissed
    void setParameterValue (int index, int value) { parameterMap.setValue (index, value); }

    // Parts (the least the start-up needs until the program layouts exist).
    void loadProgramIntoPart (int program, int part);

    // The user bank files, written at shut-down.
    void saveUserBanks();

    // Members read and written directly by the processor and the pages.
    juce::Array<int> pendingHostValues, pendingHostIndexes;
    std::unique_ptr<HandlerComp> handlerComp;
    TavResor tavResor;
    std::unique_ptr<Spool_Mem> spool1, spool2;
    ParameterMap parameterMap;
    std::unique_ptr<MIDI_PORTS_Control> ports;
    juce::StringArray portNames;
    // Bounded: while no editor drains them they keep the newest words in flat memory.
    static constexpr int kEventQueueCapacity = 8192;
    BoundedWordQueue<juce::uint32> statusQueue { kEventQueueCapacity };
    BoundedWordQueue<juce::uint64> parameterChangeQueue { kEventQueueCapacity };
    double sampleRate = 44100.0;
    int blockSize = 0;
    juce::String connectedDeviceName;
    int syncModeValue = 0;
    juce::Array<int> latencyTable;
    int sampleRateCode = 0;
    juce::uint8 mainWindowFlag = 0;
    int syncSwitch = 0;
    juce::uint8 clockSwitch = 0;
    int currentChannel = 1;
    juce::uint8 mainWindowMode = 0;
    juce::uint8 automationSwitch = 0;
    juce::uint8 transferRouting = 0;
    juce::uint8 transferCompanion1 = 0, transferCompanion2 = 0;
    int currentHostProgram = 0;
    int keyboardOctave = 3;
    int keyboardVelocity = 100;
    juce::StringArray pluginSettings;
    juce::Array<juce::uint8> instrumentBankLsb;
    juce::Array<juce::uint8> instrumentProgramChange;
    juce::Array<juce::uint16> lastCombinedProgram;
    int lastRemoteBlock[6] = {};
    ChannelListBuffers channelLists;
    juce::Array<int> currentProgramOfPart;
    RN7Class rn7;
    int playingMode = 1;
    PlugBank plugBank;
    FeelAndLook feelAndLook;
    juce::uint8 supportedModel = 0;
    juce::MemoryBlock reassembly;
    juce::MidiBuffer hostBoundQueue;
    juce::CriticalSection lock;

private:
    void notifyListeners();
    void ensurePortNames();
    // Port name slot 0 (input) or 1 (output) after a menu choice: "NONE" for 0.
    void rememberPortChoice (int slot, const juce::StringArray& names, int choice);

    juce::Array<stateListener*> listeners;
    // Held while listeners are called, so that removal waits out a call in progress.
    juce::CriticalSection listenerCallLock;

    JUCE_DECLARE_NON_COPYABLE (MidiCntrState)
};
