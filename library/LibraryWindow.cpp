/*
 * Builds the library window's content and the borderless window that holds it. Lib_Manager_Comp
 * makes three button rows from LibraryRules specs, keeps at most one page (Plugin_Bank or
 * LibClass) alive, and routes each click, by the row that holds the button, to that page's
 * commands. The pages report back through bankPageChanged and libraryPageChanged, which decide
 * which row buttons show. Closing only sets the close code and sends a change message for the
 * owner to act on. Lib_Manager_Win owns the content and sizes itself to it; the title strip drags
 * it, and winToolCommand minimises it or toggles full screen.
 */
#include "library/LibraryWindow.h"
#include "core/PageServices.h"
#include "library/ArrangementFiles.h"
#include "library/LibraryRules.h"
#include "look/LookResources.h"
#include "widgets/KeyPlay.h"
#include "widgets/Labels.h"

namespace
{
// Creates one LibBut per spec with its text and id. Each is added hidden and reports its clicks to
// the listener; callers make the buttons visible later.
template <size_t N>
void makeRow (std::array<std::unique_ptr<LibBut>, N>& buttons, const std::array<LibraryRules::ButtonSpec, N>& specs,
              juce::Component& parent, LibButListener& listener)
{
    for (size_t i = 0; i < N; ++i)
    {
        buttons[i] = std::make_unique<LibBut> (specs[i].text, specs[i].id, 12.0f);
        parent.addChildComponent (*buttons[i]);
        buttons[i]->addListener (&listener);
    }
}

// Places every button of a row at its spec's x on the shared row line, all at one size.
template <size_t N>
void placeRow (std::array<std::unique_ptr<LibBut>, N>& buttons, const std::array<LibraryRules::ButtonSpec, N>& specs)
{
    for (size_t i = 0; i < N; ++i)
    {
        buttons[i]->setBounds (specs[i].x, LibraryRules::rowY, LibraryRules::buttonWidth, LibraryRules::buttonHeight);
        buttons[i]->repaint();
    }
}

// Changes only the buttons whose visibility differs.
template <size_t N>
void showRow (std::array<std::unique_ptr<LibBut>, N>& buttons, const std::array<bool, N>& shown)
{
    for (size_t i = 0; i < N; ++i)
        if (buttons[i]->isVisible() != shown[i])
            buttons[i]->setVisible (shown[i]);
}

// Matches by pointer, so an id used in two rows never picks the wrong row; returns -1 when the row
// does not hold the button.
template <size_t N>
int rowIndexOf (const std::array<std::unique_ptr<LibBut>, N>& buttons, const LibBut* button)
{
    for (size_t i = 0; i < N; ++i)
        if (buttons[i].get() == button)
            return (int) i;
    return -1;
}
} // namespace

//==============================================================================
Lib_Manager_Comp::Lib_Manager_Comp (PageServices& servicesToUse) : services (servicesToUse)
{
    makeRow (titleButtons, LibraryRules::titleRow, *this, *this);
    makeRow (libraryButtons, LibraryRules::libraryRow, *this, *this);
    makeRow (bankButtons, LibraryRules::bankRow, *this, *this);

    // Only the first title button shows for now; the others are parked off to the left, so they
    // stay out of sight even if made visible.
    titleButtons[0]->setVisible (true);
    for (size_t i = 1; i < titleButtons.size(); ++i)
        titleButtons[i]->setBounds (-1000, LibraryRules::rowY, LibraryRules::buttonWidth, LibraryRules::buttonHeight);
    placeRow (bankButtons, LibraryRules::bankRow);
    placeRow (libraryButtons, LibraryRules::libraryRow);

    captionControl = std::make_unique<WinMovCan> (false, false, false);
    addAndMakeVisible (*captionControl);
    captionControl->addListener (this);

    // Sized before any page exists, so this resize lays out only the caption control and the first
    // title button.
    setSize (500, 620);
    // The click goes through libButtonClicked like a user's, opening whichever page the id of the
    // second title spec names.
    titleButtons[1]->triggerClick();

    keyPlayer = std::make_unique<KeyPlayClass> (&services);
    // The zero alpha byte makes the key player's background fully transparent over the dark title
    // strip it sits in (y 4 to 24).
    keyPlayer->backgroundColour = juce::Colour (0x000A0A0A);
    keyPlayer->textColour = juce::Colour (0xffffffff);
    addAndMakeVisible (*keyPlayer);
    keyPlayer->setBounds (100, 4, 200, 20);
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    // The pages go first: their destructors may still write the library file.
    if (libraryPage != nullptr)
        libraryPage->removeListener (this);
    if (bankPage != nullptr)
        bankPage->removeListener (this);
    libraryPage.reset();
    bankPage.reset();
    captionControl->removeListener (this);
}

