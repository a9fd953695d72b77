/*
 * Turns a part's controller lists into the program page's control placements and draws the page's
 * background. ProgramControllerLists::readFrom copies up to 128 controllers per list out of the
 * channel buffers. A ProgramPageLayout then fills its parallel cell arrays and controls in a fixed
 * order: a strip builder empties the layout and places the seven mix controls, and the organ adds
 * drawbars and switches. A grid builder then gives every remaining index a cell, and the
 * controller placer fills those cells in list order. renderProgramBackground paints the matching
 * image, and its organ captions and brackets reuse the layout's drawbar and switch geometry.
 */
#include "editor/ProgramLayouts.h"
#include "core/ChannelListBuffers.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"

namespace
{
// The part's lists in layout order 1, 2, 3, 4 hold the sub-system kinds 1, 4, 2, 3.
constexpr int listKinds[ProgramControllerLists::numLists] = { 1, 4, 2, 3 };

// Style numbers stored in each placement's style field; switchStyle also selects the shorter
// controller cell in placeControllers.
constexpr int knobStyle = 3, switchStyle = 13, faderStyle = 4, valueBoxStyle = 0, drawbarStyle = 77;
// Height given to a controller cell placed with switchStyle, in place of the grid's 80.
constexpr int switchCellHeight = 50;

} // namespace

//==============================================================================
ProgramControllerLists ProgramControllerLists::readFrom (const ChannelListBuffers& buffers, int channel)
{
    // Counts start at zero, so a list with no entries in the buffers stays empty.
    ProgramControllerLists lists;
    for (int l = 0; l < numLists; ++l)
    {
        // A negative or oversized count from the buffers is clamped to 0..128, so a list never
        // reads more than maxPerList entries; a count of 200 reads 128.
        const int count = juce::jlimit (0, maxPerList, buffers.getCount (listKinds[l], channel));
        // Layout list l + 1 is filled from buffer kind listKinds[l], so layout list 2 reads kind
        // 4.
        for (int i = 0; i < count; ++i)
            lists.add (l + 1, buffers.get (listKinds[l], channel, i));
    }
    return lists;
}

void ProgramControllerLists::add (int list, int controller)
{
    // Rejects list numbers outside 1-4 and controllers outside 0-127, so each kept value fits its
    // uint8 slot.
    if (! juce::isPositiveAndBelow (list - 1, numLists) || ! juce::isPositiveAndBelow (controller, 128))
        return;
    auto& count = counts[(size_t) list - 1];
    // Once a list holds maxPerList controllers, further ones are dropped instead of overwriting
    // earlier ones.
    if (count >= maxPerList)
        return;
    controllers[(size_t) list - 1][(size_t) count++] = (juce::uint8) controller;
}

//==============================================================================
int ProgramPageLayout::drawbarHandle (int drawbar) noexcept
{
    // Brown for the two sub-harmonics, white for the octaves, black for the mutations.
    static constexpr int handles[9] = { 0, 0, 1, 1, 2, 1, 2, 2, 1 };
    // A drawbar index outside 0-8 gets handle 1.
    return juce::isPositiveAndBelow (drawbar, 9) ? handles[drawbar] : 1;
}

const char* ProgramPageLayout::footageCaption (int drawbar) noexcept
{
    static const char* const captions[9] = { "16'", "5 1/3'", "8'", "4'", "2 2/3'", "2'", "1 3/5'", "1 1/3'", "1'" };
    return juce::isPositiveAndBelow (drawbar, 9) ? captions[drawbar] : "";
}

const char* ProgramPageLayout::switchLabel (int i) noexcept
{
    static const char* const labels[9] = { "Brake", "On/Off", "Chor/Vib", "Depth", "On/Off", "Loud/Soft", "Decay F/S", "Pitch H/L", "Key Click" };
    return juce::isPositiveAndBelow (i, 9) ? labels[i] : "";
}

