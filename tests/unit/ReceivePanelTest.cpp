/*
 * Tests the receive panel, which opens a range dialog for an object kind, reads each number in
 * that range from a simulated instrument into the store, and then closes the dialog. The fixture
 * drops the run fixture's own sequencer and stops listening to the transfer, so the dialog's
 * sequencer alone receives the replies. Each test presses buttons through notifyListeners and then
 * runs the message loop until the panel reaches the state it checks. A ChangeCounter records the
 * change messages the panel broadcasts, which is how the EXIT test sees the panel ask its window
 * to close.
 */
#include "library/ReceivePanel.h"
#include "support/ByteHelpers.h"
#include "support/ReadRunFixture.h"
#include "support/ScriptedUi.h"

namespace
{
// Counts every change callback it receives, so a test can wait for an exact number of broadcasts.
struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

class ReceivePanelTest : public ReadRunFixture
{
protected:
    ReceivePanelTest()
    {
        // The dialog brings its own sequencer and takes the replies itself.
        sequencer.reset();
        services->transfer().removeChangeListener (this);
        // The 1028 by 666 size matches the images in the paint test, and the dialog is expected to
        // cover exactly these local bounds.
        panel.setBounds (0, 64, 1028, 666);
        panel.addChangeListener (&changes);
    }
    // The counter is declared after the panel and so is destroyed first; removing it here keeps
    // the panel from holding a dangling listener.
    ~ReceivePanelTest() override { panel.removeChangeListener (&changes); }

    // Acts as a click on the button for the given kind number; the tests use kinds 138, 155 and
    // 156.
    void press (int kind) { panel.getKindButton (kind)->notifyListeners(); }

    // Waits until the dialog has closed (its close delay after CANCEL).
    bool dialogCloses()
    {
        return runMessageLoopUntil ([this] { return panel.getDialog() == nullptr; });
    }

    RecTrn panel { *services };
    ChangeCounter changes;
};
} // namespace

TEST_F (ReceivePanelTest, AKindButtonOpensTheDialogWithTheKindsRange)
{
    EXPECT_EQ (panel.getMode(), ProgBarMode::receive);
    press (138);
    auto* dialog = panel.getDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getCaption(), "Receive Programs");
    EXPECT_EQ (dialog->getFromField().getText(), "4096");
    EXPECT_EQ (dialog->getToField().getText(), "8191");
    EXPECT_EQ (dialog->getStatus(), "");
    EXPECT_EQ (dialog->getFillWidth(), 1);
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_TRUE (dialog->getBounds() == panel.getLocalBounds());
    EXPECT_FALSE (panel.getExitButton().isVisible());
    EXPECT_TRUE (services->getRepliesToTransfer());
    EXPECT_TRUE (instrument->received().empty());

    // CANCEL before START: nothing was asked for, and the dialog goes.
    dialog->getCancelButton().notifyListeners();
    // The cancel does not remove the dialog at once; it only goes after its close delay.
    EXPECT_NE (panel.getDialog(), nullptr);
    ASSERT_TRUE (dialogCloses());
    EXPECT_TRUE (panel.getExitButton().isVisible());
    EXPECT_FALSE (services->getRepliesToTransfer());
}

// The To field of 9000 is cut back to 8192, so only 8191 and 8192 are read, each as an info
// request followed by a 200-byte data request.
TEST_F (ReceivePanelTest, StartReadsTheClampedRangeAndTheEndOfTheRunClosesTheDialog)
{
    instrument->setObject (156, 8191, makeObject ("Chain 8191", 200));
    instrument->setObject (156, 8192, makeObject ("Chain 8192", 200));
    press (156);
    auto* dialog = panel.getDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getFromField().setText ("8191");
    dialog->getToField().setText ("9000");
    dialog->getStartButton().notifyListeners();

    EXPECT_EQ (dialog->getToField().getText(), "8192");
    EXPECT_FALSE (dialog->getFromField().isEnabled());
    EXPECT_FALSE (dialog->getStartButton().isVisible());
    // Once START is hidden, CANCEL is shown 290 pixels from the bar's left edge.
    EXPECT_EQ (dialog->getCancelButton().getX(), ProgBar::x0 + 290);

    ASSERT_TRUE (dialogCloses());
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 156 8191", "data 156 8191 0 200", "info 156 8192", "data 156 8192 0 200" }));
    EXPECT_EQ (storeOf (156).getRecordName (8191).trimEnd(), "Chain 8191");
    EXPECT_TRUE (panel.getExitButton().isVisible());
    EXPECT_FALSE (services->getRepliesToTransfer());
    // The run counter is back at zero once the run has ended.
    EXPECT_EQ (services->transfer().transfer.runActive, 0);

    // EXIT: the close code and the change message for the window.
    panel.getExitButton().notifyListeners();
    EXPECT_EQ (panel.getCloseCode(), kExitCommand);
    // The change message comes asynchronously, so the loop runs until the counter reaches exactly
    // one.
    EXPECT_TRUE (runMessageLoopUntil ([this] { return changes.count == 1; }));
}

