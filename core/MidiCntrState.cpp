#include "core/MidiCntrState.h"
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "model/InstrumentMessage.h"
#include "core/Settings.h"
#include "core/UserBankFiles.h"
#include "model/ParameterNames.h"

MidiCntrState::MidiCntrState()
    : handlerComp (std::make_unique<HandlerComp>())
{
    // Room for the updates of a busy stretch, so queuing rarely allocates.
    pendingHostIndexes.ensureStorageAllocated (256);
    pendingHostValues.ensureStorageAllocated (256);
    // Half a second of a busy player, so queuing for the host rarely allocates under the lock.
    hostBoundQueue.ensureSize (8192);
    hostQueueClock = [] { return juce::Time::getMillisecondCounter(); };
    initialise();
}

MidiCntrState::~MidiCntrState()
{
    shutdown();
    const juce::ScopedLock callLock (listenerCallLock);
    const juce::ScopedLock sl (lock);
    listeners.clear();
}

void MidiCntrState::initialise()
{
    instrumentBankLsb.insertMultiple (0, 0, 16);
    instrumentProgramChange.insertMultiple (0, 0, 16);
    lastCombinedProgram.insertMultiple (0, 0, 16);
    currentProgramOfPart.insertMultiple (0, -1, 16);

    loadOrSaveSettings (0);

    const int channel = settings::entryAsInt (pluginSettings, settings::midiChannel);
    if (channel < 1 || channel > 16)
        settings::setEntry (pluginSettings, settings::midiChannel, "1");
    currentChannel = 1;

    spool1 = std::make_unique<Spool_Mem>();
    spool2 = std::make_unique<Spool_Mem>();

    for (const auto& [slot, type] : { std::pair { 0, otProgram }, { 1, otMulti }, { 2, otFxChain } })
    {
        // Stamped before reading, so a file changed meanwhile is never taken as unchanged.
        const auto file = userBankFile (type);
        BankFileStamp stamp { rn7.getStoreOfType (type), 0, file.existsAsFile() ? file.getSize() : -1,
                              file.getLastModificationTime() };
        rn7.loadFactoryBank (type, readFileAsBytes (file));
        if (stamp.store != nullptr && stamp.size > 0 && (juce::int64) stamp.store->getBankSize() == stamp.size)
        {
            stamp.changeCount = stamp.store->getChangeCount();
            bankFileStamps[(size_t) slot] = stamp;
        }
    }

    rn7.setupBank->loadMultiInto (1, *rn7.editedMulti);

    for (int part = 0; part < 16; ++part)
        loadProgramIntoPart (1, part);

    openPortsFromSettings();
}

void MidiCntrState::shutdown()
{
    loadOrSaveSettings (1);
    saveUserBanks();
    ports.reset();
}

//==============================================================================
void MidiCntrState::writeDefaultSettings()
{
    pluginSettings = settings::defaults();
}

void MidiCntrState::loadOrSaveSettings (int mode)
{
    const auto file = settingsFile();

    if (mode == 1)
    {
        settings::writeSettingsText (file, settings::joinSettingsTokens (pluginSettings));
        return;
    }

    if (! file.existsAsFile())
    {
        writeDefaultSettings();
        settings::writeSettingsText (file, settings::joinSettingsTokens (pluginSettings));
        if (! file.existsAsFile())
            return;
    }

    const auto entries = settings::splitSettingsTokens (settings::readSettingsText (file));
    if (entries.size() >= 3)
    {
        pluginSettings.clear();
        for (int i = 0; i < juce::jmin (entries.size(), settings::kNumEntries); ++i)
            pluginSettings.add (entries[i]);
    }
    else
    {
        writeDefaultSettings();
    }

    while (pluginSettings.size() < settings::kNumEntries)
        pluginSettings.add ("0");
}

