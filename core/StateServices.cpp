/*
 * Passes the UI's calls on to the MIDI state, its settings store, its ports and its object banks,
 * and to the processor when one is given. Without a processor, parameter changes and the playing
 * mode go straight to the state. Gestures, program resends and host program changes are then
 * dropped, and bank or program state comes back as an empty block. Port queries give empty lists,
 * -1 or false while the state has no ports. The object owns its async UI and hands it out through
 * ui().
 */
#include "core/StateServices.h"
#include "core/AsyncUi.h"
#include "core/DataFolder.h"
#include "core/PluginProcessor.h"
#include "model/InstrumentMessage.h"
#include "model/FxChainBank.h"

// uiInUse points at the owned JuceAsyncUi, which lives as long as this object, so ui() never
// returns a dangling reference from here.
StateServices::StateServices (MidiCntrState& s, QuendaAudioProcessor* p)
    : state (s), processor (p), ownUi (std::make_unique<JuceAsyncUi>()), uiInUse (ownUi.get())
{
}

// Defined here, where JuceAsyncUi's full type is included, because unique_ptr needs it to delete
// the object.
StateServices::~StateServices() = default;

//==============================================================================
void StateServices::addStateListener (stateListener* l)    { state.addStateListener (l); }
void StateServices::removeStateListener (stateListener* l) { state.removeStateListener (l); }
// Both arrays are handed to the state, which fills them with status words and parameter events.
void StateServices::takeEvents (juce::Array<juce::uint32>& s, juce::Array<juce::uint64>& p) { state.takeEvents (s, p); }
void StateServices::postStatus (juce::uint32 word)               { state.postStatus (word); }
void StateServices::postParameterChange (int index, int value)   { state.postParameterChange (index, value); }
void StateServices::queueHostParameterUpdate (int index, int value) { state.queueHostParameterUpdate (index, value); }

//==============================================================================
void StateServices::applyParameterChange (int index, int value)
{
    // With a processor, the change takes the processor's path. Without one, the state sets and
    // sends the value, queueing nothing for the host but posting the status word.
    if (processor != nullptr)
        processor->applyParameterChange (index, value);
    else
        state.setParameterAndSend (index, value, false, true);
}

void StateServices::beginParameterGesture (int index)
{
    // Gestures exist only toward a host, so without a processor nothing happens.
    if (processor != nullptr)
        processor->beginParameterGesture (index);
}

void StateServices::setParameterAndSend (int index, int value, bool queueHost, bool postWord)
{
    // Unlike applyParameterChange, the caller chooses both flags and the processor is bypassed.
    state.setParameterAndSend (index, value, queueHost, postWord);
}

void StateServices::selectPartProgram (int index, int program, bool queueHost, bool postWord)
{
    state.selectPartProgram (index, program, queueHost, postWord);
}

void StateServices::loadProgramIntoPart (int program, int part) { state.loadProgramIntoPart (program, part); }
void StateServices::rebuildPartControllerLists (int part)       { state.rebuildPartControllerLists (part); }
void StateServices::loadMultiIntoEdit (int multi)               { state.loadMultiIntoEdit (multi); }
int StateServices::getPlayingMode() const                       { return state.getPlayingMode(); }

void StateServices::setPlayingMode (int mode)
{
    // The processor's version is preferred when present; the state's is used only when this object
    // was made without one.
    if (processor != nullptr)
        processor->setPlayingMode (mode);
    else
        state.setPlayingMode (mode);
}

void StateServices::resendChannelPrograms()
{
    // Without a processor there is nothing to resend through, and the call does nothing.
    if (processor != nullptr)
        processor->resendChannelPrograms();
}

//==============================================================================
const ParameterMap& StateServices::parameters() const            { return state.getParameterMap(); }
int StateServices::getParameterValue (int index) const           { return state.getParameterMap().getValue (index); }
juce::String StateServices::getParameterDisplayName (int index) const { return state.getParameterDisplayName (index); }
juce::String StateServices::getParameterValueText (int index, int value) const { return state.getParameterValueText (index, value); }
juce::String StateServices::getValueText (ValueTextCode code, int value) const { return state.getRN7().getValueText (code, value); }

