// The host's state blobs, as a host hands them over from a project (old, foreign or
// damaged): the state (the bank, then perhaps the arrangement in use) and the program blob
// through the processor's state calls, and the bank state file the processor reads at start-up.
#include "core/DataFolder.h"
#include "core/PluginProcessor.h"
#include "fuzz/FuzzSupport.h"
#include <cstring>

namespace
{
constexpr size_t kBankBytes = (size_t) PlugBank::kRecordSize * PlugBank::kNumRecords;
constexpr size_t kBankHeader = 27, kProgramHeader = 29;

struct Fixture
{
    QuendaAudioProcessor processor;
    juce::MemoryBlock freshBank, freshProgram;

    Fixture()
    {
        processor.getBankChunk (freshBank);
        processor.getCurrentProgramStateInformation (freshProgram);
    }

    std::vector<float> values()
    {
        std::vector<float> v ((size_t) processor.getNumParameters());
        for (int i = 0; i < (int) v.size(); ++i)
            v[(size_t) i] = processor.getParameter (i);
        return v;
    }

    juce::MemoryBlock bank()
    {
        juce::MemoryBlock b;
        processor.getBankChunk (b);
        return b;
    }

    void checkBankSize()
    {
        FUZZ_CHECK (bank().getSize() == kBankHeader + kBankBytes);
        FUZZ_CHECK (processor.getMidiState().getPlugBank().getBankSize() == kBankBytes);
    }

    void reset()
    {
        processor.setBankChunk (freshBank.getData(), (int) freshBank.getSize());
        processor.setCurrentProgramStateInformation (freshProgram.getData(), (int) freshProgram.getSize());
    }
};

Fixture& fixture()
{
    static auto* f = new Fixture(); // lives for the whole run
    return *f;
}

bool sameRange (const juce::MemoryBlock& a, size_t aFrom, const void* b, size_t count)
{
    return count == 0 || std::memcmp (static_cast<const char*> (a.getData()) + aFrom, b, count) == 0;
}

// A bank blob that holds the whole bank replaces the 64 records and nothing else; a shorter
// one changes nothing. No parameter value moves (values an earlier program left, controller
// values among them, stay) unless an arrangement's chunk follows the whole bank.
void checkBankBlob (Fixture& f, const std::uint8_t* blob, size_t size, const std::vector<float>* valuesBefore)
{
    f.checkBankSize();
    const auto after = f.bank();
    const size_t body = size < kBankHeader + kBankBytes ? 0 : kBankBytes;
    FUZZ_CHECK (sameRange (after, 0, f.freshBank.getData(), kBankHeader));
    FUZZ_CHECK (sameRange (after, kBankHeader, blob + kBankHeader, body));
    FUZZ_CHECK (sameRange (after, kBankHeader + body, static_cast<const char*> (f.freshBank.getData()) + kBankHeader + body, kBankBytes - body));
    if (valuesBefore != nullptr)
        FUZZ_CHECK (f.values() == *valuesBefore);
}

bool carriesArrangement (const std::uint8_t* blob, size_t size)
{
    return size >= kBankHeader + kBankBytes + kProgramHeader + PlugBank::kRecordSize
        && std::memcmp (blob + kBankHeader + kBankBytes, "T73xxPluginSettings", 19) == 0;
}

// Whether a values block follows the arrangement: its values then stand over the record's.
bool carriesValues (const std::uint8_t* blob, size_t size)
{
    constexpr size_t at = kBankHeader + kBankBytes + kProgramHeader + PlugBank::kRecordSize;
    return carriesArrangement (blob, size) && size >= at + 33 && std::memcmp (blob + at, "T73xxHostValues", 15) == 0;
}

// A program blob sets the values its record holds and leaves the bank alone; built again,
// the record carries its words, bytes and reserved area unchanged (the set-up values 56-66
// may be another's when the state's own values followed it).
void checkProgramBlob (Fixture& f, const std::uint8_t* blob, size_t size, bool bankReplaced, bool valuesFollowed = false)
{
    f.checkBankSize();
    if (! bankReplaced)
        FUZZ_CHECK (fuzz::sameBytes (f.bank(), f.freshBank));

    juce::MemoryBlock program;
    f.processor.getCurrentProgramStateInformation (program);
    FUZZ_CHECK (program.getSize() == kProgramHeader + PlugBank::kRecordSize);
    const bool accepted = size >= kProgramHeader + PlugBank::kRecordSize && std::memcmp (blob, "T73xxPluginSettings", 19) == 0;
    if (accepted)
    {
        // Byte 58, the playing mode, may be brought from 0 to 1.
        const size_t setUpEnd = valuesFollowed ? 67 : 59;
        FUZZ_CHECK (sameRange (program, kProgramHeader + 24, blob + kProgramHeader + 24, (valuesFollowed ? 56 : 58) - 24));
        FUZZ_CHECK (sameRange (program, kProgramHeader + setUpEnd, blob + kProgramHeader + setUpEnd, PlugBank::kRecordSize - setUpEnd));
    }
}
} // namespace

