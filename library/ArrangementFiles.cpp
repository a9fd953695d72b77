#include "library/ArrangementFiles.h"
#include "core/AsyncUi.h"
#include "core/DataFolder.h"
#include "core/FileMan.h"
#include "core/PageServices.h"
#include "library/ArrangementFileFormat.h"

namespace
{
constexpr const char* untitled = "Untitled";

// Shows the dialog of a file type (titles and patterns as FileMan has them) in the folder
// the plug-in's dialogs open in; a chosen save path gets the type's extension when it has
// none. The callback gets juce::File() when the user cancelled. The chooser's own warning
// about replacing a file saw the path without the extension: when the extension names an
// existing file, the user is asked before it is replaced (NO counts as a cancel). Nothing
// here needs the page that asked, which may be gone by the time the answer comes.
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

    auto* servicesInUse = &services;
    services.ui().chooseFile (request, [servicesInUse, typeCode, save = request.save, onChosen = std::move (onChosen)] (const juce::File& chosen)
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
        servicesInUse->ui().ask (replace, [target, onChosen] (int answer)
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
    if (file == juce::File() || ! file.existsAsFile())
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
// (or the whole window) closed is still written.
bool writeBank (PageServices& services, const juce::File& file)
{
    const auto bytes = ArrangementFileFormat::buildBankFile (services.getBankState());
    return ! bytes.isEmpty() && writeBlockToFile (bytes, file);
}

bool writePreset (PageServices& services, const juce::File& file, int slot)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return false;
    return writeBlockToFile (ArrangementFileFormat::buildPresetFile (services.getArrangementRecord (slot)), file);
}

void finishWrite (PageServices& services, const std::function<void (FileOutcome)>& done, const juce::File& file, bool written)
{
    if (! written)
        reportWriteFailure (services, file);
    finish (done, written ? FileOutcome::completed : FileOutcome::failed);
}

// The whole file when it is of a size a library can have; false when it cannot be read.
bool readLibraryBytes (const juce::File& file, juce::int64 maximumSize, juce::MemoryBlock& bytes)
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;
    return file.getSize() > maximumSize || file.loadFileAsData (bytes);
}
} // namespace

//==============================================================================
ArrangementBankFiles::ArrangementBankFiles (PageServices& servicesToUse) : services (servicesToUse) {}

ArrangementBankFiles::~ArrangementBankFiles() = default;

bool ArrangementBankFiles::writeBankFile (const juce::File& file)
{
    return writeBank (services, file);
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
    return writePreset (services, file, slot);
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
    auto* s = &services;
    chooseFile (services, FileTypeCode::saveArrangementBank, untitled, [s, done] (const juce::File& file)
    {
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        finishWrite (*s, done, file, writeBank (*s, file));
    });
}

void ArrangementBankFiles::loadArrangementBank (Done done)
{
    juce::WeakReference<ArrangementBankFiles> self (this);
    chooseFile (services, FileTypeCode::openArrangementBank, {}, [self, done] (const juce::File& file)
    {
        if (self == nullptr)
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
    auto* s = &services;
    const auto name = ArrangementFileFormat::fileNameFor (services.getArrangementName (slot));
    chooseFile (services, FileTypeCode::saveArrangementPreset, name, [s, slot, done] (const juce::File& file)
    {
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        finishWrite (*s, done, file, writePreset (*s, file, slot));
    });
}

void ArrangementBankFiles::loadProgramFromFxp (int slot, Done done)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return finish (done, FileOutcome::cancelled);
    juce::WeakReference<ArrangementBankFiles> self (this);
    chooseFile (services, FileTypeCode::openArrangementPreset, {}, [self, slot, done] (const juce::File& file)
    {
        if (self == nullptr)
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
    auto* s = &services;
    const auto listNow = library.serialize();
    chooseFile (services, FileTypeCode::saveArrangementLibrary, untitled, [self, s, listNow, done] (const juce::File& file)
    {
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self != nullptr)
            return finishWrite (*s, done, file, self->saveToFile (file));
        // An empty library is never written, as above.
        finishWrite (*s, done, file, listNow.isEmpty() || writeBlockToFile (listNow, file));
    });
}

void ArrangementLibraryFiles::openFile (Done done)
{
    juce::WeakReference<ArrangementLibraryFiles> self (this);
    chooseFile (services, FileTypeCode::openArrangementLibrary, {}, [self, done] (const juce::File& file)
    {
        if (self == nullptr)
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
