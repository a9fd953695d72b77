#include "core/DataFolder.h"
#include "core/PluginProcessor.h"
#include "core/SaveLock.h"
#include "core/UserBankFiles.h"
#include "resources/FactoryBanks.h"
#include "support/BankBuilder.h"
#include "support/TestProcesses.h"
#include "support/TestSupport.h"
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The turn of a save in the data folder: how long it waits for whom, what it takes over, and
// what a save that went around another does to what that one wrote. The wait's bound is read
// from a clock that moves only by the wait's own pauses, so it passes in order of events.
namespace
{
using Kind = DataFolderLock::Kind;
constexpr double kBound = DataFolderLock::kHungAfterMs;

std::atomic<double> steppedNow { 0 };
std::function<void()> atEachPause;   // a holder's doings, between the waiter's polls
double steppedNowMs() { return steppedNow.load(); }
void steppedPause (int milliseconds)
{
    steppedNow = steppedNow.load() + milliseconds;
    if (atEachPause)
        atEachPause();
    std::this_thread::yield();
}
const SaveLockClock steppedClock { steppedNowMs, steppedPause };

struct SteppedClock
{
    SteppedClock() { setSaveLockClockOverride (&steppedClock); }
    ~SteppedClock()
    {
        setSaveLockClockOverride (nullptr);
        atEachPause = nullptr;
    }
};

struct NoSystemLock
{
    explicit NoSystemLock (bool on) { setNoSystemLockOverride (on); }
    ~NoSystemLock() { setNoSystemLockOverride (false); }
};

juce::MemoryBlock programOf (const juce::String& who, int n)
{
    const auto text = (who + " " + juce::String (n)).paddedRight (' ', 20) + "RN7";
    return blockOf (text.paddedRight ('.', 90 + n % 11).toStdString());
}

juce::MemoryBlock factoryPrograms()
{
    const auto bank = factoryBankData (otProgram);
    return juce::MemoryBlock (bank.data, bank.size);
}

ObjectBankStore& programsOnDisk (ObjectBankStore& store)
{
    juce::MemoryBlock bytes;
    programBankFile().loadFileAsData (bytes);
    store.indexBank (otProgram, bytes, 8191);
    return store;
}

// Saves one program over the bank file as it is.
bool saveProgram (const juce::String& who, int n)
{
    ObjectBankStore store;
    store.useSharedBank (loadSharedUserBank (otProgram).bank);
    store.setRecord (n, programOf (who, n));
    return saveUserBank (store, programBankFile());
}

bool waitForFile (const juce::File& file)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 60000.0;
    while (! file.exists() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);
    return file.exists();
}

// Takes the turn of the folder ("turn": on a file system without the system's lock), says so in
// the marker file and stops itself; once let go on, it lets go. Arguments: the folder, the
// marker file, "system" or "turn".
int holdTheTurnAndStop (const juce::StringArray& args)
{
    const NoSystemLock none (args[2] == "turn");
    const DataFolderLock lock { juce::File (args[0]) };
    if (lock.kind() != (args[2] == "turn" ? Kind::turnFile : Kind::systemLock) || ! juce::File (args[1]).create())
        return 3;
    std::raise (SIGSTOP);
    return 0;
}
const ChildMode holdAndStop ("hold-and-stop", holdTheTurnAndStop);

void stopOnceWhenPrepared (SaveStep step, Kind)
{
    static bool stopped = false;
    if (step == SaveStep::prepared && ! std::exchange (stopped, true))
        std::raise (SIGSTOP);
}

// Saves one program (arguments: the application-data folder, the number) and stops itself once
// its new file is written, just before it checks the file and replaces it: a holder stopped
// with the lock in hand.
int stopInTheMiddleOfASave (const juce::StringArray& args)
{
    setAppDataFolderOverride (juce::File (args[0]));
    setSaveStepHook (stopOnceWhenPrepared);
    return saveProgram ("Stopped", args[1].getIntValue()) ? 0 : 3;
}
const ChildMode stopMidSave ("stop-mid-save", stopInTheMiddleOfASave);
} // namespace

