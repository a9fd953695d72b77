/*
 * Turns a stored setting value into its display text, chosen by a numeric value-text code in one
 * of four groups: zone, zone mixer, master and arpeggiator. Each writer switches on the code and
 * appends words and numbers to a TextOut, and the four public functions hand a writer to textOf to
 * get a string. Zone codes 112 to 117 and 127 reuse the mixer writer under a different mixer code.
 * Codes that are only named return without writing anything. Any code not listed falls through to
 * the bare number.
 */
#include "model/GroupValueTexts.h"
#include "model/ValueTextTables.h"
#include "model/ValueTexts.h"

namespace valuetext
{
namespace
{
// Picks one of a short list of texts by value; values outside it get 'fallback' (may be null).
template <size_t N>
void pick (TextOut& out, const char* const (&texts)[N], int v, const char* fallback = nullptr)
{
    // N is cast to int so that a negative v fails the range test instead of wrapping. With three
    // texts, v = 2 gives texts[2], and v = 3 or v = -1 gives fallback.
    out.add (v >= 0 && v < (int) N ? texts[v] : fallback);
}

// The shared shape of the per-key switch texts: -2 and below "PER KEY", -1 'minusOne'.
// Returns whether it wrote the text.
bool perKeyOrNone (TextOut& out, int v, const char* minusOne)
{
    // Every value below -1 counts as per key, not only -2. For v of 0 or more nothing is written
    // and false is returned, so the caller goes on to its own cases.
    if (v <= -2)       out.add ("PER KEY");
    else if (v == -1)  out.add (minusOne);
    else               return false;
    return true;
}

// Per-key switches with two named settings: "PER KEY", 'minusOne', 'zero', 'one', else the number.
void perKeyChoice (TextOut& out, int v, const char* minusOne, const char* zero, const char* one)
{
    // For example, v = -3 writes "PER KEY", v = 1 writes 'one' and v = 5 writes "5".
    if (perKeyOrNone (out, v, minusOne))
        return;
    if (v == 0)        out.add (zero);
    else if (v == 1)   out.add (one);
    else               out.addInt (v);
}
} // namespace

void writeZoneValue (TextOut& out, int code, int v)
{
    switch (code)
    {
        case 103: writeKeysPerSecond (out, v); return;
        case 104: writeCents (out, v); return;
        case 105: writeMidiController (out, v); return;
        // Only 0 and 1 are words; every other value, negatives included, is shown as keys per
        // second.
        case 106:
            if (v == 0)       out.add ("Fixed");
            else if (v == 1)  out.add ("+MIDI");
            else              writeKeysPerSecond (out, v);
            return;
        // The side letter carries the sign: 4 gives "R: 4" and -4 gives "L: 4". The value is
        // widened before it is negated, so the most negative int does not overflow.
        case 107:
            if (v == 0)       out.add ("< 0 >");
            else if (v > 0)   { out.add ("R: "); out.addInt (v); }
            else              { out.add ("L: "); out.addInt (-(juce::int64) v); }
            return;
        case 108: out.addIntThen (v, " dB"); return;
        case 109:
            if (v == 0)       out.add ("OFF");
            else if (v == 1)  out.add ("Morv 1");
            else if (v == 2)  out.add ("Morv 2");
            else              out.addIntThen (v, " dB");
            return;
        // These zone codes have no texts of their own and borrow the matching mixer code's text,
        // for example zone 112 shows as mixer code 105.
        case 112: writeZoneMixerValue (out, 105, v); return;
        case 113: writeZoneMixerValue (out, 104, v); return;
        case 114: writeZoneMixerValue (out, 103, v); return;
        case 115: writeZoneMixerValue (out, 101, v); return;
        case 116: writeZoneMixerValue (out, 102, v); return;
        case 117: writeZoneMixerValue (out, 247, v); return;
        case 127: writeZoneMixerValue (out, 246, v); return;
        // Zero means off; other values are offsets from 96, so 90 gives "-6 dB". The subtraction
        // is done in 64 bits.
        case 118:
        case 119:
            if (v == 0)  out.add ("OFF");
            else         out.addIntThen ((juce::int64) v - 96, " dB");
            return;
        case 120: out.add (v == 0 ? "Pre" : "Post"); return;
        case 121: out.add (v == 0 ? "A" : "B"); return;
        case 122: writeOnOff (out, v); return;
        // These codes write no text.
        case 123: case 124: case 125: return;
        // 0 and 1 name the unit; from 2 on the value reads as a level offset from 96 dB, the same
        // as codes 118 and 119.
        case 126:
            if (v == 0)       out.add ("dB");
            else if (v == 1)  out.add ("%");
            else              out.addIntThen ((juce::int64) v - 96, " dB");
            return;
        case 130:
            if (v < 0)        out.add ("Current");
            else if (v == 0)  out.add ("Auto");
            else              { out.add ("Channel "); out.addInt (v); }
            return;
        // Values from 3 on are shown one lower, so 3 gives "2" and 10 gives "9"; every negative
        // value shows as "Switch".
        case 131:
            if (v < 0)        out.add ("Switch");
            else if (v == 0)  out.add ("Arp");
            else if (v == 1)  out.add ("CC Sequencer");
            else if (v == 2)  out.add ("Note/Chords");
            else              out.addInt ((juce::int64) v - 1);
            return;
        // A key number split into a letter index and an octave. For example, 60 gives letter index
        // 0 and octave 4, and 0 gives letter index 0 and octave -1.
        case 132:
            if (v < 0)
                out.add ("None");
            else
            {
                writeNoteLetter (out, v % 12);
                out.addInt (v / 12 - 1);
            }
            return;
        case 134: out.add (v == 0 ? "Off" : "On"); return;
        case 135:
            if (v < 0)        out.add ("Per Note");
            else if (v == 0)  out.add ("Auto");
            else              out.addInt (v);
            return;
        default: out.addInt (v); return;
    }
}

void writeZoneMixerValue (TextOut& out, int code, int v)
{
    switch (code)
    {
        // Several mixer codes share one formatter, so each case label lists every code that shows
        // its value the same way.
        case 204: case 254: case 259: writeCents (out, v); return;
        case 206: out.add (v == 0 ? "OFF" : "ON"); return;
        case 207: case 255: out.addIntThen (v, " ST"); return;
        case 209: case 210: case 211: case 212: case 213: case 214: case 243: case 249: case 252:
            writeMidiController (out, v);
            return;
        case 245: out.addIntThen (v, " dB"); return;
        case 256: out.addIntThen (v, " ct"); return;
        case 260: writeOnOff (out, v); return;
        case 261: out.add (v == 0 ? "Pre" : "Post"); return;
        // Every code listed here writes no text. Removing a code from this list sends it to the
        // default, which shows the bare number.
        case 202: case 203: case 205: case 208:
        case 216: case 217: case 218: case 219:
        case 221: case 222: case 223: case 224: case 225: case 226: case 227: case 228: case 229: case 230:
        case 231: case 232: case 233: case 234: case 235: case 236: case 237: case 238: case 239: case 240:
        case 242: case 244: case 246: case 247: case 248: case 250: case 251: case 253: case 257: case 258: case 263:
            return;
        default: out.addInt (v); return;
    }
}

void writeMasterValue (TextOut& out, int code, int v)
{
    switch (code)
    {
        // For codes 303 to 305, 0 and 1 are named modes, and any other value is shown as fine
        // milliseconds.
        case 303: if (v == 0) out.add ("MASTER"); else if (v == 1) out.add ("MULTI"); else writeFineMilliseconds (out, v); return;
        case 304: if (v == 0) out.add ("EQ=>Compressor"); else if (v == 1) out.add ("Compressor=>EQ"); else writeFineMilliseconds (out, v); return;
        case 305: if (v == 0) out.add ("Master FX Enabled"); else if (v == 1) out.add ("Master FX Bypassed"); else writeFineMilliseconds (out, v); return;
        case 306: writeFineMilliseconds (out, v); return;
        case 307: writeMilliseconds (out, v); return;
        case 308: writeTimeValue (out, v); return;
        case 309: writeFrequencyValue (out, v); return;
        case 310: writeRatioValue (out, v); return;
        case 311: writeHalfDbLevel (out, v); return;
        // pick is called with no fallback, so values outside 0 to 2 pass a null text to out.add.
        case 312: { static const char* const t[] = { "OUT", "IN", "RIGHT" }; pick (out, t, v); return; }
        case 313: { static const char* const t[] = { "L+R", "LEFT", "RIGHT" }; pick (out, t, v); return; }
        case 314: { static const char* const t[] = { "(L + R) / 2", "LEFT", "RIGHT" }; pick (out, t, v); return; }
        case 315: { static const char* const t[] = { "N", "(Y)", "Y" }; pick (out, t, v); return; }
        case 317: writeAutoAB (out, v); return;
        case 318:
            if (v == 0)       out.add ("NO");
            else if (v == 1)  out.add ("YES");
            else              writeMidiController (out, v);
            return;
        case 319: case 337: writeMidiController (out, v); return;
        case 320: { static const char* const t[] = { "Zone Mutes ", "HX4 Control", "Once" }; pick (out, t, v); return; }
        case 321: { static const char* const t[] = { "None", "Forever", "Once" }; pick (out, t, v); return; }
        // Stored from zero but shown from one: 0 gives "Channel 1". The widening keeps the most
        // positive int from overflowing.
        case 324: out.add ("Channel "); out.addInt ((juce::int64) v + 1); return;
        case 327: writeZoneStatus (out, v); return;
        case 328: writeMidiRouting (out, v); return;
        case 329: writeBankSelectMode (out, v); return;
        case 330: if (v == -1) out.add ("NONE"); else out.addInt (v); return;
        case 331: out.addIntThen (v, " ST"); return;
        case 332: writeVelocitySplit (out, v); return;
        case 333: case 366: out.addIntThen (v, "%"); return;
        case 336: writeVelocityCurve (out, v); return;
        // These codes write no text.
        case 338: case 341: case 342: case 343: case 367: case 369: return;
        case 339:
        case 340:
            // Codes 339 and 340 share the per-key handling and differ only in the words for 0 and
            // 1. Values 2 to 9 are velocity curves, and 10 and above are the bare number.
            if (perKeyOrNone (out, v, "NONE"))
                return;
            if (v == 0)        out.add (code == 339 ? "Absolute" : "One Section");
            else if (v == 1)   out.add (code == 339 ? "Relative" : "Three Sections");
            else if (v <= 9)   writeVelocityCurve (out, v);
            else               out.addInt (v);
            return;
        case 344: if (v == 0) out.add ("OFF"); else { out.add ("Arp "); out.addInt (v); } return;
        case 352: if (v < 0) out.add ("PROG"); else out.addIntThen (v, " ST"); return;
        case 353: if (v < 0) out.add ("PROG"); else out.addIntThen (v, " ct"); return;
        case 354: if (v < 0) out.add ("NONE"); else out.addInt (v); return;
        case 355: writeRiffSource (out, v); return;
        case 356: out.add ("1/"); out.addInt (v); return;
        case 357: writeTriggerMode (out, v); return;
        case 358: writeAllOrCount (out, v); return;
        case 359: out.addIntThen (v, " bpm"); return;
        case 363: if (v < 0) out.add ("NONE"); else writeNoteName (out, v); return;
        case 364: if (v == -1) out.add ("PRG"); else out.addInt (v); return;
        case 365: writeOnOff (out, v); return;
        case 368: { static const char* const t[] = { "Internal", "External" }; pick (out, t, v); return; }
        case 370: if (v == 0) out.add ("AUTO"); else out.addInt (v); return;
        case 371: { static const char* const t[] = { "This Zone", "All Zones", "PRE" }; pick (out, t, v); return; }
        case 372: { static const char* const t[] = { "Start/Stop", "One Shot", "PRE" }; pick (out, t, v); return; }
        case 373: { static const char* const t[] = { "Parameter", "Controller", "PRE" }; pick (out, t, v); return; }
        case 375: { static const char* const t[] = { "PRG", "POST", "PRE" }; pick (out, t, v); return; }
        case 376: writeLocalMidi (out, v); return;
        // Like code 339, but only 0 has a word here; 1 to 9 go to the velocity curve text.
        case 377:
            if (perKeyOrNone (out, v, "NONE"))
                return;
            if (v == 0)        out.add ("Momentary");
            else if (v <= 9)   writeVelocityCurve (out, v);
            else               out.addInt (v);
            return;
        case 378: perKeyChoice (out, v, "NONE", "Momentary", "Toggled"); return;
        case 379: perKeyChoice (out, v, "NONE", "OFF", "ON"); return;
        case 380: writeClockSource (out, v); return;
        case 381: writeControlSource (out, v); return;
        case 382: perKeyChoice (out, v, "OFF", "MIDI CC", "Notes/Chord"); return;
        // Here every negative value, -1 included, shows as "PER KEY". This differs from
        // perKeyOrNone, which keeps -1 apart.
        case 383:
            if (v < 0)         out.add ("PER KEY");
            else if (v == 0)   out.add ("Both");
            else if (v == 1)   out.add ("Only SW");
            else               out.addInt (v);
            return;
        case 384:
            if (v < 0)         out.add ("PER KEY");
            else if (v == 0)   out.add ("AUTO");
            else               out.addInt (v);
            return;
        case 385: out.add (v == 0 ? "Traditional" : "Fixed"); return;
        case 386: writeZoneSource (out, v); return;
        // Every value is shown one lower, so 0 gives "-1 dB" and 1 gives "0 dB".
        case 387: out.addIntThen ((juce::int64) v - 1, " dB"); return;
        case 388: writeZoneMidiDestination (out, v); return;
        // The explicit range check sends values outside 0 to 2 to the bare number instead of
        // pick's null fallback.
        case 389: { static const char* const t[] = { "AUTO", "A", "B" }; if (v >= 0 && v <= 2) pick (out, t, v); else out.addInt (v); return; }
        default: out.addInt (v); return;
    }
}

void writeArpValue (TextOut& out, int code, int v)
{
    switch (code)
    {
        case 500: out.add (v == 0 ? "OFF" : "ON"); return;
        case 501: writeArpLatch (out, v); return;
        case 502: writeArpOrder (out, v); return;
        case 504: out.add ("1/"); out.addInt (v); return;
        // Only -1, 0 and 1 have texts; any other value writes nothing.
        case 505:
            if (v == -1)       out.add ("Off");
            else if (v == 0)   out.add ("Classic");
            else if (v == 1)   out.add ("Step Sequencer");
            return;
        case 506: writeArpReset (out, v); return;
        case 507: out.add (v == 0 ? "Fixed" : "Pattern"); return;
        case 508: { static const char* const t[] = { "Alg", "Pattern" }; pick (out, t, v); return; }
        case 509: out.addIntThen (v, "%"); return;
        case 511: writeArpVelocity (out, v); return;
        case 512: out.addIntThen (v, " ST"); return;
        case 513: writeArpRhythm (out, v); return;
        // Tempos below 20, zero and negatives included, mean the system tempo.
        case 515: if (v < 20) out.add ("System"); else out.addIntThen (v, " bpm"); return;
        // Adds a leading zero below 10, so 5 gives ".05" and 25 gives ".25".
        case 516: out.add (v <= 9 ? ".0" : "."); out.addInt (v); return;
        case 518: if (v < 0) out.add ("NONE"); else writeNoteName (out, v); return;
        // From 3 upward, and for negatives, the value goes on to the riff arpeggiator zone text,
        // which code 520 also uses.
        case 519:
            if (v == 0)        out.add ("NONE");
            else if (v == 1)   out.add ("Down Beat");
            else if (v == 2)   out.add ("Any Beat");
            else               writeRiffArpZone (out, v);
            return;
        case 520: writeRiffArpZone (out, v); return;
        default: out.addInt (v); return;
    }
}
} // namespace valuetext

// Each public function hands the matching group writer to textOf, which turns what the writer
// appends into one string.
juce::String zoneValueText (int code, int value)      { return valuetext::textOf (valuetext::writeZoneValue, code, value); }
juce::String zoneMixerValueText (int code, int value) { return valuetext::textOf (valuetext::writeZoneMixerValue, code, value); }
juce::String masterValueText (int code, int value)    { return valuetext::textOf (valuetext::writeMasterValue, code, value); }
juce::String arpValueText (int code, int value)       { return valuetext::textOf (valuetext::writeArpValue, code, value); }
