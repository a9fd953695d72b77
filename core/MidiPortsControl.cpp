/*
 * Keeps the lists of MIDI inputs and outputs a backend reports, opens one input and one output at
 * a time (closing the previous one first), and turns note, channel, timed and system-exclusive
 * requests into bytes for the open output. Device lists, open indices and names are guarded by
 * deviceLock, and devices are destroyed outside it because closing may wait for a thread. Senders
 * reach the output only through OutputInUse, which reads activeOutput while counted in
 * sendsInFlight. retireActiveOutput clears that pointer and waits for the count to reach zero
 * before an output is destroyed. Program selects from queueThrottled go out at once or are held
 * back under holdBackLock and sent by runHoldBack once repeats stop.
 */
#include "core/MidiPortsControl.h"
#include "model/InstrumentMessage.h"
#include <thread>

// Without a backend the control uses JUCE's own. With HoldBackRunner::ownThread a thread runs
// runHoldBack; otherwise holdBackThread stays null and queueThrottled has no thread to wake.
MIDI_PORTS_Control::MIDI_PORTS_Control (std::shared_ptr<MidiDeviceBackend> deviceBackend, HoldBackRunner runner)
    : backend (deviceBackend != nullptr ? std::move (deviceBackend) : makeJuceMidiBackend())
{
    if (runner == HoldBackRunner::ownThread)
        holdBackThread = std::make_unique<WakeableThread> ("Quenda holdback", [this] { return runHoldBack(); });
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // The hold-back sends through the output: it ends before anything closes.
    holdBackThread.reset();
    // Both open devices are closed next. The lists are then swapped out under the lock, so their
    // entries are released at the closing brace, outside the lock and after retireActiveOutput has
    // waited for every send in flight.
    closeDevice (true, getOpenInputIndex());
    closeDevice (false, getOpenOutputIndex());

    DeviceList inputs, outputs;
    {
        const juce::ScopedLock sl (deviceLock);
        inputs.swapWith (inputDevices);
        outputs.swapWith (outputDevices);
    }
    retireActiveOutput();
}

//==============================================================================
MIDI_PORTS_Control::OutputInUse::OutputInUse (const MIDI_PORTS_Control& owner) noexcept : ports (owner)
{
    // Counted before the output is read: the retiring thread sees the count, or this sees none.
    ports.sendsInFlight.fetch_add (1);
    // The result may be null; every caller tests get() before using it.
    device = ports.activeOutput.load();
}

MIDI_PORTS_Control::OutputInUse::~OutputInUse()
{
    // Lowering the count is what lets a waiting retireActiveOutput return, so an OutputInUse must
    // not outlive the send it covers.
    ports.sendsInFlight.fetch_sub (1);
}

void MIDI_PORTS_Control::retireActiveOutput()
{
    // After this store new senders read null. The loop then yields until each sender that read the
    // old pointer has finished, and only then may callers destroy or replace the output.
    activeOutput.store (nullptr);
    // A send holds the output for the time it takes to hand a message to its delivery thread.
    while (sendsInFlight.load() != 0)
        std::this_thread::yield();
}

