/*
 * Tests the FxChains model against program records built with recordbuilder's Chain. The record
 * builder places an effect list after a chosen header position. The tests check four things:
 * short-name and category lookup, locating the header (the first 0, 0, 20 byte run), walking
 * effects by their own length fields while staying within bounds, and copying the trailing name
 * block. A walk is then filed into per-category chain lists.
 */
#include "model/FxChains.h"
#include "support/ProgramRecordBuilder.h"
#include <gtest/gtest.h>

using namespace recordbuilder;

namespace
{
// Algorithm ids with the short names the cases use.
constexpr int dly = 150, vocl = 53, phsr = 250, unnamed = 1000, cmpr = 330, hx4 = 290, dstC = 317;

// Runs walkFxChain over a fresh walk, so every case starts from empty arrays and counts.
FxChainWalk walkOf (const Chain& chain)
{
    FxChainWalk walk;
    walkFxChain (SafeBytes (chain.block()), walk);
    return walk;
}

// Adds a name once for each time the number appears in that category's list, so a chain filed
// twice under "Organ" yields "Organ" twice, in fxCategoryNames order.
juce::StringArray categoriesOf (const FxCategoryLists& lists, int number)
{
    juce::StringArray found;
    for (const auto& name : fxCategoryNames())
        for (int n : lists.getChains (name))
            if (n == number)
                found.add (name);
    return found;
}
} // namespace

