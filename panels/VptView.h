#pragma once
#include "core/PageServices.h"
#include "widgets/TavBut.h"
#include "widgets/VekCont.h"
#include <vector>

class ObjProgramEditClass;

// What the virtual-parameter table of one part shows, read once from the part's program:
// per entry its sub-system, unique id, value and controller (the entry's four data bytes)
// and its name from the part's name lists. The entry count comes from the table's data
// section and is cut to the entries that lie inside the program's bytes, so a garbled count
// never reads past them; a table shorter than 20 bytes has no entries.
struct VptRows
{
    static constexpr int kRows = 39;
    static constexpr int kColumns = 6;
    static constexpr int kShortestTable = 20;

    struct Entry
    {
        int subSystem = 0, uniqueId = 0, value = 0, controller = 0;
        juce::String name;
    };

    std::vector<Entry> entries;
    // Entries of the table's header section (named entries), 0 without a header.
    int headerEntryCount = 0;

    // Reads the part's program under its lock.
    static VptRows read (const ObjProgramEditClass& part);
    // The same over program bytes and the names of the part's lists by unique id.
    static VptRows read (const juce::MemoryBlock& program, const std::function<juce::String (int uniqueId)>& nameOf);

    int count() const noexcept { return (int) entries.size(); }
    // The text of a cell; empty for a row without an entry or a column outside the table.
    juce::String cellText (int row, int column) const;
    // Whether a press on the cell asks for the entry editor: the controller and value columns
    // of an entry, and the name column of a named entry.
    bool pressOpensEditor (int row, int column) const noexcept;
};

// The scrolling table of the view: 39 rows of six columns, a scroll bar at the right. It
// reports presses as bare codes (6 open the editor on the selected cell, 13 double click,
// 91 right button) in its own list with an asynchronous change message.
class vptGrid : public juce::Component,
                public juce::Timer,
                public juce::ChangeListener,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kHighlightWidth = 775;
    static constexpr int kThumbHeight = 43;
    static constexpr int kRepeatMs = 200;
    static constexpr int kOpenEditor = 6, kDoubleClick = 13, kRightClick = 91;
    static constexpr int columnLeft[VptRows::kColumns] = { 0, 45, 385, 485, 645, 705 };
    static constexpr int columnWidth[VptRows::kColumns] = { 45, 340, 100, 160, 60, 60 };

    explicit vptGrid (PageServices& services);
    ~vptGrid() override;

    void setChannel (int channel);
    int getChannel() const noexcept { return channel; }
    // The table as it stands in the channel's program now; read from the program only when
    // the program has changed since the last read.
    const VptRows& readRows() const;
    juce::String cellText (int row, int column) const { return readRows().cellText (row, column); }
    int getRowsReadCount() const noexcept { return rowsReadCount; }

    int visibleRows() const noexcept;
    int maxFirstVisibleRow() const noexcept { return VptRows::kRows - visibleRows(); }
    void setScrollPosition (int position);
    int getFirstVisibleRow() const noexcept { return firstVisibleRow; }
    int getSelectedRow() const noexcept { return selectedRow; }
    int getSelectedColumn() const noexcept { return selectedColumn; }
    int getThumbY() const noexcept;
    static int columnAt (int x) noexcept;

    void postEvent (int code);
    juce::Array<int> events;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    float rowsPerPixel() const noexcept;
    void stepRows (int delta) { setScrollPosition (firstVisibleRow + delta); }

    PageServices& services;
    int channel = 0;
    int selectedRow = -1, selectedColumn = 0;
    int firstVisibleRow = 0, scrollPosition = 0, lastScrollPosition = -1;
    int pressX = 0, pressY = 0;
    int autoScrollDirection = 0;   // 1 up, 0 down
    bool selecting = false, draggingThumb = false;
    int gridWidth = 0, gridHeight = 0;
    juce::Image background, thumb;
    mutable VptRows cachedRows;
    mutable bool rowsRead = false;
    mutable int rowsChannel = 0, rowsReadCount = 0;
    mutable juce::uint32 rowsRevision = 0;

    JUCE_DECLARE_NON_COPYABLE (vptGrid)
};

// The virtual-parameter-table view: the table of the program on one channel, with EXIT. Its
// entry editor is a value control that is never shown; a press on a value or controller cell
// opens it on that cell, and each value it reports is written into the channel's table. EXIT
// reports a close word (kind 13, type 11, the channel and its program) to the main window.
class VinfoPclass : public juce::Component,
                    public juce::ChangeListener,
                    public tavbutListener,
                    public juce::ChangeBroadcaster
{
public:
    enum ButtonId { editId = 968, writeId = 969, exitId = 1111 };
    enum class EditMode { none, controller, entryValue };

    explicit VinfoPclass (PageServices& services);
    ~VinfoPclass() override;

    void showForChannel (int channel, int x, int y, int w, int h);
    void hidePanel();
    bool isShown() const noexcept { return shown; }
    juce::Rectangle<int> getSavedBounds() const noexcept { return savedBounds; }
    int getChannel() const noexcept { return channel; }

    void tavButtonClicked (TavBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    vptGrid& getGrid() noexcept { return grid; }
    VekCont& getEntryEditor() noexcept { return entryEditor; }
    TavBut& getButton (int id) noexcept;
    EditMode getEditMode() const noexcept { return editMode; }
    int getEditedRow() const noexcept { return editedRow; }

    // Drained by the main window after the change message.
    juce::Array<juce::int64> events;

private:
    void openEntryEditor (int row, int column);
    void appendEvent (juce::int64 word);

    PageServices& services;
    int channel = 0;
    bool shown = false;
    juce::Rectangle<int> savedBounds;
    VekCont entryEditor;
    TavBut editButton, writeButton, exitButton;
    vptGrid grid;
    float scale = 1.0f;
    EditMode editMode = EditMode::none;
    int editedRow = -1;

    JUCE_DECLARE_NON_COPYABLE (VinfoPclass)
};
