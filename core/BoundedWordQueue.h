#pragma once
#include "core/JuceIncludes.h"
#include <vector>

// A ring of event words with a fixed capacity: when it is full the oldest word makes room,
// so a queue that nobody drains keeps the newest words in flat memory. Adding never
// allocates. Not locked: its owner guards it.
template <typename Word>
class BoundedWordQueue
{
public:
    explicit BoundedWordQueue (int maxWords) : words ((size_t) juce::jmax (1, maxWords)) {}

    void add (Word word) noexcept
    {
        words[(first + count) % words.size()] = word;
        if (count < words.size())
            ++count;
        else
            first = (first + 1) % words.size();
    }

    int size() const noexcept { return (int) count; }
    int capacity() const noexcept { return (int) words.size(); }
    bool isEmpty() const noexcept { return count == 0; }

    // Appends the words to out, oldest first, and empties the queue.
    void moveTo (juce::Array<Word>& out)
    {
        for (size_t i = 0; i < count; ++i)
            out.add (words[(first + i) % words.size()]);
        first = 0;
        count = 0;
    }

private:
    std::vector<Word> words;
    size_t first = 0, count = 0;
};
