/*
 * Tests the write panel against a simulated instrument link: the free number it proposes, the
 * description it asks for on opening, how a typed name is padded and cut to seven bits, the
 * controllers a category choice sends, and what writing, cancelling and a refused read-back send
 * and report. The fixture builds each panel through open(), counts its change messages and reads
 * back what the instrument received, either as system-exclusive messages or as controller triples.
 * Most checks run the message loop until a condition holds, since sending and answers arrive
 * asynchronously.
 */
#include "library/WritePanel.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/ByteHelpers.h"
#include "support/InstrumentLinkFixture.h"
#include "support/ProgramRecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/WidgetDriver.h"

namespace
{
using Bytes = std::vector<int>;

// A part's virtual-parameter block holding one description entry.
juce::MemoryBlock partBlockWith (const juce::String& text)
{
    // The last header value is the text's length and the raw UTF-8 bytes follow, so the text is
    // expected to be ASCII for its character count to match the bytes appended.
    auto block = bytesOf ({ 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x80, 0, 0, 0, text.length() });
    block.append (text.toRawUTF8(), (size_t) text.length());
    return block;
}

juce::MemoryBlock multiDescriptionWith (const juce::String& text)
{
    auto block = bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0, text.length() });
    block.append (text.toRawUTF8(), (size_t) text.length());
    return block;
}

// An object as the instrument holds it: a 20-character name, then its bytes.
juce::MemoryBlock objectNamed (const juce::String& name, int size)
{
    // The first 20 bytes are the name padded with spaces (a longer name is cut to 20); each later
    // byte is (i * 7) & 0x7f, which stays below 128, e.g. byte 20 holds 140 & 0x7f = 12.
    juce::MemoryBlock object ((size_t) size, true);
    for (int i = 0; i < size; ++i)
        object[(size_t) i] = (char) (i < 20 ? name.paddedRight (' ', 20)[i] : (i * 7) & 0x7f);
    return object;
}

class WritePanelTest : public InstrumentLinkFixture
{
protected:
    // Menus and dialogs go to the scripted UI, so tests set the answer a menu will give before
    // pressing its button.
    WritePanelTest()
    {
        services->useUi (ui);
        services->setCurrentChannel (3);   // part 2
    }

    ~WritePanelTest() override
    {
        // The panel goes first and the loop then runs, so anything it posted on its way out is
        // handled while the fixture's other members still exist.
        panel.reset();
        runMessageLoop (5);
    }

    // A second call replaces the earlier panel, destroying it. The 1028 by 730 passed on becomes
    // the panel's bounds, as the layout test checks.
    WriteSnd& open (int kind, int number, int mode, int channel = 2)
    {
        panel = std::make_unique<WriteSnd> (*services, kind, number, channel);
        panel->addChangeListener (&changes);
        panel->showForObject (1028, 730, mode);
        return *panel;
    }

    // The panel's words so far (the change messages delivered first).
    std::vector<std::pair<int, int>> events()
    {
        // Delivering the pending change messages first makes the list include words the panel has
        // posted but not yet announced.
        panel->dispatchPendingMessages();
        std::vector<std::pair<int, int>> words;
        for (auto w : panel->events)
            words.emplace_back (ControlEvent { w }.kind(), ControlEvent { w }.value());
        return words;
    }

    // Only messages that start with 0xf0, the system-exclusive start byte, count; empty ones are
    // skipped.
    std::vector<Bytes> sysexHeard() const
    {
        std::vector<Bytes> messages;
        for (const auto& m : instrument->received())
            if (! m.isEmpty() && (juce::uint8) m[0] == 0xf0)
                messages.push_back (toInts (m));
        return messages;
    }

    // The channel messages heard, as (status, controller, value) triples.
    std::vector<Bytes> controllersHeard() const
    {
        std::vector<Bytes> triples;
        for (const auto& m : instrument->received())
        {
            const auto b = toInts (m);
            // Reads whole three-byte groups from the start of each message while the status byte's
            // high half is 0xb (a control change), stopping at the first other status or at a
            // short tail.
            for (size_t i = 0; i + 2 < b.size() && (b[i] & 0xf0) == 0xb0; i += 3)
                triples.push_back ({ b[i], b[i + 1], b[i + 2] });
        }
        return triples;
    }

    // Waits until the instrument has heard this many system-exclusive messages.
    bool waitForSysex (size_t count)
    {
        // Succeeds at this many or more, so callers that need an exact list compare sysexHeard()
        // afterwards.
        return runMessageLoopUntil ([this, count] { return sysexHeard().size() >= count; });
    }

