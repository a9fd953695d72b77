/*
 * Tests the arrangement bank, preset and library files against a real processor on a simulated
 * MIDI output, with the UI's menus, choosers and questions answered by a test double. The fixture
 * fills the 64-slot plug bank with distinct bytes, writes and reads files in a fresh data folder,
 * and checks slot contents, file sizes, and that nothing reached the output, the host or the
 * parameter map. Choosers stay pending until answer() runs their callback, which lets tests answer
 * after the object that asked is gone. A scoped override makes every file replacement fail, to
 * show that old files survive and that failures are reported. The later tests tear down a whole
 * instance while a chooser or question is held, then release the answer.
 */
#include "core/AsyncUi.h"
#include "core/DataFolder.h"
#include "core/PluginProcessor.h"
#include "library/ArrangementFileFormat.h"
#include "library/ArrangementFiles.h"
#include "support/BankBuilder.h"
#include "support/ScriptedUi.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <sys/stat.h>

namespace
{
// Answers file choosers when the test says so, and records every request and question.
class AnsweringUi : public AsyncUi
{
public:
    // Menus are answered with 0 at once.
    void showMenu (const juce::PopupMenu&, juce::Component*, std::function<void (int)> onResult) override { onResult (0); }

    // The request is recorded and the callback kept; a second request before answer() replaces the
    // kept callback.
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) override
    {
        requests.push_back (request);
        pending = std::move (onResult);
    }

    void ask (const Question& question, std::function<void (int)> onResult) override
    {
        // Every question is recorded; when a callback is given, it gets 0 at once.
        questions.push_back (question);
        if (onResult)
            onResult (0);
    }

    // The user picks this file (juce::File() cancels).
    void answer (const juce::File& file)
    {
        ASSERT_TRUE (pending != nullptr);
        // The callback is moved out and pending cleared before it runs, so a callback that opens
        // another chooser keeps its new pending callback. ASSERT_TRUE returns from answer() when
        // nothing is pending.
        auto callback = std::move (pending);
        pending = nullptr;
        callback (file);
    }

    std::vector<FileRequest> requests;
    std::vector<Question> questions;
    std::function<void (const juce::File&)> pending;
};

// Every replace fails. FailingReplace installs this for its own lifetime and removes it on
// destruction, so the override cannot leak into later tests.
bool failingReplace (const juce::File&, const juce::File&) { return false; }

struct FailingReplace
{
    FailingReplace()  { setFileReplacerOverride (&failingReplace); }
    ~FailingReplace() { setFileReplacerOverride (nullptr); }
};

class ArrangementFilesTest : public ::testing::Test
{
protected:
    ArrangementFilesTest()
    {
        // The output is added before the processor exists. The processor then selects port 1 and
        // uses the test UI, and takeSentBytes drains what the setup sent, so later checks see only
        // bytes caused by the test.
        out = sim->addOutput ("Sim Out");
        processor = std::make_unique<QuendaAudioProcessor>();
        processor->getMidiState().selectMidiOutputPort (1);
        processor->getPageServices().useUi (ui);
        out->takeSentBytes();
    }

    PageServices& services() { return processor->getPageServices(); }
    PlugBank& bank() { return processor->getMidiState().getPlugBank(); }

    juce::MemoryBlock slot (int s) const
    {
        juce::MemoryBlock r;
        processor->getMidiState().getPlugBank().getProgramData (s, r);
        return r;
    }

    // Distinct bytes in every slot (names first).
    void fillBank (int seed)
    {
        // Byte i of slot s is seed + 7s + i, truncated to 8 bits: seed 1, slot 2, byte 3 gives 18.
        // The names carry the seed too, so a read can be checked by name alone.
        for (int s = 0; s < 64; ++s)
        {
            juce::MemoryBlock r (300);
            for (int i = 0; i < 300; ++i)
                static_cast<juce::uint8*> (r.getData())[i] = (juce::uint8) (seed + 7 * s + i);
            bank().setProgramData (s, r);
            bank().setProgramName (s, "Slot " + juce::String (s) + " of " + juce::String (seed));
        }
    }

    std::vector<int> values() const
    {
        // The values are copied, so a later comparison is by value and not against the live map.
        const auto& v = processor->getMidiState().getParameterMap().getValues();
        std::vector<int> copy;
        for (int i = 0; i < v.size(); ++i)
            copy.push_back (v[i]);
        return copy;
    }

