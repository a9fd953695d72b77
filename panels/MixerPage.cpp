/*
 * Builds the mixer page: a row of sixteen program tiles above sixteen channel strips of fourteen
 * controls each, all drawn over one background image that is painted once. Each strip owns its
 * controls, but the page listens to every control. An edit goes through tavContChanged to
 * handleControlEvent, which shows the value and passes it to services.applyParameterChange. Values
 * changed elsewhere arrive through showParameter, which sends the program number to
 * showProgramSlot, and that call re-shows the whole strip. Tile clicks are copied into the page's
 * event list and announced with a change message.
 */
#include "panels/MixerPage.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"
#include "model/ObjectBankStore.h"
#include "model/ProgramEdit.h"

namespace
{
// How each strip control is set up, in strip pixels; entry k is control k.
struct StripControlSpec
{
    // Caption passed to the control's setup; an empty string gives a control without one.
    const char* label;
    // Position and size inside the strip, the value range, and one of TavCont's style constants.
    int x, y, w, h, minimum, maximum, style;
};

// The row index is the control number k, which is also the parameter number inside a channel
// block. More rows than controlCount would not compile.
constexpr StripControlSpec stripControls[Mixer_Channel::controlCount] = {
    { "Insert", 2, 2, 54, 26, 1, 2048, TavCont::pictureValueBox },
    { "", 12, 40, 34, 14, 0, 1, TavCont::steppingButton },
    { "", 36, 64, 14, 12, 0, 1, TavCont::centredLedSwitch },
    { "Aux 1", 2, 82, 54, 26, 1, 2048, TavCont::pictureValueBox },
    { "", 2, 110, 54, 60, 0, 100, TavCont::knob },
    { "", 12, 170, 34, 11, 0, 1, TavCont::steppingButton },
    { "Aux 2", 2, 190, 54, 26, 1, 2048, TavCont::pictureValueBox },
    { "", 2, 218, 54, 60, 0, 120, TavCont::knob },
    { "", 12, 278, 34, 14, 0, 1, TavCont::steppingButton },
    { "Pan", 2, 294, 54, 76, -64, 64, TavCont::knob },
    { "", 14, 388, 42, 164, -96, 24, TavCont::verticalSlider },
    // The program number, solo and mute lie outside the strip: they only carry values.
    { "", -100, -100, 10, 10, 0, 2560, TavCont::pushValueBox },
    { "", -100, 348, 30, 14, 0, 1, TavCont::ledSwitch },
    { "", -100, 368, 30, 14, 0, 1, TavCont::ledSwitch },
};

// Names only the indices the page code uses; the other rows (knobs, pan, solo, mute) are reached
// only through the table.
enum StripControl
{
    insertChain = 0, insertOut = 1, fxAlloc = 2, aux1Chain = 3, aux1Out = 5, aux2Chain = 6,
    aux2Out = 8, level = 10, programNumber = 11
};

// Same index as level. paint puts the "Level" caption 14 pixels above the fader's top, at y 388 -
// 14 = 374.
constexpr int levelControl = 10;
const juce::Colour stripTextColour { 0xFFDDDDDD };
const juce::Colour frameLineColour { 0xFF5B5B5B };

// The three FX-chain value boxes (0, 3, 6). tavContChanged also reports edits to these upward as
// slot events.
bool isFxChainControl (int k) noexcept { return k == insertChain || k == aux1Chain || k == aux2Chain; }
} // namespace

// The value texts of the strip controls with small ranges, made once for the page: moving a
// fader or a knob then shows its text without making one at every step.
class MixerValueTexts
{
public:
    // Builds one table per listed code, holding every value from lo to hi. For example, the pan
    // entry holds 129 texts for -64..64.
    explicit MixerValueTexts (PageServices& s) : services (s)
    {
        // On/off, percent, aux 2 level, pan and level.
        for (auto [code, lo, hi] : { std::tuple { 778, 0, 1 }, { 782, 0, 100 }, { 118, 0, 120 }, { 107, -64, 64 }, { 108, -96, 24 } })
        {
            // The texts start empty and are filled below. minimum turns a value into an index.
            Table t { code, lo, {} };
            for (int v = lo; v <= hi; ++v)
                t.texts.add (services.getValueText (code, v));
            tables.push_back (std::move (t));
        }
    }