//==============================================================================
bool MIDI_PORTS_Control::hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& available, bool isInput) const
{
    const juce::ScopedLock sl (deviceLock);
    const auto& list = isInput ? inputDevices : outputDevices;
    if (available.size() != list.size())
        return true;
    // The comparison goes position by position on name and identifier, so the same devices in a
    // new order count as a change.
    for (int i = 0; i < available.size(); ++i)
        if (available.getReference (i).name != list.getUnchecked (i)->info.name
            || available.getReference (i).identifier != list.getUnchecked (i)->info.identifier)
            return true;
    return false;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    // The backend is asked outside the lock; an unchanged list leaves entries, open indices and
    // devices as they are.
    const auto available = isInput ? backend->getInputs() : backend->getOutputs();
    if (! hasDeviceListChanged (available, isInput))
        return;

    // Destroyed after the lock is released: closing a device may wait for its thread.
    DeviceList released;
    std::vector<std::unique_ptr<MidiInputDevice>> closedInputs;
    std::vector<std::unique_ptr<MidiOutputDevice>> closedOutputs;
    {
        const juce::ScopedLock sl (deviceLock);
        auto& list = isInput ? inputDevices : outputDevices;
        auto& openIndex = isInput ? openInputIndex : openOutputIndex;

        DeviceList rebuilt;
        // Each reported device reuses the first old entry with the same name and identifier that
        // is not taken yet, so two identical devices keep two entries. Any other device gets a new
        // entry. Example: old [A, B] and reported [B, C] give [old B, new C] and release A.
        for (const auto& device : available)
        {
            MidiDeviceListEntry::Ptr entry;
            for (auto* old : list)
                if (old->info.name == device.name && old->info.identifier == device.identifier && ! rebuilt.contains (old))
                {
                    entry = old;
                    break;
                }
            rebuilt.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (device)));
        }

        // This is read before the swap. With openIndex -1, the array's bounds-checked operator[]
        // yields null.
        auto* openEntry = list[openIndex].get();
        released.swapWith (list);
        list.swapWith (rebuilt);

        // Devices no longer listed are closed now, even while someone still holds their entry.
        for (auto* gone : released)
            if (! list.contains (gone))
            {
                if (gone->input != nullptr)
                    closedInputs.push_back (std::move (gone->input));
                if (gone->output != nullptr)
                    closedOutputs.push_back (std::move (gone->output));
            }

        // The open device keeps its entry; when it has gone from the system its port is closed.
        openIndex = openEntry != nullptr ? list.indexOf (openEntry) : -1;
        // Continuing the example, an open B moves from index 1 to 0, while an open A gets -1 and
        // its port flag is cleared.
        if (openIndex < 0)
            (isInput ? inputOpen : outputOpen) = false;
    }

    // A closed output that is still active is retired before the vectors destroy it at the closing
    // brace, which is also outside the lock.
    for (const auto& output : closedOutputs)
        if (activeOutput.load() == output.get())
            retireActiveOutput();
}

int MIDI_PORTS_Control::getNumDevices (bool isInput) const
{
    const juce::ScopedLock sl (deviceLock);
    return (isInput ? inputDevices : outputDevices).size();
}

MidiDeviceListEntry::Ptr MIDI_PORTS_Control::getEntry (bool isInput, int index) const
{
    const juce::ScopedLock sl (deviceLock);
    // An index out of range gives a null Ptr. The returned Ptr keeps the entry alive after the
    // lock is released, even across a rebuild.
    return (isInput ? inputDevices : outputDevices)[index];
}

int MIDI_PORTS_Control::getOpenInputIndex() const
{
    const juce::ScopedLock sl (deviceLock);
    return openInputIndex;
}

int MIDI_PORTS_Control::getOpenOutputIndex() const
{
    const juce::ScopedLock sl (deviceLock);
    return openOutputIndex;
}

//==============================================================================
bool MIDI_PORTS_Control::openInput (int index, juce::MidiInputCallback* callback)
{
    // The previous input is closed and the open state cleared first, so a failed open leaves no
    // input open and returns false.
    closeDevice (true, getOpenInputIndex());
    {
        const juce::ScopedLock sl (deviceLock);
        openInputIndex = -1;
        inputOpen = false;
    }
    refreshInputNames();

    auto entry = getEntry (true, index);
    if (entry == nullptr)
        return false;

    // The backend is called outside the lock, and the device is started before it is published on
    // the entry.
    auto device = backend->openInput (entry->info, callback);
    if (device == nullptr)
        return false;
    device->start();

    // Declared before the lock, so any input left on the entry is destroyed after the lock is
    // released.
    std::unique_ptr<MidiInputDevice> previous;
    const juce::ScopedLock sl (deviceLock);
    previous = std::move (entry->input);
    entry->input = std::move (device);
    // indexOf gives -1 when the list was rebuilt without this entry meanwhile; the input then
    // stays on the entry, but the port reports closed.
    openInputIndex = inputDevices.indexOf (entry.get());
    inputOpen = openInputIndex >= 0;
    return inputOpen;
}

