#pragma once
#include "core/AsyncUi.h"
#include <deque>
#include <optional>
#include <gtest/gtest.h>

// The AsyncUi of tests: a test queues the menus, file choosers and questions it expects the
// code under test to show, each with its answer, and the code's requests are checked against
// that queue in order.
//
//   ScriptedUi ui;
//   ui.expectMenu (1005);                                   // choose the item with id 1005
//   ui.expectMenu (0);                                      // dismiss the menu
//   ui.expectMenuChoice ("ON").withItems ({ "OFF", "ON" }); // choose by text, check every text
//   ui.expectFile (file).saving().withPatterns ("*.fxb").withTitle ("Save Arrangement Bank");
//   ui.expectFileCancelled().opening();
//   ui.expectQuestion (1).withText ("Delete the entry?");   // press the second button
//   ui.expectMenu (3).held();   // kept back until ui.releaseNext() or ui.releaseAll()
//
// Answers come synchronously, inside the request, unless the expectation is held: then the
// test decides when the answer arrives (after deleting the asker, for instance). A request of
// the wrong kind, one that fails a check, or one nobody expected adds a test failure and is
// never answered; so does a menu answer naming an item the menu lacks. Expectations never
// asked for and held answers never released fail when the ScriptedUi is destroyed (or at
// verify()). Every request is also kept in asked() for checks of what was shown.
// Message thread only.
class ScriptedUi : public AsyncUi
{
public:
    enum class Kind { menu, file, question };

    class Expectation
    {
    public:
        // Checks of the request; each one unset is not checked.
        Expectation& withItems (const juce::StringArray& texts);   // menu: every item text, in order
        Expectation& saving();                                      // file chooser: save mode
        Expectation& opening();                                     // file chooser: open mode
        Expectation& withPatterns (const juce::String& patterns);   // file chooser
        Expectation& withTitle (const juce::String& title);         // file chooser or question
        Expectation& withText (const juce::String& text);           // question
        Expectation& withButtons (const juce::StringArray& buttons);// question
        // The answer waits for releaseNext() / releaseAll().
        Expectation& held();

    private:
        friend class ScriptedUi;
        Kind kind = Kind::menu;
        int answer = 0;
        std::optional<juce::String> choiceText;
        juce::File file;
        std::optional<juce::StringArray> items, buttons;
        std::optional<bool> save;
        std::optional<juce::String> patterns, title, text;
        bool hold = false;
    };

    // One request as the code made it.
    struct Request
    {
        Kind kind = Kind::menu;
        juce::StringArray itemTexts;   // menu: items (no separators or headers), sub-menus flattened
        juce::Array<int> itemIds;
        juce::Component* target = nullptr;
        FileRequest file;
        Question question;
    };

    ScriptedUi() = default;
    ~ScriptedUi() override;

    // A menu answered with this item id; 0 dismisses it.
    Expectation& expectMenu (int itemId);
    // A menu answered with the (first) item of this text.
    Expectation& expectMenuChoice (const juce::String& itemText);
    Expectation& expectFile (const juce::File& chosen);
    Expectation& expectFileCancelled();
    // A question answered with this button index (0 the first); -1 dismisses it.
    Expectation& expectQuestion (int buttonIndex);

    // Delivers the oldest held answer; false when none is held.
    bool releaseNext();
    void releaseAll();
    int heldCount() const noexcept { return (int) heldAnswers.size(); }
    // Expectations not asked for yet.
    int pendingCount() const noexcept { return (int) expected.size(); }
    const std::vector<Request>& asked() const noexcept { return requests; }

    // Fails for every expectation left and every held answer, then forgets them.
    void verify();

    void showMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onResult) override;
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) override;
    void ask (const Question& question, std::function<void (int)> onResult) override;

private:
    Expectation& add (Kind kind);
    // The next expectation when it is of this kind; nullptr (and a failure) otherwise.
    std::optional<Expectation> take (Kind kind, const juce::String& what);
    void deliver (const Expectation& e, std::function<void()> answer);

    std::deque<Expectation> expected;
    std::deque<std::function<void()>> heldAnswers;
    std::vector<Request> requests;

    JUCE_DECLARE_NON_COPYABLE (ScriptedUi)
};
