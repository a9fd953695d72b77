/*
 * Three small chrome widgets that draw themselves and report mouse actions. TavLabel paints text
 * over an optional picture or a filled background and sends a change message when clicked inside.
 * WinMovCan is the caption control: its minimise, maximise and close zones highlight on hover and
 * call its winToolListeners on release. AppSetBarBut draws a three-bar icon; on release it sets
 * command to menuCommand and sends a change message for its owner to read.
 */
#include "widgets/Labels.h"
#include "look/LookResources.h"

// Makes no repaint, so a label already on screen shows the change at its next repaint; the
// justification is always reset to centred.
void TavLabel::setup (const juce::String& newText, const juce::String& newFontName, float newFontHeight, juce::Colour newTextColour)
{
    text = newText;
    fontName = newFontName;
    fontHeight = newFontHeight;
    textColour = newTextColour;
    justification = juce::Justification::centred;
}

void TavLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void TavLabel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (backgroundMode == backgroundPicture)
        g.drawImage (backgroundPictureImage, 0, 0, w, h, 0, 0, w, h);
    else if (backgroundMode == filled || backgroundMode == filledAndOutlined)
    {
        g.setColour (backgroundColour);
        g.fillRect (0, 0, w, h);
        if (backgroundMode == filledAndOutlined)
        {
            g.setColour (outlineColour);
            g.drawRect (0, 0, w, h, 1);
        }
    }
    g.setFont (lookFont (fontName, fontHeight, fontStyle));
    g.setColour (textColour);
    g.drawText (text, 0, 0, w, h, juce::Justification (justification), true);
}

void TavLabel::mouseDown (const juce::MouseEvent& e)
{
    // Column x 0 and row y 0 do not count as inside.
    if (e.x >= 1 && e.x < getWidth() && e.y > 0 && e.y < getHeight())
        sendChangeMessage();
}

//==============================================================================
WinMovCan::WinMovCan (bool threeButtons, bool secondFlag, bool /*quitOnClose: never honoured*/)
    : mode (threeButtons && secondFlag ? Mode::full : (! threeButtons && ! secondFlag ? Mode::closeOnly : Mode::inert)),
      picture (lookImage (LookPicture::captionButtons))
{
    if (mode == Mode::full)
        setSize (54, 30);
    else if (mode == Mode::closeOnly)
        setSize (17, 30);
}

int WinMovCan::zoneAt (int x) noexcept
{
    // x equal to leftLimit or rightLimit belongs to the maximise zone.
    return x < leftLimit ? winToolMinimise : x > rightLimit ? winToolClose : winToolMaximise;
}

void WinMovCan::setHover (bool minimise, bool maximise, bool close)
{
    // Repaints only when a flag changes, since mouseMove calls this on every move.
    if (hoverMinimise == minimise && hoverMaximise == maximise && hoverClose == close)
        return;
    hoverMinimise = minimise;
    hoverMaximise = maximise;
    hoverClose = close;
    repaint();
}

void WinMovCan::notify (int command)
{
    // A listener may delete this widget, so notify is always the last step of mouseUp.
    listeners.call ([command] (winToolListener& l) { l.winToolCommand (command); });
}

void WinMovCan::mouseMove (const juce::MouseEvent& e)
{
    if (mode == Mode::full)
    {
        const int zone = zoneAt (e.x);
        setHover (zone == winToolMinimise, zone == winToolMaximise, zone == winToolClose);
    }
    else if (mode == Mode::closeOnly)
        setHover (false, false, true);
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    if (mode == Mode::inert)
        return;
    hoverMinimise = hoverMaximise = hoverClose = false;
    repaint();
}

void WinMovCan::mouseDown (const juce::MouseEvent& e)
{
    if (mode == Mode::full)
        pressedZone = zoneAt (e.x);
    else if (mode == Mode::closeOnly)
        pressedZone = winToolClose;
}

void WinMovCan::mouseUp (const juce::MouseEvent& e)
{
    if (mode == Mode::closeOnly)
    {
        // In close-only mode any release sends close, even one outside the button.
        releasedZone = winToolClose;
        notify (winToolClose);
        return;
    }
    // In full mode the release must fall inside the bounds, edges included, and in the zone of the
    // press; pressing minimise and releasing on close does nothing.
    if (mode != Mode::full || e.x < 0 || e.x > getWidth() || e.y < 0 || e.y > getHeight())
        return;
    releasedZone = zoneAt (e.x);
    if (releasedZone == pressedZone)
        notify (releasedZone);
}

void WinMovCan::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    if (mode == Mode::full)
    {
        // The normal row is 15 px high at y 0; the highlighted pieces come from y 16 and are drawn
        // over their zones.
        g.drawImage (picture, 0, 0, 54, 15, 0, 0, 54, 15);
        if (hoverMinimise) g.drawImage (picture, 0, 0, 20, 16, 0, 16, 20, 16);
        if (hoverMaximise) g.drawImage (picture, 20, 0, 15, 16, 20, 16, 15, 16);
        if (hoverClose)    g.drawImage (picture, 37, 0, 17, 16, 37, 16, 17, 16);
    }
    else if (mode == Mode::closeOnly)
    {
        if (hoverClose)
            g.drawImage (picture, 0, 0, 17, 16, 37, 16, 17, 16);
        else
            g.drawImage (picture, 0, 0, 17, 15, 36, 0, 17, 15);
    }
}

//==============================================================================
AppSetBarBut::AppSetBarBut (PageServices* s) : state (s)
{
    setSize (36, 36);
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFBBBBBB));
    for (int y : { 8, 14, 20 })
        g.fillRect (8, y, 20, 3);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    // Any release sets command, with no bounds check; the owner reads it in its change callback.
    command = menuCommand;
    sendChangeMessage();
}
