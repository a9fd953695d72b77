#include "core/PlugBank.h"

namespace
{
int readWord (const juce::uint8* r, int pos) { return (r[pos] << 8) | r[pos + 1]; }

void writeWord (juce::uint8* r, int pos, int value)
{
    r[pos] = (juce::uint8) ((value / 256) & 0xff);
    r[pos + 1] = (juce::uint8) (value & 0xff);
}

// Sets the value, or appends it when the index lies beyond the values.
void setWithRule (ParameterValues& values, int index, int value)
{
    values.set (index, value);
}

// Where the global values 2304..2311 sit in a record: a word or a byte.
struct GlobalSlot { int position; bool isWord; };
constexpr GlobalSlot globalSlots[8] = { { 56, true }, { 58, false }, { 59, true }, { 61, false },
                                        { 62, false }, { 63, true }, { 65, false }, { 66, false } };

struct PresetRecord { const char* name; int programs[16]; juce::uint8 globals[11]; };

const PresetRecord builtInPresets[5] = {
    { "Starters", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "Meat", { 30, 739, 1951, 175, 397, 610, 515, 1077, 128, 706, 4, 277, 101, 777, 988, 115 }, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "Potatoes", { 148, 48, 1235, 1175, 130, 19, 108, 116, 145, 110, 253, 1513, 771, 1555, 33, 189 }, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "Synths", { 3, 528, 756, 777, 835, 926, 1082, 1319, 1322, 1435, 1430, 1501, 1616, 1651, 1658, 606 }, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "Slow Pads", { 1, 10, 287, 1247, 1268, 1275, 1749, 412, 580, 623, 651, 1243, 1276, 1748, 1280, 606 }, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
};

const PresetRecord blankRecord = { "------------------------", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
                                   { 0, 0, 0, 0, 0, 0, 0, 127, 0, 0, 64 } };

// The reserved area the built-in records carry.
constexpr std::pair<int, int> reservedBytes[] = { { 69, 64 }, { 78, 111 }, { 79, 34 }, { 80, 101 }, { 82, 31 },
                                                  { 84, 20 }, { 191, 127 }, { 194, 64 }, { 207, 2 }, { 210, 45 }, { 212, 49 } };
} // namespace

void PlugBank::encodeName (const juce::String& name, juce::uint8* dest)
{
    for (int i = 0; i < kNameLength; ++i)
    {
        const auto c = i < name.length() ? (juce::uint32) name[i] : (juce::uint32) ' ';
        dest[i] = (c >= 20 && c <= 159) ? (juce::uint8) c : (juce::uint8) ' ';
    }
}

juce::MemoryBlock PlugBank::makeDefaultProgramRecord (int slot)
{
    const auto& preset = juce::isPositiveAndBelow (slot, 5) ? builtInPresets[slot] : blankRecord;
    juce::MemoryBlock block (kRecordSize, true);
    auto* r = static_cast<juce::uint8*> (block.getData());
    encodeName (preset.name, r);
    for (int k = 0; k < 16; ++k)
        writeWord (r, 24 + 2 * k, preset.programs[k]);
    for (int i = 0; i < 11; ++i)
        r[56 + i] = preset.globals[i];
    for (const auto& [pos, value] : reservedBytes)
        r[pos] = (juce::uint8) value;
    return block;
}

bool PlugBank::hasWholeRecord (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, kNumRecords)
        && (size_t) (index + 1) * kRecordSize <= bankData.getSize();
}

void PlugBank::getProgramData (int index, juce::MemoryBlock& block) const
{
    block.setSize (kRecordSize, true);
    block.fillWith (0);
    if (! juce::isPositiveAndBelow (index, kNumRecords))
        return;
    // A short bank (from a short state file) gives what it holds of the record.
    const auto start = (size_t) index * kRecordSize;
    if (start < bankData.getSize())
        block.copyFrom (static_cast<const char*> (bankData.getData()) + start, 0,
                        juce::jmin ((size_t) kRecordSize, bankData.getSize() - start));
}

void PlugBank::setProgramData (int index, const juce::MemoryBlock& block)
{
    if (! juce::isPositiveAndBelow (index, kNumRecords))
        return;
    const auto end = (size_t) (index + 1) * kRecordSize;
    if (bankData.getSize() < end)
        bankData.setSize (end, true);
    juce::MemoryBlock record (kRecordSize, true);
    record.copyFrom (block.getData(), 0, juce::jmin ((size_t) kRecordSize, block.getSize()));
    bankData.copyFrom (record.getData(), (int) ((size_t) index * kRecordSize), kRecordSize);
}

juce::String PlugBank::getProgramName (int index) const
{
    if (! hasWholeRecord (index))
        return {};
    const auto* r = static_cast<const juce::uint8*> (bankData.getData()) + (size_t) index * kRecordSize;
    juce::String name;
    for (int i = 0; i < kNameLength; ++i)
        if (r[i] != 0)
            name += juce::String::charToString ((juce::juce_wchar) r[i]);
    return name;
}

void PlugBank::setProgramName (int index, const juce::String& name)
{
    if (! hasWholeRecord (index))
        return;
    encodeName (name, static_cast<juce::uint8*> (bankData.getData()) + (size_t) index * kRecordSize);
}

void PlugBank::applyProgramRecord (const juce::MemoryBlock& record, ParameterValues& values)
{
    currentRecord.setSize (kRecordSize, true);
    currentRecord.fillWith (0);
    currentRecord.copyFrom (record.getData(), 0, juce::jmin ((size_t) kRecordSize, record.getSize()));
    const auto* r = static_cast<const juce::uint8*> (currentRecord.getData());

    for (int k = 0; k < 16; ++k)
        setWithRule (values, 16 * k + 11, readWord (r, 24 + 2 * k));
    for (int g = 0; g < 8; ++g)
        setWithRule (values, 2304 + g, globalSlots[g].isWord ? readWord (r, globalSlots[g].position) : r[globalSlots[g].position]);
}

void PlugBank::makeProgramRecord (juce::MemoryBlock& out, const ParameterValues& values, const juce::String& name, int index)
{
    if (currentRecord.getSize() != (size_t) kRecordSize)
        getProgramData (index, currentRecord);

    auto* r = static_cast<juce::uint8*> (currentRecord.getData());
    encodeName (name, r);
    for (int k = 0; k < 16; ++k)
        writeWord (r, 24 + 2 * k, values[16 * k + 11]);
    for (int g = 0; g < 8; ++g)
    {
        const int v = values[2304 + g]; // out of range reads as 0
        if (globalSlots[g].isWord)
            writeWord (r, globalSlots[g].position, v);
        else
            r[globalSlots[g].position] = (juce::uint8) (v & 0xff);
    }
    out = currentRecord;
}

void PlugBank::resetToDefaults()
{
    bankData.reset();
    for (int slot = 0; slot < kNumRecords; ++slot)
        bankData.append (makeDefaultProgramRecord (slot).getData(), kRecordSize);
}

void PlugBank::completeWithDefaults()
{
    const auto full = (size_t) kRecordSize * kNumRecords;
    const auto have = bankData.getSize();
    if (have >= full)
        return;
    bankData.setSize (full, true);
    for (auto slot = (int) (have / kRecordSize); slot < kNumRecords; ++slot)
    {
        // A record the bank holds in part keeps its own bytes.
        const auto start = (size_t) slot * kRecordSize;
        const auto from = juce::jmax (start, have) - start;
        const auto record = makeDefaultProgramRecord (slot);
        bankData.copyFrom (static_cast<const char*> (record.getData()) + from, (int) (start + from), kRecordSize - from);
    }
}
