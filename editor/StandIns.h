#pragma once
#include "core/PageServices.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/Labels.h"
#include "widgets/ListGrid.h"
#include "widgets/PianoPad.h"
#include "widgets/TavBut.h"

// Pages whose own build has not landed yet. Each takes exactly the calls the main window
// makes on the real page (same class and operation names), keeps the shown flag and saved
// bounds the real page keeps, and shows a titled placeholder. Each section names the file
// its real page will live in; replacing a page means deleting its section here and including
// that file in MainComp.cpp. What a stand-in records (the last value shown, how often it was
// refreshed) is there for the window's tests.

// A placeholder page: titled, parked far outside the window while hidden.
class StandInPage : public juce::Component, public juce::ChangeBroadcaster
{
public:
    StandInPage (PageServices& services, const juce::String& title, juce::Point<int> parking);

    void paint (juce::Graphics& g) override;

    bool isShown() const noexcept { return shown; }
    juce::Rectangle<int> getSavedBounds() const noexcept { return savedBounds; }

    const juce::String title;

protected:
    // Shown at these bounds, in front, visible; the code (unless pageNone) recorded.
    void showWithin (juce::Rectangle<int> area, PanelPageCode code);
    // Bounds saved, shown flag cleared, hidden, parked at 50 x 50.
    void park();

    PageServices& services;
    const juce::Point<int> parking;
    bool shown = false;
    juce::Rectangle<int> savedBounds;

    JUCE_DECLARE_NON_COPYABLE (StandInPage)
};

//==============================================================================
// panels/MixerPage.h

// One channel strip: its meter is what the window raises for the channel's note-ons.
class Mixer_Channel : public juce::Component
{
public:
    Mixer_Channel (PageServices& services, int channel);

    void paint (juce::Graphics& g) override;

    Vu_Meter& getMeter() noexcept { return meter; }

    const int channel;

private:
    Vu_Meter meter;
    PageServices& services;

    JUCE_DECLARE_NON_COPYABLE (Mixer_Channel)
};

class ChMixerComp : public StandInPage
{
public:
    explicit ChMixerComp (PageServices& services);

    void setPanelBounds (int x, int y, int width, int height);
    void show();
    void showInPlace();
    void hide();
    void showParameter (int parameter, int value);
    void refreshProgramSlots();
    void handleControlEvent (juce::int64 word, bool apply);

    Mixer_Channel& getStrip (int channel) { return *strips.getUnchecked (juce::jlimit (0, 15, channel)); }

    void paint (juce::Graphics& g) override;

    int showParameterCalls = 0, refreshCalls = 0;
    int lastParameter = -1, lastValue = 0;

private:
    juce::OwnedArray<Mixer_Channel> strips;
    int stripX = 0;

    JUCE_DECLARE_NON_COPYABLE (ChMixerComp)
};

//==============================================================================
// panels/ControlsPage.h

class kontrols : public StandInPage
{
public:
    explicit kontrols (PageServices& services);

    void setPanelBounds (int x, int y, int width, int height);
    void show();
    void showInPlace();
    void hide();
    void selectChannel (int channel);
    void showParameter (int parameter, int value);
    void refreshAll();
    void showModWheel (int channel, int value);
    void showPitchWheel (int channel, int value);

    int selectedChannel = 0, showParameterCalls = 0, refreshCalls = 0;
    int lastParameter = -1, lastValue = 0;
    int modWheel[16] {}, pitchWheel[16] {};

    JUCE_DECLARE_NON_COPYABLE (kontrols)
};

//==============================================================================
// panels/KeyboardStrip.h

// The keyboard strip: the keys, velocity, octave selector and the two wheels on their bar.
class KeyBrd : public juce::Component, public juce::ChangeBroadcaster
{
public:
    explicit KeyBrd (PageServices& services);

    void setKeyboardBounds (int y, int width, int height);
    void setScale (float scale);
    void paint (juce::Graphics& g) override;

