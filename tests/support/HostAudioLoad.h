#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

// A host's audio thread under load: 256-sample blocks, each with a note on, every tenth with
// an all-notes-off as well, over all 16 channels, until told to stop.
inline void playBlocksUntil (juce::AudioProcessor& processor, const std::atomic<bool>& stop)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; ! stop; ++i)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 60, (juce::uint8) 100), 0);
        if (i % 10 == 0)
            midi.addEvent (juce::MidiMessage::allNotesOff (1 + i % 16), 10);
        processor.processBlock (buffer, midi);
        midi.clear();
    }
}
