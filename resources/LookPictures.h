/*
 * Keeps one X-macro list of every look picture, each given as a name, a width and a height, and
 * expands it twice: once into the LookPicture enum and once into the lookPictureInfos table.
 * Because both expansions walk the list in the same order, an enum value doubles as the index into
 * the info table and into the offset table that lookPictureData reads. Inserting or moving an
 * entry anywhere but the end shifts every later value, so the generated picture data has to come
 * from the same list. The LookGrid constants describe how cells are laid out in the category
 * pictures.
 */
#pragma once
#include <cstddef>
#include <cstdint>

// Every picture of the editor's look, with its pixel size. tools/lookgen draws them at build
// time (one PNG each, named after the entry) and the deliverables carry the PNG data as
// read-only data. The order of this list is the order of the data table; it holds no JUCE
// types so that the generator can share it.
#define QUENDA_LOOK_PICTURES(X)                                              \
    /* panel textures, frames and the mixer background */                   \
    X (textureA, 200, 200)                                                   \
    X (textureB, 200, 200)                                                   \
    X (textureC, 200, 200)                                                   \
    X (panelStrip, 200, 60)                                                  \
    X (panelPlate, 154, 59)                                                  \
    X (frameCornerTopLeft, 10, 10)                                           \
    X (frameCornerTopRight, 10, 10)                                          \
    X (frameCornerBottomRight, 10, 10)                                       \
    X (frameCornerBottomLeft, 10, 10)                                        \
    X (frameEdgeTop, 267, 4)                                                 \
    X (frameEdgeBottom, 267, 4)                                              \
    X (frameEdgeLeft, 4, 425)                                                \
    X (frameEdgeRight, 4, 425)                                               \
    X (mixerSlice, 1009, 114)                                                \
    X (mixerOverlay, 953, 253)                                               \
    X (mixerEdgeTop, 50, 7)                                                  \
    X (mixerEdgeBottom, 50, 7)                                               \
    X (mixerEdgeLeft, 7, 50)                                                 \
    X (mixerEdgeRight, 7, 50)                                                \
    X (mixerCornerTopLeft, 7, 7)                                             \
    X (mixerCornerTopRight, 7, 7)                                            \
    X (mixerCornerBottomLeft, 7, 7)                                          \
    X (mixerCornerBottomRight, 7, 7)                                         \
    X (mixerInnerCornerTopLeft, 7, 7)                                        \
    X (mixerInnerCornerTopRight, 7, 7)                                       \
    X (mixerInnerCornerBottomLeft, 7, 7)                                     \
    X (mixerInnerCornerBottomRight, 7, 7)                                    \
    /* shared widget pictures */                                             \
    X (wideStrip, 1440, 78)                                                  \
    X (smallKnobStrip, 1651, 25)                                             \
    X (dot, 8, 4)                                                            \
    X (panelPicture, 240, 79)                                                \
    X (valueBoxBody, 200, 22)                                                \
    X (valueBoxEnd, 14, 22)                                                  \
    X (valueBoxInset, 113, 17)                                               \
    X (knobStrip, 7133, 108)                                                 \
    X (knobCap, 48, 48)                                                      \
    X (sliderCaps, 300, 128)                                                 \
    X (whiteKeyUp, 25, 152)                                                  \
    X (whiteKeyDown, 25, 152)                                                \
    X (blackKeyUp, 16, 100)                                                  \
    X (blackKeyDown, 16, 100)                                                \
    /* buttons, switches and LEDs */                                         \
    X (buttonBody, 200, 40)                                                  \
    X (buttonEnd, 10, 40)                                                    \
    X (buttonBodyPressed, 200, 40)                                           \
    X (buttonEndPressed, 10, 40)                                             \
    X (ledOff, 19, 12)                                                       \
    X (ledOn, 19, 12)                                                        \
    X (switchOff, 200, 50)                                                   \
    X (switchOn, 200, 50)                                                    \
    /* parameter controls */                                                 \
    X (faderCap, 19, 41)                                                     \
    X (faderTrack, 28, 154)                                                  \
    X (drawbarA, 32, 151)                                                    \
    X (drawbarB, 32, 151)                                                    \
    X (drawbarC, 32, 151)                                                    \
    X (linkIconOff, 17, 11)                                                  \
    X (linkIconOn, 17, 11)                                                   \
    X (linkIconOffPressed, 17, 11)                                           \
    X (linkIconOnPressed, 17, 11)                                            \
    X (muteIconOff, 17, 11)                                                  \
    X (muteIconOn, 17, 11)                                                   \
    X (muteIconPressed, 17, 11)                                              \
    /* the MIDI setup panel's check boxes and latency slider */             \
    X (checkBoxChecked, 20, 11)                                              \
    X (checkBoxUnchecked, 20, 11)                                            \
    X (checkBoxPressed, 20, 11)                                              \
    X (rateTrack, 200, 18)                                                   \
    X (rateArrows, 200, 18)                                                  \
    X (valuePlate, 54, 13)                                                   \
    X (smallButtonIdle, 34, 11)                                              \
    X (smallButtonPressed, 34, 11)                                           \
    X (smallButtonDarkIdle, 34, 11)                                          \
    X (smallButtonDarkPressed, 34, 11)                                       \
    X (programBox, 181, 22)                                                  \
    X (slimBoxBody, 200, 18)                                                 \
    X (slimBoxEnd, 14, 18)                                                   \
    X (horizontalTrack, 154, 18)                                             \
    X (horizontalCap, 41, 19)                                                \
    X (pictureBox, 180, 24)                                                  \
    X (commandFill, 10, 24)                                                  \
    X (commandLeft, 10, 24)                                                  \
    X (commandRight, 10, 24)                                                 \
    /* step dial, wheels, meter, caption */                                  \
    X (dialFrames1, 908, 100)                                                \
    X (dialFrames2, 908, 100)                                                \
    X (dialFrames3, 908, 100)                                                \
    X (dialFrames4, 908, 100)                                                \
    X (wheelStrip, 2378, 260)                                                \
    X (meterStrip, 3, 107)                                                   \
    X (captionButtons, 54, 32)                                               \
    /* lists, tiles, keyboards and displays */                               \
    X (listPanel, 246, 360)                                                  \
    X (scrollThumb, 25, 43)                                                  \
    X (multiRowSelected, 290, 58)                                            \
    X (multiRow, 290, 58)                                                    \
    X (multiRowIcon, 49, 24)                                                 \
    X (labelTile, 58, 18)                                                    \
    X (programTile, 58, 70)                                                  \
    X (categoryIcons, 2108, 252)                                             \
    X (velocityBar, 27, 13)                                                  \
    X (octaveStrip, 269, 18)                                                 \
    X (keyboardHandleBar, 1216, 24)                                          \
    X (wheelWell, 81, 206)                                                   \
    X (wheelMark, 13, 17)                                                    \
    X (zoneStrip, 341, 14)                                                   \
    X (displayStrip, 8906, 1040)                                             \
    X (displayFrame, 216, 48)                                               \
    /* the main window: logo, side rails, about picture */                  \
    X (windowLogo, 330, 56)                                                  \
    X (sideRail, 16, 768)                                                    \
    X (aboutPicture, 512, 384)                                              \
    /* program page */                                                       \
    X (programPage, 1006, 604)                                               \
    X (organPage, 976, 221)                                                  \
    X (organDrawbarA, 32, 151)                                               \
    X (organDrawbarB, 32, 151)                                               \
    X (organDrawbarC, 32, 151)                                              \
    /* the library window's command buttons: body and right end, drawn at half size */ \
    X (libButtonBody, 200, 48)                                               \
    X (libButtonEnd, 10, 48)

