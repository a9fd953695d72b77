/*
 * Builds the selector panels of several object kinds on one base class, and carries the keypad's
 * decisions out on a display and a list. The constructor makes every button, the knob and the
 * display once. Later, rebuildList swaps in a list over the kind's store, and buildFilterButtons
 * sets that list up and adds ALL. showAt computes a horizontal offset that layoutChildren adds to
 * fixed work-area homes; hidePanel saves the bounds and parks the component at the kind's far-off
 * point. Button presses, list changes and knob turns arrive at the panel, which turns them into
 * list filtering, keypad handling, or queued events followed by a change message.
 */
#include "editor/ObjectSelectors.h"
#include "core/PageServices.h"
#include "editor/SelectorRules.h"
#include "look/LookResources.h"
#include "model/ObjectBankStore.h"

namespace selectorparts
{
// Selector buttons use a body of 20 and white caption text. The home rectangle goes to
// setButtonBounds unchanged, so callers pass bare work-area positions.
std::unique_ptr<TavBut> makeButton (const juce::String& caption, int id, int style, float font, juce::Rectangle<int> home,
                                    bool indicatorLight)
{
    constexpr int body = 20;
    auto b = std::make_unique<TavBut> (caption, id, style, false, font, body);
    b->textColour = juce::Colour (0xFFFFFFFF);
    b->ledShown = indicatorLight;
    b->setButtonBounds (home.getX(), home.getY(), home.getWidth(), home.getHeight());
    return b;
}

void applyKeypadOutcome (const SelectorKeypad::Outcome& outcome, LCD_Comp& display, TavGrid* list,
                         const std::function<void()>& listEveryPresent)
{
    switch (outcome.action)
    {
        case SelectorKeypad::Action::showNumber:
            // The number shown comes from the keypad, which worked it out from the display value
            // passed in by handleKeypadCommand.
            display.setValue (outcome.number);
            break;
        case SelectorKeypad::Action::clearNumber:
            // The number goes and the display shows its own texts again.
            display.setNumber (display.getNumber());
            break;
        case SelectorKeypad::Action::selectNumber:
            if (list != nullptr)
            {
                // Refilling comes before selecting, so the number is sought among every present
                // object rather than among the rows of whatever filter was active.
                listEveryPresent();
                list->selectByValue (outcome.number, true);
            }
            break;
        case SelectorKeypad::Action::step:
            if (list != nullptr)
                list->selectNext (outcome.step);
            break;
        case SelectorKeypad::Action::none:
            break;
    }
}
} // namespace selectorparts

