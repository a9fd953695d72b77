/*
 * Stands in for menus, file choosers and questions in tests. A test queues expectations in order,
 * each refined by the chained setters. Every dialog the code shows is recorded in requests, takes
 * the front expectation, and is checked against its kind and any fields the test set. On a match,
 * the scripted answer goes to the callback at once or, when held, waits for releaseNext or
 * releaseAll. On any mismatch a test failure is added and the callback is never called; leftover
 * expectations and held answers fail in verify, which the destructor runs.
 */
#include "support/ScriptedUi.h"

namespace
{
const char* nameOf (ScriptedUi::Kind kind)
{
    switch (kind)
    {
        case ScriptedUi::Kind::menu:     return "a menu";
        case ScriptedUi::Kind::file:     return "a file chooser";
        case ScriptedUi::Kind::question: return "a question";
    }
    // Reached only for a value outside the three kinds.
    return "?";
}

// The texts for a failure message; a long menu shows its first items and its length.
juce::String quoted (const juce::StringArray& texts)
{
    // With 15 items the text shows the first 12 quoted, then " ... (15 items)".
    constexpr int shown = 12;
    auto text = "\"" + texts.joinIntoString ("\", \"", 0, shown) + "\"";
    if (texts.size() > shown)
        text << " ... (" << texts.size() << " items)";
    return text;
}
} // namespace

//==============================================================================
ScriptedUi::Expectation& ScriptedUi::Expectation::withItems (const juce::StringArray& t) { items = t; return *this; }
// Setting save either way makes the chooser's mode checked; left unset, any mode passes.
ScriptedUi::Expectation& ScriptedUi::Expectation::saving()                              { save = true; return *this; }
ScriptedUi::Expectation& ScriptedUi::Expectation::opening()                             { save = false; return *this; }
ScriptedUi::Expectation& ScriptedUi::Expectation::withPatterns (const juce::String& p)  { patterns = p; return *this; }
ScriptedUi::Expectation& ScriptedUi::Expectation::withTitle (const juce::String& t)     { title = t; return *this; }
ScriptedUi::Expectation& ScriptedUi::Expectation::withText (const juce::String& t)      { text = t; return *this; }
ScriptedUi::Expectation& ScriptedUi::Expectation::withButtons (const juce::StringArray& b) { buttons = b; return *this; }
// The answer is queued instead of called, so a test can look at the state before the callback
// runs.
ScriptedUi::Expectation& ScriptedUi::Expectation::held()                                { hold = true; return *this; }

//==============================================================================
ScriptedUi::~ScriptedUi()
{
    // Unmet expectations and unreleased answers fail the test here.
    verify();
}

ScriptedUi::Expectation& ScriptedUi::add (Kind kind)
{
    expected.emplace_back();
    expected.back().kind = kind;
    return expected.back();
}

// An id of 0 is delivered without being looked up, matching a dismissed popup menu.
ScriptedUi::Expectation& ScriptedUi::expectMenu (int itemId)
{
    auto& e = add (Kind::menu);
    e.answer = itemId;
    return e;
}

// The text is resolved when the menu is shown, to the id of the first item with that text.
ScriptedUi::Expectation& ScriptedUi::expectMenuChoice (const juce::String& itemText)
{
    auto& e = add (Kind::menu);
    e.choiceText = itemText;
    return e;
}

ScriptedUi::Expectation& ScriptedUi::expectFile (const juce::File& chosen)
{
    auto& e = add (Kind::file);
    e.file = chosen;
    return e;
}

// The callback receives the expectation's default-constructed File.
ScriptedUi::Expectation& ScriptedUi::expectFileCancelled()
{
    return add (Kind::file);
}

ScriptedUi::Expectation& ScriptedUi::expectQuestion (int buttonIndex)
{
    auto& e = add (Kind::question);
    e.answer = buttonIndex;
    return e;
}

bool ScriptedUi::releaseNext()
{
    if (heldAnswers.empty())
        return false;
    // The answer is taken off the queue before it runs, so it may show and hold further dialogs;
    // releaseAll goes on until those are released too.
    auto answer = std::move (heldAnswers.front());
    heldAnswers.pop_front();
    answer();
    return true;
}

void ScriptedUi::releaseAll()
{
    while (releaseNext()) {}
}

void ScriptedUi::verify()
{
    for (const auto& e : expected)
        ADD_FAILURE() << "ScriptedUi: " << nameOf (e.kind) << " was expected but never shown";
    if (! heldAnswers.empty())
        ADD_FAILURE() << "ScriptedUi: " << heldAnswers.size() << " held answer(s) never released";
    // Cleared so a later verify, such as the destructor's, does not report the same leftovers
    // again.
    expected.clear();
    heldAnswers.clear();
}

