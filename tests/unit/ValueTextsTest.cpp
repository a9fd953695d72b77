/*
 * Checks the texts shown for parameter values and names. Most cases go through valueText, which
 * dispatches on a code and a value, and through the named text functions and tables that should
 * give the same results. Host parameter names and value texts are read through MidiCntrState's
 * parameter map, and value menus are built from a code and a range. A scripted UI answers menus
 * shown through StateServices. FakeNames supplies object names and records which object type each
 * code asked for, and a sweep checks that every code and range yields short, printable text.
 */
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "model/ParDes.h"
#include "model/ParameterNames.h"
#include "model/ValueMenu.h"
#include "model/ValueTextTables.h"
#include "model/ValueTexts.h"
#include "support/ScriptedUi.h"
#include "support/TestSupport.h"
#include <climits>
#include <cstring>

namespace
{
// One expectation: a value-text code, a value, and the exact text expected.
struct TextCase { int code; int value; const char* text; };

// With names left null, codes that refer to objects are expected to print without object names.
void expectTexts (std::initializer_list<TextCase> cases, const ObjectNameSource* names = nullptr)
{
    for (const auto& c : cases)
        EXPECT_EQ (valueText (c.code, c.value, names), juce::String (c.text)) << "code " << c.code << " value " << c.value;
}

// Names a few objects of each kind and remembers which kind was asked for last.
class FakeNames : public ObjectNameSource
{
public:
    // Returns how many characters were copied, capped at capacity, and 0 for an unknown object. No
    // terminator is written. Every call records the object type that was asked for.
    int copyObjectName (int objectType, int number, char* dest, int capacity) const override
    {
        lastType = objectType;
        const char* name = nullptr;
        if (number == 5 && objectType == 138)  name = "Concert Grand       ";
        if (number == 7 && objectType == 156)  name = "Big Hall";
        if (number == 1 && objectType == 155)  name = "Split Stage";
        if (number == 1 && objectType == 168)  name = "Arp One";
        if (number == 2 && objectType == 168)  name = "Arp Two";
        // Number 3 is named for every object type, so any code asking for object 3 gets a name,
        // whatever type it asks.
        if (number == 3)                       name = "Any Kind";
        if (name == nullptr)
            return 0;
        const int n = juce::jmin (capacity, (int) std::strlen (name));
        std::memcpy (dest, name, (size_t) n);
        return n;
    }
    // Mutable so the const override can record the type asked for.
    mutable int lastType = 0;
};
} // namespace

TEST (ValueTextDispatch, CodesOutsideTheGroupsGiveNumbersUnitsOrNothing)
{
    expectTexts ({
        { 5, -3, "-3" }, { -7, 12, "12" }, { 99, 4, "4" }, { 0, INT_MIN, "-2147483648" },
        { 450, 7, "7" }, { 401, 5, "5" }, { 499, -2, "-2" },
        { 600, 1, "" }, { 743, 0, "" }, { 745, 0, "" }, { 776, 3, "" }, { 785, 1, "" }, { 2000, 5, "" },
        { 400, 0, "NONE" }, { 400, 1, "PROGRAM" }, { 400, 2, "MULTI" }, { 400, 3, "3" }, { 400, -1, "-1" },
        { 744, 0, "Bank 1" }, { 744, 31, "Bank 32" }, { 744, INT_MAX, "Bank 2147483648" },
        { 777, 60, "C4" }, { 777, 0, "C-1" }, { 777, 69, "A4" }, { 777, 127, "G9" }, { 777, 128, "G#9" },
        { 777, -12, "C-2" }, { 777, -1, "-1" }, { 777, -13, "-2" },
        { 778, 5, "ON" }, { 778, 0, "OFF" }, { 779, -1, "OFF" }, { 779, 0, "0" }, { 779, 3, "3" },
        { 780, -2, "-2 ST" }, { 781, 7, "7 ct" }, { 782, 100, "100%" }, { 783, -1, "NONE" }, { 783, 0, "0" },
        { 784, -6, "-6 dB" },
    });
    // The named helpers must agree with their dispatch codes. onOffText gives ON for any nonzero
    // value, like code 778 does. playingModeText names values only for code 400.
    EXPECT_EQ (noteName (60), "C4");
    EXPECT_EQ (onOffText (-4), "ON");
    EXPECT_EQ (playingModeText (400, 2), "MULTI");
    EXPECT_EQ (playingModeText (401, 2), "2");
}

// Without a name source, numbers print with a trailing space where a name would follow. The
// name-only forms print nothing, while 0 or -1 become fixed words such as "NONE" or "Current
// Program".
TEST (ValueTextDispatch, ObjectNumbersWithoutNames)
{
    expectTexts ({
        { 2103, 0, "Current Program" }, { 2104, -1, "Current Program" }, { 2100, 0, "NONE" }, { 2200, 0, "NONE" },
        { 2002, -5, "NONE" }, { 2100, 5, "5 " }, { 2101, 5, "" }, { 2900, 1, "Edited Arp" }, { 2901, 1, "" },
        { 3000, 12, "12 " }, { 2001, 3, "3 " }, { 2105, 4, "4 " }, { INT_MAX, INT_MAX, "2147483647 " },
    });
}

