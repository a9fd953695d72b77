/*
 * Tests the arrangement library window. It covers the decision tables in LibraryRules, the buttons
 * and question dialog, and the program preview. It also covers the window content with its preset
 * bank page and library page, on a processor fixture. File choosers and questions are scripted
 * through ScriptedUi, which the fixture hands to the page services and verifies at teardown, so
 * each expected chooser or question must be scripted before the click that raises it.
 */
#include "library/LibraryRules.h"
#include "library/LibraryWindow.h"
#include "core/MidiCntrState.h"
#include "core/PlugBank.h"
#include "library/ArrangementFileFormat.h"
#include "model/ObjectClasses.h"
#include "model/RN7Class.h"
#include "support/FakePageServices.h"
#include "support/ProcessorPagesFixture.h"
#include "support/ScriptedUi.h"
#include "support/WidgetDriver.h"
#include "widgets/Labels.h"

using namespace WidgetDriver;

namespace
{
// Records what a button or a dialog reports.
struct Recorder : public LibButListener, public textmsgListener
{
    // Every reported id is added in order, so a second report of one click would show.
    void libButtonClicked (LibBut*, int id) override { presses.add (id); }
    void textInputFinished (int request, int button) override { answers.add ({ request, button }); }
    juce::Array<int> presses;
    juce::Array<std::pair<int, int>> answers;
};

// Reads the visibility of a row's seven buttons through an accessor. Bank and library rows then
// compare as vectors in the order the rules tables list them.
template <typename Get>
std::vector<bool> rowVisibility (Get&& button)
{
    std::vector<bool> shown;
    for (int i = 0; i < 7; ++i)
        shown.push_back (button (i).isVisible());
    return shown;
}

// Delivers a list's change message.
void deliver (ArrangementListView& list)
{
    // Selection changes reach the page by a pending message, which tests deliver after selecting
    // so that the preview and buttons update.
    list.dispatchPendingMessages();
}

void select (ArrangementListView& list, int row)
{
    list.selectRow (row);
    deliver (list);
}

juce::MemoryBlock namedRecord (const juce::String& name, std::initializer_list<int> programs)
{
    // Program numbers are written big-endian, two bytes each, from byte 24. So 528 is stored as 2
    // then 16.
    auto record = PlugBank::makeDefaultProgramRecord (0);
    PlugBank::encodeName (name, static_cast<juce::uint8*> (record.getData()));
    auto* r = static_cast<juce::uint8*> (record.getData());
    int k = 0;
    for (int p : programs)
    {
        r[24 + 2 * k] = (juce::uint8) (p >> 8);
        r[25 + 2 * k] = (juce::uint8) (p & 0xff);
        ++k;
    }
    return record;
}
} // namespace

//==============================================================================
// The decisions, as tables.
TEST (LibraryRulesTest, ButtonRowsShowByListAndSelection)
{
    using V = std::array<bool, 7>;
    // SET CURRENT, APPLY, RENAME, LOAD BANK, SAVE BANK, LOAD PRESET, SAVE PRESET
    EXPECT_EQ (LibraryRules::bankRowShown (true, false), (V { false, false, false, true, true, false, false }));
    // With the second argument true every bank button shows. (false, true) leaves only LOAD BANK,
    // and (true, false) only the two bank-file buttons.
    EXPECT_EQ (LibraryRules::bankRowShown (true, true), (V { true, true, true, true, true, true, true }));
    EXPECT_EQ (LibraryRules::bankRowShown (false, true), (V { false, false, false, true, false, false, false }));
    // ADD CURRENT, APPLY, LOAD, SAVE, RENAME, DELETE, CLEAR ALL
    EXPECT_EQ (LibraryRules::libraryRowShown (false, false), (V { true, false, true, false, false, false, false }));
    // ADD CURRENT and LOAD show in every case. The first argument adds SAVE and CLEAR ALL, and
    // only both arguments together add APPLY, RENAME and DELETE.
    EXPECT_EQ (LibraryRules::libraryRowShown (true, false), (V { true, false, true, true, false, false, true }));
    EXPECT_EQ (LibraryRules::libraryRowShown (true, true), (V { true, true, true, true, true, true, true }));
    EXPECT_EQ (LibraryRules::libraryRowShown (false, true), (V { true, false, true, false, false, false, false }));
}

TEST (LibraryRulesTest, DialogAnswers)
{
    using S = LibraryRules::DialogStep;
    namespace id = LibraryCommandId;
    struct Case { int request, button; S bank, library; };
    // The bank page answers only SET CURRENT and RENAME, and the library page all but SET CURRENT.
    // For CLEAR ALL and LOAD, YES saves first and NO goes on without saving. A cancel, or NO on a
    // delete, gives none.
    const Case cases[] = {
        { id::setCurrent, id::doneOrYes, S::storeCurrent, S::none },
        { id::rename, id::doneOrYes, S::renameSelected, S::renameSelected },
        { id::rename, id::cancel, S::none, S::none },
        { id::addCurrent, id::doneOrYes, S::none, S::addCurrent },
        { id::deleteEntry, id::doneOrYes, S::none, S::deleteSelected },
        { id::clearAll, id::doneOrYes, S::none, S::clearSavingFirst },
        { id::clearAll, id::no, S::none, S::clearWithoutSaving },
        { id::clearAll, id::cancel, S::none, S::none },
        { id::load, id::doneOrYes, S::none, S::loadSavingFirst },
        { id::load, id::no, S::none, S::loadWithoutSaving },
        { id::deleteEntry, id::no, S::none, S::none },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (LibraryRules::bankDialogStep (c.request, c.button), c.bank) << c.request << " " << c.button;
        EXPECT_EQ (LibraryRules::libraryDialogStep (c.request, c.button), c.library) << c.request << " " << c.button;
    }
}

TEST (LibraryRulesTest, SetCurrentProposesTheStoredNameOrUntitled)
{
    // A name of 24 dashes and an empty name both propose Untitled; any other name is proposed
    // untrimmed.
    EXPECT_EQ (LibraryRules::setCurrentProposal (juce::String::repeatedString ("-", 24)), "Untitled");
    EXPECT_EQ (LibraryRules::setCurrentProposal (""), "Untitled");
    EXPECT_EQ (LibraryRules::setCurrentProposal ("Meat        "), "Meat        ");
}

//==============================================================================
// Buttons and the question dialog.
TEST (LibButTest, ActsOnPressOnceForADuplicateListenerAndWhileHidden)
{
    // The button starts hidden at 60 by 40. The same listener added twice still hears each click
    // once.
    LibBut button ("APPLY", LibraryCommandId::apply, 12.0f);
    Recorder a, b;
    button.addListener (&a);
    button.addListener (&a);
    button.addListener (&b);
    EXPECT_FALSE (button.isVisible());
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));

    button.triggerClick();
    // triggerClick reports even while hidden; 1206 is the value of LibraryCommandId::apply.
    EXPECT_EQ (a.presses, juce::Array<int> ({ 1206 }));
    EXPECT_EQ (b.presses, juce::Array<int> ({ 1206 }));

    button.setBounds (0, 0, 100, 34);
    // A mouse press reports at once, and the release adds nothing.
    press (button, 10, 10);
    EXPECT_EQ (a.presses.size(), 2);
    release (button, 10, 10);
    EXPECT_EQ (a.presses.size(), 2);
}

