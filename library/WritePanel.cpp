/*
 * Implements the write panel and its two text dialogs. The writerules functions pick the proposed
 * number, pad the name, turn list values into numbers, build the description requests and compute
 * the layout, and WriteSnd uses all of them. WriteSnd's constructor fills the display, list and
 * description, then subscribes to the transfer FIFO and the model; showForObject lays the panel
 * out, proposes a free number and asks for the description. WRITE sends the name block, and a
 * timer 200 ms later starts a read-back through a hidden single-reader ProgBar. The FIFO's change
 * message, or that dialog's CANCEL, ends the read and posts an event for the main window.
 */
#include "library/WritePanel.h"
#include "look/LookResources.h"
#include "model/FIFO_Class.h"
#include "model/InstrumentMessage.h"
#include "model/MultiObject.h"
#include "model/ObjectBankStore.h"
#include "model/ProgramEdit.h"

namespace
{
constexpr int kProgramKindCode = 2, kMultiKindCode = 11;   // the instrument's command codes
// Flags passed to sendRemoteSelect to say whether the chosen value is a main category or a sub
// category.
constexpr int kMainCategoryFlag = 0, kSubCategoryFlag = 1;

juce::Font boldArial (float height)
{
    return juce::Font ("Arial", height, juce::Font::bold);
}
} // namespace

//==============================================================================
int writerules::proposeFreeNumber (const ObjectBankStore* store)
{
    // Scans 4096 to 8191 in order and returns the first number whose record is shorter than 21
    // bytes; with no store the scan is skipped.
    if (store != nullptr)
        for (int n = kFirstUserNumber; n <= kLastUserNumber; ++n)
            if (store->getRecordLength (n) < kAbsentBelow)
                return n;
    return kFirstUserNumber;
}

juce::String writerules::pendingName (const juce::String& text)
{
    // Cut first, then padded, so the result is exactly 16 characters: "Piano" gets 11 blanks, and
    // a 20-character text loses its last 4.
    return text.substring (0, kNameCharacters).paddedRight (' ', kNameCharacters);
}

int writerules::numberOfListValue (int value) noexcept
{
    // 65535 becomes -1 and 32770 becomes -32766, while 32769 and below pass through unchanged.
    return value > 32769 ? value - 65536 : value;
}

juce::MemoryBlock writerules::partDescriptionRequest (int part)
{
    // Out-of-range parts are clamped, so -1 asks for part 0 and 20 asks for part 15.
    return makePartProgramRequest (juce::jlimit (0, 15, part));
}

juce::MemoryBlock writerules::multiDescriptionRequest()
{
    // Number 0: the edited multi.
    return makeMultiInfoRequest (0);
}

// Example: width 1000 gives e = (1000 - 454) / 2 = 273, so WRITE lands at (747, 464), the list at
// x 433, the display at (123, 120) and the description at (71, 320).
writerules::Layout writerules::layoutFor (int width)
{
    // Centred on the list (274) and WRITE (80) with 100 to spare; every piece is placed
    // relative to that offset.
    const int e = (width - 274 - 80 - 100) / 2;
    Layout l;
    const juce::Point<int> shift (e, 110);
    l.write = juce::Rectangle<int> (474, 354, 80, 36) + shift;
    l.cancel = juce::Rectangle<int> (474, 304, 80, 36) + shift;
    l.rename = juce::Rectangle<int> (-136, 118, 76, 36) + shift;
    l.mainCategory = juce::Rectangle<int> (-26, 118, 106, 36) + shift;
    l.subCategory = juce::Rectangle<int> (-26, 158, 106, 36) + shift;
    // The list and the display are placed by e alone, with their own y, rather than by the (e,
    // 110) shift.
    l.list = { e + 160, 88, 274, 612 };
    l.lcd = { e - 150, 120 };
    // The description hangs 52 pixels left of the display and 200 below its top.
    l.description = { l.lcd.x - 52, l.lcd.y + 200, 320, 100 };
    return l;
}

//==============================================================================
RenameCnt::RenameCnt (int x, int y, const juce::String& text)
    : cancelButton ("Cancel", WriteSnd::cancelId, TavBut::textButton, false, 12.0f, 20),
      okButton ("OK", WriteSnd::writeId, TavBut::textButton, false, 12.0f, 20)
{
    editor.setMultiLine (false);
    editor.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    // Typing stops at 16 characters, matching the cut that closeRenameField applies to the text.
    editor.setInputRestrictions (writerules::kNameCharacters);
    editor.setText (text, false);
    editor.setBounds (0, 0, 216, 24);
    cancelButton.setButtonBounds (0, 26, 50, 18);
    okButton.setButtonBounds (166, 26, 50, 18);
    addAndMakeVisible (editor);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (okButton);
    // The panel is 43 high: a 24-pixel field, then buttons from y 26 to 44.
    setBounds (x, y, 216, 43);
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}

