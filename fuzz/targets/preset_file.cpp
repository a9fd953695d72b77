// A preset file (".fxp") picked from disk, as LOAD PRESET reads it into a slot: whatever it
// holds, the reader takes either nothing or 300 bytes that follow a program chunk header of
// this plug-in within the file's first 300 bytes (and only from a file of 300 bytes or
// more); a taken record replaces that slot and nothing else, and any record written as a
// preset file reads back unchanged.
#include "fuzz/ArrangementFileFixture.h"
#include "library/ArrangementFileFormat.h"
#include <cstring>

namespace
{
namespace fmt = ArrangementFileFormat;

struct Fixture : fuzz::ArrangementFileFixture
{
    Fixture() : ArrangementFileFixture ("picked.fxp") {}
};

Fixture& fixture()
{
    static auto* f = new Fixture(); // lives for the whole run
    return *f;
}

bool followsAMarker (const std::uint8_t* data, size_t size, const juce::MemoryBlock& record)
{
    for (size_t j = 0; j < (size_t) fmt::ArrangementPresetFile::kScanLength && j + fmt::ProgramChunk::kSize <= size; ++j)
        if ((std::memcmp (data + j, fmt::ProgramChunk::marker, 19) == 0
             || std::memcmp (data + j, fmt::ArrangementPresetFile::chunkMarker, 19) == 0)
            && std::memcmp (data + j + 19, fmt::chunkVersion, 10) == 0
            && std::memcmp (data + j + fmt::ProgramChunk::kHeaderSize, record.getData(), record.getSize()) == 0)
            return true;
    return false;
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

    const auto record = fmt::extractPresetRecord (juce::MemoryBlock (data, size));
    FUZZ_CHECK (record.isEmpty() || (record.getSize() == (size_t) fmt::kRecordSize && size >= 300));
    FUZZ_CHECK (record.isEmpty() || followsAMarker (data, size, record));

    const int slot = (int) (size % fmt::kNumRecords);
    fuzz::writeFile (f.file, data, size);
    FUZZ_CHECK (f.files.loadPresetFile (f.file, slot) == ! record.isEmpty());
    const auto after = f.bank();
    FUZZ_CHECK (after.getSize() == f.freshBank.getSize());
    for (int s = 0; s < fmt::kNumRecords; ++s)
    {
        const auto offset = (size_t) (fmt::BankChunk::kHeaderSize + s * fmt::kRecordSize);
        const void* expected = (s == slot && ! record.isEmpty()) ? record.getData()
                                                                 : static_cast<const char*> (f.freshBank.getData()) + offset;
        FUZZ_CHECK (std::memcmp (static_cast<const char*> (after.getData()) + offset, expected, fmt::kRecordSize) == 0);
    }

    // Any record, its name whatever it spells, survives its own preset file.
    juce::MemoryBlock any (fmt::kRecordSize, true);
    any.copyFrom (data, 0, juce::jmin (size, (size_t) fmt::kRecordSize));
    const auto written = fmt::buildPresetFile (any);
    FUZZ_CHECK (written.getSize() == (size_t) fmt::ArrangementPresetFile::kSize);
    FUZZ_CHECK (fuzz::sameBytes (fmt::extractPresetRecord (written), any));
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    QuendaAudioProcessor processor;
    juce::MemoryBlock program;
    processor.getCurrentProgramStateInformation (program);
    juce::MemoryBlock record (static_cast<const char*> (program.getData()) + 29, 300);
    const auto file = fmt::buildPresetFile (record);

    auto late = juce::MemoryBlock (299, true);
    late.append (program.getData(), program.getSize());

    auto strings = file;
    strings.copyFrom ("Strings                ", 28, 23);

    return {
        { "written", file },
        { "raw-chunk", program },
        { "marker-at-299", late },
        { "cut-after-marker", juce::MemoryBlock (file.getData(), 79) },
        { "strings-header", strings },
        { "template", fmt::makePresetTemplate() },
        { "loose-marker", fuzz::textBlock (juce::String ("Tape Echo Warm Pads") + juce::String::repeatedString (" ", 400)) },
    };
}
