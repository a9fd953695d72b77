/*
 * Parses raw virtual parameter sections into four name lists and four entry columns. Per-entry
 * text queries join the two by searching the lists' identifiers for an entry's unique id. The
 * constructor pre-sizes every array to initialEntries so that putAt overwrites in place. Each
 * parse writes from index 0 and sets a count, and readers stop at that count rather than at the
 * arrays' sizes.
 */
#include "model/ProgramControlTables.h"
#include "model/TextBytes.h"
#include "model/ProgramLayout.h"

namespace
{
// Replaces entry index, or appends when the list is shorter.
template <typename List, typename Value>
void putAt (List& list, int index, const Value& value)
{
    // An index past the end appends rather than landing at that index. Every caller fills indices
    // in rising order from 0, so the two agree.
    if (index < list.size())
        list.set (index, value);
    else
        list.add (value);
}
} // namespace

ProgramControlTables::ProgramControlTables()
{
    for (auto* list : { &programList, &insertList, &aux1List, &aux2List })
    {
        list->identifiers.insertMultiple (0, 0, initialEntries);
        list->values.insertMultiple (0, 0, initialEntries);
        for (int i = 0; i < initialEntries; ++i)
            list->names.add ({});
    }
    for (auto* c : { &subSystems, &uniqueIds, &entryValues, &midiControllers })
        c->insertMultiple (0, 0, initialEntries);
}

void ProgramControlTables::parseInto (NameList& list, const juce::MemoryBlock& block)
{
    // The count is cleared first, so a section too short to parse reads as empty even though its
    // old arrays remain.
    list.count = 0;
    const SafeBytes section (block);
    if (section.getSize() < minimumSectionSize)
        return;

    list.sectionId = section.u16 (0);
    list.count = section.u16 (2);

    // Each name record holds an identifier at +2, a value at +4, a name length at +6 and name
    // bytes from +8, and p then advances by 8 + length. For example, a record at 4 with length 5
    // puts the next record at 17.
    std::int64_t p = 4;
    for (int j = 0; j < list.count; ++j)
    {
        putAt (list.identifiers, j, section.u16 (p + 2));
        const int value = section.u16 (p + 4);
        // Values above 127 are stored as -1.
        putAt (list.values, j, value > 127 ? -1 : value);

        // A name may begin with a control byte below 15, which is not part of the text.
        const int length = section.u16 (p + 6);
        const std::int64_t start = section.s8 (p + 8) < 15 ? p + 9 : p + 8;
        // Only the bytes that exist are visited: those beyond the section read as 0 and
        // would be left out anyway.
        const auto end = std::min<std::int64_t> (start + length, section.getSize());
        juce::String name;
        for (auto k = start; k < end; ++k)
            if (const int b = section.u8 (k); isTextByte (b))
                name += juce::String::charToString ((juce::juce_wchar) b);
        putAt (list.names, j, name);

        p += 8 + length;
    }

    // No name of an earlier, longer section may stay behind.
    for (int j = list.count; j < std::max (initialEntries, list.names.size()); ++j)
        putAt (list.names, j, juce::String());
}

void ProgramControlTables::parseEntryList (const juce::MemoryBlock& block)
{
    // The revision rises even when the block is too short, so an emptied list also reads as a
    // rebuild.
    ++revision;
    entryCount = 0;
    const SafeBytes section (block);
    // For a block under 6 bytes, entryCount stays 0 and the columns are left untouched.
    if (section.getSize() < 6)
        return;

    entryListSectionId = section.u16 (0);
    entryCount = section.u16 (2);
    for (int i = 0; i < entryCount; ++i)
    {
        // Entries are 4 bytes each from offset 4, holding subsystem, unique id, value and
        // controller, each read signed. For example, entry 2 starts at 12.
        const std::int64_t p = 4 + 4 * (std::int64_t) i;
        putAt (subSystems, i, section.s8 (p));
        putAt (uniqueIds, i, section.s8 (p + 1));
        putAt (entryValues, i, section.s8 (p + 2));
        putAt (midiControllers, i, section.s8 (p + 3));
    }
}

juce::String ProgramControlTables::getEntryName (int entry) const
{
    // With no entries, no name is looked up, even though stale columns may still hold ids.
    if (entryCount <= 0)
        return {};
    // Array's operator[] returns 0 for an index out of range, so an unknown entry searches for id
    // 0.
    const int key = column (uniqueIds, entry);
    for (const auto* list : { &programList, &insertList, &aux1List, &aux2List })
        for (int k = 0; k < list->count; ++k)
            if (list->identifiers[k] == key)
                return list->names[k];
    return {};
}

juce::String ProgramControlTables::getSubSystemText (int entry) const
{
    return fxRoutingName (column (subSystems, entry));
}

juce::String ProgramControlTables::getEntryValueText (int entry) const
{
    const int value = column (entryValues, entry);
    return value < 0 ? juce::String ("---") : juce::String (value);
}

juce::String ProgramControlTables::getUniqueIdSourceText (int entry) const
{
    return controllerSourceName (column (uniqueIds, entry));
}

juce::String ProgramControlTables::getAssignedSourceText (int entry) const
{
    const int controller = column (midiControllers, entry);
    // Read signed, only 127 exceeds 126. An entry with controller 127 shows its unique id's source
    // name instead, while controller 64 shows controller 64's name.
    return controllerSourceName (controller > 126 ? column (uniqueIds, entry) : controller);
}
