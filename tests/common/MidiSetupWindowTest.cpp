/*
 * Drives the MIDI setup panel through the real editor window over simulated MIDI ports, and checks
 * what the panel shows, what it writes to the settings and port-names files, and what it sends to
 * the simulated output. Each test calls openLaterEditor before openPanel, which clicks the MIDI
 * tab and pumps messages until the window holds a panel; reopening the panel after OK or another
 * tab gives a freshly built one. Checkbox clicks go through toggle, which delivers the click and
 * its queued messages before the test reads services() or the file on disk. The two subclasses
 * differ only in the Options pair they hand to the fixture, which the later tests rely on for an
 * OFF-LINE device line or for ports left closed.
 */
#include "core/DataFolder.h"
#include "core/Settings.h"
#include "support/EditorFixture.h"
#include "support/WidgetDriver.h"

using namespace WidgetDriver;

namespace
{
// The MIDI setup panel as the MIDI tab opens it in the real window, over simulated ports.
class MidiSetupWindow : public ::testing::Test, public EditorFixture
{
protected:
    // Options default to {}. The subclasses pass their own pair, which the fixture takes at
    // construction, before any test body runs.
    explicit MidiSetupWindow (Options options = {}) : EditorFixture (options) {}

    // In a window opened before (openLaterEditor).
    MIDI_Setup& openPanel()
    {
        // The click lands at a fixed point near the tab's corner, and pump(10) gives the message
        // loop time to build the panel. The pointer is checked with EXPECT, so a missing panel is
        // reported before it is read again.
        auto& tab = window().getTabBar().getTab (AppBar::midiTab);
        press (tab, 4.0f, 4.0f);
        release (tab, 4.0f, 4.0f);
        pump (10);
        EXPECT_NE (window().getMidiSetupPanel(), nullptr);
        return *window().getMidiSetupPanel();
    }

    void toggle (Check_But& box)
    {
        press (box, 5.0f, 5.0f);
        release (box, 5.0f, 5.0f);
        // Pending messages from the box are dispatched first, so the change reaches services and
        // the settings file before the caller reads them.
        box.dispatchPendingMessages();
        pump();
    }

    // The settings as the file on disk holds them.
    juce::StringArray settingsOnDisk()
    {
        // Reads the file back rather than the in-memory list, so the checks prove a save happened.
        // The tokens are indexed by the settings:: keys.
        return settings::splitSettingsTokens (settings::readSettingsText (settingsFile()));
    }

    int identityRequestsSent()
    {
        // Counts only messages equal to the whole six-byte sequence in the output's sent log; a
        // longer or shorter message is not counted. Tests take a count first and compare the
        // difference.
        int n = 0;
        for (const auto& m : sim->output ("Sim Out")->sentBytes())
            n += m == std::vector<int> { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 } ? 1 : 0;
        return n;
    }
};

class MidiSetupWindowWithoutInstrument : public MidiSetupWindow
{
protected:
    MidiSetupWindowWithoutInstrument() : MidiSetupWindow (Options { false, true }) {}
};

class MidiSetupWindowClosedPorts : public MidiSetupWindow
{
protected:
    MidiSetupWindowClosedPorts() : MidiSetupWindow (Options { false, false }) {}
};
} // namespace

TEST_F (MidiSetupWindow, TheDeviceLineShowsTheInstrumentOnTheChosenPair)
{
    openLaterEditor();
    auto& panel = openPanel();
    // pumpUntil keeps pumping until the simulated instrument's answer fills the line. The THRU
    // boxes are expected to be visible only in the VST2 build.
    EXPECT_TRUE (pumpUntil ([&panel] { return panel.deviceLine.text == "MORVANE T7310/61: ON-LINE"; }));
    EXPECT_EQ (panel.shownInputName(), "Sim In");
    EXPECT_EQ (panel.shownOutputName(), "Sim Out");
    EXPECT_TRUE (panel.inputOpen);
    EXPECT_TRUE (panel.outputOpen);
    EXPECT_EQ (panel.thruHostToOutBox.isVisible(), quenda::kIsVst2Build);
    EXPECT_EQ (panel.thruInToHostBox.isVisible(), quenda::kIsVst2Build);
}