TEST_F (ReceivePanelTest, CancelMidRunClosesAfter200MsAndLaterRepliesReachNothing)
{
    instrument->setObject (138, 5000, makeObject ("First", 300));
    instrument->setObject (138, 5001, makeObject ("Second", 300));
    // With silent data for 5001, the run stops after asking for 5001's data, which gives the test
    // a fixed point mid-run to cancel.
    instrument->setFault (5001, SimInstrument::Fault::silentData);   // the run waits on 5001's data
    const auto before = storeOf (138).getRecord (5001);

    press (138);
    auto* dialog = panel.getDialog();
    dialog->getFromField().setText ("5000");
    dialog->getToField().setText ("5002");
    dialog->getStartButton().notifyListeners();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return requestsHeard().contains ("data 138 5001 0 300"); }));
    // The status shows the number and the name, padded with blanks to twenty characters.
    EXPECT_EQ (dialog->getStatus(), "Receiving ID#: 5001 Second              ");
    EXPECT_GT (dialog->getFillWidth(), 1);

    // It stays up for its close delay, on the panel's timer, which the test steps.
    dialog->getCancelButton().notifyListeners();
    EXPECT_NE (panel.getDialog(), nullptr);
    ASSERT_TRUE (panel.isTimerRunning());
    EXPECT_EQ (panel.getTimerInterval(), RecTrn::kCloseDelayMs);
    // Stopping the timer and calling its callback directly closes the dialog without waiting out
    // kCloseDelayMs.
    panel.stopTimer();
    panel.timerCallback();
    EXPECT_EQ (panel.getDialog(), nullptr);
    // 5000 was read before the cancel, so it stays stored.
    EXPECT_EQ (storeOf (138).getRecordName (5000).trimEnd(), "First");
    EXPECT_EQ (services->transfer().transfer.runActive, 0);

    // The data the run waited for turns up late: it is stored nowhere and asks for nothing.
    instrument->clearReceived();
    // A data reply for the abandoned 5001 is injected after the close; the record must match the
    // copy taken before the run, and no request may follow.
    fromInstrument (SimInstrument::objectDataReply (138, 5001, makeObject ("Second", 300), 0, 300));
    runMessageLoop (50);
    EXPECT_EQ (toInts (storeOf (138).getRecord (5001)), toInts (before));
    EXPECT_TRUE (instrument->received().empty());

    // The next dialog starts afresh, with nothing left over.
    instrument->setFault (5001, SimInstrument::Fault::none);
    press (138);
    panel.getDialog()->getFromField().setText ("5001");
    panel.getDialog()->getToField().setText ("5001");
    panel.getDialog()->getStartButton().notifyListeners();
    ASSERT_TRUE (dialogCloses());
    EXPECT_EQ (requestsHeard(), juce::StringArray ({ "info 138 5001", "data 138 5001 0 300" }));
    EXPECT_EQ (storeOf (138).getRecordName (5001).trimEnd(), "Second");
}

