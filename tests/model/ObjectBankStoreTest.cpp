/*
 * Tests ObjectBankStore, which indexes a text-tagged bank of numbered records and reads, lists,
 * writes and removes them. Most cases build a bank with BankBuilder and index it. One case
 * generates banks directly, with each record between a 24-byte opening tag pair and a 24-byte
 * closing pair, and compares the index with a plain forward search. Other cases check: the record
 * lengths each type needs before a record counts as present or named; that stored banks reread the
 * same; that shared and in-place banks are copied on the first real write; which numbers count as
 * changed; bounds on bad input; and reads racing a writer thread.
 */
#include "model/ObjectBankStore.h"
#include "support/BankBuilder.h"
#include <atomic>
#include <climits>
#include <thread>

namespace
{
// A record whose first 20 bytes are a name, followed by filler.
std::string namedRecord (size_t length, const std::string& name = "Test Name Twenty Chr")
{
    // The name is cut or padded with spaces to exactly 20 bytes, then 'z' filler runs to the
    // length; lengths under 20 return a cut name.
    std::string r = name.substr (0, 20);
    r.resize (20, ' ');
    r.resize (length, 'z');
    return r.substr (0, length);
}

std::vector<int> toVector (const juce::Array<int>& a) { return { a.begin(), a.end() }; }
} // namespace

TEST (ObjectBankStore, RecordLengthThresholds)
{
    // For type 138 a record is present above 20 bytes, is returned by getRecordIfPresent and has
    // category text from 24, and has a name from 25. Types 155 and 156 give no category text, and
    // type 133 returns nothing from getRecordIfPresent at 21 bytes but does at 30.
    struct Case { int type; size_t length; bool present, ifPresent, categoryText, name; };
    const Case cases[] = {
        { 138, 0,   false, false, false, false },
        { 138, 20,  false, false, false, false },
        { 138, 21,  true,  false, false, false },
        { 138, 23,  true,  false, false, false },
        { 138, 24,  true,  true,  true,  false },
        { 138, 25,  true,  true,  true,  true },
        { 155, 25,  true,  true,  false, true },
        { 156, 408, true,  true,  false, true },
        { 133, 21,  true,  false, false, false },
        { 133, 30,  true,  true,  false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.type) + " / " + std::to_string (c.length));
        ObjectBankStore store;
        BankBuilder (c.type).record (3, namedRecord (c.length)).indexInto (store);

        EXPECT_EQ (store.getRecordLength (3), (int) c.length);
        // getRecord returns the stored bytes at every length, even where the record does not count
        // as present.
        EXPECT_EQ (store.getRecord (3).getSize(), c.length);
        EXPECT_EQ (store.isRecordPresent (3), c.present);
        EXPECT_EQ (store.getRecordOffset (3) >= 0, c.present);
        EXPECT_EQ (store.getRecordIfPresent (3).getSize() > 0, c.ifPresent);
        EXPECT_EQ (store.getCategoryText (3).isNotEmpty(), c.categoryText);
        EXPECT_EQ (store.getRecordName (3).isNotEmpty(), c.name);
        EXPECT_EQ (store.getRecordName (3), c.name ? "Test Name Twenty Chr" : "");
        EXPECT_EQ (store.getRecord (3).toString().toStdString(), namedRecord (c.length));
    }
}

TEST (ObjectBankStore, SingleBytesNeedASpanOfFifty)
{
    struct Case { int type; size_t length; bool readable; };
    // A byte at offset 0 reads only from a length of 2 for type 138 and 22 for type 133; below
    // that, and for any negative offset, 0 comes back.
    const Case cases[] = { { 138, 1, false }, { 138, 2, true }, { 133, 21, false }, { 133, 22, true } };
    for (const auto& c : cases)
    {
        ObjectBankStore store;
        BankBuilder (c.type).record (4, std::string (c.length, 'Q')).indexInto (store);
        EXPECT_EQ (store.getRecordByte (4, 0), c.readable ? 'Q' : 0) << c.type << " / " << c.length;
        EXPECT_EQ (store.getRecordByte (4, -1), 0);
    }
}

