/*
 * Builds the FX-chain selector panel and routes its input. The constructor makes the display, the
 * keypad, EXIT and SELECT NONE, then the FX-type buttons; rebuildList() makes a new chain list
 * over the FX-chain store, and showAt() computes the work-area offset, places every child and
 * fills the header. Presses are told apart by button pointer: FX-type buttons refill the list,
 * keypad keys go through SelectorKeypad, EXIT posts a close event. The list's own events are
 * copied into this panel's queue, so the main window drains a single queue.
 */
#include "editor/FxChainSelector.h"
#include "core/PageServices.h"
#include "editor/SelectorRules.h"
#include "look/LookResources.h"
#include "model/ObjectBankStore.h"
#include "model/ObjectVocabulary.h"

namespace
{
using selectorparts::makeButton;

constexpr int pictureStyle = TavBut::pictureButton;
constexpr int flatStyle = TavBut::flatSwitchAlias;

// One keypad key: its caption, the command id handed to handleKeypadCommand(), its font height,
// and its place in the work area before xOffset is added.
struct KeySpec
{
    const char* caption;
    int id;
    float font;
    juce::Rectangle<int> home;
};

// Three columns 57 pixels apart from x 745: key 0 sits at 745, key 4 at 802 and key 11 at 859.
constexpr int keyColumn (int i) noexcept { return 745 + 57 * (i % 3); }
// Rows 36 pixels apart from y 28, three keys to a row: key 9 (Clear) is in row 3, at 28 + 36 * 3 =
// 136.
constexpr int keyRow (int i) noexcept { return 28 + 36 * (i / 3); }

// The first twelve keys fill a 3 by 4 grid by their index; "+" and "-" sit apart at x 675, with
// "-" above "+".
const KeySpec keypadSpecs[FxcSelClass::numKeypadButtons] = {
    { "1", 1, 12.0f, { keyColumn (0), keyRow (0), 45, 34 } },   { "2", 2, 12.0f, { keyColumn (1), keyRow (1), 45, 34 } },
    { "3", 3, 12.0f, { keyColumn (2), keyRow (2), 45, 34 } },   { "4", 4, 12.0f, { keyColumn (3), keyRow (3), 45, 34 } },
    { "5", 5, 12.0f, { keyColumn (4), keyRow (4), 45, 34 } },   { "6", 6, 12.0f, { keyColumn (5), keyRow (5), 45, 34 } },
    { "7", 7, 12.0f, { keyColumn (6), keyRow (6), 45, 34 } },   { "8", 8, 12.0f, { keyColumn (7), keyRow (7), 45, 34 } },
    { "9", 9, 12.0f, { keyColumn (8), keyRow (8), 45, 34 } },
    { "Clear", SelectorKeypad::clearKey, 12.0f, { keyColumn (9), keyRow (9), 45, 34 } },
    { "0", 0, 12.0f, { keyColumn (10), keyRow (10), 45, 34 } },
    { "Enter", SelectorKeypad::enterKey, 12.0f, { keyColumn (11), keyRow (11), 45, 34 } },
    { "+", SelectorKeypad::nextKey, 15.0f, { 675, 100, 45, 34 } },
    { "-", SelectorKeypad::previousKey, 15.0f, { 675, 64, 45, 34 } },
};

const juce::Rectangle<int> selectNoneHome { 370, 410, 100, 20 };
// ALL stands apart from the FX-type grid, above its first row at y 300.
const juce::Rectangle<int> allHome { 370, 242, 68, 34 };
const juce::Rectangle<int> listPlace { 0, 0, 274, 510 };
constexpr juce::Point<int> listHome { 36, 36 };
constexpr juce::Point<int> displayHome { 404, 44 };
constexpr int displayBoxWidth = 280, displayBoxHeight = 150;
// EXIT sits at the panel's lower right, whatever its height.
constexpr int exitRight = 930, exitAboveBottom = 70, exitWidth = 60, exitHeight = 36;

// Six columns 84 pixels apart and three rows 60 apart: type 7 goes to column 1, row 1, at (454,
// 360). n must be 0 to 17.
juce::Rectangle<int> fxTypeHome (int n)
{
    static constexpr int columns[] = { 370, 454, 538, 622, 706, 790 };
    static constexpr int rows[] = { 300, 360, 420 };
    return { columns[n % 6], rows[n / 6], 72, 36 };
}
} // namespace

