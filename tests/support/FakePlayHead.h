#pragma once
#include "core/JuceIncludes.h"

// A host transport that tests set directly and move on block by block.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (position);
        info.setIsPlaying (playing);
        info.setIsLooping (looping);
        if (looping)
            info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }

    // A playing transport moves on by one block.
    void advance (int numSamples, double sampleRate)
    {
        if (playing)
            position += numSamples * bpm / 60.0 / sampleRate;
    }

    bool present = true, playing = false, looping = false;
    double bpm = 120.0, position = 0.0, loopStart = 0.0, loopEnd = 0.0;
};
