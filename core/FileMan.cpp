/*
 * Type codes map to a filename pattern and a title, which set the dialog's filter and heading
 * before AsyncUi is asked to show it. The answer callback keeps its own copies of the mode, the
 * patterns and the callback, plus a SafePointer. Only the write to resultFilePath needs the
 * FileMan, so the answer still arrives after the object is deleted.
 */
#include "core/FileMan.h"
#include "core/AsyncUi.h"
#include "core/DataFolder.h"

namespace
{
// Save codes are the open codes plus 100, with the same patterns; findFileType searches the table
// linearly.
constexpr FileMan::FileType fileTypes[] = {
    { 8, "*.t73xx_arr", "Load Arrangement" },
    { 9, "*.t73xx_arrlib", "Load Arrangements" },
    { 10, "*.fxb", "Load Arrangement Bank" },
    { 11, "*.fxp", "Load VST Program" },
    { 108, "*.t73xx_arr", "Save Arrangement" },
    { 109, "*.t73xx_arrlib", "Save Arrangements" },
    { 110, "*.fxb", "Save Arrangement Bank" },
    { 111, "*.fxp", "Save VST Program" },
};
} // namespace

const FileMan::FileType* FileMan::findFileType (int typeCode) noexcept
{
    for (const auto& type : fileTypes)
        if (type.code == typeCode)
            return &type;
    return nullptr;
}

juce::String FileMan::filterOf (const juce::StringArray& patterns)
{
    const auto filter = patterns.joinIntoString (";");
    // An empty pattern list joins to an empty string, which becomes "*".
    return filter.trim().isEmpty() ? juce::String ("*") : filter;
}

juce::String FileMan::applyExtensionRule (const juce::String& path, const juce::StringArray& patterns)
{
    const int lastDot = path.lastIndexOfChar ('.');
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    // A dot before the last separator, as in "my.dir/mix", belongs to a folder, so the extension
    // is empty.
    const auto extension = lastDot > lastSeparator ? path.substring (lastDot) : juce::String();
    // For pattern "*.t73xx_arr": "mix" has no extension and becomes "mix.t73xx_arr"; "mix.a"
    // (".a", 2 characters) becomes "mix.a.t73xx_arr"; "mix.ab" (".ab", 3 characters) is kept.
    if (extension.length() < 3 && patterns.size() > 0)
        return path + patterns[0].fromFirstOccurrenceOf ("*", false, false);
    return path;
}

void FileMan::setupFileType (int typeCode)
{
    patterns.clear();
    if (const auto* type = findFileType (typeCode))
    {
        patterns.add (type->pattern);
        title = type->title;
    }
}

void FileMan::browseForFile (AsyncUi& ui, int mode, int typeCode, const juce::String& suggestedName, Answer onDone)
{
    // An unknown mode answers at once, on the calling thread, without showing anything.
    if (mode != kOpenMode && mode != kSaveMode)
    {
        if (onDone)
            onDone (false, {});
        return;
    }

    setupFileType (typeCode);
    const auto folder = appDataFolder();
    AsyncUi::FileRequest request;
    request.save = mode == kSaveMode;
    request.title = title;
    request.patterns = getFilter();
    request.initialFile = request.save ? folder.getChildFile (suggestedName) : folder;

    // Callers often make a FileMan for one dialog only: the answer must not need it.
    ui.chooseFile (request, [self = juce::Component::SafePointer<FileMan> (this), save = request.save,
                             typePatterns = patterns, done = std::move (onDone)] (const juce::File& chosen)
    {
        // An empty File is the chooser's cancel.
        if (chosen == juce::File())
        {
            if (done)
                done (false, {});
            return;
        }
        // The extension rule uses the patterns copied when the dialog opened, not the object's
        // current ones.
        const auto path = save ? applyExtensionRule (chosen.getFullPathName(), typePatterns) : chosen.getFullPathName();
        if (self != nullptr)
            self->resultFilePath = path;
        if (done)
            done (true, juce::File (path));
    });
}
