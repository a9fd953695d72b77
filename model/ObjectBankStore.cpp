/*
 * Holds a whole bank of one object kind in one byte buffer and finds each numbered record by its
 * start tag. Bank::index makes one pass over the bytes to find where each number's record begins,
 * and a record's length comes from the distance to the next number's offset. A store reads either
 * a shared Bank that nobody changes or a Bank of its own. The first change goes through
 * writable(), which copies the shared one. Public methods take the lock and call the unlocked
 * offsetOf, spanOf, lengthOf and byteOf, which read whichever bank current() names.
 */
#include "model/ObjectBankStore.h"
#include "model/TextBytes.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
constexpr int kTagLength = banktags::kTagLength;
constexpr int kWordLength = banktags::kWordLength;
// Offsets are 32-bit; a bank must leave room for the largest record stored into it.
constexpr size_t kMaxBankBytes = (size_t) std::numeric_limits<int>::max() / 2;

// Clamps to 0..9999 and pads to four digits: 7 gives "0007", 12345 gives "9999" and -5 gives
// "0000".
juce::String fourDigits (int n)
{
    return juce::String (juce::jlimit (0, 9999, n)).paddedLeft ('0', 4);
}
} // namespace

// Built once on the first call as a function-local static, with each banktags::kinds entry copied
// into the BankTagWords part of a TaggedBankFormat. A lookup scans the table in order and returns
// the first entry with that objectType.
const TaggedBankFormat* TaggedBankFormat::forType (int type) noexcept
{
    static const auto formats = []
    {
        std::array<TaggedBankFormat, std::size (banktags::kinds)> all {};
        for (size_t i = 0; i < all.size(); ++i)
            static_cast<BankTagWords&> (all[i]) = banktags::kinds[i];
        return all;
    }();
    for (const auto& f : formats)
        if (f.objectType == type)
            return &f;
    return nullptr;
}

juce::String TaggedBankFormat::startTag (int n) const { return juce::String (startWord) + fourDigits (n); }
juce::String TaggedBankFormat::endTag (int n) const   { return juce::String (endWord) + fourDigits (n); }
juce::String TaggedBankFormat::closingTag() const     { return "<" + juce::String (bankTag).substring (0, banktags::kKindLength) + "Bank"; }

juce::String programCategoryName (int category)
{
    static const char* const names[] = { "-----------", "PIANO", "E. PIANO", "CLAV", "ORGAN", "STRINGS", "PAD",
                                         "SYNTH", "BRASS / WIND", "ENSEMBLE", "HYBRID", "GUITAR / BASS",
                                         "DRUM / PERC", "MISC", "FM" };
    // Only indexes inside the table name a category, so 15 and -3 come back as the text "15" and
    // "-3".
    if (juce::isPositiveAndBelow (category, (int) std::size (names)))
        return names[category];
    return juce::String (category);
}

//==============================================================================
ObjectBankStore::ObjectBankStore() : own (std::make_unique<Bank>()) {}

ObjectBankStore::~ObjectBankStore() = default;

void ObjectBankStore::indexBank (int type, const void* bytes, size_t numBytes, int lastNumber)
{
    std::vector<juce::uint8> copy;
    // A null pointer or a bank over kMaxBankBytes leaves the copy empty, and index treats that as
    // a bank without records.
    if (bytes != nullptr && numBytes <= kMaxBankBytes)
        copy.assign (static_cast<const juce::uint8*> (bytes), static_cast<const juce::uint8*> (bytes) + numBytes);
    indexBank (type, std::move (copy), lastNumber);
}

void ObjectBankStore::indexBank (int type, std::vector<juce::uint8>&& bytes, int lastNumber)
{
    useSharedBank (indexShared (type, std::move (bytes), lastNumber));
}

void ObjectBankStore::indexBankToChange (int type, std::vector<juce::uint8>&& bytes, int lastNumber)
{
    // Builds own directly instead of a shared bank, so writable() never copies these bytes.
    // Because original is reset, holdsOriginalRecord counts every record of nonzero length as
    // changed.
    auto bank = std::make_unique<Bank>();
    bank->owned = std::move (bytes);
    bank->index (type, lastNumber);
    const juce::ScopedLock sl (lock);
    ++changeCount;
    original.reset();
    shared.reset();
    own = std::move (bank);
    changed.clear();
}

