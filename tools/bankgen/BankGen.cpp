// Makes the plug-in's own factory banks (programs, multis, FX chains) in the tagged bank
// format. Everything here is our own invention: names, descriptions and values come from
// the word lists below and a fixed-seed generator, so every build produces the same bytes.
//
//   bankgen <output folder>
//
// writes program_bank.bin, multi_bank.bin and fxchain_bank.bin, each with the start tags
// 1..8192:
//   programs 1..2047: name, "RN7", common block (category 1-14 and sub-type at 30/31,
//     layer count at 60, FX chain numbers at 109, 121, 133 that exist), the layers, then the
//     virtual parameter table (header with the description entry 128 and named entries,
//     data block whose unique ids are named by the header or by the part's FX chains);
//     the table ends the record.
//   multis: 591 numbers below 2048 with 1 among them; common part of 462 bytes, then zones
//     of at least 1000 bytes each whose walk ends where the next zone begins, the last one
//     at the end of the record; every zone's program exists.
//   FX chains 1..2837 and 4096..4118: name, chain header at 22 or 24, 1-15 effects whose
//     main kinds go round all fileable categories, then the name block, which ends the record.

#include "model/RecordLayout.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

//==============================================================================
// A small fixed-seed generator with our own arithmetic, so the output does not depend on
// the standard library's distributions.
class Rng
{
public:
    // The seed becomes the state directly, so the same seed always gives the same sequence.
    explicit Rng (std::uint64_t seed) : state (seed) {}

    // Each call adds a fixed increment to the state and scrambles the sum with xor-shifts and
    // multiplies. Every byte depends on how many calls came before it, so adding, removing or
    // reordering any call anywhere in the program changes everything generated after it.
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns 0 for n <= 0 without calling next(), so an empty range does not advance the stream.
    // Otherwise the value is next() modulo n; below (6) gives 0..5.
    int below (int n) { return n <= 0 ? 0 : (int) (next() % (std::uint64_t) n); }
    // Both ends are included: range (-12, 12) calls below (25) and gives -12..12.
    int range (int lo, int hi) { return lo + below (hi - lo + 1); }
    // True for 0..percent-1 of 100 outcomes; chance (30) is true when below (100) gives 0..29.
    bool chance (int percent) { return below (100) < percent; }
    template <typename T> const T& pick (const std::vector<T>& v) { return v[(size_t) below ((int) v.size())]; }

private:
    std::uint64_t state;
};

// Keeps only the low 8 bits, so a negative value is stored in two's complement: -12 becomes 0xF4.
void put8 (Bytes& b, size_t at, int v) { b[at] = (std::uint8_t) (v & 0xff); }
// Writes big-endian, high byte first: 0x0200 gives 02 00, and -24 gives FF E8.
void put16 (Bytes& b, size_t at, int v) { b[at] = (std::uint8_t) ((v >> 8) & 0xff); b[at + 1] = (std::uint8_t) (v & 0xff); }
// Big-endian as well: byte 0 takes bits 24..31 and byte 3 takes bits 0..7.
void put32 (Bytes& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (std::uint8_t) (v >> (24 - 8 * i));
}
// Same byte order as put16, but appended, so the record grows by two bytes.
void append16 (Bytes& b, int v) { b.push_back ((std::uint8_t) ((v >> 8) & 0xff)); b.push_back ((std::uint8_t) (v & 0xff)); }
void appendText (Bytes& b, const std::string& s) { b.insert (b.end(), s.begin(), s.end()); }

// Fills the whole name field from nameStart, padding short names with spaces and cutting long ones
// at nameLength.
void putName (Bytes& b, const std::string& name)
{
    for (size_t i = 0; i < (size_t) ProgramLayout::nameLength; ++i)
        b[(size_t) ProgramLayout::nameStart + i] = i < name.size() ? (std::uint8_t) name[i] : (std::uint8_t) ' ';
}

// A name that no earlier object of the bank uses, of at most 20 characters.
class NameBook
{
public:
    // Rejects empty names, names over 20 characters and names already used; only accepted names
    // are recorded.
    bool take (const std::string& name)
    {
        if (name.empty() || name.size() > 20 || used.count (name) != 0)
            return false;
        used.insert (name);
        return true;
    }
    // Only checks; unlike take, it does not reserve the name.
    bool isTaken (const std::string& name) const { return used.count (name) != 0; }
    // Tries base 2, base 3 and so on, returning the first candidate that take accepts and so
    // reserving it.
    std::string numbered (const std::string& base)
    {
        for (int k = 2;; ++k)
        {
            // Whole words only: drop words from the end until the number fits.
            auto stem = base;
            // Example: "Gentle Concert Grand" is 20 characters, and " 2" needs 2 more, so "Grand"
            // is dropped and the result is "Gentle Concert 2".
            while (stem.size() + 1 + std::to_string (k).size() > 20 && stem.find (' ') != std::string::npos)
                stem = stem.substr (0, stem.rfind (' '));
            // A stem with no space left is cut by characters instead: a 20-letter word with k = 10
            // keeps 17 letters before " 10".
            stem = stem.substr (0, 20 - std::to_string (k).size() - 1);
            const auto candidate = stem + " " + std::to_string (k);
            if (take (candidate))
                return candidate;
        }
    }

private:
    std::set<std::string> used;
};

//==============================================================================
// The tagged bank format (model/RecordLayout.h): bank tag, then per number start tag
// (+ inner start), record, (inner end +) end tag, then the closing tag.
std::string fourDigits (int n)
{
    // "%04d" gives 7 as "0007" and 8192 as "8192", so tags for numbers up to 9999 always have four
    // digits.
    char text[8];
    std::snprintf (text, sizeof (text), "%04d", n);
    return text;
}

// Writes tags for every number from 1 to numTags. A number without a record, beyond the end of
// records or with an empty record, gets its tags around an empty body. Index 0 of records is never
// written.
Bytes buildBank (int objectType, const std::vector<Bytes>& records, int numTags)
{
    const auto& tags = *banktags::of (objectType);
    Bytes bank;
    appendText (bank, tags.bankTag);
    for (int n = 1; n <= numTags; ++n)
    {
        appendText (bank, tags.startWord + fourDigits (n));
        appendText (bank, tags.innerStart);
        if ((size_t) n < records.size())
            bank.insert (bank.end(), records[(size_t) n].begin(), records[(size_t) n].end());
        appendText (bank, tags.innerEnd);
        appendText (bank, tags.endWord + fourDigits (n));
    }
    // The closing tag uses the first kKindLength characters of the bank tag, after "<" and before
    // "Bank".
    appendText (bank, "<" + std::string (tags.bankTag, (size_t) banktags::kKindLength) + "Bank");
    return bank;
}

//==============================================================================
// FX chains.

// The 15 FX categories that chains can be filed under, with the algorithm ids whose short
// names file into them, the parameters a chain of that kind names, and names for chains.
struct FxKind
{
    int typeNumber;                           // the FX type (category) number
    // Algorithm ids an effect of this kind is drawn from; the first one drawn becomes the chain's
    // main effect.
    std::vector<int> algorithms;
    // Identifier and label pairs written into a chain's name block and later referred to by
    // program data entries.
    std::vector<std::pair<int, std::string>> parameters;
    std::vector<std::string> nouns;
    std::vector<std::string> adjectives;
    // Joined with "+" in combined names such as "Verb+Delay+Drive".
    std::string shortWord;                    // used in names of combined chains
};