//==============================================================================
const RN7Class& StateServices::objects() const                   { return state.getRN7(); }
// May be null for a type that has no store; storeObject and removeObject rely on that to skip
// unknown types.
const ObjectBankStore* StateServices::storeOfType (int type) const { return state.getRN7().getStoreOfType (type); }
juce::Array<int> StateServices::getFxChainsOfCategory (const juce::String& name)
{
    auto* chains = state.getRN7().fxChainBank.get();
    // A missing chain bank gives an empty list instead of failing.
    return chains != nullptr ? chains->getChainsOfCategory (name) : juce::Array<int>();
}
const ObjProgramEditClass& StateServices::programEdit (int part) const { return state.getRN7().getProgramEdit (part); }
const ObjMultiClass& StateServices::editedMulti() const          { return *state.getRN7().editedMulti; }
const juce::CriticalSection& StateServices::getPartLock (int part) const { return state.getPartLock (part); }
const ChannelListBuffers& StateServices::getChannelLists() const { return state.getChannelLists(); }
int StateServices::getCurrentMultiNumber() const                 { return state.getRN7().currentMultiNumber; }
void StateServices::setCurrentMultiNumber (int multi)            { state.getRN7().currentMultiNumber = multi; }

void StateServices::storeObject (int type, int number, const juce::MemoryBlock& data, const juce::MemoryBlock& nameBlock)
{
    // An unknown type is ignored: nothing is stored and nothing reports it.
    if (auto* store = state.getRN7().getStoreOfType (type))
        store->replaceRecord (number, data, nameBlock);
}

void StateServices::removeObject (int type, int number)
{
    if (auto* store = state.getRN7().getStoreOfType (type))
        store->removeRecord (number);
}

void StateServices::receiveMultiInfo (const juce::MemoryBlock& reply)
{
    // The reply is decoded into the multi info object that the object banks hold.
    receiveObjectDump (reply, state.getRN7().multiInfo);
}

void StateServices::loadMultiRecord (const juce::MemoryBlock& record) { state.getRN7().editedMulti->setData (record); }

void StateServices::setVptEntryValue (int part, int position, int value)
{
    // part is passed on unchecked, unlike modelSource and getPartVptBlock, which test for 0 to 15.
    state.getRN7().getProgramEdit (part).setVptEntryValue (position, value);
}

juce::Array<juce::int16> StateServices::takeProgramEditChanges (int part) { return state.getRN7().getProgramEdit (part).takeChangeCodes(); }
juce::Array<juce::int16> StateServices::takeEditedMultiChanges()         { return state.getRN7().editedMulti->takeChangeCodes(); }

juce::ChangeBroadcaster* StateServices::modelSource (ModelSource source, int part) const
{
    // Maps a source to the object that broadcasts its changes; part matters only for partProgram
    // and must be 0 to 15.
    auto& rn7 = state.getRN7();
    switch (source)
    {
        case ModelSource::partProgram: return juce::isPositiveAndBelow (part, 16) ? &rn7.getProgramEdit (part) : nullptr;
        case ModelSource::editedMulti: return rn7.editedMulti.get();
        case ModelSource::programBank: return rn7.programBank.get();
        case ModelSource::setupBank:   return rn7.setupBank.get();
    }
    // Reached only for a value outside the four enumerators.
    return nullptr;
}

void StateServices::addModelListener (ModelSource source, int part, juce::ChangeListener* listener)
{
    // An out-of-range part or an unknown source adds nothing; removal must name the same source
    // and part to reach the same broadcaster.
    if (auto* broadcaster = modelSource (source, part))
        broadcaster->addChangeListener (listener);
}

void StateServices::removeModelListener (ModelSource source, int part, juce::ChangeListener* listener)
{
    if (auto* broadcaster = modelSource (source, part))
        broadcaster->removeChangeListener (listener);
}