bool MIDI_PORTS_Control::openOutput (int index)
{
    refreshOutputNames();
    // Only one output is in use: the one open before is closed, not left busy.
    closeDevice (false, getOpenOutputIndex());
    {
        const juce::ScopedLock sl (deviceLock);
        openOutputIndex = -1;
        outputOpen = false;
    }
    // Even when no index was open, a still-active output is cleared and its sends are waited for
    // before another is opened.
    retireActiveOutput();

    auto entry = getEntry (false, index);
    if (entry == nullptr)
        return false;

    auto device = backend->openOutput (entry->info);
    if (device == nullptr)
        return false;

    // An output left on the entry (the list was rebuilt meanwhile) goes once no send uses it.
    std::unique_ptr<MidiOutputDevice> previous;
    {
        const juce::ScopedLock sl (deviceLock);
        previous = std::move (entry->output);
        entry->output = std::move (device);
        openOutputIndex = outputDevices.indexOf (entry.get());
        // activeOutput is published only while the entry is still listed, and outputOpen is set
        // from it. outputOpen is therefore true only when senders can find an output.
        activeOutput.store (openOutputIndex >= 0 ? entry->output.get() : nullptr);
        outputOpen = activeOutput.load() != nullptr;
    }
    return outputOpen;
}

void MIDI_PORTS_Control::closeDevice (bool isInput, int index)
{
    std::unique_ptr<MidiInputDevice> input;
    std::unique_ptr<MidiOutputDevice> output;
    {
        const juce::ScopedLock sl (deviceLock);
        // An index of -1 or beyond the list finds no entry, so the call does nothing.
        auto* entry = (isInput ? inputDevices : outputDevices)[index].get();
        if (entry == nullptr)
            return;

        if (isInput)
        {
            // The device is moved off the entry even when it is not the open one; the open index
            // is reset only when it matches.
            input = std::move (entry->input);
            if (index == openInputIndex)
            {
                openInputIndex = -1;
                inputOpen = false;
            }
        }
        else
        {
            output = std::move (entry->output);
            if (index == openOutputIndex)
            {
                openOutputIndex = -1;
                outputOpen = false;
            }
        }
    }

    // Outside the lock: stopping an input waits for its callback, which may be sending.
    if (input != nullptr)
        input->stop();
    // An active output is retired first. Both unique_ptrs then destroy their devices on return,
    // once no send uses them.
    if (output != nullptr && activeOutput.load() == output.get())
        retireActiveOutput();
}

//==============================================================================
void MIDI_PORTS_Control::refreshNames (bool isInput)
{
    // The backend is queried outside the lock; only the swap into the stored names is locked.
    juce::StringArray names;
    for (const auto& device : isInput ? backend->getInputs() : backend->getOutputs())
        names.add (device.name);
    const juce::ScopedLock sl (deviceLock);
    (isInput ? inputNames : outputNames).swapWith (names);
}

juce::StringArray MIDI_PORTS_Control::currentNames (bool isInput)
{
    refreshNames (isInput);
    const juce::ScopedLock sl (deviceLock);
    // Returns a copy taken under the lock.
    return isInput ? inputNames : outputNames;
}

//==============================================================================
void MIDI_PORTS_Control::sendBytesAt (const juce::uint8* data, int size, double timeMs)
{
    // The unlocked flag is only a quick exit. The output can still be retired after it is read,
    // and OutputInUse then yields null.
    if (! outputOpen)
        return;
    const OutputInUse output (*this);
    if (output.get() != nullptr)
        output.get()->sendAt (data, size, timeMs);
}

void MIDI_PORTS_Control::sendNow (const juce::MidiBuffer& buffer)
{
    if (! outputOpen)
        return;
    // Every event is stamped from one clock reading plus its samplePosition taken as milliseconds:
    // positions 0 and 5 go out at start and at start + 5.
    const double start = backend->nowMs();
    const OutputInUse output (*this);
    if (output.get() != nullptr)
        for (const auto event : buffer)
            output.get()->sendAt (event.data, event.numBytes, start + event.samplePosition);
}

void MIDI_PORTS_Control::sendChannelMessages (const juce::uint8* messages, int count, int delayMs)
{
    if (! outputOpen || messages == nullptr || count <= 0)
        return;
    // Negative delays count as zero. messages holds count packed three-byte messages, all given
    // the same time; count 2 sends bytes 0–2 and 3–5.
    const double time = backend->nowMs() + juce::jmax (0, delayMs);
    const OutputInUse output (*this);
    if (output.get() != nullptr)
        for (int i = 0; i < count; ++i)
            output.get()->sendAt (messages + 3 * i, 3, time);
}