int ProgramPageLayout::controllerStyle (int controller) noexcept
{
    // These numbers include every entry of switchControllers; any other number, in range or not,
    // gets a knob.
    switch (controller)
    {
        case 29: case 64: case 66: case 80: case 81: case 82: case 83:
        case 85: case 86: case 87: case 89: case 90:
            return switchStyle;
        default:
            return knobStyle;
    }
}

bool ProgramPageLayout::isSliderOrSwitchId (int controller) noexcept
{
    // Linear scan of the 9 drawbar and 9 switch numbers.
    for (int c : drawbarControllers)
        if (c == controller)
            return true;
    for (int c : switchControllers)
        if (c == controller)
            return true;
    return false;
}

//==============================================================================
void ProgramPageLayout::place (int x, int y, int w, int h, ControlPlacement placement)
{
    // Appends at controlsInUse: control n and its cell share index n, so placement order fixes
    // which TavCont shows which parameter. The builders place at most 7 strip controls plus 18
    // organ controls this way.
    const auto n = (size_t) controlsInUse;
    cellX[n] = x;
    cellY[n] = y;
    cellW[n] = w;
    cellH[n] = h;
    controls[n] = std::move (placement);
    ++controlsInUse;
}

void ProgramPageLayout::buildStrip (int channel, const ParameterMap& map, const std::array<StripRow, stripControls>& rows)
{
    // Every build starts from an empty layout; firstSwitchIndex stays 0 unless the organ drawbars
    // are built afterwards.
    controlsInUse = 0;
    firstSwitchIndex = 0;
    for (const auto& row : rows)
    {
        // row.k selects the channel parameter; the control's range comes from the parameter map,
        // not from the row.
        const int parameter = paramindex::channelParam (channel, row.k);
        place (row.x, row.y, row.w, row.h, { parameter, row.label, map.getMinimum (parameter), map.getMaximum (parameter), row.style, -1 });
    }
}

void ProgramPageLayout::buildOrganStrip (int channel, const ParameterMap& map)
{
    // The organ strip stacks its controls at the left, from x 10 to 230 and y 200 down, beside the
    // drawbars that start at x 360.
    static constexpr std::array<StripRow, stripControls> rows { {
        { "Level", 10, 10, 200, 50, 180, faderStyle },
        { "Pan", 9, 5, 400, 60, 80, knobStyle },
        { "Insert", 0, 90, 200, 140, 36, valueBoxStyle },
        { "Aux 1 FX", 3, 90, 260, 140, 36, valueBoxStyle },
        { "Aux 2 FX", 6, 90, 320, 140, 36, valueBoxStyle },
        { "Aux 1 Send", 4, 90, 400, 60, 80, knobStyle },
        { "Aux 2 Send", 7, 170, 400, 60, 80, knobStyle },
    } };
    buildStrip (channel, map, rows);
}

void ProgramPageLayout::buildStandardStrip (int channel, const ParameterMap& map)
{
    // The standard strip fills the top band, x 320 to 790 and above y 196, clear of the divider at
    // 198 and the grid from y 230.
    static constexpr std::array<StripRow, stripControls> rows { {
        { "Level", 10, 320, 10, 50, 186, faderStyle },
        { "Pan", 9, 390, 115, 60, 80, knobStyle },
        { "Insert", 0, 480, 10, 140, 36, valueBoxStyle },
        { "Aux 1 FX", 3, 480, 65, 140, 36, valueBoxStyle },
        { "Aux 1 Send", 4, 520, 115, 60, 80, knobStyle },
        { "Aux 2 FX", 6, 650, 65, 140, 36, valueBoxStyle },
        { "Aux 2 Send", 7, 690, 115, 60, 80, knobStyle },
    } };
    buildStrip (channel, map, rows);
}

