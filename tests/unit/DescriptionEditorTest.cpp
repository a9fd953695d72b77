/*
 * Checks the description codec and the description editor. The codec reads a program's description
 * from a virtual-parameter block of counted, length-prefixed entries, and a multi's description
 * from a block with a ten-byte header. It also rebuilds a virtual-parameter block with the new
 * description entry last. Every read and walk must stay inside the block whatever its counts and
 * lengths claim, which a seeded random test checks on 2000 blocks. The editor tests link a MIDI
 * state to a simulated instrument: blocks the instrument sends reach the editor through the
 * message loop, and an edit confirmed with OK goes back as a rebuilt block or a multi description.
 */
#include "panels/DescriptionEditor.h"
#include "model/InstrumentMessage.h"
#include "model/ProgramEdit.h"
#include "model/RN7Class.h"
#include "support/ByteHelpers.h"
#include "support/InstrumentLinkFixture.h"
#include "support/WidgetDriver.h"

namespace
{
// One entry as vptBlock writes it: lead and id become two big-endian bytes each, and data is
// written as its raw bytes.
struct Entry
{
    int lead, id;
    std::string data;
};

// A virtual-parameter block: six header bytes, the count, then the entries.
juce::MemoryBlock vptBlock (const std::vector<Entry>& entries, int count = -1)
{
    // The header bytes are filler that storeDescriptionEntry must copy unchanged.
    auto block = bytesOf ({ 0x11, 0x22, 0x33, 0x44, 0x55, 0x66 });
    // A count of -1 uses the real number of entries; any other value lets the count disagree with
    // what follows.
    const int n = count >= 0 ? count : (int) entries.size();
    block.append (bytesOf ({ n >> 8, n & 0xFF }).getData(), 2);
    for (const auto& e : entries)
    {
        const int len = (int) e.data.size();
        // Each entry header is eight bytes: lead, id, two fixed bytes, then the data length, all
        // big-endian. A 2-byte payload therefore makes a 10-byte entry.
        block.append (bytesOf ({ e.lead >> 8, e.lead & 0xFF, e.id >> 8, e.id & 0xFF, 0x7A, 0x7B, len >> 8, len & 0xFF }).getData(), 8);
        block.append (e.data.data(), e.data.size());
    }
    return block;
}

// Ids in the order walkVptEntries finds them, so a test sees both which entries a block holds and
// their order.
std::vector<int> idsOf (const juce::MemoryBlock& block)
{
    std::vector<int> ids;
    for (const auto& e : description::walkVptEntries (block))
        ids.push_back (e.id);
    return ids;
}

// The text's bytes, with no terminator.
juce::MemoryBlock textBlock (const std::string& text) { return juce::MemoryBlock (text.data(), text.size()); }
} // namespace

TEST (DescriptionText, ReadsAndWritesByTheInstrumentsRules)
{
    // A program's '@' is a line break; written back it is CR LF; read again CR and LF are dropped.
    const auto block = vptBlock ({ { 0, 5, "xy" }, { 0, 128, "Warm@Pad" } });
    // Only the id-128 entry is read; the id-5 entry is passed over.
    const auto shown = description::readProgramDescription (block);
    EXPECT_EQ (shown, "Warm\r\nPad");
    EXPECT_EQ (juce::StringArray::fromLines (shown).size(), 2);
    const auto written = description::textBytes (shown);
    EXPECT_EQ (toInts (written), toInts (textBlock ("Warm\r\nPad")));
    EXPECT_EQ (description::readProgramDescription (vptBlock ({ { 0, 128, "Warm\r\nPad" } })), "WarmPad");
    // A text field's plain LF is written as CR LF too.
    EXPECT_EQ (toInts (description::textBytes ("a\nb")), toInts (textBlock ("a\r\nb")));

    // A multi's block: zero bytes dropped, every other byte as itself.
    EXPECT_EQ (description::readMultiDescription (bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0, 3, 0x41, 0, 0x42 })), "AB");
    // Header bytes 8-9 give the text length, 3. 0x40 reads as a line break and 0xE9 as the
    // character with that code.
    EXPECT_EQ (description::readMultiDescription (bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0, 3, 0x41, 0x40, 0xE9 })),
               juce::String ("A\r\n") + juce::String::charToString ((juce::juce_wchar) 0xE9));

    // 200 characters are cut to 127, with length 00 7F.
    const auto block200 = description::buildDescriptionBlock (juce::String::repeatedString ("x", 200));
    // 10 header bytes plus the 127 kept characters make 137.
    EXPECT_EQ (block200.getSize(), 10u + 127u);
    EXPECT_EQ (toInts (copyByteRange (block200, 0, 10)), (std::vector<int> { 0, 0, 0, 8, 0, 0, 0, 1, 0, 0x7F }));
    // An empty text builds no block at all, not a header with length 0.
    EXPECT_TRUE (description::buildDescriptionBlock ({}).isEmpty());
    // A break that would be cut in half is left out.
    EXPECT_EQ (description::textBytes (juce::String::repeatedString ("y", 126) + "\nz").getSize(), 126u);
}

