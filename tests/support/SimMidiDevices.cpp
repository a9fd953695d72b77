/*
 * Simulates a MIDI system for tests. SimMidiBackend keeps ordered lists of input and output ports
 * under one lock and hands out device objects by identifier, each sharing its port through a
 * shared_ptr. An output device records each send into its port's list, stamped with the caller's
 * time or the shared SimClock, and can forward it to a receiver. An input port queues what a test
 * delivers and hands each item to the attached callback on its own thread, holding a callback lock
 * so that detaching waits for a delivery in flight. Ports outlive devices, so counts of openings
 * and of messages survive closing.
 */
#include "support/SimMidiDevices.h"
#include <algorithm>

//==============================================================================
std::vector<SimSentMessage> SimOutputPort::messages() const
{
    // Returns a copy taken under the lock, so a test can read it while a sender keeps recording.
    const juce::ScopedLock sl (lock);
    return sent;
}

// Converts each recorded MemoryBlock through toInts, in send order.
std::vector<std::vector<int>> SimOutputPort::sentBytes() const
{
    const juce::ScopedLock sl (lock);
    std::vector<std::vector<int>> result;
    for (const auto& m : sent)
        result.push_back (toInts (m.bytes));
    return result;
}

std::vector<std::vector<int>> SimOutputPort::takeSentBytes()
{
    const juce::ScopedLock sl (lock);
    // Calls sentBytes while holding the lock. juce::CriticalSection is re-entrant, so the nested
    // lock does not block, and holding it across both steps means no message recorded in between
    // is cleared unread.
    auto result = sentBytes();
    sent.clear();
    return result;
}

void SimOutputPort::clear()
{
    const juce::ScopedLock sl (lock);
    sent.clear();
}

void SimOutputPort::record (const juce::uint8* data, size_t size, double timeMs, bool immediate)
{
    // Counted before the keepMessages check, so messagesSeen includes messages that are not
    // stored.
    ++messagesSeen;
    if (! keepMessages)
        return;
    // The bytes are copied before the lock is taken, keeping the allocation out of the locked
    // section.
    SimSentMessage message { timeMs, juce::MemoryBlock (data, size), immediate };
    {
        const juce::ScopedLock sl (lock);
        sent.push_back (message);
    }
    // The receiver runs after the lock is released, on the sending thread, and only for kept
    // messages.
    if (receiver)
        receiver (message);
}

namespace
{
class SimOutputDevice final : public MidiOutputDevice
{
public:
    // Openings and closings are counted on the port: isOpen stays true while any device on it is
    // alive.
    explicit SimOutputDevice (std::shared_ptr<SimOutputPort> p) : port (std::move (p)) { port->deviceOpened(); }
    ~SimOutputDevice() override { port->deviceClosed(); }

    void sendAt (const juce::uint8* data, int size, double timeMs) override
    {
        // Empty timed sends are dropped without being counted.
        if (size > 0)
            port->record (data, (size_t) size, timeMs, false);
    }

    void sendSlicesNow (const juce::uint8* data, size_t size, size_t sliceSize) override
    {
        // Splits the buffer into consecutive slices, all stamped with the clock's current time.
        // For example, size 10 with sliceSize 4 records slices of 4, 4 and 2 bytes.
        for (size_t offset = 0; offset < size; offset += sliceSize)
            port->record (data + offset, juce::jmin (sliceSize, size - offset), port->now(), true);
    }

private:
    std::shared_ptr<SimOutputPort> port;
};

class SimInputDevice final : public MidiInputDevice
{
public:
    SimInputDevice (std::shared_ptr<SimInputPort> p, juce::MidiInputCallback* cb) : port (std::move (p)), callback (cb)
    {
        // Counts the opening at construction, so timesOpened rises even for a device that is never
        // started.
        port->countOpening();
    }
    // Stopping on destruction detaches only if this device is still the port's owner, so an older
    // device going away does not cut off a newer one.
    ~SimInputDevice() override { stop(); }

    void start() override { port->attach (this, callback); }
    void stop() override { port->detach (this); }

private:
    std::shared_ptr<SimInputPort> port;
    juce::MidiInputCallback* callback;
};
} // namespace

//==============================================================================
SimInputPort::SimInputPort (juce::MidiDeviceInfo device) : juce::Thread ("Sim MIDI input"), info (std::move (device))
{
    // The delivery thread runs for the port's whole life and waits idle between items.
    startThread();
}

SimInputPort::~SimInputPort()
{
    signalThreadShouldExit();
    // Wakes the thread from its 50 ms wait, so it sees the exit flag at once instead of after the
    // timeout.
    notify();
    stopThread (5000);
}