ObjectBankStore::SharedBank ObjectBankStore::indexShared (int type, std::vector<juce::uint8>&& bytes, int lastNumber)
{
    auto bank = std::make_shared<Bank>();
    bank->owned = std::move (bytes);
    bank->index (type, lastNumber);
    return bank;
}

ObjectBankStore::SharedBank ObjectBankStore::indexSharedView (int type, const void* bytes, size_t numBytes, int lastNumber)
{
    auto bank = std::make_shared<Bank>();
    // The bank points at the caller's bytes without copying them, so they must outlive every
    // holder of the returned SharedBank. Null or empty bytes index as a bank without records.
    if (bytes != nullptr && numBytes > 0)
    {
        bank->external = static_cast<const juce::uint8*> (bytes);
        bank->externalSize = numBytes;
    }
    bank->index (type, lastNumber);
    return bank;
}

void ObjectBankStore::useSharedBank (SharedBank bank)
{
    // A null bank falls back to an empty bank of the store's own (type 0, last -1), so current()
    // always has a bank to read. indexBank calls back here with a non-null bank, so the recursion
    // ends after one step.
    if (bank == nullptr)
    {
        indexBank (0, std::vector<juce::uint8>(), -1);
        return;
    }
    const juce::ScopedLock sl (lock);
    ++changeCount;
    // The same bank is kept as original, so a change can still be compared with it after the store
    // has copied it.
    original = bank;
    shared = std::move (bank);
    own.reset();
    changed.clear();
}

bool ObjectBankStore::isReading (const SharedBank& bank) const
{
    const juce::ScopedLock sl (lock);
    return bank != nullptr && shared == bank;
}

ObjectBankStore::Bank& ObjectBankStore::writable()
{
    // Copies the bytes and the whole index, so no rescan is needed, and bytes that were read in
    // place become owned here. shared is then dropped, while original still points at the shared
    // bank.
    if (own == nullptr)
    {
        auto copy = std::make_unique<Bank>();
        copy->owned.assign (shared->data(), shared->data() + shared->size());
        copy->objectType = shared->objectType;
        copy->offsets = shared->offsets;
        copy->searchEnd = shared->searchEnd;
        copy->numberCount = shared->numberCount;
        copy->format = shared->format;
        own = std::move (copy);
        shared.reset();
    }
    return *own;
}

