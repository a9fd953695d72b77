// What any host may do through the legacy per-index calls. Built into the tests of both
// deliverables, since they share this code with different parameter counts.
#include "core/PluginProcessor.h"
#include "support/TestSupport.h"
#include <cfloat>
#include <cmath>
#include <map>

namespace
{
class HostContractTest : public ::testing::Test
{
protected:
    FreshDataFolder data;
    QuendaAudioProcessor p;

    ParameterMap& map() { return p.getMidiState().getParameterMap(); }

    // The first host index of every transmit kind this build exposes.
    std::map<int, int> oneIndexPerKind()
    {
        std::map<int, int> found;
        for (int i = 0; i < p.getNumParameters(); ++i)
            found.emplace (map().getTransmitKind (i), i);
        return found;
    }

    std::vector<int> storedValues()
    {
        std::vector<int> values;
        for (int i = 0; i < p.getNumParameters(); ++i)
            values.push_back (map().getValue (i));
        return values;
    }

    void expectEveryReadWithinRange()
    {
        for (int i = 0; i < p.getNumParameters(); ++i)
        {
            const float x = p.getParameter (i);
            ASSERT_TRUE (x >= 0.0f && x <= 1.0f) << "index " << i << " reads " << x;
        }
    }

    // What a VST3 host's layer does after a state restore: read every value, write it back.
    void writeBackWhatIsRead()
    {
        for (int i = 0; i < p.getNumParameters(); ++i)
            p.setParameter (i, p.getParameter (i));
    }
};
} // namespace

TEST_F (HostContractTest, AnyFloatIsHeldToTheRangeAndNaNMeansTheMinimum)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float x; bool toMaximum; } cases[] = {
        { std::nanf (""), false }, { -inf, false }, { -FLT_MAX, false }, { -2.565e36f, false },
        { -2097132.0f, false }, { -1.0f, false }, { 0.0f, false }, { -0.0f, false },
        { 1.0f, true }, { 2.0f, true }, { FLT_MAX, true }, { inf, true },
    };

    const auto kinds = oneIndexPerKind();
    ASSERT_GE (kinds.size(), 10u);
    for (const auto& [kind, index] : kinds)
        for (const auto& c : cases)
        {
            p.setParameter (index, 0.5f);  // away from both ends, so every case is a change
            p.setParameter (index, c.x);
            const int expected = c.toMaximum ? map().getMaximum (index) : map().getMinimum (index);
            EXPECT_EQ (map().getValue (index), expected) << "kind " << kind << " index " << index << " x " << c.x;
            EXPECT_EQ (p.getParameter (index), c.toMaximum ? 1.0f : 0.0f);
        }
}

TEST_F (HostContractTest, ValuesOutsideTheRangeReadWithinItAndSurviveAWriteBack)
{
    // A blank arrangement and the parts' unloaded programs leave values outside their ranges.
    p.setCurrentProgram (9);
    map().setValue (11, 0);
    map().setValue (paramindex::global (5), 32512);
    const auto before = storedValues();

    expectEveryReadWithinRange();
    EXPECT_EQ (p.getParameter (11), 0.0f);
    EXPECT_EQ (p.getParameter (paramindex::global (5)), 1.0f);

    writeBackWhatIsRead();
    EXPECT_EQ (storedValues(), before);  // stored values stay as they were, unclamped
}

TEST_F (HostContractTest, StateRestoreThenHostWriteBack)
{
    // The host's sequence: read the state, set a parameter, restore the state, read back.
    p.setCurrentProgram (9);
    const auto before = storedValues();
    juce::MemoryBlock state;
    p.getStateInformation (state);

    p.setParameter (11, 0.233f);
    const int hostSet = map().getValue (11);
    ASSERT_NE (hostSet, before[11]);

    p.setStateInformation (state.getData(), (int) state.getSize());
    writeBackWhatIsRead();
    expectEveryReadWithinRange();

    // The bank state carries arrangements, not the current values: only the parameter the
    // host set differs, and nothing else moved.
    auto expected = before;
    expected[11] = hostSet;
    EXPECT_EQ (storedValues(), expected);
}

TEST_F (HostContractTest, ProgramNumberTextNeverOverflows)
{
    p.setParameter (14, -2097132.0f);
    EXPECT_NO_FATAL_FAILURE (p.getParameterText (15));

    const struct { int high, low; juce::String text; } cases[] = {
        { 1 << 30, 5, juce::String ((juce::int64) 5 + 128 * (juce::int64) (1 << 30)) },
        { -(1 << 30), -7, juce::String ((juce::int64) -7 - 128 * (juce::int64) (1 << 30)) },
        { std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
          juce::String ((juce::int64) std::numeric_limits<int>::max() * 129) },
    };
    for (const auto& c : cases)
    {
        map().setValue (14, c.high);
        map().setValue (15, c.low);
        EXPECT_EQ (p.getParameterText (15), c.text);
    }
}

TEST_F (HostContractTest, OnlyTheStereoPairIsOffered)
{
    using Set = juce::AudioChannelSet;
    const struct { Set in, out; bool supported; } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::discreteChannels (64), Set::discreteChannels (64), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.supported) << c.in.getDescription() << " / " << c.out.getDescription();
    }
    EXPECT_EQ (p.getBus (true, 0)->getMaxSupportedChannels (64), 2);
    EXPECT_EQ (p.getBus (false, 0)->getMaxSupportedChannels (64), 2);
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}