namespace
{
using selectorparts::makeButton;

constexpr int pictureStyle = TavBut::pictureButton;

// One keypad button: its caption, the id handed to the keypad as the command, its caption font
// size and its work-area home.
struct KeySpec
{
    const char* caption;
    int id;
    float font;
    juce::Rectangle<int> home;
};

// "1" to "9", "Clear", "0", "Enter" row by row, then the two page buttons over the knob.
constexpr int keyColumn (int i) noexcept { return 784 + 46 * (i % 3); }
// Index i runs across three columns and down four rows. For example, i = 4 gives x = 784 + 46 × 1
// = 830 and y = 28 + 36 × 1 = 64, the "5" key.
constexpr int keyRow (int i) noexcept { return 28 + 36 * (i / 3); }

// This order is the keypad array's order, which getKeypadButton and layoutChildren rely on. The
// last two entries have empty captions, a larger font and fixed homes left of the digits.
const KeySpec keypadSpecs[ObjectSelector::numKeypadButtons] = {
    { "1", 1, 12.0f, { keyColumn (0), keyRow (0), 44, 34 } },   { "2", 2, 12.0f, { keyColumn (1), keyRow (1), 44, 34 } },
    { "3", 3, 12.0f, { keyColumn (2), keyRow (2), 44, 34 } },   { "4", 4, 12.0f, { keyColumn (3), keyRow (3), 44, 34 } },
    { "5", 5, 12.0f, { keyColumn (4), keyRow (4), 44, 34 } },   { "6", 6, 12.0f, { keyColumn (5), keyRow (5), 44, 34 } },
    { "7", 7, 12.0f, { keyColumn (6), keyRow (6), 44, 34 } },   { "8", 8, 12.0f, { keyColumn (7), keyRow (7), 44, 34 } },
    { "9", 9, 12.0f, { keyColumn (8), keyRow (8), 44, 34 } },
    { "Clear", SelectorKeypad::clearKey, 12.0f, { keyColumn (9), keyRow (9), 44, 34 } },
    { "0", 0, 12.0f, { keyColumn (10), keyRow (10), 44, 34 } },
    { "Enter", SelectorKeypad::enterKey, 12.0f, { keyColumn (11), keyRow (11), 44, 34 } },
    { "", SelectorKeypad::previousKey, 15.0f, { 654, 136, 40, 34 } },
    { "", SelectorKeypad::nextKey, 15.0f, { 714, 136, 40, 34 } },
};

// The filters that exist but are never shown: factory and user banks the instrument has no
// use for here.
constexpr int hiddenFilterIds[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 25, 32, 33 };

// Homes of the two visible filter buttons; layoutChildren adds the current offset to these on
// every layout.
const juce::Rectangle<int> firstFilterHome { 426, 28, 54, 34 };
const juce::Rectangle<int> allHome { 370, 136, 54, 34 };
// listPlace is the column rectangle given to the list's placeColumn; listHome is the point, plus
// the offset, passed to the list's moveBy.
const juce::Rectangle<int> listPlace { 0, 0, 274, 476 };
constexpr juce::Point<int> listHome { 30, 132 };
// The size of the black box painted behind the display, fixed whatever the display's natural size.
constexpr int displayBoxWidth = 320, displayBoxHeight = 84;
} // namespace

// kind is held by value, so the Kind passed in need not outlive the selector.
ObjectSelector::ObjectSelector (PageServices& servicesToUse, const Kind& kindToUse)
    : typeCode (kindToUse.objectType), services (servicesToUse), kind (kindToUse)
{
    setOpaque (true);

    // EDIT and LIBRARY share id 6 and OK has 0, so presses are told apart by pointer. LIBRARY's
    // home at x = -1000 lies outside the component.
    singles[0] = makeButton ("EDIT", 6, pictureStyle, 12.0f, { 36, 44, 60, 20 }, false);
    singles[1] = makeButton ("LIBRARY", 6, pictureStyle, 12.0f, { -1000, 30, 60, 36 }, false);
    singles[2] = makeButton ("OK", 0, pictureStyle, 12.0f, { 820, 518, 60, 20 }, false);
    for (auto& b : singles)
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    // The knob starts at its bare home; layoutChildren moves it by knobShift plus the offset.
    knob.setBounds (knobHome.x, knobHome.y, 120, 120);
    addAndMakeVisible (knob);
    knob.addChangeListener (this);

    for (int i = 0; i < numKeypadButtons; ++i)
    {
        const auto& s = keypadSpecs[i];
        // keypad[i] matches keypadSpecs[i], which layoutChildren relies on when it re-places the
        // buttons.
        keypad[(size_t) i] = makeButton (s.caption, s.id, pictureStyle, s.font, s.home, false);
        keypad[(size_t) i]->addListener (this);
        addAndMakeVisible (*keypad[(size_t) i]);
    }

    // The filter group: the first filter waits for the first list; the rest never shows.
    const auto addHidden = [this] (int id)
    {
        // A hidden filter has no caption and an empty home, and addChildComponent leaves it
        // invisible. It still lies in the walked range, so a click on it is handled like one on
        // any filter.
        auto* b = filterButtons.add (makeButton ({}, id, pictureStyle, 12.0f, {}, true));
        b->addListener (this);
        addChildComponent (*b);
    };
    // Id 0 goes first because getFirstFilterButton reads index 0.
    addHidden (0);
    for (int id : hiddenFilterIds)
        addHidden (id);
    // With the flag set, 21 more buttons are added, with ids firstCategoryButtonId to
    // firstCategoryButtonId + 20.
    if (kind.hiddenCategoryButtons)
        for (int id = selectorrules::firstCategoryButtonId; id <= selectorrules::firstCategoryButtonId + 20; ++id)
            addHidden (id);
    // This hidden button carries the ALL id; the visible ALL is a separate button made by
    // buildFilterButtons.
    addHidden (selectorrules::allButtonId);
    // walkedFilters bounds every loop over the filter group; buildFilterButtons raises it once ALL
    // exists.
    walkedFilters = filterButtons.size();

    // The display works for every kind, the list-less one too.
    display.setPositionAndScale (0, 0, 1.0f);
    addAndMakeVisible (display);

    setVisible (false);
}