FxcSelClass::FxcSelClass (PageServices& servicesToUse)
    : services (servicesToUse)
{
    setOpaque (true);

    // Starts blank; updateHeader() fills it when the panel is shown.
    display.setTexts (0, 0, 0, {}, {}, {}, {});
    display.setPositionAndScale (0, 0, 1.0f);
    addAndMakeVisible (display);

    buildKeypad();
    buildExitButtons();
    // Built after SELECT NONE: "Enhancer" overlaps its top and takes presses there.
    buildFxTypeButtons();
}

void FxcSelClass::buildKeypad()
{
    for (int i = 0; i < numKeypadButtons; ++i)
    {
        const auto& s = keypadSpecs[i];
        keypad[(size_t) i] = makeButton (s.caption, s.id, pictureStyle, s.font, s.home, false);
        keypad[(size_t) i]->addListener (this);
        addAndMakeVisible (*keypad[(size_t) i]);
    }
}

void FxcSelClass::buildExitButtons()
{
    // A first position only: placeExit() moves EXIT by the panel's height whenever it is shown or
    // resized.
    exitButton = makeButton ("EXIT", 0, flatStyle, 12.0f, { 790, 500, exitWidth, 20 }, false);
    selectNoneButton = makeButton ("SELECT NONE", 0, flatStyle, 12.0f, selectNoneHome, false);
    for (auto* b : { exitButton.get(), selectNoneButton.get() })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
}

void FxcSelClass::buildFxTypeButtons()
{
    // Ids run from firstCategoryButtonId, so tavButtonClicked() gets the category back as the id
    // minus that base.
    for (int n = 0; n < numFxTypes; ++n)
        fxTypeButtons[(size_t) n] = makeButton (fxTypeName (n), selectorrules::firstCategoryButtonId + n, pictureStyle, 12.0f,
                                                fxTypeHome (n), true);
    // ALL goes in the extra last slot, index numFxTypes (18).
    fxTypeButtons[(size_t) numFxTypes] = makeButton ("ALL", selectorrules::allButtonId, pictureStyle, 12.0f, allHome, true);
    for (size_t i = 0; i < fxTypeButtons.size(); ++i)
    {
        // "------" lists nothing, so pressing it does nothing.
        if (i != 0)
            fxTypeButtons[i]->addListener (this);
        addAndMakeVisible (*fxTypeButtons[i]);
    }
}

FxcSelClass::~FxcSelClass()
{
    if (list != nullptr)
        list->removeChangeListener (this);
}

//==============================================================================
void FxcSelClass::rebuildList (int newSlotType)
{
    // Kept for fillFromFxCategory(), which decides by it whether a type button fills the list by
    // chain names or through the model.
    listSlotType = newSlotType;
    if (list != nullptr)
    {
        // The old list is unhooked and removed before it is reset, so it sends nothing to this
        // panel and is no child once deleted.
        list->removeChangeListener (this);
        removeChildComponent (list.get());
        list.reset();
    }
    list = std::make_unique<TavGrid> (services.storeOfType (otFxChain));
    list->setListType (newSlotType, 0);
    addAndMakeVisible (*list);
    list->setColumnWidths ({ 50, 180 });
    list->setDefaults();
    list->setDefaultColours();
    // listPlace gives the list its size; layoutChildren() later records its bounds in listRect for
    // the frame painted around it.
    list->placeColumn (listPlace.getX(), listPlace.getY(), listPlace.getWidth(), listPlace.getHeight());
    list->addChangeListener (this);
}