TEST (TextInputContTest, PlacesItsButtonsWithAndWithoutNo)
{
    TextInputCont dialog;
    dialog.setBounds (0, 0, 900, 528);
    dialog.show ("Save changes?", {}, "CANCEL", "YES", "NO", LibraryCommandId::load);
    // Three 100-wide buttons with 20-pixel gaps take 340 pixels, centred in 900 from (900 - 340) /
    // 2 = 280, on row 116.
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (280, 116, 100, 34));
    EXPECT_EQ (dialog.getNoButton().getBounds(), juce::Rectangle<int> (400, 116, 100, 34));
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (520, 116, 100, 34));
    EXPECT_TRUE (dialog.getNoButton().isVisible());
    EXPECT_EQ (dialog.getOkButton().getText(), "YES");
    EXPECT_EQ (dialog.getTitleLabel().getText(), "Save changes?");

    dialog.show ("Arrangement name:", "Untitled", "CANCEL", "OK", {}, LibraryCommandId::addCurrent);
    EXPECT_FALSE (dialog.getNoButton().isVisible());
    // Without NO, two buttons take 220 pixels and start at (900 - 220) / 2 = 340.
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (340, 116, 100, 34));
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (460, 116, 100, 34));
    // The 280-wide editor is centred at (900 - 280) / 2 = 310.
    EXPECT_EQ (dialog.getEditor().getBounds(), juce::Rectangle<int> (310, 64, 280, 24));
    EXPECT_EQ (dialog.getText(), "Untitled");

    dialog.dismiss();
    EXPECT_FALSE (dialog.isVisible());
    // dismiss moves the dialog off to -100,-100 at 50 by 50, besides hiding it.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
}

TEST (TextInputContTest, AnswersWithTheLatestRequestAndNeverOnReturn)
{
    TextInputCont dialog;
    Recorder r;
    dialog.addListener (&r);
    dialog.addListener (&r);
    dialog.setBounds (0, 0, 900, 528);
    dialog.show ("Rename A:", "A", "CANCEL", "OK", {}, LibraryCommandId::rename);

    // Return in the editor gives no answer; only a button press does.
    dialog.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (r.answers.isEmpty());

    // A second show replaces the request. The answer carries 1216 from setCurrent, paired with
    // 1201 for OK and, after the cancel, 1202. The listener added twice is answered once per
    // press.
    dialog.show ("Arrangement name: ", "B", "CANCEL", "OK", {}, LibraryCommandId::setCurrent);
    press (dialog.getOkButton(), 5, 5);
    ASSERT_EQ (r.answers.size(), 1);
    EXPECT_EQ (r.answers[0], std::make_pair (1216, 1201));
    // The dialog stays; its page dismisses it.
    EXPECT_TRUE (dialog.getOkButton().isVisible());
    dialog.getCancelButton().triggerClick();
    EXPECT_EQ (r.answers[1], std::make_pair (1216, 1202));
}