void ProgramPageLayout::buildOrganDrawbars (int channel)
{
    // Drawbars take the nine indices after the strip (7-15), each bound to its fixed controller
    // with a 0-127 range and a handle picture by position.
    for (int i = 0; i < 9; ++i)
        place (drawbarX (i), drawbarTop, drawbarWidth, drawbarHeight,
               { paramindex::controller (channel, drawbarControllers[(size_t) i]), {}, 0, 127, drawbarStyle, drawbarHandle (i) });

    // Switches follow at indices 16-24; PrgSelClass copies firstSwitchIndex to find them.
    firstSwitchIndex = controlsInUse;
    for (int i = 0; i < 9; ++i)
        place (switchX (i), switchTop, switchWidth, switchHeight,
               { paramindex::controller (channel, switchControllers[(size_t) i]), switchLabel (i), 0, 127, switchStyle, -1, true });
}

void ProgramPageLayout::buildOrganGrid()
{
    // Gives a cell to every index from controlsInUse (25 after the organ builders) up to 49 before
    // any controller is placed; placeOrganControllers relies on these cells.
    int x = 312, y = 416;
    for (int n = controlsInUse, j = 0; n < maxControls; ++n, ++j)
    {
        const auto i = (size_t) n;
        cellW[i] = 74;
        cellH[i] = 80;
        if (j < 6)
        {
            // The first six sit in the row above the switches.
            cellX[i] = 372 + 92 * j;
            cellY[i] = 36;
            continue;
        }
        cellX[i] = x;
        cellY[i] = y;
        x += 92;
        // Rows of seven: x runs 312, 404, ... 864, and the next step reaches 956, which wraps to a
        // row 86 pixels lower.
        if (x >= 925)
        {
            x = 312;
            y += 86;
        }
    }
}

void ProgramPageLayout::buildStandardGrid (int pageWidth)
{
    // Cells per row from the page width: a 1000-pixel page gives (1000 - 20) / 90 = 10.
    const int perRow = juce::jmax (0, (pageWidth - 20) / 90);
    int x = 10, y = 230;
    // Cells start at index 7, right after the strip, and every remaining index gets one however
    // many controllers follow.
    for (int n = stripControls; n < maxControls; ++n)
    {
        const auto i = (size_t) n;
        cellX[i] = x;
        cellY[i] = y;
        cellW[i] = 88;
        cellH[i] = 80;
        x += 88;
        // With perRow 10 the threshold is 889: after ten cells x reaches 890 and wraps to a row 90
        // pixels lower. A width giving perRow 0 puts one cell per row.
        if (x > perRow * 88 + 9)
        {
            x = 10;
            y += 90;
        }
    }
}

void ProgramPageLayout::placeControllers (int channel, const ProgramControllerLists& lists, const NameOf& nameOf,
                                          bool skipOrganControllers)
{
    for (int l = 0; l < ProgramControllerLists::numLists; ++l)
    {
        for (int i = 0; i < lists.counts[(size_t) l]; ++i)
        {
            const int c = lists.controllers[(size_t) l][(size_t) i];
            // The organ page already shows its drawbars and switches, so their controllers are not
            // placed a second time.
            if (skipOrganControllers && isSliderOrSwitchId (c))
                continue;
            // Controllers beyond the fiftieth control are dropped.
            if (controlsInUse >= maxControls)
                return;
            const auto n = (size_t) controlsInUse;
            const int style = controllerStyle (c);
            // Only the height changes; x, y and width come from the grid built beforehand, so a
            // grid builder must run first.
            if (style == switchStyle)
                cellH[n] = switchCellHeight;
            const int parameter = paramindex::controller (channel, c);
            // The label comes from nameOf, or stays empty when no function is given.
            controls[n] = { parameter, nameOf != nullptr ? nameOf (parameter) : juce::String(), 0, 127, style, -1 };
            ++controlsInUse;
        }
    }
}

void ProgramPageLayout::placeOrganControllers (int channel, const ProgramControllerLists& lists, const NameOf& nameOf)
{
    placeControllers (channel, lists, nameOf, true);
}

