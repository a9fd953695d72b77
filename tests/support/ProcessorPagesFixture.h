#pragma once
#include "core/PluginProcessor.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"
#include <vector>

// A processor on a fresh data folder whose MIDI ports are simulated: what the pages send
// reaches the instrument's side as recorded bytes, and the instrument's messages arrive at
// the input. Pages are built on processor.getPageServices(), the face the editor gives them.
class ProcessorPagesFixture : public ::testing::Test
{
public:
    using Messages = std::vector<std::vector<int>>;

protected:
    ProcessorPagesFixture()
    {
        out = sim->addOutput ("T7310 Out");
        in = sim->addInput ("T7310 In");
        processor = std::make_unique<QuendaAudioProcessor>();
        processor->getMidiState().selectMidiOutputPort (1);
        processor->getMidiState().selectMidiInputPort (1);
        takeParameterWords();
        out->clear();
    }

    ~ProcessorPagesFixture() override { processor.reset(); }

    PageServices& services() { return processor->getPageServices(); }
    ParameterMap& map() { return processor->getMidiState().getParameterMap(); }

    // Every message sent to the instrument since the last call.
    Messages takeSent() { return out->takeSentBytes(); }

    // The host updates the processor takes on the message thread, delivered now.
    void deliverHostUpdates() { processor->getMidiState().getHandlerComp().deliverPendingAnnouncement(); }

    // The instrument sends the bytes; returns once the state has handled them and the host
    // has been told.
    void fromInstrument (std::initializer_list<int> bytes)
    {
        in->deliver (bytesOf (bytes));
        ASSERT_TRUE (in->waitUntilIdle());
        deliverHostUpdates();
    }

    // The parameter words waiting for the window, as (index, value), decoded as the window
    // decodes them; the status words are dropped.
    std::vector<std::pair<int, int>> takeParameterWords()
    {
        juce::Array<juce::uint32> status;
        juce::Array<juce::uint64> words;
        processor->getMidiState().takeEvents (status, words);
        std::vector<std::pair<int, int>> result;
        for (auto w : words)
        {
            if ((int) (w >> 48) != 1)
                continue;
            const auto u = (int) (w & 0xFFFF);
            result.emplace_back ((int) ((w >> 32) & 0xFFFF), u <= 0x8001 ? u : u - 65536);
        }
        return result;
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    std::shared_ptr<SimInputPort> in;
    std::unique_ptr<QuendaAudioProcessor> processor;
};
