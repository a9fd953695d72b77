/*
 * Checks that MidiCntrState loads the RN7 program, multi and FX chain banks from user files in the
 * data folder, falls back to the factory banks when a file holds no bytes, and writes the banks
 * back when the state is destroyed. Each test starts from a FreshDataFolder, prepares files,
 * builds states inside scopes, and reads the files once those states are gone. Instances share one
 * loaded bank until one of them changes its own store. Only a store that really changed overwrites
 * the file, and a refused replacement leaves the earlier file in place.
 */
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/UserBankFiles.h"
#include "resources/FactoryBanks.h"
#include "support/BankBuilder.h"
#include "support/TestSupport.h"

namespace
{
// Copies the built-in bank of the given object type into a block, so it can be compared with store
// and file bytes.
juce::MemoryBlock factoryBytes (int type)
{
    const auto bank = factoryBankData (type);
    return juce::MemoryBlock (bank.data, bank.size);
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Lays out a record as the name padded or cut to 20 characters, then "RN7", then 0x01 bytes up to
// length. For example, "Two" becomes "Two" plus 17 spaces, "RN7", and 277 bytes of 0x01, giving
// the default 300 bytes. getRecordName later returns the padded 20-character field.
std::string programRecord (const std::string& name, size_t length = 300)
{
    auto r = name;
    r.resize (20, ' ');
    r += "RN7";
    r.resize (length, '\x01');
    return r;
}
} // namespace

TEST (UserBankFiles, WithoutUserFilesTheFactoryBanksLoadAndShutDownWritesThem)
{
    FreshDataFolder data;
    data.pluginFolder().createDirectory();
    // The multi-info file holds text that is not a bank. It must still hold exactly this text
    // after shutdown, which shows the state neither reads nor rewrites it.
    ASSERT_TRUE (multiInfoBankFile().replaceWithText ("never read"));

    {
        MidiCntrState state;
        auto& rn7 = state.getRN7();
        EXPECT_TRUE (sameBytes (rn7.programBank->store.getBankBytes(), factoryBytes (138)));
        EXPECT_TRUE (sameBytes (rn7.setupBank->store.getBankBytes(), factoryBytes (155)));
        EXPECT_TRUE (sameBytes (rn7.fxChainBank->store.getBankBytes(), factoryBytes (156)));
        // The store stays empty even though a file of that name exists.
        EXPECT_EQ (rn7.multiInfo.store.getBankSize(), 0u);

        // Multi 1 in the edited multi, program 1 in every part.
        EXPECT_TRUE (sameBytes (rn7.editedMulti->getData(), rn7.setupBank->store.getRecordIfPresent (1)));
        // More than 1000 bytes shows that a real multi record was copied in, not an empty block.
        EXPECT_GT (rn7.editedMulti->getData().getSize(), 1000u);
        // Each of the 16 parts starts on program 1, taken from record 1 of the program bank.
        for (int part = 0; part < 16; ++part)
        {
            EXPECT_EQ (state.getPartProgramNumber (part), 1);
            EXPECT_TRUE (sameBytes (rn7.getProgramEdit (part).getData(), rn7.programBank->store.getRecord (1)));
        }
    }

    // The state's destructor has run by now. With no user files present, the written banks are the
    // factory bytes.
    EXPECT_TRUE (sameBytes (fileBytes (programBankFile()), factoryBytes (138)));
    EXPECT_TRUE (sameBytes (fileBytes (multiBankFile()), factoryBytes (155)));
    EXPECT_TRUE (sameBytes (fileBytes (fxChainBankFile()), factoryBytes (156)));
    // Its store is never filled, so nothing of it changed: the file is left as it was.
    EXPECT_EQ (multiInfoBankFile().loadFileAsString(), "never read");
}

TEST (UserBankFiles, AProgramFileTakesThePlaceOfTheFactoryBankOnlyWhenItHoldsBytes)
{
    // factory means the store must hold the built-in bank. fileAsIs means it must hold the file's
    // bytes unchanged, even when they do not parse.
    enum class Expect { factory, fileAsIs };
    struct Case { const char* what; std::function<void (const juce::File&)> make; Expect expect; };

    // The fixed seed gives the same garbage bytes on every run.
    juce::Random random (61);
    juce::MemoryBlock garbage (20000);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    // A program bank that is given records 1 to 10, each named "Tagged n".
    BankBuilder tenTags (138, 10);
    for (int n = 1; n <= 10; ++n)
        tenTags.record (n, programRecord ("Tagged " + std::to_string (n)));

    const Case cases[] = {
        { "no file", [] (const juce::File&) {}, Expect::factory },
        { "0 bytes", [] (const juce::File& f) { f.create(); }, Expect::factory },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); }, Expect::factory },
        { "garbage", [&] (const juce::File& f) { f.replaceWithData (garbage.getData(), garbage.getSize()); }, Expect::fileAsIs },
        { "tags 1 to 10", [&] (const juce::File& f) { const auto b = tenTags.build(); f.replaceWithData (b.getData(), b.getSize()); }, Expect::fileAsIs },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FreshDataFolder data;
        data.pluginFolder().createDirectory();
        const auto file = programBankFile();
        c.make (file);
        // The content is taken before the state loads anything. It stays empty when no regular
        // file exists.
        const auto fileContent = file.existsAsFile() ? fileBytes (file) : juce::MemoryBlock();

        {
            MidiCntrState state;
            const auto& store = state.getRN7().programBank->store;
            if (c.expect == Expect::factory)
            {
                EXPECT_TRUE (sameBytes (store.getBankBytes(), factoryBytes (138)));
                // Record 2047 is present in the factory bank, so its presence tells the factory
                // bank apart from a loaded file.
                EXPECT_TRUE (store.isRecordPresent (2047));
            }
            else
            {
                EXPECT_TRUE (sameBytes (store.getBankBytes(), fileContent));
                // Record 10 is not found in the built bank even though the builder was given it.
                // The listing below finds nine tagged records.
                EXPECT_FALSE (store.isRecordPresent (10));
                EXPECT_FALSE (store.isRecordPresent (2047));
            }
            if (juce::String (c.what) == "tags 1 to 10")
            {
                EXPECT_EQ (store.listRecordNumbers (4, 0).size(), 9);
                EXPECT_EQ (store.getRecordName (9), "Tagged 9            ");
                // Part 1's program edit is filled from record 1 of the user bank, not from the
                // factory bank.
                EXPECT_TRUE (sameBytes (state.getRN7().getProgramEdit (0).getData(), store.getRecord (1)));
            }
            if (juce::String (c.what) == "garbage")
            {
                // Garbage is kept byte for byte, but no records are found in it.
                EXPECT_TRUE (store.listRecordNumbers (4, 0).isEmpty());
            }
        }

        // A missing or empty file ends up holding the factory bank written at shutdown. A file
        // with bytes keeps exactly those bytes.
        if (juce::String (c.what) == "a folder")
            EXPECT_TRUE (file.isDirectory());   // not replaced by the writer
        else
            EXPECT_TRUE (sameBytes (fileBytes (file), (c.expect == Expect::factory ? factoryBytes (138) : fileContent)));
    }
}

