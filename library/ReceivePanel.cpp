/*
 * Runs the object read dialog of the library page. ProgBar is the dialog and the View of its
 * ReadSequencer: it lays out the caption, status, range fields, progress bar and CANCEL/START, and
 * hands the sequencer every reply the transfer state broadcasts. RecTrn shows one button per
 * object kind plus EXIT; a kind button opens the ProgBar modally, routes instrument replies to the
 * transfer state and starts the run. When CANCEL fires, whether clicked or raised by the finished
 * run, RecTrn closes the dialog from a timer and deletes it, which ends any unfinished run.
 */
#include "library/ReceivePanel.h"
#include "core/AsyncUi.h"
#include "model/FIFO_Class.h"
#include "model/RecordLayout.h"

namespace
{
juce::Font arial (float height)
{
    return juce::Font ("Arial", height, juce::Font::plain);
}

void setUpLabel (juce::Label& label, const juce::String& text, float height, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (arial (height));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}

// The bar is two TextButtons used only as coloured rectangles: no focus and no clicks, so they
// never act as buttons.
void setUpBar (juce::TextButton& bar, juce::uint32 colour, juce::uint32 onColour)
{
    bar.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
    bar.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    bar.setWantsKeyboardFocus (false);
    bar.setInterceptsMouseClicks (false, false);
}
} // namespace

//==============================================================================
ProgBar::ProgBar (PageServices& s, int width, int height)
    : services (s),
      cancelButton ("CANCEL", kCancelStartId, TavBut::textButton, false, 12.0f, 20),
      startButton ("START", kCancelStartId, TavBut::textButton, false, 12.0f, 20),
      sequencer (s, *this)
{
    setUpLabel (captionLabel, {}, 18.0f, juce::Justification::centredLeft);
    setUpLabel (statusLabel, {}, 16.0f, juce::Justification::centredLeft);
    setUpLabel (fromLabel, "From ID#", 16.0f, juce::Justification::centred);
    setUpLabel (toLabel, "To ID#", 16.0f, juce::Justification::centred);
    // Everything is placed relative to x0/y0, the bar's top-left corner: the texts sit above the
    // bar and the buttons below it.
    captionLabel.setBounds (x0, y0 - 130, 440, 24);
    statusLabel.setBounds (x0, y0 - 100, 440, 24);
    fromLabel.setBounds (x0 + 8, y0 - 60, 80, 16);
    toLabel.setBounds (x0 + 108, y0 - 60, 80, 16);

    for (auto* field : { &fromField, &toField })
    {
        field->setMultiLine (false);
        field->setFont (arial (18.0f));
    }
    fromField.setBounds (x0 + 8, y0 - 40, 80, 24);
    toField.setBounds (x0 + 108, y0 - 40, 80, 24);

    setUpBar (progressBackground, 0xff767681, 0xff9b9ba6);
    setUpBar (progressFill, 0xff37a6c8, 0xff113f48);
    // The background spans the full 384-pixel bar. The fill starts at zero width and grows through
    // setFillWidth.
    progressBackground.setBounds (x0, y0, ReadSequencer::kBarWidth, 24);
    progressFill.setBounds (x0, y0, 0, 24);

    // CANCEL sits to the left of START. startReceive moves it into START's place when START is
    // hidden.
    cancelButton.setButtonBounds (x0 + 180, y0 + 40, 90, 30);
    startButton.setButtonBounds (x0 + 290, y0 + 40, 90, 30);
    cancelButton.addListener (this);
    startButton.addListener (this);

    // Keeps the keyboard focus away from the two fields when the dialog opens.
    focusHolder.setBounds (-417, 264, 150, 24);

    for (auto* c : std::initializer_list<juce::Component*> { &captionLabel, &statusLabel, &fromLabel, &toLabel,
                                                             &fromField, &toField, &progressBackground, &progressFill,
                                                             &cancelButton, &startButton, &focusHolder })
        addAndMakeVisible (c);

    setBounds (0, 0, width, height);
    // From here on, every broadcast of the transfer state reaches changeListenerCallback, so
    // services must outlive the dialog.
    services.transfer().addChangeListener (this);
}