    // Nothing reached the instrument or the host, and no parameter moved.
    void expectNothingApplied (const std::vector<int>& valuesBefore)
    {
        EXPECT_EQ (values(), valuesBefore);
        // takeSentBytes and takeHostUpdates drain what they return, so only what came after the
        // previous drain is checked.
        EXPECT_TRUE (out->takeSentBytes().empty());
        juce::Array<int> indexes, hostValues;
        processor->getMidiState().takeHostUpdates (indexes, hostValues);
        EXPECT_TRUE (indexes.isEmpty());
    }

    juce::File file (const char* name) const { return data.folder.getChildFile (name); }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    AnsweringUi ui;
    // Declared last, so it is destroyed first, before the UI, the simulated MIDI and the data
    // folder it uses.
    std::unique_ptr<QuendaAudioProcessor> processor;
};
} // namespace

TEST_F (ArrangementFilesTest, BankFileRoundTripsAll64SlotsWithoutApplyingThem)
{
    ArrangementBankFiles files (services());
    fillBank (1);
    juce::Array<juce::MemoryBlock> written;
    for (int s = 0; s < 64; ++s)
        written.add (slot (s));

    const auto target = file ("mine.fxb");
    ASSERT_TRUE (files.writeBankFile (target));
    // The bank file has one fixed size; the dialog tests check the same size.
    EXPECT_EQ (target.getSize(), 19387);

    fillBank (2);
    const auto before = values();
    // Refilled with seed 2 before reading, so equal slots prove the read restored the seed-1 bytes
    // without touching parameters, output or host.
    ASSERT_TRUE (files.readBankFile (target));
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ (slot (s), written[s]) << s;
    expectNothingApplied (before);

    // Files that are no bank change nothing: missing, a folder, too short, marker too late, a
    // FIFO (never opened: that would wait for a writer).
    juce::MemoryBlock late (200 + 19227, true);
    // The marker is placed 200 bytes in, the "marker too late" case, in a file of zeroes.
    late.copyFrom ("T73xx_Plugin_Bank", 200, 17);
    ASSERT_TRUE (file ("late.fxb").replaceWithData (late.getData(), late.getSize()));
    ASSERT_TRUE (file ("short.fxb").replaceWithData ("T73xx_Plugin_Bank", 17));
    // A POSIX named pipe with mode 0644; mkfifo returns 0 on success.
    ASSERT_EQ (::mkfifo (file ("fifo.fxb").getFullPathName().toRawUTF8(), 0644), 0);
    fillBank (3);
    for (const auto& f : { file ("none.fxb"), data.folder, file ("short.fxb"), file ("late.fxb"), file ("fifo.fxb"), juce::File() })
        EXPECT_FALSE (files.readBankFile (f)) << f.getFullPathName();
    // Slot 0 still carries seed 3's name, so none of the refused files changed the bank.
    EXPECT_EQ (bank().getProgramName (0).trimEnd(), "Slot 0 of 3");
}

TEST_F (ArrangementFilesTest, PresetFileReplacesOnlyItsSlot)
{
    ArrangementBankFiles files (services());
    fillBank (1);
    const auto record = slot (5);
    const auto target = file ("slot.fxp");
    ASSERT_TRUE (files.writePresetFile (target, 5));
    // Only the slot's bytes are checked: the file's bytes from offset 28 equal the record's first
    // 23 bytes.
    ASSERT_EQ (target.getSize(), 389);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + 28, 23), juce::MemoryBlock (record.getData(), 23));

    fillBank (2);
    juce::Array<juce::MemoryBlock> others;
    for (int s = 0; s < 64; ++s)
        others.add (slot (s));
    const auto before = values();
    // Loaded into slot 9, not 5: only slot 9 takes the record, and every other slot keeps its
    // seed-2 bytes.
    ASSERT_TRUE (files.loadPresetFile (target, 9));
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ (slot (s), s == 9 ? record : others[s]) << s;
    expectNothingApplied (before);

    // A file of 299 bytes, or a slot that is none of the 64, changes nothing.
    ASSERT_TRUE (file ("short.fxp").replaceWithData (bytes.getData(), 299));
    EXPECT_FALSE (files.loadPresetFile (file ("short.fxp"), 9));
    // Slots run from 0 to 63, so 64 is refused; the write to slot -1 is refused and leaves no file
    // behind.
    EXPECT_FALSE (files.loadPresetFile (target, 64));
    EXPECT_FALSE (files.writePresetFile (file ("x.fxp"), -1));
    EXPECT_FALSE (file ("x.fxp").exists());
    EXPECT_EQ (slot (10), others[10]);
}

