#pragma once
#include "core/PageServices.h"
#include "widgets/TavBut.h"
#include <vector>

// The two carriers of a description and the text rules for them, as plain functions.
//
// A multi's description block: 00 00 00 08, 00 00 00 01, the text length n (big-endian),
// then n text bytes. A part's virtual-parameter block: a 6-byte header, the entry count
// (big-endian) at 6-7 and the entries from 8; an entry is two bytes, its id (big-endian),
// two bytes, its data length L (big-endian) and L data bytes. The description is the entry
// with id 128. Blocks come from the instrument and from files, so no length or count in
// them is trusted: every read stays inside the block.
namespace description
{
constexpr int kMaxTextLength = 127;
constexpr int kDescriptionEntryId = 128;
// Storing a description replaces every entry whose id has 128 as its low byte; reading one
// takes the entry with id 128 itself.
constexpr bool isDescriptionEntryId (int id) noexcept { return (id & 0xFF) == kDescriptionEntryId; }
constexpr int kVptHeaderBytes = 8;     // header and entry count
constexpr int kEntryHeaderBytes = 8;

// One whole entry of a virtual-parameter block (an entry cut off by the block's end is none).
struct VptEntry
{
    int offset = 0;        // of its first byte
    int id = 0;
    int dataLength = 0;
    int size() const noexcept { return kEntryHeaderBytes + dataLength; }
};

// The entries the count announces, as far as they lie whole inside the block.
std::vector<VptEntry> walkVptEntries (const juce::MemoryBlock& block);

// The first id-128 entry's data: bytes below 20 or above 127 dropped, '@' as CR LF.
juce::String readProgramDescription (const juce::MemoryBlock& vptBlock);
// The description block's text: zero bytes dropped, '@' as CR LF, any other byte as itself.
juce::String readMultiDescription (const juce::MemoryBlock& descriptionBlock);

// The text as the instrument stores it: every line break as CR LF, each character as the low
// 8 bits of its code, cut to the first 127 bytes.
juce::MemoryBlock textBytes (const juce::String& text);
// The description block of a text; the empty text gives an empty block.
juce::MemoryBlock buildDescriptionBlock (const juce::String& text);
// The old block with its description entries (every entry whose id's low byte is 128)
// replaced by one id-128 entry for the text, appended last and carrying bytes 0-1 of the
// first entry it replaces; every other entry stays, in order, and the count is that of the
// entries written.
// Empty when the text is empty or the old block holds no more than its header's first 7 bytes.
juce::MemoryBlock storeDescriptionEntry (const juce::MemoryBlock& oldBlock, const juce::String& text);
} // namespace description

class InfoDescClass;

// Told when the user clicks the description to edit it.
class infoListener
{
public:
    virtual ~infoListener() = default;
    virtual void infoCommand (InfoDescClass* source, const juce::String& command) = 0;
};

// The description of a program (kind 2) or a multi (kind 11), shown as wrapped text. With the
// bank flag it follows the object of its number in the bank; without it, the edited object
// (the current part's program, or the edited multi). A click asks the listeners to open it
// for editing ("ShowInfoInput"); OK then stores the text, and for a program sends the part's
// rebuilt virtual-parameter block at once (a multi's text goes out with sendDescription).
class InfoDescClass : public juce::Component,
                      public juce::ChangeListener,
                      public tavbutListener
{
public:
    enum Kind { programKind = 2, multiKind = 11 };
    enum State { shownState = 0, editingState = 4 };
    static constexpr int okId = 1111, cancelId = 1113;
    static constexpr const char* showInputCommand = "ShowInfoInput";

    InfoDescClass (int kind, bool bankFlag, PageServices& services);
    ~InfoDescClass() override;

    void addListener (infoListener* listener);
    void removeListener (infoListener* listener);

    // A program's virtual-parameter block (kind 2 reads its description from it).
    void loadFromObject (const juce::MemoryBlock& vptBlock);
    // A multi's description block (kind 11 reads its text from it; it is kept either way).
    void setDescriptionText (const juce::MemoryBlock& descriptionBlock);
    void setNumberAndText (int number, const juce::String& text);

    juce::MemoryBlock buildDescriptionBlock() const;
    // Sends the text field's description block for multi n; false when there is none.
    bool sendDescription (int multiNumber);
    // newBlock becomes the rebuilt virtual-parameter block for the text field's text.
    void storeDescriptionEntry (const juce::MemoryBlock& oldBlock, juce::MemoryBlock& newBlock) const;

    void openEditor (int width, int height);
    void closeEditor();

    int getKind() const noexcept { return kind; }
    bool hasBankFlag() const noexcept { return bankFlag; }
    int getNumber() const noexcept { return number; }
    int getState() const noexcept { return state; }
    const juce::String& getDescriptionText() const noexcept { return descriptionText; }
    const juce::MemoryBlock& getDescriptionBlock() const noexcept { return multiBlock; }
    const juce::MemoryBlock& getNewVptBlock() const noexcept { return newVptBlock; }
    const juce::String& getLastCommand() const noexcept { return lastCommand; }
    juce::TextEditor& getTextField() noexcept { return textField; }
    TavBut& getOkButton() noexcept { return okButton; }
    TavBut& getCancelButton() noexcept { return cancelButton; }

    // 0 paints no panel behind the text.
    juce::uint32 backgroundColour = 0;

    void mouseDown (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void tavButtonClicked (TavBut* button, int buttonId) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using ModelSource = PageServices::ModelSource;
    void followModel (bool follow);
    void showTextInField (const juce::String& text);
    int currentPart() const;

    PageServices& services;
    const int kind;
    const bool bankFlag;
    int number = 0;
    juce::String descriptionText;
    juce::MemoryBlock multiBlock;
    juce::MemoryBlock newVptBlock;
    int state = shownState, savedState = shownState;
    juce::Rectangle<int> savedBounds;
    juce::String lastCommand;
    WidgetListenerList<infoListener> listeners;
    juce::TextEditor textField { "new text editor" };
    TavBut okButton { "OK", okId, TavBut::textButton, false, 12.0f, 20 };
    TavBut cancelButton { "Cancel", cancelId, TavBut::textButton, false, 12.0f, 20 };

    JUCE_DECLARE_NON_COPYABLE (InfoDescClass)
};
