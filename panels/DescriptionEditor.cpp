/*
 * Turns description text to and from the instrument's two byte carriers and runs the panel that
 * shows and edits it. The namespace functions read and rebuild blocks through SafeBytes, so every
 * read stays inside the block it is given. InfoDescClass builds on them: changeListenerCallback
 * pulls fresh blocks from the services into loadFromObject or setDescriptionText, and openEditor
 * and closeEditor swap the plain text view for the text field and its buttons. OK turns the
 * field's text into a rebuilt virtual-parameter block for the current part. The constructor
 * subscribes to model sources chosen by kind and bank flag, and the destructor removes that same
 * set.
 */
#include "panels/DescriptionEditor.h"
#include "model/InstrumentMessage.h"
#include "model/SafeBytes.h"

namespace description
{
namespace
{
// In stored text this byte stands for a line break; both readers expand it to CR LF.
constexpr juce::juce_wchar kLineMark = '@';

// The codes are taken by value so the terminating zero can be pushed without touching the caller's
// vector; the String is then read from that zero-terminated UTF-32 run.
juce::String fromCodes (std::vector<juce::juce_wchar> codes)
{
    codes.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (codes.data())));
}

// "A@B" becomes A, CR, LF, B; any other byte becomes the code of the same value.
void appendCharacter (std::vector<juce::juce_wchar>& codes, int byte)
{
    if (byte == kLineMark)
    {
        codes.push_back ('\r');
        codes.push_back ('\n');
    }
    else
    {
        codes.push_back ((juce::juce_wchar) byte);
    }
}

// Big-endian and only the low 16 bits: 300 is appended as 0x01, 0x2C.
void appendWord (juce::MemoryBlock& block, int value)
{
    const juce::uint8 word[2] = { (juce::uint8) ((value >> 8) & 0xFF), (juce::uint8) (value & 0xFF) };
    block.append (word, 2);
}
} // namespace

std::vector<VptEntry> walkVptEntries (const juce::MemoryBlock& block)
{
    std::vector<VptEntry> entries;
    const SafeBytes bytes (block);
    const auto size = bytes.getSize();
    // The count at 6-7 only bounds the walk; the loop also stops as soon as another 8-byte header
    // would pass the end.
    const int count = bytes.u16 (6);
    std::int64_t pos = kVptHeaderBytes;
    // Every entry takes at least its 8 header bytes, so the walk ends within size / 8 steps
    // whatever the count says.
    for (int i = 0; i < count && pos + kEntryHeaderBytes <= size; ++i)
    {
        VptEntry entry;
        entry.offset = (int) pos;
        entry.id = bytes.u16 (pos + 2);
        entry.dataLength = bytes.u16 (pos + 6);
        // A header that fits but whose data runs past the end stops the walk and is not returned:
        // size 20, pos 8 and data length 10 would need bytes up to 26.
        if (pos + entry.size() > size)
            break;
        entries.push_back (entry);
        pos += entry.size();
    }
    return entries;
}

juce::String readProgramDescription (const juce::MemoryBlock& vptBlock)
{
    const SafeBytes bytes (vptBlock);
    for (const auto& entry : walkVptEntries (vptBlock))
    {
        // Only the first entry whose id is exactly 128 is read; ids such as 384, whose low byte is
        // also 128, are passed over here.
        if (entry.id != kDescriptionEntryId)
            continue;
        std::vector<juce::juce_wchar> codes;
        for (int i = 0; i < entry.dataLength; ++i)
        {
            const int byte = bytes.u8 (entry.offset + kEntryHeaderBytes + i);
            // Bytes 20..127 are kept, so CR (13) and LF (10) in the data are dropped and line
            // breaks come only from '@'.
            if (byte >= 20 && byte <= 127)
                appendCharacter (codes, byte);
        }
        // An entry with no kept bytes gives the empty string, the same as a block with no id-128
        // entry.
        return fromCodes (std::move (codes));
    }
    return {};
}

