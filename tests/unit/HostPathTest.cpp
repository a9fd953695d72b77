#include "core/PluginProcessor.h"
#include "support/TestSupport.h"
#include <map>

namespace
{
// What the host is told: gesture begins and ends, and value pushes, in order.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    struct Event
    {
        char what; // 'b' begin, 'v' value, 'e' end
        int index;
        bool operator== (const Event& o) const { return what == o.what && index == o.index; }
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ 'v', index });
        lastValue[index] = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ 'b', index }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ 'e', index }); }

    std::vector<Event> eventsOf (int index) const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.index == index)
                result.push_back (e);
        return result;
    }

    std::vector<Event> events;
    std::map<int, float> lastValue;
};

std::ostream& operator<< (std::ostream& os, const HostRecorder::Event& e) { return os << e.what << e.index; }

using Events = std::vector<HostRecorder::Event>;

class HostPathTest : public ::testing::Test
{
protected:
    HostPathTest() { processor->addListener (&host); }
    ~HostPathTest() override { processor.reset(); }

    FreshDataFolder data;
    HostRecorder host; // outlives the processor, which ends open gestures when destroyed
    std::unique_ptr<QuendaAudioProcessor> processor = std::make_unique<QuendaAudioProcessor>();
};
} // namespace

TEST_F (HostPathTest, AChangePushedToTheHostIsOneCompleteGesture)
{
    processor->pushParameterToHost (9, 32);
    processor->pushParameterToHost (9, -32);
    EXPECT_EQ (host.events, (Events { { 'b', 9 }, { 'v', 9 }, { 'e', 9 }, { 'b', 9 }, { 'v', 9 }, { 'e', 9 } }));
    EXPECT_FLOAT_EQ (host.lastValue[9], 0.25f);
    EXPECT_EQ (processor->getMidiState().parameterMap.getValue (9), -32);
}

TEST_F (HostPathTest, AGestureBegunAheadIsBegunOnceAndEndedByThePush)
{
    processor->beginParameterGesture (2305);
    processor->beginParameterGesture (2305);
    processor->setPlayingMode (2);
    EXPECT_EQ (host.eventsOf (2305), (Events { { 'b', 2305 }, { 'v', 2305 }, { 'e', 2305 } }));
    EXPECT_EQ (processor->getMidiState().parameterMap.getValue (2305), 2);

    processor->beginParameterGesture (-1);   // ignored
    processor->beginParameterGesture (4394); // beyond the host's parameters: no notification
    EXPECT_EQ (host.events.size(), 3u);
}

TEST_F (HostPathTest, GesturesStillOpenEndAtDestruction)
{
    processor->beginParameterGesture (31);
    processor->beginParameterGesture (2310);
    processor.reset();
    EXPECT_EQ (host.events, (Events { { 'b', 31 }, { 'b', 2310 }, { 'e', 31 }, { 'e', 2310 } }));
}

TEST_F (HostPathTest, AProgramChangeShowsTheHostEveryValueTheArrangementChanged)
{
    auto& map = processor->getMidiState().parameterMap;
    processor->setCurrentProgram (1); // "Meat"
    runMessageLoop (50);

    const int meat[16] = { 30, 739, 1951, 175, 397, 610, 515, 1077, 128, 706, 4, 277, 101, 777, 988, 115 };
    for (int c = 0; c < 16; ++c)
    {
        const int index = 16 * c + 11;
        EXPECT_EQ (map.getValue (index), meat[c]);
        ASSERT_EQ (host.eventsOf (index), (Events { { 'b', index }, { 'v', index }, { 'e', index } })) << c;
        EXPECT_FLOAT_EQ (host.lastValue[index], processor->normalise (index, meat[c])) << c;
    }
    // "AUX 1 Override" goes from its initial 1 to the record's 0; the multi stays 1.
    EXPECT_EQ (host.eventsOf (2306).size(), 3u);
    EXPECT_TRUE (host.eventsOf (2304).empty());

    // The same program again changes nothing the host has not seen.
    host.events.clear();
    processor->setCurrentProgram (1);
    runMessageLoop (50);
    for (int c = 0; c < 16; ++c)
        EXPECT_TRUE (host.eventsOf (16 * c + 11).empty()) << c;
}

TEST_F (HostPathTest, AProgramChunkShowsTheHostItsValues)
{
    juce::MemoryBlock chunk;
    processor->getCurrentProgramStateInformation (chunk);
    auto* b = static_cast<juce::uint8*> (chunk.getData());
    b[29 + 24 + 2 * 4] = 0x02; b[29 + 24 + 2 * 4 + 1] = 0x10; // channel 5 plays 528
    b[29 + 59] = 0x08; b[29 + 60] = 0x00;                       // "AUX 1 Override" 2048
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    runMessageLoop (50);

    EXPECT_EQ (processor->getMidiState().parameterMap.getValue (16 * 4 + 11), 528);
    EXPECT_EQ (host.eventsOf (16 * 4 + 11).size(), 3u);
    EXPECT_FLOAT_EQ (host.lastValue[2306], 1.0f);
}