    // The reference stays valid only until the next uncached lookup, because each uncached text
    // goes into the one scratch string.
    const juce::String& text (int code, int value)
    {
        // The first table with the code whose range holds the value wins. Pan value 0 reads index
        // 0 - (-64) = 64, while value 130 for code 118 (0..120, 121 texts) falls through.
        for (auto& t : tables)
            if (t.code == code && juce::isPositiveAndBelow (value - t.minimum, t.texts.size()))
                return t.texts.getReference (value - t.minimum);
        // Values outside every table, and codes with no table, are made afresh on each call.
        scratch = services.getValueText (code, value);
        return scratch;
    }

private:
    struct Table
    {
        // code is the value-text code looked up; minimum is the value stored at index 0.
        int code, minimum;
        juce::StringArray texts;
    };
    PageServices& services;
    std::vector<Table> tables;
    juce::String scratch;
};

//==============================================================================
Mixer_Channel::Mixer_Channel (PageServices& services, int channelNumber, const juce::Image& mixerBackground)
    : channel (channelNumber)
{
    // The strip's slice of the page background, shared with it rather than copied.
    stripImage = mixerBackground.getClippedImage ({ ChMixerComp::stripPitch * channel, MixButt::height, width, height });
    // Opaque is accurate because the strip's background slice covers its whole 58 x 582 area.
    setOpaque (true);
    // The strip keeps its painted self: showing the page draws sixteen pictures, and a
    // changed control paints only its own area into the picture again.
    setBufferedToImage (true);

    // Sits just left of the fader, which starts at x 14, and runs down beside it from y 406.
    meter.setBounds (8, 406, 5, 109);
    addAndMakeVisible (meter);

    for (int k = 0; k < controlCount; ++k)
    {
        const auto& spec = stripControls[k];
        auto control = std::make_unique<TavCont> (services.resources());
        // The label and range come from the table row for k. The page later gives each control its
        // address.
        control->setup (k, spec.label, spec.x, spec.y, spec.w, spec.h, spec.minimum, spec.maximum, spec.style);
        // The routing captions keep the control's own grey: the strip's light text would
        // vanish on the light button they sit on.
        if (spec.style == TavCont::steppingButton)
            control->valueCaptions = { "PRG", "PRE" };
        else
            control->valueColour = stripTextColour;
        // Added hidden. createStrips shows each control only after giving it its address and
        // listener.
        addChildComponent (*control);
        controls[(size_t) k] = std::move (control);
    }

    // Sits below the fader, which ends at y 552.
    categoryLabel.setBounds (0, 565, 58, 18);
    addAndMakeVisible (categoryLabel);
}

Mixer_Channel::~Mixer_Channel() = default;

// Linear search of the fourteen controls. tavContChanged uses it to turn the reporting control
// back into its number k.
int Mixer_Channel::indexOf (const TavCont* control) const noexcept
{
    for (int k = 0; k < controlCount; ++k)
        if (controls[(size_t) k].get() == control)
            return k;
    return -1;
}

void Mixer_Channel::paint (juce::Graphics& g)
{
    // Draws the shared background slice first, then the caption over it, centred across the strip.
    g.drawImageAt (stripImage, 0, 0);
    g.setColour (stripTextColour);
    g.setFont (lookFont ("Arial", 12.0f));
    g.drawText ("Level", 0, stripControls[levelControl].y - 14, getWidth(), 14, juce::Justification::centred, false);
}

void Mixer_Channel::tavContChanged (TavCont*, ControlEvent event)
{
    // Events pile up here. This class never clears the list; whoever reads the list must clear it.
    events.add (event);
    sendChangeMessage();
}

//==============================================================================
MixButt::MixButt (PageServices& s) : services (s)
{
    // One tile per channel at the 61-pixel strip pitch, so tile i sits over strip i; tile 15
    // starts at x 915.
    for (int i = 0; i < 16; ++i)
    {
        auto slot = std::make_unique<NameSlot> (NameSlot::programTile, i);
        slot->setBounds (ChMixerComp::stripPitch * i, 18, 58, 70);
        addAndMakeVisible (*slot);
        slots[(size_t) i] = std::move (slot);
    }
    // The 944 width holds only until the page calls setRowBounds.
    setSize (944, height);
}

