#pragma once
#include "core/BuildConfig.h"
#include "core/JuceIncludes.h"
#include "model/ValueTexts.h"
#include <array>
#include <atomic>

// What a change of a parameter sends to the instrument.
enum TransmitKind : int
{
    tkNone = 0, tkRemote = 1, tkChannelProgram = 2, tkMulti = 3, tkPlayingMode = 5,
    tkAux1Override = 6, tkAux2Override = 7, tkAux1OnOff = 8, tkAux2OnOff = 9,
    tkAux1Mod = 10, tkAux2Mod = 11, tkInsertChain = 12, tkAux1Chain = 13, tkAux2Chain = 14,
    tkController = 18, tkProgramHigh = 20, tkProgramLow = 21, tkMultiHigh = 22, tkMultiLow = 23,
    tkPitchBend = 24, tkChannelPressure = 25, tkPolyPressure = 26
};

// How an entry is named and which page shows it.
enum DisplayKind : int
{
    dkChannel = 15, dkController = 17, dkGlobal = 19,
    dkPitchBend = 24, dkChannelPressure = 25, dkPolyPressure = 26
};

// Index space of the host parameters.
namespace paramindex
{
constexpr int channelParam (int channel, int k)      { return 16 * channel + k; }
constexpr int controller (int channel, int cc)       { return 256 + 128 * channel + cc; }
constexpr int global (int n)                         { return 2304 + n; }
constexpr int pitchBend (int channel)                { return 2314 + channel; }
constexpr int channelPressure (int channel)          { return 2330 + channel; }
constexpr int polyPressure (int channel, int note)   { return 2346 + 128 * channel + note; }
constexpr int kProgram = 11, kProgramHigh = 14, kProgramLow = 15;
constexpr int kMulti = 2304, kPlayingMode = 2305, kMultiHigh = 2312, kMultiLow = 2313;
} // namespace paramindex

// The current values of the host parameters in fixed storage that never moves, so the host's
// threads, the audio thread and the pages can read while another thread writes. Reading
// beyond the values gives 0; setting beyond them appends at the end, up to the capacity.
class ParameterValues
{
public:
    int size() const noexcept { return count.load (std::memory_order_acquire); }
    int operator[] (int i) const noexcept
    {
        return juce::isPositiveAndBelow (i, size()) ? values[(size_t) i].load (std::memory_order_relaxed) : 0;
    }
    void set (int i, int v) noexcept;

private:
    std::array<std::atomic<int>, quenda::kParameterMapCapacity> values {};
    std::atomic<int> count { 0 };
    juce::SpinLock appendLock;
};

// The table of everything the host can automate, with the current value of each entry.
// Lookups are plain indexing so the host's per-index calls and the audio thread never search.
// What never changes (the entries, the name codes but the controllers') is one table for the
// whole process; an instance holds its values and its controllers' names.
class ParameterMap
{
public:
    ParameterMap();

    struct Entry
    {
        int number = 0;
        int transmitKind = 0;
        int instrumentParameter = 0;
        int displayKind = 0;
        juce::uint8 channel = 0;
        int minimum = 0;
        int maximum = 0;
        ValueTextCode valueTextCode = 0;
    };

    int size() const noexcept                     { return fixed.numEntries; }
    const Entry& entry (int index) const noexcept { return fixed.entries[(size_t) juce::jlimit (0, kMaxIndex, index)]; }

    int getNumber (int i) const noexcept              { return entry (i).number; }
    int getTransmitKind (int i) const noexcept        { return entry (i).transmitKind; }
    int getInstrumentParameter (int i) const noexcept { return entry (i).instrumentParameter; }
    int getDisplayKind (int i) const noexcept         { return entry (i).displayKind; }
    int getChannel (int i) const noexcept             { return entry (i).channel; }
    int getMinimum (int i) const noexcept             { return entry (i).minimum; }
    int getMaximum (int i) const noexcept             { return entry (i).maximum; }
    ValueTextCode getValueTextCode (int i) const noexcept { return entry (i).valueTextCode; }

    // Name codes are texts: the per-channel and global entries carry the number of their
    // name; controllers get the name their part's program gives them.
    const juce::String& getNameCode (int i) const noexcept;
    void setNameCode (int i, const juce::String& code);
    // Moves on whenever a controller's name changes, so that whoever renamed can tell whether
    // the names differ from before.
    juce::uint32 getControllerNamesVersion() const noexcept { return controllerNamesVersion.load (std::memory_order_acquire); }

    // The host's name of an entry whose name never changes (every entry but the controllers):
    // made once for the process, at the first request. nullptr for the controllers and beyond
    // the entries.
    const juce::String* getFixedHostName (int i) const;
    // The host's name of a controller entry, "<name code> Ch.<n>" or, without a name code,
    // "MIDI <number> Ch.<n>"; made when the name code is set. Read it as the name code, under
    // the part's guard. Empty for any other entry.
    juce::String getControllerHostName (int i) const;

    // The current values: reading beyond them gives 0; setting beyond them appends.
    int getValue (int i) const noexcept { return values[i]; }
    void setValue (int i, int v) noexcept { values.set (i, v); }
    ParameterValues& getValues() noexcept { return values; }
    int getNumValues() const noexcept { return values.size(); }

private:
    static constexpr int kMaxIndex = quenda::kParameterMapCapacity - 1;
    static constexpr int kFirstController = 256, kNumControllers = 16 * 128;

    struct FixedTable
    {
        FixedTable();
        void add (const Entry& e, int initialValue, const juce::String& nameCode);

        int numEntries = 0;
        std::array<Entry, quenda::kParameterMapCapacity> entries {};
        std::array<juce::String, quenda::kParameterMapCapacity> nameCodes;
        std::array<int, quenda::kParameterMapCapacity> initialValues {};
    };
    static const FixedTable& fixedTable();

    const FixedTable& fixed;
    std::array<juce::String, kNumControllers> controllerNameCodes;
    std::array<juce::String, kNumControllers> controllerHostNames;   // empty: the unnamed one
    std::atomic<juce::uint32> controllerNamesVersion { 0 };
    ParameterValues values;
};