//==============================================================================
// The preview.
TEST (LibPreviewTest, NumbersIconsAndChunks)
{
    // numberText pads to four digits.
    EXPECT_EQ (LibPreview::numberText (7), "0007");
    EXPECT_EQ (LibPreview::numberText (4095), "4095");
    EXPECT_EQ (LibPreview::numberText (0), "0000");
    EXPECT_EQ (LibPreview::numberText (123), "0123");

    // A cell is row × 128 + column. The cases pin how out-of-sheet pairs fall back: (7,3) to row 8
    // column 0, (1,9) to column 0 and (5,1) to row 9.
    EXPECT_EQ (LibPreview::iconCell (7, 3), 8 * 128 + 0);
    EXPECT_EQ (LibPreview::iconCell (17, 2), 17 * 128 + 2);
    EXPECT_EQ (LibPreview::iconCell (1, 9), 1 * 128 + 0);
    EXPECT_EQ (LibPreview::iconCell (5, 1), 9 * 128 + 1);

    const auto record = namedRecord ("X", { 7, 4095, 0, 300 });
    // All 16 programs are read, so those past the four written ones are 0.
    auto programs = LibPreview::programsFromRecord (record);
    ASSERT_EQ (programs.size(), 16);
    EXPECT_EQ (programs[0], 7);
    EXPECT_EQ (programs[1], 4095);
    EXPECT_EQ (programs[3], 300);

    juce::MemoryBlock chunk;
    // The chunk is a settings header, a version tag and the 300-byte record, 329 bytes in all; the
    // same 16 programs are found in it.
    chunk.append ("T73xxPluginSettings", 19);
    chunk.append ("Version100", 10);
    chunk.append (record.getData(), record.getSize());
    EXPECT_EQ (LibPreview::programsFromChunk (chunk), programs);

    auto template7520 = chunk;
    // A changed header, or a chunk cut by one byte to 328, gives an empty list. A 10-byte record
    // instead gives sixteen zeros.
    template7520.copyFrom ("T7520", 0, 5);
    EXPECT_TRUE (LibPreview::programsFromChunk (template7520).isEmpty());
    chunk.setSize (328);
    EXPECT_TRUE (LibPreview::programsFromChunk (chunk).isEmpty());
    EXPECT_TRUE (LibPreview::programsFromRecord (juce::MemoryBlock (10, true)) == juce::Array<int> ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST (LibPreviewTest, RowsComeFromTheProgramStore)
{
    FakePageServices services;
    auto& bank = *services.readState().getRN7().programBank;
    // A whole program record with category 7, sub-type 3, and a record too short to hold them.
    juce::MemoryBlock whole (400, true), shortRecord (25, true);
    // Bytes 30 and 31 hold category and sub-type. The 25-byte record cannot reach them, so its row
    // reads category 0 even with byte 20 set.
    static_cast<juce::uint8*> (whole.getData())[30] = 7;
    static_cast<juce::uint8*> (whole.getData())[31] = 3;
    static_cast<juce::uint8*> (shortRecord.getData())[20] = 7;
    bank.store.setRecord (5, whole);
    bank.store.setRecord (6, shortRecord);

    LibPreview preview (services);
    preview.setBounds (0, 0, 340, 520);
    EXPECT_TRUE (preview.isHiddenFlag());
    EXPECT_FALSE (preview.isVisible());

    // Two programs still fill all 16 rows, labelled 1. to 16.; rows past the list show 0000.
    preview.setPrograms ({ 5, 6 });
    EXPECT_EQ (preview.getRow (0).label, "1.");
    EXPECT_EQ (preview.getRow (15).label, "16.");
    EXPECT_EQ (preview.getRow (0).number, "0005");
    EXPECT_EQ (preview.getRow (0).category, 7);
    EXPECT_EQ (preview.getRow (0).subType, 3);
    EXPECT_EQ (preview.getRow (1).category, 0);
    EXPECT_EQ (preview.getRow (2).number, "0000");

    preview.showOrHide ("Starters", false);
    EXPECT_TRUE (preview.isVisible());
    EXPECT_EQ (preview.getTitle(), "Starters");
    const auto shown = paintToImage (preview);
    // With the hide flag set and no title, the preview hides and keeps the title it had.
    preview.showOrHide ({}, true);
    EXPECT_FALSE (preview.isVisible());
    EXPECT_EQ (preview.getTitle(), "Starters");

    // Hidden, only the background is painted; shown, the rows draw over it.
    const auto hidden = paintToImage (preview);
    EXPECT_EQ (hidden.getPixelAt (20, 40).getARGB(), 0xff373535u);
    EXPECT_NE (shown.getPixelAt (0, 40).getARGB(), 0xff373535u);
}

TEST (LibPreviewTest, AnIconCellOutsideTheSheetDrawsNothing)
{
    FakePageServices services;
    LibPreview preview (services);
    juce::Image img (juce::Image::ARGB, 100, 40, true);
    {
        juce::Graphics g (img);
        // The call with 30 draws nothing at all. The one with 7 and 3 leaves visible pixels within
        // x 36 to 85 and y 0 to 24.
        preview.drawIcon (g, 0, 30, 0);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (img.getPixelAt (x, y).getAlpha(), 0);
    {
        juce::Graphics g (img);
        preview.drawIcon (g, 0, 7, 3);
    }
    bool drawn = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 36; x < 86; ++x)
            drawn = drawn || img.getPixelAt (x, y).getAlpha() != 0;
    EXPECT_TRUE (drawn);
}

//==============================================================================
// The window's content, the preset bank page and the library page on the processor's face.
class LibraryWindowTest : public ProcessorPagesFixture
{
protected:
    LibraryWindowTest()
    {
        // The page services use the scripted UI, so every chooser and question follows the test's
        // script.
        processor->getPageServices().useUi (ui);
        // Each test starts with slot 3 named Meat and slot 4 holding a record named Synths with
        // programs 3, 528 and 756.
        fillNames();
    }

    ~LibraryWindowTest() override
    {
        // The pages are freed before verify, so a save they make on closing is checked against the
        // script too.
        content.reset();
        bankPage.reset();
        libraryPage.reset();
        ui.verify();
    }

    PlugBank& bank() { return processor->getMidiState().getPlugBank(); }

    juce::MemoryBlock slot (int s)
    {
        juce::MemoryBlock r;
        // Fills a block with the slot's record from the processor's bank for byte comparisons.
        bank().getProgramData (s, r);
        return r;
    }

    void fillNames()
    {
        bank().setProgramName (3, "Meat");
        bank().setProgramData (4, namedRecord ("Synths", { 3, 528, 756 }));
    }

    Lib_Manager_Comp& openContent()
    {
        content = std::make_unique<Lib_Manager_Comp> (services());
        // The layout expectations assume this 900 by 620 size.
        content->setSize (900, 620);
        return *content;
    }

    Plugin_Bank& openBankPage()
    {
        bankPage = std::make_unique<Plugin_Bank> (services(), defaultLibraryFile());
        bankPage->setBounds (0, 50, 900, 528);
        return *bankPage;
    }

    LibClass& openLibraryPage()
    {
        libraryPage = std::make_unique<LibClass> (services(), defaultLibraryFile());
        libraryPage->setBounds (0, 50, 900, 528);
        return *libraryPage;
    }

    juce::File defaultLibraryFile() { return ArrangementLibraryFiles::defaultLibraryFile (services()); }
    juce::File file (const char* name) { return data.folder.getChildFile (name); }

    // Answers the dialog shown by the page with the button of this id.
    static void answer (TextInputCont* dialog, int buttonId, const juce::String& text = {})
    {
        // Any id but NO and CANCEL presses OK or YES. A failed ASSERT here returns from this
        // helper only, so the calling test carries on.
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (dialog->isVisible());
        if (text.isNotEmpty())
            dialog->getEditor().setText (text, false);
        auto& b = buttonId == LibraryCommandId::no ? dialog->getNoButton()
                : buttonId == LibraryCommandId::cancel ? dialog->getCancelButton() : dialog->getOkButton();
        ASSERT_TRUE (b.isVisible());
        press (b, 5, 5);
    }

    static int channelProgramsSent (const Messages& sent)
    {
        int count = 0;
        for (const auto& m : sent)
            if (! m.empty() && (m[0] & 0xF0) == 0xC0)
                ++count;
        return count;
    }

    ScriptedUi ui;
    std::unique_ptr<Lib_Manager_Comp> content;
    std::unique_ptr<Plugin_Bank> bankPage;
    std::unique_ptr<LibClass> libraryPage;
};

TEST_F (LibraryWindowTest, OpensOnThePresetBankPageWithOnlyTheBankFileButtons)
{
    auto& c = openContent();
    EXPECT_EQ (c.getTitleText(), "T7310-61 CHANNELS ARRANGEMENTS: PRESET BANK");
    ASSERT_NE (c.getBankPage(), nullptr);
    EXPECT_EQ (c.getLibraryPage(), nullptr);
    EXPECT_EQ (c.getBankPage()->getBounds(), juce::Rectangle<int> (0, 50, 900, 528));
    // Title buttons sit in the bottom strip. A hidden one is also moved to x -1000.
    EXPECT_EQ (c.titleButton (0).getBounds(), juce::Rectangle<int> (770, 550, 100, 34));
    EXPECT_TRUE (c.titleButton (0).isVisible());
    EXPECT_FALSE (c.titleButton (2).isVisible());
    EXPECT_EQ (c.titleButton (2).getX(), -1000);
    EXPECT_EQ (c.getCaptionControl().getBounds(), juce::Rectangle<int> (868, 6, 18, 22));

    const auto bankShown = [&c] { return rowVisibility ([&c] (int i) -> LibBut& { return c.bankButton (i); }); };
    // Before any selection only LOAD BANK and SAVE BANK show, as in the rules table.
    EXPECT_EQ (bankShown(), (std::vector<bool> { false, false, false, true, true, false, false }));
    EXPECT_EQ (rowVisibility ([&c] (int i) -> LibBut& { return c.libraryButton (i); }), std::vector<bool> (7, false));
    EXPECT_EQ (c.bankButton (3).getText(), "LOAD BANK");
    EXPECT_EQ (c.bankButton (3).getBounds(), juce::Rectangle<int> (20, 22, 100, 34));

    // Selecting slot 3 shows every bank button and the preview, titled with the list's name for
    // the slot.
    select (c.getBankPage()->getList(), 3);
    EXPECT_EQ (bankShown(), std::vector<bool> (7, true));
    auto& preview = c.getBankPage()->getPreview();
    EXPECT_TRUE (preview.isVisible());
    EXPECT_EQ (preview.getTitle(), c.getBankPage()->getList().nameOfItem (3));
    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (364, 10, 340, 520));

    // The painted title strip carries the caption.
    const auto img = paintToImage (c);
    EXPECT_EQ (img.getPixelAt (5, 10).getARGB(), 0xff0a0a0au);
}

TEST_F (LibraryWindowTest, DoneAndTheCaptionCloseAskToBeClosed)
{
    for (int way = 0; way < 2; ++way)
    {
        auto& c = openContent();
        ChangeCounter closes (c);
        // Both the DONE title button and window command 122 set the close code and send one change
        // message, each on a fresh content.
        if (way == 0)
            press (c.titleButton (0), 5, 5);
        else
            c.winToolCommand (122);
        EXPECT_EQ (c.getCloseCode(), LibraryCommandId::closeCode);
        EXPECT_EQ (closes.delivered(), 1);
    }
    // The caption control's close press reaches the content.
    auto& c = openContent();
    ChangeCounter closes (c);
    auto& caption = c.getCaptionControl();
    // A press and release at 8,10 on the caption control count as its close.
    caption.mouseDown (mouseAt (caption, 8, 10));
    caption.mouseUp (mouseAt (caption, 8, 10));
    EXPECT_EQ (closes.delivered(), 1);
}

TEST_F (LibraryWindowTest, OnlyADragFromTheTitleStripMovesTheWindow)
{
    auto& c = openContent();
    juce::Component window;
    window.setBounds (100, 100, 900, 620);
    c.setOwnerWindow (&window);

    // y 19 is inside the title strip, so the window moves by the drag's 40,10. y 20 is below the
    // strip and moves nothing.
    c.mouseDown (mouseAt (c, 300, 19));
    c.mouseDrag (mouseAt (c, 340, 29, { 300, 19 }));
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (140, 110, 900, 620));

    c.mouseDown (mouseAt (c, 300, 20));
    c.mouseDrag (mouseAt (c, 360, 60, { 300, 20 }));
    EXPECT_EQ (window.getPosition(), juce::Point<int> (140, 110));
}

