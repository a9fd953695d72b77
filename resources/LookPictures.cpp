#include "resources/LookPictures.h"

// Defined by the generated assembler file: the PNG files one after the other, and for every
// picture of the list its begin and end offset from the start of the data.
extern "C" const std::uint8_t quenda_look_data[];
extern "C" const std::uint32_t quenda_look_index[];

LookPictureData lookPictureData (LookPicture picture) noexcept
{
    const auto i = (std::size_t) picture;
    const auto begin = quenda_look_index[2 * i];
    const auto end = quenda_look_index[2 * i + 1];
    return { quenda_look_data + begin, (std::size_t) (end - begin) };
}