    bool heard (const Bytes& message) const
    {
        const auto all = sysexHeard();
        return std::find (all.begin(), all.end(), message) != all.end();
    }

    // Dereferences the store for the type without a check, so the type must be one the RN7 holds.
    ObjectBankStore& store (int type) { return *state->getRN7().getStoreOfType (type); }

    ScriptedUi ui;
    std::unique_ptr<WriteSnd> panel;
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;
};

// The expected rename message: the number goes out as its high and low 7-bit halves, e.g. 4200
// gives 32 and 104. The name must be at least 16 characters, since exactly 16 are read.
Bytes nameBlock (int command, int number, int value, const juce::String& name16)
{
    Bytes b { 0xf0, 0x07, 0x46, 0x07, 0x00, command, number / 128, number % 128, value, 0, 0, 0x11 };
    for (int i = 0; i < 16; ++i)
        b.push_back ((int) name16[i]);
    b.insert (b.end(), { 0, 0, 0xf7 });
    return b;
}

// Both type and number go low half first here, e.g. type 155 gives 27, 1 and number 4200 gives
// 104, 32.
Bytes infoRequest (int type, int number)
{
    return { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x5a, 0x20, 0x00, type % 128, type / 128, number % 128, number / 128, 0xf7 };
}
} // namespace

TEST_F (WritePanelTest, TheFreeNumberIsTheFirstUserNumberWithoutAnObject)
{
    const auto record = objectNamed ("Taken", 40);
    std::map<int, juce::MemoryBlock> fiveTaken, allTaken;
    for (int n = 4096; n <= 4100; ++n)
        fiveTaken[n] = record;
    for (int n = 4096; n <= 8191; ++n)
        allTaken[n] = record;
    // A 20-byte record holds only a name, and the store counts it absent, so 4101 is the first
    // free number.
    fiveTaken[4101] = juce::MemoryBlock (20, true);   // 20 bytes: absent

    struct Case { const char* what; std::map<int, juce::MemoryBlock> records; int proposed; };
    const Case cases[] = { { "4096-4100 taken", fiveTaken, 4101 }, { "every one taken", allTaken, 4096 }, { "none taken", {}, 4096 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ObjectBankStore bank;
        bank.indexBank (otProgram, recordbuilder::taggedBank (otProgram, 8191, c.records), 8191);
        // A full bank and an empty bank both give 4096, as does no bank at all below.
        EXPECT_EQ (writerules::proposeFreeNumber (&bank), c.proposed);
    }
    EXPECT_EQ (writerules::proposeFreeNumber (nullptr), 4096);

    // The panel shows the proposal and selects it in its list.
    for (int n = 4096; n <= 4100; ++n)
        services->storeObject (otProgram, n, record, {});
    // The services' store gets the same picture, 4096 to 4100 taken and 4101 free, so the panel
    // proposes 4101.
    services->removeObject (otProgram, 4101);
    auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack);
    EXPECT_EQ (p.getDisplay().getNumber(), 4101);
    EXPECT_EQ (p.getList().getSelectedValue(), 4101);
}

