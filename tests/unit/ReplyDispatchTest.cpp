/*
 * Tests how RN7Class routes an incoming reply to the object the reply addresses. makeReply builds
 * a reply from a command byte, a two-byte number and three selector bytes plus a mark, followed by
 * a packed payload, and can pad or cut the reply to an exact length. Outcome and Holdings take a
 * snapshot of each object a reply may fill, before and after dispatchReply, so a test can compare
 * them. A table of cases checks that each reply changes only what it names and that a wrong length
 * or selector changes nothing. A further test checks where the bytes land, and a seeded random
 * test checks that any reply changes at most one object and never a stored bank.
 */
#include "model/RN7Class.h"
#include "support/BankBuilder.h"
#include "support/ByteHelpers.h"
#include "support/MultiRecordBuilder.h"
#include "support/TestSupport.h"
#include <array>
#include <functional>

namespace
{
// A reply as the routing hands it on (without F0): 07 46 07 dev cmd hi lo A B C mark, then the
// packed payload with its F7; `size` pads or cuts the packed part to that total length.
juce::MemoryBlock makeReply (int command, int number, int a, int b, int c, int mark,
                             const juce::MemoryBlock& payload = {}, int size = -1)
{
    // The number is split into two 7-bit bytes: 300 becomes 300 / 128 = 2 and 300 % 128 = 44.
    const juce::uint8 head[] = { 0x07, 0x46, 0x07, 0x00, (juce::uint8) command, (juce::uint8) (number / 128),
                                 (juce::uint8) (number % 128), (juce::uint8) a, (juce::uint8) b, (juce::uint8) c, (juce::uint8) mark };
    juce::MemoryBlock reply (head, sizeof (head));
    reply.append (packSysexData (payload).getData(), packSysexData (payload).getSize());
    if (size >= 0)
    {
        // When the reply grows, the new bytes are zeroed, and the last byte is then set to F7 so
        // that every cut or padded reply still ends like a packed one.
        reply.setSize ((size_t) size, true);
        reply[(size_t) size - 1] = (char) 0xF7;
    }
    return reply;
}

juce::MemoryBlock filled (size_t size, int first)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) ((first + (int) i) & 0xFF);
    return block;
}

// Everything a reply may change, taken from the container after the reply.
struct Outcome
{
    int fifoState = 0;
    size_t fifoReplySize = 0;
    int programReceived = 0;
    int multiPending = 0;
    int masterBlock = 0;
    size_t masterBlockSize = 0;
    int changedPart = -1;
    juce::Array<juce::int16> partCodes;
    juce::Array<juce::int16> multiCodes;

    // takeChangeCodes consumes each edit's codes, so an Outcome must be taken only once per reply.
    // If several parts report codes, the highest part number wins.
    static Outcome of (RN7Class& rn7)
    {
        Outcome o;
        o.fifoState = rn7.fifo->getReceiveState();
        o.fifoReplySize = rn7.fifo->getReply().getSize();
        o.programReceived = rn7.programBank->lastReceivedNumber;
        o.multiPending = rn7.setupBank->getPendingNumber();
        o.masterBlock = rn7.master->getLastSetBlock();
        // A last block of 0 means no master block was set, so its size is only read for blocks 1
        // and up.
        o.masterBlockSize = o.masterBlock > 0 ? rn7.master->getBlock (o.masterBlock).getSize() : 0;
        for (int part = 0; part < 16; ++part)
        {
            auto codes = rn7.getProgramEdit (part).takeChangeCodes();
            if (! codes.isEmpty())
            {
                o.changedPart = part;
                o.partCodes = codes;
            }
        }
        o.multiCodes = rn7.editedMulti->takeChangeCodes();
        return o;
    }

    bool operator== (const Outcome& other) const
    {
        return fifoState == other.fifoState && fifoReplySize == other.fifoReplySize && programReceived == other.programReceived
            && multiPending == other.multiPending && masterBlock == other.masterBlock && masterBlockSize == other.masterBlockSize
            && changedPart == other.changedPart && partCodes == other.partCodes && multiCodes == other.multiCodes;
    }
};

// Lets GoogleTest print an Outcome when a comparison fails, in place of raw bytes.
void PrintTo (const Outcome& o, std::ostream* os)
{
    *os << "fifo " << o.fifoState << "/" << o.fifoReplySize << " program " << o.programReceived << " multi " << o.multiPending
        << " master " << o.masterBlock << "/" << o.masterBlockSize << " part " << o.changedPart << " codes";
    for (auto code : o.partCodes)
        *os << " " << code;
    *os << " multi codes";
    for (auto code : o.multiCodes)
        *os << " " << code;
}

