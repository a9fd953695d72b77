/*
 * Tests the audio processor as a host sees it: fixed answers, default arrangements, and the bank
 * and program state blobs with their size rules. It also covers the state files written on
 * destruction, sample-rate codes, buffer handling, the absence of allocation in processBlock, host
 * MIDI in both directions, host parameter updates and editor sizing. The bank blob is a 27-byte
 * header followed by 64 records of 300 bytes, 19227 in all. The program blob is a 29-byte header
 * followed by one record, 329 in all. ClockedProcessorTest drives processBlock block by block
 * through a fake play head and captures what reaches a simulated MIDI output.
 */
#include "editor/PluginEditor.h"
#include "core/PluginProcessor.h"
#include "editor/MainComp.h"
#include "support/AllocationCounter.h"
#include "support/FakePlayHead.h"
#include "support/SimMidiDevices.h"
#include "support/TestSupport.h"

namespace
{
class ProcessorTest : public ::testing::Test
{
protected:
    FreshDataFolder data;
};

juce::String recordName (const juce::MemoryBlock& block, size_t offset)
{
    // Reads the 24-byte name of a record starting at offset, keeping any trailing spaces.
    return juce::String (static_cast<const char*> (block.getData()) + offset, 24);
}

// A processor whose MIDI output is a simulated port, driven block by block by a fake transport.
class ClockedProcessorTest : public ::testing::Test
{
protected:
    ClockedProcessorTest()
    {
        out = sim->addOutput ("T7310 Out");
        processor = std::make_unique<QuendaAudioProcessor>();
        // Menu position 1 is the only simulated output, so clock messages reach it.
        processor->getMidiState().selectMidiOutputPort (1);
        processor->setPlayHead (&head);
    }

    void prepare (bool clockOn)
    {
        processor->getMidiState().getSettings().setClockOn (clockOn);
        // The rate is set before prepareToPlay, in the same order a host's wrapper uses.
        processor->setRateAndBufferSizeDetails (48000.0, 512); // as the host's wrapper does
        processor->prepareToPlay (48000.0, 512);
    }

    // Runs blocks, the transport moving on after each.
    void run (int blocks)
    {
        for (int k = 0; k < blocks; ++k)
        {
            processor->processBlock (buffer, midi);
            // The play head moves only after each block, so each block sees the position the
            // previous block ended at.
            head.advance (512, 48000.0);
        }
    }

    std::vector<std::vector<int>> sentBytes() const
    {
        return out->sentBytes();
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    std::shared_ptr<SimOutputPort> out;
    FakePlayHead head;
    std::unique_ptr<QuendaAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (ProcessorTest, FixedAnswers)
{
    QuendaAudioProcessor p;
    EXPECT_EQ (p.getName(), "Morvane Quenda");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 64);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getInputChannelName (0), "1");
    EXPECT_EQ (p.getOutputChannelName (1), "2");
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getNumParameters(), quenda::kNumHostParameters);
    EXPECT_EQ (p.getParameterName (27), "Program Ch.2");
    EXPECT_EQ (p.getParameterName (quenda::kNumHostParameters), "");
}

