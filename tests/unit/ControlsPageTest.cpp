/*
 * Drives the controls page with simulated mouse and wheel input on a processor-page fixture. It
 * checks the controller messages sent, the parameter map, the miniature channel strips and what
 * repaints. The page shows the selected channel's knobs, drawbar sliders and switches, and each
 * control also marks its value on that channel's strip. Changes on other channels reach only their
 * strips' drawbar marks. Values shown from the map or the instrument never echo as sent MIDI,
 * which the tests check through takeSent; layout follows the panel width through a horizontal
 * offset.
 */
#include "panels/ControlsPage.h"
#include "support/ProcessorPagesFixture.h"
#include "support/RepaintRecorder.h"
#include "support/WidgetDriver.h"

using namespace WidgetDriver;

namespace
{
// The controls page on the processor's page face, shown as the window shows it.
class ControlsPageTest : public ProcessorPagesFixture
{
protected:
    // Builds the page visible and shown the way the window shows it, so every test starts on
    // channel 0 with the standard bounds.
    ControlsPageTest()
    {
        page = std::make_unique<kontrols> (services());
        page->setVisible (true);
        showAsTheWindowDoes();
    }

    // Selects channel 0 before the bounds are set and the page is shown, then refreshAll loads
    // every control. Calling this again after hide resets the channel to 0, which a later test
    // relies on.
    void showAsTheWindowDoes()
    {
        page->selectChannel (0);
        page->setPanelBounds (16, 64, 996, 666);
        page->showInPlace();
        page->refreshAll();
    }

    // Parameter-map index of a controller: a 256 base plus 128 slots per zero-based channel. For
    // example, channel 2's controller 71 is 256 + 256 + 71 = 583.
    static int controller (int channel, int cc) { return 256 + 128 * channel + cc; }

    std::unique_ptr<kontrols> page;
};
} // namespace

TEST_F (ControlsPageTest, AKnobSendsItsControllerOnTheSelectedChannelAndShowsTheValue)
{
    // A press on channel button 2 selects that channel at once, with no message loop needed.
    page->getChannelButton (2).mouseDown (mouseAt (page->getChannelButton (2), 10.0f, 10.0f));
    ASSERT_EQ (page->getSelectedChannel(), 2);
    map().setValue (controller (2, 71), 99);
    page->showParameter (controller (2, 71), 99);
    // Drains anything the setup sent, so only the wheel's message is checked below.
    takeSent();

    auto& bass = page->getKnob (0);
    // One wheel step raises 99 to 100. The knob sends controller 71 on status 0xB2 (zero-based
    // channel 2) and writes the same value to the map and to strip mark 20.
    wheel (bass, 1.0f);
    EXPECT_EQ (takeSent(), (Messages { { 0xB2, 71, 100 } }));
    EXPECT_EQ (bass.getValue(), 100);
    EXPECT_EQ (bass.getValueText(), "100");
    EXPECT_EQ (map().getValue (controller (2, 71)), 100);
    EXPECT_EQ (page->getStrip (2).getValue (20), 100);
}

TEST_F (ControlsPageTest, ASwitchSendsFullThenNothing)
{
    auto& impact = page->getSwitch (2);
    // Starting from 0, each click flips switch 2 between 127 and 0, sent as controller 82 and
    // shown at strip mark 32.
    for (int expected : { 127, 0, 127 })
    {
        WidgetDriver::click (impact, 20.0f, 15.0f);
        EXPECT_EQ (takeSent(), (Messages { { 0xB0, 82, expected } }));
        EXPECT_EQ (impact.getValue(), expected);
        EXPECT_EQ (page->getStrip (0).getValue (32), expected);
    }
}

TEST_F (ControlsPageTest, ADrawbarDragSendsTheControllerAndMovesTheStripMark)
{
    auto& drawbar = page->getSlider (4);
    press (drawbar, 20.0f, 30.0f);
    drag (drawbar, 20.0f, 80.0f);
    release (drawbar, 20.0f, 80.0f);
    const int v = drawbar.getValue();
    const auto sent = takeSent();
    ASSERT_FALSE (sent.empty());
    // A drag may send several values; only the last must match where the slider came to rest. It
    // is sent as controller 24 and shown at strip mark 4.
    EXPECT_EQ (sent.back(), (std::vector<int> { 0xB0, 24, v }));
    EXPECT_EQ (page->getStrip (0).getValue (4), v);
}

