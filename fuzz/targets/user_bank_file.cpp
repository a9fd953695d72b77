// A user bank file in the data folder (programs, multis or FX chains), loaded in place of
// the factory bank, then read through every accessor of its store and of its object class
// over every number it holds, and listed in every mode.
#include "core/DataFolder.h"
#include "core/UserBankFiles.h"
#include "fuzz/FuzzSupport.h"
#include "model/RN7Class.h"
#include <set>

namespace
{
// The first input byte picks one of these kinds by data[0] % 3: 138 is read through the program
// bank, 156 through the FX chain bank, and 155 is loaded as a multi.
constexpr int kinds[] = { 138, 155, 156 };

// Checks that a store's accessors agree for number n. A record counts as present only when it is
// longer than 20 bytes, and only then has an offset. getRecordIfPresent gives bytes only from 24.
// For example, a length of 22 is present and getRecord gives 22 bytes, but getRecordIfPresent
// gives nothing.
void readStoreRecord (const ObjectBankStore& store, int n)
{
    const int length = store.getRecordLength (n);
    const bool present = store.isRecordPresent (n);
    FUZZ_CHECK (present == (length > 20));
    FUZZ_CHECK (! present || store.hasRecordSlot (n));
    FUZZ_CHECK ((store.getRecordOffset (n) >= 0) == present);
    FUZZ_CHECK (store.getRecord (n).getSize() == (size_t) juce::jmax (0, length));
    const auto ifPresent = store.getRecordIfPresent (n);
    FUZZ_CHECK (ifPresent.getSize() == (length >= 24 ? (size_t) length : 0));
    // These ranges cover the start, the whole record, a range straddling the end (length - 4 plus
    // 8), a negative offset, and a count near the int maximum.
    for (const auto& [offset, count] : { std::pair { 0, 20 }, { 0, length }, { 20, 30 }, { length - 4, 8 }, { -1, 4 }, { 0, 0x7fffffff } })
        (void) store.getRecordBytes (n, offset, count);
    for (int offset : { -1, 0, 19, 20, 49, 50, length - 1, length, 0x7fffffff })
        (void) store.getRecordByte (n, offset);
    (void) store.getCategoryByte (n);
    (void) store.getSubTypeByte (n);
    FUZZ_CHECK (store.getRecordName (n).length() <= 20);
    (void) store.getCategoryText (n);
}

// Whatever n or the record holds, the common block must come back as 133 bytes and the head as 20.
void readProgram (const ObjProgramBankClass& programs, int n)
{
    (void) programs.hasProgram (n);
    (void) programs.getProgramName (n);
    (void) programs.getProgramTypeText (n);
    (void) programs.getCategory (n);
    (void) programs.getSubType (n);
    juce::MemoryBlock block;
    programs.getProgramCommonBlock (n, block);
    FUZZ_CHECK (block.getSize() == 133);
    programs.getProgramHead (n, block);
    FUZZ_CHECK (block.getSize() == 20);
    (void) programs.getVptHeaderSize (n);
    (void) programs.getVptSize (n);
    programs.getVptBlock (n, block);
    programs.getVptDataBlock (n, block);
    (void) programs.getRecordOffset (n);
}

void readChain (ObjFXChainClass& chains, int n)
{
    (void) chains.findChainHeader (n);
    // This fills the effect lists that getEffectCount and the three list getters read, so it must
    // run before them.
    chains.buildChainFxList (n);
    const int count = chains.getEffectCount();
    FUZZ_CHECK (chains.getEffectPositions().size() >= count && chains.getEffectIds().size() >= count
                && chains.getEffectSizes().size() >= count);
    (void) chains.getEndPosition();
    (void) chains.getNameBlockSize (n);
    const auto block = chains.getChainNameBlock (n);
    // The name block is taken from the chain's record, so it can be no longer than that record.
    FUZZ_CHECK (block.getSize() <= chains.store.getRecord (n).getSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // For example, a first byte of 4 gives index 1, so kind 155.
    const int kind = kinds[data[0] % 3];
    const auto* bytes = data + 1;
    const auto count = size - 1;
    fuzz::writeFile (userBankFile (kind), bytes, count);

    RN7Class rn7;
    // loadUserBankBytes reads the file just written above, so the store under test holds exactly
    // the input bytes after the selector.
    rn7.loadFactoryBank (kind, loadUserBankBytes (kind));
    const auto& store = *rn7.getStoreOfType (kind);

    // The bank is kept byte for byte: it is what the user bank file holds at shut-down.
    FUZZ_CHECK (fuzz::sameBytes (store.getBankBytes(), bytes, count));

    const int last = store.getLastNumber();
    // The set holds the edges (-1, 0, last and past it) plus each number with a slot and the one
    // after it; duplicates collapse.
    std::set<int> numbers { -1, 0, last, last + 1, last + 2 };
    for (int n = 1; n <= last + 1; ++n)
        if (store.hasRecordSlot (n))
            numbers.insert ({ n, n + 1 });

    for (int n : numbers)
    {
        readStoreRecord (store, n);
        if (kind == 138)
            readProgram (*rn7.programBank, n);
        else if (kind == 156)
            readChain (*rn7.fxChainBank, n);
        else
            rn7.setupBank->loadMultiInto (n, *rn7.editedMulti);
    }

    // The mode 4 list may name only present records, and every present number from 1 up that is
    // tested here must appear in it.
    const auto present = store.listRecordNumbers (4, 0);
    for (int n : present)
        FUZZ_CHECK (store.isRecordPresent (n));
    for (int n : numbers)
        FUZZ_CHECK (! store.isRecordPresent (n) || n < 1 || present.contains (n));

    // The mode 2 arguments are 0, -1 and at most four categories taken from present records, since
    // insertion stops once the set reaches six.
    std::set<int> categories { 0, -1 };
    for (int n : present)
        if (categories.size() < 6)
            categories.insert (store.getCategoryByte (n));
    for (int argument : categories)
        (void) store.listRecordNumbers (2, argument);
    for (int argument : { 0, 1, 100, 2 })
        (void) store.listRecordNumbers (1, argument);
    for (int mode : { 0, 3, 5, -1 })
        (void) store.listRecordNumbers (mode, 0);

    if (kind == 156)
        for (const auto& name : fxCategoryNames())
            (void) rn7.fxChainBank->getChainsOfCategory (name);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    // The first records of each factory bank in a bank of their own, so the seeds are small.
    fuzz::SeedList seeds;
    // Each seed's first byte is i, and i % 3 equals i, so seed i is read back as kinds[i].
    for (int i = 0; i < 3; ++i)
    {
        juce::MemoryBlock seed;
        const char selector = (char) i;
        seed.append (&selector, 1);
        const auto bank = fuzz::taggedBank (kinds[i], fuzz::factoryRecords (kinds[i], 1, 6, 12000));
        seed.append (bank.getData(), bank.getSize());
        seeds.push_back ({ std::to_string (kinds[i]), seed });
    }
    return seeds;
}
