/*
 * Stands in for the plug-in's page services so one page can be tested alone. Each call that would
 * change or send something only appends a text line built by record, and setters for the window's
 * own settings also update `values`, which the inline getters read back. Every other read is
 * forwarded to a real MidiCntrState through a StateServices wrapper (`reads`). The constructor
 * must build the simulated ports, then the state, then `reads`, and only then copy the state's
 * starting settings into `values`. A test drains the recorded lines with takeCalls, and the words
 * it queued in pendingStatus and pendingParameterWords with takeEvents.
 */
#include "support/FakePageServices.h"
#include "core/MidiCntrState.h"
#include "core/StateServices.h"

namespace
{
// The argText overloads turn each recorded argument into text, chosen by the argument's static
// type, so `int` and `bool` arguments come out differently even when their values are equal.
juce::String argText (int v)                       { return juce::String (v); }
// Bools are written as 1 and 0, so a true flag reads "1" and never "true".
juce::String argText (bool v)                      { return v ? "1" : "0"; }
// A status word is shown as 0x with exactly eight hex digits, padded with leading zeros; 0x90, for
// example, becomes "0x00000090".
juce::String argText (juce::uint32 word)           { return "0x" + juce::String::toHexString ((int) word).paddedLeft ('0', 8); }
// A page code is written as its underlying integer, not as a name.
juce::String argText (PanelPageCode code)          { return juce::String ((int) code); }
// Text is wrapped in double quotes exactly as given, so an empty name shows as "".
juce::String argText (const juce::String& text)    { return "\"" + text + "\""; }
// A block's bytes come out as hex pairs separated by blanks (two bytes F0 7E give "f0 7e"); an
// empty block gives an empty string, so the recorded line then ends in a blank.
juce::String argText (const juce::MemoryBlock& b)  { return juce::String::toHexString (b.getData(), (int) b.getSize()); }
} // namespace

// Builds one line from the call name and each argument in order, each preceded by a single blank.
template <typename... Args>
void FakePageServices::record (const char* name, const Args&... args)
{
    juce::String line (name);
    ((line << " " << argText (args)), ...);
    recorded.add (line);
}

// The order below matters: `values` is seeded from `reads`, which needs `state`.
FakePageServices::FakePageServices()
{
    // The simulated ports are added before the state is built; the port-name reads forwarded to
    // `reads` list these devices.
    sim->addInput ("Sim In");
    sim->addOutput ("Sim Out");
    state = std::make_unique<MidiCntrState>();
    // `reads` holds `*state` by reference, so `state` must outlive it; `state` is declared before
    // `reads`, which destroys `reads` first.
    reads = std::make_unique<StateServices> (*state, nullptr);

    // Seeding from the real state means a test starts from the state's own defaults, not from the
    // initializers in Values.
    values.currentChannel = reads->getCurrentChannel();
    values.playingMode = reads->getPlayingMode();
    values.currentPage = reads->getCurrentPageCode();
    values.previousPage = reads->getPreviousPageCode();
    values.keyboardStripShown = reads->isKeyboardStripShown();
    values.aboutShown = reads->wasAboutShown();
    values.keyboardOctave = reads->getKeyboardOctave();
    values.keyboardVelocity = reads->getKeyboardVelocity();
    values.currentMultiNumber = reads->getCurrentMultiNumber();
    values.currentHostProgram = reads->getCurrentHostProgram();
    values.portScanActive = reads->isPortScanActive();
    values.repliesToTransfer = reads->getRepliesToTransfer();
    values.clockOutput = reads->isClockOutputOn();
    values.programChangeAutomation = reads->isProgramChangeAutomationOn();
    values.thruHostToOut = reads->isThruHostToOutOn();
    values.thruInToHost = reads->isThruInToHostOn();
}

// Defined here rather than in the header because MidiCntrState and StateServices are only
// forward-declared there, and the unique_ptr members need complete types to delete them.
FakePageServices::~FakePageServices() = default;

