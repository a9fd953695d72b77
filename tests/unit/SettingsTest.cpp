/*
 * Tests the token format settings are stored in, how MidiCntrState loads, repairs and writes the
 * settings file, the file write beneath it and where the data files lie. Each file test first
 * makes a FreshDataFolder so that settingsFile and the other paths point into an empty folder. A
 * MidiCntrState then reads the file when built and, as the round trip shows, writes it again when
 * destroyed.
 */
#include "core/MidiCntrState.h"
#include "core/Settings.h"
#include "support/TestSupport.h"

namespace
{
// Tokens v0 to v(count-1) in stored form; tokens (3) gives "^|v0|^^|v1|^^|v2|^".
juce::String tokens (int count)
{
    juce::StringArray list;
    for (int i = 0; i < count; ++i)
        list.add ("v" + juce::String (i));
    return settings::joinSettingsTokens (list);
}

// Takes raw bytes so the garbled case's zero byte (from i = 0) reaches the file unchanged; the
// parent folder is created before the write.
void writeSettings (const std::string& bytes)
{
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithData (bytes.data(), bytes.size());
}

void writeSettings (const juce::String& text) { writeSettings (text.toStdString()); }
} // namespace

TEST (SettingsTokens, SplitAndJoin)
{
    struct Case { const char* text; std::vector<const char*> entries; };
    // Text before the first opening marker is skipped, as "x^||^" shows; a token with no closing
    // marker, or a closing marker where an opening one belongs, ends the split with the entries
    // read so far.
    const Case cases[] = {
        { "^|1|^^||^^|0|^", { "1", "", "0" } },
        { "^||^^|x|^^|y|^", { "", "x", "y" } },
        { "^|a|^^|b", { "a" } },              // a missing closing marker ends the split
        { "garbage", {} },
        { "|^^|a|^", {} },                    // a closing marker at the start ends the split
        { "x^||^", { "" } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto entries = settings::splitSettingsTokens (c.text);
        ASSERT_EQ (entries.size(), (int) c.entries.size());
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ (entries[i], c.entries[(size_t) i]);
    }
    EXPECT_EQ (settings::joinSettingsTokens ({ "1", "", "0" }), "^|1|^^||^^|0|^");
}

TEST (SettingsFile, MissingFileGivesDefaultsAndWritesThem)
{
    FreshDataFolder data;
    MidiCntrState state;
    ASSERT_EQ (state.getSettings().entries().size(), 55);
    EXPECT_EQ (state.getSettings().entries()[0], "1.0.6 - 0 0 0");
    EXPECT_EQ (state.getSettings().entries()[8], "1");
    EXPECT_EQ (state.getSettings().entries()[42], "1");
    EXPECT_EQ (state.getSettings().entries()[47], "1");
    EXPECT_EQ (state.getSettings().entries()[10], "333");
    EXPECT_EQ (state.getSettings().entries()[17], "402");
    EXPECT_EQ (state.getSettings().getMidiDelays(), juce::Array<int> ({ 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ ((int) state.getSettings().isClockOn(), 0);
    EXPECT_EQ ((int) state.getSettings().isAutomationOn(), 1);
    EXPECT_EQ (state.getCurrentChannel(), 1);
    // Building the state wrote the defaults out: entry 0, then entry 1 as "-1".
    EXPECT_TRUE (settingsFile().loadFileAsString().startsWith ("^|1.0.6 - 0 0 0|^^|-1|^"));
    EXPECT_EQ (settings::splitSettingsTokens (settingsFile().loadFileAsString()).size(), 55);
}

TEST (SettingsFile, LoadRepairsAndRoundTrips)
{
    // Byte i is i × 37 mod 256; as 37 is odd, the first 256 bytes take every value once.
    std::string garbled;
    for (int i = 0; i < 300; ++i)
        garbled += (char) ((i * 37) & 0xff);

    // Fewer than three tokens, or under 6 characters, give the defaults; three or more are kept
    // and padded with "0" up to 55, extras dropped. The cut case keeps 100 characters: v0 to v9 at
    // 6 each and v10 to v14 at 7 make 95, then five characters of v15, so 15 whole tokens load.
    struct Case { std::string bytes; int expectedSize; juce::String first, entry54; };
    const Case cases[] = {
        { "^|1|^^|2|^", 55, "1.0.6 - 0 0 0", "0" },         // two tokens: defaults
        { tokens (3).toStdString(), 55, "v0", "0" },         // three tokens, padded with "0"
        { tokens (60).toStdString(), 55, "v0", "v54" },      // excess dropped
        { "short", 55, "1.0.6 - 0 0 0", "0" },               // below 6 characters
        { garbled, 55, "1.0.6 - 0 0 0", "0" },
        { tokens (30).toStdString().substr (0, 100), 55, "v0", "0" }, // truncated mid-token
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        FreshDataFolder data;
        writeSettings (c.bytes);
        MidiCntrState state;
        EXPECT_EQ (state.getSettings().entries().size(), c.expectedSize);
        EXPECT_EQ (state.getSettings().entries()[0], c.first);
        EXPECT_EQ (state.getSettings().entries()[54], c.entry54);
    }

    FreshDataFolder data;
    {
        MidiCntrState state;
        state.getSettings().entries().set (43, "1");
        state.getSettings().entries().set (3, "keep me");
    } // saved at shut-down
    // The first state wrote the file as it was destroyed; this one reads entry 3 back, and entry
    // 43 at "1" turns the clock on.
    MidiCntrState again;
    EXPECT_EQ (again.getSettings().entries()[3], "keep me");
    EXPECT_EQ ((int) again.getSettings().isClockOn(), 1);
}

TEST (SettingsFile, StartUpRepairsChannelAndLatency)
{
    FreshDataFolder data;
    auto list = settings::defaults();
    list.set (42, "12");
    list.set (10, "333");
    list.set (14, "7");
    list.set (11, "3");
    list.set (47, "0");
    writeSettings (settings::joinSettingsTokens (list));

    // Entry 42 keeps 12 yet the channel in use stays 1. With entry 10 at 333, latency i comes from
    // entry 11 + i: 3 for index 0, and 7 for index 3 from entry 14.
    MidiCntrState state;
    EXPECT_EQ (state.getSettings().entries()[42], "12");
    EXPECT_EQ (state.getCurrentChannel(), 1);
    EXPECT_EQ (state.getLatency (3), 7);
    EXPECT_EQ (state.getLatency (0), 3);
    EXPECT_EQ (state.getLatency (9), 0);
    EXPECT_EQ ((int) state.getSettings().isAutomationOn(), 0);

    list.set (42, "x");
    list.set (10, "12");
    writeSettings (settings::joinSettingsTokens (list));
    // A non-number in entry 42 becomes "1"; with entry 10 no longer 333 the latencies read 0, and
    // entry 17 is back at 402.
    MidiCntrState reset;
    EXPECT_EQ (reset.getSettings().entries()[42], "1");
    EXPECT_EQ (reset.getLatency (3), 0);
    EXPECT_EQ (reset.getSettings().entries()[17], "402");
}

TEST (SettingsFile, UnusableDataFolderStillStarts)
{
    FreshDataFolder data;
    // The data folder's name is taken by a file: nothing can be written, nothing may fail.
    data.pluginFolder().replaceWithText ("in the way");
    MidiCntrState state;
    // The defaults are still in force: 55 entries, automation on.
    EXPECT_EQ (state.getSettings().entries().size(), 55);
    EXPECT_EQ ((int) state.getSettings().isAutomationOn(), 1);
}

TEST (SafeWrite, FailedWriteKeepsTheOldFile)
{
    FreshDataFolder data;
    const auto file = pluginDataFile ("T73XX_Program Data.dat");
    ASSERT_TRUE (writeBlockToFile (juce::MemoryBlock ("old bytes", 9), file));

    // The file system refuses to put the new file in place: the old one stays, and the
    // temporary copy does not linger.
    setFileReplacerOverride ([] (const juce::File&, const juce::File&) { return false; });
    EXPECT_FALSE (writeBlockToFile (juce::MemoryBlock ("new bytes!", 10), file));
    setFileReplacerOverride (nullptr);
    EXPECT_EQ (file.loadFileAsString(), "old bytes");
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*.tmp").size(), 0);

    EXPECT_TRUE (writeBlockToFile (juce::MemoryBlock ("new bytes!", 10), file));
    EXPECT_EQ (file.loadFileAsString(), "new bytes!");

    // A folder of the file's name is never replaced.
    const auto folder = pluginDataFile ("folder.dat");
    folder.createDirectory();
    EXPECT_FALSE (writeBlockToFile (juce::MemoryBlock ("x", 1), folder));
    EXPECT_TRUE (folder.isDirectory());

    // An empty block removes the file, and reading the missing file gives an empty block.
    EXPECT_TRUE (writeBlockToFile ({}, file));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (readFileAsBlock (file).getSize(), 0u);
}

TEST (DataFolder, PathsLieInThePluginFolder)
{
    FreshDataFolder data;
    // The default bank sits in the "Quenda T7310" subfolder of the test's folder, a name
    // pluginFolderName also begins with.
    EXPECT_EQ (defaultArrangementBankFile(), data.folder.getChildFile ("Quenda T7310").getChildFile ("preset bank.t73xx_arrbank"));
    EXPECT_EQ (defaultArrangementFile().getFileName(), "preset.t73xx_arr");
    EXPECT_EQ (portNamesFile().getFileName(), "t7310ports.dat");
    EXPECT_EQ (settingsFile().getFileName(), "morvipt73xx.dat");
    EXPECT_EQ (multiInfoBankFile().getFileName(), "T73XX_Multi Info Data.dat");
    EXPECT_TRUE (pluginFolderName().startsWith ("Quenda T7310"));
}
