/*
 * Tests for the mixer page: sixteen channel strips of controls plus a row of program name slots,
 * on a processor fixture. Control k of channel c stands for parameter 16 * c + k. store writes
 * that parameter into the map and shows it the way a change from elsewhere arrives. Each test then
 * clicks, wheels or drags a control and compares the MIDI sent (takeSent), the map value, the
 * control's place and text, host notifications, page events, repaint areas, heap allocations or
 * painted pixels. remoteBlock builds the exact message sequence expected on the wire for a part
 * parameter.
 */
#include "panels/MixerPage.h"
#include "model/ObjectBankStore.h"
#include "model/ProgramEdit.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorPagesFixture.h"
#include "support/RepaintRecorder.h"
#include "support/WidgetDriver.h"
#include <map>

using namespace WidgetDriver;

namespace
{
// The mixer page on the processor's page face, laid out in the content area of a window of
// the default size.
class MixerPageTest : public ProcessorPagesFixture
{
protected:
    MixerPageTest()
    {
        page = std::make_unique<ChMixerComp> (services());
        page->setPanelBounds (16, 64, 996, 666);
        page->setVisible (true);
    }

    // The k-th control in channel's strip; the index is the same k used in the parameter number.
    TavCont& control (int channel, int k) { return page->getStrip (channel).getControl (k); }

    // A stored value, shown as a change from elsewhere would be.
    void store (int channel, int k, int value)
    {
        // For channel 2 and k 4, this is parameter 36.
        map().setValue (16 * channel + k, value);
        page->showParameter (16 * channel + k, value);
    }

    // Counts what the host is told, by parameter.
    struct HostCounter : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, int> changes;
    };

    std::unique_ptr<ChMixerComp> page;
};

// The remote-control block of a part parameter as the instrument receives it.
ProcessorPagesFixture::Messages remoteBlock (int channel, int group, int code, int value)
{
    // Uses the control-change status for the channel. The value is offset by 8192 and split into
    // two 7-bit halves on controllers 118 and 119. For example, -64 gives v = 8128, which sends 63
    // and 64.
    const int s = 0xB0 + channel, v = value + 8192;
    return { { s, 110, 1 }, { s, 111, 0 }, { s, 112, group }, { s, 113, 0 }, { s, 114, code },
             { s, 118, (v / 128) & 0x7F }, { s, 119, (v % 128) & 0x7F } };
}

