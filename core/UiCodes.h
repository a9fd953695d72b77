#pragma once

// The codes the MIDI side and the pages exchange, named once: status-word codes the main
// window dispatches, the kinds of the words the pages post, the tab bar's and the MIDI setup
// panel's commands, the library's button and dialog ids, page codes and list filters.
// Plain enums with fixed values: the values travel in event words, settings and files.

// Status-word codes (bits 24-31 of a StatusWord).
namespace statuscode
{
enum : int
{
    online = 3,            // the identity reply named the device
    offline = 4,           // an identity request went out
    programsResent = 11,   // the processor re-sent the channel programs: refresh the mode display
    noteOff = 0x80,
    noteOn = 0x90,
    controller = 0xB0,
    programChange = 0xC0,
    pitchBend = 0xE0
};
}

// Kinds of the ControlEvent words of widgets and pages (bits 48-63).
namespace eventkind
{
enum : int
{
    valueChanged = 1,
    pointerEntered = 2,
    pointerLeft = 3,
    valueBoxPressed = 4,
    toggled = 6,
    selected = 7,
    slotClicked = 12,
    close = 13,
    selectionMoved = 14,
    browserProgram = 15,
    showVirtualParameters = 16,
    vekValue = 17,
    writeProgram = 20,
    writeObject = 21,
    written = 26,
    contextOutside = 88,
    contextClick = 91
};
}

// The kind of a ParameterChangeWord (bits 48-63).
constexpr int kParameterWordKind = 1;

// The tab bar's commands.
namespace AppBarCommand
{
enum : int
{
    appMenu = 75,
    midiTab = 77,
    tabBarDrag = 123,
    arrangementMenu = 127,
    menuButton = 128,
    programTab = 301,
    multiTab = 302,
    mixerTab = 816,
    controlsTab = 817,
    aboutTab = 888,
    keysTab = 967
};
}

// The MIDI setup panel's commands (value as the panel states it).
namespace MidiSetupCommand
{
enum : int
{
    poll = 201,
    thruHostToMidiOut = 202,
    ok = 203,
    clockSwitch = 206,
    thruMidiInToHost = 210,
    programChangeAutomation = 212,
    inputPort = 300,
    sparePort = 301,
    outputPort = 302,
    secondSparePort = 303,   // handled like the spare port; the panel never sends it
    receiveData = 2012,
    transmitData = 2013
};
}

// Ids of the library manager's buttons and dialog requests.
namespace LibraryCommandId
{
enum : int
{
    no = 1200,
    doneOrYes = 1201,          // the window's DONE, the dialog's OK or YES
    cancel = 1202,
    rename = 1203,
    deleteEntry = 1204,
    clearAll = 1205,
    apply = 1206,
    addCurrent = 1207,
    save = 1209,               // SAVE, SAVE BANK
    load = 1211,               // LOAD, LOAD BANK
    setCurrent = 1216,
    showLibrary = 1217,
    showPresetBank = 1218,
    savePreset = 1220,
    loadPreset = 1222,
    firstPageCommand = rename,
    lastPageCommand = loadPreset,
    closeCode = 1113           // the content's close code when it asks to be closed
};
}

// The type codes of the file dialogs (FileMan): 8-11 open, 108-111 save.
namespace FileTypeCode
{
enum : int
{
    openArrangement = 8,
    openArrangementLibrary = 9,
    openArrangementBank = 10,
    openArrangementPreset = 11,
    saveArrangement = 108,
    saveArrangementLibrary = 109,
    saveArrangementBank = 110,
    saveArrangementPreset = 111
};
}

// The page filling the content area, one character each.
enum PanelPageCode : char
{
    pageNone = 0,
    pageControls = 'o',
    pageMixer = 'q',
    pageAlgorithms = 't',
    pageFxChains = 'u',
    pageKeyMaps = 'v',
    pageIntonationTables = 'w',
    pageShiftPatterns = 'x',
    pageVelocityPatterns = 'y',
    pageProgram = 'z',
    pageSetup = '{',
    pageSongs = '|'
};

// The list type an object list carries in its events, by which the main window opens a page.
namespace SelectorListType
{
enum : int
{
    fxInsert = 0,
    fxAux1 = 3,
    fxAux2 = 6,
    programs = 11,
    intonationTables = 103,
    songs = 112,
    setups = 114,
    keyMaps = 133,
    shiftPatterns = 163,
    velocityPatterns = 164,
    algorithms = 787,
    // Actions of MainComp::openPanel that choose a page by action, not by list type.
    controlsPage = 111,
    mixerPage = 113,
    aboutPanel = 102,
    midiSetup = 104,
    keyboardStrip = 105
};
}

// The filter a page applies to its object list (with its argument).
namespace SelectorListMode
{
enum : int
{
    everyNumber = 0,
    factoryOrUser = 1,   // argument 0 factory, 1 user present, 100 every user number
    byCategory = 2,
    everyPresent = 4,
    byFxCategory = 5
};
}

// The receive panel's mode, handed to its progress dialog.
namespace ProgBarMode
{
enum : int
{
    receive = 2012,
    transmit = 2013
};
}

// Commands with which panels close.
constexpr int kExitCommand = 1111;