TEST_F (LibraryWindowTest, TheBankListScrollsByBarRepeatAndWheel)
{
    auto& page = openBankPage();
    auto& list = page.getList();
    const auto& model = list.getModel();
    // 476 pixels show 14 rows; the 64 slots need a scroll bar.
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (20, 10, 334, 476));
    EXPECT_EQ (model.visibleRows(), 14);
    ASSERT_TRUE (list.needsScrollBar());

    // A wheel step down scrolls one row, and steps up stop at 0.
    wheel (list, -1.0f);
    EXPECT_EQ (model.getScrollPosition(), 1);
    EXPECT_EQ (model.getFirstVisibleRow(), 1);
    wheel (list, 1.0f);
    wheel (list, 1.0f);
    EXPECT_EQ (model.getScrollPosition(), 0);

    // A press on the track below the thumb: one row at once, then one every 200 ms.
    press (list, 320, 300);
    EXPECT_EQ (model.getScrollPosition(), 1);
    EXPECT_TRUE (list.isTimerRunning());
    EXPECT_EQ (list.getTimerInterval(), 200);
    // Two ticks add two rows: 1 + 2 = 3.
    list.timerCallback();
    list.timerCallback();
    EXPECT_EQ (model.getScrollPosition(), 3);
    release (list, 320, 300);
    EXPECT_FALSE (list.isTimerRunning());

    // Dragging the thumb to the bottom reaches the last position, never beyond.
    const int top = model.thumbTop();
    press (list, 330, top + 10);
    EXPECT_TRUE (model.isDraggingThumb());
    drag (list, 330, 2000);
    // 64 slots less 14 shown gives 50, the last position; further wheel steps down stay there.
    EXPECT_EQ (model.getScrollPosition(), 64 - 14);
    for (int i = 0; i < 5; ++i)
        wheel (list, -1.0f);
    EXPECT_EQ (model.getFirstVisibleRow(), 50);

    // The rows shown follow: the first drawn row is row 51.
    const auto img = paintToImage (list);
    EXPECT_EQ (img.getPixelAt (1, 1).getARGB(), 0xff373535u);
}

TEST_F (LibraryWindowTest, SetCurrentProposesUntitledOrTheStoredName)
{
    auto& page = openBankPage();
    // With no slot selected there is no dialog.
    page.askSetCurrent();
    EXPECT_EQ (page.getDialog(), nullptr);   // no slot selected: nothing

    // 24 dashes propose Untitled. Meat is proposed padded with spaces to 24 characters.
    bank().setProgramName (0, juce::String::repeatedString ("-", 24));
    select (page.getList(), 0);
    page.askSetCurrent();
    ASSERT_NE (page.getDialog(), nullptr);
    EXPECT_EQ (page.getDialog()->getText(), "Untitled");
    EXPECT_EQ (page.getDialog()->getTitleLabel().getText(), "Arrangement name: ");
    // The dialog covers the page's own bounds, not the window's.
    EXPECT_EQ (page.getDialog()->getBounds(), page.getLocalBounds());
    EXPECT_FALSE (page.getDialog()->getNoButton().isVisible());

    select (page.getList(), 3);
    page.askSetCurrent();
    EXPECT_EQ (page.getDialog()->getText(), "Meat" + juce::String::repeatedString (" ", 20));
    // Cancel hides the dialog and keeps the name.
    answer (page.getDialog(), LibraryCommandId::cancel);
    EXPECT_FALSE (page.getDialog()->isVisible());
    EXPECT_EQ (bank().getProgramName (3).trim(), "Meat");
}

TEST_F (LibraryWindowTest, SetCurrentStoresWhatPlaysNowUnderTheTypedName)
{
    auto& page = openBankPage();
    // Parameter 16k + 11 holds channel k's program, set here to 100 to 115. 2304 and 2305 are the
    // globals stored with the slot.
    for (int k = 0; k < 16; ++k)
        map().setValue (16 * k + 11, 100 + k);
    map().setValue (2304, 1);
    map().setValue (2305, 2);

    select (page.getList(), 7);
    page.askSetCurrent();
    answer (page.getDialog(), LibraryCommandId::doneOrYes, "Live Set");
    EXPECT_FALSE (page.getDialog()->isVisible());

    EXPECT_EQ (bank().getProgramName (7).trim(), "Live Set");
    EXPECT_EQ (LibPreview::programsFromRecord (slot (7)), juce::Array<int> ({ 100, 101, 102, 103, 104, 105, 106, 107,
                                                                            108, 109, 110, 111, 112, 113, 114, 115 }));
    EXPECT_EQ (page.getPreview().getTitle().trim(), "Live Set");
    EXPECT_TRUE (page.getPreview().isVisible());

    // The globals come back when the slot is applied.
    map().setValue (2305, 1);
    page.applySelected();
    EXPECT_EQ (map().getValue (2305), 2);
    EXPECT_EQ (map().getValue (2304), 1);

    // An empty name stores "Untitled".
    page.askSetCurrent();
    page.getDialog()->getEditor().setText ({}, false);
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (bank().getProgramName (7).trim(), "Untitled");
}

TEST_F (LibraryWindowTest, SetCurrentCarriesTheUnusedTailOfTheRecordLastPreviewed)
{
    auto& page = openBankPage();
    auto tail = namedRecord ("Tail", { 1 });
    // Bytes 67 to 299 of slot 4 get a pattern. Slot 8 is then selected without its message being
    // delivered, so its preview is not shown.
    for (int i = 67; i < 300; ++i)
        static_cast<juce::uint8*> (tail.getData())[i] = (juce::uint8) i;
    bank().setProgramData (4, tail);
    select (page.getList(), 4);

    // Slot 8 chosen without its preview having been shown yet: the tail is still slot 4's.
    page.getList().selectRow (8);
    page.askSetCurrent();
    answer (page.getDialog(), LibraryCommandId::doneOrYes, "Eight");
    const auto stored = slot (8);
    EXPECT_EQ (bank().getProgramName (8).trim(), "Eight");
    // Compares the 233 bytes from 67 to the end of the 300-byte records.
    EXPECT_EQ (std::memcmp (static_cast<const char*> (stored.getData()) + 67, static_cast<const char*> (tail.getData()) + 67, 233), 0);
    deliver (page.getList());
}