void MidiCntrState::applySettingsSwitches()
{
    clockSwitch = settings::entryAsInt (pluginSettings, settings::clockOnOff) == 1 ? 1 : 0;
    automationSwitch = settings::entryAsInt (pluginSettings, settings::programChangeWithAutomation) == 1 ? 1 : 0;
    loadSyncSettings();
}

void MidiCntrState::loadSyncSettings()
{
    syncSwitch = 0;
    if (settings::entryAsInt (pluginSettings, settings::latencyMarker) != settings::kLatencyMarkerValue)
    {
        settings::setEntry (pluginSettings, settings::latencyMarker, juce::String (settings::kLatencyMarkerValue));
        for (int i = 11; i <= 16; ++i)
            settings::setEntry (pluginSettings, i, "0");
        settings::setEntry (pluginSettings, settings::syncClass, "402");
        settings::setEntry (pluginSettings, settings::latencyClass6, "0");
    }

    syncModeValue = syncSwitch == 1 ? settings::entryAsInt (pluginSettings, settings::syncClass) : 0;

    for (int index : { 11, 12, 13, 14, 15, 16, 18 })
        latencyTable.add (settings::entryAsInt (pluginSettings, index));
}

int MidiCntrState::getLatency (int code) const
{
    if (syncModeValue < 100 && juce::isPositiveAndBelow (code, latencyTable.size()))
        return latencyTable.getUnchecked (code);
    return 0;
}

//==============================================================================
void MidiCntrState::openPortsFromSettings()
{
    openNamedPorts();
    applySettingsSwitches();
}

void MidiCntrState::openNamedPorts()
{
    ports = std::make_unique<MIDI_PORTS_Control>();
    loadPortNames (0);
    openInputByIndex (findInputDevice (portNames[0]));
    openOutputByIndex (findOutputDevice (portNames[1]));
}

void MidiCntrState::openPort (bool isInput, int deviceIndex)
{
    if (ports == nullptr)
        return;
    if (isInput)
        ports->openInput (deviceIndex, this);
    else
        ports->openOutput (deviceIndex);
}

namespace
{
constexpr const char* noPort = "NONE";

int findDevice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
{
    // Names of two characters or fewer never match.
    if (name.length() > 2)
        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).name == name)
                return i + 1;
    return 0;
}

// One character per byte, as the port-names file stores them.
juce::String textFromBytes (const juce::uint8* bytes, size_t size)
{
    juce::String text;
    text.preallocateBytes (size * 2);
    for (size_t i = 0; i < size; ++i)
        text += (juce::juce_wchar) bytes[i];
    return text;
}

void appendTextBytes (juce::MemoryOutputStream& out, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        out.writeByte ((char) (p.getAndAdvance() & 0xff));
}
} // namespace

void MidiCntrState::ensurePortNames()
{
    while (portNames.size() < 3)
        portNames.add (noPort);
}

void MidiCntrState::rememberPortChoice (int slot, const juce::StringArray& names, int choice)
{
    ensurePortNames();
    if (choice == 0)
        portNames.set (slot, noPort);
    else if (choice >= 1 && choice <= names.size())
        portNames.set (slot, names[choice - 1]);
}

void MidiCntrState::loadPortNames (int mode)
{
    ensurePortNames();

    const auto file = portNamesFile();
    const auto write = [this, &file]
    {
        juce::MemoryOutputStream out;
        appendTextBytes (out, portNames[0]);
        out.writeByte (0x0f);
        appendTextBytes (out, portNames[1]);
        out.writeByte (0x10);
        appendTextBytes (out, portNames[2]);
        out.writeByte (0x11);
        writeBlockToFile (out.getMemoryBlock(), file);
    };

    if (file == juce::File() || ! file.existsAsFile() || mode == 1)
    {
        write();
        return;
    }

    const auto data = readFileAsBlock (file);
    if (data.getSize() < 3)
    {
        write();
        return;
    }

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    int a = -1, b = -1;
    for (int i = (int) data.getSize(); --i >= 0 && (a < 0 || b < 0);)
    {
        if (a < 0 && bytes[i] == 0x0f) a = i;
        if (b < 0 && bytes[i] == 0x10) b = i;
    }

    // A missing separator, one at the start, or an output separator before the input's one
    // leaves the names as they are.
    if (a > 0 && b > a)
    {
        portNames.set (0, textFromBytes (bytes, (size_t) a));
        portNames.set (1, textFromBytes (bytes + a + 1, (size_t) (b - a - 1)));
    }
}