void ObjectBankStore::Bank::index (int type, int lastNumber)
{
    offsets.clear();
    format = nullptr;
    searchEnd = 0;
    objectType = type;

    // Four digits in the tags: numbers beyond 9998 cannot have a successor tag.
    const int last = juce::jlimit (-1, 9998, lastNumber);
    // For example, lastNumber 20000 gives last 9998 and numberCount 9999, and lastNumber -5 gives
    // last -1 and numberCount 0.
    numberCount = last + 1;
    // Entries 0..last start as 0, the value that means missing; entry last + 1 is appended after
    // the scan.
    offsets.assign ((size_t) numberCount, 0);

    format = TaggedBankFormat::forType (type);
    // An unknown kind, no bytes, too many bytes or no numbers leave every offset at 0, with no
    // entry last + 1, so every record reads as absent.
    if (format == nullptr || size() == 0 || size() > kMaxBankBytes || last < 0)
    {
        owned.clear();
        external = nullptr;
        externalSize = 0;
        return;
    }

    searchEnd = (int) size();

    // One forward pass finds every start tag of the kind (a first-byte test, then the
    // word and four digits). Each number then takes its first tag at or after the position
    // where the previous number's record begins, exactly as a forward search from there
    // would, but a missing tag no longer costs another scan of the whole bank.
    const auto* base = data();
    // A bank shorter than one tag makes this negative, and the scan loop never runs.
    const int lastStart = searchEnd - kTagLength;   // the last position where a whole tag fits
    const auto firstByte = (unsigned char) format->startWord[0];
    std::vector<std::pair<int, int>> hits;          // (number, position) in bank order
    hits.reserve ((size_t) numberCount + 1);

    for (int p = 0; p <= lastStart;)
    {
        // The search stops at lastStart so that every hit has room for the whole tag after it.
        const auto* hit = static_cast<const juce::uint8*> (std::memchr (base + p, firstByte, (size_t) (lastStart - p + 1)));
        if (hit == nullptr)
            break;
        p = (int) (hit - base);
        if (std::memcmp (hit, format->startWord, kWordLength) == 0)
        {
            int number = 0;
            bool digits = true;
            for (int d = kWordLength; d < kTagLength; ++d)
            {
                // The number is accumulated even after a non-digit but is kept only when every
                // byte is a digit, so "0012" gives 12.
                digits = digits && hit[d] >= '0' && hit[d] <= '9';
                number = number * 10 + (hit[d] - '0');
            }
            // Number last + 1 is kept because its tag marks where record last ends. No tag yields
            // number 0, so offsets[0] stays 0.
            if (digits && number >= 1 && number <= last + 1)
                hits.emplace_back (number, p);
        }
        ++p;
    }

    // The hits of each number, in bank order.
    std::vector<int> firstHit ((size_t) last + 3, 0);
    // A counting sort by number: after the prefix sums, firstHit[j] is where number j's positions
    // begin and firstHit[j + 1] is where they end. For hits (2,100), (1,40), (2,300) with last 1,
    // firstHit becomes 0,0,1,3 and positions becomes 40,100,300.
    for (const auto& h : hits)
        ++firstHit[(size_t) h.first + 1];
    for (size_t i = 1; i < firstHit.size(); ++i)
        firstHit[i] += firstHit[i - 1];
    std::vector<int> positions (hits.size());
    {
        // Hits arrive in bank order, so each number's positions stay ascending, which lower_bound
        // needs.
        auto fill = firstHit;
        for (const auto& h : hits)
            positions[(size_t) fill[(size_t) h.first]++] = h.second;
    }

    int position = 0;
    // offsets held entries 0..last, so this appends entry last + 1.
    offsets.push_back (0);   // entry last + 1
    for (int j = 1; j <= last + 1; ++j)
    {
        const auto begin = positions.begin() + firstHit[(size_t) j];
        const auto end = positions.begin() + firstHit[(size_t) j + 1];
        // Takes number j's first tag at or after the start of the previous record found; a number
        // without one keeps offset 0 and leaves position unchanged. With headerSize 20 and the
        // positions above, number 1 gets 60, and number 2 takes the tag at 100 and gets 120.
        const auto found = std::lower_bound (begin, end, position);
        if (found != end)
        {
            offsets[(size_t) j] = *found + format->headerSize;
            position = *found + format->headerSize;
        }
    }
}

//==============================================================================
int ObjectBankStore::Bank::offsetOf (int n) const noexcept
{
    if (n < 0 || (size_t) n >= offsets.size())
        return 0;
    // index writes only 0 or a tag position plus headerSize, and shifts leave 0 entries at 0.
    const int o = offsets[(size_t) n];
    // An entry outside the bank (a tag cut off at the end, or shifted astray) reads as missing.
    return (o > 0 && (size_t) o <= size()) ? o : 0;
}

int ObjectBankStore::Bank::spanOf (int n) const noexcept
{
    // A number whose own tag is missing has no span: measuring from position 0 would
    // read the bank tag as its record.
    const int o = offsetOf (n);
    // The check on n keeps n + 1 from overflowing. When n + 1 has no tag, offsetOf(n + 1) is 0 and
    // the span comes out negative, which the callers here treat as too short.
    if (o == 0 || n >= std::numeric_limits<int>::max())
        return 0;
    return offsetOf (n + 1) - o;
}

int ObjectBankStore::Bank::lengthOf (int n) const noexcept
{
    if (format == nullptr || offsetOf (n) == 0)
        return 0;
    // Span plus tailAllowance minus gap, never below 0. A span of 1000 gives 952 with inner tags
    // (1000 + 20 - 68) and 972 without them (1000 - 28).
    return juce::jmax (0, spanOf (n) + format->tailAllowance() - format->gap());
}

int ObjectBankStore::offsetOf (int n) const noexcept { return current().offsetOf (n); }
int ObjectBankStore::spanOf (int n) const noexcept   { return current().spanOf (n); }
int ObjectBankStore::lengthOf (int n) const noexcept { return current().lengthOf (n); }

