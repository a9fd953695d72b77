/*
 * Runs the program page for one MIDI channel: a display, up to fifty TavCont controls bound to
 * host parameters, a name line and a program browser. showChannelProgram reads the program's
 * record bytes and picks the organ or standard layout, which it builds through ProgramPageLayout.
 * It renders the background once per style, binds the controls in applyLayout and reads their
 * values, and resized repeats the build for a new size. Control moves update sibling controls and
 * go to the host through PageServices, while browser list events are forwarded to PrgSelListeners.
 * Program changes arriving as parameters are delayed by a 50 ms timer that each new change
 * restarts.
 */
#include "editor/ProgramPage.h"
#include "editor/SelectorKeypad.h"
#include "core/PageServices.h"
#include "core/ParameterMap.h"
#include "look/LookResources.h"
#include "model/ObjectBankStore.h"
#include "model/ObjectClasses.h"
#include "model/RN7Class.h"
#include <limits>

namespace
{
// The background must be drawn again; no layout style has this value (a category byte of
// 255 reads as -1, so -1 cannot serve).
constexpr int noRenderedStyle = std::numeric_limits<int>::min();
// Quiet time before a scheduled program refresh; each new request restarts it.
constexpr int refreshDelayMs = 50;

// Off-page spot where the closed browser is parked.
const juce::Rectangle<int> parkedBrowser { -2000, -100, 50, 50 };
// Display positions: top left while the controls show, moved right while the browser covers the
// page.
const juce::Point<int> displayHome { 10, 10 }, displayOverBrowser { 360, 22 };
} // namespace

PrgSelClass::PrgSelClass (PageServices& servicesToUse)
    : services (servicesToUse),
      browser (servicesToUse),
      lcd (LCD_Comp::categoryPicture, 280, 150)
{
    setOpaque (true);
    // Replaces the member's initial value, so the first renderBackground draws whatever the style.
    renderedStyle = noRenderedStyle;

    // The browser starts hidden and parked off the page until openBrowser shows it.
    addChildComponent (browser);
    browser.setBounds (parkedBrowser);
    for (auto& b : browser.filterButtons)
        b->addListener (this);
    for (auto& b : browser.categoryButtons)
        b->addListener (this);
    for (auto& b : browser.keypadButtons)
        b->addListener (this);
    browser.exitButton->addListener (this);
    browser.list.addChangeListener (this);

    lcd.setPositionAndScale (50, 34, 1.0f);
    addAndMakeVisible (lcd);
    lcd.addChangeListener (this);

    // All fifty controls are created once, hidden, and reused; applyLayout shows only those the
    // layout places.
    for (auto& c : controls)
    {
        c = std::make_unique<TavCont> (services.resources());
        c->hoverReporting = true;
        c->addListener (this);
        addChildComponent (*c);
    }

    // Handle pictures indexed by ControlPlacement::handle (0-2).
    drawbarHandles[0] = lookImage (LookPicture::organDrawbarA);
    drawbarHandles[1] = lookImage (LookPicture::organDrawbarB);
    drawbarHandles[2] = lookImage (LookPicture::organDrawbarC);

    nameLine.setup ({}, "Arial", 12.0f, juce::Colour (0xFFE6C86C));
    nameLine.setBounds (50, 176, 200, 14);
    addAndMakeVisible (nameLine);
}

PrgSelClass::~PrgSelClass()
{
    stopTimer();
    browser.list.removeChangeListener (this);
    lcd.removeChangeListener (this);
}

