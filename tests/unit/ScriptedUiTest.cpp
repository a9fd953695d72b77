/*
 * Checks that ScriptedUi answers menus, file choosers and questions from expectations scripted
 * beforehand, one per request and in the order they were scripted, and that it records every
 * request it sees. The first test scripts five answers, one of them held back until releaseNext,
 * and follows which callbacks fire. The second runs a table of scripts against requests that break
 * them, and each must raise exactly one non-fatal failure naming the problem.
 */
#include "support/ScriptedUi.h"
#include <gtest/gtest-spi.h>

namespace
{
juce::PopupMenu offAndOn()
{
    juce::PopupMenu menu;
    menu.addItem (1000, "OFF");
    menu.addSeparator();
    menu.addItem (1001, "ON");
    return menu;
}

// The leading true is what ScriptedUi takes as saving: the "mode" case below fails with "save
// mode, expected open".
AsyncUi::FileRequest saveBank()
{
    return { true, "Save Arrangement Bank", "*.fxb", juce::File() };
}

AsyncUi::Question deleteIt()
{
    return { "Library", "Delete the entry?", { "Yes", "No" } };
}
} // namespace

TEST (ScriptedUi, AnswersInOrderAndHoldsWhenAsked)
{
    ScriptedUi ui;
    ui.expectMenu (1001).withItems ({ "OFF", "ON" });
    // Chooses by text, so "OFF" answers with its id, 1000.
    ui.expectMenuChoice ("OFF");
    // Answers 0, which no item carries; unlike id 7 in the failure table, 0 is accepted.
    ui.expectMenu (0);
    ui.expectFile (juce::File ("/tmp/bank.fxb")).saving().withPatterns ("*.fxb").withTitle ("Save Arrangement Bank");
    ui.expectQuestion (1).withText ("Delete the entry?").withButtons ({ "Yes", "No" }).held();

    std::vector<int> menuAnswers;
    // Each call uses up the next menu expectation, so the answers come back as 1001, 1000, 0.
    for (int i = 0; i < 3; ++i)
        ui.showMenu (offAndOn(), nullptr, [&] (int id) { menuAnswers.push_back (id); });
    EXPECT_EQ (menuAnswers, (std::vector<int> { 1001, 1000, 0 }));

    juce::File chosen;
    ui.chooseFile (saveBank(), [&] (const juce::File& f) { chosen = f; });
    EXPECT_EQ (chosen, juce::File ("/tmp/bank.fxb"));

    // -5 is never an answer, so while it stays the held callback has not run.
    int answer = -5;
    ui.ask (deleteIt(), [&] (int a) { answer = a; });
    EXPECT_EQ (answer, -5);
    EXPECT_EQ (ui.heldCount(), 1);
    EXPECT_TRUE (ui.releaseNext());
    EXPECT_EQ (answer, 1);
    EXPECT_FALSE (ui.releaseNext());

    // Three menus, one file request and one question, kept in request order, so the file request
    // is index 3.
    ASSERT_EQ (ui.asked().size(), 5u);
    EXPECT_EQ (ui.asked()[0].itemTexts, juce::StringArray ({ "OFF", "ON" }));
    EXPECT_EQ (ui.asked()[3].file.title, "Save Arrangement Bank");
    EXPECT_EQ (ui.pendingCount(), 0);
}

TEST (ScriptedUi, FailsOnWhatTheTestDidNotExpect)
{
    struct Case
    {
        const char* what;
        std::function<void (ScriptedUi&)> script, run;
        const char* failure;
    };
    // These callbacks fail if called, because a request that broke its expectation must get no
    // answer.
    const auto menu = [] (ScriptedUi& ui) { ui.showMenu (offAndOn(), nullptr, [] (int) { ADD_FAILURE() << "answered"; }); };
    const auto file = [] (ScriptedUi& ui) { ui.chooseFile (saveBank(), [] (const juce::File&) { ADD_FAILURE() << "answered"; }); };
    const auto question = [] (ScriptedUi& ui) { ui.ask (deleteIt(), [] (int) { ADD_FAILURE() << "answered"; }); };
    const auto nothing = [] (ScriptedUi&) {};
    const Case cases[] = {
        { "unexpected", nothing, menu, "unexpected a menu" },
        { "wrong kind", [] (ScriptedUi& ui) { ui.expectQuestion (0); }, file, "expected a question, the code showed a file chooser" },
        { "items", [] (ScriptedUi& ui) { ui.expectMenu (1000).withItems ({ "ON", "OFF" }); }, menu, "menu items" },
        { "missing id", [] (ScriptedUi& ui) { ui.expectMenu (7); }, menu, "no item id 7" },
        { "missing text", [] (ScriptedUi& ui) { ui.expectMenuChoice ("AUTO"); }, menu, "no item \"AUTO\"" },
        { "mode", [] (ScriptedUi& ui) { ui.expectFileCancelled().opening(); }, file, "save mode, expected open" },
        { "patterns", [] (ScriptedUi& ui) { ui.expectFileCancelled().withPatterns ("*.fxp"); }, file, "patterns" },
        { "question text", [] (ScriptedUi& ui) { ui.expectQuestion (0).withText ("Save?"); }, question, "expected \"Save?\"" },
        { "no such button", [] (ScriptedUi& ui) { ui.expectQuestion (2); }, question, "2 button(s)" },
        { "never shown", [] (ScriptedUi& ui) { ui.expectFileCancelled(); }, nothing, "never shown" },
        { "never released", [] (ScriptedUi& ui) { ui.expectMenu (0).held(); },
          [] (ScriptedUi& ui) { ui.showMenu (offAndOn(), nullptr, [] (int) {}); }, "never released" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The ScriptedUi lives inside the statement so that failures raised as it is destroyed,
        // such as "never shown" and "never released", fall within the check; a callback that
        // answered would add a second failure and fail the check too.
        EXPECT_NONFATAL_FAILURE ({
            ScriptedUi ui;
            c.script (ui);
            c.run (ui);
        }, c.failure);
    }
}