// Takes a by value, so the caller's first list is left untouched.
ProcessorPagesFixture::Messages concat (ProcessorPagesFixture::Messages a, const ProcessorPagesFixture::Messages& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST_F (MixerPageTest, EachSendingControlPutsItsRemoteBlockOnTheWire)
{
    enum Action { click, wheelUp, wheelDown };
    struct Case
    {
        const char* what;
        int k, before;
        Action action;
        int after;
        Messages sent;
    };
    const int ch = 2;
    // Insert Out is k 1 in group 5 with code 0, and the aux levels are k 4 and k 7 with codes 2
    // and 3. Pan (k 9) first sends controller 10 (-64 gives 0, 0 gives 63, 64 gives 127) and then
    // the group 1, code 22 block. Level is k 10 with group 1, code 20.
    const Case cases[] = {
        { "Insert Out PRG -> PRE", 1, 0, click, 1, remoteBlock (ch, 5, 0, 1) },
        { "Insert Out PRE -> PRG", 1, 1, click, 0, remoteBlock (ch, 5, 0, 0) },
        { "Aux 1 level", 4, 50, wheelUp, 51, remoteBlock (ch, 5, 2, 51) },
        { "Aux 2 level", 7, 100, wheelDown, 99, remoteBlock (ch, 5, 3, 99) },
        { "pan hard left", 9, -63, wheelDown, -64, concat ({ { 0xB2, 10, 0 } }, remoteBlock (ch, 1, 22, -64)) },
        { "pan centre", 9, -1, wheelUp, 0, concat ({ { 0xB2, 10, 63 } }, remoteBlock (ch, 1, 22, 0)) },
        { "pan hard right", 9, 63, wheelUp, 64, concat ({ { 0xB2, 10, 127 } }, remoteBlock (ch, 1, 22, 64)) },
        { "level", 10, -10, wheelUp, -9, remoteBlock (ch, 1, 20, -9) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store (ch, c.k, c.before);
        takeSent();
        auto& cont = control (ch, c.k);
        if (c.action == click)
            WidgetDriver::click (cont, 17.0f, 7.0f);
        else
            wheel (cont, c.action == wheelUp ? 1.0f : -1.0f);
        EXPECT_EQ (takeSent(), c.sent);
        EXPECT_EQ (map().getValue (16 * ch + c.k), c.after);
        EXPECT_EQ (cont.getValue(), c.after);
        // The control's text must match the services' formatter for the same parameter and value.
        EXPECT_EQ (cont.getValueText(), services().getParameterValueText (16 * ch + c.k, c.after));
    }
}

TEST_F (MixerPageTest, DraggingTheFaderSendsTheLevelOfEveryStep)
{
    store (5, 10, 24);
    takeSent();
    auto& fader = control (5, 10);
    press (fader, 20.0f, 20.0f);
    drag (fader, 20.0f, 60.0f);
    const int first = fader.getValue();
    drag (fader, 20.0f, 100.0f);
    const int second = fader.getValue();
    release (fader, 20.0f, 100.0f);
    ASSERT_LT (second, first);
    ASSERT_LT (first, 24);
    // Each drag step sends its own level block, so the two steps give two blocks with the two
    // intermediate values, both below the stored 24.
    EXPECT_EQ (takeSent(), concat (remoteBlock (5, 1, 20, first), remoteBlock (5, 1, 20, second)));
    EXPECT_EQ (map().getValue (16 * 5 + 10), second);
    EXPECT_EQ (fader.getValueText(), juce::String (second) + " dB");
}

TEST_F (MixerPageTest, RoutingSwitchesAndFxAllocOnlyTellTheHost)
{
    HostCounter host;
    processor->addListener (&host);
    const int ch = 7;
    for (int k : { 2, 5, 8 })
    {
        SCOPED_TRACE (k);
        store (ch, k, 0);
        takeSent();
        // Routing switches (k 2, 5, 8) go from 0 to 1 and tell the host once per parameter, but
        // put nothing on the wire.
        WidgetDriver::click (control (ch, k), (float) control (ch, k).getWidth() / 2.0f, 5.0f);
        EXPECT_EQ (takeSent(), Messages {});
        EXPECT_EQ (map().getValue (16 * ch + k), 1);
        EXPECT_EQ (control (ch, k).getValue(), 1);
        EXPECT_EQ (host.changes[16 * ch + k], 1);
    }
    processor->removeListener (&host);
}

TEST_F (MixerPageTest, AnFxChainEditRebuildsThePartsTablesSendsNothingAndReportsTheSlot)
{
    const int ch = 4;
    for (int k : { 0, 3, 6 })
    {
        SCOPED_TRACE (k);
        store (ch, k, 0);
        // A stored 0 sits at place 1 on these FX chain controls and reads NONE.
        EXPECT_EQ (control (ch, k).getValue(), 1);      // NONE sits at the control's first place
        EXPECT_EQ (control (ch, k).getValueText(), "NONE");
    }
    takeSent();
    page->events.clearQuick();

    const auto insertNames = [this] { return services().programEdit (ch).getControlTables().getInsertList().names; };
    const auto before = insertNames();
    wheel (control (ch, 0), 1.0f);
    EXPECT_EQ (map().getValue (16 * ch + 0), 2);
    // A change to slot k 0 rebuilds the part's insert list, so its names differ from the copy
    // taken before the wheel step.
    EXPECT_NE (insertNames(), before);
    wheel (control (ch, 3), 1.0f);
    wheel (control (ch, 6), 1.0f);
    EXPECT_EQ (takeSent(), Messages {});
    EXPECT_EQ (control (ch, 6).getValueText(), services().getValueText (2200, 2));

    // Each of the three edits raises one page event of kind 12, whose type is the control's k (0,
    // 3, 6) and whose channel is the part's channel.
    ASSERT_EQ (page->events.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (page->events[i].kind(), 12);
        EXPECT_EQ (page->events[i].type(), 3 * i);
        EXPECT_EQ (page->events[i].channel(), ch);
    }
}

TEST_F (MixerPageTest, ShowingAParameterClampsThePlaceAndKeepsTheText)
{
    struct Case { int k, value, place; juce::String text; };
    // A value above the range is clamped to place 2048, but the text still describes the stored
    // 3000. Pan text reads "L:", "< 0 >" or "R:" depending on the sign.
    const Case cases[] = {
        { 0, 3000, 2048, services().getValueText (2200, 3000) },   // beyond the control's range
        { 4, 77, 77, "77%" },
        { 9, -20, -20, "L: 20" },
        { 9, 0, 0, "< 0 >" },
        { 9, 12, 12, "R: 12" },
        { 7, 0, 0, "OFF" },
        { 10, -12, -12, "-12 dB" },
        { 1, 1, 1, "ON" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        store (11, c.k, c.value);
        EXPECT_EQ (control (11, c.k).getValue(), c.place);
        EXPECT_EQ (control (11, c.k).getValueText(), c.text);
    }
    // The caption table is indexed by place, so place 1 of the Insert Out control reads PRE.
    EXPECT_EQ (control (11, 1).valueCaptions[control (11, 1).getValue()], "PRE");

    // The program halves have no control: nothing on the page changes.
    auto& recorder = RepaintRecorder::attach (*page);
    // Parameters k 14 and k 15 have no control in the strip, so showing them must not repaint
    // anything.
    page->showParameter (16 * 11 + 14, 3);
    page->showParameter (16 * 11 + 15, 7);
    EXPECT_TRUE (recorder.areas.empty());
    recorder.detach();
}

TEST_F (MixerPageTest, AWheelStepAtTheEndOfTheRangeIsNoEdit)
{
    store (1, 0, 2048);
    takeSent();
    page->events.clearQuick();
    // The value is already at the top of the range (2048), so a wheel step up changes nothing and
    // raises no event.
    wheel (control (1, 0), 1.0f);
    EXPECT_EQ (map().getValue (16 + 0), 2048);
    EXPECT_TRUE (page->events.isEmpty());
}

TEST_F (MixerPageTest, ProgramSlotsShowNumberNameAndCategoryOfThePartsCopy)
{
    // Every part gets a program of its own through the host path, as a choice elsewhere does.
    for (int ch = 0; ch < 16; ++ch)
        processor->applyParameterChange (16 * ch + 11, 5 + 3 * ch);
    deliverHostUpdates();
    // Only channel-kind words are passed to the page, in the same way a host update would reach
    // it.
    for (auto [index, value] : takeParameterWords())
        if (map().getDisplayKind (index) == dkChannel)
            page->showParameter (index, value);

    for (int ch = 0; ch < 16; ++ch)
    {
        SCOPED_TRACE (ch);
        const auto& part = services().programEdit (ch);
        auto& slot = page->getNameSlotRow().getSlot (ch);
        // The slot's top text is the program number padded to four digits: channel 0 gets 5, shown
        // as "0005".
        EXPECT_EQ (slot.getTopText(), juce::String (5 + 3 * ch).paddedLeft ('0', 4));
        EXPECT_EQ ((slot.getNameLine1() + " " + slot.getNameLine2()).trim(), part.getProgramName().trim());
        EXPECT_EQ (slot.getCategory(), part.getCategory());
        EXPECT_EQ (slot.getSubType(), part.getSubType());
        EXPECT_EQ (page->getStrip (ch).getCategoryLabel().getLabelText(), programCategoryName (part.getCategory()));
    }
    EXPECT_EQ (page->getNameSlotRow().getSlot (0).getTopText(), "0005");
    EXPECT_TRUE (page->getNameSlotRow().getSlot (0).getNameLine1().isNotEmpty());
    EXPECT_NE (page->getNameSlotRow().getSlot (0).getCategory(), 0);

    store (3, 11, 4100);
    EXPECT_EQ (page->getNameSlotRow().getSlot (3).getTopText(), "4100");
}

TEST_F (MixerPageTest, AProgramTileClickIsHandedUpWithItsChannel)
{
    // The 88-pixel form above the program page: only the row can be reached.
    page->setPanelBounds (16, 64, 996, 88);
    // Strip area x is 11 and strips repeat every 61 pixels, so this point hits slot 6. In the
    // 88-pixel form the point at y 200 lies outside the page and finds no component.
    EXPECT_EQ (page->getComponentAt (11 + 61 * 6 + 20, 40), &page->getNameSlotRow().getSlot (6));
    EXPECT_EQ (page->getComponentAt (11 + 61 * 6 + 20, 200), nullptr);

    ChangeCounter pageMessages (*page);
    auto& slot = page->getNameSlotRow().getSlot (6);
    WidgetDriver::click (slot, 20.0f, 30.0f);
    slot.dispatchPendingMessages();
    // The slot's click is handed up to the page as a kind-12, type-11 event for channel 6. The
    // slot keeps no event of its own, and the page sends one change message.
    ASSERT_EQ (page->events.size(), 1);
    EXPECT_EQ (page->events[0].kind(), 12);
    EXPECT_EQ (page->events[0].type(), 11);
    EXPECT_EQ (page->events[0].channel(), 6);
    EXPECT_TRUE (slot.events.isEmpty());
    EXPECT_EQ (pageMessages.delivered(), 1);
}

TEST_F (MixerPageTest, TheInstrumentsProgramChangeShowsOnTheRightSlotWithoutAnEcho)
{
    // Status 0xC9 is a program change on channel 9, so slot 9 must show "0012".
    fromInstrument ({ 0xC9, 12 });
    const auto words = takeParameterWords();
    ASSERT_FALSE (words.empty());
    takeSent();   // what the state itself answers is not the page's
    for (auto [index, value] : words)
        if (map().getDisplayKind (index) == dkChannel)
            page->showParameter (index, value);
    EXPECT_EQ (page->getNameSlotRow().getSlot (9).getTopText(), "0012");
    EXPECT_EQ (page->getNameSlotRow().getSlot (9).getCategory(), services().programEdit (9).getCategory());
    EXPECT_EQ (takeSent(), Messages {});
}

TEST_F (MixerPageTest, PlacesFollowTheContentWidth)
{
    struct Case { int width, stripAreaX; };
    // The expected offsets equal half of the width beyond 974, rounded down and never below 0. For
    // example, (1201 - 974) / 2 = 113, and (996 - 974) / 2 = 11.
    for (auto c : { Case { 996, 11 }, Case { 974, 0 }, Case { 900, 0 }, Case { 1201, 113 } })
    {
        page->setPanelBounds (16, 64, c.width, 666);
        EXPECT_EQ (page->getStripAreaX(), c.stripAreaX);
        EXPECT_EQ (page->getNameSlotRow().getBounds(), juce::Rectangle<int> (c.stripAreaX, 0, c.width, 88));
        for (int i : { 0, 15 })
            EXPECT_EQ (page->getStrip (i).getBounds(), juce::Rectangle<int> (c.stripAreaX + 61 * i, 88, 58, 582));
    }
    // Hiding parks the page off screen at (-4000, 50) with a 50 x 50 size. Showing restores the
    // last panel bounds and records the mixer as the current page.
    page->hide();
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (-4000, 50, 50, 50));
    EXPECT_FALSE (page->isShown());
    page->show();
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (16, 64, 1201, 666));
    EXPECT_EQ (services().getCurrentPageCode(), pageMixer);
}

TEST_F (MixerPageTest, AChangeFromTheMidiSideRepaintsOnlyItsControl)
{
    page->refreshProgramSlots();
    auto& recorder = RepaintRecorder::attach (*page);

    store (2, 4, 33);
    const auto knob = control (2, 4).getBounds() + page->getStrip (2).getPosition();
    // The change is repainted in page coordinates: the knob's bounds offset by the position of its
    // strip.
    EXPECT_EQ (recorder.areas, std::vector<juce::Rectangle<int>> { knob });

    // The same value again repaints nothing; a whole refresh repaints only what changed.
    recorder.clear();
    // Showing the same value again, or refreshing when nothing has changed, must produce no
    // repaint area at all.
    store (2, 4, 33);
    page->refreshProgramSlots();
    EXPECT_TRUE (recorder.areas.empty());

    recorder.clear();
    page->getStrip (12).getMeter().setLevel (100);
    const auto meter = page->getStrip (12).getMeter().getBounds() + page->getStrip (12).getPosition();
    EXPECT_EQ (recorder.areas, std::vector<juce::Rectangle<int>> { meter });

    // The meter repaints while it falls, and not once it rests.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! page->getStrip (12).getMeter().isFalling(); }));
    // While the meter falls, every repaint covers only the meter, and there must be at least ten
    // of them before it rests.
    EXPECT_GE (recorder.areas.size(), 10u);
    for (auto& r : recorder.areas)
        EXPECT_EQ (r, meter);
    recorder.clear();
    runMessageLoop (3 * Vu_Meter::tickMs);
    EXPECT_TRUE (recorder.areas.empty());
    recorder.detach();
}

TEST_F (MixerPageTest, MovingTheFaderAllocatesNothingAfterTheFirstStep)
{
    store (9, 10, 24);
    // Stops the output from storing messages, so only the page's own allocations are counted.
    out->keepMessages = false;
    auto& fader = control (9, 10);
    std::vector<juce::MouseEvent> steps;
    for (int y = 20; y < 150; y += 2)
        steps.push_back (mouseAt (fader, 20.0f, (float) y, { 20.0f, 18.0f }));

    fader.mouseDown (mouseAt (fader, 20.0f, 18.0f));
    // The first drag step happens outside the counter and may allocate; all later steps must not.
    fader.mouseDrag (steps.front());
    const int sentBefore = out->messagesSeen.load();
    std::size_t allocations = 0;
    {
        AllocationCounter counter;
        for (size_t i = 1; i < steps.size(); ++i)
            fader.mouseDrag (steps[i]);
        allocations = counter.count();
    }
    fader.mouseUp (steps.back());
    // Each level block holds seven messages, so more than 210 messages means more than thirty
    // blocks were sent. The last step reaches the bottom value, -96.
    EXPECT_GT (out->messagesSeen.load() - sentBefore, 7 * 30);
    EXPECT_EQ (map().getValue (16 * 9 + 10), -96);
    EXPECT_EQ (allocations, 0u);
}

TEST_F (MixerPageTest, PaintsInEveryFormUnderTheSanitizers)
{
    page->refreshProgramSlots();
    services().setCurrentChannel (4);
    for (int height : { 666, 88 })
    {
        page->setPanelBounds (16, 64, 996, height);
        const auto image = paintToImage (*page);
        // The current channel's caption cell is lit, another one is not.
        EXPECT_EQ (image.getPixelAt (11 + 61 * 3 + 4, 9).getARGB(), 0xFF50575Fu) << height;
        EXPECT_NE (image.getPixelAt (11 + 61 * 5 + 4, 9).getARGB(), 0xFF50575Fu) << height;
        if (height > 88)
        {
            // The strips carry the background's slice: no transparent pixel inside a strip.
            EXPECT_EQ (image.getPixelAt (11 + 61 * 15 + 57, 88 + 570).getAlpha(), 255);
            EXPECT_EQ (image.getPixelAt (11 + 3, 88 + 300).getAlpha(), 255);
        }
    }
}

// The routing captions read on their light buttons: dark text inside every button, for
// either caption.
TEST_F (MixerPageTest, RoutingCaptionsAreDarkOnTheirLightButtons)
{
    page->refreshProgramSlots();
    for (int value : { 0, 1 })
    {
        for (int k : { 1, 5, 8 })
            store (2, k, value);
        for (int k : { 1, 5, 8 })
        {
            auto& c = control (2, k);
            const auto image = paintToImage (c);
            // The button's inner area: its 34 x 11 picture centred in the control, less its rim.
            const auto inner = juce::Rectangle<int> ((c.getWidth() - 34) / 2, (c.getHeight() - 11) / 2, 34, 11).reduced (4, 3);
            int dark = 0;
            for (int y = inner.getY(); y < inner.getBottom(); ++y)
                for (int x = inner.getX(); x < inner.getRight(); ++x)
                    if (image.getPixelAt (x, y).getPerceivedBrightness() < 0.6f)
                        ++dark;
            // More than six pixels darker than 0.6 brightness shows that dark caption text is
            // present for both values.
            EXPECT_GT (dark, 6) << "control " << k << " value " << value;
        }
    }
}
