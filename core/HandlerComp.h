#pragma once
#include "core/JuceIncludes.h"

// Tells the processor, through its change message, that host parameter updates are pending.
class HandlerComp : public juce::Component, public juce::ChangeBroadcaster, private juce::AsyncUpdater
{
public:
    HandlerComp() = default;
    ~HandlerComp() override { cancelPendingUpdate(); }

    // From any thread but the audio thread (it may take a lock and write to the message
    // queue): the change message follows on the message thread, once for several calls.
    void announceHostUpdates() { triggerAsyncUpdate(); }
    // Whether an announcement waits for the message thread (a look, for tests).
    bool isAnnouncementPending() const noexcept { return isUpdatePending(); }
    // Message thread: delivers an announcement still pending now.
    void deliverPendingAnnouncement()
    {
        handleUpdateNowIfNeeded();
        dispatchPendingMessages();
    }

private:
    // The listener list is read here, on the message thread, where it is changed.
    void handleAsyncUpdate() override { sendSynchronousChangeMessage(); }
};

// MidiCntrState's listener interface: called on the thread that posted, or for words posted
// by the audio thread on the MIDI state's notifier thread, so it must only schedule work.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void stateChanged() = 0;
};

// The port-open interface of MidiCntrState.
class MIDI_OUTListener
{
public:
    virtual ~MIDI_OUTListener() = default;
    virtual void openPort (bool isInput, int deviceIndex) = 0;
    virtual void portNameChanged (juce::String name) = 0;
};