juce::MemoryBlock StateServices::getPartVptBlock (int part) const
{
    // A part outside 0 to 15 gives an empty block.
    return juce::isPositiveAndBelow (part, 16) ? state.getRN7().getProgramEdit (part).getSecondBlock() : juce::MemoryBlock();
}

juce::MemoryBlock StateServices::getEditedMultiDescription() const { return state.getRN7().editedMulti->getBlock200(); }

juce::MemoryBlock StateServices::getReceivedProgramBlock (int& number, int& changeCode) const
{
    const auto& bank = *state.getRN7().programBank;
    // The lock is held until the returned block is built, so number, change code and bytes all
    // come from the same received program.
    const juce::ScopedLock sl (bank.dataLock);
    number = bank.lastReceivedNumber;
    changeCode = bank.lastReceivedKind;
    return bank.lastReceivedBlock;
}

juce::MemoryBlock StateServices::getReceivedMultiInfo (int& number) const
{
    // number is filled by the setup bank along with the pending data it returns.
    return state.getRN7().setupBank->getPendingData (number);
}
FIFO_Class& StateServices::transfer()                 { return *state.getRN7().fifo; }
// The state keeps the switch as an int, 1 for on and 0 for off; getRepliesToTransfer reads any
// non-zero value as on.
void StateServices::setRepliesToTransfer (bool on)    { state.setRepliesToTransfer (on ? 1 : 0); }
bool StateServices::getRepliesToTransfer() const      { return state.getRepliesToTransfer() != 0; }

//==============================================================================
void StateServices::sendNoteOn (int channel, int note, int velocity) { state.sendNoteOn (channel, note, velocity); }
void StateServices::sendNoteOff (int channel, int note)              { state.sendNoteOff (channel, note); }
void StateServices::sendModWheel (int channel, int value)            { state.sendModWheel (channel, value); }
void StateServices::sendPitchBend (int channel, int value, bool queueHost) { state.sendPitchBend (channel, value, queueHost); }

void StateServices::sendRemoteControlBlock (int kind, int group, int index, int sub1, int sub2,
                                            int parameterCode, int value)
{
    state.sendRemoteControlBlock (kind, group, index, sub1, sub2, parameterCode, value);
}

void StateServices::sendRemoteSelect (int channel0, int flag, int value) { state.sendRemoteSelect (channel0, flag, value); }

void StateServices::sendFramedSysex (const juce::MemoryBlock& body)
{
    // Without ports the message is dropped.
    if (auto* ports = state.getPorts())
        ports->sendFramedSysex (body);
}

void StateServices::sendInstrumentSysex (const juce::MemoryBlock& prepared) { state.sendInstrumentSysex (prepared); }
void StateServices::sendIdentityRequest()                                   { state.sendIdentityRequest(); }
void StateServices::requestObjectDump (int kind, int number)                { state.requestObjectDump (kind, number); }
void StateServices::sendNameBlock (int command, int number, int valueByte, const juce::String& name) { state.sendNameBlock (command, number, valueByte, name); }
void StateServices::sendObjectData (int channel0)                           { state.sendObjectData (channel0); }
void StateServices::sendProgramFromBank (int program, int valueByte, const juce::String& name) { state.sendProgramFromBank (program, valueByte, name); }

int StateServices::getDeviceId() const
{
    auto* ports = state.getPorts();
    // A device id of 0 stands for no ports.
    return ports != nullptr ? ports->getDeviceId() : 0;
}

//==============================================================================
juce::StringArray StateServices::getInputNames()
{
    auto* ports = state.getPorts();
    return ports != nullptr ? ports->getInputNames() : juce::StringArray();
}

juce::StringArray StateServices::getOutputNames()
{
    auto* ports = state.getPorts();
    return ports != nullptr ? ports->getOutputNames() : juce::StringArray();
}

int StateServices::getOpenInputIndex() const
{
    // -1 means no open input, as when there are no ports.
    auto* ports = state.getPorts();
    return ports != nullptr ? ports->getOpenInputIndex() : -1;
}

int StateServices::getOpenOutputIndex() const
{
    auto* ports = state.getPorts();
    return ports != nullptr ? ports->getOpenOutputIndex() : -1;
}

