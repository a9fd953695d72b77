/*
 * Tests the two MIDI thru switches of the VST2 processor running on simulated ports. Host-to-out
 * sends host block events to the output port, timed by their sample offset plus any latency.
 * In-to-host queues instrument channel messages, which go to the host with the next block. The
 * tests check that the switches come from settings entries, and that status words for display are
 * produced whether or not thru is on. The fixture builds the processor after the simulated ports
 * exist and before each test's messages are counted.
 */
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "core/PluginProcessor.h"
#include "core/Settings.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

namespace
{
// A VST2 processor on simulated ports, prepared at 48000 Hz.
class Vst2Thru : public ::testing::Test
{
protected:
    // The simulated ports must exist before the processor is built, and output port 1 is selected
    // before prepareToPlay. The output is cleared last, so each test sees only its own messages.
    Vst2Thru()
    {
        out = sim->addOutput ("Sim Out");
        sim->addInput ("Sim In");
        processor = std::make_unique<QuendaAudioProcessor>();
        state().selectMidiOutputPort (1);
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        out->clear();
    }

    // Members are destroyed in reverse order, so the processor goes before the simulated MIDI and
    // the data folder it relies on.
    ~Vst2Thru() override { processor->releaseResources(); }

    MidiCntrState& state() { return processor->getMidiState(); }

    // Copies each queued host-bound message as a vector of ints, inside the callback the state
    // passes its queue to.
    std::vector<std::vector<int>> hostQueue()
    {
        std::vector<std::vector<int>> queued;
        state().withHostBoundQueue ([&queued] (HostBoundMidiQueue& queue)
        {
            for (const auto m : queue)
                queued.emplace_back (m.data, m.data + m.numBytes);
        });
        return queued;
    }

    // takeEvents fills both the status words and the parameter events; only the words are kept
    // here.
    juce::Array<juce::uint32> takeStatusWords()
    {
        juce::Array<juce::uint32> words;
        juce::Array<juce::uint64> params;
        state().takeEvents (words, params);
        return words;
    }

    // Feeds the bytes to the state as one incoming message with no source device, as if the
    // instrument had played them.
    void fromInstrument (std::vector<int> bytes)
    {
        std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
        state().handleIncomingMidiMessage (nullptr, juce::MidiMessage (raw.data(), (int) raw.size()));
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    std::unique_ptr<QuendaAudioProcessor> processor;
};
} // namespace

// A fresh data folder gives the defaults: host-to-out on and in-to-host off.
TEST (Vst2ThruSettings, ComeFromEntries8And46WithHostToOutOnByDefault)
{
    {
        FreshDataFolder data;
        MidiCntrState state;
        EXPECT_EQ (state.getSettings().entries()[settings::thruHostToOut], "1");
        EXPECT_EQ (state.getSettings().entries()[settings::thruInToHost], "0");
        EXPECT_TRUE (state.getSettings().isThruHostToOutOn());
        EXPECT_FALSE (state.getSettings().isThruInToHostOn());
    }
    // Only a value that reads as 1 turns a switch on: "1" and "01" do, "2", "x" and an empty entry
    // do not. An empty host-to-out entry therefore means off, even though the default is on.
    const std::tuple<const char*, const char*, bool, bool> cases[] = {
        { "0", "1", false, true }, { "1", "1", true, true }, { "2", "x", false, false }, { "", "01", false, true },
    };
    for (auto [toOut, toHost, expectOut, expectHost] : cases)
    {
        FreshDataFolder data;
        auto list = settings::defaults();
        list.set (settings::thruHostToOut, toOut);
        list.set (settings::thruInToHost, toHost);
        ASSERT_TRUE (settings::writeSettingsText (settingsFile(), settings::joinSettingsTokens (list)));
        MidiCntrState state;
        EXPECT_EQ (state.getSettings().isThruHostToOutOn(), expectOut) << toOut;
        EXPECT_EQ (state.getSettings().isThruInToHostOn(), expectHost) << toHost;
    }
}

// Events are added out of order (note at 64, controllers at 10 to 30, program change at 40) to
// check that the output follows sample position.
TEST_F (Vst2Thru, HostMidiGoesToTheOutputTimedByItsPlaceInTheBlock)
{
    ASSERT_TRUE (state().getSettings().isThruHostToOutOn());
    const double now = sim->clock().now();
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 64);
    host.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 10);
    host.addEvent (juce::MidiMessage::controllerEvent (2, 1, 20), 20);
    host.addEvent (juce::MidiMessage::controllerEvent (2, 32, 3), 30);
    host.addEvent (juce::MidiMessage::programChange (2, 5), 40);
    // One 512-sample block at 48000 Hz; afterwards the host buffer must be empty.
    processor->exchangeMidiWithHost (host, 512, 48000);
    EXPECT_TRUE (host.isEmpty());

    const auto sent = out->messages();
    std::vector<std::pair<std::vector<int>, double>> got;
    for (const auto& m : sent)
        got.emplace_back (toInts (m.bytes), m.timeMs - now);
    // One sample is 1000 / 48000 ms, about 0.0208 ms. Offset 20 therefore leaves about 0.417 ms
    // after now.
    const double perSample = 1000.0 / 48000.0;
    ASSERT_EQ (got.size(), 4u);
    // Channel 2 messages carry status nibble 1. The channel 1 controller 7 added at offset 10 is
    // not among the four sent.
    EXPECT_EQ (got[0].first, (std::vector<int> { 0xb1, 1, 20 }));
    EXPECT_NEAR (got[0].second, 20 * perSample, 1e-9);
    EXPECT_EQ (got[1].first, (std::vector<int> { 0xb1, 32, 3 }));
    EXPECT_EQ (got[2].first, (std::vector<int> { 0xc1, 5 }));
    EXPECT_EQ (got[3].first, (std::vector<int> { 0x90, 60, 100 }));
    EXPECT_NEAR (got[3].second, 64 * perSample, 1e-9);

    // With a delay, position 0 leaves at once and every later one with the delay.
    out->clear();
    // With 10 ms latency at the current rate index, offset 0 leaves at now and offset 1 at now
    // plus 10 ms plus one sample.
    state().getSettings().setLatency (state().getSampleRateIndex(), 10);
    host.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    host.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 1);
    processor->exchangeMidiWithHost (host, 512, 48000);
    const auto delayed = out->messages();
    ASSERT_EQ (delayed.size(), 2u);
    EXPECT_DOUBLE_EQ (delayed[0].timeMs, now);
    EXPECT_NEAR (delayed[1].timeMs, now + 10 + perSample, 1e-9);

    // Switched off: nothing goes out, but the host's notes still show.
    out->clear();
    // Clears earlier status words so that the contains check below sees this block's words.
    takeStatusWords();
    state().getSettings().setThruHostToOut (false);
    host.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 90), 8);
    processor->exchangeMidiWithHost (host, 512, 48000);
    EXPECT_TRUE (out->messages().empty());
    // Even with the output switched off, the host's note shows as a status word, with MIDI channel
    // 3 as channel index 2.
    EXPECT_TRUE (takeStatusWords().contains (eventword::status (0x90, 2, 64, 90)));
}

