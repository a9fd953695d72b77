#pragma once
#include "core/PageServices.h"
#include "panels/DescriptionEditor.h"
#include "panels/ZoneEditor.h"
#include "widgets/LcdDisplay.h"
#include "widgets/ListGrid.h"
#include "widgets/TavBut.h"

// Told of the multi list's events: 7 chosen, 14 selection moved, 91 / 88 after a right click;
// the multi's number is the value.
class StpSelListener
{
public:
    virtual ~StpSelListener() = default;
    virtual void setupSelectorEvent (juce::int64 event) = 0;
};

// The page of MULTI mode: the multis of the setup store narrowed by FACTORY / USER / ALL, a
// keypad for typing a number, and the chosen multi on the display with its description and
// its key zones. Choices go to the main window, which loads the multi and calls showSetup;
// the page itself sends nothing to the instrument (the zone editor's edits do).
class StpSelClass : public juce::Component, public tavbutListener, public juce::ChangeListener
{
public:
    explicit StpSelClass (PageServices& services);
    ~StpSelClass() override;

    void addListener (StpSelListener* listener);
    void removeListener (StpSelListener* listener);

    // Shown at these bounds, in front; records no page code.
    void showAt (int x, int y, int w, int h);
    // Shown again at the saved bounds, recording the setup page's code.
    void showAgain();
    void hidePanel();
    void setListFilter (int mode, int value);
    void showSetup (int number);

    bool isShown() const noexcept { return shown; }
    juce::Rectangle<int> getSavedBounds() const noexcept { return savedBounds; }
    TavGrid_Mlt& getList() noexcept { return list; }
    LCD_Comp& getDisplay() noexcept { return lcd; }
    ZonesArray& getZoneEditor() noexcept { return zoneEditor; }
    InfoDescClass& getDescriptionEditor() noexcept { return descriptionEditor; }
    // 0 FACTORY, 1 USER, 2 ALL.
    TavBut& getFilterButton (int index) { return *filterButtons.getUnchecked (index); }
    // In the order 1 2 3, 4 5 6, 7 8 9, CLEAR 0 ENTER, - +.
    TavBut& getKeypadButton (int index) { return *keypadButtons.getUnchecked (index); }
    TavBut* findKeypadButton (int buttonId);
    int getLitFilter() const noexcept { return litFilter; }

    int listMode = 0, listValue = 0;
    const int listType = SelectorListType::setups;

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}

    // Fixed places, whatever the page's size. The zone rows fill the left from y 154, so the
    // filters sit over the list at the right, beside the keypad's column.
    static constexpr int listX = 670, listY = 214, listWidth = 326, listHeight = 58 * 7;
    static constexpr int filterY = 172;
    static constexpr int descriptionX = 292, descriptionY = 8, descriptionWidth = 350, descriptionHeight = 140;

private:
    void handleKeypadCommand (int id);

    PageServices& services;
    WidgetListenerList<StpSelListener> listeners;
    bool shown = false;
    juce::Rectangle<int> savedBounds;
    InfoDescClass descriptionEditor;
    TavGrid_Mlt list;
    LCD_Comp lcd;
    ZonesArray zoneEditor;
    juce::OwnedArray<TavBut> filterButtons, keypadButtons;
    int litFilter = 2;

    JUCE_DECLARE_NON_COPYABLE (StpSelClass)
};
