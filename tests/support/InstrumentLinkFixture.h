#pragma once
#include "support/SimInstrument.h"
#include "support/SimStateFixture.h"

// A MIDI state whose output and input are connected to a simulated instrument. What the
// instrument sends reaches the state on the simulated input's own thread.
class InstrumentLinkFixture : public SimStateFixture
{
protected:
    InstrumentLinkFixture()
    {
        sim->addInput ("Sim In");
        instrument = std::make_unique<SimInstrument> (*sim.backend, "Sim Out", "Sim In");
        state->openInputByIndex (1);
    }

    ~InstrumentLinkFixture() override
    {
        state->closeInput();
        instrument.reset();
    }

    // Sends the bytes as the instrument and waits until the state has handled them.
    void fromInstrument (const juce::MemoryBlock& bytes)
    {
        instrument->send (bytes);
        ASSERT_TRUE (instrument->waitUntilAnswersDelivered());
    }

    // Everything the state produced since the last look, taken out.
    struct Observed
    {
        std::vector<std::vector<int>> toHost;
        std::vector<std::pair<int, int>> hostUpdates;
        std::vector<juce::uint32> status;
        std::vector<juce::uint64> parameterWords;
    };

    Observed observe()
    {
        Observed o;
        state->withHostBoundQueue ([&o] (HostBoundMidiQueue& queue)
        {
            for (const auto metadata : queue)
                o.toHost.emplace_back (metadata.data, metadata.data + metadata.numBytes);
            queue.clear();
        });
        o.hostUpdates = takeHostUpdates();
        juce::Array<juce::uint32> words;
        juce::Array<juce::uint64> parameters;
        state->takeEvents (words, parameters);
        o.status.assign (words.begin(), words.end());
        o.parameterWords.assign (parameters.begin(), parameters.end());
        return o;
    }

    std::unique_ptr<SimInstrument> instrument;
};