//==============================================================================
textInput::textInput (const juce::String& text)
    : cancelButton ("CANCEL", cancelId, TavBut::flatSwitchAlias, false, 12.0f, 20),
      okButton ("OK", okId, TavBut::flatSwitchAlias, false, 12.0f, 20)
{
    editor.setMultiLine (false);
    editor.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    editor.setText (text, false);
    editor.setBounds (230, 136, 550, 24);
    cancelButton.setButtonBounds (605, 176, 80, 20);
    okButton.setButtonBounds (700, 176, 80, 20);
    addAndMakeVisible (editor);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (okButton);
}

void textInput::paint (juce::Graphics& g)
{
    // The translucent fill dims everything behind the dialog; the rounded box is then drawn over
    // it.
    g.fillAll (juce::Colour (0x99262424));
    const juce::Rectangle<float> box (199.0f, 87.0f, 602.0f, 134.0f);
    g.setColour (juce::Colour (0xff101111));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xff908383));
    g.drawRoundedRectangle (box, 10.0f, 5.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText ("New parameter description:", 324, 92, 332, 30, juce::Justification::centred, false);
}

//==============================================================================
WriteSnd::WriteSnd (PageServices& s, int kind, int number, int ch)
    : objectType (kind == SelectorListType::setups ? SelectorListType::setups : SelectorListType::programs),
      channel (juce::jlimit (0, 15, ch)),
      services (s),
      listenedPart (juce::jlimit (0, 15, s.getCurrentChannel() - 1)),
      lcd (LCD_Comp::smallFrame, 216, 48),
      list (s.storeOfType (objectType == SelectorListType::programs ? otProgram : otMulti)),
      description (objectType == SelectorListType::programs ? InfoDescClass::programKind : InfoDescClass::multiKind, false, s),
      writeButton ("WRITE", writeId, TavBut::flatSwitchAlias, false, 12.0f, 20),
      cancelButton ("CANCEL", cancelId, TavBut::flatSwitchAlias, false, 12.0f, 20),
      renameButton ("RENAME", renameId, TavBut::flatSwitchAlias, false, 12.0f, 20),
      mainCategoryButton ("Main  Category", mainCategoryId, TavBut::flatSwitchAlias, false, 12.0f, 20),
      subCategoryButton ("Sub  Category", subCategoryId, TavBut::flatSwitchAlias, false, 12.0f, 20)
{
    // The display starts on what is written: the part's program, or the multi last shown.
    if (isProgram())
    {
        // The category and sub type are read from record bytes 30 and 31; the int8 cast turns a
        // byte above 127 into a negative number.
        const auto* store = services.storeOfType (otProgram);
        const int category = store != nullptr ? (juce::int8) store->getRecordByte (number, 30) : 0;
        const int subType = store != nullptr ? (juce::int8) store->getRecordByte (number, 31) : 0;
        lcd.setTexts (number, category, subType, store != nullptr ? store->getRecordName (number) : juce::String(),
                      programCategoryName (category), {}, {});
    }
    else
    {
        const int multi = services.getCurrentMultiNumber();
        const auto* store = services.storeOfType (otMulti);
        lcd.setTexts (multi, 0, 0, store != nullptr ? store->getRecordName (multi) : juce::String(), {}, {}, {});
    }
    addAndMakeVisible (lcd);
    // The display reports presses to changeListenerCallback, which opens rename or the category
    // menu depending on where it was pressed.
    lcd.addChangeListener (this);

    list.setDefaults();
    list.setListType (objectType, channel);
    list.setColumnWidths ({ 50, 180 });
    list.setDefaultColours();
    // The user numbers, taken or free: any of them can be written to.
    list.fillFromModel (SelectorListMode::factoryOrUser, 100);
    addAndMakeVisible (list);
    list.addChangeListener (this);

    description.backgroundColour = 0xff222222;
    addAndMakeVisible (description);
    description.addListener (this);

    // All five buttons are added hidden; only the category buttons stay hidden, and only for
    // multis.
    for (auto* b : { &writeButton, &cancelButton, &renameButton, &mainCategoryButton, &subCategoryButton })
    {
        b->addListener (this);
        addChildComponent (b);
    }
    for (auto* b : { &writeButton, &cancelButton, &renameButton })
        b->setVisible (true);
    mainCategoryButton.setVisible (isProgram());
    subCategoryButton.setVisible (isProgram());

    services.transfer().addChangeListener (this);
    // The listened part is fixed at construction, so the destructor removes the same registration
    // even if the current channel has changed since.
    services.addModelListener (isProgram() ? PageServices::ModelSource::partProgram : PageServices::ModelSource::editedMulti,
                               listenedPart, this);
}

