#pragma once
#include "core/ChannelListBuffers.h"
#include "core/EventHub.h"
#include "core/HostBoundMidiQueue.h"
#include "core/MidiPortsControl.h"
#include "core/ParameterMap.h"
#include "core/PlugBank.h"
#include "core/PortSelection.h"
#include "core/RemoteControlBlock.h"
#include "core/SettingsStore.h"
#include "core/SysexAssembler.h"
#include "core/UiCodes.h"
#include "model/InstrumentMessage.h"
#include "model/RN7Class.h"
#include "model/SendSpools.h"
#include "look/LookResources.h"
#include <array>
#include <atomic>
#include <functional>

// The central MIDI and instrument state: parameter values, settings, ports, the object
// container, the arrangement bank, the event queues for the user interface and the
// per-part state of the 16 MIDI channels. Its collaborators (settings, port selection
// with the port-names file, event hub) live in their own files; this class holds them
// together behind its operations. What several threads touch is atomic or behind a lock.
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
    int getCurrentLatency() const          { return getLatency (getSampleRateIndex()); }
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

    //==============================================================================
    // Incoming MIDI (IncomingMidi.cpp), on the MIDI input thread: what goes on to the host,
    // host updates, status words, part program changes, and joining and routing the
    // instrument's system-exclusive replies.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override;
    void trackNoteMessage (const juce::MidiMessage&);
    void handleControllerMessage (const juce::MidiMessage&);
    void handleProgramChange (const juce::MidiMessage&);
    void postPitchBendStatus (const juce::MidiMessage&);
    // One complete message, F0 .. F7: the identity reply, or an instrument reply for the
    // transfer state (while repliesToTransfer is set) or the object model.
    void routeSysexMessage (const juce::MemoryBlock& message);
    void syncPartProgramsFromMaster();

    // The identity exchange: the request posts off-line first; every reply names the device
    // (when it is known), is answered and posts on-line.
    void sendIdentityRequest();
    void handleIdentityReply (const juce::MemoryBlock& reply);
    // The device name a reply selects (previous when no rule matches); supported is set for
    // the model this plug-in is made for.
    static juce::String identifiedDeviceName (const juce::MemoryBlock& reply, const juce::String& previous, bool& supported);
    juce::String getConnectedDeviceName() const;
    void setConnectedDeviceName (const juce::String& name);

    //==============================================================================
    // Object sends (ObjectSends.cpp), from the message thread.
    // Kind 2 asks for a program, 11 for a multi; arms the transfer state before the request leaves.
    void requestObjectDump (int kind, int number);
    void sendNameBlock (int command, int number, int valueByte, const juce::String& name);
    // Program n of the program store as its three object-data messages.
    void sendProgramFromBank (int program, int valueByte, const juce::String& name);
    // The table header of the part on this channel (0-based), from its edit copy.
    void sendObjectData (int channel);

    // While set, every instrument reply goes to the transfer state instead of the object
    // model: set by the transfer panels on the message thread, read on the input thread.
    void setRepliesToTransfer (juce::uint8 flag) noexcept { repliesToTransfer.store (flag); }
    juce::uint8 getRepliesToTransfer() const noexcept     { return repliesToTransfer.load(); }
    // 1 once an identity reply named the model this plug-in is made for.
    juce::uint8 getSupportedModel() const noexcept        { return supportedModel.load(); }
    void setSupportedModel (juce::uint8 flag) noexcept    { supportedModel.store (flag); }
    // Input thread: the bank LSB last received on a channel (0-based), and the incoming
    // system-exclusive messages dropped for outgrowing the cap.
    int getInstrumentBankLsb (int channel) const { return instrumentBankLsb[channel]; }
    int getDroppedSysexCount() const noexcept   { return (int) reassembly.droppedCount(); }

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
    // The host is to hear the value in use of index (any thread).
    void queueHostTell (int index) { events.queueHostTell (index); }
    void takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values) { events.takeHostUpdates (indexes, values); }
    EventHub& getEvents() noexcept { return events; }
    // Sends the processor its change message when host updates are pending.
    HandlerComp& getHandlerComp() noexcept { return events.getHandlerComp(); }

    // Names and value texts of the host parameters.
    juce::String getHostParameterName (int index) const;
    juce::String getParameterDisplayName (int index) const;
    juce::String getParameterValueText (int index, int value) const;
    void setParameterValue (int index, int value) { parameterMap.setValue (index, value); }
    ParameterMap& getParameterMap() noexcept             { return parameterMap; }
    const ParameterMap& getParameterMap() const noexcept { return parameterMap; }

    // The object container, the arrangement bank and the look's drawing resources.
    RN7Class& getRN7() noexcept             { return rn7; }
    const RN7Class& getRN7() const noexcept { return rn7; }
    PlugBank& getPlugBank() noexcept        { return plugBank; }
    TavResor& getTavResor() noexcept        { return tavResor; }
    FeelAndLook& getFeelAndLook() noexcept  { return feelAndLook; }

    // Shared with the audio thread: set by the processor, read anywhere.
    void setSampleRate (double rate) noexcept   { sampleRate.store (rate, std::memory_order_relaxed); }
    double getSampleRate() const noexcept       { return sampleRate.load (std::memory_order_relaxed); }
    // The code of the host's sample rate (0 for 44100 Hz and any rate without a code of its
    // own); it selects the MIDI delay. The processor's setSampleRateCode sets it.
    void setSampleRateCode (int code) noexcept  { sampleRateIndex.store (code, std::memory_order_relaxed); }
    int getSampleRateIndex() const noexcept     { return sampleRateIndex.load (std::memory_order_relaxed); }
    void setBlockSize (int samples) noexcept    { blockSize.store (samples, std::memory_order_relaxed); }
    int getBlockSize() const noexcept           { return blockSize.load (std::memory_order_relaxed); }
    void setCurrentHostProgram (int index) noexcept { currentHostProgram.store (index, std::memory_order_relaxed); }
    int getCurrentHostProgram() const noexcept  { return currentHostProgram.load (std::memory_order_relaxed); }
    void setPlayingMode (int mode) noexcept     { playingMode.store (mode, std::memory_order_relaxed); }
    int getPlayingMode() const noexcept         { return playingMode.load (std::memory_order_relaxed); }

    // The keyboards' channel (1..16), octave and velocity.
    void setCurrentChannel (int channel) noexcept { currentChannel.store (channel, std::memory_order_relaxed); }
    int getCurrentChannel() const noexcept        { return currentChannel.load (std::memory_order_relaxed); }
    void setKeyboardOctave (int octave) noexcept  { keyboardOctave.store (octave, std::memory_order_relaxed); }
    int getKeyboardOctave() const noexcept        { return keyboardOctave.load (std::memory_order_relaxed); }
    void setKeyboardVelocity (int velocity) noexcept { keyboardVelocity.store (velocity, std::memory_order_relaxed); }
    int getKeyboardVelocity() const noexcept      { return keyboardVelocity.load (std::memory_order_relaxed); }

    // What the main window keeps for the instance's life, so that a second editor opens as
    // the first one was left: the page codes, the keyboard strip, the about panel shown once.
    PanelPageCode getCurrentPageCode() const noexcept  { return currentPageCode.load (std::memory_order_relaxed); }
    PanelPageCode getPreviousPageCode() const noexcept { return previousPageCode.load (std::memory_order_relaxed); }
    void recordPageCode (PanelPageCode code) noexcept
    {
        previousPageCode.store (currentPageCode.load (std::memory_order_relaxed), std::memory_order_relaxed);
        currentPageCode.store (code, std::memory_order_relaxed);
    }
    bool isKeyboardStripShown() const noexcept    { return keyboardStripShown.load (std::memory_order_relaxed); }
    void setKeyboardStripShown (bool shown) noexcept { keyboardStripShown.store (shown, std::memory_order_relaxed); }
    bool wasAboutShown() const noexcept           { return aboutShownOnce.load (std::memory_order_relaxed); }
    void setAboutShown() noexcept                 { aboutShownOnce.store (true, std::memory_order_relaxed); }
    // Set by the connection scan; read by the main window's status handling.
    bool isPortScanActive() const noexcept        { return portScanActive.load(); }
    void setPortScanActive (bool on) noexcept     { portScanActive.store (on); }

    // MIDI for the host, collected from the instrument and handed out by the audio thread.
    // fn (HostBoundMidiQueue&) runs under the queue's lock, which is held for constant time
    // by the threads that add; not for the audio thread, which uses moveHostBoundMidiInto.
    template <typename Fn>
    void withHostBoundQueue (Fn&& fn)
    {
        const juce::ScopedLock sl (hostBoundLock);
        fn (hostBoundQueue);
    }
    // The audio thread: spreads the waiting messages over the block into the host's (empty)
    // buffer. Never waits: while another thread is adding just then, they wait for the next
    // block (false).
    bool moveHostBoundMidiInto (juce::MidiBuffer& hostMidi, int numSamples);

    //==============================================================================
    // What the plug-in sends to the instrument (ParameterTransmission.cpp, ChannelMessages.cpp).
    // Parameter sends may come from the host's audio thread: they build their messages on
    // the stack and never allocate in the common case.
    void sendParameter (int index, int value, int latencyMs, double rate);
    void sendParameterDelayed (int index, int value);
    // The seven messages of entry i's remote-control block (empty for entries that send none);
    // the channel is 0-based.
    ChannelMessageRun buildParameterRemoteBlock (int channel, int index, int value);
    RemoteControlBlock buildRemoteControlBlock (int channel, int kind, int index, int sub1, int sub2, int parameterCode, int value);
    // Controllers 110 = kind, 111 = index, 112/113 = the sub-values, 114 = parameter code, then
    // the value + 8192 in two 7-bit halves on 118 and 119, on channel group + 1.
    void sendRemoteControlBlock (int kind, int group, int index, int sub1, int sub2, int parameterCode, int value);
    void sendRemoteSelect (int channel, int e, int value);
    // Channel and controllers 110-114 of the last block built.
    std::array<int, 6> getLastRemoteBlock() const noexcept;

    // Setting without sending: values are stored, host updates queued and changes posted.
    void setParameterAndSend (int index, int value, bool queueHost, bool post);
    // Stores a value, whoever gives it (the host on any thread, the editor, the instrument).
    // A per-channel value is first noted as given after the part's last program select, so
    // that a load of that program, here or on another thread, keeps it.
    void storeValue (int index, int value) noexcept;
    void setParameterAndAnnounce (int index, int value) { setParameterAndSend (index, value, true, true); }
    // The stores of one group of values (a part's own and its controllers', or, kOtherValues,
    // all the rest) that storeValue made on any thread since a watch began: whoever changes
    // many values at once (a load, an arrangement) and finds such a store cannot tell what the
    // host heard last of those it set, and tells it all of them.
    static constexpr int kOtherValues = 16;
    // The group of an index: its part's (0-15) for a part's own value or controller, else
    // kOtherValues.
    int storeGroupOf (int index) const noexcept;
    struct StoreWatch
    {
        juce::uint32 begun = 0;
        juce::uint32 own = 0;   // the stores of the thread that applies (OwnStores), so far
        bool busy = false;      // a store was under way as the watch began
    };
    StoreWatch watchStores (int group) const noexcept;
    bool storedDuring (int group, const StoreWatch& watch) const noexcept;
    // While one lives, the stores made on its thread (an arrangement or a state being applied,
    // under the processor's lock: one at a time) are that thread's own.
    class OwnStores
    {
    public:
        explicit OwnStores (MidiCntrState& s) noexcept : state (s) { state.applyingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed); }
        ~OwnStores() { state.applyingThread.store (nullptr, std::memory_order_relaxed); }

    private:
        MidiCntrState& state;
        JUCE_DECLARE_NON_COPYABLE (OwnStores)
    };
    // storedDuring for the thread that applies, watching: its own stores do not count.
    bool othersStoredDuring (int group, const StoreWatch& watch) const noexcept;
    void selectPartProgram (int index, int value, bool queueHost = true, bool post = true);
    void selectChannelProgram (int channel, int program);
    void loadPartProgram (int index, int program, bool queueHost);
    void setControllerParameter (int channel, int controller, int value);
    void announceMultiSelect (int multi, bool queueHost, bool post);
    void announceMultiNumber (int multi, bool queueHost) { announceMultiSelect (multi, queueHost, ! queueHost); }

    // Part programs (0-based parts). Nothing here sends MIDI or calls a listener; a load holds
    // the part's guard from start to end, so a reader holding it never sees a half-loaded part.
    // Every value a load changes (the part's own and its controllers') is queued for the
    // host, which so shows what the part plays; so is a change of its controllers' names.
    void loadProgramIntoPart (int program, int part);
    // Loads the program even when the part plays it already: the part's values go back to the
    // program's, as on the instrument when it is sent the program again.
    void reloadProgramIntoPart (int program, int part);
    // A program chosen where it cannot be loaded (the audio thread): the message thread loads
    // it, through the processor's change message. Each part keeps only its latest choice, and
    // the load keeps the values the part was given after the choice's select.
    void queuePartProgramLoad (int part, int program);
    bool hasPendingPartPrograms() const noexcept;
    void loadPendingPartPrograms();
    // Whether index is a value that a queued load of its part's program will set, from the
    // choice until the load has put its values in place: the instrument plays the program's
    // values since the select, whatever the part holds meanwhile. Any thread.
    bool isAwaitingPartLoad (int index) const noexcept;
    // A restored state or an arrangement loads every part itself.
    void discardPendingPartPrograms() noexcept;
    // A value the part was given after its last program select: one of the channel's 16 (k)
    // or one of its 128 controllers. The select itself starts afresh. Any thread.
    void notePartValueAfterSelect (int part, int k, int value) noexcept;
    void notePartControllerAfterSelect (int part, int controller, int value) noexcept;
    void noteProgramSelectQueued (int part) noexcept;
    // The port layer sent a program select it had held back: the instrument has put the
    // program's values back, so what the part was given after choosing it goes again.
    void heldSelectSent (int part);
    void loadProgramBytesIntoPart (int part, int program);
    void loadMultiIntoEdit (int multi);
    void setPartFxChain (int chain, int kind, int part);
    // Both rebuilds keep the controllers the part was given after its select, as a load does,
    // and queue for the host every value and name of the part they change.
    void rebuildPartFxTables (int part, int insertChain, int aux1Chain, int aux2Chain);
    void rebuildPartControllerLists (int part);
    int getPartProgramNumber (int part) const;   // the program last loaded, -1 before the first
    // Held by every load and rebuild of the part; readers take it for a consistent view.
    const juce::CriticalSection& getPartLock (int part) const noexcept { return partLocks[(size_t) juce::jlimit (0, 15, part)]; }
    // Part values, 1 when the value is 0 or below or lies beyond the values.
    int getPartInsertChain (int part) const  { return partValueOrOne (paramindex::channelParam (part, 0)); }
    int getPartAux1Chain (int part) const    { return partValueOrOne (paramindex::channelParam (part, 3)); }
    int getPartAux2Chain (int part) const    { return partValueOrOne (paramindex::channelParam (part, 6)); }
    int getPartProgram (int part) const      { return partValueOrOne (paramindex::channelParam (part, paramindex::kProgram)); }
    int getCurrentMultiNumber() const        { return partValueOrOne (paramindex::kMulti); }

    // Channel messages; channels 1..16, 0 counts as 1, anything else sends nothing.
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendModWheel (int channel, int value);
    void sendPolyPressure (int channel, int note, int value);
    void sendChannelPressure (int channel, int value);
    void sendPitchBend (int channel, int value, bool queueHost);
    void sendChannelSelect (int channel);
    // Timed block from the audio thread, sent only while the clock switch is on.
    void sendClockBlock (const juce::MidiBuffer& buffer, double rate);

    // MIDI for the host: time-stamped in milliseconds, trimmed to the last half second.
    static constexpr int kHostQueueSpanMs = (int) HostBoundMidiQueue::kSpanMs;
    void queueMessageForHost (const juce::MidiMessage& message);
    void queueNoteOnForHost (int channel, int note, int velocity);
    void queueNoteOffForHost (int channel, int note);
    void queuePolyPressureForHost (int channel, int note, int value);
    void queueChannelPressureForHost (int channel, int value);
    void queuePitchBendForHost (int channel, int value);
    void resetHostMidi();
    // The millisecond clock of the host-bound queue; tests drive their own.
    void setHostQueueClock (std::function<juce::uint32()> clock);

    // The controller lists of the parts; read them under the part's guard.
    const ChannelListBuffers& getChannelLists() const noexcept { return channelLists; }

    // The user bank files: what this instance changed of them, written at shut-down.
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
    std::atomic<int> sampleRateIndex { 0 };
    std::atomic<int> currentChannel { 1 };
    std::atomic<int> currentHostProgram { 0 };
    std::atomic<int> playingMode { 1 };
    std::atomic<int> keyboardOctave { 3 };
    std::atomic<int> keyboardVelocity { 100 };
    std::atomic<PanelPageCode> currentPageCode { pageNone }, previousPageCode { pageNone };
    std::atomic<bool> keyboardStripShown { false }, aboutShownOnce { false }, portScanActive { false };
    // Written on the input thread: read it through getConnectedDeviceName.
    juce::String connectedDeviceName;
    juce::CriticalSection deviceNameLock;
    // Set by the transfer panels on the message thread, read on the MIDI input thread.
    std::atomic<juce::uint8> repliesToTransfer { 0 };
    juce::Array<juce::uint8> instrumentBankLsb;
    juce::Array<juce::uint8> instrumentProgramChange;
    juce::Array<juce::uint16> lastCombinedProgram;
    ChannelListBuffers channelLists;
    juce::Array<int> currentProgramOfPart;
    RN7Class rn7;
    PlugBank plugBank;
    FeelAndLook feelAndLook;
    std::atomic<juce::uint8> supportedModel { 0 };
    // Input thread only.
    SysexAssembler reassembly { (size_t) instrument::kMaxIncomingSysexBytes };
    HostBoundMidiQueue hostBoundQueue;
    juce::CriticalSection hostBoundLock;

    // Transmission and part state.
    int partValueOrOne (int index) const;
    void queueHostMessage (const juce::uint8* bytes, int size);
    std::array<std::atomic<int>, 6> lastRemoteBlock {};
    std::array<juce::CriticalSection, 16> partLocks;

    // Between the choice of a part's program and its load, and after its select.
    struct PartChoice
    {
        std::atomic<int> pendingProgram { 0 };          // to load on the message thread; 0: none
        std::atomic<int> loadsUnderWay { 0 };           // of pending programs, taken and not done
        std::atomic<juce::uint32> sentSinceSelect { 0 }; // bit k: value k given after the select
        std::array<std::atomic<int>, 16> sentValues {};
        // The same for the part's controllers: bit c % 32 of word c / 32 for controller c.
        std::array<std::atomic<juce::uint32>, 4> controllersSinceSelect {};
        std::array<std::atomic<int>, 128> controllerValues {};
        void forgetValuesGiven() noexcept;
    };
    std::array<PartChoice, 16> partChoices;
    std::array<std::atomic<juce::uint32>, 17> storesBegun {}, storesEnded {};
    // Only the thread marked counts its stores here (OwnStores), and only it reads them.
    std::atomic<juce::Thread::ThreadID> applyingThread { nullptr };
    std::array<std::atomic<juce::uint32>, 17> ownStores {};
    enum class PartLoad
    {
        ifOther,       // chosen now; nothing to do when the part plays the program already
        again,         // chosen now; loaded even when the part plays it, as the instrument does
        chosenBefore,  // a choice that waited: the values given since its select stay
        quietly        // the parts' first programs: the host knows them as the start values
    };
    void loadPart (int program, int part, PartLoad how);
    // A part's values and controller names before a load or rebuild, and what the host is
    // then to hear of what moved. Under the part's guard.
    struct PartSnapshot
    {
        StoreWatch watch;
        std::array<int, 16> channelValues {};
        std::array<int, 128> controllerValues {};
        juce::uint32 namesVersion = 0;
    };
    PartSnapshot takePartSnapshot (int part) const;
    void tellHostPartChanges (int part, const PartSnapshot& before);
    void rebuildTables (int part, int insertChain, int aux1Chain, int aux2Chain);
    void fillControllerLists (int part);
    // Puts back over the tables' values the controllers the part was given after its select.
    void keepControllersGivenAfterSelect (int part);
    std::function<juce::uint32()> hostQueueClock;

    JUCE_DECLARE_NON_COPYABLE (MidiCntrState)
};