ProgBar::~ProgBar()
{
    auto& fifo = services.transfer();
    fifo.removeChangeListener (this);
    // A read the dialog leaves unfinished is over: a late reply must not resume it in the
    // next dialog.
    if (fifo.transfer.runActive != 0)
        fifo.reset();
}

void ProgBar::startTransfer (int kind, int mode, bool single)
{
    sequencer.startTransfer (kind, mode, single);
    // A single read needs no range and no buttons. It returns before the status is cleared and
    // focus is handled.
    if (single)
    {
        for (auto* c : std::initializer_list<juce::Component*> { &fromField, &toField, &fromLabel, &toLabel,
                                                                 &cancelButton, &startButton })
            c->setVisible (false);
        return;
    }

    // With kAllKinds (999) the range fields are hidden, since the run goes over every kind.
    const bool fieldsShown = kind != ReadSequencer::kAllKinds;
    for (auto* c : std::initializer_list<juce::Component*> { &fromField, &toField, &fromLabel, &toLabel })
        c->setVisible (fieldsShown);

    statusLabel.setText ({}, juce::dontSendNotification);
    focusHolder.toFront (true);
    focusHolder.setVisible (true);
    focusHolder.grabKeyboardFocus();
}

void ProgBar::startReceive()
{
    // START does nothing outside receive mode.
    if (sequencer.getMode() != ProgBarMode::receive)
        return;

    fromField.setEnabled (false);
    toField.setEnabled (false);
    cancelButton.setButtonBounds (x0 + 290, y0 + 40, 90, 30);
    startButton.setVisible (false);
    // Empty or non-numeric fields parse to 0, and the sequencer clamps them. For example, a From
    // of 0 runs from 1.
    sequencer.startReceive (ReadSequencer::parseNumber (fromField.getText()),
                            ReadSequencer::parseNumber (toField.getText()));
}

void ProgBar::setFillWidth (int width)
{
    // The width is held to 0..384: 500 draws 384 pixels and -3 draws none.
    progressFill.setBounds (x0, y0, juce::jlimit (0, ReadSequencer::kBarWidth, width), 24);
}

void ProgBar::statusChanged (const juce::String& text)   { statusLabel.setText (text, juce::dontSendNotification); }
void ProgBar::captionChanged (const juce::String& text)  { captionLabel.setText (text, juce::dontSendNotification); }

void ProgBar::rangeChanged (int first, int last)
{
    // The clamped range is written back so the fields show what the run really covers. false sends
    // no text-change message.
    fromField.setText (juce::String (first), false);
    toField.setText (juce::String (last), false);
}

void ProgBar::runFinished()
{
    // Numbers the instrument would not send kept what was stored under them: the musician
    // learns that the run did not read everything. A single read's owner tells its own story.
    const int refused = sequencer.getRefusedCount();
    // For example, with 3 refused numbers the notice reads "refused to send 3 of the numbers
    // read".
    if (refused > 0 && ! sequencer.isSingle())
    {
        AsyncUi::Question notice;
        notice.title = "Not everything was read";
        notice.text = "The instrument refused to send " + juce::String (refused) + " of the numbers read.\n\n"
                    + "What was stored under those numbers is unchanged.";
        notice.buttons.add ("OK");
        // The notice only informs, so its answer is ignored.
        services.ui().ask (notice, [] (int) {});
    }
    // Exactly as a click: the owner closes the dialog on it.
    cancelButton.notifyListeners();
}

void ProgBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& fifo = services.transfer();
    // Broadcasts from anything else, or with no reply waiting, are ignored.
    if (source != &fifo || fifo.getReceiveState() != FIFO_Class::replyWaitingState || ! fifo.hasReply())
        return;

    // Every reply that arrived since the last message, in order. Handling one may press
    // CANCEL, and an owner may delete the dialog on that.
    const juce::Component::SafePointer<ProgBar> alive (this);
    for (const auto& reply : fifo.takeReplies())
    {
        sequencer.handleReply (reply);
        // Once the dialog is gone, the replies still in the taken list are dropped with it.
        if (alive == nullptr)
            return;
    }
}