// Starts from default values and applies the change, so each case names only the fields it expects
// to differ from an untouched container.
Outcome expect (std::function<void (Outcome&)> change)
{
    Outcome o;
    change (o);
    return o;
}
} // namespace

TEST (ReplyDispatch, EachReplyChangesWhatItAddresses)
{
    // The default Outcome means the reply must leave every object as it found it.
    const auto nothing = Outcome {};
    const auto payload = filled (300, 1);
    struct Case
    {
        const char* name;
        juce::MemoryBlock reply;
        Outcome expected;
        // When set, the edited multi is loaded with two zones first, so zone 1 exists and zone 4
        // lies beyond the zone count.
        bool loadMulti = false;
    };
    const Case cases[] = {
        { "object dump reply", makeReply (0x5A, 0, 1, 2, 3, 0, {}, 8), expect ([] (Outcome& o) { o.fifoState = 2012; o.fifoReplySize = 8; }) },
        { "short object dump reply", makeReply (0x5A, 0, 0, 0, 0, 0, {}, 6), expect ([] (Outcome& o) { o.fifoState = 2012; o.fifoReplySize = 6; }) },
        { "four bytes", makeReply (0x5A, 0, 0, 0, 0, 0, {}, 4), nothing },
        { "three bytes", makeReply (0x5A, 0, 0, 0, 0, 0, {}, 3), nothing },
        { "empty", juce::MemoryBlock(), nothing },
        { "0x5B", makeReply (0x5B, 0, 5, 4, 0, 1, payload), nothing },
        { "acknowledge", makeReply (0x02, 0, 5, 4, 0, 0, payload), nothing },
        { "data reply of 12 bytes", makeReply (0x02, 0, 5, 4, 0, 1, {}, 12), nothing },
        { "data reply of 11 bytes", makeReply (0x04, 0, 0, 3, 0, 1, {}, 11), nothing },
        { "absent program by number", makeReply (0x02, 9, 32, 4, 0, 1, payload), nothing },
        { "present program by number", makeReply (0x02, 7, 32, 4, 0, 1, payload), expect ([] (Outcome& o) { o.programReceived = 7; }) },
        { "other selector by number", makeReply (0x04, 7, 32, 3, 0, 1, payload), nothing },
        { "multi information by number", makeReply (0x0B, 300, 32, 51, 0, 1, payload), expect ([] (Outcome& o) { o.multiPending = 300; }) },
        { "master block 4", makeReply (0x04, 0, 0, 3, 0, 1, filled (128, 0)), expect ([] (Outcome& o) { o.masterBlock = 4; o.masterBlockSize = 128; }) },
        { "master block 1", makeReply (0x04, 0, 0, 2, 0, 1, filled (200, 0)), expect ([] (Outcome& o) { o.masterBlock = 1; o.masterBlockSize = 200; }) },
        { "master selector 7", makeReply (0x04, 0, 0, 7, 0, 1, payload), nothing },
        { "part 5 second block", makeReply (0x02, 0, 5, 4, 0, 1, payload), expect ([] (Outcome& o) { o.changedPart = 5; o.partCodes = { 33 }; }) },
        { "part 15 third block", makeReply (0x02, 0, 15, 6, 0, 1, payload), expect ([] (Outcome& o) { o.changedPart = 15; o.partCodes = { 36 }; }) },
        { "part 16", makeReply (0x02, 0, 16, 4, 0, 1, payload), nothing },
        { "part layer 2", makeReply (0x02, 0, 3, 1, 2, 1, {}, 376), expect ([] (Outcome& o) { o.changedPart = 3; o.partCodes = { 2 }; }) },
        { "part layer, wrong length", makeReply (0x02, 0, 3, 1, 2, 1, {}, 375), nothing },
        { "part updated", makeReply (0x02, 0, 3, 2, 0, 1, {}, 118), expect ([] (Outcome& o) { o.changedPart = 3; o.partCodes = { 35 }; }) },
        { "part updated, wrong length", makeReply (0x02, 0, 3, 2, 0, 1, {}, 119), nothing },
        { "part common data", makeReply (0x02, 0, 3, 0, 0, 1, {}, 184), nothing },
        { "part selector 5", makeReply (0x02, 0, 3, 5, 0, 1, payload), nothing },
        { "multi common block, older format", makeReply (0x0B, 0, 0, 1, 0, 1, filled (394, 0)), expect ([] (Outcome& o) { o.multiCodes = { 17 }; }) },
        { "multi common block", makeReply (0x0B, 0, 0, 1, 0, 1, filled (394, 0)), expect ([] (Outcome& o) { o.multiCodes = { 17 }; }), true },
        { "multi common block, wrong length", makeReply (0x0B, 0, 0, 1, 0, 1, filled (300, 0)), nothing, true },
        { "multi name and head", makeReply (0x0B, 0, 0, 0, 0, 1, {}, 84), expect ([] (Outcome& o) { o.multiCodes = { 16 }; }), true },
        { "multi zone 1", makeReply (0x0B, 0, 0, 2, 1, 1, payload), expect ([] (Outcome& o) { o.multiCodes = { 1 }; }), true },
        { "multi zone beyond the count", makeReply (0x0B, 0, 0, 2, 4, 1, payload), nothing, true },
        { "multi information block", makeReply (0x0B, 0, 0, 51, 0, 1, payload), expect ([] (Outcome& o) { o.multiCodes = { 200 }; }) },
        { "multi selector 5", makeReply (0x0B, 0, 0, 5, 0, 1, payload), nothing },
        { "command 3", makeReply (0x03, 0, 0, 4, 0, 1, payload), nothing },
        { "command 0x0D", makeReply (0x0D, 0, 0, 16, 0, 1, payload), nothing },
    };

    // A fresh container for each case keeps one case's result from leaking into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RN7Class rn7;
        // Only program 7 is indexed into the store of kind 138, which is why the reply for number
        // 7 is taken and the reply for number 9 is not.
        BankBuilder (138).record (7, std::string (300, 'p')).indexInto (rn7.programBank->store);
        if (c.loadMulti)
            rn7.editedMulti->setData (buildMulti ({ buildZone ({}), buildZone ({}) }));
        rn7.dispatchReply (c.reply);
        EXPECT_EQ (Outcome::of (rn7), c.expected);
    }
}

