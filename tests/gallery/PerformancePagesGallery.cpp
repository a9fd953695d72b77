// The performance pages as the main window shows them: the mixer in its MULTI form and in
// its 88-pixel PROGRAM form, the controls page with its organ captions, and the keyboard
// strip.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryState.h"
#include "panels/ControlsPage.h"
#include "panels/KeyboardStrip.h"
#include "panels/MixerPage.h"

namespace
{
using PagesState = GalleryState;

// Keeps the state alive as long as the page that uses it.
template <typename Page>
struct Held : public juce::Component
{
    // Takes a share of the state and the page, shows the page, and sizes itself to the page's
    // right and bottom edges, so any offset the page sets for itself stays visible.
    Held (std::shared_ptr<PagesState> s, std::unique_ptr<Page> p) : shared (std::move (s)), page (std::move (p))
    {
        addAndMakeVisible (*page);
        setBounds (0, 0, page->getRight(), page->getBottom());
    }
    // The window behind the pages is black.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // shared is declared before page, so the page is destroyed first, while the state it was built
    // on is still held.
    std::shared_ptr<PagesState> shared;
    std::unique_ptr<Page> page;
};

// For each of the 16 channels, loads program 1 + 7·ch into part ch and writes parameters 16·ch +
// k. For channel 2 that is program 15, parameter 43 = 15, parameter 39 = 106 and parameter 41 =
// -48.
void setMixerValues (PagesState& s)
{
    auto& map = s.state->getParameterMap();
    for (int ch = 0; ch < 16; ++ch)
    {
        s.state->loadProgramIntoPart (1 + 7 * ch, ch);
        // Offset 11 takes the same number as the program just loaded into the part.
        map.setValue (16 * ch + 11, 1 + 7 * ch);
        map.setValue (16 * ch + 0, ch % 3 == 0 ? 0 : 12 + ch);
        map.setValue (16 * ch + 1, ch % 2);
        map.setValue (16 * ch + 2, ch % 4 == 1 ? 1 : 0);
        map.setValue (16 * ch + 3, ch % 5);
        map.setValue (16 * ch + 4, 6 * ch);
        map.setValue (16 * ch + 5, ch % 3 == 2 ? 1 : 0);
        map.setValue (16 * ch + 6, 0);
        map.setValue (16 * ch + 7, 120 - 7 * ch);
        map.setValue (16 * ch + 9, -64 + 8 * ch);
        map.setValue (16 * ch + 10, 24 - 8 * ch);
    }
}

void mixer (GallerySheet& sheet)
{
    auto s = std::make_shared<PagesState>();
    setMixerValues (*s);
    s->services->setCurrentChannel (4);

    auto full = std::make_unique<ChMixerComp> (*s->services);
    full->setPanelBounds (0, 0, 996, 666);
    full->setVisible (true);
    full->refreshProgramSlots();
    for (int ch = 0; ch < 16; ++ch)
        full->getStrip (ch).getMeter().setLevel ((ch * 37) % 128);
    // Both mixer forms share one state, so the second shows the same values as the first.
    sheet.add (std::make_unique<Held<ChMixerComp>> (s, std::move (full)), "MULTI: the whole page, channel 4 current");
    sheet.newRow();

    auto strip = std::make_unique<ChMixerComp> (*s->services);
    // The same component given only 88 pixels of height.
    strip->setPanelBounds (0, 0, 996, 88);
    strip->setVisible (true);
    strip->refreshProgramSlots();
    sheet.add (std::make_unique<Held<ChMixerComp>> (s, std::move (strip)), "PROGRAM: the 88-pixel row above the program page");
}

void controls (GallerySheet& sheet)
{
    auto s = std::make_shared<PagesState>();
    auto& map = s->state->getParameterMap();
    for (int ch = 0; ch < 16; ++ch)
    {
        for (int j = 0; j < 9; ++j)
        {
            // Each channel's controller values start at 256 + 128·ch. Channel 1's first slider
            // gets (11 + 0) mod 128 = 11.
            map.setValue (256 + 128 * ch + kontrols::sliderControllers[j], (ch * 11 + j * 29) % 128);
            map.setValue (256 + 128 * ch + kontrols::knobControllers[j], (ch * 5 + j * 17) % 128);
            // A switch is 127 when ch + j is a multiple of 3 and 0 otherwise.
            map.setValue (256 + 128 * ch + kontrols::switchControllers[j], (ch + j) % 3 == 0 ? 127 : 0);
        }
    }
    auto page = std::make_unique<kontrols> (*s->services);
    page->setVisible (true);
    // Channel 0 is selected for the bounds and the refresh; channel 2 is chosen only after the
    // wheels are shown, and the caption counts from one.
    page->selectChannel (0);
    page->setPanelBounds (0, 0, 996, 666);
    page->refreshAll();
    for (int ch = 0; ch < 16; ++ch)
    {
        // Channel 3 shows a mod wheel of 69 and a pitch wheel of (64 + 57) mod 128 = 121.
        page->showModWheel (ch, (ch * 23) % 128);
        page->showPitchWheel (ch, (64 + ch * 19) % 128);
    }
    page->selectChannel (2);
    page->getNameLine().setText ("MIDI 71");
    sheet.add (std::make_unique<Held<kontrols>> (s, std::move (page)), "channel 3 selected, name line shown");
}

void keyboardStrip (GallerySheet& sheet)
{
    auto s = std::make_shared<PagesState>();
    // Both strips share one state. The 996-wide strip sets its wheels to 90 and 100, the 600-wide
    // one to 0 and 64.
    for (int width : { 996, 600 })
    {
        auto strip = std::make_unique<KeyBrd> (*s->services);
        strip->setScale (1.0f);
        strip->setKeyboardBounds (0, width, 172);
        strip->getModWheel().setValue (width > 700 ? 90 : 0, false);
        strip->getPitchWheel().setValue (width > 700 ? 100 : 64, false);
        sheet.add (std::make_unique<Held<KeyBrd>> (s, std::move (strip)), "strip " + juce::String (width) + " wide");
        sheet.newRow();
    }
}

GalleryRegistration mixerRegistration ("Mixer page", 70, mixer);
GalleryRegistration controlsRegistration ("Controls page", 71, controls);
GalleryRegistration keyboardStripRegistration ("Keyboard strip", 72, keyboardStrip);
} // namespace
