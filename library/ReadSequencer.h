#pragma once
#include "core/PageServices.h"
#include <deque>

// Reads objects from the instrument into the object stores, one number at a time: for each
// number it asks for the object's information (size and name), then for its data in chunks
// of at most 2048 bytes, and stores the whole object behind its 20-byte name block. A
// negative acknowledge passes the number over; only one that says the instrument has no
// object of that number removes the stored one, any other refusal keeps it and is counted.
// After a run over multis it fetches the multi info of every multi received.
//
// The run lives in the transfer state of the page face (transfer()); every reply moves it one
// step on, and exactly one request is outstanding at a time. Message thread only. What the
// dialog shows is told to its View; the sequencer never touches a component.
class ReadSequencer
{
public:
    // What the progress dialog shows. The sequencer calls these while it runs; none of them
    // may delete the sequencer.
    class View
    {
    public:
        virtual ~View() = default;
        virtual void fillWidthChanged (int width) = 0;
        virtual void statusChanged (const juce::String& text) = 0;
        virtual void captionChanged (const juce::String& text) = 0;
        // The range the run goes over, after the clamps.
        virtual void rangeChanged (int first, int last) = 0;
        // The run is over: the dialog closes as if CANCEL had been pressed.
        virtual void runFinished() = 0;
    };

    static constexpr int kAllKinds = 999;
    static constexpr int kBarWidth = 384;
    static constexpr int kChunkBytes = 2048;
    // The highest number two 7-bit digits can carry.
    static constexpr int kHighestWireNumber = 16383;

    ReadSequencer (PageServices& services, View& view);

    //==============================================================================
    // The decisions, as plain functions.
    struct Range
    {
        int first = 1, last = 1;
        bool operator== (const Range& o) const noexcept { return first == o.first && last == o.last; }
    };
    // "Programs", "Multi", ... (empty for a kind without a name).
    static juce::String objectKindName (int kind);
    // The range proposed when the dialog opens.
    static Range defaultRange (int kind);
    // The range START runs over: the kind's ceilings, first at least 1, last at least first.
    static Range clampRange (int kind, int first, int last);
    // A field's text as a decimal number: 0 when it holds none, saturated far above any number.
    static int parseNumber (const juce::String& text);
    static juce::String nackName (int code);
    // Whether the kind has a store that received objects go into (and "not found" clears).
    static bool hasStore (int kind);
    // The progress bar's fill for the current number within the range, 1 to 384 pixels.
    static int fillWidth (int current, int first, int last);
    static juce::String statusText (int current, const juce::String& receivedName);
    // Requests as sendInstrumentSysex takes them (four placeholder bytes in front, F7 last).
    static juce::MemoryBlock makeInformationRequest (int type, int number);
    static juce::MemoryBlock makeDataRequest (int type, int number, int offset, int count);

    //==============================================================================
    // The run.
    // Prepares a run of a kind (999: every kind, Programs first) in a mode, or a single read.
    void startTransfer (int kind, int mode, bool single);
    // START in receive mode: clamps the range, arms the transfer state and asks for the first
    // number. Nothing in any other mode.
    void startReceive (int first, int last);
    void requestObjectInfo (int type, int number);
    // One reply of the instrument, without its F0.
    void handleReply (const juce::MemoryBlock& reply);
    void showProgress();

    int getKind() const noexcept { return kind; }
    int getMode() const noexcept { return mode; }
    int getFirst() const noexcept { return first; }
    int getLast() const noexcept { return last; }
    bool isSingle() const noexcept { return single; }
    bool isAllKinds() const noexcept { return allKinds; }
    const juce::String& getReceivedName() const noexcept { return receivedName; }
    size_t getPendingMultiInfoCount() const noexcept { return multiList.size(); }
    // Numbers the instrument refused since the dialog opened for reasons other than not
    // holding them (their stored objects were kept).
    int getRefusedCount() const noexcept { return refusedCount; }

private:
    void handleObjectReply (const juce::MemoryBlock& reply);
    void handleObjectInfo (const juce::MemoryBlock& reply);
    void handleObjectData (const juce::MemoryBlock& reply);
    void handleNegativeAcknowledge (const juce::MemoryBlock& reply);
    void handleMultiInfo (const juce::MemoryBlock& reply);
    void requestObjectData (int offset, int count);
    void storeObject (int type, int number, const juce::MemoryBlock& data);
    void clearObject (int type, int number);
    // The current number is done (stored, passed over or refused): on to the next one, or the
    // end of a single read.
    void objectDone();
    void requestNextMultiInfo();
    void runFinished();
    void send (const juce::MemoryBlock& prepared);

    PageServices& services;
    View& view;

    juce::String receivedName;
    juce::MemoryBlock nameBlock;
    std::deque<int> multiList;
    int multiInfoAskedFor = 0;
    int mode = 0;
    int kind = 0;
    bool allKinds = false;
    int first = 1, last = 1;
    bool single = false;
    int refusedCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ReadSequencer)
};
