/*
 * Reads and formats the fields of a program record through SafeBytes, so a short or damaged record
 * reads as zeros instead of failing. Its helpers give the name, the type, the layer count, the
 * virtual parameter table's position and copies of fixed byte ranges. The two name lookups turn
 * effect routing values and controller codes into display text.
 */
#include "model/ProgramLayout.h"
#include "model/TextBytes.h"

juce::String readProgramName (SafeBytes program)
{
    // Bytes past the end of the record read as 0 and are skipped like padding, so a short record
    // gives a shorter name.
    juce::String name;
    for (int i = 0; i < ProgramLayout::nameLength; ++i)
        if (const int b = program.u8 (ProgramLayout::nameStart + i); isTextByte (b))
            name += juce::String::charToString ((juce::juce_wchar) b);
    return name;
}

bool isOrganProgram (SafeBytes program)
{
    return program.u8 (ProgramLayout::programType) == ProgramLayout::organTypeMark;
}

juce::String programTypeText (SafeBytes program)
{
    return isOrganProgram (program) ? "HX4" : "ZORV";
}

int programLayerCount (SafeBytes program)
{
    return program.s8 (ProgramLayout::layerCount);
}

int vptTablePosition (SafeBytes program, bool bankAccessorRule)
{
    // A signed byte above 127 reads as a negative count, which is rejected below.
    const int layers = programLayerCount (program);
    if (layers < 0)
        return -1;
    // Only the bank accessors ask for this rule: 32 layers give 250 - 1 + 318 * 32 = 10425 instead
    // of the 10426 of the general formula.
    if (bankAccessorRule && layers == ProgramLayout::bankQuirkLayers)
        return ProgramLayout::bankQuirkTablePosition;
    // For example, 2 layers place the table at 250 + 318 * 2 = 886.
    return ProgramLayout::firstLayer + ProgramLayout::layerSize * layers;
}

juce::MemoryBlock programCommonBlock (SafeBytes program)
{
    return program.copy (ProgramLayout::commonBlockStart, ProgramLayout::commonBlockSize);
}

juce::MemoryBlock programHead (SafeBytes program)
{
    return program.copy (ProgramLayout::nameStart, ProgramLayout::nameLength);
}

juce::String fxRoutingName (int value)
{
    switch (value)
    {
        case 0: return "Global";
        case 1: return "Synth";
        case 2: return "Aux 1";
        case 3: return "Aux 2";
        case 4: return "Prg Insert";
        default: break;
    }
    // Values 5..12 name the eight layer inserts, e.g. 5 is "Layer Insert 1"; any other value gives
    // an empty text.
    if (value >= 5 && value <= 12)
        return "Layer Insert " + juce::String (value - 4);
    return {};
}

juce::String controllerSourceName (int code)
{
    struct Source { int code; const char* text; };
    static constexpr Source sources[] = {
        { 1, "MOD WHEEL" },    { 2, "BREATH" },       { 3, "KNOB 8" },       { 4, "CC PEDAL 2" },
        { 9, "KNOB 9" },       { 11, "CC PEDAL 1" },  { 12, "SLIDER 1" },    { 13, "SLIDER 2" },
        { 14, "KNOB 5" },      { 17, "KNOB 6" },      { 18, "KNOB 7" },      { 22, "SLIDER 3" },
        { 23, "SLIDER 4" },    { 24, "SLIDER 5" },    { 25, "SLIDER 6" },    { 26, "SLIDER 7" },
        { 27, "SLIDER 8" },    { 28, "SLIDER 9" },    { 29, "VARIATION" },   { 64, "SW.PEDAL 1a" },
        { 66, "SW.PEDAL 2a" }, { 67, "SW.PEDAL 2b" }, { 69, "SWITCH 4" },    { 71, "KNOB 1" },
        { 72, "KNOB 3" },      { 73, "KNOB 2" },      { 79, "KNOB 4" },      { 80, "SWITCH 1" },
        { 81, "SWITCH 2" },    { 82, "SWITCH 3" },    { 83, "SWITCH 4" },    { 85, "SWITCH 5" },
        { 86, "SWITCH 6" },    { 87, "SWITCH 7" },    { 89, "SWITCH 8" },    { 90, "SWITCH 9" },
        { 128, "Description" },
    };
    // The table is searched first, so 128 is "Description" and not "CC# 128"; a code that appears
    // twice gives its first entry.
    for (const auto& s : sources)
        if (s.code == code)
            return s.text;
    if (code < 0)
        return "NONE";
    // Codes 0..127 without an entry are named by number, e.g. 7 gives "CONTROLLER #7".
    if (code <= 127)
        return "CONTROLLER #" + juce::String (code);
    return "CC# " + juce::String (code);
}
