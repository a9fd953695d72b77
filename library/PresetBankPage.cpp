/*
 * Shows the plug-in bank's arrangement slots in a Plugin_File list with a LibPreview beside it,
 * and carries out the bank commands that Lib_Manager_Comp's button row dispatches. Commands that
 * need a slot read the list's selection and write through PageServices. Name questions go through
 * one TextInputCont, made on first use and answered in textInputFinished. File work runs through
 * the list's files, with callbacks guarded by SafePointer. Changes, and change messages from the
 * list, end in notifyListeners so the owner can reset its buttons, mostly followed by showPreview.
 */
#include "library/PresetBankPage.h"
#include "core/PageServices.h"
#include "library/LibraryRules.h"

Plugin_Bank::Plugin_Bank (PageServices& servicesToUse, const juce::File& libraryFile)
    : services (servicesToUse), file (libraryFile)
{
    bankList = std::make_unique<Plugin_File> (services, file);
    addChildComponent (*bankList);
    bankList->addChangeListener (this);

    preview = std::make_unique<LibPreview> (services);
    addChildComponent (*preview);

    bankList->setColumns ({ 50, 180, 0, 0 });
    bankList->setMetrics();
    bankList->setColours();
    bankList->setBackgroundColour (juce::Colour (ArrangementListView::pageBackground));
    bankList->setVisible (true);

    setSize (500, 600);
    // No listener can have been added yet, so this notice reaches nobody; owners learn the page's
    // state from the notice sent when they resize it.
    notifyListeners();
}

Plugin_Bank::~Plugin_Bank()
{
    bankList->removeChangeListener (this);
}

void Plugin_Bank::notifyListeners()
{
    listeners.call ([] (PBM_Listener& l) { l.bankPageChanged (0); });
}

//==============================================================================
void Plugin_Bank::askSetCurrent()
{
    if (! hasSelectedSlot())
        return;
    // The answer comes back through textInputFinished tagged with LibraryCommandId::setCurrent.
    askName ("Arrangement name: ", LibraryRules::setCurrentProposal (services.getArrangementName (getSelectedSlot())),
             "CANCEL", "OK", LibraryCommandId::setCurrent);
}

void Plugin_Bank::askRename()
{
    if (! hasSelectedSlot())
        return;
    const auto name = services.getArrangementName (getSelectedSlot()).trim();
    // The trimmed current name shows both in the question and as the text to edit.
    askName ("Rename " + name + ":", name, "CANCEL", "OK", LibraryCommandId::rename);
}

void Plugin_Bank::applySelected()
{
    // Applied even when the slot is the current program: its programs go out again.
    if (hasSelectedSlot())
        services.setCurrentHostProgram (getSelectedSlot());
}

void Plugin_Bank::loadBank (bool saveFirst)
{
    // The window destroys this page on a page switch, possibly while a chooser is open, so every
    // callback checks the SafePointer first.
    juce::Component::SafePointer<Plugin_Bank> self (this);
    const auto load = [self]
    {
        if (self == nullptr)
            return;
        self->bankList->getFiles().loadArrangementBank ([self] (FileOutcome)
        {
            if (self == nullptr)
                return;
            self->bankList->repaint();
            self->notifyListeners();
        });
    };
    // Without saveFirst the load starts at once.
    if (! saveFirst)
        return load();
    // A bank that was to be saved first and was not is not replaced.
    bankList->getFiles().saveArrangementBankAs ([self, load] (FileOutcome outcome)
    {
        if (outcome == FileOutcome::completed)
            load();
        else if (self != nullptr)
            self->notifyListeners();
    });
}

void Plugin_Bank::saveBankAs()
{
    juce::Component::SafePointer<Plugin_Bank> self (this);
    bankList->getFiles().saveArrangementBankAs ([self] (FileOutcome)
    {
        if (self != nullptr)
            self->notifyListeners();
    });
}

