/*
 * Shows the control page: nine columns of slider, knob and switch for the selected MIDI channel,
 * sixteen channel buttons, and sixteen small ChannelCntrClass strips mirroring every channel.
 * Incoming values arrive through showParameter, refreshAll and the wheel calls. These update the
 * page controls only for the selected channel and update the strips as well. User edits come back
 * through tavContChanged into handleControlEvent and on to services.applyParameterChange. Clicking
 * a channel button or a strip calls selectChannel, which rebinds the controls to that channel's
 * parameters and reloads their values. The page background is painted once into a cached image and
 * copied.
 */
#include "panels/ControlsPage.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"

namespace
{
// Caption tables indexed by column 0 to 8.
const juce::StringArray knobCaptions { "BASS", "MID GAIN", "MID FREQ", "TREBLE", "MOTION", "FX 1", "FX 2", "DELAY", "REVERB" };
const juce::StringArray footages { "16'", "5 1/3'", "8'", "4'", "2 2/3'", "2'", "1 3/5'", "1 1/3'", "1'" };
const juce::StringArray switchCaptions { "EQ", "PRESENCE", "IMPACT", "FREEZE", "MOTION", "FX 1", "FX 2", "DELAY", "REVERB" };
const juce::StringArray organCaptions { "BRAKE", "ON/OFF", "CHOR/VIB", "DEPTH", "ON/OFF", "LOUD/SOFT", "DECAY F/S", "PITCH H/L", "KEY CLICK" };
// Per-column cap style, handed to each slider's sliderCapKind.
constexpr int sliderCapKinds[9] = { 2, 2, 1, 1, 0, 1, 0, 0, 1 };

// The set-up size of the panel surface; setPanelBounds centres it across the page width.
constexpr int surfaceWidth = 950, surfaceHeight = 358;
// Offsets into a strip's values: slider j sits at j, knob j at 20+j, and switch j at 30+j.
constexpr int knobIndexBase = 20, switchIndexBase = 30;

// Set-up places of the column controls, before the page's offsets.
juce::Rectangle<int> knobPlace (int j)   { return { 56 + 66 * j, 30, 62, 56 }; }
// Columns are 66 set-up pixels apart, matching the column bars in paintPanel.
juce::Rectangle<int> sliderPlace (int j) { return { 70 + 66 * j, 104, 40, 162 }; }
juce::Rectangle<int> switchPlace (int j) { return { 68 + 66 * j, 282, 40, 30 }; }
} // namespace

//==============================================================================
ChannelCntrClass::ChannelCntrClass (int channelNumber, PageServices& services)
    : channel (channelNumber),
      background (services.resources().panelPicture),
      sliderMark (services.resources().dot),
      knobStrip (services.resources().smallKnobStrip),
      wheelMark (lookImage (LookPicture::wheelMark))
{
    // The pitch wheel mark starts at 64, the middle of the 0 to 127 range.
    values[pitchWheelIndex] = 64;
    setOpaque (true);
    // Sixteen of these show at once; each keeps its picture and repaints only a changed mark.
    setBufferedToImage (true);
    setSize (width, height);
}

int ChannelCntrClass::getValue (int index) const noexcept
{
    // An index outside the values array reads as 0.
    return juce::isPositiveAndBelow (index, (int) values.size()) ? values[(size_t) index] : 0;
}

juce::Rectangle<int> ChannelCntrClass::indicatorArea (int index) const noexcept
{
    const float s = scale;
    // The slider area runs from sliderTop down 104 scaled pixels, covering the mark's whole
    // travel.
    if (juce::isPositiveAndBelow (index, 9))
        return { columnX (index), (int) ((float) sliderTop * s), (int) ((float) sliderRepaintWidth * s) + 4, (int) (104.0f * s) };
    if (index >= knobIndexBase && index < knobIndexBase + 9)
        // The mark is drawn from one pixel left of where the area starts: one column more.
        return { columnX (index - knobIndexBase) - 3, 0, 23, 22 };
    if (index >= switchIndexBase && index < switchIndexBase + 9)
        return { columnX (index - switchIndexBase) - 2, 62, 14, 14 };
    if (index == pitchWheelIndex || index == modWheelIndex)
    {
        const int x = index == pitchWheelIndex ? pitchWheelX : modWheelX;
        // The wheel area spans the slot drawn in paint, with a fixed height of 40.
        return { (int) ((float) x * s), (int) ((float) wheelSlotTop * s), (int) ((float) wheelSlotWidth * s), 40 };
    }
    return {};
}

