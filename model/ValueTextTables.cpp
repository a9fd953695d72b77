/*
 * Maps the instrument's parameter values to display texts. Each writer appends to a TextOut:
 * list-backed ones look the value up with entryOrNull, which yields nullptr both outside an array
 * and at its holes, and scale-backed ones compute a number piecewise from the value and format it.
 * writeClockSource, writeAllOrCount, writeArpRhythm and writeFrequencyValue write something for
 * any value; the others write nothing, or pass nullptr to add, outside their ranges. The free
 * functions at the end pass each writer and value to textOf for a juce::String.
 */
#include "model/ValueTextTables.h"
#include <array>

namespace valuetext
{
namespace
{
// N is deduced from the array, so the bound always matches its length; a negative index or one at
// or past N gives nullptr, the same as a hole in the list. E.g. kArpResetNames has 7 entries, so v
// = 7 gives nullptr.
template <size_t N>
const char* entryOrNull (const char* const (&names)[N], int v) noexcept
{
    return v >= 0 && v < (int) N ? names[v] : nullptr;
}

// Both ends are included: inRange (16, 1, 16) is true.
bool inRange (int v, int low, int high) noexcept { return v >= low && v <= high; }

// Control sources: index = value, nullptr where the list names nothing.
const char* const kControlSourceNames[256] = {
    /*   0 */ "OFF", "Mod Wheel", "Breath", nullptr,
    /*   4 */ "Foot", "Port Time", "Data", "Volume",
    /*   8 */ "Balance", nullptr, "Pan", "Expression",
    /*  12 */ nullptr, nullptr, nullptr, nullptr,
    /*  16 */ "Control A", "Control B", "Control C", "Control D",
    /*  20 */ nullptr, nullptr, nullptr, nullptr,
    /*  24 */ nullptr, nullptr, nullptr, nullptr,
    /*  28 */ nullptr, nullptr, nullptr, nullptr,
    /*  32 */ "Chan St", "MPress", "BMPRESS", "PWheel",
    /*  36 */ "Bi-Mw1", "AbsPw1", nullptr, nullptr,
    /*  40 */ nullptr, nullptr, nullptr, "Vol Ctl",
    /*  44 */ "Bal Ctl", "Pan Ctl", "Chan Cnt", "A Clk4",
    /*  48 */ "~AClk4", "BClk4", "~BCkl4", "A CLk2",
    /*  52 */ "~A Ckl2", "BCkl2", "~BCkl2", "Tempo",
    /*  56 */ "AClock", "~A Clk", "BClock", "~ Bckl",
    /*  60 */ "GPhase1", "GPhase2", "GRand1", "GRand2",
    /*  64 */ "Sustain", "Port Sw", "Sos Ped", "Soft Ped",
    /*  68 */ "Legato Sw", "Frez Pd", nullptr, nullptr,
    /*  72 */ nullptr, nullptr, nullptr, nullptr,
    /*  76 */ nullptr, nullptr, nullptr, nullptr,
    /*  80 */ "Control E", "Control F", "Control G", "Control H",
    /*  84 */ nullptr, nullptr, nullptr, nullptr,
    /*  88 */ nullptr, nullptr, nullptr, "FX Depth",
    /*  92 */ nullptr, nullptr, nullptr, nullptr,
    /*  96 */ "Note St", "Key St", "Key Num", "BKeyNum",
    /* 100 */ "Attvel", "InvAVel", "PPress", "BPPress",
    /* 104 */ "RelVel", "B-AVel", "VTrig1", "VTrig2",
    /* 108 */ "RandV1", "RandV2", "ASR1", "ASR2",
    /* 112 */ "FUN1", "FUN2", "LFO1", "LFO1PH",
    /* 116 */ "LFO2", "Data+MP", "FUN 3", "FUN 4",
    /* 120 */ "AMPENV", "ENV2", "ENV3", "Loop St",
    /* 124 */ "PB Rate", "Atk State", "Rel Stat", "ON",
    /* 128 */ "-ON", "GKeyNum", "GAttVel", "GLowKey",
    /* 132 */ "GHiKey", nullptr, nullptr, nullptr,
    /* 136 */ nullptr, nullptr, nullptr, nullptr,
    /* 140 */ nullptr, nullptr, nullptr, nullptr,
    /* 144 */ nullptr, nullptr, nullptr, nullptr,
    /* 148 */ nullptr, nullptr, nullptr, nullptr,
    /* 152 */ nullptr, nullptr, nullptr, nullptr,
    /* 156 */ nullptr, nullptr, nullptr, nullptr,
    /* 160 */ nullptr, nullptr, nullptr, nullptr,
    /* 164 */ nullptr, nullptr, nullptr, nullptr,
    /* 168 */ nullptr, nullptr, nullptr, nullptr,
    /* 172 */ nullptr, nullptr, nullptr, nullptr,
    /* 176 */ nullptr, nullptr, nullptr, nullptr,
    /* 180 */ nullptr, nullptr, nullptr, nullptr,
    /* 184 */ nullptr, nullptr, nullptr, nullptr,
    /* 188 */ nullptr, nullptr, nullptr, nullptr,
    /* 192 */ nullptr, nullptr, nullptr, nullptr,
    /* 196 */ nullptr, nullptr, nullptr, nullptr,
    /* 200 */ nullptr, nullptr, nullptr, nullptr,
    /* 204 */ nullptr, nullptr, nullptr, nullptr,
    /* 208 */ nullptr, nullptr, nullptr, nullptr,
    /* 212 */ nullptr, nullptr, nullptr, nullptr,
    /* 216 */ nullptr, nullptr, nullptr, nullptr,
    /* 220 */ nullptr, nullptr, nullptr, nullptr,
    /* 224 */ nullptr, nullptr, nullptr, nullptr,
    /* 228 */ nullptr, nullptr, nullptr, nullptr,
    /* 232 */ nullptr, nullptr, nullptr, nullptr,
    /* 236 */ nullptr, nullptr, nullptr, nullptr,
    /* 240 */ nullptr, nullptr, nullptr, nullptr,
    /* 244 */ nullptr, nullptr, nullptr, nullptr,
    /* 248 */ nullptr, nullptr, nullptr, nullptr,
    /* 252 */ "Roll Off", "MPrs+MW", "Slider 9 + Sw 9", "Soft Pd+ MW",
};

// MIDI controllers, then the instrument's own controller functions from 128: index = value, nullptr where the list names nothing.
const char* const kMidiControllerNames[182] = {
    /*   0 */ "Bank", "Mod Wheel", "Breath", nullptr,
    /*   4 */ "Foot", "Port Time", "Data", "Volume",
    /*   8 */ "Balance", nullptr, "Pan", "Expression",
    /*  12 */ nullptr, nullptr, nullptr, nullptr,
    /*  16 */ "Control A", "Control B", "Control C", "Control D",
    /*  20 */ nullptr, nullptr, nullptr, nullptr,
    /*  24 */ nullptr, nullptr, nullptr, nullptr,
    /*  28 */ nullptr, nullptr, nullptr, nullptr,
    /*  32 */ "Bank MSB", nullptr, nullptr, nullptr,
    /*  36 */ nullptr, nullptr, nullptr, nullptr,
    /*  40 */ nullptr, nullptr, nullptr, nullptr,
    /*  44 */ nullptr, nullptr, nullptr, nullptr,
    /*  48 */ nullptr, nullptr, nullptr, nullptr,
    /*  52 */ nullptr, nullptr, nullptr, nullptr,
    /*  56 */ nullptr, nullptr, nullptr, nullptr,
    /*  60 */ nullptr, nullptr, nullptr, nullptr,
    /*  64 */ "Sustain", nullptr, "Sostenut", "Soft Ped",
    /*  68 */ "Legato Sw", "Freeze", nullptr, nullptr,
    /*  72 */ nullptr, nullptr, nullptr, nullptr,
    /*  76 */ nullptr, nullptr, nullptr, nullptr,
    /*  80 */ nullptr, nullptr, nullptr, nullptr,
    /*  84 */ "Portamento", nullptr, nullptr, nullptr,
    /*  88 */ nullptr, nullptr, nullptr, "GM Reverb",
    /*  92 */ nullptr, "GM Chorus", nullptr, nullptr,
    /*  96 */ "Data Incr", "Data Decr", "NRegParL", "NRegParM",
    /* 100 */ "RegParL", "RegParM", nullptr, nullptr,
    /* 104 */ nullptr, nullptr, nullptr, nullptr,
    /* 108 */ nullptr, nullptr, nullptr, nullptr,
    /* 112 */ nullptr, nullptr, nullptr, nullptr,
    /* 116 */ nullptr, nullptr, nullptr, nullptr,
    /* 120 */ "Sound OFF", "Rst Cntrs", "Local", "Notes OFF",
    /* 124 */ "Poly", "Omni", "Mono ON", "Mono OFF",
    /* 128 */ "Pitch", "Pitch Rev", "Pitch Up", "Pitch Down",
    /* 132 */ "Pressure", "Tempo", "Key Num", "Key Vel",
    /* 136 */ "Prog Incr", "Prog Decr", "Prog Goto", "Multi Incr",
    /* 140 */ "Multi Decr", "Multi GoTo", "Start", "Stop",
    /* 144 */ "Continue", "Transp Up", "Transp Down", "Arp ON",
    /* 148 */ "Unused", "Mute Zn", "Arp Order", "Arp Beats",
    /* 152 */ "Arp Shift", "Arp Limit", "Arp Lmt Op", "Arp Vel",
    /* 156 */ "Arp Dur", "Latch", "Latch 2", "Arp Gliss",
    /* 160 */ "Sus Latch", "Panic", "Solo Zone", "Unused",
    /* 164 */ "Unused", "Unused", "Unused", "Unused",
    /* 168 */ "Tap Tempo", "HX4 Mutes", "-Arp Shift", "Shift Patt",
    /* 172 */ "Shift Bank", "Vel Patt", "Vel Bank", "Vel Fixed",
    /* 176 */ "Shift Key Num", "Shift Key", "Shift Key Num+Vel", "Favorites",
    /* 180 */ "ChInt", "ChIntKey",
};


// Index = value. Only 0 to 6 come from here; writeArpVelocity handles 7 to 23 by formula before it
// consults this list.
const char* const kArpVelocityNames[] = { "First", "Played", "Last", "Aftertouch", "MIDI 109", "Fixed", "Pattern" };
const char* const kArpResetNames[] = { "Stop", "Reset", "Unipolar", "Bipolar", "Float Reset", "Float Unipolar", "Float Bipolar" };
// Index = value, 0 to 8; writeArpOrder gives nullptr from 9 on.
const char* const kArpOrderNames[] = { "Played", "Upwards", "Downwards", "UpDown", "UpDown Repeat", "Random", "Shuffle",
                                       "Walking", "Simultaneous" };
const char* const kArpLatchNames[] = { "Keys", "Overplay", "Arpeg", "Add", "Auto", "Pedals", "AutoHold", "1NoteAuto",
                                       "1NoteAutoLow", "1NoteAutoHi" };
const char* const kArpRhythmNames[] = { "NONE", "Long-Short", "Long-2Short", "Long-3Short", "6 Short", "8 Short",
                                        "12 Short", "16 Short" };
const char* const kTriggerModeNames[] = { "-----", "Down Beat", "Any Beat", "DownBeat Wait", "Any Beat Wait", "Start",
                                          "Loop", "Stop", "Start Wait", "Loop Wait", "Stop Wait" };
const char* const kVelocitySplitNames[] = { "OFF", "Linear", "1 of 2", "2 of 2", "1 of 3", "2 of 3", "3 of 3", "1 of 4",
                                            "2 of 4", "3 of 4", "4 of 4", "Inverse", "Constant" };
// Value 0 is a hole, so writeVelocityCurve gives nullptr for it as for values past 9.
const char* const kVelocityCurveNames[] = { nullptr, "Linear", "Compress", "Expand", "Crossfade", "Bump", "Rvrs Linear",
                                            "Rvrs Expand", "Rvrs Compress", "Rvrs Crossfade" };
const char* const kBankSelectModeNames[] = { "---", "Ctl 0", "Ctl 32", "Ctl 0/32", "T7460" };
// Values 0, 3 and 4 are holes; only 1, 2, 5 and 6 have texts.
const char* const kZoneStatusNames[] = { nullptr, "Muted", "Active", nullptr, nullptr, "Solo + Muted", "Solo" };
// Value 0 is a hole; 1 to 7 have texts.
const char* const kMidiRoutingNames[] = { nullptr, "LOCAL", "MIDI", "MIDI+LOCAL", "USB_MIDI", "USB_MIDI+LOCAL",
                                          "USB_MIDI MIDI", "USB_MIDI+MIDI+LOCAL" };
// Twelve pitch classes from C at 0; each text ends in a blank, and no octave number is added here.
const char* const kNoteLetters[] = { "C ", "C# ", "D ", "D# ", "E ", "F ", "F# ", "G ", "G# ", "A ", "A# ", "B " };

// The seconds of the shortest times are not on a formula.
const char* const kShortTimes[] = { "0.010", "0.010", "0.011", "0.013", "0.014", "0.015", "0.015", "0.016", "0.018",
                                    "0.019", "0.020", "0.021", "0.024", "0.025", "0.028", "0.030", "0.031", "0.034",
                                    "0.035", "0.038", "0.040", "0.041", "0.044", "0.045", "0.048" };

// Controllers the list does not name are shown by number, up to the last MIDI controller.
void writeNamedOrMidi (TextOut& out, const char* name, int v)
{
    // A listed name always wins. Unnamed values up to 127 become "MIDI n", e.g. control source 3
    // gives "MIDI 3"; unnamed values above 127 write nothing.
    if (name != nullptr)
        out.add (name);
    else if (v <= 127)
    {
        out.add ("MIDI ");
        out.addInt (v);
    }
}

} // namespace

// 1 to 16 give "n L+M"; 17 to 32 count again from 1, e.g. 20 gives "4 M". Values past 34 or below
// 0 write nothing.
void writeZoneMidiDestination (TextOut& out, int v)
{
    if (v == 0)                    out.add ("None");
    else if (inRange (v, 1, 16))   out.addIntThen (v, " L+M");
    else if (inRange (v, 17, 32))  out.addIntThen (v - 16, " M");
    else if (v == 33)              out.add ("Any L+M");
    else if (v == 34)              out.add ("Any M");
}

// Both -1 and 0 read "OFF". Every other value goes through the table, e.g. 254 gives "Slider 9 +
// Sw 9".
void writeControlSource (TextOut& out, int v)
{
    writeNamedOrMidi (out, v == -1 ? "OFF" : entryOrNull (kControlSourceNames, v), v);
}

// Only 0 to 2 have texts; other values pass nullptr.
void writeAutoAB (TextOut& out, int v)
{
    static const char* const names[] = { "Auto", "A", "B" };
    out.add (entryOrNull (names, v));
}

// Zones 1 to 4 are written plainly and 5 to 16 in parentheses; 18 to 33 repeat that for arp zones
// counted from 1, e.g. 18 gives "Arp Zone 1" and 25 gives "(Arp Zone 8)".
void writeRiffArpZone (TextOut& out, int v)
{
    if (v == 0)                    out.add ("First Riff/Sng/Arp");
    else if (inRange (v, 1, 4))    { out.add ("Riff Zone "); out.addInt (v); }
    else if (inRange (v, 5, 16))   { out.add ("(Riff Zone "); out.addIntThen (v, ")"); }
    else if (v == 17)              out.add ("Main Song");
    else if (inRange (v, 18, 21))  { out.add ("Arp Zone "); out.addInt (v - 17); }
    else if (inRange (v, 22, 33))  { out.add ("(Arp Zone "); out.addIntThen (v - 17, ")"); }
    else if (v == 34)              out.add ("First Riff");
    else if (v == 35)              out.add ("First Arp");
}

// The formula ranges are tested before the table, whose 7 entries stop at 6. Numbers follow the
// word with no blank: 9 gives "Human3", 11 gives "Chimp1", 15 gives "MissNotes1".
void writeArpVelocity (TextOut& out, int v)
{
    if (inRange (v, 7, 10))        { out.add ("Human"); out.addInt (v - 6); }
    else if (inRange (v, 11, 14))  { out.add ("Chimp"); out.addInt (v - 10); }
    else if (inRange (v, 15, 23))  { out.add ("MissNotes"); out.addInt (v - 14); }
    else                           out.add (entryOrNull (kArpVelocityNames, v));
}

// Plain list lookups; values past the end of each list pass nullptr.
void writeArpReset (TextOut& out, int v)  { out.add (entryOrNull (kArpResetNames, v)); }
void writeArpOrder (TextOut& out, int v)  { out.add (entryOrNull (kArpOrderNames, v)); }
void writeArpLatch (TextOut& out, int v)  { out.add (entryOrNull (kArpLatchNames, v)); }

// -1 and 0 both read "NONE". Any value the list does not cover, e.g. 12 or -3, is written as its
// bare number.
void writeArpRhythm (TextOut& out, int v)
{
    if (v == -1)
        out.add ("NONE");
    else if (auto* name = entryOrNull (kArpRhythmNames, v))
        out.add (name);
    else
        out.addInt (v);
}

// Only 0, -1 and -2 are named; every other value reads "BPM".
void writeClockSource (TextOut& out, int v)
{
    out.add (v == 0 ? "EXTERNAL" : v == -1 ? "MULTI" : v == -2 ? "SEQUENCE" : "BPM");
}

// Shows a zero-based count as one-based: 0 gives "1". The add is done in 64 bits so that the
// largest int does not overflow.
void writeAllOrCount (TextOut& out, int v)
{
    if (v == -1)
        out.add ("ALL");
    else
        out.addInt ((juce::int64) v + 1);
}

void writeTriggerMode (TextOut& out, int v) { out.add (entryOrNull (kTriggerModeNames, v)); }

// 1 to 16 name riffs directly; 18 to 33 name arps counted from 1, e.g. 20 gives "Arp 3". Values
// past 35 or below 0 write nothing.
void writeRiffSource (TextOut& out, int v)
{
    if (v == 0)                    out.add ("First Available");
    else if (inRange (v, 1, 16))   { out.add ("Riff "); out.addInt (v); }
    else if (v == 17)              out.add ("Main Seq.");
    else if (inRange (v, 18, 33))  { out.add ("Arp "); out.addInt (v - 17); }
    else if (v == 34)              out.add ("First Riff Avl");
    else if (v == 35)              out.add ("First Arp Avl");
}

// -1 reads "NONE". 0 to 127 are MIDI controllers, named or shown as "MIDI n" (e.g. 13 gives "MIDI
// 13"); 128 to 181 name the instrument's own functions; 182 and above write nothing.
void writeMidiController (TextOut& out, int v)
{
    writeNamedOrMidi (out, v == -1 ? "NONE" : entryOrNull (kMidiControllerNames, v), v);
}

void writeVelocitySplit (TextOut& out, int v)  { out.add (entryOrNull (kVelocitySplitNames, v)); }
void writeVelocityCurve (TextOut& out, int v)  { out.add (entryOrNull (kVelocityCurveNames, v)); }
void writeBankSelectMode (TextOut& out, int v) { out.add (entryOrNull (kBankSelectModeNames, v)); }

// The tests are upper bounds in order, so every value up to 0 reads "None" and 17 to 32 count
// again from 1, e.g. 17 gives "1 MIDI". 35 and above write nothing.
void writeLocalMidi (TextOut& out, int v)
{
    if (v <= 0)                    out.add ("None");
    else if (v <= 16)              out.addIntThen (v, " Local + MIDI");
    else if (v <= 32)              out.addIntThen (v - 16, " MIDI");
    else if (v == 33)              out.add ("Any Local + MIDI");
    else if (v == 34)              out.add ("Any MIDI");
}

// 17 to 32 count CC sequence zones again from 1, e.g. 20 gives "CC Seq Zone 4"; values outside 0
// to 32 write nothing.
void writeZoneSource (TextOut& out, int v)
{
    if (v == 0)                    out.add ("Switches");
    else if (inRange (v, 1, 16))   { out.add ("Arp Zone "); out.addInt (v); }
    else if (inRange (v, 17, 32))  { out.add ("CC Seq Zone "); out.addInt (v - 16); }
}

// Plain list lookups; holes and values past each list pass nullptr.
void writeZoneStatus (TextOut& out, int v)  { out.add (entryOrNull (kZoneStatusNames, v)); }
void writeMidiRouting (TextOut& out, int v) { out.add (entryOrNull (kMidiRoutingNames, v)); }
void writeNoteLetter (TextOut& out, int v)  { out.add (entryOrNull (kNoteLetters, v)); }

void writeTimeValue (TextOut& out, int v)
{
    double seconds = 0.0;
    int decimals = 2;
    // kShortTimes has 25 entries, 0 to 24, written exactly as listed.
    if (auto* listed = entryOrNull (kShortTimes, v))  { out.add (listed); return; }
    if (inRange (v, 25, 34))        { seconds = 0.05 + (v - 25) * 0.005; decimals = 3; }
    else if (inRange (v, 35, 44))   seconds = 0.1 + (v - 35) * 0.01;
    else if (inRange (v, 45, 59))   seconds = 0.2 + (v - 45) * 0.02;
    else if (inRange (v, 60, 151))  seconds = 0.5 + (v - 60) * 0.05;
    else                            return;
    // The instrument's scale is single precision.
    out.addFixed ((double) (float) seconds, decimals);
}

// Steps of 0.1 from 1.0 for 0 to 39, of 0.2 from 5.0 for 40 to 64 (up to 9.8), and of 0.5 from
// 10.0 for 65 to 84 (up to 19.5); e.g. 15 gives a ratio of 2.5 before ":1".
void writeRatioValue (TextOut& out, int v)
{
    double ratio = 0.0;
    if (inRange (v, 0, 39))         ratio = 1.0 + v * 0.1;
    else if (inRange (v, 40, 64))   ratio = 5.0 + (v - 40) * 0.2;
    else if (inRange (v, 65, 84))   ratio = 10.0 + (v - 65) * 0.5;
    else
    {
        // 85 to 89 index this list from 0 and carry their whole text, so the shared ":1" below is
        // skipped; values past 89 or below 0 write nothing.
        static const char* const high[] = { "20.0:1", "30.0:1", "50.0:1", "100.0:1", "INF" };
        if (inRange (v, 85, 89))
            out.add (high[v - 85]);
        return;
    }
    out.addShort (ratio);
    out.add (":1");
}

// The table is built once, on the first call, and holds the values -1 to 127 shifted up by one.
// E.g. 57 is index 58, giving 440; 69 gives 880; -1 gives 440 · 2^(-58/12) ≈ 15.4, so 15. Below
// -1, -2 gives 14, -20 to -3 give 8, and any other value gives 0; every path ends in " Hz".
void writeFrequencyValue (TextOut& out, int v)
{
    // 440 Hz at 57, a semitone a step, nearest hertz with halves rounded up; index 0 is -1.
    static const auto hertz = []
    {
        std::array<int, 129> table {};
        for (int i = 0; i < (int) table.size(); ++i)
            table[(size_t) i] = (int) std::floor (440.0 * std::pow (2.0, (i - 1 - 57) / 12.0) + 0.5);
        return table;
    }();

    if (inRange (v, -1, 127))       out.addInt (hertz[(size_t) (v + 1)]);
    else if (v == -2)               out.addInt (14);
    else if (inRange (v, -20, -3))  out.addInt (8);
    else                            out.addInt (0);
    out.add (" Hz");
}

void writeMilliseconds (TextOut& out, int v)
{
    // 101 to 103 lie between two ranges of the scale and have no text.
    juce::int64 ms = 0;
    // The pieces join up within each run: 60 gives 60 and 100 gives 140; 104 gives 145 and 174
    // gives 495; 175 gives 500; 225 gives 1000; 245 gives 2000 and 255 gives 3000.
    if (inRange (v, 0, 59))             ms = v;
    else if (inRange (v, 60, 100))      ms = 2 * v - 60;
    else if (inRange (v, 104, 174))     ms = 5 * v - 375;
    else if (inRange (v, 175, 224))     ms = 10 * v - 1250;
    else if (inRange (v, 225, 244))     ms = 50 * v - 10250;
    else if (inRange (v, 245, 255))     ms = 100 * v - 22500;
    else                                return;
    out.addIntThen (ms, " mS");
}

// 0 to 99 are tenths of a millisecond (5 gives 0.5), 100 to 189 whole milliseconds from 10 to 99,
// and 190 to 255 steps of 2 from 100 to 230; other values write nothing, not even the unit.
void writeFineMilliseconds (TextOut& out, int v)
{
    if (inRange (v, 0, 99))             out.addShort (v * 0.1);
    else if (inRange (v, 100, 189))     out.addInt (v - 90);
    else if (inRange (v, 190, 255))     out.addInt (2 * v - 280);
    else                                return;
    out.add (" mS");
}

// -128 alone reads "OFF". -127 to -96 step one dB from -79 to -48; all other values are half dB,
// so -95 gives -47.5 and 10 gives 5.0, each with one decimal.
void writeHalfDbLevel (TextOut& out, int v)
{
    if (v == -128)
    {
        out.add ("OFF");
        return;
    }
    out.addFixed (inRange (v, -127, -96) ? (double) (v + 48) : v * 0.5, 1);
    out.add (" dB");
}

void writeKeysPerSecond (TextOut& out, int v)
{
    double rate = 0.0;
    if (v <= 20)                        rate = 1.0 + 0.2 * v;
    else if (v <= 22)                   rate = 5.0 + 0.3 * (v - 20);
    else if (v <= 31)                   rate = 6.0 + 0.5 * (v - 23);
    else if (v <= 47)                   rate = 10.0 + (v - 31);
    else if (v <= 59)                   rate = 26.0 + 2.0 * (v - 47);
    else if (v <= 61)                   rate = 53.0 + 3.0 * (v - 60);
    else if (v <= 70)                   rate = 60.0 + 5.0 * (v - 62);
    else if (v <= 86)                   rate = 100.0 + 10.0 * (v - 70);
    else if (v <= 98)                   rate = 280.0 + 20.0 * (v - 87);
    else if (v <= 100)                  rate = 530.0 + 30.0 * (v - 99);
    else if (v <= 109)                  rate = 600.0 + 50.0 * (v - 101);
    else if (v <= 125)                  rate = 1100.0 + 100.0 * (v - 110);
    else if (v <= 127)                  rate = 2800.0 + 200.0 * (v - 126);
    else                                return;
    out.addFixed (rate, 1);
    out.add (" Key/s");
}

void writeCents (TextOut& out, int v)
{
    // -121 to -119 lie between two ranges of the scale and have no text.
    const auto w = (juce::int64) v;
    juce::int64 cents = 0;
    if (w <= -122)                      cents = 500 * w + 54300;
    else if (w == -118)                 cents = -5300;
    else if (inRange (v, -117, -77))    cents = 100 * w + 6700;
    else if (inRange (v, -76, -65))     cents = 50 * w + 2850;
    else if (inRange (v, -64, -55))     cents = 20 * w + 900;
    else if (inRange (v, -54, -45))     cents = 10 * w + 350;
    else if (inRange (v, -44, -35))     cents = 5 * w + 125;
    else if (inRange (v, -34, -20))     cents = 2 * w + 20;
    else if (inRange (v, -19, 19))      cents = w;
    else if (inRange (v, 20, 34))       cents = 2 * w - 18;
    else if (inRange (v, 35, 45))       cents = 5 * w - 120;
    else if (inRange (v, 46, 55))       cents = 10 * w - 350;
    else if (inRange (v, 56, 65))       cents = 20 * w - 900;
    else if (inRange (v, 66, 77))       cents = 50 * w - 2850;
    else if (inRange (v, 78, 117))      cents = 100 * w - 6700;
    else if (w == 118)                  cents = 5300;
    else if (inRange (v, 119, 121))     cents = 500 * w - 54000;
    else if (w == 122)                  cents = 6700;
    else if (w == 123)                  cents = 7200;
    else                                return;
    out.addIntThen (cents, " ct");
}
} // namespace valuetext

