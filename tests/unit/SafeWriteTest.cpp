#include "core/DataFolder.h"
#include "core/PluginProcessor.h"
#include "support/TestSupport.h"

namespace
{
juce::MemoryBlock blockOf (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

juce::String contentOf (const juce::File& file) { return file.loadFileAsString(); }

const juce::Time longAgo (2001, 0, 1, 12, 0);
} // namespace

TEST (SafeWrite, IdenticalBytesAreNotWrittenAgain)
{
    FreshDataFolder data;
    const auto file = data.pluginFolder().getChildFile ("target.dat");
    const struct { const char* next; bool rewritten; } cases[] = {
        { "same bytes", false },
        { "same byteS", true },   // same length, other bytes
        { "same bytes and more", true },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (writeBlockToFile (blockOf ("same bytes"), file));
        ASSERT_TRUE (file.setLastModificationTime (longAgo));
        EXPECT_TRUE (writeBlockToFile (blockOf (c.next), file));
        EXPECT_EQ (contentOf (file), c.next);
        EXPECT_EQ (file.getLastModificationTime() != longAgo, c.rewritten) << c.next;
    }
}

TEST (SafeWrite, OnlyStaleTemporaryFilesOfOurOwnAreRemoved)
{
    FreshDataFolder data;
    const auto folder = data.pluginFolder();
    folder.createDirectory();
    const struct { const char* name; bool stale; bool removed; } cases[] = {
        { ".T73XX_Program Data.dat.5f3a9c.tmp", true, true },
        { ".morvipt73xx.dat.tmp", true, true },
        { ".T73XX_Multi Data.dat.77aa01.tmp", false, false },  // a write still in progress
        { "notes.tmp", true, false },
        { ".hidden", true, false },
        { "T73XX_Program Data.dat", true, false },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithText ("x"));
        if (c.stale)
        {
            ASSERT_TRUE (file.setLastModificationTime (longAgo));
        }
    }

    EXPECT_EQ (removeLeftoverTempFiles(), 2);
    for (const auto& c : cases)
        EXPECT_EQ (folder.getChildFile (c.name).exists(), ! c.removed) << c.name;
}

TEST (SafeWrite, AnInstanceRemovesLeftoversAndRewritesNothingThatDidNotChange)
{
    FreshDataFolder data;
    { QuendaAudioProcessor first; }

    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (data.pluginFolder(), false))
    {
        files.add (entry.getFile());
        ASSERT_TRUE (entry.getFile().setLastModificationTime (longAgo));
    }
    ASSERT_GE (files.size(), 6);
    const auto leftover = data.pluginFolder().getChildFile (".T73XX_FX Chain Data.dat.0123.tmp");
    ASSERT_TRUE (leftover.replaceWithText ("half a bank"));
    ASSERT_TRUE (leftover.setLastModificationTime (longAgo));

    { QuendaAudioProcessor second; }

    EXPECT_FALSE (leftover.exists());
    for (const auto& file : files)
        EXPECT_EQ (file.getLastModificationTime(), longAgo) << file.getFileName();
}
