#pragma once
#include "core/PageServices.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/Labels.h"
#include "widgets/TavBut.h"
#include "widgets/TavCont.h"
#include <array>
#include <memory>

// A miniature of one channel's surface, 240 x 79: the drawbar, knob and switch positions
// last shown for the channel and its two wheels. A click on it chooses its channel.
class ChannelCntrClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    ChannelCntrClass (int channel, PageServices& services);

    // Index 0..8 the sliders, 20..28 the knobs, 30..38 the switches, 11 the pitch wheel, 12
    // the modulation wheel (9 and 10 are kept but not drawn); other indexes are ignored.
    // Repaints only the indicator that changed.
    void setValue (int index, int value);
    int getValue (int index) const noexcept;
    void setStripBounds (float pageScale, int x, int y);
    // The area an indicator's change repaints (empty for an index that is not drawn).
    juce::Rectangle<int> indicatorArea (int index) const noexcept;

    int getChannel() const noexcept { return channel; }
    float getDrawingScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;

    static constexpr int width = 240, height = 79;
    static constexpr int pitchWheelIndex = 11, modWheelIndex = 12;

private:
    static int columnX (int column) noexcept { return 47 + 15 * column; }

    const int channel;
    std::array<juce::uint8, 100> values {};
    static constexpr int sliderTop = 50, sliderTravel = 54, sliderRepaintWidth = 14;
    static constexpr int wheelSlotTop = 62, wheelSlotWidth = 16, wheelTravel = 60;
    static constexpr int pitchWheelX = 32, modWheelX = 60;
    float scale = 1.0f;
    juce::Image background, sliderMark, knobStrip, wheelMark;

    JUCE_DECLARE_NON_COPYABLE (ChannelCntrClass)
};

// An empty component the page holds.
class MorvRes : public juce::Component
{
};

// The controls page: nine columns of knob, drawbar slider and switch sending their
// controllers on the selected channel, sixteen channel buttons, sixteen miniature channel
// strips and a line naming the controller under the pointer. Edits go to the host path;
// changes from elsewhere come back through showParameter and the wheel calls.
class kontrols : public juce::Component,
                 public TavContListener,
                 public tavbutListener,
                 public juce::ChangeListener,
                 public ControlEventBroadcaster
{
public:
    explicit kontrols (PageServices& services);
    ~kontrols() override;

    void setPanelBounds (int x, int y, int width, int height);
    void show();
    void showInPlace();
    void hide();

    void selectChannel (int channel);
    void showParameter (int parameter, int value);
    void refreshAll();
    void showModWheel (int channel, int value);
    void showPitchWheel (int channel, int value);
    void showControlName (int parameter);
    // A word of one of the surface controls: hover names, edits go to the host path.
    void handleControlEvent (juce::int64 word);

    // The surface drawing with its origin at (x, y).
    void paintPanel (juce::Graphics& g, int x, int y);

    void tavContChanged (TavCont* control, ControlEvent event) override;
    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    int getSelectedChannel() const noexcept { return selectedChannel; }
    TavCont& getKnob (int column) { return *knobs[(size_t) juce::jlimit (0, 8, column)]; }
    TavCont& getSlider (int column) { return *sliders[(size_t) juce::jlimit (0, 8, column)]; }
    TavCont& getSwitch (int column) { return *switches[(size_t) juce::jlimit (0, 8, column)]; }
    TavBut& getChannelButton (int channel) { return *channelButtons[(size_t) juce::jlimit (0, 15, channel)]; }
    ChannelCntrClass& getStrip (int channel) { return *strips[(size_t) juce::jlimit (0, 15, channel)]; }
    TavLabel& getNameLine() noexcept { return nameLine; }
    WheelCnt& getModWheel() noexcept { return modWheel; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }
    int getXOffset() const noexcept { return xOffset; }
    // How often the page's surface has been drawn into its cache (once per size).
    int getSurfaceRenderCount() const noexcept { return surfaceRenders; }

    // The controllers of the nine columns.
    static constexpr int knobControllers[9] = { 71, 73, 72, 79, 14, 17, 18, 3, 9 };
    static constexpr int sliderControllers[9] = { 12, 13, 22, 23, 24, 25, 26, 27, 28 };
    static constexpr int switchControllers[9] = { 80, 81, 82, 83, 85, 86, 87, 89, 90 };

private:
    void renderPanelImage();
    void bindControls (int channel);
    const juce::String& valueText (int parameter, int value);
    void show (TavCont& control, int parameter, int value);

    PageServices& services;
    juce::Rectangle<int> savedBounds;
    WheelCnt modWheel { 0, false };
    WheelCnt pitchWheel { 64, true };
    TavLabel nameLine;
    MorvRes morvRes;
    int selectedChannel = 0;
    int xOffset = 0, yOffset = 4, pageWidth = 0, pageHeight = 0;
    const float pageScale = 1.0f;
    std::array<std::unique_ptr<ChannelCntrClass>, 16> strips;
    std::array<std::unique_ptr<TavBut>, 16> channelButtons;
    std::array<std::unique_ptr<TavCont>, 9> sliders, switches, knobs;

    juce::StringArray numberTexts;   // "0" .. "127", made once
    juce::String scratchText;
    juce::Image surface;             // the page as painted, for its current size and offsets
    int surfaceX = 0, surfaceY = 0, surfaceRenders = 0;

    JUCE_DECLARE_NON_COPYABLE (kontrols)
};
