#pragma once
#include "core/MidiPortsControl.h"
#include "core/PortNamesFile.h"

// Which MIDI ports are open: the ports named in the port-names file at start-up, and the
// menu choices afterwards (choice 0 is "NONE", 1..n the n-th device of the system's
// current list). Message thread only; the port layer itself is safe for senders.
class PortSelection
{
public:
    explicit PortSelection (juce::MidiInputCallback& inputCallback);

    // Creates the port layer (the first time), reads the names file and opens the named ports.
    void openNamedPorts();
    // Closes everything and releases the port layer.
    void release();

    MIDI_PORTS_Control* getPorts() const noexcept { return ports.get(); }
    PortNamesFile& getNamesFile() noexcept { return namesFile; }
    const PortNamesFile& getNamesFile() const noexcept { return namesFile; }

    void openPort (bool isInput, int deviceIndex);
    int findInputDevice (const juce::String& name) const;
    int findOutputDevice (const juce::String& name) const;
    void selectInput (int choice);
    void selectOutput (int choice);
    void openInputByIndex (int choice);
    void openOutputByIndex (int choice);
    void closeInput();

private:
    juce::MidiInputCallback& callback;
    PortNamesFile namesFile;
    std::unique_ptr<MIDI_PORTS_Control> ports;
};