ObjectSelector::~ObjectSelector()
{
    // Both listeners are removed before the members are destroyed.
    knob.removeChangeListener (this);
    if (list != nullptr)
        list->removeChangeListener (this);
}

//==============================================================================
void ObjectSelector::rebuildList()
{
    // typeCode is reset from the kind even when the kind has no list.
    typeCode = kind.objectType;
    // A storeType of 0 (AlgSelClass) builds no list. list then stays null, and every
    // list-dependent path skips its work.
    if (kind.storeType == 0)
        return;

    if (list != nullptr)
    {
        // The old list is unhooked and removed as a child before it is destroyed, so the component
        // holds no pointer to a deleted child.
        list->removeChangeListener (this);
        removeChildComponent (list.get());
        list.reset();
    }
    list = std::make_unique<TavGrid> (services.storeOfType (kind.storeType));
    list->setListType (typeCode, 0);
    addAndMakeVisible (*list);
    // The selector starts listening only after buildFilterButtons has set the list up.
    buildFilterButtons();
    list->addChangeListener (this);
}

void ObjectSelector::buildFilterButtons()
{
    // On every call the first filter gets the same colour and home again and becomes visible.
    auto& first = getFirstFilterButton();
    first.textColour = juce::Colour (0xFFFFFFFF);
    first.setButtonBounds (firstFilterHome.getX(), firstFilterHome.getY(), firstFilterHome.getWidth(), firstFilterHome.getHeight());
    first.setVisible (true);

    // ALL is created on the first call only, so rebuilding the list never adds a second visible
    // ALL.
    if (allButton == nullptr)
    {
        allButton = filterButtons.add (makeButton ("ALL", selectorrules::allButtonId, pictureStyle, 12.0f, allHome, true));
        allButton->addListener (this);
        addAndMakeVisible (*allButton);
    }
    // The count is taken again so the walked range includes ALL.
    walkedFilters = filterButtons.size();

    if (list != nullptr)
    {
        list->setColumnWidths ({ 50, 180 });
        list->setDefaults();
        list->setDefaultColours();
        list->setVisible (true);
        list->placeColumn (listPlace.getX(), listPlace.getY(), listPlace.getWidth(), listPlace.getHeight());
    }

    const auto* store = services.storeOfType (kind.storeType);
    // When the store lookup returns null, the category text is an empty string.
    display.setTexts (0, 0, 0, "Nam", store != nullptr ? store->getCategoryText (0) : juce::String(), {}, {});
    display.setPositionAndScale (0, 0, 1.0f);
    display.setVisible (true);
}

//==============================================================================
void ObjectSelector::showAt (int x, int y, int width, int height)
{
    shown = true;
    toFront (false);
    // Together with toFront, this keeps the selector above its siblings while shown.
    setAlwaysOnTop (true);
    setVisible (true);
    // A showing at a new size is no new page: the page before the selector stays the one to
    // come back to.
    if (services.getCurrentPageCode() != kind.pageCode)
        services.recordPageCode (kind.pageCode);

    // The offset comes from selectorrules, given the shown width and the 950-wide work area;
    // layout and painting both read it.
    xOffset = selectorrules::workAreaOffset (width, workWidth);
    // Children are placed before setBounds, at positions that depend only on xOffset.
    layoutChildren();
    setBounds (x, y, width, height);
    repaint();
}