TEST_F (ArrangementFilesTest, DialogsProposeNamesAndAddTheExtension)
{
    ArrangementBankFiles files (services());
    bank().setProgramName (0, "Starters");
    bank().setProgramName (1, "Live: A/B");
    std::vector<FileOutcome> outcomes;
    auto done = [&outcomes] (FileOutcome o) { outcomes.push_back (o); };

    files.saveProgramAsFxp (0, done);
    ASSERT_EQ (ui.requests.size(), 1u);
    EXPECT_TRUE (ui.requests[0].save);
    EXPECT_EQ (ui.requests[0].title, "Save VST Program");
    EXPECT_EQ (ui.requests[0].patterns, "*.fxp");
    // The proposed name is the slot's program name; the extension comes from the pattern after the
    // answer, so "chosen" becomes chosen.fxp.
    EXPECT_EQ (ui.requests[0].initialFile.getFileName(), "Starters");
    ui.answer (file ("chosen"));
    EXPECT_EQ (file ("chosen.fxp").getSize(), 389);

    files.saveProgramAsFxp (1, done);
    // "Live: A/B" is proposed as "Live AB": the colon and slash are dropped and the space kept.
    EXPECT_EQ (ui.requests[1].initialFile.getFileName(), "Live AB");
    // An empty file cancels, and the outcome is cancelled.
    ui.answer ({});

    files.saveArrangementBankAs (done);
    EXPECT_EQ (ui.requests[2].initialFile.getFileName(), "Untitled");
    EXPECT_EQ (ui.requests[2].patterns, "*.fxb");
    ui.answer (file ("all"));
    EXPECT_EQ (file ("all.fxb").getSize(), 19387);

    bank().setProgramName (7, "Changed");
    files.loadProgramFromFxp (7, done);
    EXPECT_FALSE (ui.requests[3].save);
    EXPECT_EQ (ui.requests[3].title, "Load VST Program");
    ui.answer (file ("chosen.fxp"));
    // chosen.fxp holds slot 0's preset, so loading it into slot 7 gives slot 7 slot 0's name.
    EXPECT_EQ (bank().getProgramName (7), bank().getProgramName (0));

    files.loadArrangementBank (done);
    EXPECT_EQ (ui.requests[4].patterns, "*.fxb");
    // A preset file read as a bank fails, and the failure is reported by a question naming the
    // file.
    ui.answer (file ("chosen.fxp"));   // not a bank

    EXPECT_EQ (outcomes, (std::vector<FileOutcome> { FileOutcome::completed, FileOutcome::cancelled, FileOutcome::completed,
                                                      FileOutcome::completed, FileOutcome::failed }));
    // The file that is no bank is named in the notice.
    ASSERT_EQ (ui.questions.size(), 1u);
    EXPECT_EQ (ui.questions[0].title, "Could not load");
    EXPECT_TRUE (ui.questions[0].text.contains ("chosen.fxp"));

    // Closed before the answer came: the confirmed save is written all the same.
    {
        // The files object is destroyed before its chooser is answered; the pending callback still
        // writes and still reports its outcome through done.
        ArrangementBankFiles gone (services());
        gone.saveArrangementBankAs (done);
    }
    ui.answer (file ("late"));
    EXPECT_EQ (file ("late.fxb").getSize(), 19387);
    {
        ArrangementBankFiles gone (services());
        gone.saveProgramAsFxp (0, done);
    }
    ui.answer (file ("late"));
    EXPECT_EQ (file ("late.fxp").getSize(), 389);
    {
        ArrangementLibrary library;
        ArrangementLibraryFiles gone (library, services());
        library.addEntry ("Unsaved", services().getProgramState());
        gone.saveAs (done);
    }
    ui.answer (file ("late"));
    EXPECT_EQ (file ("late.t73xx_arrlib").getSize(), 10 + 10 + 629);
    // Eight outcomes: the five above plus the three late saves, the last completed.
    EXPECT_EQ (outcomes.size(), 8u);
    EXPECT_EQ (outcomes.back(), FileOutcome::completed);
}

