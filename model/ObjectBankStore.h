#pragma once
#include "model/RecordLayout.h"
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

// The tags of one object kind (model/RecordLayout.h) and what the store derives from them.
struct TaggedBankFormat : BankTagWords
{
    bool hasInnerTags() const noexcept { return innerStart != nullptr; }
    int tailAllowance() const noexcept { return hasInnerTags() ? 20 : 0; }
    int gap() const noexcept           { return hasInnerTags() ? 68 : 28; }
    // Tag bytes between the end of one record and the start of the next.
    int tagBytesBetweenRecords() const noexcept { return gap() - tailAllowance(); }

    // The format of a kind, or nullptr for 151 and every type without a bank.
    static const TaggedBankFormat* forType (int objectType) noexcept;

    // The 14-byte start tag or end tag of number n ("0001" .. "9999").
    juce::String startTag (int n) const;
    juce::String endTag (int n) const;
    juce::String closingTag() const;
};

// The text of a program category number ("PIANO", "-----------" for 0, the number otherwise).
juce::String programCategoryName (int category);

// One whole bank of one object kind in a single byte buffer, with an offset index by
// object number. Every accessor hands out copies. Each operation takes the store's lock,
// because records are stored on the message thread while the MIDI input thread tests
// presence: a reader never sees a bank half-way through a move.
//
// A bank that several stores read alike (every instance of the plug-in loads the same user
// bank) can be indexed once and shared: no one changes a shared bank, and a store that is
// written takes its own copy at that moment (copy on write).
class ObjectBankStore
{
    struct Bank;

public:
    ObjectBankStore();
    ~ObjectBankStore();

    // An indexed bank that never changes, to hand to any number of stores.
    using SharedBank = std::shared_ptr<const Bank>;
    // Indexes bytes for sharing, taking them over (as indexBank does).
    static SharedBank indexShared (int type, std::vector<juce::uint8>&& bankBytes, int lastNumber);
    // The same over bytes that outlive every store (data built into the program): not copied.
    static SharedBank indexSharedView (int type, const void* bankBytes, size_t numBytes, int lastNumber);
    // Reads the shared bank from now on, as if indexBank had been given its bytes.
    void useSharedBank (SharedBank shared);
    // Whether the store still reads that bank (and has not taken a copy of its own).
    bool isReading (const SharedBank& shared) const;

    // Replaces the bank with a copy of the bytes and rebuilds the index for numbers
    // 1 .. last (the start tag of last + 1 marks where record last ends). The bank is read
    // as indexed until the first change, which takes a copy to change (as a shared one).
    void indexBank (int type, const void* bankBytes, size_t numBytes, int lastNumber);
    void indexBank (int type, const juce::MemoryBlock& bankBytes, int lastNumber)
    {
        indexBank (type, bankBytes.getData(), bankBytes.getSize(), lastNumber);
    }
    // The same, taking over the bytes instead of copying them (a user file of megabytes is
    // read once and never copied again).
    void indexBank (int type, std::vector<juce::uint8>&& bankBytes, int lastNumber);
    // The same for a bank that is changed at once and read by no one else (the file a save
    // merges its records into): changes go to the bytes in place, without a copy of them, and
    // are not told from the bank as indexed (getChangedNumbers names every record stored).
    void indexBankToChange (int type, std::vector<juce::uint8>&& bankBytes, int lastNumber);

    int getRecordLength (int n) const;
    bool isRecordPresent (int n) const;
    // Whether the bank holds a start tag for n, so that a record can be stored under it.
    bool hasRecordSlot (int n) const;
    int getRecordOffset (int n) const;                       // -1 when absent
    juce::MemoryBlock getRecord (int n) const;
    juce::MemoryBlock getRecordIfPresent (int n) const;      // empty below 24 bytes
    juce::MemoryBlock getRecordBytes (int n, int offset, int count) const;
    juce::uint8 getRecordByte (int n, int offset) const;
    juce::int8 getCategoryByte (int n) const;
    juce::int8 getSubTypeByte (int n) const;
    juce::String getRecordName (int n) const;
    juce::String getCategoryText (int n) const;
    juce::Array<int> listRecordNumbers (int mode, int argument) const;

    void setRecord (int n, const juce::MemoryBlock& block);
    void replaceRecord (int n, const juce::MemoryBlock& body, const juce::MemoryBlock& head);
    void removeRecord (int n);
    void shiftOffsets (int from, int delta);

    int getObjectType() const;
    int getLastNumber() const;                               // -1 until indexed
    size_t getBankSize() const;
    juce::MemoryBlock getBankBytes() const;                  // the whole bank, as a user bank file holds it
    // Grows with every change of the bank's bytes or index: equal counts, equal bank.
    std::uint64_t getChangeCount() const;
    // The numbers whose records differ from the bank as it was indexed or taken from a shared
    // one, in ascending order: a record stored back to the bytes it started with, or removed
    // and stored again as it was, is no change. Saving writes these over whatever the file
    // holds by then, so a record put back leaves another writer's version of it alone.
    std::vector<int> getChangedNumbers() const;
    // Hands the whole bank to 'use' in place, under the store's lock, and returns its
    // answer: saving a bank needs no copy of it. 'use' must not call back into the store.
    template <typename Use>
    bool useBankBytes (Use&& use) const
    {
        const juce::ScopedLock sl (lock);
        return use (bytes(), byteCount());
    }

private:
    // The bytes and their index; bytes built into the program are read in place.
    struct Bank
    {
        std::vector<juce::uint8> owned;
        const juce::uint8* external = nullptr;
        size_t externalSize = 0;
        int objectType = 0;
        std::vector<int> offsets;            // entries 0 .. last + 1
        int searchEnd = 0;
        int numberCount = 0;                 // last + 1
        const TaggedBankFormat* format = nullptr;

        const juce::uint8* data() const noexcept { return external != nullptr ? external : owned.data(); }
        size_t size() const noexcept { return external != nullptr ? externalSize : owned.size(); }
        // Where record n starts (0 when its tag is missing) and how long it is.
        int offsetOf (int n) const noexcept;
        int spanOf (int n) const noexcept;
        int lengthOf (int n) const noexcept;
        // Indexes the bytes it holds (see indexBank).
        void index (int type, int lastNumber);
    };

    // The unlocked forms; callers hold the lock.
    const Bank& current() const noexcept { return own != nullptr ? *own : *shared; }
    // The bank to change: a copy of the shared one, taken at the first change.
    Bank& writable();
    const juce::uint8* bytes() const noexcept { return current().data(); }
    size_t byteCount() const noexcept { return current().size(); }
    int offsetOf (int n) const noexcept;
    int spanOf (int n) const noexcept;
    int lengthOf (int n) const noexcept;
    juce::uint8 byteOf (int n, int offset) const noexcept;
    void spliceRecord (int n, const juce::uint8* record, size_t count);
    // Whether record n holds what it held in the original bank.
    bool holdsOriginalRecord (int n) const noexcept;
    void shiftUnlocked (int from, int delta);

    // Exactly one of the two is set: a bank others may read too, or the store's own.
    SharedBank shared;
    std::unique_ptr<Bank> own;
    // The bank as indexed or taken, kept unchanged to tell a change from a change undone: the
    // shared bank the store read, never a copy of its own.
    SharedBank original;
    std::uint64_t changeCount = 0;
    std::vector<bool> changed;   // by number; empty until the first change

    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ObjectBankStore)
};
