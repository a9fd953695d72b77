#include "library/ArrangementFiles.h"
#include "core/AsyncUi.h"
#include "core/DataFolder.h"
#include "core/FileMan.h"
#include "core/PageServices.h"
#include "library/ArrangementFileFormat.h"

namespace
{
constexpr const char* untitled = "Untitled";

// The services as long as their instance lives: an answer may come after it has gone.
using ServicesRef = juce::WeakReference<PageServices>;

// Shows the dialog of a file type (titles and patterns as FileMan has them) in the folder
// the plug-in's dialogs open in; a chosen save path gets the type's extension when it has
// none. The callback gets juce::File() when the user cancelled. The chooser's own warning
// about replacing a file saw the path without the extension: when the extension names an
// existing file, the user is asked before it is replaced (NO counts as a cancel). Nothing
// here needs the page that asked, which may be gone by the time the answer comes; with the
// instance gone there is no one to ask, and an existing file is not replaced.
void chooseFile (PageServices& services, int typeCode, const juce::String& proposedName,
                 std::function<void (const juce::File&)> onChosen)
{
    FileMan types;
    types.setupFileType (typeCode);

    AsyncUi::FileRequest request;
    request.save = typeCode >= FileTypeCode::saveArrangement;
    request.title = types.title;
    request.patterns = types.getFilter();
    const auto folder = services.getDataFolder().getParentDirectory();
    request.initialFile = proposedName.isEmpty() ? folder : folder.getChildFile (proposedName);

    services.ui().chooseFile (request, [weak = ServicesRef (&services), typeCode, save = request.save,
                                        onChosen = std::move (onChosen)] (const juce::File& chosen)
    {
        if (chosen == juce::File() || ! save)
            return onChosen (chosen);
        FileMan rule;
        rule.setupFileType (typeCode);
        const juce::File target (rule.withExtensionRule (chosen.getFullPathName()));
        if (target == chosen || ! target.exists())
            return onChosen (target);

        AsyncUi::Question replace;
        replace.title = "Replace file?";
        replace.text = "A file of this name already exists:\n" + target.getFullPathName() + "\n\nReplace it?";
        replace.buttons.add ("YES");
        replace.buttons.add ("NO");
        auto* asker = weak.get();
        if (asker == nullptr)
            return onChosen (juce::File());
        asker->ui().ask (replace, [target, onChosen] (int answer)
        {
            onChosen (answer == 0 ? target : juce::File());
        });
    });
}

void reportWriteFailure (PageServices& services, const juce::File& file)
{
    AsyncUi::Question notice;
    notice.title = "Could not save";
    notice.text = "The file could not be written:\n" + file.getFullPathName()
                + "\n\nA file that was there before is unchanged.";
    notice.buttons.add ("OK");
    services.ui().ask (notice, [] (int) {});
}

// A chosen file that is not of its kind: nothing was changed, and the user is told why.
void reportNotLoaded (PageServices& services, const juce::File& file, const juce::String& kind, const juce::String& kept)
{
    AsyncUi::Question notice;
    notice.title = "Could not load";
    notice.text = "The file is not " + kind + ":\n" + file.getFullPathName() + "\n\n" + kept;
    notice.buttons.add ("OK");
    services.ui().ask (notice, [] (int) {});
}

void finish (const std::function<void (FileOutcome)>& done, FileOutcome outcome)
{
    if (done)
        done (outcome);
}

// At most count leading bytes of an existing regular file (the readers need no more, however
// big the file); an empty block otherwise.
juce::MemoryBlock readLeadingBytes (const juce::File& file, int count)
{
    juce::MemoryBlock bytes;
    if (! isRegularFile (file))
        return bytes;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return bytes;
    bytes.setSize ((size_t) juce::jlimit ((juce::int64) 0, (juce::int64) count, in.getTotalLength()), true);
    const int read = in.read (bytes.getData(), (int) bytes.getSize());
    bytes.setSize ((size_t) juce::jmax (0, read));
    return bytes;
}

// The writes need nothing of the page that asked for them: a save confirmed after its page
// (or the whole window) closed is still written, from the bank as it is when the answer
// comes. Should the instance be gone by then, the bank it had when the dialog opened is.
bool writeBank (const juce::MemoryBlock& bankState, const juce::File& file)
{
    const auto bytes = ArrangementFileFormat::buildBankFile (bankState);
    return ! bytes.isEmpty() && writeBlockToFile (bytes, file);
}

bool writePreset (const juce::MemoryBlock& record, const juce::File& file)
{
    return writeBlockToFile (ArrangementFileFormat::buildPresetFile (record), file);
}

// A failed write is reported through the instance's seam, which goes with the instance.
void finishWrite (PageServices* services, const std::function<void (FileOutcome)>& done, const juce::File& file, bool written)
{
    if (! written && services != nullptr)
        reportWriteFailure (*services, file);
    finish (done, written ? FileOutcome::completed : FileOutcome::failed);
}

// The whole file when it is of a size a library can have; false when it cannot be read.
bool readLibraryBytes (const juce::File& file, juce::int64 maximumSize, juce::MemoryBlock& bytes)
{
    if (! isRegularFile (file))
        return false;
    return file.getSize() > maximumSize || file.loadFileAsData (bytes);
}
} // namespace

