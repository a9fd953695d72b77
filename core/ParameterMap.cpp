#include "core/ParameterMap.h"
#include "model/ParameterNames.h"
#include <vector>

namespace
{
struct ChannelRow { int transmitKind, minimum, maximum, valueTextCode, nameCode; };

// k = 0..15 of every channel.
constexpr ChannelRow channelRows[16] = {
    { 12, 0, 8192, 2200, 216 }, // RFU: insert FX chain
    { 1, 0, 1, 778, 201 },      // Insert Out
    { 1, 0, 1, 778, 202 },      // FX Alloc
    { 13, 0, 8192, 2200, 216 }, // RFU: first aux FX chain
    { 1, 0, 100, 782, 204 },    // Aux 1 Level
    { 1, 0, 1, 778, 205 },      // AUX 1 Out
    { 14, 0, 8192, 2200, 216 }, // RFU: second aux FX chain
    { 1, 0, 120, 118, 207 },    // Aux 2 Level
    { 1, 0, 1, 778, 208 },      // AUX 2 Out
    { 1, -64, 64, 107, 209 },   // Pan
    { 1, -96, 24, 108, 210 },   // Level
    { 2, 1, 8191, 2100, 211 },  // Program
    { 0, 0, 1, 778, 212 },      // Solo
    { 0, 0, 1, 778, 213 },      // Mute
    { 20, 0, 31, 744, 215 },    // Program Bank
    { 21, 0, 127, 2102, 217 },  // Program No.
};

struct GlobalRow { int transmitKind, minimum, maximum, initial, valueTextCode, nameCode; };

constexpr GlobalRow globalRows[10] = {
    { 3, 1, 127, 1, 2800, 410 },   // RFU Multi
    { 5, 1, 2, 1, 400, 400 },      // Playing Mode
    { 6, 1, 2048, 1, 2200, 402 },  // AUX 1 Override
    { 8, 0, 1, 0, 778, 403 },      // AUX 1 Ovr On/Off
    { 10, 0, 255, 0, 0, 404 },     // AUX 1 Ovr Mod
    { 7, 1, 2048, 1, 2200, 405 },  // AUX 2 Override
    { 9, 0, 1, 0, 778, 406 },      // AUX 2 Ovr On/Off
    { 11, 0, 255, 0, 0, 407 },     // AUX 2 Ovr Mod
    { 22, 0, 31, 1, 744, 409 },    // Multi Bank No
    { 23, 0, 127, 1, 2800, 408 },  // Multi Prog No
};
} // namespace

ParameterMap::FixedTable::FixedTable()
{
    for (int ch = 0; ch < 16; ++ch)
        for (int k = 0; k < 16; ++k)
        {
            const auto& r = channelRows[k];
            add ({ k, r.transmitKind, 0, dkChannel, (juce::uint8) ch, r.minimum, r.maximum, r.valueTextCode }, 0, juce::String (r.nameCode));
        }

    for (int ch = 0; ch < 16; ++ch)
        for (int cc = 0; cc < 128; ++cc)
            add ({ cc, tkController, cc, dkController, (juce::uint8) ch, 0, 127, 0 }, 0, {});

    for (int n = 0; n < 10; ++n)
    {
        const auto& r = globalRows[n];
        add ({ n, r.transmitKind, 0, dkGlobal, 0, r.minimum, r.maximum, r.valueTextCode }, r.initial, juce::String (r.nameCode));
    }

    if (! quenda::kIsVst2Build)
    {
        for (int ch = 0; ch < 16; ++ch)
            add ({ 110, tkPitchBend, 0, dkPitchBend, (juce::uint8) ch, 0, 16383, 0 }, 8192, {});
        for (int ch = 0; ch < 16; ++ch)
            add ({ 111, tkChannelPressure, 0, dkChannelPressure, (juce::uint8) ch, 0, 127, 0 }, 0, {});
        for (int ch = 0; ch < 16; ++ch)
            for (int note = 0; note < 128; ++note)
                add ({ note, tkPolyPressure, 0, dkPolyPressure, (juce::uint8) ch, 0, 127, 0 }, 0, {});
    }

    jassert (numEntries == quenda::kNumHostParameters);
}

