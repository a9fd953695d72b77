/*
 * Covers FileMan, which maps a numeric file type to a dialog title and file patterns, applies an
 * extension rule to the chosen path and runs open or save dialogs. Dialogs go through a ScriptedUi
 * that checks each request and answers with a scripted file or a cancel. browseForFile must report
 * to its callback exactly once: on the spot for an unknown mode, or when the UI answers, even
 * after the FileMan is gone. On a confirmed answer the chosen path is stored in resultFilePath.
 */
#include "core/FileMan.h"
#include "support/ScriptedUi.h"
#include "support/TestSupport.h"

TEST (FileMan, TypesAndExtensionRule)
{
    struct Case { int type; const char* chosen; const char* result; };
    const Case cases[] = {
        { 108, "/x/bank", "/x/bank.t73xx_arr" },
        { 108, "/x/bank.x", "/x/bank.x.t73xx_arr" },
        { 108, "/x/bank.xyz", "/x/bank.xyz" },
        { 110, "/x/mybank", "/x/mybank.fxb" },
        { 110, "/x/mybank.fxb", "/x/mybank.fxb" },
        { 111, "/x/a.b/bank", "/x/a.b/bank.fxp" },      // the dot is not after the last separator
        { 109, "C:\\a.b\\bank", "C:\\a.b\\bank.t73xx_arrlib" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        FileMan fm;
        fm.setupFileType (c.type);
        EXPECT_EQ (fm.withExtensionRule (c.chosen), c.result);
    }

    FileMan fm;
    // Type 10 sets the title and a filter built from its one pattern.
    fm.setupFileType (10);
    EXPECT_EQ (fm.title, "Load Arrangement Bank");
    EXPECT_EQ (fm.getFilter(), "*.fxb");
    // Type 12 is unknown. It clears the patterns and falls back to the "*" filter, yet the title
    // is left from type 10.
    fm.setupFileType (12);
    EXPECT_TRUE (fm.patterns.isEmpty());
    EXPECT_EQ (fm.title, "Load Arrangement Bank");
    EXPECT_EQ (fm.getFilter(), "*");
    EXPECT_EQ (FileMan::findFileType (12), nullptr);
    EXPECT_STREQ (FileMan::findFileType (111)->title, "Save VST Program");
}

namespace
{
// Counts the callback's calls and keeps the last flag and file. The lambda captures this, so an
// Answer must outlive every callback it hands out.
struct Answer
{
    int calls = 0;
    bool confirmed = false;
    juce::File file;

    FileMan::Answer callback()
    {
        return [this] (bool ok, const juce::File& f)
        {
            ++calls;
            confirmed = ok;
            file = f;
        };
    }
};
} // namespace

TEST (FileMan, DialogsAnswerThroughTheSeam)
{
    FreshDataFolder data;
    const auto picked = data.folder.getChildFile ("picked");
    struct Case
    {
        int mode, type;
        const char* suggested;
        bool cancel;
        bool save;
        const char* patterns;
        const char* title;
        // The data folder itself when empty.
        const char* initial;   // below the data folder
        const char* result;    // below the data folder; nullptr: not confirmed
    };
    // Mode 98 opens and 99 saves. A save of a known type gets the type's extension appended, an
    // open keeps the picked name, and a cancel confirms nothing.
    const Case cases[] = {
        { 98, 10, "", false, false, "*.fxb", "Load Arrangement Bank", "", "picked" },
        { 98, 8, "", true, false, "*.t73xx_arr", "Load Arrangement", "", nullptr },
        { 99, 110, "Untitled", false, true, "*.fxb", "Save Arrangement Bank", "Untitled", "picked.fxb" },
        { 99, 109, "Untitled", true, true, "*.t73xx_arrlib", "Save Arrangements", "Untitled", nullptr },
        { 99, 12, "x", false, true, "*", "", "x", "picked" },   // no type: nothing to append
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + juce::String (c.type));
        ScriptedUi ui;
        // The ScriptedUi fails the test unless the request matches the patterns, title and open or
        // save set here.
        auto& expected = c.cancel ? ui.expectFileCancelled() : ui.expectFile (picked);
        expected.withPatterns (c.patterns).withTitle (c.title);
        if (c.save)
            expected.saving();
        else
            expected.opening();

        FileMan fm;
        // A sentinel: the path must stay "before" unless the dialog is confirmed.
        fm.resultFilePath = "before";
        Answer answer;
        fm.browseForFile (ui, c.mode, c.type, c.suggested, answer.callback());
        // A ScriptedUi that is not held answers before browseForFile returns, so the callback has
        // already run once.
        ASSERT_EQ (answer.calls, 1);
        ASSERT_EQ (ui.asked().size(), 1u);
        EXPECT_EQ (ui.asked()[0].file.initialFile, juce::String (c.initial).isEmpty() ? data.folder : data.folder.getChildFile (c.initial));
        EXPECT_EQ (answer.confirmed, c.result != nullptr);
        const auto result = c.result != nullptr ? data.folder.getChildFile (c.result) : juce::File();
        EXPECT_EQ (answer.file, result);
        EXPECT_EQ (fm.resultFilePath, c.result != nullptr ? result.getFullPathName() : juce::String ("before"));
    }
}

TEST (FileMan, AnswersWithoutItsObjectAndRefusesUnknownModes)
{
    FreshDataFolder data;
    ScriptedUi ui;
    // held() keeps the answer back until releaseAll, so it arrives after the FileMan below is
    // destroyed.
    ui.expectFile (data.folder.getChildFile ("mine")).held();
    Answer answer;
    {
        // Made for one dialog and gone before the user answers.
        FileMan fm;
        fm.browseForFile (ui, FileMan::kSaveMode, 111, "Untitled", answer.callback());
    }
    EXPECT_EQ (answer.calls, 0);
    ui.releaseAll();
    // The late answer still gets type 111's .fxp extension.
    EXPECT_EQ (answer.calls, 1);
    EXPECT_TRUE (answer.confirmed);
    EXPECT_EQ (answer.file, data.folder.getChildFile ("mine.fxp"));

    // No dialog for a mode that is neither open nor save: the ScriptedUi expects none.
    FileMan fm;
    // Mode 97 is refused: the callback runs at once with false, and no request reaches the UI.
    fm.browseForFile (ui, 97, 8, {}, answer.callback());
    EXPECT_EQ (answer.calls, 2);
    EXPECT_FALSE (answer.confirmed);
    EXPECT_EQ (ui.asked().size(), 1u);
}
