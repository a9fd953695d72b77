#pragma once
#include "library/ReceivePanel.h"
#include "panels/DescriptionEditor.h"
#include "widgets/LcdDisplay.h"
#include "widgets/ListGrid.h"
#include "widgets/TavBut.h"

class ObjectBankStore;

// The decisions of the write panel, as plain functions.
namespace writerules
{
constexpr int kFirstUserNumber = 4096, kLastUserNumber = 8191;
constexpr int kNameCharacters = 16;
constexpr int kAbsentBelow = 21;   // a record shorter than this holds no object
constexpr int kReadBackDelayMs = 200;

// The first user number without an object in the store; the first user number when every
// one is taken (or there is no store).
int proposeFreeNumber (const ObjectBankStore* store);
// A name as the name block carries it: cut to 16 characters, padded with blanks to 16.
juce::String pendingName (const juce::String& text);
// A list value as an object number (values above 32769 come from a 16-bit field).
int numberOfListValue (int value) noexcept;
// The requests for the description of what is written, as sendInstrumentSysex takes them:
// a part's virtual-parameter block (part 0-15), or the edited multi's description block.
juce::MemoryBlock partDescriptionRequest (int part);
juce::MemoryBlock multiDescriptionRequest();

// Where the panel's pieces go in a window of width w.
struct Layout
{
    juce::Rectangle<int> write, cancel, rename, mainCategory, subCategory, list, description;
    juce::Point<int> lcd;
};
Layout layoutFor (int width);
} // namespace writerules

// The rename field of the write panel: a one-line text field of at most 16 characters over
// "Cancel" and "OK". Its owner listens to the two buttons and reads the text.
class RenameCnt : public juce::Component
{
public:
    RenameCnt (int x, int y, const juce::String& text);

    juce::String getText() const { return editor.getText(); }
    juce::TextEditor& getEditor() noexcept { return editor; }
    TavBut& getOkButton() noexcept { return okButton; }
    TavBut& getCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics& g) override;

private:
    juce::TextEditor editor;
    TavBut cancelButton, okButton;

    JUCE_DECLARE_NON_COPYABLE (RenameCnt)
};

// A text-entry dialog for a new parameter description over a dimmed area: a prompt, a
// one-line field holding the given text, CANCEL and OK. Its owner listens to the buttons.
class textInput : public juce::Component
{
public:
    enum ButtonId { cancelId = 968, okId = 969 };

    explicit textInput (const juce::String& text);

    juce::TextEditor& getEditor() noexcept { return editor; }
    TavBut& getOkButton() noexcept { return okButton; }
    TavBut& getCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics& g) override;

private:
    juce::TextEditor editor;
    TavBut cancelButton, okButton;

    JUCE_DECLARE_NON_COPYABLE (textInput)
};

// The write panel: stores the program of a part (kind 11) or the edited multi (kind 114) on
// the instrument under a user number and a name the user chooses (with a main and a sub
// category for programs), then reads the written object back into its store and reports
// kind 26 to the main window. CANCEL, or a read-back the instrument refuses, reports kind
// 13. It shows the destination in a small display, the bank's user numbers to choose from and
// the description being written.
class WriteSnd : public juce::Component,
                 public juce::ChangeListener,
                 public infoListener,
                 public tavbutListener,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    enum ButtonId { writeId = 1111, cancelId = 1113, renameId = 502, mainCategoryId = 503, subCategoryId = 505 };
    enum WriteMode { nameAndReadBack = 20, wholeProgram = 21 };
    enum class Stage { idle, written, readingBack, done };

    WriteSnd (PageServices& services, int kind, int number, int channel);
    ~WriteSnd() override;

    // Lays the panel out over the window, proposes the destination, asks the instrument for
    // the object's description and shows the panel in front.
    void showForObject (int width, int height, int mode);

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void infoCommand (InfoDescClass* source, const juce::String& command) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    // WRITE: the name block (and a multi's description), then the read-back 200 ms later; in
    // mode 21 a program's whole record. Nothing while a write is under way.
    void write();
    void openRenameField();
    void chooseMainCategory();
    void chooseSubCategory();

    const int objectType;   // 11 programs, 114 multis
    const int channel;
    int getMode() const noexcept { return mode; }
    Stage getStage() const noexcept { return stage; }
    const juce::String& getPendingName() const noexcept { return pendingNameText; }
    LCD_Comp& getDisplay() noexcept { return lcd; }
    TavGrid& getList() noexcept { return list; }
    InfoDescClass& getDescriptionEditor() noexcept { return description; }
    TavBut& getButton (int id) noexcept;
    RenameCnt* getRenameField() noexcept { return renameField.get(); }
    ProgBar* getReadDialog() noexcept { return readDialog.get(); }

    // Drained by the main window after the change message.
    juce::Array<juce::int64> events;

private:
    bool isProgram() const noexcept { return objectType == SelectorListType::programs; }
    int currentPart() const;
    void postEvent (int kind, int type, int value);
    void closeRenameField (bool accept);
    void startSingleRead (int type);
    void endSingleRead();
    void readBackFailed();
    void reloadProgramDescription();
    // Deletes a child after the call that reported through it has returned.
    void retire (std::unique_ptr<juce::Component> component);

    struct Retired : private juce::AsyncUpdater
    {
        void add (std::unique_ptr<juce::Component> c) { pending.push_back (std::move (c)); triggerAsyncUpdate(); }
        void handleAsyncUpdate() override { pending.clear(); }
        ~Retired() override { cancelPendingUpdate(); }
        std::vector<std::unique_ptr<juce::Component>> pending;
    };

    PageServices& services;
    const int listenedPart;
    int mode = 0;
    Stage stage = Stage::idle;
    int writtenNumber = 0;
    juce::String pendingNameText;
    LCD_Comp lcd;
    TavGrid list;
    InfoDescClass description;
    TavBut writeButton, cancelButton, renameButton, mainCategoryButton, subCategoryButton;
    std::unique_ptr<RenameCnt> renameField;
    std::unique_ptr<ProgBar> readDialog;
    Retired retired;

    JUCE_DECLARE_NON_COPYABLE (WriteSnd)
};