TEST_F (ProcessorTest, FirstStartHasTheDefaultArrangements)
{
    QuendaAudioProcessor p;
    const char* names[] = { "Starters", "Meat", "Potatoes", "Synths", "Slow Pads" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (p.getProgramName (i).trimEnd(), names[i]);
    for (int i = 5; i < 64; ++i)
        EXPECT_EQ (p.getProgramName (i), "------------------------");
    EXPECT_EQ (p.getProgramName (64), "");

    juce::MemoryBlock bank;
    p.getBankChunk (bank);
    ASSERT_EQ (bank.getSize(), 19227u);
    EXPECT_EQ (juce::String (static_cast<const char*> (bank.getData()), 27), "T73xx_Plugin_Bank" "Version100");
    const auto* b = static_cast<const juce::uint8*> (bank.getData());
    // Record 1 "Meat": channel 2 plays 739; the reserved area carries its built-in bytes.
    EXPECT_EQ (b[27 + 300 + 26] * 256 + b[27 + 300 + 27], 739);
    EXPECT_EQ (b[27 + 300 + 69], 64);
    EXPECT_EQ (b[27 + 300 + 212], 49);
    // Blank record: bytes 56-66.
    const juce::uint8 blank[] = { 0, 0, 0, 0, 0, 0, 0, 127, 0, 0, 64 };
    EXPECT_EQ (std::memcmp (b + 27 + 300 * 9 + 56, blank, 11), 0);

    juce::MemoryBlock program;
    p.getCurrentProgramStateInformation (program);
    // 329 = 29-byte header + one 300-byte record, which is record 0, "Starters".
    ASSERT_EQ (program.getSize(), 329u);
    EXPECT_EQ (juce::String (static_cast<const char*> (program.getData()), 29), "T73xxPluginSettings" "Version100");
    EXPECT_EQ (recordName (program, 29), "Starters                ");
}

TEST_F (ProcessorTest, StateBlobsAndBadInput)
{
    QuendaAudioProcessor p;
    juce::MemoryBlock original;
    p.getStateInformation (original);

    // A whole bank replaces all 64 records; the header is not compared.
    juce::MemoryBlock blob ("XXXXXXXXXXXXXXXXXXXXXXXXXXX", 27);
    juce::MemoryBlock records (64 * 300, true);
    std::memset (records.getData(), 'A', records.getSize());
    blob.append (records.getData(), records.getSize());
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (p.getProgramName (0), "AAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ (p.getProgramName (63), "AAAAAAAAAAAAAAAAAAAAAAAA");

    // Anything short of a whole bank changes nothing: no record is left half new, half old.
    p.setStateInformation (original.getData(), (int) original.getSize());
    // 0 and 26 stop inside the header, 27+600 holds two records, and 27+64*300-1 stops one byte
    // short. Each is refused, leaving both the first and the last record as they were.
    for (int size : { 0, 26, 27 + 600, 27 + 64 * 300 - 1 })
    {
        p.setStateInformation (blob.getData(), size);
        EXPECT_EQ (p.getProgramName (0).trimEnd(), "Starters") << size;
        EXPECT_EQ (p.getProgramName (63).trimEnd(), "------------------------") << size;
    }

    // A program blob with another name or too short is ignored.
    juce::MemoryBlock program;
    p.getCurrentProgramStateInformation (program);
    auto* bytes = static_cast<juce::uint8*> (program.getData());
    // Record byte 24 is the high byte and 25 the low byte: 1*256+0 = 256 for parameter 11.
    bytes[29 + 24] = 0x01; bytes[29 + 25] = 0x00; // channel 1 program 256
    // Program 1 is the part's since start-up.
    p.setCurrentProgramStateInformation (program.getData(), 328);
    EXPECT_EQ (p.getMidiState().getParameterMap().getValue (11), 1);
    // Changing the first header byte makes the header fail, so the blob is ignored. Restoring it
    // below lets the same blob apply.
    bytes[0] = 'x';
    p.setCurrentProgramStateInformation (program.getData(), 329);
    EXPECT_EQ (p.getMidiState().getParameterMap().getValue (11), 1);
    bytes[0] = 'T';
    p.setCurrentProgramStateInformation (program.getData(), 329);
    EXPECT_EQ (p.getMidiState().getParameterMap().getValue (11), 256);
}

// A host state cut one byte short of the bank: the last record would be half new, half old.
TEST_F (ProcessorTest, AHostStateShorterThanAWholeBankChangesNothing)
{
    QuendaAudioProcessor p;
    juce::MemoryBlock original;
    p.getBankChunk (original);

    auto cut = original;
    // Every record byte becomes 'C', so a partly taken record would show up in the comparison.
    std::memset (static_cast<char*> (cut.getData()) + 27, 'C', cut.getSize() - 27);
    // One byte short, one record short and half a record each leave the bank unchanged.
    for (const int size : { 19226, 19227 - 300, 27 + 150 })
    {
        p.setStateInformation (cut.getData(), size);
        juce::MemoryBlock after;
        p.getBankChunk (after);
        EXPECT_TRUE (after == original) << size;
    }
    // setBankChunk refuses a short bank in the same way as setStateInformation.
    p.setBankChunk (cut.getData(), 19226);
    juce::MemoryBlock after;
    p.getBankChunk (after);
    EXPECT_TRUE (after == original);

    // The whole bank is taken.
    p.setStateInformation (cut.getData(), 19227);
    EXPECT_EQ (p.getProgramName (63), "CCCCCCCCCCCCCCCCCCCCCCCC");
}

// Found by fuzzing: a bank blob longer than the bank grew the bank data with it.
TEST_F (ProcessorTest, ALongerBankBlobReplacesTheRecordsAndNothingMore)
{
    QuendaAudioProcessor p;
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    blob.setSize (blob.getSize() + 1000000, true);
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    // Only 64*300 record bytes are taken, whatever length follows.
    EXPECT_EQ (p.getMidiState().getPlugBank().getBankSize(), (size_t) (300 * 64));
    juce::MemoryBlock after;
    p.getBankChunk (after);
    EXPECT_EQ (after.getSize(), (size_t) 19227);
    EXPECT_EQ (p.getProgramName (4).trimEnd(), "Slow Pads");
}

TEST_F (ProcessorTest, RenamingMakesTheProgramCurrentWithoutApplyingIt)
{
    QuendaAudioProcessor p;
    p.changeProgramName (7, juce::String ("Tab\there ") + juce::String::charToString (233) + "and a name too long to keep");
    EXPECT_EQ (p.getCurrentProgram(), 7);
    // The tab and the accented character each become a space, and the name is cut at 24
    // characters.
    EXPECT_EQ (p.getProgramName (7), "Tab here  and a name too");
    // Parameter 16+11 still holds the start-up program's value, since renaming only selects the
    // program and does not apply it.
    EXPECT_EQ (p.getMidiState().getParameterMap().getValue (16 + 11), 1); // still the start-up program
    // An index outside the 64 programs leaves the current program unchanged.
    p.changeProgramName (70, "nothing");
    EXPECT_EQ (p.getCurrentProgram(), 7);
}

TEST_F (ProcessorTest, DestructionWritesBothStateFilesAndTheNextStartReadsTheBank)
{
    {
        QuendaAudioProcessor p;
        p.changeProgramName (3, "Kept Across Starts");
        p.changeProgramName (4, "Cut In Two");
    }
    const auto programFile = defaultArrangementFile();
    const auto bankFile = defaultArrangementBankFile();
    ASSERT_TRUE (programFile.existsAsFile());
    ASSERT_TRUE (bankFile.existsAsFile());
    // On destruction the program file gets the 329-byte program state and the bank file the
    // 19227-byte bank.
    EXPECT_EQ (programFile.getSize(), 329);
    EXPECT_EQ (bankFile.getSize(), 19227);

    QuendaAudioProcessor again;
    EXPECT_EQ (again.getProgramName (3).trimEnd(), "Kept Across Starts");

    // A truncated state file keeps its whole records and the defaults where it has none; the
    // record it holds in part is the default one, not half of each.
    bankFile.replaceWithData (readFileAsBlock (bankFile).getData(), 27 + 300 * 4 + 100);
    QuendaAudioProcessor shortBank;
    EXPECT_EQ (shortBank.getProgramName (3).trimEnd(), "Kept Across Starts");
    // Record 4, held only in part, is replaced by its default, "Slow Pads".
    EXPECT_EQ (shortBank.getProgramName (4).trimEnd(), "Slow Pads");
    EXPECT_EQ (shortBank.getProgramName (63), "------------------------");
    juce::MemoryBlock bank;
    shortBank.getBankChunk (bank);
    // The bank is completed to its full 64 records.
    EXPECT_EQ (bank.getSize(), 19227u);
}

TEST_F (ProcessorTest, SampleRateCodes)
{
    struct Case { int rate, code; };
    // Rates outside the listed ones map to 0, as 22050 and 32000 show.
    for (const auto& c : { Case { 44100, 0 }, Case { 22050, 0 }, Case { 48000, 1 }, Case { 88200, 2 },
                           Case { 96000, 3 }, Case { 176400, 4 }, Case { 192000, 5 }, Case { 32000, 0 } })
        EXPECT_EQ (QuendaAudioProcessor::sampleRateCodeFor (c.rate), c.code) << c.rate;

    QuendaAudioProcessor p;
    p.setRateAndBufferSizeDetails (96000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // processBlock takes the rate and block size set beforehand, with no prepareToPlay call.
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getMidiState().getSampleRateIndex(), 3);
    EXPECT_EQ (p.getMidiState().getBlockSize(), 256);
}

TEST_F (ProcessorTest, SurplusOutputsAreClearedAndInputsKept)
{
    QuendaAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    // The processor has two channels in and two out, so channels 2 and 3 are surplus outputs and
    // are cleared.
    juce::AudioBuffer<float> buffer (4, 64); // 2 inputs, 4 channels
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 10), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 63), 0.5f);
    EXPECT_EQ (buffer.getMagnitude (2, 0, 64), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (3, 0, 64), 0.0f);
}

