/*
 * Keeps 64 records of 300 bytes in a fixed array whose used length is bankSize, and converts
 * records to and from parameter values: 16 program words go to parameters 16k+11, and 8 global
 * values go to 2304..2311. Each public method copies bytes in or out under the spin lock guard and
 * does any allocation outside it. Every write to the bank goes through copyIntoBank, which grows
 * bankSize and keeps the changedRecords bitmask against the snapshot that forgetChanges takes.
 * currentRecord holds the record last applied or built: applyProgramRecord replaces it, and
 * makeProgramRecord writes values over it.
 */
#include "core/PlugBank.h"

namespace
{
// Big-endian 16-bit read, giving a result in 0..65535; bytes 7 and 159 give 7*256+159 = 1951.
int readWord (const juce::uint8* r, int pos) { return (r[pos] << 8) | r[pos + 1]; }

void writeWord (juce::uint8* r, int pos, int value)
{
    // Splits the value into a high byte and a low byte; for 1951 that is 7 and 159.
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
// The slots tile bytes 56..66 exactly, which are the 11 bytes a PresetRecord's globals fill: words
// at 56, 59 and 63, bytes at 58, 61, 62, 65 and 66.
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

// Always writes exactly 24 bytes: a longer name is cut, and a shorter one is padded with spaces.
void PlugBank::encodeName (const juce::String& name, juce::uint8* dest)
{
    for (int i = 0; i < kNameLength; ++i)
    {
        const auto c = i < name.length() ? (juce::uint32) name[i] : (juce::uint32) ' ';
        // A character outside 20..159 becomes a space, so "é" (233) is stored as ' '.
        dest[i] = (c >= 20 && c <= 159) ? (juce::uint8) c : (juce::uint8) ' ';
    }
}

juce::MemoryBlock PlugBank::makeDefaultProgramRecord (int slot)
{
    // Slots 0..4 take the built-in presets; every other slot, including a negative one, takes the
    // blank record.
    const auto& preset = juce::isPositiveAndBelow (slot, 5) ? builtInPresets[slot] : blankRecord;
    // Zero-filled, so bytes that no step below writes stay 0.
    juce::MemoryBlock block (kRecordSize, true);
    auto* r = static_cast<juce::uint8*> (block.getData());
    encodeName (preset.name, r);
    for (int k = 0; k < 16; ++k)
        writeWord (r, 24 + 2 * k, preset.programs[k]);
    for (int i = 0; i < 11; ++i)
        r[56 + i] = preset.globals[i];
    // Written last; every position lies past the globals (66), so nothing written earlier is
    // overwritten.
    for (const auto& [pos, value] : reservedBytes)
        r[pos] = (juce::uint8) value;
    return block;
}

const std::array<juce::uint8, PlugBank::kBankSize>& PlugBank::defaultBank()
{
    // Built once, on the first call, and shared afterwards; callers fetch it before taking the
    // guard so that the allocations in makeDefaultProgramRecord never happen under the lock.
    static const auto defaults = []
    {
        std::array<juce::uint8, kBankSize> all {};
        for (int slot = 0; slot < kNumRecords; ++slot)
            std::memcpy (all.data() + (size_t) slot * kRecordSize, makeDefaultProgramRecord (slot).getData(), (size_t) kRecordSize);
        return all;
    }();
    return defaults;
}

bool PlugBank::hasWholeRecord (int index) const noexcept
{
    // Record 2 counts as whole only when bankSize is at least 900.
    return juce::isPositiveAndBelow (index, kNumRecords) && (size_t) (index + 1) * kRecordSize <= bankSize;
}

// Reads bank, so the caller holds guard.
PlugBank::ProgramRecord PlugBank::recordOrZeros (int index) const noexcept
{
    ProgramRecord record {};
    if (! juce::isPositiveAndBelow (index, kNumRecords))
        return record;
    // A short bank (from a short state file) gives what it holds of the record.
    const auto start = (size_t) index * kRecordSize;
    if (start < bankSize)
        std::memcpy (record.data(), bank.data() + start, juce::jmin ((size_t) kRecordSize, bankSize - start));
    return record;
}

void PlugBank::getProgramData (int index, juce::MemoryBlock& block) const
{
    ProgramRecord record;
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        record = recordOrZeros (index);
    }
    // The allocation happens after the lock is released.
    block.replaceAll (record.data(), record.size());
}

void PlugBank::setProgramData (int index, const juce::MemoryBlock& block)
{
    // A block longer than 300 bytes gives only its first 300.
    if (! juce::isPositiveAndBelow (index, kNumRecords) || block.getSize() < (size_t) kRecordSize)
        return;
    const juce::SpinLock::ScopedLockType sl (guard);
    // Bytes between the bank's end and the record are zeros in the unused storage already.
    copyIntoBank ((size_t) index * kRecordSize, block.getData(), (size_t) kRecordSize);
}

juce::String PlugBank::getProgramName (int index) const
{
    juce::uint8 bytes[kNameLength];
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        // A record the bank holds only in part has no name here: the result is an empty string.
        if (! hasWholeRecord (index))
            return {};
        std::memcpy (bytes, bank.data() + (size_t) index * kRecordSize, (size_t) kNameLength);
    }
    juce::String name;
    for (auto b : bytes)
        if (b != 0)
            name += juce::String::charToString ((juce::juce_wchar) b);
    return name;
}

