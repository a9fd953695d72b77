#pragma once
#include "core/HostStateFormat.h"
#include "core/JuceIncludes.h"
#include "core/UiCodes.h"
#include "library/ArrangementFiles.h"
#include "library/ArrangementLibrary.h"
#include "library/ArrangementListModel.h"
#include "widgets/ControlEvent.h"
#include <array>

class LibBut;
class PageServices;

// The library window's listener interfaces: one callback each.
class LibButListener
{
public:
    virtual ~LibButListener() = default;
    virtual void libButtonClicked (LibBut* button, int id) = 0;
};

// The answer to a question: the request the dialog was shown with and the button pressed
// (LibraryCommandId::doneOrYes, no or cancel).
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;
    virtual void textInputFinished (int requestId, int buttonId) = 0;
};

// The preset bank page's list, selection or a slot changed (the argument is always 0).
class PBM_Listener
{
public:
    virtual ~PBM_Listener() = default;
    virtual void bankPageChanged (int) = 0;
};

// The library page's entries or selection changed (the argument is always 0).
class LIB_Listener
{
public:
    virtual ~LIB_Listener() = default;
    virtual void libraryPageChanged (int) = 0;
};

//==============================================================================
// A command button of the library window and its dialogs. It acts on the press, not on the
// release, and has no pressed or hover look. Created hidden, 60 x 40.
class LibBut : public juce::Component
{
public:
    LibBut (const juce::String& text, int id, float fontHeight);

    void addListener (LibButListener* listener) { listeners.add (listener); }
    void removeListener (LibButListener* listener) { listeners.remove (listener); }

    // Tells every listener, last registered first, exactly as a press does (also while hidden).
    void triggerClick();

    int getId() const noexcept { return id; }
    const juce::String& getText() const noexcept { return text; }
    void setText (const juce::String& newText);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    WidgetListenerList<LibButListener> listeners;
    juce::String text;
    const int id;
    const float fontHeight;
    juce::Image body, endCap;

    JUCE_DECLARE_NON_COPYABLE (LibBut)
};

//==============================================================================
// The page-filling question dialog: a title, an optional one-line name field and up to three
// buttons (Cancel, NO, OK). It reports the pressed button with the request it was shown for;
// it never hides itself: the page that asked dismisses it.
class TextInputCont : public juce::Component, public LibButListener, public juce::ChangeBroadcaster
{
public:
    TextInputCont();
    ~TextInputCont() override;

    void addListener (textmsgListener* listener) { listeners.add (listener); }
    void removeListener (textmsgListener* listener) { listeners.remove (listener); }

    // An empty button text hides that button. Lays the dialog out.
    void show (const juce::String& title, const juce::String& text, const juce::String& cancelText,
               const juce::String& okText, const juce::String& noText, int requestId);
    // Hidden and parked outside the page.
    void dismiss();

    juce::String getText() const { return editor.getText(); }
    int getRequestId() const noexcept { return requestId; }
    juce::TextEditor& getEditor() noexcept { return editor; }
    juce::Label& getTitleLabel() noexcept { return title; }
    LibBut& getOkButton() noexcept { return okButton; }
    LibBut& getCancelButton() noexcept { return cancelButton; }
    LibBut& getNoButton() noexcept { return noButton; }

    void libButtonClicked (LibBut* button, int id) override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;

    static constexpr juce::uint32 backgroundColour = 0xff191919;

private:
    WidgetListenerList<textmsgListener> listeners;
    juce::TextEditor editor;
    int requestId = 0;
    LibBut okButton { "OK", LibraryCommandId::doneOrYes, 12.0f };
    LibBut cancelButton { "Cancel", LibraryCommandId::cancel, 12.0f };
    LibBut noButton { "NO", LibraryCommandId::no, 12.0f };
    juce::Label title;

    JUCE_DECLARE_NON_COPYABLE (TextInputCont)
};

//==============================================================================
// The scrolling list of the library window's two pages: rows of a number and a name, the
// selected one highlighted, a scroll bar with a thumb, a press on the track that repeats
// every 200 ms, the wheel. Decisions live in ArrangementListModel; this paints them and turns
// its events into the change message. TavFile and Plugin_File differ only in their rows.
class ArrangementListView : public juce::Component,
                            public juce::Timer,
                            public juce::ChangeListener,
                            public juce::ChangeBroadcaster
{
public:
    explicit ArrangementListView (ArrangementListModel& model);
    ~ArrangementListView() override;

    // Configuration, by the owning page in this order.
    virtual void setColumns (const juce::Array<int>& widths);
    void setMetrics();
    void setColours();
    void setBackgroundColour (juce::Colour colour);
    // Row area 302 wide, bounds (20, 10, 334, height).
    void setListBounds (int height);

    void selectRow (int row);
    void scrollTo (int position);
    void setFirstRow (int row);
    bool needsScrollBar() const noexcept { return model.needsScrollBar(); }
    void scrollToThumbPosition (int y);
    void postEvent (int kind) { model.postEvent (kind); }
    void postRightClick (int column) { model.postRightClick (column); }

    int getRowCount() const noexcept { return model.getRowCount(); }
    int getSelectedItem() const noexcept { return model.getSelectedItem(); }
    int getListWidth() const noexcept { return model.getListWidth(); }
    // The words posted since the last take, oldest first.
    juce::Array<juce::int64> takeEvents() { return model.takeEvents(); }
    const ArrangementListModel& getModel() const noexcept { return model; }

    // The name a row shows for an item.
    virtual juce::String nameOfItem (int item) const = 0;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    static constexpr juce::uint32 pageBackground = 0xff373535;

protected:
    ArrangementListModel& model;

private:
    void paintRow (juce::Graphics& g, int row, int y) const;
    void paintScrollBar (juce::Graphics& g) const;
    void followAutoScroll();

    juce::Colour background { pageBackground };
    juce::Colour trackFill { 0x00000000 };
    juce::Colour numberColour { 0xffaaaaaa }, nameColour { 0xffcccccc };
    juce::Colour selectedNumberColour { 0xffeeeeee }, selectedNameColour { 0xffffffff };
    int numberFontHeight = 14, nameFontHeight = 15;
    juce::Image thumb;

    JUCE_DECLARE_NON_COPYABLE (ArrangementListView)
};

