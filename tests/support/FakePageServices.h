#pragma once
#include "core/PageServices.h"
#include "support/ScriptedUi.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

class MidiCntrState;
class StateServices;

// A page face for testing one page without the plug-in behind it.
//
//   FakePageServices services;
//   services.values.currentChannel = 3;          // what the page reads
//   services.answers.expectMenu (1005);           // how its menus are answered
//   MixerPage page (services);  ... drive the page ...
//   EXPECT_EQ (services.takeCalls(), juce::StringArray ({ "applyParameterChange 49 5" }));
//
// Every operation that changes or sends something is recorded as one line of text, its name
// and arguments separated by blanks (texts in double quotes, byte blocks as hex bytes,
// status words as 0x and eight hex digits, bools as 1 and 0), in call order, and is not
// carried out. Reads answer from a real MIDI state on a throw-away data folder with the
// simulated MIDI devices ("Sim In", "Sim Out", none open), which a test may prepare through
// readState(). The window's own values (channel, playing mode, page codes, ...) live in
// `values`: a test sets them there, and the page's own setters change them as well as being
// recorded, so a page reads back what it set. takeEvents hands out the words a test put in
// pendingStatus and pendingParameterWords. Menus, file choosers and questions go to
// `answers`, a ScriptedUi, which fails the test on any it did not expect.
class FakePageServices : public PageServices
{
public:
    FakePageServices();
    ~FakePageServices() override;

    const juce::StringArray& calls() const noexcept { return recorded; }
    // The recorded lines, forgetting them.
    juce::StringArray takeCalls();

    MidiCntrState& readState() noexcept { return *state; }

    struct Values
    {
        int currentChannel = 1;
        int playingMode = 1;
        PanelPageCode currentPage = pageNone, previousPage = pageNone;
        bool keyboardStripShown = false, aboutShown = false;
        int keyboardOctave = 0, keyboardVelocity = 0;
        int currentMultiNumber = 1;
        int currentHostProgram = 0;
        bool portScanActive = false, repliesToTransfer = false;
        bool clockOutput = false, programChangeAutomation = true;
        bool thruHostToOut = true, thruInToHost = false;
    };
    Values values;

    juce::Array<juce::uint32> pendingStatus;
    juce::Array<juce::uint64> pendingParameterWords;

    ScriptedUi answers;

    //==============================================================================
    void addStateListener (stateListener*) override;
    void removeStateListener (stateListener*) override;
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
    int getPlayingMode() const override { return values.playingMode; }
    void setPlayingMode (int mode) override;
    void resendChannelPrograms() override;

    const ParameterMap& parameters() const override;
    int getParameterValue (int index) const override;
    juce::String getParameterDisplayName (int index) const override;
    juce::String getParameterValueText (int index, int value) const override;
    juce::String getValueText (ValueTextCode valueTextCode, int value) const override;

    const RN7Class& objects() const override;
    const ObjectBankStore* storeOfType (int objectType) const override;
    juce::Array<int> getFxChainsOfCategory (const juce::String& categoryName) override;
    const ObjProgramEditClass& programEdit (int part) const override;
    const ObjMultiClass& editedMulti() const override;
    const juce::CriticalSection& getPartLock (int part) const override;
    const ChannelListBuffers& getChannelLists() const override;
    int getCurrentMultiNumber() const override { return values.currentMultiNumber; }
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
    juce::MemoryBlock getReceivedProgramBlock (int& number, int& changeCode) const override;
    juce::MemoryBlock getReceivedMultiInfo (int& number) const override;
    FIFO_Class& transfer() override;
    void setRepliesToTransfer (bool on) override;
    bool getRepliesToTransfer() const override { return values.repliesToTransfer; }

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
    // The simulated devices whose names the port reads report.
    SimMidiBackend& devices() noexcept { return *sim.backend; }
    bool isPortScanActive() const override { return values.portScanActive; }
    void setPortScanActive (bool on) override;

    juce::String getSettingsEntry (int index) const override;
    void setSettingsEntry (int index, const juce::String& text) override;
    void loadOrSaveSettings (int mode) override;
    bool isClockOutputOn() const override { return values.clockOutput; }
    void setClockOutput (bool on) override;
    bool isProgramChangeAutomationOn() const override { return values.programChangeAutomation; }
    void setProgramChangeAutomation (bool on) override;
    bool isThruHostToOutOn() const override { return values.thruHostToOut; }
    void setThruHostToOut (bool on) override;
    bool isThruInToHostOn() const override { return values.thruInToHost; }
    void setThruInToHost (bool on) override;
    int getLatencyMode() const override;
    int getBufferClass() const override;
    int getSampleRateIndex() const override;
    double getSampleRate() const override;
    juce::Array<int> getMidiDelays() const override;
    juce::File getDataFolder() const override;

    int getCurrentChannel() const override { return values.currentChannel; }
    void setCurrentChannel (int channel) override;
    PanelPageCode getCurrentPageCode() const override { return values.currentPage; }
    PanelPageCode getPreviousPageCode() const override { return values.previousPage; }
    void recordPageCode (PanelPageCode code) override;
    bool isKeyboardStripShown() const override { return values.keyboardStripShown; }
    void setKeyboardStripShown (bool shown) override;
    bool wasAboutShown() const override { return values.aboutShown; }
    void setAboutShown() override;
    int getKeyboardOctave() const override { return values.keyboardOctave; }
    void setKeyboardOctave (int octave) override;
    int getKeyboardVelocity() const override { return values.keyboardVelocity; }
    void setKeyboardVelocity (int velocity) override;

    int getNumArrangements() const override;
    juce::String getArrangementName (int slot) const override;
    void setArrangementName (int slot, const juce::String& name) override;
    juce::MemoryBlock getArrangementRecord (int slot) const override;
    void setArrangementRecord (int slot, const juce::MemoryBlock& record) override;
    juce::MemoryBlock makeArrangementRecord (const juce::String& name, int slot) override;
    juce::MemoryBlock previewArrangementRecord (int slot) override;
    int getCurrentHostProgram() const override { return values.currentHostProgram; }
    void setCurrentHostProgram (int slot) override;
    juce::MemoryBlock getBankState() override;
    void setBankState (const juce::MemoryBlock& blob) override;
    juce::MemoryBlock getProgramState() override;
    void setProgramState (const juce::MemoryBlock& blob) override;

    FeelAndLook& look() override;
    TavResor& resources() override;
    AsyncUi& ui() override { return answers; }

private:
    template <typename... Args>
    void record (const char* name, const Args&... args);

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<StateServices> reads;
    juce::StringArray recorded;

    JUCE_DECLARE_NON_COPYABLE (FakePageServices)
};
