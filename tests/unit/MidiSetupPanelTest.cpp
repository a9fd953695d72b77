/*
 * Unit tests for the MIDI setup panel, the latency panel with its rate slider, and the
 * connection-scan overlay, all driven through a fake page-services object and a widget driver. A
 * listener records each (command, value) pair that a panel emits. Each test presses, drags or
 * toggles widgets and then compares the recorded commands, visibility, bounds, painted pixels or
 * the call log kept by the fake. The scan tests advance the scan by calling timerCallback by hand,
 * with each call standing for one timer tick.
 */
#include "editor/AboutPanel.h"
#include "panels/ConnectionScan.h"
#include "panels/MidiSetup.h"
#include "core/MidiCntrState.h"
#include "support/FakePageServices.h"
#include "support/WidgetDriver.h"

using namespace WidgetDriver;

namespace
{
using Command = std::pair<int, int>;

// Records every midiSetupCommand in arrival order; take hands back the list and empties it, so
// each check sees only commands sent since the previous take.
struct RecordingListener : public MIDI_SetupListener
{
    void midiSetupCommand (int command, int value) override { commands.emplace_back (command, value); }
    std::vector<Command> take() { return std::exchange (commands, {}); }
    std::vector<Command> commands;
};

class MidiSetupPanelTest : public ::testing::Test
{
protected:
    explicit MidiSetupPanelTest (bool thru = false) : panel (services, thru)
    {
        // Later expectations count each command exactly once, so they hold only if the duplicate
        // registration on the next line has no effect.
        panel.addListener (&listener);
        panel.addListener (&listener);   // a second registration is ignored
        // The menus put "NONE" in front of each list, so the input menu reads NONE, In A and the
        // output menu reads NONE, Out A, Out B.
        panel.setPortNames ({ "In A" }, { "Out A", "Out B" });
        panel.setBounds (0, 0, 1028, 730);
    }

    void pressAt (int x, int y) { press (panel, (float) x, (float) y); }

    // Renders the whole panel into a cleared ARGB image of the panel's size, so tests can sample
    // individual pixels.
    juce::Image picture()
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
        return image;
    }

    FakePageServices services;
    MIDI_Setup panel;
    RecordingListener listener;
};

class MidiSetupVst2FormTest : public MidiSetupPanelTest
{
protected:
    // Passing true builds the panel form that shows the two thru boxes, which the default form
    // hides.
    MidiSetupVst2FormTest() : MidiSetupPanelTest (true) {}
};
} // namespace

TEST_F (MidiSetupPanelTest, PortZonesHaveStrictBounds)
{
    // The pairs pin down exclusive edges. The input zone (300) covers x 41..329 and y 181..203,
    // the output zone (302) covers y 231..253, and the spare zone (301) includes y 289 but not 280
    // or 304. Points between zones, such as y 215, give 0.
    const std::pair<juce::Point<int>, int> cases[] = {
        { { 40, 190 }, 0 }, { { 330, 190 }, 0 }, { { 41, 190 }, 300 }, { { 329, 190 }, 300 },
        { { 100, 180 }, 0 }, { { 100, 181 }, 300 }, { { 100, 203 }, 300 }, { { 100, 204 }, 0 },
        { { 100, 230 }, 0 }, { { 100, 231 }, 302 }, { { 100, 253 }, 302 }, { { 100, 254 }, 0 },
        { { 100, 280 }, 0 }, { { 100, 289 }, 301 }, { { 100, 304 }, 0 }, { { 100, 215 }, 0 },
    };
    for (auto [point, command] : cases)
        EXPECT_EQ (MIDI_Setup::portCommandAt (point), command) << point.toString();

    // Presses on the edges open no menu (an unexpected menu would fail the test).
    for (auto p : { juce::Point<int> { 40, 190 }, { 330, 190 }, { 100, 180 }, { 100, 204 } })
        pressAt (p.x, p.y);
    // asked() lists the menus the fake was asked to show; an empty list shows that no edge press
    // reached the menu path.
    EXPECT_TRUE (services.answers.asked().empty());
}

