/*
 * Exercises a fake of the page services that turns each call a widget makes to send MIDI or change
 * state into one line of text, instead of carrying it out. Reads are answered in two ways. Values
 * the page sets are read back from the fake itself. Everything else comes from a throw-away state
 * behind readState(), which a test may prepare. takeCalls() hands over the recorded lines and
 * empties the record.
 */
#include "core/MidiCntrState.h"
#include "support/FakePageServices.h"
#include "support/WidgetDriver.h"
#include "widgets/PianoPad.h"
#include "widgets/VekCont.h"

using namespace WidgetDriver;

TEST (FakePageServices, RecordsWhatWidgetsSendAndChangeWithoutCarryingItOut)
{
    FakePageServices fake;
    // These are what the piano key reads when it plays: the recorded note on and note off below
    // carry channel 3 and velocity 90 from here.
    fake.values.currentChannel = 3;
    fake.values.keyboardOctave = 2;
    fake.values.keyboardVelocity = 90;

    PianoKey key (&fake, 5, false);
    key.press (10);
    key.release();

    VekCont box (fake);
    box.setParameter (17, "Key", 0, 127, 777);
    box.setStyle (0, 0, 180, 40, VekCont::valueBox);
    box.channel = 2;
    box.addressA = 5;
    box.addressB = 6;
    // The scripted menu answers the click with "C4", so the box takes 60 without recording a send.
    fake.answers.expectMenuChoice ("C4");
    click (box, 20, 8);   // a menu choice is shown, not sent
    EXPECT_EQ (box.getValue(), 60);
    // One wheel step from 60 is the box's only send: the block carries addressA 5, channel 2,
    // addressB 6 and the value 61.
    wheel (box, 1.0f);
    // The call is recorded with 20 as given, while getCurrentChannel below reads 16.
    fake.setCurrentChannel (20);

    EXPECT_EQ (fake.takeCalls(), juce::StringArray ({ "sendNoteOn 3 29 90", "sendNoteOff 3 29",
                                                      "sendRemoteControlBlock 5 2 6 0 0 0 61", "setCurrentChannel 20" }));
    // takeCalls emptied the record, so nothing is left to read.
    EXPECT_TRUE (fake.calls().isEmpty());
    // The page reads back what it set; the state behind the reads is untouched.
    EXPECT_EQ (fake.getCurrentChannel(), 16);
    EXPECT_EQ (fake.readState().getCurrentChannel(), 1);

    // The body is recorded as space-separated two-digit hex bytes.
    const juce::uint8 body[] = { 0x07, 0x46, 0x7f };
    fake.sendFramedSysex (juce::MemoryBlock (body, sizeof (body)));
    fake.setSettingsEntry (43, "1");
    // Status words are recorded as eight hex digits with a 0x prefix.
    fake.postStatus (0x0b000001);
    // Each page code is recorded as its number. The fake also keeps the current code and the one
    // before it, so two calls leave pageProgram current and pageMixer previous.
    fake.recordPageCode (pageMixer);
    fake.recordPageCode (pageProgram);
    EXPECT_EQ (fake.takeCalls(), juce::StringArray ({ "sendFramedSysex 07 46 7f", "setSettingsEntry 43 \"1\"",
                                                      "postStatus 0x0b000001", "recordPageCode 113", "recordPageCode 122" }));
    EXPECT_EQ (fake.getCurrentPageCode(), pageProgram);
    EXPECT_EQ (fake.getPreviousPageCode(), pageMixer);
}

TEST (FakePageServices, ReadsAnswerFromAThrowAwayStateWithSimulatedDevices)
{
    FakePageServices fake;
    // The fake's state starts on simulated MIDI devices: one input and one output, and the output
    // is not open.
    EXPECT_EQ (fake.getInputNames(), juce::StringArray ({ "Sim In" }));
    EXPECT_EQ (fake.getOutputNames(), juce::StringArray ({ "Sim Out" }));
    EXPECT_FALSE (fake.isOutputOpen());

    // The factory banks are there to list and name.
    const auto* programs = fake.storeOfType (otProgram);
    ASSERT_NE (programs, nullptr);
    EXPECT_GT (programs->listRecordNumbers (4, 0).size(), 100);
    // Value texts are answered by the RN7 object of the throw-away state.
    EXPECT_EQ (fake.getValueText (2100, 1), fake.readState().getRN7().getValueText (2100, 1));

    // A test prepares what the page reads; the page's own changes are only recorded.
    fake.readState().setParameterValue (46, 7);
    // The change is only recorded, so the value prepared above still reads 7.
    fake.applyParameterChange (46, 1);
    EXPECT_EQ (fake.getParameterValue (46), 7);
    EXPECT_EQ (fake.takeCalls(), juce::StringArray ({ "applyParameterChange 46 1" }));

    // A test queues status words directly; takeEvents hands them out and empties the queue.
    fake.pendingStatus.add (0x03000000);
    juce::Array<juce::uint32> status;
    juce::Array<juce::uint64> words;
    fake.takeEvents (status, words);
    EXPECT_EQ (status, juce::Array<juce::uint32> ({ 0x03000000 }));
    EXPECT_TRUE (fake.pendingStatus.isEmpty());
}