TEST (SaveLock, AWaitLastsWhileTheHolderMovesOnAndEndsAtTheBoundOnceItStops)
{
    struct Case { const char* what; double movesUntil; bool letsGo; Kind taken; double waitedFrom, waitedTo; };
    const Case cases[] = {
        { "moves on for three bounds, then lets go", 3 * kBound, true, Kind::systemLock, 3 * kBound, 3 * kBound + 10 },
        { "moves on for three bounds, then stops", 3 * kBound, false, Kind::turnFile, 4 * kBound - 5, 4 * kBound + 10 },
        { "never moves", 0, false, Kind::turnFile, kBound, kBound + 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FreshDataFolder data;
        const auto folder = data.pluginFolder();
        ASSERT_TRUE (folder.createDirectory());
        // The holder: the other binary's copy of the code, with a description of its own.
        const int fd = ::open (folder.getChildFile (DataFolderLock::kFileName).getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ (::flock (fd, LOCK_EX | LOCK_NB), 0);
        SteppedClock clock;
        const double start = steppedNow;
        std::uint64_t steps = 0;
        atEachPause = [&]
        {
            if (steppedNow - start < c.movesUntil)
            {
                ++steps;
                ASSERT_EQ (::pwrite (fd, &steps, sizeof (steps), DataFolderLock::kProgressOffset), (ssize_t) sizeof (steps));
            }
            else if (c.letsGo)
            {
                ::flock (fd, LOCK_UN);
            }
        };
        {
            const DataFolderLock lock (folder);
            EXPECT_EQ (lock.kind(), c.taken);
            EXPECT_GE (lock.waitedMs(), c.waitedFrom);
            EXPECT_LE (lock.waitedMs(), c.waitedTo);
        }
        ::close (fd);
    }
}

TEST (SaveLock, AHolderThatIsGoneIsTakenOverAtOnceAndAStoppedOneAfterTheBound)
{
    for (const bool turnFile : { false, true })
        for (const bool killed : { true, false })
        {
            SCOPED_TRACE (std::string (turnFile ? "turn file" : "system lock") + (killed ? ", holder killed" : ", holder stopped"));
            FreshDataFolder data;
            const auto folder = data.pluginFolder();
            const auto marker = data.folder.getChildFile ("held");
            TestChild holder ("hold-and-stop", { folder.getFullPathName(), marker.getFullPathName(), turnFile ? "turn" : "system" });
            ASSERT_TRUE (holder.started());
            ASSERT_TRUE (waitForFile (marker));
            ASSERT_TRUE (holder.waitUntilStopped());
            if (killed)
                holder.kill();

            const NoSystemLock none (turnFile);
            SteppedClock clock;
            {
                const DataFolderLock lock (folder);
                EXPECT_EQ (lock.kind(), killed && ! turnFile ? Kind::systemLock : Kind::turnFile);
                EXPECT_GE (lock.waitedMs(), killed ? 0.0 : kBound);
                EXPECT_LE (lock.waitedMs(), killed ? 0.0 : kBound + 10);
            }
            if (! killed)
            {
                holder.resume();
                EXPECT_EQ (holder.waitForExit(), 0);
            }
            // Whoever held it, the turn file goes with its last holder.
            EXPECT_FALSE (folder.getChildFile (DataFolderLock::kTurnFileName).exists());
        }
}

// A holder stopped with the lock in hand, its new file written: the first save after it waits
// the bound, then takes its turn around it; the next in the process, finding the holder where
// it was, goes around at once. Once the holder goes on, it finds the file replaced, merges its
// program into what they wrote, and every program is kept.
TEST (SaveLock, AHolderStoppedWithTheLockIsGoneAroundAndMergesAgainWhenItGoesOn)
{
    FreshDataFolder data;
    ASSERT_TRUE (writeBlockToFile (factoryPrograms(), programBankFile()));
    TestChild stopped ("stop-mid-save", { data.folder.getFullPathName(), "4096" });
    ASSERT_TRUE (stopped.started());
    ASSERT_TRUE (stopped.waitUntilStopped());

    {
        SteppedClock clock;
        for (const int n : { 4097, 4098 })
        {
            const double before = steppedNow;
            EXPECT_TRUE (saveProgram ("Around", n));
            EXPECT_GE (steppedNow - before, n == 4097 ? kBound : 1);
            EXPECT_LE (steppedNow - before, n == 4097 ? kBound + 10 : 10);
        }
    }
    stopped.resume();
    ASSERT_EQ (stopped.waitForExit(), 0);

    ObjectBankStore onDisk;
    programsOnDisk (onDisk);
    EXPECT_TRUE (sameBytes (onDisk.getRecord (4096), programOf ("Stopped", 4096)));
    EXPECT_TRUE (sameBytes (onDisk.getRecord (4097), programOf ("Around", 4097)));
    EXPECT_TRUE (sameBytes (onDisk.getRecord (4098), programOf ("Around", 4098)));
}

// Another save replaces the file between this save's merge and its replace (as a save that
// went around it would): the merge is done again over what that one wrote.
namespace
{
enum class Meanwhile { storesAnotherProgram, removesTheFile, storesAnotherProgramEveryTime };
Meanwhile meanwhile;
int preparedSteps = 0;
juce::String otherSave (int step) { return "Meanwhile " + juce::String (step); }
void actWhenPrepared (SaveStep step, Kind)
{
    if (step != SaveStep::prepared || (preparedSteps++ > 0 && meanwhile != Meanwhile::storesAnotherProgramEveryTime))
        return;
    if (meanwhile == Meanwhile::removesTheFile)
    {
        programBankFile().deleteFile();
        return;
    }
    ObjectBankStore other;
    other.indexBank (otProgram, factoryPrograms(), 8191);
    other.setRecord (4200, programOf (otherSave (preparedSteps), 4200));
    writeBlockToFile (other.getBankBytes(), programBankFile());
}
} // namespace

TEST (SaveLock, ASaveWhoseFileWasReplacedSinceItsReadMergesAgain)
{
    // Replaced at every merge: past the bound the save fails, and what the last other save
    // wrote stays.
    struct Case { Meanwhile what; bool saved; int merges, lastOtherSave; };
    const Case cases[] = {
        { Meanwhile::storesAnotherProgram, true, 2, 1 },
        { Meanwhile::removesTheFile, true, 2, 0 },
        { Meanwhile::storesAnotherProgramEveryTime, false, 8, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.what);
        FreshDataFolder data;
        ASSERT_TRUE (writeBlockToFile (factoryPrograms(), programBankFile()));
        meanwhile = c.what;
        preparedSteps = 0;
        setSaveStepHook (actWhenPrepared);
        const bool saved = saveProgram ("Mine", 4096);
        setSaveStepHook (nullptr);
        EXPECT_EQ (saved, c.saved);
        EXPECT_EQ (preparedSteps, c.merges);

        ObjectBankStore onDisk;
        programsOnDisk (onDisk);
        EXPECT_EQ (sameBytes (onDisk.getRecord (4096), programOf ("Mine", 4096)), c.saved);
        if (c.what != Meanwhile::removesTheFile)
        {
            EXPECT_TRUE (sameBytes (onDisk.getRecord (4200), programOf (otherSave (c.lastOtherSave), 4200)));
        }
        else
        {
            ObjectBankStore mine;
            mine.indexBank (otProgram, factoryPrograms(), 8191);
            mine.setRecord (4096, programOf ("Mine", 4096));
            EXPECT_TRUE (sameBytes (onDisk.getBankBytes(), mine.getBankBytes()));
        }
        // Nothing of the save is left beside the file.
        EXPECT_EQ (programBankFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.tmp").size(), 0);
    }
}

// A save whose change the file holds already writes nothing (and syncs nothing).
TEST (SaveLock, AMergeThatChangesNothingLeavesTheFileAlone)
{
    FreshDataFolder data;
    ObjectBankStore before;
    before.indexBank (otProgram, factoryPrograms(), 8191);
    before.setRecord (4096, programOf ("Same", 4096));
    ASSERT_TRUE (writeBlockToFile (before.getBankBytes(), programBankFile()));
    const auto stamp = stampOf (programBankFile());

    ObjectBankStore store;
    store.indexBank (otProgram, factoryPrograms(), 8191);
    store.setRecord (4096, programOf ("Same", 4096));
    EXPECT_TRUE (saveUserBank (store, programBankFile()));
    EXPECT_TRUE (stampOf (programBankFile()) == stamp);
}

// What stands at the lock's names and was not made there by a save (a symlink, a directory, a
// FIFO, a second name of another file, a file of other bytes) is the folder's: a save never
// writes through it, opens it to wait on, moves nor deletes it, and does without that name.
// The bank it writes is the one a plain folder gets.
namespace
{
enum class Thing { linkToOtherFile, linkToBankFile, linkToEmptyStateFile, secondNameOfOtherFile, folder, fifo, otherBytes,
                   emptyLockFile, lockFileOfASave };
enum class Road { plain, noSystemLock, hungHolder };

std::atomic<Kind> kindTaken { Kind::none };
void noteKindTaken (SaveStep step, Kind kind)
{
    if (step == SaveStep::locked)
        kindTaken = kind;
}

// Every entry under a folder as it stands (links not followed): its kind and what it holds.
void describe (const juce::File& folder, const juce::String& skip1, const juce::String& skip2, std::map<std::string, std::string>& out)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();
        const auto path = file.getFullPathName();
        if (path == skip1 || path == skip2)
            continue;
        struct stat info {};
        ASSERT_EQ (::lstat (path.toRawUTF8(), &info), 0);
        std::string what;
        if (S_ISLNK (info.st_mode))
        {
            char target[1024] {};
            what = "link to " + std::string (target, (size_t) juce::jmax ((ssize_t) 0, ::readlink (path.toRawUTF8(), target, sizeof (target))));
        }
        else if (S_ISDIR (info.st_mode))
        {
            what = "folder";
            describe (file, skip1, skip2, out);
        }
        else if (S_ISFIFO (info.st_mode))
        {
            what = "fifo";
        }
        else
        {
            // Its size and a hash of its bytes: a bank's bytes in full would flood a failure.
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            const auto hash = std::hash<std::string_view> {} (std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
            what = "file, " + std::to_string (info.st_nlink) + " names, " + std::to_string (bytes.getSize()) + " bytes, hash "
                 + std::to_string (hash);
        }
        out[path.toStdString()] = what;
    }
}

std::vector<juce::uint8> bankAfterAPlainSave()
{
    FreshDataFolder data;
    EXPECT_TRUE (writeBlockToFile (factoryPrograms(), programBankFile()));
    EXPECT_TRUE (saveProgram ("Mine", 4096));
    return readFileAsBytes (programBankFile());
}
} // namespace

TEST (SaveLock, WhatStandsAtTheLocksNamesIsNeverWrittenThroughNorWaitedOnNorMoved)
{
    const auto plainBank = bankAfterAPlainSave();
    ASSERT_FALSE (plainBank.empty());

    struct Case { const char* what; const char* name; Thing thing; Road road; Kind taken; };
    const Case cases[] = {
        { "lock: link to another file", DataFolderLock::kFileName, Thing::linkToOtherFile, Road::plain, Kind::turnFile },
        { "lock: link to the bank saved", DataFolderLock::kFileName, Thing::linkToBankFile, Road::plain, Kind::turnFile },
        { "lock: link to an empty state file", DataFolderLock::kFileName, Thing::linkToEmptyStateFile, Road::plain, Kind::turnFile },
        { "lock: a second name of another file", DataFolderLock::kFileName, Thing::secondNameOfOtherFile, Road::plain, Kind::turnFile },
        { "lock: a folder", DataFolderLock::kFileName, Thing::folder, Road::plain, Kind::turnFile },
        { "lock: a fifo", DataFolderLock::kFileName, Thing::fifo, Road::plain, Kind::turnFile },
        { "lock: a file of other bytes", DataFolderLock::kFileName, Thing::otherBytes, Road::plain, Kind::turnFile },
        { "lock: empty, as older versions left it", DataFolderLock::kFileName, Thing::emptyLockFile, Road::plain, Kind::systemLock },
        { "lock: as a save left it", DataFolderLock::kFileName, Thing::lockFileOfASave, Road::plain, Kind::systemLock },
    };
    std::vector<Case> all (std::begin (cases), std::end (cases));
    // The turn file's name, where the system has no lock and behind a holder taken for hung.
    for (const auto road : { Road::noSystemLock, Road::hungHolder })
        for (const auto thing : { Thing::linkToOtherFile, Thing::linkToBankFile, Thing::secondNameOfOtherFile, Thing::folder, Thing::fifo, Thing::otherBytes })
            all.push_back ({ "turn", DataFolderLock::kTurnFileName, thing, road, Kind::none });

    for (const auto& c : all)
    {
        SCOPED_TRACE (std::string (c.what) + ", thing " + std::to_string ((int) c.thing) + ", road " + std::to_string ((int) c.road));
        FreshDataFolder data;
        ASSERT_TRUE (writeBlockToFile (factoryPrograms(), programBankFile()));
        const auto folder = data.pluginFolder();
        const auto at = folder.getChildFile (c.name);
        const auto lockFile = folder.getChildFile (DataFolderLock::kFileName);
        const auto other = data.folder.getChildFile ("other file");
        ASSERT_TRUE (other.replaceWithText ("the musician's own file, 0123456789"));
        ASSERT_TRUE (defaultArrangementBankFile().create());
        const auto path = at.getFullPathName().toRawUTF8();
        switch (c.thing)
        {
            case Thing::linkToOtherFile:       ASSERT_EQ (::symlink (other.getFullPathName().toRawUTF8(), path), 0); break;
            case Thing::linkToBankFile:        ASSERT_EQ (::symlink (programBankFile().getFullPathName().toRawUTF8(), path), 0); break;
            case Thing::linkToEmptyStateFile:  ASSERT_EQ (::symlink (defaultArrangementBankFile().getFullPathName().toRawUTF8(), path), 0); break;
            case Thing::secondNameOfOtherFile: ASSERT_EQ (::link (other.getFullPathName().toRawUTF8(), path), 0); break;
            case Thing::folder:                ASSERT_TRUE (at.getChildFile ("inside").create()); break;
            case Thing::fifo:                  ASSERT_EQ (::mkfifo (path, 0644), 0); break;
            case Thing::otherBytes:            ASSERT_TRUE (at.replaceWithText ("not a lock's")); break;
            case Thing::emptyLockFile:         ASSERT_TRUE (at.create()); break;
            case Thing::lockFileOfASave:       ASSERT_TRUE (saveProgram ("Before", 4097) && at.getSize() == 16); break;
        }
        // Where the name is the turn file's, the lock file may be made and counted in.
        const bool lockMayChange = juce::String (c.name) == DataFolderLock::kTurnFileName || c.taken == Kind::systemLock;
        std::map<std::string, std::string> before, after;
        describe (data.folder, programBankFile().getFullPathName(), lockMayChange ? lockFile.getFullPathName() : "", before);

        const NoSystemLock none (c.road == Road::noSystemLock);
        SteppedClock clock;
        int holder = -1;
        if (c.road == Road::hungHolder)
        {
            holder = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_EQ (::flock (holder, LOCK_EX | LOCK_NB), 0);
        }
        kindTaken = Kind::none;
        setSaveStepHook (noteKindTaken);
        EXPECT_TRUE (saveProgram ("Mine", 4096));
        setSaveStepHook (nullptr);
        if (holder >= 0)
            ::close (holder);
        EXPECT_EQ (kindTaken.load(), c.taken);

        if (c.thing == Thing::lockFileOfASave)
        {
            ObjectBankStore onDisk;
            programsOnDisk (onDisk);
            EXPECT_TRUE (sameBytes (onDisk.getRecord (4096), programOf ("Mine", 4096)));
            EXPECT_TRUE (sameBytes (onDisk.getRecord (4097), programOf ("Before", 4097)));
        }
        else
        {
            EXPECT_TRUE (readFileAsBytes (programBankFile()) == plainBank);
        }
        describe (data.folder, programBankFile().getFullPathName(), lockMayChange ? lockFile.getFullPathName() : "", after);
        EXPECT_EQ (after, before);
        if (c.taken == Kind::systemLock)
        {
            EXPECT_EQ (lockFile.getSize(), 16);
        }
    }
}

// A data folder the saving user cannot write (another account's, a read-only volume, a full
// disk): no save waits for a turn there, a save that cannot write its file says so, and an
// instance closes at once, changed or not. The lock's clock moves only by its pauses: should
// the lock wait there again, the thread is given its rights back once that clock passes
// several bounds (and, as a last resort, the folder is opened to all after two minutes), so
// that the fault fails the test instead of hanging it.
namespace
{
std::atomic<int> stepsTold { 0 };
void countStep (SaveStep, Kind) { ++stepsTold; }

// A whole turn line of a holder on another computer: never taken for gone.
constexpr const char* turnLineOfAnotherComputer = "0000004242 0000000000000003 00000000000000ab other-computer\n";

// The calling thread's file-system user, as root an unprivileged one (setfsuid is per thread
// and drops the thread's file capabilities); otherwise the folder is made read-only.
class FolderNotWritable
{
public:
    explicit FolderNotWritable (const juce::File& folderToClose) : folder (folderToClose) {}

    bool takeRightsAway()
    {
        if (! asRoot)
            return ::chmod (path(), 0555) == 0;
        constexpr unsigned nobody = 65534;
        ::setfsgid (nobody);
        ::setfsuid (nobody);
        // The previous value, with nothing changed: what the thread acts as now.
        return ::setfsuid ((uid_t) -1) == (int) nobody && ::setfsgid ((gid_t) -1) == (int) nobody;
    }
    // On the thread that took them away; from any thread, the folder opens to all.
    void giveRightsBack (bool onThatThread)
    {
        if (asRoot && onThatThread)
        {
            ::setfsuid (0);
            ::setfsgid (0);
        }
        ::chmod (path(), onThatThread ? 0755 : 0777);
    }

private:
    const char* path() const { return folder.getFullPathName().toRawUTF8(); }
    const juce::File folder;
    const bool asRoot = ::geteuid() == 0;
};
} // namespace

TEST (SaveLock, WhereTheFolderCannotBeWrittenNoSaveWaitsAndACloseReturnsAtOnce)
{
    enum class Act { saveAProgram, closeUnchanged, closeWithAProgramChanged };
    enum class LockFile { none, notWritable, writable };
    // Turn files this user can never move from there: whole lines of another computer, or cut.
    const auto* ofAnotherComputer = turnLineOfAnotherComputer;
    struct Case { const char* what; Act act; LockFile lockFile; const char* turnFile; };
    std::vector<Case> cases = {
        { "a save, no lock file", Act::saveAProgram, LockFile::none, nullptr },
        { "a save, a lock file the user cannot write", Act::saveAProgram, LockFile::notWritable, nullptr },
        { "a save, a lock file the user can write", Act::saveAProgram, LockFile::writable, nullptr },
        { "a close, nothing changed", Act::closeUnchanged, LockFile::none, nullptr },
        { "a close, a program changed", Act::closeWithAProgramChanged, LockFile::none, nullptr },
        { "a close, a program changed, a lock file the user cannot write", Act::closeWithAProgramChanged, LockFile::notWritable, nullptr },
        { "a save, a lock file the user can write, a turn file of another computer", Act::saveAProgram, LockFile::writable, ofAnotherComputer },
    };
    for (const auto lockFile : { LockFile::none, LockFile::notWritable })
        for (const auto* turn : { ofAnotherComputer, "42", "" })
            cases.push_back ({ lockFile == LockFile::none ? "a close, nothing changed, a turn file"
                                                          : "a close, nothing changed, a turn file and a lock file the user cannot write",
                               Act::closeUnchanged, lockFile, turn });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.what) + (c.turnFile != nullptr ? " holding \"" + std::string (c.turnFile) + "\"" : ""));
        FreshDataFolder data;
        const auto folder = data.pluginFolder();
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
        const auto lockFile = folder.getChildFile (DataFolderLock::kFileName);
        if (c.lockFile != LockFile::none)
        {
            ASSERT_TRUE (lockFile.create());
            ASSERT_EQ (::chmod (lockFile.getFullPathName().toRawUTF8(), c.lockFile == LockFile::writable ? 0666 : 0444), 0);
        }
        if (c.turnFile != nullptr)
        {
            ASSERT_TRUE (folder.getChildFile (DataFolderLock::kTurnFileName).replaceWithText (c.turnFile, false, false, nullptr));
        }
        auto instance = c.act == Act::saveAProgram ? nullptr : std::make_unique<QuendaAudioProcessor>();
        if (c.act == Act::closeWithAProgramChanged)
            instance->getMidiState().getRN7().programBank->store.setRecord (4096, programOf ("Renamed", 4096));
        std::map<std::string, std::string> before, after;
        describe (data.folder, lockFile.getFullPathName(), "", before);

        FolderNotWritable rights (folder);
        std::atomic<bool> boundPassed { false }, wallClockRanOut { false };
        SteppedClock clock;
        const double start = steppedNow;
        atEachPause = [&]
        {
            if (steppedNow - start > 4 * kBound && ! boundPassed.exchange (true))
                rights.giveRightsBack (true);
        };
        std::mutex doneLock;
        std::condition_variable doneChanged;
        bool done = false;
        std::thread lastResort ([&]
        {
            std::unique_lock<std::mutex> guard (doneLock);
            if (! doneChanged.wait_for (guard, std::chrono::minutes (2), [&] { return done; }))
            {
                wallClockRanOut = true;
                rights.giveRightsBack (false);
            }
        });

        stepsTold = 0;
        setSaveStepHook (countStep);
        // Taken away once the last resort runs (a thread started after would act as that user
        // too), and given back before it is joined, whatever happens.
        bool saved = false;
        const bool rightsTaken = rights.takeRightsAway();
        if (rightsTaken && c.act == Act::saveAProgram)
            saved = saveProgram ("Mine", 4096);
        else if (rightsTaken)
            instance.reset();
        rights.giveRightsBack (true);
        setSaveStepHook (nullptr);
        {
            const std::lock_guard<std::mutex> guard (doneLock);
            done = true;
        }
        doneChanged.notify_all();
        lastResort.join();
        ASSERT_TRUE (rightsTaken);

        EXPECT_FALSE (boundPassed.load());
        EXPECT_FALSE (wallClockRanOut.load());
        EXPECT_EQ (steppedNow - start, 0.0);   // no pause at all: nothing there to wait for
        EXPECT_FALSE (saved);
        // No turn taken, whatever stands at the lock's names: a save that can make no file
        // there waits on none.
        EXPECT_EQ (stepsTold.load(), 0);
        // Nothing was written, nor left beside the files.
        describe (data.folder, lockFile.getFullPathName(), "", after);
        EXPECT_EQ (after, before);
    }
}