// With names, the number-and-name codes print "n name", the name-only codes print just the name,
// and an unknown object gives "n ". Code 2150 ignores object 3's name.
TEST (ValueTextDispatch, ObjectNumbersNameTheObjectOfTheCodesKind)
{
    FakeNames names;
    expectTexts ({
        { 2100, 5, "5 Concert Grand       " }, { 2101, 5, "Concert Grand       " }, { 2102, 5, "5 Concert Grand       " },
        { 2103, 5, "5 Concert Grand       " }, { 2100, 6, "6 " }, { 2200, 7, "7 Big Hall" }, { 2201, 7, "Big Hall" },
        { 2800, 1, "1 Split Stage" }, { 2801, 1, "Split Stage" }, { 2900, 1, "Edited Arp" }, { 2900, 2, "2 Arp Two" },
        { 2901, 1, "Arp One" }, { 2150, 3, "3 " },
    }, &names);

    // Each pair maps a code to the object type it must ask the name source for.
    const std::pair<int, int> kinds[] = { { 2100, 138 }, { 2104, 138 }, { 2200, 156 }, { 2301, 112 }, { 2400, 163 },
                                          { 2501, 164 }, { 2600, 103 }, { 2701, 133 }, { 2800, 155 }, { 2901, 168 } };
    for (const auto& [code, type] : kinds)
    {
        // Reset, so a code that never asks would leave 0 and fail the type check.
        names.lastType = 0;
        EXPECT_EQ (valueText (code, 3, &names).endsWith ("Any Kind"), true) << code;
        EXPECT_EQ (names.lastType, type) << code;
    }
}

// The names returned are filtered: the zero byte and the two bytes above 127 are dropped, and the
// overstated length is clamped to the buffer.
TEST (ValueTextDispatch, ObjectNamesKeepOnlyPlainTextAndStayInTheirBuffer)
{
    struct Garbled : ObjectNameSource
    {
        int copyObjectName (int, int, char* dest, int capacity) const override
        {
            const char bytes[] = { 'A', 0, 'B', (char) 0xC8, (char) 0x80, 'C' };
            std::memcpy (dest, bytes, sizeof (bytes));
            return capacity + 50;  // claims more than it may write
        }
    } garbled;
    const auto text = valueText (2101, 9, &garbled);
    EXPECT_TRUE (text.startsWith ("ABC"));
    EXPECT_LE (text.length(), valuetext::TextOut::capacity);
}

TEST (ValueTextTables, ZoneTexts)
{
    // Code 118 shows 0 as OFF and otherwise value minus 96 in dB, so 1 gives -95 and 96 gives 0.
    // INT_MIN gives -2147483744, which means the subtraction is done without int overflow. Pan
    // code 107 prints the magnitude of INT_MIN the same way.
    expectTexts ({
        { 100, 5, "5" }, { 110, -2, "-2" }, { 128, 1, "1" }, { 133, 4, "4" }, { 199, 3, "3" },
        { 103, 0, "1.0 Key/s" }, { 103, -5, "0.0 Key/s" }, { 103, -6, "-0.2 Key/s" }, { 103, 20, "5.0 Key/s" },
        { 103, 21, "5.3 Key/s" }, { 103, 22, "5.6 Key/s" }, { 103, 23, "6.0 Key/s" }, { 103, 31, "10.0 Key/s" },
        { 103, 32, "11.0 Key/s" }, { 103, 47, "26.0 Key/s" }, { 103, 48, "28.0 Key/s" }, { 103, 59, "50.0 Key/s" },
        { 103, 60, "53.0 Key/s" }, { 103, 61, "56.0 Key/s" }, { 103, 62, "60.0 Key/s" }, { 103, 70, "100.0 Key/s" },
        { 103, 71, "110.0 Key/s" }, { 103, 86, "260.0 Key/s" }, { 103, 87, "280.0 Key/s" }, { 103, 98, "500.0 Key/s" },
        { 103, 99, "530.0 Key/s" }, { 103, 100, "560.0 Key/s" }, { 103, 101, "600.0 Key/s" }, { 103, 109, "1000.0 Key/s" },
        { 103, 110, "1100.0 Key/s" }, { 103, 125, "2600.0 Key/s" }, { 103, 126, "2800.0 Key/s" },
        { 103, 127, "3000.0 Key/s" }, { 103, 128, "" },
        { 104, -118, "-5300 ct" }, { 105, 169, "HX4 Mutes" },
        { 106, 0, "Fixed" }, { 106, 1, "+MIDI" }, { 106, 2, "1.4 Key/s" },
        { 107, 0, "< 0 >" }, { 107, 10, "R: 10" }, { 107, -10, "L: 10" }, { 107, INT_MIN, "L: 2147483648" },
        { 108, -96, "-96 dB" },
        { 109, 0, "OFF" }, { 109, 1, "Morv 1" }, { 109, 2, "Morv 2" }, { 109, 3, "3 dB" },
        { 112, 7, "7" }, { 116, -3, "-3" }, { 117, 5, "" }, { 123, 1, "" }, { 125, 0, "" }, { 127, 9, "" },
        { 118, 0, "OFF" }, { 118, 1, "-95 dB" }, { 118, 96, "0 dB" }, { 119, 120, "24 dB" },
        { 118, INT_MIN, "-2147483744 dB" },
        { 120, 0, "Pre" }, { 120, 2, "Post" }, { 121, 0, "A" }, { 121, -1, "B" }, { 122, 0, "OFF" }, { 122, 1, "ON" },
        { 126, 0, "dB" }, { 126, 1, "%" }, { 126, 2, "-94 dB" },
        { 130, -1, "Current" }, { 130, 0, "Auto" }, { 130, 3, "Channel 3" },
        { 131, -1, "Switch" }, { 131, 0, "Arp" }, { 131, 1, "CC Sequencer" }, { 131, 2, "Note/Chords" }, { 131, 3, "2" },
        { 132, -1, "None" }, { 132, 0, "C -1" }, { 132, 60, "C 4" }, { 132, 61, "C# 4" }, { 132, 127, "G 9" },
        { 134, 0, "Off" }, { 134, 5, "On" }, { 135, -1, "Per Note" }, { 135, 0, "Auto" }, { 135, 7, "7" },
    });
}