WriteSnd::~WriteSnd()
{
    // Stopped first so that no read-back can start while the panel is being torn down.
    stopTimer();
    services.transfer().removeChangeListener (this);
    services.removeModelListener (isProgram() ? PageServices::ModelSource::partProgram : PageServices::ModelSource::editedMulti,
                                  listenedPart, this);
    description.removeListener (this);
    lcd.removeChangeListener (this);
    list.removeChangeListener (this);
    // Removes the reply routing and hands any read dialog and rename field to retired; they are
    // then deleted together with that member.
    endSingleRead();
    if (renameField != nullptr)
        closeRenameField (false);
}

TavBut& WriteSnd::getButton (int id) noexcept
{
    switch (id)
    {
        case writeId:        return writeButton;
        case renameId:       return renameButton;
        case mainCategoryId: return mainCategoryButton;
        case subCategoryId:  return subCategoryButton;
        // Any id not listed here, cancelId included, returns CANCEL.
        default:             return cancelButton;
    }
}

int WriteSnd::currentPart() const
{
    // Channels 1-16 become parts 0-15; channel 0 or anything above 16 is clamped to the nearest
    // end.
    return juce::jlimit (0, 15, services.getCurrentChannel() - 1);
}

void WriteSnd::showForObject (int width, int height, int newMode)
{
    setBounds (0, 0, width, height);
    mode = newMode;

    const auto l = writerules::layoutFor (width);
    writeButton.setButtonBounds (l.write.getX(), l.write.getY(), l.write.getWidth(), l.write.getHeight());
    cancelButton.setButtonBounds (l.cancel.getX(), l.cancel.getY(), l.cancel.getWidth(), l.cancel.getHeight());
    renameButton.setButtonBounds (l.rename.getX(), l.rename.getY(), l.rename.getWidth(), l.rename.getHeight());
    mainCategoryButton.setButtonBounds (l.mainCategory.getX(), l.mainCategory.getY(), l.mainCategory.getWidth(), l.mainCategory.getHeight());
    subCategoryButton.setButtonBounds (l.subCategory.getX(), l.subCategory.getY(), l.subCategory.getWidth(), l.subCategory.getHeight());
    lcd.setPositionAndScale (l.lcd.x, l.lcd.y, 1.0f);
    list.setBounds (l.list);
    description.setBounds (l.description);

    // This overwrites the number set in the constructor, and the list selection follows it without
    // sending a change message.
    const int proposed = writerules::proposeFreeNumber (services.storeOfType (isProgram() ? otProgram : otMulti));
    lcd.setNumber (proposed);
    list.selectByValue (proposed, false);

    // What is written goes with its description: ask the instrument for the current one.
    services.sendInstrumentSysex (isProgram() ? writerules::partDescriptionRequest (currentPart())
                                              : writerules::multiDescriptionRequest());
    setVisible (true);
    toFront (false);
}

void WriteSnd::postEvent (int kind, int type, int value)
{
    // Each event is packed into one 64-bit word; the main window drains events after the change
    // message.
    events.add (ControlEvent::compose (kind, 0, type, 0, value).word);
    sendChangeMessage();
}

//==============================================================================
void WriteSnd::tavButtonClicked (TavBut* button, int)
{
    // The rename field's buttons reuse writeId and cancelId, so the dispatch compares pointers and
    // ignores the id; the field is checked before the panel's own buttons.
    if (renameField != nullptr && button == &renameField->getOkButton())
        closeRenameField (true);
    else if (renameField != nullptr && button == &renameField->getCancelButton())
        closeRenameField (false);
    else if (readDialog != nullptr && button == &readDialog->getCancelButton())
        readBackFailed();
    else if (button == &writeButton)
        write();
    else if (button == &cancelButton)
    {
        // Nothing more goes out once the user has cancelled.
        stopTimer();
        // Setting done makes a pending timerCallback and any later readBackFailed return without
        // acting.
        stage = Stage::done;
        postEvent (eventkind::close, 0, 0);
    }
    else if (button == &renameButton)
        openRenameField();
    else if (button == &mainCategoryButton)
        chooseMainCategory();
    else if (button == &subCategoryButton)
        chooseSubCategory();
}