TEST_F (MidiSetupPanelTest, PortMenusChooseByPositionAndDismissalDoesNothing)
{
    // Choosing the item "NONE" sends 300 with value 0. expectMenu (3) then answers with the third
    // item, Out B, which is sent as 302 with value 2: the result minus one.
    services.answers.expectMenuChoice ("NONE").withItems ({ "NONE", "In A" });
    pressAt (100, 190);
    services.answers.expectMenu (3).withItems ({ "NONE", "Out A", "Out B" });
    pressAt (100, 240);
    EXPECT_EQ (listener.take(), (std::vector<Command> { { 300, 0 }, { 302, 2 } }));
    EXPECT_EQ (panel.chosenInput, 0);
    EXPECT_EQ (panel.chosenOutput, 2);
    EXPECT_EQ (panel.shownOutputName(), "Out B");

    // A menu result of 0 is a dismissal, so nothing is sent and the earlier output choice of 2
    // stays.
    services.answers.expectMenu (0);
    pressAt (100, 240);
    EXPECT_TRUE (listener.take().empty());
    EXPECT_EQ (panel.chosenOutput, 2);

    // The spare-port zone chooses from the input list.
    services.answers.expectMenu (2);
    pressAt (100, 289);
    EXPECT_EQ (listener.take(), (std::vector<Command> { { 301, 1 } }));
    EXPECT_EQ (panel.chosenSpare, 1);

    // A list holding only "NONE" opens nothing.
    panel.setPortNames ({}, {});
    pressAt (100, 190);
    pressAt (100, 240);
    EXPECT_TRUE (listener.take().empty());
    services.answers.verify();
}

TEST_F (MidiSetupPanelTest, ButtonsAreToldApartByIdentity)
{
    EXPECT_TRUE (panel.getOkButton().isVisible());
    EXPECT_TRUE (panel.getReceiveButton().isVisible());
    EXPECT_FALSE (panel.getPollButton().isVisible());
    EXPECT_FALSE (panel.getTransmitButton().isVisible());
    EXPECT_EQ (panel.getOkButton().getBounds(), juce::Rectangle<int> (666, 350, 50, 18));
    EXPECT_EQ (panel.getReceiveButton().getBounds(), juce::Rectangle<int> (420, 350, 120, 18));

    // Firing the hidden Poll and Transmit buttons as well shows that each of the four buttons maps
    // to its own command (203, 2012, 201, 2013), independent of visibility.
    for (auto* button : { &panel.getOkButton(), &panel.getReceiveButton(), &panel.getPollButton(), &panel.getTransmitButton() })
        button->notifyListeners();
    EXPECT_EQ (listener.take(), (std::vector<Command> { { 203, 0 }, { 2012, 0 }, { 201, 0 }, { 2013, 0 } }));
}

TEST_F (MidiSetupPanelTest, CheckBoxesSendTheirStateOnceForToggledTogether)
{
    // A press toggles the box: press and release send 206 with 1, and a second press alone sends
    // 206 with 0 once pending messages are dispatched.
    press (panel.clockBox, 5.0f, 5.0f);
    release (panel.clockBox, 5.0f, 5.0f);
    panel.clockBox.dispatchPendingMessages();
    press (panel.clockBox, 5.0f, 5.0f);
    panel.clockBox.dispatchPendingMessages();
    EXPECT_EQ (listener.take(), (std::vector<Command> { { 206, 1 }, { 206, 0 } }));

    // Two toggles handled together: one command with the final state.
    press (panel.automationBox, 5.0f, 5.0f);
    // Three toggles from off end in the on state, and only one 212 command carrying that state
    // comes out of the single dispatch.
    press (panel.automationBox, 5.0f, 5.0f);
    press (panel.automationBox, 5.0f, 5.0f);
    panel.automationBox.dispatchPendingMessages();
    EXPECT_EQ (listener.take(), (std::vector<Command> { { 212, 1 } }));

    // The window's own setting sends nothing.
    panel.clockBox.setChecked (true);
    panel.clockBox.dispatchPendingMessages();
    EXPECT_TRUE (listener.take().empty());

    EXPECT_EQ (panel.clockBox.getBounds(), juce::Rectangle<int> (40, 270, 300, 18));
    EXPECT_EQ (panel.automationBox.getBounds(), juce::Rectangle<int> (374, 160, 300, 18));
    EXPECT_FALSE (panel.thruHostToOutBox.isVisible());
    EXPECT_FALSE (panel.thruInToHostBox.isVisible());
}