// Built once on first use. The order of the 15 kinds matters, because chain numbering and the kind
// indexes in programCategories both count positions in this list.
const std::vector<FxKind>& fxKinds()
{
    static const std::vector<FxKind> kinds = {
        { 1, { 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 100, 101, 102, 103, 380 }, { { 50, "Reverb Time" }, { 51, "Reverb Mix" }, { 52, "Pre Delay" } },
          { "Hall", "Plate", "Room", "Chamber", "Cathedral", "Ambience", "Arena", "Church", "Booth", "Space", "Stage Verb" },
          { "Large", "Small", "Bright", "Dark", "Warm", "Long", "Short", "Vocal", "Drum", "Wide", "Soft", "Deep", "Tight", "Airy", "Big", "Wood", "Stone", "Glass" }, "Verb" },
        { 2, { 200, 201, 202, 203 }, { { 56, "Chorus Depth" }, { 57, "Chorus Rate" } },
          { "Chorus", "Ensemble", "Doubler", "Dimension", "Thickener" }, { "Wide", "Slow", "Deep", "Lush", "Subtle", "Stereo", "Vintage", "Bright", "Warm", "Triple" }, "Chorus" },
        { 3, { 225, 226, 227, 321 }, { { 60, "Flange Depth" }, { 61, "Flange Rate" } },
          { "Flanger", "Jet Flange", "Zero Flange", "Sweep Flange" }, { "Slow", "Fast", "Deep", "Metal", "Soft", "Wide", "Tape" }, "Flange" },
        { 4, { 250, 251, 253, 254, 255, 256, 257, 258, 259, 387 }, { { 63, "Phase Rate" }, { 64, "Phase Depth" } },
          { "Phaser", "Phase Swirl", "Phase Shift" }, { "Slow", "Fast", "Deep", "Stereo", "Four Stage", "Vintage", "Liquid" }, "Phase" },
        { 5, { 270, 271, 272 }, { { 66, "Trem Rate" }, { 67, "Trem Depth" } },
          { "Tremolo", "Pulse Trem", "Amp Tremolo" }, { "Slow", "Fast", "Soft", "Hard", "Stereo", "Wobbly", "Sync" }, "Trem" },
        { 6, { 275, 276, 277, 278, 280, 281, 282 }, { { 69, "Pan Rate" }, { 70, "Pan Width" } },
          { "Auto Pan", "Stereo Pan", "Spinner", "Widener" }, { "Slow", "Fast", "Wide", "Gentle", "Circle", "Sync" }, "Pan" },
        { 7, { 290, 291, 292, 293, 294, 295, 296, 298, 299, 580 }, { { 72, "Rotor Speed" }, { 73, "Rotor Drive" } },
          { "Rotary", "Rotor Cab", "Organ Amp", "Spin Cab" }, { "Slow", "Fast", "Drive", "Clean", "Gospel", "Jazz", "Rock", "Soft", "Brake" }, "Rotor" },
        { 8, { 150, 151, 152, 153, 154, 155, 156, 170, 171, 172, 173, 174, 190, 191, 192, 450, 451, 452 },
          { { 75, "Delay Time" }, { 76, "Feedback" }, { 77, "Delay Mix" } },
          { "Delay", "Tape Delay", "Ping Pong", "Slapback", "Dotted Delay", "Echoes", "Repeats" }, { "Long", "Short", "Dark", "Bright", "Wide", "Soft", "Dub", "Analog", "Quarter", "Eighth", "Dotted" }, "Delay" },
        { 10, { 300, 301, 302, 303, 304, 305, 317, 319, 390 }, { { 80, "Drive" }, { 81, "Tone" } },
          { "Overdrive", "Fuzz", "Crunch", "Tube Drive", "Bit Crush", "Saturator" }, { "Light", "Heavy", "Warm", "Hot", "Dirty", "Gritty", "Soft", "Vintage" }, "Drive" },
        { 11, { 330, 331, 332, 333, 334, 335, 336, 337, 341, 342, 345, 347, 348 }, { { 84, "Threshold" }, { 85, "Ratio" } },
          { "Comp", "Squash", "Limiter", "Leveler", "Glue Comp" }, { "Punch", "Soft", "Hard", "Slow", "Fast", "Vocal", "Bass", "Drum", "Gentle" }, "Comp" },
        { 12, { 370, 371 }, { { 88, "Enhance Amount" }, { 89, "Enhance Tune" } },
          { "Enhancer", "Exciter", "Presence", "Air Boost" }, { "Subtle", "Bright", "Vocal", "Crisp", "Open", "Sparkle" }, "Enhance" },
        { 13, { 284, 360, 361, 362, 363, 364, 365, 366, 367, 368 }, { { 90, "Cutoff" }, { 91, "Resonance" } },
          { "Filter", "Auto Wah", "Sweep Filter", "Lowpass", "Talk Filter", "Env Filter" }, { "Slow", "Fast", "Deep", "Funky", "Vowel", "Dark", "Bright", "Sync" }, "Filter" },
        { 15, { 381, 382, 385, 386, 409, 410, 411, 412 }, { { 94, "Pitch Shift" }, { 95, "Pitch Mix" } },
          { "Pitch Shift", "Octaver", "Detune", "Harmonizer", "Fifths" }, { "Up", "Down", "Wide", "Micro", "Thick", "Dual" }, "Pitch" },
        { 16, { 285, 310, 311, 312, 313, 314, 315, 316, 327, 104 }, { { 98, "Amp Gain" }, { 99, "Amp Tone" } },
          { "Amp Sim", "Guitar Amp", "Cabinet", "Combo Amp", "Stack Amp", "Bass Amp" }, { "Clean", "Crunch", "Lead", "Blues", "Jazz", "Metal", "Boutique", "Modern", "Small" }, "Amp" },
        { 17, { 350, 351, 352, 353, 354 }, { { 102, "EQ Low" }, { 103, "EQ High" }, { 104, "EQ Mid" } },
          { "EQ", "Tilt EQ", "Bass Boost", "Mid Cut", "Treble Lift", "Loudness" }, { "Warm", "Bright", "Smile", "Scoop", "Presence", "Radio", "Phone", "Gentle" }, "EQ" },
    };
    return kinds;
}

// Words that suit a chain of any kind ("Vocal Plate", "Keys Rotary").
const std::vector<std::string>& fxCommonAdjectives()
{
    // Used for half of the non-combined chain names, in place of the kind's own adjectives.
    static const std::vector<std::string> words = {
        "Soft", "Wide", "Warm", "Bright", "Dark", "Deep", "Subtle", "Big", "Small", "Vintage", "Modern", "Clean",
        "Smooth", "Tight", "Gentle", "Heavy", "Light", "Lush", "Mono", "Stereo", "Studio", "Live", "Stage", "Vocal",
        "Keys", "Pad", "Lead", "Bass", "Drum", "Guitar", "Piano", "Organ", "Synth", "Brass", "String", "Choir" };
    return words;
}

// Effects that file nowhere; they appear inside chains without giving them a category.
const std::vector<int>& unfiledAlgorithms()
{
    // Used for about 10% of a chain's extra effects. They add no kind and no named parameters.
    static const std::vector<int> ids = { 53, 54, 55, 297, 343, 344, 498, 499, 600 };
    return ids;
}

struct ChainInfo
{
    // Numbers that never get a chain, including 0 and the gap between factory and user chains,
    // keep -1 here and an empty names list.
    int kindIndex = -1;                        // index into fxKinds() of the chain's main effect
    // The main kind's parameters, followed by those of the extra kinds, with no duplicate ids and
    // at most 8 entries.
    std::vector<std::pair<int, std::string>> names;   // the parameters its name block names
};

struct FxBank
{
    // Index 0 and numbers between the factory and user ranges stay empty.
    std::vector<Bytes> records;                // index = chain number
    std::vector<ChainInfo> chains;             // index = chain number
    // Only factory chains are listed here. Programs take their insert and aux chains from these
    // lists, so every kind needs at least one entry.
    std::vector<std::vector<int>> chainsOfKind;   // factory chains by main effect kind
};

