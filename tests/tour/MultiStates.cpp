// MULTI mode with a chosen multi: its three zones (the second one muted by its status), its
// description, and the description editor in its editing form.
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/MultiRecordBuilder.h"
#include "support/SimInstrument.h"
#include "tour/Tour.h"

namespace
{
constexpr int multiType = 155;

// A multi named "Tour Split Layer" with three zones: a bass below C3, a muted pad above it
// and strings over the middle.
juce::MemoryBlock threeZoneMulti()
{
    struct Zone { int program, low, high, status; };
    std::vector<BuiltZone> zones;
    for (const auto& z : { Zone { 12, 0, 47, 2 }, Zone { 140, 48, 127, 1 }, Zone { 301, 36, 96, 2 } })
    {
        auto zone = buildZone ({});
        putByte (zone.bytes, 2, z.status);
        putByte (zone.bytes, 18, z.low);
        putByte (zone.bytes, 19, z.high);
        putWord (zone.bytes, (size_t) zone.programArea, z.program);
        zones.push_back (zone);
    }
    auto record = buildMulti (zones);
    const char name[] = "Tour Split Layer    ";
    record.copyFrom (name, 0, 20);
    return record;
}

StpSelClass* multiWithThreeZones (TourStop& stop)
{
    stop.openLaterEditor();
    stop.waitUntilOnline();
    stop.pressTab (AppBar::multiTab);
    auto* page = stop.window().getSetupSelector();
    const auto* store = stop.services().storeOfType (multiType);
    if (page == nullptr || store == nullptr)
        return page;
    const auto present = store->listRecordNumbers (4, 0);
    const int number = present.size() > 2 ? present[2] : 1;
    stop.services().storeObject (multiType, number, threeZoneMulti(), {});
    page->setListFilter (4, 0);
    page->getList().selectByValue (number);
    stop.pumpUntil ([page] { return page->getZoneEditor().getZoneCount() == 3; });

    // The instrument tells the multi's description, which the selector's view follows.
    const juce::String text ("Bass split under a muted pad, strings layered over the middle.@Hold the pedal for the pad.");
    if (stop.instrument != nullptr)
        stop.instrument->send (SimInstrument::multiInfoReply (number, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())));
    stop.pumpUntil ([page] { return page->getDescriptionEditor().getDescriptionText().isNotEmpty(); });
    return page;
}

void threeZones (TourStop& stop)
{
    multiWithThreeZones (stop);
}

void descriptionEditorOpen (TourStop& stop)
{
    auto* page = multiWithThreeZones (stop);
    if (page == nullptr)
        return;
    auto& description = page->getDescriptionEditor();
    description.openEditor (page->getWidth(), page->getHeight());
    stop.pump();
}

TourRegistration zones ("multi-three-zones", 41, threeZones);
TourRegistration description ("multi-description-editor", 42, descriptionEditorOpen);
} // namespace
