#pragma once
#include "core/MidiCntrState.h"
#include "core/MidiClockFollower.h"
#include "core/StateServices.h"
#include <atomic>

// The object the host talks to. It produces no audio: its block work is MIDI.
class QuendaAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster
{
public:
    QuendaAudioProcessor();
    ~QuendaAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Morvane Quenda"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    bool silenceInProducesSilenceOut() const override { return false; }
    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    // A bypassed block is still a block of the host's: it ends the window after a restore and
    // tells the host what waits; the host's audio and MIDI pass as JUCE passes them.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    int getNumPrograms() override { return quenda::kNumPrograms; }
    int getCurrentProgram() override { return midiState.getCurrentHostProgram(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;

    // The host's state: the bank, the current arrangement and every host parameter's value,
    // so that a project comes back as it was saved (core/HostStateFormat.h).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // The bank alone, as bank files hold it.
    void getBankChunk (juce::MemoryBlock& destData);
    void setBankChunk (const void* data, int sizeInBytes);
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // Legacy per-index host parameters.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override { return quenda::kNumHostParameters; }
    float getParameter (int index) override;
    void setParameter (int index, float newValue) override;
    const juce::String getParameterName (int index) override;
    const juce::String getParameterText (int index) override;
    // Every value is a whole number in its range: hosts step through exactly those.
    int getParameterNumSteps (int index) override;
    bool isParameterDiscrete (int index) const override;
    // The value each parameter has when the plug-in is created.
    float getParameterDefaultValue (int index) override;

    juce::AudioProcessorEditor* createEditor() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    // The host parameter path. Every road ends in setParameterFromHost (the host's writes, the
    // pushes of the editor and of the MIDI side, a restore's values), which stores a value and
    // sends the instrument what its kind calls for. The host is told values by the tellHost
    // family alone, which stores nothing.
    void applyParameterChange (int index, int value);
    void beginParameterGesture (int index);
    void setPlayingMode (int mode);
    // Stores and transmits the value, then tells the host, ending any gesture held open on it.
    void pushParameterToHost (int index, int value);
    void setParameterFromHost (int index, int value);
    void resendChannelPrograms();

    // Tells the host the value in use, in one complete gesture, now when the calling thread
    // may call the host (a gesture the editor holds open stays open unless it is to end);
    // otherwise it waits for the next block, or for the message thread once the host runs it.
    enum class HeldGesture { keep, end };
    void tellHost (int index, HeldGesture held = HeldGesture::keep);
    // Message thread: tells the host every value waiting for it and, in a VST3 host, that the
    // parameters' names changed, when the host runs this thread. Otherwise a block tells the
    // values, and the host's thread comes with an editor: while one is open this looks again
    // shortly, until the host's thread has told what waits.
    void tellHostWaitingValues();
    // An editor is being made: on Linux the host's loop runs the plug-in's messages once it
    // is attached, and what waits for the host's thread is told then.
    void editorOpening();

    // sampleRate: the host's rate, which the VST2 deliverable times host MIDI passed to the
    // output port by (MIDI THRU); the VST3 deliverable has no THRU and ignores it.
    void exchangeMidiWithHost (juce::MidiBuffer& hostMidi, int numSamples, int sampleRate = 0);
    static bool passesThruFilter (const juce::MidiMessage& m);
    void handleHostMidi (const juce::MidiMessage& message);

    void setSampleRateCode (int sampleRate);
    static int sampleRateCodeFor (int sampleRate) noexcept;

    bool loadBankStateFile (const juce::File& file);
    void writeBankStateFile (const juce::File& file);
    void writeProgramStateFile (const juce::File& file);

    float normalise (int index, int value) const;
    float normalisedValue (int index) const;
    static float clampNormalised (float x) noexcept;
    int valueFromNormalised (int index, float x) const;

    MidiCntrState& getMidiState() noexcept { return midiState; }
    // The face the editor's pages use.
    StateServices& getPageServices() noexcept { return pageServices; }
    const juce::AudioPlayHead::CurrentPositionInfo& getPositionInfo() const noexcept { return positionInfo; }
    const MidiClockFollower& getClockFollower() const noexcept { return clockFollower; }

    int editorWidth = 1028, editorHeight = 730;

    // Whether the host may be called from the calling thread: JUCE's message thread while the
    // host's run loop drives it. A plug-in without an editor has JUCE's messages served on a
    // thread of its own, which the host knows nothing of. Tests put their own answer here.
    static bool isOnHostsMessageThread();
    void setHostThreadCheck (bool (*check)()) noexcept { hostThreadCheck.store (check != nullptr ? check : &isOnHostsMessageThread); }

private:
    // Audio thread, at the start of a block (bypassed or not): notes the block and its thread,
    // and tells every waiting value, without gestures (a VST3 host takes them as the block's
    // output changes).
    void beginBlock();
    // A block of either kind: turned away once the processor is closing, otherwise begun
    // (beginBlock) and given to body.
    template <typename Body>
    void runBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, Body&& body);
    void tellHostWaitingValuesFromBlock();
    // The one call into the host's listeners: the value in use of index, in 0..1.
    void sendValueInUseToHost (int index);
    bool mayCallHost() const;
    // A host write: taken when it changes the value in use, refused (false) when the host may
    // not choose a program or when it was queued before a restore.
    bool takeHostWrite (int index, int value);
    // Stores a value and sends what its kind calls for, equal to the value in use or not
    // (setParameterFromHost calls it for a change).
    void storeAndSendHostValue (int index, int value);
    // Whether a host write of index may come from the host's queue of before the last
    // restore (the VST3 delivers that queue with a process call, on the thread that makes
    // it): so judged, it is refused. See the definition for the rule and its bounds.
    bool isQueuedBeforeRestore (int index) noexcept;
    // Held while a state is restored.
    class Restore
    {
    public:
        explicit Restore (QuendaAudioProcessor& p) noexcept;
        ~Restore();

    private:
        QuendaAudioProcessor& processor;
        JUCE_DECLARE_NON_COPYABLE (Restore)
    };
    // Forgets what the host was still to push of changes made before a restore.
    void forgetPendingHostUpdates();
    void applyStateValues (const juce::Array<int>& values);
    // A program the host chose, by its number or by its low half (writtenIndex): the
    // instrument is sent it, the part plays it, and the parameters that name it agree.
    void playProgramChosenByHost (int writtenIndex, int channel, int program);
    void endParameterGesture (int index);
    // Applies an arrangement record to the parameter values and brings the parts and the
    // instrument in line. The caller holds hostSideLock and tells the host what changed.
    void applyArrangement (const juce::MemoryBlock& record);
    // Around an arrangement or a state applied, on the thread that applies it and whose stores
    // are its own (MidiCntrState::OwnStores): the values before, then the host told what changed.
    void takeValuesBefore();
    void tellHostChangedValues();
    static bool isHostIndex (int index) noexcept { return juce::isPositiveAndBelow (index, quenda::kNumHostParameters); }

    // A host call that may come from one of the host's threads (a block, a parameter change).
    // Once the processor is being destroyed, new ones are turned away, and the destructor
    // waits for those in progress.
    class HostCall
    {
    public:
        explicit HostCall (QuendaAudioProcessor& p) noexcept;
        ~HostCall();
        const bool entered;

    private:
        static bool enter (QuendaAudioProcessor&) noexcept;
        QuendaAudioProcessor& processor;
        JUCE_DECLARE_NON_COPYABLE (HostCall)
    };
    std::atomic<int> hostCallsInProgress { 0 };
    std::atomic<bool> closing { false };

    juce::AudioPlayHead::CurrentPositionInfo positionInfo;
    MidiCntrState midiState;
    StateServices pageServices { midiState, this };
    // The gestures open, one state per index: closed, open, or open and told to the host.
    // The message thread and a host thread applying an arrangement open and close them at the
    // same time: each state changes in one step.
    enum GestureState : juce::uint8 { gestureClosed = 0, gestureOpenUntold = 1, gestureOpenTold = 2 };
    static constexpr int kNumGestureFlags = quenda::kNumHostParameters + 1;
    std::array<std::atomic<juce::uint8>, (size_t) kNumGestureFlags> gestureState {};
    std::vector<int> valuesBeforeArrangement;
    std::array<MidiCntrState::StoreWatch, MidiCntrState::kOtherValues + 1> storesWatched {};
    // Held while an arrangement or a state is applied and while queued host updates are
    // delivered, so that nothing queued before a restore lands after it.
    juce::CriticalSection hostSideLock;
    // Blocks begun, and from which of them the host's writes follow the last restore; the
    // last restore (a number no other restore in the process has) and its thread's
    // registration as an interface thread (0: none), and per index how many of its writes were
    // refused since then (see isQueuedBeforeRestore).
    std::atomic<int> restoresInProgress { 0 };
    std::atomic<juce::uint64> blocksBegun { 0 }, firstBlockAfterRestore { 0 };
    std::atomic<juce::uint64> lastRestore { 0 };
    std::atomic<juce::uint64> restoringRegistration { 0 };
    std::array<std::atomic<juce::uint32>, (size_t) quenda::kNumHostParameters> refusedSinceRestore {};
    std::atomic<bool (*)()> hostThreadCheck { &isOnHostsMessageThread };
    MidiClockFollower clockFollower;
    juce::MidiBuffer clockBuffer;
    std::vector<float> defaultValues;

    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };   // the thread of the last block
    // Looks again for the host's thread while an editor is open and something waits for it.
    struct WaitingValuesTimer : juce::Timer
    {
        explicit WaitingValuesTimer (QuendaAudioProcessor& p) : owner (p) {}
        ~WaitingValuesTimer() override { stopTimer(); }
        void timerCallback() override { owner.tellHostWaitingValues(); }
        QuendaAudioProcessor& owner;
    } waitingValuesTimer { *this };
    static constexpr int kWaitingValuesLookMs = 50;

    // The arrangement state file's content as it would have been written at start-up: one
    // that is the same at close has nothing of this instance to save.
    juce::MemoryBlock arrangementAtStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuendaAudioProcessor)
};
