#include "editor/StandIns.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"
#include "model/RecordLayout.h"

StandInPage::StandInPage (PageServices& s, const juce::String& t, juce::Point<int> p)
    : title (t), services (s), parking (p)
{
    setOpaque (true);
    setSize (50, 50);
}

void StandInPage::paint (juce::Graphics& g)
{
    services.look().fillTiledBackground (g, 0, 0, getWidth(), getHeight(), juce::Colour (0xFF161616));
    const auto box = getLocalBounds().withSizeKeepingCentre (juce::jmin (getWidth() - 40, 520), 70);
    g.setColour (juce::Colour (0xCC101113));
    g.fillRect (box);
    services.look().drawPanelFrame (g, box.getX(), box.getY(), box.getWidth(), box.getHeight());
    g.setColour (juce::Colour (0xFFE4E4E4));
    g.setFont (lookFont ("Arial", "Bold", 18.0f));
    g.drawText (title, box.withTrimmedBottom (30), juce::Justification::centredBottom, true);
    g.setColour (juce::Colour (0xFF9A9CA0));
    g.setFont (lookFont ("Arial", 13.0f));
    g.drawText ("This page comes with a later build.", box.withTrimmedTop (40).withTrimmedBottom (10),
                juce::Justification::centredTop, true);
}

void StandInPage::showWithin (juce::Rectangle<int> area, PanelPageCode code)
{
    shown = true;
    setBounds (area);
    toFront (false);
    setVisible (true);
    if (code != pageNone)
        services.recordPageCode (code);
}

void StandInPage::park()
{
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    setBounds (parking.x, parking.y, 50, 50);
}

//==============================================================================
Mixer_Channel::Mixer_Channel (PageServices& s, int c) : channel (c), services (s)
{
    setOpaque (true);
    addAndMakeVisible (meter);
    meter.setBounds (8, 406, 5, 109);
}

void Mixer_Channel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF1B1C1F));
    g.setColour (juce::Colour (0xFF5B5B5B));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
    g.setColour (juce::Colour (0xFFDDDDDD));
    g.setFont (lookFont ("Arial", 12.0f));
    g.drawText ("Level", 0, 374, getWidth(), 14, juce::Justification::centred, false);
    g.drawText (juce::String (services.getParameterValue (paramindex::channelParam (channel, 10))) + " dB",
                18, 460, getWidth() - 20, 14, juce::Justification::centred, false);
}

ChMixerComp::ChMixerComp (PageServices& s) : StandInPage (s, "MIXER", { -4000, 50 })
{
    for (int c = 0; c < 16; ++c)
        addAndMakeVisible (strips.add (new Mixer_Channel (s, c)));
    setSize (944, 682);
}

void ChMixerComp::setPanelBounds (int x, int y, int width, int height)
{
    stripX = juce::jmax (0, (width - 974) / 2);
    setBounds (x, y, width, height);
    for (int i = 0; i < strips.size(); ++i)
        strips.getUnchecked (i)->setBounds (stripX + 61 * i, 88, 58, 582);
}

void ChMixerComp::show()
{
    setBounds (savedBounds);
    showInPlace();
}

void ChMixerComp::showInPlace()
{
    showWithin (getBounds(), pageMixer);
}

void ChMixerComp::hide()
{
    park();
}

void ChMixerComp::showParameter (int parameter, int value)
{
    ++showParameterCalls;
    lastParameter = parameter;
    lastValue = value;
    const int channel = services.parameters().getChannel (parameter);
    if (services.parameters().getNumber (parameter) == paramindex::kProgram)
        repaint (stripX + 61 * channel, 0, 61, 88);
    else
        getStrip (channel).repaint();
}

void ChMixerComp::refreshProgramSlots()
{
    ++refreshCalls;
    repaint();
}

void ChMixerComp::handleControlEvent (juce::int64, bool) {}

void ChMixerComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF111214));
    const int current = services.getCurrentChannel();
    for (int c = 0; c < 16; ++c)
    {
        const int x = stripX + 61 * c;
        const bool lit = c + 1 == current;
        if (lit)
        {
            g.setColour (juce::Colour (0xFF50575F));
            g.fillRect (x, 0, 59, 18);
            g.setColour (juce::Colour (0xFF80ABC0));
            g.drawRect (x, 0, 59, 18, 1);
        }
        g.setColour (lit ? juce::Colours::white : juce::Colour (0xFFDDDDDD));
        g.setFont (lookFont ("Arial", 12.0f, lit ? juce::Font::bold : juce::Font::plain));
        g.drawText ("Chn. " + juce::String (c + 1), x, 2, 58, 14, juce::Justification::centred, false);
        g.setColour (juce::Colour (0xFF9A9CA0));
        g.drawText (juce::String (services.getParameterValue (paramindex::channelParam (c, paramindex::kProgram))).paddedLeft ('0', 4),
                    x, 30, 58, 14, juce::Justification::centred, false);
    }
    g.setColour (juce::Colour (0xFF5B5B5B));
    g.fillRect (0, 87, getWidth(), 1);
}

//==============================================================================
kontrols::kontrols (PageServices& s) : StandInPage (s, "CONTROLS", { -2000, -2000 }) {}

void kontrols::setPanelBounds (int x, int y, int width, int height) { setBounds (x, y, width, height); }
void kontrols::show()        { setBounds (savedBounds); showInPlace(); }
void kontrols::showInPlace() { showWithin (getBounds(), pageControls); }
void kontrols::hide()        { park(); }
void kontrols::selectChannel (int channel) { selectedChannel = juce::jlimit (0, 15, channel); }

void kontrols::showParameter (int parameter, int value)
{
    ++showParameterCalls;
    lastParameter = parameter;
    lastValue = value;
    repaint();
}

void kontrols::refreshAll()
{
    ++refreshCalls;
    repaint();
}

void kontrols::showModWheel (int channel, int value)
{
    if (juce::isPositiveAndBelow (channel, 16))
        modWheel[channel] = value;
}

void kontrols::showPitchWheel (int channel, int value)
{
    if (juce::isPositiveAndBelow (channel, 16))
        pitchWheel[channel] = value;
}

//==============================================================================
KeyBrd::KeyBrd (PageServices& s) : velocity (&s), keyboard (&s)
{
    setOpaque (true);
    velocity.setDefaultBounds();
    velocity.setVelocity (s.getKeyboardVelocity());
    for (juce::Component* c : std::initializer_list<juce::Component*> { &velocity, &keyboard, &octaveSelector, &pitchWheel, &modWheel })
        addAndMakeVisible (c);
    octaveSelector.setLowNote (12 * s.getKeyboardOctave());
    pitchWheel.setBounds (86, 45, 31, 112);
    modWheel.setBounds (136, 45, 31, 112);
    keyboard.setKeyGeometry (0, 20, 816, 156);
    setScale (1.0f);
}

void KeyBrd::setKeyboardBounds (int y, int width, int height)
{
    strip = { 16.0f, (float) y, (float) width, (float) height };
    octaveSelector.setTopLeftPosition ((width - octaveSelector.getWidth()) / 2, octaveSelector.getY());
    if (width - 180 > 100)
    {
        keyboard.setKeyGeometry (0, 20, width - 180, 156);
        keyboard.setScale (scale);
    }
    setBounds (16, y, width, height);
}

void KeyBrd::setScale (float s)
{
    scale = s;
    setBounds ((strip * s).toNearestInt());
    octaveSelector.setScale (0.7f * s, 269);
    octaveSelector.setTopLeftPosition ((getWidth() - octaveSelector.getWidth()) / 2, octaveSelector.getY());
    pitchWheel.setScale (s);
    modWheel.setScale (s);
    keyboard.setScale (s);
    velocity.setScale (s);
}

