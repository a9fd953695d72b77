// Paints the program page in its main states into PNG files, headless, so that they can be
// looked at: quenda_program_pictures <folder>
//
//   program-standard.png   a standard program with its controller knobs and switches
//   program-organ.png      an organ program: drawbars, switches, footage captions
//   program-organ-wide.png the same in the largest window
//   program-browser.png    the browser open over the page, a category chosen
//   program-hover.png      the pointer over a knob: its name in the name line
//   program-full.png       a program that assigns more controllers than there are cells
//
// The state runs on a data folder of its own and on simulated MIDI devices: nothing of the
// user's is read or written and no port is opened.
#include "core/DataFolder.h"
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "editor/ProgramPage.h"
#include "model/ObjectClasses.h"
#include "model/RN7Class.h"
#include "support/ProgramRecordBuilder.h"
#include "support/SimMidiDevices.h"
#include "support/WidgetDriver.h"
#include <iostream>

namespace
{
constexpr int width = 996, height = 578, channel = 0;

int controllerCount (MidiCntrState& state)
{
    const auto& lists = state.getChannelLists();
    int n = 0;
    for (int kind : { 1, 2, 3, 4 })
        n += lists.getCount (kind, channel);
    return n;
}

// The first organ program, and the standard program that assigns the most controllers.
std::pair<int, int> pickPrograms (MidiCntrState& state)
{
    const auto& store = state.getRN7().programBank->store;
    int organ = 0, standard = 0, most = -1;
    for (int n : store.listRecordNumbers (4, 0))
    {
        const bool isOrgan = store.getRecordByte (n, 157) == 'x';
        if (isOrgan && organ == 0)
            organ = n;
        if (isOrgan)
            continue;
        state.loadProgramIntoPart (n, channel);
        if (const int count = controllerCount (state); count > most)
        {
            most = count;
            standard = n;
        }
    }
    return { standard, organ };
}

// A program that fills every cell: synth controllers and a few switches.
int storeFullProgram (MidiCntrState& state)
{
    using namespace recordbuilder;
    const char* names[] = { "Cutoff", "Resonance", "Env Amount", "Attack", "Decay", "Sustain", "Release", "LFO Rate",
                            "LFO Depth", "Drive", "Detune", "Glide", "Noise", "Sub Level", "Pulse Width", "Key Track" };
    std::vector<NameEntry> header;
    std::vector<DataEntry> entries;
    int id = 10;
    for (int c = 1; c < 128 && entries.size() < 43; ++c)
    {
        if (c == 32)
            continue;
        header.push_back ({ id, 0, c == 64 ? "Hold" : std::string (names[c % 16]) + " " + std::to_string (c / 16 + 1) });
        entries.push_back ({ 1 + (c % 4), id, (c * 37) % 128, c });
        ++id;
    }
    Program p (1, "Full Panel");
    p.set (30, 7).set (31, 1);
    p.table (header, entries);
    state.getRN7().programBank->store.setRecord (8000, p.block());
    return 8000;
}

void show (MidiCntrState& state, PrgSelClass& page, int program)
{
    state.loadProgramIntoPart (program, channel);
    page.showChannelProgram (channel, program);
}

bool write (const juce::File& folder, const juce::String& name, juce::Component& c)
{
    const auto image = WidgetDriver::paintToImage (c);
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

int run (const juce::File& folder)
{
    MidiCntrState state;
    StateServices services (state, nullptr);
    PrgSelClass page (services);
    page.showAt (channel, 0, 0, width, height);

    const auto [standard, organ] = pickPrograms (state);
    std::cout << "standard program " << standard << ", organ program " << organ << "\n";

    bool ok = true;
    show (state, page, standard);
    ok = write (folder, "program-standard.png", page) && ok;

    // The pointer on the first controller knob.
    int knob = -1;
    for (int i = ProgramPageLayout::stripControls; i < page.getControlsInUse() && knob < 0; ++i)
        if (page.getControl (i).getStyle() == TavCont::knob)
            knob = i;
    if (knob >= 0)
    {
        WidgetDriver::enter (page.getControl (knob));
        ok = write (folder, "program-hover.png", page) && ok;
        WidgetDriver::leave (page.getControl (knob));
    }

    show (state, page, storeFullProgram (state));
    ok = write (folder, "program-full.png", page) && ok;

    show (state, page, organ);
    ok = write (folder, "program-organ.png", page) && ok;

    // The largest window: the organ picture runs on to the page's right edge.
    page.showAt (channel, 0, 0, 1201, 920);
    ok = write (folder, "program-organ-wide.png", page) && ok;
    page.showAt (channel, 0, 0, width, height);

    // Open the browser with a press on the display; choose the ORGAN category.
    WidgetDriver::press (page.getDisplay(), 100.0f, 10.0f);
    page.getDisplay().dispatchPendingMessages();
    WidgetDriver::press (*page.getBrowser().categoryButtons[4], 5.0f, 5.0f);
    page.getBrowser().list.selectByValue (organ, false);
    ok = write (folder, "program-browser.png", page) && ok;
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quenda_program_pictures <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    auto data = juce::File::createTempFile ("quenda-pictures");
    data.createDirectory();
    setAppDataFolderOverride (data);
    setMidiDeviceBackendOverride (std::make_shared<SimMidiBackend>());

    const int result = run (folder);

    setMidiDeviceBackendOverride (nullptr);
    setAppDataFolderOverride ({});
    data.deleteRecursively();
    return result;
}
