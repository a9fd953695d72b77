#include "core/DataFolder.h"
#include "core/HostStateFormat.h"
#include "core/PluginProcessor.h"
#include "core/SaveLock.h"
#include "core/UserBankFiles.h"
#include "resources/FactoryBanks.h"
#include "support/BankBuilder.h"
#include "support/SimMidiDevices.h"
#include "support/TestProcesses.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <atomic>
#include <iostream>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

// Two instances of the plug-in in one data folder: whatever the order they close in, every
// change one of them made is in the files, unless the other changed the same record later.
namespace
{
// The multi-information store is not read at start-up; the test gives it a bank of its own
// kind as the other stores have, to change records in it.
constexpr int kMultiInfoTags = 10;

struct UserBank
{
    int type;
    int first, second;   // the records the instances change
};
const UserBank userBanks[] = { { otProgram, 4096, 4097 }, { otMulti, 4096, 4097 }, { otFxChain, 4096, 4097 }, { otMultiInfo, 2, 3 } };

int lastNumberOf (int type) { return type == otMultiInfo ? kMultiInfoTags - 1 : type == otFxChain ? 8192 : 8191; }

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// The bank an instance starts with when its file is missing.
juce::MemoryBlock startingBank (int type)
{
    if (type == otMultiInfo)
        return BankBuilder (otMultiInfo, kMultiInfoTags).record (5, std::string (40, 'i')).build();
    const auto bank = factoryBankData (type);
    return juce::MemoryBlock (bank.data, bank.size);
}

juce::MemoryBlock withRecord (const juce::MemoryBlock& bank, int type, int n, const juce::MemoryBlock& record)
{
    ObjectBankStore store;
    store.indexBank (type, bank, lastNumberOf (type));
    store.setRecord (n, record);
    return store.getBankBytes();
}

juce::MemoryBlock userRecord (const char* who, int n)
{
    auto text = (juce::String (who) + " stored " + juce::String (n)).paddedRight (' ', 20) + "RN7";
    return blockOf (text.paddedRight ('.', 90 + n % 7).toStdString());
}

juce::MemoryBlock arrangement (const char* who, int slot)
{
    auto record = PlugBank::makeDefaultProgramRecord (slot);
    PlugBank::encodeName (juce::String (who) + " slot " + juce::String (slot), static_cast<juce::uint8*> (record.getData()));
    return record;
}

juce::MemoryBlock bankRecords (const juce::MemoryBlock& stateFile)
{
    return juce::MemoryBlock (static_cast<const char*> (stateFile.getData()) + hoststate::BankChunk::kHeaderSize,
                              stateFile.getSize() - (size_t) hoststate::BankChunk::kHeaderSize);
}

class Instance
{
public:
    explicit Instance (const char* whoToBe) : who (whoToBe)
    {
        auto& multiInfo = processor->getMidiState().getRN7().multiInfo.store;
        const auto onDisk = loadUserBankFile (otMultiInfo);
        multiInfo.indexBank (otMultiInfo, onDisk.isEmpty() ? startingBank (otMultiInfo) : onDisk, lastNumberOf (otMultiInfo));
    }

    // Changes one record of every user bank, one arrangement and the arrangement in use.
    void change (bool firstRecords)
    {
        for (const auto& bank : userBanks)
        {
            const int n = firstRecords ? bank.first : bank.second;
            auto& store = *processor->getMidiState().getRN7().getStoreOfType (bank.type);
            ASSERT_TRUE (store.hasRecordSlot (n) && store.hasRecordSlot (n + 1)) << bank.type;
            store.setRecord (n, userRecord (who, n));
        }
        const int slot = firstRecords ? 20 : 21;
        processor->getMidiState().getPlugBank().setProgramData (slot, arrangement (who, slot));
        processor->setCurrentProgram (slot);
    }

    // What it writes as the arrangement in use, should it write it.
    juce::MemoryBlock arrangementInUse()
    {
        juce::MemoryBlock blob;
        processor->getCurrentProgramStateInformation (blob);
        return blob;
    }

    void close() { processor.reset(); }