juce::String readMultiDescription (const juce::MemoryBlock& descriptionBlock)
{
    const SafeBytes bytes (descriptionBlock);
    // The text starts at byte 10 and runs for the length at 8-9, never past the block; a block
    // shorter than 10 bytes gives an end below 10 and so the empty string.
    const std::int64_t end = std::min<std::int64_t> (10 + bytes.u16 (8), bytes.getSize());
    std::vector<juce::juce_wchar> codes;
    for (std::int64_t pos = 10; pos < end; ++pos)
        if (const int byte = bytes.u8 (pos); byte != 0)
            appendCharacter (codes, byte);
    return fromCodes (std::move (codes));
}

juce::MemoryBlock textBytes (const juce::String& text)
{
    // The text field may hold a break as LF, CR LF or CR; the instrument's texts use CR LF.
    const auto lines = text.replace ("\r\n", "\n").replaceCharacter ('\r', '\n');
    juce::MemoryBlock out;
    // Appends one byte, or reports false once 127 bytes are held, which ends the walk below.
    auto put = [&out] (int byte)
    {
        if ((int) out.getSize() >= kMaxTextLength)
            return false;
        // A code above 255 keeps only its low byte, so U+0141 is stored as 0x41.
        const auto b = (juce::uint8) (byte & 0xFF);
        out.append (&b, 1);
        return true;
    };
    // With 126 bytes held, a following break would need 128, so the walk ends there and the result
    // is 126 bytes.
    for (auto p = lines.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // A break that no longer fits whole is left out rather than cut to a lone CR.
        if (c == '\n' ? (out.getSize() + 2 > (size_t) kMaxTextLength || ! (put ('\r') && put ('\n')))
                       : ! put ((int) c))
            break;
    }
    return out;
}

juce::MemoryBlock buildDescriptionBlock (const juce::String& text)
{
    // The empty block is what sendDescription takes as nothing to send.
    if (text.isEmpty())
        return {};
    const auto body = textBytes (text);
    // A fixed head that readMultiDescription skips; it reads the length word at 8-9 written next.
    static constexpr juce::uint8 head[8] = { 0, 0, 0, 8, 0, 0, 0, 1 };
    juce::MemoryBlock block (head, sizeof (head));
    // The body never exceeds 127 bytes, so this word's high byte is always 0.
    appendWord (block, (int) body.getSize());
    block.append (body.getData(), body.getSize());
    return block;
}

juce::MemoryBlock storeDescriptionEntry (const juce::MemoryBlock& oldBlock, const juce::String& text)
{
    // Seven bytes or fewer cannot hold the count word at 6-7.
    if (text.isEmpty() || oldBlock.getSize() <= 7)
        return {};

    const SafeBytes bytes (oldBlock);
    const auto body = textBytes (text);
    // The six header bytes are carried over as they are.
    juce::MemoryBlock out (bytes.copy (0, 6));
    appendWord (out, 0);   // the count, set below

    int written = 0;
    int leadBytes = -1;    // bytes 0-1 of the first description entry
    // Each whole entry is visited once in block order; description entries are skipped and every
    // other entry is copied byte for byte.
    for (const auto& entry : walkVptEntries (oldBlock))
    {
        if (isDescriptionEntryId (entry.id))
        {
            // Only the first description entry's leading bytes are kept; later ones are simply
            // dropped.
            if (leadBytes < 0)
                leadBytes = bytes.u16 (entry.offset);
            continue;
        }
        out.append (static_cast<const juce::uint8*> (oldBlock.getData()) + entry.offset, (size_t) entry.size());
        ++written;
    }

    // With no description entry in the old block, the new entry's first two bytes are zero; then
    // follow id 128, a zero word and the text length.
    appendWord (out, juce::jmax (leadBytes, 0));
    appendWord (out, kDescriptionEntryId);
    appendWord (out, 0);
    appendWord (out, (int) body.getSize());
    out.append (body.getData(), body.getSize());
    ++written;

    // The count becomes the entries actually written: an old block of 3 entries, one of them a
    // description, gives 2 copied plus the new one, 3.
    writeWordInside (out, 6, written);
    return out;
}
} // namespace description

//==============================================================================
InfoDescClass::InfoDescClass (int kind_, bool bankFlag_, PageServices& s)
    : services (s), kind (kind_), bankFlag (bankFlag_)
{
    textField.setMultiLine (true, true);
    textField.setReturnKeyStartsNewLine (true);
    // Parked outside the component while hidden; closeEditor parks it the same way and resized
    // skips layout while it is invisible.
    textField.setBounds (-1000, 0, 10, 10);
    addChildComponent (textField);

    // The buttons start hidden and appear only while editing.
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addChildComponent (button);
    }

    setSize (20, 20);
    followModel (true);
}

