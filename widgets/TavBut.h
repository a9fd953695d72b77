#pragma once
#include "widgets/ControlEvent.h"

// The program's push button: tab, filter, keypad, dialog and radio-row buttons. A press (or,
// on request, a release inside it) calls every listener with the button and its id. The
// toggle state some styles show belongs to the owner: the button never changes it itself.
class TavBut : public juce::Component, public juce::Button::Listener
{
public:
    enum Style
    {
        pictureButton = 6,   // keypad button with an LED in its corner
        flatSwitchAlias = 7, // stored as flatSwitch
        flatTab = 11,
        flatSwitch = 12,
        pictureSwitch = 20,
        textButton = 140
    };

    // Buttons of this id report pointer entry and exit (hover state 777 and 778).
    static constexpr int hoverReportingId = 777;
    static constexpr int hoverEntered = 777, hoverLeft = 778;

    TavBut (const juce::String& caption, int buttonId, int style, bool noPressedLook, float fontHeight, int bodyHeight);
    ~TavBut() override;

    void setButtonBounds (int x, int y, int w, int h);
    void setToggleState (bool on);
    bool getToggleState() const noexcept { return toggleState; }
    int getButtonId() const noexcept { return buttonId; }
    int getStyle() const noexcept { return style; }
    bool isPressed() const noexcept { return pressed; }

    void addListener (tavbutListener* listener) { listeners.add (listener); }
    void removeListener (tavbutListener* listener) { listeners.remove (listener); }
    void notifyListeners() { notifyListeners (buttonId); }

    // The owner's drop shadow under the button, in the owner's coordinates; nothing while the
    // button is hidden. dy does not move it.
    void paintShadow (juce::Graphics& g, int dx, int dy, float growth, float corner) const;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button*) override;

    // Settings owners write directly.
    bool toggleState = false;
    int bodyHeight;
    juce::String caption;
    int hoverState = 0;
    juce::Colour textColour { 0xFFFFFFFF };
    float fontHeight;
    bool notifyOnRelease = false;
    bool ledShown = false;
    bool noPressedLook;

private:
    void notifyListeners (int id);
    void drawCaption (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour) const;

    const int buttonId;
    const int style;
    WidgetListenerList<tavbutListener> listeners;
    std::unique_ptr<juce::TextButton> innerButton;
    juce::Rectangle<int> placed;
    bool pressed = false;
    juce::Image body, end, bodyPressed, endPressed, ledOff, ledOn, switchOff, switchOn;

    JUCE_DECLARE_NON_COPYABLE (TavBut)
};