TEST_F (WritePanelTest, OpeningAsksForTheDescriptionAndTheAnswerFillsIt)
{
    struct Case { int kind; Bytes request; juce::String text; };
    instrument->setPartBlock (2, partBlockWith ("Warm Pad"));
    instrument->setEditedMultiDescription (multiDescriptionWith ("Big Split"));
    const Case cases[] = {
        { SelectorListType::programs, { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0xf7 }, "Warm Pad" },
        { SelectorListType::setups, { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 0x00, 0x00, 0x00, 0x33, 0x00, 0x00, 0xf7 }, "Big Split" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // Clearing first leaves only what opening the panel sends, which must be exactly the one
        // request.
        instrument->clearReceived();
        auto& p = open (c.kind, 1, WriteSnd::nameAndReadBack);
        ASSERT_TRUE (waitForSysex (1));
        EXPECT_EQ (sysexHeard(), std::vector<Bytes> { c.request });
        // The description arrives with the instrument's answer, after the request, so the test
        // waits for it.
        EXPECT_TRUE (runMessageLoopUntil ([&p, &c] { return p.getDescriptionEditor().getDescriptionText() == c.text; }));
    }
}

TEST_F (WritePanelTest, RenamedNamesGoOutPaddedAndSevenBitOnly)
{
    // Traced through the second case below: codes 20 to 127 are kept and every other one becomes a
    // space, so 1, 19, 128, 0x9f, 0xff and 0x20ac each turn into a space, and the 11 characters
    // are padded with five spaces to 16.
    const juce::juce_wchar oddCodes[] = { 'A', 1, 19, 20, '~', 127, 128, 0x9f, 0xff, 0x20ac, 'z', 0 };
    const juce::String odd { juce::CharPointer_UTF32 (oddCodes) };
    struct Case { juce::String typed; juce::String pending; juce::String sent; };
    const Case cases[] = {
        { "Strings1", "Strings1        ", "Strings1        " },
        { odd, odd.paddedRight (' ', 16),
          juce::String ("A  ") + juce::String::charToString (20) + "~" + juce::String::charToString (127) + "    z     " },
    };
    int number = 4300;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pending);
        auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack);
        p.getButton (WriteSnd::renameId).notifyListeners();
        ASSERT_NE (p.getRenameField(), nullptr);
        // The rename field opens 10 pixels below the name display.
        EXPECT_EQ (p.getRenameField()->getBounds().getPosition(), p.getDisplay().getPosition().translated (0, 10));
        p.getRenameField()->getEditor().setText (c.typed, false);
        p.getRenameField()->getOkButton().notifyListeners();
        EXPECT_EQ (p.getRenameField(), nullptr);
        // The pending name keeps the typed characters and only pads them, while the display shows
        // the text as typed; the seven-bit cut happens on sending.
        EXPECT_EQ (p.getPendingName(), c.pending);
        EXPECT_EQ (p.getDisplay().getNameText(), c.typed);

        instrument->clearReceived();
        // Each case writes to its own number, starting at 4300.
        p.getDisplay().setNumber (number);
        p.getButton (WriteSnd::writeId).notifyListeners();
        ASSERT_TRUE (waitForSysex (1));
        // The value byte is the panel's channel, 2 by default.
        EXPECT_EQ (sysexHeard(), std::vector<Bytes> { nameBlock (0x02, number, 2, c.sent) });
        ++number;
    }
    EXPECT_TRUE (instrument->waitUntilAnswersDelivered());
    // Waiting for every answer first means any data byte the instrument rejected would have been
    // counted.
    EXPECT_EQ (instrument->badDataBytesSeen(), 0);

    // Cancel leaves the name as it was.
    auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack);
    const auto before = p.getDisplay().getNameText();
    p.getButton (WriteSnd::renameId).notifyListeners();
    p.getRenameField()->getEditor().setText ("Other", false);
    p.getRenameField()->getCancelButton().notifyListeners();
    EXPECT_EQ (p.getDisplay().getNameText(), before);
}

TEST_F (WritePanelTest, CategoriesSendTheRemoteSelectOnThePartsChannel)
{
    // The part's channel 2 puts 0xb2 on every controller below.
    auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack, 2);
    instrument->clearReceived();

    // The third category (counted from "-----------", category 0) is E. PIANO.
    ui.expectMenuChoice ("E. PIANO");
    p.getButton (WriteSnd::mainCategoryId).notifyListeners();
    EXPECT_EQ (p.getDisplay().getCategory(), 2);
    EXPECT_EQ (p.getDisplay().getInfoText(), "E. PIANO");
    ASSERT_TRUE (runMessageLoopUntil ([this] { return controllersHeard().size() >= 7; }));
    // Seven controllers per choice; the category number itself goes out as the value of controller
    // 119.
    EXPECT_EQ (controllersHeard(), (std::vector<Bytes> { { 0xb2, 110, 1 }, { 0xb2, 111, 0 }, { 0xb2, 112, 0 }, { 0xb2, 113, 0 },
                                                        { 0xb2, 114, 0 }, { 0xb2, 118, 64 }, { 0xb2, 119, 2 } }));

    instrument->clearReceived();
    // The menu's fourth item is taken, which the panel maps to sub-type 3; this changes
    // controllers 114 and 119.
    ui.expectMenu (4);   // the third sub-category entry: sub-type 3
    p.getButton (WriteSnd::subCategoryId).notifyListeners();
    EXPECT_EQ (p.getDisplay().getSubType(), 3);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return controllersHeard().size() >= 7; }));
    EXPECT_EQ (controllersHeard()[4], (Bytes { 0xb2, 114, 1 }));
    EXPECT_EQ (controllersHeard()[6], (Bytes { 0xb2, 119, 3 }));

    // A dismissed menu changes and sends nothing.
    instrument->clearReceived();
    ui.expectMenu (0);
    p.getButton (WriteSnd::mainCategoryId).notifyListeners();
    runMessageLoop (20);
    EXPECT_EQ (p.getDisplay().getCategory(), 2);
    EXPECT_TRUE (instrument->received().empty());
}