TEST_F (ProcessorTest, ProcessBlockDoesNotAllocate)
{
    QuendaAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    // Only the later blocks are counted, since the first may allocate while it settles.
    p.processBlock (buffer, midi); // first block settles the position info
    {
        AllocationCounter counter;
        for (int i = 0; i < 10; ++i)
            p.processBlock (buffer, midi);
        EXPECT_EQ (counter.count(), 0u);
    }

    // With host MIDI in: the status words go into storage reserved for them.
    {
        AllocationCounter counter;
        for (int i = 0; i < 10; ++i)
        {
            midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 5);
            midi.addEvent (juce::MidiMessage::controllerEvent (3, 32, 5), 9);
            p.processBlock (buffer, midi);
        }
        EXPECT_EQ (counter.count(), 0u);
    }
    // The host's incoming events are consumed during the block.
    EXPECT_TRUE (midi.isEmpty());

    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> params;
    p.getMidiState().takeEvents (words, params);
    // 10 blocks times 2 events each gives 20 words.
    ASSERT_EQ (words.size(), 20);
    // Traced from noteOn(3, 60, 100): 0x3C = 60, 0x64 = 100, and 0x02 is channel 3 counted from 0.
    EXPECT_EQ (words[0], 0x90023C64u);
    EXPECT_EQ (words[1], 0xB0032005u);
}