void WriteSnd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& fifo = services.transfer();
    if (source == &fifo)
    {
        // The single read of the written object has ended and stored it. A change message
        // while no read-back runs, or while its read is still armed, is not that end.
        if (stage == Stage::readingBack && fifo.getReceiveState() == FIFO_Class::idleState
            && fifo.transfer.runActive == 0)
        {
            stage = Stage::done;
            endSingleRead();
            // The written event carries the object type and the number that was written.
            postEvent (eventkind::written, objectType, writtenNumber);
        }
    }
    else if (source == &lcd)
    {
        // A press on the lower half of the display starts a rename; a press on the right side
        // opens the main category menu, but only for programs.
        if (lcd.mouseState == LCD_Comp::pressedLower)
            openRenameField();
        else if (lcd.mouseState == LCD_Comp::pressedRight && isProgram())
            chooseMainCategory();
    }
    else if (source == &list)
    {
        list.drainEvents ([this] (ControlEvent e)
        {
            // The low 16 bits of the event word hold the list value, which may be a 16-bit
            // negative.
            if (e.kind() == eventkind::selected || e.kind() == eventkind::selectionMoved)
                lcd.setNumber (writerules::numberOfListValue ((int) (e.word & 0xFFFF)));
        });
    }
    else if (isProgram() && source == &services.programEdit (listenedPart))
    {
        // Pending edits are applied first so that the reloaded block includes them.
        services.takeProgramEditChanges (listenedPart);
        description.loadFromObject (services.getPartVptBlock (listenedPart));
    }
    else if (! isProgram() && source == &services.editedMulti())
    {
        description.setDescriptionText (services.getEditedMultiDescription());
    }
}

void WriteSnd::infoCommand (InfoDescClass* source, const juce::String& command)
{
    // The editor is opened over the whole panel.
    if (source == &description && command == InfoDescClass::showInputCommand)
        description.openEditor (getWidth(), getHeight());
}

//==============================================================================
void WriteSnd::openRenameField()
{
    // At most one rename field exists at a time; a second request does nothing.
    if (renameField != nullptr)
        return;
    pendingNameText = lcd.getNameText().substring (0, writerules::kNameCharacters);
    renameField = std::make_unique<RenameCnt> (lcd.getX(), lcd.getY() + 10, pendingNameText);
    renameField->getOkButton().addListener (this);
    renameField->getCancelButton().addListener (this);
    addAndMakeVisible (*renameField);
    // Focus is grabbed only when the field is showing, because the panel itself may not be on
    // screen yet.
    if (renameField->isShowing())
        renameField->getEditor().grabKeyboardFocus();
}

void WriteSnd::closeRenameField (bool accept)
{
    if (renameField == nullptr)
        return;
    if (accept)
    {
        // The display gets the typed name as it is, while pendingNameText holds the padded
        // 16-character form.
        const auto typed = renameField->getText().substring (0, writerules::kNameCharacters);
        pendingNameText = writerules::pendingName (typed);
        lcd.setName (typed);
    }
    // Hidden at once, although deletion waits for retire's asynchronous update.
    renameField->setVisible (false);
    renameField->getOkButton().removeListener (this);
    renameField->getCancelButton().removeListener (this);
    // The field's own button is reporting now: it goes after this call has returned.
    retire (std::move (renameField));
}

void WriteSnd::chooseMainCategory()
{
    if (! isProgram())
        return;
    // The SafePointer makes a choice that arrives after the panel has been deleted do nothing, and
    // noChoice leaves both the display and the instrument unchanged.
    TavGrid::pickFromMenu2 (services.ui(), &mainCategoryButton, [safe = juce::Component::SafePointer<WriteSnd> (this)] (int chosen)
    {
        if (safe == nullptr || chosen == TavGrid::noChoice)
            return;
        safe->lcd.setCategoryAndInfo (chosen, programCategoryName (chosen));
        safe->services.sendRemoteSelect (safe->channel, kMainCategoryFlag, chosen);
    });
}

void WriteSnd::chooseSubCategory()
{
    if (! isProgram())
        return;
    // The sub-category menu is built for the category the display shows now, which may have just
    // been chosen from the main menu.
    TavGrid::pickFromMenu (services.ui(), lcd.getCategory(), &subCategoryButton,
                           [safe = juce::Component::SafePointer<WriteSnd> (this)] (int chosen)
    {
        if (safe == nullptr || chosen == TavGrid::noChoice)
            return;
        safe->lcd.setSubType (chosen);
        safe->services.sendRemoteSelect (safe->channel, kSubCategoryFlag, chosen);
    });
}

