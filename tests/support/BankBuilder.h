#pragma once
#include "model/ObjectBankStore.h"
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// Builds small banks in the tagged bank format for tests: records by number, start tags
// that can be left out or written out of order, and the tags of every number up to a count.
class BankBuilder
{
public:
    explicit BankBuilder (int objectType, int numTags = 10)
        : format (*TaggedBankFormat::forType (objectType)), tags (numTags) {}

    BankBuilder& record (int n, const std::string& bytes)       { records[n] = bytes; return *this; }
    BankBuilder& record (int n, size_t length, char fill = 'a') { records[n] = std::string (length, fill); return *this; }
    BankBuilder& withoutStartTag (int n)                          { missing.insert (n); return *this; }
    BankBuilder& swapTagsOf (int a, int b)                        { swapped = { a, b }; return *this; }

    juce::MemoryBlock build() const
    {
        std::string bank = format.bankTag;
        for (int n = 1; n <= tags; ++n)
        {
            int tagNumber = n;
            if (n == swapped.first)  tagNumber = swapped.second;
            if (n == swapped.second) tagNumber = swapped.first;
            bank += missing.count (n) != 0 ? std::string (14, '-') : format.startTag (tagNumber).toStdString();
            if (format.hasInnerTags())
                bank += format.innerStart;
            const auto it = records.find (n);
            if (it != records.end())
                bank += it->second;
            if (format.hasInnerTags())
                bank += format.innerEnd;
            bank += format.endTag (n).toStdString();
        }
        bank += format.closingTag().toStdString();
        return juce::MemoryBlock (bank.data(), bank.size());
    }

    // Indexes the bank into the store with last number = tags - 1.
    void indexInto (ObjectBankStore& store) const { store.indexBank (format.objectType, build(), tags - 1); }

private:
    const TaggedBankFormat& format;
    int tags;
    std::map<int, std::string> records;
    std::set<int> missing;
    std::pair<int, int> swapped { -1, -1 };
};

inline juce::MemoryBlock blockOf (const std::string& s) { return juce::MemoryBlock (s.data(), s.size()); }
inline std::string stringOf (const juce::MemoryBlock& b)
{
    return b.getSize() == 0 ? std::string() : std::string (static_cast<const char*> (b.getData()), b.getSize());
}

// Byte equality that also holds for two empty blocks (JUCE's operator== hands memcmp a null pointer then).
inline bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}