TEST_F (ControlsPageTest, ChangesOfOtherChannelsReachOnlyTheirDrawbarMarks)
{
    // Channel 1 is selected; channel 5 changes.
    auto& recorder = RepaintRecorder::attach (*page);
    // Controller 24 of zero-based channel 4 is a drawbar, so its strip mark moves. Only that
    // mark's area repaints, in page coordinates via the strip's position, and the selected
    // channel's slider stays put.
    page->showParameter (controller (4, 24), 90);
    const auto& strip5 = page->getStrip (4);
    EXPECT_EQ (strip5.getValue (4), 90);
    EXPECT_EQ (recorder.areas, std::vector<juce::Rectangle<int>> { strip5.indicatorArea (4) + strip5.getPosition() });
    EXPECT_NE (page->getSlider (4).getValue(), 90);

    recorder.clear();
    // Knobs and switches of an unselected channel leave their strip marks at 0 and repaint
    // nothing.
    page->showParameter (controller (4, 71), 90);    // a knob
    page->showParameter (controller (4, 80), 127);   // a switch
    EXPECT_EQ (strip5.getValue (20), 0);
    EXPECT_EQ (strip5.getValue (30), 0);
    EXPECT_TRUE (recorder.areas.empty());

    // On the selected channel the control and its mark follow, and nothing else repaints.
    ASSERT_NE (page->getKnob (0).getValue(), 77);
    page->showParameter (controller (0, 71), 77);
    const auto knob = page->getKnob (0).getBounds();
    const auto mark = page->getStrip (0).indicatorArea (20) + page->getStrip (0).getPosition();
    // The knob repaints before its mark, and the recorder keeps that order.
    EXPECT_EQ (recorder.areas, (std::vector<juce::Rectangle<int>> { knob, mark }));
    recorder.detach();
    EXPECT_EQ (takeSent(), Messages {});
}

TEST_F (ControlsPageTest, HoverNamesTheControllerAndLeavingClearsIt)
{
    auto& bass = page->getKnob (0);
    // An empty name code falls back to "MIDI" followed by the controller number.
    map().setNameCode (controller (0, 71), {});
    enter (bass);
    EXPECT_EQ (page->getNameLine().text, "MIDI 71");
    leave (bass);
    EXPECT_EQ (page->getNameLine().text, "");

    // A controller the part's program names shows that name.
    map().setNameCode (controller (0, 90), "Rev Mix");
    enter (page->getSwitch (8));
    EXPECT_EQ (page->getNameLine().text, "Rev Mix");
}

TEST_F (ControlsPageTest, ChannelButtonsAndMiniatureStripsSelectTheirChannel)
{
    page->getChannelButton (8).mouseDown (mouseAt (page->getChannelButton (8), 10.0f, 10.0f));
    EXPECT_EQ (page->getSelectedChannel(), 8);
    EXPECT_TRUE (page->getChannelButton (8).getToggleState());
    EXPECT_FALSE (page->getChannelButton (0).getToggleState());
    // The map values are set before selectChannel, so the controls load them when the channel is
    // chosen: controller 73 goes to knob 1 and 25 to slider 5.
    map().setValue (controller (8, 73), 21);
    map().setValue (controller (8, 25), 42);
    page->selectChannel (8);
    EXPECT_EQ (page->getKnob (1).getValue(), 21);
    EXPECT_EQ (page->getSlider (5).getValue(), 42);
    EXPECT_EQ (page->getSlider (5).getValueText(), "42");

    // A click anywhere on a miniature strip works like its button.
    auto& strip = page->getStrip (12);
    strip.mouseDown (mouseAt (strip, 200.0f, 70.0f));
    // A strip click posts a message instead of selecting at once; dispatching that message
    // delivers the selection.
    strip.dispatchPendingMessages();
    EXPECT_EQ (page->getSelectedChannel(), 12);
    EXPECT_TRUE (page->getChannelButton (12).getToggleState());
    EXPECT_FALSE (page->getChannelButton (8).getToggleState());

    // Showing the page again selects channel 1, whatever was selected.
    page->hide();
    showAsTheWindowDoes();
    EXPECT_EQ (page->getSelectedChannel(), 0);
    EXPECT_TRUE (page->getChannelButton (0).getToggleState());
    // Showing the page also records it as the current page.
    EXPECT_EQ (services().getCurrentPageCode(), pageControls);

    // A control now speaks for channel 1.
    WidgetDriver::click (page->getSwitch (0), 20.0f, 15.0f);
    // With channel 0 selected again, switch 0 sends controller 80 on status 0xB0.
    EXPECT_EQ (takeSent(), (Messages { { 0xB0, 80, 127 } }));
}

TEST_F (ControlsPageTest, WheelsReachTheStripsAndTheHiddenWheelsOfTheSelectedChannel)
{
    // Wheel values go to the strip of their zero-based channel, mark 12 for mod and mark 11 for
    // pitch. They reach the hidden wheels only for the selected channel. Channels 16 and -1 lie
    // outside 0..15 and change nothing.
    page->showModWheel (0, 100);
    page->showPitchWheel (0, 10);
    page->showModWheel (6, 33);
    page->showModWheel (16, 90);   // no such channel
    page->showPitchWheel (-1, 90);
    EXPECT_EQ (page->getModWheel().getValue(), 100);
    EXPECT_EQ (page->getPitchWheel().getValue(), 10);
    EXPECT_FALSE (page->getModWheel().isVisible());
    EXPECT_EQ (page->getStrip (0).getValue (12), 100);
    EXPECT_EQ (page->getStrip (0).getValue (11), 10);
    EXPECT_EQ (page->getStrip (6).getValue (12), 33);
    EXPECT_EQ (page->getStrip (15).getValue (12), 0);

    page->selectChannel (6);
    EXPECT_EQ (page->getModWheel().getValue(), 33);
    // Channel 6 never had a pitch value shown, so its pitch wheel reads 64 once the channel is
    // selected.
    EXPECT_EQ (page->getPitchWheel().getValue(), 64);
    EXPECT_EQ (takeSent(), Messages {});
}

