/*
 * A push button component, drawn in one of four looks chosen by a style code, that reports presses
 * to its listeners with its id. The constructor fixes the style. For each style it either creates
 * a child juce TextButton, whose clicks arrive through buttonClicked, or loads the pictures that
 * paint uses. The mouse handlers keep a pressed flag that only changes the drawing, and they
 * notify on press or, with notifyOnRelease, on a release inside the button. The owner sets
 * toggleState, which paint reads, and setButtonBounds stores the placement that paintShadow later
 * uses in the owner's coordinates.
 */
#include "widgets/TavBut.h"
#include "look/LookResources.h"

TavBut::TavBut (const juce::String& captionText, int id, int styleCode, bool noPressed, float height, int body_)
    : bodyHeight (body_), caption (captionText), fontHeight (height), noPressedLook (noPressed),
      buttonId (id), style (styleCode == flatSwitchAlias ? flatSwitch : styleCode)
{
    // Only the text style gets a child button; its caption is drawn over it by paintOverChildren,
    // and its clicks reach listeners through buttonClicked.
    if (style == textButton)
    {
        innerButton = std::make_unique<juce::TextButton>();
        innerButton->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        innerButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF5A6163));
        innerButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF000000));
        // The destructor removes this listener again, in its body, before the child button member
        // is destroyed.
        innerButton->addListener (this);
        addAndMakeVisible (*innerButton);
    }
    else if (style == pictureButton)
    {
        // Picture buttons show the LED by default; owners can clear ledShown afterwards.
        ledShown = true;
        body = lookImage (LookPicture::buttonBody);
        end = lookImage (LookPicture::buttonEnd);
        bodyPressed = lookImage (LookPicture::buttonBodyPressed);
        endPressed = lookImage (LookPicture::buttonEndPressed);
        ledOff = lookImage (LookPicture::ledOff);
        ledOn = lookImage (LookPicture::ledOn);
    }
    else if (style == pictureSwitch)
    {
        switchOff = lookImage (LookPicture::switchOff);
        switchOn = lookImage (LookPicture::switchOn);
    }
}

TavBut::~TavBut()
{
    if (innerButton != nullptr)
        innerButton->removeListener (this);
}

void TavBut::setButtonBounds (int x, int y, int w, int h)
{
    // placed is kept for paintShadow, which draws in the owner's coordinates rather than this
    // component's.
    placed = { x, y, w, h };
    setBounds (placed);
    // The child spans from 5 pixels above the top to 2 pixels above the bottom: with h 30 it
    // covers y -5 to 28.
    if (innerButton != nullptr)
        innerButton->setBounds (0, -5, w, h + 3);
}

void TavBut::setToggleState (bool on)
{
    // Setting the same state again does not repaint.
    if (toggleState == on)
        return;
    toggleState = on;
    repaint();
}

void TavBut::notifyListeners (int id)
{
    listeners.call ([this, id] (tavbutListener& l) { l.tavButtonClicked (this, id); });
}

void TavBut::paintShadow (juce::Graphics& g, int dx, int, float growth, float corner) const
{
    if (! isVisible())
        return;
    // The shadow starts one pixel right of the button's left edge.
    const auto x = (float) (placed.getX() + dx + 1);
    // Switch styles shade only the body, centred vertically: placed y 100, height 40 and
    // bodyHeight 20 give a shadow from y 110 that is 21 + growth high.
    if (style == flatSwitch || style == pictureSwitch)
    {
        g.setColour (juce::Colour (0x55000000));
        g.fillRoundedRectangle (x, (float) (placed.getY() + (placed.getHeight() - bodyHeight) / 2),
                                (float) placed.getWidth() + growth - 3.0f, (float) bodyHeight + growth + 1.0f, corner);
    }
    else
    {
        // Other styles shade the 19-pixel face at the bottom: placed y 100 and height 30 give a
        // top at 111 and a height of 19 + growth.
        g.setColour (juce::Colour (0x6C000000));
        g.fillRoundedRectangle (x, (float) (placed.getY() + placed.getHeight() - 19),
                                (float) placed.getWidth() + growth - 1.0f, growth + 19.0f, corner);
    }
}

void TavBut::drawCaption (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour) const
{
    if (caption.isEmpty())
        return;
    g.setColour (colour);
    g.setFont (lookFont ("Arial", fontHeight));
    // The last argument shortens text that does not fit with an ellipsis.
    g.drawText (caption, area, juce::Justification::centred, true);
}

void TavBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    switch (style)
    {
        case pictureButton:
        {
            g.setColour (juce::Colours::black);
            // The body picture is drawn at half its 200 by 40 size, always 100 wide, in the bottom
            // 20 pixels; the end cap, 10 by 40 at half size, closes the right edge at w - 5.
            g.drawImage (pressed ? bodyPressed : body, 0, h - 20, 100, 20, 0, 0, 200, 40);
            g.drawImage (pressed ? endPressed : end, w - 5, h - 20, 5, 20, 0, 0, 10, 40);
            // Buttons under 34 pixels high carry the caption on the face; taller ones carry it in
            // the top 14 pixels, above the face.
            auto captionArea = h < 34 ? juce::Rectangle<int> (0, h - 20, w, 20) : juce::Rectangle<int> (0, 0, w, 14);
            // A caption centred in the face keeps clear of the light in its right corner.
            if (ledShown && h < 34)
                captionArea.removeFromRight (16);
            drawCaption (g, captionArea, textColour);
            if (ledShown)
            {
                if (toggleState)
                    g.drawImage (ledOn, w - 16, h - 14, 12, 8, 0, 0, 19, 12);
                else
                {
                    // The off LED is drawn smaller and at 0x66 / 255, that is 0.4, opacity;
                    // restoring 1.0 afterwards keeps later drawing opaque.
                    g.setOpacity (0x66 / 255.0f);
                    g.drawImage (ledOff, w - 13, h - 13, 9, 6, 0, 0, 19, 12);
                    g.setOpacity (1.0f);
                }
            }
            break;
        }
        case flatTab:
        case flatSwitch:
        {
            // A tab fills the bottom 19 pixels, while a switch is centred on bodyHeight, so h 30
            // and bodyHeight 20 give y 5.
            const auto r = style == flatTab ? juce::Rectangle<float> (2.0f, (float) h - 20.0f, (float) w - 4.0f, 19.0f)
                                            : juce::Rectangle<float> (2.0f, (float) ((h - bodyHeight) / 2), (float) w - 4.0f, (float) bodyHeight);
            g.setColour (juce::Colour (0xFF292929));
            g.fillRoundedRectangle (r, 2.0f);
            const auto outline = toggleState ? juce::Colour (pressed ? 0xFF0096D7 : 0xFF0063E8) : juce::Colour (0xFF7E7E7E);
            g.setColour (outline);
            g.drawRoundedRectangle (r, 2.0f, 2.0f);
            if (style == flatSwitch && pressed)
            {
                g.setColour (juce::Colour (0xFF363636));
                g.drawRoundedRectangle (r.reduced (2.0f), 2.0f, 1.0f);
            }
            // Tabs use the owner's textColour; switches colour the caption by toggle state.
            const auto ink = style == flatTab ? textColour : juce::Colour (toggleState ? 0xFF71ADFF : 0xFFC8C8C8);
            drawCaption (g, r.toNearestInt(), ink);
            break;
        }
        case pictureSwitch:
        {
            const auto& img = toggleState ? switchOn : switchOff;
            // The switch picture is 25 pixels high, centred, and drops one pixel while pressed: h
            // 35 gives y 5, or 6 when pressed.
            const int y = (h - 25) / 2 + (pressed ? 1 : 0);
            g.setColour (juce::Colours::black);
            // The left 184 source columns stretch to w - 4, and the last 16 are drawn 8 wide at w
            // - 8, overlapping by 4, so the right end keeps its shape at any width.
            g.drawImage (img, 0, y, juce::jmax (0, w - 4), 25, 0, 0, 184, 50);
            g.drawImage (img, w - 8, y, 8, 25, 184, 0, 16, 50);
            drawCaption (g, { 0, y, w, 25 }, textColour);
            break;
        }
        default:
            break;
    }
}

void TavBut::paintOverChildren (juce::Graphics& g)
{
    if (style == textButton)
        drawCaption (g, getLocalBounds(), textColour);
}

void TavBut::mouseDown (const juce::MouseEvent&)
{
    // With noPressedLook, pressed stays false, so paint never shows the held look.
    if (! noPressedLook)
        pressed = true;
    // In release mode the press itself notifies nobody and repaints nothing.
    if (notifyOnRelease)
        return;
    repaint();
    notifyListeners();
}

void TavBut::mouseUp (const juce::MouseEvent& e)
{
    // The release counts as inside with one pixel of slack beyond the left and top edges.
    if (notifyOnRelease && e.x >= -1 && e.x < getWidth() && e.y >= -1 && e.y < getHeight())
    {
        // A listener may close the dialog that owns the button.
        juce::Component::SafePointer<TavBut> self (this);
        notifyListeners();
        if (self == nullptr)
            return;
    }
    // The pressed look ends with the release in this mode too: a button that stays on the
    // screen must not look held down.
    pressed = false;
    repaint();
}

void TavBut::mouseEnter (const juce::MouseEvent&)
{
    // Only the button with id 777 reports hover, so the id it sends is its own.
    if (buttonId != hoverReportingId)
        return;
    hoverState = hoverEntered;
    notifyListeners (hoverReportingId);
}

void TavBut::mouseExit (const juce::MouseEvent&)
{
    if (buttonId != hoverReportingId)
        return;
    hoverState = hoverLeft;
    notifyListeners (hoverReportingId);
}

void TavBut::buttonClicked (juce::Button*)
{
    // A click on the child text button reports the button's own id, as a press does for the other
    // styles.
    notifyListeners();
}