// The body has 6 to 40 words, so the effect takes effectHeaderSize plus 12 to 80 bytes. The length
// field stores the word count, not the byte count, and every body byte is 0..127.
Bytes makeEffect (Rng& rng, int algorithm)
{
    const int words = rng.range (6, 40);
    Bytes effect ((size_t) FxChainLayout::effectHeaderSize + 2 * (size_t) words, 0);
    put16 (effect, 0, algorithm);
    put8 (effect, 2, rng.below (2));         // bypass
    put8 (effect, 3, rng.range (0, 100));    // mix
    put8 (effect, 4, 0);
    put8 (effect, 5, rng.below (4));
    put16 (effect, FxChainLayout::effectLengthOffset, words);
    for (size_t i = FxChainLayout::effectHeaderSize; i < effect.size(); ++i)
        effect[i] = (std::uint8_t) rng.below (128);
    return effect;
}

Bytes makeChainRecord (Rng& rng, const std::string& name, const std::vector<int>& algorithms,
                       const std::vector<std::pair<int, std::string>>& parameters, int typeNumber)
{
    // Starts as nameLength spaces, so putName fills a record that is exactly the name field.
    Bytes record ((size_t) ProgramLayout::nameLength, ' ');
    putName (record, name);

    // The chain header sits at the first position from 20 on whose byte is 20 after two zeros.
    const int header = rng.chance (70) ? 22 : 24;
    record.resize ((size_t) (header + FxChainLayout::firstEffectOffset), 0);
    // Fills the bytes before the header with 1 but stops two short of it. The header is thus
    // directly preceded by two zeros, and no earlier position can match.
    for (int i = FxChainLayout::firstHeaderPosition; i < header - 2; ++i)
        record[(size_t) i] = 1;
    record[(size_t) header] = FxChainLayout::headerMark;
    // Written at 26 whichever header position was chosen.
    record[26] = (std::uint8_t) typeNumber;   // the chain's FX type, where the bank lists categories
    // Every fourth byte from header+8 to header+339 gets a value of 0..127; the bytes between stay
    // zero.
    for (int i = header + 8; i < header + 340; i += 4)
        record[(size_t) i] = (std::uint8_t) rng.below (128);
    // A single byte of 1 to 15, one count for each effect appended below.
    record[(size_t) (header + FxChainLayout::effectCountOffset)] = (std::uint8_t) algorithms.size();

    for (int algorithm : algorithms)
    {
        const auto effect = makeEffect (rng, algorithm);
        record.insert (record.end(), effect.begin(), effect.end());
    }

    // Name block: section id, count, then one entry per named parameter.
    append16 (record, 0x0200);
    append16 (record, (int) parameters.size());
    // Each entry is a zero word, the identifier, a random value word, the label length and the
    // label bytes without a terminator.
    for (const auto& [identifier, label] : parameters)
    {
        append16 (record, 0);
        append16 (record, identifier);
        append16 (record, rng.below (128));
        append16 (record, (int) label.size());
        appendText (record, label);
    }
    return record;
}

// Factory chains take numbers 1..numFactory and user chains firstUser..firstUser+numUser-1.
// Records and chains are indexed by chain number, so the gap in between stays empty.
FxBank makeFxBank (Rng& rng, int numFactory, int firstUser, int numUser)
{
    FxBank bank;
    const auto& kinds = fxKinds();
    bank.records.resize ((size_t) (firstUser + numUser));
    bank.chains.resize (bank.records.size());
    bank.chainsOfKind.resize (kinds.size());
    NameBook names;

    auto makeChain = [&] (int number, bool user)
    {
        // Main kinds go round so that every category has chains; the extra effects vary.
        const int kindIndex = (number * 7 + (user ? 3 : 0)) % (int) kinds.size();
        const auto& kind = kinds[(size_t) kindIndex];

        int numEffects = 1;
        // Roll 0–34 gives one effect, 35–69 two, 70–87 three, 88–97 four to eight and 98–99 nine
        // to fifteen. Each later test overrides the one before, and a roll of 98 or more draws
        // both ranges, which uses two extra values from the stream.
        const int roll = rng.below (100);
        if (roll >= 35) numEffects = 2;
        if (roll >= 70) numEffects = 3;
        if (roll >= 88) numEffects = rng.range (4, 8);
        if (roll >= 98) numEffects = rng.range (9, 15);

        // The main effect is always drawn first, from the chain's own kind.
        std::vector<int> algorithms { rng.pick (kind.algorithms) };
        std::vector<int> extraKinds;
        std::vector<std::pair<int, std::string>> parameters (kind.parameters.begin(), kind.parameters.end());
        for (int e = 1; e < numEffects; ++e)
        {
            if (rng.chance (10))
            {
                algorithms.push_back (rng.pick (unfiledAlgorithms()));
                continue;
            }
            // An extra kind never equals the main one: a clash moves on to the next index, so with
            // main 14 a draw of 14 becomes 0.
            int extra = rng.below ((int) kinds.size());
            if (extra == kindIndex)
                extra = (extra + 1) % (int) kinds.size();
            algorithms.push_back (rng.pick (kinds[(size_t) extra].algorithms));
            extraKinds.push_back (extra);
            // The list is checked for size before each addition, so it never grows past 8. An id
            // already present is skipped.
            for (const auto& p : kinds[(size_t) extra].parameters)
                if (parameters.size() < 8)
                {
                    bool known = false;
                    for (const auto& q : parameters)
                        known = known || q.first == p.first;
                    if (! known)
                        parameters.push_back (p);
                }
        }
        // The main effect goes last in most chains (drive into delay into reverb).
        if (algorithms.size() > 1 && rng.chance (60))
            std::swap (algorithms.front(), algorithms.back());

        std::string name;
        // With extra kinds [Delay, Verb] and main Drive, the name is first "Delay+Drive" (11
        // characters). Since the second extra kind differs and the longer name fits in 20
        // characters, it becomes "Verb+Delay+Drive".
        if (! extraKinds.empty() && rng.chance (45))
        {
            name = kinds[(size_t) extraKinds.front()].shortWord + "+" + kind.shortWord;
            if (extraKinds.size() > 1 && extraKinds[1] != extraKinds.front())
            {
                const auto longer = kinds[(size_t) extraKinds[1]].shortWord + "+" + name;
                if (longer.size() <= 20)
                    name = longer;
            }
        }
        else
        {
            const auto& adjectives = rng.chance (50) ? kind.adjectives : fxCommonAdjectives();
            // Up to 20 draws look for a name of at most 20 characters that is not taken. User
            // chains are checked with the "My " prefix they will get. If every draw fails, the
            // last one is kept and numbered below.
            for (int attempt = 0; attempt < 20; ++attempt)
            {
                name = rng.pick (adjectives) + " " + rng.pick (kind.nouns);
                if (name.size() <= 20 && ! names.isTaken (user ? "My " + name : name))
                    break;
            }
        }
        if (user)
            name = "My " + name;
        // Catches combined names, which were never checked, and user names that the prefix pushes
        // past 20 characters. numbered then trims whole words and adds a number.
        if (! names.take (name))
            name = names.numbered (name);

        // Generating the record draws from the stream after the name is chosen, so the draws of
        // each chain follow one another in a fixed order.
        bank.records[(size_t) number] = makeChainRecord (rng, name, algorithms, parameters, kind.typeNumber);
        bank.chains[(size_t) number] = { kindIndex, parameters };
        if (! user)
            bank.chainsOfKind[(size_t) kindIndex].push_back (number);
    };

    // Factory chains come first, so they draw earlier from the stream and claim their names before
    // any user chain.
    for (int n = 1; n <= numFactory; ++n)
        makeChain (n, false);
    for (int n = firstUser; n < firstUser + numUser; ++n)
        makeChain (n, true);
    return bank;
}

