/*
 * Checks the fixed-offset readers of a program record, each given a SafeBytes view of a record
 * built with the recordbuilder Program helper: name, type text, table position, common block and
 * head. It then checks the packed-bit setters and the routing and source names. Last comes
 * SafeBytes itself, whose zero reads outside the block let these readers take short or empty
 * records.
 */
#include "model/ProgramLayout.h"
#include "support/ProgramRecordBuilder.h"
#include <gtest/gtest.h>

using namespace recordbuilder;

TEST (ProgramLayout, NameLeavesOutZeroAndHighBytes)
{
    Program p (0, "Bright Grand");
    // Byte 3 is the 'g' and byte 7 the 'G' of the name, and both vanish from the expected text, so
    // bytes above 127 and zeros are skipped rather than replaced.
    p.set (3, 0xE9).set (7, 0);
    // Twenty bytes are read: the 10 kept characters plus the 8 spaces the builder pads the
    // 12-letter name with.
    EXPECT_EQ (readProgramName (SafeBytes (p.block())), juce::String ("Briht rand") + juce::String::repeatedString (" ", 8));

    const Program blanks (0, "");
    EXPECT_EQ (readProgramName (SafeBytes (blanks.block())), juce::String::repeatedString (" ", 20));

    // A record shorter than 20 bytes yields only the bytes it has.
    const juce::MemoryBlock shortRecord ("Pad", 3);
    EXPECT_EQ (readProgramName (SafeBytes (shortRecord)), "Pad");
    EXPECT_EQ (readProgramName (SafeBytes()), "");
}

TEST (ProgramLayout, TypeTextComesFromByte157)
{
    Program p;
    EXPECT_EQ (programTypeText (SafeBytes (p.block())), "ZORV");
    p.set (157, 'x');
    // Only a lower-case 'x' at byte 157 gives "HX4" and an organ program; the upper-case 'X' below
    // falls back to "ZORV".
    EXPECT_EQ (programTypeText (SafeBytes (p.block())), "HX4");
    EXPECT_TRUE (isOrganProgram (SafeBytes (p.block())));
    p.set (157, 'X');
    EXPECT_EQ (programTypeText (SafeBytes (p.block())), "ZORV");
    EXPECT_EQ (programTypeText (SafeBytes()), "ZORV");
}

TEST (ProgramLayout, TablePositionFollowsTheLayerCount)
{
    struct Case { int layerByte; bool bankRule; int position; };
    // The rows follow 250 + 318 × layers (3 gives 1204, 127 gives 40636); the bank rule makes the
    // result one less only at exactly 32 layers (10425 against 10426).
    const Case cases[] = {
        { 0, false, 250 },     { 0, true, 250 },      { 3, false, 1204 },   { 3, true, 1204 },
        { 31, true, 10108 },   { 32, true, 10425 },   { 32, false, 10426 }, { 33, true, 10744 },
        { 127, false, 40636 },
        // A negative layer count means no table, never one before the record.
        { 0x80, false, -1 },   { 0xFF, true, -1 },    { 0xFF, false, -1 },
    };
    for (const auto& c : cases)
    {
        Program p;
        p.set (60, c.layerByte);
        EXPECT_EQ (vptTablePosition (SafeBytes (p.block()), c.bankRule), c.position) << c.layerByte << " " << c.bankRule;
    }

    // Sixty bytes end just before byte 60, so the layer count reads as 0 and the position is 250.
    const juce::MemoryBlock sixtyBytes (60, true);
    EXPECT_EQ (programLayerCount (SafeBytes (sixtyBytes)), 0);
    EXPECT_EQ (vptTablePosition (SafeBytes (sixtyBytes), false), 250);
}

TEST (ProgramLayout, CommonBlockAndHeadHaveFixedSizes)
{
    juce::MemoryBlock program (100, false);
    for (int i = 0; i < 100; ++i)
        program[i] = (char) (i + 1);

    const auto common = programCommonBlock (SafeBytes (program));
    ASSERT_EQ (common.getSize(), 133u);
    // The common block is the 133 bytes from offset 25, so common[i] = program[25 + i] = i + 26;
    // from i = 75 on it passes the record's end and reads 0.
    for (int i = 0; i < 133; ++i)
        EXPECT_EQ ((std::uint8_t) common[i], i + 25 < 100 ? i + 26 : 0) << i;

    const auto head = programHead (SafeBytes (program));
    ASSERT_EQ (head.getSize(), 20u);
    EXPECT_EQ (std::memcmp (head.getData(), program.getData(), 20), 0);

    EXPECT_EQ (programCommonBlock (SafeBytes()).getSize(), 133u);
    EXPECT_EQ (programHead (SafeBytes()).getSize(), 20u);
}

