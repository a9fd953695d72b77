/*
 * Turns a parameter value into its display text, chosen by the parameter's value text code.
 * writeValueText splits the code into ranges. It hands some ranges to the zone, zone mixer, master
 * and arpeggiator writers and formats the rest here. Codes above 2000 are treated as object
 * numbers, whose names come from an ObjectNameSource. The write functions append to a TextOut, and
 * the juce::String functions at the end run them through valuetext::textOf.
 */
#include "model/ValueTexts.h"
#include "model/TextBytes.h"
#include "model/GroupValueTexts.h"
#include "model/RecordLayout.h"

namespace valuetext
{
namespace
{
// How one object-number code is shown: which object store supplies the name, and whether the
// number comes before it.
struct ObjectCode
{
    int objectType = 0;         // 0: the code names no object kind
    bool withNumber = true;     // the number and a blank before the name
};

// Codes ending in 00, and 2102 to 2104, show "number name", while codes ending in 01 show the name
// alone. For example, 2300 with value 5 writes "5 " and then that song's name. Any other code gets
// the default: the number and a blank, with no name.
ObjectCode objectCodeOf (int code) noexcept
{
    switch (code)
    {
        case 2100: case 2102: case 2103: case 2104: return { otProgram, true };
        case 2101: return { otProgram, false };
        case 2200: return { otFxChain, true };
        case 2201: return { otFxChain, false };
        case 2300: return { otSong, true };
        case 2301: return { otSong, false };
        case 2400: return { otShiftPattern, true };
        case 2401: return { otShiftPattern, false };
        case 2500: return { otVelocityPattern, true };
        case 2501: return { otVelocityPattern, false };
        case 2600: return { otIntonationTable, true };
        case 2601: return { otIntonationTable, false };
        case 2700: return { otKeyMap, true };
        case 2701: return { otKeyMap, false };
        case 2800: return { otMulti, true };
        case 2801: return { otMulti, false };
        case 2900: return { otArpeggiator, true };
        case 2901: return { otArpeggiator, false };
        default:   return {};
    }
}

void writeObjectName (TextOut& out, int objectType, int number, const ObjectNameSource* names)
{
    // Without a source nothing follows the number, so a 2101 value writes nothing and a 2100 value
    // writes only "12 ".
    if (names == nullptr)
        return;

    // The name goes straight into the text; bytes that are no plain text are left out, as
    // the stores do.
    char* start = out.end();
    // The source writes straight into the free space after the text. Its returned count is clamped
    // to that space, so a negative or oversized answer neither shrinks nor overruns the text.
    const int written = juce::jlimit (0, out.spaceLeft(), names->copyObjectName (objectType, number, start, out.spaceLeft()));
    int kept = 0;
    // The filter works in place: kept never passes i, so each kept byte moves left onto a slot
    // already read. Only the kept bytes are committed by grow.
    for (int i = 0; i < written; ++i)
        if (const auto c = (unsigned char) start[i]; isTextByte (c))
            start[kept++] = (char) c;
    out.grow (kept);
}

} // namespace

void writeNoteName (TextOut& out, int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int r = note % 12;  // negative for negative notes that are not multiples of 12
    if (r >= 0)
        out.add (names[r]);
    // The octave is note / 12 - 1, so notes 0 to 11 fall in octave -1.
    out.addInt ((juce::int64) (note / 12) - 1);
}

void writeOnOff (TextOut& out, int flag)
{
    out.add (flag != 0 ? "ON" : "OFF");
}

void writeObjectNumber (TextOut& out, ValueTextCode code, int value, const ObjectNameSource* names)
{
    // Zero and negative values mean no object. Only the two current-program codes, 2103 and 2104,
    // say so with a different word.
    if (value <= 0)
    {
        out.add (code == 2103 || code == 2104 ? "Current Program" : "NONE");
        return;
    }

    const auto kind = objectCodeOf (code);
    // Value 1 under code 2900 gets a fixed text instead of a number and name. This check comes
    // before withNumber is looked at, so it overrides the usual layout.
    if (code == 2900 && value == 1)
    {
        out.add ("Edited Arp");
        return;
    }
    if (kind.withNumber)
        out.addIntThen (value, " ");
    if (kind.objectType != 0)
        writeObjectName (out, kind.objectType, value, names);
}

void writeValueText (TextOut& out, ValueTextCode code, int v, const ObjectNameSource* names)
{
    // Ranges are tested in rising order, so each test also implies that the earlier ones failed.
    // For example, 150 reaches the zone writer, 450 prints as a decimal, and 700 falls through to
    // the switch. Negative codes land here and print the plain number.
    if (code < 100)          { out.addInt (v); return; }
    if (code < 200)          { writeZoneValue (out, code, v); return; }
    if (code < 300)          { writeZoneMixerValue (out, code, v); return; }
    if (code < 400)          { writeMasterValue (out, code, v); return; }
    if (code == 400)
    {
        static const char* const modes[] = { "NONE", "PROGRAM", "MULTI" };
        // Only 0, 1 and 2 have names; any other value prints as a decimal.
        if (v >= 0 && v <= 2)
            out.add (modes[v]);
        else
            out.addInt (v);
        return;
    }
    if (code < 500)          { out.addInt (v); return; }
    if (code < 600)          { writeArpValue (out, code, v); return; }
    // Only codes 600 to 2000 get past this line to the switch below.
    if (code > 2000)         { writeObjectNumber (out, code, v, names); return; }

    switch (code)
    {
        // Banks count from 1 on screen, so a stored 0 reads "Bank 1". The 64-bit add keeps the
        // largest int from wrapping.
        case 744: out.add ("Bank "); out.addInt ((juce::int64) v + 1); return;
        case 777: writeNoteName (out, v); return;
        case 778: writeOnOff (out, v); return;
        // A negative value means off for 779; 783 below treats negatives the same way, with
        // "NONE".
        case 779: if (v < 0) out.add ("OFF"); else out.addInt (v); return;
        case 780: out.addIntThen (v, " ST"); return;
        case 781: out.addIntThen (v, " ct"); return;
        case 782: out.addIntThen (v, "%"); return;
        case 783: if (v < 0) out.add ("NONE"); else out.addInt (v); return;
        case 784: out.addIntThen (v, " dB"); return;
        default:  return;  // 600-743, 745-776 and 785-2000 have no text
    }
}
} // namespace valuetext

juce::String valueText (ValueTextCode code, int value, const ObjectNameSource* names)
{
    return valuetext::textOf (valuetext::writeValueText, code, value, names);
}

juce::String objectNumberText (ValueTextCode code, int value, const ObjectNameSource* names)
{
    return valuetext::textOf (valuetext::writeObjectNumber, code, value, names);
}

juce::String noteName (int note)
{
    return valuetext::textOf (valuetext::writeNoteName, note);
}

juce::String onOffText (int flag)
{
    // Gives the same texts as writeOnOff without going through a TextOut.
    return flag != 0 ? "ON" : "OFF";
}

juce::String playingModeText (ValueTextCode code, int value)
{
    // Only code 400 with a value of 0 to 2 goes through valueText. Every other code, even code 400
    // with another value, prints the decimal number.
    if (code == 400 && value >= 0 && value <= 2)
        return valueText (400, value, nullptr);
    return juce::String (value);
}