void MixButt::setRowBounds (int x, int width)
{
    // The row always sits at the page's top edge, at its fixed 88-pixel height.
    setBounds (x, 0, width, height);
}

void MixButt::paint (juce::Graphics& g)
{
    g.setColour (frameLineColour);
    g.drawLine (0.0f, 0.5f, (float) getWidth(), 0.5f, 1.0f);
    // Compared against n, which counts from 1.
    const int current = services.getCurrentChannel();
    for (int n = 1; n <= 16; ++n)
    {
        // b is one pixel left of strip n - 1. For n = 2, b = 60, which is the gap column before
        // the strip at x 61.
        const int b = ChMixerComp::stripPitch * (n - 1) - 1;
        const auto caption = "Chn. " + juce::String (n);
        // The current channel gets a boxed, bold caption. Every other channel gets a full-height
        // separator at b; for channel 1 that separator is at x -1, outside the row.
        if (n == current)
        {
            g.setColour (juce::Colour (0xFF50575F));
            g.fillRect (b + 1, 0, 59, 18);
            g.setColour (juce::Colour (0xFF80ABC0));
            g.drawRect (b + 1, 0, 59, 18, 1);
            g.setColour (juce::Colours::white);
            g.setFont (lookFont ("Arial", 12.0f, juce::Font::bold));
        }
        else
        {
            g.setColour (frameLineColour);
            g.fillRect (b, 0, 1, height);
            g.setColour (stripTextColour);
            g.setFont (lookFont ("Arial", 12.0f));
        }
        g.drawText (caption, b, 2, 58, 14, juce::Justification::centred, false);
    }
}

//==============================================================================
ChMixerComp::ChMixerComp (PageServices& s)
    : services (s), valueTexts (std::make_unique<MixerValueTexts> (s))
{
    // Must run before createStrips, because each strip clips its slice out of mixerBackground.
    buildStripBackground();
    createStrips();
    setSize (944, 682);
}

ChMixerComp::~ChMixerComp()
{
    // The tile row is still alive here, since members are destroyed only after this body, so the
    // page can stop listening to each tile.
    for (int i = 0; i < 16; ++i)
        nameSlotRow->getSlot (i).removeChangeListener (this);
}

void ChMixerComp::buildStripBackground()
{
    // With scaleFactor at 1 the frame is 58 x 582, the size of one strip.
    const int w = (int) (58.0f * scaleFactor), h = (int) (582.0f * scaleFactor);
    // Transparent ARGB, so only the frame lines and captions cover the page background when it is
    // stamped.
    juce::Image frame (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (frame);
        g.setColour (frameLineColour);
        g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 4.0f, 1.0f);
        // Boxes around the control groups: the insert block, the aux 1 block, the aux 2 block, and
        // pan.
        for (auto r : { juce::Rectangle<int> (0, 0, 58, 56), { 0, 78, 58, 108 }, { 0, 185, 58, 108 }, { 0, 292, 58, 83 } })
            g.drawRect (r, 1);
        g.setColour (juce::Colour (0xFFBBBBBB));
        g.setFont (lookFont ("Arial", 11.0f));
        g.drawText ("Output", 12, 26, 34, 16, juce::Justification::centred, false);
        g.drawText ("Alloc.", 2, 61, 34, 16, juce::Justification::centred, false);
    }

    // The whole background is opaque: an image without alpha is the cheapest to draw from.
    mixerBackground = juce::Image (juce::Image::RGB, FeelAndLook::mixerWidth, FeelAndLook::mixerHeight, true);
    juce::Graphics g (mixerBackground);
    services.look().paintMixerBackground (g);
    // Stamps the frame at every strip's x, below the 88-pixel tile row, to match where
    // setPanelBounds puts the strips.
    for (int i = 0; i < 16; ++i)
        g.drawImageAt (frame, stripPitch * i, MixButt::height);
    // Drawn last, so the translucent gradient shades the frames as well as the page background.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1AC3C3C3), 40.0f, 232.0f, juce::Colour (0x68030403), 1168.0f, 616.0f, false));
    g.fillRect (0, 0, 976, 626);
}

