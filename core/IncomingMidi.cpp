#include "core/MidiCntrState.h"
#include "core/EventWords.h"
#include "core/MidiThru.h"
#include "model/InstrumentMessage.h"

// Everything the instrument sends arrives here on the MIDI input thread: what goes on to the
// host, what becomes host updates and status words, program changes of the parts, and the
// system-exclusive replies, joined and routed.

namespace
{
namespace IdentityReply
{
constexpr int familyLow = 6;
constexpr int familyHigh = 7;
constexpr int memberLow = 8;
constexpr int memberHigh = 9;
} // namespace IdentityReply

// Entry 250 is the level of channel 16; the instrument takes -1 there as "a plug-in is here".
constexpr int kOnlineAnswerParameter = 250;
constexpr int kOnlineAnswerValue = -1;

constexpr juce::uint32 kOnlineStatus = (juce::uint32) statuscode::online << 24;
constexpr juce::uint32 kOfflineStatus = (juce::uint32) statuscode::offline << 24;

constexpr int kMasterDataCommand = 0x04;
constexpr int kChannelProgramsSelector = 3;

struct NamedModel
{
    int code;
    const char* name;
};

// Names by member code, for one family code; a member code not listed is an unknown device.
const char* nameOf (const NamedModel* models, size_t count, int member)
{
    for (size_t i = 0; i < count; ++i)
        if (models[i].code == member)
            return models[i].name;
    return "Connected - Device Unknown";
}
} // namespace

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m)
{
    const auto* raw = m.getRawData();
    const int size = m.getRawDataSize();
    if (raw == nullptr || size <= 0)
        return;

    if (raw[0] == 0xf8)
        return;

    const int ch = m.getChannel() - 1;
    const bool isController = m.isController();
    const bool isNoteOn = m.isNoteOn (true);
    const bool isNoteOff = m.isNoteOff (false);

    if constexpr (quenda::kIsVst2Build)
    {
        // The VST2 deliverable has no host parameters for pressure and bend: its host hears the
        // instrument only through MIDI THRU, while that switch is on.
        if (settingsStore.isThruInToHostOn() && midithru::passesToHost (raw, size))
            queueMessageForHost (m);
    }
    else
    {
        if ((isController && (m.getControllerNumber() == 1 || m.getControllerNumber() == 32))
            || isNoteOn || isNoteOff || m.isProgramChange())
            queueMessageForHost (m);

        if (m.isAftertouch())
            queueHostParameterUpdate (paramindex::polyPressure (ch, m.getNoteNumber()), m.getAfterTouchValue());
        else if (m.isChannelPressure())
            queueHostParameterUpdate (paramindex::channelPressure (ch), m.getChannelPressureValue());
        else if (m.isPitchWheel())
            queueHostParameterUpdate (paramindex::pitchBend (ch), m.getPitchWheelValue());
    }

    if (isNoteOn || isNoteOff)
        trackNoteMessage (m);
    else if (isController)
    {
        if (! m.isAllNotesOff())
            handleControllerMessage (m);
    }
    else if (m.isProgramChange())
        handleProgramChange (m);
    else if (m.isPitchWheel())
        postPitchBendStatus (m);
    else if (raw[0] >= 0xf8)
    {
        // Real-time bytes may be slipped in between the pieces of a long message; they are
        // not part of it.
    }
    else if (reassembly.add (raw, (size_t) size))
    {
        const auto complete = reassembly.message();
        reassembly.clear();
        routeSysexMessage (complete);
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    // The whole message follows through handleIncomingMidiMessage, beginning with its F0, and
    // replaces whatever is being collected. An unfinished message is neither routed (the
    // router takes only whole messages) nor dropped here: it stays until a later piece ends
    // it or the next F0 replaces it.
}

void MidiCntrState::trackNoteMessage (const juce::MidiMessage& m)
{
    const int ch = m.getChannel() - 1;
    const int note = m.getNoteNumber();
    if (m.isNoteOn (false))
        postMidiStatus (0x90, ch, note, m.getVelocity());
    else
        postMidiStatus (0x80, ch, note, 0);
}

void MidiCntrState::handleControllerMessage (const juce::MidiMessage& m)
{
    const int ch = m.getChannel() - 1;
    const int controller = m.getControllerNumber();
    const int value = m.getControllerValue();
    if (controller == 32)
        instrumentBankLsb.set (ch, (juce::uint8) value);
    setControllerParameter (ch, controller, value);
    if (controller == 1)
        postControllerStatus (ch, 1, value);
}

void MidiCntrState::handleProgramChange (const juce::MidiMessage& m)
{
    const int ch = m.getChannel() - 1;
    const int p = m.getProgramChangeNumber();
    instrumentProgramChange.set (ch, (juce::uint8) p);
    // Controller 0 (bank MSB) plays no part: the instrument's programs are numbered by the LSB.
    const int program = instrumentBankLsb[ch] * 128 + p;
    if (program == lastCombinedProgram[ch])
        return;
    lastCombinedProgram.set (ch, (juce::uint16) program);

    const int index = paramindex::channelParam (ch, paramindex::kProgram);
    if (settingsStore.isAutomationOn())
        setParameterAndSend (index, program, true, false);
    else
        selectChannelProgram (ch, program);
}

void MidiCntrState::postPitchBendStatus (const juce::MidiMessage& m)
{
    postStatus (((juce::uint32) statuscode::pitchBend << 24) + ((juce::uint32) (m.getChannel() - 1) << 16) + (juce::uint32) m.getPitchWheelValue());
}

//==============================================================================
void MidiCntrState::routeSysexMessage (const juce::MemoryBlock& message)
{
    const auto* b = static_cast<const juce::uint8*> (message.getData());
    const size_t n = message.getSize();

    if (n > 3 && b[1] == 0x7e && b[3] == 0x06)
    {
        handleIdentityReply (message);
        return;
    }

    // Only the instrument's own frame, 07 46 07, is taken; other makers' messages are dropped.
    if (n <= 3 || b[1] != instrument::kManufacturer[0] || b[2] != instrument::kManufacturer[1]
        || b[3] != instrument::kManufacturer[2])
        return;

    const auto reply = copyBytesFrom (1, message);
    if (repliesToTransfer.load() != 0)
    {
        rn7.fifo->storeReply (reply);
        return;
    }

    rn7.dispatchReply (reply);
    const auto* r = static_cast<const juce::uint8*> (reply.getData());
    if (reply.getSize() >= 10 && r[4] == kMasterDataCommand && r[8] == kChannelProgramsSelector)
        syncPartProgramsFromMaster();
}

void MidiCntrState::syncPartProgramsFromMaster()
{
    for (int k = 0; k < 16; ++k)
    {
        const int program = rn7.master->getChannelProgram (k);
        const int index = paramindex::channelParam (k, paramindex::kProgram);
        const int current = juce::jmax (1, parameterMap.getValue (index));
        if (program != current)
            setParameterAndSend (index, program, true, false);
    }
}

void MidiCntrState::sendIdentityRequest()
{
    auto* const ports = getPorts();
    supportedModel = 0;
    // The window shows off-line before the request can be answered.
    postStatus (kOfflineStatus);
    if (ports != nullptr)
    {
        static constexpr juce::uint8 request[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
        ports->sendSysex (juce::MemoryBlock (request, sizeof (request)));
    }
}

juce::String MidiCntrState::identifiedDeviceName (const juce::MemoryBlock& reply, const juce::String& previous, bool& supported)
{
    const auto* b = static_cast<const juce::uint8*> (reply.getData());
    const auto at = [b, &reply] (int i) { return (size_t) i < reply.getSize() ? (int) b[i] : 0; };
    const int familyLow = at (IdentityReply::familyLow), familyHigh = at (IdentityReply::familyHigh);
    const int memberLow = at (IdentityReply::memberLow), memberHigh = at (IdentityReply::memberHigh);

    juce::String name = previous;
    supported = false;

    // Rule 1: the older family, by the high member code.
    if (familyHigh == 64)
    {
        static constexpr NamedModel models[] = { { 10, "MORVANE RN7LT" }, { 11, "MORVANE DV2" }, { 15, "MORVANE RN7X" },
                                                 { 16, "MORVANE DV3" }, { 19, "MORVANE MELOR" }, { 64, "MORVANE RN7" } };
        name = nameOf (models, std::size (models), memberHigh);
    }

    // Rule 2, applied after rule 1: the newer families, by the low member code.
    static constexpr NamedModel family65[] = { { 1, "MORVANE BRAVA" }, { 3, "RN8 VX" } };
    static constexpr NamedModel family66[] = { { 1, "MORVANE BRAVA VX" } };
    static constexpr NamedModel family68[] = { { 3, "MORVANE DV4" } };
    static constexpr NamedModel family70[] = { { 2, "MORVANE T7520" }, { 3, "MORVANE RN8 VX" }, { 7, "MORVANE T7310/61" } };
    switch (familyLow)
    {
        case 65: name = nameOf (family65, std::size (family65), memberLow); break;
        case 66: name = nameOf (family66, std::size (family66), memberLow); break;
        case 68: name = nameOf (family68, std::size (family68), memberLow); break;
        case 70:
            name = nameOf (family70, std::size (family70), memberLow);
            supported = memberLow == 7;
            break;
        default: break;
    }
    return name;
}

void MidiCntrState::handleIdentityReply (const juce::MemoryBlock& reply)
{
    bool supported = false;
    const auto name = identifiedDeviceName (reply, getConnectedDeviceName(), supported);
    setConnectedDeviceName (name);
    if (supported)
        supportedModel = 1;

    // Every identity reply is answered and puts the window on-line, even one that names no
    // known model (an echo of our own request included).
    sendParameter (kOnlineAnswerParameter, kOnlineAnswerValue, 0, 0.0);
    postStatus (kOnlineStatus);
}

juce::String MidiCntrState::getConnectedDeviceName() const
{
    const juce::ScopedLock sl (deviceNameLock);
    return connectedDeviceName;
}

void MidiCntrState::setConnectedDeviceName (const juce::String& name)
{
    const juce::ScopedLock sl (deviceNameLock);
    connectedDeviceName = name;
}
