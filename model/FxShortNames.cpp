/*
 * Builds a table of four-character effect short names, one fixed-width slot per algorithm id, from
 * a list of id ranges that share a name. The table is filled on the first call to fxShortNameTable
 * and kept for the rest of the run. Every slot starts as blanks, so any id that no range covers
 * reads as four blanks. Later ranges would overwrite earlier ones where they overlap.
 */
#include "model/FxChains.h"

namespace
{
// An inclusive run of ids, first through last, that all take the same name; name points at exactly
// four characters and carries no terminator in the table.
struct ShortNameRange { int first, last; const char* name; };

// Algorithm ids and their effect short names; every id not listed is four blanks.
constexpr ShortNameRange shortNameRanges[] = {
    { 1, 2, "Rvrb" },     { 3, 3, "GRvb" },     { 4, 15, "Rvrb" },    { 50, 52, "RvCm" },
    { 53, 55, "Vocl" },   { 56, 56, "RvCm" },   { 100, 103, "Lvrb" }, { 104, 104, "GLvb" },
    { 105, 106, "DlyR" }, { 150, 156, "Dly " }, { 170, 174, "Dly " }, { 190, 192, "Dly " },
    { 200, 203, "Chor" }, { 225, 227, "Flng" }, { 250, 251, "Phsr" }, { 253, 259, "Phsr" },
    { 270, 272, "Trem" }, { 275, 278, "Pan " }, { 280, 282, "Ster" }, { 284, 284, "Filt" },
    { 285, 285, "Guit" }, { 290, 296, "HX4 " }, { 297, 297, "Roto" }, { 298, 298, "HX4a" },
    { 299, 299, "HX4b" }, { 300, 305, "Dist" }, { 306, 307, "Shpr" }, { 308, 308, "QntA" },
    { 309, 309, "QntF" }, { 310, 316, "Guit" }, { 317, 317, "DstC" }, { 318, 318, "DstF" },
    { 319, 319, "DstC" }, { 320, 320, "DstF" }, { 321, 321, "FShp" }, { 322, 322, "ShpR" },
    { 323, 323, "Dist" }, { 327, 327, "Guit" }, { 330, 337, "Cmpr" }, { 340, 340, "Expd" },
    { 341, 342, "CmpX" }, { 343, 344, "Gate" }, { 345, 345, "Cmpr" }, { 347, 348, "Cmpr" },
    { 350, 354, "EQ  " }, { 360, 368, "Filt" }, { 370, 371, "Enhc" }, { 372, 373, "Stim" },
    { 374, 375, "Expd" }, { 380, 380, "RMod" }, { 381, 382, "Pchr" }, { 383, 383, "PchR" },
    { 384, 384, "FPch" }, { 385, 386, "Freq" }, { 387, 387, "PLFO" }, { 388, 389, "Mod " },
    { 390, 390, "Kaos" }, { 392, 396, "Snth" }, { 400, 402, "CDly" }, { 403, 403, "CDRv" },
    { 404, 404, "CRvb" }, { 405, 407, "CDly" }, { 408, 408, "CDRv" }, { 409, 412, "PchC" },
    { 420, 422, "CDly" }, { 423, 423, "CDRv" }, { 425, 427, "CDly" }, { 428, 428, "CDRv" },
    { 429, 430, "PchC" }, { 450, 452, "FDly" }, { 453, 453, "FDRv" }, { 454, 454, "FRvb" },
    { 455, 457, "FDly" }, { 458, 458, "FDRv" }, { 459, 461, "PchF" }, { 470, 472, "FDly" },
    { 473, 473, "FDRv" }, { 475, 477, "FDly" }, { 478, 478, "FDRv" }, { 479, 480, "PchF" },
    { 498, 499, "Util" }, { 500, 502, "TDst" }, { 580, 580, "HX4a" }, { 600, 600, "Reso" },
};
} // namespace

const std::array<char, FxChainLayout::shortNameTableSize>& fxShortNameTable()
{
    // The language runs this initialiser once, on the first call, even when first calls race; each
    // later call returns the same table.
    static const auto table = []
    {
        std::array<char, FxChainLayout::shortNameTableSize> t;
        // Blanks first, so ids between the listed ranges, such as 16 to 49, stay four spaces.
        t.fill (' ');
        // Each id of a range gets its own copy of the name at offset id times the slot length; for
        // example, id 3 with a slot length of 4 lands at offset 12.
        for (const auto& r : shortNameRanges)
            for (int id = r.first; id <= r.last; ++id)
                std::memcpy (t.data() + id * FxChainLayout::shortNameLength, r.name, FxChainLayout::shortNameLength);
        return t;
    }();
    return table;
}