void SimInputPort::enqueue (Item item)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.push_back (std::move (item));
    }
    // notify is called after the queue lock is released; it wakes run from its wait.
    notify();
}

void SimInputPort::deliver (const juce::MemoryBlock& bytes)
{
    enqueue ({ bytes, false });
}

void SimInputPort::deliverInPieces (const juce::MemoryBlock& bytes, size_t pieceSize)
{
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    // For example, 10 bytes with pieceSize 4 queue three ordinary messages of 4, 4 and 2 bytes.
    for (size_t offset = 0; offset < bytes.getSize(); offset += pieceSize)
        enqueue ({ juce::MemoryBlock (data + offset, juce::jmin (pieceSize, bytes.getSize() - offset)), false });
}

void SimInputPort::deliverWithPartials (const juce::MemoryBlock& bytes, size_t pieceSize)
{
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    // Only full pieces that end before the last byte become partials, and then the whole message
    // is queued. For example, 10 bytes with pieceSize 4 give partials of bytes 0 to 3 and 4 to 7,
    // then all 10; 8 bytes give one partial, then all 8.
    for (size_t offset = 0; offset + pieceSize < bytes.getSize(); offset += pieceSize)
        enqueue ({ juce::MemoryBlock (data + offset, pieceSize), true });
    enqueue ({ bytes, false });
}

bool SimInputPort::waitUntilIdle (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Polls once a millisecond and returns false if the port is still busy when timeoutMs has
    // passed.
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (isIdle())
            return true;
        juce::Thread::sleep (1);
    }
    return false;
}

bool SimInputPort::isIdle() const
{
    const juce::ScopedLock sl (queueLock);
    // inFlight covers an item taken off the queue whose callback has not yet returned, so an empty
    // queue alone does not mean idle.
    return queue.empty() && inFlight == 0;
}

bool SimInputPort::isStarted() const
{
    const juce::ScopedLock sl (callbackLock);
    return target != nullptr;
}

void SimInputPort::attach (const void* device, juce::MidiInputCallback* callback)
{
    const juce::ScopedLock sl (callbackLock);
    // A later attach replaces the earlier owner and callback, so only one target receives at a
    // time.
    owner = device;
    target = callback;
}

void SimInputPort::detach (const void* device)
{
    // Taking the callback lock waits for a delivery in progress, as a real input's stop does.
    const juce::ScopedLock sl (callbackLock);
    // Detaching by a device that is not the current owner changes nothing.
    if (owner == device)
    {
        owner = nullptr;
        target = nullptr;
    }
}

void SimInputPort::run()
{
    while (! threadShouldExit())
    {
        Item item;
        bool taken = false;
        {
            const juce::ScopedLock sl (queueLock);
            if (! queue.empty())
            {
                // inFlight rises in the same locked step that takes the item off the queue, so
                // isIdle never sees an item that is in neither the queue nor the count.
                item = std::move (queue.front());
                queue.pop_front();
                ++inFlight;
                taken = true;
            }
        }

        if (! taken)
        {
            // Nothing is queued: sleep until enqueue notifies or 50 ms pass, then check the exit
            // flag again.
            wait (50);
            continue;
        }

        {
            const juce::ScopedLock sl (callbackLock);
            // With no target attached, or with an empty item, the item is dropped but still counts
            // as handled once inFlight falls.
            if (target != nullptr && item.bytes.getSize() > 0)
            {
                const auto* data = static_cast<const juce::uint8*> (item.bytes.getData());
                const auto size = (int) item.bytes.getSize();
                // The timestamp is in seconds, taken from the high-resolution millisecond counter
                // rather than the SimClock.
                const double time = juce::Time::getMillisecondCounterHiRes() * 0.001;
                if (item.partial)
                    target->handlePartialSysexMessage (nullptr, data, size, time);
                else
                    target->handleIncomingMidiMessage (nullptr, juce::MidiMessage (data, size, time));
            }
        }

        // The decrement comes after the callback lock is released, so waitUntilIdle returns only
        // once the callback has finished.
        const juce::ScopedLock sl (queueLock);
        --inFlight;
    }
}

//==============================================================================
SimMidiBackend::SimMidiBackend() : time (std::make_shared<SimClock>()) {}

std::shared_ptr<SimInputPort> SimMidiBackend::addInput (const juce::String& name, const juce::String& identifier)
{
    // Without an identifier, the identifier is the name prefixed with in:, so an input and an
    // output of the same name do not share one.
    auto port = std::make_shared<SimInputPort> (juce::MidiDeviceInfo (name, identifier.isEmpty() ? "in:" + name : identifier));
    const juce::ScopedLock sl (lock);
    inputs.push_back (port);
    return port;
}