TEST_F (MidiSetupVst2FormTest, TheThruBoxesSendTheirOwnCommands)
{
    EXPECT_TRUE (panel.thruHostToOutBox.isVisible());
    EXPECT_TRUE (panel.thruInToHostBox.isVisible());
    EXPECT_EQ (panel.thruInToHostBox.getBounds(), juce::Rectangle<int> (374, 190, 300, 18));
    EXPECT_EQ (panel.thruHostToOutBox.getBounds(), juce::Rectangle<int> (374, 220, 300, 18));
    EXPECT_EQ (panel.thruHostToOutBox.getCaption(), "THRU: Host -> MIDI Out Port");
    EXPECT_EQ (panel.thruInToHostBox.getCaption(), "THRU: MIDI In Port -> Host");

    // After the programmatic check (which sends nothing), the press turns the box off, so 202
    // carries 0; the other box goes from off to on and sends 210 with 1.
    panel.thruHostToOutBox.setChecked (true);
    press (panel.thruHostToOutBox, 5.0f, 5.0f);
    panel.thruHostToOutBox.dispatchPendingMessages();
    press (panel.thruInToHostBox, 5.0f, 5.0f);
    panel.thruInToHostBox.dispatchPendingMessages();
    EXPECT_EQ (listener.take(), (std::vector<Command> { { 202, 0 }, { 210, 1 } }));
}

TEST_F (MidiSetupPanelTest, LedsFollowTheOpenFlagsAndAPositionOutsideTheListDrawsAnEmptyBox)
{
    const auto ledPixel = [this] (juce::Rectangle<int> led) { return picture().getPixelAt (led.getCentreX(), led.getCentreY()); };
    // The two flags are set opposite to each other in both rounds, so swapping the input and
    // output LEDs would fail the check.
    for (bool open : { true, false })
    {
        panel.inputOpen = open;
        panel.outputOpen = ! open;
        EXPECT_EQ (ledPixel (MIDI_Setup::inputLed()), MIDI_Setup::ledColour (open));
        EXPECT_EQ (ledPixel (MIDI_Setup::outputLed()), MIDI_Setup::ledColour (! open));
    }
    EXPECT_EQ (MIDI_Setup::ledColour (true), juce::Colour (0xFFFF0000));
    EXPECT_EQ (MIDI_Setup::ledOutlineColour (true), juce::Colour (0xFF432D24));
    EXPECT_EQ (MIDI_Setup::ledOutlineColour (false), juce::Colour (0xFF000000));

    // Text pixels differ from the box's fill while a name shows; none once the position
    // lies beyond the list.
    const auto textPixels = [this]
    {
        const auto image = picture();
        int count = 0;
        // Scans the inside of the input zone for any pixel that differs from the box fill colour.
        // Position 1 shows In A. Position 5 lies past the two-entry list (NONE, In A), so no name
        // and no text pixels appear.
        for (int y = 184; y < 200; ++y)
            for (int x = 42; x < 300; ++x)
                count += image.getPixelAt (x, y) != juce::Colour (0xFF282626) ? 1 : 0;
        return count;
    };
    panel.chosenInput = 1;
    EXPECT_GT (textPixels(), 0);
    panel.chosenInput = 5;
    EXPECT_EQ (panel.shownInputName(), "");
    EXPECT_EQ (textPixels(), 0);
}

//==============================================================================
TEST (LatencyPanel, ShowsTheRateAndTheDelayOfItsCode)
{
    FakePageServices services;
    MIDI_Sync sync (services);
    // The delays are indexed by rate index: index 3 (96000 Hz) shows 12 and index 5 shows 6.
    // Indices 7 and -1 fall outside the table, giving an empty label and a slider value of 0.
    const juce::Array<int> delays { 1, 2, 3, 12, 5, 6, 7 };
    const std::tuple<int, const char*, int> cases[] = {
        { 0, "44100 Hz", 1 }, { 1, "48000 Hz", 2 }, { 3, "96000 Hz", 12 }, { 5, "192000 Hz", 6 }, { 7, "", 0 }, { -1, "", 0 },
    };
    for (auto [index, text, shown] : cases)
    {
        sync.setState (0, 0, index, delays);
        EXPECT_EQ (sync.rateLabel.text, text) << index;
        EXPECT_EQ (sync.slider.getValue(), shown) << index;
        EXPECT_FALSE (sync.classLabel.isVisible());
    }
    // Only codes 400 to 403 have names; anything else gives an empty string.
    for (auto [code, text] : { std::pair { 400, "USER" }, { 401, "SMALL" }, { 402, "MEDIUM" }, { 403, "LARGE" }, { 404, "" }, { 0, "" } })
        EXPECT_EQ (MIDI_Sync::bufferClassName (code), text);

    // Mode 1 shows the class and uses the user entry; the slider only for the user class.
    sync.setState (1, 402, 3, delays);
    EXPECT_TRUE (sync.classLabel.isVisible());
    EXPECT_EQ (sync.classLabel.text, "MEDIUM");
    EXPECT_FALSE (sync.slider.isVisible());
    // The value 7 is delays[6], the last entry, even though the rate index is 3.
    EXPECT_EQ (sync.slider.getValue(), 7);
}