void ObjectSelector::layoutChildren()
{
    display.moveBy (xOffset + kind.displayHome.x, kind.displayHome.y);
    // displayRect takes the display's resulting position but the fixed 320 × 84 box size, in which
    // paintPanel centres the display.
    displayRect = { display.getX(), display.getY(), displayBoxWidth, displayBoxHeight };
    if (list != nullptr)
    {
        list->moveBy (xOffset + listHome.x, listHome.y);
        listRect = list->getBounds();
    }
    // With an xOffset of 0, the knob lands at x = 620 + 0 + 34 = 654.
    knob.setBounds (knobHome.x + xOffset + knobShift, knobHome.y, 120, 120);

    // Every button keeps its home in the work area: the offset is added, never stored.
    const auto place = [this] (TavBut& b, juce::Rectangle<int> home)
    {
        b.setBounds (home.translated (xOffset, 0));
    };
    // Only the first filter and ALL are placed; the hidden filters keep their bounds.
    for (int i = 0; i < walkedFilters; ++i)
    {
        auto* b = filterButtons.getUnchecked (i);
        if (b == &getFirstFilterButton())
            place (*b, firstFilterHome);
        else if (b == allButton)
            place (*b, allHome);
    }
    for (int i = 0; i < numKeypadButtons; ++i)
        place (*keypad[(size_t) i], keypadSpecs[i].home);
    // These homes repeat the constructor's literals, so a change to one must be made in both.
    place (*singles[0], { 36, 44, 60, 20 });
    place (*singles[1], { -1000, 30, 60, 36 });
    place (*singles[2], { 820, 518, 60, 20 });
}

void ObjectSelector::showAgain()
{
    // savedBounds comes from the last hidePanel call; before any call it is an empty rectangle at
    // the origin.
    const auto b = savedBounds;
    setBounds (b);
    showAt (b.getX(), b.getY(), b.getWidth(), b.getHeight());
}

void ObjectSelector::hidePanel()
{
    // The bounds are saved before parking, so showAgain can restore them.
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    // The hidden panel moves to the kind's parking point at 50 × 50; for velocity patterns that is
    // (-3500, -3000).
    setBounds (kind.parking.x, kind.parking.y, 50, 50);
}

//==============================================================================
void ObjectSelector::handleKeypadCommand (int command)
{
    // The keypad decides from the command and the display's current value. The lambda is what
    // Enter uses to reset the list to every present object.
    selectorparts::applyKeypadOutcome (SelectorKeypad::press (command, display.getValue()), display, list.get(),
                                       [this] { setListFilter (SelectorListMode::everyPresent, 0); });
}

void ObjectSelector::setListFilter (int mode, int value)
{
    // Mode and value are stored even without a list, so the getters report the last filter
    // requested.
    listMode = mode;
    listValue = value;
    if (list != nullptr)
        list->fillFromModel (mode, value);
}

void ObjectSelector::lightFilter (int index)
{
    // The previous light is cleared only when its index is in range. index itself must be valid,
    // as getUnchecked does no bounds check.
    if (juce::isPositiveAndBelow (litFilter, filterButtons.size()))
        filterButtons.getUnchecked (litFilter)->setToggleState (false);
    litFilter = index;
    filterButtons.getUnchecked (index)->setToggleState (true);
}