std::shared_ptr<SimOutputPort> SimMidiBackend::addOutput (const juce::String& name, const juce::String& identifier)
{
    // Output ports share the backend's clock, which their devices use to stamp immediate slices.
    auto port = std::make_shared<SimOutputPort> (juce::MidiDeviceInfo (name, identifier.isEmpty() ? "out:" + name : identifier), time);
    const juce::ScopedLock sl (lock);
    outputs.push_back (port);
    return port;
}

namespace
{
template <typename Port>
std::shared_ptr<Port> findPort (const std::vector<std::shared_ptr<Port>>& ports, const juce::String& name)
{
    // With duplicate names, the first port in list order is returned; the result is null when none
    // matches.
    for (const auto& port : ports)
        if (port->info.name == name)
            return port;
    return {};
}

template <typename Port>
void removePort (std::vector<std::shared_ptr<Port>>& ports, const juce::String& name)
{
    // Erases every port with that name.
    ports.erase (std::remove_if (ports.begin(), ports.end(), [&] (const auto& p) { return p->info.name == name; }), ports.end());
}

template <typename Port>
void movePort (std::vector<std::shared_ptr<Port>>& ports, const juce::String& name, int newIndex)
{
    auto port = findPort (ports, name);
    if (port == nullptr)
        return;
    removePort (ports, name);
    // The index is clamped to the list as it is after removal. For example, with three ports,
    // moving one to index 5 puts it last, at index 2.
    ports.insert (ports.begin() + juce::jlimit (0, (int) ports.size(), newIndex), port);
}

template <typename Port>
juce::Array<juce::MidiDeviceInfo> infosOf (const std::vector<std::shared_ptr<Port>>& ports)
{
    juce::Array<juce::MidiDeviceInfo> infos;
    for (const auto& port : ports)
        infos.add (port->info);
    return infos;
}

template <typename Port>
std::shared_ptr<Port> findById (const std::vector<std::shared_ptr<Port>>& ports, const juce::String& identifier)
{
    for (const auto& port : ports)
        if (port->info.identifier == identifier)
            return port;
    return {};
}
} // namespace

std::shared_ptr<SimInputPort> SimMidiBackend::input (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    return findPort (inputs, name);
}

std::shared_ptr<SimOutputPort> SimMidiBackend::output (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    return findPort (outputs, name);
}

void SimMidiBackend::removeInput (const juce::String& name)
{
    // Declared before the lock, so it is destroyed after the lock is released. If this was the
    // last reference, the port's thread is stopped (for up to 5 s) without the backend lock held.
    std::shared_ptr<SimInputPort> removed; // its thread ends outside the lock
    const juce::ScopedLock sl (lock);
    removed = findPort (inputs, name);
    removePort (inputs, name);
}

void SimMidiBackend::removeOutput (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    removePort (outputs, name);
}

void SimMidiBackend::moveInput (const juce::String& name, int newIndex)
{
    const juce::ScopedLock sl (lock);
    movePort (inputs, name, newIndex);
}

void SimMidiBackend::moveOutput (const juce::String& name, int newIndex)
{
    const juce::ScopedLock sl (lock);
    movePort (outputs, name, newIndex);
}

juce::Array<juce::MidiDeviceInfo> SimMidiBackend::getInputs()
{
    const juce::ScopedLock sl (lock);
    return infosOf (inputs);
}

juce::Array<juce::MidiDeviceInfo> SimMidiBackend::getOutputs()
{
    const juce::ScopedLock sl (lock);
    return infosOf (outputs);
}

std::unique_ptr<MidiInputDevice> SimMidiBackend::openInput (const juce::MidiDeviceInfo& device, juce::MidiInputCallback* callback)
{
    std::shared_ptr<SimInputPort> port;
    {
        const juce::ScopedLock sl (lock);
        // Devices are found by identifier, not by name, and the lock is released before the device
        // is made.
        port = findById (inputs, device.identifier);
    }
    // An unknown identifier, or a port set to fail, gives an empty pointer, and no opening is
    // counted.
    if (port == nullptr || port->failToOpen)
        return {};
    return std::make_unique<SimInputDevice> (port, callback);
}

std::unique_ptr<MidiOutputDevice> SimMidiBackend::openOutput (const juce::MidiDeviceInfo& device)
{
    std::shared_ptr<SimOutputPort> port;
    {
        const juce::ScopedLock sl (lock);
        port = findById (outputs, device.identifier);
    }
    if (port == nullptr || port->failToOpen)
        return {};
    // The device's constructor counts the opening.
    return std::make_unique<SimOutputDevice> (port);
}
