/*
 * Builds organ and standard page layouts for channel 2 from given controller lists and checks each
 * control's parameter, label, style, range and cell, then renders both backgrounds. The build
 * calls run in a fixed order: first the strip, then either the fixed drawbars and organ grid or
 * the standard grid for a width, and only then the list controllers, which take the next free
 * cells. Strip parameters are 16 * channel plus an offset. Drawbar, switch and list-controller
 * parameters are 256 + 128 * channel plus the controller number.
 */
#include "editor/ProgramLayouts.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"
#include <gtest/gtest.h>

namespace
{
constexpr int channel = 2;

// Adds the (list, controller) pairs in the order given.
ProgramControllerLists listsOf (std::initializer_list<std::pair<int, int>> listAndController)
{
    ProgramControllerLists lists;
    for (auto [list, controller] : listAndController)
        lists.add (list, controller);
    return lists;
}

// The label given to a placed controller, so a test can tell which parameter named it.
juce::String nameOf (int parameter)
{
    return "P" + juce::String (parameter);
}

struct Layouts
{
    ParameterMap map;

    // placeOrganControllers must come last, since it fills cells after the strip, drawbars and
    // switches already built.
    ProgramPageLayout organ (const ProgramControllerLists& lists)
    {
        ProgramPageLayout l;
        l.buildOrganStrip (channel, map);
        l.buildOrganDrawbars (channel);
        l.buildOrganGrid();
        l.placeOrganControllers (channel, lists, nameOf);
        return l;
    }

    ProgramPageLayout standard (const ProgramControllerLists& lists, int width = 996)
    {
        ProgramPageLayout l;
        l.buildStandardStrip (channel, map);
        l.buildStandardGrid (width);
        l.placeStandardControllers (channel, lists, nameOf);
        return l;
    }
};

using R = juce::Rectangle<int>;
} // namespace

TEST (ProgramLayouts, OrganHasStripDrawbarsAndSwitchesAndSkipsItsOwnControllers)
{
    Layouts layouts;
    // Only the organ's fixed controllers: nothing beyond the 25 fixed controls.
    auto l = layouts.organ (listsOf ({ { 1, 12 }, { 1, 80 }, { 2, 28 }, { 4, 90 } }));
    // 7 strip controls, 9 drawbars and 9 switches make 25; controllers 12, 80, 28 and 90 are
    // already among them and add no cell.
    ASSERT_EQ (l.controlsInUse, 25);
    EXPECT_EQ (l.firstSwitchIndex, 16);

    // The strip: level fader, pan knob, three FX boxes, two sends, on the channel's mixer block.
    EXPECT_EQ (l.controls[0].parameter, 16 * channel + 10);
    EXPECT_EQ (l.controls[0].label, "Level");
    EXPECT_EQ (l.controls[0].style, 4);
    EXPECT_EQ (l.controls[0].minimum, -96);
    EXPECT_EQ (l.controls[0].maximum, 24);
    EXPECT_EQ (l.cell (0), R (10, 200, 50, 180));
    EXPECT_EQ (l.cell (4), R (90, 320, 140, 36));
    EXPECT_EQ (l.controls[4].parameter, 16 * channel + 6);
    EXPECT_EQ (l.cell (6), R (170, 400, 60, 80));

    const int drawbarControllers[9] = { 12, 13, 22, 23, 24, 25, 26, 27, 28 };
    const int handles[9] = { 0, 0, 1, 1, 2, 1, 2, 2, 1 };
    const int switchControllers[9] = { 80, 81, 82, 83, 85, 86, 87, 89, 90 };
    // Drawbar i sits at x = 360 + 66 * i and its switch at 350 + 66 * i, so drawbar 8 is at 888
    // and switch 8 at 878.
    for (int i = 0; i < 9; ++i)
    {
        const auto& bar = l.controls[(size_t) (7 + i)];
        EXPECT_EQ (l.cell (7 + i), R (360 + 66 * i, 212, 35, 178)) << i;
        EXPECT_EQ (bar.parameter, 256 + 128 * channel + drawbarControllers[i]) << i;
        EXPECT_EQ (bar.style, 77);
        EXPECT_EQ (bar.handle, handles[i]) << i;
        EXPECT_TRUE (bar.label.isEmpty());

        const auto& sw = l.controls[(size_t) (16 + i)];
        EXPECT_EQ (l.cell (16 + i), R (350 + 66 * i, 130, 52, 34)) << i;
        EXPECT_EQ (sw.parameter, 256 + 128 * channel + switchControllers[i]) << i;
        EXPECT_EQ (sw.style, 13);
        EXPECT_TRUE (ProgramPageLayout::isSliderOrSwitchId (drawbarControllers[i]));
        EXPECT_TRUE (ProgramPageLayout::isSliderOrSwitchId (switchControllers[i]));
    }
    // Only switches carry their label on the panel; drawbars and strip controls do not.
    EXPECT_EQ (l.controls[16].label, "Brake");
    EXPECT_TRUE (l.controls[16].labelOnPanel);
    EXPECT_FALSE (l.controls[7].labelOnPanel);
    EXPECT_FALSE (l.controls[0].labelOnPanel);
    EXPECT_EQ (l.controls[24].label, "Key Click");
    EXPECT_FALSE (ProgramPageLayout::isSliderOrSwitchId (84));
    EXPECT_FALSE (ProgramPageLayout::isSliderOrSwitchId (88));

    // The organ's cells: six above the switches, then rows of seven from (312, 416).
    EXPECT_EQ (l.cell (25), R (372, 36, 74, 80));
    // Cells step 92 pixels across, so 372 + 5 * 92 = 832 ends the top six.
    EXPECT_EQ (l.cell (30), R (832, 36, 74, 80));
    EXPECT_EQ (l.cell (31), R (312, 416, 74, 80));
    EXPECT_EQ (l.cell (37), R (864, 416, 74, 80));
    // Rows of seven are 86 pixels apart: cell 38 opens the second row, and cell 49, 18 cells past
    // cell 31, is row 2 column 4 at 312 + 4 * 92 = 680.
    EXPECT_EQ (l.cell (38), R (312, 502, 74, 80));
    EXPECT_EQ (l.cell (49), R (680, 588, 74, 80));

    // A further controller takes the next cell, named after its parameter.
    l = layouts.organ (listsOf ({ { 1, 12 }, { 3, 74 } }));
    // Controller 74 is not one of the organ's controls, so it takes cell 25 and brings the count
    // to 26.
    ASSERT_EQ (l.controlsInUse, 26);
    EXPECT_EQ (l.controls[25].parameter, 256 + 128 * channel + 74);
    EXPECT_EQ (l.controls[25].label, nameOf (256 + 128 * channel + 74));
}

