#pragma once
#include "core/JuceIncludes.h"
#include "core/ParameterMap.h"
#include <array>

// The 64 arrangement records behind the host's programs, and their conversion to and
// from the host parameter values.
//
// The host's state and program calls, the library window and start-up and shut-down reach
// the bank from different threads. Every operation copies in or out under the bank's own
// guard, so a reader always sees whole writes, and no caller ever holds the bank's memory.
// The guard is held only for copies of at most one bank, never while allocating.
class PlugBank : public juce::Component
{
public:
    static constexpr int kRecordSize = 300;
    static constexpr int kNumRecords = 64;
    static constexpr int kNameLength = 24;
    static constexpr size_t kBankSize = (size_t) kRecordSize * kNumRecords;

    // One arrangement: its name (24 characters, blank padded), the 16 channel programs as
    // big-endian words from byte 24, the global values from byte 56; the bytes after 66 are
    // carried along unread.
    using ProgramRecord = std::array<juce::uint8, (size_t) kRecordSize>;

    PlugBank() = default;

    // Record i as 300 bytes (zeros where the bank holds none of it).
    void getProgramData (int index, juce::MemoryBlock& block) const;
    // Replaces record i with the block's 300 bytes; a shorter block changes nothing.
    void setProgramData (int index, const juce::MemoryBlock& block);
    juce::String getProgramName (int index) const;
    void setProgramName (int index, const juce::String& name);

    // Keeps a copy of the record and writes its 24 values into values.
    void applyProgramRecord (const juce::MemoryBlock& record, ParameterValues& values);
    // Builds a record on the kept copy (first taken from record index when there is none)
    // from the values and the name, keeps it and copies it out.
    void makeProgramRecord (juce::MemoryBlock& out, const ParameterValues& values, const juce::String& name, int index);
    juce::MemoryBlock getCurrentRecord() const;
    // The record makeProgramRecord would build now, keeping nothing.
    juce::MemoryBlock previewProgramRecord (const ParameterValues& values, const juce::String& name, int index) const;

    // The whole bank: what it holds, at most 64 records.
    juce::MemoryBlock getBankBlob() const;
    size_t getBankSize() const;
    // Copies the bytes over the start of the bank, growing it when they reach further; the
    // bank never shrinks and never grows beyond 64 records.
    void setBankBlob (const void* data, size_t size);

    // The two fills of start-up; neither counts as a change.
    void resetToDefaults();
    // Gives a bank shorter than 64 records the default records (or their tails) it lacks.
    void completeWithDefaults();

    // The records that a store, a rename or a new bank left different from what they were at
    // forgetChanges (bit i for record i): a record put back as it was is no change.
    std::uint64_t getChangedRecords() const;
    // Takes the bank as it is now as the one changes are measured from.
    void forgetChanges();
    // The whole bank as getBankBlob gives it, but for the records not changed here: those are
    // taken from other (the records of a bank state as another instance may have saved them
    // since), where it holds them whole.
    juce::MemoryBlock getBankBlobOver (const void* other, size_t size) const;

    static juce::MemoryBlock makeDefaultProgramRecord (int slot);
    static void encodeName (const juce::String& name, juce::uint8* dest24);

private:
    bool hasWholeRecord (int index) const noexcept;
    ProgramRecord recordOrZeros (int index) const noexcept;
    static const std::array<juce::uint8, kBankSize>& defaultBank();
    // Copies count bytes to the bank at start, growing it to their end, and marks whether each
    // record they reach differs from the bank at forgetChanges.
    void copyIntoBank (size_t start, const void* data, size_t count) noexcept;
    bool differsFromStart (size_t record) const noexcept;
    // The name, programs and global values of a record written into it.
    struct RecordValues;
    static void writeRecordValues (ProgramRecord& record, const RecordValues& from) noexcept;

    // Fixed storage: the bank's length is bankSize, the rest is unused.
    std::array<juce::uint8, kBankSize> bank {};
    size_t bankSize = 0;
    ProgramRecord currentRecord {};
    bool hasCurrentRecord = false;
    std::uint64_t changedRecords = 0;
    // The bank at forgetChanges: 64 records are small enough to keep a copy of.
    std::array<juce::uint8, kBankSize> atStart {};
    size_t atStartSize = 0;
    mutable juce::SpinLock guard;
};