void ChannelCntrClass::setValue (int index, int value)
{
    // Accepted indices are sliders 0 to 8, indices 9 to 12, knobs 20 to 28 and switches 30 to 38;
    // any other index is ignored.
    const bool kept = juce::isPositiveAndBelow (index, 13) || (index >= knobIndexBase && index < knobIndexBase + 9)
                   || (index >= switchIndexBase && index < switchIndexBase + 9);
    if (! kept)
        return;
    // For example, setValue(25, 200) stores 127 and repaints the knob mark of column 5.
    const auto v = (juce::uint8) juce::jlimit (0, 127, value);
    // An unchanged value causes no repaint, which keeps sixteen strips cheap when values are
    // resent.
    if (values[(size_t) index] == v)
        return;
    values[(size_t) index] = v;
    const auto area = indicatorArea (index);
    // Indices from 9 to 12 other than the two wheels have an empty area and repaint nothing.
    if (! area.isEmpty())
        repaint (area);
}

void ChannelCntrClass::setStripBounds (float pageScale, int x, int y)
{
    // Strips draw at half the page scale. The component keeps its fixed width and height.
    scale = pageScale * 0.5f;
    setBounds (x, y, width, height);
}

void ChannelCntrClass::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (juce::Colours::black);
    g.drawImageAt (background, 0, 0);

    g.setColour (juce::Colour (0xFFAAAAAA));
    g.setFont (lookFont ("Arial", 24.0f * s));
    // Channels are shown counting from 1.
    g.drawText (juce::String (channel + 1), (int) (12.0f * s), (int) (20.0f * s), 20, (int) (16.0f * s),
                juce::Justification::centredLeft, false);

    for (int i = 0; i < 9; ++i)
    {
        const int x = columnX (i);
        g.setColour (juce::Colours::black);
        // Value 0 puts the mark at (travel + top) * s and value 127 at top * s, so higher values
        // draw higher.
        const float markY = (float) (sliderTravel + sliderTop) * s - (float) values[(size_t) i] * (float) sliderTravel * s / 127.0f;
        g.drawImageAt (sliderMark, x, (int) markY);

        // For example, value 64 gives 31.7, so frame 31 is drawn from x = 775 in the 25-pixel-wide
        // strip image.
        const int frame = juce::jmin ((int) ((float) values[(size_t) (knobIndexBase + i)] * 0.496f), 63);
        g.drawImage (knobStrip, x - 3, 6, 12, 12, 25 * frame, 0, 25, 25);

        // Any nonzero switch value draws the lit colour.
        g.setColour (values[(size_t) (switchIndexBase + i)] >= 1 ? juce::Colour (0xFF00FFFF) : juce::Colour (0xFFEEEEEE));
        g.drawRect (x - 1, 63, 7, 1, 1);
    }

    for (auto [x, index] : { std::pair { pitchWheelX, (int) pitchWheelIndex }, { modWheelX, (int) modWheelIndex } })
    {
        g.setColour (juce::Colour (0xFF777777));
        g.drawRect ((int) ((float) x * s), (int) ((float) wheelSlotTop * s), 6, 36, 1);
        // Uses the same value-to-height mapping as the slider marks, over the wheel's own travel.
        const float y = (float) (wheelTravel + wheelSlotTop) * s - (float) values[(size_t) index] * (float) wheelTravel * s / 127.0f;
        g.setColour (juce::Colours::black);
        g.drawImage (wheelMark, { (float) x * s, y, 13.0f * s, 17.0f * s });
    }
}

void ChannelCntrClass::mouseDown (const juce::MouseEvent&)
{
    // The message is delivered asynchronously; kontrols::changeListenerCallback then selects this
    // strip's channel.
    sendChangeMessage();
}