    const char* who;
    std::unique_ptr<QuendaAudioProcessor> processor = std::make_unique<QuendaAudioProcessor>();
};

// Files as another instance of an earlier session left them.
void writeEarlierFiles()
{
    pluginDataFolder().createDirectory();
    for (const auto& bank : userBanks)
    {
        const auto bytes = withRecord (startingBank (bank.type), bank.type, bank.second + 1, userRecord ("Earlier", bank.second + 1));
        ASSERT_TRUE (userBankFile (bank.type).replaceWithData (bytes.getData(), bytes.getSize()));
    }
    QuendaAudioProcessor earlier;
    earlier.getMidiState().getPlugBank().setProgramData (22, arrangement ("Earlier", 22));
    earlier.setCurrentProgram (22);
}
} // namespace

TEST (SharedDataFolder, EveryChangeNotOverwrittenLaterOfTheSameRecordIsInTheFiles)
{
    enum class Changes { neither, onlyA, onlyB, differentRecords, sameRecord };
    struct Case { bool filesBefore; Changes changes; bool aClosesFirst; };
    std::vector<Case> cases;
    for (bool filesBefore : { false, true })
        for (auto changes : { Changes::neither, Changes::onlyA, Changes::onlyB, Changes::differentRecords, Changes::sameRecord })
            for (bool aClosesFirst : { true, false })
                cases.push_back ({ filesBefore, changes, aClosesFirst });

    for (const auto& c : cases)
    {
        static const char* const changeNames[] = { "neither changed", "only A changed", "only B changed",
                                                   "different records changed", "the same record changed" };
        SCOPED_TRACE (std::string (c.filesBefore ? "files there before, " : "no files before, ") + changeNames[(int) c.changes]
                      + (c.aClosesFirst ? ", A closes first" : ", B closes first"));
        FreshDataFolder data;
        ScopedSimMidi sim;
        if (c.filesBefore)
            writeEarlierFiles();

        // The files as they are before, or as the first to close writes them when there are none.
        std::map<int, juce::MemoryBlock> expected;
        for (const auto& bank : userBanks)
            expected[bank.type] = c.filesBefore ? fileBytes (userBankFile (bank.type)) : startingBank (bank.type);
        PlugBank defaults;
        defaults.resetToDefaults();
        auto expectedArrangements = c.filesBefore ? bankRecords (fileBytes (defaultArrangementBankFile())) : defaults.getBankBlob();
        const auto presetBefore = fileBytes (defaultArrangementFile());
        juce::MemoryBlock expectedPreset = presetBefore;

        Instance a ("A"), b ("B");
        const bool aChanges = c.changes != Changes::neither && c.changes != Changes::onlyB;
        const bool bChanges = c.changes != Changes::neither && c.changes != Changes::onlyA;
        if (aChanges)
            a.change (true);
        if (bChanges)
            b.change (c.changes == Changes::sameRecord);

        auto* first = c.aClosesFirst ? &a : &b;
        auto* last = c.aClosesFirst ? &b : &a;
        for (auto* closing : { first, last })
        {
            const bool changed = closing == &a ? aChanges : bChanges;
            const bool firstRecords = closing == &a || c.changes == Changes::sameRecord;
            if (changed)
            {
                for (const auto& bank : userBanks)
                {
                    const int n = firstRecords ? bank.first : bank.second;
                    expected[bank.type] = withRecord (expected[bank.type], bank.type, n, userRecord (closing->who, n));
                }
                const int slot = firstRecords ? 20 : 21;
                expectedArrangements.copyFrom (arrangement (closing->who, slot).getData(), slot * PlugBank::kRecordSize, PlugBank::kRecordSize);
            }
            if (changed || expectedPreset.isEmpty())
                expectedPreset = closing->arrangementInUse();
            closing->close();
        }

        for (const auto& bank : userBanks)
            EXPECT_TRUE (sameBytes (fileBytes (userBankFile (bank.type)), expected[bank.type])) << bank.type;
        const auto stateFile = fileBytes (defaultArrangementBankFile());
        ASSERT_EQ (stateFile.getSize(), (size_t) hoststate::BankChunk::kSize);
        EXPECT_TRUE (sameBytes (bankRecords (stateFile), expectedArrangements));
        EXPECT_TRUE (sameBytes (fileBytes (defaultArrangementFile()), expectedPreset));
    }
}

