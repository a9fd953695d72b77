/*
 * Loads and saves the plug-in's settings list and copies its switches and MIDI delay table into
 * the atomics the audio thread reads. loadOrSave fills or writes the list. applySwitches then
 * reads entries 43, 47, 8 and 46 and calls loadSyncSettings, which repairs the latency entries and
 * fills the delay table. getLatency and setLatency act only on codes below the count that
 * loadSyncSettings sets.
 */
#include "core/SettingsStore.h"
#include "core/DataFolder.h"
#include "core/BuildConfig.h"

void SettingsStore::writeDefaults()
{
    list = settings::defaults();
}

void SettingsStore::loadOrSave (int mode)
{
    const auto file = settingsFile();

    if (mode == 1)
    {
        // Mode 1 writes the list as it stands, whatever its length, and ignores whether the write
        // succeeded.
        settings::writeSettingsText (file, settings::joinSettingsTokens (list));
        return;
    }

    if (! file.existsAsFile())
    {
        writeDefaults();
        settings::writeSettingsText (file, settings::joinSettingsTokens (list));
        // When the defaults could not be written, the list keeps them; defaults() already holds
        // all 55 entries, so no padding is needed.
        if (! file.existsAsFile())
            return;
    }

    const auto entries = settings::splitSettingsTokens (settings::readSettingsText (file));
    // Fewer than three tokens, as from an empty, garbled or oversized file (readSettingsText
    // returns empty for those), falls back to the defaults. Entries past the 55th are dropped.
    if (entries.size() >= 3)
    {
        list.clear();
        for (int i = 0; i < juce::jmin (entries.size(), settings::kNumEntries); ++i)
            list.add (entries[i]);
    }
    else
    {
        writeDefaults();
    }

    // A short file, say 20 tokens, is padded with "0" up to entry 54, so every index reads as
    // something.
    while (list.size() < settings::kNumEntries)
        list.add ("0");
}

void SettingsStore::applySwitches()
{
    clockOutput = entryAsInt (settings::clockOnOff) == 1 ? 1 : 0;
    programChangeAutomation = entryAsInt (settings::programChangeWithAutomation) == 1 ? 1 : 0;
    // The VST3 deliverable keeps the THRU entries of a shared settings file and uses neither.
    if constexpr (quenda::kIsVst2Build)
    {
        thruHostToOut = entryAsInt (settings::thruHostToOut) == 1;
        thruInToHost = entryAsInt (settings::thruInToHost) == 1;
    }
    loadSyncSettings();
}

void SettingsStore::loadSyncSettings()
{
    latencyMode = 0;
    // A file without 333 in entry 10 gets 333 there, "0" in entries 11 to 16, "402" in entry 17
    // and "0" in entry 18.
    if (entryAsInt (settings::latencyMarker) != settings::kLatencyMarkerValue)
    {
        setEntry (settings::latencyMarker, juce::String (settings::kLatencyMarkerValue));
        for (int i = settings::latencyFirst; i < settings::syncClass; ++i)
            setEntry (i, "0");
        setEntry (settings::syncClass, "402");
        setEntry (settings::latencyClass6, "0");
    }

    // latencyMode was set to 0 just above, so here bufferClass takes 0; entry 17 is read only in
    // mode 1.
    bufferClass = latencyMode == 1 ? entryAsInt (settings::syncClass) : 0;

    // Codes 0..5 from entries 11..16, code 6 from entry 18.
    int code = 0;
    for (int index : { 11, 12, 13, 14, 15, 16, 18 })
        midiDelays[(size_t) code++] = entryAsInt (index);
    // The count is stored only after the table is filled; until the first load it is 0, so
    // getLatency returns 0 for every code.
    numMidiDelays = kNumMidiDelays;
}

int SettingsStore::getLatency (int code) const noexcept
{
    // A buffer class of 100 or more, or a code outside 0 to 6, gives 0 ms.
    if (bufferClass.load (std::memory_order_relaxed) < 100 && juce::isPositiveAndBelow (code, numMidiDelays.load()))
        return midiDelays[(size_t) code].load (std::memory_order_relaxed);
    return 0;
}

void SettingsStore::setLatency (int code, int ms) noexcept
{
    if (juce::isPositiveAndBelow (code, numMidiDelays.load()))
        midiDelays[(size_t) code].store (ms, std::memory_order_relaxed);
}

juce::Array<int> SettingsStore::getMidiDelays() const
{
    juce::Array<int> table;
    for (int i = 0; i < numMidiDelays.load(); ++i)
        table.add (midiDelays[(size_t) i].load());
    return table;
}
