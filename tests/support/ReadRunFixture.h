#pragma once
#include "library/ReadSequencer.h"
#include "model/FIFO_Class.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/InstrumentLinkFixture.h"

// A read sequencer driven by the transfer state's change message, as its dialog drives it,
// with a MIDI state linked to the simulated instrument. It records what the dialog would show.
class ReadRunFixture : public InstrumentLinkFixture, public ReadSequencer::View, public juce::ChangeListener
{
protected:
    ReadRunFixture()
    {
        instrument->setPieceSize (256);
        services->transfer().addChangeListener (this);
    }

    ~ReadRunFixture() override
    {
        services->transfer().removeChangeListener (this);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        for (const auto& reply : services->transfer().takeReplies())
            if (sequencer != nullptr)
                sequencer->handleReply (reply);
    }

    void fillWidthChanged (int width) override { fills.push_back (width); }
    void statusChanged (const juce::String& text) override { statuses.add (text); }
    void captionChanged (const juce::String& text) override { captions.add (text); }
    void rangeChanged (int first, int last) override { ranges.push_back ({ first, last }); }
    void runFinished() override { ++finished; }

    // Starts a range run of a kind, as START does, with the replies routed to the transfer state.
    void startRun (int kind, int first, int last)
    {
        services->setRepliesToTransfer (true);
        sequencer->startTransfer (kind, ProgBarMode::receive, false);
        sequencer->startReceive (first, last);
    }

    // Lets the run go on until it finishes or waits for a reply that never comes. The run's
    // requests reach the simulated instrument on this thread, within the call that sends them,
    // and its answers reach the state on the input's thread: once the answers are delivered,
    // the messages they posted are delivered and no new request went out, nothing is left
    // that could move the run on. True when the run finished.
    bool runUntilFinishedOrStalled()
    {
        for (;;)
        {
            const auto heard = instrument->received().size();
            if (! instrument->waitUntilAnswersDelivered())
                return false;
            deliverPendingMessages();
            if (finished > 0)
                return true;
            if (instrument->received().size() == heard)
                return false;
        }
    }

    // The requests the instrument heard, one line each: "info t n", "data t n offset count",
    // "multi n".
    juce::StringArray requestsHeard() const
    {
        juce::StringArray lines;
        for (const auto& m : instrument->received())
        {
            const auto b = toInts (m);
            if (b.size() == 13 && b[5] == 0x5a && b[6] == 0x20)
                lines.add ("info " + juce::String (b[8] + 128 * b[9]) + " " + juce::String (b[10] + 128 * b[11]));
            else if (b.size() == 19 && b[5] == 0x5a)
                lines.add ("data " + juce::String (b[8] + 128 * b[9]) + " " + juce::String (b[10] + 128 * b[11]) + " "
                           + juce::String (b[12] + 128 * b[13] + 16384 * b[14]) + " "
                           + juce::String (b[15] + 128 * b[16] + 16384 * b[17]));
            else if (b.size() == 13 && b[5] == 0x0b)
                lines.add ("multi " + juce::String (b[6] * 128 + b[7]));
        }
        return lines;
    }

    ObjectBankStore& storeOf (int type) { return *state->getRN7().getStoreOfType (type); }

    // An object whose first 20 bytes are its name, the rest a pattern of every byte value.
    static juce::MemoryBlock makeObject (const juce::String& name, int size, int seed = 0)
    {
        juce::MemoryBlock object ((size_t) size, true);
        auto* bytes = static_cast<juce::uint8*> (object.getData());
        for (int i = 0; i < size; ++i)
            bytes[i] = (juce::uint8) (i * 13 + seed * 7 + 1);
        const auto padded = name.paddedRight (' ', 20);
        for (int i = 0; i < juce::jmin (20, size); ++i)
            bytes[i] = (juce::uint8) padded[i];
        return object;
    }

    // What the store keeps of a received object: its name block, then its bytes.
    static juce::MemoryBlock storedForm (const juce::MemoryBlock& object, const juce::String& name)
    {
        juce::MemoryBlock record;
        record.append (name.paddedRight (' ', 20).toRawUTF8(), 20);
        record.append (object.getData(), object.getSize());
        return record;
    }

    std::unique_ptr<ReadSequencer> sequencer = std::make_unique<ReadSequencer> (*services, *this);
    std::vector<int> fills;
    juce::StringArray statuses, captions;
    std::vector<std::pair<int, int>> ranges;
    int finished = 0;
};