//==============================================================================
// Programs.

struct Noun
{
    const char* text;
    // Written as the program's sub-type. A sub-type of 4 in the organ category marks pipe organs,
    // which do not get the organ type.
    int subType;
};

struct ProgramCategory
{
    int number;
    // The counts add up to 2047, which fixes the program numbers at 1..2047.
    int count;
    std::vector<Noun> nouns;
    std::vector<std::string> adjectives;
    int minLayers, maxLayers;
    // One entry is picked for each program; the insert chain is then drawn from the factory chains
    // of that kind.
    std::vector<int> insertKinds;      // FX kinds (indexes into fxKinds) for the insert chain
    // Appended after the program name and ": " to form the description entry.
    const char* describe;              // how the description sentence goes on
};

// Used by every category whose adjective list is empty, which is all but the first.
const std::vector<std::string>& commonAdjectives()
{
    static const std::vector<std::string> words = {
        "Warm", "Bright", "Soft", "Dark", "Mellow", "Classic", "Vintage", "Modern", "Wide", "Deep", "Rich",
        "Airy", "Smooth", "Punchy", "Lush", "Silky", "Gentle", "Big", "Clean", "Crisp", "Round", "Hollow",
        "Glassy", "Velvet", "Studio", "Stage", "Live", "Epic", "Dreamy", "Sweet", "Thin", "Fat", "Cool",
        "Golden", "Silver", "Misty", "Icy", "Dusty", "Stereo", "Solo", "Full", "Slow", "Little", "Open",
        "Tender", "Proud", "Shiny", "Blue", "Night", "Morning", "Amber", "Noble", "Quiet", "Wild" };
    return words;
}

// The category number also indexes ProgramBank::programsOf, which has 15 slots with slot 0 unused.
const std::vector<ProgramCategory>& programCategories()
{
    // FX kind indexes: 0 Reverb, 1 Chorus, 2 Flanger, 3 Phaser, 4 Tremolo, 5 Panner, 6 Organ,
    // 7 Delay, 8 Distortion, 9 Compressor, 10 Enhancer, 11 Filter, 12 Pitcher, 13 Guitar, 14 EQ.
    static const std::vector<ProgramCategory> categories = {
        { 1, 180, { { "Concert Grand", 1 }, { "Parlour Grand", 1 }, { "Salon Grand", 1 }, { "Studio Grand", 2 }, { "Pop Grand", 2 },
                    { "Ballad Grand", 2 }, { "Upright", 3 }, { "Triple Grand", 3 }, { "Grand Piano", 1 }, { "Piano", 2 }, { "Felt Piano", 3 } },
          { "Warm", "Bright", "Soft", "Dark", "Intimate", "Classic", "Mellow", "Close", "Wide", "Dry", "Rich", "Velvet", "Deep", "Crisp", "Open", "Gentle", "Stage", "Jazz", "Rock", "Cinema" },
          2, 6, { 14, 9, 10 }, "acoustic piano with natural hammer noise and soft pedal resonance." },
        { 2, 150, { { "Tine EP", 1 }, { "Stage EP", 1 }, { "Suitcase EP", 1 }, { "Bell Tines", 2 }, { "Soft Tines", 2 }, { "Vintage Tines", 2 },
                    { "Reed EP", 3 }, { "Reed Piano", 3 }, { "Buzzy Reeds", 3 } }, {}, 2, 5, { 4, 3, 1, 8 },
          "electric piano; the mod wheel brings in a gentle tremolo." },
        { 3, 90, { { "Clav", 1 }, { "Funk Clav", 1 }, { "Wah Clav", 1 }, { "Pulse Clav", 1 }, { "Harpsichord", 2 }, { "Baroque Harpsi", 2 },
                   { "Two Manual Harpsi", 2 }, { "Celeste", 3 }, { "Toy Celeste", 3 }, { "Celeste Bells", 3 } }, {}, 1, 4, { 11, 3, 8 },
          "keyboard with a sharp attack; velocity opens the tone." },
        { 4, 170, { { "Drawbar Organ", 1 }, { "Tonewheel", 1 }, { "Gospel Organ", 1 }, { "Jazz Organ", 1 }, { "Rock Organ", 1 },
                    { "Combo Organ", 2 }, { "Transistor Org", 2 }, { "Sixties Combo", 2 }, { "Beat Organ", 3 }, { "Compact Organ", 3 },
                    { "Pipe Organ", 4 }, { "Church Organ", 4 }, { "Chapel Pipes", 4 }, { "Cathedral Pipes", 4 } }, {}, 1, 2, { 6, 6, 8 },
          "organ; the sliders act as drawbars and a switch changes the rotor speed." },
        { 5, 170, { { "Strings", 0 }, { "String Section", 0 }, { "Chamber Strings", 0 }, { "Violins", 0 }, { "Cellos", 0 }, { "Pizzicato", 0 },
                    { "Tremolo Strings", 0 }, { "Octave Strings", 0 }, { "Legato Strings", 0 }, { "Spiccato", 0 }, { "Violas", 0 } }, {}, 2, 8, { 14, 10, 1 },
          "string section with slow bowing; aftertouch adds expression." },
        { 6, 200, { { "Pad", 0 }, { "Pad Layer", 0 }, { "Choir Pad", 0 }, { "Glass Pad", 0 }, { "Sweep", 0 }, { "Atmosphere", 0 },
                    { "Haze", 0 }, { "Halo", 0 }, { "Drift", 0 }, { "Cloud Pad", 0 }, { "Dream Pad", 0 }, { "Analog Pad", 0 } }, {}, 2, 8, { 1, 3, 11, 2 },
          "pad that swells slowly; the mod wheel sweeps the filter." },
        { 7, 230, { { "Lead", 0 }, { "Saw Lead", 0 }, { "Square Lead", 0 }, { "Sync Lead", 0 }, { "Poly Synth", 0 }, { "Brass Synth", 0 },
                    { "Pluck", 0 }, { "Arp Synth", 0 }, { "Mono Bass", 0 }, { "Sub Lead", 0 }, { "Stab", 0 }, { "Synth Keys", 0 } }, {}, 1, 6, { 11, 8, 7, 2 },
          "synthesizer with a fast envelope; the knobs set cutoff and resonance." },
        { 8, 150, { { "Brass Section", 0 }, { "Trumpet", 0 }, { "Horns", 0 }, { "Trombones", 0 }, { "Flute", 0 }, { "Sax", 0 },
                    { "Clarinet", 0 }, { "Oboe", 0 }, { "Woodwinds", 0 }, { "Brass Swell", 0 }, { "Fanfare", 0 } }, {}, 1, 6, { 9, 14, 10 },
          "brass and wind ensemble; breath and aftertouch shape the swell." },
        { 9, 110, { { "Orchestra", 0 }, { "Choir", 0 }, { "Aahs", 0 }, { "Oohs", 0 }, { "Tutti", 0 }, { "Big Band", 0 },
                    { "Chamber Ens", 0 }, { "Film Score", 0 }, { "Vocal Choir", 0 }, { "Ensemble", 0 } }, {}, 3, 8, { 14, 1, 10 },
          "full ensemble across the keyboard; the lowest octave adds basses." },
        { 10, 120, { { "Piano Pad", 0 }, { "EP Strings", 0 }, { "Bell Pad", 0 }, { "Keys Layer", 0 }, { "Piano Strings", 0 },
                     { "Organ Pad", 0 }, { "Pluck Pad", 0 }, { "Harp Pad", 0 }, { "Split Keys", 0 } }, {}, 3, 8, { 1, 14, 3 },
          "layer of keys and pad; slider 1 balances the two." },
        { 11, 150, { { "Nylon Guitar", 1 }, { "Steel Guitar", 1 }, { "Acoustic Bass", 1 }, { "Upright Bass", 1 }, { "12 String", 1 },
                     { "Electric Gtr", 2 }, { "Jazz Guitar", 2 }, { "Finger Bass", 2 }, { "Pick Bass", 2 }, { "Fretless", 2 },
                     { "Slap Bass", 2 }, { "Muted Guitar", 2 } }, {}, 1, 5, { 13, 9, 8, 1 },
          "guitar or bass with string noise on release; velocity picks the articulation." },
        { 12, 130, { { "Drum Kit", 1 }, { "Studio Kit", 1 }, { "Brush Kit", 1 }, { "Rock Kit", 1 }, { "Dance Kit", 1 }, { "Jazz Kit", 1 },
                     { "Vibes", 2 }, { "Marimba", 2 }, { "Xylophone", 2 }, { "Timpani", 2 }, { "Glocken", 2 }, { "Hand Perc", 2 },
                     { "Steel Drum", 2 }, { "Tubular Bells", 2 } }, {}, 1, 8, { 9, 14, 8 },
          "percussion mapped across the keys; velocity switches the strokes." },
        { 13, 100, { { "Bells", 0 }, { "FX Sweep", 0 }, { "Atmos FX", 0 }, { "Harp", 0 }, { "Music Box", 0 }, { "Kalimba", 0 },
                     { "Sitar", 0 }, { "Accordion", 0 }, { "Harmonica", 0 }, { "Whistle", 0 }, { "Noise FX", 0 } }, {}, 1, 6, { 12, 7, 5, 2 },
          "colour for arrangements; the wheels bend and modulate it." },
        { 14, 97, { { "FM Piano", 0 }, { "FM Bells", 0 }, { "FM Bass", 0 }, { "FM Keys", 0 }, { "FM Tines", 0 }, { "FM Brass", 0 },
                    { "FM Lead", 0 }, { "FM Marimba", 0 }, { "FM Pad", 0 }, { "FM Clav", 0 } }, {}, 1, 4, { 1, 7, 14 },
          "frequency modulation sound; the knobs set the modulator levels." },
    };
    return categories;
}