TEST (LatencyPanel, EditsStayInThePanel)
{
    FakePageServices services;
    MIDI_Sync sync (services);
    sync.setState (0, 0, 3, { 0, 0, 0, 12, 0, 0, 0 });
    ChangeCounter changes (sync);
    // A press and drag at x 100 sets 500, and the value is written into delays[3] because the rate
    // index is 3. The panel sends one change message but makes no service call and leaves stored
    // settings entry 14 at "0".
    press (sync.slider, 100.0f, 5.0f);
    drag (sync.slider, 100.0f, 5.0f);
    sync.slider.dispatchPendingMessages();
    EXPECT_EQ (sync.slider.getValue(), 500);
    EXPECT_EQ (sync.getDelays()[3], 500);
    EXPECT_EQ (changes.delivered(), 1);
    EXPECT_TRUE (services.calls().isEmpty());
    EXPECT_EQ (services.readState().getSettings().entries()[14], "0");
}

TEST (LatencyPanel, ArrowsStepEvery100MsAndStopAtTheEnds)
{
    RateSlider slider;
    slider.setValue (995);
    // Pressing at x 190 starts stepping up. Each tick moves one unit, so 995 plus ten ticks would
    // reach 1005 and is held at 1000. In the same way, a press at x 5 takes 20 down to 10 in ten
    // ticks.
    press (slider, 190.0f, 5.0f);
    EXPECT_TRUE (slider.isStepping());
    EXPECT_EQ (slider.getStepInterval(), 100);
    EXPECT_EQ (slider.getValue(), 995);   // the press itself changes nothing
    for (int tick = 0; tick < 10; ++tick)
        slider.timerCallback();
    EXPECT_EQ (slider.getValue(), 1000);
    release (slider, 190.0f, 5.0f);
    EXPECT_FALSE (slider.isStepping());

    slider.setValue (20);
    press (slider, 5.0f, 5.0f);
    for (int tick = 0; tick < 10; ++tick)
        slider.timerCallback();
    EXPECT_EQ (slider.getValue(), 10);
    release (slider, 5.0f, 5.0f);

    // A drag clamps to the range: x 10 gives 0 and x 300 gives 1000. setValue (-4) is raised to 0.
    press (slider, 50.0f, 5.0f);
    drag (slider, 10.0f, 5.0f);
    EXPECT_EQ (slider.getValue(), 0);
    drag (slider, 300.0f, 5.0f);
    EXPECT_EQ (slider.getValue(), 1000);
    slider.setValue (-4);
    EXPECT_EQ (slider.getValue(), 0);
}

//==============================================================================
namespace
{
// A scan over the fake's devices, stepped by hand: each tick is the 200 ms timer.
class ConnectionScanTest : public ::testing::Test
{
protected:
    // Keeps only the port-selection lines of the call log and strips everything up to
    // "selectMidi", so "selectMidiInputPort 1" becomes "InputPort 1".
    std::vector<juce::String> portCalls()
    {
        std::vector<juce::String> lines;
        for (const auto& line : services.takeCalls())
            if (line.startsWith ("select"))
                lines.push_back (line.fromFirstOccurrenceOf ("selectMidi", false, false));
        return lines;
    }

    // Ticks until the scan stops or the limit is reached; the limit keeps a scan that never
    // finishes from hanging the test.
    int tickUntilDone (int limit = 100)
    {
        int ticks = 0;
        while (scan.isScanning() && ticks++ < limit)
            scan.timerCallback();
        return ticks;
    }

    FakePageServices services;
    MIDI_scan scan { services };
};
} // namespace