TEST (ProgramLayouts, StandardCellsFillInListOrderUpToFifty)
{
    Layouts layouts;
    auto l = layouts.standard ({});
    // With no lists, only the 7 strip controls exist.
    ASSERT_EQ (l.controlsInUse, 7);
    EXPECT_EQ (l.cell (0), R (320, 10, 50, 186));
    EXPECT_EQ (l.cell (4), R (520, 115, 60, 80));
    EXPECT_EQ (l.controls[4].parameter, 16 * channel + 4);
    EXPECT_EQ (l.controls[5].parameter, 16 * channel + 6);
    EXPECT_EQ (l.controls[5].style, 0);

    // Lists 1 to 4 in order: list 4 first here, but list 1's controllers come first.
    ProgramControllerLists many;
    for (int c = 1; c <= 30; ++c)
        many.add (4, c);
    for (int c = 40; c <= 69; ++c)
        many.add (1, c);
    l = layouts.standard (many);
    // The cap is 50 controls. After the 7 strip controls and list 1's 30 controllers in cells 7 to
    // 36, only 13 from list 4 fit: controllers 1 to 13 in cells 37 to 49.
    ASSERT_EQ (l.controlsInUse, 50);
    EXPECT_EQ (l.controls[7].parameter, 256 + 128 * channel + 40);
    EXPECT_EQ (l.controls[36].parameter, 256 + 128 * channel + 69);
    EXPECT_EQ (l.controls[37].parameter, 256 + 128 * channel + 1);
    EXPECT_EQ (l.controls[49].parameter, 256 + 128 * channel + 13);
}