TEST (ReplyDispatch, RepliesCarryTheirBytesIntoTheObjects)
{
    RN7Class rn7;
    rn7.editedMulti->setData (buildMulti ({ buildZone ({}) }));

    const auto second = filled (1000, 3);
    rn7.dispatchReply (makeReply (0x02, 0, 5, 4, 0, 1, second));
    // The whole 1000-byte payload becomes part 5's second block unchanged.
    EXPECT_TRUE (rn7.getProgramEdit (5).getSecondBlock().matches (second.getData(), second.getSize()));

    // Master block 4 carries the channel programs.
    juce::MemoryBlock block4 (128, true);
    // Channel 15's program is read from bytes 122 and 123 of block 4, high byte first, so 0x0F and
    // 0xA0 give 0x0FA0.
    block4[8 * 15 + 2] = 0x0F;
    block4[8 * 15 + 3] = (char) 0xA0;
    rn7.dispatchReply (makeReply (0x04, 0, 0, 3, 0, 1, block4));
    EXPECT_EQ (rn7.master->getChannelProgram (15), 0x0FA0);

    // The common block lands at 68..461 of the common part.
    juce::MemoryBlock common (394, true);
    // Byte 235 of the block lands at byte 303 of the common part, since the block starts at 68.
    common[303 - 68] = 77;
    rn7.dispatchReply (makeReply (0x0B, 0, 0, 1, 0, 1, common));
    EXPECT_EQ (rn7.editedMulti->getParameter (31, 0, 0), 77);

    // A zone sent on its own replaces the zone's copy.
    auto zone = buildZone ({});
    putWord (zone.bytes, (size_t) zone.programArea, 4321);
    rn7.dispatchReply (makeReply (0x0B, 0, 0, 2, 0, 1, toBlock (zone.bytes)));
    EXPECT_EQ (rn7.editedMulti->getParameter (43, 0, 93), 4321);

    // Name and head: twenty name bytes (a zero byte as a blank), then the packed head.
    juce::MemoryBlock head (45, true);
    head[3] = 9;   // byte 26
    auto reply = makeReply (0x0B, 0, 0, 0, 0, 1, {});
    // Cuts the reply back to its 11 header bytes, so the raw name and the packed head can be
    // appended to make exactly 84 bytes.
    reply.setSize (11);
    const char name[20] = { 'N', 'e', 0, 'w' };
    reply.append (name, 20);
    reply.append (packSysexData (head).getData(), packSysexData (head).getSize());
    ASSERT_EQ (reply.getSize(), 84u);
    rn7.dispatchReply (reply);
    EXPECT_EQ (rn7.editedMulti->getParameter (3, 0, 26), 9);

    // The information block of the multi.
    rn7.dispatchReply (makeReply (0x0B, 0, 0, 51, 0, 1, filled (40, 0)));
    EXPECT_EQ (rn7.editedMulti->getBlock200().getSize(), 40u);

    // The object dump reply is kept whole.
    const auto dump = makeReply (0x5A, 3, 1, 2, 3, 0, filled (10, 0));
    rn7.dispatchReply (dump);
    // The dump reply is stored whole, header included, not only its payload.
    EXPECT_TRUE (rn7.fifo->getReply().matches (dump.getData(), dump.getSize()));
}