void FxcSelClass::showAt (int newChannel, int newSlotType, int x, int y, int width, int height, int newValue)
{
    channel = newChannel;
    slotType = newSlotType;
    value = newValue;
    shown = true;
    // Brought to the front and kept on top, so it covers the pages beneath it while shown.
    toFront (false);
    setAlwaysOnTop (true);
    if (services.getCurrentPageCode() != pageFxChains)
        services.recordPageCode (pageFxChains);

    // xOffset places the workWidth-wide work area within a panel of the given width; every home
    // below is shifted by it.
    xOffset = selectorrules::workAreaOffset (width, workWidth);
    layoutChildren();
    // Called with the selector's own channel and slot, so the header check passes and the header
    // is always refilled here.
    updateHeader (channel, slotType, value);

    setVisible (true);
    // Bounds are set after the children are placed; if the size changed, resized() also places
    // EXIT.
    setBounds (x, y, width, height);
    // A showing at an unchanged size calls no resized(): EXIT must not fall back to another place.
    placeExit();
    repaint();
}

void FxcSelClass::layoutChildren()
{
    display.moveBy (xOffset + displayHome.x, displayHome.y);
    displayPos = display.getPosition();
    if (list != nullptr)
    {
        list->moveBy (xOffset + listHome.x, listHome.y);
        listRect = list->getBounds();
    }
    // Homes are in work-area coordinates and are shifted only horizontally, by xOffset.
    const auto place = [this] (TavBut& b, juce::Rectangle<int> home) { b.setBounds (home.translated (xOffset, 0)); };
    for (int n = 0; n < numFxTypes; ++n)
        place (*fxTypeButtons[(size_t) n], fxTypeHome (n));
    place (getAllButton(), allHome);
    for (int i = 0; i < numKeypadButtons; ++i)
        place (*keypad[(size_t) i], keypadSpecs[i].home);
    place (*selectNoneButton, selectNoneHome);
}

void FxcSelClass::placeExit()
{
    exitButton->setButtonBounds (xOffset + exitRight, getHeight() - exitAboveBottom, exitWidth, exitHeight);
}

void FxcSelClass::resized()
{
    placeExit();
}

void FxcSelClass::hidePanel()
{
    shown = false;
    setVisible (false);
    // Moved off-screen to the parking place with a small size, as well as being hidden.
    setBounds (parking.x, parking.y, 50, 50);
}

//==============================================================================
void FxcSelClass::updateHeader (int forChannel, int forSlotType, int newValue)
{
    // value is stored before the check, so it changes even when the header is for another channel
    // or slot and is not redrawn.
    value = newValue;
    if (forChannel != channel || forSlotType != slotType)
        return;

    const auto* store = services.storeOfType (otFxChain);
    const auto* tags = banktags::of (otFxChain);
    // With no store or no tag layout, category and subtype fall back to 0 and the name and
    // category texts to empty ones.
    const int category = store != nullptr && tags != nullptr ? store->getRecordByte (newValue, tags->categoryOffset) : 0;
    const int subType = store != nullptr && tags != nullptr ? store->getRecordByte (newValue, tags->subTypeOffset) : 0;
    display.setTexts (newValue, category, subType,
                      store != nullptr ? store->getRecordName (newValue) : juce::String(),
                      store != nullptr ? store->getCategoryText (newValue) : juce::String(),
                      selectorrules::fxSlotHeader (channel, slotType), {});
}

void FxcSelClass::fillFromFxCategory (int mode, int category)
{
    if (list == nullptr)
        return;
    // For FX slot types the list gets the chain names of that category, and listMode and listValue
    // keep their values; other slot types filter through the model and record the filter.
    if (selectorrules::isFxSlotType (listSlotType))
    {
        list->fillFromArray (services.getFxChainsOfCategory (fxTypeName (category)));
        return;
    }
    listMode = mode;
    listValue = category;
    list->fillFromModel (mode, category);
}