//==============================================================================
kontrols::kontrols (PageServices& s) : services (s)
{
    // Caches the texts 0 to 127 so that valueText can return code-0 values by reference without
    // building a string.
    for (int v = 0; v < 128; ++v)
        numberTexts.add (juce::String (v));

    // The page's own wheels only hold the selected channel's positions: never shown.
    pitchWheel.setBounds (-100, 90, 33, 130);
    modWheel.setBounds (-150, 90, 33, 130);
    addChildComponent (pitchWheel);
    addChildComponent (modWheel);

    for (int j = 0; j < 9; ++j)
    {
        // Each control gets its column as id, a 0 to 127 range and its set-up place, and is added
        // hidden until the loop below shows it.
        auto make = [this] (int id, juce::Rectangle<int> r, int style)
        {
            auto c = std::make_unique<TavCont> (services.resources());
            c->setup (id, {}, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 127, style);
            addChildComponent (*c);
            return c;
        };
        sliders[(size_t) j] = make (j, sliderPlace (j), TavCont::verticalSlider);
        switches[(size_t) j] = make (j, switchPlace (j), TavCont::pictureToggle);
        switches[(size_t) j]->secondCaption = juce::String (j + 1);
        knobs[(size_t) j] = make (j, knobPlace (j), TavCont::knob);
    }

    // This must follow control creation, since it hands each slider its background. It runs before
    // the channel buttons exist, so paintPanel skips their empty slots.
    renderPanelImage();

    nameLine.setup ({}, "Arial", 12.0f, juce::Colour (0xFFBBBBBB));
    nameLine.setBounds (754, 212, 200, 14);
    addAndMakeVisible (nameLine);

    for (auto* group : { &sliders, &knobs, &switches })
        for (auto& c : *group)
        {
            c->setVisible (true);
            c->addListener (this);
        }
    // The page starts bound to channel 0's parameters.
    bindControls (0);
    for (int j = 0; j < 9; ++j)
    {
        sliders[(size_t) j]->sliderCapKind = sliderCapKinds[j];
        for (auto* group : { &sliders, &switches, &knobs })
            (*group)[(size_t) j]->hoverReporting = true;
    }

    for (int n = 0; n < 16; ++n)
    {
        auto b = std::make_unique<TavBut> (juce::String (n + 1), 0, TavBut::pictureSwitch, false, 12.0f, 20);
        b->textColour = juce::Colours::white;
        // These are temporary places; setPanelBounds moves the buttons beside the offset panel.
        b->setButtonBounds (60 * (n % 4), 50 * (n / 4), 50, 36);
        addAndMakeVisible (*b);
        b->addListener (this);
        channelButtons[(size_t) n] = std::move (b);
    }

    for (int n = 0; n < 16; ++n)
    {
        auto strip = std::make_unique<ChannelCntrClass> (n, services);
        addAndMakeVisible (*strip);
        // Clicks on a strip reach changeListenerCallback.
        strip->addChangeListener (this);
        strips[(size_t) n] = std::move (strip);
    }
}

kontrols::~kontrols()
{
    // The page detaches from each strip before its members are destroyed.
    for (auto& strip : strips)
        strip->removeChangeListener (this);
}

void kontrols::renderPanelImage()
{
    // Each slider keeps its own copy of the surface under it and repaints from that alone.
    juce::Image panel (juce::Image::RGB, surfaceWidth, surfaceHeight, true);
    {
        juce::Graphics g (panel);
        // Painted at origin 0,0, so each slider's background matches its set-up place rather than
        // the offset place.
        paintPanel (g, 0, 0);
    }
    for (auto& slider : sliders)
        slider->takeBackground (panel);
}

void kontrols::bindControls (int channel)
{
    const auto& map = services.parameters();
    for (int j = 0; j < 9; ++j)
    {
        const std::pair<TavCont*, int> bindings[] = { { sliders[(size_t) j].get(), sliderControllers[j] },
                                                      { knobs[(size_t) j].get(), knobControllers[j] },
                                                      { switches[(size_t) j].get(), switchControllers[j] } };
        for (auto [control, controller] : bindings)
        {
            // Parameter index for this controller number on the given channel.
            const int parameter = paramindex::controller (channel, controller);
            control->setAddress (parameter, map.getDisplayKind (parameter), channel);
        }
    }
}

