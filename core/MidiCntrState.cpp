#include "core/MidiCntrState.h"
#include "core/DataFolder.h"
#include "core/Settings.h"
#include "model/ParameterNames.h"

MidiCntrState::MidiCntrState()
    : handlerComp (std::make_unique<HandlerComp>())
{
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

    rn7.loadFactoryBank (138);
    rn7.loadFactoryBank (155);
    rn7.loadFactoryBank (156);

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
    ports = std::make_unique<MIDI_PORTS_Control>();
    applySettingsSwitches();
}

void MidiCntrState::openPort (bool, int) {}

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) {}
void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) {}

void MidiCntrState::loadProgramIntoPart (int program, int part)
{
    if (! juce::isPositiveAndBelow (part, 16) || program < 1 || currentProgramOfPart[part] == program)
        return;

    currentProgramOfPart.set (part, program);

    // An absent program leaves the part's bytes as they are.
    const auto& store = rn7.programBank->store;
    if (store.isRecordPresent (program))
        rn7.getProgramEdit (part).setData (store.getRecord (program));
}

void MidiCntrState::saveUserBanks()
{
    // Each file is replaced only once its new content is written whole.
    writeBlockToFile (rn7.programBank->store.getBankBytes(), programBankFile());
    writeBlockToFile (rn7.setupBank->store.getBankBytes(), multiBankFile());
    writeBlockToFile (rn7.fxChainBank->store.getBankBytes(), fxChainBankFile());
    writeBlockToFile (rn7.multiInfo.store.getBankBytes(), multiInfoBankFile());
}

//==============================================================================
void MidiCntrState::notifyListeners()
{
    const juce::ScopedLock callLock (listenerCallLock);
    for (int i = listeners.size(); --i >= 0;)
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
    const auto word = ((juce::uint64) (juce::uint32) (index + 65536) << 32) + (juce::uint64) ((juce::uint32) value & 0xffffu);
    {
        const juce::ScopedLock sl (lock);
        parameterChangeQueue.add (word);
    }
    notifyListeners();
}

void MidiCntrState::postProgramChangeStatus (int channel, int program)
{
    if (program < 128)
        postStatus ((0xC0u << 24) + ((juce::uint32) channel << 16) + (juce::uint32) program);
}

void MidiCntrState::postControllerStatus (int channel, int controller, int value)
{
    if (controller < 128)
        postStatus ((0xB0u << 24) + ((juce::uint32) channel << 16) + ((juce::uint32) controller << 8) + (juce::uint32) value);
}

void MidiCntrState::postMidiStatus (int status, int channel, int data1, int data2)
{
    postStatus (((juce::uint32) status << 24) + (((juce::uint32) channel & 0xffu) << 16)
                + (((juce::uint32) data1 & 0xffu) << 8) + (juce::uint32) data2);
}

void MidiCntrState::takeEvents (juce::Array<juce::uint32>& statusWords, juce::Array<juce::uint64>& parameterWords)
{
    statusWords.clearQuick();
    parameterWords.clearQuick();
    const juce::ScopedLock sl (lock);
    statusWords.swapWith (statusQueue);
    parameterWords.swapWith (parameterChangeQueue);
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
    indexes.swapWith (pendingHostIndexes);
    values.swapWith (pendingHostValues);
}

//==============================================================================
juce::String MidiCntrState::getHostParameterName (int i) const
{
    const int c = parameterMap.getChannel (i) + 1;
    const int n = parameterMap.getNumber (i);
    const auto& nameCode = parameterMap.getNameCode (i);

    switch (parameterMap.getDisplayKind (i))
    {
        case dkChannel:         return zoneMixerParameterName (nameCode.getIntValue()) + " Ch." + juce::String (c);
        case dkController:      return (nameCode.isNotEmpty() ? nameCode : "MIDI " + juce::String (n)) + " Ch." + juce::String (c);
        case dkGlobal:          return multiParameterName (nameCode.getIntValue());
        case dkPitchBend:       return "Pitch Wheel Ch." + juce::String (c);
        case dkChannelPressure: return "Channel " + juce::String (c) + " Pressure";
        case dkPolyPressure:    return "AfterTch." + juce::String (c) + " Nt " + juce::String (n + 1);
        default:                return "N " + juce::String (i);
    }
}

juce::String MidiCntrState::getParameterDisplayName (int i) const
{
    const auto& nameCode = parameterMap.getNameCode (i);
    switch (parameterMap.getDisplayKind (i))
    {
        case dkChannel:    return zoneMixerParameterName (nameCode.getIntValue());
        case dkController: return nameCode.isNotEmpty() ? nameCode : "MIDI " + juce::String (parameterMap.getNumber (i));
        case dkGlobal:     return multiParameterName (nameCode.getIntValue());
        default:           return getHostParameterName (i);
    }
}

juce::String MidiCntrState::getParameterValueText (int /*index*/, int value) const
{
    return juce::String (value);
}