TEST_F (LibraryWindowTest, RenameProposesTheTrimmedNameAndIgnoresAnEmptyAnswer)
{
    auto& page = openBankPage();
    // No selection: no dialog.
    page.askRename();
    EXPECT_EQ (page.getDialog(), nullptr);

    select (page.getList(), 3);
    page.askRename();
    EXPECT_EQ (page.getDialog()->getTitleLabel().getText(), "Rename Meat:");
    EXPECT_EQ (page.getDialog()->getText(), "Meat");

    // A rename also retitles the preview.
    answer (page.getDialog(), LibraryCommandId::doneOrYes, "Potatoes");
    EXPECT_EQ (bank().getProgramName (3).trim(), "Potatoes");
    EXPECT_EQ (page.getPreview().getTitle().trim(), "Potatoes");

    const auto before = slot (3);
    page.askRename();
    page.getDialog()->getEditor().setText ({}, false);
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    // An empty answer leaves the record as it was, byte for byte.
    EXPECT_EQ (slot (3), before);
}

TEST_F (LibraryWindowTest, ApplySendsTheProgramsEvenWhenCurrent)
{
    auto& c = openContent();
    auto& page = *c.getBankPage();
    // APPLY with no slot sends nothing.
    c.bankButton (1).triggerClick();   // no slot yet: nothing
    EXPECT_EQ (channelProgramsSent (takeSent()), 0);

    select (page.getList(), 4);
    // Applying slot 4 makes it current and loads its programs into the map: 3 for channel 1, 528
    // for channel 2. After the host updates, 16 messages go out.
    c.bankButton (1).triggerClick();
    EXPECT_EQ (processor->getCurrentProgram(), 4);
    EXPECT_EQ (map().getValue (11), 3);
    EXPECT_EQ (map().getValue (16 + 11), 528);
    deliverHostUpdates();
    EXPECT_EQ (takeSent().size(), 16u);
}

TEST (LibraryBankPageTest, ApplyAppliesTheSlotEvenWhenItIsCurrent)
{
    FakePageServices services;
    Plugin_Bank page (services, {});
    page.setBounds (0, 0, 900, 528);
    // With fake services each applySelected asks for host program 4 again, even when it is already
    // current.
    page.applySelected();
    EXPECT_TRUE (services.takeCalls().isEmpty());
    select (page.getList(), 4);
    page.applySelected();
    page.applySelected();
    EXPECT_EQ (services.takeCalls(), juce::StringArray ({ "setCurrentHostProgram 4", "setCurrentHostProgram 4" }));
}

TEST_F (LibraryWindowTest, CommandsWithoutASlotDoNothing)
{
    auto& c = openContent();
    const auto before = processor->getMidiState().getPlugBank().getBankBlob();
    // SET CURRENT, APPLY, RENAME, LOAD PRESET and SAVE PRESET with no slot open no dialog and ask
    // no chooser or question. The bank blob stays as it was.
    for (int i : { 0, 1, 2, 5, 6 })
        c.bankButton (i).triggerClick();
    EXPECT_EQ (c.getBankPage()->getDialog(), nullptr);
    EXPECT_TRUE (ui.asked().empty());
    EXPECT_EQ (processor->getMidiState().getPlugBank().getBankBlob(), before);
}

TEST_F (LibraryWindowTest, BankAndPresetRoundTripThroughTheChoosers)
{
    auto& c = openContent();
    auto& page = *c.getBankPage();
    const auto bankFile = file ("Set.fxb"), presetFile = file ("Synths.fxp");
    const auto original = slot (4);

    ui.expectFile (bankFile).saving().withPatterns ("*.fxb");
    // SAVE BANK needs no selection.
    c.bankButton (4).triggerClick();
    // A saved bank is 19387 bytes. A preset is 389: the 300-byte record behind an 89-byte header.
    EXPECT_EQ (bankFile.getSize(), 19387);

    select (page.getList(), 4);
    ui.expectFile (presetFile).saving();
    c.bankButton (6).triggerClick();
    EXPECT_EQ (presetFile.getSize(), 389);

    bank().setProgramData (4, namedRecord ("Changed", { 9 }));
    ui.expectFile (bankFile).opening();
    c.bankButton (3).triggerClick();
    // Loading the bank file restores slot 4. The preset load does the same for the selected slot
    // and refreshes the preview.
    EXPECT_EQ (slot (4), original);

    bank().setProgramData (4, namedRecord ("Changed", { 9 }));
    ui.expectFile (presetFile).opening();
    c.bankButton (5).triggerClick();
    EXPECT_EQ (slot (4), original);
    EXPECT_EQ (page.getPreview().getTitle().trim(), "Synths");
    EXPECT_EQ (page.getPreview().getRow (1).number, "0528");

    // A cancelled chooser changes nothing.
    bank().setProgramData (4, namedRecord ("Changed", { 9 }));
    ui.expectFileCancelled().opening();
    c.bankButton (3).triggerClick();
    EXPECT_EQ (bank().getProgramName (4).trim(), "Changed");
}

TEST_F (LibraryWindowTest, ADialogCoversOnlyThePage)
{
    auto& c = openContent();
    auto& page = *c.getBankPage();
    select (page.getList(), 3);
    // SET CURRENT opens the page's dialog.
    c.bankButton (0).triggerClick();
    ASSERT_NE (page.getDialog(), nullptr);
    EXPECT_TRUE (page.getDialog()->isVisible());
    // RENAME while the dialog is shown reuses it for the newer question.
    press (c.bankButton (2), 5, 5);
    EXPECT_EQ (page.getDialog()->getRequestId(), LibraryCommandId::rename);
    ChangeCounter closes (c);
    // The title buttons still respond while a dialog is shown, since it covers only the page.
    press (c.titleButton (0), 5, 5);
    EXPECT_EQ (closes.delivered(), 1);
}

//==============================================================================
TEST_F (LibraryWindowTest, TheLibraryPageStartsWithTheBuiltInLibrary)
{
    auto& page = openLibraryPage();
    auto& list = page.getList();
    // The page starts from five built-in entries and is unmodified.
    ASSERT_EQ (list.getNumEntries(), 5);
    EXPECT_EQ (list.nameOfItem (0), "Starters");
    EXPECT_EQ (list.nameOfItem (4), "Slow Pads");
    EXPECT_FALSE (list.isModified());

    select (list, 2);
    EXPECT_TRUE (page.getPreview().isVisible());
    EXPECT_EQ (page.getPreview().getTitle(), "Meat");
    EXPECT_EQ (page.getPreview().getRow (0).number, "0030");
    EXPECT_EQ (page.getPreview().getRow (1).number, "0739");
    // The library page's preview is 280 wide, against 340 on the bank page.
    EXPECT_EQ (page.getPreview().getBounds(), juce::Rectangle<int> (364, 10, 280, 520));
}