TEST (ObjectBankStore, NamesLeaveOutZeroAndHighBytesAndKeepBlanks)
{
    std::string name ("Ab\0c\xE9 Pad", 9);
    name.resize (20, ' ');
    ObjectBankStore store;
    BankBuilder (138).record (2, name + std::string (40, 'x')).indexInto (store);
    // Zero bytes and bytes from 0x80 up are dropped from the 20-byte name while spaces stay: 20
    // bytes less the two dropped leave "Abc Pad" and 11 blanks.
    EXPECT_EQ (store.getRecordName (2), "Abc Pad" + juce::String::repeatedString (" ", 11));
}

TEST (ObjectBankStore, CategoryBytesAreSignedAndListed)
{
    auto record = namedRecord (60);
    // Byte 30 is the category and byte 31 the subtype; 200 reads back as 200 - 256 = -56.
    record[30] = (char) 200;
    record[31] = 3;
    ObjectBankStore store;
    BankBuilder (138).record (5, record).record (2, namedRecord (60)).indexInto (store);

    EXPECT_EQ (store.getCategoryByte (5), -56);
    EXPECT_EQ (store.getSubTypeByte (5), 3);
    EXPECT_EQ (store.getCategoryText (5), "-56");
    // Mode 2 lists the numbers whose category byte equals the argument; record 2's filler byte 'z'
    // keeps it out of both lists.
    EXPECT_EQ (toVector (store.listRecordNumbers (2, -56)), std::vector<int> ({ 5 }));
    // Empty slots read category 0, so they are listed with argument 0.
    EXPECT_EQ (toVector (store.listRecordNumbers (2, 0)), std::vector<int> ({ 0, 1, 3, 4, 6, 7, 8, 9 }));
}

