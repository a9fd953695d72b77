/*
 * Turns one selector key press into an Outcome while keeping no state of its own. Control keys map
 * straight to an action, and digits build the number shown on the display.
 */
#include "editor/SelectorKeypad.h"

SelectorKeypad::Outcome SelectorKeypad::press (int key, int typed) noexcept
{
    switch (key)
    {
        case clearKey:    return { Action::clearNumber, 0, 0 };
        case enterKey:    return { Action::selectNumber, typed, 0 };
        case previousKey: return { Action::step, 0, -1 };
        case nextKey:     return { Action::step, 0, 1 };
        default:          break;
    }
    if (key < 0 || key > 9)
        return {};

    // No number yet: a digit starts one, but a leading 0 is no number.
    if (typed < 1)
        return key == 0 ? Outcome {} : Outcome { Action::showNumber, key, 0 };

    int digits = 0;
    for (int n = typed; n > 0; n /= 10)
        ++digits;
    // With typed 1234 the loop counts four digits, so a fifth digit does nothing. With typed 123
    // and key 5 the display gets 1235.
    if (digits >= maxDigits)
        return {};
    return { Action::showNumber, typed * 10 + key, 0 };
}
