#pragma once
#include "core/JuceIncludes.h"
#include "core/UiCodes.h"
#include <array>

// What the library window decides, apart from drawing: the two command rows (their buttons,
// places and when each shows), the names its dialogs propose and what each dialog answer does.
namespace LibraryRules
{
struct ButtonSpec
{
    const char* text;
    int id;
    int x;
};

// The rows in their fixed order; ids repeat between rows, so a button is known by its row.
inline constexpr std::array<ButtonSpec, 3> titleRow { {
    { "DONE", LibraryCommandId::doneOrYes, 0 },
    { "PRESET BANK", LibraryCommandId::showPresetBank, -1000 },
    { "LIBRARY", LibraryCommandId::showLibrary, -1000 },
} };

inline constexpr std::array<ButtonSpec, 7> libraryRow { {
    { "ADD CURRENT", LibraryCommandId::addCurrent, 342 },
    { "APPLY", LibraryCommandId::apply, 448 },
    { "LOAD", LibraryCommandId::load, 126 },
    { "SAVE", LibraryCommandId::save, 232 },
    { "RENAME", LibraryCommandId::rename, 558 },
    { "DELETE", LibraryCommandId::deleteEntry, 664 },
    { "CLEAR ALL", LibraryCommandId::clearAll, 20 },
} };

inline constexpr std::array<ButtonSpec, 7> bankRow { {
    { "SET CURRENT", LibraryCommandId::setCurrent, 452 },
    { "APPLY", LibraryCommandId::apply, 558 },
    { "RENAME", LibraryCommandId::rename, 664 },
    { "LOAD BANK", LibraryCommandId::load, 20 },
    { "SAVE BANK", LibraryCommandId::save, 126 },
    { "LOAD PRESET", LibraryCommandId::loadPreset, 234 },
    { "SAVE PRESET", LibraryCommandId::savePreset, 340 },
} };

inline constexpr int rowY = 22, buttonWidth = 100, buttonHeight = 34;

// The bank row's buttons shown, in row order: LOAD BANK always, SAVE BANK with rows, the
// other five with a selected slot as well.
inline std::array<bool, 7> bankRowShown (bool listHasRows, bool slotSelected)
{
    const bool withSlot = listHasRows && slotSelected;
    return { withSlot, withSlot, withSlot, true, listHasRows, withSlot, withSlot };
}

// The library row's: ADD CURRENT and LOAD always, SAVE and CLEAR ALL with entries, APPLY,
// RENAME and DELETE with a selection as well.
inline std::array<bool, 7> libraryRowShown (bool hasEntries, bool entrySelected)
{
    const bool withEntry = hasEntries && entrySelected;
    return { true, withEntry, true, hasEntries, withEntry, withEntry, hasEntries };
}

// SET CURRENT proposes the slot's name as stored, or "Untitled" for a blank slot.
inline juce::String setCurrentProposal (const juce::String& slotName)
{
    return slotName.isEmpty() || slotName.startsWith ("---") ? juce::String ("Untitled") : slotName;
}

// What a dialog answer does (the dialog is dismissed in every case).
enum class DialogStep
{
    none,
    storeCurrent,        // bank: SET CURRENT with the typed name
    renameSelected,      // both pages
    addCurrent,          // library: ADD CURRENT with the typed name
    deleteSelected,
    clearSavingFirst,
    clearWithoutSaving,
    loadSavingFirst,
    loadWithoutSaving
};

inline DialogStep bankDialogStep (int request, int button)
{
    if (button != LibraryCommandId::doneOrYes)
        return DialogStep::none;
    switch (request)
    {
        case LibraryCommandId::setCurrent: return DialogStep::storeCurrent;
        case LibraryCommandId::rename:     return DialogStep::renameSelected;
        default:                           return DialogStep::none;
    }
}

inline DialogStep libraryDialogStep (int request, int button)
{
    if (button == LibraryCommandId::doneOrYes)
    {
        switch (request)
        {
            case LibraryCommandId::addCurrent:  return DialogStep::addCurrent;
            case LibraryCommandId::rename:      return DialogStep::renameSelected;
            case LibraryCommandId::deleteEntry: return DialogStep::deleteSelected;
            case LibraryCommandId::clearAll:    return DialogStep::clearSavingFirst;
            case LibraryCommandId::load:        return DialogStep::loadSavingFirst;
            default:                            return DialogStep::none;
        }
    }
    if (button == LibraryCommandId::no)
    {
        switch (request)
        {
            case LibraryCommandId::clearAll: return DialogStep::clearWithoutSaving;
            case LibraryCommandId::load:     return DialogStep::loadWithoutSaving;
            default:                         return DialogStep::none;
        }
    }
    return DialogStep::none;
}
} // namespace LibraryRules