//==============================================================================
void kontrols::setPanelBounds (int x, int y, int width, int height)
{
    pageWidth = width;
    pageHeight = height;
    // For example, a width of 1150 gives an offset of 100, centring the 950-wide surface.
    xOffset = (width - surfaceWidth) / 2;
    yOffset = 4;
    const auto place = [this] (TavCont& c, juce::Rectangle<int> r)
    {
        const float s = c.scale;
        // Each control scales by its own scale factor, and the page offset is added before
        // scaling.
        c.setBounds ((int) ((float) (xOffset + r.getX()) * s), (int) ((float) (yOffset + r.getY()) * s),
                     (int) ((float) r.getWidth() * s), (int) ((float) r.getHeight() * s));
    };
    for (int j = 0; j < 9; ++j)
    {
        place (*sliders[(size_t) j], sliderPlace (j));
        place (*knobs[(size_t) j], knobPlace (j));
        place (*switches[(size_t) j], switchPlace (j));
    }
    for (int n = 0; n < 16; ++n)
        channelButtons[(size_t) n]->setButtonBounds (xOffset + 694 + 60 * (n % 4), 64 + 50 * (n / 4), 50, 36);
    setBounds (x, y, width, height);
    pitchWheel.setBounds (xOffset - 100, 94, 33, 130);
    modWheel.setBounds (xOffset - 150, 94, 33, 130);
    for (int n = 0; n < 16; ++n)
        strips[(size_t) n]->setStripBounds (pageScale, xOffset - 8 + 244 * (n % 4), 372 + 82 * (n / 4));
    nameLine.setBounds (xOffset + 730, 300, 160, 24);
}

void kontrols::show()
{
    // Restores the place that hide moved the page from; before the first hide, the current bounds
    // stay.
    if (! savedBounds.isEmpty())
        setBounds (savedBounds);
    showInPlace();
}

void kontrols::showInPlace()
{
    services.recordPageCode (pageControls);
    setVisible (true);
}

void kontrols::hide()
{
    savedBounds = getBounds();
    // The page is parked off-screen as well as hidden.
    setBounds (-2000, -2000, 50, 50);
    setVisible (false);
}

//==============================================================================
const juce::String& kontrols::valueText (int parameter, int value)
{
    const int code = services.parameters().getValueTextCode (parameter);
    // The returned reference is either a cached number text or scratchText. The next call
    // overwrites scratchText, so a caller must use the text before calling again.
    if (code == 0 && juce::isPositiveAndBelow (value, numberTexts.size()))
        return numberTexts.getReference (value);
    scratchText = services.getValueText (code, value);
    return scratchText;
}

void kontrols::show (TavCont& control, int parameter, int value)
{
    const auto& text = valueText (parameter, value);
    // The comparison uses the clamped value the control actually holds, but the raw value is what
    // gets passed on.
    const int shown = juce::jlimit (control.getMinimum(), control.getMaximum(), value);
    if (control.getValue() == shown && control.getValueText() == text)
        return;
    control.setValueAndText (value, text);
}

void kontrols::selectChannel (int channel)
{
    channel = juce::jlimit (0, 15, channel);
    // The previous button is untoggled first, so exactly one channel button shows as selected.
    auto& previous = *channelButtons[(size_t) selectedChannel];
    previous.setToggleState (false);
    previous.repaint();
    selectedChannel = channel;
    auto& button = *channelButtons[(size_t) channel];
    button.setToggleState (true);
    button.repaint();

    // Rebinding comes before the values are loaded, so show() formats with the new channel's
    // parameters.
    bindControls (channel);
    for (int j = 0; j < 9; ++j)
    {
        const std::pair<TavCont*, int> controls[] = { { sliders[(size_t) j].get(), sliderControllers[j] },
                                                      { knobs[(size_t) j].get(), knobControllers[j] },
                                                      { switches[(size_t) j].get(), switchControllers[j] } };
        for (auto [control, controller] : controls)
        {
            const int parameter = paramindex::controller (channel, controller);
            show (*control, parameter, services.getParameterValue (parameter));
        }
    }

    const auto& strip = *strips[(size_t) channel];
    // Wheel positions come from the strip, which keeps them for every channel, not only the
    // selected one.
    pitchWheel.setValue (strip.getValue (ChannelCntrClass::pitchWheelIndex), false);
    modWheel.setValue (strip.getValue (ChannelCntrClass::modWheelIndex), false);
}

