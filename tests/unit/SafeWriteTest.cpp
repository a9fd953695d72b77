/*
 * Tests writing to the plugin's data folder. writeBlockToFile must skip bytes the file already
 * holds, and removeLeftoverTempFiles must delete only old temporary files of the plugin's own
 * naming. A processor instance must clear those leftovers at start, leave unchanged files
 * untouched, and never block on a FIFO at a data file's name. A bank file another writer changed
 * keeps that writer's bytes unless this instance edited the bank. Each test uses a fresh data
 * folder and backdates files to a fixed time, so any rewrite shows as a newer stamp.
 */
#include "core/DataFolder.h"
#include "core/PluginProcessor.h"
#include "core/SaveLock.h"
#include "support/TestSupport.h"
#include <sys/stat.h>

namespace
{
juce::MemoryBlock blockOf (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

juce::String contentOf (const juce::File& file) { return file.loadFileAsString(); }

// Stamping a file with this time and comparing against it afterwards shows whether a later write
// touched the file.
const juce::Time longAgo (2001, 0, 1, 12, 0);
} // namespace

TEST (SafeWrite, IdenticalBytesAreNotWrittenAgain)
{
    FreshDataFolder data;
    const auto file = data.pluginFolder().getChildFile ("target.dat");
    // Each pass writes "same bytes", backdates it, then writes next. The second case keeps the
    // length but changes one byte, so the size alone cannot decide to skip.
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
    // Only the first two entries are stale temporary files of this form. The third has the same
    // shape but a fresh stamp, and every other entry stays whatever its age.
    const struct { const char* name; bool stale; bool removed; } cases[] = {
        { ".T73XX_Program Data.dat.5f3a9c.tmp", true, true },
        { ".morvipt73xx.dat.tmp", true, true },
        { ".T73XX_Multi Data.dat.77aa01.tmp", false, false },  // a write still in progress
        { "notes.tmp", true, false },
        { ".hidden", true, false },
        { DataFolderLock::kFileName, true, false },   // the save lock stays, however old
        { DataFolderLock::kTurnFileName, true, false },   // and so does a turn, its holder's to remove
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

    // The return value counts the files removed.
    EXPECT_EQ (removeLeftoverTempFiles(), 2);
    for (const auto& c : cases)
        EXPECT_EQ (folder.getChildFile (c.name).exists(), ! c.removed) << c.name;
}

TEST (SafeWrite, AnInstanceRemovesLeftoversAndRewritesNothingThatDidNotChange)
{
    FreshDataFolder data;
    { QuendaAudioProcessor first; }

    // Every file the first instance made is backdated, so the second instance may not rewrite any
    // of them.
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (data.pluginFolder(), false))
    {
        files.add (entry.getFile());
        ASSERT_TRUE (entry.getFile().setLastModificationTime (longAgo));
    }
    ASSERT_GE (files.size(), 6);
    // A stale half-written bank that the second instance should delete at start.
    const auto leftover = data.pluginFolder().getChildFile (".T73XX_FX Chain Data.dat.0123.tmp");
    ASSERT_TRUE (leftover.replaceWithText ("half a bank"));
    ASSERT_TRUE (leftover.setLastModificationTime (longAgo));

    { QuendaAudioProcessor second; }

    EXPECT_FALSE (leftover.exists());
    for (const auto& file : files)
        EXPECT_EQ (file.getLastModificationTime(), longAgo) << file.getFileName();
}

// A FIFO at the name of any file of the folder: an instance neither waits on it as it starts
// (it starts as without the file) nor as it saves at close.
TEST (SafeWrite, AFifoAtAFilesNameHangsNoInstance)
{
    // A program name read from a folder without FIFOs: each FIFO case must start as if its file
    // were absent.
    juce::String firstName;
    {
        FreshDataFolder plain;
        firstName = QuendaAudioProcessor().getProgramName (0);
    }
    for (const auto& name : { programBankFile(), multiBankFile(), fxChainBankFile(), multiInfoBankFile(), portNamesFile(),
                              settingsFile(), defaultArrangementFile(), defaultArrangementBankFile() })
    {
        FreshDataFolder data;
        const auto file = data.pluginFolder().getChildFile (name.getFileName());
        SCOPED_TRACE (file.getFileName());
        ASSERT_TRUE (data.pluginFolder().createDirectory());
        // Opening a FIFO blocks until its other end opens, so the test hangs if an instance opens
        // it.
        ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0);
        {
            QuendaAudioProcessor instance;
            EXPECT_EQ (instance.getProgramName (0), firstName);
            // Both edits give the instance changes to save at close, so the save path also meets
            // the FIFO.
            instance.getMidiState().getPlugBank().setProgramName (0, "Changed");
            instance.getMidiState().getRN7().programBank->store.setRecord (4096, blockOf ("Changed program, long enough to be one"));
        }
    }
}

// An instance writes the banks it changed, and a file that has gone; a file another writer
// (another instance) changed while its bank stayed as read keeps that writer's bytes.
TEST (SafeWrite, AnInstanceWritesTheBanksItChangedAndNeverPutsAnOlderOneBack)
{
    FreshDataFolder data;
    { QuendaAudioProcessor first; }
    const auto programs = programBankFile();
    juce::MemoryBlock original;
    ASSERT_TRUE (programs.loadFileAsData (original));

    enum Change { otherBytesSameSize, removed, bankEdited };
    for (const auto change : { otherBytesSameSize, removed, bankEdited })
    {
        // Each pass restores the original bytes before the instance reads them.
        ASSERT_TRUE (writeBlockToFile (original, programs));
        juce::MemoryBlock expected (original);
        {
            QuendaAudioProcessor instance;
            const auto stamp = programs.getLastModificationTime();
            auto altered = original;
            // Flipping bits of byte 100 changes the content but keeps the size.
            static_cast<char*> (altered.getData())[100] ^= 0x55;
            if (change == otherBytesSameSize)
            {
                ASSERT_TRUE (programs.replaceWithData (altered.getData(), altered.getSize()));
                // The later stamp marks the file as changed by another writer since the instance
                // read it, so its bytes must survive the close.
                programs.setLastModificationTime (stamp + juce::RelativeTime::seconds (2));
                expected = altered;
            }
            if (change == removed)
            {
                // With the file gone, the instance writes its unchanged bank back, so expected
                // stays the original.
                ASSERT_TRUE (programs.deleteFile());
            }
            if (change == bankEdited)
            {
                auto& store = instance.getMidiState().getRN7().programBank->store;
                auto record = store.getRecord (1);
                ASSERT_GT (record.getSize(), 40u);
                static_cast<char*> (record.getData())[30] ^= 0x01;
                store.setRecord (1, record);
                // After the edit, the whole bank as this instance holds it must reach the disk.
                expected = store.getBankBytes();
            }
        }
        juce::MemoryBlock after;
        ASSERT_TRUE (programs.loadFileAsData (after));
        EXPECT_TRUE (after == expected) << (int) change;
    }
}
