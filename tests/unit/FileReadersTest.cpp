#include "core/MidiCntrState.h"
#include "core/Settings.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

// The settings and port-names files are read at construction, so a planted or corrupt
// file must never stall the host. The tests read a megabyte: linearly that takes
// milliseconds, quadratically it would run for many minutes, into ctest's limit for the test.
// No time is measured.
namespace
{
// Random bytes, or random printable characters for a text.
std::string garbage (size_t size, bool withMarkers, bool asText = false)
{
    std::string bytes (size, 'x');
    juce::Random random (7310);
    for (auto& b : bytes)
        b = asText ? (char) (33 + random.nextInt (94)) : (char) random.nextInt (256);
    if (withMarkers)
        for (size_t i = 0; i + 6 < size; i += 97)
            bytes.replace (i, 6, (i / 97) % 2 == 0 ? "^|ab|^" : "|^^|\xc3\xa9");
    return bytes;
}

void writeDataFile (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}
} // namespace

TEST (FileReaders, SplittingAMegabyteOfTokensIsLinear)
{
    const auto text = juce::String::fromUTF8 (garbage (1 << 20, true, true).c_str());
    const auto entries = settings::splitSettingsTokens (text);
    EXPECT_GT (entries.size(), 1000);

    // Multi-byte characters inside and between the tokens split as characters.
    const auto accented = juce::String::fromUTF8 ("\xc3\xa9^|\xc3\xa0" "b|^x^||^");
    EXPECT_EQ (settings::splitSettingsTokens (accented), (juce::StringArray { juce::String::fromUTF8 ("\xc3\xa0" "b"), "" }));
}

TEST (FileReaders, AMegabyteOfGarbageInEitherFileStartsWithTheDefaults)
{
    ScopedSimMidi sim;
    for (const bool withMarkers : { false, true })
    {
        FreshDataFolder data;
        writeDataFile (settingsFile(), garbage (1 << 20, withMarkers));
        writeDataFile (portNamesFile(), garbage (1 << 20, withMarkers));

        const auto state = std::make_unique<MidiCntrState>();
        EXPECT_EQ (state->getSettings().entries().size(), settings::kNumEntries);
        EXPECT_EQ (state->getSettings().entries()[0], "1.0.6 - 0 0 0");
        EXPECT_EQ (state->getPortNames(), (juce::StringArray { "NONE", "NONE", "NONE" }));
    }
}

TEST (FileReaders, PortNamesOfEveryByteReadAsTheirCharacters)
{
    juce::MemoryBlock data;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x0f && b != 0x10)
            data.append (&b, 1);
    const auto inputLength = data.getSize();
    const juce::uint8 tail[] = { 0x0f, 'O', 0x10 };
    data.append (tail, sizeof (tail));

    juce::String input, output;
    ASSERT_TRUE (PortNamesFile::parse (data, input, output));
    ASSERT_EQ ((size_t) input.length(), inputLength);
    for (int i = 0; i < input.length(); ++i)
        EXPECT_EQ ((int) input[i], (int) static_cast<const juce::uint8*> (data.getData())[i]);
    EXPECT_EQ (output, "O");
}
