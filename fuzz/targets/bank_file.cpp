// A bank file (".fxb") picked from disk, as LOAD BANK reads it: whatever it holds, the
// reader takes either nothing or a whole bank chunk of this plug-in (its header text) that
// the file holds within its first 200 bytes; a taken chunk replaces the 64 records and
// nothing else (no parameter value moves), and a bank written as a file reads back to the
// same records.
#include "fuzz/ArrangementFileFixture.h"
#include "library/ArrangementFileFormat.h"
#include <cstring>

namespace
{
namespace fmt = ArrangementFileFormat;

struct Fixture : fuzz::ArrangementFileFixture
{
    Fixture() : ArrangementFileFixture ("picked.fxb") {}

    std::vector<int> values()
    {
        const auto& v = processor.getMidiState().getParameterMap().getValues();
        std::vector<int> copy ((size_t) v.size());
        for (int i = 0; i < v.size(); ++i)
            copy[(size_t) i] = v[i];
        return copy;
    }
};

Fixture& fixture()
{
    static auto* f = new Fixture(); // lives for the whole run
    return *f;
}

// The chunk starts with one of this plug-in's bank headers.
bool isOurs (const juce::MemoryBlock& chunk)
{
    const auto* bytes = static_cast<const char*> (chunk.getData());
    return (std::memcmp (bytes, fmt::BankChunk::marker, 17) == 0
            || std::memcmp (bytes, fmt::ArrangementBankFile::chunkMarker, 17) == 0)
        && std::memcmp (bytes + 17, fmt::chunkVersion, 10) == 0;
}

bool heldWithinScan (const std::uint8_t* data, size_t size, const juce::MemoryBlock& chunk)
{
    for (size_t j = 0; j < (size_t) fmt::ArrangementBankFile::kScanLength && j + chunk.getSize() <= size; ++j)
        if (std::memcmp (data + j, chunk.getData(), chunk.getSize()) == 0)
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
    const auto valuesBefore = f.values();

    const auto chunk = fmt::extractBankChunk (juce::MemoryBlock (data, size));
    FUZZ_CHECK (chunk.isEmpty() || chunk.getSize() == (size_t) fmt::BankChunk::kSize);
    FUZZ_CHECK (chunk.isEmpty() || heldWithinScan (data, size, chunk));
    FUZZ_CHECK (chunk.isEmpty() || isOurs (chunk));

    fuzz::writeFile (f.file, data, size);
    FUZZ_CHECK (f.files.readBankFile (f.file) == ! chunk.isEmpty());
    const auto after = f.bank();
    FUZZ_CHECK (after.getSize() == f.freshBank.getSize());
    const auto& expected = chunk.isEmpty() ? f.freshBank : chunk;
    FUZZ_CHECK (std::memcmp (static_cast<const char*> (after.getData()) + fmt::BankChunk::kHeaderSize,
                             static_cast<const char*> (expected.getData()) + fmt::BankChunk::kHeaderSize,
                             fmt::BankChunk::kRecordBytes) == 0);
    FUZZ_CHECK (f.values() == valuesBefore);

    // Whatever the bank now holds, its file carries it to the byte.
    const auto written = fmt::buildBankFile (after);
    FUZZ_CHECK (written.getSize() == (size_t) fmt::ArrangementBankFile::kSize);
    const auto back = fmt::extractBankChunk (written);
    FUZZ_CHECK (back.getSize() == (size_t) fmt::BankChunk::kSize);
    FUZZ_CHECK (std::memcmp (static_cast<const char*> (back.getData()) + fmt::BankChunk::kHeaderSize,
                             static_cast<const char*> (after.getData()) + fmt::BankChunk::kHeaderSize,
                             fmt::BankChunk::kRecordBytes) == 0);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    QuendaAudioProcessor processor;
    juce::MemoryBlock bank;
    processor.getBankChunk (bank);
    const auto file = fmt::buildBankFile (bank);

    auto late = juce::MemoryBlock (199, true);
    late.append (bank.getData(), bank.getSize());

    return {
        { "written", file },
        { "raw-chunk", bank },
        { "marker-at-199", late },
        { "cut", juce::MemoryBlock (file.getData(), 10000) },
        { "template", fmt::makeBankTemplate() },
        { "loose-marker", fuzz::textBlock (juce::String::repeatedString ("Take the old walk down to the river. ", 530)) },
    };
}