void FxcSelClass::handleKeypadCommand (int command)
{
    // SelectorKeypad::press works out an outcome from the key and the number now displayed;
    // applyKeypadOutcome() applies it to the display and the list, and the lambda it may use
    // resets the list to every present chain.
    selectorparts::applyKeypadOutcome (SelectorKeypad::press (command, display.getValue()), display, list.get(),
                                       [this]
                                       {
                                           listMode = SelectorListMode::everyPresent;
                                           listValue = 0;
                                           list->fillFromModel (listMode, listValue);
                                       });
}

void FxcSelClass::tavButtonClicked (TavBut* button, int buttonId)
{
    // The FX-type buttons, ALL included, are checked first; a match lights that button alone and
    // refills the list.
    for (size_t i = 0; i < fxTypeButtons.size(); ++i)
        if (fxTypeButtons[i].get() == button)
        {
            // The button lit before is switched off first; litFxType starts at 0, the "------"
            // button.
            if (juce::isPositiveAndBelow (litFxType, (int) fxTypeButtons.size()))
                fxTypeButtons[(size_t) litFxType]->setToggleState (false);
            litFxType = (int) i;
            button->setToggleState (true);

            // ALL lists every present chain; any other type button passes its category, id minus
            // the base, to fillFromFxCategory().
            if (button == &getAllButton())
            {
                listMode = SelectorListMode::everyPresent;
                listValue = 0;
                if (list != nullptr)
                    list->fillFromModel (listMode, listValue);
            }
            else
            {
                fillFromFxCategory (SelectorListMode::byCategory, buttonId - selectorrules::firstCategoryButtonId);
            }
            return;
        }
    for (auto& b : keypad)
        if (b.get() == button)
        {
            handleKeypadCommand (buttonId);
            return;
        }
    if (button == exitButton.get())
    {
        // EXIT's event carries only its kind, shifted into the top 16 bits of the word; every
        // other field is zero.
        events.add ({ (juce::int64) eventkind::close << 48 });
        sendChangeMessage();
    }
    else if (button == selectNoneButton.get() && list != nullptr)
    {
        // "No chain" is chosen without touching the list's own selection.
        list->postEventWithValue (eventkind::selected, 0);
    }
}

void FxcSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (list != nullptr && source == list.get())
    {
        // Each of the list's events is copied into this panel's queue, then one change message
        // tells the window to drain it.
        list->drainEvents ([this] (ControlEvent e) { events.add (e); });
        sendChangeMessage();
    }
}

//==============================================================================
void FxcSelClass::paint (juce::Graphics& g)
{
    // A parked, hidden panel paints nothing.
    if (! shown)
        return;
    g.fillAll (juce::Colour (0xFF191919));
    // Only the workWidth by workHeight work area gets the panel background; the rest of a wider
    // panel keeps the flat fill.
    paintPanel (g, xOffset, 0, workWidth, workHeight);
}

void FxcSelClass::paintPanel (juce::Graphics& g, int x, int y, int width, int height)
{
    auto& look = services.look();
    look.fillTiledBackground (g, x, y, width, height, juce::Colour (0xFF161616));
    if (list != nullptr)
        look.drawPanelFrame (g, listRect.getX(), listRect.getY(), listRect.getWidth(), listRect.getHeight());
    look.drawBlackBoxCentred (g, displayPos.x, displayPos.y, displayBoxWidth, displayBoxHeight, display.getNaturalWidth(),
                              display.getNaturalHeight());
    // The picture display draws no header line: the panel draws it in the box above it, in
    // the display's amber.
    g.setColour (juce::Colour (0xFFD0A304));
    g.setFont (lookFont ("Arial", 12.0f));
    // The header sits 18 pixels above the display box and is cut at 204 pixels wide.
    g.drawText (display.getTopText(), displayPos.x + 4, displayPos.y - 18, 204, 14, juce::Justification::left, true);

    for (auto& b : fxTypeButtons)
        b->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
    // EXIT is placed by the panel's size, not by a home in the work area.
    exitButton->paintShadow (g, 0, 0, 2.0f, 3.0f);
    selectNoneButton->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
    for (auto& b : keypad)
        b->paintShadow (g, xOffset, 0, 2.0f, 3.0f);
}
