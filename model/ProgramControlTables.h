#pragma once
#include "model/SafeBytes.h"

// The names and assignments of one part's virtual parameters, ready for quick lookup:
// four name lists (the program's table header and the name sections of its Insert, AUX 1
// and AUX 2 FX chains) and four columns from the data block of the program's table.
class ProgramControlTables
{
public:
    struct NameList
    {
        juce::Array<int> identifiers, values;
        juce::StringArray names;
        int count = 0;
        int sectionId = 0;
    };

    static constexpr int initialEntries = 39;
    static constexpr int minimumSectionSize = 20;

    ProgramControlTables();

    // Name sections into the program, Insert, AUX 1 and AUX 2 lists.
    void parseProgramSection (const juce::MemoryBlock& section) { parseInto (programList, section); ++revision; }
    void parseInsertChainSection (const juce::MemoryBlock& section) { parseInto (insertList, section); ++revision; }
    void parseAux1ChainSection (const juce::MemoryBlock& section) { parseInto (aux1List, section); ++revision; }
    void parseNameSection (const juce::MemoryBlock& section) { parseInto (aux2List, section); ++revision; }

    // The data block of the program's table into the four columns.
    void parseEntryList (const juce::MemoryBlock& section);

    // The name of data entry i's virtual parameter: the first list (program, Insert,
    // AUX 1, AUX 2) holding its unique id; empty when none does.
    juce::String getEntryName (int entry) const;

    juce::String getSubSystemText (int entry) const;
    juce::String getEntryValueText (int entry) const;
    int getEntryValue (int entry) const { return column (entryValues, entry); }
    juce::String getUniqueIdSourceText (int entry) const;
    juce::String getAssignedSourceText (int entry) const;

    int getEntryCount() const { return entryCount; }
    // Counts the parses, so that a reader can tell the tables were rebuilt.
    juce::uint32 getRevision() const { return revision; }
    int getEntryListSectionId() const { return entryListSectionId; }
    int getSubSystem (int entry) const { return column (subSystems, entry); }
    int getUniqueId (int entry) const { return column (uniqueIds, entry); }
    int getMidiController (int entry) const { return column (midiControllers, entry); }

    const NameList& getProgramList() const { return programList; }
    const NameList& getInsertList() const { return insertList; }
    const NameList& getAux1List() const { return aux1List; }
    const NameList& getAux2List() const { return aux2List; }

private:
    static void parseInto (NameList& list, const juce::MemoryBlock& section);
    static int column (const juce::Array<int>& values, int entry) { return values[entry]; }

    NameList programList, insertList, aux1List, aux2List;
    juce::Array<int> subSystems, uniqueIds, entryValues, midiControllers;
    int entryCount = 0;
    int entryListSectionId = 0;
    juce::uint32 revision = 0;
};