void kontrols::showParameter (int parameter, int value)
{
    const auto& map = services.parameters();
    // Only parameters whose display kind is controller are shown; all others return here.
    if (map.getDisplayKind (parameter) != dkController)
        return;
    const int channel = map.getChannel (parameter);
    const int controller = map.getNumber (parameter);
    if (! juce::isPositiveAndBelow (channel, 16))
        return;
    auto& strip = *strips[(size_t) channel];

    // Sliders are checked first and reach the strip for every channel.
    for (int j = 0; j < 9; ++j)
    {
        if (controller == sliderControllers[j])
        {
            if (channel == selectedChannel)
                show (*sliders[(size_t) j], parameter, value);
            strip.setValue (j, value);
            return;
        }
    }
    // Knob and switch values of a channel that is not selected do not reach its strip.
    if (channel != selectedChannel)
        return;
    // From here on the channel is the selected one.
    for (int j = 0; j < 9; ++j)
    {
        if (controller == switchControllers[j])
        {
            show (*switches[(size_t) j], parameter, value);
            strip.setValue (switchIndexBase + j, value);
            return;
        }
        if (controller == knobControllers[j])
        {
            show (*knobs[(size_t) j], parameter, value);
            strip.setValue (knobIndexBase + j, value);
            return;
        }
    }
}

void kontrols::refreshAll()
{
    // Walks all 16 × 27 parameters. Knob and switch values of unselected channels stop inside
    // showParameter.
    for (int channel = 0; channel < 16; ++channel)
        for (const int* controllers : { sliderControllers, knobControllers, switchControllers })
            for (int j = 0; j < 9; ++j)
            {
                const int parameter = paramindex::controller (channel, controllers[j]);
                showParameter (parameter, services.getParameterValue (parameter));
            }
}

void kontrols::showModWheel (int channel, int value)
{
    if (! juce::isPositiveAndBelow (channel, 16))
        return;
    if (channel == selectedChannel)
        modWheel.setValue (value, false);
    // The strip always follows the wheel; the page's hidden wheel follows it only for the selected
    // channel.
    strips[(size_t) channel]->setValue (ChannelCntrClass::modWheelIndex, value);
}

void kontrols::showPitchWheel (int channel, int value)
{
    if (! juce::isPositiveAndBelow (channel, 16))
        return;
    if (channel == selectedChannel)
        pitchWheel.setValue (value, false);
    strips[(size_t) channel]->setValue (ChannelCntrClass::pitchWheelIndex, value);
}

void kontrols::showControlName (int parameter)
{
    auto name = services.getParameterDisplayName (parameter);
    // Parameters without a display name are shown by number.
    if (name.isEmpty())
        name = "MIDI " + juce::String (parameter);
    nameLine.setText (name);
}

//==============================================================================
void kontrols::tavContChanged (TavCont*, ControlEvent event)
{
    handleControlEvent (event.word);
}

void kontrols::handleControlEvent (juce::int64 word)
{
    const ControlEvent event { word };
    const int parameter = event.parameter();
    const int value = event.value();
    switch (event.kind())
    {
        case eventkind::pointerEntered:
            showControlName (parameter);
            break;
        case eventkind::pointerLeft:
            nameLine.setText ({});
            break;
        case eventkind::valueChanged:
        case eventkind::toggled:
            // The page and strip mirror an edit only when the event's channel is the selected one,
            // but the change is applied to services in every case.
            if (event.channel() == selectedChannel)
                showParameter (parameter, value);
            services.applyParameterChange (parameter, value);
            break;
        default:
            break;
    }
}

void kontrols::tavButtonClicked (TavBut* button, int)
{
    // Finds which channel button was clicked; a button not in the list is ignored.
    for (int n = 0; n < 16; ++n)
        if (channelButtons[(size_t) n].get() == button)
        {
            selectChannel (n);
            return;
        }
}

void kontrols::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int n = 0; n < 16; ++n)
        if (strips[(size_t) n].get() == source)
        {
            selectChannel (n);
            return;
        }
}

//==============================================================================
void kontrols::paint (juce::Graphics& g)
{
    // The surface is drawn once for each size and place of the page, then copied.
    if (surface.getWidth() != getWidth() || surface.getHeight() != getHeight() || surfaceX != xOffset || surfaceY != yOffset)
    {
        // jmax keeps the image at least 1×1 while the page has no size yet.
        surface = juce::Image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), false);
        juce::Graphics sg (surface);
        sg.fillAll (juce::Colour (0xFF191919));
        paintPanel (sg, xOffset, yOffset);
        surfaceX = xOffset;
        surfaceY = yOffset;
        // Counts how many times the surface has been repainted.
        ++surfaceRenders;
    }
    g.drawImageAt (surface, 0, 0);
}

