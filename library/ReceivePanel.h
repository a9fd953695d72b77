#pragma once
#include "library/ReadSequencer.h"
#include "widgets/TavBut.h"

// The progress dialog of a read: the range fields, the progress bar, CANCEL and START over a
// dimmed panel. Its read sequencer does the work; the dialog lays out, paints and forwards.
// With single set it is an invisible reader of one object for the write panel and the
// description editor. Its owner listens to CANCEL (which the sequencer also presses when a
// run ends) and deletes the dialog; deleting it ends whatever read it had under way.
class ProgBar : public juce::Component,
                public juce::ChangeListener,
                public tavbutListener,
                public juce::Timer,
                private ReadSequencer::View
{
public:
    static constexpr int kCancelStartId = 999;
    static constexpr int x0 = 400, y0 = 300;

    ProgBar (PageServices& services, int width, int height);
    ~ProgBar() override;

    // Prepares the dialog for a kind (999: every kind) in a mode (ProgBarMode), or as a
    // single reader.
    void startTransfer (int kind, int mode, bool single);
    // START in receive mode: reads the range from the fields and starts the run.
    void startReceive();
    void setFillWidth (int width);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void tavButtonClicked (TavBut* button, int buttonId) override;
    void timerCallback() override {}
    void paint (juce::Graphics& g) override;

    TavBut& getCancelButton() noexcept { return cancelButton; }
    TavBut& getStartButton() noexcept { return startButton; }
    juce::TextEditor& getFromField() noexcept { return fromField; }
    juce::TextEditor& getToField() noexcept { return toField; }
    const ReadSequencer& getSequencer() const noexcept { return sequencer; }
    juce::String getCaption() const { return captionLabel.getText(); }
    juce::String getStatus() const { return statusLabel.getText(); }
    int getFillWidth() const { return progressFill.getWidth(); }

private:
    void fillWidthChanged (int width) override { setFillWidth (width); }
    void statusChanged (const juce::String& text) override;
    void captionChanged (const juce::String& text) override;
    void rangeChanged (int first, int last) override;
    void runFinished() override;

    PageServices& services;
    juce::Label captionLabel, statusLabel, fromLabel, toLabel;
    juce::TextEditor fromField, toField;
    juce::TextButton progressBackground, progressFill, focusHolder;
    TavBut cancelButton, startButton;
    ReadSequencer sequencer;

    JUCE_DECLARE_NON_COPYABLE (ProgBar)
};

// The receive panel: one button per kind the user can read from the instrument, and EXIT.
// A kind button opens the progress dialog; the dialog closes 200 ms after its CANCEL. EXIT
// sets the close code 1111 and sends the change message, on which the main window deletes
// the panel. In transmit mode the dialog only shows its caption.
class RecTrn : public juce::Component,
               public tavbutListener,
               public juce::ChangeBroadcaster,
               public juce::Timer
{
public:
    static constexpr int kCloseDelayMs = 200;

    explicit RecTrn (PageServices& services);
    ~RecTrn() override;

    // ProgBarMode::receive or ProgBarMode::transmit; set by the window after construction.
    void setMode (int newMode) noexcept { mode = newMode; }
    int getMode() const noexcept { return mode; }
    // kExitCommand after EXIT.
    int getCloseCode() const noexcept { return closeCode; }

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    // The open dialog, or nullptr.
    ProgBar* getDialog() const noexcept { return dialog.get(); }
    TavBut& getExitButton() noexcept { return exitButton; }
    TavBut* getKindButton (int kind) noexcept;

private:
    void openDialog (int kind);
    void closeDialog();

    PageServices& services;
    int mode = ProgBarMode::receive;
    int closeCode = 0;
    TavBut exitButton, programsButton, multiButton, fxChainsButton;
    // Declared last: deleted before the buttons it reports to.
    std::unique_ptr<ProgBar> dialog;

    JUCE_DECLARE_NON_COPYABLE (RecTrn)
};