using valuetext::textOf;

// Each public text function hands its writer and the value to textOf, which returns the
// juce::String.
juce::String zoneMidiDestinationText (int v) { return textOf (valuetext::writeZoneMidiDestination, v); }
juce::String controlSourceText (int v)       { return textOf (valuetext::writeControlSource, v); }
juce::String autoABText (int v)              { return textOf (valuetext::writeAutoAB, v); }
juce::String riffArpZoneText (int v)         { return textOf (valuetext::writeRiffArpZone, v); }
juce::String arpVelocityText (int v)         { return textOf (valuetext::writeArpVelocity, v); }
juce::String arpResetText (int v)            { return textOf (valuetext::writeArpReset, v); }
juce::String arpOrderText (int v)            { return textOf (valuetext::writeArpOrder, v); }
juce::String arpLatchText (int v)            { return textOf (valuetext::writeArpLatch, v); }
juce::String arpRhythmText (int v)           { return textOf (valuetext::writeArpRhythm, v); }
juce::String clockSourceText (int v)         { return textOf (valuetext::writeClockSource, v); }
juce::String allOrCountText (int v)          { return textOf (valuetext::writeAllOrCount, v); }
juce::String triggerModeText (int v)         { return textOf (valuetext::writeTriggerMode, v); }
juce::String riffSourceText (int v)          { return textOf (valuetext::writeRiffSource, v); }
juce::String midiControllerText (int v)      { return textOf (valuetext::writeMidiController, v); }
juce::String velocitySplitText (int v)       { return textOf (valuetext::writeVelocitySplit, v); }
juce::String velocityCurveText (int v)       { return textOf (valuetext::writeVelocityCurve, v); }
juce::String bankSelectModeText (int v)      { return textOf (valuetext::writeBankSelectMode, v); }
juce::String localMidiText (int v)           { return textOf (valuetext::writeLocalMidi, v); }
juce::String zoneSourceText (int v)          { return textOf (valuetext::writeZoneSource, v); }
juce::String zoneStatusText (int v)          { return textOf (valuetext::writeZoneStatus, v); }
juce::String midiRoutingText (int v)         { return textOf (valuetext::writeMidiRouting, v); }
juce::String noteLetterText (int v)          { return textOf (valuetext::writeNoteLetter, v); }
juce::String timeValueText (int v)           { return textOf (valuetext::writeTimeValue, v); }
juce::String ratioValueText (int v)          { return textOf (valuetext::writeRatioValue, v); }
juce::String frequencyValueText (int v)      { return textOf (valuetext::writeFrequencyValue, v); }
juce::String millisecondsText (int v)        { return textOf (valuetext::writeMilliseconds, v); }
juce::String fineMillisecondsText (int v)    { return textOf (valuetext::writeFineMilliseconds, v); }
juce::String halfDbLevelText (int v)         { return textOf (valuetext::writeHalfDbLevel, v); }
juce::String keysPerSecondText (int v)       { return textOf (valuetext::writeKeysPerSecond, v); }
juce::String centsText (int v)               { return textOf (valuetext::writeCents, v); }