void Plugin_Bank::loadPresetIntoSelected()
{
    if (! hasSelectedSlot())
        return;
    juce::Component::SafePointer<Plugin_Bank> self (this);
    // The slot is read once, when the command is given, and passed as a number.
    bankList->getFiles().loadProgramFromFxp (getSelectedSlot(), [self] (FileOutcome)
    {
        if (self == nullptr)
            return;
        self->bankList->repaint();
        // The preview follows the selection at that moment; listeners are not notified here.
        self->showPreview();
    });
}

void Plugin_Bank::savePresetOfSelected()
{
    if (hasSelectedSlot())
        bankList->getFiles().saveProgramAsFxp (getSelectedSlot());
}

void Plugin_Bank::storeCurrentArrangement (const juce::String& name)
{
    if (! hasSelectedSlot())
        return;
    const int slot = getSelectedSlot();
    // The record carries what plays now; its unused tail comes from the record last shown,
    // applied or built.
    services.setArrangementRecord (slot, services.makeArrangementRecord (name.isEmpty() ? juce::String ("Untitled") : name, slot));
    bankList->repaint();
    notifyListeners();
    showPreview();
}

void Plugin_Bank::renameSelected()
{
    // Without a dialog the text reads as empty, so the name stays as it was; listeners and the
    // preview are refreshed either way.
    const auto text = dialog != nullptr ? dialog->getText() : juce::String();
    if (hasSelectedSlot() && text.isNotEmpty())
    {
        services.setArrangementName (getSelectedSlot(), text);
        bankList->repaint();
    }
    notifyListeners();
    showPreview();
}

//==============================================================================
void Plugin_Bank::showPreview()
{
    if (! hasSelectedSlot())
        return;
    const int slot = getSelectedSlot();
    // Right of the whole list, its scroll bar included.
    preview->setBounds (bankList->getRight() + 10, bankList->getY(), previewWidth, previewHeight);
    // The programs come from the slot's preview record, the title from the slot's arrangement
    // name.
    preview->setPrograms (LibPreview::programsFromRecord (services.previewArrangementRecord (slot)));
    preview->showOrHide (services.getArrangementName (slot), false);
}

void Plugin_Bank::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != bankList.get())
        return;
    bankList->takeEvents();
    notifyListeners();
    showPreview();
}

//==============================================================================
void Plugin_Bank::askName (const juce::String& title, const juce::String& text, const juce::String& cancelText,
                           const juce::String& okText, int requestId)
{
    // The dialog is made on the first question and reused after that; each question shows its
    // editor again and lays the dialog over the whole page, in front.
    if (dialog == nullptr)
    {
        dialog = std::make_unique<TextInputCont>();
        addChildComponent (*dialog);
        dialog->addListener (this);
    }
    dialog->getEditor().setVisible (true);
    dialog->setBounds (getLocalBounds());
    dialog->setVisible (true);
    dialog->toFront (false);
    dialog->show (title, text, cancelText, okText, {}, requestId);
}

void Plugin_Bank::dismissDialog()
{
    if (dialog != nullptr)
        dialog->dismiss();
}

void Plugin_Bank::textInputFinished (int requestId, int buttonId)
{
    // The bank page's dialogs ask for a name or a rename; every other answer only closes.
    const auto step = LibraryRules::bankDialogStep (requestId, buttonId);
    if (step == LibraryRules::DialogStep::storeCurrent)
    {
        storeCurrentArrangement (dialog->getText());
        dismissDialog();
    }
    else if (step == LibraryRules::DialogStep::renameSelected)
    {
        dismissDialog();
        renameSelected();
    }
    else
        dismissDialog();
}

//==============================================================================
void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void Plugin_Bank::resized()
{
    const int rowHeight = ArrangementListModel::kRowHeight;
    // The list keeps 20 px free and its height is cut to whole rows. With rows 20 px tall, a
    // 528-px page gives 508 / 20 = 25 rows, or 500 px; jmax keeps the height at 0 when the page is
    // shorter than the margin.
    bankList->setListBounds (juce::jmax (0, (getHeight() - 20) / rowHeight * rowHeight));
    // This notice is how the owner's row buttons first appear once the page has been added and
    // sized.
    notifyListeners();
}