void Lib_Manager_Comp::requestClose()
{
    // The owner reads this code when the change message arrives, and ChangeBroadcaster delivers
    // that message asynchronously.
    closeCode = LibraryCommandId::closeCode;
    sendChangeMessage();
}

//==============================================================================
void Lib_Manager_Comp::showBankPage()
{
    // Only one page lives at a time: the library row is hidden and the library page destroyed
    // before the bank page is made.
    if (libraryPage != nullptr)
    {
        for (auto& b : libraryButtons)
            b->setVisible (false);
        libraryPage->removeListener (this);
        libraryPage.reset();
    }
    // While the bank page already shows, it is kept and only laid out again.
    if (bankPage == nullptr)
    {
        bankPage = std::make_unique<Plugin_Bank> (services, ArrangementLibraryFiles::defaultLibraryFile (services));
        bankPage->addListener (this);
        addAndMakeVisible (*bankPage);
        pageCaption = "PRESET BANK";
        repaint();
    }
    // For 500 x 620 content, the new page goes from 500 x 600 to 500 x 528. Plugin_Bank::resized
    // therefore runs and notifies bankPageChanged, which shows the bank row. The listener added
    // above is the first to hear, since the page's constructor sent its notice before any listener
    // existed.
    resized();
}

void Lib_Manager_Comp::showLibraryPage()
{
    if (bankPage != nullptr)
    {
        for (auto& b : bankButtons)
            b->setVisible (false);
        bankPage->removeListener (this);
        bankPage.reset();
    }
    if (libraryPage == nullptr)
    {
        libraryPage = std::make_unique<LibClass> (services, ArrangementLibraryFiles::defaultLibraryFile (services));
        libraryPage->addListener (this);
        addAndMakeVisible (*libraryPage);
        pageCaption = "LIBRARY";
        repaint();
    }
    resized();
}

//==============================================================================
void Lib_Manager_Comp::libButtonClicked (LibBut* button, int id)
{
    // Title ids are taken from the argument; a title button then matches neither row below, since
    // each row holds its own buttons.
    if (rowIndexOf (titleButtons, button) >= 0)
    {
        switch (id)
        {
            case LibraryCommandId::doneOrYes:      requestClose(); break;
            case LibraryCommandId::showLibrary:    showLibraryPage(); break;
            case LibraryCommandId::showPresetBank: showBankPage(); break;
            default: break;
        }
    }

    // apply, load, save and rename exist in both the library and bank rows, so the row decides
    // which page's command runs; a click meant for a page that is gone is dropped.
    if (const int index = rowIndexOf (libraryButtons, button); index >= 0)
    {
        if (libraryPage == nullptr)
            return;
        auto& page = *libraryPage;
        switch (libraryButtons[(size_t) index]->getId())
        {
            case LibraryCommandId::addCurrent:  page.askAddCurrent(); break;
            case LibraryCommandId::apply:       page.applySelected(); break;
            case LibraryCommandId::load:        page.askLoad(); break;
            case LibraryCommandId::save:        page.saveLibraryAs(); break;
            case LibraryCommandId::rename:      page.askRename(); break;
            case LibraryCommandId::deleteEntry: page.askDelete(); break;
            case LibraryCommandId::clearAll:    page.askClearAll(); break;
            default: break;
        }
        return;
    }

    if (const int index = rowIndexOf (bankButtons, button); index >= 0)
    {
        if (bankPage == nullptr)
            return;
        auto& page = *bankPage;
        switch (bankButtons[(size_t) index]->getId())
        {
            case LibraryCommandId::setCurrent: page.askSetCurrent(); break;
            case LibraryCommandId::apply:      page.applySelected(); break;
            case LibraryCommandId::rename:     page.askRename(); break;
            // false: the current bank is replaced without being saved first.
            case LibraryCommandId::load:       page.loadBank (false); break;
            case LibraryCommandId::save:       page.saveBankAs(); break;
            case LibraryCommandId::loadPreset: page.loadPresetIntoSelected(); break;
            case LibraryCommandId::savePreset: page.savePresetOfSelected(); break;
            default: break;
        }
    }
}