TEST_F (WritePanelTest, WritingAMultiSendsNameAndDescriptionThenReadsItBack)
{
    const auto written = objectNamed ("Edited Multi", 600);
    instrument->setWriteSource (otMulti, written);
    // Removing 4200 first makes it free, so selecting it in the list fills the display with that
    // number.
    services->removeObject (otMulti, 4200);
    auto& p = open (SelectorListType::setups, 0, WriteSnd::nameAndReadBack);
    runMessageLoop (10);
    p.getList().selectByValue (4200, true);
    runMessageLoop (10);
    ASSERT_EQ (p.getDisplay().getNumber(), 4200);
    p.getDisplay().setName ("Split Lead");
    p.getDescriptionEditor().getTextField().setText ("Bass left", false);

    instrument->clearReceived();
    p.getButton (WriteSnd::writeId).notifyListeners();
    // The read-back waits its delay on the panel's timer, which the test steps.
    ASSERT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), writerules::kReadBackDelayMs);
    p.stopTimer();
    ASSERT_TRUE (waitForSysex (2));
    auto sent = sysexHeard();
    EXPECT_EQ (sent[0], nameBlock (0x0b, 4200, 0, "Split Lead      "));
    // Only the first 12 bytes are compared; 32 and 104 are 4200's high and low halves again.
    EXPECT_EQ (Bytes (sent[1].begin(), sent[1].begin() + 12), (Bytes { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x0b, 32, 104, 0x20, 0x33, 0x00, 0x01 }));
    EXPECT_EQ (p.getStage(), WriteSnd::Stage::written);

    // After the delay the information request for 155/4200, then the object comes back.
    EXPECT_FALSE (heard (infoRequest (155, 4200)));
    p.timerCallback();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return heard (infoRequest (155, 4200)); }));
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! events().empty(); }));
    runMessageLoop (50);
    // Exactly one word, written with the number, and its type still marks a multi.
    EXPECT_EQ (events(), (std::vector<std::pair<int, int>> { { eventkind::written, 4200 } }));
    EXPECT_EQ (ControlEvent { p.events[0] }.type(), SelectorListType::setups);
    EXPECT_EQ (store (otMulti).getRecordName (4200).trimEnd(), "Split Lead");
    EXPECT_EQ (instrument->getMultiInfo (4200), juce::MemoryBlock ("Bass left", 9));
    EXPECT_FALSE (services->getRepliesToTransfer());
    EXPECT_TRUE (runMessageLoopUntil ([&p] { return p.getReadDialog() == nullptr; }));
    EXPECT_EQ (instrument->badDataBytesSeen(), 0);

    // A later end of some other transfer is not this write's end.
    services->transfer().reset();
    runMessageLoop (20);
    EXPECT_EQ (events().size(), 1u);
}

