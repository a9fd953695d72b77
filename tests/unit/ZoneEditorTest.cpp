#include "panels/ZoneEditor.h"
#include "model/MultiObject.h"
#include "support/MultiRecordBuilder.h"
#include "support/ProcessorPagesFixture.h"
#include "support/WidgetDriver.h"

using namespace WidgetDriver;

namespace
{
struct Zone
{
    int program, low, high, status;
};

// A multi of the given zones (the common part naming `count` zones, by default as many).
juce::MemoryBlock multiOf (const std::vector<Zone>& zones, int count = -1)
{
    std::vector<BuiltZone> built;
    for (const auto& z : zones)
    {
        auto zone = buildZone ({});
        putByte (zone.bytes, 2, z.status);
        putByte (zone.bytes, 18, z.low);
        putByte (zone.bytes, 19, z.high);
        putWord (zone.bytes, (size_t) zone.programArea, z.program);
        built.push_back (zone);
    }
    return buildMulti (built, count);
}

class ZoneEditorTest : public ProcessorPagesFixture
{
protected:
    ZoneEditorTest()
    {
        editor = std::make_unique<ZonesArray> (services());
        editor->refreshRows();
        editor->setPosition (0);
        editor->setVisible (true);
    }

    void load (const juce::MemoryBlock& record)
    {
        services().loadMultiRecord (record);
        editor->loadZones (services().editedMulti());
    }

    std::vector<bool> shownRows()
    {
        std::vector<bool> shown;
        for (int i = 0; i < 16; ++i)
            shown.push_back (editor->getKeyLow (i).isVisible());
        return shown;
    }

    // The seven controllers of a zone block on MIDI channel 1.
    static Messages zoneBlock (int zone, int code, int value)
    {
        const int v = value + 8192;
        return { { 0xB0, 110, 5 }, { 0xB0, 111, zone }, { 0xB0, 112, 0 }, { 0xB0, 113, 0 },
                 { 0xB0, 114, code }, { 0xB0, 118, v / 128 }, { 0xB0, 119, v % 128 } };
    }

    std::unique_ptr<ZonesArray> editor;
};

ProcessorPagesFixture::Messages concat (std::initializer_list<ProcessorPagesFixture::Messages> parts)
{
    ProcessorPagesFixture::Messages all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}
} // namespace

TEST_F (ZoneEditorTest, RowsFollowTheZoneCountAndStatus)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock record;
        int rows;
    };
    const std::vector<Zone> three { { 10, 0, 59, 2 }, { 20, 60, 127, 1 }, { 30, 36, 72, 2 } };
    const Case cases[] = {
        { "three zones", multiOf (three), 3 },
        { "common part too short", juce::MemoryBlock (60, true), 0 },
        { "empty record", {}, 0 },
        { "a count of 255", multiOf (three, 255), 16 },
    };
    for (const auto& c : cases)
    {
        load (c.record);
        EXPECT_EQ (editor->getZoneCount(), c.rows) << c.what;
        std::vector<bool> expected (16, false);
        std::fill (expected.begin(), expected.begin() + c.rows, true);
        EXPECT_EQ (shownRows(), expected) << c.what;

        juce::Image image (juce::Image::ARGB, 670, 460, true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);   // 255 zones paint sixteen numbers, no more
    }

    load (multiOf (three));
    EXPECT_EQ (editor->getProgram (0).getValue(), 10);
    EXPECT_EQ (editor->getKeyHigh (1).getValue(), 127);
    EXPECT_EQ (editor->getKeyStrip (2).getZoneLow(), 36);
    EXPECT_EQ (editor->getKeyStrip (2).getZoneHigh(), 72);
    // Zone 2 (status 1) is covered in front of its controls; the others are not.
    EXPECT_TRUE (editor->getCover (1).isVisible());
    EXPECT_EQ (editor->getCover (1).getBounds(), juce::Rectangle<int> (25, 36, 564, 26));
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->getCover (1)),
               editor->getIndexOfChildComponent (&editor->getKeyLow (1)));
    EXPECT_FALSE (editor->getCover (0).isVisible());
    EXPECT_EQ (editor->getComponentAt (180, 28 + 20), &editor->getCover (1));

    // A press on the cover selects the row and sends nothing.
    press (editor->getCover (1), 5, 5);
    runMessageLoop();
    EXPECT_EQ (editor->getSelectedRow(), 1);
    EXPECT_TRUE (takeSent().empty());
    EXPECT_TRUE (services().takeEditedMultiChanges().isEmpty());
}

TEST_F (ZoneEditorTest, EditsSendTheirZoneBlocks)
{
    load (multiOf ({ { 10, 0, 59, 2 }, { 20, 40, 60, 2 } }));
    takeSent();

    // A program step by the wheel.
    wheel (editor->getProgram (0), 1.0f);
    EXPECT_EQ (takeSent(), zoneBlock (0, 14, 11));

    // Key low of zone 2 dragged from 40 to 70 while its high key is 60: a block per step, the
    // high key pulled along on screen only.
    auto& low = editor->getKeyLow (1);
    press (low, 10, 10);
    drag (low, 40, 10);   // +10
    drag (low, 100, 10);  // +30
    release (low, 100, 10);
    EXPECT_EQ (takeSent(), concat ({ zoneBlock (1, 15, 50), zoneBlock (1, 15, 70) }));
    runMessageLoop();
    EXPECT_EQ (editor->getKeyHigh (1).getValue(), 70);
    EXPECT_EQ (editor->getKeyStrip (1).getZoneHigh(), 70);
    EXPECT_TRUE (takeSent().empty());

    // The high key below the low one pulls the low key along.
    auto& high = editor->getKeyHigh (0);
    press (high, 10, 10);
    drag (high, 10, 10 + 3 * 5);   // down: -5
    EXPECT_EQ (takeSent(), zoneBlock (0, 16, 54));
    runMessageLoop();
    EXPECT_EQ (editor->getKeyLow (0).getValue(), 0);
    load (multiOf ({ { 10, 50, 52, 2 } }));
    takeSent();
    press (editor->getKeyHigh (0), 10, 10);
    drag (editor->getKeyHigh (0), 10, 10 + 3 * 4);
    runMessageLoop();
    EXPECT_EQ (editor->getKeyLow (0).getValue(), 48);
    EXPECT_EQ (takeSent(), zoneBlock (0, 16, 48));

    // A strip drag: key low, then key high, each time the strip's change is handled.
    auto& strip = editor->getKeyStrip (0);
    press (strip, 100, 5);
    drag (strip, 100 + 27, 5);   // ten keys up
    runMessageLoop();
    EXPECT_EQ (takeSent(), concat ({ zoneBlock (0, 15, 58), zoneBlock (0, 16, 58) }));
}

TEST_F (ZoneEditorTest, ValuesTravelAsTwoHalvesAroundTheMiddle)
{
    load (multiOf ({ { 10, 0, 127, 2 } }));
    takeSent();
    for (int value : { 127, 0 })
    {
        auto& high = editor->getKeyHigh (0);
        high.setValue (value == 127 ? 126 : 1);
        high.changeValue (value);
        const auto sent = takeSent();
        ASSERT_EQ (sent.size(), 7u);
        EXPECT_EQ (sent[5], (std::vector<int> { 0xB0, 118, 64 }));
        EXPECT_EQ (sent[6], (std::vector<int> { 0xB0, 119, value }));
    }
}