TEST (DescriptionText, ReadsStayInsideTheBlock)
{
    struct Case { const char* what; juce::MemoryBlock block; juce::String program, multi; };
    // Counts and lengths beyond the block are read only as far as the block goes. A multi length
    // of 0xFFFF still yields the single byte "C", and a count of 0xFFFF still finds the one entry.
    // A block cut to 15 bytes holds no complete entry header, since 6 + 2 + 8 = 16 bytes are
    // needed.
    const Case cases[] = {
        { "empty", {}, {}, {} },
        { "multi length beyond the block", bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0xFF, 0xFF, 0x43 }), {}, "C" },
        { "count beyond the entries", vptBlock ({ { 0, 128, "Hi" } }, 0xFFFF), "Hi", {} },
        { "entry cut off by the end", copyByteRange (vptBlock ({ { 0, 128, "Hello" } }), 0, 15), {}, {} },
        { "only a header", bytesOf ({ 1, 2, 3, 4, 5, 6, 0, 9 }), {}, {} },
    };
    // In these cases each block is read both as a program block and as a multi block, and the form
    // it was not built as yields empty text.
    for (const auto& c : cases)
    {
        EXPECT_EQ (description::readProgramDescription (c.block), c.program) << c.what;
        EXPECT_EQ (description::readMultiDescription (c.block), c.multi) << c.what;
    }
}

TEST (DescriptionText, StoringReplacesOnlyTheDescriptionEntry)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock old;
        std::vector<int> ids;   // of the rebuilt block, in order
        int lead;               // bytes 0-1 of the new description entry
    };
    // Kept entries stay in order and the new entry goes last. Every entry whose id has low byte
    // 128 is dropped. The lead is copied from the first such entry, or is 0 when there is none, so
    // "two descriptions" keeps lead 3.
    const Case cases[] = {
        { "5 then 128", vptBlock ({ { 0, 5, "ab" }, { 0x0102, 128, "old" } }), { 5, 128 }, 0x0102 },
        { "no description", vptBlock ({ { 0, 5, "ab" } }), { 5, 128 }, 0 },
        // Any id whose low byte is 128 marks a description entry.
        { "0x0180 and 0x0080", vptBlock ({ { 0x0203, 0x0180, "k" }, { 0x0405, 0x0080, "d" }, { 0, 7, "" } }), { 7, 128 }, 0x0203 },
        { "0x0280 alone", vptBlock ({ { 0, 5, "" }, { 0x0909, 0x0280, "k" } }), { 5, 128 }, 0x0909 },
        { "two descriptions", vptBlock ({ { 3, 128, "a" }, { 0, 9, "z" }, { 4, 128, "b" } }), { 9, 128 }, 3 },
        { "count beyond the entries", vptBlock ({ { 0, 5, "ab" } }, 40), { 5, 128 }, 0 },
        { "more than fifty entries", vptBlock (std::vector<Entry> (60, { 0, 6, "q" })), std::vector<int> (60, 6), 0 },
    };
    for (auto c : cases)
    {
        // The 60-entry case lists only the kept ids; its closing 128 is added here.
        if (c.ids.size() == 60)
            c.ids.push_back (128);
        const auto rebuilt = description::storeDescriptionEntry (c.old, "New");
        EXPECT_EQ (idsOf (rebuilt), c.ids) << c.what;
        // Bytes 6-7 of the rebuilt block hold the real count, whatever count the old block
        // claimed.
        EXPECT_EQ ((rebuilt[6] << 8) | (juce::uint8) rebuilt[7], (int) c.ids.size()) << c.what;
        EXPECT_EQ (toInts (copyByteRange (rebuilt, 0, 6)), toInts (copyByteRange (c.old, 0, 6))) << c.what;
        EXPECT_EQ (description::readProgramDescription (rebuilt), "New") << c.what;
        const auto last = description::walkVptEntries (rebuilt).back();
        // The new entry is the lead, id 0x0080, two zero bytes, length 3, then "New". Its fixed
        // bytes are zero, not copied from the old entry.
        EXPECT_EQ (toInts (copyByteRange (rebuilt, (size_t) last.offset, rebuilt.getSize())),
                   (std::vector<int> { c.lead >> 8, c.lead & 0xFF, 0, 0x80, 0, 0, 0, 3, 'N', 'e', 'w' })) << c.what;
        // Nothing trails the last entry.
        EXPECT_EQ ((int) rebuilt.getSize(), last.offset + last.size()) << c.what;
    }

    // The kept entries are copied unchanged.
    const auto old = vptBlock ({ { 0x0A0B, 5, "ab" }, { 0, 128, "old" } });
    const auto rebuilt = description::storeDescriptionEntry (old, "x");
    // Bytes 8 to 18 are the whole first entry, eight header bytes plus "ab", fixed bytes included.
    EXPECT_EQ (toInts (copyByteRange (rebuilt, 8, 18)), toInts (copyByteRange (old, 8, 18)));

    // Storing an empty text, or storing into a block too short for the six header bytes and the
    // two count bytes, returns an empty block.
    EXPECT_TRUE (description::storeDescriptionEntry (old, {}).isEmpty());
    EXPECT_TRUE (description::storeDescriptionEntry (bytesOf ({ 1, 2, 3, 4, 5, 6, 0 }), "x").isEmpty());
}

