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

    //==============================================================================
    int getNumPrograms() override { return quenda::kNumPrograms; }
    int getCurrentProgram() override { return midiState.getCurrentHostProgram(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;

    // The host's state: the bank followed by the current arrangement, so that a project
    // brings back the parts' programs as well as the 64 slots.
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
    // The host parameter path.
    void applyParameterChange (int index, int value);
    void beginParameterGesture (int index);
    void setPlayingMode (int mode);
    void pushParameterToHost (int index, int value);
    // Tells the host the value in use, in one complete gesture unless the editor holds one
    // open on the parameter, and changes nothing.
    void announceValueInUse (int index);
    void setParameterFromHost (int index, int value);
    void resendChannelPrograms();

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

private:
    void endParameterGesture (int index);
    // Applies an arrangement record to the parameter values, brings the instrument in line and
    // has the host told every value it changed that the realignment does not announce.
    void applyArrangement (const juce::MemoryBlock& record);
    bool isAnnouncedByRealignment (int index) const;
    void noteHostWrite (int index, float written);
    void tellHostValuesInUse();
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
    // The gestures open, one flag per index. The message thread and a host thread applying
    // an arrangement open and close them at the same time: each flag changes in one step.
    static constexpr int kNumGestureFlags = quenda::kNumHostParameters + 1;
    std::array<std::atomic<bool>, (size_t) kNumGestureFlags> gestureOpen {};
    std::vector<int> valuesBeforeArrangement;
    MidiClockFollower clockFollower;
    juce::MidiBuffer clockBuffer;
    std::vector<float> defaultValues;

    // Host parameters whose value in use differs from what the host last wrote, one bit each,
    // and the update that tells the host on the message thread.
    std::array<std::atomic<juce::uint32>, (size_t) (quenda::kNumHostParameters + 31) / 32> readBackPending {};
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };   // the thread of the last block
    struct ReadBackUpdater : juce::AsyncUpdater
    {
        explicit ReadBackUpdater (QuendaAudioProcessor& p) : owner (p) {}
        ~ReadBackUpdater() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { owner.tellHostValuesInUse(); }
        QuendaAudioProcessor& owner;
    } readBackUpdater { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuendaAudioProcessor)
};
