#pragma once
#include "core/JuceIncludes.h"
#include "core/UiCodes.h"
#include "model/ValueTexts.h"
#include <functional>

class AsyncUi;
class ChannelListBuffers;
class FeelAndLook;
class FIFO_Class;
class ObjectBankStore;
class ObjMultiClass;
class ObjProgramEditClass;
class ParameterMap;
class RN7Class;
class TavResor;
class stateListener;

// What the pages and widgets may do with the plug-in: named operations on the MIDI state
// and the processor, and read-only views of the object stores, value texts and parameter
// map. Pages hold this face, never the state itself, so that a page can be driven by a fake
// in a test and the state's internals stay its own. Message thread unless said otherwise.
class PageServices
{
public:
    virtual ~PageServices() = default;

    //==============================================================================
    // Words from the MIDI side and the listeners that are told about them.
    virtual void addStateListener (stateListener*) = 0;
    virtual void removeStateListener (stateListener*) = 0;
    virtual void takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords) = 0;
    virtual void postStatus (juce::uint32 word) = 0;
    virtual void postParameterChange (int index, int value) = 0;
    virtual void queueHostParameterUpdate (int index, int value) = 0;

    //==============================================================================
    // The host parameter path.
    virtual void applyParameterChange (int index, int value) = 0;
    virtual void beginParameterGesture (int index) = 0;
    virtual void setParameterAndSend (int index, int value, bool queueHost, bool postWord) = 0;
    virtual void selectPartProgram (int index, int program, bool queueHost, bool postWord) = 0;
    virtual void loadProgramIntoPart (int program, int part) = 0;
    virtual void rebuildPartControllerLists (int part) = 0;
    virtual void loadMultiIntoEdit (int multi) = 0;
    // The processor's playing mode: 1 PROGRAM, 2 MULTI.
    virtual int getPlayingMode() const = 0;
    virtual void setPlayingMode (int mode) = 0;
    virtual void resendChannelPrograms() = 0;

    //==============================================================================
    // Parameter values, names and texts.
    virtual const ParameterMap& parameters() const = 0;
    virtual int getParameterValue (int index) const = 0;
    virtual juce::String getParameterDisplayName (int index) const = 0;
    virtual juce::String getParameterValueText (int index, int value) const = 0;
    virtual juce::String getValueText (ValueTextCode valueTextCode, int value) const = 0;

    //==============================================================================
    // The object model: read-only views, and the few changes pages make by name.
    virtual const RN7Class& objects() const = 0;
    virtual const ObjectBankStore* storeOfType (int objectType) const = 0;
    // The numbers of the FX chains filed under an FX category name ("Reverb", ...); empty
    // for an unknown name.
    virtual juce::Array<int> getFxChainsOfCategory (const juce::String& categoryName) = 0;
    // The program loaded on a part (0-15) and the edited multi; read them under the part's guard.
    virtual const ObjProgramEditClass& programEdit (int part) const = 0;
    virtual const ObjMultiClass& editedMulti() const = 0;
    virtual const juce::CriticalSection& getPartLock (int part) const = 0;
    virtual const ChannelListBuffers& getChannelLists() const = 0;
    virtual int getCurrentMultiNumber() const = 0;
    virtual void setCurrentMultiNumber (int multi) = 0;
    // A received object (name block, then data) replaces number n of its kind's store; a
    // removed one becomes absent. Nothing for a kind without a store or a number without a slot.
    virtual void storeObject (int objectType, int number, const juce::MemoryBlock& data, const juce::MemoryBlock& nameBlock) = 0;
    virtual void removeObject (int objectType, int number) = 0;
    // A multi-information reply (without its F0) becomes the multi info of the number it names.
    virtual void receiveMultiInfo (const juce::MemoryBlock& reply) = 0;
    virtual void loadMultiRecord (const juce::MemoryBlock& record) = 0;
    virtual void setVptEntryValue (int part, int position, int value) = 0;
    // The change codes the program copy of a part or the edited multi appended since the last take.
    virtual juce::Array<juce::int16> takeProgramEditChanges (int part) = 0;
    virtual juce::Array<juce::int16> takeEditedMultiChanges() = 0;

    // The model objects whose change messages a page may follow (part: 0-15, for partProgram).
    enum class ModelSource { partProgram, editedMulti, programBank, setupBank };
    virtual void addModelListener (ModelSource source, int part, juce::ChangeListener* listener) = 0;
    virtual void removeModelListener (ModelSource source, int part, juce::ChangeListener* listener) = 0;
    // Copies of the description carriers: a part's virtual-parameter block as the instrument
    // last sent it, and the edited multi's description block.
    virtual juce::MemoryBlock getPartVptBlock (int part) const = 0;
    virtual juce::MemoryBlock getEditedMultiDescription() const = 0;
    // What the instrument last sent by number: a program's block with its change code (33 for
    // a virtual-parameter block, 0 when none came), and a multi's information block.
    virtual juce::MemoryBlock getReceivedProgramBlock (int& number, int& changeCode) const = 0;
    virtual juce::MemoryBlock getReceivedMultiInfo (int& number) const = 0;

    // The object-transfer state the transfer panels drive.
    virtual FIFO_Class& transfer() = 0;
    // While set, every instrument reply goes to the transfer state (any thread reads it).
    virtual void setRepliesToTransfer (bool on) = 0;
    virtual bool getRepliesToTransfer() const = 0;

    //==============================================================================
    // What goes to the instrument. Channels are 1-16 unless said otherwise.
    virtual void sendNoteOn (int channel, int note, int velocity) = 0;
    virtual void sendNoteOff (int channel, int note) = 0;
    virtual void sendModWheel (int channel, int value) = 0;
    virtual void sendPitchBend (int channel, int value, bool queueHost) = 0;
    virtual void sendRemoteControlBlock (int kind, int group, int index, int sub1, int sub2,
                                         int parameterCode, int value) = 0;
    virtual void sendRemoteSelect (int channel0, int flag, int value) = 0;
    virtual void sendFramedSysex (const juce::MemoryBlock& body) = 0;
    virtual void sendInstrumentSysex (const juce::MemoryBlock& prepared) = 0;
    virtual void sendIdentityRequest() = 0;
    virtual void requestObjectDump (int kind, int number) = 0;
    virtual void sendNameBlock (int command, int number, int valueByte, const juce::String& name) = 0;
    virtual void sendObjectData (int channel0) = 0;
    virtual void sendProgramFromBank (int program, int valueByte, const juce::String& name) = 0;
    virtual int getDeviceId() const = 0;

    //==============================================================================
    // MIDI ports and the connection.
    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;
    // 0-based device numbers of the open ports, negative when none.
    virtual int getOpenInputIndex() const = 0;
    virtual int getOpenOutputIndex() const = 0;
    virtual int getSparePortIndex() const = 0;
    virtual bool isInputOpen() const = 0;
    virtual bool isOutputOpen() const = 0;
    // Choice 0 is "NONE", n the n-th device of the current list.
    virtual void selectMidiInputPort (int choice) = 0;
    virtual void selectMidiOutputPort (int choice) = 0;
    virtual void loadPortNames (int mode) = 0;
    virtual juce::StringArray getPortNames() const = 0;
    virtual juce::String getConnectedDeviceName() const = 0;
    virtual bool isSupportedModelFound() const = 0;
    // Forgets an earlier answer of the supported model (a scan starting afresh).
    virtual void clearSupportedModelFound() = 0;
    virtual bool isPortScanActive() const = 0;
    virtual void setPortScanActive (bool on) = 0;

    //==============================================================================
    // Settings and switches.
    virtual juce::String getSettingsEntry (int index) const = 0;
    virtual void setSettingsEntry (int index, const juce::String& text) = 0;
    virtual void loadOrSaveSettings (int mode) = 0;
    virtual bool isClockOutputOn() const = 0;
    virtual void setClockOutput (bool on) = 0;
    virtual bool isProgramChangeAutomationOn() const = 0;
    virtual void setProgramChangeAutomation (bool on) = 0;
    virtual bool isThruHostToOutOn() const = 0;
    virtual void setThruHostToOut (bool on) = 0;
    virtual bool isThruInToHostOn() const = 0;
    virtual void setThruInToHost (bool on) = 0;
    // Latency: the mode, buffer class, sample-rate code and the delay list of the settings.
    virtual int getLatencyMode() const = 0;
    virtual int getBufferClass() const = 0;
    virtual int getSampleRateIndex() const = 0;
    virtual double getSampleRate() const = 0;
    virtual juce::Array<int> getMidiDelays() const = 0;
    virtual juce::File getDataFolder() const = 0;

    //==============================================================================
    // What the window keeps for the instance's life.
    virtual int getCurrentChannel() const = 0;   // 1-16
    virtual void setCurrentChannel (int channel) = 0;
    virtual PanelPageCode getCurrentPageCode() const = 0;
    virtual PanelPageCode getPreviousPageCode() const = 0;
    // The current code becomes the previous one, the given one current.
    virtual void recordPageCode (PanelPageCode code) = 0;
    virtual bool isKeyboardStripShown() const = 0;
    virtual void setKeyboardStripShown (bool shown) = 0;
    virtual bool wasAboutShown() const = 0;
    virtual void setAboutShown() = 0;
    virtual int getKeyboardOctave() const = 0;
    virtual void setKeyboardOctave (int octave) = 0;
    virtual int getKeyboardVelocity() const = 0;
    virtual void setKeyboardVelocity (int velocity) = 0;

    //==============================================================================
    // The arrangement bank and the host's programs and state.
    virtual int getNumArrangements() const = 0;
    virtual juce::String getArrangementName (int slot) const = 0;
    virtual void setArrangementName (int slot, const juce::String& name) = 0;
    virtual juce::MemoryBlock getArrangementRecord (int slot) const = 0;
    virtual void setArrangementRecord (int slot, const juce::MemoryBlock& record) = 0;
    // The record of what plays now (programs and global values) under the given name.
    virtual juce::MemoryBlock makeArrangementRecord (const juce::String& name, int slot) = 0;
    // The slot's record for showing it. Reading it this way decodes it as applying it would
    // (changing no value), so it becomes the record a later makeArrangementRecord builds on.
    virtual juce::MemoryBlock previewArrangementRecord (int slot) = 0;
    virtual int getCurrentHostProgram() const = 0;
    virtual void setCurrentHostProgram (int slot) = 0;
    virtual juce::MemoryBlock getBankState() = 0;
    virtual void setBankState (const juce::MemoryBlock& blob) = 0;
    virtual juce::MemoryBlock getProgramState() = 0;
    virtual void setProgramState (const juce::MemoryBlock& blob) = 0;

    //==============================================================================
    // Look resources, and the seam for menus, file choosers and questions.
    virtual FeelAndLook& look() = 0;
    virtual TavResor& resources() = 0;
    virtual AsyncUi& ui() = 0;

    // The value menu of a range at the mouse, shown through ui(): the answer is the chosen
    // value, or -1000 when the menu was dismissed (values may be negative: compare with
    // -1000). It arrives later; a caller that may be deleted first guards its callback.
    void showValueMenu (ValueTextCode valueTextCode, int minimum, int maximum, std::function<void (int value)> onChosen);
    // The same over a host parameter's value-text code and range.
    void showParameterValueMenu (int index, std::function<void (int value)> onChosen);

private:
    // An answer of the seam may come after the instance has gone: callbacks that need the
    // services hold a juce::WeakReference<PageServices>.
    JUCE_DECLARE_WEAK_REFERENCEABLE (PageServices)
};
