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
// none. The callback gets juce::File() when the user cancelled.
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

    services.ui().chooseFile (request, [typeCode, save = request.save, onChosen = std::move (onChosen)] (const juce::File& chosen)
    {
        if (chosen == juce::File() || ! save)
            return onChosen (chosen);
        FileMan rule;
        rule.setupFileType (typeCode);
        onChosen (juce::File (rule.withExtensionRule (chosen.getFullPathName())));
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
} // namespace

//==============================================================================
ArrangementBankFiles::ArrangementBankFiles (PageServices& servicesToUse) : services (servicesToUse) {}

ArrangementBankFiles::~ArrangementBankFiles() = default;

bool ArrangementBankFiles::writeBankFile (const juce::File& file)
{
    const auto bytes = ArrangementFileFormat::buildBankFile (services.getBankState());
    return ! bytes.isEmpty() && writeBlockToFile (bytes, file);
}

bool ArrangementBankFiles::readBankFile (const juce::File& file)
{
    const auto chunk = ArrangementFileFormat::extractBankChunk (readLeadingBytes (file, ArrangementFileFormat::kBankBytesRead));
    if (chunk.isEmpty())
        return false;
    services.setBankState (chunk);
    return true;
}

bool ArrangementBankFiles::writePresetFile (const juce::File& file, int slot)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return false;
    return writeBlockToFile (ArrangementFileFormat::buildPresetFile (services.getArrangementRecord (slot)), file);
}

bool ArrangementBankFiles::loadPresetFile (const juce::File& file, int slot)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return false;
    // The first 628 bytes hold every record the reader can find, and a file of 300 bytes or
    // more gives at least 300 of them, as the reader requires.
    const auto record = ArrangementFileFormat::extractPresetRecord (readLeadingBytes (file, ArrangementFileFormat::kPresetBytesRead));
    if (record.isEmpty())
        return false;
    services.setArrangementRecord (slot, record);
    return true;
}

void ArrangementBankFiles::saveArrangementBankAs (Done done)
{
    juce::WeakReference<ArrangementBankFiles> self (this);
    chooseFile (services, FileTypeCode::saveArrangementBank, untitled, [self, done] (const juce::File& file)
    {
        if (self == nullptr)
            return;
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self->writeBankFile (file))
            return finish (done, FileOutcome::completed);
        reportWriteFailure (self->services, file);
        finish (done, FileOutcome::failed);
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
        finish (done, self->readBankFile (file) ? FileOutcome::completed : FileOutcome::failed);
    });
}

void ArrangementBankFiles::saveProgramAsFxp (int slot, Done done)
{
    if (! juce::isPositiveAndBelow (slot, ArrangementFileFormat::kNumRecords))
        return finish (done, FileOutcome::cancelled);
    juce::WeakReference<ArrangementBankFiles> self (this);
    const auto name = ArrangementFileFormat::fileNameFor (services.getArrangementName (slot));
    chooseFile (services, FileTypeCode::saveArrangementPreset, name, [self, slot, done] (const juce::File& file)
    {
        if (self == nullptr)
            return;
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self->writePresetFile (file, slot))
            return finish (done, FileOutcome::completed);
        reportWriteFailure (self->services, file);
        finish (done, FileOutcome::failed);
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
        finish (done, self->loadPresetFile (file, slot) ? FileOutcome::completed : FileOutcome::failed);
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
    return services.getDataFolder().getChildFile (juce::String (ArrangementLibrary::kDefaultFileName)
                                                  + ArrangementLibrary::kFileExtension);
}

bool ArrangementLibraryFiles::saveToFile (const juce::File& file)
{
    // An empty library is never written, so clearing the list and closing the page keeps
    // the file as it was.
    if (library.getNumEntries() == 0)
        return true;
    const auto bytes = library.serialize();
    if (bytes.getSize() < (size_t) ArrangementLibrary::kNumberSize || ! writeBlockToFile (bytes, file))
        return false;
    library.setModified (false);
    return true;
}

bool ArrangementLibraryFiles::loadFromFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;
    juce::MemoryBlock bytes;
    // A file too big to be a library is read as one that holds no entries.
    if (file.getSize() <= kMaximumFileSize && ! file.loadFileAsData (bytes))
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
    juce::WeakReference<ArrangementLibraryFiles> self (this);
    chooseFile (services, FileTypeCode::saveArrangementLibrary, untitled, [self, done] (const juce::File& file)
    {
        if (self == nullptr)
            return;
        if (file == juce::File())
            return finish (done, FileOutcome::cancelled);
        if (self->saveToFile (file))
            return finish (done, FileOutcome::completed);
        reportWriteFailure (self->services, file);
        finish (done, FileOutcome::failed);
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
        finish (done, self->loadFromFile (file) ? FileOutcome::completed : FileOutcome::failed);
    });
}
