#pragma once
#include "core/JuceIncludes.h"
#include <functional>

// The one way pages show a pop-up menu, a file chooser or a question: the call returns at
// once and the answer arrives later through the callback, on the message thread. A plug-in
// must not run a modal loop inside its host, and tests answer through a scripted form of
// this interface. A caller that may be deleted before the answer comes guards its callback
// (juce::Component::SafePointer); one that needs the plug-in's services holds them by a
// juce::WeakReference<PageServices>, as the instance may have gone by then too.
class AsyncUi
{
public:
    virtual ~AsyncUi() = default;

    // The chosen item id, 0 when the menu was dismissed. target: where the menu appears
    // (nullptr: at the mouse).
    virtual void showMenu (const juce::PopupMenu& menu, juce::Component* target,
                           std::function<void (int itemId)> onResult) = 0;

    struct FileRequest
    {
        bool save = false;
        juce::String title;
        juce::String patterns;        // "*.fxb" or "*.fxp;*.t73xx_arr", "*" for any
        juce::File initialFile;       // folder or proposed file
    };
    // The chosen file, or juce::File() when the user cancelled.
    virtual void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) = 0;

    struct Question
    {
        juce::String title;
        juce::String text;
        juce::StringArray buttons;    // first button answers 0, then 1, ...
    };
    // The index of the button pressed, -1 when the question was dismissed.
    virtual void ask (const Question& question, std::function<void (int answer)> onResult) = 0;
};

// The real seam: JUCE's asynchronous pop-up menu, native file chooser and message box.
class JuceAsyncUi : public AsyncUi
{
public:
    JuceAsyncUi();
    ~JuceAsyncUi() override;

    void showMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onResult) override;
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) override;
    void ask (const Question& question, std::function<void (int)> onResult) override;

private:
    // The chooser lives until its answer came; a new request replaces an unanswered one.
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::LookAndFeel> popupLook;

    JUCE_DECLARE_NON_COPYABLE (JuceAsyncUi)
};
