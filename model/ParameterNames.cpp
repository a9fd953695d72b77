/*
 * Maps parameter name codes to short names through three tables, each indexed from a fixed first
 * code (200, 400, 500). A shared range check turns any code outside a table into a null pointer,
 * and each public function maps that to its own fallback.
 */
#include "model/ParameterNames.h"

namespace
{
// Code 214 holds nullptr, so it falls back to "Index 214" just like codes outside the table.
const char* const kZoneMixerNames[] = {
    /* 200 */ "Insert", "Insert Out", "FX Alloc", "AUX 1 FXC", "Aux 1 Level", "AUX 1 Out", "AUX 2 FXC", "Aux 2 Level",
    /* 208 */ "AUX 2 Out", "Pan", "Level", "Program", "Solo", "Mute", nullptr, "Program Bank",
    /* 216 */ "RFU", "Program No."
};

const char* const kMultiNames[] = {
    /* 400 */ "Playing Mode", "Multi", "AUX 1 Override", "AUX 1 Ovr On/Off", "AUX 1 Ovr Mod", "AUX 2 Override",
    /* 406 */ "AUX 2 Ovr On/Off", "AUX 2 Ovr Mod", "Multi Prog No", "Multi Bank No", "RFU Multi"
};

const char* const kMasterNames[] = {
    /* 500 */ "EQ In/Out", "EQ Out Gain", "EQ Bass Freq", "EQ Bass Gain", "EQ Treb Gain", "EQ Treb Freq",
    /* 506 */ "EQ Mid1 Gain", "EQ Mid1 Freq", "EQ Mid1 Width", "EQ Mid2 Gain", "EQ Mid2 Freq", "EQ Mid2 Width",
    /* 512 */ "EQ Mid3 Gain", "EQ Mid3 Freq", "EQ Mid3 Width", "Cmp In/Out", "Cmp SC Input", "Cmp Fdbk Com Prs",
    /* 518 */ "Cmp Out Gain", "Cmp ComPrsChar", "Cmp Crossover 1", "Cmp Crossover 2", "Cmp LB Attack", "Cmp LB Release",
    /* 524 */ "Cmp LB Smth", "Cmp LB Ratio", "Cmp LB Threshold", "Cmp LB MakeUp", "Cmp MB Attack", "Cmp MB Release",
    /* 530 */ "Cmp MB Smth", "Cmp MB Ratio", "Cmp MB Threshold", "Cmp MB MakeUp", "Cmp HB Attack", "Cmp HB Release",
    /* 536 */ "Cmp HB Smth", "Cmp HB Ratio", "Cmp HB Threshold", "Cmp HB MakeUp", "EQ-Cmp Order", "EQ-Cmp Bypass",
    /* 542 */ "EQ-Cmp Mode"
};

// N comes from the array type, so the bound always matches the table's length. For example, code
// 217 with first 200 gives i = 17, which is below 18 and names "Program No.".
template <size_t N>
const char* lookUp (const char* const (&names)[N], int first, int code) noexcept
{
    // Subtracting in 64 bits keeps codes near the ends of int from overflowing.
    const auto i = (juce::int64) code - first;
    return i >= 0 && i < (juce::int64) N ? names[i] : nullptr;
}
} // namespace

juce::String zoneMixerParameterName (int code)
{
    // A nullptr entry inside the range also reaches this fallback.
    if (auto* name = lookUp (kZoneMixerNames, 200, code))
        return name;
    return "Index " + juce::String (code);
}

juce::String multiParameterName (int code)
{
    // The multi table spans codes 400..410; any other code gives an empty string.
    auto* name = lookUp (kMultiNames, 400, code);
    return name != nullptr ? juce::String (name) : juce::String();
}

juce::String masterParameterName (int code)
{
    // The master table spans codes 500..542; any other code gives an empty string.
    auto* name = lookUp (kMasterNames, 500, code);
    return name != nullptr ? juce::String (name) : juce::String();
}
