#pragma once
#include "core/JuceIncludes.h"
#include "core/ParameterMap.h"

// The 64 arrangement records behind the host's programs, and their conversion to and
// from the host parameter values.
class PlugBank : public juce::Component
{
public:
    static constexpr int kRecordSize = 300;
    static constexpr int kNumRecords = 64;
    static constexpr int kNameLength = 24;

    PlugBank() = default;

    void getProgramData (int index, juce::MemoryBlock& block) const;
    void setProgramData (int index, const juce::MemoryBlock& block);
    juce::String getProgramName (int index) const;
    void setProgramName (int index, const juce::String& name);

    void applyProgramRecord (const juce::MemoryBlock& record, ParameterValues& values);
    void makeProgramRecord (juce::MemoryBlock& out, const ParameterValues& values, const juce::String& name, int index);
    void resetToDefaults();
    // Gives a bank shorter than 64 records the default records (or their tails) it lacks.
    void completeWithDefaults();

    juce::MemoryBlock& getBankData() noexcept { return bankData; }
    const juce::MemoryBlock& getBankData() const noexcept { return bankData; }
    const juce::MemoryBlock& getCurrentRecord() const noexcept { return currentRecord; }

    static juce::MemoryBlock makeDefaultProgramRecord (int slot);
    static void encodeName (const juce::String& name, juce::uint8* dest24);

private:
    bool hasWholeRecord (int index) const noexcept;

    juce::MemoryBlock bankData;
    juce::MemoryBlock currentRecord;
};