TEST_F (WritePanelTest, WritingAProgramByModeAndCancel)
{
    instrument->setWriteSource (otProgram, objectNamed ("Part Program", 300));
    {
        SCOPED_TRACE ("mode 20: the name block with the channel, then the read-back");
        auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack, 5);
        p.getDisplay().setNumber (4500);
        p.getDisplay().setName ("Pad");
        instrument->clearReceived();
        p.getButton (WriteSnd::writeId).notifyListeners();
        ASSERT_TRUE (waitForSysex (1));
        // The value byte is 5, the channel the panel was opened on.
        EXPECT_EQ (sysexHeard()[0], nameBlock (0x02, 4500, 5, "Pad             "));
        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! events().empty(); }));
        EXPECT_TRUE (heard (infoRequest (138, 4500)));
        EXPECT_EQ (events(), (std::vector<std::pair<int, int>> { { eventkind::written, 4500 } }));
        EXPECT_EQ (store (otProgram).getRecordName (4500).trimEnd(), "Pad");
    }
    {
        SCOPED_TRACE ("mode 21: the program's three object-data messages, no read-back");
        auto& p = open (SelectorListType::programs, 1, WriteSnd::wholeProgram, 5);
        p.getDisplay().setNumber (1);
        instrument->clearReceived();
        p.getButton (WriteSnd::writeId).notifyListeners();
        ASSERT_TRUE (waitForSysex (3));
        const auto sent = sysexHeard();
        // Whole-program mode sends three object messages that differ only in two selector bytes,
        // and posts no written word since no read-back follows.
        ASSERT_EQ (sent.size(), 3u);
        const int selectors[][2] = { { 4, 3 }, { 5, 3 }, { 0, 1 } };
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (Bytes (sent[i].begin(), sent[i].begin() + 12),
                       (Bytes { 0xf0, 0x07, 0x46, 0x07, 0x00, 0x02, 0, 0, 5, selectors[i][0], 0, selectors[i][1] }));
        EXPECT_TRUE (events().empty());
    }
    {
        SCOPED_TRACE ("CANCEL: the close word, nothing sent");
        auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack, 5);
        instrument->clearReceived();
        p.getButton (WriteSnd::cancelId).notifyListeners();
        // Nor does anything come by a message the cancel posted; the instrument hears what is
        // sent on the sending thread, so what it heard is complete once they are delivered.
        deliverPendingMessages();
        // A cancelled panel sends nothing and has no read-back timer running; its only word is
        // close with value 0.
        EXPECT_FALSE (p.isTimerRunning());   // no read-back is on its way
        EXPECT_EQ (events(), (std::vector<std::pair<int, int>> { { eventkind::close, 0 } }));
        EXPECT_TRUE (instrument->received().empty());
    }
}

TEST_F (WritePanelTest, ARefusedReadBackClosesAsCancelAndIsNotReportedWritten)
{
    // The instrument keeps nothing under the number: it refuses the read-back.
    store (otProgram).replaceRecord (4600, objectNamed ("Old", 100), {});
    auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack, 0);
    p.getDisplay().setNumber (4600);
    p.getButton (WriteSnd::writeId).notifyListeners();

    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! events().empty(); }));
    // The dialog whose sequencer pressed CANCEL is gone once that call has returned.
    EXPECT_TRUE (runMessageLoopUntil ([&p] { return p.getReadDialog() == nullptr; }));
    runMessageLoop (50);
    // A refused read-back ends as a cancel would, with close and not written.
    EXPECT_EQ (events(), (std::vector<std::pair<int, int>> { { eventkind::close, 0 } }));
    EXPECT_FALSE (services->getRepliesToTransfer());
    EXPECT_FALSE (store (otProgram).isRecordPresent (4600));
}

TEST_F (WritePanelTest, LaysOutOverTheWindowAndOpensTheDescriptionForEditing)
{
    auto& p = open (SelectorListType::programs, 1, WriteSnd::nameAndReadBack);
    // e centres a 454-pixel-wide layout in the 1028-pixel window: (1028 - 454) / 2 = 287, so for
    // example the write button's left edge is 474 + 287 = 761.
    const int e = (1028 - 454) / 2;
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));
    EXPECT_EQ (p.getButton (WriteSnd::writeId).getBounds(), juce::Rectangle<int> (474 + e, 464, 80, 36));
    EXPECT_EQ (p.getButton (WriteSnd::renameId).getBounds(), juce::Rectangle<int> (-136 + e, 228, 76, 36));
    EXPECT_EQ (p.getList().getBounds(), juce::Rectangle<int> (e + 160, 88, 274, 612));
    EXPECT_EQ (p.getDisplay().getPosition(), juce::Point<int> (e - 150, 120));
    EXPECT_EQ (p.getDescriptionEditor().getBounds(), juce::Rectangle<int> (e - 202, 320, 320, 100));
    EXPECT_TRUE (p.getButton (WriteSnd::mainCategoryId).isVisible());

    WidgetDriver::press (p.getDescriptionEditor(), 10.0f, 10.0f);
    // Pressing the description editor grows it to the panel's whole area and puts it in its
    // editing state.
    EXPECT_EQ (p.getDescriptionEditor().getBounds(), p.getLocalBounds());
    EXPECT_EQ (p.getDescriptionEditor().getState(), InfoDescClass::editingState);

    // A multi has no categories.
    auto& m = open (SelectorListType::setups, 1, WriteSnd::nameAndReadBack);
    // Both category buttons are hidden for multis, so no controllers can be sent for one.
    EXPECT_FALSE (m.getButton (WriteSnd::mainCategoryId).isVisible());
    EXPECT_FALSE (m.getButton (WriteSnd::subCategoryId).isVisible());
}