// The identifier written into program tables and data entries, and the text used as the entry's
// label.
struct VirtualParameter
{
    int identifier;
    const char* description;
};

// 25 parameters with ids 1..25. A program names 1 to 7 distinct ones of them.
const std::vector<VirtualParameter>& virtualParameters()
{
    static const std::vector<VirtualParameter> params = {
        { 1, "Filter Cutoff" }, { 2, "Filter Resonance" }, { 3, "Attack Time" }, { 4, "Decay Time" }, { 5, "Release Time" },
        { 6, "Layer Balance" }, { 7, "Vibrato Depth" }, { 8, "Brightness" }, { 9, "Detune" }, { 10, "Sustain Level" },
        { 11, "Drawbar 16" }, { 12, "Drawbar 8" }, { 13, "Percussion" }, { 14, "Key Click" }, { 15, "Hammer Noise" },
        { 16, "String Resonance" }, { 17, "Bow Pressure" }, { 18, "Breath Noise" }, { 19, "Pick Position" }, { 20, "Velocity Curve" },
        { 21, "Modulation Rate" }, { 22, "Glide Time" }, { 23, "Octave Layer" }, { 24, "Stereo Width" }, { 25, "Tone" } };
    return params;
}

const std::vector<int>& controllerSources()
{
    // MOD WHEEL, BREATH, pedals, sliders, knobs, switches; 127 leaves the entry on its own id.
    static const std::vector<int> codes = { 1, 2, 4, 11, 12, 13, 22, 23, 24, 25, 71, 72, 73, 79, 14, 17, 18, 3, 9, 80, 81, 82, 127 };
    return codes;
}

Bytes makeProgramRecord (Rng& rng, const std::string& name, const ProgramCategory& category, const Noun& noun,
                         int insertChain, int aux1Chain, int aux2Chain, const FxBank& fx)
{
    // Drawn first, because the layer count fixes the size of the fixed part of the record.
    const int layers = rng.range (category.minLayers, category.maxLayers);
    namespace at = ProgramLayout;
    // The fixed part ends after the last layer; both tables of the virtual parameter table are
    // appended after it.
    Bytes record ((size_t) at::firstLayer + (size_t) at::layerSize * (size_t) layers, 0);

    putName (record, name);
    // Three tag letters, followed by the bytes 0 and 1.
    record[at::modelTag] = 'R'; record[at::modelTag + 1] = 'N'; record[at::modelTag + 2] = '7';
    record[at::modelTag + 3] = 0; record[at::modelTag + 4] = 1;

    // Common block (25..157).
    put8 (record, at::commonBlockStart, 1);
    put8 (record, at::category, category.number);
    put8 (record, at::subType, noun.subType);
    // Each byte between sub-type and layer count is 0..99 in 30% of programs and 0 otherwise.
    for (int i = at::subType + 1; i < at::layerCount; ++i)
        put8 (record, (size_t) i, rng.chance (30) ? rng.below (100) : 0);
    put8 (record, at::layerCount, layers);
    put8 (record, at::flags61, rng.below (32));
    // 0 to -12, stored in two's complement, so -3 becomes 0xFD.
    put8 (record, at::level, -rng.below (13));                       // dB
    put8 (record, at::pan, rng.chance (80) ? 0 : rng.range (-32, 32));
    put8 (record, at::flags108, rng.below (8));
    put16 (record, at::insertChain, insertChain);
    // The level is 10..100, which fits in 7 bits, so the top bit is free as a flag. It is set in
    // 85% of programs; 50 with the flag gives 178.
    put8 (record, at::aux1LevelOut, rng.range (10, 100) | (rng.chance (85) ? 0x80 : 0));
    // The level is at most 120, so it also stays below 0x80. The flag is set in 60% of programs.
    put8 (record, at::aux2LevelOut, rng.range (0, 120) | (rng.chance (60) ? 0x80 : 0));
    put16 (record, at::aux1Chain, aux1Chain);
    put16 (record, at::aux2Chain, aux2Chain);
    // Organs other than pipe organs (sub-type 4) get the organ type mark.
    const bool organType = category.number == 4 && noun.subType != 4;
    put8 (record, at::programType, organType ? at::organTypeMark : 0);

    // Layers: index, key range, then values the program object passes along untouched.
    for (int l = 0; l < layers; ++l)
    {
        const size_t layer = (size_t) at::firstLayer + (size_t) at::layerSize * (size_t) l;
        record[layer] = (std::uint8_t) l;
        // The low key is at most 40 and the high key at least 80, so a layer's low key always
        // stays below its high key.
        record[layer + 1] = (std::uint8_t) rng.range (0, 40);
        record[layer + 2] = (std::uint8_t) rng.range (80, 127);
        // Each remaining layer byte is 0..127 with 40% odds and zero otherwise.
        for (size_t i = 3; i < (size_t) at::layerSize; ++i)
            record[layer + i] = (std::uint8_t) (rng.chance (40) ? rng.below (128) : 0);
    }

    // Virtual parameter table header: the description entry, then the named parameters.
    const auto& params = virtualParameters();
    std::vector<VirtualParameter> chosen;
    // 3 to 7 draws, with repeats dropped. The first draw is always kept, so chosen is never empty.
    const int numParams = rng.range (3, 7);
    for (int k = 0; k < numParams; ++k)
    {
        const auto& p = rng.pick (params);
        bool known = false;
        for (const auto& c : chosen)
            known = known || c.identifier == p.identifier;
        if (! known)
            chosen.push_back (p);
    }

    // Trailing spaces of the name are removed before ": " and the category sentence, and the
    // result is cut at maxDescriptionLength.
    std::string description = name;
    while (! description.empty() && description.back() == ' ')
        description.pop_back();
    description += ": " + std::string (category.describe);
    if (description.size() > (size_t) VptLayout::maxDescriptionLength)
        description.resize ((size_t) VptLayout::maxDescriptionLength);

    append16 (record, 0x0100);
    // The count includes the description entry written first, so 4 chosen parameters give 5.
    append16 (record, (int) chosen.size() + 1);
    auto appendEntry = [&] (int identifier, int value, const std::string& text)
    {
        append16 (record, 0);
        append16 (record, identifier);
        append16 (record, value);
        append16 (record, (int) text.size());
        appendText (record, text);
    };
    appendEntry (VptLayout::descriptionEntryId, 0, description);
    for (const auto& p : chosen)
        appendEntry (p.identifier, rng.chance (5) ? 200 : rng.below (128), p.description);

    // Data block: every named parameter, plus some of the insert and aux chains' parameters.
    struct DataEntry { int subSystem, uniqueId; };
    std::vector<DataEntry> entries;
    for (const auto& p : chosen)
        entries.push_back ({ 1 + (rng.chance (20) ? rng.range (4, 11) : 0), p.identifier });
    // Insert, aux1 and aux2 are all factory chains taken from chainsOfKind, so their names were
    // filled in when the FX bank was built.
    const auto& insertNames = fx.chains[(size_t) insertChain].names;
    // At most the first two parameters the insert chain names are added, with subsystem 4.
    for (size_t k = 0; k < insertNames.size() && k < 2; ++k)
        entries.push_back ({ 4, insertNames[k].first });
    const auto& aux1Names = fx.chains[(size_t) aux1Chain].names;
    if (! aux1Names.empty() && rng.chance (50))
        entries.push_back ({ 2, aux1Names.front().first });
    const auto& aux2Names = fx.chains[(size_t) aux2Chain].names;
    if (! aux2Names.empty() && rng.chance (30))
        entries.push_back ({ 3, aux2Names.front().first });
    // Pads to at least four entries by repeating the first chosen parameter. This works because
    // chosen always holds at least one parameter.
    while (entries.size() < 4)
        entries.push_back ({ 1, chosen.front().identifier });

    append16 (record, 0x0101);
    append16 (record, (int) entries.size());
    // Each data entry is four single bytes: subsystem, identifier, a value of 0..127 and a
    // controller source code.
    for (const auto& e : entries)
    {
        record.push_back ((std::uint8_t) e.subSystem);
        // Only the low byte is kept. All identifiers used here, up to 104, fit in one byte.
        record.push_back ((std::uint8_t) e.uniqueId);
        record.push_back ((std::uint8_t) rng.below (128));
        record.push_back ((std::uint8_t) rng.pick (controllerSources()));
    }
    return record;
}