TEST (FxChains, ShortNameTableFromTheListing)
{
    EXPECT_EQ (fxShortNameTable().size(), 6004u);
    const std::pair<int, const char*> cases[] = {
        { 0, "    " },  { 1, "Rvrb" },  { 3, "GRvb" },  { 15, "Rvrb" },  { 16, "    " }, { 53, "Vocl" },
        { 150, "Dly " }, { 252, "    " }, { 297, "Roto" }, { 350, "EQ  " }, { 391, "    " }, { 580, "HX4a" },
        { 600, "Reso" }, { 1500, "    " }, { 1501, "    " }, { -1, "    " },
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ (fxEffectShortName (id), name) << id;

    EXPECT_EQ (fxCategoryNames().size(), 17);
    // Short names match exactly and are case-sensitive: "dly " and "Dly_" map to no category bits.
    EXPECT_EQ (fxCategoriesOfShortName ("Dly "), 1 << 7);
    EXPECT_EQ (fxCategoriesOfShortName ("DlyR"), (1 << 0) | (1 << 7));
    EXPECT_EQ (fxCategoriesOfShortName ("Vocl"), 0);
    EXPECT_EQ (fxCategoriesOfShortName ("dly "), 0);
    EXPECT_EQ (fxCategoriesOfShortName ("Dly_"), 0);
}

TEST (FxChains, HeaderIsTheFirstZeroZeroTwenty)
{
    // The effect count sits at header + 349: 30 + 349 = 379.
    Chain chain ({ { dly, 2 } }, 30);
    EXPECT_EQ (findFxChainHeader (SafeBytes (chain.block())), 30);
    EXPECT_EQ (walkOf (chain).effectCount, 1); // the count at record position 379
    EXPECT_EQ (chain.bytes[379], 1);

    // Writing 0, 0, 20 at 22..24 makes an earlier match, and the search returns where that 20 is.
    chain.set (22, 0).set (23, 0).set (24, 20);
    EXPECT_EQ (findFxChainHeader (SafeBytes (chain.block())), 24);

    // A header placed at 60 is not found, so the search stops before reaching it.
    Chain late ({}, 60);
    EXPECT_EQ (findFxChainHeader (SafeBytes (late.block())), -1);
    EXPECT_EQ (findFxChainHeader (SafeBytes (juce::MemoryBlock (20, true))), -1);
    juce::MemoryBlock tiny (21, true);
    tiny[20] = 20;
    // Bytes 18 and 19 are zero in the cleared block, so a lone 20 at index 20 completes the run.
    EXPECT_EQ (findFxChainHeader (SafeBytes (tiny)), 20);
}

TEST (FxChains, WalkFollowsEachEffectsOwnLength)
{
    const Chain chain ({ { phsr, 3 }, { unnamed, 0 }, { cmpr, 10 } }, 26);
    const auto walk = walkOf (chain);
    ASSERT_EQ (walk.effectCount, 3);
    // Effects start at header + 350 = 376, and each takes 8 + 2 * length bytes: 8 + 2 * 3 = 14.
    EXPECT_EQ (walk.positions[0], 376);
    EXPECT_EQ (walk.sizes[0], 14);
    EXPECT_EQ (walk.positions[1], 390);
    EXPECT_EQ (walk.ids[1], unnamed);
    EXPECT_EQ (walk.positions[2], 398);
    EXPECT_EQ (walk.ids[2], cmpr);
    // 390 + 8 = 398 for the empty effect, then 8 + 2 * 10 = 28 for the last.
    EXPECT_EQ (walk.endPosition, 398 + 28);
    // The position arrays hold at least 32 entries even for three effects.
    EXPECT_EQ (walk.positions.size(), 32);

    // No header: count and end 0. A negative count byte: no effects, end just after the count.
    const auto none = walkOf (Chain ({}, 26).set (26, 0));
    EXPECT_EQ (none.effectCount, 0);
    EXPECT_EQ (none.endPosition, 0);
    // The count byte is read signed: 0xC8 is -56.
    const auto negative = walkOf (Chain ({}, 26).set (26 + 349, 0xC8));
    EXPECT_EQ (negative.effectCount, -56);
    EXPECT_EQ (negative.endPosition, 26 + 350);
}

TEST (FxChains, WalksStayBoundedWhateverTheBytesSay)
{
    // 100 effects on a record that holds a few: arrays grow, lengths read unsigned, reads past the end are 0.
    Chain chain ({ { dly, 0xFFFF } }, 26);
    chain.set (26 + 349, 100);
    chain.bytes.resize (500);
    const auto walk = walkOf (chain);
    EXPECT_EQ (walk.effectCount, 100);
    EXPECT_EQ (walk.ids.size(), 100);
    // Effects past the first read zero length bytes, so each takes 8, giving an end of 376 +
    // 131078 + 99 * 8.
    EXPECT_EQ (walk.sizes[0], 8 + 2 * 0xFFFF);
    EXPECT_EQ (walk.sizes[1], 8);
    EXPECT_EQ (walk.endPosition, 376 + 8 + 2 * 0xFFFF + 99 * 8);
    // A size of 4 is still reported past the end, but the block itself is refused.
    EXPECT_EQ (fxChainNameBlockSize (SafeBytes (chain.block()), walk.endPosition), 4);
    EXPECT_EQ (fxChainNameBlock (SafeBytes (chain.block())).getSize(), 0u);
}

TEST (FxChains, NameBlockSizesAndCopies)
{
    Chain zero ({ { dly, 1 } });
    zero.names ({});
    const auto zeroWalk = walkOf (zero);
    EXPECT_EQ (fxChainNameBlockSize (SafeBytes (zero.block()), zeroWalk.endPosition), 4);

    Chain two ({ { dly, 1 }, { cmpr, 2 } });
    two.names ({ { 1, 0, "Time 1.." }, { 2, 0, "Feedb" } });
    const auto walk = walkOf (two);
    // Each name entry takes 8 bytes plus its text: 8 + 8 = 16 for "Time 1..", 8 + 5 = 13 for
    // "Feedb".
    EXPECT_EQ (fxChainNameBlockSize (SafeBytes (two.block()), walk.endPosition), 4 + 16 + 13);
    const auto block = fxChainNameBlock (SafeBytes (two.block()));
    ASSERT_EQ (block.getSize(), 33u);
    EXPECT_EQ (std::memcmp (block.getData(), two.bytes.data() + walk.endPosition, 33), 0);

    // A name block running past the record is not handed out.
    auto cut = two;
    cut.bytes.resize (cut.bytes.size() - 1);
    EXPECT_EQ (fxChainNameBlock (SafeBytes (cut.block())).getSize(), 0u);
    // A header claiming 5 effects with no bytes after it gives no name block.
    EXPECT_EQ (fxChainNameBlock (SafeBytes (Chain ({}, 26).set (26, 5).block())).getSize(), 0u);
}

TEST (FxChains, FilingByShortNames)
{
    struct Case { std::vector<Effect> effects; juce::StringArray categories; };
    // The cases cover an unclassified id, an unnamed id that adds nothing, a repeat filed twice,
    // one name filed under two categories, and 16 effects filed nowhere.
    const Case cases[] = {
        { { { dly, 1 } }, { "Delay" } },
        { { { vocl, 1 } }, {} },
        { { { phsr, 3 }, { unnamed, 1 }, { cmpr, 2 } }, { "Phaser", "Compressor" } },
        { { { hx4, 1 }, { hx4, 1 } }, { "Organ", "Organ" } },
        { { { dstC, 0 } }, { "Chorus", "Distortion" } },
        { std::vector<Effect> (16, Effect { dly, 0 }), {} },
        { std::vector<Effect> (15, Effect { dly, 0 }), juce::StringArray() },
    };
    juce::StringArray fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.add ("Delay");

    int number = 1;
    for (const auto& c : cases)
    {
        FxCategoryLists lists;
        lists.fileChain (number, walkOf (Chain (c.effects)));
        // The fifteen-delay case stores an empty list, so its fifteen "Delay" entries are built
        // here.
        const auto expected = c.effects.size() == 15 ? fifteen : c.categories;
        EXPECT_EQ (categoriesOf (lists, number), expected) << number;
        ++number;
    }

    FxCategoryLists lists;
    // A count byte of 200 reads as negative, so nothing is filed.
    lists.fileChain (5, walkOf (Chain ({ { dly, 0 } }).set (26 + 349, 200)));
    EXPECT_TRUE (categoriesOf (lists, 5).isEmpty());
    lists.fileChain (6, walkOf (Chain ({ { dly, 0 } })));
    lists.fileChain (9, walkOf (Chain ({ { dly, 0 } })));
    // Lists keep filing order and match category names exactly.
    EXPECT_EQ (lists.getChains ("Delay"), juce::Array<int> ({ 6, 9 }));
    EXPECT_TRUE (lists.getChains ("delay").isEmpty());
    EXPECT_TRUE (lists.getChains ("Echo").isEmpty());
    EXPECT_TRUE (lists.getChains ("Drums").isEmpty());
    EXPECT_TRUE (lists.getChains ("------").isEmpty());
}
