/*
 * Builds the MULTI page: keypad and filter buttons from the spec tables, the multi list, the
 * display, the description and the zone editor. A click on a filter button lights that button and
 * refills the list. Any other button's id goes to SelectorKeypad, and the page applies the
 * returned outcome to the display or the list. List events are drained into a batch and handed to
 * the registered listeners as words. showSetup records the current multi number and refreshes the
 * display, the description and the zones.
 */
#include "editor/SetupSelector.h"
#include "editor/SelectorKeypad.h"
#include "model/MultiObject.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"

namespace
{
// The store type asked of storeOfType for the name, category and bytes of the multi shown on the
// display.
constexpr int multiStoreType = 155;

struct ButtonSpec
{
    const char* text;
    int id, x, y;
    float font;
};

// The keypad in the order of getKeypadButton.
constexpr ButtonSpec keypadSpecs[] = {
    { "1", 1, 779, 17, 12.0f },  { "2", 2, 839, 17, 12.0f },  { "3", 3, 899, 17, 12.0f },
    { "4", 4, 779, 53, 12.0f },  { "5", 5, 839, 53, 12.0f },  { "6", 6, 899, 53, 12.0f },
    { "7", 7, 779, 89, 12.0f },  { "8", 8, 839, 89, 12.0f },  { "9", 9, 899, 89, 12.0f },
    { "CLEAR", SelectorKeypad::clearKey, 779, 125, 12.0f }, { "0", 0, 839, 125, 12.0f },
    { "ENTER", SelectorKeypad::enterKey, 899, 125, 12.0f },
    { "-", SelectorKeypad::previousKey, 653, 125, 15.0f }, { "+", SelectorKeypad::nextKey, 709, 125, 15.0f },
};

// These ids double as the value of the factoryOrUser list mode (0 factory, 1 user); 200 selects
// every present multi instead.
constexpr int factoryFilterId = 0, userFilterId = 1, allFilterId = 200;
// The order here sets each button's index: 0 FACTORY, 1 USER, 2 ALL. The initial litFilter of 2
// lights ALL.
constexpr ButtonSpec filterSpecs[] = {
    { "FACTORY", factoryFilterId, StpSelClass::listX + 200, StpSelClass::filterY, 11.0f },
    { "USER", userFilterId, StpSelClass::listX + 100, StpSelClass::filterY, 11.0f },
    { "ALL", allFilterId, StpSelClass::listX, StpSelClass::filterY, 11.0f },
};
} // namespace

StpSelClass::StpSelClass (PageServices& s)
    : services (s),
      descriptionEditor (InfoDescClass::multiKind, true, s),
      list (s),
      lcd (LCD_Comp::plainPicture, 280, 150),
      zoneEditor (s)
{
    setOpaque (true);

    // Each button is added to the owned array in spec order, which getKeypadButton and
    // getFilterButton index by. The page listens to each one, and each is placed at its spec
    // position with the shared width and height.
    auto makeButtons = [this] (juce::OwnedArray<TavBut>& buttons, const auto& specs, int width, int height)
    {
        for (const auto& spec : specs)
        {
            auto* button = buttons.add (new TavBut (spec.text, spec.id, TavBut::pictureSwitch, false, spec.font, height));
            button->textColour = juce::Colours::white;
            button->addListener (this);
            addAndMakeVisible (button);
            button->setButtonBounds (spec.x, spec.y, width, height);
        }
    };
    makeButtons (keypadButtons, keypadSpecs, 48, 34);
    makeButtons (filterButtons, filterSpecs, 84, 34);
    // This must follow the creation of the filter buttons, because litFilter indexes into that
    // array.
    filterButtons[litFilter]->setToggleState (true);

    addAndMakeVisible (lcd);
    addAndMakeVisible (zoneEditor);

    list.addChangeListener (this);
    list.setDefaults();
    list.setListType (listType, 0);
    list.listWidth = 290;
    list.setColumnWidths ({ 40, 160 });
    list.setDefaultColours();
    list.setBounds (listX, listY, listWidth, listHeight);
    addAndMakeVisible (list);

    lcd.setTexts (0, 0, 0, {}, {}, {}, {});
    lcd.setPositionAndScale (0, 0, 1.0f);
    zoneEditor.refreshRows();

    descriptionEditor.backgroundColour = 0xFF222222;
    descriptionEditor.setBounds (descriptionX, descriptionY, descriptionWidth, descriptionHeight);
    addAndMakeVisible (descriptionEditor);
    zoneEditor.setPosition (lcd.getX());

    // Opened for the first time, the page shows the multi being edited rather than sixteen
    // empty rows: the edited multi holds it already, so nothing is loaded or sent.
    showSetup (services.getCurrentMultiNumber());
}

StpSelClass::~StpSelClass()
{
    // The constructor registered the page with the list; removing it here keeps the list from
    // calling back into a page being destroyed.
    list.removeChangeListener (this);
}

void StpSelClass::addListener (StpSelListener* listener)    { listeners.add (listener); }
void StpSelClass::removeListener (StpSelListener* listener) { listeners.remove (listener); }