juce::StringArray FakePageServices::takeCalls()
{
    // Copies the lines before clearing them, so a second call with nothing new in between returns
    // an empty array.
    auto taken = recorded;
    recorded.clear();
    return taken;
}

//==============================================================================
void FakePageServices::addStateListener (stateListener*)    { record ("addStateListener"); }
// Listeners are only recorded, never registered, so no state callbacks ever reach the page under
// test.
void FakePageServices::removeStateListener (stateListener*) { record ("removeStateListener"); }

// Appends to the caller's arrays rather than replacing them, then empties the pending ones, so
// each queued word is handed out exactly once.
void FakePageServices::takeEvents (juce::Array<juce::uint32>& status, juce::Array<juce::uint64>& words)
{
    status.addArray (pendingStatus);
    words.addArray (pendingParameterWords);
    pendingStatus.clear();
    pendingParameterWords.clear();
}

// The word is recorded in the fixed eight-digit hex form.
void FakePageServices::postStatus (juce::uint32 word)                { record ("postStatus", word); }
void FakePageServices::postParameterChange (int index, int value)    { record ("postParameterChange", index, value); }
// Recorded only; no host parameter is touched.
void FakePageServices::queueHostParameterUpdate (int index, int value) { record ("queueHostParameterUpdate", index, value); }

//==============================================================================
void FakePageServices::applyParameterChange (int index, int value) { record ("applyParameterChange", index, value); }
// Like applyParameterChange above, this only records: getParameterValue keeps returning the real
// state's value, not the one the page asked for.
void FakePageServices::beginParameterGesture (int index)           { record ("beginParameterGesture", index); }

void FakePageServices::setParameterAndSend (int index, int value, bool queueHost, bool postWord)
{
    // The two flags are recorded as 1 or 0, for example "setParameterAndSend 49 5 1 0".
    record ("setParameterAndSend", index, value, queueHost, postWord);
}

void FakePageServices::selectPartProgram (int index, int program, bool queueHost, bool postWord)
{
    record ("selectPartProgram", index, program, queueHost, postWord);
}

void FakePageServices::loadProgramIntoPart (int program, int part) { record ("loadProgramIntoPart", program, part); }
void FakePageServices::rebuildPartControllerLists (int part)       { record ("rebuildPartControllerLists", part); }
void FakePageServices::loadMultiIntoEdit (int multi)               { record ("loadMultiIntoEdit", multi); }

// Stores the mode as given, without range checks, so getPlayingMode returns exactly what the page
// set.
void FakePageServices::setPlayingMode (int mode)
{
    record ("setPlayingMode", mode);
    values.playingMode = mode;
}

void FakePageServices::resendChannelPrograms() { record ("resendChannelPrograms"); }

//==============================================================================
const ParameterMap& FakePageServices::parameters() const             { return reads->parameters(); }
// Reads from the real state, so a value changes only when a test changes it through readState(),
// never through a recorded call.
int FakePageServices::getParameterValue (int index) const            { return reads->getParameterValue (index); }
juce::String FakePageServices::getParameterDisplayName (int index) const { return reads->getParameterDisplayName (index); }
juce::String FakePageServices::getParameterValueText (int index, int value) const { return reads->getParameterValueText (index, value); }
juce::String FakePageServices::getValueText (ValueTextCode code, int value) const { return reads->getValueText (code, value); }

//==============================================================================
const RN7Class& FakePageServices::objects() const                     { return reads->objects(); }
const ObjectBankStore* FakePageServices::storeOfType (int type) const { return reads->storeOfType (type); }
// Forwarded unrecorded even though the method is not const.
juce::Array<int> FakePageServices::getFxChainsOfCategory (const juce::String& name) { return reads->getFxChainsOfCategory (name); }
const ObjProgramEditClass& FakePageServices::programEdit (int part) const { return reads->programEdit (part); }
const ObjMultiClass& FakePageServices::editedMulti() const            { return reads->editedMulti(); }
const juce::CriticalSection& FakePageServices::getPartLock (int part) const { return reads->getPartLock (part); }
const ChannelListBuffers& FakePageServices::getChannelLists() const   { return reads->getChannelLists(); }