void MIDI_PORTS_Control::sendAtTime (const juce::MidiBuffer& buffer, double sampleRate, int latencyMs)
{
    if (! outputOpen || sampleRate <= 0.0)
        return;
    const OutputInUse output (*this);
    if (output.get() == nullptr)
        return;
    const double start = backend->nowMs() + latencyMs;
    // At 48000 Hz a sample lasts 1000 / 48000 ≈ 0.0208 ms, so an event at sample 480 goes out 10
    // ms after now plus latencyMs.
    const double msPerSample = 1000.0 / sampleRate;
    for (const auto event : buffer)
        output.get()->sendAt (event.data, event.numBytes, start + msPerSample * event.samplePosition);
}

void MIDI_PORTS_Control::sendMessageAt (const juce::uint8* data, int size, int samplePosition, int delayMs, double sampleRate)
{
    if (! outputOpen || data == nullptr || size <= 0)
        return;
    const OutputInUse output (*this);
    if (output.get() == nullptr)
        return;
    double time = backend->nowMs();
    // A message at sample 0 or earlier goes out now and ignores delayMs. Example: sample 96 at
    // 48000 Hz with delayMs 5 gives now + 5 + 2 ms. Without a sample rate, only the delay is
    // added.
    if (samplePosition > 0)
    {
        time += delayMs;
        if (sampleRate > 0.0)
            time += samplePosition * 1000.0 / sampleRate;
    }
    output.get()->sendAt (data, size, time);
}

void MIDI_PORTS_Control::sendSysex (juce::MemoryBlock bytes)
{
    sendSysexBytes (static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize());
}

void MIDI_PORTS_Control::sendSysexBytes (const juce::uint8* data, size_t size)
{
    if (! outputOpen || size == 0)
        return;

    // Messages up to kSysexSliceBytes go out whole, timed now, and take their place among the
    // other timed messages in the delivery queue.
    if (size <= kSysexSliceBytes)
    {
        sendBytesAt (data, (int) size, backend->nowMs());
        return;
    }

    // Long messages go out at once in raw slices, cut on the output's delivery thread, so no
    // sender waits while a slow device takes them; timed messages due later follow the last slice.
    const OutputInUse output (*this);
    if (output.get() != nullptr)
        output.get()->sendSlicesNow (data, size, kSysexSliceBytes);
}

void MIDI_PORTS_Control::sendFramedSysex (const juce::MemoryBlock& body)
{
    sendFramedBytes (static_cast<const juce::uint8*> (body.getData()), body.getSize());
}

void MIDI_PORTS_Control::sendFramedBytes (const juce::uint8* body, size_t size)
{
    // Short bodies are framed on the stack: program selects come from the thread that sets a
    // host parameter, which may be the audio thread.
    constexpr size_t kStackBody = 58;
    // Bodies over kStackBody are framed by frameInstrumentBody into a MemoryBlock, which
    // allocates.
    if (size > kStackBody)
    {
        sendSysex (frameInstrumentBody (juce::MemoryBlock (body, size), deviceId));
        return;
    }

    // The frame is 0xf0, the three kManufacturer bytes, deviceId masked to seven bits, the body,
    // then 0xf7, so n body bytes make n + 6. A 4-byte select gives 10 bytes, with 0xf7 at index 9,
    // and the largest body fills all 64.
    juce::uint8 message[kStackBody + 6] = { 0xf0, instrument::kManufacturer[0], instrument::kManufacturer[1],
                                            instrument::kManufacturer[2], (juce::uint8) (deviceId & 0x7f) };
    if (size > 0)
        std::memcpy (message + 5, body, size);
    message[size + 5] = 0xf7;
    sendSysexBytes (message, size + 6);
}

//==============================================================================
void MIDI_PORTS_Control::queueThrottled (int slot, int high, int low)
{
    // Only slots 0 to 15 are taken; any other slot is ignored.
    if (! juce::isPositiveAndBelow (slot, 16))
        return;

    // The latest values are always stored. A select for an unmarked slot is sent at once and marks
    // the slot. A repeat while it is marked is also sent, but moves the deadline to now plus
    // kHoldBackMs and starts the hold-back; repeats while that runs only store values and move the
    // deadline. Example: selects at 0, 10 and 20 ms send the first two, and the third goes out
    // from runHoldBack.
    bool holdBack = false, wasRunning = false;
    {
        // Held only for these stores and one clock read; the send itself happens after release.
        const juce::SpinLock::ScopedLockType sl (holdBackLock);
        slotHigh[slot] = (juce::uint8) (high & 0x7f);
        slotLow[slot] = (juce::uint8) (low & 0x7f);

        if (slotPending[slot] != 0)
        {
            holdBackDeadline = backend->nowMs() + kHoldBackMs;
            wasRunning = holdBackRunning;
            holdBackRunning = holdBack = true;
        }
        if (! wasRunning)
            slotPending[slot] = 1;
    }

    if (holdBack && holdBackThread != nullptr)
        holdBackThread->wake();
    if (wasRunning)
        return;

    const juce::uint8 body[] = { 0x20, (juce::uint8) slot, (juce::uint8) (high & 0x7f), (juce::uint8) (low & 0x7f) };
    sendFramedBytes (body, sizeof (body));
}

