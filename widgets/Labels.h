#pragma once
#include "widgets/ControlEvent.h"

class PageServices;

// A text label with its own font, colours and background; a click sends a change message.
class TavLabel : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum BackgroundMode { backgroundPicture = -1, noBackground = 0, filled = 1, filledAndOutlined = 2 };

    TavLabel() = default;

    void setup (const juce::String& text, const juce::String& fontName, float fontHeight, juce::Colour textColour);
    void setText (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Settings owners write directly.
    int backgroundMode = noBackground;
    juce::Image backgroundPictureImage;
    float fontHeight = 12.0f;
    juce::Colour textColour { 0xFFFFFFFF };
    juce::String fontName { "Arial" };
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::Colour backgroundColour { 0xFF000000 };
    juce::Colour outlineColour { 0xFF000000 };

private:
    JUCE_DECLARE_NON_COPYABLE (TavLabel)
};

// The caption control: minimise, maximise or restore and close at the right end of the main
// window's bar (full caption, 54 x 30), or the close control of the library window
// (close-only caption, 17 x 30). It calls its listeners with 120, 121 or 122.
//
// Inside a host the plug-in must never stop the message loop: closing always goes to the
// listeners, whatever quitOnClose asks for.
class WinMovCan : public juce::Component
{
public:
    WinMovCan (bool threeButtons, bool secondFlag, bool quitOnClose);

    void addListener (winToolListener* listener) { listeners.add (listener); }
    void removeListener (winToolListener* listener) { listeners.remove (listener); }

    // 120, 121 or 122 for a point of the full caption.
    static int zoneAt (int x) noexcept;

    bool isFullCaption() const noexcept { return mode == Mode::full; }
    bool isCloseOnly() const noexcept { return mode == Mode::closeOnly; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int releasedZone = 0, pressedZone = 0;
    bool hoverMinimise = false, hoverMaximise = false, hoverClose = false;
    bool active = true;

    static constexpr int leftLimit = 20, rightLimit = 37;

private:
    enum class Mode { full, closeOnly, inert };
    void setHover (bool minimise, bool maximise, bool close);
    void notify (int command);

    const Mode mode;
    WidgetListenerList<winToolListener> listeners;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (WinMovCan)
};

// The menu button at the left of the main window's bar, three bars; on release it sets
// command 128 and sends a change message.
class AppSetBarBut : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int menuCommand = 128;

    explicit AppSetBarBut (PageServices* state);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    PageServices* const state;
    int command = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (AppSetBarBut)
};
