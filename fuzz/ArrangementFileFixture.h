#pragma once
#include "core/PluginProcessor.h"
#include "fuzz/FuzzSupport.h"
#include "library/ArrangementFiles.h"

namespace fuzz
{
// A plug-in whose bank files are read from one picked file, and the bank it starts with.
struct ArrangementFileFixture
{
    QuendaAudioProcessor processor;
    ArrangementBankFiles files { processor.getPageServices() };
    juce::MemoryBlock freshBank = bank();
    juce::File file;

    explicit ArrangementFileFixture (const char* fileName) : file (pluginFolder().getChildFile (fileName)) {}

    juce::MemoryBlock bank()
    {
        juce::MemoryBlock b;
        processor.getBankChunk (b);
        return b;
    }

    void reset() { processor.setBankChunk (freshBank.getData(), (int) freshBank.getSize()); }
};
} // namespace fuzz