TEST_F (MidiSetupWindowWithoutInstrument, NoAnswerLeavesTheDeviceLineOffLine)
{
    openLaterEditor();
    auto& panel = openPanel();
    // Fifty pump cycles give an answer time to arrive; with none, the line must stay as first
    // shown.
    pump (50);
    EXPECT_EQ (panel.deviceLine.text, "OFF-LINE");
}

TEST_F (MidiSetupWindowWithoutInstrument, SwitchesAreWrittenSavedAndFollowedByAnIdentityRequest)
{
    openLaterEditor();
    auto& panel = openPanel();
    EXPECT_FALSE (panel.clockBox.isChecked());
    EXPECT_TRUE (panel.automationBox.isChecked());
    // Taken before the toggles: each switch change should add one request, so two toggles give
    // before + 2.
    const int before = identityRequestsSent();

    toggle (panel.clockBox);
    EXPECT_TRUE (services().isClockOutputOn());
    EXPECT_EQ (settingsOnDisk()[settings::clockOnOff], "1");
    toggle (panel.automationBox);
    EXPECT_FALSE (services().isProgramChangeAutomationOn());
    EXPECT_EQ (settingsOnDisk()[settings::programChangeWithAutomation], "0");
    EXPECT_EQ (identityRequestsSent(), before + 2);

    // The THRU switches exist in the VST2 deliverable only; the VST3 one ignores their commands.
    window().midiSetupCommand (MidiSetupCommand::thruMidiInToHost, 1);
    // In VST2 both commands apply, adding two more requests for before + 4. Otherwise both are
    // ignored: host-to-out keeps reading on and stores "1", and the count stays at before + 2.
    window().midiSetupCommand (MidiSetupCommand::thruHostToMidiOut, 0);
    EXPECT_EQ (services().isThruInToHostOn(), quenda::kIsVst2Build);
    EXPECT_EQ (services().isThruHostToOutOn(), ! quenda::kIsVst2Build);
    EXPECT_EQ (settingsOnDisk()[settings::thruInToHost], quenda::kIsVst2Build ? "1" : "0");
    EXPECT_EQ (settingsOnDisk()[settings::thruHostToOut], quenda::kIsVst2Build ? "0" : "1");
    EXPECT_EQ (identityRequestsSent(), before + (quenda::kIsVst2Build ? 4 : 2));

    // A panel opened again shows the switches as they stand.
    toggle (panel.clockBox);
    // Turning clockBox back off leaves both boxes off. OK then closes the panel, so openPanel
    // builds a new one from the current switch states.
    window().midiSetupCommand (MidiSetupCommand::ok, 0);
    auto& again = openPanel();
    EXPECT_FALSE (again.clockBox.isChecked());
    EXPECT_FALSE (again.automationBox.isChecked());
    EXPECT_EQ (again.thruInToHostBox.isChecked(), quenda::kIsVst2Build);
    EXPECT_EQ (again.thruHostToOutBox.isChecked(), ! quenda::kIsVst2Build);
}

TEST_F (MidiSetupWindowWithoutInstrument, PortChoicesOpenThePortAndCopyItsFlagBack)
{
    openLaterEditor();
    auto& panel = openPanel();
    // expectMenuChoice sets the item the next popup will pick. Pressing at this point of the panel
    // opens the output port menu that chosenOutput reflects.
    ui.expectMenuChoice ("NONE");
    press (panel, 100.0f, 240.0f);
    pump();
    EXPECT_EQ (panel.chosenOutput, 0);
    EXPECT_FALSE (panel.outputOpen);
    EXPECT_FALSE (services().isOutputOpen());

    // failToOpen makes the simulated port refuse. The choice is still recorded as index 1, while
    // outputOpen follows the open result.
    sim->output ("Sim Out")->failToOpen = true;
    ui.expectMenuChoice ("Sim Out");
    press (panel, 100.0f, 240.0f);
    pump();
    EXPECT_EQ (panel.chosenOutput, 1);
    EXPECT_FALSE (panel.outputOpen);   // it failed to open: the LED says so

    sim->output ("Sim Out")->failToOpen = false;
    ui.expectMenuChoice ("Sim Out");
    press (panel, 100.0f, 240.0f);
    pump();
    EXPECT_TRUE (panel.outputOpen);
    // After a successful open, the port-names list is expected to hold the output name at index 1.
    EXPECT_EQ (services().getPortNames()[1], "Sim Out");
}

