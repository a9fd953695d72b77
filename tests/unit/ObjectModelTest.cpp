/*
 * Checks the object model: name lookups for effect types and sub-categories, the object classes
 * that read and replace records in their bank stores, the RN7Class container with one store per
 * object type, and the bounded per-channel controller lists of ChannelListBuffers. Each test fills
 * stores with BankBuilder records, or builds a received dump by hand from a head and a packed
 * payload, before it checks anything.
 */
#include "core/ChannelListBuffers.h"
#include "core/ParameterMap.h"
#include "model/RN7Class.h"
#include "support/BankBuilder.h"
#include "support/TestSupport.h"

TEST (ObjectVocabulary, FxTypeAndSubCategoryNames)
{
    // Named numbers map to their names and 18 and 20 map to an empty string, while 21 and -1 come
    // back as their own decimal text.
    const std::pair<int, const char*> fxTypes[] = { { 0, "------" }, { 1, "Reverb" }, { 9, "Echo" }, { 17, "EQ" },
                                                    { 18, "" }, { 20, "" }, { 21, "21" }, { -1, "-1" } };
    for (const auto& [number, text] : fxTypes)
        EXPECT_EQ (fxTypeName (number), text) << number;

    struct Case { int category, kind; const char* text; };
    // Only some category and kind pairs have a name; kinds 0 and 5, category -1 and pairs such as
    // 1/4 or 11/3 all give an empty string.
    const Case subs[] = { { 4, 4, "Pipe" }, { 1, 1, "German" }, { 2, 3, "Wurly" }, { 12, 2, "Perc" }, { 11, 2, "Electric" },
                          { 1, 4, "" }, { 5, 1, "" }, { 11, 3, "" }, { 4, 0, "" }, { 4, 5, "" }, { -1, 1, "" } };
    for (const auto& c : subs)
        EXPECT_EQ (subCategoryName (c.category, c.kind), c.text) << c.category << " / " << c.kind;
}

TEST (ObjectClasses, MultiInfoTextTurnsSeparatorsIntoBlanks)
{
    ObjMultiInfoClass info;
    // Thirty bytes with byte 200 at every even index and NUL at every odd one; the whole record
    // must read as empty text.
    std::string onlyDropped (30, '\0');
    for (size_t i = 0; i < onlyDropped.size(); i += 2)
        onlyDropped[i] = (char) 200;
    // Each '@' in record 2 is expected to become a blank while \x01 stays, and the ten trailing
    // NULs must not reach the text.
    BankBuilder (160).record (2, "Split@Layer@Bass\x01Piano" + std::string (10, '\0')).record (3, onlyDropped).indexInto (info.store);

    EXPECT_EQ (info.getInfoText (2), "Split Layer Bass\x01Piano");
    EXPECT_EQ (info.getInfoText (3), "");
    EXPECT_EQ (info.getInfoText (5), "");
}

TEST (ObjectClasses, ReceivedMultiInfoDumpReplacesItsRecord)
{
    ObjMultiInfoClass info;
    BankBuilder (160).record (2, std::string (30, 'o')).record (3, "kept record of thirty bytes...").indexInto (info.store);

    // A multi-information reply for number 2 whose payload names "Bass Split".
    juce::MemoryBlock payload (10, true);
    payload[8] = 1;
    payload.append ("Bass Split\x01", 11);
    // Byte 6 of the head carries the record number 2; changing it to 12 further down is how the
    // test aims the same reply at an untagged record.
    const juce::uint8 head[] = { 0x07, 0x46, 0x07, 0x00, 0x0b, 0x00, 0x02, 0x20, 0x33, 0x00, 0x01 };
    juce::MemoryBlock reply (head, sizeof (head));
    const auto packed = packSysexData (payload);
    reply.append (packed.getData(), packed.getSize());

    receiveObjectDump (reply, info);
    // Only the first ten bytes of record 2 are compared, and record 3 must come through unchanged.
    EXPECT_EQ (stringOf (info.store.getRecordBytes (2, 0, 10)), "Bass Split");
    EXPECT_EQ (info.getInfoText (3), "kept record of thirty bytes...");

    reply[6] = 12; // a number the bank has no tag for changes nothing
    const auto before = info.store.getBankBytes();
    receiveObjectDump (reply, info);
    EXPECT_EQ (info.store.getBankBytes(), before);
}

