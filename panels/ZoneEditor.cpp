/*
 * Builds and drives the sixteen zone rows of a multi. buildRows creates each row's hidden controls
 * (program box, low and high key boxes, an off-screen status box, a key strip and a cover), gives
 * them their remote-control addresses and registers the editor as their change listener. loadZones
 * then fills the rows the multi holds from its parameters and covers zones not in play.
 * changeListenerCallback keeps each row's keys and strip in step, sends strip drags to the
 * instrument and turns a cover press into a selected row.
 */
#include "panels/ZoneEditor.h"
#include "look/LookResources.h"
#include "model/MultiObject.h"

namespace zonerows
{
namespace
{
// Byte offset of the zone count in the common block of the older format; the newer format takes
// its offset from MultiLayout.
constexpr int kOlderFormatZoneCount = 49;
constexpr int kProgramId = 93, kKeyLowId = 17, kKeyHighId = 18, kStatusId = 2;
} // namespace

int zoneCount (const ObjMultiClass& multi)
{
    juce::MemoryBlock common;
    multi.getCommonBlock (common);
    const SafeBytes bytes (common);
    const int position = multi.hasNewerFormat() ? MultiLayout::zoneCount : kOlderFormatZoneCount;
    // The count is a byte, but there are sixteen zones at most.
    return juce::jmin (bytes.u8 (position), kRows);
}

ZoneRowData readZone (const ObjMultiClass& multi, int zone)
{
    ZoneRowData row;
    // Only the low 16 bits of the program are kept, e.g. 0x12345 becomes 0x2345; the four ids are
    // the same ones buildRows gives the row controls.
    row.program = multi.getParameter (kEventType, zone, kProgramId) & 0xFFFF;
    row.keyLow = multi.getParameter (kEventType, zone, kKeyLowId);
    row.keyHigh = multi.getParameter (kEventType, zone, kKeyHighId);
    row.status = multi.getParameter (kEventType, zone, kStatusId);
    return row;
}
} // namespace zonerows

//==============================================================================
void courtain::paint (juce::Graphics& g)
{
    // An alpha of 0x99 is about 60% black, so the covered row stays readable beneath it.
    g.fillAll (juce::Colour (0x99000000));
}

void courtain::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

//==============================================================================
ZonesArray::ZonesArray (PageServices& s) : services (s)
{
    buildRows();
}

ZonesArray::~ZonesArray()
{
    // Unregisters the five kinds of control buildRows registered; status boxes never were. All
    // arrays hold kRows entries, so the size of covers serves for all of them.
    for (int i = 0; i < covers.size(); ++i)
    {
        covers[i]->removeChangeListener (this);
        keyLows[i]->removeChangeListener (this);
        keyHighs[i]->removeChangeListener (this);
        programs[i]->removeChangeListener (this);
        keyStrips[i]->removeChangeListener (this);
    }
}

void ZonesArray::buildRows()
{
    using namespace zonerows;
    for (int i = 0; i < kRows; ++i)
    {
        // addChildComponent leaves every control hidden until loadZones shows the held rows.
        // Covers are added before their row's controls and so lie beneath them, which is why
        // loadZones brings each shown cover to the front.
        addChildComponent (covers.add (new courtain()));
        for (auto* list : { &programs, &keyLows, &keyHighs, &statuses })
            addChildComponent (list->add (new VekCont (services)));
        addChildComponent (keyStrips.add (new ZoneKeyClass()));
    }

    struct ControlSpec
    {
        juce::OwnedArray<VekCont>* list;
        int id;
        const char* label;
        int minimum, maximum, valueTextCode, style, x, dy, w, h, code;
    };
    const ControlSpec specs[] = {
        { &programs, 93, "Program Assign", 0, 8191, 2100, VekCont::pictureBox, 25, 9, 140, 22, kProgramCode },
        { &keyLows, 17, "Key Zone Low", 0, 127, 777, VekCont::dragBox, 168, 10, 36, 18, kKeyLowCode },
        { &keyHighs, 18, "Key Zone High", 0, 127, 777, VekCont::dragBox, 552, 10, 36, 18, kKeyHighCode },
        // Never shown: it holds the zone's status for the covers.
        { &statuses, 2, "Status", 1, 2, 327, VekCont::valueBox, -100, 9, 80, 18, kStatusCode },
    };

    for (int i = 0; i < kRows; ++i)
    {
        // Row 2, for example, starts at y 56, which puts its program box at (25, 65, 140, 22).
        const int y = kRowPitch * i;
        covers[i]->addChangeListener (this);
        keyLows[i]->addChangeListener (this);
        keyHighs[i]->addChangeListener (this);
        programs[i]->addChangeListener (this);
        keyStrips[i]->addChangeListener (this);

        for (const auto& spec : specs)
        {
            auto& control = *(*spec.list)[i];
            control.setParameter (spec.id, spec.label, spec.minimum, spec.maximum, spec.valueTextCode);
            control.setStyle (spec.x, y + spec.dy, spec.w, spec.h, spec.style);
            if (spec.list == &programs)
                control.applyStyleColours (1);
            if (spec.style == VekCont::dragBox)
                control.dragPixelsPerStep = 3.0f;
            control.scale = 1.0f;
            control.setBounds (spec.x, y + spec.dy, spec.w, spec.h);
            control.addressA = kBlockKind;
            control.channel = 0;
            // The zone index goes into addressB, so each row's controls address their own zone.
            control.addressB = i;
            control.addressC = 0;
            control.addressD = 0;
            control.addressE = spec.code;
            control.type = kEventType;
        }
        // The strip fills the gap between the low key box, which ends at x 204, and the high key
        // box, which starts at x 552.
        keyStrips[i]->setBounds (206, y + 11, ZoneKeyClass::stripWidth, 14);
        keyStrips[i]->setZone (0, 0);
    }
}

