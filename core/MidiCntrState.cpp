#include "core/MidiCntrState.h"
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "core/Settings.h"
#include "core/UserBankFiles.h"
#include "model/InstrumentMessage.h"
#include "model/ParameterNames.h"

MidiCntrState::MidiCntrState()
{
    initialise();
}

MidiCntrState::~MidiCntrState()
{
    shutdown();
}

void MidiCntrState::initialise()
{
    instrumentBankLsb.insertMultiple (0, 0, 16);
    instrumentProgramChange.insertMultiple (0, 0, 16);
    lastCombinedProgram.insertMultiple (0, 0, 16);
    currentProgramOfPart.insertMultiple (0, -1, 16);

    loadOrSaveSettings (0);

    const int channel = settingsStore.entryAsInt (settings::midiChannel);
    if (channel < 1 || channel > 16)
        settingsStore.setEntry (settings::midiChannel, "1");
    currentChannel = 1;

    spool1 = std::make_unique<Spool_Mem>();
    spool2 = std::make_unique<Spool_Mem>();

    for (const auto type : { otProgram, otMulti, otFxChain })
        rn7.loadFactoryBank (type, loadUserBankFile (type));

    rn7.setupBank->loadMultiInto (1, *rn7.editedMulti);

    for (int part = 0; part < 16; ++part)
        loadProgramIntoPart (1, part);

    openPortsFromSettings();
}

void MidiCntrState::shutdown()
{
    loadOrSaveSettings (1);
    saveUserBanks();
    portSelection.release();
}

//==============================================================================
void MidiCntrState::openPortsFromSettings()
{
    openNamedPorts();
    applySettingsSwitches();
}

void MidiCntrState::sendInstrumentSysex (const juce::MemoryBlock& prepared)
{
    auto* ports = getPorts();
    if (ports == nullptr)
        return;
    auto message = frameInstrumentSysex (prepared, ports->getDeviceId());
    if (message.getSize() > 0)
        ports->sendSysex (std::move (message));
}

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
        case dkController: return nameCode.isNotEmpty() ? nameCode : "MIDI " + juce::String (parameterMap.getNumber (i));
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