InfoDescClass::~InfoDescClass()
{
    // Removes exactly the sources the constructor added, since kind and bankFlag are const.
    followModel (false);
}

void InfoDescClass::followModel (bool follow)
{
    auto apply = [this, follow] (ModelSource source, int part)
    {
        if (follow)
            services.addModelListener (source, part, this);
        else
            services.removeModelListener (source, part, this);
    };

    // An edited program follows all 16 parts' programs, as the current part can change; a bank
    // program follows the program bank; a multi follows the setup bank or the edited multi. Any
    // other kind follows nothing.
    if (kind == programKind && ! bankFlag)
        for (int part = 0; part < 16; ++part)
            apply (ModelSource::partProgram, part);
    else if (kind == programKind)
        apply (ModelSource::programBank, 0);
    else if (kind == multiKind)
        apply (bankFlag ? ModelSource::setupBank : ModelSource::editedMulti, 0);
}

void InfoDescClass::addListener (infoListener* listener)    { listeners.add (listener); }
void InfoDescClass::removeListener (infoListener* listener) { listeners.remove (listener); }

int InfoDescClass::currentPart() const
{
    // Channel 1..16 maps to part 0..15; channel 0 gives part 0 and 20 gives part 15.
    return juce::jlimit (1, 16, services.getCurrentChannel()) - 1;
}

void InfoDescClass::showTextInField (const juce::String& text)
{
    textField.setMultiLine (true, true);
    // The field shows LF breaks; textBytes turns them back into CR LF when the text is stored. No
    // change message is sent.
    textField.setText (text.replace ("\r\n", "\n"), false);
}

void InfoDescClass::loadFromObject (const juce::MemoryBlock& vptBlock)
{
    // Only the program kind reads the block; a multi just repaints.
    if (kind == programKind)
    {
        descriptionText = description::readProgramDescription (vptBlock);
        showTextInField (descriptionText);
    }
    repaint();
}

void InfoDescClass::setDescriptionText (const juce::MemoryBlock& descriptionBlock)
{
    multiBlock = descriptionBlock;
    if (kind == multiKind)
    {
        descriptionText = description::readMultiDescription (descriptionBlock);
        showTextInField (descriptionText);
    }
    repaint();
}

void InfoDescClass::setNumberAndText (int n, const juce::String& text)
{
    // The number picks which bank object's changes changeListenerCallback takes in.
    number = n;
    descriptionText = text;
    repaint();
}

juce::MemoryBlock InfoDescClass::buildDescriptionBlock() const
{
    return description::buildDescriptionBlock (textField.getText());
}

bool InfoDescClass::sendDescription (int multiNumber)
{
    // Built from the text field's contents, not from descriptionText.
    const auto block = buildDescriptionBlock();
    if (block.isEmpty())
        return false;
    services.sendInstrumentSysex (makeInstrumentDataMessage (multiNumber, 0x0B, instrument::kAddressedByNumber,
                                                             instrument::kMultiInfoSelector, 1, block));
    return true;
}

void InfoDescClass::storeDescriptionEntry (const juce::MemoryBlock& oldBlock, juce::MemoryBlock& newBlock) const
{
    newBlock = description::storeDescriptionEntry (oldBlock, textField.getText());
}

//==============================================================================
void InfoDescClass::openEditor (int width, int height)
{
    // Saved so closeEditor can put back the earlier state and bounds.
    savedState = state;
    savedBounds = getBounds();
    state = editingState;
    showTextInField (descriptionText);
    textField.setVisible (true);
    okButton.setVisible (true);
    cancelButton.setVisible (true);
    setBounds (0, 0, width, height);
    // Called directly so the now-visible field and buttons are laid out even when setBounds leaves
    // the size unchanged and so calls no resized.
    resized();
    toFront (true);
    repaint();
}