// Stored as given, with no limits, unlike the channel.
void FakePageServices::setCurrentMultiNumber (int multi)
{
    record ("setCurrentMultiNumber", multi);
    values.currentMultiNumber = multi;
}

void FakePageServices::storeObject (int type, int number, const juce::MemoryBlock& bytes, const juce::MemoryBlock& nameBlock)
{
    // Both the data and the name block are recorded as hex byte lists.
    record ("storeObject", type, number, bytes, nameBlock);
}

void FakePageServices::removeObject (int type, int number)               { record ("removeObject", type, number); }
void FakePageServices::receiveMultiInfo (const juce::MemoryBlock& reply) { record ("receiveMultiInfo", reply); }
// The parameter is named record_ because a parameter named record would hide the member template
// of the same name inside this body.
void FakePageServices::loadMultiRecord (const juce::MemoryBlock& record_) { record ("loadMultiRecord", record_); }

void FakePageServices::setVptEntryValue (int part, int position, int value)
{
    record ("setVptEntryValue", part, position, value);
}

// These take calls go to the real state; they are not recorded.
juce::Array<juce::int16> FakePageServices::takeProgramEditChanges (int part) { return reads->takeProgramEditChanges (part); }
juce::Array<juce::int16> FakePageServices::takeEditedMultiChanges()         { return reads->takeEditedMultiChanges(); }
// Following the model is a read: the real objects behind the fake announce their changes.
void FakePageServices::addModelListener (ModelSource source, int part, juce::ChangeListener* l)    { reads->addModelListener (source, part, l); }
// Mirrors addModelListener: the listener is detached from the real objects rather than recorded.
void FakePageServices::removeModelListener (ModelSource source, int part, juce::ChangeListener* l) { reads->removeModelListener (source, part, l); }
juce::MemoryBlock FakePageServices::getPartVptBlock (int part) const         { return reads->getPartVptBlock (part); }
juce::MemoryBlock FakePageServices::getEditedMultiDescription() const        { return reads->getEditedMultiDescription(); }
juce::MemoryBlock FakePageServices::getReceivedProgramBlock (int& number, int& code) const { return reads->getReceivedProgramBlock (number, code); }
juce::MemoryBlock FakePageServices::getReceivedMultiInfo (int& number) const { return reads->getReceivedMultiInfo (number); }
// Returns the real FIFO, so anything done through it bypasses recording.
FIFO_Class& FakePageServices::transfer()                                    { return reads->transfer(); }

void FakePageServices::setRepliesToTransfer (bool on)
{
    record ("setRepliesToTransfer", on);
    // The getter reads `values`, so the page sees the flag it just set.
    values.repliesToTransfer = on;
}

//==============================================================================
void FakePageServices::sendNoteOn (int channel, int note, int velocity) { record ("sendNoteOn", channel, note, velocity); }
void FakePageServices::sendNoteOff (int channel, int note)              { record ("sendNoteOff", channel, note); }
void FakePageServices::sendModWheel (int channel, int value)            { record ("sendModWheel", channel, value); }
// The queueHost flag is recorded as 1 or 0 after channel and value.
void FakePageServices::sendPitchBend (int channel, int value, bool queueHost) { record ("sendPitchBend", channel, value, queueHost); }

void FakePageServices::sendRemoteControlBlock (int kind, int group, int index, int sub1, int sub2, int parameterCode, int value)
{
    // All seven numbers are recorded in parameter order.
    record ("sendRemoteControlBlock", kind, group, index, sub1, sub2, parameterCode, value);
}

void FakePageServices::sendRemoteSelect (int channel0, int flag, int value) { record ("sendRemoteSelect", channel0, flag, value); }
void FakePageServices::sendFramedSysex (const juce::MemoryBlock& body)      { record ("sendFramedSysex", body); }
// The prepared block is recorded as hex bytes; nothing is sent to the simulated output.
void FakePageServices::sendInstrumentSysex (const juce::MemoryBlock& prepared) { record ("sendInstrumentSysex", prepared); }
void FakePageServices::sendIdentityRequest()                                { record ("sendIdentityRequest"); }
// No dump is requested, so getReceivedProgramBlock still answers from the real state.
void FakePageServices::requestObjectDump (int kind, int number)             { record ("requestObjectDump", kind, number); }

