/*
 * Builds, tears down and names the central state. The constructor sets the host-bound queue's
 * millisecond clock before initialise runs. Initialise sizes the per-channel arrays, loads and
 * checks the settings, creates the spools, points the banks at the shared user banks, loads multi
 * 1 and program 1 into every part, and opens the ports last. Shutdown saves the settings and then
 * the user banks before releasing the port selection. The rest posts channel status words and
 * resolves host parameter names and value texts through the parameter map.
 */
#include "core/MidiCntrState.h"
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "core/Settings.h"
#include "core/UserBankFiles.h"
#include "model/InstrumentMessage.h"
#include "model/ParameterNames.h"

MidiCntrState::MidiCntrState()
{
    hostQueueClock = [] { return juce::Time::getMillisecondCounter(); };
    initialise();
}

MidiCntrState::~MidiCntrState()
{
    shutdown();
}

void MidiCntrState::initialise()
{
    // Each array gets one entry per channel; currentProgramOfPart starts at -1 for every part, the
    // others at 0.
    instrumentBankLsb.insertMultiple (0, 0, 16);
    instrumentProgramChange.insertMultiple (0, 0, 16);
    lastCombinedProgram.insertMultiple (0, 0, 16);
    currentProgramOfPart.insertMultiple (0, -1, 16);

    // Mode 0 loads, so the channel check below reads the stored settings.
    loadOrSaveSettings (0);

    const int channel = settingsStore.entryAsInt (settings::midiChannel);
    // A stored channel outside 1..16 is rewritten as "1"; the keyboard channel starts at 1
    // whatever is stored.
    if (channel < 1 || channel > 16)
        settingsStore.setEntry (settings::midiChannel, "1");
    currentChannel = 1;

    spool1 = std::make_unique<Spool_Mem>();
    spool2 = std::make_unique<Spool_Mem>();

    // The bank is shared with the other instances in the process until this one changes it.
    for (int type : { otProgram, otMulti, otFxChain })
        rn7.useSharedBank (type, loadSharedUserBank (type).bank);

    // Multi 1 goes into the edit copy before the parts load their programs.
    rn7.setupBank->loadMultiInto (1, *rn7.editedMulti);

    // Quietly, because the host takes these first programs' values as its start values.
    for (int part = 0; part < 16; ++part)
        loadPart (1, part, PartLoad::quietly);

    // Ports open only once the banks and parts are in place.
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
    // With no port layer the held-select callback is not installed, so heldSelectSent is never
    // called.
    if (auto* ports = getPorts())
        ports->setHeldSelectSent ([this] (int slot) { heldSelectSent (slot); });
    applySettingsSwitches();
}

void MidiCntrState::sendInstrumentSysex (const juce::MemoryBlock& prepared)
{
    auto* ports = getPorts();
    if (ports == nullptr)
        return;
    // The frame carries the port layer's device id; an empty result sends nothing.
    auto message = frameInstrumentSysex (prepared, ports->getDeviceId());
    if (message.getSize() > 0)
        ports->sendSysex (std::move (message));
}

void MidiCntrState::saveUserBanks()
{
    // Each file is replaced only once its new content is written whole, and only with what
    // this instance changed: other instances may have saved theirs since this one started.
    saveUserBank (rn7.programBank->store, programBankFile());
    saveUserBank (rn7.setupBank->store, multiBankFile());
    saveUserBank (rn7.fxChainBank->store, fxChainBankFile());
    saveUserBank (rn7.multiInfo.store, multiInfoBankFile());
}

//==============================================================================
void MidiCntrState::postProgramChangeStatus (int channel, int program)
{
    // Program numbers of 128 and above post no status; controllers below keep the same rule.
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
    // Fixed names win; controller names are read under the part's guard; any other index is named
    // "N" and its number.
    if (const auto* fixed = parameterMap.getFixedHostName (i))
        return *fixed;
    if (parameterMap.getDisplayKind (i) == dkController)
    {
        // A program load on another thread renames the part's controllers.
        const juce::ScopedLock sl (getPartLock (parameterMap.getChannel (i)));
        return parameterMap.getControllerHostName (i);
    }
    return "N " + juce::String (i);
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
            // A controller without a name code is shown as "MIDI" and its controller number.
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