TEST_F (MidiSetupWindowWithoutInstrument, ReceiveDataClosesThePanelAndOpensTheReceivePanel)
{
    openLaterEditor();
    auto& panel = openPanel();
    // The port-names file is deleted first, so its existence afterwards shows that RECEIVE DATA
    // wrote it.
    portNamesFile().deleteFile();
    panel.getReceiveButton().notifyListeners();   // the panel goes once this call returned
    EXPECT_EQ (window().getMidiSetupPanel(), nullptr);
    EXPECT_FALSE (window().isMidiSetupShown());
    ASSERT_TRUE (window().isTransferPanelShown());
    ASSERT_NE (window().getTransferPanel(), nullptr);
    EXPECT_TRUE (window().getTransferPanel()->isVisible());
    EXPECT_TRUE (portNamesFile().existsAsFile());
    pump();

    // OK closes the panel and asks the instrument again; the receive panel blocks the tabs.
    window().showTransferDialog (false, 0);
    auto& second = openPanel();
    const int before = identityRequestsSent();
    second.getOkButton().notifyListeners();
    pump();
    EXPECT_EQ (window().getMidiSetupPanel(), nullptr);
    EXPECT_EQ (identityRequestsSent(), before + 1);
}

TEST_F (MidiSetupWindowClosedPorts, APortNamesFileWrittenBackKeepsTheNamesItHeld)
{
    // A second input with the same name but another id, so name lookup meets a duplicate.
    sim->addInput ("Sim In", "second-id");   // two devices of one name
    const juce::String longName = juce::String::repeatedString ("X", 10000);
    struct Case { juce::String input, output; const char* shownIn; const char* shownOut; };
    const Case cases[] = {
        { "Sim In", "Sim Out", "Sim In", "Sim Out" },
        { "Ghost In", "Ghost Out", "NONE", "NONE" },
        { "Sim Out", "Sim In", "NONE", "NONE" },
        { "Sim In", "Sim In", "Sim In", "NONE" },
        { juce::String ("Sim") + juce::String::charToString (1) + "In", juce::String::charToString (0x0e) + "Sim Out", "NONE", "NONE" },
        { longName, longName, "NONE", "NONE" },
    };
    openLaterEditor();
    for (const auto& c : cases)
    {
        // The file is built byte by byte: input name, 0x0f, output name, 0x10, 0x11, with each
        // character cast to char. The rows cover a matching pair, names with no simulated port,
        // names in the wrong direction, one name for both, control characters inside names, and a
        // 10000-character name.
        juce::MemoryOutputStream file;
        for (auto p = c.input.getCharPointer(); ! p.isEmpty();)
            file.writeByte ((char) p.getAndAdvance());
        file.writeByte (0x0f);
        for (auto p = c.output.getCharPointer(); ! p.isEmpty();)
            file.writeByte ((char) p.getAndAdvance());
        file.writeByte (0x10);
        file.writeByte (0x11);
        ASSERT_TRUE (portNamesFile().replaceWithData (file.getData(), file.getDataSize()));
        // Ports are reset and reopened from the freshly written file before the panel is opened.
        state().closeInput();
        state().openOutputByIndex (0);
        state().openNamedPorts();

        auto& panel = openPanel();
        EXPECT_EQ (panel.shownInputName(), c.shownIn) << c.input.substring (0, 20);
        EXPECT_EQ (panel.shownOutputName(), c.shownOut) << c.output.substring (0, 20);
        window().midiSetupCommand (MidiSetupCommand::ok, 0);
        pump();

        // Nothing was chosen in the panel: the names stay, shown or not.
        juce::MemoryBlock written;
        portNamesFile().loadFileAsData (written);
        const auto sent = static_cast<const juce::uint8*> (file.getData());
        // The last byte is left out of the comparison, so everything up to and including the 0x10
        // separator must come back unchanged. Extra bytes written after it are allowed.
        EXPECT_TRUE (written.getSize() >= file.getDataSize() - 1
                     && std::memcmp (written.getData(), sent, file.getDataSize() - 1) == 0)
            << c.input.substring (0, 20);
    }
}

