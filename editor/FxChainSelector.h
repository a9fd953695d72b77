#pragma once
#include "editor/ObjectSelectors.h"

// Chooses the FX chain of one FX slot (0 Insert, 3 AUX 1, 6 AUX 2) of one channel: the chain
// list, a picture display with a header naming channel and slot, a keypad with Clear and
// Enter, "-" and "+", the 18 FX-type buttons that list the chains of one FX category, ALL,
// SELECT NONE and EXIT. Like the object selectors it decides nothing outside itself: its
// list's events (7 chosen, 14 moved, 88/91 context click) and EXIT's 13 go to `events`, and
// the main window drains them on its change message. The window deletes it when it closes.
//
// Ids repeat (EXIT and SELECT NONE 0, "-" and ALL 200): a press is told by the button.
class FxcSelClass : public juce::Component,
                    public juce::ChangeListener,
                    public tavbutListener,
                    public ControlEventBroadcaster
{
public:
    explicit FxcSelClass (PageServices& services);
    ~FxcSelClass() override;

    // A fresh list over the FX-chain store; the slot type decides how the FX-type buttons
    // fill it. The main window then sets the list's types and fills it.
    void rebuildList (int slotType);
    void showAt (int channel, int slotType, int x, int y, int width, int height, int value);
    // Shows chain 'value' in the header when channel and slot are the selector's own.
    void updateHeader (int channel, int slotType, int value);
    void fillFromFxCategory (int mode, int value);
    void handleKeypadCommand (int command);
    void hidePanel();

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void paintPanel (juce::Graphics& g, int x, int y, int width, int height);
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}

    static constexpr int workWidth = 1010, workHeight = 640;
    static constexpr int numKeypadButtons = 14, numFxTypes = 18;
    static constexpr juce::Point<int> parking { -3200, -3000 };

    TavGrid* getList() noexcept { return list.get(); }
    LCD_Comp& getDisplay() noexcept { return display; }
    // "1" to "9", "Clear", "0", "Enter", "+", "-".
    TavBut& getKeypadButton (int index) noexcept { return *keypad[(size_t) juce::jlimit (0, numKeypadButtons - 1, index)]; }
    TavBut& getExitButton() noexcept { return *exitButton; }
    TavBut& getSelectNoneButton() noexcept { return *selectNoneButton; }
    // FX types 0 to 17; 18 is ALL.
    TavBut& getFxTypeButton (int index) noexcept { return *fxTypeButtons[(size_t) juce::jlimit (0, numFxTypes, index)]; }
    TavBut& getAllButton() noexcept { return *fxTypeButtons[(size_t) numFxTypes]; }
    int getLitFxType() const noexcept { return litFxType; }
    int getListMode() const noexcept { return listMode; }
    int getListValue() const noexcept { return listValue; }
    int getXOffset() const noexcept { return xOffset; }
    juce::String getHeader() const { return display.getTopText(); }

    bool shown = false;
    bool isShown() const noexcept { return shown; }
    int channel = 0, slotType = 0, value = 0;

private:
    // The button groups, built in this order by the constructor.
    void buildKeypad();
    void buildExitButtons();
    void buildFxTypeButtons();
    void layoutChildren();
    void placeExit();

    PageServices& services;
    LCD_Comp display { LCD_Comp::plainPictureTransparent, 212, 104 };
    std::array<std::unique_ptr<TavBut>, numKeypadButtons> keypad;
    std::unique_ptr<TavBut> exitButton, selectNoneButton;
    std::array<std::unique_ptr<TavBut>, numFxTypes + 1> fxTypeButtons;
    std::unique_ptr<TavGrid> list;
    int listSlotType = 0;
    int litFxType = 0;
    int listMode = SelectorListMode::everyPresent, listValue = 0;
    int xOffset = 0;
    juce::Rectangle<int> listRect;
    juce::Point<int> displayPos;

    JUCE_DECLARE_NON_COPYABLE (FxcSelClass)
};