void PlugBank::setProgramName (int index, const juce::String& name)
{
    juce::uint8 bytes[kNameLength];
    // Encoded before locking; only the 24 name bytes are copied, so bankSize does not change.
    encodeName (name, bytes);
    const juce::SpinLock::ScopedLockType sl (guard);
    if (hasWholeRecord (index))
        copyIntoBank ((size_t) index * kRecordSize, bytes, (size_t) kNameLength);
}

void PlugBank::applyProgramRecord (const juce::MemoryBlock& record, ParameterValues& values)
{
    ProgramRecord r {};
    // A short record is padded with zeros, and an empty one reads as all zeros.
    if (record.getSize() > 0)
        std::memcpy (r.data(), record.getData(), juce::jmin ((size_t) kRecordSize, record.getSize()));
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        currentRecord = r;
        hasCurrentRecord = true;
    }

    for (int k = 0; k < 16; ++k)
        setWithRule (values, 16 * k + 11, readWord (r.data(), 24 + 2 * k));
    for (int g = 0; g < 8; ++g)
        setWithRule (values, 2304 + g, globalSlots[g].isWord ? readWord (r.data(), globalSlots[g].position) : r[(size_t) globalSlots[g].position]);
}

struct PlugBank::RecordValues
{
    juce::uint8 name[kNameLength];
    int programs[16], globals[8];

    // Gathered outside the guard, so the lock covers only the byte writes.
    RecordValues (const ParameterValues& values, const juce::String& text)
    {
        encodeName (text, name);
        for (int k = 0; k < 16; ++k)
            programs[k] = values[16 * k + 11];
        for (int g = 0; g < 8; ++g)
            globals[g] = values[2304 + g]; // out of range reads as 0
    }
};

void PlugBank::writeRecordValues (ProgramRecord& record, const RecordValues& from) noexcept
{
    // Writes bytes 0..66 only; bytes 67..299 keep what the record already held.
    auto* r = record.data();
    std::memcpy (r, from.name, (size_t) kNameLength);
    for (int k = 0; k < 16; ++k)
        writeWord (r, 24 + 2 * k, from.programs[k]);
    for (int g = 0; g < 8; ++g)
    {
        if (globalSlots[g].isWord)
            writeWord (r, globalSlots[g].position, from.globals[g]);
        else
            r[globalSlots[g].position] = (juce::uint8) (from.globals[g] & 0xff);
    }
}

void PlugBank::makeProgramRecord (juce::MemoryBlock& out, const ParameterValues& values, const juce::String& name, int index)
{
    // Everything the record takes from the values and the name, gathered before the guard.
    const RecordValues from (values, name);
    ProgramRecord built;
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        if (! hasCurrentRecord)
        {
            // Seeded from bank record index (or zeros), so the bytes past 66 come from that
            // record.
            currentRecord = recordOrZeros (index);
            hasCurrentRecord = true;
        }
        writeRecordValues (currentRecord, from);
        // The result stays as currentRecord, so the next call builds on it.
        built = currentRecord;
    }
    out.replaceAll (built.data(), built.size());
}

juce::MemoryBlock PlugBank::previewProgramRecord (const ParameterValues& values, const juce::String& name, int index) const
{
    const RecordValues from (values, name);
    ProgramRecord built;
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        built = hasCurrentRecord ? currentRecord : recordOrZeros (index);
    }
    // built is a local copy, so it is written without the lock and nothing is kept.
    writeRecordValues (built, from);
    return { built.data(), built.size() };
}