void ProgramPageLayout::placeStandardControllers (int channel, const ProgramControllerLists& lists, const NameOf& nameOf)
{
    placeControllers (channel, lists, nameOf, false);
}

//==============================================================================
namespace
{
void paintStandardBackground (juce::Graphics& g, int width, const juce::Image& picture)
{
    g.fillAll (juce::Colour (0xFF413E3D));
    // The divider between the strip and the controller cells.
    if (picture.isValid())
        g.drawImage (picture, 0, 198, width, 20, 0, 142, 100, 24);
}

// Text centred in the box, never shortened: a caption may be a little wider than its drawbar.
void caption (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
{
    g.drawText (text, x, y, w, h, juce::Justification::centred, false);
}

void paintOrganBackground (juce::Graphics& g, int width, const juce::Image& picture)
{
    using L = ProgramPageLayout;
    g.fillAll (juce::Colour (0xFF131313));
    if (picture.isValid())
    {
        // The picture's first 100 columns are drawn at x 0, and then the picture again from x 100,
        // so those columns appear twice.
        g.drawImage (picture, 0, 12, 100, 221, 0, 0, 100, 221);
        g.drawImage (picture, 100, 12, 976, 221, 0, 0, 976, 221);
        // A page wider than 976 pixels gets a 10-column slice of the picture, taken from x 956,
        // stretched to the right.
        if (width > 976)
            g.drawImage (picture, 1076, 12, width - 976, 221, 956, 0, 10, 221);
    }

    g.setColour (juce::Colour (0xFF2CADD3));
    g.setFont (lookFont ("Arial", 13.0f));
    // Footage captions sit directly under each drawbar (212 + 178 = 390), shifted 2 pixels left.
    const int d = L::drawbarTop;
    for (int i = 0; i < 9; ++i)
        caption (g, L::footageCaption (i), L::drawbarX (i) - 2, d + L::drawbarHeight, L::drawbarWidth, 12);

    // Brackets under the two switch groups, their names between the bracket's arms.
    const auto bracket = [&g, d] (const char* name, int left, int right, int top, int arm)
    {
        // The name sits 24 pixels above the drawbar top. Each end's vertical bar runs from top
        // down to d - 15, and a horizontal arm of width arm + 1 reaches inward at d - 16. For
        // Chorus / Vibrato the ends are switchCentre (1) = 442 and switchCentre (3) = 574.
        caption (g, name, left, d - 24, right - left, 12);
        g.fillRect (left, top, 1, d - 15 - top);
        g.fillRect (right, top, 1, d - 15 - top);
        g.fillRect (left, d - 16, arm + 1, 1);
        g.fillRect (right - arm, d - 16, arm + 1, 1);
    };
    bracket ("Chorus / Vibrato", L::switchCentre (1), L::switchCentre (3), d - 30, 16);
    bracket ("Percussion", L::switchCentre (4), L::switchCentre (7), d - 26, 54);

    // The switches' names on the rail above them, in the controls' label colour.
    g.setColour (juce::Colour (0xDDFFFFFF));
    g.setFont (lookFont ("Arial", 12.0f));
    // Labels are 8 pixels wider than their switch and sit 13 pixels above it, because labelOnPanel
    // keeps them off the control itself.
    for (int i = 0; i < 9; ++i)
        caption (g, L::switchLabel (i), L::switchX (i) - 4, L::switchTop - 13, L::switchWidth + 8, 12);
}
} // namespace

juce::Image renderProgramBackground (int layoutStyle, int width, int height, const juce::Image& pagePicture)
{
    // A zero or negative size returns an invalid image, which the page's paint treats as no
    // background.
    if (width <= 0 || height <= 0)
        return {};
    // The image is not cleared; both painters start with fillAll.
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Graphics g (image);
    if (layoutStyle == ProgramPageLayout::organStyle)
        paintOrganBackground (g, width, pagePicture);
    else
        paintStandardBackground (g, width, pagePicture);
    return image;
}
