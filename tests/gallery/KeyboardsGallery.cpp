// The on-screen keyboard with its velocity indicator and octave strip, the computer-keyboard
// player's status line and the key-zone markers.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "gallery/Gallery.h"
#include "support/WidgetDriver.h"
#include "widgets/KeyPlay.h"
#include "widgets/PianoPad.h"
#include "widgets/ZoneKey.h"

using namespace WidgetDriver;

namespace
{
// Keys go down only through a MIDI state (on the gallery's own data folder, without devices).
struct GalleryMidiState
{
    // The services are built over the state. The destructor resets the services first, so they
    // never outlive the state they were given.
    GalleryMidiState()
    {
        state = std::make_unique<MidiCntrState>();
        services = std::make_unique<StateServices> (*state, nullptr);
    }
    ~GalleryMidiState()
    {
        services.reset();
        state.reset();
    }
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<StateServices> services;
};

// The keyboard, its indicator and octave strip laid out as the keyboard strip places them.
class StripView : public juce::Component
{
public:
    // Members start in declaration order, so shared is set before pad and indicator read its
    // services. The shared pointer keeps the MIDI state alive as long as any view that uses it.
    StripView (std::shared_ptr<GalleryMidiState> midi, float scale, int width, int velocity, int lowNote,
               std::initializer_list<int> heldKeys)
        : shared (std::move (midi)), pad (shared->services.get()), indicator (shared->services.get())
    {
        auto& state = *shared->state;
        // The indicator is given the velocity read back from the state, not the argument.
        state.setKeyboardVelocity (velocity);
        indicator.setDefaultBounds();
        indicator.setVelocity (state.getKeyboardVelocity());
        indicator.setScale (scale);
        pad.setKeyGeometry (0, 20, width - 180, 156);
        pad.setScale (scale);
        octave.setScale (0.7f * scale, 269);
        octave.setLowNote (lowNote);
        for (auto* c : std::initializer_list<juce::Component*> { &indicator, &pad, &octave })
            addAndMakeVisible (c);
        // The strip is width × 176 scaled. For example, 1000 at 0.7 gives 700 × 123.
        setSize ((int) ((float) width * scale), (int) (176.0f * scale));
        for (int key : heldKeys)
            pad.getKey (key).press (60);
    }

    // Both strips share one state, so each view releases all its keys when it is destroyed.
    ~StripView() override
    {
        for (int i = 0; i < PianoPad::keyCount; ++i)
            pad.getKey (i).release();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF1A1B1E)); }

private:
    std::shared_ptr<GalleryMidiState> shared;
    PianoPad pad;
    VelIndClass indicator;
    OctaveKeyClass octave;
};

void keyboards (GallerySheet& sheet)
{
    // One state serves both strips.
    auto midi = std::make_shared<GalleryMidiState>();
    sheet.add (std::make_unique<StripView> (midi, 1.0f, 1200, 100, 36, std::initializer_list<int> { 24, 28, 31, 37, 42 }),
               "strip, five keys held");
    sheet.add (std::make_unique<StripView> (midi, 0.7f, 1000, 0, 0, std::initializer_list<int> { 0, 1 }),
               "strip 0.7, KBD, two held");
    sheet.newRow();

    for (int velocity : { -1, 4, 5, 64, 127 })
    {
        // The indicators are built with null services. They are given velocities from -1 to 127,
        // with no state behind them.
        auto v = std::make_unique<VelIndClass> (nullptr);
        v->setDefaultBounds();
        v->setScale (1.0f);
        v->setTopLeftPosition (0, 0);
        v->setVelocity (velocity);
        sheet.add (std::move (v), "velocity " + juce::String (velocity));
    }
    for (auto [low, scale] : { std::pair { 0, 1.0f }, { 36, 1.0f }, { 72, 1.0f }, { 36, 0.7f } })
    {
        auto o = std::make_unique<OctaveKeyClass>();
        o->setScale (scale, 269);
        o->setTopLeftPosition (0, 0);
        o->setLowNote (low);
        sheet.add (std::move (o), "octave strip from " + juce::String (low) + (scale < 1.0f ? ", 0.7" : ""));
    }
    sheet.newRow();

    for (auto [text, caption] : { std::pair { "Play Chn: 1 Key: C3 Vel: 100", "player: note" }, { "Octave 8", "player: octave" },
                                  { "All Notes OFF", "player: all off" },
                                  { "Play Chn: 16 Key: G#10 Vel: 125 and a status far too long for the footer", "player: long status" },
                                  { "", "player: idle" } })
    {
        auto p = std::make_unique<KeyPlayClass> (nullptr);
        // The alpha byte is 0, so the background is fully transparent.
        p->backgroundColour = juce::Colour (0x000A0A0A);
        p->textColour = juce::Colours::white;
        p->setSize (200, 20);
        p->showStatus (text);
        p->stopTimer();
        sheet.add (std::move (p), caption);
    }
}

void zoneMarkers (GallerySheet& sheet)
{
    // The zones include a single note at 0, the full range, a top-end zone, a zone at 1.5 × scale,
    // a reversed pair (50 to 40) and bounds outside 0 to 127.
    for (auto [low, high, scale] : { std::tuple { 0, 0, 1.0f }, { 36, 47, 1.0f }, { 0, 127, 1.0f }, { 116, 127, 1.0f },
                                     { 60, 72, 1.5f }, { 50, 40, 1.0f }, { -20, 200, 1.0f } })
    {
        auto z = std::make_unique<ZoneKeyClass>();
        z->placeRow (scale, 0, 0);
        z->setTopLeftPosition (0, 0);
        z->setZone (low, high);
        sheet.add (std::move (z), "zone " + juce::String (low) + " to " + juce::String (high) + (scale > 1.0f ? ", 1.5" : ""));
    }
}

// Numbers 60 and 61 put these groups after the dials (30) and before the pictures (90).
GalleryRegistration keyboardsRegistration ("Keyboards and players", 60, keyboards);
GalleryRegistration zonesRegistration ("Key-zone markers", 61, zoneMarkers);
} // namespace