TEST_F (ProcessorTest, HostBoundMidiIsSpreadOverTheBlock)
{
    QuendaAudioProcessor p;
    auto& state = p.getMidiState();
    state.withHostBoundQueue ([] (HostBoundMidiQueue& queue)
    {
        queue.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 1000);
        queue.addEvent (juce::MidiMessage::noteOff (1, 60), 1003);
    });
    juce::MidiBuffer midi;
    p.exchangeMidiWithHost (midi, 512);
    std::vector<int> positions;
    for (const auto m : midi)
        positions.push_back (m.samplePosition);
    // The first event lands at the start of the block and the later one at 384 within the 512
    // samples.
    EXPECT_EQ (positions, (std::vector<int> { 0, 384 }));
    state.withHostBoundQueue ([] (HostBoundMidiQueue& queue) { EXPECT_TRUE (queue.isEmpty()); });
}

TEST_F (ProcessorTest, HostUpdatesArePushedInQueueOrder)
{
    QuendaAudioProcessor p;
    auto& state = p.getMidiState();
    // Index 9 comes twice: only the order of the queue leaves it at 32.
    state.queueHostParameterUpdate (30, 1);
    state.queueHostParameterUpdate (9, 10);
    state.queueHostParameterUpdate (9, 32);
    state.queueHostParameterUpdate (2305, 2);
    runMessageLoopUntil ([&] { return state.getParameterMap().getValue (2305) == 2; });
    EXPECT_EQ (state.getParameterMap().getValue (30), 1);
    EXPECT_EQ (state.getParameterMap().getValue (9), 32);
    // At index 9 the stored value 32 reads back as 0.75. Below, 0.25 sets -32.
    EXPECT_FLOAT_EQ (p.getParameter (9), 0.75f);
    EXPECT_EQ (state.getParameterMap().getValue (2305), 2);

    p.setParameter (9, 0.25f);
    EXPECT_EQ (state.getParameterMap().getValue (9), -32);
    p.setParameter (9999, 0.5f); // out of range: ignored
    EXPECT_EQ (p.getParameter (9999), 0.0f);
}

