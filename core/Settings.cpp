#include "core/Settings.h"
#include "core/DataFolder.h"
#include <string_view>

namespace settings
{
PluginSettings defaults()
{
    PluginSettings list;
    list.add ("1.0.6 - 0 0 0");
    list.add ("-1");
    list.add ("-1");
    list.add ("-1");
    list.add ("100");
    list.add ("0");
    list.add ("");    // 6: window width
    list.add ("");    // 7: window height
    list.add ("1");   // 8: THRU host -> MIDI out
    while (list.size() < kNumEntries)
        list.add ("0");
    list.set (programChangeWithAutomation, "1");
    return list;
}

juce::String joinSettingsTokens (const PluginSettings& list)
{
    juce::String text;
    for (const auto& entry : list)
        text << "^|" << entry << "|^";
    return text;
}

juce::StringArray splitSettingsTokens (const juce::String& text)
{
    // The markers are plain ASCII, which never occurs inside a UTF-8 sequence, so the
    // search runs over the bytes: each step starts where the last one ended, and the whole
    // split takes one pass over the text.
    const std::string_view bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    juce::StringArray entries;
    size_t position = 0;

    while (position < bytes.size())
    {
        const auto a = bytes.find ("^|", position);
        const auto b = bytes.find ("|^", position);
        if (a == std::string_view::npos || b == std::string_view::npos || b < 1)
            break;
        // A closing marker before the opening one gives an empty entry rather than a
        // reversed range.
        entries.add (b > a + 2 ? juce::String::fromUTF8 (bytes.data() + a + 2, (int) (b - a - 2)) : juce::String());
        position = b + 1;
    }
    return entries;
}

juce::String readSettingsText (const juce::File& file)
{
    // A file far beyond any real one is not read: it counts as garbled.
    if (! isRegularFile (file) || file.getSize() > kMaxFileBytes)
        return {};
    const auto text = file.loadFileAsString();
    return text.length() >= 6 ? text : juce::String();
}

bool writeSettingsText (const juce::File& file, const juce::String& text)
{
    const auto crlf = text.replace ("\r\n", "\n").replace ("\n", "\r\n");
    const auto utf8 = crlf.toUTF8();
    return writeBlockToFile (juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1), file);
}

void setEntry (PluginSettings& list, int index, const juce::String& value)
{
    if (index < 0)
        return;
    while (list.size() <= index)
        list.add ("0");
    list.set (index, value);
}

int entryAsInt (const PluginSettings& list, int index)
{
    return juce::isPositiveAndBelow (index, list.size()) ? list[index].getIntValue() : 0;
}
} // namespace settings
