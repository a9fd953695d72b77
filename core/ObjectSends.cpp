#include "core/ObjectSends.h"
#include "core/MidiCntrState.h"
#include "model/VirtualParameterTable.h"

namespace
{
constexpr int kProgramDataCommand = 0x02;

// The three object-data messages of a program: B and C of each.
constexpr int kVptHeaderB = 4, kVptHeaderC = 3;
constexpr int kVptDataB = 5, kVptDataC = 3;
constexpr int kCommonBlockB = 0, kCommonBlockC = 1;

constexpr int kHighestNumber = 16383;   // numbers travel as two 7-bit digits
constexpr size_t kAbsentRecordBytes = 20; // a record this short holds no object
} // namespace

void encodeObjectName16 (const juce::String& text, juce::MemoryBlock& block)
{
    if (block.getSize() != (size_t) objectsends::kNameBlockSize)
        block.setSize ((size_t) objectsends::kNameBlockSize, true);
    auto* out = static_cast<juce::uint8*> (block.getData());
    auto p = text.getCharPointer();
    for (int i = 0; i < objectsends::kNameCharacters; ++i)
    {
        const auto c = p.isEmpty() ? (juce::juce_wchar) ' ' : p.getAndAdvance();
        // Only 7-bit codes may stand inside a system-exclusive message: 80..9F are status
        // bytes that would end it early and play on the instrument.
        out[i] = (juce::uint8) (c >= 20 && c <= 127 ? c : 0x20);
    }
}

int objectsends::objectTypeOfKind (int kind) noexcept
{
    switch (kind)
    {
        case 2:  return kProgramType;
        case 11: return kMultiType;
        default: return 0;
    }
}

juce::MemoryBlock objectsends::makeNameMessage (int command, int number, int valueByte, const juce::String& name, int deviceId)
{
    juce::MemoryBlock nameBlock;
    encodeObjectName16 (name, nameBlock);

    const juce::uint8 head[] = { 0xf0, 0x07, 0x46, 0x07, (juce::uint8) (deviceId & 0x7f), (juce::uint8) (command & 0x7f),
                                 (juce::uint8) ((number / 128) & 0x7f), (juce::uint8) (number % 128),
                                 (juce::uint8) (valueByte & 0x7f), 0x00, 0x00, (juce::uint8) kNameBlockSelector };
    juce::MemoryBlock message (head, sizeof (head));
    message.append (nameBlock.getData(), nameBlock.getSize());
    const juce::uint8 end = 0xf7;
    message.append (&end, 1);
    return message;
}

juce::MemoryBlock objectsends::makeObjectDumpRequest (int objectType, int number)
{
    const juce::uint8 body[] = { 0, 0, 0, 0, (juce::uint8) kDumpRequestCommand, (juce::uint8) kDumpRequestSubCode, 0x00,
                                 (juce::uint8) (objectType % 128), (juce::uint8) ((objectType / 128) & 0x7f),
                                 (juce::uint8) (number % 128), (juce::uint8) ((number / 128) & 0x7f), 0xf7 };
    return { body, sizeof (body) };
}

//==============================================================================
void MidiCntrState::requestObjectDump (int kind, int number)
{
    const int type = objectsends::objectTypeOfKind (kind);
    if (type == 0 || number < 1 || number > kHighestNumber)
        return;

    // The reply may come back before this call returns, so the state is armed first.
    rn7.fifo->transfer.beginRun (type, number, number, 0, ObjectTransferState::singleObject);
    sendInstrumentSysex (objectsends::makeObjectDumpRequest (type, number));
}

void MidiCntrState::sendNameBlock (int command, int number, int valueByte, const juce::String& name)
{
    auto* const ports = getPorts();
    if (number > 0 && number <= kHighestNumber && ports != nullptr)
        ports->sendSysex (objectsends::makeNameMessage (command, number, valueByte, name, ports->getDeviceId()));
}

void MidiCntrState::sendProgramFromBank (int program, int valueByte, const juce::String&)
{
    const auto& bank = *rn7.programBank;
    // A program the store lacks still sends its three messages, with nothing in them.
    const bool present = bank.hasProgram (program);
    juce::MemoryBlock header, data, common;
    if (present)
    {
        bank.getVptBlock (program, header);
        bank.getVptDataBlock (program, data);
        juce::MemoryBlock head;
        bank.getProgramCommonBlock (program, common);
        bank.getProgramHead (program, head);
        common.append (head.getData(), head.getSize());
    }

    const int value = valueByte & 0x7f;
    sendInstrumentSysex (makeInstrumentDataMessage (0, kProgramDataCommand, value, kVptHeaderB, kVptHeaderC, header));
    sendInstrumentSysex (makeInstrumentDataMessage (0, kProgramDataCommand, value, kVptDataB, kVptDataC, data));
    sendInstrumentSysex (makeInstrumentDataMessage (0, kProgramDataCommand, value, kCommonBlockB, kCommonBlockC, common));
}

void MidiCntrState::sendObjectData (int channel)
{
    if (! juce::isPositiveAndBelow (channel, 16))
        return;
    // The part's edit copy holds the table as the user has edited it; a part without a program
    // sends the message with nothing in it.
    const auto& edit = rn7.getProgramEdit (channel);
    juce::MemoryBlock header;
    if (edit.getDataSize() > kAbsentRecordBytes)
        header = vptTransferForm (edit.getVptHeaderBytes());
    sendInstrumentSysex (makeInstrumentDataMessage (0, kProgramDataCommand, channel, kVptHeaderB, kVptHeaderC, header));
}