TEST (ValueTextTables, ZoneMixerTexts)
{
    // Mixer codes reuse the zone texts: 204 and 254 give cents like 104, and 207 and 255 give
    // semitones.
    expectTexts ({
        { 200, 8, "8" }, { 203, 1, "" }, { 216, 1, "" }, { 220, 5, "5" }, { 230, 5, "" }, { 240, 1, "" }, { 241, 2, "2" },
        { 262, 4, "4" }, { 263, 4, "" }, { 299, -9, "-9" },
        { 204, -118, "-5300 ct" }, { 254, 118, "5300 ct" }, { 259, 0, "0 ct" },
        { 206, 0, "OFF" }, { 206, 3, "ON" }, { 207, -12, "-12 ST" }, { 255, 3, "3 ST" },
        { 209, 7, "Volume" }, { 214, -1, "NONE" }, { 252, 128, "Pitch" }, { 243, 40, "MIDI 40" },
        { 245, -3, "-3 dB" }, { 256, 50, "50 ct" }, { 260, 1, "ON" }, { 261, 0, "Pre" }, { 261, 1, "Post" },
    });
}

TEST (ValueTextTables, MasterTexts)
{
    // Code 311 steps half a dB from -96 upward, so -95 gives -47.5. From -97 to -127 it steps
    // whole dB, down to -79.0. -128 is OFF, and -129 falls back to half steps.
    expectTexts ({
        { 300, 1, "1" }, { 316, 2, "2" }, { 374, 4, "4" }, { 399, 3, "3" },
        { 303, 0, "MASTER" }, { 303, 1, "MULTI" }, { 303, 5, "0.5 mS" }, { 304, 0, "EQ=>Compressor" },
        { 304, 1, "Compressor=>EQ" }, { 305, 0, "Master FX Enabled" }, { 305, 1, "Master FX Bypassed" }, { 305, 10, "1 mS" },
        // fine milliseconds
        { 306, 0, "0 mS" }, { 306, 5, "0.5 mS" }, { 306, 10, "1 mS" }, { 306, 99, "9.9 mS" }, { 306, 100, "10 mS" },
        { 306, 189, "99 mS" }, { 306, 190, "100 mS" }, { 306, 255, "230 mS" }, { 306, 256, "" }, { 306, -1, "" },
        // milliseconds, with the unnamed seam at 101-103
        { 307, 0, "0 mS" }, { 307, 59, "59 mS" }, { 307, 60, "60 mS" }, { 307, 100, "140 mS" }, { 307, 101, "" },
        { 307, 103, "" }, { 307, 104, "145 mS" }, { 307, 174, "495 mS" }, { 307, 175, "500 mS" }, { 307, 224, "990 mS" },
        { 307, 225, "1000 mS" }, { 307, 244, "1950 mS" }, { 307, 245, "2000 mS" }, { 307, 255, "3000 mS" },
        { 307, 256, "" }, { 307, -1, "" },
        // seconds
        { 308, 0, "0.010" }, { 308, 1, "0.010" }, { 308, 2, "0.011" }, { 308, 24, "0.048" }, { 308, 25, "0.050" },
        { 308, 26, "0.055" }, { 308, 34, "0.095" }, { 308, 35, "0.10" }, { 308, 44, "0.19" }, { 308, 45, "0.20" },
        { 308, 59, "0.48" }, { 308, 60, "0.50" }, { 308, 151, "5.05" }, { 308, 152, "" }, { 308, -1, "" },
        // frequency
        { 309, 0, "16 Hz" }, { 309, 9, "28 Hz" }, { 309, 57, "440 Hz" }, { 309, 69, "880 Hz" }, { 309, 127, "25088 Hz" },
        { 309, -1, "15 Hz" }, { 309, -2, "14 Hz" }, { 309, -3, "8 Hz" }, { 309, -20, "8 Hz" }, { 309, -21, "0 Hz" },
        { 309, 128, "0 Hz" },
        // ratio
        { 310, 0, "1:1" }, { 310, 15, "2.5:1" }, { 310, 39, "4.9:1" }, { 310, 40, "5:1" }, { 310, 64, "9.8:1" },
        { 310, 65, "10:1" }, { 310, 84, "19.5:1" }, { 310, 85, "20.0:1" }, { 310, 88, "100.0:1" }, { 310, 89, "INF" },
        { 310, 90, "" }, { 310, -1, "" }, { 310, INT_MIN, "" },
        // half decibels
        { 311, -128, "OFF" }, { 311, -127, "-79.0 dB" }, { 311, -97, "-49.0 dB" }, { 311, -96, "-48.0 dB" },
        { 311, -95, "-47.5 dB" }, { 311, 0, "0.0 dB" }, { 311, 127, "63.5 dB" }, { 311, -129, "-64.5 dB" },
        { 312, 2, "RIGHT" }, { 312, 3, "" }, { 312, -1, "" }, { 313, 0, "L+R" }, { 314, 0, "(L + R) / 2" }, { 315, 1, "(Y)" },
        { 317, 0, "Auto" }, { 317, 3, "" },
        { 318, 0, "NO" }, { 318, 1, "YES" }, { 318, 2, "Breath" }, { 318, 3, "MIDI 3" }, { 319, -1, "NONE" }, { 337, 0, "Bank" },
        { 320, 0, "Zone Mutes " }, { 320, 1, "HX4 Control" }, { 320, 3, "" }, { 321, 1, "Forever" },
        { 324, 0, "Channel 1" }, { 324, 15, "Channel 16" }, { 324, INT_MAX, "Channel 2147483648" },
        { 327, 1, "Muted" }, { 327, 2, "Active" }, { 327, 3, "" }, { 327, 4, "" }, { 327, 5, "Solo + Muted" },
        { 327, 6, "Solo" }, { 327, 7, "" }, { 328, 7, "USB_MIDI+MIDI+LOCAL" }, { 328, 0, "" },
        { 329, 0, "---" }, { 329, 4, "T7460" }, { 329, 5, "" },
        { 330, -1, "NONE" }, { 330, -2, "-2" }, { 331, 12, "12 ST" }, { 332, 0, "OFF" }, { 332, 12, "Constant" },
        { 332, 13, "" }, { 333, 50, "50%" }, { 366, -1, "-1%" },
        { 336, 0, "" }, { 336, 1, "Linear" }, { 336, 9, "Rvrs Crossfade" }, { 336, 10, "" },
        { 338, 1, "" }, { 341, 1, "" }, { 343, 1, "" }, { 367, 0, "" }, { 369, 0, "" },
        { 339, -5, "PER KEY" }, { 339, -2, "PER KEY" }, { 339, -1, "NONE" }, { 339, 0, "Absolute" }, { 339, 1, "Relative" },
        { 339, 2, "Compress" }, { 339, 9, "Rvrs Crossfade" }, { 339, 10, "10" }, { 339, 12, "12" },
        { 340, 0, "One Section" }, { 340, 1, "Three Sections" }, { 340, 5, "Bump" }, { 340, -1, "NONE" },
        { 344, 0, "OFF" }, { 344, 2, "Arp 2" }, { 352, -1, "PROG" }, { 352, 0, "0 ST" }, { 353, -1, "PROG" },
        { 353, 5, "5 ct" }, { 354, -1, "NONE" }, { 354, 3, "3" },
        { 355, 0, "First Available" }, { 355, 1, "Riff 1" }, { 355, 16, "Riff 16" }, { 355, 17, "Main Seq." },
        { 355, 18, "Arp 1" }, { 355, 33, "Arp 16" }, { 355, 34, "First Riff Avl" }, { 355, 35, "First Arp Avl" },
        { 355, 36, "" }, { 355, -1, "" },
        { 356, 4, "1/4" }, { 357, 0, "-----" }, { 357, 10, "Stop Wait" }, { 357, 11, "" },
        { 358, -1, "ALL" }, { 358, 0, "1" }, { 358, -2, "-1" }, { 358, INT_MAX, "2147483648" }, { 359, 120, "120 bpm" },
        { 363, -1, "NONE" }, { 363, 60, "C4" }, { 364, -1, "PRG" }, { 364, -2, "-2" }, { 365, 0, "OFF" },
        { 368, 0, "Internal" }, { 368, 1, "External" }, { 368, 2, "" }, { 370, 0, "AUTO" }, { 370, 4, "4" },
        { 371, 1, "All Zones" }, { 372, 0, "Start/Stop" }, { 372, 1, "One Shot" }, { 373, 2, "PRE" },
        { 375, 0, "PRG" }, { 375, 1, "POST" }, { 375, 3, "" },
        { 376, 0, "None" }, { 376, -4, "None" }, { 376, 1, "1 Local + MIDI" }, { 376, 16, "16 Local + MIDI" },
        { 376, 17, "1 MIDI" }, { 376, 32, "16 MIDI" }, { 376, 33, "Any Local + MIDI" }, { 376, 34, "Any MIDI" },
        { 376, 35, "" },
        { 377, -2, "PER KEY" }, { 377, -1, "NONE" }, { 377, 0, "Momentary" }, { 377, 1, "Linear" },
        { 377, 9, "Rvrs Crossfade" }, { 377, 10, "10" },
        { 378, 1, "Toggled" }, { 378, 2, "2" }, { 379, 0, "OFF" }, { 379, 1, "ON" }, { 379, -3, "PER KEY" },
        { 380, 120, "BPM" }, { 380, -3, "BPM" }, { 380, 0, "EXTERNAL" }, { 380, -1, "MULTI" }, { 380, -2, "SEQUENCE" },
        { 381, -1, "OFF" }, { 381, 0, "OFF" }, { 381, 3, "MIDI 3" }, { 381, -5, "MIDI -5" }, { 381, 127, "ON" },
        { 381, 128, "-ON" }, { 381, 133, "" }, { 381, 200, "" }, { 381, 255, "Soft Pd+ MW" }, { 381, 256, "" },
        { 382, -2, "PER KEY" }, { 382, -1, "OFF" }, { 382, 0, "MIDI CC" }, { 382, 1, "Notes/Chord" }, { 382, 2, "2" },
        { 383, -1, "PER KEY" }, { 383, 0, "Both" }, { 383, 1, "Only SW" }, { 384, 0, "AUTO" }, { 384, 3, "3" },
        { 385, 0, "Traditional" }, { 385, 1, "Fixed" },
        { 386, 0, "Switches" }, { 386, 15, "Arp Zone 15" }, { 386, 17, "CC Seq Zone 1" }, { 386, 32, "CC Seq Zone 16" },
        { 386, 33, "" }, { 387, 0, "-1 dB" }, { 387, 1, "0 dB" },
        { 388, 0, "None" }, { 388, 15, "15 L+M" }, { 388, 31, "15 M" }, { 388, 33, "Any L+M" }, { 388, 34, "Any M" },
        { 388, 35, "" }, { 388, -1, "" },
        { 389, 0, "AUTO" }, { 389, 2, "B" }, { 389, 3, "3" }, { 389, -1, "-1" },
    });
}