// Nothing opens the spare port.
int StateServices::getSparePortIndex() const
{
    auto* ports = state.getPorts();
    return ports != nullptr ? ports->getSparePortIndex() : -1;
}

bool StateServices::isInputOpen() const
{
    // False both for no ports and for ports whose input is closed.
    auto* ports = state.getPorts();
    return ports != nullptr && ports->isInputOpen();
}

bool StateServices::isOutputOpen() const
{
    auto* ports = state.getPorts();
    return ports != nullptr && ports->isOutputOpen();
}

void StateServices::selectMidiInputPort (int choice)  { state.selectMidiInputPort (choice); }
void StateServices::selectMidiOutputPort (int choice) { state.selectMidiOutputPort (choice); }
void StateServices::loadPortNames (int mode)          { state.loadPortNames (mode); }
juce::StringArray StateServices::getPortNames() const { return state.getPortNames(); }
juce::String StateServices::getConnectedDeviceName() const { return state.getConnectedDeviceName(); }
// Any non-zero model value counts as found; clearing stores 0.
bool StateServices::isSupportedModelFound() const     { return state.getSupportedModel() != 0; }
void StateServices::clearSupportedModelFound()        { state.setSupportedModel (0); }
bool StateServices::isPortScanActive() const          { return state.isPortScanActive(); }
void StateServices::setPortScanActive (bool on)       { state.setPortScanActive (on); }

//==============================================================================
juce::String StateServices::getSettingsEntry (int index) const
{
    const auto& entries = state.getSettings().entries();
    // An index outside the list gives an empty string, not "0".
    return juce::isPositiveAndBelow (index, entries.size()) ? entries[index] : juce::String();
}

// Changes only the list: the clock, automation and THRU values the audio thread reads keep their
// values until applySwitches runs again. A negative index is ignored, and a larger one pads the
// list with "0" first.
void StateServices::setSettingsEntry (int index, const juce::String& text) { state.getSettings().setEntry (index, text); }
void StateServices::loadOrSaveSettings (int mode)        { state.loadOrSaveSettings (mode); }
bool StateServices::isClockOutputOn() const              { return state.getSettings().isClockOn(); }
// Sets only the atomic switch, not the list; since saving writes the list, the switch is not saved
// unless its entry is set too.
void StateServices::setClockOutput (bool on)             { state.getSettings().setClockOn (on); }
bool StateServices::isProgramChangeAutomationOn() const  { return state.getSettings().isAutomationOn(); }
void StateServices::setProgramChangeAutomation (bool on) { state.getSettings().setAutomationOn (on); }
bool StateServices::isThruHostToOutOn() const            { return state.getSettings().isThruHostToOutOn(); }
void StateServices::setThruHostToOut (bool on)           { state.getSettings().setThruHostToOut (on); }
bool StateServices::isThruInToHostOn() const             { return state.getSettings().isThruInToHostOn(); }
void StateServices::setThruInToHost (bool on)            { state.getSettings().setThruInToHost (on); }
int StateServices::getLatencyMode() const                { return state.getSettings().getLatencyMode(); }
int StateServices::getBufferClass() const                { return state.getSettings().getBufferClass(); }
int StateServices::getSampleRateIndex() const            { return state.getSampleRateIndex(); }
double StateServices::getSampleRate() const              { return state.getSampleRate(); }
juce::Array<int> StateServices::getMidiDelays() const    { return state.getSettings().getMidiDelays(); }
// The data folder comes from pluginDataFolder(), not from the state.
juce::File StateServices::getDataFolder() const          { return pluginDataFolder(); }