struct ProgramBank
{
    std::vector<Bytes> records;
    std::vector<int> categoryOf;                 // program number -> category number
    std::vector<std::vector<int>> programsOf;    // category number -> programs
};

ProgramBank makeProgramBank (Rng& rng, const FxBank& fx)
{
    const auto& categories = programCategories();
    // Holds one category index for each program, filled in category order before the shuffle.
    std::vector<int> order;                  // category index of each program 1..N
    for (size_t c = 0; c < categories.size(); ++c)
        for (int k = 0; k < categories[c].count; ++k)
            order.push_back ((int) c);
    // Program 1 stays a piano; the rest are mixed as on a real instrument's banks.
    for (size_t i = order.size() - 1; i > 1; --i)
        std::swap (order[i], order[1 + (size_t) rng.below ((int) i)]);

    ProgramBank bank;
    // Sized to hold one more than the number of programs, so they can be indexed by program number
    // 1..2047.
    bank.records.resize (order.size() + 1);
    bank.categoryOf.resize (order.size() + 1, 0);
    bank.programsOf.resize (15);
    NameBook names;

    // Picks a random factory chain of the given kind. This relies on each kind having factory
    // chains, which the numbering in makeFxBank gives.
    auto chainOfKind = [&] (int kindIndex)
    {
        const auto& list = fx.chainsOfKind[(size_t) kindIndex];
        return list[(size_t) rng.below ((int) list.size())];
    };

    for (size_t i = 0; i < order.size(); ++i)
    {
        const int number = (int) i + 1;
        const auto& category = categories[(size_t) order[i]];
        const auto& adjectives = category.adjectives.empty() ? commonAdjectives() : category.adjectives;

        // Drawn for program 1 too, even though it then uses the first noun, so every program makes
        // the same number of draws at this point.
        const Noun* noun = &category.nouns[(size_t) rng.below ((int) category.nouns.size())];
        std::string name;
        if (number == 1)
        {
            noun = &category.nouns.front();
            name = noun->text;
            // Reserves "Concert Grand" so that no later program repeats it.
            names.take (name);
        }
        else
        {
            for (int attempt = 0; attempt < 40 && name.empty(); ++attempt)
            {
                // 8% of candidates are the bare noun; the rest put an adjective before it. take
                // rejects candidates over 20 characters and names already used.
                const std::string candidate = rng.chance (8) ? std::string (noun->text)
                                                             : rng.pick (adjectives) + " " + noun->text;
                if (names.take (candidate))
                    name = candidate;
            }
            if (name.empty())
                name = names.numbered (noun->text);
        }

        const int insert = chainOfKind (category.insertKinds[(size_t) rng.below ((int) category.insertKinds.size())]);
        // Indexes into fxKinds: 0 is Reverb, 7 is Delay and 1 is Chorus.
        const int aux1 = chainOfKind (0);                         // reverb
        const int aux2 = chainOfKind (rng.chance (60) ? 7 : 1);   // delay or chorus
        bank.records[(size_t) number] = makeProgramRecord (rng, name, category, *noun, insert, aux1, aux2, fx);
        bank.categoryOf[(size_t) number] = category.number;
        // Gives multis the list of programs for each category, from which each zone picks one.
        bank.programsOf[(size_t) category.number].push_back (number);
    }
    return bank;
}

//==============================================================================
// Multis.

struct MultiStyle
{
    // Words used in multi names such as "Jazz Piano Strings" or "Bass Piano Split".
    const char* content;
    // A zone past the end of this list, added in 15% of multis, takes category 6 (pads).
    std::vector<int> categories;   // program categories of its zones, in zone order
};

const std::vector<MultiStyle>& multiStyles()
{
    // The first style, "Bass Piano", always goes to multi 1; the others are picked at random.
    static const std::vector<MultiStyle> styles = {
        { "Bass Piano", { 11, 1 } }, { "Piano Strings", { 1, 5 } }, { "Piano Pad", { 1, 6 } }, { "EP Pad", { 2, 6 } },
        { "Bass EP", { 11, 2 } }, { "Organ Lead", { 4, 7 } }, { "Bass Organ", { 11, 4 } }, { "Strings Brass", { 5, 8 } },
        { "Orchestra", { 5, 8, 9, 12 } }, { "Jazz Trio", { 11, 1, 12 } }, { "Rock Band", { 11, 4, 12, 7 } },
        { "Pad Lead", { 6, 7 } }, { "Choir Strings", { 9, 5 } }, { "Synth Stack", { 7, 7, 6 } }, { "Bells Pad", { 13, 6 } },
        { "Guitar Pad", { 11, 6 } }, { "FM Layers", { 14, 14, 6 } }, { "Clav Bass", { 3, 11 } }, { "Keys Stack", { 1, 2, 4 } },
        { "Brass Stab", { 8, 7 } }, { "Film Layers", { 9, 6, 5, 13 } }, { "Percussion", { 12, 12, 13 } }, { "Hybrid Keys", { 10, 6 } },
        { "Wind Quartet", { 8, 8, 8, 8 } }, { "Big Setup", { 11, 1, 5, 6, 8, 12, 7, 4 } } };
    return styles;
}