// Files of another kind, or cut short, at close: what this instance changed is kept, and
// nothing outside the banks is read or written.
TEST (SharedDataFolder, ChangesSavedOverAFileThatIsNoBankGiveAWholeBank)
{
    struct Case { const char* what; std::string content; };
    const Case cases[] = { { "garbage", std::string (5000, '\x7f') }, { "cut short", "Prog*Bank>Prog*Dat*>0001" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FreshDataFolder data;
        ScopedSimMidi sim;
        auto instance = std::make_unique<QuendaAudioProcessor>();
        auto& store = instance->getMidiState().getRN7().programBank->store;
        store.setRecord (4096, userRecord ("Mine", 4096));
        instance->getMidiState().getPlugBank().setProgramName (9, "Mine");
        const auto bank = store.getBankBytes();

        // Another writer leaves something that is no bank in both files.
        pluginDataFolder().createDirectory();
        ASSERT_TRUE (programBankFile().replaceWithData (c.content.data(), c.content.size()));
        ASSERT_TRUE (defaultArrangementBankFile().replaceWithData (c.content.data(), c.content.size()));
        instance.reset();

        EXPECT_TRUE (sameBytes (fileBytes (programBankFile()), bank));
        // The state file is a whole bank again; the records the file held whole are its own.
        QuendaAudioProcessor again;
        EXPECT_EQ (fileBytes (defaultArrangementBankFile()).getSize(), (size_t) hoststate::BankChunk::kSize);
        EXPECT_EQ (again.getProgramName (9).trimEnd(), "Mine");
    }
}

//==============================================================================
// Processes on one data folder (hosts that run each plug-in in a process of its own), and the
// two binaries in one process: the saves at close take turns under the data folder's lock.
namespace
{
juce::MemoryBlock roundProgram (const juce::String& who, int round, int n)
{
    const auto text = (who + " round " + juce::String (round)).paddedRight (' ', 20) + "RN7";
    return blockOf (text.paddedRight ('.', 100 + n % 13).toStdString());
}

juce::MemoryBlock roundArrangement (const juce::String& who, int round, int slot)
{
    auto record = PlugBank::makeDefaultProgramRecord (slot);
    PlugBank::encodeName (who + " round " + juce::String (round), static_cast<juce::uint8*> (record.getData()));
    return record;
}

// Waits for the file to appear, for at most a minute (a sanitized child starts slowly).
bool waitForFile (const juce::File& file)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 60000.0;
    while (! file.exists() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);
    return file.exists();
}

int slowReplaceMs = 0;
bool slowReplace (const juce::File& from, const juce::File& to)
{
    juce::Thread::sleep (slowReplaceMs);
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

// Whether a step of a save ran with something other than the turn file.
std::atomic<bool> steppedWithoutTurnFile { false };
void noteTurnFile (SaveStep, DataFolderLock::Kind kind)
{
    if (kind != DataFolderLock::Kind::turnFile)
        steppedWithoutTurnFile = true;
}

// An instance that stores one program and one arrangement, says it is ready, and closes as
// soon as the go file appears; it writes how long its close took (milliseconds) into the done
// file. Arguments: the application-data folder, who, the program number, the arrangement slot,
// the round, the ready file, the go file, the done file, how many milliseconds its replace of
// a file takes longer (a slow disk), and "no-system-lock" for a file system without locks
// (each save then must take its turn on the turn file) or "-".
int closeAnInstanceOnCue (const juce::StringArray& args)
{
    if (args.size() != 10)
        return 2;
    setAppDataFolderOverride (juce::File (args[0]));
    const int round = args[4].getIntValue(), n = args[2].getIntValue(), slot = args[3].getIntValue();
    slowReplaceMs = args[8].getIntValue();
    if (slowReplaceMs > 0)
        setFileReplacerOverride (slowReplace);
    if (args[9] == "no-system-lock")
    {
        setNoSystemLockOverride (true);
        setSaveStepHook (noteTurnFile);
    }
    auto instance = std::make_unique<QuendaAudioProcessor>();
    instance->getMidiState().getRN7().programBank->store.setRecord (n, roundProgram (args[1], round, n));
    instance->getMidiState().getPlugBank().setProgramData (slot, roundArrangement (args[1], round, slot));
    if (! juce::File (args[5]).create() || ! waitForFile (juce::File (args[6])))
        return 3;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    instance.reset();
    const auto took = juce::Time::getMillisecondCounterHiRes() - start;
    if (steppedWithoutTurnFile)
        return 5;
    return juce::File (args[7]).replaceWithText (juce::String (took, 1)) ? 0 : 4;
}
const ChildMode closeOnCue ("close-on-cue", closeAnInstanceOnCue);

int environmentNumber (const char* name, int normal)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    return value.isNotEmpty() ? value.getIntValue() : normal;
}

// Rounds of processes closing at once on one data folder, each with one changed program and
// one changed arrangement, the first of them slow to replace a file. After each round every
// program and arrangement of every round is in the files. With stoppedHolder, a process saving
// a program of its own (8000 + the round) stops itself with the lock in hand before the others
// close ("stop-mid-save", in SaveLockTest.cpp), and goes on once they have closed. With
// printTimes, prints each round's close times, in order, and what was lost.
void closeAtOnce (int processes, int rounds, int firstSlowMs, bool noSystemLock, bool stoppedHolder, bool printTimes)
{
    FreshDataFolder data;
    rounds = juce::jmin (rounds, (8190 - 4096) / processes - 1);
    // Each round its own programs, which the later rounds must keep too; slots come round again.
    const auto entry = [processes] (int r, int who) { return processes * r + who; };
    const auto programOf = [&] (int r, int who) { return 4096 + entry (r, who); };
    const auto slotOf = [&] (int r, int who) { return entry (r, who) % PlugBank::kNumRecords; };
    const auto nameOf = [] (int who) { return "P" + juce::String (who); };
    for (int round = 1; round <= rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto go = data.folder.getChildFile ("go " + juce::String (round));
        std::vector<juce::File> ready, done;
        std::vector<std::unique_ptr<TestChild>> children;
        for (int who = 0; who < processes; ++who)
        {
            ready.push_back (data.folder.getChildFile ("ready " + juce::String (round) + " " + juce::String (who)));
            done.push_back (data.folder.getChildFile ("done " + juce::String (round) + " " + juce::String (who)));
            children.push_back (std::make_unique<TestChild> (
                "close-on-cue", juce::StringArray { data.folder.getFullPathName(), nameOf (who), juce::String (programOf (round, who)),
                                                    juce::String (slotOf (round, who)), juce::String (round), ready.back().getFullPathName(),
                                                    go.getFullPathName(), done.back().getFullPathName(),
                                                    juce::String (who == 0 ? firstSlowMs : 0), noSystemLock ? "no-system-lock" : "-" }));
            ASSERT_TRUE (children.back()->started());
        }
        std::unique_ptr<TestChild> stopped;
        if (stoppedHolder)
        {
            stopped = std::make_unique<TestChild> ("stop-mid-save", juce::StringArray { data.folder.getFullPathName(), juce::String (8000 + round) });
            ASSERT_TRUE (stopped->waitUntilStopped());
        }
        for (const auto& file : ready)
            ASSERT_TRUE (waitForFile (file));
        ASSERT_TRUE (go.create());
        for (auto& child : children)
            ASSERT_EQ (child->waitForExit(), 0);
        if (stopped != nullptr)
        {
            stopped->resume();
            ASSERT_EQ (stopped->waitForExit(), 0);
        }

        ObjectBankStore programs;
        programs.indexBank (otProgram, fileBytes (programBankFile()), 8191);
        const auto arrangements = bankRecords (fileBytes (defaultArrangementBankFile()));
        ASSERT_EQ (arrangements.getSize(), PlugBank::kBankSize);
        int lost = 0;
        for (int r = 1; stoppedHolder && r <= round; ++r)
        {
            const bool kept = programs.getRecordName (8000 + r).startsWith ("Stopped");
            EXPECT_TRUE (kept) << "program " << 8000 + r;
            lost += kept ? 0 : 1;
        }
        for (int r = 1; r <= round; ++r)
            for (int who = 0; who < processes; ++who)
            {
                const bool kept = sameBytes (programs.getRecord (programOf (r, who)), roundProgram (nameOf (who), r, programOf (r, who)));
                EXPECT_TRUE (kept) << "program " << programOf (r, who);
                lost += kept ? 0 : 1;
                // Unless a later round's arrangement took its slot.
                if (entry (r, who) + PlugBank::kNumRecords > entry (round, processes - 1))
                {
                    const juce::MemoryBlock slot (static_cast<const char*> (arrangements.getData()) + slotOf (r, who) * PlugBank::kRecordSize,
                                                  PlugBank::kRecordSize);
                    const bool arrangementKept = sameBytes (slot, roundArrangement (nameOf (who), r, slotOf (r, who)));
                    EXPECT_TRUE (arrangementKept) << "arrangement " << slotOf (r, who);
                    lost += arrangementKept ? 0 : 1;
                }
            }

        if (printTimes)
        {
            std::vector<double> times;
            for (const auto& file : done)
                times.push_back (file.loadFileAsString().getDoubleValue());
            std::sort (times.begin(), times.end());
            std::string line = "round " + std::to_string (round) + ", close times (ms):";
            for (const auto t : times)
                line += " " + juce::String (t, 0).toStdString();
            std::cout << line << "; programs and arrangements lost: " << lost << std::endl;
        }
    }
}
} // namespace