TEST (ValueTextTables, CentsScale)
{
    // The table is symmetric around zero with growing steps. For example, 19 gives 19 ct, but 20
    // jumps to 22 ct. INT_MIN still gives a number, while values past 123 give nothing.
    expectTexts ({
        { 104, INT_MIN, "-1073741769700 ct" }, { 104, -123, "-7200 ct" }, { 104, -122, "-6700 ct" },
        // -121 to -119 lie between two ranges: no text
        { 104, -121, "" }, { 104, -120, "" }, { 104, -119, "" },
        { 104, -118, "-5300 ct" }, { 104, -117, "-5000 ct" }, { 104, -77, "-1000 ct" }, { 104, -76, "-950 ct" },
        { 104, -65, "-400 ct" }, { 104, -64, "-380 ct" }, { 104, -55, "-200 ct" }, { 104, -54, "-190 ct" },
        { 104, -45, "-100 ct" }, { 104, -44, "-95 ct" }, { 104, -35, "-50 ct" }, { 104, -34, "-48 ct" },
        { 104, -20, "-20 ct" }, { 104, -19, "-19 ct" }, { 104, 19, "19 ct" }, { 104, 20, "22 ct" }, { 104, 34, "50 ct" },
        { 104, 35, "55 ct" }, { 104, 45, "105 ct" }, { 104, 46, "110 ct" }, { 104, 55, "200 ct" }, { 104, 56, "220 ct" },
        { 104, 65, "400 ct" }, { 104, 66, "450 ct" }, { 104, 77, "1000 ct" }, { 104, 78, "1100 ct" },
        { 104, 117, "5000 ct" }, { 104, 118, "5300 ct" }, { 104, 119, "5500 ct" }, { 104, 121, "6500 ct" },
        { 104, 122, "6700 ct" }, { 104, 123, "7200 ct" }, { 104, 124, "" }, { 104, INT_MAX, "" },
    });
}