// The values carry no explicit numbers, so they count from 0 in list order: textureA is 0,
// textureC is 2 and panelStrip is 3.
enum class LookPicture : int
{
// The expansion drops the width and height and emits each name followed by a comma; C++ accepts
// the trailing comma after the last entry.
#define QUENDA_LOOK_ENUM(name, w, h) name,
    QUENDA_LOOK_PICTURES (QUENDA_LOOK_ENUM)
#undef QUENDA_LOOK_ENUM
};

// Static facts about one picture, all taken from the list and not from its PNG data.
struct LookPictureInfo
{
    // The name comes from stringising the macro argument, so textureA gives the literal
    // "textureA". Being a string literal, it stays valid for the whole program.
    const char* name;
    // The pixel size as the list states it, e.g. 200 by 60 for panelStrip. Reading it needs no
    // decoding of the PNG.
    int width, height;
};

// As an inline constexpr variable the table is one object shared by every translation unit and
// usable at compile time. Entry i describes the picture whose enum value is i, because both
// expansions use the same list.
inline constexpr LookPictureInfo lookPictureInfos[] = {
#define QUENDA_LOOK_INFO(name, w, h) { #name, w, h },
    QUENDA_LOOK_PICTURES (QUENDA_LOOK_INFO)
#undef QUENDA_LOOK_INFO
};

// Element count worked out as the whole array size divided by the size of one entry, so it follows
// any entry added to the list without being edited.
inline constexpr int lookPictureCount = (int) (sizeof (lookPictureInfos) / sizeof (lookPictureInfos[0]));

// Indexes the table directly with no range check, so p must be one of the declared enum values.
inline const LookPictureInfo& lookPictureInfo (LookPicture p) noexcept { return lookPictureInfos[(int) p]; }

// The picture's PNG data in the deliverable; never empty.
struct LookPictureData
{
    // Points into the read-only PNG bytes linked into the deliverable; it is null only in a
    // default-constructed value.
    const std::uint8_t* data = nullptr;
    // Byte length of the PNG, the difference between the picture's end and begin offsets.
    std::size_t size = 0;
};

// For picture i it reads the begin offset at index 2 * i and the end offset at 2 * i + 1 of
// quenda_look_index, so panelStrip (3) uses entries 6 and 7. Both are 32-bit offsets from the
// start of quenda_look_data, and there is no range check on the picture.
LookPictureData lookPictureData (LookPicture picture) noexcept;

// Grid of the two category pictures: a cell is addressed as column x 128 + row.
namespace LookGrid
{
// With 21 columns and 5 rows the codes run from 0 (column 0, row 0) to 20 x 128 + 4 = 2564.
// Because a row is below 128, a code splits back into its column by dividing by 128 and into its
// row by taking the remainder: code 386 is column 3, row 2.
inline constexpr int columns = 21, rows = 5;
// In categoryIcons (2108 by 252), 21 cells of 100 give 2100 and 5 cells of 50 give 250, which
// leaves 8 pixels to the right and 2 below outside the grid.
inline constexpr int iconCellWidth = 100, iconCellHeight = 50;
// In displayStrip (8906 by 1040), 21 cells of 424 give 8904 and 5 cells of 208 give 1040, so the
// rows fill the picture's height exactly and 2 pixels remain to the right.
inline constexpr int displayCellWidth = 424, displayCellHeight = 208;
} // namespace LookGrid