// Processes closing at once, the first of them slow to replace a file: every program and
// arrangement is in the files after each round. QUENDA_CLOSE_PROCESSES, QUENDA_STRESS_ROUNDS,
// QUENDA_SLOW_REPLACE_MS, QUENDA_NO_SYSTEM_LOCK and QUENDA_STOPPED_HOLDER make it the heavy run
// of scripts/closing-at-once.sh, which prints how long each close took.
TEST (SharedDataFolder, ProcessesClosingAtOnceAllKeepTheirProgramsAndArrangements)
{
    closeAtOnce (juce::jlimit (1, 64, environmentNumber ("QUENDA_CLOSE_PROCESSES", 4)), stressRounds (3),
                 environmentNumber ("QUENDA_SLOW_REPLACE_MS", 100), environmentNumber ("QUENDA_NO_SYSTEM_LOCK", 0) != 0,
                 environmentNumber ("QUENDA_STOPPED_HOLDER", 0) != 0,
                 juce::SystemStats::getEnvironmentVariable ("QUENDA_CLOSE_PROCESSES", {}).isNotEmpty());
}

// Where the system has no lock for the folder's file system, the saves take turns on the turn
// file (each child checks that every step of its saves held it).
TEST (SharedDataFolder, WithoutTheSystemsLockProcessesClosingAtOnceTakeTurnsOnTheTurnFile)
{
    closeAtOnce (2, stressRounds (3), 0, true, false, false);
}