//==============================================================================
int StateServices::getCurrentChannel() const                { return state.getCurrentChannel(); }
// Clamped to 1 to 16: 0 becomes 1 and 20 becomes 16.
void StateServices::setCurrentChannel (int channel)         { state.setCurrentChannel (juce::jlimit (1, 16, channel)); }
PanelPageCode StateServices::getCurrentPageCode() const     { return state.getCurrentPageCode(); }
PanelPageCode StateServices::getPreviousPageCode() const    { return state.getPreviousPageCode(); }
void StateServices::recordPageCode (PanelPageCode code)     { state.recordPageCode (code); }
bool StateServices::isKeyboardStripShown() const            { return state.isKeyboardStripShown(); }
void StateServices::setKeyboardStripShown (bool shown)      { state.setKeyboardStripShown (shown); }
bool StateServices::wasAboutShown() const                   { return state.wasAboutShown(); }
void StateServices::setAboutShown()                         { state.setAboutShown(); }
int StateServices::getKeyboardOctave() const                { return state.getKeyboardOctave(); }
// Clamped to 0 to 6, so 9 becomes 6.
void StateServices::setKeyboardOctave (int octave)          { state.setKeyboardOctave (juce::jlimit (0, 6, octave)); }
int StateServices::getKeyboardVelocity() const              { return state.getKeyboardVelocity(); }
// Clamped to the MIDI velocity range 0 to 127.
void StateServices::setKeyboardVelocity (int velocity)      { state.setKeyboardVelocity (juce::jlimit (0, 127, velocity)); }

//==============================================================================
int StateServices::getNumArrangements() const { return quenda::kNumPrograms; }
juce::String StateServices::getArrangementName (int slot) const { return state.getPlugBank().getProgramName (slot); }
void StateServices::setArrangementName (int slot, const juce::String& name) { state.getPlugBank().setProgramName (slot, name); }

juce::MemoryBlock StateServices::getArrangementRecord (int slot) const
{
    juce::MemoryBlock record;
    // The plug-in bank fills the record with the stored data of that slot.
    state.getPlugBank().getProgramData (slot, record);
    return record;
}

void StateServices::setArrangementRecord (int slot, const juce::MemoryBlock& record) { state.getPlugBank().setProgramData (slot, record); }

juce::MemoryBlock StateServices::makeArrangementRecord (const juce::String& name, int slot)
{
    juce::MemoryBlock record;
    // The record is built from the parameter values as they are now, with the given name and slot.
    state.getPlugBank().makeProgramRecord (record, state.getParameterMap().getValues(), name, slot);
    return record;
}

juce::MemoryBlock StateServices::previewArrangementRecord (int slot)
{
    auto record = getArrangementRecord (slot);
    // Decoded into values of its own: what plays now stays as it is.
    auto scratch = std::make_unique<ParameterValues>();
    // The decoded values go out of scope with scratch; the caller gets the record's bytes as read
    // from the slot.
    state.getPlugBank().applyProgramRecord (record, *scratch);
    return record;
}

int StateServices::getCurrentHostProgram() const { return state.getCurrentHostProgram(); }

void StateServices::setCurrentHostProgram (int slot)
{
    // Without a processor the host program cannot change, and the call is dropped.
    if (processor != nullptr)
        processor->setCurrentProgram (slot);
}

juce::MemoryBlock StateServices::getBankState()
{
    juce::MemoryBlock blob;
    // Empty when there is no processor to fill it.
    if (processor != nullptr)
        processor->getBankChunk (blob);
    return blob;
}

void StateServices::setBankState (const juce::MemoryBlock& blob)
{
    if (processor != nullptr)
        processor->setBankChunk (blob.getData(), (int) blob.getSize());
}

juce::MemoryBlock StateServices::getProgramState()
{
    juce::MemoryBlock blob;
    // Empty when there is no processor to fill it.
    if (processor != nullptr)
        processor->getCurrentProgramStateInformation (blob);
    return blob;
}

void StateServices::setProgramState (const juce::MemoryBlock& blob)
{
    // Without a processor the blob is not applied.
    if (processor != nullptr)
        processor->setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());
}

//==============================================================================
FeelAndLook& StateServices::look()   { return state.getFeelAndLook(); }
TavResor& StateServices::resources() { return state.getTavResor(); }
// Returns the async UI that uiInUse points at, set to the owned one in the constructor.
AsyncUi& StateServices::ui()         { return *uiInUse; }
