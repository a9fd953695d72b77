/*
 * Shows the about overlay and reports when it should close. The constructor loads the picture,
 * sets up a fixed version label and may start a one-shot time-out. A click, the time-out or the
 * end of a hosted connection scan each send the panel's change message, and the window acts on it.
 * The scan overlay is held in scanOverlay; on removal it moves to closingScan and is freed on a
 * later message-loop turn. Its scan-active flag in the services is cleared when the panel goes
 * with an overlay still attached.
 */
#include "editor/AboutPanel.h"
#include "core/PageServices.h"
#include "core/Settings.h"
#include "look/LookResources.h"

// The version the settings file carries in its first entry.
juce::String AboutPanel::versionText()
{
    return "Version: " + settings::defaults()[settings::version];
}

juce::StringArray AboutPanel::creditLines()
{
    return { "Editor and librarian by Ilka Varnsdorf and Teodor Amrein for Morvane.",
             "Copyright Morvane Instruments. All rights reserved.",
             "Quenda and T7310 are trademarks of Morvane Instruments." };
}

AboutPanel::AboutPanel (PageServices& s, int timeoutMs) : services (s)
{
    // The window shows through: the panel darkens it rather than hiding it.
    setOpaque (false);
    picture = lookImage (LookPicture::aboutPicture);

    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setFont (lookFont ("Arial", 15.0f));
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    versionLabel.setEditable (false, false, false);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFBFB));
    versionLabel.setInterceptsMouseClicks (false, false);
    versionLabel.setBounds (50, 32, 150, 24);
    addAndMakeVisible (versionLabel);

    // A time-out of zero or less starts no timer, so only a click or a finished scan closes the
    // panel.
    if (timeoutMs > 0)
        startTimeout (timeoutMs);
}

AboutPanel::~AboutPanel()
{
    stopTimer();
    if (scanOverlay != nullptr)
    {
        scanOverlay->removeChangeListener (this);
        // The scan ends with the panel, however the panel was closed.
        services.setPortScanActive (false);
    }
}

void AboutPanel::showPortScan (bool show)
{
    services.setPortScanActive (show);
    if (show)
    {
        // A scan already running is removed first, so only one overlay at a time listens and is
        // kept.
        removeScanOverlay();
        scanOverlay = std::make_unique<MIDI_scan> (services);
        addChildComponent (*scanOverlay);
        scanOverlay->addChangeListener (this);
        scanOverlay->startScan();
    }
    else
        removeScanOverlay();
}

void AboutPanel::removeScanOverlay()
{
    if (scanOverlay == nullptr)
        return;
    scanOverlay->removeChangeListener (this);
    scanOverlay->setVisible (false);
    removeChildComponent (scanOverlay.get());
    // It may be the broadcaster whose message is being delivered: it goes after that.
    closingScan = std::move (scanOverlay);
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<AboutPanel> (this)]
    {
        if (safe != nullptr)
            safe->closingScan.reset();
    });
}

void AboutPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Ignores messages once the scan is no longer active, and messages from an overlay that has
    // already been replaced or removed.
    if (! services.isPortScanActive() || scanOverlay == nullptr || source != scanOverlay.get())
        return;
    services.setPortScanActive (false);
    removeScanOverlay();
    sendChangeMessage();
}

void AboutPanel::startTimeout (int ms)
{
    timerRunning = true;
    // jmax keeps the interval at 1 ms or more: a direct startTimeout (0) fires almost at once
    // rather than never.
    startTimer (juce::jmax (1, ms));
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutPanel::timerCallback()
{
    timerRunning = false;
    // Stopped inside the callback, so the time-out fires once and the panel sends a single close
    // message.
    stopTimer();
    sendChangeMessage();
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xdd000000));
    const int x0 = pictureX (getWidth());
    g.drawImage (picture, x0, pictureY, pictureWidth, pictureHeight, 0, 0, picture.getWidth(), picture.getHeight());
    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (lookFont ("Arial", 13.0f));
    const auto lines = creditLines();
    for (int i = 0; i < lines.size(); ++i)
        g.drawSingleLineText (lines[i], x0 + 10, firstCreditBaseline + creditSpacing * i);
}