void KeyBrd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF111111));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF34363B), 0.0f, 0.0f, juce::Colour (0xFF1A1B1E), 0.0f, 20.0f * scale, false));
    g.fillRect (0.0f, 0.0f, (float) getWidth(), 20.0f * scale);
    g.setColour (juce::Colour (0xFF0A0A0B));
    g.fillRect (0.0f, 20.0f * scale - 1.0f, (float) getWidth(), 1.0f);
    for (int x : { 85, 135 })
    {
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle ((float) x * scale, 43.0f * scale, 43.0f * scale - 10.0f * scale, 116.0f * scale, 3.0f * scale);
    }
}

//==============================================================================
ProgPanel::ProgPanel (PageServices& s) : list (s.storeOfType (otProgram))
{
    list.setDefaults();
}

void ProgPanel::setListMode (int mode, int value)
{
    listMode = mode;
    listValue = value;
    list.fillFromModel (mode, value);
}

PrgSelClass::PrgSelClass (PageServices& s) : StandInPage (s, "PROGRAM", { -3600, -3000 }), browser (s) {}

void PrgSelClass::showAt (int channel, int x, int y, int w, int h)
{
    selectedChannel = channel;
    showWithin ({ x, y, w, h }, pageProgram);
}

void PrgSelClass::showAgain()
{
    showWithin (savedBounds, pageProgram);
}

void PrgSelClass::hidePanel()
{
    park();
}

void PrgSelClass::parameterChanged (int parameter, int value)
{
    ++parameterCalls;
    lastParameter = parameter;
    lastValue = value;
}

void PrgSelClass::scheduleChannelRefresh (int, int) {}

//==============================================================================
StpSelClass::StpSelClass (PageServices& s) : StandInPage (s, "MULTI", { -3800, -3000 }), list (s)
{
    list.setDefaults();
    for (auto [text, id] : { std::pair { "FACTORY", 0 }, { "USER", 1 }, { "ALL", 200 } })
    {
        auto* button = filterButtons.add (new TavBut (text, id, TavBut::flatTab, true, 12.0f, 20));
        button->addListener (this);
    }
}

void StpSelClass::showAt (int x, int y, int w, int h)
{
    showWithin ({ x, y, w, h }, pageNone);
}

void StpSelClass::hidePanel()
{
    park();
}

void StpSelClass::setListFilter (int mode, int value)
{
    listMode = mode;
    listValue = value;
    list.fillFromModel (mode, value);
}

void StpSelClass::showSetup (int number)
{
    shownSetup = number;
}

void StpSelClass::tavButtonClicked (TavBut*, int buttonId)
{
    if (buttonId == 200)
        setListFilter (SelectorListMode::everyPresent, 0);
    else
        setListFilter (SelectorListMode::factoryOrUser, buttonId);
}

//==============================================================================
ObjectSelectorStandIn::ObjectSelectorStandIn (PageServices& s, const juce::String& t, int type,
                                              PanelPageCode c, juce::Point<int> p)
    : StandInPage (s, t, p), objectType (type), code (c)
{
}

void ObjectSelectorStandIn::rebuildList()
{
    if (objectType == 0)
        return;
    list = std::make_unique<TavGrid> (services.storeOfType (objectType));
    list->setDefaults();
}

void ObjectSelectorStandIn::showAt (int x, int y, int w, int h)
{
    showWithin ({ x, y, w, h }, code);
}

void ObjectSelectorStandIn::showAgain()
{
    setBounds (savedBounds);
    showAt (savedBounds.getX(), savedBounds.getY(), savedBounds.getWidth(), savedBounds.getHeight());
}

void ObjectSelectorStandIn::hidePanel()
{
    park();
}

