#pragma once
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include <memory>

// A MIDI state and the page face over it, for the pages of the gallery. The gallery program
// points the data folder at a throw-away one and the MIDI devices at none for the whole run,
// so that states made and destroyed in any order never touch the user's files or ports.
struct GalleryState
{
    GalleryState() : state (std::make_unique<MidiCntrState>()), services (std::make_unique<StateServices> (*state, nullptr)) {}
    ~GalleryState()
    {
        services.reset();
        state.reset();
    }

    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<StateServices> services;
};
