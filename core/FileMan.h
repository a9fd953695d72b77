#pragma once
#include "core/JuceIncludes.h"
#include <functional>

class AsyncUi;

// File dialogs for the arrangement files, chosen by a type code: 8-11 open, 108-111 save.
// The dialog is shown through the asynchronous seam; its answer arrives later.
class FileMan : public juce::Component
{
public:
    static constexpr int kOpenMode = 98, kSaveMode = 99;

    // One row of the type table; nullptr for a code outside it.
    struct FileType
    {
        int code;
        const char* pattern;
        const char* title;
    };
    static const FileType* findFileType (int typeCode) noexcept;

    // The filter shown by the dialog: the patterns joined with ";", "*" when blank.
    static juce::String filterOf (const juce::StringArray& patterns);
    // Appends the first pattern's extension when the path's own extension (from a dot after
    // the last separator, dot included) is shorter than 3 characters.
    static juce::String applyExtensionRule (const juce::String& path, const juce::StringArray& patterns);

    FileMan() = default;

    // Patterns and title of a type code; a code outside the table leaves no pattern and the
    // title as it was.
    void setupFileType (int typeCode);
    juce::String getFilter() const { return filterOf (patterns); }
    juce::String withExtensionRule (const juce::String& path) const { return applyExtensionRule (path, patterns); }

    using Answer = std::function<void (bool confirmed, const juce::File& chosen)>;

    // Shows the type's open (mode 98, in the application-data folder) or save dialog (mode 99,
    // proposing the suggested name there). A confirmed save gets the type's extension by the
    // rule above. The answer is (true, file) on confirmation, (false, no file) on cancel;
    // any other mode shows nothing and answers false at once. A confirmed file is also kept
    // in resultFilePath while this object lives; the answer comes even when it is gone.
    void browseForFile (AsyncUi& ui, int mode, int typeCode, const juce::String& suggestedName, Answer onDone);

    juce::String resultFilePath;
    juce::String title;
    juce::StringArray patterns;
};
