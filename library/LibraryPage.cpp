/*
 * Builds the library page: a file-backed arrangement list, a preview panel beside it and a dialog
 * for names and questions, and runs the page's commands through them. A command that needs an
 * answer opens the dialog with a request id; textInputFinished passes that id and the pressed
 * button to LibraryRules and acts on the step it returns. Saving and opening run through the
 * list's file helper with callbacks, each guarded by a SafePointer so that a deleted page is left
 * alone. Most commands end by sending libraryPageChanged to the listeners, and a change message
 * from the list refreshes the preview.
 */
#include "library/LibraryPage.h"
#include "core/PageServices.h"
#include "library/LibraryRules.h"

LibClass::LibClass (PageServices& servicesToUse, const juce::File& file)
    : services (servicesToUse), libraryFile (file)
{
    libraryList = std::make_unique<TavFile> (services, libraryFile);
    addChildComponent (*libraryList);
    // The list's change messages are what drive changeListenerCallback and the preview.
    libraryList->addChangeListener (this);

    preview = std::make_unique<LibPreview> (services);
    addChildComponent (*preview);

    libraryList->setColumns ({ 50, 180, 0, 0 });
    libraryList->setMetrics();
    libraryList->setColours();
    libraryList->setBackgroundColour (juce::Colour (ArrangementListView::pageBackground));
    libraryList->setVisible (true);

    // When the file cannot be loaded, the page starts with the built-in arrangements instead.
    if (! libraryList->loadFromFile (libraryFile))
        libraryList->loadBuiltInLibrary();

    setSize (500, 600);
    notifyListeners();
}

LibClass::~LibClass()
{
    libraryList->removeChangeListener (this);
    // An empty library is never written, so clearing everything keeps the file as it was.
    if (listFromDefaultFile)
        libraryList->getFiles().saveToFile (libraryFile);
}

void LibClass::notifyListeners()
{
    // The value passed is always 0.
    listeners.call ([] (LIB_Listener& l) { l.libraryPageChanged (0); });
}

//==============================================================================
void LibClass::askAddCurrent()
{
    askName ("Arrangement name:", "Untitled", "CANCEL", "OK", LibraryCommandId::addCurrent);
}

void LibClass::askRename()
{
    if (! libraryList->hasSelectedEntry())
        return;
    const auto name = ArrangementEntry::getName (libraryList->getLibrary().getEntry (libraryList->getSelectedEntry()));
    // The dialog's title and its starting text both show the current name.
    askName ("Rename " + name + ":", name, "CANCEL", "OK", LibraryCommandId::rename);
}

void LibClass::askDelete()
{
    if (! libraryList->hasSelectedEntry())
        return;
    const auto name = ArrangementEntry::getName (libraryList->getLibrary().getEntry (libraryList->getSelectedEntry()));
    askQuestion ("Delete " + name + " ?", "CANCEL", "OK", {}, LibraryCommandId::deleteEntry);
    // Listeners hear at once, though the deletion itself waits for the dialog's answer.
    notifyListeners();
}

void LibClass::applySelected()
{
    if (! libraryList->hasSelectedEntry())
        return;
    // Only the chunk after the name block goes to the program state.
    services.setProgramState (ArrangementEntry::getChunk (libraryList->getLibrary().getEntry (libraryList->getSelectedEntry())));
    notifyListeners();
}

void LibClass::askLoad()
{
    // Asks only when unsaved entries exist; an empty or unchanged list opens straight away.
    if (libraryList->getNumEntries() > 0 && libraryList->isModified())
    {
        askQuestion ("Save changes?", "CANCEL", "YES", "NO", LibraryCommandId::load);
        notifyListeners();
        return;
    }
    loadLibrary (false);
}

void LibClass::loadLibrary (bool saveFirst)
{
    if (! saveFirst)
        return openLibrary();
    juce::Component::SafePointer<LibClass> self (this);
    // The open follows only a completed save, so cancelling the save cancels the load as well.
    libraryList->getFiles().saveAs ([self] (FileOutcome outcome)
    {
        if (self == nullptr)
            return;
        self->libraryList->repaint();
        if (outcome == FileOutcome::completed)
            self->openLibrary();
        else
            self->notifyListeners();   // nothing saved: the library stays as it is
    });
}

void LibClass::openLibrary()
{
    juce::Component::SafePointer<LibClass> self (this);
    libraryList->getFiles().openFile ([self] (FileOutcome outcome)
    {
        if (self == nullptr)
            return;
        // A cancelled or failed open leaves the flag as it was, so the page's own file is still
        // saved on close.
        if (outcome == FileOutcome::completed)
            self->listFromDefaultFile = false;
        self->libraryList->repaint();
        self->notifyListeners();
    });
}

void LibClass::saveLibraryAs()
{
    juce::Component::SafePointer<LibClass> self (this);
    libraryList->getFiles().saveAs ([self] (FileOutcome)
    {
        if (self == nullptr)
            return;
        self->libraryList->repaint();
        self->notifyListeners();
    });
}

