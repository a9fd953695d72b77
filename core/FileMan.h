#pragma once
#include "core/JuceIncludes.h"

// File dialogs for the arrangement files, chosen by a type code: 8-11 open, 108-111 save.
class FileMan : public juce::Component
{
public:
    static constexpr int kOpenMode = 98, kSaveMode = 99;

    FileMan() = default;

    void setupFileType (int typeCode);
    bool browseForFile (int mode, int typeCode, const juce::String& suggestedName);

    // The filter shown by the dialog: the patterns joined with ";", "*" when blank.
    juce::String getFilter() const;
    // Appends the type's extension when the chosen path has none of at least 3 characters.
    juce::String withExtensionRule (const juce::String& path) const;

    juce::String resultFilePath;
    juce::String title;
    juce::StringArray patterns;
};