TEST (UserBankFiles, ObjectsStoredWhileRunningComeBackAtTheNextStartUp)
{
    FreshDataFolder data;
    const auto record = blockOf (programRecord ("Received Program", 1000));
    juce::MemoryBlock before;

    {
        MidiCntrState state;
        auto& store = state.getRN7().programBank->store;
        // Snapshot of the factory bank, used both to check the set and remove below and to compare
        // records after restart.
        before = store.getBankBytes();

        // Into an empty slot and out again: the bank is what it was.
        ASSERT_FALSE (store.isRecordPresent (4100));
        store.setRecord (4100, record);
        EXPECT_EQ (store.getRecordLength (4100), 1000);
        store.removeRecord (4100);
        // Storing into an empty slot and removing it again restores the identical bank bytes.
        EXPECT_TRUE (sameBytes (store.getBankBytes(), before));

        // Three lasting changes: a new record 4100, record 7 removed, and record 3 replaced by a
        // shorter 64-byte one.
        store.setRecord (4100, record);
        store.removeRecord (7);
        store.setRecord (3, blockOf (programRecord ("Replaced Three", 64)));
    }

    // A new instance reads the file that the first instance's destructor wrote.
    MidiCntrState again;
    const auto& store = again.getRN7().programBank->store;
    EXPECT_TRUE (sameBytes (store.getRecord (4100), record));
    EXPECT_EQ (store.getRecordName (3), "Replaced Three      ");
    EXPECT_FALSE (store.isRecordPresent (7));
    EXPECT_EQ (store.listRecordNumbers (1, 1), juce::Array<int> (4100));

    // The snapshot is indexed into a separate store, so every record from 0 to 8192 can be
    // compared. Only 3, 7 and 4100 may differ from the factory bank.
    ObjectBankStore factoryStore;
    factoryStore.indexBank (138, before, 8191);
    for (int n = 0; n <= 8192; ++n)
    {
        const bool changed = n == 3 || n == 7 || n == 4100;
        // The trailing << n names the first record that differs.
        ASSERT_TRUE (changed || sameBytes (store.getRecord (n), factoryStore.getRecord (n))) << n;
    }
}