TEST (ObjectBankStore, ListingModes)
{
    auto record = namedRecord (60);
    record[30] = 7;
    ObjectBankStore store;
    // Records 2 and 5 are long enough for a name, record 7 at 10 bytes is too short to be present,
    // and record 5 alone has category 7.
    BankBuilder (138).record (2, namedRecord (60)).record (5, record).record (7, namedRecord (10)).indexInto (store);

    struct Case { int mode, argument; std::vector<int> expected; };
    // Mode 0 lists every number from 1 to 10, filled or not. Modes 1 and 4 with argument 0 give
    // records 2 and 5, and mode 2 filters by category. Mode 3 and unknown modes list nothing.
    const Case cases[] = {
        { 0, 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { 4, 0, { 2, 5 } },
        { 1, 0, { 2, 5 } },
        { 1, 1, {} },
        { 1, 100, {} },
        { 1, 7, {} },
        { 2, 7, { 5 } },
        { 3, 0, {} },
        { 9, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (toVector (store.listRecordNumbers (c.mode, c.argument)), c.expected) << c.mode << " / " << c.argument;
}

TEST (ObjectBankStore, MissingOrMisorderedTagsHideTheirNumbers)
{
    ObjectBankStore missing;
    // Leaving out slot 4's start tag removes both the end of record 3 and the start of record 4,
    // while record 5 keeps its own tags.
    BankBuilder (138).record (3, namedRecord (40)).record (4, namedRecord (40)).record (5, namedRecord (40))
        .withoutStartTag (4).indexInto (missing);
    EXPECT_FALSE (missing.isRecordPresent (3));   // its record has no end
    EXPECT_FALSE (missing.isRecordPresent (4));
    EXPECT_TRUE (missing.isRecordPresent (5));
    EXPECT_EQ (missing.getRecordByte (4, 0), 0);  // never read from the start of the bank

    ObjectBankStore swapped;
    // With the tags of 4 and 6 swapped, tag 4 comes after record 5: a search resuming after tag 4
    // misses 5 and 6 but still finds 7.
    BankBuilder (133).record (5, namedRecord (40)).record (7, namedRecord (40)).swapTagsOf (4, 6).indexInto (swapped);
    EXPECT_FALSE (swapped.isRecordPresent (5));
    EXPECT_EQ (swapped.getRecordLength (6), 0);
    EXPECT_TRUE (swapped.isRecordPresent (7));
}

TEST (ObjectBankStore, IndexingFindsWhatAForwardSearchFromEachRecordFinds)
{
    // Tags carry four zero-padded digits, so tag ("Prog*Dat*>", 7) is "Prog*Dat*>0007".
    auto tag = [] (const char* word, int n) { return word + juce::String (n).paddedLeft ('0', 4).toStdString(); };
    juce::Random random (138);

    for (int round = 0; round < 200; ++round)
    {
        // Tags mostly in order, some missing, stray, repeated or with a letter among the digits.
        std::string bank = "Prog*Bank>";
        // Each slot is an opening tag, "Prog_Dat*>", filler, "<Prog_Dat*" and a closing tag, so 24
        // bytes sit on each side of the data. Roll 0 skips a slot, roll 1 uses a random number,
        // roll 2 repeats an earlier one, and roll 3 adds a stray tag with a letter among its
        // digits.
        for (int k = 1; k <= 40; ++k)
        {
            const int roll = random.nextInt (12);
            if (roll == 0)
                continue;
            const int n = roll == 1 ? random.nextInt (35) : (roll == 2 ? juce::jmax (1, k - 3) : k);
            bank += tag ("Prog*Dat*>", n) + "Prog_Dat*>" + std::string ((size_t) random.nextInt (70), 'r') + "<Prog_Dat*" + tag ("<Prog*Dat*", n);
            if (roll == 3)
                bank += "Prog*Dat*>1x04";
        }
        // Cutting up to 29 bytes from the end can leave the last tags incomplete.
        bank.resize (bank.size() - (size_t) random.nextInt (30));

        ObjectBankStore store;
        // Numbers up to 29 are indexed, so tags up to 30 are searched, since record 29 ends at tag
        // 30.
        store.indexBank (138, blockOf (bank), 29);

        std::vector<size_t> expected (31, 0);
        size_t position = 0;
        // The model search starts each number where the last found one left off, and a miss leaves
        // the position where it was. Each entry of expected is a data offset, 24 bytes past its
        // opening tag.
        for (int j = 1; j <= 30; ++j)
        {
            const auto at = bank.find (tag ("Prog*Dat*>", j), position);
            if (at != std::string::npos)
                expected[(size_t) j] = position = at + 24;
        }
        auto valid = [&] (size_t n) { return n < expected.size() && expected[n] != 0 && expected[n] <= bank.size(); };
        for (size_t n = 0; n <= 31; ++n)
        {
            // A record runs from its own data offset to the next number's, less 24 closing and 24
            // opening bytes: offsets 34 and 132 give 132 - 34 - 48 = 50. Numbers 0 and 30 have no
            // length in the model.
            const auto length = valid (n) && valid (n + 1) ? juce::jmax (0, (int) expected[n + 1] - (int) expected[n] - 48) : 0;
            ASSERT_EQ (store.getRecordLength ((int) n), length) << "round " << round << ", number " << n;
        }
    }
}

TEST (ObjectBankStore, StoringIntoAnEmptySlotAndRemovingRestoresTheBank)
{
    ObjectBankStore store;
    BankBuilder (156).record (2, namedRecord (300)).record (8, namedRecord (50)).indexInto (store);
    const auto before = store.getBankBytes();
    const int offsetOf8 = store.getRecordOffset (8);

    // Slot 5 already has its tags, so 1000 bytes stored there move record 8 by exactly 1000, and
    // removing them gives back the original bytes.
    store.setRecord (5, blockOf (namedRecord (1000)));
    EXPECT_EQ (store.getRecordLength (5), 1000);
    EXPECT_EQ (store.getRecordOffset (8), offsetOf8 + 1000);
    EXPECT_EQ (store.getRecordName (8), "Test Name Twenty Chr");

    store.removeRecord (5);
    EXPECT_FALSE (store.isRecordPresent (5));
    EXPECT_TRUE (sameBytes (store.getBankBytes(), before));
}

TEST (ObjectBankStore, StoredBanksIndexBackToTheSameRecords)
{
    ObjectBankStore store;
    BankBuilder (138, 12).record (2, namedRecord (400)).record (3, namedRecord (90)).record (8, namedRecord (30)).indexInto (store);

    store.setRecord (2, blockOf (namedRecord (26, "Shorter")));
    store.setRecord (6, blockOf (namedRecord (700, "New Six")));
    store.removeRecord (3);
    // replaceRecord puts the 20-byte head in front of the 100-byte body, giving a 120-byte record
    // named by the head.
    store.replaceRecord (8, blockOf (std::string (100, 'b')), blockOf (namedRecord (20, "Head")));
    // Number 0 takes no record; the loop below still compares it.
    store.setRecord (0, blockOf ("ignored"));

    ObjectBankStore reread;
    reread.indexBank (138, store.getBankBytes(), 11);
    // The loop runs past both ends of the numbered range, so out-of-range reads are compared too.
    for (int n = -1; n <= 13; ++n)
    {
        EXPECT_EQ (reread.getRecordLength (n), store.getRecordLength (n)) << n;
        EXPECT_TRUE (sameBytes (reread.getRecord (n), store.getRecord (n))) << n;
    }
    EXPECT_EQ (store.getRecordName (8), "Head                ");
    EXPECT_EQ (store.getRecordLength (8), 120);
    EXPECT_EQ (store.getRecordName (6), "New Six             ");
}

TEST (ObjectBankStore, ASharedBankReadsAsItsOwnAndAWrittenStoreTakesACopy)
{
    const auto bank = BankBuilder (138, 12).record (2, namedRecord (400, "Two")).record (8, namedRecord (60, "Eight")).build();
    ObjectBankStore alone;
    alone.indexBank (138, bank, 11);

    // Two stores read one bank indexed once; a third reads built-in bytes in place.
    auto shared = ObjectBankStore::indexShared (138, std::vector<juce::uint8> (static_cast<const juce::uint8*> (bank.getData()),
                                                                              static_cast<const juce::uint8*> (bank.getData()) + bank.getSize()), 11);
    ObjectBankStore writer, reader, inPlace;
    writer.useSharedBank (shared);
    reader.useSharedBank (shared);
    // indexSharedView reads the given bytes where they lie, as the useBankBytes check shows, so
    // bank has to outlive inPlace.
    inPlace.useSharedBank (ObjectBankStore::indexSharedView (138, bank.getData(), bank.getSize(), 11));
    for (auto* store : { &writer, &reader, &inPlace })
    {
        EXPECT_EQ (store->getLastNumber(), 11);
        EXPECT_TRUE (sameBytes (store->getBankBytes(), bank));
        for (int n = -1; n <= 13; ++n)
            ASSERT_TRUE (sameBytes (store->getRecord (n), alone.getRecord (n))) << n;
    }
    EXPECT_TRUE (inPlace.useBankBytes ([&] (const juce::uint8* data, size_t) { return data == bank.getData(); }));

    // Writing: the writer alone changes, and only once it writes (a refused store writes nothing).
    const auto countBefore = writer.getChangeCount();
    // Number 0 takes no record, so after this call the writer still reads the shared bank. The
    // writes to 5 and 2 that follow give it its own copy and leave reader and the shared bytes as
    // they were.
    writer.setRecord (0, blockOf (namedRecord (30)));
    EXPECT_TRUE (writer.isReading (shared));
    writer.setRecord (5, blockOf (namedRecord (700, "Five")));
    writer.removeRecord (2);
    // Only the in-place store's offsets move: record 8 reads 10 bytes further on, while the other
    // stores keep their indexed offsets.
    inPlace.shiftOffsets (3, 10);
    EXPECT_FALSE (writer.isReading (shared));
    EXPECT_TRUE (reader.isReading (shared));
    EXPECT_GT (writer.getChangeCount(), countBefore);
    EXPECT_EQ (writer.getRecordName (5), "Five                ");
    EXPECT_FALSE (writer.isRecordPresent (2));
    EXPECT_EQ (writer.getRecordName (8), "Eight               ");
    EXPECT_TRUE (sameBytes (reader.getBankBytes(), bank));
    EXPECT_EQ (reader.getRecordName (2), "Two                 ");
    EXPECT_FALSE (reader.isRecordPresent (5));
    EXPECT_EQ (inPlace.getRecordOffset (8), alone.getRecordOffset (8) + 10);
    EXPECT_EQ (alone.getRecordOffset (8), reader.getRecordOffset (8));

    // A new bank for the reader ends its reading of the shared one.
    reader.indexBank (138, bank, 11);
    EXPECT_FALSE (reader.isReading (shared));
}

// A bank indexed to be changed at once (a file a save merges into) is changed in place: the
// bytes handed over are the bytes written, with the same records as a copy changed alike.
TEST (ObjectBankStore, ABankIndexedToChangeIsChangedInPlace)
{
    const auto bank = BankBuilder (138, 12).record (2, namedRecord (400, "Two")).record (8, namedRecord (60, "Eight")).build();
    std::vector<juce::uint8> bytes (static_cast<const juce::uint8*> (bank.getData()),
                                    static_cast<const juce::uint8*> (bank.getData()) + bank.getSize());
    // The extra capacity holds the net growth of 700 bytes in and 370 out. The moved buffer then
    // need not be reallocated, and its address can be checked after the writes.
    bytes.reserve (bytes.size() + 1000);
    const auto* where = bytes.data();
    ObjectBankStore inPlace, copied;
    // indexBankToChange takes the vector by move; copied indexes the same bank as a copy for
    // comparison.
    inPlace.indexBankToChange (138, std::move (bytes), 11);
    copied.indexBank (138, bank, 11);
    for (auto* store : { &inPlace, &copied })
    {
        store->setRecord (5, blockOf (namedRecord (700, "Five")));
        store->setRecord (2, blockOf (namedRecord (30, "Two again")));
    }
    EXPECT_TRUE (inPlace.useBankBytes ([where] (const juce::uint8* data, size_t) { return data == where; }));
    EXPECT_TRUE (sameBytes (inPlace.getBankBytes(), copied.getBankBytes()));
    for (int n = -1; n <= 13; ++n)
        EXPECT_TRUE (sameBytes (inPlace.getRecord (n), copied.getRecord (n))) << n;
}

// What a store counts as changed is what differs from the bank it started with, whatever
// happened in between: a store that put a record back leaves other writers' versions of it
// alone when it saves.
TEST (ObjectBankStore, ARecordPutBackAsItWasIsNoChange)
{
    enum class Op { store, storeOther, storeOriginal, remove };
    struct Case { const char* what; int n; std::vector<Op> ops; bool changed; };
    // Record 2 is there at the start, record 5 is not.
    const Case cases[] = {
        { "stored anew", 2, { Op::store }, true },
        { "stored anew, then back", 2, { Op::store, Op::storeOriginal }, false },
        { "stored twice, then back", 2, { Op::store, Op::storeOther, Op::storeOriginal }, false },
        { "removed", 2, { Op::remove }, true },
        { "removed, then stored as it was", 2, { Op::remove, Op::storeOriginal }, false },
        { "stored as it was", 2, { Op::storeOriginal }, false },
        { "stored into an empty slot", 5, { Op::store }, true },
        { "stored into an empty slot, then removed", 5, { Op::store, Op::remove }, false },
        { "stored into an empty slot, removed, stored again", 5, { Op::store, Op::remove, Op::storeOther }, true },
    };
    const auto bank = BankBuilder (138, 12).record (2, namedRecord (400, "Two")).record (8, namedRecord (60, "Eight")).build();
    const auto bytesOf = [&bank] { return std::vector<juce::uint8> (static_cast<const juce::uint8*> (bank.getData()),
                                                                    static_cast<const juce::uint8*> (bank.getData()) + bank.getSize()); };
    for (const bool shared : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + (shared ? ", shared bank" : ", own bank"));
            ObjectBankStore store;
            if (shared)
                store.useSharedBank (ObjectBankStore::indexShared (138, bytesOf(), 11));
            else
                store.indexBank (138, bank, 11);
            // The original bytes are taken before any write, so storeOriginal puts back exactly
            // what was there, which is empty for record 5.
            const auto original = store.getRecord (c.n);
            // A neighbour changed for good in every case: only its number stays besides.
            store.setRecord (8, blockOf (namedRecord (70, "Changed Eight")));
            for (const auto op : c.ops)
                switch (op)
                {
                    case Op::store:         store.setRecord (c.n, blockOf (namedRecord (300, "New"))); break;
                    case Op::storeOther:    store.setRecord (c.n, blockOf (namedRecord (90, "Other"))); break;
                    case Op::storeOriginal: store.setRecord (c.n, original); break;
                    case Op::remove:        store.removeRecord (c.n); break;
                }
            // The expected order puts c.n, 2 or 5, before 8.
            const auto expected = c.changed ? std::vector<int> { c.n, 8 } : std::vector<int> { 8 };
            EXPECT_EQ (store.getChangedNumbers(), expected);
            if (! c.changed)
            {
                EXPECT_TRUE (sameBytes (store.getRecord (c.n), original));
            }
        }
}

TEST (ObjectBankStore, NothingIsStoredWithoutAnIndex)
{
    ObjectBankStore never;
    // A store never indexed ignores writes and removes and lists nothing in mode 0.
    never.setRecord (1, blockOf (namedRecord (100)));
    never.removeRecord (1);
    EXPECT_EQ (never.getBankSize(), 0u);
    EXPECT_FALSE (never.isRecordPresent (1));
    EXPECT_TRUE (never.listRecordNumbers (0, 0).isEmpty());

    ObjectBankStore fxPreset;
    // Type 151 is not indexed at all, so the store stays empty even with a valid type 138 bank.
    fxPreset.indexBank (151, BankBuilder (138).record (2, namedRecord (60)).build(), 9);
    EXPECT_EQ (fxPreset.getBankSize(), 0u);
    EXPECT_FALSE (fxPreset.isRecordPresent (2));
}

TEST (ObjectBankStore, BadBanksNeverReadOutsideTheirBytes)
{
    const auto good = BankBuilder (138).record (2, namedRecord (80)).record (3, namedRecord (80)).build();
    const std::string goodText (static_cast<const char*> (good.getData()), good.getSize());
    const std::string startTag4 = "Prog*Dat*>0004";
    const auto tag4 = goodText.find (startTag4);

    juce::Random random (7310);
    std::string garbage (5000, '\0');
    for (auto& c : garbage)
        c = (char) random.nextInt (256);

    // The banks are empty, random, cut at chosen points inside a valid bank, or a lone start tag
    // with no end.
    const std::vector<std::string> banks = {
        "",
        garbage,
        goodText.substr (0, goodText.size() / 2),                   // cut inside a record
        goodText.substr (0, tag4 + startTag4.size()),                // ends right after a start tag
        goodText.substr (0, tag4 + startTag4.size() + 4),            // ends inside an inner tag
        startTag4,
    };

    for (size_t b = 0; b < banks.size(); ++b)
    {
        SCOPED_TRACE (b);
        ObjectBankStore store;
        store.indexBank (138, blockOf (banks[b]), 9);
        // INT_MIN and INT_MAX probe overflow where a number becomes a table position.
        for (int n : { INT_MIN, -1, 0, 1, 2, 3, 4, 5, 9, 10, 11, INT_MAX })
        {
            EXPECT_LE (store.getRecord (n).getSize(), banks[b].size());
            // Calls whose results go unchecked are made only for the reads they perform.
            store.getRecordIfPresent (n);
            // A range starting below zero, one of INT_MAX bytes, or one starting at INT_MAX
            // returns nothing for every number.
            EXPECT_EQ (store.getRecordBytes (n, -1, 5).getSize(), 0u);
            EXPECT_EQ (store.getRecordBytes (n, 0, INT_MAX).getSize(), 0u);
            EXPECT_EQ (store.getRecordBytes (n, INT_MAX, 1).getSize(), 0u);
            EXPECT_EQ (store.getRecordByte (n, INT_MIN), 0);
            EXPECT_EQ (store.getRecordByte (n, INT_MAX), 0);
            store.getRecordName (n);
            store.getCategoryText (n);
        }
        EXPECT_FALSE (store.isRecordPresent (4));
        for (int mode : { 0, 1, 2, 4 })
            store.listRecordNumbers (mode, 0);
        // Writes and removes, including for numbers out of range, run on each bad bank as well.
        for (int n : { -1, 2, 3, 4, 5, 10, 11 })
        {
            store.setRecord (n, blockOf (namedRecord (64)));
            store.removeRecord (n);
        }
    }
}

TEST (ObjectBankStore, OffsetsShiftedOutsideTheBankReadAsNothing)
{
    for (int delta : { -100000, 100000 })
    {
        ObjectBankStore store;
        BankBuilder (138).record (2, namedRecord (80)).indexInto (store);
        // Shifting by 100000 either way moves the offsets out of the bank, which then reads as
        // empty and takes no writes; the bank size stays that of the unchanged bank.
        store.shiftOffsets (0, delta);
        EXPECT_FALSE (store.isRecordPresent (2));
        EXPECT_EQ (store.getRecordByte (2, 0), 0);
        EXPECT_EQ (store.getRecord (2).getSize(), 0u);
        store.setRecord (2, blockOf (namedRecord (80)));   // nowhere to put it
        EXPECT_EQ (store.getBankSize(), BankBuilder (138).record (2, namedRecord (80)).build().getSize());
    }
}

TEST (ObjectBankStore, ReadersOnAnotherThreadNeverSeeAHalfMovedBank)
{
    ObjectBankStore store;
    // Record 10 lies between records 2 and 30, so each write to it moves the bytes of record 30
    // while the reader thread keeps checking both.
    BankBuilder (138, 40).record (2, namedRecord (300, "Before")).record (30, namedRecord (5000, "After")).indexInto (store);
    const auto before = store.getRecord (2);
    const auto after = store.getRecord (30);

    std::atomic<bool> done { false };
    std::atomic<int> mismatches { 0 };
    std::thread reader ([&]
    {
        while (! done.load())
        {
            if (! sameBytes (store.getRecord (30), after) || store.getRecordName (30) != "After               "
                || ! sameBytes (store.getRecord (2), before))
                ++mismatches;
        }
    });

    for (int i = 0; i < 400; ++i)
    {
        // Sizes vary as 100 + (i * 977) % 20000, for example 1077 at i = 1 and 617 at i = 21, and
        // every third round removes the record again.
        store.setRecord (10, blockOf (namedRecord ((size_t) (100 + (i * 977) % 20000), "Moving")));
        if (i % 3 == 0)
            store.removeRecord (10);
    }
    done = true;
    reader.join();
    // Any read on the reader thread that differs from the bytes or name taken before the writes
    // counts as a mismatch.
    EXPECT_EQ (mismatches.load(), 0);
}

TEST (ObjectBankStore, ProgramCategoryNames)
{
    // Number 0 shows a dashed placeholder, the known numbers their names, and any other number its
    // decimal value.
    const std::pair<int, const char*> cases[] = { { 0, "-----------" }, { 1, "PIANO" }, { 8, "BRASS / WIND" },
                                                  { 11, "GUITAR / BASS" }, { 14, "FM" }, { 15, "15" }, { -3, "-3" } };
    for (const auto& [number, text] : cases)
        EXPECT_EQ (programCategoryName (number), text);
}