void PrgSelClass::addListener (PrgSelListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void PrgSelClass::removeListener (PrgSelListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void PrgSelClass::notifyListeners (ControlEvent event)
{
    // Listeners are copied under the lock and called outside it, so a listener may add or remove
    // listeners from its callback; calls go from the last added to the first.
    juce::Array<PrgSelListener*> callees;
    {
        const juce::ScopedLock sl (listenerLock);
        callees = listeners;
    }
    for (int i = callees.size(); --i >= 0;)
        callees.getUnchecked (i)->programSelectorEvent (event.word);
}

//==============================================================================
void PrgSelClass::showAt (int channel, int x, int y, int w, int h)
{
    if (channel != selectedChannel)
    {
        // Nothing of the other channel stays on the page: its program is shown afresh
        // (showChannelProgram) before any control of it is built again.
        selectedChannel = channel;
        // A shownProgram of 0 also makes resized skip building a layout until a program is shown.
        shownProgram = 0;
        for (auto& c : controls)
            c->setVisible (false);
        controlsInUse = 0;
    }
    shown = true;
    toFront (false);
    setVisible (true);
    services.recordPageCode (pageProgram);
    pageWidth = w;
    pageHeight = h;
    setBounds (x, y, w, h);
    // An open browser is fitted to the new page size and the display kept above it.
    if (browserOpen)
    {
        browser.showAt (w, h);
        lcd.toFront (false);
    }
}

void PrgSelClass::showAgain()
{
    shown = true;
    setBounds (savedBounds);
    toFront (false);
    setVisible (true);
    services.recordPageCode (pageProgram);
}

void PrgSelClass::hidePanel()
{
    // Bounds are saved for showAgain before the page is moved far off-screen.
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    setBounds (-3600, -3000, 50, 50);
}

void PrgSelClass::resized()
{
    // A parked page keeps what it has; the next showing lays it out again.
    if (! shown)
        return;
    // Any size change invalidates the background even with the same style, because
    // renderBackground compares only the style.
    pageWidth = getWidth();
    pageHeight = getHeight();
    renderedStyle = noRenderedStyle;
    if (shownProgram > 0)
    {
        // The controller cells flow with the page's width.
        if (layoutStyle == ProgramPageLayout::organStyle)
            buildOrganLayout();
        else
            buildStandardLayout();
        showValues();
    }
    else
        renderBackground();
    if (browserOpen)
        browser.setBounds (getLocalBounds());
    repaint();
}

void PrgSelClass::paint (juce::Graphics& g)
{
    // Black while hidden, while the browser covers the page, or when no background could be
    // rendered.
    if (shown && ! browserOpen && background.isValid())
        g.drawImageAt (background, 0, 0);
    else
        g.fillAll (juce::Colours::black);
}

//==============================================================================
void PrgSelClass::showChannelProgram (int channel, int program)
{
    // Requests for another channel are ignored; showAt switches the page's channel first.
    if (channel != selectedChannel)
        return;

    const auto* store = services.storeOfType (otProgram);
    // Bytes are read as signed, so 255 gives -1; without a program store both are 0 and the
    // program is not an organ.
    const int category = store != nullptr ? (juce::int8) store->getRecordByte (program, 30) : 0;
    const int subType = store != nullptr ? (juce::int8) store->getRecordByte (program, 31) : 0;
    // A record whose byte 157 is 'x' uses the organ layout.
    const bool organ = store != nullptr && store->getRecordByte (program, 157) == 'x';
    const auto* programs = services.objects().programBank.get();

    lcd.setTexts (program, category, subType, programs != nullptr ? programs->getProgramName (program) : juce::String(),
                  programCategoryName (category), "Ch. " + juce::String (channel + 1), organ ? "HX4" : "ZORV");
    selectedChannel = channel;
    shownProgram = program;
    ++programShows;

    if (organ)
    {
        layoutStyle = ProgramPageLayout::organStyle;
        buildOrganLayout();
    }
    else
    {
        // Standard programs use their category as layout style, so moving between categories draws
        // the background again even though the picture is the same.
        layoutStyle = category;
        buildStandardLayout();
    }
    showValues();

    // While the browser is open the display keeps its position over the browser.
    if (! browserOpen)
        lcd.setPositionAndScale (displayHome.x, displayHome.y, lcd.getScale());
    repaint();
}

void PrgSelClass::scheduleChannelRefresh (int channel, int program)
{
    pendingChannel = channel;
    pendingProgram = program;
    // Restarting the timer drops an earlier pending request; only the last channel and program are
    // shown.
    stopTimer();
    timerArmed = true;
    startTimer (refreshDelayMs);
}

void PrgSelClass::timerCallback()
{
    stopTimer();
    timerArmed = false;
    showChannelProgram (pendingChannel, pendingProgram);
}

void PrgSelClass::parameterChanged (int parameter, int value)
{
    const auto& map = services.parameters();
    // Parameters of other channels leave the page untouched.
    if (map.getChannel (parameter) != selectedChannel)
        return;
    // A program change is shown after the refresh delay, so a burst of changes builds the layout
    // once.
    if (map.getTransmitKind (parameter) == tkChannelProgram)
        scheduleChannelRefresh (selectedChannel, value);
    // Every control bound to this parameter is updated, not only the first.
    for (int i = 0; i < controlsInUse; ++i)
        if (layout.controls[(size_t) i].parameter == parameter)
            controls[(size_t) i]->setValueAndText (value, services.getParameterValueText (parameter, value));
}

//==============================================================================
ProgramControllerLists PrgSelClass::readControllerLists() const
{
    // Another thread may rebuild the part's lists (an FX chain changed by the host).
    const juce::ScopedLock sl (services.getPartLock (selectedChannel));
    return ProgramControllerLists::readFrom (services.getChannelLists(), selectedChannel);
}

ProgramPageLayout::NameOf PrgSelClass::controllerNames() const
{
    // The function captures this and is called while the controllers are placed, during the same
    // build.
    return [this] (int parameter) { return services.getParameterDisplayName (parameter); };
}

void PrgSelClass::buildOrganLayout()
{
    // The picture must be set before renderBackground, which draws from it.
    pagePicture = lookImage (LookPicture::organPage);
    const auto& map = services.parameters();
    layout.buildOrganStrip (selectedChannel, map);
    layout.buildOrganDrawbars (selectedChannel);
    // The grid gives the remaining indices their cells before the controllers are placed into
    // them; the background is rendered before applyLayout hands it to the controls.
    layout.buildOrganGrid();
    renderBackground();
    layout.placeOrganControllers (selectedChannel, readControllerLists(), controllerNames());
    applyLayout();
}

void PrgSelClass::buildStandardLayout()
{
    pagePicture = lookImage (LookPicture::programPage);
    // Rendered first because applyLayout gives each control this background.
    renderBackground();
    const auto& map = services.parameters();
    layout.buildStandardStrip (selectedChannel, map);
    layout.buildStandardGrid (pageWidth);
    layout.placeStandardControllers (selectedChannel, readControllerLists(), controllerNames());
    applyLayout();
}

void PrgSelClass::renderBackground()
{
    // Drawn only when the style differs from the last render; the constructor and resized reset
    // renderedStyle to force a new one.
    if (layoutStyle == renderedStyle)
        return;
    renderedStyle = layoutStyle;
    background = renderProgramBackground (layoutStyle, pageWidth, pageHeight, pagePicture);
    ++backgroundRenders;
}

void PrgSelClass::applyLayout()
{
    const auto& map = services.parameters();
    // All controls are hidden first, so those beyond the new count don't stay visible from an
    // earlier layout.
    for (auto& c : controls)
        c->setVisible (false);
    controlsInUse = layout.controlsInUse;
    firstSwitchIndex = layout.firstSwitchIndex;
    for (int i = 0; i < controlsInUse; ++i)
    {
        const auto& p = layout.controls[(size_t) i];
        const auto cell = layout.cell (i);
        auto& c = *controls[(size_t) i];
        // Panel-labelled switches get an empty label, since their names are drawn on the
        // background.
        c.setup (i, p.labelOnPanel ? juce::String() : p.label, cell.getX(), cell.getY(), cell.getWidth(), cell.getHeight(),
                 p.minimum, p.maximum, p.style);
        c.setAddress (p.parameter, map.getDisplayKind (p.parameter), selectedChannel);
        // Only drawbars carry a handle of 0-2; every other placement has -1 and keeps its imageA.
        if (juce::isPositiveAndBelow (p.handle, 3))
            c.imageA = drawbarHandles[p.handle];
        // Each control takes the page background, so it must already be rendered for this layout.
        c.takeBackground (background);
        c.setVisible (true);
    }
}

void PrgSelClass::showValues()
{
    for (int i = 0; i < controlsInUse; ++i)
    {
        const int parameter = layout.controls[(size_t) i].parameter;
        const int value = services.getParameterValue (parameter);
        controls[(size_t) i]->setValueAndText (value, services.getParameterValueText (parameter, value));
    }
}

//==============================================================================
void PrgSelClass::tavContChanged (TavCont*, ControlEvent event)
{
    const int parameter = event.parameter();
    const auto& map = services.parameters();
    // The FX slots of the strip only show their chains (and the controller block's entries
    // with these numbers share their fate).
    const int number = map.getNumber (parameter);
    if (number == 0 || number == 3 || number == 6)
        return;

    switch (event.kind())
    {
        case eventkind::pointerEntered:
            nameLine.setText (services.getParameterDisplayName (parameter));
            break;
        case eventkind::pointerLeft:
            nameLine.setText ({});
            break;
        case eventkind::valueChanged:
        case eventkind::toggled:
            // Siblings on the same parameter show the value before it goes out.
            if (event.channel() == selectedChannel)
                parameterChanged (parameter, event.value());
            services.applyParameterChange (parameter, event.value());
            break;
        default:
            break;
    }
}

void PrgSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &browser.list)
    {
        // The list's queued events are forwarded to the listeners unchanged.
        browser.list.drainEvents ([this] (const ControlEvent& e) { notifyListeners (e); });
        return;
    }
    // A press on the display toggles the browser; the release notification is ignored, so one
    // click toggles once.
    if (source == &lcd && lcd.mouseState != LCD_Comp::released)
        toggleBrowser();
}