namespace listdetail
{
// What a list's rows come from, built before the list widget that shows them.
struct LibraryHolder
{
    explicit LibraryHolder (const juce::File& file) : library (file) {}
    ArrangementLibrary library;
};

struct RowsHolder
{
    ArrangementListModel rows;
};
} // namespace listdetail

// The list of the arrangement library, holding the library itself and its files.
class TavFile : private listdetail::LibraryHolder, public ArrangementListView
{
public:
    TavFile (PageServices& services, const juce::File& libraryFile);
    ~TavFile() override;

    ArrangementLibrary& getLibrary() noexcept { return library; }
    const ArrangementLibrary& getLibrary() const noexcept { return library; }
    ArrangementLibraryFiles& getFiles() noexcept { return files; }

    juce::String nameOfItem (int item) const override;

    // The library operations the page uses; each one repaints the list.
    bool loadFromFile (const juce::File& file);
    void loadBuiltInLibrary();
    void addEntry (const juce::String& name, const juce::MemoryBlock& stateBlob);
    void deleteSelected();
    void clearEntries();
    void rebuildRows();
    bool renameSelected (const juce::String& name);

    int getNumEntries() const noexcept { return library.getNumEntries(); }
    bool hasSelectedEntry() const noexcept { return library.hasSelectedEntry(); }
    int getSelectedEntry() const noexcept { return library.getSelectedEntry(); }
    bool isModified() const noexcept { return library.isModified(); }
    void setModified (bool m) noexcept { library.setModified (m); }

private:
    ArrangementLibraryFiles files;
};

// The list of the 64 arrangement slots of the plug-in's bank, with the bank and preset files.
class Plugin_File : private listdetail::RowsHolder, public ArrangementListView
{
public:
    Plugin_File (PageServices& services, const juce::File& libraryFile);
    ~Plugin_File() override;

    // Also gives the list its rows: the slots 0-63.
    void setColumns (const juce::Array<int>& widths) override;
    juce::String nameOfItem (int item) const override;

    ArrangementBankFiles& getFiles() noexcept { return files; }
    const juce::File& getFile() const noexcept { return file; }

    // A slot is selected once a row has been clicked.
    bool hasSelectedSlot() const noexcept { return getRowCount() > 0 && getSelectedItem() >= 0; }

private:
    PageServices& services;
    ArrangementBankFiles files;
    juce::File file;
};

//==============================================================================
// One arrangement as 16 channel rows (number, category icon, program number and name)
// under its name. Read-only; hidden until its page first shows it.
class LibPreview : public juce::Component
{
public:
    static constexpr int numRows = 16;

    explicit LibPreview (PageServices& services);

    // Hiding makes the panel invisible; showing keeps the title and shows or repaints it.
    void showOrHide (const juce::String& title, bool hide);
    // Fills the rows from 16 program numbers (0 for those missing).
    void setPrograms (const juce::Array<int>& programs);

    // The channel programs of a 300-byte arrangement record (big-endian words at 24, 26, ...).
    static juce::Array<int> programsFromRecord (const juce::MemoryBlock& record);
    // The channel programs of a current-program chunk: empty unless the block starts with the
    // plug-in's own 19-byte marker and holds a whole chunk.
    static juce::Array<int> programsFromChunk (const juce::MemoryBlock& chunk);
    // The icon sheet's cell for a category and sub-type, as column x 128 + row.
    static int iconCell (int category, int subType);
    // "0007", "4095".
    static juce::String numberText (int program);

    void drawIcon (juce::Graphics& g, int y, int category, int subType) const;

    bool isHiddenFlag() const noexcept { return hidden; }
    const juce::String& getTitle() const noexcept { return title; }
    struct Row
    {
        juce::String label, number, name;
        int category = 0, subType = 0;
    };
    const Row& getRow (int r) const noexcept { return rows[(size_t) juce::jlimit (0, numRows - 1, r)]; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr const char* chunkMarker = hoststate::ProgramChunk::marker;

private:
    PageServices& services;
    juce::String title;
    bool hidden = true;
    std::array<Row, numRows> rows;
    juce::Image iconSheet;

    JUCE_DECLARE_NON_COPYABLE (LibPreview)
};