TEST (ValueTextTables, MidiControllers)
{
    // Values outside the named entries print as "MIDI n". Past 181 the text is empty.
    expectTexts ({
        { 105, -1, "NONE" }, { 105, 0, "Bank" }, { 105, 3, "MIDI 3" }, { 105, -5, "MIDI -5" }, { 105, 65, "MIDI 65" },
        { 105, 127, "Mono OFF" }, { 105, 128, "Pitch" }, { 105, 163, "Unused" }, { 105, 167, "Unused" },
        { 105, 169, "HX4 Mutes" }, { 105, 181, "ChIntKey" }, { 105, 182, "" }, { 105, INT_MIN, "MIDI -2147483648" },
    });
}

TEST (ValueTextTables, ArpeggiatorTexts)
{
    // Codes 519 and 520 put parentheses around zone numbers beyond the named ones, such as Riff
    // Zone 5 or Arp Zone 5.
    expectTexts ({
        { 503, 3, "3" }, { 510, 1, "1" }, { 599, 3, "3" },
        { 500, 0, "OFF" }, { 500, 1, "ON" }, { 501, 0, "Keys" }, { 501, 9, "1NoteAutoHi" }, { 501, 10, "" },
        { 502, 0, "Played" }, { 502, 8, "Simultaneous" }, { 502, 9, "" }, { 504, 8, "1/8" },
        { 505, -1, "Off" }, { 505, 0, "Classic" }, { 505, 1, "Step Sequencer" }, { 505, 2, "" }, { 505, -2, "" },
        { 506, 0, "Stop" }, { 506, 6, "Float Bipolar" }, { 506, 7, "" }, { 507, 0, "Fixed" }, { 507, 1, "Pattern" },
        { 508, 0, "Alg" }, { 508, 1, "Pattern" }, { 508, 2, "" }, { 509, 50, "50%" },
        { 511, 0, "First" }, { 511, 4, "MIDI 109" }, { 511, 6, "Pattern" }, { 511, 7, "Human1" }, { 511, 10, "Human4" },
        { 511, 11, "Chimp1" }, { 511, 14, "Chimp4" }, { 511, 15, "MissNotes1" }, { 511, 23, "MissNotes9" },
        { 511, 24, "" }, { 511, -1, "" },
        { 512, -12, "-12 ST" }, { 513, -1, "NONE" }, { 513, 0, "NONE" }, { 513, 1, "Long-Short" }, { 513, 7, "16 Short" },
        { 513, 9, "9" }, { 513, -2, "-2" },
        { 515, 19, "System" }, { 515, 20, "20 bpm" }, { 516, 5, ".05" }, { 516, 7, ".07" }, { 516, 10, ".10" },
        { 516, 100, ".100" }, { 518, -1, "NONE" }, { 518, 61, "C#4" },
        { 519, 0, "NONE" }, { 519, 1, "Down Beat" }, { 519, 2, "Any Beat" }, { 519, 3, "Riff Zone 3" },
        { 519, 5, "(Riff Zone 5)" },
        { 520, 0, "First Riff/Sng/Arp" }, { 520, 1, "Riff Zone 1" }, { 520, 4, "Riff Zone 4" },
        { 520, 16, "(Riff Zone 16)" }, { 520, 17, "Main Song" }, { 520, 18, "Arp Zone 1" }, { 520, 21, "Arp Zone 4" },
        { 520, 22, "(Arp Zone 5)" }, { 520, 33, "(Arp Zone 16)" }, { 520, 34, "First Riff" }, { 520, 35, "First Arp" },
        { 520, 36, "" }, { 520, -1, "" },
    });
}