void ObjectSelector::tavButtonClicked (TavBut* button, int buttonId)
{
    // Ids repeat between groups, so the pressed button is found by pointer: filters first, then
    // the keypad, then OK.
    for (int i = 0; i < walkedFilters; ++i)
        if (filterButtons.getUnchecked (i) == button)
        {
            lightFilter (i);
            // The mode and value come from the id, so the hidden second ALL filters the list just
            // as the visible one does.
            const auto filter = selectorrules::filterForButton (buttonId);
            setListFilter (filter.mode, filter.value);
            return;
        }
    for (auto& b : keypad)
        if (b.get() == button)
        {
            handleKeypadCommand (buttonId);
            return;
        }
    if (button == &getOkButton())
    {
        // The event holds only its kind, in the bits from 48 up. The change message then tells the
        // listener to drain the events.
        events.add ({ (juce::int64) eventkind::close << 48 });
        sendChangeMessage();
    }
    // EDIT and LIBRARY lead nowhere.
}

void ObjectSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (list != nullptr && source == list.get())
    {
        // Every event the list queued moves into this selector's queue, and one change message
        // covers them all.
        list->drainEvents ([this] (ControlEvent e) { events.add (e); });
        sendChangeMessage();
    }
    else if (source == &knob && list != nullptr)
    {
        // Any positive direction steps forward one row and any other value steps back one, however
        // far the knob turned.
        list->selectNext (knob.getDirection() > 0 ? 1 : -1);
    }
}

//==============================================================================
void ObjectSelector::paint (juce::Graphics& g)
{
    if (! shown)
        return;
    g.fillAll (juce::Colour (0xFF191919));
    // The panel is painted at xOffset across the fixed work area, whatever the component's width.
    paintPanel (g, xOffset, 0, workWidth, workHeight);
}

void ObjectSelector::paintPanel (juce::Graphics& g, int x, int y, int width, int height)
{
    auto& look = services.look();
    look.fillTiledBackground (g, x, y, width, height, juce::Colour (0xFF161616));
    if (list != nullptr)
        look.drawPanelFrame (g, listRect.getX(), listRect.getY(), listRect.getWidth(), listRect.getHeight());
    // The display is centred within the fixed box according to its natural size.
    look.drawBlackBoxCentred (g, displayRect.getX(), displayRect.getY(), displayBoxWidth, displayBoxHeight,
                              display.getNaturalWidth(), display.getNaturalHeight());

    // Shadows use the same xOffset as the button layout.
    for (int i = 0; i < walkedFilters; ++i)
        filterButtons.getUnchecked (i)->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
    for (auto& b : singles)
        b->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
    for (auto& b : keypad)
        b->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
}

//==============================================================================
namespace
{
// The display home used by every kind except songs.
constexpr juce::Point<int> displayAt { 160, 44 };
}

// The Kind fields, in order: list type, page code, store type, hidden-category flag, display home,
// parking point.
PatVlSelClass::PatVlSelClass (PageServices& s)
    : ObjectSelector (s, { SelectorListType::velocityPatterns, pageVelocityPatterns, otVelocityPattern, true, displayAt, { -3500, -3000 } }) {}

PatShSelClass::PatShSelClass (PageServices& s)
    : ObjectSelector (s, { SelectorListType::shiftPatterns, pageShiftPatterns, otShiftPattern, false, displayAt, { -3900, -3000 } }) {}

PatInSelClass::PatInSelClass (PageServices& s)
    : ObjectSelector (s, { SelectorListType::intonationTables, pageIntonationTables, otIntonationTable, false, displayAt, { -3400, -3000 } }) {}

KmpSelClass::KmpSelClass (PageServices& s)
    : ObjectSelector (s, { SelectorListType::keyMaps, pageKeyMaps, otKeyMap, true, displayAt, { -3300, -3000 } }) {}

SngSelClass::SngSelClass (PageServices& s)
    : ObjectSelector (s, { SelectorListType::songs, pageSongs, otSong, false, { 116, 30 }, { -3700, -3000 } }) {}

// With a store type of 0, rebuildList returns early, so this selector never gets a list, a visible
// first filter or ALL.
AlgSelClass::AlgSelClass (PageServices& s)
    : ObjectSelector (s, { SelectorListType::algorithms, pageAlgorithms, 0, false, displayAt, { -3100, -3000 } }) {}