int MidiCntrState::findInputDevice (const juce::String& name) const
{
    return ports != nullptr ? findDevice (ports->getBackend().getInputs(), name) : 0;
}

int MidiCntrState::findOutputDevice (const juce::String& name) const
{
    return ports != nullptr ? findDevice (ports->getBackend().getOutputs(), name) : 0;
}

void MidiCntrState::selectMidiInputPort (int choice)
{
    if (ports == nullptr)
        return;
    rememberPortChoice (0, ports->getInputNames(), choice);
    openInputByIndex (choice);
}

void MidiCntrState::selectMidiOutputPort (int choice)
{
    if (ports == nullptr)
        return;
    rememberPortChoice (1, ports->getOutputNames(), choice);
    openOutputByIndex (choice);
}

void MidiCntrState::openInputByIndex (int choice)
{
    if (ports == nullptr)
        return;
    closeInput();
    if (choice > 0)
    {
        ports->updateDeviceList (true);
        openPort (true, choice - 1);
    }
}

void MidiCntrState::openOutputByIndex (int choice)
{
    if (ports == nullptr)
        return;
    if (choice > 0)
    {
        ports->updateDeviceList (false);
        openPort (false, choice - 1);
    }
    else if (choice == 0)
    {
        // "NONE" means no output: the one in use is closed and freed for other programs.
        ports->closeDevice (false, ports->getOpenOutputIndex());
    }
}

void MidiCntrState::closeInput()
{
    if (ports != nullptr)
        ports->closeDevice (true, ports->getOpenInputIndex());
}

void MidiCntrState::sendInstrumentSysex (const juce::MemoryBlock& prepared)
{
    if (ports == nullptr)
        return;
    auto message = frameInstrumentSysex (prepared, ports->getDeviceId());
    if (message.getSize() > 0)
        ports->sendSysex (std::move (message));
}

bool MidiCntrState::stillHoldsLoadedBank (const ObjectBankStore& store, const juce::File& file) const
{
    for (const auto& stamp : bankFileStamps)
        if (stamp.store == &store)
            return stamp.changeCount == store.getChangeCount() && file.existsAsFile() && file.getSize() == stamp.size
                && file.getLastModificationTime() == stamp.modified;
    return false;
}

void MidiCntrState::saveUserBanks()
{
    // Each file is replaced only once its new content is written whole.
    // Written from the stores in place: a copy of megabytes per bank is what made closing
    // an instance slow.
    const auto save = [this] (const ObjectBankStore& store, const juce::File& file)
    {
        if (stillHoldsLoadedBank (store, file))
            return;
        store.useBankBytes ([&file] (const juce::uint8* data, size_t size) { return writeBytesToFile (data, size, file); });
    };
    save (rn7.programBank->store, programBankFile());
    save (rn7.setupBank->store, multiBankFile());
    save (rn7.fxChainBank->store, fxChainBankFile());
    save (rn7.multiInfo.store, multiInfoBankFile());
}

//==============================================================================
void MidiCntrState::notifyListeners()
{
    const juce::ScopedLock callLock (listenerCallLock);
    int count;
    {
        const juce::ScopedLock sl (lock);
        count = listeners.size();
    }
    for (int i = count; --i >= 0;)
    {
        stateListener* listener = nullptr;
        {
            const juce::ScopedLock sl (lock);
            if (i < listeners.size())
                listener = listeners.getUnchecked (i);
        }
        if (listener != nullptr)
            listener->stateChanged();
    }
}