// The what text only goes into failure messages.
std::optional<ScriptedUi::Expectation> ScriptedUi::take (Kind kind, const juce::String& what)
{
    if (expected.empty())
    {
        ADD_FAILURE() << "ScriptedUi: unexpected " << nameOf (kind) << ": " << what;
        return std::nullopt;
    }
    // The front expectation is consumed even when its kind is wrong, so the next dialog is matched
    // against the one after it.
    auto e = std::move (expected.front());
    expected.pop_front();
    if (e.kind != kind)
    {
        ADD_FAILURE() << "ScriptedUi: expected " << nameOf (e.kind) << ", the code showed " << nameOf (kind) << ": " << what;
        return std::nullopt;
    }
    return e;
}

void ScriptedUi::deliver (const Expectation& e, std::function<void()> answer)
{
    if (e.hold)
        heldAnswers.push_back (std::move (answer));
    else
        answer();
}

//==============================================================================
void ScriptedUi::showMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onResult)
{
    Request r;
    r.kind = Kind::menu;
    r.target = target;
    // Submenus are searched too; separators, section headers and submenu entries are left out, so
    // itemTexts and itemIds stay index-aligned.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator || item.isSectionHeader || item.subMenu != nullptr)
            continue;
        r.itemTexts.add (item.text);
        r.itemIds.add (item.itemID);
    }
    // Recorded before any check, so a test can inspect even a request that failed.
    requests.push_back (r);

    auto e = take (Kind::menu, quoted (r.itemTexts));
    if (! e)
        return;
    if (e->items && *e->items != r.itemTexts)
    {
        ADD_FAILURE() << "ScriptedUi: menu items " << quoted (r.itemTexts) << ", expected " << quoted (*e->items);
        return;
    }
    int id = e->answer;
    if (e->choiceText)
    {
        const int index = r.itemTexts.indexOf (*e->choiceText);
        if (index < 0)
        {
            ADD_FAILURE() << "ScriptedUi: the menu " << quoted (r.itemTexts) << " has no item \"" << *e->choiceText << "\"";
            return;
        }
        // A choice text overrides the numeric answer.
        id = r.itemIds[index];
    }
    else if (id != 0 && ! r.itemIds.contains (id))
    {
        ADD_FAILURE() << "ScriptedUi: the menu " << quoted (r.itemTexts) << " has no item id " << id;
        return;
    }
    // The callback is called only if it holds a target.
    deliver (*e, [done = std::move (onResult), id] { if (done) done (id); });
}

void ScriptedUi::chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult)
{
    Request r;
    r.kind = Kind::file;
    r.file = request;
    requests.push_back (r);

    auto e = take (Kind::file, "\"" + request.title + "\"");
    if (! e)
        return;
    // Mode, patterns and title are each compared only when the expectation set them.
    if (e->save && *e->save != request.save)
    {
        ADD_FAILURE() << "ScriptedUi: file chooser \"" << request.title << "\" in " << (request.save ? "save" : "open")
                      << " mode, expected " << (*e->save ? "save" : "open");
        return;
    }
    if (e->patterns && *e->patterns != request.patterns)
    {
        ADD_FAILURE() << "ScriptedUi: file chooser patterns \"" << request.patterns << "\", expected \"" << *e->patterns << "\"";
        return;
    }
    if (e->title && *e->title != request.title)
    {
        ADD_FAILURE() << "ScriptedUi: file chooser title \"" << request.title << "\", expected \"" << *e->title << "\"";
        return;
    }
    deliver (*e, [done = std::move (onResult), file = e->file] { if (done) done (file); });
}

void ScriptedUi::ask (const Question& question, std::function<void (int)> onResult)
{
    Request r;
    r.kind = Kind::question;
    r.question = question;
    requests.push_back (r);

    auto e = take (Kind::question, "\"" + question.text + "\"");
    if (! e)
        return;
    if (e->text && *e->text != question.text)
    {
        ADD_FAILURE() << "ScriptedUi: question \"" << question.text << "\", expected \"" << *e->text << "\"";
        return;
    }
    if (e->title && *e->title != question.title)
    {
        ADD_FAILURE() << "ScriptedUi: question title \"" << question.title << "\", expected \"" << *e->title << "\"";
        return;
    }
    if (e->buttons && *e->buttons != question.buttons)
    {
        ADD_FAILURE() << "ScriptedUi: question buttons " << quoted (question.buttons) << ", expected " << quoted (*e->buttons);
        return;
    }
    // Accepts -1 or a button index: with two buttons, -1, 0 or 1.
    if (e->answer < -1 || e->answer >= question.buttons.size())
    {
        ADD_FAILURE() << "ScriptedUi: answer " << e->answer << " to a question with " << question.buttons.size() << " button(s)";
        return;
    }
    deliver (*e, [done = std::move (onResult), answer = e->answer] { if (done) done (answer); });
}