TEST_F (ProcessorTest, EditorOpensAtTheRememberedSizeWithinItsLimits)
{
    QuendaAudioProcessor p;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        EXPECT_EQ (editor->getWidth(), 1028);
        EXPECT_EQ (editor->getHeight(), 730);
        auto* shell = dynamic_cast<QuendaAudioProcessorEditor*> (editor.get());
        ASSERT_NE (shell, nullptr);
        ASSERT_NE (shell->getMainComp(), nullptr);
        EXPECT_EQ (shell->getMainComp()->getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));

        auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_EQ (constrainer->getMinimumWidth(), 452);
        EXPECT_EQ (constrainer->getMaximumHeight(), 1092);
        editor->setBoundsConstrained ({ 0, 0, 2000, 100 });
        // The constrainer changes the requested 2000 by 100 to 1233 by 150.
        EXPECT_EQ (editor->getWidth(), 1233);
        EXPECT_EQ (editor->getHeight(), 150);
        editor->setSize (800, 600);

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (image.getWidth(), 800);
        // Settings entry 6 remembers the width. Reopening below uses the remembered size.
        EXPECT_EQ (p.getMidiState().getSettings().entries()[6], "800");
    }
    std::unique_ptr<juce::AudioProcessorEditor> reopened (p.createEditor());
    EXPECT_EQ (reopened->getWidth(), 800);
    EXPECT_EQ (reopened->getHeight(), 600);
}

TEST_F (ClockedProcessorTest, ClockFollowsTheHostTransportAtSamplePositions)
{
    prepare (true);
    run (1); // the defaults: a stopped transport at 0
    head.playing = true;
    // Blocks 2 and 3 are the two that see a playing transport, giving stop, song position,
    // continue and two clocks.
    run (3); // the play head is read at the end of a block, so two playing blocks follow

    const std::vector<std::vector<int>> expected { { 0xFC }, { 0xF2, 0, 0 }, { 0xFB }, { 0xF8 }, { 0xF8 } };
    ASSERT_EQ (sentBytes(), expected);
    // Clocks 1000 samples apart at 120 bpm and 48 kHz: 20.833 ms.
    const auto sent = out->messages();
    // At 120 bpm and 24 clocks per beat, clocks fall 48000*0.5/24 = 1000 samples apart. Their sent
    // times then differ by 1000 less one 512-sample block, in milliseconds at 48 kHz.
    EXPECT_NEAR (sent[4].timeMs - sent[3].timeMs, 1000.0 / 48.0 - 512.0 / 48.0, 1.0e-6);

    head.playing = false;
    run (2);
    // Stopping adds two messages, and the sixth is a stop.
    ASSERT_EQ (sentBytes().size(), 7u);
    EXPECT_EQ (sentBytes()[5], std::vector<int> { 0xFC });
}