TEST_F (ControlsPageTest, TheInstrumentsControllersShowWithoutAnEcho)
{
    page->selectChannel (4);
    // Channel bytes are zero-based. 0xB4 is channel index 4, the selected one, so knob 1 follows;
    // 0xB6 is index 6, unselected, so only its drawbar mark 7 moves.
    fromInstrument ({ 0xB4, 73, 45 });   // MID GAIN on channel 5
    fromInstrument ({ 0xB6, 27, 12 });   // a drawbar of channel 7
    // Only words the map marks as controllers are passed to the page.
    for (auto [index, value] : takeParameterWords())
        if (map().getDisplayKind (index) == dkController)
            page->showParameter (index, value);
    EXPECT_EQ (page->getKnob (1).getValue(), 45);
    EXPECT_EQ (page->getKnob (1).getValueText(), "45");
    EXPECT_EQ (page->getStrip (6).getValue (7), 12);
    EXPECT_EQ (takeSent(), Messages {});
}

TEST_F (ControlsPageTest, LayoutFollowsTheContentWidth)
{
    struct Case { int width, xOffset; };
    // The offsets fit (width − 950) / 2: 996 gives 23, 900 gives −25 and 420 gives −265. Every
    // control's x position shifts by that offset.
    for (auto c : { Case { 996, 23 }, Case { 950, 0 }, Case { 900, -25 }, Case { 420, -265 } })
    {
        page->setPanelBounds (16, 64, c.width, 646);
        EXPECT_EQ (page->getXOffset(), c.xOffset);
        EXPECT_EQ (page->getKnob (0).getBounds(), juce::Rectangle<int> (c.xOffset + 56, 34, 62, 56));
        EXPECT_EQ (page->getSlider (8).getBounds(), juce::Rectangle<int> (c.xOffset + 70 + 66 * 8, 108, 40, 162));
        EXPECT_EQ (page->getSwitch (3).getBounds(), juce::Rectangle<int> (c.xOffset + 68 + 66 * 3, 286, 40, 30));
        EXPECT_EQ (page->getChannelButton (5).getBounds(), juce::Rectangle<int> (c.xOffset + 694 + 60, 114, 50, 36));
        // Strips are 240 wide and drawn at a scale of 0.5 into that box.
        EXPECT_EQ (page->getStrip (5).getBounds(), juce::Rectangle<int> (c.xOffset - 8 + 244, 454, 240, 79));
        EXPECT_FLOAT_EQ (page->getStrip (5).getDrawingScale(), 0.5f);
        EXPECT_EQ (page->getNameLine().getBounds(), juce::Rectangle<int> (c.xOffset + 730, 300, 160, 24));
    }
    // When hidden, the page sits off screen at −2000, −2000 with a size of 50 × 50; showing it
    // again restores the last panel bounds.
    page->hide();
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (-2000, -2000, 50, 50));
    page->show();
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, 420, 646));
}

TEST_F (ControlsPageTest, TheSurfaceIsDrawnOncePerSizeAndPaintsUnderTheSanitizers)
{
    page->showParameter (controller (0, 12), 127);
    page->showParameter (controller (0, 81), 127);
    page->showModWheel (0, 90);
    auto image = paintToImage (*page);
    // A second paint at the same size reuses the drawn surface, so the render count stays 1. A new
    // size renders once more.
    paintToImage (*page);
    EXPECT_EQ (page->getSurfaceRenderCount(), 1);
    // The selected channel's button is lit: its picture differs from a dark one.
    const auto lit = page->getChannelButton (0).getBounds().getCentre().translated (-18, 0);
    const auto dark = page->getChannelButton (1).getBounds().getCentre().translated (-18, 0);
    EXPECT_NE (image.getPixelAt (lit.x, lit.y), image.getPixelAt (dark.x, dark.y));

    page->setPanelBounds (16, 64, 1100, 700);
    image = paintToImage (*page);
    EXPECT_EQ (page->getSurfaceRenderCount(), 2);
    EXPECT_EQ (image.getWidth(), 1100);
    // A narrow panel gives a negative offset, so the surface is drawn partly left of the page;
    // this paint only has to complete.
    page->setPanelBounds (16, 64, 420, 300);   // the surface cut on the left
    paintToImage (*page);
}