QUENDA_FUZZ_SETUP()
{
    (void) fixture();
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& f = fixture();
    f.reset();
    if (size == 0)
        return 0;
    const auto valuesBefore = f.values();

    const int mode = data[0] % 4;
    const auto* blob = data + 1;
    const auto blobSize = size - 1;
    const int hostSize = (int) std::min (blobSize, (size_t) std::numeric_limits<int>::max());

    switch (mode)
    {
        case 0:
            f.processor.setStateInformation (blob, hostSize);
            if (carriesArrangement (blob, blobSize))
            {
                checkBankBlob (f, blob, blobSize, nullptr);
                constexpr size_t arrangementAt = kBankHeader + kBankBytes;
                checkProgramBlob (f, blob + arrangementAt, blobSize - arrangementAt, true, carriesValues (blob, blobSize));
            }
            else
            {
                checkBankBlob (f, blob, blobSize, &valuesBefore);
            }
            break;
        case 1:
            f.processor.setCurrentProgramStateInformation (blob, hostSize);
            checkProgramBlob (f, blob, blobSize, false);
            break;
        case 2:
            // A host restoring a project: the bank, then the current program, from one blob.
            f.processor.setStateInformation (blob, hostSize);
            f.processor.setCurrentProgramStateInformation (blob, hostSize);
            checkProgramBlob (f, blob, blobSize, true);
            break;
        default:
        {
            const auto file = defaultArrangementBankFile();
            fuzz::writeFile (file, blob, blobSize);
            FUZZ_CHECK (f.processor.loadBankStateFile (file));
            f.checkBankSize();
            FUZZ_CHECK (f.values() == valuesBefore);
            // The file's whole records, and the bank as it was from the first one the file
            // holds only in part.
            const auto after = f.bank();
            const size_t body = blobSize <= kBankHeader ? 0
                              : std::min (blobSize - kBankHeader, kBankBytes) / PlugBank::kRecordSize * PlugBank::kRecordSize;
            FUZZ_CHECK (sameRange (after, kBankHeader, blob + kBankHeader, body));
            FUZZ_CHECK (sameRange (after, kBankHeader + body, static_cast<const char*> (f.freshBank.getData()) + kBankHeader + body,
                                   kBankBytes - body));
            break;
        }
    }
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    QuendaAudioProcessor processor;
    juce::MemoryBlock state, bank, program;
    processor.getStateInformation (state);
    processor.getBankChunk (bank);
    processor.getCurrentProgramStateInformation (program);

    auto withMode = [] (int mode, const void* bytes, size_t count)
    {
        juce::MemoryBlock b;
        const char m = (char) mode;
        b.append (&m, 1);
        b.append (bytes, count);
        return b;
    };
    return {
        { "state", withMode (0, state.getData(), state.getSize()) },
        { "bank", withMode (0, bank.getData(), bank.getSize()) },
        { "bank-two-records", withMode (0, bank.getData(), kBankHeader + 600) },
        { "program", withMode (1, program.getData(), program.getSize()) },
        { "project", withMode (2, program.getData(), program.getSize()) },
        { "bank-file", withMode (3, bank.getData(), bank.getSize()) },
        { "bank-file-short", withMode (3, bank.getData(), 1000) },
    };
}