void LibClass::askClearAll()
{
    // An empty list is cleared without asking and marked modified.
    if (libraryList->getNumEntries() > 0)
        askQuestion ("Save changes?", "CANCEL", "YES", "NO", LibraryCommandId::clearAll);
    else
    {
        libraryList->setModified (true);
        libraryList->clearEntries();
        libraryList->rebuildRows();
    }
    notifyListeners();
}

void LibClass::clearLibrary (bool saveFirst)
{
    if (! saveFirst)
        return clearNow();
    juce::Component::SafePointer<LibClass> self (this);
    // As in loadLibrary, clearing waits for a completed save.
    libraryList->getFiles().saveAs ([self] (FileOutcome outcome)
    {
        if (self == nullptr)
            return;
        if (outcome == FileOutcome::completed)
            self->clearNow();
        else
            self->notifyListeners();   // nothing saved: nothing is cleared
    });
}

void LibClass::clearNow()
{
    libraryList->setModified (true);
    libraryList->clearEntries();
    libraryList->rebuildRows();
    notifyListeners();
}

void LibClass::addCurrentArrangement (const juce::String& name)
{
    // An empty name becomes "Untitled", the same text the dialog offers.
    libraryList->addEntry (name.isEmpty() ? juce::String ("Untitled") : name, services.getProgramState());
    notifyListeners();
}

void LibClass::renameSelected()
{
    // The name comes from the dialog's editor; without a dialog it is an empty string.
    const auto text = dialog != nullptr ? dialog->getText() : juce::String();
    libraryList->renameSelected (text);
    notifyListeners();
}

void LibClass::deleteSelected()
{
    libraryList->deleteSelected();
    notifyListeners();
}

//==============================================================================
void LibClass::showPreview()
{
    if (! libraryList->hasSelectedEntry())
        return;
    const auto& entry = libraryList->getLibrary().getEntry (libraryList->getSelectedEntry());
    // Placed 10 pixels right of the list with the tops aligned, so it follows wherever the list
    // sits.
    preview->setBounds (libraryList->getRight() + 10, libraryList->getY(), previewWidth, previewHeight);
    preview->setPrograms (LibPreview::programsFromChunk (ArrangementEntry::getChunk (entry)));
    preview->showOrHide (ArrangementEntry::getName (entry), false);
}

void LibClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != libraryList.get())
        return;
    // The words are taken and dropped: the page only needs to know that something changed, and it
    // reads the current selection itself.
    libraryList->takeEvents();
    notifyListeners();
    showPreview();
}

//==============================================================================
void LibClass::askQuestion (const juce::String& title, const juce::String& cancelText, const juce::String& okText,
                            const juce::String& noText, int requestId)
{
    showDialog (false, title, {}, cancelText, okText, noText, requestId);
}

void LibClass::askName (const juce::String& title, const juce::String& text, const juce::String& cancelText,
                        const juce::String& okText, int requestId)
{
    showDialog (true, title, text, cancelText, okText, {}, requestId);
}

void LibClass::showDialog (bool withEditor, const juce::String& title, const juce::String& text, const juce::String& cancelText,
                           const juce::String& okText, const juce::String& noText, int requestId)
{
    // The dialog is made on first use and reused after that, so its listener is added only once.
    if (dialog == nullptr)
    {
        dialog = std::make_unique<TextInputCont>();
        addChildComponent (*dialog);
        dialog->addListener (this);
    }
    // Name requests show the text editor; questions hide it.
    dialog->getEditor().setVisible (withEditor);
    dialog->setBounds (getLocalBounds());
    dialog->setVisible (true);
    dialog->toFront (false);
    dialog->show (title, text, cancelText, okText, noText, requestId);
}

void LibClass::dismissDialog()
{
    if (dialog != nullptr)
        dialog->dismiss();
}

void LibClass::textInputFinished (int requestId, int buttonId)
{
    using Step = LibraryRules::DialogStep;
    switch (LibraryRules::libraryDialogStep (requestId, buttonId))
    {
        case Step::addCurrent:
            // The typed text is read before the dialog is dismissed.
            addCurrentArrangement (dialog->getText());
            dismissDialog();
            break;
        case Step::renameSelected:     dismissDialog(); renameSelected(); break;
        case Step::deleteSelected:     dismissDialog(); deleteSelected(); break;
        case Step::clearSavingFirst:   dismissDialog(); clearLibrary (true); break;
        case Step::loadSavingFirst:    dismissDialog(); loadLibrary (true); break;
        case Step::clearWithoutSaving: clearLibrary (false); dismissDialog(); break;
        case Step::loadWithoutSaving:  dismissDialog(); loadLibrary (false); break;
        case Step::storeCurrent:
        case Step::none:
            dismissDialog();
            break;
    }
}

//==============================================================================
void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    // A 2-pixel dark line across the full width, 4 pixels below the top.
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::resized()
{
    const int rowHeight = ArrangementListModel::kRowHeight;
    // The list's height is rounded down to whole rows: a 600-pixel page gives (600 − 20) / 34 = 17
    // rows, or 578 pixels, so no row is cut off.
    libraryList->setListBounds (juce::jmax (0, (getHeight() - 20) / rowHeight * rowHeight));
    notifyListeners();
}