TEST (DescriptionText, AnyBlockWalksInsideItselfAndKeepsItsEntries)
{
    // The fixed seed 29 yields the same 2000 blocks on every run.
    juce::Random random (29);
    for (int round = 0; round < 2000; ++round)
    {
        juce::MemoryBlock block ((size_t) random.nextInt (80), false);
        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) (random.nextInt (4) == 0 ? 0x80 : random.nextInt (256));
        if (block.getSize() > 13 && random.nextBool())
        {
            // A short first entry now and then.
            block[12] = 0;
            block[13] = (char) random.nextInt (6);
        }

        const auto entries = description::walkVptEntries (block);
        for (const auto& e : entries)
            ASSERT_LE (e.offset + e.size(), (int) block.getSize());
        // The results are not checked; both reads only have to stay inside the block.
        description::readProgramDescription (block);
        description::readMultiDescription (block);

        const auto rebuilt = description::storeDescriptionEntry (block, "T");
        // Blocks of seven bytes or fewer have their id lists left unchecked; only longer blocks
        // are compared.
        if (block.getSize() <= 7)
            continue;
        std::vector<int> kept;
        for (const auto& e : entries)
            if (e.id != 128)
                kept.push_back (e.id);
        kept.push_back (128);
        ASSERT_EQ (idsOf (rebuilt), kept);
        ASSERT_EQ (description::readProgramDescription (rebuilt), "T");
    }
}

//==============================================================================
namespace
{
// The editor on a MIDI state whose ports lead to the simulated instrument.
class DescriptionEditorTest : public InstrumentLinkFixture
{
protected:
    // The instrument sends part p's virtual-parameter block (as it answers a request for it).
    void instrumentSendsPartBlock (int part, const juce::MemoryBlock& block)
    {
        // Wraps the block in an instrument data message for the given part, frames it as SysEx and
        // delivers it as if the instrument had sent it. The tests then run the message loop until
        // it shows.
        fromInstrument (frameInstrumentSysex (makeInstrumentDataMessage (0, 0x02, part, 4, 1, block), 0));
    }

    // Keeps each command heard and the source of the last one.
    struct Recorder : infoListener
    {
        void infoCommand (InfoDescClass* source, const juce::String& command) override { heard.add (command); from = source; }
        juce::StringArray heard;
        InfoDescClass* from = nullptr;
    };
};
} // namespace