TEST_F (MidiSetupWindowClosedPorts, ClosingThePanelKeepsTheSavedPortsUnlessAnotherWasChosen)
{
    // Splits the file on the three separator bytes and drops empty tokens, so a file holding A, B
    // and NONE reads "A|B|NONE".
    const auto namesOnDisk = [this]
    {
        juce::MemoryBlock written;
        portNamesFile().loadFileAsData (written);
        juce::StringArray names;
        names.addTokens (written.toString(), juce::String::charToString (0x0f) + juce::String::charToString (0x10)
                                                 + juce::String::charToString (0x11), {});
        names.removeEmptyStrings();
        return names.joinIntoString ("|");
    };
    // The instrument's interface is unplugged this session.
    ASSERT_TRUE (portNamesFile().replaceWithText (juce::String ("Synth In") + juce::String::charToString (0x0f) + "Synth Out"
                                                  + juce::String::charToString (0x10) + "NONE" + juce::String::charToString (0x11)));
    // Neither Synth port exists among the simulated ones, so openNamedPorts finds nothing and the
    // panel shows NONE for both.
    state().closeInput();
    state().openOutputByIndex (0);
    state().openNamedPorts();
    openLaterEditor();

    // OK, a tab and RECEIVE DATA close the panel, which shows "NONE" for both.
    auto& panel = openPanel();
    EXPECT_EQ (panel.shownInputName(), "NONE");
    EXPECT_EQ (panel.shownOutputName(), "NONE");
    window().midiSetupCommand (MidiSetupCommand::ok, 0);
    pump();
    EXPECT_EQ (namesOnDisk(), "Synth In|Synth Out|NONE");
    openPanel();
    // Leaving through another tab must also keep the names.
    window().handleAppBarCommand (AppBarCommand::mixerTab);
    pump();
    EXPECT_EQ (namesOnDisk(), "Synth In|Synth Out|NONE");
    openPanel().getReceiveButton().notifyListeners();
    pump();
    EXPECT_EQ (namesOnDisk(), "Synth In|Synth Out|NONE");
    window().showTransferDialog (false, 0);

    // A port the musician chooses is kept in its place.
    auto& again = openPanel();
    ui.expectMenuChoice ("Sim Out");
    press (again, 100.0f, 240.0f);
    pump();
    window().midiSetupCommand (MidiSetupCommand::ok, 0);
    pump();
    // Only the output slot changes. The input name, which could not be opened, and the third token
    // stay as they were.
    EXPECT_EQ (namesOnDisk(), "Synth In|Sim Out|NONE");
}

TEST_F (MidiSetupWindowWithoutInstrument, TheLatencyPanelShowsTheDelayOfTheHostRate)
{
    auto& list = state().getSettings();
    // Entries 11 and 14 hold the values the slider is expected to show at 44100 and 96000.
    // applySettingsSwitches loads them before the editor opens.
    list.setEntry (11, "3");
    list.setEntry (14, "12");
    state().applySettingsSwitches();
    openLaterEditor();
    // 22050 expects the 44100 text and delay, so a rate below 44100 falls into that case.
    const std::tuple<double, const char*, int> cases[] = { { 96000.0, "96000 Hz", 12 }, { 44100.0, "44100 Hz", 3 }, { 22050.0, "44100 Hz", 3 } };
    for (auto [rate, text, delay] : cases)
    {
        processor().setRateAndBufferSizeDetails (rate, 512);
        processor().prepareToPlay (rate, 512);
        auto& panel = openPanel();
        EXPECT_EQ (panel.latencyPanel.rateLabel.text, text) << rate;
        EXPECT_EQ (panel.latencyPanel.slider.getValue(), delay) << rate;
        window().midiSetupCommand (MidiSetupCommand::ok, 0);
        pump();
        // releaseResources ends each round, so the next rate is prepared from scratch.
        processor().releaseResources();
    }
}
