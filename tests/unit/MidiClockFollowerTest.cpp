/*
 * Tests MidiClockFollower by feeding it runs of host-transport blocks and comparing the MIDI it
 * writes (stop, continue, song position and timing clocks) with expected messages that carry block
 * index and sample offset. The follow helper advances the ppq position between blocks from tempo
 * and sample rate as a playing host would, so each case only describes stretches of play, stop,
 * relocation or looping. The cases cover clock spacing on the beat grid, song position rounding
 * and 14-bit wrap, a disabled follower, nonsense tempo or rate, a garbled position and a null
 * output buffer.
 */
#include "core/MidiClockFollower.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
// A stretch of host transport: `blocks` consecutive blocks of n samples starting at `position`
// (NaN: where the previous stretch left off).
struct Stretch
{
    // Position in quarter notes at the first block of the stretch; NaN (the `same` constant) keeps
    // the position the helper carried over from the previous stretch.
    double position;
    bool playing;
    int blocks = 1;
    double bpm = 120.0;
    double rate = 48000.0;
    double loopStart = 0.0, loopEnd = 0.0; // a loop when they differ
};

// One emitted MIDI message, tagged with its block index counted across all stretches and its
// sample offset inside that block.
struct Message
{
    int block, sample;
    std::vector<int> bytes;
    // Comparing all three fields makes EXPECT_EQ on whole vectors check timing as well as bytes.
    bool operator== (const Message& o) const { return block == o.block && sample == o.sample && bytes == o.bytes; }
};

// gtest uses this to print mismatching messages, with the bytes in hex.
std::ostream& operator<< (std::ostream& os, const Message& m)
{
    os << "{block " << m.block << " @" << m.sample << ":";
    for (int b : m.bytes)
        os << ' ' << std::hex << b << std::dec;
    return os << '}';
}

// Standard MIDI status bytes: stop, continue, timing clock and song position pointer.
constexpr int FC = 0xFC, FB = 0xFB, F8 = 0xF8, F2 = 0xF2;

// Runs the stretches through one follower; returns every message, or every message but the
// timing clocks.
std::vector<Message> follow (MidiClockFollower& follower, const std::vector<Stretch>& stretches,
                             bool withClocks, int n = 512)
{
    std::vector<Message> result;
    juce::MidiBuffer buffer;
    double position = 0.0;
    int block = 0;
    for (const auto& s : stretches)
    {
        if (! std::isnan (s.position))
            position = s.position;
        // The block counter is not reset per stretch, so message block numbers are global across
        // the run.
        for (int k = 0; k < s.blocks; ++k, ++block)
        {
            juce::AudioPlayHead::CurrentPositionInfo info;
            info.bpm = s.bpm;
            info.ppqPosition = position;
            info.isPlaying = s.playing;
            info.isLooping = s.loopStart != s.loopEnd;
            info.ppqLoopStart = s.loopStart;
            info.ppqLoopEnd = s.loopEnd;
            // Cleared every block so each message is collected exactly once.
            buffer.clear();
            follower.process (info, &buffer, n, s.rate);
            for (const auto m : buffer)
                if (withClocks || m.data[0] != F8)
                    result.push_back ({ block, m.samplePosition, std::vector<int> (m.data, m.data + m.numBytes) });
            // Advances by n samples at bpm/60 quarter notes per second; 512 samples at 120 bpm and
            // 48 kHz is 512·2/48000 ≈ 0.0213 quarter notes. A stopped stretch, or one with a
            // non-positive tempo or rate, leaves the position where it is.
            if (s.playing && s.bpm > 0.0 && s.rate > 0.0)
                position += n * s.bpm / 60.0 / s.rate;
        }
    }
    return result;
}

std::vector<Message> follow (const std::vector<Stretch>& stretches, bool withClocks, int n = 512)
{
    MidiClockFollower follower;
    return follow (follower, stretches, withClocks, n);
}