TEST (ProgramLayouts, SwitchControllersGetHalfHeightCellsAndTheGridFollowsTheWidth)
{
    Layouts layouts;
    const auto l = layouts.standard (listsOf ({ { 1, 64 }, { 1, 74 }, { 2, 80 }, { 3, 29 } }), 1000);
    ASSERT_EQ (l.controlsInUse, 11);
    struct Expect { int cell, controller, style; R place; };
    // Switch controllers (64, 80 and 29 here) get style 13 and a 50-pixel-high cell, while 74 gets
    // style 3 and the full 80. Cells step 88 across from x 10.
    const Expect expected[] = {
        { 7, 64, 13, R (10, 230, 88, 50) },
        { 8, 74, 3, R (98, 230, 88, 80) },
        { 9, 80, 13, R (186, 230, 88, 50) },
        { 10, 29, 13, R (274, 230, 88, 50) },
    };
    for (const auto& e : expected)
    {
        EXPECT_EQ (l.controls[(size_t) e.cell].parameter, 256 + 128 * channel + e.controller);
        EXPECT_EQ (l.controls[(size_t) e.cell].style, e.style) << e.controller;
        EXPECT_EQ (l.controls[(size_t) e.cell].minimum, 0);
        EXPECT_EQ (l.controls[(size_t) e.cell].maximum, 127);
        EXPECT_EQ (l.cell (e.cell), e.place) << e.controller;
    }
    // (1000 - 20) / 90 = 10 cells per row, rows 90 pixels apart.
    EXPECT_EQ (l.cell (16), R (802, 230, 88, 80));
    EXPECT_EQ (l.cell (17), R (10, 320, 88, 80));
    EXPECT_EQ (l.cell (27), R (10, 410, 88, 80));

    // A page too narrow for one cell still places one cell per row.
    ProgramPageLayout narrow;
    narrow.buildStandardGrid (60);
    // (60 - 20) / 90 is 0 cells, raised to one, so cells 7 and 8 stack at x 10.
    EXPECT_EQ (narrow.cell (7), R (10, 230, 88, 80));
    EXPECT_EQ (narrow.cell (8), R (10, 320, 88, 80));
}

TEST (ProgramLayouts, BackgroundsOfBothLayouts)
{
    // Points away from the divider show the plain fill colour.
    const auto standard = renderProgramBackground (5, 996, 578, lookImage (LookPicture::programPage));
    ASSERT_EQ (standard.getBounds(), R (0, 0, 996, 578));
    EXPECT_EQ (standard.getPixelAt (5, 5), juce::Colour (0xFF413E3D));
    EXPECT_EQ (standard.getPixelAt (990, 300), juce::Colour (0xFF413E3D));
    // The divider runs the page's whole width.
    EXPECT_NE (standard.getPixelAt (5, 208), juce::Colour (0xFF413E3D));
    EXPECT_EQ (standard.getPixelAt (5, 208), standard.getPixelAt (990, 208));

    const auto organ = renderProgramBackground (ProgramPageLayout::organStyle, 1100, 578, lookImage (LookPicture::organPage));
    EXPECT_EQ (organ.getPixelAt (5, 5), juce::Colour (0xFF131313));
    EXPECT_EQ (organ.getPixelAt (5, 500), juce::Colour (0xFF131313));
    // The picture repeats its first columns at the left edge and stretches its end beyond 1076.
    EXPECT_EQ (organ.getPixelAt (50, 60), organ.getPixelAt (150, 60));
    EXPECT_NE (organ.getPixelAt (1090, 60), juce::Colour (0xFF131313));

    // Footage captions sit under their drawbars in the captions' blue.
    const auto hasCaptionInk = [&organ] (juce::Rectangle<int> r)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (organ.getPixelAt (x, y).getBlue() > 0x80 && organ.getPixelAt (x, y).getRed() < 0x60)
                    return true;
        return false;
    };
    // Captions start at y 390, the bottom of each drawbar cell (212 + 178), and at 358 + 66 * i, 2
    // pixels left of each drawbar. Caption ink means blue above 0x80 with red below 0x60.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE (hasCaptionInk ({ 358 + 66 * i, 390, 35, 12 })) << i;
    // There are no captions left of the first drawbar.
    EXPECT_FALSE (hasCaptionInk ({ 10, 390, 300, 12 }));

    // The switches' names are lettered on the rail above them, where the switches leave room.
    const auto hasLabelInk = [&organ] (juce::Rectangle<int> r)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (organ.getPixelAt (x, y).getBrightness() > 0.7f)
                    return true;
        return false;
    };
    // Label rows span y 117 to 128, just above the switch cells at 130; a pixel brighter than 0.7
    // counts as lettering.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE (hasLabelInk ({ ProgramPageLayout::switchX (i), 117, 52, 12 })) << i;

    // A width of 0 gives no image.
    EXPECT_FALSE (renderProgramBackground (5, 0, 100, {}).isValid());
}