TEST (SharedDataFolder, TheSaveLockExcludesTheOtherBinaryInTheSameProcessAndThisOnesOtherThreads)
{
    FreshDataFolder data;
    const auto folder = data.pluginFolder();
    const DataFolderLock mine (folder);
    ASSERT_EQ (mine.kind(), DataFolderLock::Kind::systemLock);
    const auto other = folder.getChildFile (DataFolderLock::kFileName).getFullPathName();
    const int fd = ::open (other.toRawUTF8(), O_RDWR | O_CLOEXEC);
    ASSERT_GE (fd, 0);
    // The other binary's copy of the code: a description of its own, not known to this copy.
    EXPECT_NE (::flock (fd, LOCK_EX | LOCK_NB), 0);
    ::close (fd);
    // Another thread of this copy (bound 0: it goes around at once, to the turn file).
    std::thread ([&folder] { EXPECT_EQ (DataFolderLock (folder, 0).kind(), DataFolderLock::Kind::turnFile); }).join();
}

TEST (SharedDataFolder, SavesOnTwoThreadsAtOnceBothKeepTheirPrograms)
{
    FreshDataFolder data;
    for (int round = 1; round <= stressRounds (3); ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        ObjectBankStore stores[2];
        for (int who = 0; who < 2; ++who)
        {
            stores[who].useSharedBank (loadSharedUserBank (otProgram).bank);
            stores[who].setRecord (4096 + who, roundProgram (who == 0 ? "A" : "B", round, 4096 + who));
        }
        std::atomic<int> waiting { 2 };
        std::atomic<bool> saved[2] {};
        const auto save = [&] (int who)
        {
            for (--waiting; waiting > 0;)
                std::this_thread::yield();
            saved[who] = saveUserBank (stores[who], programBankFile());
        };
        std::thread a (save, 0), b (save, 1);
        a.join();
        b.join();
        EXPECT_TRUE (saved[0] && saved[1]);

        ObjectBankStore onDisk;
        onDisk.indexBank (otProgram, fileBytes (programBankFile()), 8191);
        EXPECT_TRUE (sameBytes (onDisk.getRecord (4096), roundProgram ("A", round, 4096)));
        EXPECT_TRUE (sameBytes (onDisk.getRecord (4097), roundProgram ("B", round, 4097)));
    }
}