TEST_F (ReceivePanelTest, TheEndOfARunSaysHowManyNumbersWereRefused)
{
    ScriptedUi ui;
    services->useUi (ui);
    for (int n = 5010; n <= 5012; ++n)
        instrument->setObject (138, n, makeObject ("Held " + juce::String (n), 300, n));
    instrument->setFault (5011, SimInstrument::Fault::negativeAcknowledge);
    const auto stored = makeObject ("Stored 5011", 300);
    // Stores a local 5011 under a twenty-character padded name, so the test can check whether a
    // run removes it or keeps it.
    const auto storeIt = [this, &stored] { services->storeObject (138, 5011, stored, { "Stored 5011         ", 20 }); };
    storeIt();
    const auto before = storeOf (138).getRecord (5011);
    ASSERT_TRUE (storeOf (138).isRecordPresent (5011));

    auto run = [this]
    {
        press (138);
        panel.getDialog()->getFromField().setText ("5010");
        panel.getDialog()->getToField().setText ("5012");
        panel.getDialog()->getStartButton().notifyListeners();
        // Each run covers 5010 to 5012 and reports whether the dialog closed on its own.
        return dialogCloses();
    };

    // The instrument holds no 5011: an answer, not a refusal worth a word.
    ASSERT_TRUE (run());
    EXPECT_TRUE (ui.asked().empty());
    EXPECT_FALSE (storeOf (138).isRecordPresent (5011));

    // Busy with 5011: what was stored is kept, and the end of the run says so.
    storeIt();
    // With a refusal code set, the refusal counts as a real refusal and not as an absent number,
    // so the local copy is kept and one question is asked at the end.
    instrument->setRefusalCode (9);
    ui.expectQuestion (0).withTitle ("Not everything was read")
        .withText ("The instrument refused to send 1 of the numbers read.\n\nWhat was stored under those numbers is unchanged.")
        .withButtons ({ "OK" });
    ASSERT_TRUE (run());
    // The one scripted question was consumed, so it was asked exactly once.
    EXPECT_EQ (ui.pendingCount(), 0);
    EXPECT_EQ (toInts (storeOf (138).getRecord (5011)), toInts (before));
    EXPECT_EQ (storeOf (138).getRecordName (5012).trimEnd(), "Held 5012");
}

// In transmit mode the dialog only shows its caption: START leaves the START button visible and
// sends nothing to the instrument.
TEST_F (ReceivePanelTest, TransmitModeOnlyShowsItsCaption)
{
    panel.setMode (ProgBarMode::transmit);
    press (155);
    auto* dialog = panel.getDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getCaption(), "Transmit Multi");
    EXPECT_EQ (dialog->getFromField().getText(), "4096");
    dialog->getStartButton().notifyListeners();
    runMessageLoop (30);
    EXPECT_TRUE (dialog->getStartButton().isVisible());
    EXPECT_TRUE (instrument->received().empty());
    dialog->getCancelButton().notifyListeners();
    EXPECT_TRUE (dialogCloses());
}

// Once replies are no longer routed to the transfer, CANCEL neither closes the dialog nor arms the
// close timer.
TEST_F (ReceivePanelTest, CancelWithoutRoutingIsIgnored)
{
    press (138);
    services->setRepliesToTransfer (false);
    panel.getDialog()->getCancelButton().notifyListeners();
    // Nor does a close come by a message the cancel posted.
    deliverPendingMessages();
    EXPECT_FALSE (panel.isTimerRunning());   // no close is on its way
    EXPECT_NE (panel.getDialog(), nullptr);
}

TEST_F (ReceivePanelTest, PaintsIdleAndMidRun)
{
    instrument->setObject (138, 4096, makeObject ("Painted", 100));
    // A silent 4097 stops the run right after its first number, so the paint happens mid-run at a
    // known point.
    instrument->setFault (4097, SimInstrument::Fault::silent);
    juce::Image idle (juce::Image::ARGB, 1028, 666, true);
    {
        juce::Graphics g (idle);
        panel.paintEntireComponent (g, true);
    }
    // Idle background at a point well inside the panel.
    EXPECT_EQ (idle.getPixelAt (10, 300), juce::Colour (0xff191919));

    press (138);
    panel.getDialog()->getStartButton().notifyListeners();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return requestsHeard().contains ("info 138 4097"); }));
    juce::Image running (juce::Image::ARGB, 1028, 666, true);
    {
        juce::Graphics g (running);
        panel.paintEntireComponent (g, true);
    }
    // The dimmed panel behind the dialog, and the bar's background right of the fill.
    EXPECT_NE (running.getPixelAt (10, 300), idle.getPixelAt (10, 300));
    EXPECT_EQ (panel.getDialog()->getFillWidth(), 0);   // at the first number of 4096 .. 8191
}

// A ProgBar made as a single reader hides its range controls and CANCEL and START, and its
// sequencer covers only the number 1.
TEST_F (ReceivePanelTest, ASingleReaderShowsNothingOfTheRange)
{
    ProgBar reader (*services, 300, 50);
    reader.startTransfer (138, ProgBarMode::receive, true);
    EXPECT_FALSE (reader.getCancelButton().isVisible());
    EXPECT_FALSE (reader.getStartButton().isVisible());
    EXPECT_FALSE (reader.getFromField().isVisible());
    EXPECT_TRUE (reader.getSequencer().isSingle());
    EXPECT_EQ (reader.getSequencer().getFirst(), 1);
    EXPECT_EQ (reader.getSequencer().getLast(), 1);
}
