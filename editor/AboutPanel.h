#pragma once
#include "core/JuceIncludes.h"
#include "panels/ConnectionScan.h"

class PageServices;

// The overlay over the whole main window: the plug-in's picture, its version and three
// credit lines. A click on it, or the end of its time-out, sends its change message; the
// window then closes it. It can also host a connection scan, and closes with the scan's end.
class AboutPanel : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    // timeoutMs 0: no time-out, only a click closes it.
    AboutPanel (PageServices& services, int timeoutMs);
    ~AboutPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    void startTimeout (int ms);
    // Starts a connection scan over the window (true) or removes a running one (false).
    void showPortScan (bool show);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    MIDI_scan* getPortScan() noexcept { return scanOverlay.get(); }
    bool isTimeoutRunning() const noexcept { return timerRunning; }
    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }

    static juce::String versionText();
    static juce::StringArray creditLines();
    static constexpr int pictureY = 200, pictureWidth = 512, pictureHeight = 384;
    static constexpr int firstCreditBaseline = 596, creditSpacing = 16;

    // The left edge of the picture (and, 10 pixels in, of the credits) in a panel this wide;
    // negative in a panel narrower than the picture.
    static int pictureX (int panelWidth) noexcept { return (panelWidth - pictureWidth) / 2; }

private:
    void removeScanOverlay();

    PageServices& services;
    bool timerRunning = false;
    std::unique_ptr<MIDI_scan> scanOverlay, closingScan;
    juce::Label versionLabel;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (AboutPanel)
};