constexpr double same = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST (MidiClockFollower, TransportCases)
{
    struct Case
    {
        const char* what;
        std::vector<Stretch> stretches;
        bool withClocks;
        std::vector<Message> expected;
    };

    // At 120 bpm and 48 kHz a quarter note is 24000 samples, so 24 clocks per quarter are 1000
    // samples apart. A start at 1.03 reports sixteenth 5 (1.25) and its first clock at grid point
    // 25/24 ≈ 1.0417, which is 0.01167·24000 = 280 samples in. In the stop-at-4.1 case the
    // position reads 17 (4.25); that is 0.15 quarter notes, or 3600 = 7·512 + 16 samples after
    // block 2, hence block 9 at 16. In the loop case block 10 sample 392 is 9·512 + 392 = 5000
    // samples after 3.75, one clock before the 6000 samples to 4.0. At 90 bpm and 44.1 kHz a clock
    // is 44100·60/90/24 = 1225 samples, that is 2·512 + 201.
    const Case cases[] = {
        { "first block stopped at 0, then nothing more while stopped",
          { { 0.0, false, 3 } }, true,
          { { 0, 0, { FC } }, { 0, 0, { F2, 0, 0 } } } },
        { "play from 0 at 120 bpm and 48 kHz: one clock every 1000 samples, continue at once",
          { { 0.0, false }, { 0.0, true, 2 } }, true,
          { { 0, 0, { FC } }, { 0, 0, { F2, 0, 0 } }, { 1, 0, { FB } }, { 1, 0, { F8 } }, { 2, 488, { F8 } } } },
        { "a host already playing in the very first block: position of the next sixteenth, clocks, no continue",
          { { 1.03, true, 1 } }, true,
          { { 0, 0, { F2, 5, 0 } }, { 0, 280, { F8 } } } },
        { "stop at 4.1, play again at 4.1: continue when the transport reaches 4.25",
          { { 0.0, true }, { 4.1, false }, { 4.1, true, 8 } }, false,
          { { 0, 0, { F2, 0, 0 } }, { 1, 0, { FC } }, { 1, 0, { F2, 17, 0 } }, { 9, 16, { FB } } } },
        { "playing on without relocation or loop produces no stop and no position",
          { { 2.0, false }, { 2.0, true, 40 } }, false,
          { { 0, 0, { FC } }, { 0, 0, { F2, 8, 0 } }, { 1, 0, { FB } } } },
        { "relocation while playing: stop and the new position, continue at its next sixteenth",
          { { 0.0, false }, { 0.0, true }, { 8.0, true } }, false,
          { { 0, 0, { FC } }, { 0, 0, { F2, 0, 0 } }, { 1, 0, { FB } },
            { 2, 0, { FC } }, { 2, 0, { F2, 32, 0 } }, { 2, 0, { FB } } } },
        { "a loop cycle: stop within a clock of the loop end, position of the loop start, continue",
          { { 3.75, false }, { 3.75, true, 10, 120.0, 48000.0, 0.0, 4.0 }, { 0.0, true, 1, 120.0, 48000.0, 0.0, 4.0 } }, false,
          { { 0, 0, { FC } }, { 0, 0, { F2, 15, 0 } }, { 1, 0, { FB } },
            { 10, 392, { FC } }, { 11, 0, { F2, 0, 0 } }, { 11, 0, { FB } } } },
        { "song positions above 16383 sixteenth notes keep their low 14 bits",
          { { 5000.0, false } }, false,
          { { 0, 0, { FC } }, { 0, 0, { F2, 20000 & 0x7f, (20000 >> 7) & 0x7f } } } },
        { "44.1 kHz at 90 bpm: 1225 samples per clock, aligned to position 0",
          { { 1.0, false, 1, 90.0, 44100.0 }, { 1.0, true, 5, 90.0, 44100.0 } }, true,
          { { 0, 0, { FC } }, { 0, 0, { F2, 4, 0 } }, { 1, 0, { FB } }, { 1, 0, { F8 } },
            { 3, 201, { F8 } }, { 5, 402, { F8 } } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (follow (c.stretches, c.withClocks), c.expected) << c.what;
}

TEST (MidiClockFollower, ClocksStayOnTheBeatGridAcrossBlocks)
{
    // 24 clocks per quarter note over four quarter notes, whatever the block size.
    for (int n : { 64, 441, 512, 4096 })
    {
        // Four quarter notes at 1000 samples per clock, truncated to whole blocks of n samples;
        // block 0 is the stopped one.
        const auto messages = follow ({ { 0.0, false }, { 0.0, true, 4 * 24000 / n } }, true, n);
        std::vector<int> clockTimes;
        for (const auto& m : messages)
            if (m.bytes == std::vector<int> { F8 })
                clockTimes.push_back ((m.block - 1) * n + m.sample);
        // Clocks fall at 0, 1000, … below blocks·n samples, so the count is that total divided by
        // 1000, rounded up; for n = 441 that is 217 blocks, 95697 samples, 96 clocks.
        ASSERT_EQ ((int) clockTimes.size(), (4 * 24000 / n * n + 999) / 1000) << n;
        for (size_t k = 0; k < clockTimes.size(); ++k)
            EXPECT_EQ (clockTimes[k], (int) k * 1000) << n;
    }
}

TEST (MidiClockFollower, DisabledFollowerSendsNoClocksButKeepsTheTransportMessages)
{
    MidiClockFollower follower;
    // Set before any block is processed; the expected list has no timing clock even though clocks
    // are requested.
    follower.enabled = false;
    const auto messages = follow (follower, { { 0.0, false }, { 0.0, true, 3 }, { same, false } }, true);
    // The second stop reports sixteenth 1: three playing blocks move the position to 1536·2/48000
    // = 0.064, whose next sixteenth is 0.25.
    const std::vector<Message> expected { { 0, 0, { FC } }, { 0, 0, { F2, 0, 0 } }, { 1, 0, { FB } },
                                          { 4, 0, { FC } }, { 4, 0, { F2, 1, 0 } } };
    EXPECT_EQ (messages, expected);
}

TEST (MidiClockFollower, NoTempoOrRateOrClockIntervalSkipsTheBlockAndCarriesOn)
{
    // Zero and negative tempo, zero sample rate, a tempo so high that one clock lasts a fraction
    // of a sample, and an infinite tempo; each bad stretch is followed by a sane one at 0.0 that
    // resets the helper's position.
    for (const auto& bad : { Stretch { 0.0, true, 3, 0.0 }, Stretch { 0.0, true, 3, -60.0 },
                             Stretch { 0.0, true, 3, 120.0, 0.0 }, Stretch { 0.0, true, 3, 1.0e7 },
                             Stretch { 0.0, true, 3, std::numeric_limits<double>::infinity() } })
    {
        MidiClockFollower follower;
        const auto messages = follow (follower, { { 0.0, false }, bad, { 0.0, true } }, true);
        // Nothing while the values make no clock grid; the sane block then starts as usual.
        const std::vector<Message> expected { { 0, 0, { FC } }, { 0, 0, { F2, 0, 0 } },
                                              { 4, 0, { FB } }, { 4, 0, { F8 } } };
        EXPECT_EQ (messages, expected) << bad.bpm << " bpm at " << bad.rate << " Hz";
    }

    // Stopped with no tempo, or a garbled position: still no crash; the stop is reported.
    EXPECT_EQ (follow ({ { 0.0, true, 1 }, { 2.0, false, 1, 0.0, 0.0 } }, false).size(), 3u);
    MidiClockFollower follower;
    juce::AudioPlayHead::CurrentPositionInfo garbled;
    // Only the position is set; every other field keeps its default.
    garbled.ppqPosition = std::numeric_limits<double>::quiet_NaN();
    juce::MidiBuffer buffer;
    follower.process (garbled, &buffer, 512, 48000.0);
    EXPECT_TRUE (buffer.isEmpty());
}

TEST (MidiClockFollower, NoBufferNoMessagesNoStateChange)
{
    MidiClockFollower follower;
    juce::AudioPlayHead::CurrentPositionInfo info;
    info.isPlaying = true;
    // With no buffer the follower neither starts running nor moves off its reported position of
    // -999.
    follower.process (info, nullptr, 512, 48000.0);
    EXPECT_FALSE (follower.isRunning());
    EXPECT_EQ (follower.getLastPosition(), -999.0);
}