void ProgBar::tavButtonClicked (TavBut* button, int)
{
    // CANCEL is not handled here. RecTrn listens to it and closes the dialog.
    if (button == &startButton && sequencer.getMode() == ProgBarMode::receive)
        startReceive();
}

void ProgBar::paint (juce::Graphics& g)
{
    // Dims the whole page under the dialog, then draws a dark rounded strip the size of the bar.
    g.fillAll (juce::Colour (0x88000000));
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) ReadSequencer::kBarWidth, 24.0f, 10.0f);
}

//==============================================================================
RecTrn::RecTrn (PageServices& s)
    : services (s),
      exitButton ("EXIT", kExitCommand, TavBut::flatSwitchAlias, false, 12.0f, 20),
      programsButton ("Programs", otProgram, TavBut::flatSwitchAlias, false, 12.0f, 20),
      multiButton ("Multi", otMulti, TavBut::flatSwitchAlias, false, 12.0f, 20),
      fxChainsButton ("FX Chains", otFxChain, TavBut::flatSwitchAlias, false, 12.0f, 20)
{
    exitButton.setButtonBounds (400, 110, 100, 20);
    programsButton.setButtonBounds (100, 30, 140, 20);
    multiButton.setButtonBounds (100, 70, 140, 20);
    fxChainsButton.setButtonBounds (100, 110, 140, 20);
    // Each kind button's id is its kind, which lets tavButtonClicked map a click back to a kind.
    for (auto* b : { &exitButton, &programsButton, &multiButton, &fxChainsButton })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

RecTrn::~RecTrn()
{
    stopTimer();
    if (dialog != nullptr)
        closeDialog();
}

TavBut* RecTrn::getKindButton (int kind) noexcept
{
    switch (kind)
    {
        case otProgram: return &programsButton;
        case otMulti:   return &multiButton;
        case otFxChain: return &fxChainsButton;
        default:        return nullptr;
    }
}

void RecTrn::tavButtonClicked (TavBut* button, int buttonId)
{
    // Closing waits for the timer, so the dialog is not deleted inside its own CANCEL
    // notification. If replies are not routed to the transfer state, nothing happens.
    if (dialog != nullptr && button == &dialog->getCancelButton())
    {
        if (services.getRepliesToTransfer())
            startTimer (kCloseDelayMs);
        return;
    }
    if (button == &exitButton)
    {
        // The owner reads closeCode when the change message arrives.
        closeCode = kExitCommand;
        sendChangeMessage();
        return;
    }
    // Only a button whose id names its own kind opens the dialog.
    if (getKindButton (buttonId) == button)
        openDialog (buttonId);
}

void RecTrn::openDialog (int kind)
{
    // The dialog is created on first use and kept. Each later open starts a new transfer in it
    // until closeDialog deletes it.
    if (dialog == nullptr)
    {
        dialog = std::make_unique<ProgBar> (services, getWidth(), getHeight());
        addChildComponent (*dialog);
    }
    // Replies are routed to the transfer state before the run starts, so the answers to its first
    // request reach the sequencer.
    services.setRepliesToTransfer (true);
    dialog->setFillWidth (1);
    dialog->setAlwaysOnTop (true);
    dialog->getCancelButton().addListener (this);
    dialog->enterModalState (true);
    dialog->startTransfer (kind, mode, false);
    // EXIT stays hidden while the dialog is up, and closeDialog shows it again.
    exitButton.setVisible (false);
}

void RecTrn::timerCallback()
{
    // The timer is one-shot: it fires once, then closes.
    stopTimer();
    closeDialog();
}

void RecTrn::closeDialog()
{
    // Replies stop going to the transfer state before the dialog, and with it the run, is deleted.
    services.setRepliesToTransfer (false);
    exitButton.setVisible (true);
    if (dialog != nullptr)
    {
        dialog->exitModalState (0);
        // Deleting the dialog ends its run (see ProgBar's destructor).
        dialog.reset();
    }
}

void RecTrn::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));
}