void FakePageServices::sendNameBlock (int command, int number, int valueByte, const juce::String& name)
{
    // The name is recorded in double quotes after the three numbers.
    record ("sendNameBlock", command, number, valueByte, name);
}

void FakePageServices::sendObjectData (int channel0) { record ("sendObjectData", channel0); }

void FakePageServices::sendProgramFromBank (int program, int valueByte, const juce::String& name)
{
    record ("sendProgramFromBank", program, valueByte, name);
}

// Forwarded to the real state; no setter for it is offered here.
int FakePageServices::getDeviceId() const { return reads->getDeviceId(); }

//==============================================================================
juce::StringArray FakePageServices::getInputNames()        { return reads->getInputNames(); }
juce::StringArray FakePageServices::getOutputNames()       { return reads->getOutputNames(); }
int FakePageServices::getOpenInputIndex() const            { return reads->getOpenInputIndex(); }
int FakePageServices::getOpenOutputIndex() const           { return reads->getOpenOutputIndex(); }
int FakePageServices::getSparePortIndex() const            { return reads->getSparePortIndex(); }
bool FakePageServices::isInputOpen() const                 { return reads->isInputOpen(); }
bool FakePageServices::isOutputOpen() const                { return reads->isOutputOpen(); }
// Port selection is only recorded, so getOpenInputIndex and isInputOpen keep answering from the
// real state.
void FakePageServices::selectMidiInputPort (int choice)    { record ("selectMidiInputPort", choice); }
void FakePageServices::selectMidiOutputPort (int choice)   { record ("selectMidiOutputPort", choice); }
// Recorded only; getPortNames still returns the real state's list.
void FakePageServices::loadPortNames (int mode)            { record ("loadPortNames", mode); }
juce::StringArray FakePageServices::getPortNames() const   { return reads->getPortNames(); }
juce::String FakePageServices::getConnectedDeviceName() const { return reads->getConnectedDeviceName(); }
bool FakePageServices::isSupportedModelFound() const       { return reads->isSupportedModelFound(); }
// Recorded only; isSupportedModelFound keeps reporting the real state's answer.
void FakePageServices::clearSupportedModelFound()          { record ("clearSupportedModelFound"); }

void FakePageServices::setPortScanActive (bool on)
{
    record ("setPortScanActive", on);
    // Stored in `values`, which the inline isPortScanActive reads back.
    values.portScanActive = on;
}

//==============================================================================
juce::String FakePageServices::getSettingsEntry (int index) const { return reads->getSettingsEntry (index); }
// Recorded only, so getSettingsEntry still returns the real state's text, not what the page set.
void FakePageServices::setSettingsEntry (int index, const juce::String& text) { record ("setSettingsEntry", index, text); }
// No file is loaded or saved; only the mode number is recorded.
void FakePageServices::loadOrSaveSettings (int mode) { record ("loadOrSaveSettings", mode); }

// The four switches below each record the call and store the new value in `values`, so their
// inline getters return it straight away.
void FakePageServices::setClockOutput (bool on)
{
    record ("setClockOutput", on);
    values.clockOutput = on;
}

void FakePageServices::setProgramChangeAutomation (bool on)
{
    record ("setProgramChangeAutomation", on);
    values.programChangeAutomation = on;
}

void FakePageServices::setThruHostToOut (bool on)
{
    record ("setThruHostToOut", on);
    values.thruHostToOut = on;
}

void FakePageServices::setThruInToHost (bool on)
{
    record ("setThruInToHost", on);
    values.thruInToHost = on;
}

