#include "library/ArrangementFileFormat.h"
#include <gtest/gtest.h>

namespace
{
namespace fmt = ArrangementFileFormat;

const juce::uint8* bytesOf (const juce::MemoryBlock& b) { return static_cast<const juce::uint8*> (b.getData()); }

juce::uint32 bigEndianAt (const juce::MemoryBlock& b, int pos)
{
    const auto* p = bytesOf (b) + pos;
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
}

juce::String textAt (const juce::MemoryBlock& b, int pos, int length)
{
    return juce::String (reinterpret_cast<const char*> (bytesOf (b)) + pos, (size_t) length);
}

// A 300-byte record named name (blank padded to 24) with bytes counting up from seed after it.
juce::MemoryBlock record (const juce::String& name, int seed = 0)
{
    juce::MemoryBlock r (300);
    auto* p = static_cast<juce::uint8*> (r.getData());
    for (int i = 0; i < 300; ++i)
        p[i] = i < 24 ? (juce::uint8) (i < name.length() ? name[i] : ' ') : (juce::uint8) (seed + i);
    return r;
}

// The processor's bank chunk: its header, then 64 distinct records.
juce::MemoryBlock bankChunk (int seed)
{
    juce::MemoryBlock chunk ("T73xx_Plugin_BankVersion100", 27);
    for (int slot = 0; slot < 64; ++slot)
        chunk.append (record ("Slot " + juce::String (slot), seed + slot).getData(), 300);
    return chunk;
}

// Data with marker text and the version text after it at pos and, after the chunk header,
// the record; total bytes in all.
juce::MemoryBlock withMarkerAt (const char* marker, int pos, const juce::MemoryBlock& payload, size_t total, int header,
                                const char* version = "Version100")
{
    juce::MemoryBlock data (total, true);
    const auto markerLength = std::strlen (marker);
    data.copyFrom (marker, pos, juce::jmin (markerLength, total - (size_t) pos));
    const auto versionAt = (size_t) pos + markerLength;
    if (versionAt < total)
        data.copyFrom (version, (int) versionAt, juce::jmin (std::strlen (version), total - versionAt));
    const auto room = (int) total - (pos + header);
    if (room > 0)
        data.copyFrom (payload.getData(), pos + header, juce::jmin ((size_t) room, payload.getSize()));
    return data;
}
} // namespace

