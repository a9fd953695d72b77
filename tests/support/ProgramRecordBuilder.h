/*
 * Builds program records, FX-chain records and tagged banks as byte vectors for the layout tests.
 * The free helpers write big-endian words and grow the vector on demand, so a section can be
 * written at any offset. Program and Chain lay down a fixed skeleton in their constructors. A test
 * can then append sections or patch single bytes through chained calls before taking the bytes as
 * a juce::MemoryBlock. taggedBank wraps such blocks in the tag framing of a store format.
 */
#pragma once
#include <juce_core/juce_core.h>
#include "model/ObjectBankStore.h"
#include <map>
#include <string>
#include <vector>

// Small hand-made program and FX-chain records for the layout tests.
namespace recordbuilder
{
struct NameEntry
{
    int identifier = 0;
    int value = 0;
    std::string name;
};

struct DataEntry
{
    int subSystem = 0, uniqueId = 0, value = 0, controller = 0;
};

// Writes the low byte of v, first growing the vector with zeros so pos is in range; writing at 10
// into a 4-byte vector leaves bytes 4 to 9 zero.
inline void put (std::vector<std::uint8_t>& b, size_t pos, int v)
{
    if (b.size() <= pos)
        b.resize (pos + 1, 0);
    b[pos] = (std::uint8_t) (v & 0xFF);
}

// High byte first: 0x1234 becomes 0x12 then 0x34.
inline void putWord (std::vector<std::uint8_t>& b, size_t pos, int v)
{
    put (b, pos, v >> 8);
    put (b, pos + 1, v);
}

inline void append (std::vector<std::uint8_t>& b, const std::vector<std::uint8_t>& more)
{
    b.insert (b.end(), more.begin(), more.end());
}

// Section id, entry count, then per entry: 2 spare bytes, identifier, value, length, name.
inline std::vector<std::uint8_t> nameSection (int sectionId, const std::vector<NameEntry>& entries)
{
    std::vector<std::uint8_t> b;
    putWord (b, 0, sectionId);
    putWord (b, 2, (int) entries.size());
    for (const auto& e : entries)
    {
        const auto p = b.size();
        putWord (b, p, 0);
        putWord (b, p + 2, e.identifier);
        putWord (b, p + 4, e.value);
        putWord (b, p + 6, (int) e.name.size());
        b.insert (b.end(), e.name.begin(), e.name.end());
    }
    return b;
}

// A 4-byte header, then four bytes per entry, each field cut to its low byte; two entries make 12
// bytes.
inline std::vector<std::uint8_t> entryList (int sectionId, const std::vector<DataEntry>& entries)
{
    std::vector<std::uint8_t> b;
    putWord (b, 0, sectionId);
    putWord (b, 2, (int) entries.size());
    for (const auto& e : entries)
        for (int v : { e.subSystem, e.uniqueId, e.value, e.controller })
            b.push_back ((std::uint8_t) (v & 0xFF));
    return b;
}

inline juce::MemoryBlock toBlock (const std::vector<std::uint8_t>& b)
{
    return juce::MemoryBlock (b.data(), b.size());
}

// A program record: name, "RN7", layer count, the layers, then a table when given.
struct Program
{
    std::vector<std::uint8_t> bytes;

    // The skeleton is 250 bytes plus 318 per layer, so two layers give 886; the name is
    // space-padded or cut to 20 bytes.
    explicit Program (int layers = 0, const std::string& name = "Test Program")
    {
        bytes.assign (250 + 318 * (size_t) std::max (layers, 0), 0);
        for (size_t i = 0; i < 20; ++i)
            bytes[i] = (std::uint8_t) (i < name.size() ? name[i] : ' ');
        bytes[20] = 'R'; bytes[21] = 'N'; bytes[22] = '7';
        bytes[60] = (std::uint8_t) layers;
    }

    // Both sections follow the layer area, names (section id 7) before entries (section id 9).
    Program& table (const std::vector<NameEntry>& header, const std::vector<DataEntry>& data)
    {
        append (bytes, nameSection (7, header));
        append (bytes, entryList (9, data));
        return *this;
    }

    Program& set (size_t pos, int v) { put (bytes, pos, v); return *this; }
    juce::MemoryBlock block() const { return toBlock (bytes); }
};

struct Effect
{
    int id = 0;
    int dataWords = 0;
};

// An FX chain: name, chain header at h, effect count at h + 349, effects, name block.
struct Chain
{
    std::vector<std::uint8_t> bytes;

    // The header offset should be at least 2, since the two bytes before it are cleared.
    Chain (const std::vector<Effect>& effects, int header = 26, const std::string& name = "Test Chain")
    {
        bytes.assign ((size_t) header + 350, 0);
        for (size_t i = 0; i < 20; ++i)
            bytes[i] = (std::uint8_t) (i < name.size() ? name[i] : ' ');
        for (int i = 20; i < header; ++i)
            bytes[(size_t) i] = 0x11; // no qualifying position before the header
        bytes[(size_t) header - 2] = 0;
        bytes[(size_t) header - 1] = 0;
        bytes[(size_t) header] = 20;
        bytes[(size_t) header + 349] = (std::uint8_t) effects.size();
        for (const auto& e : effects)
        {
            const auto p = bytes.size();
            // Each effect takes 8 header bytes plus 2 per data word, with the data filled with
            // 0x33; three data words give 14 bytes.
            bytes.resize (p + 8 + 2 * (size_t) e.dataWords, 0x33);
            putWord (bytes, p, e.id);
            putWord (bytes, p + 2, 0);
            putWord (bytes, p + 4, 0);
            putWord (bytes, p + 6, e.dataWords);
        }
    }

    Chain& names (const std::vector<NameEntry>& entries) { append (bytes, nameSection (3, entries)); return *this; }
    Chain& set (size_t pos, int v) { put (bytes, pos, v); return *this; }
    juce::MemoryBlock block() const { return toBlock (bytes); }
};
// A tagged bank of one kind holding the given records, with start tags 1 .. lastNumber + 1.
inline juce::MemoryBlock taggedBank (int objectType, int lastNumber, const std::map<int, juce::MemoryBlock>& records)
{
    // Slots run from 1 to lastNumber + 1; a slot without a record gets only its tags, and records
    // keyed outside that range are not written.
    const auto* format = TaggedBankFormat::forType (objectType);
    juce::MemoryOutputStream out;
    out << format->bankTag;
    for (int n = 1; n <= lastNumber + 1; ++n)
    {
        out << format->startTag (n);
        if (format->hasInnerTags())
            out << format->innerStart;
        if (const auto it = records.find (n); it != records.end())
            out.write (it->second.getData(), it->second.getSize());
        if (format->hasInnerTags())
            out << format->innerEnd;
        out << format->endTag (n);
    }
    out << format->closingTag();
    return out.getMemoryBlock();
}
} // namespace recordbuilder
