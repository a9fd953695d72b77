#pragma once
#include "core/PageServices.h"
#include "widgets/VekCont.h"
#include "widgets/ZoneKey.h"

class ObjMultiClass;

// What the zone rows show of a multi, read without trusting its bytes.
struct ZoneRowData
{
    int program = 0, keyLow = 0, keyHigh = 0, status = 0;
};

namespace zonerows
{
constexpr int kRows = 16;
constexpr int kRowPitch = 28;
// Status 2 shows a zone in play; any other value covers its row.
constexpr int kActiveStatus = 2;
// Remote-control block of a zone edit: kind 5, the zone as index, a code per control.
constexpr int kBlockKind = 5;
constexpr int kProgramCode = 14, kKeyLowCode = 15, kKeyHighCode = 16, kStatusCode = 0;
constexpr int kEventType = 43;

// The multi's zone count, clamped to the sixteen rows there are (0 when the common part does
// not reach its byte).
int zoneCount (const ObjMultiClass& multi);
// The zone's program, keys and status (0 for what the zone does not hold).
ZoneRowData readZone (const ObjMultiClass& multi, int zone);
} // namespace zonerows

// A translucent cover over a zone row that is not in play; a press on it selects the row.
class courtain : public juce::Component, public juce::ChangeBroadcaster
{
public:
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;
};

// The sixteen key zones of the edited multi: per zone its program, lowest and highest key and
// a key strip to drag the zone, each edit sent to the instrument at once as a remote-control
// block on MIDI channel 1. Rows beyond the multi's zone count are hidden; a zone not in play
// is covered. The editor keeps no zone data of its own: the controls hold what is shown.
class ZonesArray : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    explicit ZonesArray (PageServices& services);
    ~ZonesArray() override;

    void refreshRows();
    void loadZones (const ObjMultiClass& multi);
    void setPosition (int x);

    int getZoneCount() const noexcept { return zoneCount; }
    int getSelectedRow() const noexcept { return selectedRow; }
    VekCont& getProgram (int row) { return *programs.getUnchecked (row); }
    VekCont& getKeyLow (int row) { return *keyLows.getUnchecked (row); }
    VekCont& getKeyHigh (int row) { return *keyHighs.getUnchecked (row); }
    VekCont& getStatus (int row) { return *statuses.getUnchecked (row); }
    ZoneKeyClass& getKeyStrip (int row) { return *keyStrips.getUnchecked (row); }
    courtain& getCover (int row) { return *covers.getUnchecked (row); }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override {}

private:
    void buildRows();
    void setRowShown (int row, bool shown);

    PageServices& services;
    int selectedRow = -1;
    juce::OwnedArray<VekCont> programs;
    int zoneCount = 1;
    bool selectionMode = false;
    juce::OwnedArray<courtain> covers;
    juce::OwnedArray<VekCont> keyLows, keyHighs, statuses;
    juce::OwnedArray<ZoneKeyClass> keyStrips;

    JUCE_DECLARE_NON_COPYABLE (ZonesArray)
};