namespace
{
// A user program file holding program 2 "Two", in a data folder of its own.
juce::MemoryBlock writeProgramFileOfOneProgram (FreshDataFolder& data)
{
    // The returned bytes are the file's exact content, used later to prove the file was left
    // untouched.
    data.pluginFolder().createDirectory();
    BankBuilder tags (138, 10);
    tags.record (2, programRecord ("Two"));
    auto original = tags.build();
    EXPECT_TRUE (programBankFile().replaceWithData (original.getData(), original.getSize()));
    return original;
}
} // namespace

TEST (UserBankFiles, InstancesShareTheLoadedBanksUntilOneChangesItsOwn)
{
    FreshDataFolder data;
    const auto original = writeProgramFileOfOneProgram (data);

    auto writer = std::make_unique<MidiCntrState>();
    auto reader = std::make_unique<MidiCntrState>();
    // loadSharedUserBank gives the bank object that every instance's store reads until that
    // instance changes it.
    const auto loaded = loadSharedUserBank (otProgram);
    for (auto* state : { writer.get(), reader.get() })
        for (int type : { otProgram, otMulti, otFxChain })
            EXPECT_TRUE (state->getRN7().getStoreOfType (type)->isReading (loadSharedUserBank (type).bank)) << type;

    auto& written = writer->getRN7().programBank->store;
    // After the change, the writer's store no longer reads the shared bank. The reader's store
    // still reads it and lacks record 3.
    written.setRecord (3, blockOf (programRecord ("Stored Three")));
    EXPECT_FALSE (written.isReading (loaded.bank));
    EXPECT_EQ (written.getRecordName (3), "Stored Three        ");
    const auto& unchanged = reader->getRN7().programBank->store;
    EXPECT_TRUE (unchanged.isReading (loaded.bank));
    EXPECT_FALSE (unchanged.isRecordPresent (3));

    // The instance that changed nothing leaves the file alone; the change reaches the file
    // when its instance closes, and instances started after it read it.
    const auto modified = programBankFile().getLastModificationTime();
    reader.reset();
    EXPECT_TRUE (sameBytes (fileBytes (programBankFile()), original));
    EXPECT_EQ (programBankFile().getLastModificationTime(), modified);
    writer.reset();
    // Started after the writer saved, this instance reads the new file, so it no longer reads the
    // earlier shared bank.
    MidiCntrState later;
    EXPECT_EQ (later.getRN7().programBank->store.getRecordName (3), "Stored Three        ");
    EXPECT_FALSE (later.getRN7().programBank->store.isReading (loaded.bank));

    // A file replaced by another of the same size between two starts is read again.
    auto sameSize = stringOf (fileBytes (programBankFile()));
    // "Other Three!" is as long as "Stored Three", so the file size is unchanged. The next start
    // must still pick up the new bytes.
    sameSize.replace (sameSize.find ("Stored Three"), 12, "Other Three!");
    ASSERT_TRUE (programBankFile().replaceWithData (sameSize.data(), sameSize.size()));
    MidiCntrState afterReplace;
    EXPECT_EQ (afterReplace.getRN7().programBank->store.getRecordName (3), "Other Three!        ");
}