const std::vector<std::string>& multiForms()
{
    static const std::vector<std::string> forms = { "Split", "Layer", "Stack", "Combo", "Setup", "Zones", "Duo", "Mix" };
    return forms;
}

const std::vector<std::string>& multiMoods()
{
    static const std::vector<std::string> moods = { "Jazz", "Pop", "Stage", "Ballad", "Funk", "Ambient", "Soul", "Latin", "Gospel",
                                                    "Rock", "Cinema", "Club", "Lounge", "Church", "Studio", "Live", "Night", "Chill" };
    return moods;
}

// One key zone. Every part follows from the one before, and the walk from the zone's first
// byte ends exactly where the next zone begins.
Bytes makeZone (Rng& rng, int zoneIndex, int numZones, int program, bool split)
{
    // The first 40 bytes are fixed fields. The variable parts are appended after them, each one
    // sized by counts or flags written just before it.
    Bytes zone (40, 0);
    put8 (zone, 2, rng.chance (90) ? 1 : 2);                 // status
    put8 (zone, 3, zoneIndex);
    put8 (zone, 4, rng.below (100));
    put8 (zone, 5, rng.range (-12, 12));
    put8 (zone, 6, rng.range (-50, 50));
    put8 (zone, 8, rng.below (2));
    put8 (zone, 9, rng.below (2));
    put16 (zone, 11, rng.range (-24, 24));
    put8 (zone, 13, rng.below (128));
    put8 (zone, 14, rng.range (-3, 3));
    put8 (zone, 15, rng.range (-64, 64));
    put8 (zone, 17, rng.range (0, 15));
    int low = 0, high = 127;
    if (split && numZones > 1)
    {
        // Split zones share the keyboard evenly, and the last one takes the remainder. With 3
        // zones the width is 42, giving 0–41, 42–83 and 84–127. Zones that are not split all cover
        // 0..127.
        const int width = 128 / numZones;
        low = zoneIndex * width;
        high = zoneIndex == numZones - 1 ? 127 : low + width - 1;
    }
    put8 (zone, 18, low);
    put8 (zone, 19, high);
    put8 (zone, 20, rng.range (-20, 20));
    put16 (zone, 21, rng.range (0, 100));
    put8 (zone, 23, rng.range (-10, 10));
    put16 (zone, 27, rng.range (-100, 100));
    put16 (zone, 29, rng.range (-100, 100));
    for (int i = 31; i <= 35; ++i)
        put8 (zone, (size_t) i, rng.below (128));

    // Appends count bytes that are either random (0..127) or zero.
    auto appendBytes = [&] (size_t count, bool randomFill)
    {
        for (size_t i = 0; i < count; ++i)
            zone.push_back (randomFill ? (std::uint8_t) rng.below (128) : 0);
    };

    // An entry of full size with random bytes, or (percent of the time) a short one whose
    // mark byte is 0xFF.
    auto appendEntry = [&] (int percentShort, size_t shortSize, size_t fullSize, size_t markAt)
    {
        const size_t at = zone.size();
        const bool isShort = rng.chance (percentShort);
        appendBytes (isShort ? shortSize : fullSize, ! isShort);
        // The mark of a full entry is below 100, so only short entries carry 0xFF. Short entries
        // are otherwise all zero.
        zone[at + markAt] = isShort ? 0xFF : (std::uint8_t) rng.below (100);
    };

    // Entries: 53 bytes each, 3 when byte 2 is 0xFF.
    const int numEntries = rng.range (1, 4);
    // Grows the zone from 40 to 44 bytes so that the 32-bit entry count fits at 40..43.
    zone.resize (44, 0);
    put32 (zone, 40, (std::uint32_t) numEntries);
    for (int e = 0; e < numEntries; ++e)
        appendEntry (20, 3, 53, 2);

    // Gap, then items: 157 bytes each, 4 when byte 3 is 0xFF.
    appendBytes (4, false);
    const int numItems = rng.range (4, 7);
    // The item count sits in the four bytes after the gap and is written once they exist.
    const size_t itemCountAt = zone.size();
    appendBytes (4, false);
    put32 (zone, itemCountAt, (std::uint32_t) numItems);
    for (int i = 0; i < numItems; ++i)
        appendEntry (15, 4, 157, 3);

    // Eight sub-records whose type gives their length.
    static const int lengths[] = { 10, 12, 21, 39, 9, 6 };
    for (int s = 0; s < 8; ++s)
    {
        const int type = rng.below (6);
        const size_t at = zone.size();
        appendBytes ((size_t) lengths[type], false);
        put32 (zone, at + 2, (std::uint32_t) type);
        if (lengths[type] > 6)
            zone[at + 6] = (std::uint8_t) rng.below (128);
    }

    // Gap, then block B (52 bytes, sometimes extended).
    appendBytes (4, false);
    const size_t b = zone.size();
    appendBytes (52, true);
    // Bytes 41 and 48 are set on top of the random fill, so they always hold the values the reader
    // tests.
    put8 (zone, b + 41, 0);                                  // not the alternative layout
    put16 (zone, b + 16, rng.range (1900, 3000));            // a tempo-like word
    int extension = 0;
    // In 20% of zones, byte 48 is set to 1 and the word at 50..51 gives 1 to 24 extra random bytes
    // after the block. Otherwise byte 48 is 0 and nothing is added.
    if (rng.chance (20))
    {
        extension = rng.range (1, 24);
        put8 (zone, b + 48, 1);
        put16 (zone, b + 50, extension);
    }
    else
    {
        put8 (zone, b + 48, 0);
    }
    appendBytes ((size_t) extension, true);

    // Blocks C, D, E: 6 bytes each, extended by the word at 4..5 when byte 2 is above 0.
    for (int k = 0; k < 3; ++k)
    {
        const size_t at = zone.size();
        appendBytes (6, false);
        // 25% of these blocks get flag byte 2 set to 1 and a word of 1 to 16 at 4..5, followed by
        // that many random bytes.
        if (rng.chance (25))
        {
            const int words = rng.range (1, 16);
            put8 (zone, at + 2, 1);
            put16 (zone, at + 4, words);
            appendBytes ((size_t) words, true);
        }
    }

    // Block F (44 bytes), the program area, then the final section.
    const size_t f = zone.size();
    appendBytes (44, true);
    put8 (zone, f + 18, 0x2E); put8 (zone, f + 19, 0xE0);    // 12000: 120 for code 292
    const size_t g = zone.size();
    appendBytes (7, false);
    // Written at the start of the program area, which is where a reader of the zone finds the
    // program number.
    put16 (zone, g, program);
    put8 (zone, g + 2, rng.below (4));

    // The final section: count n, then 2 + 4n more bytes; byte 3 is never 1, so nothing rotates.
    const size_t s = g + 7;
    int n = 3;
    const size_t fixedEnd = s + 4;
    // Raises n so that the zone reaches at least 1000 bytes. If s is 700, fixedEnd is 704, and n =
    // (296 + 3) / 4 = 74, giving 704 + 296 = 1000 bytes. Zones already large enough keep n = 3.
    if (fixedEnd + 4 * (size_t) n < 1000)
        n = (int) ((1000 - fixedEnd + 3) / 4);
    zone.resize (s + 4 + 4 * (size_t) n, 0);
    put16 (zone, s, n);
    put8 (zone, s + 2, 0);
    put8 (zone, s + 3, 0);
    // Only the 4n entry bytes are random. The count word and bytes 2 and 3 stay as set above.
    for (size_t i = s + 4; i < zone.size(); ++i)
        zone[i] = (std::uint8_t) rng.below (128);
    return zone;
}