juce::uint8 ObjectBankStore::byteOf (int n, int offset) const noexcept
{
    // A span under 50 or a negative offset reads 0. Otherwise the read is bounded only by the
    // bank's size, not by lengthOf.
    if (spanOf (n) < 50 || offset < 0)
        return 0;
    const auto position = (juce::int64) offsetOf (n) + offset;
    return position < (juce::int64) byteCount() ? bytes()[(size_t) position] : 0;
}

int ObjectBankStore::getRecordLength (int n) const
{
    const juce::ScopedLock sl (lock);
    return lengthOf (n);
}

bool ObjectBankStore::isRecordPresent (int n) const
{
    const juce::ScopedLock sl (lock);
    // Presence needs more than 20 bytes, so a removed record counts as absent even though its slot
    // remains.
    return lengthOf (n) > 20;
}

bool ObjectBankStore::hasRecordSlot (int n) const
{
    const juce::ScopedLock sl (lock);
    // Stays true for a removed record, because removal keeps the tags and with them the offset.
    return offsetOf (n) != 0;
}

int ObjectBankStore::getRecordOffset (int n) const
{
    const juce::ScopedLock sl (lock);
    return lengthOf (n) > 20 ? offsetOf (n) : -1;
}

juce::MemoryBlock ObjectBankStore::getRecord (int n) const
{
    const juce::ScopedLock sl (lock);
    const int length = lengthOf (n);
    juce::MemoryBlock block;
    if (length <= 0)
        return block;

    // The block is zero-filled, and the copy is clipped to the bytes the bank holds from start, so
    // any shortfall reads as 0.
    block.setSize ((size_t) length, true);
    const auto start = (size_t) offsetOf (n);
    const auto available = juce::jmin ((size_t) length, byteCount() - start);
    std::memcpy (block.getData(), bytes() + start, available);
    return block;
}

juce::MemoryBlock ObjectBankStore::getRecordIfPresent (int n) const
{
    const juce::ScopedLock sl (lock);
    // Records under 24 bytes give an empty block. getRecord takes the lock again on the same
    // thread, which the re-entrant juce::CriticalSection allows.
    if (lengthOf (n) < 24)
        return {};
    return getRecord (n);
}

juce::MemoryBlock ObjectBankStore::getRecordBytes (int n, int offset, int count) const
{
    const juce::ScopedLock sl (lock);
    // Only the record's span is tested against 20. The requested range must lie inside the bank
    // rather than inside the record, and a shortfall gives an empty block, not a partial one.
    if (spanOf (n) < 20 || offset < 0 || count <= 0)
        return {};
    const auto start = (juce::int64) offsetOf (n) + offset;
    if (start + count > (juce::int64) byteCount())
        return {};
    return juce::MemoryBlock (bytes() + start, (size_t) count);
}

juce::uint8 ObjectBankStore::getRecordByte (int n, int offset) const
{
    const juce::ScopedLock sl (lock);
    return byteOf (n, offset);
}

juce::int8 ObjectBankStore::getCategoryByte (int n) const
{
    const juce::ScopedLock sl (lock);
    const auto* format = current().format;
    // The int8 cast turns bytes 128..255 into negative values; a missing format or a short record
    // gives 0.
    return format == nullptr ? 0 : (juce::int8) byteOf (n, format->categoryOffset);
}

juce::int8 ObjectBankStore::getSubTypeByte (int n) const
{
    const juce::ScopedLock sl (lock);
    const auto* format = current().format;
    return format == nullptr ? 0 : (juce::int8) byteOf (n, format->subTypeOffset);
}

juce::String ObjectBankStore::getRecordName (int n) const
{
    const juce::ScopedLock sl (lock);
    const int start = offsetOf (n);
    // Needs a length of at least 25 and the first 20 bytes inside the bank.
    if (lengthOf (n) < 25 || (size_t) start + 20 > byteCount())
        return {};

    char text[21] = {};
    int count = 0;
    // Bytes that fail isTextByte are dropped, not replaced, so the name can be shorter than 20
    // characters; text has room for all 20.
    for (int i = 0; i < 20; ++i)
    {
        const auto c = bytes()[(size_t) start + (size_t) i];
        if (isTextByte (c))
            text[count++] = (char) c;
    }
    return juce::String (text, (size_t) count);
}

