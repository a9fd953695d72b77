#pragma once
// The byte geometry of the instrument's records and of the tagged bank files. Plain C++
// with no JUCE, so that the tools that make our own data build on the same numbers as
// the readers.

// The instrument's object types, numbered as its messages and bank files number them.
enum ObjectType : int
{
    otIntonationTable = 103,
    otSong = 112,
    otKeyMap = 133,
    otProgram = 138,
    otAlgorithm = 149,
    otMultiSetup = 151,   // addressed by messages, kept in no bank
    otMulti = 155,
    otFxChain = 156,
    otSample = 158,
    otMultiInfo = 160,
    otShiftPattern = 163,
    otVelocityPattern = 164,
    otArpeggiator = 168
};

// The tags of one object kind in a tagged bank:
//   bank tag (10), then per number 1..N: start tag (start word + four digits, 14),
//   inner start tag (10, only kinds with inner tags), the record, inner end tag (10),
//   end tag (14); last the closing tag "<" + the tag's first five characters + "Bank" (10).
struct BankTagWords
{
    int objectType = 0;
    const char* bankTag = nullptr;      // 10 characters, e.g. "Prog*Bank>"
    const char* startWord = nullptr;    // 10 characters
    const char* endWord = nullptr;      // 10 characters
    const char* innerStart = nullptr;   // 10 characters, or nullptr
    const char* innerEnd = nullptr;     // 10 characters, or nullptr
    int headerSize = 14;                // start tag + inner start tag
    int categoryOffset = 50;
    int subTypeOffset = 50;
};

namespace banktags
{
constexpr int kWordLength = 10;
constexpr int kNumberDigits = 4;
constexpr int kTagLength = kWordLength + kNumberDigits;
constexpr int kKindLength = 5;   // the kind's part of the bank tag, e.g. "Prog*"

constexpr BankTagWords kinds[] = {
    { otIntonationTable, "IntT*Bank>", "IntT*Dat*>", "<IntT*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otSong, "Song*Bank>", "Song*Dat*>", "<Song*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otKeyMap, "KeyM*Bank>", "KeyM*Dat*>", "<KeyM*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otProgram, "Prog*Bank>", "Prog*Dat*>", "<Prog*Dat*", "Prog_Dat*>", "<Prog_Dat*", 24, 30, 31 },
    { otAlgorithm, "Alg**Bank>", "Alg**Data>", "<Alg**Data", nullptr, nullptr, 14, 50, 50 },
    { otMulti, "Set**Bank>", "Set**Dat*>", "<Set**Dat*", "Set*-Dat*>", "<Set*-Dat*", 24, 26, 26 },
    { otFxChain, "FX***Bank>", "FX***Data>", "<FX***Data", "FX*-*Data>", "<FX*-*Data", 24, 26, 26 },
    // No sample bank exists as data; its bank tag follows the pattern of the others.
    { otSample, "Samp*Bank>", "Samp*Dat*>", "<Samp*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otMultiInfo, "MLTi*Bank>", "MLTi*Dat*>", "<MLTi*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otShiftPattern, "PatS*Bank>", "PatS*Dat*>", "<PatS*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otVelocityPattern, "PatV*Bank>", "PatV*Dat*>", "<PatV*Dat*", nullptr, nullptr, 14, 50, 50 },
    { otArpeggiator, "Arp *Bank>", "Arp *Dat*>", "<Arp *Dat*", nullptr, nullptr, 14, 50, 50 },
};

// The tags of a kind, or nullptr for a kind kept in no bank.
constexpr const BankTagWords* of (int objectType) noexcept
{
    for (const auto& k : kinds)
        if (k.objectType == objectType)
            return &k;
    return nullptr;
}

constexpr int length (const char* text) noexcept
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

constexpr bool wordsHaveTheirLength() noexcept
{
    for (const auto& k : kinds)
    {
        if (length (k.bankTag) != kWordLength || length (k.startWord) != kWordLength || length (k.endWord) != kWordLength)
            return false;
        if ((k.innerStart != nullptr) != (k.innerEnd != nullptr))
            return false;
        if (k.innerStart != nullptr && (length (k.innerStart) != kWordLength || length (k.innerEnd) != kWordLength))
            return false;
        if (k.headerSize != kTagLength + (k.innerStart != nullptr ? kWordLength : 0))
            return false;
    }
    return true;
}
static_assert (wordsHaveTheirLength(), "every tag word has ten characters; the header is the tags before a record");
} // namespace banktags

// Byte positions of a program record (the same in a bank record and in a part's edit copy).
namespace ProgramLayout
{
constexpr int nameStart = 0;
constexpr int nameLength = 20;
constexpr int modelTag = 20;                 // "RN7"
constexpr int commonBlockStart = 25;
constexpr int commonBlockSize = 133;
constexpr int category = 30;
constexpr int subType = 31;
constexpr int layerCount = 60;
constexpr int flags61 = 61;                  // switch bits 0..4, their meaning the instrument's
constexpr int level = 80;
constexpr int pan = 83;
constexpr int flags108 = 108;                // switch bits 0..2; bit 0 is the insert output
constexpr int insertChain = 109;             // 16-bit FX chain numbers
constexpr int aux1LevelOut = 111;            // level in bits 0..6, output switch in bit 7
constexpr int aux2LevelOut = 112;
constexpr int aux1Chain = 121;
constexpr int aux2Chain = 133;
constexpr int programType = 157;
constexpr int organTypeMark = 'x';
constexpr int firstLayer = 250;
constexpr int layerSize = 318;

static_assert (commonBlockStart + commonBlockSize - 1 == programType, "the common block ends with the type byte");

// The bank accessors place the table of a 32-layer program one byte early; stored banks
// may rely on it, so it is kept for them (and only for them).
constexpr int bankQuirkLayers = 32;
constexpr int bankQuirkTablePosition = firstLayer - 1 + layerSize * bankQuirkLayers;
} // namespace ProgramLayout

// The virtual parameter table behind the layers: a header of named entries (8 + n bytes
// each, the entry count at byte 3) and a data block of four-byte entries.
namespace VptLayout
{
constexpr int entryCountOffset = 3;
constexpr int entryHeaderSize = 8;
constexpr int descriptionEntryId = 128;      // the entry that carries the program's description
constexpr int maxDescriptionLength = 128;
constexpr int dataEntrySize = 4;
} // namespace VptLayout

// FX-chain record: a 20-character name, a chain header somewhere from 20 to 59, the
// effect count at header + 349, the effects from header + 350, then a name block.
namespace FxChainLayout
{
constexpr int firstHeaderPosition = 20;
constexpr int lastHeaderPosition = 59;
constexpr int headerMark = 20;
constexpr int effectCountOffset = 349;
constexpr int firstEffectOffset = 350;
constexpr int effectHeaderSize = 8;
constexpr int effectLengthOffset = 6;        // 16-bit word count of the effect's data
constexpr int initialEffectSlots = 32;
constexpr int minimumRecordLength = 21;
constexpr int lastFiledChain = 8119;
constexpr int maxFiledEffects = 15;
constexpr int shortNameLength = 4;
constexpr int shortNameEntries = 1501;
constexpr int shortNameTableSize = shortNameEntries * shortNameLength; // 6004
} // namespace FxChainLayout
