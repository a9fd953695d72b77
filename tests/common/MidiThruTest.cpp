/*
 * Tests the MIDI thru path: which raw messages the thru filter and the host filter let through,
 * and when timed sends leave a simulated output port. The port tests run against a simulated
 * device set and a fresh data folder. Each sent message's time is compared with the simulated
 * clock's value read just before sending.
 */
#include "core/DataFolder.h"
#include "core/MidiThru.h"
#include "core/PluginProcessor.h"
#include "core/Settings.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

namespace
{
bool passes (std::vector<int> bytes)
{
    // The cases are written as ints for readability, but the filters take a byte pointer and a
    // length, so an empty case hands over a size of 0.
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return midithru::passesThruFilter (raw.data(), (int) raw.size());
}

bool reachesHost (std::vector<int> bytes)
{
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return midithru::passesToHost (raw.data(), (int) raw.size());
}
} // namespace

TEST (MidiThru, FilterPassesEverythingButControllersOtherThanBankAndModulation)
{
    // Each case pairs raw bytes with whether the thru filter keeps them. Every non-controller
    // status passes, and controllers pass only for numbers 0, 1 and 32 on any channel (0xb5,
    // 0xbf). A controller without its data bytes, or no bytes at all, fails.
    const std::pair<std::vector<int>, bool> cases[] = {
        { { 0x90, 60, 100 }, true }, { { 0x80, 60, 0 }, true }, { { 0xc3, 5 }, true }, { { 0xd0, 40 }, true },
        { { 0xa1, 60, 40 }, true }, { { 0xe0, 0, 64 }, true }, { { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 }, true },
        { { 0xf8 }, true }, { { 0xb0, 0, 1 }, true }, { { 0xb5, 1, 64 }, true }, { { 0xbf, 32, 3 }, true },
        { { 0xb0, 2, 1 }, false }, { { 0xb0, 7, 100 }, false }, { { 0xb0, 31, 0 }, false }, { { 0xb0, 33, 0 }, false },
        { { 0xb0, 127, 0 }, false }, { { 0xb0 }, false }, { {}, false },
    };
    // The streamed size and first byte identify the failing case.
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ (passes (bytes), expected) << bytes.size() << " " << (bytes.empty() ? 0 : bytes[0]);

    // Towards the host: never a clock, system exclusive or a piece of one.
    for (const auto& bytes : std::vector<std::vector<int>> { { 0xf8 }, { 0xf0, 1, 0xf7 }, { 0x12, 0x34, 0xf7 }, { 0xf7 } })
        EXPECT_FALSE (reachesHost (bytes));
    // Notes, modulation, pitch bend and the start message reach the host, while controller 7 does
    // not.
    for (const auto& bytes : std::vector<std::vector<int>> { { 0x90, 60, 1 }, { 0xb0, 1, 2 }, { 0xe3, 0, 64 }, { 0xfa } })
        EXPECT_TRUE (reachesHost (bytes));
    EXPECT_FALSE (reachesHost ({ 0xb0, 7, 2 }));
}

TEST (MidiThru, OneMessageLeavesAtItsSamplePositionWithTheDelayAfterPositionZero)
{
    FreshDataFolder data;
    ScopedSimMidi sim;
    auto out = sim->addOutput ("Sim Out");
    MIDI_PORTS_Control ports;
    ports.updateDeviceList (false);
    ASSERT_TRUE (ports.openOutput (0));
    const double now = sim->clock().now();
    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    // The arguments after the message are the sample position, the delay in milliseconds and the
    // sample rate. Here 64 samples at 48000 Hz give 64 * 1000 / 48000, about 1.333 ms past now,
    // with no delay added.
    ports.sendMessageAt (note, 64, 0, 48000.0);
    // At position zero the 10 ms delay is not added, so this message leaves exactly at now. One
    // sample later it leaves at now + 10 + 1000 / 48000 ms.
    ports.sendMessageAt (note, 0, 10, 48000.0);
    ports.sendMessageAt (note, 1, 10, 48000.0);
    const auto sent = out->messages();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_NEAR (sent[0].timeMs, now + 64 * 1000.0 / 48000.0, 1e-9);
    EXPECT_DOUBLE_EQ (sent[1].timeMs, now);
    EXPECT_NEAR (sent[2].timeMs, now + 10 + 1000.0 / 48000.0, 1e-9);

    // Once the port is closed, a send reaches no output, so the count stays at three.
    ports.closeDevice (false, 0);
    ports.sendMessageAt (note, 5, 0, 48000.0);
    EXPECT_EQ (out->messages().size(), 3u);
}

TEST (MidiThru, TheSettingsDelayOfTheHostRateDelaysEveryTimedSend)
{
    FreshDataFolder data;
    // The marker value and the delay entry are written to the settings file before the processor
    // exists. After prepareToPlay at 96000 Hz, the state reports that 12 ms delay.
    auto list = settings::defaults();
    list.set (settings::latencyMarker, "333");
    list.set (14, "12");   // the delay at 96000 Hz
    ASSERT_TRUE (settings::writeSettingsText (settingsFile(), settings::joinSettingsTokens (list)));

    ScopedSimMidi sim;
    auto out = sim->addOutput ("Sim Out");
    QuendaAudioProcessor p;
    auto& state = p.getMidiState();
    state.selectMidiOutputPort (1);
    p.setRateAndBufferSizeDetails (96000.0, 512);
    p.prepareToPlay (96000.0, 512);
    ASSERT_EQ (state.getCurrentLatency(), 12);
    // Clears whatever was sent during preparation, so only the sends below are counted.
    out->clear();
    const double now = sim->clock().now();

    // A host-side parameter message: controller 7 of channel 1.
    p.setParameterFromHost (256 + 7, 90);
    // A clock block.
    state.getSettings().setClockOn (true);
    juce::MidiBuffer clock;
    clock.addEvent (juce::MidiMessage::midiClock(), 0);
    // With clocking on, the clock event at sample 0 is expected at now + 12, like the controller.
    state.sendClockBlock (clock, 96000.0);
    // Host MIDI passed on (the VST2 deliverable only).
    juce::MidiBuffer host;
    // At 96000 Hz, sample 96 is 1 ms into the block, so this note is expected at now + 12 + 1 when
    // host MIDI is passed on.
    host.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 96);
    p.exchangeMidiWithHost (host, 512, 96000);

    const auto sent = out->messages();
    // Builds that don't pass host MIDI on send only the controller and the clock.
    ASSERT_EQ (sent.size(), quenda::kIsVst2Build ? 3u : 2u);
    EXPECT_DOUBLE_EQ (sent[0].timeMs, now + 12);
    EXPECT_EQ (toInts (sent[0].bytes), (std::vector<int> { 0xb0, 7, 90 }));
    EXPECT_DOUBLE_EQ (sent[1].timeMs, now + 12);
    if (quenda::kIsVst2Build)
    {
        EXPECT_NEAR (sent[2].timeMs, now + 12 + 1.0, 1e-9);
    }
    p.releaseResources();
}
