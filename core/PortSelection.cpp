#include "core/PortSelection.h"

namespace
{
int findDevice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
{
    // Names of two characters or fewer never match.
    if (name.length() > 2)
        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).name == name)
                return i + 1;
    return 0;
}
} // namespace

PortSelection::PortSelection (juce::MidiInputCallback& inputCallback) : callback (inputCallback) {}

void PortSelection::openNamedPorts()
{
    // Made once: the input, audio and hold-back threads send through it, so it is never
    // replaced while they may.
    if (ports == nullptr)
        ports = std::make_unique<MIDI_PORTS_Control>();
    namesFile.loadOrSave (0);
    openInputByIndex (findInputDevice (namesFile.getName (0)));
    openOutputByIndex (findOutputDevice (namesFile.getName (1)));
}

void PortSelection::release()
{
    // The input's thread answers through the port layer: it stops before the layer goes.
    if (ports != nullptr)
        ports->closeDevice (true, ports->getOpenInputIndex());
    ports.reset();
}

void PortSelection::openPort (bool isInput, int deviceIndex)
{
    if (ports == nullptr)
        return;
    if (isInput)
        ports->openInput (deviceIndex, &callback);
    else
        ports->openOutput (deviceIndex);
}

int PortSelection::findInputDevice (const juce::String& name) const
{
    return ports != nullptr ? findDevice (ports->getBackend().getInputs(), name) : 0;
}

int PortSelection::findOutputDevice (const juce::String& name) const
{
    return ports != nullptr ? findDevice (ports->getBackend().getOutputs(), name) : 0;
}

void PortSelection::selectInput (int choice)
{
    if (ports == nullptr)
        return;
    namesFile.rememberChoice (0, ports->getInputNames(), choice);
    openInputByIndex (choice);
}

void PortSelection::selectOutput (int choice)
{
    if (ports == nullptr)
        return;
    namesFile.rememberChoice (1, ports->getOutputNames(), choice);
    openOutputByIndex (choice);
}

void PortSelection::openInputByIndex (int choice)
{
    if (ports == nullptr)
        return;
    closeInput();
    if (choice > 0)
    {
        ports->updateDeviceList (true);
        openPort (true, choice - 1);
    }
}

void PortSelection::openOutputByIndex (int choice)
{
    if (ports == nullptr)
        return;
    if (choice > 0)
    {
        ports->updateDeviceList (false);
        openPort (false, choice - 1);
    }
    else if (choice == 0)
    {
        // "NONE" means no output: the one in use is closed and freed for other programs.
        ports->closeDevice (false, ports->getOpenOutputIndex());
    }
}

void PortSelection::closeInput()
{
    if (ports != nullptr)
        ports->closeDevice (true, ports->getOpenInputIndex());
}
