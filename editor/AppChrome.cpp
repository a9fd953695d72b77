/*
 * Builds the window chrome. The tab bar makes its seven tabs from tabSpecs, and both tab clicks
 * and the menu button go through publish(), which stores the command before sending one change
 * message. The footer holds the status text and the key player, and the side rails draw the rail
 * picture stretched to their own size.
 */
#include "editor/AppChrome.h"
#include "core/PageServices.h"
#include "look/LookResources.h"

namespace
{
struct TabSpec
{
    const char* text;
    int command;
    int x, w;
};

// In list order: the window finds PROGRAM and MULTI by their positions.
constexpr TabSpec tabSpecs[] = {
    { "PROGRAM", AppBarCommand::programTab, 42, 96 },
    { "MULTI", AppBarCommand::multiTab, 143, 96 },
    { "MIDI", AppBarCommand::midiTab, 477, 60 },
    { "KEYS", AppBarCommand::keysTab, 542, 60 },
    { "MIXER", AppBarCommand::mixerTab, 252, 90 },
    { "CONTROLS", AppBarCommand::controlsTab, 347, 90 },
    { "ABOUT", AppBarCommand::aboutTab, 607, 60 },
};
constexpr int tabY = 12, tabHeight = 33;
} // namespace

//==============================================================================
AppBar::AppBar (PageServices& services)
{
    menuButton = std::make_unique<AppSetBarBut> (&services);
    menuButton->setSize (36, 36);
    addAndMakeVisible (*menuButton);
    menuButton->setBounds (0, 20, 36, 36);
    menuButton->addChangeListener (this);

    // Tabs are added in tabSpecs order, so tab i matches tabSpecs[i] and the AppBar position
    // constants; on screen MIXER (x 252) and CONTROLS (x 347) sit between MULTI and MIDI.
    for (const auto& spec : tabSpecs)
        addAndMakeVisible (tabs.add (new TavBut (spec.text, spec.command, TavBut::flatTab, true, 12.0f, 20)));
    for (int i = 0; i < tabs.size(); ++i)
    {
        auto& tab = *tabs.getUnchecked (i);
        tab.fontHeight = 12.0f;
        tab.textColour = juce::Colour (0xffeeeeee);
        tab.addListener (this);
        tab.setButtonBounds (tabSpecs[i].x, tabY, tabSpecs[i].w, tabHeight);
    }

    captionControl = std::make_unique<WinMovCan> (true, true, false);
    addAndMakeVisible (*captionControl);
    captionControl->setVisible (false);

    setSize (1024, 64);
}

AppBar::~AppBar()
{
    menuButton->removeChangeListener (this);
    for (auto* tab : tabs)
        tab->removeListener (this);
}

void AppBar::publish (int command)
{
    // Stored before the message is sent: the listener reads getCurrentCommand() when the message
    // arrives, not a value carried with it.
    currentCommand = command;
    sendChangeMessage();
}

void AppBar::tavButtonClicked (TavBut* button, int buttonId)
{
    // Only this bar's own tabs are published, and the button id published is the tab's
    // AppBarCommand.
    if (tabs.contains (button))
        publish (buttonId);
}

void AppBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == menuButton.get())
        publish (menuButton->command);
}

void AppBar::mouseDown (const juce::MouseEvent& e)
{
    // A press only records its position; it publishes nothing, unlike a drag.
    pressPosition = e.getPosition();
}

void AppBar::mouseDrag (const juce::MouseEvent& e)
{
    dragPosition = e.getPosition();
    // Every drag step publishes tabBarDrag; with coalesced messages the window may see fewer
    // commands than drag events.
    publish (AppBarCommand::tabBarDrag);
}

void AppBar::resized()
{
    // Pinned 76 pixels in from the right edge, so it follows the bar's width on every resize.
    captionControl->setBounds (getWidth() - 76, 4, 54, 22);
}

void AppBar::paint (juce::Graphics& g)
{
    for (auto* tab : tabs)
        tab->paintShadow (g, 0, 0, 2.0f, 3.0f);
}

//==============================================================================
AppFoot::AppFoot (PageServices& services) : keyPlayer (&services)
{
    addAndMakeVisible (keyPlayer);
    keyPlayer.setWantsKeyboardFocus (true);
    keyPlayer.backgroundColour = juce::Colour (0x000A0A0A);
    keyPlayer.textColour = juce::Colour (0xFFFFFFFF);
    keyPlayer.setBounds (400, 0, 200, 20);
}

void AppFoot::setStatusText (const juce::String& text)
{
    // An unchanged text triggers no repaint.
    if (text == statusText)
        return;
    statusText = text;
    // The whole text box: the old text must be gone from every row the new one leaves alone.
    repaint (textBox().getUnion ({ textX, 0, 800, getHeight() }));
}

void AppFoot::paint (juce::Graphics& g)
{
    if (statusText.isEmpty())
        return;
    g.setColour (juce::Colours::white);
    g.setFont (lookFont ("Arial", (float) textHeight + 1.0f));
    g.drawText (statusText, textBox(), juce::Justification::centredLeft, false);
}

//==============================================================================
WoodSide::WoodSide (int s) : side (s), picture (lookImage (LookPicture::sideRail))
{
    setOpaque (true);
}

void WoodSide::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // At most 768 rows of the picture are used, so a taller picture's lower part is never drawn;
    // that part is stretched to the rail's height.
    g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, picture.getWidth(), juce::jmin (768, picture.getHeight()));
}
