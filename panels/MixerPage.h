#pragma once
#include "core/PageServices.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/NameSlot.h"
#include "widgets/TavCont.h"
#include <array>
#include <memory>

class MixerValueTexts;

// One channel strip of the mixer: the part's FX chains, routing, sends, pan and level, a
// note meter and the program's category. The strip paints one picture (its slice of the
// mixer background) and its "Level" caption; its controls report to the page.
class Mixer_Channel : public juce::Component, public TavContListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int controlCount = 14;
    static constexpr int width = 58, height = 582;

    Mixer_Channel (PageServices& services, int channel, const juce::Image& mixerBackground);
    ~Mixer_Channel() override;

    TavCont& getControl (int k) { return *controls[(size_t) juce::jlimit (0, controlCount - 1, k)]; }
    Vu_Meter& getMeter() noexcept { return meter; }
    NameSlot& getCategoryLabel() noexcept { return categoryLabel; }
    int getChannel() const noexcept { return channel; }
    int getControlCount() const noexcept { return controlCount; }
    // The control k of this strip, or -1 when the control is not one of the strip's.
    int indexOf (const TavCont* control) const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    // No control reports to the strip (the page listens to them); kept for owners that want
    // the strip's own list.
    void tavContChanged (TavCont* control, ControlEvent event) override;

    juce::Array<ControlEvent> events;

private:
    juce::Image stripImage;
    const int channel;
    std::array<std::unique_ptr<TavCont>, controlCount> controls;
    Vu_Meter meter;
    NameSlot categoryLabel { NameSlot::labelTile, 0 };

    JUCE_DECLARE_NON_COPYABLE (Mixer_Channel)
};

// The row of program tiles above the strips: one per channel under its "Chn. n" caption, the
// current channel's caption lit.
class MixButt : public juce::Component, public juce::ChangeBroadcaster
{
public:
    explicit MixButt (PageServices& services);

    void setRowBounds (int x, int width);
    NameSlot& getSlot (int channel) { return *slots[(size_t) juce::jlimit (0, 15, channel)]; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int height = 88;

private:
    PageServices& services;
    std::array<std::unique_ptr<NameSlot>, 16> slots;

    JUCE_DECLARE_NON_COPYABLE (MixButt)
};

// The mixer page: sixteen channel strips under the row of program tiles. Edits go to the
// host path; changes from elsewhere come back through showParameter. A click on a program
// tile, and any edit of an FX-chain number, is reported upward as a kind-12 event in the
// page's event list (drained by the main window after the page's change message).
class ChMixerComp : public juce::Component,
                    public TavContListener,
                    public juce::ChangeListener,
                    public ControlEventBroadcaster
{
public:
    explicit ChMixerComp (PageServices& services);
    ~ChMixerComp() override;

    void setPanelBounds (int x, int y, int width, int height);
    void show();
    void showInPlace();
    void hide();

    void showParameter (int parameter, int value);
    void showProgramSlot (int parameter, int program);
    void refreshProgramSlots();
    void refreshStrip (int channel);
    void handleControlEvent (juce::int64 word, bool apply);
    void postEvent (int slot, int channel);

    void tavContChanged (TavCont* control, ControlEvent event) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The window's own black: the gaps between the strips cover what lies under the page.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void resized() override {}

    Mixer_Channel& getStrip (int channel) { return *strips[(size_t) juce::jlimit (0, 15, channel)]; }
    MixButt& getNameSlotRow() noexcept { return *nameSlotRow; }
    const juce::Image& getMixerBackground() const noexcept { return mixerBackground; }
    bool isShown() const noexcept { return shown; }
    int getStripAreaX() const noexcept { return stripAreaX; }

    static constexpr int stripPitch = 61;

private:
    void buildStripBackground();
    void createStrips();

    PageServices& services;
    juce::Image mixerBackground;
    bool shown = false;
    juce::Rectangle<int> savedBounds;
    const float scaleFactor = 1.0f;
    std::unique_ptr<MixButt> nameSlotRow;
    std::array<std::unique_ptr<Mixer_Channel>, 16> strips;
    int controlsPerStrip = 0;
    int stripAreaX = 0, stripAreaY = 0, stripAreaWidth = 0, stripAreaHeight = 0;
    std::unique_ptr<MixerValueTexts> valueTexts;
    std::array<juce::String, 16> shownProgramNames;

    JUCE_DECLARE_NON_COPYABLE (ChMixerComp)
};