void Lib_Manager_Comp::bankPageChanged (int)
{
    if (bankPage == nullptr)
        return;
    // Whether the list has rows and whether a slot is selected are passed separately to
    // LibraryRules, which decides each bank button's visibility.
    const bool hasRows = bankPage->getList().getRowCount() > 0;
    showRow (bankButtons, LibraryRules::bankRowShown (hasRows, bankPage->hasSelectedSlot()));
    if (hasRows)
        bankPage->getPreview().showOrHide ({}, true);
}

void Lib_Manager_Comp::libraryPageChanged (int)
{
    if (libraryPage == nullptr)
        return;
    auto& list = libraryPage->getList();
    const bool hasEntries = list.getNumEntries() > 0;
    // A selection counts as the rule has it; the commands themselves check that it names
    // an entry.
    const bool selected = list.getRowCount() > 0 && list.getSelectedEntry() >= 0;
    showRow (libraryButtons, LibraryRules::libraryRowShown (hasEntries, selected));
    if (hasEntries)
        libraryPage->getPreview().showOrHide ({}, true);
}

void Lib_Manager_Comp::winToolCommand (int code)
{
    // 122 closes; 120 minimises an owner that is a ResizableWindow and not already minimised; 121
    // toggles its full-screen state. An owner that was deleted reads as null from the SafePointer,
    // so nothing happens.
    switch (code)
    {
        case 122:
            requestClose();
            break;
        case 120:
            if (auto* window = dynamic_cast<juce::ResizableWindow*> (ownerWindow.getComponent()))
                if (! window->isMinimised())
                    window->setMinimised (true);
            break;
        case 121:
            if (auto* window = dynamic_cast<juce::ResizableWindow*> (ownerWindow.getComponent()))
                window->setFullScreen (! window->isFullScreen());
            break;
        default:
            break;
    }
}

//==============================================================================
void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    // The top titleStripHeight pixels act as the drag handle.
    setMouseCursor (e.y < titleStripHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    dragStart = e.getPosition();
    // Whether a drag moves the window is settled when the button goes down, not during the motion.
    dragging = e.y < titleStripHeight;
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ownerWindow == nullptr)
        return;
    // Both positions are in this component's coordinates. Since the content sits at the window's
    // origin and moves with it, each move brings the grab point back under the mouse, so dragStart
    // never needs updating. For example, pressed at (40, 10) with the mouse now at (45, 12), the
    // window moves by (5, 2).
    const auto delta = e.getPosition() - dragStart;
    ownerWindow->setTopLeftPosition (ownerWindow->getPosition() + delta);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 20);
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (lookFont ("Arial", 15.0f));
    // The text changes with pageCaption, which is why the page switches call repaint.
    g.drawText (getTitleText(), 0, 4, getWidth(), 20, juce::Justification::centred, true);
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();
    if (captionControl != nullptr)
        captionControl->setBounds (w - 32, 6, 18, 22);
    if (bankPage != nullptr)
        bankPage->setBounds (0, 50, w, h - 92);
    if (libraryPage != nullptr)
        libraryPage->setBounds (0, 50, w, h - 92);
    if (auto& done = titleButtons[0]; done != nullptr)
    {
        // At 500 x 620 this button covers x 370 to 470 and y 550 to 584, reaching past the page's
        // bottom edge at 578.
        done->setBounds (w - 130, h - 70, 100, 34);
        done->repaint();
        // Above the page it overlaps.
        done->setAlwaysOnTop (false);
        done->setAlwaysOnTop (true);
        done->toFront (false);
    }
}

//==============================================================================
Lib_Manager_Win::Lib_Manager_Win (PageServices& services)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, true)
{
    // No title bar: the content paints and handles its own title strip.
    setTitleBarHeight (0);
    setResizable (false, false);
    auto* comp = new Lib_Manager_Comp (services);
    // The window takes ownership of the content and, because of true, resizes itself to the
    // content's 500 x 620.
    setContentOwned (comp, true);
    content = comp;
    // The content's title strip drags this window, and its caption commands act on it.
    content->setOwnerWindow (this);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The owned content is deleted here, before the DocumentWindow base is torn down.
    clearContentComponent();
}

void Lib_Manager_Win::resized()
{
    // The content stays at (0, 0) with its own size; the window follows it.
    if (auto* c = getContentComponent())
        c->setTopLeftPosition (0, 0);
}