// A turn file of another account in a folder the saves can write but where they cannot move it
// (a shared folder with the sticky bit): the first save of a process waits the bound for it
// once and goes ahead alone; the saves after it, finding the file as it was, go ahead at once.
// Each saves, and the file stays as it was. Only root can act as another user here.
TEST (SaveLock, ATurnFileThatCannotBeMovedCostsAProcessOneBound)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user in a folder with the sticky bit needs root";
    FreshDataFolder data;
    const auto folder = data.pluginFolder();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 01777), 0);
    // The bank file is the saving user's, so that it may be replaced there.
    ASSERT_TRUE (writeBlockToFile (factoryPrograms(), programBankFile()));
    ASSERT_EQ (::chown (programBankFile().getFullPathName().toRawUTF8(), 65534, 65534), 0);
    const auto turnFile = folder.getChildFile (DataFolderLock::kTurnFileName);
    const juce::String line (turnLineOfAnotherComputer);
    ASSERT_TRUE (turnFile.replaceWithText (line, false, false, nullptr));
    const auto turnBefore = stampOf (turnFile);

    const NoSystemLock none (true);
    SteppedClock clock;
    FolderNotWritable asAnotherUser (folder);
    std::vector<double> waited;
    std::vector<bool> saved;
    const bool asThatUser = asAnotherUser.takeRightsAway();
    for (const int n : { 4096, 4097, 4098 })
    {
        const double before = steppedNow;
        saved.push_back (asThatUser && saveProgram ("Mine", n));
        waited.push_back (steppedNow - before);
    }
    asAnotherUser.giveRightsBack (true);
    ASSERT_TRUE (asThatUser);

    EXPECT_EQ (saved, std::vector<bool> (3, true));
    EXPECT_GE (waited[0], kBound);
    EXPECT_LE (waited[0], kBound + 10);
    EXPECT_EQ (waited[1], 0.0);
    EXPECT_EQ (waited[2], 0.0);
    EXPECT_TRUE (stampOf (turnFile) == turnBefore);
    EXPECT_EQ (turnFile.loadFileAsString(), line);
    ObjectBankStore onDisk;
    programsOnDisk (onDisk);
    for (const int n : { 4096, 4097, 4098 })
        EXPECT_TRUE (sameBytes (onDisk.getRecord (n), programOf ("Mine", n))) << n;
}