// Returns how long to wait before the next call, or -1 when no hold-back is running or it has just
// sent. Selects are copied out under the lock and sent after release.
int MIDI_PORTS_Control::runHoldBack()
{
    struct Select { juce::uint8 body[4]; };
    Select selects[16];
    int numSelects = 0;
    {
        const juce::SpinLock::ScopedLockType sl (holdBackLock);
        if (! holdBackRunning)
            return -1;

        // Every repeat moves the deadline on: wait for the rest.
        const double remaining = holdBackDeadline - backend->nowMs();
        // Within a millisecond of the deadline it sends rather than sleeping again, and each wait
        // is capped at kHoldBackMs.
        if (remaining > 1.0)
            return juce::jmin (kHoldBackMs, (int) std::ceil (remaining));

        holdBackRunning = false;
        // Every marked slot is sent with its latest values and unmarked, including a slot marked
        // only by its single first select.
        for (int slot = 0; slot < 16; ++slot)
        {
            if (slotPending[slot] == 0)
                continue;
            slotPending[slot] = 0;
            selects[numSelects++] = { { 0x20, (juce::uint8) slot, slotHigh[slot], slotLow[slot] } };
        }
    }

    for (int i = 0; i < numSelects; ++i)
        sendFramedBytes (selects[i].body, sizeof (selects[i].body));
    // The acquire load pairs with the release store in setHeldSelectSent, so the function is
    // complete when it is called; it gets each sent slot number.
    if (heldSelectSentSet.load (std::memory_order_acquire))
        for (int i = 0; i < numSelects; ++i)
            heldSelectSent (selects[i].body[1]);
    return -1;
}

void MIDI_PORTS_Control::setHeldSelectSent (std::function<void (int)> fn)
{
    // Only the first non-null function is kept; later calls change nothing, and a null one leaves
    // it unset.
    if (heldSelectSentSet.load (std::memory_order_acquire))
        return;
    heldSelectSent = std::move (fn);
    heldSelectSentSet.store (heldSelectSent != nullptr, std::memory_order_release);
}

//==============================================================================
void MIDI_PORTS_Control::sendShort (int channel, int status, int data1, int data2, int size)
{
    // Channels 0 to 16 are taken, and channels 0 and 1 both give nibble 0. Channel n adds n - 1 to
    // status, so channel 10 with 0x90 makes 0x99. Size 2 sends only status and data1.
    if (channel < 0 || channel > 16)
        return;
    const int ch = juce::jmax (0, channel - 1);
    const juce::uint8 message[3] = { (juce::uint8) (status + ch), (juce::uint8) (data1 & 0x7f), (juce::uint8) (data2 & 0x7f) };
    if (outputOpen)
        sendBytesAt (message, size, backend->nowMs());
}

void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)
{
    // A velocity with bit 7 set goes out as 127: 200 becomes 127, while 100 stays 100.
    sendShort (channel, 0x90, note, (velocity & 0x80) != 0 ? 127 : velocity, 3);
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note)          { sendShort (channel, 0x80, note, 0, 3); }
void MIDI_PORTS_Control::sendPolyPressure (int channel, int note, int value) { sendShort (channel, 0xa0, note, value, 3); }
void MIDI_PORTS_Control::sendModWheel (int channel, int value)        { sendShort (channel, 0xb0, 1, value, 3); }
// Channel pressure is two bytes, with value as data1; the zero data2 is never sent.
void MIDI_PORTS_Control::sendChannelPressure (int channel, int value) { sendShort (channel, 0xd0, value, 0, 2); }
// value has 14 bits: sendShort keeps the low seven as data1 and value >> 7, masked, as data2.
// Example: 8192 gives data1 0 and data2 64.
void MIDI_PORTS_Control::sendPitchBend (int channel, int value)       { sendShort (channel, 0xe0, value, value >> 7, 3); }
