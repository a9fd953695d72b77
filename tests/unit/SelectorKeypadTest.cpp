/*
 * Drives SelectorKeypad::press through key sequences and checks the number the display ends on and
 * the last outcome. typeKeys plays the page's part: press gets only the key and the number shown,
 * and the caller applies showNumber and clearNumber itself. Each case therefore tests how press
 * reacts to what the earlier keys left.
 */
#include "editor/SelectorKeypad.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
using K = SelectorKeypad;
using A = SelectorKeypad::Action;

// Presses the keys one after the other the way a page does: the display shows what a
// showNumber outcome says and forgets the number on clearNumber.
struct Typed
{
    int number = 0;
    K::Outcome last;
};

Typed typeKeys (const std::vector<int>& keys)
{
    Typed t;
    for (int key : keys)
    {
        // The outcome of one press becomes the number handed to the next.
        t.last = K::press (key, t.number);
        if (t.last.action == A::showNumber)
            t.number = t.last.number;
        else if (t.last.action == A::clearNumber)
            t.number = 0;
    }
    return t;
}
} // namespace

TEST (SelectorKeypad, KeysTypeClearChooseAndStep)
{
    struct Case
    {
        const char* what;
        std::vector<int> keys;
        int typed;
        K::Outcome last;
    };
    // Outcomes read action, number, step. A fifth digit gives none and the number stays 1234;
    // Enter changes nothing shown, so a following 2 makes 152.
    const Case cases[] = {
        { "a leading 0 is no number", { 0 }, 0, { A::none, 0, 0 } },
        { "0 after a leading 0 still none", { 0, 0, 7 }, 7, { A::showNumber, 7, 0 } },
        { "digits append", { 1, 2, 3 }, 123, { A::showNumber, 123, 0 } },
        { "a fifth digit is dropped", { 1, 2, 3, 4, 5 }, 1234, { A::none, 0, 0 } },
        { "0 inside a number counts", { 9, 0, 0, 1 }, 9001, { A::showNumber, 9001, 0 } },
        { "Clear forgets the number", { 4, 2, K::clearKey }, 0, { A::clearNumber, 0, 0 } },
        { "Clear then Enter asks for nothing listed", { 4, K::clearKey, K::enterKey }, 0, { A::selectNumber, 0, 0 } },
        { "Enter asks for the typed number", { 1, 5, K::enterKey }, 15, { A::selectNumber, 15, 0 } },
        { "Enter keeps the number typed", { 1, 5, K::enterKey, 2 }, 152, { A::showNumber, 152, 0 } },
        { "minus steps back", { K::previousKey }, 0, { A::step, 0, -1 } },
        { "plus steps on, the number stays", { 3, K::nextKey }, 3, { A::step, 0, 1 } },
        { "an unknown id does nothing", { 2, 42 }, 2, { A::none, 0, 0 } },
        { "a negative id does nothing", { -1 }, 0, { A::none, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto t = typeKeys (c.keys);
        EXPECT_EQ (t.number, c.typed) << c.what;
        EXPECT_TRUE (t.last == c.last) << c.what;
    }
}