void kontrols::paintPanel (juce::Graphics& g, int X, int Y)
{
    auto& look = services.look();
    const auto& third = look.getTexture (FeelAndLook::Texture::c);
    const auto& band = look.getTexture (FeelAndLook::Texture::strip);
    const auto& first = look.getTexture (FeelAndLook::Texture::a);
    // Here pageScale only scales the font sizes; all geometry is unscaled set-up pixels.
    const float s = pageScale;

    look.drawTiledPanelLarge (g, X, Y);
    g.setColour (juce::Colours::black);

    // Header bar and the bars between the columns.
    for (int i = 0; i < 5; ++i)
        g.drawImage (third, X + 53 + 100 * i, Y + 14, 100, 16, 0, 0, 200, 36);
    g.drawImage (third, X + 553, Y + 14, 96, 16, 0, 0, 192, 36);
    // Three-pixel vertical bars at both ends of the panel, in three rows.
    for (int x : { X + 53, X + 647 })
        for (int y : { Y + 14, Y + 114, Y + 180 })
            g.drawImage (third, x, y, 3, 100, 0, 0, 6, 200);
    // Dividers between the nine columns, 66 apart starting at x = 119.
    for (int m = 1; m <= 8; ++m)
        g.drawImage (third, X + 53 + 66 * m, Y + 14, 3, 86, 0, 0, 6, 172);

    for (int j = 0; j < 9; ++j)
    {
        const int x = X + 56 + 66 * j;
        g.drawImage (third, x, Y + 100, 63, 100, 0, 0, 126, 200);
        g.drawImage (third, x, Y + 180, 63, 100, 0, 0, 126, 200);
        g.drawImage (band, x, Y + 266, 63, 14, 0, 0, 126, 28);
    }

    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", 12.0f, juce::Font::bold));
    g.drawText ("CONTROL", X + 42, Y + 12, 620, 22, juce::Justification::centred, true);

    g.setFont (lookFont ("Arial", 11.0f * s));
    for (int j = 0; j < 9; ++j)
    {
        const int x = X + 56 + 66 * j;
        g.setColour (juce::Colour (0xFFDDDDDD));
        g.drawText (knobCaptions[j], x, Y + 86, 66, 12, juce::Justification::centred, false);
        g.drawText (switchCaptions[j], x, Y + 314, 66, 12, juce::Justification::centred, false);
        g.setColour (juce::Colours::white);
        g.drawText (footages[j], x, Y + 268, 66, 12, juce::Justification::centred, false);
    }

    g.setFont (lookFont ("Arial", 10.0f * s));
    g.setColour (juce::Colour (0xFFC3835B));
    for (int j = 0; j < 9; ++j)
        g.drawText (organCaptions[j], X + 56 + 66 * j, Y + 327, 66, 12, juce::Justification::centred, false);
    // Rules under the two organ caption groups; they are drawn before the labels that sit on them.
    g.fillRect (X + 123, Y + 347, 186, 1);
    g.fillRect (X + 339, Y + 347, 230, 1);

    g.setColour (juce::Colours::black);
    g.drawImage (band, X + 103, Y + 339, 50, 11, 0, 0, 100, 22);
    g.drawImage (band, X + 319, Y + 339, 36, 11, 0, 0, 72, 22);
    g.setColour (juce::Colours::white);
    g.drawText ("CHOR/VIB", X + 103, Y + 339, 50, 12, juce::Justification::centred, false);
    g.drawText ("PERC", X + 319, Y + 339, 36, 12, juce::Justification::centred, false);

    look.drawTiledPanelSmall (g, X + 680, Y + 14);
    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", 12.0f, juce::Font::bold));
    g.drawText ("CHANNEL", X + 680, Y + 12, 256, 22, juce::Justification::centred, true);

    g.setColour (juce::Colours::black);
    for (auto& button : channelButtons)
        if (button != nullptr)
        {
            const auto b = button->getBounds();
            // A texture strip ten pixels above each channel button.
            g.drawImage (first, b.getX(), b.getY() - 10, b.getWidth(), 14, 0, 0, 2 * b.getWidth(), 28);
        }
}