// Audio settings come from the real state and have no setters here.
int FakePageServices::getLatencyMode() const             { return reads->getLatencyMode(); }
int FakePageServices::getBufferClass() const             { return reads->getBufferClass(); }
int FakePageServices::getSampleRateIndex() const         { return reads->getSampleRateIndex(); }
double FakePageServices::getSampleRate() const           { return reads->getSampleRate(); }
juce::Array<int> FakePageServices::getMidiDelays() const { return reads->getMidiDelays(); }
juce::File FakePageServices::getDataFolder() const       { return reads->getDataFolder(); }

//==============================================================================
void FakePageServices::setCurrentChannel (int channel)
{
    // The raw argument is recorded and the clamped value stored: setCurrentChannel (20) records
    // "setCurrentChannel 20", yet getCurrentChannel then returns 16, and 0 becomes 1.
    record ("setCurrentChannel", channel);
    values.currentChannel = juce::jlimit (1, 16, channel);
}

// The old current page must be copied to previous before current is overwritten: with current 3,
// recordPageCode (5) leaves previous 3 and current 5. Recording the same code twice makes previous
// equal current.
void FakePageServices::recordPageCode (PanelPageCode code)
{
    record ("recordPageCode", code);
    values.previousPage = values.currentPage;
    values.currentPage = code;
}

void FakePageServices::setKeyboardStripShown (bool shown)
{
    record ("setKeyboardStripShown", shown);
    values.keyboardStripShown = shown;
}

void FakePageServices::setAboutShown()
{
    // The flag can only ever be set to true here; the reset comes only by assigning `values`
    // directly.
    record ("setAboutShown");
    values.aboutShown = true;
}

void FakePageServices::setKeyboardOctave (int octave)
{
    record ("setKeyboardOctave", octave);
    // Clamped to 0 through 6 after recording the raw value, so 9 is recorded but read back as 6.
    values.keyboardOctave = juce::jlimit (0, 6, octave);
}

void FakePageServices::setKeyboardVelocity (int velocity)
{
    record ("setKeyboardVelocity", velocity);
    // Clamped to 0 through 127, so a recorded 200 reads back as 127.
    values.keyboardVelocity = juce::jlimit (0, 127, velocity);
}

//==============================================================================
int FakePageServices::getNumArrangements() const                    { return reads->getNumArrangements(); }
juce::String FakePageServices::getArrangementName (int slot) const   { return reads->getArrangementName (slot); }
// Recorded only; getArrangementName keeps returning the real state's name for that slot.
void FakePageServices::setArrangementName (int slot, const juce::String& name) { record ("setArrangementName", slot, name); }
juce::MemoryBlock FakePageServices::getArrangementRecord (int slot) const { return reads->getArrangementRecord (slot); }

void FakePageServices::setArrangementRecord (int slot, const juce::MemoryBlock& record_)
{
    record ("setArrangementRecord", slot, record_);
}

// Forwarded to the real state and not recorded.
juce::MemoryBlock FakePageServices::makeArrangementRecord (const juce::String& name, int slot)
{
    return reads->makeArrangementRecord (name, slot);
}

juce::MemoryBlock FakePageServices::previewArrangementRecord (int slot)
{
    return reads->previewArrangementRecord (slot);
}

void FakePageServices::setCurrentHostProgram (int slot)
{
    record ("setCurrentHostProgram", slot);
    // Stored as given, so getCurrentHostProgram returns the slot just set.
    values.currentHostProgram = slot;
}

juce::MemoryBlock FakePageServices::getBankState()                     { return reads->getBankState(); }
// Recorded as hex bytes; getBankState keeps returning the real state's blob.
void FakePageServices::setBankState (const juce::MemoryBlock& blob)    { record ("setBankState", blob); }
juce::MemoryBlock FakePageServices::getProgramState()                  { return reads->getProgramState(); }
// Likewise recorded only; getProgramState is unaffected.
void FakePageServices::setProgramState (const juce::MemoryBlock& blob) { record ("setProgramState", blob); }

//==============================================================================
FeelAndLook& FakePageServices::look()   { return reads->look(); }
// Look and resources both come from the real state, unrecorded.
TavResor& FakePageServices::resources() { return reads->resources(); }