TEST_F (DescriptionEditorTest, ProgramDescriptionEditedAndSentToThePart)
{
    InfoDescClass editor (InfoDescClass::programKind, false, *services);
    editor.setBounds (10, 10, 300, 80);
    // Current channel 3 means part 2, because parts count from 0 and channels from 1; channel 1
    // with part 0 in the next test follows the same rule.
    state->setCurrentChannel (3);

    // Another part's block changes nothing; the current part's is shown.
    instrumentSendsPartBlock (5, vptBlock ({ { 0, 128, "Other" } }));
    instrumentSendsPartBlock (2, vptBlock ({ { 0, 5, "ab" }, { 0x0102, 128, "Warm@Pad" } }));
    // Delivery goes through the message loop, so the test runs the loop until the text shows.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return editor.getDescriptionText().isNotEmpty(); }));
    EXPECT_EQ (editor.getDescriptionText(), "Warm\r\nPad");

    Recorder recorder;
    editor.addListener (&recorder);
    WidgetDriver::press (editor, 5, 5);
    // A press outside editing asks listeners, once, to open the input, naming the editor as the
    // source.
    EXPECT_EQ (recorder.heard, juce::StringArray ({ "ShowInfoInput" }));
    EXPECT_EQ (recorder.from, &editor);

    editor.openEditor (1000, 600);
    EXPECT_EQ (editor.getState(), InfoDescClass::editingState);
    // openEditor lays out for the window size it is given. The 500 × 140 field is centred at x =
    // (1000 − 500) / 2 = 250, and Cancel and OK, each 100 wide, sit 30 px apart centred on x =
    // 500.
    EXPECT_EQ (editor.getTextField().getBounds(), juce::Rectangle<int> (250, 140, 500, 140));
    EXPECT_EQ (editor.getCancelButton().getBounds(), juce::Rectangle<int> (385, 300, 100, 20));
    EXPECT_EQ (editor.getOkButton().getBounds(), juce::Rectangle<int> (515, 300, 100, 20));
    WidgetDriver::press (editor, 5, 5);   // no second request while editing
    EXPECT_EQ (recorder.heard.size(), 1);

    editor.getTextField().setText ("Soft\nStrings");
    editor.tavButtonClicked (&editor.getOkButton(), InfoDescClass::okId);
    EXPECT_EQ (editor.getState(), InfoDescClass::shownState);
    // OK returns the editor to its shown bounds and hides the field.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (10, 10, 300, 80));
    EXPECT_FALSE (editor.getTextField().isVisible());

    // The instrument unpacks the block: entry 5 kept, the new description last.
    ASSERT_TRUE (waitUntil ([&] { return ! instrument->writtenPartBlock (2).isEmpty(); }));
    const auto kept = instrument->writtenPartBlock (2);
    EXPECT_EQ (idsOf (kept), (std::vector<int> { 5, 128 }));
    // The new text's LF is stored as CR LF and read back without them, which gives "SoftStrings".
    EXPECT_EQ (description::readProgramDescription (kept), "SoftStrings");
    // The block the instrument unpacked matches the block the editor built, byte for byte.
    EXPECT_EQ (toInts (kept), toInts (editor.getNewVptBlock()));
    EXPECT_TRUE (instrument->writtenPartBlock (5).isEmpty());
    editor.removeListener (&recorder);
}

TEST_F (DescriptionEditorTest, CancelAndEmptyTextsSendNothing)
{
    InfoDescClass editor (InfoDescClass::programKind, false, *services);
    state->setCurrentChannel (1);

    // No block from the instrument yet: OK sends nothing.
    editor.openEditor (800, 500);
    editor.getTextField().setText ("Text");
    editor.tavButtonClicked (&editor.getOkButton(), InfoDescClass::okId);

    instrumentSendsPartBlock (0, vptBlock ({ { 0, 5, "ab" } }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return services->getPartVptBlock (0).getSize() > 0; }));
    runMessageLoop();
    editor.openEditor (800, 500);
    editor.getTextField().setText ("Changed");
    editor.tavButtonClicked (&editor.getCancelButton(), InfoDescClass::cancelId);
    // Cancel keeps the old text, which is empty because the id-5 block has no description entry.
    EXPECT_EQ (editor.getDescriptionText(), "");
    editor.openEditor (800, 500);
    editor.getTextField().setText ({});
    // An empty text sends nothing, as the check after the loop shows.
    editor.tavButtonClicked (&editor.getOkButton(), InfoDescClass::okId);

    // runMessageLoop (50) gives any write time to arrive before the check.
    runMessageLoop (50);
    EXPECT_TRUE (instrument->writtenPartBlock (0).isEmpty());

    // A multi's empty text sends no description.
    InfoDescClass multi (InfoDescClass::multiKind, false, *services);
    // sendDescription returns false when there is no text to send.
    EXPECT_FALSE (multi.sendDescription (12));
}

