/*
 * Checks how the MIDI state reads, writes and acts on the port-names file against simulated MIDI
 * devices. The file holds an input name and an output name, each ending in its own separator byte,
 * followed by a third name. A missing, empty or too-short file is rewritten fresh with every name
 * "NONE", while a file with content that cannot be parsed is left as it is and read as defaults.
 * Ports are chosen by menu position, where 0 stands for "NONE" and 1 onward counts the device
 * list. Each test starts a new state with start(), which reads the file and opens the named ports.
 */
#include "model/InstrumentMessage.h"
#include "core/MidiCntrState.h"
#include "support/SimInstrument.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

namespace
{
juce::MemoryBlock fileBytes (const std::string& text) { return juce::MemoryBlock (text.data(), text.size()); }

const std::string freshFile = std::string ("NONE\x0f" "NONE\x10" "NONE\x11");

class PortNamesTest : public ::testing::Test
{
protected:
    void writeNamesFile (const std::string& text) { ASSERT_TRUE (writeBlockToFileOrEmpty (fileBytes (text))); }
    // An empty block replaces the file with zero bytes, so the "empty file" case has a real file
    // to read.
    static bool writeBlockToFileOrEmpty (const juce::MemoryBlock& block)
    {
        const auto file = portNamesFile();
        file.getParentDirectory().createDirectory();
        return block.getSize() > 0 ? writeBlockToFile (block, file) : file.replaceWithData (nullptr, 0);
    }
    std::string namesFileText() const
    {
        const auto block = readFileAsBlock (portNamesFile());
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
    MidiCntrState& start()
    {
        // Replacing the state first destroys the previous one, which closes its ports, before the
        // new one reads the file.
        state = std::make_unique<MidiCntrState>();
        return *state;
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::unique_ptr<MidiCntrState> state;
};
} // namespace

TEST_F (PortNamesTest, ReadsTheNamesFileOrWritesAFreshOne)
{
    struct Case { const char* what; bool exists; std::string content; std::vector<std::string> names; std::string fileAfter; };
    // When an output separator comes before the input separator, or a separator comes first,
    // nothing is read and the file stays as it is. Each name runs up to the last of its own
    // separator, so earlier separators stay inside the name.
    const Case cases[] = {
        { "both names", true, std::string ("IN\x0f" "OUT\x10" "X\x11"), { "IN", "OUT", "NONE" }, std::string ("IN\x0f" "OUT\x10" "X\x11") },
        { "empty output name", true, std::string ("NONE\x0f\x10"), { "NONE", "", "NONE" }, std::string ("NONE\x0f\x10") },
        { "two bytes", true, "AB", { "NONE", "NONE", "NONE" }, freshFile },
        { "empty file", true, "", { "NONE", "NONE", "NONE" }, freshFile },
        { "missing file", false, "", { "NONE", "NONE", "NONE" }, freshFile },
        { "garbled, no separators", true, std::string ("\x01\x02\xff\x80zz"), { "NONE", "NONE", "NONE" }, std::string ("\x01\x02\xff\x80zz") },
        { "separator at the start", true, std::string ("\x0f" "A\x10"), { "NONE", "NONE", "NONE" }, std::string ("\x0f" "A\x10") },
        { "output separator first", true, std::string ("A\x10" "B\x0f" "C"), { "NONE", "NONE", "NONE" }, std::string ("A\x10" "B\x0f" "C") },
        { "last separators count", true, std::string ("A\x0f" "B\x0f" "C\x10" "D\x10"), { std::string ("A\x0f" "B"), std::string ("C\x10" "D"), "NONE" }, std::string ("A\x0f" "B\x0f" "C\x10" "D\x10") },
    };
    for (const auto& c : cases)
    {
        portNamesFile().deleteFile();
        if (c.exists)
            writeNamesFile (c.content);
        auto& s = start();
        std::vector<std::string> names;
        for (const auto& name : s.getPortNames())
            names.push_back (name.toStdString());
        EXPECT_EQ (names, c.names) << c.what;
        EXPECT_EQ (namesFileText(), c.fileAfter) << c.what;
        // Destroys the state before the next case deletes and rewrites the file.
        state.reset();
    }
}

TEST_F (PortNamesTest, StartUpOpensTheNamedPortsWhereverTheyNowAre)
{
    sim->addInput ("Other In");
    sim->addOutput ("Other Out");
    auto in = sim->addInput ("Synth In");
    auto out = sim->addOutput ("Synth Out");
    sim->addOutput ("AB");
    writeNamesFile (std::string ("Synth In\x0f" "Synth Out\x10" "NONE\x11"));

    auto& s = start();
    EXPECT_TRUE (in->isStarted());
    EXPECT_TRUE (out->isOpen());
    // The open indexes count the device lists from 0. Synth In and Synth Out are each the second
    // of their kind.
    EXPECT_EQ (s.getPorts()->getOpenInputIndex(), 1);
    EXPECT_EQ (s.getPorts()->getOpenOutputIndex(), 1);
    EXPECT_TRUE (out->messages().empty()); // nothing is sent while starting
    // Expects 2, the menu position, only for the exact spelling. The test expects 0 for "AB" and
    // for the lower-case name.
    EXPECT_EQ (s.findOutputDevice ("AB"), 0);
    EXPECT_EQ (s.findOutputDevice ("synth out"), 0);
    EXPECT_EQ (s.findOutputDevice ("Synth Out"), 2);
    state.reset();
    EXPECT_FALSE (in->isStarted());
    EXPECT_FALSE (out->isOpen());

    // Next run: the output has gone, the input moved. The output stays closed, its name is kept.
    sim->removeOutput ("Synth Out");
    sim->moveInput ("Synth In", 0);
    auto& again = start();
    EXPECT_TRUE (in->isStarted());
    EXPECT_EQ (again.getPorts()->getOpenInputIndex(), 0);
    EXPECT_FALSE (again.getPorts()->isOutputOpen());
    // A name whose device has gone is kept in memory and in the file, so the port can open again
    // on a later run.
    EXPECT_EQ (again.getPortNames()[1], "Synth Out");
    EXPECT_EQ (namesFileText(), std::string ("Synth In\x0f" "Synth Out\x10" "NONE\x11"));
}

TEST_F (PortNamesTest, ChoosingPortsByMenuPosition)
{
    std::shared_ptr<SimInputPort> inputs[] = { sim->addInput ("In 1"), sim->addInput ("In 2"), sim->addInput ("In 3") };
    std::shared_ptr<SimOutputPort> outputs[] = { sim->addOutput ("Out 1"), sim->addOutput ("Out 2") };
    auto& s = start();

    // Menu position 2 is the second input in the list, "In 2".
    s.selectMidiInputPort (2);
    EXPECT_EQ (s.getPortNames()[0], "In 2");
    EXPECT_TRUE (inputs[1]->isStarted());

    s.selectMidiInputPort (5); // beyond the list: input closed, name kept
    EXPECT_EQ (s.getPortNames()[0], "In 2");
    EXPECT_FALSE (inputs[1]->isStarted());
    EXPECT_FALSE (s.getPorts()->isInputOpen());

    s.selectMidiOutputPort (2);
    EXPECT_EQ (s.getPortNames()[1], "Out 2");
    ASSERT_TRUE (s.getPorts()->isOutputOpen());

    // Opening a new output closes the one before it. Only one output is open at a time.
    s.selectMidiOutputPort (1); // another output: the previous one is closed
    EXPECT_TRUE (outputs[0]->isOpen());
    EXPECT_FALSE (outputs[1]->isOpen());

    s.selectMidiOutputPort (0); // "NONE": the output is closed and nothing more goes to it
    EXPECT_EQ (s.getPortNames()[1], "NONE");
    EXPECT_FALSE (outputs[0]->isOpen());
    EXPECT_FALSE (s.getPorts()->isOutputOpen());
    s.getPorts()->sendNoteOn (1, 60, 100);
    EXPECT_TRUE (outputs[0]->messages().empty());

    s.selectMidiInputPort (3);
    s.selectMidiOutputPort (2);
    // Afterwards the file holds the current choices, and the device lists are unchanged.
    s.loadPortNames (1);
    EXPECT_EQ (namesFileText(), std::string ("In 3\x0f" "Out 2\x10" "NONE\x11"));
    EXPECT_EQ (s.getPorts()->getInputNames(), (juce::StringArray { "In 1", "In 2", "In 3" }));
    EXPECT_EQ (s.getPorts()->getOutputNames(), (juce::StringArray { "Out 1", "Out 2" }));
}

TEST_F (PortNamesTest, InstrumentMessagesLeaveThroughTheOpenOutput)
{
    auto out = sim->addOutput ("Synth Out");
    sim->addInput ("Synth In");
    writeNamesFile (std::string ("Synth In\x0f" "Synth Out\x10" "NONE\x11"));
    auto& s = start();
    SimInstrument instrument (*sim.backend, "Synth Out", "Synth In");

    s.sendInstrumentSysex (makeInstrumentRequest (300, 0x0b, 32, 51, 0));
    // A body the state rejects is never sent, so the instrument receives exactly one message.
    s.sendInstrumentSysex (bytesOf ({ 0, 0, 0 })); // malformed body: dropped
    ASSERT_EQ (instrument.received().size(), 1u);
    EXPECT_EQ (toInts (instrument.received()[0]),
               (std::vector<int> { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 0x02, 0x2c, 0x20, 0x33, 0x00, 0x00, 0xf7 }));
}