//==============================================================================
ArrangementBankFiles::ArrangementBankFiles (PageServices& servicesToUse) : services (servicesToUse) {}

ArrangementBankFiles::~ArrangementBankFiles() = default;

bool ArrangementBankFiles::writeBankFile (const juce::File& file)
{
    return writeBank (services.getBankState(), file);
}

bool ArrangementBankFiles::readBankFile (const juce::File& file)
{
    const auto chunk = ArrangementFileFormat::extractBankChunk (
        readLeadingBytes (file, ArrangementFileFormat::ArrangementBankFile::kBytesRead));
    if (chunk.isEmpty())
        return false;
    services.setBankState (chunk);
    return true;
}

bool ArrangementBankFiles::writePresetFile (const juce::File& file, int slot)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return false;
    return writePreset (services.getArrangementRecord (slot), file);
}

bool ArrangementBankFiles::loadPresetFile (const juce::File& file, int slot)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return false;
    // The first 628 bytes hold every record the reader can find, and a file of 300 bytes or
    // more gives at least 300 of them, as the reader requires.
    const auto record = ArrangementFileFormat::extractPresetRecord (
        readLeadingBytes (file, ArrangementFileFormat::ArrangementPresetFile::kBytesRead));
    if (record.isEmpty())
        return false;
    services.setArrangementRecord (slot, record);
    return true;
}

void ArrangementBankFiles::saveArrangementBankAs (Done done)
{
    chooseFile (services, FileTypeCode::saveArrangementBank, untitled,
                [weak = ServicesRef (&services), bankNow = services.getBankState(), done] (const juce::File& file)
    {
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        auto* s = weak.get();
        finishWrite (s, done, file, writeBank (s != nullptr ? s->getBankState() : bankNow, file));
    });
}

void ArrangementBankFiles::loadArrangementBank (Done done)
{
    juce::WeakReference<ArrangementBankFiles> self (this);
    chooseFile (services, FileTypeCode::openArrangementBank, {}, [self, weak = ServicesRef (&services), done] (const juce::File& file)
    {
        // Nothing to load into once the instance or the page has gone.
        if (self == nullptr || weak == nullptr)
            return;
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self->readBankFile (file))
            return finish (done, FileOutcome::completed);
        reportNotLoaded (self->services, file, "an arrangement bank of this plug-in", "The bank is unchanged.");
        finish (done, FileOutcome::failed);
    });
}

