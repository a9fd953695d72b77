#include "core/AsyncUi.h"
#include "model/ValueMenu.h"

JuceAsyncUi::JuceAsyncUi() = default;

JuceAsyncUi::~JuceAsyncUi() = default;

void JuceAsyncUi::showMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onResult)
{
    auto options = juce::PopupMenu::Options();
    if (target != nullptr)
        options = options.withTargetComponent (target);
    // Made at the first menu: an instance that never shows one (most, in a session) needs none,
    // and a look made while a host creates instances on several threads would race on
    // JUCE's global typeface hook.
    if (popupLook == nullptr)
        popupLook = createPopupLookAndFeel();
    juce::PopupMenu copy (menu);
    copy.setLookAndFeel (popupLook.get());
    copy.showMenuAsync (options, [done = std::move (onResult)] (int result)
    {
        if (done)
            done (result);
    });
}

void JuceAsyncUi::chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult)
{
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.patterns);
    const int flags = (request.save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                    : juce::FileBrowserComponent::openMode)
                    | juce::FileBrowserComponent::canSelectFiles;
    chooser->launchAsync (flags, [done = std::move (onResult)] (const juce::FileChooser& fc)
    {
        if (done)
            done (fc.getResult());
    });
}

void JuceAsyncUi::ask (const Question& question, std::function<void (int)> onResult)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::QuestionIcon)
                       .withTitle (question.title)
                       .withMessage (question.text);
    for (const auto& b : question.buttons)
        options = options.withButton (b);
    const int numButtons = question.buttons.size();
    juce::AlertWindow::showAsync (options, [numButtons, done = std::move (onResult)] (int result)
    {
        // JUCE numbers the buttons 1, 2, ... with the last one 0; ours count from 0.
        int answer = -1;
        if (numButtons > 0)
            answer = result == 0 ? numButtons - 1 : result - 1;
        if (done)
            done (answer);
    });
}