TEST (ValueTextTables, NamedOperationsMatchTheDispatch)
{
    // Each named function is checked against a value that the dispatch tests above also cover, so
    // the two paths must give the same text.
    EXPECT_EQ (zoneMidiDestinationText (15), "15 L+M");
    EXPECT_EQ (zoneSourceText (15), "Arp Zone 15");
    EXPECT_EQ (controlSourceText (200), "");
    EXPECT_EQ (midiControllerText (169), "HX4 Mutes");
    EXPECT_EQ (clockSourceText (-3), "BPM");
    EXPECT_EQ (arpRhythmText (9), "9");
    EXPECT_EQ (noteLetterText (1), "C# ");
    EXPECT_EQ (noteLetterText (12), "");
    EXPECT_EQ (timeValueText (35), "0.10");
    EXPECT_EQ (ratioValueText (84), "19.5:1");
    EXPECT_EQ (fineMillisecondsText (255), "230 mS");
    EXPECT_EQ (halfDbLevelText (-95), "-47.5 dB");
    EXPECT_EQ (keysPerSecondText (21), "5.3 Key/s");
    EXPECT_EQ (centsText (123), "7200 ct");
    EXPECT_EQ (ParDes::zoneValueText (107, -10), "L: 10");
    EXPECT_EQ (ParDes::zoneMixerValueText (220, 5), "5");
    EXPECT_EQ (ParDes::masterValueText (312, 2), "RIGHT");
    EXPECT_EQ (arpValueText (516, 7), ".07");
}

TEST (ParameterNames, NameTables)
{
    // Zone-mixer codes without a name print "Index n". The multi and master tables give empty text
    // outside their ranges.
    const std::pair<int, const char*> zoneMixer[] = {
        { 200, "Insert" }, { 203, "AUX 1 FXC" }, { 206, "AUX 2 FXC" }, { 213, "Mute" }, { 214, "Index 214" },
        { 215, "Program Bank" }, { 217, "Program No." }, { 218, "Index 218" }, { 199, "Index 199" }, { -3, "Index -3" },
    };
    for (const auto& [code, name] : zoneMixer)
        EXPECT_EQ (zoneMixerParameterName (code), name) << code;

    const std::pair<int, const char*> multi[] = { { 400, "Playing Mode" }, { 401, "Multi" }, { 410, "RFU Multi" },
                                                  { 411, "" }, { 399, "" }, { INT_MIN, "" } };
    for (const auto& [code, name] : multi)
        EXPECT_EQ (multiParameterName (code), name) << code;

    const std::pair<int, const char*> master[] = { { 500, "EQ In/Out" }, { 519, "Cmp ComPrsChar" }, { 542, "EQ-Cmp Mode" },
                                                   { 543, "" }, { 499, "" }, { INT_MAX, "" } };
    for (const auto& [code, name] : master)
        EXPECT_EQ (masterParameterName (code), name) << code;
}

