#pragma once
#include "core/JuceIncludes.h"

// The names of the chosen MIDI ports (slot 0 input, 1 output, 2 unused) and the file that
// keeps them, "t7310ports.dat": each name as one byte per character, followed by 0F, 10
// and 11 in turn.
class PortNamesFile
{
public:
    static constexpr const char* kNoPort = "NONE";
    // No real names file comes near this; a larger one is not read.
    static constexpr juce::int64 kMaxFileBytes = 64 * 1024;

    PortNamesFile();

    // Mode 0 reads the file (writing it when it is missing or shorter than 3 bytes), mode 1
    // writes it. A file without both separators in order leaves the names as they are.
    void loadOrSave (int mode);

    const juce::StringArray& getNames() const noexcept { return names; }
    juce::String getName (int slot) const { return names[slot]; }
    // Slot 0 (input) or 1 (output); an empty name is kept as "NONE", which the file can hold.
    void setName (int slot, const juce::String& name);

    // Slot 0 (input) or 1 (output) after a menu choice among deviceNames: "NONE" for 0,
    // the device's name for 1..n, nothing for anything else.
    void rememberChoice (int slot, const juce::StringArray& deviceNames, int choice);

    // The names from the bytes of a file; false when the separators are missing or out of order.
    static bool parse (const juce::MemoryBlock& data, juce::String& input, juce::String& output);

private:
    void write() const;

    juce::StringArray names;
};
