#pragma once
#include "core/JuceIncludes.h"

// A few three-byte channel messages built on the stack, so that a parameter send (which the
// host may make from its audio thread) never allocates.
struct ChannelMessageRun
{
    static constexpr int kCapacity = 8;

    juce::uint8 bytes[kCapacity * 3] = {};
    int count = 0;

    void add (int status, int data1, int data2) noexcept
    {
        if (count >= kCapacity)
            return;
        auto* m = bytes + 3 * count++;
        m[0] = (juce::uint8) status;
        m[1] = (juce::uint8) (data1 & 0x7f);
        m[2] = (juce::uint8) (data2 & 0x7f);
    }

    void addController (int channel, int controller, int value) noexcept
    {
        add (0xb0 + juce::jlimit (0, 15, channel), controller, value);
    }

    bool isEmpty() const noexcept { return count == 0; }
};

// The seven controller messages that address an instrument parameter and set its value:
// controllers 110-114 carry the five address numbers a..e, 118 and 119 the value + 8192 as
// two 7-bit halves.
struct RemoteControlBlock
{
    static constexpr int kNumMessages = 7;
    static constexpr int kValueOffset = 8192;
    // The largest value the two halves can carry.
    static constexpr int kMaxValue = 16383 - kValueOffset;

    int channel = 0;   // 0-based; above 15 goes out on 15
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    int value = 0;

    // The value as the two halves carry it. 8192 (the top of the FX-chain entries) would
    // need 128 in controller 118, which the 7-bit mask turns into 0, so it is sent as the
    // largest value the halves hold instead.
    static int wireValue (int v) noexcept { return juce::jlimit (0, 16383, v + kValueOffset); }

    void appendTo (ChannelMessageRun& run) const noexcept
    {
        const int ch = juce::jlimit (0, 15, channel);
        const int w = wireValue (value);
        run.addController (ch, 110, a);
        run.addController (ch, 111, b);
        run.addController (ch, 112, c);
        run.addController (ch, 113, d);
        run.addController (ch, 114, e);
        run.addController (ch, 118, w >> 7);
        run.addController (ch, 119, w & 0x7f);
    }
};

// The remote-control address of per-channel parameter k (0..15): false for the parameters
// that send nothing (and those that are not remote-controlled).
bool remoteAddressOfChannelParameter (int k, int& a, int& b, int& c, int& d, int& e) noexcept;