void InfoDescClass::closeEditor()
{
    state = savedState;
    setBounds (savedBounds);
    okButton.setVisible (false);
    cancelButton.setVisible (false);
    textField.setVisible (false);
    textField.setBounds (-1000, 0, 10, 10);
    // Repaints only when it is back in the shown state.
    if (state == shownState)
        repaint();
}

void InfoDescClass::mouseDown (const juce::MouseEvent&)
{
    // Clicks while editing are ignored; otherwise the command is recorded and the listeners decide
    // what to do.
    if (state == editingState)
        return;
    lastCommand = showInputCommand;
    listeners.call ([this] (infoListener& l) { l.infoCommand (this, showInputCommand); });
}

void InfoDescClass::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Each source is told apart by the kind and flag this editor follows: it listens to
    // exactly one kind of object.
    if (kind == programKind && bankFlag)
    {
        int changed = 0, code = 0;
        const auto block = services.getReceivedProgramBlock (changed, code);
        // Only a change with code 33 to the program whose number matches this editor reloads it.
        if (code == 33 && changed == number)
            loadFromObject (block);
    }
    else if (kind == programKind)
    {
        const int part = currentPart();
        // Every pending change code for the current part is taken; each code 33 among them reloads
        // the part's block.
        for (auto code : services.takeProgramEditChanges (part))
            if (code == 33)
                loadFromObject (services.getPartVptBlock (part));
    }
    else if (kind == multiKind && bankFlag)
    {
        int changed = 0;
        const auto block = services.getReceivedMultiInfo (changed);
        if (changed == number)
            setDescriptionText (block);
    }
    // The edited multi's changes are the write panel's to handle.
}

void InfoDescClass::tavButtonClicked (TavBut*, int buttonId)
{
    if (buttonId == cancelId)
    {
        closeEditor();
        return;
    }
    if (buttonId != okId)
        return;

    // The field's text becomes the shown description before closing, so closeEditor's repaint
    // shows it.
    descriptionText = textField.getText();
    closeEditor();
    // A multi's text is only kept here; nothing is sent.
    if (kind != programKind)
        return;

    const int part = currentPart();
    const auto partBlock = services.getPartVptBlock (part);
    // Without a part block nothing is stored or sent.
    if (partBlock.isEmpty())
        return;
    storeDescriptionEntry (partBlock, newVptBlock);
    // An empty text leaves newVptBlock empty, and then nothing is sent.
    if (! newVptBlock.isEmpty())
        services.sendInstrumentSysex (makeInstrumentDataMessage (0, 0x02, part, 4, 1, newVptBlock));
}

//==============================================================================
void InfoDescClass::paint (juce::Graphics& g)
{
    if (state == editingState)
    {
        // While editing, the whole component is darkened and a rounded panel is drawn 10 px around
        // the field.
        g.fillAll (juce::Colour (0xdd000000));
        g.setColour (juce::Colour (0xff222222));
        g.fillRoundedRectangle (textField.getBounds().expanded (10).toFloat(), 5.0f);
        return;
    }

    if (backgroundColour != 0)
    {
        g.setColour (juce::Colour (backgroundColour));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }
    g.setColour (juce::Colours::white);
    g.setFont (11.0f);
    const auto area = getLocalBounds().reduced (6, 4);
    // CR LF becomes LF so each break starts one new line.
    const auto text = descriptionText.replace ("\r\n", "\n");
    // The baseline sits 11 px below the inset top, and the wrap width leaves the 6 px inset on
    // each side.
    g.drawMultiLineText (text, area.getX(), area.getY() + 11, getWidth() - 12, juce::Justification::left);
}

void InfoDescClass::resized()
{
    // Layout is only needed while the editor is open.
    if (! textField.isVisible())
        return;
    const int w = getWidth();
    // The field is 500 x 140, centred, from y 140 to 280; the buttons sit 20 px below at y 300.
    // The pair spans 230 px (100, a gap of 30, 100), so for a width of 800 Cancel starts at 285
    // and OK at 415.
    textField.setBounds ((w - 500) / 2, 140, 500, 140);
    const int c = juce::jmax (0, (w - 230) / 2);
    const int y = textField.getHeight() + 160;
    cancelButton.setButtonBounds (c, y, 100, 20);
    okButton.setButtonBounds (c + 130, y, 100, 20);
}