TEST (ArrangementFileFormat, MarkerSearchComparesFirstAndLastBytesWithinTheScan)
{
    const juce::MemoryBlock data ("xxT_________s..T73xxPluginSettings", 34);
    struct Case { const char* marker; int scan; int found; };
    const Case cases[] = {
        { "T73xxPluginSettings", 300, 15 },   // the loose run at 2 is only 11 long
        { "Tabcdefghis", 300, 2 },            // 11 long: the run at 2 passes
        { "T73xxPluginSettings", 15, -1 },    // start 15 lies outside the scan
        { "T73xxPluginSettings", 16, 15 },
        { "T", 300, -1 },                     // shorter than 2
        { "", 300, -1 },
        { "T73xxPluginSettingsX", 300, -1 },  // no span fits the data
        { "T73xxPluginSettings", -5, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fmt::findMarker (c.marker, data, c.scan), c.found) << c.marker << " " << c.scan;
    EXPECT_EQ (fmt::findMarker ("ab", juce::MemoryBlock(), 10), -1);
}

TEST (ArrangementFileFormat, BankFileHasThePublishedLayout)
{
    const auto chunk = bankChunk (3);
    const auto file = fmt::buildBankFile (chunk);
    ASSERT_EQ (file.getSize(), 19387u);
    EXPECT_EQ (textAt (file, 0, 4), "CcnK");
    EXPECT_EQ (bigEndianAt (file, 4), 19379u);
    EXPECT_EQ (textAt (file, 8, 4), "FBCh");
    EXPECT_EQ (bigEndianAt (file, 12), 1u);
    EXPECT_EQ (textAt (file, 16, 4), "T752");
    EXPECT_EQ (bigEndianAt (file, 20), 0x00010000u);
    EXPECT_EQ (bigEndianAt (file, 24), 64u);
    EXPECT_EQ (juce::MemoryBlock (bytesOf (file) + 28, 128), juce::MemoryBlock (128, true));
    EXPECT_EQ (bigEndianAt (file, 156), 19227u);
    EXPECT_EQ (textAt (file, 160, 27), "T7520_Plugin_BankVersion100");
    EXPECT_EQ (juce::MemoryBlock (bytesOf (file) + 187, 19200), juce::MemoryBlock (bytesOf (chunk) + 27, 19200));

    // Read back: the same 64 records, behind the file's own header text.
    const auto back = fmt::extractBankChunk (file);
    ASSERT_EQ (back.getSize(), 19227u);
    EXPECT_EQ (juce::MemoryBlock (bytesOf (back) + 27, 19200), juce::MemoryBlock (bytesOf (chunk) + 27, 19200));

    // The template: same header, five named records and 59 blank ones.
    const auto empty = fmt::makeBankTemplate();
    ASSERT_EQ (empty.getSize(), 19387u);
    EXPECT_EQ (juce::MemoryBlock (empty.getData(), 187), juce::MemoryBlock (file.getData(), 187));
    const char* names[] = { "Starters", "Potatoes", "Meat", "Synths", "Slow Pads", "------------------------" };
    for (int slot : { 0, 1, 2, 3, 4, 5, 63 })
        EXPECT_EQ (textAt (empty, 187 + 300 * slot, 24).trimEnd(), names[juce::jmin (slot, 5)]);
    EXPECT_EQ (juce::MemoryBlock (bytesOf (empty) + 187 + 24, 276), juce::MemoryBlock (bytesOf (empty) + 187 + 63 * 300 + 24, 276));

    // A chunk without all 64 records makes no file.
    EXPECT_TRUE (fmt::buildBankFile (juce::MemoryBlock (bytesOf (chunk), 19226)).isEmpty());
}

TEST (ArrangementFileFormat, BankMarkerCountsWithinTheFirst200Bytes)
{
    const auto chunk = bankChunk (5);
    const juce::MemoryBlock records (bytesOf (chunk) + 27, 19200);
    struct Case { const char* marker; int pos; bool loads; const char* version = "Version100"; };
    const Case cases[] = {
        { "T73xx_Plugin_Bank", 0, true },     // a raw bank chunk saved as a file
        { "T7520_Plugin_Bank", 160, true },
        { "T73xx_Plugin_Bank", 199, true },
        { "T7520_Plugin_Bank", 170, true },   // a file of ours whose header is longer
        { "T73xx_Plugin_Bank", 200, false },
        // Chunks of other origins: not ours, though their first and last letters match.
        { "Tabcdefghijklmnok", 10, false },
        { "Take the old walk", 0, false },
        { "Tabcdefghijklmnok", 160, false },
        { "T73xx_Plugin_Bank", 160, false, "Version200" },
    };
    for (const auto& c : cases)
    {
        const auto file = withMarkerAt (c.marker, c.pos, records, (size_t) c.pos + 19227, 27, c.version);
        const auto back = fmt::extractBankChunk (file);
        EXPECT_EQ (! back.isEmpty(), c.loads) << c.marker << " at " << c.pos;
        if (c.loads)
        {
            EXPECT_EQ (juce::MemoryBlock (bytesOf (back) + 27, 19200), records);
        }
    }
    // Cut one byte short of the chunk's end: nothing is taken.
    EXPECT_TRUE (fmt::extractBankChunk (withMarkerAt ("T73xx_Plugin_Bank", 100, records, 100 + 19226, 27)).isEmpty());
    EXPECT_TRUE (fmt::extractBankChunk (juce::MemoryBlock ("T73xx_Plugin_Bank", 17)).isEmpty());
}

TEST (ArrangementFileFormat, PresetFileKeepsItsLayoutForEveryName)
{
    for (const juce::String name : { "Strings", "Effects", "Presets", "Tapes and Strings", "Starters", "", "T73xxPluginSettings" })
    {
        SCOPED_TRACE (name);
        const auto rec = record (name, 11);
        const auto file = fmt::buildPresetFile (rec);
        ASSERT_EQ (file.getSize(), 389u);
        EXPECT_EQ (textAt (file, 0, 4), "CcnK");
        EXPECT_EQ (bigEndianAt (file, 4), 381u);
        EXPECT_EQ (textAt (file, 8, 4), "FPCh");
        EXPECT_EQ (bigEndianAt (file, 12), 1u);
        EXPECT_EQ (textAt (file, 16, 4), "T752");
        EXPECT_EQ (bigEndianAt (file, 20), 0x00010000u);
        EXPECT_EQ (bigEndianAt (file, 24), 2314u);
        EXPECT_EQ (juce::MemoryBlock (bytesOf (file) + 28, 23), juce::MemoryBlock (rec.getData(), 23));
        EXPECT_EQ (bytesOf (file)[51], '-');
        EXPECT_EQ (juce::MemoryBlock (bytesOf (file) + 52, 4), juce::MemoryBlock (4, true));
        EXPECT_EQ (bigEndianAt (file, 56), 329u);
        EXPECT_EQ (textAt (file, 60, 29), "T7520PluginSettingsVersion100");
        EXPECT_EQ (juce::MemoryBlock (bytesOf (file) + 89, 300), rec);
        EXPECT_EQ (fmt::extractPresetRecord (file), rec);
    }
    const auto empty = fmt::makePresetTemplate();
    EXPECT_EQ (textAt (empty, 28, 24), juce::String::repeatedString ("-", 24));
    EXPECT_EQ (juce::MemoryBlock (bytesOf (empty) + 52, 4), juce::MemoryBlock (4, true));
    EXPECT_EQ (juce::MemoryBlock (empty.getData(), 89), juce::MemoryBlock (fmt::buildPresetFile (record ("------------------------")).getData(), 89));
}

TEST (ArrangementFileFormat, PresetReaderFindsEveryKnownMarkerAndNoBytesPastTheEnd)
{
    const auto rec = record ("Found", 21);
    struct Case { const char* marker; int pos; size_t total; bool loads; };
    const Case cases[] = {
        { "T73xxPluginSettings", 60, 389, true },
        { "T7520PluginSettings", 60, 389, true },
        { "T7520PluginSettings", 72, 401, true },   // a file of ours whose header is longer
        { "Tzzzzzzzzzzzzzzzzzs", 60, 389, false },  // not ours, though its first and last letters match
        { "Tape Echo Warm Pads", 28, 505, false },  // another plug-in's program name
        { "T73xxPluginSettings", 0, 329, true },    // a raw program chunk
        { "T73xxPluginSettings", 299, 628, true },
        { "T73xxPluginSettings", 300, 629, false },
        { "T73xxPluginSettings", 0, 299, false },   // under 300 bytes
        { "T73xxPluginSettings", 60, 388, false },  // the record runs past the end
        { "T73xxPluginSettings", 281, 300, false }, // cut right after the marker
    };
    for (const auto& c : cases)
    {
        // An exact copy of the data's bytes, so that AddressSanitizer sees every read past them.
        const auto data = withMarkerAt (c.marker, c.pos, rec, c.total, 29);
        std::vector<juce::uint8> exact (bytesOf (data), bytesOf (data) + data.getSize());
        const juce::MemoryBlock file (exact.data(), exact.size());
        const auto back = fmt::extractPresetRecord (file);
        EXPECT_EQ (! back.isEmpty(), c.loads) << c.marker << " at " << c.pos << " in " << c.total;
        if (c.loads)
        {
            EXPECT_EQ (back, rec);
        }
    }

    // A header that passes the loose test (name "Strings" puts an 's' 18 bytes after the
    // identifier's 'T') does not hide the real chunk.
    auto file = fmt::buildPresetFile (record ("Strings", 1));
    EXPECT_EQ (fmt::findMarker (fmt::ProgramChunk::marker, file, 300), 16);
    EXPECT_EQ (fmt::extractPresetRecord (file), record ("Strings", 1));
}

TEST (ArrangementFileFormat, ProposedFileNamesAreLegal)
{
    struct Case { const char* name; const char* fileName; };
    const Case cases[] = {
        { "Starters                ", "Starters" },
        { "Slow Pads", "Slow Pads" },
        { "AC/DC: Live?", "ACDC Live" },
        { "..\\..\\etc", "etc" },
        { "  ...  ", "Untitled" },
        { "------------------------", "------------------------" },
        { "a\x01" "b\x1f" "c", "abc" },
        { "", "Untitled" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fmt::fileNameFor (c.name), c.fileName) << c.name;
    EXPECT_EQ (fmt::fileNameFor (juce::String::repeatedString ("n", 300)).length(), 100);
}
