/*
 * Each test runs on a fresh data folder. The store is written, dropped and then read by a second
 * store, to show that values survive a save. The port selection is given a names file by hand,
 * opens the simulated ports it names, and writes each new choice back into that file.
 */
#include "core/PortSelection.h"
#include "core/SettingsStore.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

// The settings store and the port selection on their own, without the MIDI state around them.
TEST (SettingsStore, DefaultsSwitchesAndRoundTrip)
{
    FreshDataFolder data;
    {
        SettingsStore store;
        // loadOrSave (0) on an empty folder writes the settings file, and applySwitches then reads
        // the defaults: clock off, automation on.
        store.loadOrSave (0);
        EXPECT_TRUE (settingsFile().existsAsFile());
        store.applySwitches();
        EXPECT_FALSE (store.isClockOn());
        EXPECT_TRUE (store.isAutomationOn());
        EXPECT_EQ (store.getMidiDelays().size(), SettingsStore::kNumMidiDelays);
        store.setEntry (settings::clockOnOff, "1");
        store.setEntry (settings::latencyFirst + 2, "9");
        // loadOrSave (1) saves the entries changed above. The inner scope ends the first store
        // before the second store reads the file.
        store.loadOrSave (1);
    }
    SettingsStore again;
    again.loadOrSave (0);
    again.applySwitches();
    EXPECT_TRUE (again.isClockOn());
    EXPECT_EQ (again.getLatency (2), 9);
    // A latency index one past the delay table reads 0 rather than failing.
    EXPECT_EQ (again.getLatency (SettingsStore::kNumMidiDelays), 0);
    EXPECT_EQ (again.entries().size(), settings::kNumEntries);
}

TEST (PortSelection, NamedPortsAndMenuChoices)
{
    struct NoInput : public juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    } callback;

    FreshDataFolder data;
    ScopedSimMidi sim;
    auto input = sim->addInput ("Keys");
    auto first = sim->addOutput ("Out 1");
    auto second = sim->addOutput ("Out 2");
    const auto outputs = std::make_pair (first, second);
    portNamesFile().getParentDirectory().createDirectory();
    // The names file lists the "Keys" input and the "Out 2" output, joined by the control
    // characters shown; openNamedPorts reads this file.
    portNamesFile().replaceWithText (juce::String ("Keys") + juce::String::charToString (0x0f) + "Out 2"
                                     + juce::String::charToString (0x10) + juce::String::charToString (0x11));

    PortSelection selection (callback);
    // No ports exist until openNamedPorts runs, and release returns to that state.
    EXPECT_EQ (selection.getPorts(), nullptr);
    selection.openNamedPorts();
    ASSERT_NE (selection.getPorts(), nullptr);
    EXPECT_TRUE (input->isStarted());
    EXPECT_TRUE (outputs.second->isOpen());

    // Selecting output 1 opens "Out 1", closes "Out 2" and writes the new name into slot 1 of the
    // names file. Selecting input 0 stops the input and stores "NONE" in slot 0.
    selection.selectOutput (1);
    EXPECT_TRUE (outputs.first->isOpen());
    EXPECT_FALSE (outputs.second->isOpen());
    EXPECT_EQ (selection.getNamesFile().getName (1), "Out 1");
    selection.selectInput (0);
    EXPECT_FALSE (input->isStarted());
    EXPECT_EQ (selection.getNamesFile().getName (0), "NONE");

    selection.release();
    EXPECT_EQ (selection.getPorts(), nullptr);
    EXPECT_FALSE (outputs.first->isOpen());
}
