#pragma once
#include "core/JuceIncludes.h"

// The event word of widgets and pages: kind in bits 48-63, parameter 32-47, type 20-31,
// channel 16-19, value 0-15. Words are built by addition, not by OR, so a term that leaves its
// field borrows from the field above (a negative list value lowers type and channel by one;
// type x 16 + channel of 0x8000 or more lowers the parameter by one). Readers rely on this.
struct ControlEvent
{
    juce::int64 word = 0;

    // How the value enters the word: parameter controls add it as an unsigned 16-bit number
    // (-1 travels as 0xFFFF), the list widgets as a signed 32-bit number.
    enum class ValueTerm { unsigned16, signed32 };

    // typeAndChannel is type x 16 + channel; a few kinds put the channel alone there.
    static ControlEvent fromTerms (int kind, int parameter, int typeAndChannel, int value,
                                 ValueTerm term = ValueTerm::unsigned16) noexcept
    {
        const auto head = (juce::int64) kind * ((juce::int64) 1 << 48) + (juce::int64) parameter * ((juce::int64) 1 << 32);
        const auto tc = (juce::int32) (juce::uint32) (((juce::uint32) typeAndChannel & 0xFFFFu) << 16);
        const auto v = term == ValueTerm::unsigned16 ? (juce::int64) ((juce::uint32) value & 0xFFFFu) : (juce::int64) value;
        return { head + tc + v };
    }

    static ControlEvent compose (int kind, int parameter, int type, int channel, int value,
                                 ValueTerm term = ValueTerm::unsigned16) noexcept
    {
        return fromTerms (kind, parameter, type * 16 + channel, value, term);
    }

    int kind() const noexcept      { return (int) (word >> 48); }
    int parameter() const noexcept { return (int) ((word >> 32) & 0xFFFF); }
    int type() const noexcept      { return (int) ((word >> 20) & 0xFFF); }
    int channel() const noexcept   { return (int) ((word >> 16) & 0xF); }
    int value() const noexcept     { return (int) (juce::int16) (juce::uint16) (word & 0xFFFF); }

    bool operator== (const ControlEvent& other) const noexcept { return word == other.word; }
    bool operator!= (const ControlEvent& other) const noexcept { return word != other.word; }
};

class TavBut;
class TavCont;

// The widgets' listener interfaces: one callback each, called on the message thread while the
// mouse or button event is handled.
class tavbutListener
{
public:
    virtual ~tavbutListener() = default;
    virtual void tavButtonClicked (TavBut* button, int buttonId) = 0;
};

class TavContListener
{
public:
    virtual ~TavContListener() = default;
    virtual void tavContChanged (TavCont* control, ControlEvent event) = 0;
};

// Commands of the caption control.
enum WinToolCommand
{
    winToolMinimise = 120,
    winToolMaximise = 121,
    winToolClose = 122
};

class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void winToolCommand (int command) = 0;
};

// A widget's listeners, on the message thread: duplicates ignored, called last registered
// first. A listener removed during a call (a page closing) is not called, and a listener may
// delete the widget, and this list with it: the call then ends without touching either.
template <typename Listener>
class WidgetListenerList
{
public:
    WidgetListenerList() = default;
    ~WidgetListenerList()
    {
        for (auto* frame = calls; frame != nullptr; frame = frame->outer)
            frame->listDeleted = true;
    }

    void add (Listener* listener)
    {
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }

    void remove (Listener* listener)
    {
        const int index = listeners.indexOf (listener);
        if (index < 0)
            return;
        listeners.remove (index);
        // Calls in progress keep their place: the listeners they have yet to call stay theirs.
        for (auto* frame = calls; frame != nullptr; frame = frame->outer)
            if (index < frame->index)
                --frame->index;
    }

    // The frame's address is kept only while the call runs; when a listener deletes the list,
    // nothing is written to it again (GCC cannot see that the pointer never outlives the call).
   #if defined (__GNUC__) && ! defined (__clang__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wdangling-pointer"
   #endif
    template <typename Callback>
    void call (Callback&& callback)
    {
        CallFrame frame (calls, listeners.size());
        calls = &frame;
        while (! frame.listDeleted && frame.next (listeners.size()))
            callback (*listeners.getUnchecked (frame.index));
        if (! frame.listDeleted)
            calls = frame.outer;
    }
   #if defined (__GNUC__) && ! defined (__clang__)
    #pragma GCC diagnostic pop
   #endif

    int size() const noexcept { return listeners.size(); }

private:
    // One per call in progress (calls may nest): where it stands, and whether the list went.
    struct CallFrame
    {
        CallFrame (CallFrame* outerCall, int size) noexcept : outer (outerCall), index (size) {}

        bool next (int size) noexcept
        {
            if (index <= 0)
                return false;
            if (--index < size)
                return true;
            index = size - 1;
            return index >= 0;
        }

        CallFrame* outer;
        int index;
        bool listDeleted = false;
    };

    CallFrame* calls = nullptr;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (WidgetListenerList)
};

// A widget that reports by appending event words to its own list and sending a change
// message; the owning page drains the list in its change callback.
class ControlEventBroadcaster : public juce::ChangeBroadcaster
{
public:
    void appendEvent (ControlEvent event)
    {
        events.add (event);
        sendChangeMessage();
    }

    // Hands every word to handler in posting order and empties the list (the storage stays).
    template <typename Handler>
    void drainEvents (Handler&& handler)
    {
        for (int i = 0; i < events.size(); ++i)
            handler (events.getReference (i));
        events.clearQuick();
    }

    juce::Array<ControlEvent> events;
};