Bytes makeMultiRecord (Rng& rng, const std::string& name, const MultiStyle& style, const ProgramBank& programs)
{
    // The common part is a fixed 462 bytes. The zones follow back to back with no separator, so
    // each zone's own layout must show where it ends.
    Bytes record (462, 0);
    putName (record, name);
    record[20] = 'R'; record[21] = 'N'; record[22] = '7';

    // Each of these bytes gets a value of 0..11.
    for (int at : { 26, 27, 28, 30, 31, 32, 34, 35, 36, 38, 39, 46, 48, 54 })
        put8 (record, (size_t) at, rng.below (12));
    const int numZones = (int) style.categories.size() + (rng.chance (15) ? 1 : 0);
    // Byte 67 holds the zone count, which is the style's category count, plus one in 15% of
    // multis.
    put8 (record, 67, numZones);

    // Sixteen slots per array: single bytes at 70+k and 86+k, words from 102 and 134, and every
    // second byte from 199, 231 and 429. The last of these, 459, lies inside the 462 bytes.
    for (int k = 0; k < 16; ++k)
    {
        put8 (record, 70 + (size_t) k, rng.chance (50) ? rng.below (100) : 0);
        put8 (record, 86 + (size_t) k, rng.below (100));
        put16 (record, 102 + 2 * (size_t) k, rng.range (-100, 100));
        put16 (record, 134 + 2 * (size_t) k, rng.range (-100, 100));
        put8 (record, 199 + 2 * (size_t) k, rng.below (128));
        put8 (record, 231 + 2 * (size_t) k, rng.below (128));
        put8 (record, 429 + 2 * (size_t) k, rng.below (128));
    }
    put16 (record, 294, rng.range (-50, 50));
    put16 (record, 296, rng.range (-50, 50));
    for (int at : { 301, 303, 307, 309, 312, 313 })
        put8 (record, (size_t) at, rng.below (64));

    // Decided once per multi, so its zones are either all split or all full range.
    const bool split = rng.chance (60);
    for (int z = 0; z < numZones; ++z)
    {
        const int category = z < (int) style.categories.size() ? style.categories[(size_t) z] : 6;
        const auto& candidates = programs.programsOf[(size_t) category];
        // Every category used by the styles has programs, so the candidate list is never empty.
        const int program = candidates[(size_t) rng.below ((int) candidates.size())];
        const auto zone = makeZone (rng, z, numZones, program, split);
        record.insert (record.end(), zone.begin(), zone.end());
    }
    return record;
}

std::vector<Bytes> makeMultiBank (Rng& rng, const ProgramBank& programs, int count, int below)
{
    // Which numbers hold a multi: number 1 and a spread of the rest below `below`.
    std::vector<int> numbers;
    // Every number from 2 to below-1 goes into the shuffle; multi 1 is added separately.
    for (int n = 2; n < below; ++n)
        numbers.push_back (n);
    // A full shuffle in which step i swaps with a position from 0 to i. Keeping count-1 numbers
    // gives 590 random multis, plus multi 1, for 591 in all.
    for (size_t i = numbers.size() - 1; i > 0; --i)
        std::swap (numbers[i], numbers[(size_t) rng.below ((int) i + 1)]);
    numbers.resize ((size_t) count - 1);
    std::vector<bool> used ((size_t) below, false);
    used[1] = true;
    for (int n : numbers)
        used[(size_t) n] = true;

    // Numbers that are not used keep empty records, so buildBank writes only their tags.
    std::vector<Bytes> records ((size_t) below);
    NameBook names;
    // Records are built in ascending number order, not shuffle order, so the draws follow the
    // numbering.
    for (int n = 1; n < below; ++n)
    {
        if (! used[(size_t) n])
            continue;
        const auto& style = n == 1 ? multiStyles().front() : rng.pick (multiStyles());
        std::string name;
        for (int attempt = 0; attempt < 30 && name.empty(); ++attempt)
        {
            std::string candidate;
            // Three forms: mood + content, content + form, or mood + form.
            switch (rng.below (3))
            {
                case 0:
                {
                    const auto& mood = rng.pick (multiMoods());
                    if (std::string (style.content).find (mood) != std::string::npos)
                        continue;   // no "Jazz Jazz Trio"
                    candidate = mood + " " + style.content;
                    break;
                }
                case 1:  candidate = std::string (style.content) + " " + rng.pick (multiForms()); break;
                default: candidate = rng.pick (multiMoods()) + " " + rng.pick (multiForms()); break;
            }
            if (names.take (candidate))
                name = candidate;
        }
        if (name.empty())
            name = names.numbered (std::string (style.content) + " " + rng.pick (multiForms()));
        records[(size_t) n] = makeMultiRecord (rng, name, style, programs);
    }
    return records;
}

bool writeFile (const std::string& path, const Bytes& bytes)
{
    // Written beside the target and moved into place, so an interrupted build leaves no half file.
    const auto temp = path + ".tmp";
    FILE* file = std::fopen (temp.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Checks the byte count and also the result of fclose, since buffered data may fail to write
    // only when the file is closed.
    const bool ok = std::fwrite (bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose (file) != 0 || ! ok)
        return false;
    // The rename is reached only if the whole temporary file was written and closed without error.
    return std::rename (temp.c_str(), path.c_str()) == 0;
}

// The same bytes as a C array, for compilers whose assembler cannot include a binary file:
// <symbol> and <symbol>_size.
bool writeArraySource (const std::string& path, const std::string& symbol, const Bytes& bytes)
{
    // Each byte becomes up to four characters, such as "255,", with a newline after every 32
    // bytes; the reserve counts on that size.
    std::string text = "#include <stddef.h>\nconst unsigned char " + symbol + "[] = {\n";
    text.reserve (text.size() + bytes.size() * 4 + 256);
    char number[8];
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        std::snprintf (number, sizeof (number), "%u,", (unsigned) bytes[i]);
        text += number;
        if (i % 32 == 31)
            text += '\n';
    }
    // The final 0 follows the last comma, so the array always has at least one element. It holds
    // one more element than the _size value reports.
    text += "0};\nconst size_t " + symbol + "_size = " + std::to_string (bytes.size()) + ";\n";
    return writeFile (path, Bytes (text.begin(), text.end()));
}
} // namespace

int main (int argc, char** argv)
{
    // Without an output folder, the tool prints the usage and exits with code 2, which differs
    // from the write failure code 1.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: bankgen <output folder> [--c-arrays]\n");
        return 2;
    }
    const std::string folder = argv[1];

    // All three banks carry tags for numbers 1..8192, whether or not a record exists.
    constexpr int kNumTags = 8192;
    // A fixed seed, so every run draws the same stream.
    Rng rng (0x7310'0061'0105ull);

    // The order is fixed. Programs read the FX bank's chain lists and names, multis read the
    // program lists, and all three share the one generator.
    const auto fx = makeFxBank (rng, 2837, 4096, 23);
    const auto programs = makeProgramBank (rng, fx);
    const auto multis = makeMultiBank (rng, programs, 591, 2048);

    // --c-arrays is recognised only as the second argument.
    const bool asArrays = argc > 2 && std::string (argv[2]) == "--c-arrays";
    // Writes the .bin file, and with --c-arrays also a .c file whose array is named quenda_
    // followed by the bank name.
    const auto write = [&] (const char* name, const Bytes& bank)
    {
        return writeFile (folder + "/" + name + ".bin", bank)
            && (! asArrays || writeArraySource (folder + "/" + name + ".c", std::string ("quenda_") + name, bank));
    };
    // && stops at the first failed write, so the later banks are neither built nor written.
    const bool ok = write ("program_bank", buildBank (otProgram, programs.records, kNumTags))
                 && write ("multi_bank", buildBank (otMulti, multis, kNumTags))
                 && write ("fxchain_bank", buildBank (otFxChain, fx.records, kNumTags));
    if (! ok)
    {
        // Any failed write, whether binary or array file, exits with code 1.
        std::fprintf (stderr, "bankgen: cannot write to %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
