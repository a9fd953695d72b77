/*
 * Checks the ParameterMap that MidiCntrState builds: for sample host indexes, the name, range,
 * transmit kind and starting value, plus how values are set outside the array. A separate test
 * grows ParameterValues to its capacity while another thread reads it. Rows are compared against
 * the map's own getters and the state's name lookups.
 */
#include "core/MidiCntrState.h"
#include "support/TestSupport.h"
#include <atomic>
#include <thread>

namespace
{
// One expected row: host index, name, minimum, maximum, transmit kind and starting value.
struct NameRow { int index; const char* hostName; int minimum, maximum, transmitKind, value; };

class ParameterMapTest : public ::testing::Test
{
protected:
    FreshDataFolder data;
    // Declared after data, so the data folder exists before the state is built.
    MidiCntrState state;
};
} // namespace

TEST_F (ParameterMapTest, RowsHaveTheirNamesRangesAndValues)
{
    const NameRow rows[] = {
        { 0, "RFU Ch.1", 0, 8192, 12, 0 },
        { 1, "Insert Out Ch.1", 0, 1, 1, 0 },
        { 27, "Program Ch.2", 1, 8191, 2, 0 },
        { 31, "Program No. Ch.2", 0, 127, 21, 0 },
        { 255, "Program No. Ch.16", 0, 127, 21, 0 },
        { 256, "MIDI 0 Ch.1", 0, 127, 18, 0 },
        { 2183, "MIDI 7 Ch.16", 0, 127, 18, 0 },
        { 2303, "MIDI 127 Ch.16", 0, 127, 18, 0 },
        { 2304, "RFU Multi", 1, 127, 3, 1 },
        { 2305, "Playing Mode", 1, 2, 5, 1 },
        { 2312, "Multi Bank No", 0, 31, 22, 1 },
        { 2313, "Multi Prog No", 0, 127, 23, 1 },
        { 2314, "Pitch Wheel Ch.1", 0, 16383, 24, 8192 },
        { 2330, "Channel 1 Pressure", 0, 127, 25, 0 },
        { 2345, "Channel 16 Pressure", 0, 127, 25, 0 },
        { 2346, "AfterTch.1 Nt 1", 0, 127, 26, 0 },
        { 4393, "AfterTch.16 Nt 128", 0, 127, 26, 0 },
    };

    // Values as the map starts; the parts' program loads at start-up change them afterwards.
    const ParameterMap map;
    // The map starts with exactly one entry and one value per host parameter.
    EXPECT_EQ (map.size(), quenda::kNumHostParameters);
    EXPECT_EQ (map.getNumValues(), quenda::kNumHostParameters);
    for (const auto& row : rows)
    {
        // Rows are checked only where this build has that index.
        if (row.index >= quenda::kNumHostParameters)
            continue; // the VST2 build has no pitch-bend and pressure entries
        SCOPED_TRACE (row.index);
        EXPECT_EQ (state.getHostParameterName (row.index), row.hostName);
        EXPECT_EQ (map.getMinimum (row.index), row.minimum);
        EXPECT_EQ (map.getMaximum (row.index), row.maximum);
        EXPECT_EQ (map.getTransmitKind (row.index), row.transmitKind);
        EXPECT_EQ (map.getValue (row.index), row.value);
    }
    // Index 2183 is 256 + 15 * 128 + 7, so it is channel 15 and instrument parameter 7.
    EXPECT_EQ (map.getChannel (2183), 15);
    EXPECT_EQ (map.getInstrumentParameter (2183), 7);
    if (quenda::kNumHostParameters > 4393)
    {
        // Index 4393 is 2346 + 15 * 128 + 127: the last note, numbered 127 here, while its name
        // counts from 1.
        EXPECT_EQ (map.getNumber (4393), 127);
    }
    // The display name drops the channel suffix that the host name carries.
    EXPECT_EQ (state.getParameterDisplayName (1), "Insert Out");
}

TEST_F (ParameterMapTest, ValuesFollowTheArraySetRule)
{
    auto& map = state.getParameterMap();
    // Reading past the array gives 0 rather than failing.
    EXPECT_EQ (map.getValue (5000), 0);
    map.setValue (9, -40);
    EXPECT_EQ (map.getValue (9), -40);
    map.setValue (map.getNumValues() + 10, 7); // beyond the array: appended at the end
    // The appended value sits at the last index, not at the index that was asked for.
    EXPECT_EQ (map.getValue (map.getNumValues() - 1), 7);
}

TEST (ParameterValues, AppendUpToTheCapacityAndStayInPlaceForReaders)
{
    auto values = std::make_unique<ParameterValues>();
    const int capacity = quenda::kParameterMapCapacity;
    std::atomic<bool> stop { false };
    std::atomic<long long> seen { 0 };
    // A reader on another thread while the values grow and change (clean under ThreadSanitizer).
    std::thread reader ([&]
    {
        // The reader reads every 97th value up to whatever size it sees at that moment, while the
        // writer grows the array.
        while (! stop)
            for (int i = 0; i < values->size(); i += 97)
                seen += (*values)[i];
    });
    // The ten writes past capacity do not grow the array, as the size check below shows.
    for (int i = 0; i < capacity + 10; ++i)
        values->set (i, i);
    for (int round = 0; round < 20; ++round)
        for (int i = 0; i < capacity; ++i)
            values->set (i, round);
    stop = true;
    reader.join();

    EXPECT_EQ (values->size(), capacity);
    // The last round wrote 19 to every slot.
    EXPECT_EQ ((*values)[capacity - 1], 19);
    EXPECT_EQ ((*values)[capacity], 0);
    // Reads past either end give 0.
    EXPECT_EQ ((*values)[-1], 0);
    values->set (-1, 5);
    // A write to a negative index leaves the size unchanged.
    EXPECT_EQ (values->size(), capacity);
}
