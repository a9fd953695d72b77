/*
 * Loads the factory program, FX-chain and multi banks once for the whole suite. Each test then
 * walks every record present in one bank and checks that each walker ends exactly where the record
 * ends. It also checks the parts' readings against each other: the bank's view of a program table
 * against a free reader, a program's chains against the chain bank, and a multi's zones against
 * the zone walker. The totals at the end pin how many records each factory bank holds.
 */
#include "model/ObjectClasses.h"
#include "model/PartControlTables.h"
#include "resources/FactoryBanks.h"
#include "support/TestSupport.h"

namespace
{
class GeneratedBankWalk : public ::testing::Test
{
protected:
    // The three objects are shared by every test of the suite and deleted in TearDownTestSuite, so
    // the tests only read them. The multis are loaded first because the multi test looks up zone
    // programs in the program bank.
    static void SetUpTestSuite()
    {
        programs = new ObjProgramBankClass();
        chains = new ObjFXChainClass();
        multis = new ObjSetupBankClass();
        // factoryBankData hands out the embedded bank's data pointer and size, which indexBank
        // reads.
        const auto multiBank = factoryBankData (155);
        multis->store.indexBank (155, multiBank.data, multiBank.size, 8191);
        const auto programBank = factoryBankData (138);
        const auto chainBank = factoryBankData (156);
        programs->store.indexBank (138, programBank.data, programBank.size, 8191);
        chains->store.indexBank (156, chainBank.data, chainBank.size, 8192);
    }

    static void TearDownTestSuite()
    {
        delete programs;
        delete chains;
        delete multis;
    }

    static ObjProgramBankClass* programs;
    static ObjFXChainClass* chains;
    static ObjSetupBankClass* multis;
};

ObjProgramBankClass* GeneratedBankWalk::programs = nullptr;
ObjFXChainClass* GeneratedBankWalk::chains = nullptr;
ObjSetupBankClass* GeneratedBankWalk::multis = nullptr;
} // namespace

TEST_F (GeneratedBankWalk, EveryChainWalksToTheEndOfItsRecord)
{
    int present = 0, user = 0;
    // Record numbers run from 0 through 8192 inclusive, so both ends of the range are probed.
    for (int n = 0; n <= 8192; ++n)
    {
        if (! chains->store.isRecordPresent (n))
            continue;
        ++present;
        // Chains numbered 4096 and up are counted separately; the bank holds 23 of them.
        user += n >= 4096 ? 1 : 0;

        const auto record = chains->store.getRecord (n);
        const SafeBytes bytes (record);
        // Every chain's header lies at byte 20 or later.
        ASSERT_GE (findFxChainHeader (bytes), 20) << n;
        FxChainWalk walk;
        walkFxChain (bytes, walk);
        ASSERT_GE (walk.effectCount, 1) << n;
        ASSERT_LE (walk.effectCount, 15) << n;
        // Each effect, with its size, lies inside the record.
        for (int i = 0; i < walk.effectCount; ++i)
            ASSERT_LE (walk.positions[i] + walk.sizes[i], bytes.getSize()) << n << " effect " << i;

        // The name block ends the record exactly and carries names for the parts' tables.
        const int nameBlock = fxChainNameBlockSize (bytes, walk.endPosition);
        ASSERT_EQ (walk.endPosition + nameBlock, bytes.getSize()) << n;
        ASSERT_GE (bytes.u8 (walk.endPosition + 3), 1) << n;
        // Each name block is at least the minimum section size the part tables read.
        ASSERT_GE (nameBlock, ProgramControlTables::minimumSectionSize) << n;
        // The bank's own name block has the size the free function derives from the walk.
        ASSERT_EQ ((int) chains->getChainNameBlock (n).getSize(), nameBlock) << n;
    }
    EXPECT_EQ (present, 2860);
    EXPECT_EQ (user, 23);

    for (const auto& category : fxCategoryNames())
    {
        // Echo and Drums are the only categories with no factory chain.
        const bool empty = category == "Echo" || category == "Drums";
        EXPECT_EQ (chains->getChainsOfCategory (category).isEmpty(), empty) << category;
    }
}