void ChMixerComp::createStrips()
{
    // The tile row must exist before the loop, which registers the page with each tile.
    nameSlotRow = std::make_unique<MixButt> (services);
    addAndMakeVisible (*nameSlotRow);

    const auto& map = services.parameters();
    for (int i = 0; i < 16; ++i)
    {
        auto strip = std::make_unique<Mixer_Channel> (services, i, mixerBackground);
        addAndMakeVisible (*strip);
        nameSlotRow->getSlot (i).addChangeListener (this);
        strips[(size_t) i] = std::move (strip);
    }

    // Every strip has the same count, so strip 0's count serves for all of them.
    controlsPerStrip = strips[0]->getControlCount();
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < controlsPerStrip; ++k)
        {
            auto& control = strips[(size_t) i]->getControl (k);
            control.addListener (this);
            // Gives each control its number k, the display kind the map holds for k, and its
            // channel i.
            control.setAddress (k, map.getDisplayKind (k), i);
            control.setVisible (true);
        }
}

void ChMixerComp::setPanelBounds (int x, int y, int width, int height)
{
    stripAreaY = y;
    stripAreaWidth = width;
    stripAreaHeight = height;
    // Centres the 974-pixel strip area. A width of 1100 gives x 63; anything narrower than 974
    // gives 0.
    stripAreaX = juce::jmax (0, (width - 974) / 2);
    setBounds (x, y, width, height);
    // The tile row shares the strips' x, so each tile stays over its strip.
    nameSlotRow->setRowBounds (stripAreaX, width);
    for (int i = 0; i < 16; ++i)
        strips[(size_t) i]->setBounds (stripAreaX + stripPitch * i, MixButt::height, Mixer_Channel::width, Mixer_Channel::height);
}

void ChMixerComp::show()
{
    // Restores the bounds saved by hide. Before the first hide, savedBounds is empty and the
    // current bounds stay.
    if (! savedBounds.isEmpty())
        setBounds (savedBounds);
    showInPlace();
}

void ChMixerComp::showInPlace()
{
    shown = true;
    setVisible (true);
    // Reports this page as the current one each time it is shown.
    services.recordPageCode (pageMixer);
}

void ChMixerComp::hide()
{
    // Saves the bounds for show and parks the page far off-screen as well as hiding it.
    savedBounds = getBounds();
    shown = false;
    setBounds (-4000, 50, 50, 50);
    setVisible (false);
}

//==============================================================================
void ChMixerComp::showParameter (int parameter, int value)
{
    // Only the sixteen mixer blocks belong to the page.
    if (! juce::isPositiveAndBelow (parameter, 256))
        return;
    // The map splits the parameter into a channel and a control number k inside the channel block.
    const auto& map = services.parameters();
    const int channel = map.getChannel (parameter);
    const int k = map.getNumber (parameter);
    // 13 is the last control number.
    if (k > 13 || ! juce::isPositiveAndBelow (channel, 16))
        return;
    // The program number has no visible control; it updates the tile and label instead.
    if (k == programNumber)
    {
        showProgramSlot (parameter, value);
        return;
    }

    auto& control = strips[(size_t) channel]->getControl (k);
    // Looked up before the comparison below, which needs it.
    const auto& text = valueTexts->text (map.getValueTextCode (parameter), value);
    // A value shown already repaints nothing.
    const int shownValue = juce::jlimit (control.getMinimum(), juce::jmax (control.getMinimum(), control.getMaximum()), value);
    if (control.getValue() == shownValue && control.getValueText() == text)
        return;
    // Passes the value unclamped; the clamp above is used only for the comparison.
    control.setValueAndText (value, text);
}