TEST_F (ArrangementFilesTest, FailedWritesKeepTheOldFileAndAreReported)
{
    ArrangementBankFiles files (services());
    ArrangementLibrary library (file ("lib.t73xx_arrlib"));
    ArrangementLibraryFiles libraryFiles (library, services());
    const juce::String old ("the old file");
    for (const char* name : { "bank.fxb", "one.fxp", "lib.t73xx_arrlib" })
        ASSERT_TRUE (file (name).replaceWithText (old));
    library.addEntry ("Unsaved", services().getProgramState());
    std::vector<FileOutcome> outcomes;
    auto done = [&outcomes] (FileOutcome o) { outcomes.push_back (o); };

    {
        // Inside this scope every replace fails. That gives three failed outcomes but only three
        // questions for four failures: the direct saveToFile reports through its return value
        // alone.
        FailingReplace failing;
        files.saveArrangementBankAs (done);
        ui.answer (file ("bank.fxb"));
        files.saveProgramAsFxp (3, done);
        ui.answer (file ("one.fxp"));
        libraryFiles.saveAs (done);
        ui.answer (file ("lib.t73xx_arrlib"));
        EXPECT_FALSE (libraryFiles.saveToFile (library.getLibraryFile()));
    }

    EXPECT_EQ (outcomes, std::vector<FileOutcome> (3, FileOutcome::failed));
    ASSERT_EQ (ui.questions.size(), 3u);
    EXPECT_TRUE (ui.questions[2].text.contains ("lib.t73xx_arrlib"));
    // Each old file keeps its text, and the library stays modified because nothing was saved.
    for (const char* name : { "bank.fxb", "one.fxp", "lib.t73xx_arrlib" })
        EXPECT_EQ (file (name).loadFileAsString(), old) << name;
    EXPECT_TRUE (library.isModified());

    // A folder that cannot be made fails the same way.
    EXPECT_FALSE (files.writeBankFile (file ("bank.fxb").getChildFile ("inside.fxb")));
    EXPECT_FALSE (libraryFiles.saveToFile (file ("one.fxp").getChildFile ("lib.t73xx_arrlib")));
    EXPECT_TRUE (library.isModified());

    // With the override gone, the same save succeeds and clears the modified flag.
    EXPECT_TRUE (libraryFiles.saveToFile (library.getLibraryFile()));
    EXPECT_FALSE (library.isModified());
    EXPECT_EQ (library.getLibraryFile().getSize(), 10 + 10 + 629);
}

TEST_F (ArrangementFilesTest, LibraryStartsFromItsFileOrTheBuiltInOne)
{
    const auto defaultFile = ArrangementLibraryFiles::defaultLibraryFile (services());
    // The default library lives in the plugin folder under a fixed name.
    EXPECT_EQ (defaultFile, data.pluginFolder().getChildFile ("Library.t73xx_arrlib"));

    // Missing, a folder or a FIFO: the built-in library, unmodified.
    const auto fifo = file ("fifo.t73xx_arrlib");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    // The default file does not exist yet, so all four starts are unusable; each gives the
    // built-in library's 5 entries, unmodified.
    for (const auto& start : { defaultFile, data.folder, fifo, juce::File() })
    {
        ArrangementLibrary library (start);
        ArrangementLibraryFiles files (library, services());
        files.loadAtStart();
        EXPECT_EQ (library.getNumEntries(), 5);
        EXPECT_FALSE (library.isModified());
    }

    // What a page writes on closing is what the next one starts with; an empty library is
    // never written, so the file stays.
    {
        ArrangementLibrary library (defaultFile);
        ArrangementLibraryFiles files (library, services());
        library.addEntry ("Current", services().getProgramState());
        ASSERT_TRUE (files.saveToFile (defaultFile));
    }
    {
        ArrangementLibrary library (defaultFile);
        ArrangementLibraryFiles files (library, services());
        files.loadAtStart();
        ASSERT_EQ (library.getNumEntries(), 1);
        EXPECT_EQ (ArrangementEntry::getName (library.getEntry (0)), "Current");
        EXPECT_EQ (ArrangementEntry::getChunk (library.getEntry (0)).getSize(), 329u);

        // Cleared and marked modified: saveToFile returns true but writes nothing for an empty
        // library, so the file keeps its one-entry size of 649 (10 + 10 + 629) and the library
        // stays modified.
        library.clearEntries();
        library.setModified (true);
        library.rebuildRows();
        EXPECT_TRUE (files.saveToFile (defaultFile));
        EXPECT_TRUE (library.isModified());
        EXPECT_EQ (defaultFile.getSize(), 649);
    }

    // Opening another file replaces the entries but not the library's own file.
    ArrangementLibrary library (defaultFile);
    ArrangementLibraryFiles files (library, services());
    const auto other = file ("other.t73xx_arrlib");
    // The other file holds the first 3205 bytes of the built-in library.
    ASSERT_TRUE (other.replaceWithData (ArrangementLibrary::builtInLibrary().getData(), 3205));
    files.openFile();
    EXPECT_EQ (ui.requests.back().title, "Load Arrangements");
    EXPECT_EQ (ui.requests.back().patterns, "*.t73xx_arrlib");
    ui.answer (other);
    EXPECT_EQ (library.getNumEntries(), 5);
    // Only the entries are replaced; later saves still go to the library's own file.
    EXPECT_EQ (library.getLibraryFile(), defaultFile);
}