void MidiCntrState::postStatus (juce::uint32 word)
{
    {
        const juce::ScopedLock sl (lock);
        statusQueue.add (word);
    }
    notifyListeners();
}

void MidiCntrState::postParameterChange (int index, int value)
{
    const auto word = eventword::parameterChange (index, value);
    {
        const juce::ScopedLock sl (lock);
        parameterChangeQueue.add (word);
    }
    notifyListeners();
}

void MidiCntrState::postProgramChangeStatus (int channel, int program)
{
    if (program < 128)
        postStatus (eventword::status (0xC0, channel, 0, program));
}

void MidiCntrState::postControllerStatus (int channel, int controller, int value)
{
    if (controller < 128)
        postStatus (eventword::status (0xB0, channel, controller, value));
}

void MidiCntrState::postMidiStatus (int status, int channel, int data1, int data2)
{
    postStatus (eventword::status (status, channel, data1, data2));
}

void MidiCntrState::takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords)
{
    // Room for a full queue first, so that nothing allocates while the lock is held.
    statusWords.clearQuick();
    parameterWords.clearQuick();
    statusWords.ensureStorageAllocated (kEventQueueCapacity);
    parameterWords.ensureStorageAllocated (kEventQueueCapacity);
    const juce::ScopedLock sl (lock);
    statusQueue.moveTo (statusWords);
    parameterChangeQueue.moveTo (parameterWords);
}

void MidiCntrState::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (lock);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeStateListener (stateListener* listener)
{
    // Waits for a notification in progress on another thread to finish.
    const juce::ScopedLock callLock (listenerCallLock);
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

void MidiCntrState::queueHostParameterUpdate (int index, int value)
{
    {
        const juce::ScopedLock sl (lock);
        pendingHostIndexes.add (index);
        pendingHostValues.add (value);
    }
    handlerComp->sendChangeMessage();
}

void MidiCntrState::takeHostUpdates (juce::Array<int>& indexes, juce::Array<int>& values)
{
    indexes.clearQuick();
    values.clearQuick();
    const juce::ScopedLock sl (lock);
    indexes.addArray (pendingHostIndexes);
    values.addArray (pendingHostValues);
    pendingHostIndexes.clearQuick();
    pendingHostValues.clearQuick();
}

//==============================================================================
juce::String MidiCntrState::getHostParameterName (int i) const
{
    const auto c = juce::String (parameterMap.getChannel (i) + 1);
    switch (parameterMap.getDisplayKind (i))
    {
        case dkChannel:
        case dkController:      return getParameterDisplayName (i) + " Ch." + c;
        case dkGlobal:          return getParameterDisplayName (i);
        case dkPitchBend:       return "Pitch Wheel Ch." + c;
        case dkChannelPressure: return "Channel " + c + " Pressure";
        case dkPolyPressure:    return "AfterTch." + c + " Nt " + juce::String (parameterMap.getNumber (i) + 1);
        default:                return "N " + juce::String (i);
    }
}

juce::String MidiCntrState::getParameterDisplayName (int i) const
{
    const auto& nameCode = parameterMap.getNameCode (i);
    switch (parameterMap.getDisplayKind (i))
    {
        case dkChannel:    return zoneMixerParameterName (nameCode.getIntValue());
        case dkController:
        {
            // A program load on another thread renames the part's controllers.
            const juce::ScopedLock sl (getPartLock (parameterMap.getChannel (i)));
            return nameCode.isNotEmpty() ? nameCode : "MIDI " + juce::String (parameterMap.getNumber (i));
        }
        case dkGlobal:     return multiParameterName (nameCode.getIntValue());
        default:           return getHostParameterName (i);
    }
}

juce::String MidiCntrState::getParameterValueText (int i, int value) const
{
    return rn7.getValueText (parameterMap.getValueTextCode (i), value);
}

int MidiCntrState::showParameterValueMenu (int i)
{
    return rn7.showValueMenu (parameterMap.getValueTextCode (i), parameterMap.getMinimum (i), parameterMap.getMaximum (i));
}