void ArrangementBankFiles::saveProgramAsFxp (int slot, Done done)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return finish (done, FileOutcome::cancelled);
    const auto name = ArrangementFileFormat::fileNameFor (services.getArrangementName (slot));
    chooseFile (services, FileTypeCode::saveArrangementPreset, name,
                [weak = ServicesRef (&services), recordNow = services.getArrangementRecord (slot), slot, done] (const juce::File& file)
    {
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        auto* s = weak.get();
        finishWrite (s, done, file, writePreset (s != nullptr ? s->getArrangementRecord (slot) : recordNow, file));
    });
}

void ArrangementBankFiles::loadProgramFromFxp (int slot, Done done)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return finish (done, FileOutcome::cancelled);
    juce::WeakReference<ArrangementBankFiles> self (this);
    chooseFile (services, FileTypeCode::openArrangementPreset, {}, [self, weak = ServicesRef (&services), slot, done] (const juce::File& file)
    {
        if (self == nullptr || weak == nullptr)
            return;
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self->loadPresetFile (file, slot))
            return finish (done, FileOutcome::completed);
        reportNotLoaded (self->services, file, "an arrangement preset of this plug-in", "The slot is unchanged.");
        finish (done, FileOutcome::failed);
    });
}

//==============================================================================
ArrangementLibraryFiles::ArrangementLibraryFiles (ArrangementLibrary& libraryToUse, PageServices& servicesToUse)
    : library (libraryToUse), services (servicesToUse)
{
}

ArrangementLibraryFiles::~ArrangementLibraryFiles() = default;

juce::File ArrangementLibraryFiles::defaultLibraryFile (const PageServices& services)
{
    return services.getDataFolder().getChildFile (juce::String (ArrangementLibraryFile::kDefaultName)
                                                  + ArrangementLibraryFile::kExtension);
}

bool ArrangementLibraryFiles::saveToFile (const juce::File& file)
{
    // An empty library is never written, so clearing the list and closing the page keeps
    // the file as it was.
    if (library.getNumEntries() == 0)
        return true;
    const auto bytes = library.serialize();
    if (bytes.getSize() < (size_t) ArrangementLibraryFile::kNumberSize || ! writeBlockToFile (bytes, file))
        return false;
    library.setModified (false);
    return true;
}

bool ArrangementLibraryFiles::loadFromFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A file too big to be a library is read as one that holds no entries.
    if (! readLibraryBytes (file, kMaximumFileSize, bytes))
        return false;
    library.readLibraryData (bytes);
    return true;
}

void ArrangementLibraryFiles::loadAtStart()
{
    if (! loadFromFile (library.getLibraryFile()))
        library.loadBuiltInLibrary();
}

void ArrangementLibraryFiles::saveAs (Done done)
{
    // The list as it is now goes with the question: should its page close before the answer
    // comes, this is what gets written.
    juce::WeakReference<ArrangementLibraryFiles> self (this);
    const auto listNow = library.serialize();
    chooseFile (services, FileTypeCode::saveArrangementLibrary, untitled,
                [self, weak = ServicesRef (&services), listNow, done] (const juce::File& file)
    {
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self != nullptr)
            return finishWrite (weak.get(), done, file, self->saveToFile (file));
        // An empty library is never written, as above.
        finishWrite (weak.get(), done, file, listNow.isEmpty() || writeBlockToFile (listNow, file));
    });
}

void ArrangementLibraryFiles::openFile (Done done)
{
    juce::WeakReference<ArrangementLibraryFiles> self (this);
    chooseFile (services, FileTypeCode::openArrangementLibrary, {}, [self, weak = ServicesRef (&services), done] (const juce::File& file)
    {
        if (self == nullptr || weak == nullptr)
            return;
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        // A file the reader would take no entries from leaves the list, its modified flag and
        // the file it is saved to as they were.
        juce::MemoryBlock bytes;
        if (! readLibraryBytes (file, kMaximumFileSize, bytes) || ! ArrangementLibrary::holdsEntries (bytes))
        {
            reportNotLoaded (self->services, file, "an arrangement library", "The list is unchanged.");
            return finish (done, FileOutcome::failed);
        }
        self->library.readLibraryData (bytes);
        finish (done, FileOutcome::completed);
    });
}