//==============================================================================
namespace
{
class HostParameterTextTest : public ::testing::Test
{
protected:
    FreshDataFolder data;
    // Declared after data so that the state is built inside the fresh data folder.
    MidiCntrState state;
};
} // namespace

TEST_F (HostParameterTextTest, NamesAcrossEveryGroup)
{
    // Indices 0 to 255 are 16 mixer parameters per channel: 255 = 15 + 16 × 15. From 256 come 128
    // controllers per channel: 2183 = 256 + 128 × 15 + 7. Multi parameters start at 2304, then one
    // pitch wheel and one pressure per channel, then 128 aftertouch notes per channel: 4393 = 2346
    // + 128 × 15 + 127.
    const std::pair<int, const char*> names[] = {
        { 0, "RFU Ch.1" }, { 1, "Insert Out Ch.1" }, { 2, "FX Alloc Ch.1" }, { 4, "Aux 1 Level Ch.1" },
        { 7, "Aux 2 Level Ch.1" }, { 9, "Pan Ch.1" }, { 10, "Level Ch.1" }, { 12, "Solo Ch.1" }, { 13, "Mute Ch.1" },
        { 14, "Program Bank Ch.1" }, { 15, "Program No. Ch.1" }, { 27, "Program Ch.2" }, { 255, "Program No. Ch.16" },
        { 256, "MIDI 0 Ch.1" }, { 2183, "MIDI 7 Ch.16" }, { 2303, "MIDI 127 Ch.16" },
        { 2304, "RFU Multi" }, { 2305, "Playing Mode" }, { 2306, "AUX 1 Override" }, { 2311, "AUX 2 Ovr Mod" },
        { 2312, "Multi Bank No" }, { 2313, "Multi Prog No" },
        { 2314, "Pitch Wheel Ch.1" }, { 2329, "Pitch Wheel Ch.16" }, { 2330, "Channel 1 Pressure" },
        { 2345, "Channel 16 Pressure" }, { 2346, "AfterTch.1 Nt 1" }, { 4393, "AfterTch.16 Nt 128" },
    };
    for (const auto& [index, name] : names)
    {
        if (index < quenda::kNumHostParameters) // the VST2 build ends before the pitch wheels
        {
            EXPECT_EQ (state.getHostParameterName (index), name) << index;
        }
    }

    // The display name is the host name without its channel suffix.
    EXPECT_EQ (state.getParameterDisplayName (1), "Insert Out");
    EXPECT_EQ (state.getParameterDisplayName (2183), "MIDI 7");
    EXPECT_EQ (state.getParameterDisplayName (2305), "Playing Mode");

    // Channel index 2 shows as Ch.3.
    const int cutoff = paramindex::controller (2, 74);
    EXPECT_EQ (state.getHostParameterName (cutoff), "MIDI 74 Ch.3");
    // The new name replaces "MIDI 74" in both forms. The host name keeps its channel suffix.
    state.getParameterMap().setNameCode (cutoff, "Filter Cutoff");
    EXPECT_EQ (state.getHostParameterName (cutoff), "Filter Cutoff Ch.3");
    EXPECT_EQ (state.getParameterDisplayName (cutoff), "Filter Cutoff");
}

TEST_F (HostParameterTextTest, ValueTextsFollowTheMapsCodes)
{
    // Each index's text follows the value-text code the map gives it. For example, index 15 names
    // program 133 from the loaded bank.
    const TextCase cases[] = {
        { 0, 0, "NONE" }, { 0, 12, "12 Pan+Comp            " }, { 1, 1, "ON" }, { 4, 50, "50%" }, { 7, 0, "OFF" }, { 7, 96, "0 dB" },
        { 9, -10, "L: 10" }, { 9, 0, "< 0 >" }, { 10, -6, "-6 dB" }, { 11, 0, "NONE" }, { 14, 0, "Bank 1" },
        { 15, 133, "133 Warm Pluck          " }, { 256, 64, "64" }, { 2304, 5, "5 " }, { 2305, 1, "PROGRAM" }, { 2305, 2, "MULTI" },
        { 2308, 255, "255" }, { 2312, 31, "Bank 32" }, { 2314, 8192, "8192" }, { 4393, 127, "127" },
    };
    for (const auto& c : cases)
    {
        if (c.code < quenda::kNumHostParameters)
        {
            EXPECT_EQ (state.getParameterValueText (c.code, c.value), c.text) << "index " << c.code << " value " << c.value;
        }
    }
}

// Every host parameter over its whole range and one beyond each end, and every code near
// the groups with extreme values: texts stay plain, short and within their buffer.
TEST_F (HostParameterTextTest, SweepOfEveryCodeAndRange)
{
    FakeNames names;
    auto expectPlain = [] (const juce::String& text, int code, int value)
    {
        // Every text must be under 48 characters and use only printable ASCII from 32 to 126.
        ASSERT_LT (text.length(), 48) << code << " " << value;
        for (auto c : text)
            ASSERT_TRUE (c >= 32 && c < 127) << code << " " << value;
    };

    const auto& map = state.getParameterMap();
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
        for (auto v = (juce::int64) map.getMinimum (i) - 1; v <= (juce::int64) map.getMaximum (i) + 1; ++v)
            expectPlain (state.getParameterValueText (i, (int) v), map.getValueTextCode (i), (int) v);

    for (int code = -2; code <= 3010; ++code)
    {
        // Codes 1000 to 1989 are skipped by jumping straight to 1990.
        if (code == 1000)
            code = 1990;
        // The extreme values are tried on every code in the sweep, besides the dense range from
        // -300 to 300.
        for (int v : { INT_MIN, INT_MIN + 1, -1000, INT_MAX - 1, INT_MAX })
            expectPlain (valueText (code, v, &names), code, v);
        for (int v = -300; v <= 300; ++v)
            expectPlain (valueText (code, v, &names), code, v);
    }
}

