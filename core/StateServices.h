/*
 * Adapts the plug-in's MIDI state and, when there is one, its processor to the PageServices
 * interface, so pages call one set of virtual operations whatever backs them. It keeps a reference
 * to the state and a processor pointer fixed at construction. Menus, file choosers and questions
 * go through an AsyncUi: either one this object owns or a replacement handed in through useUi. The
 * overrides cover parameters, the object model, MIDI output and ports, settings, panel state and
 * arrangements.
 */
#pragma once
#include "core/PageServices.h"

// Only declared here, because the class holds the state by reference and the processor by pointer;
// code that calls their members needs their full definitions.
class QuendaAudioProcessor;
class MidiCntrState;

// The page face over the real plug-in: every operation goes to the MIDI state or the
// processor. The processor builds one for its editor; a test that has only a MIDI state
// (widget tests) builds one without a processor, whose processor operations then act on the
// MIDI state alone (values stored and posted, no host notified).
class StateServices : public PageServices
{
public:
    // The processor pointer is const, so whether processor operations reach a processor or stay on
    // the MIDI state is settled when the object is made.
    StateServices (MidiCntrState& state, QuendaAudioProcessor* processor);
    // Marked override, so PageServices has a virtual destructor: deleting through a PageServices
    // pointer runs this one, which also releases the owned ui.
    ~StateServices() override;

    // Tests answer menus, file choosers and questions through their own seam.
    void useUi (AsyncUi& replacement) noexcept { uiInUse = &replacement; }

    void addStateListener (stateListener*) override;
    void removeStateListener (stateListener*) override;
    // The two arrays match the two word widths in use: 32-bit status words, the form postStatus
    // takes, with their code in bits 24-31; and 64-bit words such as parameter-change words, with
    // their kind in bits 48-63.
    void takeEvents (juce::Array<juce::uint32>&, juce::Array<juce::uint64>&) override;
    void postStatus (juce::uint32 word) override;
    void postParameterChange (int index, int value) override;
    void queueHostParameterUpdate (int index, int value) override;

    void applyParameterChange (int index, int value) override;
    void beginParameterGesture (int index) override;
    void setParameterAndSend (int index, int value, bool queueHost, bool postWord) override;
    void selectPartProgram (int index, int program, bool queueHost, bool postWord) override;
    void loadProgramIntoPart (int program, int part) override;
    void rebuildPartControllerLists (int part) override;
    void loadMultiIntoEdit (int multi) override;
    int getPlayingMode() const override;
    void setPlayingMode (int mode) override;
    void resendChannelPrograms() override;

    // These lookups are const and change nothing; getParameterValueText takes the value as an
    // argument, so it can give the text for a value other than the one now set.
    const ParameterMap& parameters() const override;
    int getParameterValue (int index) const override;
    juce::String getParameterDisplayName (int index) const override;
    juce::String getParameterValueText (int index, int value) const override;
    juce::String getValueText (ValueTextCode valueTextCode, int value) const override;

    // The model accessors return const references, so pages read the model but change it only
    // through the operations below; storeOfType returns a pointer, so callers must allow for null.
    const RN7Class& objects() const override;
    const ObjectBankStore* storeOfType (int objectType) const override;
    juce::Array<int> getFxChainsOfCategory (const juce::String& categoryName) override;
    const ObjProgramEditClass& programEdit (int part) const override;
    const ObjMultiClass& editedMulti() const override;
    // A const reference is enough to lock the part, because juce::CriticalSection's enter and exit
    // are const.
    const juce::CriticalSection& getPartLock (int part) const override;
    const ChannelListBuffers& getChannelLists() const override;
    int getCurrentMultiNumber() const override;
    void setCurrentMultiNumber (int multi) override;
    void storeObject (int objectType, int number, const juce::MemoryBlock& data, const juce::MemoryBlock& nameBlock) override;
    void removeObject (int objectType, int number) override;
    void receiveMultiInfo (const juce::MemoryBlock& reply) override;
    void loadMultiRecord (const juce::MemoryBlock& record) override;
    void setVptEntryValue (int part, int position, int value) override;
    juce::Array<juce::int16> takeProgramEditChanges (int part) override;
    juce::Array<juce::int16> takeEditedMultiChanges() override;
    void addModelListener (ModelSource, int part, juce::ChangeListener*) override;
    void removeModelListener (ModelSource, int part, juce::ChangeListener*) override;
    juce::MemoryBlock getPartVptBlock (int part) const override;
    juce::MemoryBlock getEditedMultiDescription() const override;
    // Returns the block and writes its number and change code through the two references;
    // getReceivedMultiInfo below does the same with a number alone.
    juce::MemoryBlock getReceivedProgramBlock (int& number, int& changeCode) const override;
    juce::MemoryBlock getReceivedMultiInfo (int& number) const override;
    FIFO_Class& transfer() override;
    void setRepliesToTransfer (bool on) override;
    bool getRepliesToTransfer() const override;

