// The MIDI setup panel: with no instrument answering, on-line with the simulated instrument on
// the chosen pair, and the VST2 deliverable's form with its two THRU switches.
#include "tour/Tour.h"

namespace
{
MIDI_Setup* openMidiSetup (TourStop& stop)
{
    stop.openLaterEditor();
    stop.pressTab (AppBar::midiTab);
    return stop.window().getMidiSetupPanel();
}

void midiSetupOffline (TourStop& stop)
{
    stop.instrument.reset();   // nobody answers the identity request
    openMidiSetup (stop);
    stop.pump (50);
}

void midiSetupOnline (TourStop& stop)
{
    if (auto* panel = openMidiSetup (stop))
        stop.pumpUntil ([panel] { return panel->deviceLine.text.endsWith ("ON-LINE"); });
    stop.details.push_back ({ "ports", { 20, 120, 740, 260 }, 1.5f });
}

// The tour runs on the VST3 build: the VST2 form is built beside the window's own panel, filled
// the same way, and painted in its place.
void midiSetupVst2Form (TourStop& stop)
{
    auto* panel = openMidiSetup (stop);
    if (panel == nullptr)
        return;
    stop.pumpUntil ([panel] { return panel->deviceLine.text.endsWith ("ON-LINE"); });
    auto vst2 = std::make_shared<MIDI_Setup> (stop.services(), true);
    vst2->setPortNames (stop.services().getInputNames(), stop.services().getOutputNames());
    vst2->chosenInput = panel->chosenInput;
    vst2->chosenOutput = panel->chosenOutput;
    vst2->inputOpen = panel->inputOpen;
    vst2->outputOpen = panel->outputOpen;
    vst2->deviceLine.setText (panel->deviceLine.text);
    vst2->clockBox.setChecked (stop.services().isClockOutputOn());
    vst2->automationBox.setChecked (stop.services().isProgramChangeAutomationOn());
    vst2->thruHostToOutBox.setChecked (true);
    vst2->thruInToHostBox.setChecked (false);
    vst2->latencyPanel.setState (stop.services().getLatencyMode(), stop.services().getBufferClass(),
                                 stop.services().getSampleRateIndex(), stop.services().getMidiDelays());
    vst2->setBounds (panel->getBounds());
    stop.picture = [&stop, panel, vst2]
    {
        panel->setVisible (false);
        auto image = stop.paint();
        panel->setVisible (true);
        juce::Graphics g (image);
        vst2->paintEntireComponent (g, false);
        return image;
    };
    stop.details.push_back ({ "switches", { 360, 150, 400, 90 }, 2.0f });
}

TourRegistration offline ("midi-setup-offline", 65, midiSetupOffline);
TourRegistration online ("midi-setup-online", 66, midiSetupOnline);
TourRegistration vst2Form ("midi-setup-vst2-form", 67, midiSetupVst2Form);
} // namespace