void PrgSelClass::toggleBrowser()
{
    if (browserOpen)
        closeBrowser();
    else
        openBrowser();
}

void PrgSelClass::openBrowser()
{
    browserOpen = true;
    // The display moves over the browser and is raised so it stays visible above it.
    lcd.setPositionAndScale (displayOverBrowser.x, displayOverBrowser.y, lcd.getScale());
    browser.showAt (pageWidth, pageHeight);
    lcd.toFront (false);
}

void PrgSelClass::closeBrowser()
{
    browserOpen = false;
    browser.shown = false;
    browser.setVisible (false);
    // Parked off the page; after the repaint, paint draws the background again.
    browser.setBounds (parkedBrowser);
    lcd.setPositionAndScale (displayHome.x, displayHome.y, lcd.getScale());
    repaint();
}

void PrgSelClass::tavButtonClicked (TavBut* button, int buttonId)
{
    // Buttons are told apart by identity, one group at a time; the first match ends the search.
    for (auto& b : browser.filterButtons)
        if (b.get() == button)
        {
            // The all button lists every present program; other filter ids pass through as the
            // factory or user selector.
            if (buttonId == ProgPanel::allId)
                browser.setListMode (SelectorListMode::everyPresent, 0);
            else
                browser.setListMode (SelectorListMode::factoryOrUser, buttonId);
            return;
        }
    for (auto& b : browser.categoryButtons)
        if (b.get() == button)
        {
            // Category buttons carry ids offset by firstCategoryId, so the id firstCategoryId + 2
            // lists category 2.
            browser.setListMode (SelectorListMode::byCategory, buttonId - ProgPanel::firstCategoryId);
            return;
        }
    if (button == browser.exitButton.get())
    {
        closeBrowser();
        return;
    }
    for (auto& b : browser.keypadButtons)
        if (b.get() == button)
        {
            handleKeypadCommand (buttonId);
            return;
        }
}

void PrgSelClass::handleKeypadCommand (int id)
{
    // The keypad works on the number currently typed on the display and returns what to do with
    // it.
    const auto outcome = SelectorKeypad::press (id, lcd.getValue());
    switch (outcome.action)
    {
        case SelectorKeypad::Action::showNumber:
            lcd.setValue (outcome.number);
            break;
        case SelectorKeypad::Action::clearNumber:
            // Back from the typed number to the program's own line.
            lcd.setNumber (lcd.getNumber());
            break;
        case SelectorKeypad::Action::selectNumber:
            // A typed number selects from the full list, so any filter is dropped first.
            browser.setListMode (SelectorListMode::everyPresent, 0);
            browser.list.selectByValue (outcome.number, true);
            break;
        case SelectorKeypad::Action::step:
            browser.list.selectNext (outcome.step);
            break;
        case SelectorKeypad::Action::none:
            break;
    }
}
