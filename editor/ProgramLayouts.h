#pragma once
#include "core/JuceIncludes.h"
#include <array>
#include <functional>

class ChannelListBuffers;
class ParameterMap;

// The MIDI controllers a part's program assigns, copied out of the part's four lists: list 1
// the synth's controllers, 2 the program insert's, 3 and 4 the two aux effects'. The program
// page lays them out in this order.
struct ProgramControllerLists
{
    static constexpr int numLists = 4, maxPerList = 128;

    // The lists of a channel (0-15); the caller holds the part's lock.
    static ProgramControllerLists readFrom (const ChannelListBuffers& buffers, int channel);

    // Appends to list 1-4; a full list or a list out of range keeps nothing.
    void add (int list, int controller);

    std::array<int, numLists> counts {};
    std::array<std::array<juce::uint8, maxPerList>, numLists> controllers {};
};

// One control of the program page as a layout places it.
struct ControlPlacement
{
    int parameter = 0;        // host parameter index
    juce::String label;
    int minimum = 0, maximum = 0, style = 0;
    int handle = -1;          // the drawbar's handle picture: 0 A, 1 B, 2 C; -1 for every other control
    // The label is lettered on the page above the control instead of by the control: the
    // organ's switches are too short to show a label over their switch.
    bool labelOnPanel = false;
};

// Which of the program page's 50 controls a program shows, with which parameter, range,
// style, label and cell. The organ layout (programs of the "HX4" type) has a strip of mix
// controls, nine drawbars and nine switches, then a cell for each further controller the
// program assigns; the standard layout has the strip and a cell per assigned controller.
// Control i always sits in cell i.
class ProgramPageLayout
{
public:
    static constexpr int maxControls = 50;
    static constexpr int organStyle = 99;
    static constexpr int stripControls = 7;

    // The organ's fixed controllers, in drawbar and in switch order.
    static constexpr std::array<int, 9> drawbarControllers { 12, 13, 22, 23, 24, 25, 26, 27, 28 };
    static constexpr std::array<int, 9> switchControllers { 80, 81, 82, 83, 85, 86, 87, 89, 90 };

    // Drawbars and switches of the organ layout; captions and brackets follow them.
    static constexpr int drawbarTop = 212, drawbarWidth = 35, drawbarHeight = 178;
    static constexpr int switchTop = 130, switchWidth = 52, switchHeight = 34;
    static constexpr int drawbarX (int i) noexcept { return 360 + 66 * i; }
    static constexpr int switchX (int i) noexcept { return drawbarX (i) - 10; }
    static constexpr int switchCentre (int i) noexcept { return switchX (i) + switchWidth / 2; }
    // 0, 1, 2 for the handle pictures A, B, C.
    static int drawbarHandle (int drawbar) noexcept;
    static const char* footageCaption (int drawbar) noexcept;
    static const char* switchLabel (int i) noexcept;

    // The control style of a controller's cell: a switch (13) for the sustain-like
    // controllers and the organ's switch controllers, a knob (3) for every other.
    static int controllerStyle (int controller) noexcept;
    // Whether the controller is one of the organ's eighteen drawbars and switches.
    static bool isSliderOrSwitchId (int controller) noexcept;

    using NameOf = std::function<juce::String (int parameter)>;

    // The builders, in the order the page runs them. Each strip empties the layout first.
    void buildOrganStrip (int channel, const ParameterMap& map);
    void buildOrganDrawbars (int channel);
    void buildOrganGrid();
    void placeOrganControllers (int channel, const ProgramControllerLists& lists, const NameOf& nameOf);
    void buildStandardStrip (int channel, const ParameterMap& map);
    void buildStandardGrid (int pageWidth);
    void placeStandardControllers (int channel, const ProgramControllerLists& lists, const NameOf& nameOf);

    juce::Rectangle<int> cell (int i) const { return { cellX[(size_t) i], cellY[(size_t) i], cellW[(size_t) i], cellH[(size_t) i] }; }

    int controlsInUse = 0;
    int firstSwitchIndex = 0;
    std::array<int, maxControls> cellX {}, cellY {}, cellW {}, cellH {};
    std::array<ControlPlacement, maxControls> controls;

private:
    struct StripRow
    {
        const char* label;
        int k, x, y, w, h, style;
    };
    void buildStrip (int channel, const ParameterMap& map, const std::array<StripRow, stripControls>& rows);
    void place (int x, int y, int w, int h, ControlPlacement placement);
    void placeControllers (int channel, const ProgramControllerLists& lists, const NameOf& nameOf, bool skipOrganControllers);
};

// The page's background for a layout style (99 organ, anything else standard) at the page's
// size, drawn from the layout's picture: the standard page picture or the organ picture.
juce::Image renderProgramBackground (int layoutStyle, int width, int height, const juce::Image& pagePicture);
