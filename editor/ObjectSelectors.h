#pragma once
#include "core/UiCodes.h"
#include "editor/SelectorKeypad.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/LcdDisplay.h"
#include "widgets/ListGrid.h"
#include "widgets/TavBut.h"
#include <array>

class PageServices;

// What the selector panels share beyond the keypad's rules: their buttons and what a keypad
// outcome does to a display and a list.
namespace selectorparts
{
// A white-captioned button of the selectors, placed at its home position.
std::unique_ptr<TavBut> makeButton (const juce::String& caption, int id, int style, float font, juce::Rectangle<int> home,
                                    bool indicatorLight);

// Carries out what a key decided: the typed number lives on the display; Enter lists every
// present object (listEveryPresent) and chooses the number with notification. Without a list
// only the display changes.
void applyKeypadOutcome (const SelectorKeypad::Outcome& outcome, LCD_Comp& display, TavGrid* list,
                         const std::function<void()>& listEveryPresent);
} // namespace selectorparts

// The selector page of one object kind: the kind's list, a small display, a keypad with Clear
// and Enter, two page buttons and a jog knob that step the selection, a filter group, and
// EDIT, LIBRARY and OK. It changes nothing outside itself: it collects what happens in it as
// ControlEvents (7 chosen, 14 selection moved, 88/91 context click, 13 OK) in `events` and
// sends its change message; the main window drains them.
//
// Button ids repeat on purpose (EDIT and LIBRARY 6, OK and the first filter 0, ALL and the
// hidden second ALL 200, the keypad's digits and the hidden filters 1 to 9): a press is
// always told by the button, never by its id.
class ObjectSelector : public juce::Component,
                       public tavbutListener,
                       public juce::ChangeListener,
                       public ControlEventBroadcaster
{
public:
    // What differs between the kinds.
    struct Kind
    {
        int objectType;              // the list type of the events, SelectorListType
        PanelPageCode pageCode;
        int storeType;               // the store listed; 0: the kind has no list
        bool hiddenCategoryButtons;  // the never-shown category filters 100 to 120
        juce::Point<int> displayHome;
        juce::Point<int> parking;
    };

    ObjectSelector (PageServices& services, const Kind& kind);
    ~ObjectSelector() override;

    // A fresh list over the kind's store (none for a kind without a list), set up by
    // buildFilterButtons. The main window then sets its types, fills and selects it.
    void rebuildList();
    void buildFilterButtons();
    // Shows the panel at these bounds, in front, and records its page code as current.
    void showAt (int x, int y, int width, int height);
    void showAgain();
    void hidePanel();
    void handleKeypadCommand (int command);
    void setListFilter (int mode, int value);

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void paintPanel (juce::Graphics& g, int x, int y, int width, int height);
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}

    static constexpr int workWidth = 950, workHeight = 572;
    static constexpr int numKeypadButtons = 14;

    TavGrid* getList() noexcept { return list.get(); }
    LCD_Comp& getDisplay() noexcept { return display; }
    BigKnob& getKnob() noexcept { return knob; }
    TavBut& getEditButton() noexcept { return *singles[0]; }
    TavBut& getLibraryButton() noexcept { return *singles[1]; }
    TavBut& getOkButton() noexcept { return *singles[2]; }
    // "1" to "9", "Clear", "0", "Enter", previous, next.
    TavBut& getKeypadButton (int index) noexcept { return *keypad[(size_t) juce::jlimit (0, numKeypadButtons - 1, index)]; }
    const juce::OwnedArray<TavBut>& getFilterButtons() const noexcept { return filterButtons; }
    TavBut& getFirstFilterButton() noexcept { return *filterButtons.getUnchecked (0); }
    TavBut* getAllButton() noexcept { return allButton; }
    int getLitFilter() const noexcept { return litFilter; }
    int getListMode() const noexcept { return listMode; }
    int getListValue() const noexcept { return listValue; }
    int getXOffset() const noexcept { return xOffset; }
    juce::Rectangle<int> getListRectangle() const noexcept { return listRect; }
    juce::Rectangle<int> getDisplayRectangle() const noexcept { return displayRect; }
    const Kind& getKind() const noexcept { return kind; }

    bool shown = false;
    bool isShown() const noexcept { return shown; }
    juce::Rectangle<int> savedBounds;
    int typeCode = 0;   // the object type, set by rebuildList

private:
    void layoutChildren();
    void lightFilter (int index);

    PageServices& services;
    const Kind kind;
    std::unique_ptr<TavGrid> list;
    // EDIT, LIBRARY, OK.
    std::array<std::unique_ptr<TavBut>, 3> singles;
    BigKnob knob;
    std::array<std::unique_ptr<TavBut>, numKeypadButtons> keypad;
    // The first filter (id 0), the hidden filters, then ALL once the first list is set up.
    juce::OwnedArray<TavBut> filterButtons;
    TavBut* allButton = nullptr;
    int walkedFilters = 0;
    int litFilter = 0;
    LCD_Comp display { LCD_Comp::smallFrame, 212, 104 };
    int listMode = SelectorListMode::everyPresent, listValue = 0;
    int xOffset = 0;
    juce::Rectangle<int> listRect, displayRect;

    static constexpr juce::Point<int> knobHome { 620, 30 };
    // The knob is built at its home and laid out this far right of it.
    static constexpr int knobShift = 34;

    JUCE_DECLARE_NON_COPYABLE (ObjectSelector)
};

// Velocity patterns.
class PatVlSelClass : public ObjectSelector { public: explicit PatVlSelClass (PageServices& services); };
// Shift patterns.
class PatShSelClass : public ObjectSelector { public: explicit PatShSelClass (PageServices& services); };
// Intonation tables.
class PatInSelClass : public ObjectSelector { public: explicit PatInSelClass (PageServices& services); };
// Key maps.
class KmpSelClass : public ObjectSelector { public: explicit KmpSelClass (PageServices& services); };
// Songs: the display sits higher and further left.
class SngSelClass : public ObjectSelector { public: explicit SngSelClass (PageServices& services); };
// Algorithms: no list and no filter; only its keypad, display and OK work.
class AlgSelClass : public ObjectSelector { public: explicit AlgSelClass (PageServices& services); };