TEST (ObjectClasses, MasterBlocksAndChannelPrograms)
{
    ObjMasterClass master;
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ (master.getBlock (b).getSize(), 200u);
    EXPECT_EQ (master.getChannelProgram (15), 0);

    juce::MemoryBlock block4 (124, true);
    // Channel 0's program is read from bytes 2-3 and channel 15's from bytes 122-123, high byte
    // first: 0x0F then 0xA0 gives 0x0FA0, which is 4000.
    block4[122] = 0x0F;
    block4[123] = (char) 0xA0;
    block4[2] = 0x01;
    block4[3] = 0x02;
    master.setBlock (4, block4);
    EXPECT_EQ (master.getLastSetBlock(), 4);
    EXPECT_EQ (master.getChannelProgram (15), 0x0FA0);
    EXPECT_EQ (master.getChannelProgram (0), 0x0102);
    EXPECT_EQ (master.getChannelProgram (16), 0);
    EXPECT_EQ (master.getChannelProgram (-1), 0);

    master.setBlock (4, juce::MemoryBlock (123, true));   // channel 15's bytes are gone
    EXPECT_EQ (master.getChannelProgram (15), 0);
    // Block number 5 is refused, so the last set block stays 4.
    master.setBlock (5, block4);
    EXPECT_EQ (master.getLastSetBlock(), 4);
}

TEST (ObjectClasses, LoadingAnAbsentMultiHandsOnAnEmptyBlock)
{
    ObjSetupBankClass setups;
    ObjMultiClass multi;
    BankBuilder (155).record (1, std::string (500, 'm')).indexInto (setups.store);

    setups.loadMultiInto (1, multi);
    EXPECT_EQ (multi.getData().getSize(), 500u);
    // Record 2 is absent, so the multi's earlier 500 bytes are replaced by an empty block rather
    // than kept.
    setups.loadMultiInto (2, multi);
    EXPECT_EQ (multi.getData().getSize(), 0u);
}

TEST (ObjectClasses, ContainerBuildsEveryKindWithEmptyStores)
{
    RN7Class rn7;
    EXPECT_EQ (rn7.programEdits.size(), 16);
    EXPECT_EQ (rn7.currentMultiNumber, 1);
    for (int type : { 103, 112, 133, 138, 149, 155, 156, 158, 160, 163, 164, 168 })
    {
        ASSERT_NE (rn7.getStoreOfType (type), nullptr) << type;
        EXPECT_EQ (rn7.getStoreOfType (type)->getBankSize(), 0u);
    }
    EXPECT_EQ (rn7.getStoreOfType (151), nullptr);

    rn7.loadFactoryBank (160, juce::MemoryBlock());   // only programs, multis and FX chains load
    EXPECT_EQ (rn7.multiInfo.store.getBankSize(), 0u);
}

TEST (ChannelListBuffers, AppendIsBounded)
{
    ParameterMap map;
    ChannelListBuffers lists;

    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE (lists.append (4, 15, i, "Knob " + juce::String (i), i, map));
    EXPECT_FALSE (lists.append (4, 15, 5, "One too many", 1, map));
    EXPECT_EQ (lists.getCount (4, 15), 128);
    EXPECT_EQ (lists.get (4, 15, 127), 127);

    struct Bad { int kind, channel, controller; };
    // Controller 128 or -1, channel 16 or -1, and kinds 0 and 5 are each refused.
    const Bad bad[] = { { 1, 0, 128 }, { 1, 0, -1 }, { 1, 16, 1 }, { 1, -1, 1 }, { 0, 0, 1 }, { 5, 0, 1 } };
    for (const auto& b : bad)
        EXPECT_FALSE (lists.append (b.kind, b.channel, b.controller, "x", 0, map));
    EXPECT_EQ (lists.getCount (1, 0), 0);

    ASSERT_TRUE (lists.append (2, 3, 74, "Cutoff", 64, map));
    EXPECT_EQ (lists.get (2, 3, 0), 74);
    EXPECT_EQ (lists.getCount (3, 3), 0);                      // kinds keep separate lists
    // For kind 2 the parameter index is 256 + 128 * channel + controller, so channel 3, controller
    // 74 gives 256 + 384 + 74 = 714.
    EXPECT_EQ (map.getNameCode (256 + 128 * 3 + 74), "Cutoff");
    EXPECT_EQ (map.getValue (256 + 128 * 3 + 74), 64);
    EXPECT_EQ (lists.get (2, 3, 128), 0);
    EXPECT_EQ (lists.get (2, 3, -1), 0);

    // Clearing channel 3 empties its list but leaves channel 15's full list alone.
    lists.clearChannel (3);
    EXPECT_EQ (lists.getCount (2, 3), 0);
    EXPECT_EQ (lists.getCount (4, 15), 128);
}