void ParameterMap::FixedTable::add (const Entry& e, int initialValue, const juce::String& nameCode)
{
    entries[(size_t) numEntries] = e;
    nameCodes[(size_t) numEntries] = nameCode;
    initialValues[(size_t) numEntries] = initialValue;
    ++numEntries;
}

const ParameterMap::FixedTable& ParameterMap::fixedTable()
{
    static const FixedTable table;
    return table;
}

ParameterMap::ParameterMap() : fixed (fixedTable())
{
    for (int i = 0; i < fixed.numEntries; ++i)
        values.set (i, fixed.initialValues[(size_t) i]);
}

const juce::String& ParameterMap::getNameCode (int i) const noexcept
{
    const auto c = (juce::int64) i - kFirstController;
    if (c >= 0 && c < kNumControllers)
        return controllerNameCodes[(size_t) c];
    return fixed.nameCodes[(size_t) juce::jlimit (0, kMaxIndex, i)];
}

void ParameterMap::setNameCode (int i, const juce::String& code)
{
    // Only the controllers are renamed (by their part's program); every other name is fixed.
    const auto c = (juce::int64) i - kFirstController;
    jassert (c >= 0 && c < kNumControllers);
    if (c >= 0 && c < kNumControllers)
    {
        if (controllerNameCodes[(size_t) c] == code)
            return;
        controllerNamesVersion.fetch_add (1, std::memory_order_acq_rel);
        controllerNameCodes[(size_t) c] = code;
        controllerHostNames[(size_t) c] = code.isEmpty() ? juce::String() : code + " Ch." + juce::String (getChannel (i) + 1);
    }
}

juce::String ParameterMap::getControllerHostName (int i) const
{
    const auto c = (juce::int64) i - kFirstController;
    if (c < 0 || c >= kNumControllers)
        return {};
    // Hosts ask for every name several times while they create an instance: the names of
    // unnamed controllers are made once.
    static const auto unnamed = []
    {
        std::vector<juce::String> made ((size_t) kNumControllers);
        for (int k = 0; k < kNumControllers; ++k)
            made[(size_t) k] = "MIDI " + juce::String (k % 128) + " Ch." + juce::String (k / 128 + 1);
        return made;
    }();
    const auto& named = controllerHostNames[(size_t) c];
    return named.isNotEmpty() ? named : unnamed[(size_t) c];
}

const juce::String* ParameterMap::getFixedHostName (int i) const
{
    // Hosts ask for every name several times while they create an instance: those that never
    // change are made once.
    static const auto names = []
    {
        const auto& table = fixedTable();
        std::vector<juce::String> made ((size_t) table.numEntries);
        for (int k = 0; k < table.numEntries; ++k)
        {
            const auto& e = table.entries[(size_t) k];
            const auto channel = juce::String (e.channel + 1);
            switch (e.displayKind)
            {
                case dkChannel:         made[(size_t) k] = zoneMixerParameterName (table.nameCodes[(size_t) k].getIntValue()) + " Ch." + channel; break;
                case dkGlobal:          made[(size_t) k] = multiParameterName (table.nameCodes[(size_t) k].getIntValue()); break;
                case dkPitchBend:       made[(size_t) k] = "Pitch Wheel Ch." + channel; break;
                case dkChannelPressure: made[(size_t) k] = "Channel " + channel + " Pressure"; break;
                case dkPolyPressure:    made[(size_t) k] = "AfterTch." + channel + " Nt " + juce::String (e.number + 1); break;
                default:                made[(size_t) k] = "N " + juce::String (k); break;
            }
        }
        return made;
    }();
    if (! juce::isPositiveAndBelow (i, fixed.numEntries) || fixed.entries[(size_t) i].displayKind == dkController)
        return nullptr;
    return &names[(size_t) i];
}

void ParameterValues::set (int i, int v) noexcept
{
    if (i < 0)
        return;
    if (i < size())
    {
        values[(size_t) i].store (v, std::memory_order_relaxed);
        return;
    }
    // Appending is rare (no index of the map lies beyond it): one appender at a time, and
    // the count moves on only once the value is in place.
    const juce::SpinLock::ScopedLockType sl (appendLock);
    const int n = count.load (std::memory_order_relaxed);
    if (n >= (int) values.size())
        return;
    values[(size_t) n].store (v, std::memory_order_relaxed);
    count.store (n + 1, std::memory_order_release);
}