void ZonesArray::setRowShown (int row, bool shown)
{
    // Covers and status boxes are not touched here: loadZones places the covers itself, and the
    // status boxes stay off-screen.
    programs[row]->setVisible (shown);
    keyLows[row]->setVisible (shown);
    keyHighs[row]->setVisible (shown);
    keyStrips[row]->setVisible (shown);
}

void ZonesArray::refreshRows()
{
    // Hiding every row first makes the second pass a real visibility change for each control. All
    // sixteen rows then show, whatever the zone count, until the next loadZones.
    for (int i = 0; i < zonerows::kRows; ++i)
        setRowShown (i, false);
    for (int i = 0; i < zonerows::kRows; ++i)
        setRowShown (i, true);
    repaint();
}

void ZonesArray::setPosition (int x)
{
    // Sixteen rows at a pitch of 28, starting at y 8, end at y 456, inside the height of 460.
    setBounds (x, 154, 670, 460);
}

void ZonesArray::loadZones (const ObjMultiClass& multi)
{
    using namespace zonerows;
    // Rows at or beyond the count are hidden but keep the values their controls last held.
    zoneCount = zonerows::zoneCount (multi);
    for (int i = 0; i < kRows; ++i)
    {
        const bool held = i < zoneCount;
        if (held)
        {
            const auto zone = readZone (multi, i);
            statuses[i]->setValue (zone.status);
            programs[i]->setValue (zone.program);
            keyLows[i]->setValue (zone.keyLow);
            keyHighs[i]->setValue (zone.keyHigh);
            // The strip takes the values the controls hold after setValue, not the raw zone
            // values.
            keyStrips[i]->setZone (keyLows[i]->getValue(), keyHighs[i]->getValue());
        }
        setRowShown (i, held);

        auto& cover = *covers[i];
        if (held && statuses[i]->getValue() != kActiveStatus)
        {
            // The cover spans x 25 to 589, over the program box, the strip and both key boxes (the
            // high one ends at 588). toFront (false) lifts it above them without taking focus.
            cover.setBounds (25, 8 + kRowPitch * i, 564, 26);
            cover.setVisible (true);
            cover.toFront (false);
        }
        else
        {
            // An unused cover is also moved off the panel, so it cannot catch presses.
            cover.setBounds (-10, -10, 5, 5);
            cover.setVisible (false);
        }
    }
    repaint();
}

void ZonesArray::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < zonerows::kRows; ++i)
    {
        auto& low = *keyLows[i];
        auto& high = *keyHighs[i];
        auto& strip = *keyStrips[i];
        // A source that is none of this row's low, high, strip, cover or program controls (a
        // status box, for instance) moves the search on to the next row, so it changes nothing.
        if (source == &low)
        {
            // The other key follows on screen only: the instrument keeps its own order.
            if (low.getValue() >= high.getValue())
                high.setValue (low.getValue());
            // E.g. raising low to 60 over a high of 48 moves high to 60 and the strip to 60..60.
            strip.setZone (low.getValue(), high.getValue());
        }
        else if (source == &high)
        {
            if (low.getValue() >= high.getValue())
                low.setValue (high.getValue());
            strip.setZone (low.getValue(), high.getValue());
        }
        else if (source == &strip)
        {
            // A strip drag sends both keys to the instrument, the low key first.
            for (auto [control, key] : { std::pair { &low, strip.getZoneLow() }, std::pair { &high, strip.getZoneHigh() } })
            {
                control->setValue (key);
                control->postValueEvent();
                control->sendValue();
            }
        }
        else if (source == covers[i])
        {
            // Listeners of this editor read the chosen row through getSelectedRow.
            selectedRow = i;
            sendChangeMessage();
        }
        else if (source != programs[i])
        {
            continue;
        }
        // The controls' own event lists are not read here; keep them from growing.
        for (auto* control : { &low, &high, programs[i] })
            control->drainEvents ([] (ControlEvent) {});
        // At most one row owns the source, so the search stops at the first match.
        return;
    }
}

void ZonesArray::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF161616));
    g.setFont (lookFont ("Arial", 11.0f));
    g.setColour (juce::Colour (0xFFDDDDDD));
    // Row labels are 1-based and right-aligned in an 18-pixel column left of the program boxes;
    // they are drawn only for the zones the multi holds.
    for (int i = 0; i < juce::jmin (zoneCount, zonerows::kRows); ++i)
        g.drawText (juce::String (i + 1) + ".", 0, 8 + zonerows::kRowPitch * i, 18, zonerows::kRowPitch,
                    juce::Justification::centredRight, false);
}

void ZonesArray::paintOverChildren (juce::Graphics& g)
{
    // The highlight needs both selectionMode and a selected row from 0 to 15; the starting value
    // of -1 draws nothing.
    if (! selectionMode || ! juce::isPositiveAndBelow (selectedRow, zonerows::kRows))
        return;
    g.setColour (juce::Colours::white.withAlpha (0.3f));
    g.drawRect (0, 8 + zonerows::kRowPitch * selectedRow, getWidth(), zonerows::kRowPitch);
}
