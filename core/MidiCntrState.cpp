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

    for (const auto& [slot, type] : { std::pair { 0, otProgram }, { 1, otMulti }, { 2, otFxChain } })
    {
        // The bank is shared with the other instances in the process until this one changes it.
        const auto load = loadSharedUserBank (type);
        rn7.useSharedBank (type, load.bank);
        BankFileStamp stamp { rn7.getStoreOfType (type), 0, load.fileSize };
        if (stamp.store != nullptr && stamp.size > 0 && (juce::int64) stamp.store->getBankSize() == stamp.size)
        {
            stamp.changeCount = stamp.store->getChangeCount();
            bankFileStamps[(size_t) slot] = stamp;
        }
    }

    rn7.setupBank->loadMultiInto (1, *rn7.editedMulti);

    for (int part = 0; part < 16; ++part)
        loadPart (1, part, PartLoad::quietly);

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
    if (auto* ports = getPorts())
        ports->setHeldSelectSent ([this] (int slot) { heldSelectSent (slot); });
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

bool MidiCntrState::stillHoldsLoadedBank (const ObjectBankStore& store, const juce::File& file) const
{
    // A bank unchanged since it was read has nothing to add to a file that is there: the file
    // is either what was read, or what another instance (or the user) put there since, which
    // an older copy must not overwrite. A missing file is written again.
    for (const auto& stamp : bankFileStamps)
        if (stamp.store == &store)
            return stamp.changeCount == store.getChangeCount() && file.existsAsFile();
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