//==============================================================================
namespace
{
// Collects the id and text of each item, and checks along the way that every item is enabled and
// unticked.
std::vector<ValueMenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<ValueMenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        items.push_back ({ item.itemID, item.text });
    }
    return items;
}
} // namespace

TEST (ValueMenu, ItemsOfferTheRangeWithIdsOffsetBy1000)
{
    struct MenuCase { int code, first, last; size_t count; int firstId; const char* firstText; int lastId; const char* lastText; };
    // Each item id is its value plus 1000, so pan -64 gets id 936 and 64 gets 1064.
    const MenuCase cases[] = {
        { 778, 0, 1, 2, 1000, "OFF", 1001, "ON" },
        { 744, 0, 31, 32, 1000, "Bank 1", 1031, "Bank 32" },
        { 107, -64, 64, 129, 936, "L: 64", 1064, "R: 64" },
        { 307, 100, 104, 5, 1100, "140 mS", 1104, "145 mS" },   // the unnamed seam shows as empty items
        { 0, -1001, -999, 2, -1, "-1001", 1, "-999" },          // -1000 would carry the dismissal id
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        const auto items = itemsOf (buildValueMenu (buildValueMenuItems (c.code, c.first, c.last, nullptr)));
        ASSERT_EQ (items.size(), c.count);
        EXPECT_EQ (items.front().itemId, c.firstId);
        EXPECT_EQ (items.front().text, c.firstText);
        EXPECT_EQ (items.back().itemId, c.lastId);
        EXPECT_EQ (items.back().text, c.lastText);
    }

    // The seam value 101 still gets an item, with empty text, and 102 keeps its own id of 1102.
    const auto seam = buildValueMenuItems (307, 100, 104, nullptr);
    EXPECT_EQ (seam[1].text, "");
    EXPECT_EQ (seam[2].itemId, 1102);
}

TEST (ValueMenu, EmptyAndExtremeRanges)
{
    // A range whose first value is above its last gives no items.
    EXPECT_TRUE (buildValueMenuItems (778, 1, 0, nullptr).empty());
    EXPECT_TRUE (buildValueMenuItems (0, INT_MAX - 1, INT_MAX, nullptr).empty());  // ids beyond int
    // The full int range is cut to kMaxValueMenuItems items, starting from INT_MIN.
    const auto wide = buildValueMenuItems (0, INT_MIN, INT_MAX, nullptr);
    ASSERT_EQ ((int) wide.size(), kMaxValueMenuItems);
    EXPECT_EQ (wide.front().text, "-2147483648");

    if (quenda::kIsVst2Build)
        return; // no pitch-wheel parameters in the VST2 build
    FreshDataFolder data;
    MidiCntrState state;
    const auto& map = state.getParameterMap();
    const int pitchBend = paramindex::pitchBend (0);
    // The pitch wheel's 16384 values all fit within the item limit.
    EXPECT_EQ (buildValueMenuItems (map.getValueTextCode (pitchBend), map.getMinimum (pitchBend),
                                    map.getMaximum (pitchBend), nullptr).size(), 16384u);
}

TEST (ValueMenu, PopupLookColours)
{
    const auto look = createPopupLookAndFeel();
    ASSERT_NE (look, nullptr);
    // Black background, white text, and a grey highlight.
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (look->findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff808080u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xffffffffu);
}

TEST (ValueMenu, ShownThroughTheSeamAnswersTheValue)
{
    FreshDataFolder data;
    MidiCntrState state;
    StateServices services (state, nullptr);
    ScriptedUi ui;
    services.useUi (ui);
    std::vector<int> answers;
    const auto keep = [&answers] (int v) { answers.push_back (v); };

    // Part 1's pan (-64..64): a negative value is a choice like any other.
    ui.expectMenuChoice ("L: 20");
    ui.expectMenu (0);
    services.showParameterValueMenu (9, keep);
    services.showParameterValueMenu (9, keep);
    EXPECT_EQ (answers, (std::vector<int> { -20, kValueMenuDismissed }));
    // Pan runs from -64 to 64, which gives 129 items.
    EXPECT_EQ (ui.asked()[0].itemTexts.size(), 129);

    // Object numbers are named from the stores.
    juce::StringArray names;
    for (int v = 1; v <= 3; ++v)
        names.add (state.getRN7().getValueText (2100, v));
    // Id 1003 chooses value 3. The item texts must match the names the state gives for objects 1
    // to 3.
    ui.expectMenu (1003).withItems (names);
    services.showValueMenu (2100, 1, 3, keep);
    EXPECT_EQ (answers.back(), 3);
}