TEST_F (Vst2Thru, TheInstrumentReachesTheHostOnlyThroughTheSwitch)
{
    // With in-to-host off by default, the note is not queued, but it still shows as a status word
    // on channel 0.
    fromInstrument ({ 0x90, 60, 100 });
    EXPECT_TRUE (hostQueue().empty());
    EXPECT_TRUE (takeStatusWords().contains (eventword::status (0x90, 0, 60, 100)));

    state().getSettings().setThruInToHost (true);
    const std::vector<std::vector<int>> played {
        { 0xf8 }, { 0x91, 60, 100 }, { 0x81, 60, 0 }, { 0xc1, 5 }, { 0xd1, 40 }, { 0xe1, 0, 64 }, { 0xb1, 1, 64 },
        { 0xb1, 7, 99 }, { 0xf0, 0x43, 0x10, 0xf7 }, { 0x12, 0x34, 0xf7 },
    };
    // Of these ten messages, the clock, controller 7, the system exclusive and the stray data
    // bytes never reach the host queue.
    for (const auto& m : played)
        fromInstrument (m);
    EXPECT_EQ (hostQueue(), (std::vector<std::vector<int>> { { 0x91, 60, 100 }, { 0x81, 60, 0 }, { 0xc1, 5 }, { 0xd1, 40 },
                                                             { 0xe1, 0, 64 }, { 0xb1, 1, 64 } }));
    // Controller 7 still becomes the channel's host parameter; pressure and bend do not.
    juce::Array<int> indexes, values;
    state().takeHostUpdates (indexes, values);
    // The index is 256 + 128 × channel + controller. Channel index 1 with controller 7 gives 391.
    EXPECT_TRUE (indexes.contains (256 + 128 * 1 + 7));
    EXPECT_FALSE (indexes.contains (2330 + 1));
    EXPECT_FALSE (indexes.contains (2314 + 1));

    // The queue goes to the host with the next block.
    juce::MidiBuffer host;
    // An empty host buffer takes all six queued events, and the queue is empty afterwards.
    processor->exchangeMidiWithHost (host, 512, 48000);
    EXPECT_EQ (host.getNumEvents(), 6);
    EXPECT_TRUE (hostQueue().empty());
}