//==============================================================================
void WriteSnd::write()
{
    const int n = lcd.getNumber();
    // One write per panel in the read-back mode: after a write the stage is no longer idle, and
    // numbers below 1 are refused.
    if (stage != Stage::idle || n < 1)
        return;

    const auto name = lcd.getNameText();
    if (mode == nameAndReadBack)
    {
        if (isProgram())
        {
            // Programs are named on the part's channel; multis use channel 0 and also send their
            // description under the new number.
            services.sendNameBlock (kProgramKindCode, n, channel, name);
        }
        else
        {
            services.sendNameBlock (kMultiKindCode, n, 0, name);
            description.sendDescription (n);
        }
        writtenNumber = n;
        stage = Stage::written;
        // The read-back waits 200 ms so that the instrument can store the object first.
        startTimer (writerules::kReadBackDelayMs);
    }
    else if (mode == wholeProgram && isProgram())
    {
        // In this mode the stage is not changed, so WRITE can be pressed again; no read-back
        // follows and no event is posted.
        services.sendProgramFromBank (n, channel, name);
    }
}

void WriteSnd::timerCallback()
{
    stopTimer();
    // Returns if CANCEL has already set done, or if no write is waiting for its read-back.
    if (stage != Stage::written)
        return;

    // The dialog takes the replies before the request goes out: the answer may arrive before
    // the request's call returns.
    stage = Stage::readingBack;
    startSingleRead (isProgram() ? otProgram : otMulti);
    services.requestObjectDump (isProgram() ? kProgramKindCode : kMultiKindCode, writtenNumber);
}

void WriteSnd::startSingleRead (int type)
{
    // Replies left from before answer nothing of this read.
    services.transfer().takeReplies();
    // An existing dialog is reused; otherwise a hidden 300 x 50 dialog is created, since the
    // single reader is never shown.
    if (readDialog == nullptr)
    {
        readDialog = std::make_unique<ProgBar> (services, 300, 50);
        addChildComponent (*readDialog);
    }
    services.setRepliesToTransfer (true);
    readDialog->getCancelButton().addListener (this);
    readDialog->setFillWidth (1);
    // The dialog is started as a single reader in receive mode for the given object type.
    readDialog->startTransfer (type, ProgBarMode::receive, true);
}

void WriteSnd::endSingleRead()
{
    if (readDialog == nullptr)
        return;
    // Replies stop going to the transfer before the dialog is removed.
    services.setRepliesToTransfer (false);
    readDialog->getCancelButton().removeListener (this);
    // The dialog may be the one reporting now (its sequencer pressed CANCEL): it goes after
    // this call has returned.
    retire (std::move (readDialog));
}

void WriteSnd::readBackFailed()
{
    // The instrument refused the written object (its copy left the store only when the
    // instrument said it holds none): the write is not reported as done; the panel closes
    // as CANCEL closes it.
    if (stage != Stage::readingBack)
        return;
    stage = Stage::done;
    endSingleRead();
    postEvent (eventkind::close, 0, 0);
}

void WriteSnd::retire (std::unique_ptr<juce::Component> component)
{
    // A null pointer is ignored, so retiring an empty member is harmless.
    if (component == nullptr)
        return;
    removeChildComponent (component.get());
    // Kept in retired until its asynchronous update clears the list, which happens after the
    // current callback has returned.
    retired.add (std::move (component));
}

//==============================================================================
void WriteSnd::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (0xcc221e1f));
    auto& look = services.look();
    look.fillTiledBackground (g, 50, 50, w - 100, 690, juce::Colour (0xff161616));
    look.drawPanelFrame (g, list.getX(), list.getY(), list.getWidth(), list.getHeight());
    // The black box is 320 x 150, centred on the display.
    look.drawBlackBoxCentred (g, lcd.getX(), lcd.getY(), 320, 150, lcd.getWidth(), lcd.getHeight());
    for (auto* b : { &writeButton, &cancelButton, &renameButton, &mainCategoryButton, &subCategoryButton })
        b->paintShadow (g, 0, 0, 2.0f, 3.0f);

    g.setColour (juce::Colour (0xffaaaaaa));
    g.setFont (boldArial (13.0f));
    // Each label sits just above its piece, so moving the list or the description moves its label
    // too.
    g.drawText ("Destination:", list.getX() + 4, list.getY() - 25, 100, 20, juce::Justification::topLeft, false);
    g.drawText ("Description:", description.getX() + 4, description.getY() - 20, 100, 20, juce::Justification::topLeft, false);
}