    void sendNoteOn (int channel, int note, int velocity) override;
    void sendNoteOff (int channel, int note) override;
    void sendModWheel (int channel, int value) override;
    void sendPitchBend (int channel, int value, bool queueHost) override;
    void sendRemoteControlBlock (int kind, int group, int index, int sub1, int sub2,
                                 int parameterCode, int value) override;
    void sendRemoteSelect (int channel0, int flag, int value) override;
    void sendFramedSysex (const juce::MemoryBlock& body) override;
    void sendInstrumentSysex (const juce::MemoryBlock& prepared) override;
    void sendIdentityRequest() override;
    void requestObjectDump (int kind, int number) override;
    void sendNameBlock (int command, int number, int valueByte, const juce::String& name) override;
    void sendObjectData (int channel0) override;
    void sendProgramFromBank (int program, int valueByte, const juce::String& name) override;
    int getDeviceId() const override;

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    int getOpenInputIndex() const override;
    int getOpenOutputIndex() const override;
    int getSparePortIndex() const override;
    bool isInputOpen() const override;
    bool isOutputOpen() const override;
    void selectMidiInputPort (int choice) override;
    void selectMidiOutputPort (int choice) override;
    void loadPortNames (int mode) override;
    juce::StringArray getPortNames() const override;
    juce::String getConnectedDeviceName() const override;
    bool isSupportedModelFound() const override;
    void clearSupportedModelFound() override;
    bool isPortScanActive() const override;
    void setPortScanActive (bool on) override;

    juce::String getSettingsEntry (int index) const override;
    void setSettingsEntry (int index, const juce::String& text) override;
    void loadOrSaveSettings (int mode) override;
    bool isClockOutputOn() const override;
    void setClockOutput (bool on) override;
    bool isProgramChangeAutomationOn() const override;
    void setProgramChangeAutomation (bool on) override;
    bool isThruHostToOutOn() const override;
    void setThruHostToOut (bool on) override;
    bool isThruInToHostOn() const override;
    void setThruInToHost (bool on) override;
    int getLatencyMode() const override;
    int getBufferClass() const override;
    int getSampleRateIndex() const override;
    double getSampleRate() const override;
    juce::Array<int> getMidiDelays() const override;
    juce::File getDataFolder() const override;

    int getCurrentChannel() const override;
    void setCurrentChannel (int channel) override;
    PanelPageCode getCurrentPageCode() const override;
    PanelPageCode getPreviousPageCode() const override;
    void recordPageCode (PanelPageCode code) override;
    bool isKeyboardStripShown() const override;
    void setKeyboardStripShown (bool shown) override;
    bool wasAboutShown() const override;
    void setAboutShown() override;
    int getKeyboardOctave() const override;
    void setKeyboardOctave (int octave) override;
    int getKeyboardVelocity() const override;
    void setKeyboardVelocity (int velocity) override;

    int getNumArrangements() const override;
    juce::String getArrangementName (int slot) const override;
    void setArrangementName (int slot, const juce::String& name) override;
    juce::MemoryBlock getArrangementRecord (int slot) const override;
    void setArrangementRecord (int slot, const juce::MemoryBlock& record) override;
    juce::MemoryBlock makeArrangementRecord (const juce::String& name, int slot) override;
    juce::MemoryBlock previewArrangementRecord (int slot) override;
    int getCurrentHostProgram() const override;
    void setCurrentHostProgram (int slot) override;
    juce::MemoryBlock getBankState() override;
    void setBankState (const juce::MemoryBlock& blob) override;
    juce::MemoryBlock getProgramState() override;
    void setProgramState (const juce::MemoryBlock& blob) override;

    FeelAndLook& look() override;
    TavResor& resources() override;
    AsyncUi& ui() override;

private:
    // Takes the same source and part pair as the model-listener methods and answers with a
    // broadcaster pointer; being private, only this class's own methods can call it.
    juce::ChangeBroadcaster* modelSource (ModelSource source, int part) const;

    // A reference, so it is never null and never reseated; the state must outlive this object.
    MidiCntrState& state;
    // Null in the widget-test case, so every processor operation must allow for it.
    QuendaAudioProcessor* const processor;
    // Owned by this object and freed with it.
    std::unique_ptr<AsyncUi> ownUi;
    // Starts null; useUi points it at a replacement without taking ownership, so the replacement
    // must stay alive while this object may use it, and a later call replaces the earlier one.
    AsyncUi* uiInUse = nullptr;

    // Copying is refused: a copy would share the state reference but could not share the owned ui.
    JUCE_DECLARE_NON_COPYABLE (StateServices)
};