TEST_F (LibraryWindowTest, TheLibraryRowFollowsTheLibraryPage)
{
    auto& c = openContent();
    // Title button 2 swaps the bank page for the library page, and title button 1 swaps back.
    c.titleButton (2).triggerClick();
    ASSERT_NE (c.getLibraryPage(), nullptr);
    EXPECT_EQ (c.getBankPage(), nullptr);
    EXPECT_EQ (c.getTitleText(), "T7310-61 CHANNELS ARRANGEMENTS: LIBRARY");
    const auto libraryShown = [&c] { return rowVisibility ([&c] (int i) -> LibBut& { return c.libraryButton (i); }); };
    EXPECT_EQ (libraryShown(), (std::vector<bool> { true, false, true, true, false, false, true }));
    EXPECT_EQ (rowVisibility ([&c] (int i) -> LibBut& { return c.bankButton (i); }), std::vector<bool> (7, false));

    auto& list = c.getLibraryPage()->getList();
    select (list, 4);
    EXPECT_EQ (libraryShown(), std::vector<bool> (7, true));

    // Deleting the bottom entry leaves the selection past the end: the three entry commands
    // stay shown and do nothing.
    c.libraryButton (5).triggerClick();
    answer (c.getLibraryPage()->getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (list.getNumEntries(), 4);
    // The selection stays at 4 with four entries left. APPLY, RENAME and DELETE then change no
    // entry, send nothing and leave the dialog hidden.
    EXPECT_EQ (list.getSelectedEntry(), 4);
    EXPECT_EQ (libraryShown(), std::vector<bool> (7, true));
    const auto entries = list.getLibrary().serialize();
    c.libraryButton (1).triggerClick();
    c.libraryButton (4).triggerClick();
    c.libraryButton (5).triggerClick();
    EXPECT_FALSE (c.getLibraryPage()->getDialog()->isVisible());
    EXPECT_EQ (list.getLibrary().serialize(), entries);
    EXPECT_EQ (channelProgramsSent (takeSent()), 0);

    c.titleButton (1).triggerClick();
    EXPECT_EQ (c.getLibraryPage(), nullptr);
    EXPECT_EQ (c.getTitleText(), "T7310-61 CHANNELS ARRANGEMENTS: PRESET BANK");
    EXPECT_EQ (libraryShown(), std::vector<bool> (7, false));
}

TEST_F (LibraryWindowTest, AddCurrentApplyRenameAndDelete)
{
    auto& page = openLibraryPage();
    auto& list = page.getList();
    // Channel programs 200 to 215 become what plays now.
    for (int k = 0; k < 16; ++k)
        map().setValue (16 * k + 11, 200 + k);

    page.askAddCurrent();
    EXPECT_EQ (page.getDialog()->getTitleLabel().getText(), "Arrangement name:");
    EXPECT_EQ (page.getDialog()->getText(), "Untitled");
    answer (page.getDialog(), LibraryCommandId::doneOrYes, "Now");
    // Adding marks the list modified.
    ASSERT_EQ (list.getNumEntries(), 6);
    EXPECT_EQ (list.nameOfItem (5), "Now");
    EXPECT_TRUE (list.isModified());

    select (list, 5);
    EXPECT_EQ (page.getPreview().getRow (0).number, "0200");

    // APPLY of another entry, then of this one, brings the values back.
    select (list, 0);
    page.applySelected();
    EXPECT_EQ (map().getValue (11), 1);
    select (list, 5);
    page.applySelected();
    EXPECT_EQ (map().getValue (11), 200);
    EXPECT_EQ (map().getValue (16 * 15 + 11), 215);

    page.askRename();
    EXPECT_EQ (page.getDialog()->getTitleLabel().getText(), "Rename Now:");
    answer (page.getDialog(), LibraryCommandId::doneOrYes, "Later");
    EXPECT_EQ (list.nameOfItem (5), "Later");

    // With the flag cleared, an empty rename leaves both the name and the flag.
    list.setModified (false);
    page.askRename();
    page.getDialog()->getEditor().setText ({}, false);
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (list.nameOfItem (5), "Later");
    EXPECT_FALSE (list.isModified());

    page.askDelete();
    EXPECT_EQ (page.getDialog()->getTitleLabel().getText(), "Delete Later ?");
    // The delete question has no editor, and cancel keeps all six entries.
    EXPECT_FALSE (page.getDialog()->getEditor().isVisible());
    answer (page.getDialog(), LibraryCommandId::cancel);
    EXPECT_EQ (list.getNumEntries(), 6);
    page.askDelete();
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (list.getNumEntries(), 5);
}

TEST_F (LibraryWindowTest, LoadAsksOnlyWhenModifiedWithEntries)
{
    const auto other = file ("Other.t73xx_arrlib");
    {
        // A one-entry library file for the chooser to load.
        ArrangementLibrary lib;
        lib.addEntry ("Elsewhere", {});
        ASSERT_TRUE (other.replaceWithData (lib.serialize().getData(), lib.serialize().getSize()));
    }
    auto& page = openLibraryPage();

    // Unmodified: the chooser at once.
    ui.expectFileCancelled().opening();
    page.askLoad();
    EXPECT_EQ (page.getDialog(), nullptr);

    // addCurrentArrangement adds at once, without the dialog, and marks the list modified.
    page.addCurrentArrangement ("Now");
    page.askLoad();
    ASSERT_NE (page.getDialog(), nullptr);
    EXPECT_EQ (page.getDialog()->getTitleLabel().getText(), "Save changes?");
    EXPECT_TRUE (page.getDialog()->getNoButton().isVisible());
    EXPECT_FALSE (page.getDialog()->getEditor().isVisible());

    // NO: loaded without saving.
    ui.expectFile (other).opening().withPatterns ("*.t73xx_arrlib");
    answer (page.getDialog(), LibraryCommandId::no);
    ASSERT_EQ (page.getList().getNumEntries(), 1);
    EXPECT_EQ (page.getList().nameOfItem (0), "Elsewhere");
    EXPECT_FALSE (page.getList().isModified());

    // After a SAVE the library loads at once.
    page.addCurrentArrangement ("More");
    ui.expectFile (file ("Saved.t73xx_arrlib")).saving();
    // After saveLibraryAs writes the file the list counts as unmodified, so LOAD goes straight to
    // the chooser.
    page.saveLibraryAs();
    EXPECT_TRUE (file ("Saved.t73xx_arrlib").existsAsFile());
    ui.expectFileCancelled().opening();
    page.askLoad();
    EXPECT_FALSE (page.getDialog()->isVisible());
}

TEST_F (LibraryWindowTest, SaveChangesYesStopsWhenNothingWasSaved)
{
    auto& page = openLibraryPage();
    page.addCurrentArrangement ("Now");

    // LOAD, YES, the save chooser cancelled: no load chooser follows.
    page.askLoad();
    ui.expectFileCancelled().saving();
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (page.getList().getNumEntries(), 6);

    // CLEAR ALL, YES, cancelled: nothing is cleared.
    page.askClearAll();
    ui.expectFileCancelled().saving();
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (page.getList().getNumEntries(), 6);

    // CLEAR ALL, YES, a save that fails: nothing is cleared either.
    const auto unwritable = file ("no-such-folder").getChildFile ("x").getChildFile ("Lib.t73xx_arrlib");
    // A plain file stands where the folder should be, so the write fails. The page reports it
    // through a question, which the script answers with button 0.
    file ("no-such-folder").replaceWithText ("a file where a folder should be");
    page.askClearAll();
    ui.expectFile (unwritable).saving();
    ui.expectQuestion (0).withTitle ("Could not save");
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (page.getList().getNumEntries(), 6);

    // CLEAR ALL, YES, saved: cleared.
    page.askClearAll();
    ui.expectFile (file ("Kept.t73xx_arrlib")).saving();
    answer (page.getDialog(), LibraryCommandId::doneOrYes);
    EXPECT_EQ (page.getList().getNumEntries(), 0);
    EXPECT_TRUE (file ("Kept.t73xx_arrlib").existsAsFile());
}

TEST_F (LibraryWindowTest, ClearAllYesNoCancelAndTheDefaultFileKept)
{
    // A default file of two entries.
    {
        ArrangementLibrary lib;
        lib.addEntry ("One", {});
        lib.addEntry ("Two", {});
        // Writes a default file so the page opens with two entries, and keeps its bytes to compare
        // after the page closes.
        defaultLibraryFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (defaultLibraryFile().replaceWithData (lib.serialize().getData(), lib.serialize().getSize()));
    }
    juce::MemoryBlock before;
    defaultLibraryFile().loadFileAsData (before);

    auto& page = openLibraryPage();
    ASSERT_EQ (page.getList().getNumEntries(), 2);
    page.askClearAll();
    answer (page.getDialog(), LibraryCommandId::cancel);
    EXPECT_EQ (page.getList().getNumEntries(), 2);

    page.askClearAll();
    // NO clears without saving and marks the list modified.
    answer (page.getDialog(), LibraryCommandId::no);
    EXPECT_EQ (page.getList().getNumEntries(), 0);
    EXPECT_TRUE (page.getList().isModified());
    EXPECT_FALSE (page.getDialog()->isVisible());

    // Without entries CLEAR ALL asks nothing.
    page.askClearAll();
    EXPECT_FALSE (page.getDialog()->isVisible());

    // Closing the page leaves the default file's bytes as they were, though the list was cleared.
    libraryPage.reset();
    juce::MemoryBlock after;
    defaultLibraryFile().loadFileAsData (after);
    EXPECT_EQ (after, before);
}

TEST_F (LibraryWindowTest, ALibraryLoadedFromElsewhereNeverReplacesTheDefaultFile)
{
    const auto other = file ("Other.t73xx_arrlib");
    {
        ArrangementLibrary lib;
        lib.addEntry ("Elsewhere", {});
        ASSERT_TRUE (other.replaceWithData (lib.serialize().getData(), lib.serialize().getSize()));
    }
    // The built-in library, changed, is written to the default file on close.
    {
        auto& page = openLibraryPage();
        // The list the page opened with saves to the default file, so the added entry is written
        // there on close.
        EXPECT_TRUE (page.savesToDefaultFile());
        page.addCurrentArrangement ("Mine");
        libraryPage.reset();
    }
    ASSERT_TRUE (defaultLibraryFile().existsAsFile());
    juce::MemoryBlock mine;
    defaultLibraryFile().loadFileAsData (mine);

    auto& page = openLibraryPage();
    ASSERT_EQ (page.getList().getNumEntries(), 6);
    EXPECT_EQ (page.getList().nameOfItem (5), "Mine");
    ui.expectFile (other).opening();
    // After a load through the chooser the page no longer saves to the default file. The entry
    // added then is not written there, and the file keeps Mine.
    page.askLoad();
    EXPECT_EQ (page.getList().nameOfItem (0), "Elsewhere");
    EXPECT_FALSE (page.savesToDefaultFile());
    page.addCurrentArrangement ("Added");
    libraryPage.reset();

    juce::MemoryBlock after;
    defaultLibraryFile().loadFileAsData (after);
    EXPECT_EQ (after, mine);
}

//==============================================================================
// What a musician saved or loads through the choosers.
namespace
{
// The file with count zero bytes inserted at pos: a header of another length before the chunk.
void insertBytes (const juce::File& f, int pos, int count)
{
    // Splits the file at pos and joins the parts around count zero bytes, lengthening the header
    // before the chunk.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (f.loadFileAsData (bytes));
    juce::MemoryBlock moved (bytes.getData(), (size_t) pos);
    moved.append (juce::MemoryBlock ((size_t) count, true).getData(), (size_t) count);
    moved.append (static_cast<const char*> (bytes.getData()) + pos, bytes.getSize() - (size_t) pos);
    ASSERT_TRUE (f.replaceWithData (moved.getData(), moved.getSize()));
}

void putBigEndian (juce::MemoryBlock& b, int pos, juce::uint32 value)
{
    // Writes the value most significant byte first.
    for (int i = 0; i < 4; ++i)
        static_cast<juce::uint8*> (b.getData())[pos + i] = (juce::uint8) (value >> (24 - 8 * i));
}
} // namespace

TEST_F (LibraryWindowTest, ASaveConfirmedAfterTheWindowClosedIsStillWritten)
{
    const auto bankFile = file ("Late.fxb"), presetFile = file ("Late.fxp"), libraryFile = file ("Late.t73xx_arrlib");
    const auto record = slot (4);

    // SAVE BANK, the window closed while the chooser is open, then the chooser answered.
    ui.expectFile (bankFile).saving().held();
    openContent().bankButton (4).triggerClick();
    content.reset();
    ASSERT_TRUE (ui.releaseNext());
    EXPECT_EQ (bankFile.getSize(), 19387);

    // SAVE PRESET the same way: the slot's record as it is when the answer comes.
    auto& c = openContent();
    select (c.getBankPage()->getList(), 4);
    ui.expectFile (presetFile).saving().held();
    c.bankButton (6).triggerClick();
    content.reset();
    ASSERT_TRUE (ui.releaseNext());
    juce::MemoryBlock written;
    ASSERT_TRUE (presetFile.loadFileAsData (written));
    // The preset holds the record after an 89-byte header, and it must equal slot 4 as read at the
    // start.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (written.getData()) + 89, 300), record);

    // The library page's SAVE writes the list it had when the chooser opened.
    auto& page = openLibraryPage();
    page.addCurrentArrangement ("Saved Late");
    ui.expectFile (libraryFile).saving().held();
    page.saveLibraryAs();
    libraryPage.reset();
    ASSERT_TRUE (ui.releaseNext());
    // Reads the written file back through the library file loader to find the entry added before
    // the chooser opened.
    ArrangementLibrary library (libraryFile);
    ArrangementLibraryFiles files (library, services());
    ASSERT_TRUE (files.loadFromFile (libraryFile));
    ASSERT_EQ (library.getNumEntries(), 6);
    EXPECT_EQ (ArrangementEntry::getName (library.getEntry (5)), "Saved Late");
}

TEST_F (LibraryWindowTest, AnAddedExtensionThatNamesAFileAsksBeforeReplacingIt)
{
    auto& c = openContent();
    select (c.getBankPage()->getList(), 4);
    const auto set = file ("Set.fxb");
    ASSERT_TRUE (set.replaceWithText ("the set of last week"));
    const auto replaceText = [] (const juce::File& f)
    {
        // The question the page builds, with the existing file's full path.
        return "A file of this name already exists:\n" + f.getFullPathName() + "\n\nReplace it?";
    };

    // "Set" chosen, "Set.fxb" exists: NO keeps it, and nothing else is written.
    ui.expectFile (file ("Set")).saving();
    // The chooser returns a name without the extension; the page adds .fxb, finds the file and
    // asks. Button 1 is NO.
    ui.expectQuestion (1).withTitle ("Replace file?").withText (replaceText (set)).withButtons ({ "YES", "NO" });
    c.bankButton (4).triggerClick();
    EXPECT_EQ (set.loadFileAsString(), "the set of last week");
    EXPECT_FALSE (file ("Set").exists());

    // YES replaces it.
    ui.expectFile (file ("Set")).saving();
    ui.expectQuestion (0).withTitle ("Replace file?");
    c.bankButton (4).triggerClick();
    EXPECT_EQ (set.getSize(), 19387);

    // A preset the same way; a name typed with its extension was the chooser's own to warn about.
    const auto pad = file ("Pad.fxp");
    ASSERT_TRUE (pad.replaceWithText ("a pad"));
    ui.expectFile (file ("Pad")).saving();
    // A dismissed question keeps the file as well.
    ui.expectQuestion (-1);   // dismissed
    c.bankButton (6).triggerClick();
    EXPECT_EQ (pad.loadFileAsString(), "a pad");
    // Chosen with its extension, Pad.fxp is replaced without a question from the page.
    ui.expectFile (pad).saving();
    c.bankButton (6).triggerClick();
    EXPECT_EQ (pad.getSize(), 389);

    // No file of that name: nothing to ask.
    ui.expectFile (file ("Fresh")).saving();
    c.bankButton (4).triggerClick();
    EXPECT_EQ (file ("Fresh.fxb").getSize(), 19387);

    // The library page's SAVE too.
    auto& page = openLibraryPage();
    const auto lib = file ("Mine.t73xx_arrlib");
    ASSERT_TRUE (lib.replaceWithText ("older arrangements"));
    ui.expectFile (file ("Mine")).saving();
    ui.expectQuestion (1).withText (replaceText (lib));
    page.saveLibraryAs();
    EXPECT_EQ (lib.loadFileAsString(), "older arrangements");
}

TEST_F (LibraryWindowTest, AFileOfAnotherProductIsRefusedAndOneOfOursLoadsWhereverItsChunkLies)
{
    auto& c = openContent();
    auto& page = *c.getBankPage();
    select (page.getList(), 4);
    auto& plugBank = processor->getMidiState().getPlugBank();
    const auto before = plugBank.getBankBlob();

    // A text whose first 17 letters run from 'T' to 'k', about 19 KB long.
    const auto walk = file ("Walk.fxb");
    ASSERT_TRUE (walk.replaceWithText (juce::String::repeatedString ("Take the old walk down to the river. ", 530)));
    ui.expectFile (walk).opening();
    ui.expectQuestion (0).withTitle ("Could not load")
        .withText ("The file is not an arrangement bank of this plug-in:\n" + walk.getFullPathName() + "\n\nThe bank is unchanged.")
        .withButtons ({ "OK" });
    c.bankButton (3).triggerClick();
    EXPECT_EQ (plugBank.getBankBlob(), before);

    // Another plug-in's 505-byte preset, its program named "Tape Echo Warm Pads".
    juce::MemoryBlock pads (505, true);
    // A preset with a well-formed header but another plug-in's four-byte id at 16. Its chunk
    // length of 445 at 56 is followed by that many data bytes.
    pads.copyFrom ("CcnK", 0, 4);
    putBigEndian (pads, 4, 497);
    pads.copyFrom ("FPCh", 8, 4);
    putBigEndian (pads, 12, 1);
    pads.copyFrom ("TpEc", 16, 4);
    putBigEndian (pads, 20, 3);
    pads.copyFrom ("Tape Echo Warm Pads", 28, 19);
    putBigEndian (pads, 56, 445);
    for (int i = 60; i < 505; ++i)
        static_cast<juce::uint8*> (pads.getData())[i] = (juce::uint8) (i * 31);
    const auto padsFile = file ("Warm Pads.fxp");
    ASSERT_TRUE (padsFile.replaceWithData (pads.getData(), pads.getSize()));
    ui.expectFile (padsFile).opening();
    ui.expectQuestion (0).withTitle ("Could not load")
        .withText ("The file is not an arrangement preset of this plug-in:\n" + padsFile.getFullPathName() + "\n\nThe slot is unchanged.");
    c.bankButton (5).triggerClick();
    EXPECT_EQ (plugBank.getBankBlob(), before);

    // Files of ours behind a longer header still load.
    const auto record = slot (4);
    ui.expectFile (file ("Ours.fxb")).saving();
    c.bankButton (4).triggerClick();
    ui.expectFile (file ("Ours.fxp")).saving();
    c.bankButton (6).triggerClick();
    // Eight zero bytes go into the bank file at 28 and the preset file at 56, moving their chunks.
    // Both files still load and restore what was saved.
    insertBytes (file ("Ours.fxb"), 28, 8);
    insertBytes (file ("Ours.fxp"), 56, 8);

    bank().setProgramData (4, namedRecord ("Changed", { 9 }));
    bank().setProgramName (10, "Changed Too");
    ui.expectFile (file ("Ours.fxb")).opening();
    c.bankButton (3).triggerClick();
    EXPECT_EQ (plugBank.getBankBlob(), before);

    bank().setProgramData (4, namedRecord ("Changed", { 9 }));
    ui.expectFile (file ("Ours.fxp")).opening();
    c.bankButton (5).triggerClick();
    EXPECT_EQ (slot (4), record);
}

TEST_F (LibraryWindowTest, AFailedLoadLeavesTheLibraryPageAsItWas)
{
    auto& page = openLibraryPage();
    page.addCurrentArrangement ("Unsaved");
    select (page.getList(), 2);
    ASSERT_TRUE (page.getList().isModified());

    const auto notes = file ("Notes.t73xx_arrlib");
    const auto shortFile = file ("Short.t73xx_arrlib");
    ASSERT_TRUE (notes.replaceWithText ("Take the old walk down to the river, then the bridge."));
    // An 11-byte file, too short to be a library.
    ASSERT_TRUE (shortFile.replaceWithData ("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x05", 11));
    for (const auto& f : { notes, shortFile })
    {
        SCOPED_TRACE (f.getFileName());
        // LOAD, "No" to saving, then a file that is not a library.
        page.askLoad();
        ui.expectFile (f).opening();
        ui.expectQuestion (0).withTitle ("Could not load")
            .withText ("The file is not an arrangement library:\n" + f.getFullPathName() + "\n\nThe list is unchanged.");
        answer (page.getDialog(), LibraryCommandId::no);

        // After each refused file the list, its modified flag, its selection and its saving to the
        // default file are as they were.
        ASSERT_EQ (page.getList().getNumEntries(), 6);
        EXPECT_EQ (page.getList().nameOfItem (5), "Unsaved");
        EXPECT_TRUE (page.getList().isModified());
        EXPECT_EQ (page.getList().getSelectedEntry(), 2);
        EXPECT_TRUE (page.savesToDefaultFile());
    }

    // Closing the page still saves the list to the default file.
    libraryPage.reset();
    // Reads the default file back to find the unsaved entry in it.
    ArrangementLibrary library (defaultLibraryFile());
    ArrangementLibraryFiles files (library, services());
    ASSERT_TRUE (files.loadFromFile (defaultLibraryFile()));
    ASSERT_EQ (library.getNumEntries(), 6);
    EXPECT_EQ (ArrangementEntry::getName (library.getEntry (5)), "Unsaved");
}