TEST_F (GeneratedBankWalk, EveryProgramWalksItsTableAndChains)
{
    ObjProgramEditClass part;
    int present = 0;
    for (int n = 0; n <= 8192; ++n)
    {
        if (! programs->hasProgram (n))
            continue;
        ++present;
        // With 2047 present at the end, every number from 1 to 2047 holds a program.
        ASSERT_TRUE (n >= 1 && n <= 2047) << n;

        const auto record = programs->store.getRecord (n);
        const SafeBytes bytes (record);
        // Bytes 20 to 22 of each program record spell RN7.
        ASSERT_EQ (juce::String ((const char*) record.getData() + 20, 3), "RN7") << n;
        const int category = programs->getCategory (n);
        ASSERT_TRUE (category >= 1 && category <= 14) << n;

        // The bank's reading of the table agrees with the edit copy's (no 32-layer programs).
        const int layers = programLayerCount (bytes);
        ASSERT_GE (layers, 0) << n;
        ASSERT_NE (layers, ProgramLayout::bankQuirkLayers) << n;
        const VptReader table (bytes, vptTablePosition (bytes, false));
        ASSERT_TRUE (table.headerPresent()) << n;
        ASSERT_TRUE (table.dataPresent()) << n;
        // The table's header and data end the record exactly.
        ASSERT_EQ (table.getPosition() + table.headerSize() + table.dataSize(), bytes.getSize()) << n;
        ASSERT_EQ (programs->getVptHeaderSize (n), table.headerSize()) << n;
        ASSERT_EQ (programs->getVptSize (n), table.dataSize()) << n;
        juce::MemoryBlock block;
        programs->getVptBlock (n, block);
        // Both block copies are 4 bytes longer than the sizes the bank reports.
        ASSERT_EQ ((int) block.getSize(), table.headerSize() + 4) << n;
        programs->getVptDataBlock (n, block);
        ASSERT_EQ ((int) block.getSize(), table.dataSize() + 4) << n;

        bool hasDescription = false;
        for (int e = 0; e < table.headerEntryCount(); ++e)
        {
            ASSERT_FALSE (table.entryDescription (e).isEmpty()) << n << " entry " << e;
            // An entry whose word at 2 past its offset (after the 4-byte start) is 128 is the
            // description entry, the same marker the synthetic "Desc" entry uses.
            hasDescription = hasDescription || table.wordAt (4 + table.entryOffset (e) + 2) == 128;
        }
        ASSERT_TRUE (hasDescription) << n;

        // Every FX chain of the program exists, and every data entry finds its name.
        const int insert = bytes.u16 (ProgramLayout::insertChain);
        const int aux1 = bytes.u16 (ProgramLayout::aux1Chain);
        const int aux2 = bytes.u16 (ProgramLayout::aux2Chain);
        for (int chain : { insert, aux1, aux2 })
            ASSERT_GE (chains->findChainHeader (chain), 0) << n << " chain " << chain;

        part.setData (record);
        rebuildPartControlTables (part, *chains, insert, aux1, aux2);
        const auto& tables = part.getControlTables();
        // The part gets one table entry per data word of the program table.
        ASSERT_EQ (tables.getEntryCount(), table.dataWordCount()) << n;
        int controllers = 0;
        for (int e = 0; e < tables.getEntryCount(); ++e)
        {
            ASSERT_FALSE (tables.getEntryName (e).isEmpty()) << n << " data entry " << e;
            // A negative controller means the entry has none; every program has at least one entry
            // with a controller.
            controllers += tables.getMidiController (e) >= 0 ? 1 : 0;
        }
        ASSERT_GE (controllers, 1) << n;
    }
    EXPECT_EQ (present, 2047);
}

TEST_F (GeneratedBankWalk, EveryMultiWalksZoneAfterZone)
{
    ObjMultiClass multi;
    int present = 0;
    for (int n = 0; n <= 8192; ++n)
    {
        if (! multis->store.isRecordPresent (n))
            continue;
        ++present;
        const auto record = multis->store.getRecord (n);
        // Loading copies the record unchanged, as the match of getData against the record shows.
        multis->loadMultiInto (n, multi);
        const int zones = SafeBytes (record).u8 (MultiLayout::zoneCount);
        ASSERT_TRUE (zones >= 1 && zones <= 16) << n;

        // Each zone ends where the next begins, the last at the end of the record, and each
        // zone's own walk ends at its length.
        int end = MultiLayout::commonSize;
        for (int i = 0; i < zones; ++i)
        {
            ASSERT_EQ (multi.getZoneOffset (i), end) << n << " zone " << i;
            const int length = multi.getZoneLength (i);
            ASSERT_GE (length, MultiLayout::minimumWalkedSize) << n << " zone " << i;
            juce::MemoryBlock zone;
            multi.getZoneData (i, zone);
            ASSERT_EQ (walkZone (SafeBytes (zone)).end, length) << n << " zone " << i;
            ASSERT_FALSE (multi.wasRotated (i)) << n << " zone " << i;
            // For each zone, parameter 43 at sub-index 93 holds a program the program bank has,
            // and sub-index 17 is never above 18.
            ASSERT_TRUE (programs->hasProgram (multi.getParameter (43, i, 93))) << n << " zone " << i;
            ASSERT_LE (multi.getParameter (43, i, 17), multi.getParameter (43, i, 18)) << n << " zone " << i;
            end += length;
        }
        ASSERT_EQ ((size_t) end, record.getSize()) << n;
        // Asking for the zone just past the last gives length 0.
        ASSERT_EQ (multi.getZoneLength (zones), 0) << n;
        ASSERT_TRUE (multi.getData().matches (record.getData(), record.getSize())) << n;
    }
    EXPECT_EQ (present, 591);
}