    OctaveKeyClass& getOctaveSelector() noexcept { return octaveSelector; }
    WheelCnt& getModWheel() noexcept { return modWheel; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }

private:
    float scale = 1.0f;
    juce::Rectangle<float> strip { 16.0f, 558.0f, 996.0f, 172.0f };
    VelIndClass velocity;
    PianoPad keyboard;
    OctaveKeyClass octaveSelector;
    WheelCnt pitchWheel { 64, true }, modWheel { 0, false };

    JUCE_DECLARE_NON_COPYABLE (KeyBrd)
};

//==============================================================================
// editor/ProgramPage.h

class PrgSelListener
{
public:
    virtual ~PrgSelListener() = default;
    virtual void programSelectorEvent (juce::int64 event) = 0;
};

// editor/ProgramBrowser.h: the program browser, reduced to its list and filter.
class ProgPanel
{
public:
    explicit ProgPanel (PageServices& services);
    // Stores the list's filter and refills the list.
    void setListMode (int mode, int value);

    TavGrid list;
    int listMode = 4, listValue = 0;

    JUCE_DECLARE_NON_COPYABLE (ProgPanel)
};

class PrgSelClass : public StandInPage
{
public:
    explicit PrgSelClass (PageServices& services);

    void addListener (PrgSelListener* listener) { listeners.add (listener); }
    void showAt (int channel, int x, int y, int w, int h);
    void showAgain();
    void hidePanel();
    void parameterChanged (int parameter, int value);
    void scheduleChannelRefresh (int channel, int program);

    ProgPanel& getBrowser() noexcept { return browser; }
    int getSelectedChannel() const noexcept { return selectedChannel; }

    int selectedChannel = 0, parameterCalls = 0;
    int lastParameter = -1, lastValue = 0;

private:
    WidgetListenerList<PrgSelListener> listeners;
    ProgPanel browser;

    JUCE_DECLARE_NON_COPYABLE (PrgSelClass)
};

//==============================================================================
// editor/SetupSelector.h

class StpSelListener
{
public:
    virtual ~StpSelListener() = default;
    virtual void setupSelectorEvent (juce::int64 event) = 0;
};

class StpSelClass : public StandInPage, public tavbutListener
{
public:
    explicit StpSelClass (PageServices& services);

    void addListener (StpSelListener* listener) { listeners.add (listener); }
    void showAt (int x, int y, int w, int h);
    void hidePanel();
    void setListFilter (int mode, int value);
    void showSetup (int number);
    void tavButtonClicked (TavBut* button, int buttonId) override;

    TavGrid_Mlt& getList() noexcept { return list; }
    TavBut& getFilterButton (int index) { return *filterButtons.getUnchecked (index); }

    int listMode = 0, listValue = 0, shownSetup = 0;

private:
    WidgetListenerList<StpSelListener> listeners;
    TavGrid_Mlt list;
    juce::OwnedArray<TavBut> filterButtons;

    JUCE_DECLARE_NON_COPYABLE (StpSelClass)
};

//==============================================================================
// editor/ObjectSelectors.h

// One selector of an object kind: its list is built anew over the kind's store at every showing.
class ObjectSelectorStandIn : public StandInPage
{
public:
    // objectType 0: no list (the algorithm selector).
    ObjectSelectorStandIn (PageServices& services, const juce::String& title, int objectType,
                           PanelPageCode code, juce::Point<int> parking);

    void rebuildList();
    TavGrid* getList() noexcept { return list.get(); }
    void showAt (int x, int y, int w, int h);
    void showAgain();
    void hidePanel();

    int typeCode = 0;

private:
    const int objectType;
    const PanelPageCode code;
    std::unique_ptr<TavGrid> list;

    JUCE_DECLARE_NON_COPYABLE (ObjectSelectorStandIn)
};