TEST_F (DescriptionEditorTest, MultiDescriptionSentAndFollowedByNumber)
{
    // The write panel's form: the edited multi's block in, the edited text out.
    InfoDescClass writer (InfoDescClass::multiKind, false, *services);
    // The multi block reads as "AB": header length 3, zero byte dropped.
    writer.setDescriptionText (bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0, 3, 0x41, 0, 0x42 }));
    EXPECT_EQ (writer.getDescriptionText(), "AB");
    writer.openEditor (900, 600);
    writer.getTextField().setText ("Big@Split\nLayer");
    writer.tavButtonClicked (&writer.getOkButton(), InfoDescClass::okId);
    // With text present, sendDescription returns true and sends the text under multi number 300.
    ASSERT_TRUE (writer.sendDescription (300));
    ASSERT_TRUE (waitUntil ([&] { return ! instrument->writtenDescription (300).isEmpty(); }));
    // Both the '@' and the LF become CR LF in the written description.
    EXPECT_EQ (description::readMultiDescription (instrument->writtenDescription (300)), "Big\r\nSplit\r\nLayer");

    // The selector's form follows the information the instrument sends for its number only.
    InfoDescClass view (InfoDescClass::multiKind, true, *services);
    view.setNumberAndText (7, "shown");
    // A reply for number 8 does not match the view's number, so after the loop the text is
    // unchanged.
    fromInstrument (SimInstrument::multiInfoReply (8, textBlock ("Eight")));
    runMessageLoop();
    EXPECT_EQ (view.getDescriptionText(), "shown");
    fromInstrument (SimInstrument::multiInfoReply (7, textBlock ("Seven@Up")));
    // The reply for 7 arrives through the message loop, and its '@' becomes a line break.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return view.getDescriptionText() != "shown"; }));
    EXPECT_EQ (view.getDescriptionText(), "Seven\r\nUp");
}

TEST_F (DescriptionEditorTest, PaintsBothStates)
{
    InfoDescClass editor (InfoDescClass::multiKind, true, *services);
    // An opaque background lets the corner pixel be compared exactly.
    editor.backgroundColour = 0xFF222222;
    editor.setBounds (0, 0, 260, 90);
    editor.setNumberAndText (1, "A long description that wraps over more than one line of the panel\r\nand a second line");
    juce::Image image (juce::Image::ARGB, 260, 90, true);
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
    }
    // Near the bottom edge only the background shows, even with text long enough to wrap.
    EXPECT_EQ (image.getPixelAt (130, 88).getARGB(), 0xFF222222u);
    bool white = false;
    for (int y = 0; y < 40 && ! white; ++y)
        for (int x = 0; x < 260 && ! white; ++x)
            white = image.getPixelAt (x, y).getBrightness() > 0.8f;
    EXPECT_TRUE (white);

    // In the editing state the editor grows to the window size passed to openEditor and paints it
    // dimmed, with alpha 0xdd at the corner.
    editor.openEditor (700, 450);
    juce::Image dimmed (juce::Image::ARGB, 700, 450, true);
    {
        juce::Graphics g (dimmed);
        editor.paintEntireComponent (g, false);
    }
    EXPECT_EQ (dimmed.getPixelAt (5, 5).getAlpha(), 0xdd);
}

// Replies keep coming while no page takes the change codes: one code of each kind waits.
TEST_F (DescriptionEditorTest, UntakenChangeCodesStayBounded)
{
    const auto description = bytesOf ({ 0, 0, 0, 8, 0, 0, 0, 1, 0, 2, 'h', 'i' });
    // Each of the 300 rounds sends one multi-description reply and one part-4 block.
    for (int i = 0; i < 300; ++i)
    {
        instrument->send (frameInstrumentSysex (makeInstrumentDataMessage (0, 0x0B, 0, 0x33, 1, description), 0));
        instrument->send (frameInstrumentSysex (makeInstrumentDataMessage (0, 0x02, 4, 4, 1, vptBlock ({ { 0, 128, "x" } })), 0));
    }
    // Waits until every instrument answer has been delivered, so the results below are final.
    ASSERT_TRUE (instrument->waitUntilAnswersDelivered());
    // However many replies arrived, each queue holds a single code: 200 for the edited multi and
    // 33 for part 4's program edits.
    EXPECT_EQ (services->takeEditedMultiChanges(), juce::Array<juce::int16> { 200 });
    EXPECT_EQ (services->takeProgramEditChanges (4), juce::Array<juce::int16> { 33 });
    // The stored description is the bytes the replies carried.
    EXPECT_EQ (toInts (services->getEditedMultiDescription()), toInts (description));
}
