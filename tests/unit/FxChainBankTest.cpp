/*
 * Builds a bank of FX chains in memory from recordbuilder chains and indexes it into an
 * ObjFXChainClass. The tests then check finding a chain's header, walking its effects and sizing
 * its name block. They also check filing chains by category on the first request, and
 * rebuildPartControlTables, which names a program's table entries from the program and three
 * chains.
 */
#include "model/PartControlTables.h"
#include "support/ProgramRecordBuilder.h"
#include "support/TestSupport.h"

using namespace recordbuilder;

namespace
{
constexpr int dly = 150, vocl = 53, phsr = 250, unnamed = 1000, cmpr = 330, hx4 = 290, chor = 200;

// Builds one chain record that ends in a name block holding the given entries.
juce::MemoryBlock chainWithNames (std::vector<Effect> effects, const std::vector<NameEntry>& names)
{
    return Chain (std::move (effects)).names (names).block();
}

class FxChainBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Chain 4 holds sixteen effects. Chain 5 changes the byte at 26 + 349, and chain 6 clears
        // the byte at 26, which leaves chain 6 with no header. Records 8 and 9 are left absent.
        const std::map<int, juce::MemoryBlock> chains = {
            { 1, chainWithNames ({ { dly, 4 } }, { { 20, 0, "Delay Time" }, { 21, 1, "Feedback" } }) },
            { 2, chainWithNames ({ { vocl, 1 } }, {}) },
            { 3, chainWithNames ({ { phsr, 3 }, { unnamed, 0 }, { cmpr, 10 } }, { { 30, 0, "Phaser Rate" } }) },
            { 4, Chain (std::vector<Effect> (16, Effect { dly, 0 })).block() },
            { 5, Chain ({ { dly, 0 } }).set (26 + 349, 200).block() },
            { 6, Chain ({ { dly, 0 } }).set (26, 0).block() },
            { 7, chainWithNames ({ { chor, 2 } }, { { 12, 0, "Chorus Depth" } }) },
            { 4100, Chain ({ { hx4, 2 }, { hx4, 2 } }).block() },
            { 8150, Chain ({ { dly, 0 } }).block() },
        };
        // The whole bank is indexed as number 156 with 8192 records.
        fx.store.indexBank (156, taggedBank (156, 8192, chains), 8192);
    }

    ObjFXChainClass fx;
};
} // namespace

TEST_F (FxChainBankTest, WalkAndNameBlockOfAChain)
{
    EXPECT_EQ (fx.findChainHeader (3), 26);
    EXPECT_EQ (fx.findChainHeader (6), -1);
    EXPECT_EQ (fx.findChainHeader (8), -1);

    fx.buildChainFxList (3);
    EXPECT_EQ (fx.getEffectCount(), 3);
    EXPECT_EQ (fx.getEffectIds()[2], cmpr);
    EXPECT_EQ (fx.getEffectPositions()[2], 376 + 14 + 8);
    EXPECT_EQ (fx.getEndPosition(), 376 + 14 + 8 + 28);
    // The 11 is the length of "Phaser Rate", the one name in chain 3.
    EXPECT_EQ (fx.getNameBlockSize (3), 4 + 8 + 11);
    EXPECT_EQ (fx.getChainNameBlock (3).getSize(), 23u);

    // A chain without a header walks to nothing. So does the absent record 9, which also has no
    // name block.
    fx.buildChainFxList (6);
    EXPECT_EQ (fx.getEffectCount(), 0);
    EXPECT_EQ (fx.getEndPosition(), 0);
    EXPECT_EQ (fx.getChainNameBlock (6).getSize(), 0u);
    EXPECT_EQ (fx.getChainNameBlock (9).getSize(), 0u);

    // Short names are four characters, padded with a space.
    EXPECT_EQ (ObjFXChainClass::getEffectShortName (dly), "Dly ");
}

TEST_F (FxChainBankTest, FilingOnTheFirstCategoryRequest)
{
    EXPECT_FALSE (fx.isFiled());
    // The first category request files the bank. Only chain 1 is filed under Delay, although
    // chains 4, 5 and 8150 also hold delays.
    EXPECT_EQ (fx.getChainsOfCategory ("Delay"), juce::Array<int> ({ 1 }));
    EXPECT_TRUE (fx.isFiled());
    EXPECT_EQ (fx.getChainsOfCategory ("Phaser"), juce::Array<int> ({ 3 }));
    EXPECT_EQ (fx.getChainsOfCategory ("Compressor"), juce::Array<int> ({ 3 }));
    EXPECT_EQ (fx.getChainsOfCategory ("Chorus"), juce::Array<int> ({ 7 }));
    // Chain 4100 holds hx4 twice, so it is listed once for each effect.
    EXPECT_EQ (fx.getChainsOfCategory ("Organ"), juce::Array<int> ({ 4100, 4100 }));
    // Categories match case-sensitively, so "reverb" and "Reverb" are both tested and both come
    // back empty.
    for (const char* empty : { "Echo", "Drums", "reverb", "Reverb", "" })
        EXPECT_TRUE (fx.getChainsOfCategory (empty).isEmpty()) << empty;

    // Chains stored after filing are not filed until the next start.
    fx.store.setRecord (9, Chain ({ { dly, 0 } }).block());
    EXPECT_EQ (fx.getChainsOfCategory ("Delay"), juce::Array<int> ({ 1 }));
}

TEST_F (FxChainBankTest, PartTablesFromProgramAndChains)
{
    ObjProgramEditClass part;
    // The first field of each data entry selects where its name comes from. With insert 1, aux1 7
    // and aux2 3, entry (2, 20) takes "Delay Time" from chain 1, (3, 12) takes "Chorus Depth" from
    // chain 7 and (4, 30) takes "Phaser Rate" from chain 3. Entry (1, 99) finds no name. The entry
    // marked 128 ("Desc") does not become a part entry.
    part.setData (Program (1).table ({ { 128, 0, "Desc" }, { 10, 0, "Program Knob" } },
                                     { { 1, 10, 0, 71 }, { 2, 20, 0, 72 }, { 3, 12, 0, 73 }, { 4, 30, 0, 74 }, { 1, 99, 0, 75 } })
                      .block());
    rebuildPartControlTables (part, fx, 1, 7, 3);
    const auto& tables = part.getControlTables();
    ASSERT_EQ (tables.getEntryCount(), 5);
    const char* names[] = { "Program Knob", "Delay Time", "Chorus Depth", "Phaser Rate", "" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (tables.getEntryName (i), names[i]) << i;

    // A program without a table and chains that are absent leave nothing of the last program.
    part.setData (Program (0).block());
    // Chain 8 is absent, chain 6 has no header and 9999 lies beyond the bank.
    rebuildPartControlTables (part, fx, 8, 6, 9999);
    EXPECT_EQ (tables.getEntryCount(), 0);
    EXPECT_EQ (tables.getProgramList().count, 0);
    EXPECT_EQ (tables.getInsertList().count, 0);
    EXPECT_EQ (tables.getAux1List().count, 0);
    EXPECT_EQ (tables.getAux2List().count, 0);
}