PatVlSelClass::PatVlSelClass (PageServices& s) : ObjectSelectorStandIn (s, "VELOCITY PATTERNS", otVelocityPattern, pageVelocityPatterns, { -3500, -3000 }) {}
PatShSelClass::PatShSelClass (PageServices& s) : ObjectSelectorStandIn (s, "SHIFT PATTERNS", otShiftPattern, pageShiftPatterns, { -3900, -3000 }) {}
PatInSelClass::PatInSelClass (PageServices& s) : ObjectSelectorStandIn (s, "INTONATION TABLES", otIntonationTable, pageIntonationTables, { -3400, -3000 }) {}
KmpSelClass::KmpSelClass (PageServices& s) : ObjectSelectorStandIn (s, "KEY MAPS", otKeyMap, pageKeyMaps, { -3300, -3000 }) {}
SngSelClass::SngSelClass (PageServices& s) : ObjectSelectorStandIn (s, "SONGS", otSong, pageSongs, { -3700, -3000 }) {}
AlgSelClass::AlgSelClass (PageServices& s) : ObjectSelectorStandIn (s, "ALGORITHMS", 0, pageAlgorithms, { -3100, -3000 }) {}

//==============================================================================
FxcSelClass::FxcSelClass (PageServices& s) : StandInPage (s, "FX CHAINS", { -3200, -3000 }) {}

void FxcSelClass::rebuildList (int type)
{
    slotType = type;
    list = std::make_unique<TavGrid> (services.storeOfType (otFxChain));
    list->setDefaults();
}

void FxcSelClass::showAt (int c, int type, int x, int y, int width, int height, int v)
{
    channel = c;
    slotType = type;
    showWithin ({ x, y, width, height }, pageFxChains);
    updateHeader (c, type, v);
}

void FxcSelClass::updateHeader (int c, int type, int v)
{
    if (c == channel && type == slotType)
        value = v;
}

void FxcSelClass::hidePanel()
{
    park();
}

//==============================================================================
MIDI_Setup::MIDI_Setup (PageServices& s) : StandInPage (s, "MIDI SETUP", { -100, -100 })
{
    deviceLine.setup ("------", "Arial", 13.0f, juce::Colours::white);
    addAndMakeVisible (deviceLine);
    deviceLine.setBounds (0, 2, 400, 14);
    setSize (740, 260);
}

void MIDI_Setup::setPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputs);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputs);
}

void MIDI_Setup::showAtSize (int width, int height)
{
    setBounds (0, 0, width, height);
    toFront (false);
    setVisible (true);
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    StandInPage::paint (g);
    g.setColour (juce::Colour (0xFFCCCCCC));
    g.setFont (lookFont ("Arial", 13.0f));
    g.drawText ("In: " + inputNames[chosenInput] + "    Out: " + outputNames[chosenOutput],
                getLocalBounds().withTrimmedTop (getHeight() / 2 + 50).withHeight (20), juce::Justification::centred, true);
}

//==============================================================================
RecTrn::RecTrn (PageServices& s) : StandInPage (s, "RECEIVE", { -100, -100 }) {}

WriteSnd::WriteSnd (PageServices& s, int type, int n, int c)
    : StandInPage (s, "WRITE", { -100, -100 }), objectType (type), number (n), channel (c)
{
}

void WriteSnd::showForObject (int width, int height, int m)
{
    mode = m;
    setBounds (0, 0, width, height);
    toFront (false);
    setVisible (true);
}

VinfoPclass::VinfoPclass (PageServices& s) : StandInPage (s, "VIRTUAL PARAMETERS", { -4000, -3000 }) {}

void VinfoPclass::showForChannel (int c, int x, int y, int w, int h)
{
    channel = c;
    showWithin ({ x, y, w, h }, pageNone);
}

void VinfoPclass::hidePanel()
{
    park();
}

//==============================================================================
Lib_Manager_Comp::Lib_Manager_Comp (PageServices& s) : StandInPage (s, "LIBRARY", { -100, -100 }) {}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent&)
{
    code = LibraryCommandId::closeCode;
    sendChangeMessage();
}

Lib_Manager_Win::Lib_Manager_Win() : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, true) {}
