#pragma once
#include "core/AsyncUi.h"
#include <gtest/gtest.h>

// The menu, file-chooser and question seam for tests that expect none: every request fails
// the running test and is answered as dismissed, so nothing ever waits for a user.
class UnexpectedUi : public AsyncUi
{
public:
    void showMenu (const juce::PopupMenu&, juce::Component*, std::function<void (int)> onResult) override
    {
        ADD_FAILURE() << "unexpected pop-up menu";
        ++requests;
        if (onResult) onResult (0);
    }

    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) override
    {
        ADD_FAILURE() << "unexpected file chooser: " << request.title;
        ++requests;
        if (onResult) onResult ({});
    }

    void ask (const Question& question, std::function<void (int)> onResult) override
    {
        ADD_FAILURE() << "unexpected question: " << question.title;
        ++requests;
        if (onResult) onResult (-1);
    }

    int requests = 0;
};