juce::String ObjectBankStore::getCategoryText (int n) const
{
    const juce::ScopedLock sl (lock);
    const auto* format = current().format;
    // Only program banks give a category name here; other kinds and records under 24 bytes give an
    // empty string.
    if (lengthOf (n) < 24 || current().objectType != otProgram || format == nullptr)
        return {};
    return programCategoryName ((juce::int8) byteOf (n, format->categoryOffset));
}

juce::Array<int> ObjectBankStore::listRecordNumbers (int mode, int argument) const
{
    const juce::ScopedLock sl (lock);
    juce::Array<int> numbers;
    const int last = current().numberCount - 1;
    const auto* format = current().format;

    // presentOnly keeps numbers whose length exceeds 20, the same test isRecordPresent uses.
    auto addRange = [&] (int first, int lastIncluded, bool presentOnly)
    {
        for (int n = first; n <= lastIncluded; ++n)
            if (! presentOnly || lengthOf (n) > 20)
                numbers.add (n);
    };

    switch (mode)
    {
        // Mode 0 lists every number 1..last + 1 whether present or not; mode 4 lists only the
        // present ones.
        case 0: addRange (1, last + 1, false); break;
        case 1:
            // Mode 1 splits at 4096. Argument 0 lists present numbers up to 4095, argument 1 lists
            // present numbers from 4096 on, and argument 100 lists every number from 4096 on;
            // other arguments list nothing.
            if (argument == 0)        addRange (0, juce::jmin (4095, last + 1), true);
            else if (argument == 1)   addRange (4096, last + 1, true);
            else if (argument == 100) addRange (4096, last + 1, false);
            break;
        case 2:
            // Mode 2 compares the signed category byte with argument. Numbers spanning under 50
            // bytes read 0, so argument 0 also lists absent numbers.
            if (format != nullptr)
                for (int n = 0; n <= last; ++n)
                    if ((int) (juce::int8) byteOf (n, format->categoryOffset) == argument)
                        numbers.add (n);
            break;
        case 4: addRange (1, last + 1, true); break;
        default: break;
    }
    return numbers;
}

//==============================================================================
void ObjectBankStore::spliceRecord (int n, const juce::uint8* record, size_t count)
{
    // Counted before any check, so a store that is refused or changes nothing still raises
    // changeCount.
    ++changeCount;
    const int start = offsetOf (n);
    // Without the next number's tag the record's end is unknown: bytes put there would
    // never read back, and each store would grow the bank by them.
    if (start == 0 || offsetOf (n + 1) == 0)
        return;

    const int oldLength = lengthOf (n);
    const auto oldEnd = (size_t) start + (size_t) oldLength;
    // Refuses when the old record runs past the bank or when the bank would grow beyond
    // kMaxBankBytes.
    if (oldEnd > byteCount() || byteCount() - (size_t) oldLength + count > kMaxBankBytes)
        return;
    // Identical bytes change nothing and take no copy of a shared bank.
    if ((size_t) oldLength == count && (count == 0 || std::memcmp (bytes() + start, record, count) == 0))
        return;

    // writable() comes after the checks, so a refused store never copies a shared bank.
    auto& bank = writable().owned;
    // delta is how much the bank grows: replacing 952 bytes with 1000 gives 48, and removing them
    // gives -952.
    const auto delta = (juce::int64) count - oldLength;
    const auto tail = bank.size() - oldEnd;

    // One move of the tail for the cut and the insertion together.
    if (delta > 0)
    {
        // Grows the vector first and then moves the tail up, so the moved bytes land inside it.
        bank.resize (bank.size() + (size_t) delta);
        std::memmove (bank.data() + oldEnd + delta, bank.data() + oldEnd, tail);
    }
    else if (delta < 0)
    {
        // Moves the tail down before shrinking, because resizing first would drop the tail's last
        // bytes.
        std::memmove (bank.data() + (juce::int64) oldEnd + delta, bank.data() + oldEnd, tail);
        bank.resize (bank.size() - (size_t) -delta);
    }
    if (count > 0)
        std::memcpy (bank.data() + start, record, count);

    // Moves every later offset by delta so that it still points at its record's moved bytes.
    // Numbers below n + 1 and missing entries stay as they are.
    shiftUnlocked (n + 1, (int) delta);

    // Sized at the first change to one mark per index entry, covering numbers 0..last + 1.
    if (changed.empty())
        changed.assign (current().offsets.size(), false);
    if ((size_t) n < changed.size())
        changed[(size_t) n] = ! holdsOriginalRecord (n);
}

