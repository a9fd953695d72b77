#pragma once
#include <juce_core/juce_core.h>
#include <cmath>

namespace valuetext
{
// A fixed buffer the value texts are written into, so that a text costs exactly one
// allocation: the juce::String made from it at the end. Writes past the capacity are
// dropped (no text of ours comes near it). Numbers are written without the C locale, so a
// host that changes the decimal point cannot change our texts.
class TextOut
{
public:
    static constexpr int capacity = 160;

    void add (const char* text) noexcept
    {
        if (text != nullptr)
            while (*text != 0)
                addChar (*text++);
    }

    void addChar (char c) noexcept
    {
        if (length < capacity)
            buffer[length++] = c;
    }

    // Decimal with a leading "-" for negative numbers and no leading zeros.
    void addInt (juce::int64 value) noexcept
    {
        // The magnitude as unsigned, so that the lowest 64-bit value does not overflow.
        auto magnitude = value < 0 ? (juce::uint64) 0 - (juce::uint64) value : (juce::uint64) value;
        if (value < 0)
            addChar ('-');
        addUnsigned (magnitude, 1);
    }

    void addIntThen (juce::int64 value, const char* suffix) noexcept
    {
        addInt (value);
        add (suffix);
    }

    // Fixed-point with exactly 'decimals' decimals, rounded to nearest (halves away from 0).
    void addFixed (double x, int decimals) noexcept
    {
        const auto scale = power10 (decimals);
        const auto scaled = std::llround (x * (double) scale);
        if (scaled < 0)
            addChar ('-');
        const auto magnitude = scaled < 0 ? (juce::uint64) 0 - (juce::uint64) scaled : (juce::uint64) scaled;
        addUnsigned (magnitude / scale, 1);
        if (decimals > 0)
        {
            addChar ('.');
            addUnsigned (magnitude % scale, decimals);
        }
    }

    // The shortest form with at most six significant digits: no trailing zeros and no
    // trailing point (1.0 is written 1, 2.40 is written 2.4).
    void addShort (double x) noexcept
    {
        int integerDigits = 0;
        for (auto a = std::abs (x); a >= 1.0 && integerDigits < 18; a /= 10.0)
            ++integerDigits;
        auto decimals = juce::jmax (0, 6 - integerDigits);
        const auto scale = power10 (decimals);
        auto scaled = std::llround (x * (double) scale);
        if (scaled < 0)
            addChar ('-');
        auto magnitude = scaled < 0 ? (juce::uint64) 0 - (juce::uint64) scaled : (juce::uint64) scaled;
        auto whole = magnitude / scale, fraction = magnitude % scale;
        while (decimals > 0 && fraction % 10 == 0)
        {
            fraction /= 10;
            --decimals;
        }
        addUnsigned (whole, 1);
        if (decimals > 0)
        {
            addChar ('.');
            addUnsigned (fraction, decimals);
        }
    }

    bool isEmpty() const noexcept              { return length == 0; }
    int size() const noexcept                  { return length; }
    const char* data() const noexcept          { return buffer; }
    char* end() noexcept                       { return buffer + length; }
    int spaceLeft() const noexcept             { return capacity - length; }
    void grow (int written) noexcept           { length = juce::jlimit (0, capacity, length + juce::jmax (0, written)); }

    juce::String toString() const
    {
        // Every text of ours is plain 7-bit text.
        return length == 0 ? juce::String() : juce::String (juce::CharPointer_UTF8 (buffer), juce::CharPointer_UTF8 (buffer + length));
    }

private:
    static juce::uint64 power10 (int n) noexcept
    {
        juce::uint64 p = 1;
        for (int i = 0; i < n; ++i)
            p *= 10;
        return p;
    }

    void addUnsigned (juce::uint64 value, int minDigits) noexcept
    {
        char digits[24];
        int n = 0;
        do
        {
            digits[n++] = (char) ('0' + (int) (value % 10));
            value /= 10;
        } while (value != 0 && n < 24);
        while (n < minDigits && n < 24)
            digits[n++] = '0';
        while (n > 0)
            addChar (digits[--n]);
    }

    char buffer[capacity];
    int length = 0;
};

// The text one writer makes: writer (out, args...) into a fresh buffer.
template <typename Writer, typename... Args>
juce::String textOf (Writer writer, Args... args)
{
    TextOut out;
    writer (out, args...);
    return out.toString();
}
} // namespace valuetext
