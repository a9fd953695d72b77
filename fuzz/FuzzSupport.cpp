/*
 * Shared setup for fuzz targets. On its first call, initialise creates JUCE's GUI state and a run
 * folder under /dev/shm or the temp folder, removed at exit. It then points the app data folder
 * there and the MIDI layer at a backend with no devices. Targets register a seed maker and a setup
 * function, and LLVMFuzzerInitialize uses both: it writes the seeds and exits when asked, and
 * otherwise runs the setup. The remaining helpers build inputs (factory records, tagged banks,
 * files), compare bytes and abort with a message on failure.
 */
#include "fuzz/FuzzSupport.h"
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/MidiDevices.h"
#include "model/ObjectBankStore.h"
#include "resources/FactoryBanks.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace fuzz
{
namespace
{
// This stays null until registerSeeds is called; targetSeeds then returns an empty list and
// writeSeeds fails.
SeedList (*seedMaker)() = nullptr;
void (*targetSetup)() = nullptr;
juce::File runFolder;

// No MIDI devices at all: the state's port layer opens nothing and sends nowhere.
class NoMidiDevices : public MidiDeviceBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {}; }
    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback*) override { return {}; }
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo&) override { return {}; }
    double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
};

void removeRunFolder()
{
    if (runFolder != juce::File())
        runFolder.deleteRecursively();
}

// The path is resolved against the working directory. The result is the exit status: 1 when no
// seed maker is registered, the folder can't be created or any seed fails to write, and 0
// otherwise.
int writeSeeds (const char* folderPath)
{
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (folderPath));
    if (seedMaker == nullptr || ! folder.createDirectory())
        return 1;
    for (const auto& [name, bytes] : seedMaker())
        if (! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
            return 1;
    return 0;
}
} // namespace

bool registerSeeds (SeedList (*make)())
{
    seedMaker = make;
    return true;
}

bool registerSetup (void (*setup)())
{
    targetSetup = setup;
    return true;
}

SeedList targetSeeds()
{
    return seedMaker != nullptr ? seedMaker() : SeedList {};
}

void initialise()
{
    // Later calls return at once, so the initialiser and run folder are made only once per
    // process.
    static bool done = false;
    if (done)
        return;
    done = true;

    // Never destroyed: targets keep plug-in objects alive for the whole run. Static storage
    // rather than the heap, so that a leak check at exit has nothing to report.
    alignas (juce::ScopedJuceInitialiser_GUI) static unsigned char initialiserStorage[sizeof (juce::ScopedJuceInitialiser_GUI)];
    // Placement new into static storage: the initialiser's destructor is never run.
    new (initialiserStorage) juce::ScopedJuceInitialiser_GUI();

    // A folder in memory when there is one: the file readers write a file per input.
    const juce::File shm ("/dev/shm");
    const auto base = shm.isDirectory() && shm.hasWriteAccess() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
    // getNonexistentChildFile picks a name not yet in use, so each run gets a folder of its own.
    runFolder = base.getNonexistentChildFile ("quenda-fuzz", {}, false);
    runFolder.createDirectory();
    // The folder is removed only at a normal exit. fail calls std::abort, which runs no atexit
    // handlers, so the folder stays after a failure.
    std::atexit (removeRunFolder);
    setAppDataFolderOverride (runFolder);
    setMidiDeviceBackendOverride (std::make_shared<NoMidiDevices>());
}

MidiCntrState& midiState()
{
    static auto* state = new MidiCntrState(); // lives for the whole run
    return *state;
}

std::vector<juce::MemoryBlock> factoryRecords (int objectType, int step, size_t count, int maxLength)
{
    const auto view = factoryBankData (objectType);
    ObjectBankStore store;
    store.indexBank (objectType, view.data, view.size, 8192);
    std::vector<juce::MemoryBlock> records;
    // With step 3 and count 2, numbers 1, 4, 7 and so on are tried. Only present records shorter
    // than maxLength are kept, and the loop stops once two are kept or the last number is passed.
    for (int n = 1; n <= store.getLastNumber() && records.size() < count; n += step)
        if (store.isRecordPresent (n) && store.getRecordLength (n) < maxLength)
            records.push_back (store.getRecord (n));
    return records;
}

juce::File pluginFolder()
{
    return pluginDataFolder();
}

void writeFile (const juce::File& file, const std::uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    // Seeking to 0 and truncating empties an existing file, so a shorter input leaves no old tail.
    // A size of 0 still leaves the file empty.
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk()
        || (size > 0 && ! out.write (data, size)))
        fail ("the input file could not be written", __FILE__, __LINE__);
}

void fail (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "\n==== broken promise: %s (%s:%d)\n", what, file, line);
    std::fflush (stderr);
    std::abort();
}

bool sameBytes (const juce::MemoryBlock& a, const void* b, size_t size)
{
    // A size of 0 skips memcmp, so an empty block matches even when b is null.
    return a.getSize() == size && (size == 0 || std::memcmp (a.getData(), b, size) == 0);
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return sameBytes (a, b.getData(), b.getSize());
}

juce::MemoryBlock textBlock (const juce::String& text)
{
    // Holds the UTF-8 bytes without a terminating null.
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::MemoryBlock taggedBank (int objectType, const std::vector<juce::MemoryBlock>& records)
{
    const auto& format = *TaggedBankFormat::forType (objectType);
    juce::MemoryOutputStream out;
    out << format.bankTag;
    // The loop runs one slot past the records: with two records, slots 1 and 2 hold them and slot
    // 3 is written with its tags but no body.
    for (size_t i = 0; i <= records.size(); ++i)
    {
        const int n = (int) i + 1;
        out << format.startTag (n);
        if (format.hasInnerTags())
            out << format.innerStart;
        if (i < records.size())
            out << records[i];
        if (format.hasInnerTags())
            out << format.innerEnd;
        out << format.endTag (n);
    }
    out << format.closingTag();
    return out.getMemoryBlock();
}
} // namespace fuzz

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    // When this variable is set, the seeds are written to the named folder and the process exits
    // with writeSeeds' status; no fuzzing runs.
    if (const char* folder = std::getenv ("QUENDA_FUZZ_WRITE_SEEDS"))
        std::exit (fuzz::writeSeeds (folder));
    if (fuzz::targetSetup != nullptr)
        fuzz::targetSetup();
    return 0;
}