bool ObjectBankStore::holdsOriginalRecord (int n) const noexcept
{
    // The bytes of a record, as far as the bank holds them (getRecord pads the rest).
    const auto bytesOf = [n] (const Bank& bank) -> std::pair<const juce::uint8*, size_t>
    {
        // A missing record has offset 0 and length 0, which gives a null pointer and 0 bytes.
        const int start = bank.offsetOf (n);
        const auto length = juce::jmin ((size_t) bank.lengthOf (n), bank.size() - (size_t) start);
        return { length > 0 ? bank.data() + start : nullptr, length };
    };
    const int length = lengthOf (n);
    // Without an original, as for a bank from indexBankToChange, only an empty record counts as
    // unchanged.
    if (original == nullptr)
        return length == 0;
    if (original->lengthOf (n) != length)
        return false;
    const auto now = bytesOf (current());
    const auto before = bytesOf (*original);
    return now.second == before.second && (now.second == 0 || std::memcmp (now.first, before.first, now.second) == 0);
}

void ObjectBankStore::setRecord (int n, const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (lock);
    spliceRecord (n, static_cast<const juce::uint8*> (block.getData()), block.getSize());
}

// The record is head followed by body. setRecord takes the lock, so this method needs none of its
// own.
void ObjectBankStore::replaceRecord (int n, const juce::MemoryBlock& body, const juce::MemoryBlock& head)
{
    juce::MemoryBlock record (head);
    record.append (body.getData(), body.getSize());
    setRecord (n, record);
}

void ObjectBankStore::removeRecord (int n)
{
    const juce::ScopedLock sl (lock);
    // Storing zero bytes cuts the record out but keeps its tags, so the slot remains and later
    // offsets move down by the old length.
    spliceRecord (n, nullptr, 0);
}

void ObjectBankStore::shiftOffsets (int from, int delta)
{
    const juce::ScopedLock sl (lock);
    shiftUnlocked (from, delta);
}

void ObjectBankStore::shiftUnlocked (int from, int delta)
{
    // Counted even for delta 0, which returns before taking a copy; a nonzero delta makes the
    // store's bank writable first.
    ++changeCount;
    if (delta == 0)
        return;
    auto& offsets = writable().offsets;
    // Starts at max(0, from), and 0 entries stay 0: shifting [0, 140, 1200, 2300] from 2 by 48
    // gives [0, 140, 1248, 2348].
    for (size_t i = (size_t) juce::jmax (0, from); i < offsets.size(); ++i)
        if (offsets[i] != 0)
            offsets[i] += delta;
}

//==============================================================================
int ObjectBankStore::getObjectType() const
{
    const juce::ScopedLock sl (lock);
    return current().objectType;
}

int ObjectBankStore::getLastNumber() const
{
    const juce::ScopedLock sl (lock);
    // A newly constructed store has numberCount 0, so it reports -1.
    return current().numberCount - 1;
}

size_t ObjectBankStore::getBankSize() const
{
    const juce::ScopedLock sl (lock);
    return byteCount();
}

std::uint64_t ObjectBankStore::getChangeCount() const
{
    const juce::ScopedLock sl (lock);
    return changeCount;
}

std::vector<int> ObjectBankStore::getChangedNumbers() const
{
    const juce::ScopedLock sl (lock);
    std::vector<int> numbers;
    for (size_t n = 0; n < changed.size(); ++n)
        if (changed[n])
            numbers.push_back ((int) n);
    return numbers;
}

juce::MemoryBlock ObjectBankStore::getBankBytes() const
{
    const juce::ScopedLock sl (lock);
    // Returns a copy of the whole bank; an empty bank gives an empty block without reading its
    // data pointer.
    return byteCount() == 0 ? juce::MemoryBlock() : juce::MemoryBlock (bytes(), byteCount());
}