TEST_F (ClockedProcessorTest, ClockSwitchOffSendsNothing)
{
    prepare (false);
    head.playing = true;
    run (6);
    EXPECT_TRUE (out->messages().empty());
    // With the clock switched off, the follower keeps tracking the transport but sends nothing.
    EXPECT_TRUE (processor->getClockFollower().isRunning()); // it keeps following all the same
    EXPECT_FALSE (processor->getClockFollower().enabled);
}

TEST_F (ClockedProcessorTest, NoTempoFromTheHostSendsNoClocksAndRecovers)
{
    prepare (true);
    head.playing = true;
    head.bpm = 0.0;
    run (4);
    // With a tempo of 0, only the stop and the song position go out, and no clock.
    EXPECT_EQ (sentBytes(), (std::vector<std::vector<int>> { { 0xFC }, { 0xF2, 0, 0 } }));
    head.bpm = 120.0;
    run (2);
    EXPECT_EQ (sentBytes().back(), std::vector<int> { 0xF8 });
}

TEST_F (ClockedProcessorTest, ProcessBlockWithClockRunningAndMidiBothWaysDoesNotAllocate)
{
    prepare (true);
    auto& state = processor->getMidiState();
    midi.ensureSize (4096);
    head.playing = true;
    // 48000*0.25/24 = 500 samples between clocks. Twenty blocks of 512 samples then give about 20
    // clocks, so the test expects at least 19.
    head.bpm = 240.0; // a clock every 500 samples
    run (3);          // settles the transport and starts the clock

    // The output stops storing messages so it cannot allocate while being counted, and only counts
    // them.
    out->keepMessages = false;
    const int clocksBefore = out->messagesSeen;
    juce::Array<juce::uint32> words;
    juce::Array<juce::uint64> params;
    {
        AllocationCounter counter;
        for (int k = 0; k < 20; ++k)
        {
            state.withHostBoundQueue ([k] (HostBoundMidiQueue& queue) // the instrument's MIDI for the host
            {
                queue.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), (juce::uint32) (1000 + k));
                queue.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), (juce::uint32) (1002 + k));
            });
            midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 5);
            midi.addEvent (juce::MidiMessage::pitchWheel (3, 9000), 90);
            run (1);
            EXPECT_EQ (midi.getNumEvents(), 2); // the instrument's two events, the host's consumed
            midi.clear();
        }
        EXPECT_EQ (counter.count(), 0u);
    }
    EXPECT_GE (out->messagesSeen - clocksBefore, 19);
    state.takeEvents (words, params);
    // 20 blocks times the host's 2 events each gives 40 words.
    EXPECT_EQ (words.size(), 40);
}

TEST_F (ProcessorTest, OversizedStateKeepsTheBankAndGivesBackExactlyOne)
{
    QuendaAudioProcessor p;
    juce::MemoryBlock blob;
    p.getStateInformation (blob);

    // A host hands back the state with a megabyte of trailing bytes behind the bank.
    juce::MemoryBlock oversized (blob);
    // Byte 27 is the first name byte of record 0.
    oversized[27] = 'Z';
    juce::MemoryBlock tail ((size_t) 1 << 20);
    tail.fillWith (0x55);
    oversized.append (tail.getData(), tail.getSize());
    p.setStateInformation (oversized.getData(), (int) oversized.getSize());

    juce::MemoryBlock again;
    p.getStateInformation (again);
    // The trailing bytes are dropped: the state given back has the usual size and holds the bank
    // as sent.
    ASSERT_EQ (again.getSize(), blob.getSize());
    EXPECT_EQ (std::memcmp (again.getData(), oversized.getData(), 19227), 0);
    EXPECT_TRUE (p.getProgramName (0).startsWith ("Z"));
}