//==============================================================================
// Answers that come after the instance that asked has gone: the host removed the plug-in
// while a dialog was open (another instance keeps the dialogs' machinery alive).
namespace
{
// Members are built in declaration order: the processor first, then the bank and library files
// made on its services. The library has no file of its own.
struct LateInstance
{
    LateInstance()
    {
        processor->getPageServices().useUi (ui);
        // Every slot is named before the expected bytes are built, so a late write can be compared
        // with what the instance had when it asked.
        auto& bank = processor->getMidiState().getPlugBank();
        for (int s = 0; s < 64; ++s)
            bank.setProgramName (s, "Late " + juce::String (s));
        bankFileBytes = ArrangementFileFormat::buildBankFile (processor->getPageServices().getBankState());
        presetFileBytes = ArrangementFileFormat::buildPresetFile (processor->getPageServices().getArrangementRecord (4));
    }

    // The page and its files go with the instance; the seam stays.
    void removeInstance()
    {
        // The files objects go before the processor because they were made on its services; the
        // UI, data folder and simulated MIDI stay.
        bankFiles.reset();
        libraryFiles.reset();
        processor.reset();
    }

    ArrangementBankFiles::Done recordOutcome()
    {
        // The callback captures the LateInstance, not the processor, so outcomes can still be
        // recorded after removeInstance.
        return [this] (FileOutcome outcome) { outcomes.push_back (outcome); };
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    ScriptedUi ui;
    std::unique_ptr<QuendaAudioProcessor> processor = std::make_unique<QuendaAudioProcessor>();
    std::unique_ptr<ArrangementBankFiles> bankFiles = std::make_unique<ArrangementBankFiles> (processor->getPageServices());
    ArrangementLibrary library { juce::File() };
    std::unique_ptr<ArrangementLibraryFiles> libraryFiles = std::make_unique<ArrangementLibraryFiles> (library, processor->getPageServices());
    juce::MemoryBlock bankFileBytes, presetFileBytes;
    std::vector<FileOutcome> outcomes;
};

juce::MemoryBlock bytesOf (const juce::File& f)
{
    // A missing or unreadable file gives an empty block.
    juce::MemoryBlock b;
    f.loadFileAsData (b);
    return b;
}
} // namespace

TEST (ArrangementFilesLateAnswer, AReplaceQuestionAnsweredAfterTheInstanceWentWritesWhatItHadOrNothing)
{
    struct Case { bool bank; int answer; };
    for (const auto& c : { Case { true, 0 }, Case { true, 1 }, Case { false, 0 }, Case { false, -1 } })
    {
        SCOPED_TRACE (juce::String (c.bank ? "bank" : "preset") + ", answer " + juce::String (c.answer));
        LateInstance late;
        const auto existing = late.data.folder.getChildFile (c.bank ? "Set.fxb" : "Pad.fxp");
        ASSERT_TRUE (existing.replaceWithText ("the file of last week"));

        // The chooser's name lacks the extension that names the existing file: the question
        // stays open while the plug-in is removed.
        late.ui.expectFile (existing.withFileExtension ({})).saving();
        // The question is held, answered only at releaseNext, after the instance is gone.
        late.ui.expectQuestion (c.answer).withTitle ("Replace file?").held();
        if (c.bank)
            late.bankFiles->saveArrangementBankAs (late.recordOutcome());
        else
            late.bankFiles->saveProgramAsFxp (4, late.recordOutcome());
        late.removeInstance();
        ASSERT_TRUE (late.ui.releaseNext());

        // Answer 0 replaces the file with the bytes built at construction; any other answer leaves
        // the old text and reports cancelled.
        if (c.answer == 0)
        {
            EXPECT_TRUE (sameBytes (bytesOf (existing), c.bank ? late.bankFileBytes : late.presetFileBytes));
            EXPECT_EQ (late.outcomes, std::vector<FileOutcome> { FileOutcome::completed });
        }
        else
        {
            EXPECT_EQ (existing.loadFileAsString(), "the file of last week");
            EXPECT_EQ (late.outcomes, std::vector<FileOutcome> { FileOutcome::cancelled });
        }
        // verify checks that every scripted file and question was used.
        late.ui.verify();
    }
}

TEST (ArrangementFilesLateAnswer, AChooserAnsweredAfterTheInstanceWentWritesWhatItHadOrNothing)
{
    enum class Command { saveBank, saveBankOverExisting, savePreset, saveLibrary, loadBank, loadPreset, openLibrary };
    for (auto command : { Command::saveBank, Command::saveBankOverExisting, Command::savePreset, Command::saveLibrary,
                          Command::loadBank, Command::loadPreset, Command::openLibrary })
    {
        SCOPED_TRACE ((int) command);
        LateInstance late;
        const auto folder = late.data.folder;
        const auto existing = folder.getChildFile ("Set.fxb");
        ASSERT_TRUE (existing.replaceWithText ("the file of last week"));
        late.library.addEntry ("Kept", juce::MemoryBlock (329, true));
        const auto libraryBytes = late.library.serialize();

        juce::File chosen;
        switch (command)
        {
            case Command::saveBank:             chosen = folder.getChildFile ("New.fxb"); break;
            // "Set" becomes Set.fxb once the extension is added, which would need a replace
            // question, and no one is left to ask it: cancelled.
            case Command::saveBankOverExisting: chosen = folder.getChildFile ("Set"); break;
            case Command::savePreset:           chosen = folder.getChildFile ("New.fxp"); break;
            case Command::saveLibrary:          chosen = folder.getChildFile ("New.t73xx_arrlib"); break;
            case Command::loadBank:
            case Command::loadPreset:
            // All three loads choose the existing text file; it stays unchanged and, with nothing
            // to load into, no outcome is reported.
            case Command::openLibrary:          chosen = existing; break;
        }
        late.ui.expectFile (chosen).held();
        switch (command)
        {
            case Command::saveBank:
            case Command::saveBankOverExisting: late.bankFiles->saveArrangementBankAs (late.recordOutcome()); break;
            case Command::savePreset:           late.bankFiles->saveProgramAsFxp (4, late.recordOutcome()); break;
            case Command::saveLibrary:          late.libraryFiles->saveAs (late.recordOutcome()); break;
            case Command::loadBank:             late.bankFiles->loadArrangementBank (late.recordOutcome()); break;
            case Command::loadPreset:           late.bankFiles->loadProgramFromFxp (4, late.recordOutcome()); break;
            case Command::openLibrary:          late.libraryFiles->openFile (late.recordOutcome()); break;
        }
        late.removeInstance();
        ASSERT_TRUE (late.ui.releaseNext());

        // No one is left to ask whether to replace a file, nor to load into.
        const bool writes = command == Command::saveBank || command == Command::savePreset || command == Command::saveLibrary;
        if (writes)
        {
            const auto& expected = command == Command::saveBank ? late.bankFileBytes
                                 : command == Command::savePreset ? late.presetFileBytes : libraryBytes;
            EXPECT_TRUE (sameBytes (bytesOf (chosen), expected));
        }
        EXPECT_EQ (existing.loadFileAsString(), "the file of last week");
        if (writes)
            EXPECT_EQ (late.outcomes, std::vector<FileOutcome> { FileOutcome::completed });
        else if (command == Command::saveBankOverExisting)
            EXPECT_EQ (late.outcomes, std::vector<FileOutcome> { FileOutcome::cancelled });
        else
            EXPECT_TRUE (late.outcomes.empty());
        late.ui.verify();
    }
}
