// The generic and the styled parameter controls in their states.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "gallery/Gallery.h"
#include "support/WidgetDriver.h"
#include "look/LookResources.h"
#include "widgets/TavCont.h"
#include "widgets/VekCont.h"

using namespace WidgetDriver;

namespace
{
// One function-local static TavResor, built on the first call and shared by every TavCont made in
// this file.
TavResor& look()
{
    static TavResor resor;
    return resor;
}

// Builds a TavCont with id 1 at (0, 0), w by h, with range minimum to maximum and the given style.
// Only track and bar sliders get the picture. It sets the value and text, optionally presses, and
// returns the sheet's reference so callers can change the control after the sheet owns it.
TavCont& control (GallerySheet& sheet, int style, const juce::String& label, int w, int h, int minimum, int maximum,
                  int value, const juce::String& text, const juce::String& caption, bool pressed = false,
                  LookPicture picture = LookPicture::faderTrack)
{
    auto c = std::make_unique<TavCont> (look());
    c->setup (1, label, 0, 0, w, h, minimum, maximum, style);
    if (style == TavCont::trackSlider || style == TavCont::barSlider)
        c->imageA = lookImage (picture);
    c->valueCaptions = { "OFF", "ON" };
    c->setValueAndText (value, text);
    if (pressed)
        press (*c, (float) w / 2.0f, (float) h - 5.0f);
    return sheet.add (std::move (c), caption);
}

void genericControls (GallerySheet& sheet)
{
    for (auto [value, caption] : { std::pair { 0, "knob at 0" }, { 64, "knob at 64" }, { 127, "knob at 127" } })
        control (sheet, TavCont::knob, "Cutoff", 60, 75, 0, 127, value, juce::String (value), caption);
    control (sheet, TavCont::knob, {}, 60, 56, -64, 64, -20, "-20", "knob, no label");
    // minimum and maximum are both 5, so the knob's range holds a single value.
    control (sheet, TavCont::knob, "Fixed", 60, 75, 5, 5, 5, "5", "knob, one value");
    sheet.newRow();
    for (auto [value, label] : { std::pair { 100, "Level" }, { 20, "" } })
        control (sheet, TavCont::verticalSlider, label, 50, 180, 0, 127, value, juce::String (value),
                 "slider at " + juce::String (value));
    auto& dragged = control (sheet, TavCont::verticalSlider, {}, 50, 166, 0, 127, 64, "64", "slider, dragged");
    // The press is made through the reference returned after the sheet took ownership, at (20, 60)
    // on the 50 by 166 slider.
    press (dragged, 20, 60);
    control (sheet, TavCont::trackSlider, "Vol", 44, 186, 0, 127, 90, "90", "fader at 90");
    // Three drawbars over 0 to 8, one at each end and one at the middle, each with its own
    // picture.
    for (auto [value, picture] : { std::pair { 0, LookPicture::drawbarA }, { 4, LookPicture::drawbarB }, { 8, LookPicture::drawbarC } })
        control (sheet, TavCont::barSlider, {}, 40, 164, 0, 8, value, juce::String (value), "drawbar " + juce::String (value), false, picture);
    // The same drawbar look over 0 to 127, at 100.
    control (sheet, TavCont::barSlider, {}, 40, 164, 0, 127, 100, "100", "drawbar 0..127", false, LookPicture::drawbarA);
    sheet.newRow();
    for (int value : { 0, 1 })
        control (sheet, TavCont::ledSwitch, "Sustain", 90, 16, 0, 1, value, {}, value == 0 ? "LED off" : "LED on");
    for (int value : { 0, 1 })
        control (sheet, TavCont::centredLedSwitch, "Solo", 40, 24, 0, 1, value, {}, value == 0 ? "centred LED off" : "centred LED on");
    for (int value : { 0, 1 })
        control (sheet, TavCont::pictureToggle, "Hold", 54, 44, 0, 1, value, {}, value == 0 ? "toggle off" : "toggle on").secondCaption = "HOLD";
    control (sheet, TavCont::pushValueBox, "Program", 100, 34, 0, 127, 12, "Grand Piano", "push box");
    control (sheet, TavCont::steppingValueBox, "Mode", 90, 34, 0, 3, 1, "Poly", "stepping box");
    control (sheet, TavCont::pictureValueBox, "Octave", 60, 28, -3, 3, 1, "+1", "picture box");
    sheet.newRow();
    // Every pairing of value and pressed for the four-picture icon; the three-picture icon and the
    // button below show only three of the four.
    for (auto [value, pressed, caption] : { std::tuple { 0, false, "link off" }, { 1, false, "link on" },
                                            { 0, true, "link off, pressed" }, { 1, true, "link on, pressed" } })
        control (sheet, TavCont::fourPictureIcon, {}, 17, 11, 0, 1, value, {}, caption, pressed);
    for (auto [value, pressed, caption] : { std::tuple { 0, false, "mute off" }, { 1, false, "mute on" }, { 1, true, "mute, pressed" } })
        control (sheet, TavCont::threePictureIcon, {}, 17, 11, 0, 1, value, {}, caption, pressed);
    for (auto [value, pressed, caption] : { std::tuple { 0, false, "button OFF" }, { 1, false, "button ON" }, { 1, true, "button, pressed" } })
        control (sheet, TavCont::steppingButton, {}, 34, 11, 0, 1, value, {}, caption, pressed);
}

// The styled controls send through a MIDI state (on the gallery's own data folder).
struct GalleryState
{
    // The services are built on the state, so the state must exist first.
    GalleryState()
    {
        state = std::make_unique<MidiCntrState>();
        services = std::make_unique<StateServices> (*state, nullptr);
    }
    // The services are released before the state they were built on.
    ~GalleryState()
    {
        services.reset();
        state.reset();
    }
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<StateServices> services;
};

// A styled control that keeps the shared state alive as long as the sheet holds it.
struct GalleryVekCont : VekCont
{
    // The VekCont base is built from s before keep takes s over, because a base class is
    // initialised before the members; keep then holds the state for as long as the control lives.
    explicit GalleryVekCont (std::shared_ptr<GalleryState> s) : VekCont (*s->services), keep (std::move (s)) {}
    std::shared_ptr<GalleryState> keep;
};

void styledControls (GallerySheet& sheet)
{
    // One state is shared by all the styled controls; each holds a shared_ptr, so the state lasts
    // until the sheet drops the last of them.
    auto shared = std::make_shared<GalleryState>();
    // Sets the parameter with its id, label, range and code, then the style and size. The label is
    // hidden when empty, and the value is set last. It returns the sheet's reference for further
    // changes.
    const auto add = [&sheet, &shared] (int style, int id, const juce::String& label, int minimum, int maximum, int code,
                                        int w, int h, int value, const juce::String& caption) -> VekCont&
    {
        auto c = std::make_unique<GalleryVekCont> (shared);
        c->setParameter (id, label, minimum, maximum, code);
        c->setStyle (0, 0, w, h, style);
        c->hideLabel = label.isEmpty();
        c->setValue (value);
        return sheet.add (std::move (c), caption);
    };
    add (VekCont::valueBox, 2, "Status", 1, 2, 327, 110, 40, 2, "value box");
    add (VekCont::valueBox, 2, {}, 0, 127, 0, 110, 22, 64, "value box, no label");
    add (VekCont::dragBox, 17, "Key Low", 0, 127, 777, 80, 36, 36, "key box");
    add (VekCont::dragBox, 18, {}, 0, 127, 777, 80, 18, 96, "key box, no label");
    // applyStyleColours is called on the returned reference, after the value is set.
    add (VekCont::pictureBox, 93, "Program", 0, 8191, 2100, 180, 42, 0, "picture box").applyStyleColours (1);
    add (VekCont::commandBox, 30, "Edit", 0, 100, 0, 90, 42, 12, "command box");
    sheet.newRow();
    for (int value : { 0, 1 })
        add (VekCont::ledSwitch, 3, "Active", 0, 1, 0, 90, 20, value, value == 0 ? "LED off" : "LED on");
    for (int value : { 0, 1 })
        add (VekCont::centredLedSwitch, 3, "Mute", 0, 1, 0, 44, 34, value, value == 0 ? "centred LED off" : "centred LED on");
    for (int value : { 0, 1 })
        add (VekCont::abButton, 4, {}, 0, 1, 0, 34, 11, value, value == 0 ? "A" : "B");
    for (int value : { 0, 1 })
        add (VekCont::prePostButton, 5, {}, 0, 1, 0, 34, 11, value, value == 0 ? "PRE" : "POST");
    // The press goes through the reference add returns, at (10, 5) inside the 34 by 11 button.
    press (add (VekCont::prePostButton, 5, {}, 0, 1, 0, 34, 11, 1, "POST, pressed"), 10, 5);
    sheet.newRow();
    for (int value : { 0, 64, 127 })
        add (VekCont::knob, 6, "Depth", 0, 127, 0, 60, 80, value, "knob at " + juce::String (value));
    add (VekCont::verticalSlider, 7, "Level", 0, 127, 0, 50, 186, 100, "slider at 100");
    // A range of -64 to 63 with the value 20.
    add (VekCont::horizontalSlider, 8, "Pan", -64, 63, 0, 210, 36, 20, "horizontal slider");
}

GalleryRegistration genericGroup ("Generic parameter controls", 40, genericControls);
GalleryRegistration styledGroup ("Styled parameter controls", 41, styledControls);
} // namespace
