#pragma once
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

// A MIDI state on a fresh data folder whose output is a simulated port, open or not.
class SimStateFixture : public ::testing::Test
{
protected:
    explicit SimStateFixture (bool openOutput = true)
    {
        out = sim->addOutput ("Sim Out");
        state = std::make_unique<MidiCntrState>();
        services = std::make_unique<StateServices> (*state, nullptr);
        if (openOutput)
            state->openOutputByIndex (1);
    }

    // Every message sent since the last call, as bytes.
    std::vector<std::vector<int>> takeSent()
    {
        return out->takeSentBytes();
    }

    std::vector<std::pair<int, int>> takeHostUpdates()
    {
        juce::Array<int> indexes, values;
        state->takeHostUpdates (indexes, values);
        std::vector<std::pair<int, int>> updates;
        for (int i = 0; i < indexes.size(); ++i)
            updates.emplace_back (indexes[i], values[i]);
        return updates;
    }

    // The indexes whose value in use the host is to be told, in index order.
    std::vector<int> takeHostTells()
    {
        std::vector<int> indexes;
        state->getEvents().getWaitingHostValues().take ([&indexes] (int index) { indexes.push_back (index); });
        return indexes;
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    std::unique_ptr<MidiCntrState> state;
    // The page face over the state, for widgets.
    std::unique_ptr<StateServices> services;
};