// Where the system has no lock and no space is left for the turn line (here every write that
// would grow a file is refused, as on a disk with inodes but no blocks left), a save removes
// the turn file it made and goes ahead alone: none waits, none leaves a turn file, and once
// space is back a save goes through at once.
namespace
{
class FilesCannotGrow
{
public:
    FilesCannotGrow()
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);   // the write fails (EFBIG) instead
        const struct rlimit none { 0, previous.rlim_max };
        applied = ::setrlimit (RLIMIT_FSIZE, &none) == 0;
    }
    ~FilesCannotGrow()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    bool applied = false;

private:
    struct rlimit previous {};
    void (*previousHandler) (int) = SIG_DFL;
};
} // namespace

TEST (SaveLock, ATurnFileWhoseLineCannotBeWrittenIsRemovedAndNoneWaits)
{
    FreshDataFolder data;
    ASSERT_TRUE (writeBlockToFile (factoryPrograms(), programBankFile()));
    const auto bankBefore = readFileAsBytes (programBankFile());
    auto instance = std::make_unique<QuendaAudioProcessor>();
    instance->getMidiState().getRN7().programBank->store.setRecord (4096, programOf ("Renamed", 4096));
    const auto turnFile = data.pluginFolder().getChildFile (DataFolderLock::kTurnFileName);

    const NoSystemLock none (true);
    SteppedClock clock;
    {
        const FilesCannotGrow full;
        ASSERT_TRUE (full.applied);
        for (const auto* act : { "a save", "another save", "a close with a program renamed" })
        {
            SCOPED_TRACE (act);
            const double before = steppedNow;
            if (juce::String (act).startsWith ("a close"))
                instance.reset();
            else
                EXPECT_FALSE (saveProgram ("Mine", 4097));
            EXPECT_EQ (steppedNow - before, 0.0);
            EXPECT_FALSE (turnFile.exists());
        }
    }
    EXPECT_TRUE (readFileAsBytes (programBankFile()) == bankBefore);

    const double before = steppedNow;
    EXPECT_TRUE (saveProgram ("Mine", 4097));
    EXPECT_EQ (steppedNow - before, 0.0);
    EXPECT_FALSE (turnFile.exists());
    ObjectBankStore onDisk;
    programsOnDisk (onDisk);
    EXPECT_TRUE (sameBytes (onDisk.getRecord (4097), programOf ("Mine", 4097)));
}