TEST_F (ConnectionScanTest, TriesEveryPairInOrderThenShowsTheNotice)
{
    // The fake starts with one input and one output, so these additions make two inputs and three
    // outputs. Each input is tried with every output in turn.
    services.devices().addInput ("In 2");
    services.devices().addOutput ("Out 2");
    services.devices().addOutput ("Out 3");
    scan.startScan();
    EXPECT_FALSE (scan.isVisible());
    tickUntilDone();

    const auto calls = services.calls();
    EXPECT_EQ (calls[0], "clearSupportedModelFound");
    int requests = 0;
    for (const auto& line : calls)
        requests += line == "sendIdentityRequest" ? 1 : 0;
    EXPECT_EQ (requests, 10);   // one a step: six pairs and, per input, its own step and the one after its last output
    EXPECT_EQ (portCalls(), (std::vector<juce::String> { "InputPort 1", "OutputPort 1", "OutputPort 2", "OutputPort 3",
                                                         "InputPort 2", "OutputPort 1", "OutputPort 2", "OutputPort 3" }));
    // With no answer to any request, the scan ends in the not-connected notice, placed at
    // boxBounds and shown without its link.
    EXPECT_TRUE (scan.isNotConnected());
    EXPECT_TRUE (scan.isVisible());
    EXPECT_EQ (scan.getBounds(), MIDI_scan::boxBounds());
    EXPECT_FALSE (scan.getLink().isVisible());
    EXPECT_TRUE (MIDI_scan::supportPageAddress().isEmpty());

    // A click on the notice ends it.
    ChangeCounter ended (scan);
    press (scan, 20.0f, 20.0f);
    EXPECT_EQ (ended.delivered(), 1);
}

TEST_F (ConnectionScanTest, AnAnswerEndsTheScanAtTheNextTickWithThePairKept)
{
    services.devices().addInput ("In 2");
    services.devices().addOutput ("Out 2");
    ChangeCounter ended (scan);
    scan.startScan();
    // In 1 with Out 1 and Out 2, the step keeping them, then In 2 and Out 1.
    for (int tick = 0; tick < 5; ++tick)
        scan.timerCallback();
    ASSERT_EQ (scan.getCurrentInput(), 2);
    ASSERT_EQ (scan.getCurrentOutput(), 1);
    // Discards the selections made so far, so the later empty check covers only the final tick.
    portCalls();
    // Once a supported model is reported, the next tick stops the scan without selecting another
    // port and leaves In 2 / Out 1 as the current pair.
    services.readState().setSupportedModel (1);
    scan.timerCallback();
    EXPECT_FALSE (scan.isScanning());
    EXPECT_TRUE (portCalls().empty());
    EXPECT_EQ (scan.getCurrentInput(), 2);
    EXPECT_EQ (scan.getCurrentOutput(), 1);
    EXPECT_EQ (ended.delivered(), 1);
    EXPECT_FALSE (scan.isVisible());
}

TEST_F (ConnectionScanTest, NoInputsGiveTheNoticeAtOnce)
{
    // Removing the only input makes startScan give the notice at once, without a single tick or
    // port selection.
    services.devices().removeInput ("Sim In");
    scan.startScan();
    EXPECT_FALSE (scan.isScanning());
    EXPECT_TRUE (scan.isNotConnected());
    EXPECT_TRUE (scan.isVisible());
    EXPECT_TRUE (portCalls().empty());
}

TEST (AboutPanelPortScan, TheScanEndsWithAClickAndTakesTheAboutPanelWithIt)
{
    FakePageServices services;
    services.devices().removeInput ("Sim In");
    AboutPanel about (services, 0);
    about.setBounds (0, 0, 1028, 730);
    // Showing the scan marks the services' port scan as active. Because there are no inputs, the
    // overlay comes up already showing the notice.
    about.showPortScan (true);
    EXPECT_TRUE (services.isPortScanActive());
    auto* overlay = about.getPortScan();
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->isNotConnected());
    EXPECT_TRUE (overlay->isVisible());

    ChangeCounter closed (about);
    // Clicking the notice clears the active flag, removes the overlay from the about panel and
    // sends one change message from it.
    press (*overlay, 10.0f, 10.0f);
    overlay->dispatchPendingMessages();
    EXPECT_FALSE (services.isPortScanActive());
    EXPECT_EQ (about.getPortScan(), nullptr);
    EXPECT_EQ (closed.delivered(), 1);
    // Lets queued messages run after the overlay has been removed.
    runMessageLoop (5);
}
