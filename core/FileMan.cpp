#include "core/FileMan.h"
#include "core/DataFolder.h"

namespace
{
struct FileType { int code; const char* pattern; const char* title; };

constexpr FileType fileTypes[] = {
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

void FileMan::setupFileType (int typeCode)
{
    patterns.clear();
    for (const auto& type : fileTypes)
        if (type.code == typeCode)
        {
            patterns.add (type.pattern);
            title = type.title;
        }
}

juce::String FileMan::getFilter() const
{
    const auto filter = patterns.joinIntoString (";");
    return filter.trim().isEmpty() ? juce::String ("*") : filter;
}

juce::String FileMan::withExtensionRule (const juce::String& path) const
{
    const int lastDot = path.lastIndexOfChar ('.');
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const auto extension = lastDot > lastSeparator ? path.substring (lastDot) : juce::String();
    if (extension.length() < 3 && patterns.size() > 0)
        return path + patterns[0].fromFirstOccurrenceOf ("*", false, false);
    return path;
}

bool FileMan::browseForFile (int mode, int typeCode, const juce::String& suggestedName)
{
    setupFileType (typeCode);
    const auto filter = getFilter();
    const auto folder = appDataFolder();

    if (mode == kOpenMode)
    {
        juce::FileChooser chooser (title, folder, filter);
        if (! chooser.browseForFileToOpen())
            return false;
        resultFilePath = chooser.getResult().getFullPathName();
        return true;
    }

    if (mode == kSaveMode)
    {
        juce::FileChooser chooser (title, folder.getChildFile (suggestedName), filter);
        if (! chooser.browseForFileToSave (true))
            return false;
        resultFilePath = withExtensionRule (chooser.getResult().getFullPathName());
        return true;
    }
    return false;
}
