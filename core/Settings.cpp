#include "core/Settings.h"
#include "core/DataFolder.h"

namespace settings
{
juce::StringArray defaults()
{
    juce::StringArray list;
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

juce::String joinSettingsTokens (const juce::StringArray& list)
{
    juce::String text;
    for (const auto& entry : list)
        text << "^|" << entry << "|^";
    return text;
}

juce::StringArray splitSettingsTokens (const juce::String& text)
{
    juce::StringArray entries;
    int position = 0;
    const int length = text.length();

    while (position < length)
    {
        const int a = text.indexOf (position, "^|");
        const int b = text.indexOf (position, "|^");
        if (a < 0 || b < 1)
            break;
        // A closing marker before the opening one gives an empty entry rather than a
        // reversed range.
        entries.add (b > a + 2 ? text.substring (a + 2, b) : juce::String());
        position = b + 1;
    }
    return entries;
}

juce::String readSettingsText (const juce::File& file)
{
    if (! file.existsAsFile())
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

void setEntry (juce::StringArray& list, int index, const juce::String& value)
{
    if (index < 0)
        return;
    while (list.size() <= index)
        list.add ("0");
    list.set (index, value);
}

int entryAsInt (const juce::StringArray& list, int index)
{
    return juce::isPositiveAndBelow (index, list.size()) ? list[index].getIntValue() : 0;
}
} // namespace settings