namespace
{
// What each object that replies may fill holds now; part and multi edits report their
// changes by code, so those are taken.
struct Holdings
{
    // As numbers: JUCE's copy and compare of an empty block read from null.
    std::vector<int> fifoReply, programReceived, multiPending;
    // Kept apart from the byte vectors because the number alone can change.
    int programNumber = 0, multiNumber = 0;
    std::array<std::vector<int>, 4> masterBlocks;
    std::array<bool, 16> partChanged {};
    bool multiChanged = false;

    static Holdings of (RN7Class& rn7)
    {
        Holdings h;
        h.fifoReply = toInts (rn7.fifo->getReply());
        h.programReceived = toInts (rn7.programBank->lastReceivedBlock);
        h.programNumber = rn7.programBank->lastReceivedNumber;
        h.multiPending = toInts (rn7.setupBank->getPendingData());
        h.multiNumber = rn7.setupBank->getPendingNumber();
        for (int block = 1; block <= 4; ++block)
            h.masterBlocks[(size_t) block - 1] = toInts (rn7.master->getBlock (block));
        for (int part = 0; part < 16; ++part)
            h.partChanged[(size_t) part] = ! rn7.getProgramEdit (part).takeChangeCodes().isEmpty();
        h.multiChanged = ! rn7.editedMulti->takeChangeCodes().isEmpty();
        return h;
    }

    // How many objects differ from before: the transfer store, the received program, the
    // received multi information, the master, each part, the edited multi.
    int objectsChangedSince (const Holdings& before) const
    {
        // Each bool adds 0 or 1, so the result is the number of objects that differ; a program or
        // pending multi counts once if either its bytes or its number changed.
        int changed = (fifoReply != before.fifoReply) + (programReceived != before.programReceived || programNumber != before.programNumber)
                    + (multiPending != before.multiPending || multiNumber != before.multiNumber)
                    + (masterBlocks != before.masterBlocks) + multiChanged;
        for (bool part : partChanged)
            changed += part;
        return changed;
    }
};
} // namespace

TEST (ReplyDispatch, GarbledRepliesChangeNothingUnsafely)
{
    RN7Class rn7;
    BankBuilder (138).record (7, std::string (300, 'p')).indexInto (rn7.programBank->store);
    rn7.editedMulti->setData (buildMulti ({ buildZone ({}) }));
    const auto programStore = rn7.programBank->store.getBankBytes();
    const auto multiStore = rn7.setupBank->store.getBankBytes();
    // The fixed seed gives the same 2000 replies on every run.
    juce::Random random (12);
    int ignored = 0;
    for (int i = 0; i < 2000; ++i)
    {
        // Sizes run from 0 to 599, so empty and very short replies are included.
        juce::MemoryBlock reply ((size_t) random.nextInt (600));
        for (auto& byte : reply)
            byte = (char) random.nextInt (256);
        if (reply.getSize() > 10)
        {
            // Longer replies get a command byte from this set and the mark set to 1, so the random
            // bytes reach the command handling and not only the length checks.
            reply[4] = (char) std::array<int, 5> { 0x02, 0x04, 0x0B, 0x5A, 0x11 }[(size_t) random.nextInt (5)];
            reply[10] = 1;
        }
        const auto before = Holdings::of (rn7);
        rn7.dispatchReply (reply);

        // A reply fills at most the one object it names, and reading that object afterwards
        // stays inside it.
        const int changed = Holdings::of (rn7).objectsChangedSince (before);
        ASSERT_LE (changed, 1) << "reply " << i;
        ignored += changed == 0;
        // The values read are discarded; these reads at random indices check that reading the
        // multi after each reply stays within its data.
        for (int group : { 43, 470, 35, 7, 39, 4, 13, 50 })
            rn7.editedMulti->getParameter (group, random.nextInt (16), random.nextInt (2000));
    }
    // Many of them name nothing at all; none ever writes a stored object.
    EXPECT_GT (ignored, 500);
    // Neither stored bank may change, whatever the reply holds.
    EXPECT_EQ (toInts (rn7.programBank->store.getBankBytes()), toInts (programStore));
    EXPECT_EQ (toInts (rn7.setupBank->store.getBankBytes()), toInts (multiStore));
    runMessageLoop (1);
}