void ChMixerComp::showProgramSlot (int parameter, int program)
{
    const int channel = services.parameters().getChannel (parameter);
    if (! juce::isPositiveAndBelow (channel, 16))
        return;

    // Four digits with leading zeros: 42 becomes "0042", and a five-digit number stays as it is.
    const auto numberText = juce::String (program).paddedLeft ('0', 4);
    juce::String name;
    int category = 0, subType = 0;
    {
        // The part is read under its lock, and only copies leave the block.
        const juce::ScopedLock sl (services.getPartLock (channel));
        const auto& part = services.programEdit (channel);
        name = part.getProgramName();
        category = part.getCategory();
        subType = part.getSubType();
    }

    // The slot and the label repaint only when what they show changes.
    auto& slot = nameSlotRow->getSlot (channel);
    // The last name given to this tile, kept to compare against the part's name.
    auto& shownName = shownProgramNames[(size_t) channel];
    if (slot.getTopText() != numberText || name != shownName || slot.getCategory() != category || slot.getSubType() != subType)
    {
        // Updates the number, name and category together whenever any one of them differs.
        slot.setProgram (numberText, name, category, subType);
        shownName = name;
    }
    auto& label = strips[(size_t) channel]->getCategoryLabel();
    const auto categoryText = programCategoryName (category);
    if (label.getLabelText() != categoryText)
        label.setLabel (categoryText);
    // A new program changes every value in the strip, so the whole strip is shown again.
    refreshStrip (channel);
}

void ChMixerComp::refreshStrip (int channel)
{
    // Skips the program number: showParameter would send it to showProgramSlot, which calls this
    // method again without end.
    for (int k = 0; k <= 13; ++k)
        if (k != programNumber)
        {
            const int parameter = paramindex::channelParam (channel, k);
            showParameter (parameter, services.getParameterValue (parameter));
        }
}

void ChMixerComp::refreshProgramSlots()
{
    for (int channel = 0; channel < 16; ++channel)
    {
        // Each call reaches showProgramSlot, so this refreshes all sixteen tiles and all their
        // strips.
        const int parameter = paramindex::channelParam (channel, paramindex::kProgram);
        showParameter (parameter, services.getParameterValue (parameter));
    }
}

void ChMixerComp::handleControlEvent (juce::int64 word, bool apply)
{
    // Unpacks the 64-bit event word.
    const ControlEvent event { word };
    // Only value changes and selections change a parameter; every other kind is ignored.
    if (event.kind() != eventkind::valueChanged && event.kind() != eventkind::selected)
        return;
    // A word naming no parameter of a mixer block changes nothing.
    if (! apply || ! juce::isPositiveAndBelow (event.parameter(), 16))
        return;
    // Rebuilds the flat parameter index from the event's channel and number inside the block.
    const int parameter = paramindex::channelParam (event.channel(), event.parameter());
    // The page shows the new value itself, then passes it on.
    showParameter (parameter, event.value());
    services.applyParameterChange (parameter, event.value());
}

void ChMixerComp::postEvent (int slot, int channel)
{
    // Packs the control number and channel into one value. The aux 2 chain (6) on channel 3 gives
    // 6 * 16 + 3 = 99.
    appendEvent (ControlEvent::fromTerms (eventkind::slotClicked, 0, slot * 16 + channel, 0));
}

void ChMixerComp::tavContChanged (TavCont* control, ControlEvent event)
{
    // Only controls whose parent is a strip of this page are handled.
    auto* strip = dynamic_cast<Mixer_Channel*> (control != nullptr ? control->getParentComponent() : nullptr);
    if (strip == nullptr || strip->getParentComponent() != this)
        return;
    const int k = strip->indexOf (control);
    if (k < 0)
        return;

    // A click on the FX Alloc light switches it, as a light a musician clicks is expected to.
    if (k == fxAlloc && event.kind() == eventkind::toggled)
        event = ControlEvent::compose (eventkind::valueChanged, event.parameter(), event.type(), event.channel(), event.value());

    // Edits made on the page itself are always applied.
    handleControlEvent (event.word, true);
    // Edits to an FX-chain box are also reported upward, with k as the slot.
    if (isFxChainControl (k))
        postEvent (k, strip->getChannel());
}

void ChMixerComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Finds which tile sent the message; a source that is no tile is ignored.
    for (int i = 0; i < 16; ++i)
    {
        auto& slot = nameSlotRow->getSlot (i);
        if (&slot != source)
            continue;
        for (auto e : slot.events)
            events.add (e);
        // Cleared after copying, so the same events are not forwarded twice.
        slot.events.clearQuick();
        sendChangeMessage();
        return;
    }
}