TEST (ProgramLayout, PackedFieldSettersKeepTheOtherBits)
{
    struct Case { const char* what; int result, expected; };
    // withLow7 replaces bits 0 to 6 with the level masked to 7 bits, so bit 7 comes only from the
    // old value: 0x80 with 200 gives 0xC8.
    const Case cases[] = {
        { "bit 1 of 0x1C set", withBit (0x1C, 1, 1), 0x1E },
        { "bit 2 of 0x07 cleared", withBit (0x07, 2, 0), 0x03 },
        { "bit 0 of 0xFF set again", withBit (0xFF, 0, 1), 0xFF },
        { "level 5 under output flag", withLow7 (0x80, 5), 0x85 },
        { "level 127 keeps flag off", withLow7 (0x00, 127), 0x7F },
        { "level 200 masked, flag kept", withLow7 (0x80, 200), 0xC8 },
        { "level 0x85 cannot set the flag", withLow7 (0x00, 0x85), 0x05 },
        { "output flag cleared", withBit7 (0xFF, 0), 0x7F },
        { "output flag set", withBit7 (0x05, 1), 0x85 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.result, c.expected) << c.what;
}

TEST (ProgramLayout, RoutingAndSourceNames)
{
    const std::pair<int, const char*> routing[] = {
        { 0, "Global" }, { 1, "Synth" }, { 2, "Aux 1" }, { 3, "Aux 2" }, { 4, "Prg Insert" },
        { 5, "Layer Insert 1" }, { 12, "Layer Insert 8" }, { 13, "" }, { -1, "" },
    };
    for (const auto& [value, text] : routing)
        EXPECT_EQ (fxRoutingName (value), text) << value;

    const std::pair<int, const char*> sources[] = {
        { -1, "NONE" }, { -128, "NONE" }, { 0, "CONTROLLER #0" }, { 5, "CONTROLLER #5" },
        { 127, "CONTROLLER #127" }, { 128, "Description" }, { 129, "CC# 129" }, { 1, "MOD WHEEL" },
        { 12, "SLIDER 1" }, { 29, "VARIATION" }, { 64, "SW.PEDAL 1a" }, { 69, "SWITCH 4" },
        { 83, "SWITCH 4" }, { 90, "SWITCH 9" }, { 91, "CONTROLLER #91" },
    };
    for (const auto& [code, text] : sources)
        EXPECT_EQ (controllerSourceName (code), text) << code;
}

TEST (SafeBytes, ReadsOutsideAreZeroAndWritesOutsideAreDropped)
{
    juce::MemoryBlock b (4, true);
    b[0] = (char) 0x81; b[1] = 0x02; b[3] = 0x7F;
    const SafeBytes view (b);
    EXPECT_EQ (view.u8 (0), 0x81);
    EXPECT_EQ (view.s8 (0), -127);
    // 16-bit reads are big-endian: 0x81 then 0x02 give 0x8102.
    EXPECT_EQ (view.u16 (0), 0x8102);
    EXPECT_EQ (view.s16 (0), (int) (std::int16_t) 0x8102);
    // The low byte of this pair lies past the end and reads 0.
    EXPECT_EQ (view.u16 (3), 0x7F00);
    EXPECT_EQ (view.u8 (-1), 0);
    EXPECT_EQ (view.u8 (4), 0);
    EXPECT_EQ (view.u8 (std::numeric_limits<std::int64_t>::min()), 0);

    // The copy keeps all 8 requested bytes, with two zeros before the data and two after.
    const auto copied = view.copy (-2, 8);
    const std::uint8_t expected[] = { 0, 0, 0x81, 2, 0, 0x7F, 0, 0 };
    ASSERT_EQ (copied.getSize(), sizeof (expected));
    EXPECT_EQ (std::memcmp (copied.getData(), expected, sizeof (expected)), 0);

    EXPECT_FALSE (writeByteInside (b, 4, 1));
    EXPECT_FALSE (writeByteInside (b, -1, 1));
    // Only the low 8 bits are stored, and the block's size never changes.
    EXPECT_TRUE (writeByteInside (b, 2, 0x1AB));
    EXPECT_EQ ((std::uint8_t) b[2], 0xAB);
    EXPECT_EQ (b.getSize(), 4u);
}