// Instances close in any order: one that changed nothing never writes its older copy over the
// change another saved before it.
TEST (UserBankFiles, AnInstanceThatChangedNothingNeverWritesOverAnothersChange)
{
    FreshDataFolder data;
    writeProgramFileOfOneProgram (data);

    auto writer = std::make_unique<MidiCntrState>();
    auto reader = std::make_unique<MidiCntrState>();
    writer->getRN7().programBank->store.setRecord (3, blockOf (programRecord ("Stored Three")));
    // The writer saves first. The reader then closes holding the older copy, but it changed
    // nothing, so the file keeps the writer's record.
    writer.reset();
    reader.reset();
    MidiCntrState later;
    EXPECT_EQ (later.getRN7().programBank->store.getRecordName (3), "Stored Three        ");

    // A file that has gone is written again by the next instance to close.
    ASSERT_TRUE (programBankFile().deleteFile());
    {
        MidiCntrState another;
    }
    EXPECT_TRUE (programBankFile().existsAsFile());
}

// An instance that changed a record and put it back has not changed it: closing last, it
// leaves the version another instance saved since.
TEST (UserBankFiles, ARecordPutBackLeavesAnotherInstancesLaterSaveOfIt)
{
    // Each case changes a record and then restores it. The instance that did this closes last and
    // must not overwrite the other instance's save of the same record.
    struct Case { const char* what; int n; std::function<void (ObjectBankStore&, const juce::MemoryBlock& original)> undoneEdit; };
    const Case cases[] = {
        { "renamed and named back", 3, [] (ObjectBankStore& s, const juce::MemoryBlock& o) { s.setRecord (3, blockOf (programRecord ("Edited"))); s.setRecord (3, o); } },
        { "removed and stored again", 3, [] (ObjectBankStore& s, const juce::MemoryBlock& o) { s.removeRecord (3); s.setRecord (3, o); } },
        { "received into an empty slot and removed", 4096, [] (ObjectBankStore& s, const juce::MemoryBlock&) { s.setRecord (4096, blockOf (programRecord ("Received", 500))); s.removeRecord (4096); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FreshDataFolder data;
        auto undoing = std::make_unique<MidiCntrState>();
        auto other = std::make_unique<MidiCntrState>();
        auto& store = undoing->getRN7().programBank->store;
        // The record is read before the edit and passed in as the original. The empty-slot case
        // ignores it.
        c.undoneEdit (store, store.getRecord (c.n));
        const auto othersVersion = blockOf (programRecord ("Other's version", 700));
        other->getRN7().programBank->store.setRecord (c.n, othersVersion);
        // The other instance closes first and saves its version. The undoing instance closes
        // afterwards.
        other.reset();
        undoing.reset();

        MidiCntrState later;
        EXPECT_TRUE (sameBytes (later.getRN7().programBank->store.getRecord (c.n), othersVersion));
    }
}

TEST (UserBankFiles, AFailedWriteKeepsThePreviousFile)
{
    FreshDataFolder data;
    BankBuilder small (138, 10);
    small.record (2, programRecord ("Kept"));
    const auto original = small.build();
    data.pluginFolder().createDirectory();
    ASSERT_TRUE (programBankFile().replaceWithData (original.getData(), original.getSize()));

    {
        MidiCntrState state;
        state.getRN7().programBank->store.setRecord (2, blockOf (programRecord ("Changed")));
        // The file system refuses to put the new program file in place; the others go through.
        setFileReplacerOverride ([] (const juce::File& from, const juce::File& to)
                                 { return to != programBankFile() && from.moveFileTo (to); });
    }
    // Cleared once the state's destructor has used the override, so later file writes go through
    // the normal replacer.
    setFileReplacerOverride (nullptr);

    // The program file still holds its earlier bytes. The FX chain file, which the override let
    // through, was written with the factory bank.
    EXPECT_TRUE (sameBytes (fileBytes (programBankFile()), original));
    EXPECT_TRUE (sameBytes (fileBytes (fxChainBankFile()), factoryBytes (156)));
}

// A missing file and a directory both load as empty. Any regular file is read in full whatever it
// holds: the 10-byte text gives 10 bytes. The multi-info file was never created, so it also loads
// as empty.
TEST (UserBankFiles, LoadersReadOnlyRegularFiles)
{
    FreshDataFolder data;
    EXPECT_EQ (loadProgramBankFile().getSize(), 0u);
    multiBankFile().createDirectory();
    EXPECT_EQ (loadMultiBankFile().getSize(), 0u);
    fxChainBankFile().replaceWithText ("FX***Bank>");
    EXPECT_EQ (loadFxChainBankFile().getSize(), 10u);
    EXPECT_EQ (loadMultiInfoBankFile().getSize(), 0u);
}