juce::MemoryBlock PlugBank::getCurrentRecord() const
{
    ProgramRecord copy;
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        // Empty until a record has been applied or made.
        if (! hasCurrentRecord)
            return {};
        copy = currentRecord;
    }
    return { copy.data(), copy.size() };
}

juce::MemoryBlock PlugBank::getBankBlob() const
{
    juce::MemoryBlock blob (kBankSize);
    size_t size;
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        size = bankSize;
        std::memcpy (blob.getData(), bank.data(), size);
    }
    // Shrinks the block, allocated at full size before locking, to the bytes the bank holds.
    blob.setSize (size);
    return blob;
}

size_t PlugBank::getBankSize() const
{
    const juce::SpinLock::ScopedLockType sl (guard);
    return bankSize;
}

void PlugBank::setBankBlob (const void* data, size_t size)
{
    if (data == nullptr)
        return;
    // Bytes past 64 records are ignored; a shorter blob overwrites only the start, and the bytes
    // after it keep their contents and length.
    size = juce::jmin (size, kBankSize);
    const juce::SpinLock::ScopedLockType sl (guard);
    copyIntoBank (0, data, size);
}

void PlugBank::resetToDefaults()
{
    const auto& defaults = defaultBank();
    const juce::SpinLock::ScopedLockType sl (guard);
    // Bypasses copyIntoBank, so changedRecords is left as it was.
    bank = defaults;
    bankSize = kBankSize;
}

void PlugBank::completeWithDefaults()
{
    const auto& defaults = defaultBank();
    const juce::SpinLock::ScopedLockType sl (guard);
    // A record the bank holds in part keeps its own bytes.
    std::memcpy (bank.data() + bankSize, defaults.data() + bankSize, kBankSize - bankSize);
    bankSize = kBankSize;
}

void PlugBank::copyIntoBank (size_t start, const void* data, size_t count) noexcept
{
    // Callers hold guard and keep start+count within kBankSize.
    std::memcpy (bank.data() + start, data, count);
    bankSize = juce::jmax (bankSize, start + count);
    // Each record that the range overlaps is checked again; start 600 with count 24 touches record
    // 2 only. A record that now equals the snapshot has its bit cleared.
    for (size_t record = start / kRecordSize; record * kRecordSize < start + count; ++record)
    {
        const auto bit = (std::uint64_t) 1 << record;
        changedRecords = differsFromStart (record) ? (changedRecords | bit) : (changedRecords & ~bit);
    }
}

bool PlugBank::differsFromStart (size_t record) const noexcept
{
    // A record the bank holds more or less of than it did is another record.
    const auto start = record * kRecordSize;
    // Bytes of the record held in a bank of the given size: 150 for record 2 at size 750, and 0
    // for record 3.
    const auto heldIn = [start] (size_t size) { return start < size ? juce::jmin ((size_t) kRecordSize, size - start) : (size_t) 0; };
    const auto now = heldIn (bankSize);
    // A different held length counts as a change even when the bytes held are equal.
    return now != heldIn (atStartSize) || std::memcmp (bank.data() + start, atStart.data() + start, now) != 0;
}

std::uint64_t PlugBank::getChangedRecords() const
{
    const juce::SpinLock::ScopedLockType sl (guard);
    return changedRecords;
}

void PlugBank::forgetChanges()
{
    const juce::SpinLock::ScopedLockType sl (guard);
    atStart = bank;
    atStartSize = bankSize;
    // The bank as it is now becomes the base, so no record counts as changed.
    changedRecords = 0;
}

juce::MemoryBlock PlugBank::getBankBlobOver (const void* other, size_t size) const
{
    juce::MemoryBlock blob (kBankSize);
    size_t held;
    std::uint64_t changed;
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        held = bankSize;
        changed = changedRecords;
        std::memcpy (blob.getData(), bank.data(), held);
    }
    // The blob keeps this bank's length, so other never grows it.
    blob.setSize (held);
    if (other == nullptr)
        return blob;
    for (size_t record = 0; record < (size_t) kNumRecords; ++record)
    {
        const auto start = record * kRecordSize;
        // A record comes from other only when it is unchanged here and whole in both banks; with
        // size 900 that is at most records 0..2.
        if (((changed >> record) & 1u) == 0 && start + kRecordSize <= juce::jmin (size, held))
            blob.copyFrom (static_cast<const juce::uint8*> (other) + start, (int) start, (size_t) kRecordSize);
    }
    return blob;
}
