#pragma once
#include "core/UiCodes.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// The main window's decisions that need no component: where each page goes for a window
// size, which page a page code names, how the words from the MIDI side read.
namespace windowrules
{
struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
};

// The pages the window switches between (the dialogs it opens over them are not pages).
enum class Page
{
    none, mixer, controls, program, setup, fxChains,
    velocityPatterns, shiftPatterns, intonationTables, keyMaps, songs, algorithms
};

constexpr int kTopBand = 64, kRail = 16, kFooterHeight = 20, kStripHeight = 88, kKeyboardHeight = 172;
constexpr int kDefaultWidth = 1028, kDefaultHeight = 730;

// The area one page fills under the tab bar, between the rails.
constexpr Box contentArea (int w, int h) noexcept { return { kRail, kTopBand, w - 2 * kRail, h - kTopBand }; }
// Where a layout pass puts a page of the whole content area, and one below the mixer strip:
// both leave the footer's band free.
constexpr Box fullPageLayout (int w, int h) noexcept { return { kRail, kTopBand, w - 2 * kRail, h - kTopBand - 20 }; }
constexpr Box lowerPageLayout (int w, int h) noexcept { return { kRail, kTopBand + kStripHeight, w - 2 * kRail, h - kTopBand - kStripHeight - 20 }; }
// The mixer's name-slot row above the program page in PROGRAM mode.
constexpr Box mixerStrip (int w) noexcept { return { kRail, kTopBand, w - 2 * kRail, kStripHeight }; }
// A page shown below the mixer strip's band, from the content area it is given.
constexpr Box belowStrip (Box area) noexcept { return { area.x, area.y + kStripHeight, area.w, area.h - kStripHeight }; }

// The tab bar runs from the left rail to beyond the right edge; the right rail covers its end.
constexpr Box tabBar (int w) noexcept { return { kRail, 0, w, kTopBand }; }
constexpr Box captionControl (int w) noexcept { return { w - 92, 4, 54, 22 }; }
constexpr Box footer (int w, int h) noexcept { return { kRail, h - 24, w - 2 * kRail, kFooterHeight }; }
constexpr Box leftRail (int h) noexcept { return { 0, 0, kRail, h }; }
constexpr Box rightRail (int w, int h) noexcept { return { w - kRail, 0, kRail, h }; }
// The keyboard strip's (y, width, height) at the bottom of the window.
constexpr Box keyboardStrip (int w, int h) noexcept { return { kRail, h - kKeyboardHeight, w - 2 * kRail, kKeyboardHeight }; }
// The logo, drawn at half its size with its right edge 36 pixels from the window's.
constexpr Box logo (int w, int pictureWidth, int pictureHeight) noexcept
{
    return { w - pictureWidth / 2 - 36, 18, pictureWidth / 2, pictureHeight / 2 };
}

// The page a recorded page code shows again. The FX-chain selector is deleted when it
// closes, so its code names nothing to go back to.
constexpr Page pageForCode (int code) noexcept
{
    switch (code)
    {
        case pageControls:          return Page::controls;
        case pageMixer:             return Page::mixer;
        case pageAlgorithms:        return Page::algorithms;
        case pageKeyMaps:           return Page::keyMaps;
        case pageIntonationTables:  return Page::intonationTables;
        case pageShiftPatterns:     return Page::shiftPatterns;
        case pageVelocityPatterns:  return Page::velocityPatterns;
        case pageProgram:           return Page::program;
        case pageSetup:             return Page::setup;
        case pageSongs:             return Page::songs;
        default:                    return Page::none;
    }
}

//==============================================================================
// Words from the MIDI side.

// The value of a parameter-change word: its low 16 bits read unsigned, and above 0x8001
// taken as negative. 0x8000 and 0x8001 stay positive (32768, 32769).
constexpr int wordValue (std::uint64_t word) noexcept
{
    const int u = (int) (word & 0xFFFFu);
    return u <= 0x8001 ? u : u - 65536;
}
constexpr int wordKind (std::uint64_t word) noexcept  { return (int) (word >> 48); }
constexpr int wordIndex (std::uint64_t word) noexcept { return (int) ((word >> 32) & 0xFFFFu); }

constexpr int statusCode (std::uint32_t word) noexcept    { return (int) (word >> 24); }
constexpr int statusChannel (std::uint32_t word) noexcept { return (int) ((word >> 16) & 0x0Fu); }
// Note on: the velocity; controller: the value (bits 0-6). Controller number: bits 8-14.
constexpr int statusLowData (std::uint32_t word) noexcept  { return (int) (word & 0x7Fu); }
constexpr int statusHighData (std::uint32_t word) noexcept { return (int) ((word >> 8) & 0x7Fu); }
// Pitch bend: the upper 7 bits of the 14-bit bend in bits 0-13.
constexpr int statusBendCoarse (std::uint32_t word) noexcept { return (int) ((word >> 7) & 0xFFu); }

static_assert (wordValue (0x8000) == 32768 && wordValue (0x8001) == 32769 && wordValue (0x8002) == 0x8002 - 65536);
static_assert (wordValue (0xFFFF) == -1 && statusBendCoarse (0x3FFF) == 127);

// Parameter words of one batch reduced to the last word of each parameter, in the order of
// those last words: a page shows the value a burst ends on and repaints each control once,
// however many words the burst holds. Words of other kinds are dropped. The kept words are
// moved to the end of the array; the result is the position of the first. 'seen' is scratch
// space the caller keeps between batches (it is returned cleared).
template <typename Word>
std::size_t keepLastWordOfEachParameter (Word* words, std::size_t count, std::vector<bool>& seen)
{
    seen.resize (65536, false);
    std::size_t first = count;
    for (std::size_t i = count; i-- > 0;)
    {
        const auto word = (std::uint64_t) words[i];
        if (wordKind (word) != kParameterWordKind)
            continue;
        const auto index = (std::size_t) wordIndex (word);
        if (seen[index])
            continue;
        seen[index] = true;
        words[--first] = words[i];
    }
    for (std::size_t i = first; i < count; ++i)
        seen[(std::size_t) wordIndex ((std::uint64_t) words[i])] = false;
    return first;
}
} // namespace windowrules