// This is a linear search of the keypad buttons only. It returns nullptr when none has the id,
// which includes every filter button id.
TavBut* StpSelClass::findKeypadButton (int buttonId)
{
    for (auto* b : keypadButtons)
        if (b->getButtonId() == buttonId)
            return b;
    return nullptr;
}

//==============================================================================
void StpSelClass::showAt (int x, int y, int w, int h)
{
    shown = true;
    toFront (false);
    setVisible (true);
    setBounds (x, y, w, h);
    repaint();
}

// This restores the bounds saved by hidePanel. Before any hidePanel call, savedBounds is an empty
// rectangle.
void StpSelClass::showAgain()
{
    setBounds (savedBounds);
    shown = true;
    toFront (false);
    setVisible (true);
    services.recordPageCode (pageSetup);
}

void StpSelClass::hidePanel()
{
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    // Parked far outside the window at 50 x 50 while hidden; showAgain brings back the bounds
    // saved above.
    setBounds (-3800, -3000, 50, 50);
}

void StpSelClass::setListFilter (int mode, int value)
{
    // The FX-chain lists file by FX category; the multi list has no such filter.
    if (mode == SelectorListMode::byCategory && (listType == 0 || listType == 3 || listType == 6))
        mode = SelectorListMode::byFxCategory;
    // listMode keeps the mode actually applied, after any remap to byFxCategory, not the one
    // passed in.
    listMode = mode;
    listValue = value;
    list.fillFromModel (mode, value);
    list.repaint();
}

void StpSelClass::showSetup (int number)
{
    services.setCurrentMultiNumber (number);
    const auto* setups = services.storeOfType (multiStoreType);
    // Without a store of that type, the display still shows the number, with zero bytes and empty
    // texts.
    if (setups != nullptr)
        lcd.setTexts (number, setups->getCategoryByte (number), setups->getSubTypeByte (number), setups->getRecordName (number),
                      setups->getCategoryText (number), {}, {});
    else
        lcd.setTexts (number, 0, 0, {}, {}, {}, {});
    descriptionEditor.setNumberAndText (number, services.objects().multiInfo.getInfoText (number));
    // The zones come from the edited multi held by services, not from the number passed in.
    zoneEditor.loadZones (services.editedMulti());
}

//==============================================================================
void StpSelClass::tavButtonClicked (TavBut* button, int buttonId)
{
    // indexOf returns -1 for any button not in filterButtons, so keypad presses fall through to
    // the keypad.
    const int filter = filterButtons.indexOf (button);
    if (filter < 0)
    {
        handleKeypadCommand (buttonId);
        return;
    }

    // Clicking the lit button again first turns it off, then turns it back on below, and the list
    // is refilled the same way.
    if (auto* lit = filterButtons[litFilter]; lit != nullptr && lit->getToggleState())
    {
        lit->setToggleState (false);
        lit->repaint();
    }
    litFilter = filter;
    button->setToggleState (true);
    button->repaint();
    if (buttonId == allFilterId)
        setListFilter (SelectorListMode::everyPresent, 0);
    else
        setListFilter (SelectorListMode::factoryOrUser, buttonId);
}

void StpSelClass::handleKeypadCommand (int id)
{
    // Outside value mode the display holds no typed number, so 0 is passed and the next digit
    // starts a new number.
    const int typed = lcd.isValueMode() ? lcd.getValue() : 0;
    const auto outcome = SelectorKeypad::press (id, typed);
    switch (outcome.action)
    {
        case SelectorKeypad::Action::showNumber:
            lcd.setValue (outcome.number);
            break;
        case SelectorKeypad::Action::clearNumber:
            // Showing the display's own number again drops the typed value.
            lcd.setNumber (lcd.getNumber());
            break;
        case SelectorKeypad::Action::selectNumber:
            // Enter widens the list to every present multi first, so a number hidden by FACTORY or
            // USER can still be selected.
            setListFilter (SelectorListMode::everyPresent, 0);
            list.selectByValue (outcome.number);
            break;
        case SelectorKeypad::Action::step:
            list.selectNext (outcome.step);
            break;
        case SelectorKeypad::Action::none:
            break;
    }
}

void StpSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &list)
        return;
    // Copied first: a listener may show another multi, which can post again.
    juce::Array<ControlEvent> batch;
    list.drainEvents ([&batch] (ControlEvent e) { batch.add (e); });
    // Each copied event goes, as its word, to every listener in turn.
    for (const auto& event : batch)
        listeners.call ([&event] (StpSelListener& l) { l.setupSelectorEvent (event.word); });
}

void StpSelClass::paint (juce::Graphics& g)
{
    if (! shown)
        return;
    g.fillAll (juce::Colour (0xFF131313));
    // Shadows are drawn on the background here; JUCE paints the buttons themselves afterwards, on
    // top.
    for (auto* b : keypadButtons)
        b->paintShadow (g, 0, 0, 2.0f, 3.0f);
    for (auto* b : filterButtons)
        b->paintShadow (g, 0, 0, 2.0f, 3.0f);
}
