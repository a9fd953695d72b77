#pragma once

// The keypad of the object selectors, the setup selector and the program browser: digits
// type an object number of at most four digits, Clear drops it, Enter asks for it in the
// list, "-" and "+" step the list's selection. The keypad decides; the owning page shows the
// typed number on its display and does what the list needs.
//
// The typed number lives on the page's display (which forgets it whenever it shows another
// object), so the keypad keeps none: every key is judged against the number shown now.
class SelectorKeypad
{
public:
    // Button ids: the digits are 0 to 9.
    enum Key
    {
        clearKey = 99,
        enterKey = 100,
        previousKey = 200,
        nextKey = 201
    };

    enum class Action
    {
        none,          // the key changes nothing (a leading 0, a fifth digit, an unknown id)
        showNumber,    // the display shows 'number' as the typed number
        clearNumber,   // the typed number becomes 0 and the display shows its object again
        selectNumber,  // list every present object and choose 'number' when it is listed
        step           // move the list's selection by 'step' rows and choose that row
    };

    struct Outcome
    {
        Action action = Action::none;
        int number = 0;
        int step = 0;

        bool operator== (const Outcome& o) const noexcept { return action == o.action && number == o.number && step == o.step; }
    };

    static constexpr int maxDigits = 4;

    // What key does while 'typed' is the number on the display (0 when none is typed).
    static Outcome press (int key, int typed) noexcept;
};