class PatVlSelClass : public ObjectSelectorStandIn { public: explicit PatVlSelClass (PageServices&); };
class PatShSelClass : public ObjectSelectorStandIn { public: explicit PatShSelClass (PageServices&); };
class PatInSelClass : public ObjectSelectorStandIn { public: explicit PatInSelClass (PageServices&); };
class KmpSelClass : public ObjectSelectorStandIn { public: explicit KmpSelClass (PageServices&); };
class SngSelClass : public ObjectSelectorStandIn { public: explicit SngSelClass (PageServices&); };
class AlgSelClass : public ObjectSelectorStandIn { public: explicit AlgSelClass (PageServices&); };

//==============================================================================
// editor/FxChainSelector.h

class FxcSelClass : public StandInPage
{
public:
    explicit FxcSelClass (PageServices& services);

    void rebuildList (int slotType);
    TavGrid* getList() noexcept { return list.get(); }
    void showAt (int channel, int slotType, int x, int y, int width, int height, int value);
    void updateHeader (int channel, int slotType, int value);
    void hidePanel();

    int channel = 0, slotType = 0, value = 0;

private:
    std::unique_ptr<TavGrid> list;

    JUCE_DECLARE_NON_COPYABLE (FxcSelClass)
};

//==============================================================================
// panels/MidiSetup.h

class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void midiSetupCommand (int command, int value) = 0;
};

// A check box of the MIDI setup panel.
class Check_But : public juce::Component, public juce::ChangeBroadcaster
{
public:
    void setChecked (bool on) { checked = on; repaint(); }
    bool checked = false;
};

class MIDI_Setup : public StandInPage
{
public:
    explicit MIDI_Setup (PageServices& services);

    void addListener (MIDI_SetupListener* listener) { listeners.add (listener); }
    void setPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs);
    void showAtSize (int width, int height);
    void paint (juce::Graphics& g) override;

    juce::StringArray inputNames, outputNames;
    int chosenInput = 0, chosenSpare = 0, chosenOutput = 0;
    bool inputOpen = false, outputOpen = false;
    TavLabel deviceLine;
    Check_But clockBox, automationBox;

private:
    WidgetListenerList<MIDI_SetupListener> listeners;

    JUCE_DECLARE_NON_COPYABLE (MIDI_Setup)
};

//==============================================================================
// library/ReceivePanel.h

class RecTrn : public StandInPage
{
public:
    explicit RecTrn (PageServices& services);

    int mode = 0;
    int commandField = 0;   // kExitCommand once the panel asks to be closed

    JUCE_DECLARE_NON_COPYABLE (RecTrn)
};

//==============================================================================
// library/WritePanel.h

class WriteSnd : public StandInPage
{
public:
    WriteSnd (PageServices& services, int objectType, int number, int channel);

    void showForObject (int width, int height, int mode);

    const int objectType, number, channel;
    int mode = 0;
    juce::Array<juce::int64> events;

    JUCE_DECLARE_NON_COPYABLE (WriteSnd)
};

//==============================================================================
// panels/VptView.h

class VinfoPclass : public StandInPage
{
public:
    explicit VinfoPclass (PageServices& services);

    void showForChannel (int channel, int x, int y, int w, int h);
    void hidePanel();

    int channel = 0;
    juce::Array<juce::int64> events;

    JUCE_DECLARE_NON_COPYABLE (VinfoPclass)
};

//==============================================================================
// library/LibraryWindow.h

class Lib_Manager_Win;

// The library window's content; it reports closeCode when the user is done with it.
class Lib_Manager_Comp : public StandInPage
{
public:
    explicit Lib_Manager_Comp (PageServices& services);

    void mouseDown (const juce::MouseEvent&) override;

    int code = 0;
    Lib_Manager_Win* window = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Lib_Manager_Comp)
};

class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    Lib_Manager_Win();

    void closeButtonPressed() override {}

    JUCE_DECLARE_NON_COPYABLE (Lib_Manager_Win)
};
