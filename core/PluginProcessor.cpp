#include "core/PluginProcessor.h"
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "core/HostStateFormat.h"
#include "core/MidiThru.h"
#include "core/SaveLock.h"
#include <optional>
#include <thread>

namespace
{
constexpr int kBankHeaderSize = hoststate::BankChunk::kHeaderSize;
constexpr int kProgramHeaderSize = hoststate::ProgramChunk::kHeaderSize;

// The threads that serve the host's interface (a state taken or given, the processor prepared
// or released, an editor made), for every instance in the process, and whether each has run a
// block since. Kept in a table by thread, not in the threads' own storage: a block must not be
// the first to touch that storage, which for a loaded module the system allocates on first use.
// A thread gives its slot back as it ends, so a new thread is never taken for an old one.
struct InterfaceThreadSlot
{
    std::atomic<juce::Thread::ThreadID> thread { nullptr };
    std::atomic<bool> ranBlocks { false };
    // The slot's holder, by a number no other registration in the process has: the system
    // hands an ended thread's id to a new thread, never its number.
    std::atomic<juce::uint64> registration { 0 };
};

// More threads serving the interface at once than this are not told apart from threads that
// run blocks: their writes in the window after a restore are refused, even the restoring one's.
std::array<InterfaceThreadSlot, 64> interfaceThreadSlots {};
std::atomic<juce::uint64> registrationsMade { 0 };

namespace InterfaceThreads
{
struct Registration
{
    InterfaceThreadSlot* slot = nullptr;
    juce::uint64 number = 0;   // 0: no slot was free

    Registration() noexcept
    {
        const auto self = juce::Thread::getCurrentThreadId();
        for (auto& s : interfaceThreadSlots)
        {
            juce::Thread::ThreadID none = nullptr;
            if (s.thread.compare_exchange_strong (none, self))
            {
                // Until the number is in, the slot shows the last holder's: only this thread
                // looks for its own id, and it does so after this returns.
                number = registrationsMade.fetch_add (1) + 1;
                s.registration.store (number, std::memory_order_release);
                slot = &s;
                return;
            }
        }
    }

    ~Registration()
    {
        if (slot == nullptr)
            return;
        slot->ranBlocks.store (false);
        slot->thread.store (nullptr, std::memory_order_release);
    }
};

// On an interface call: the thread takes a slot on its first one. Returns its registration
// (0 for a thread that found no slot free).
juce::uint64 noteCall()
{
    thread_local const Registration registration;
    return registration.number;
}

void noteBlock (juce::Thread::ThreadID thread) noexcept
{
    for (auto& slot : interfaceThreadSlots)
        if (slot.thread.load (std::memory_order_acquire) == thread)
            slot.ranBlocks.store (true, std::memory_order_release);
}

// A thread whose writes are the host's own: one that holds the registration given (that of
// the thread that restored, still alive), or that serves the interface and has run no block
// since it first did.
bool isHostsOwn (juce::Thread::ThreadID thread, juce::uint64 registration) noexcept
{
    for (auto& slot : interfaceThreadSlots)
        if (slot.thread.load (std::memory_order_acquire) == thread)
            return (registration != 0 && slot.registration.load (std::memory_order_acquire) == registration)
                || ! slot.ranBlocks.load (std::memory_order_acquire);
    return false;
}
} // namespace InterfaceThreads

// Every restore in the process has a number of its own.
std::atomic<juce::uint64> restoresMade { 0 };

// A process call brings at most one write of a parameter, and at most two process calls of
// the host's bring what it queued before a restore: the one under way and the next.
constexpr juce::uint32 kQueuedWritesPerParameter = 2;
} // namespace

QuendaAudioProcessor::QuendaAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    removeLeftoverTempFiles();
    midiState.getHandlerComp().addChangeListener (this);
    clockBuffer.ensureSize (2048);

    positionInfo = {};
    setLatencySamples (0);

    valuesBeforeArrangement.resize ((size_t) quenda::kNumHostParameters);
    defaultValues.resize ((size_t) quenda::kNumHostParameters);
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
        defaultValues[(size_t) i] = normalisedValue (i);

    if (! loadBankStateFile (defaultArrangementBankFile()))
        midiState.getPlugBank().resetToDefaults();
}

QuendaAudioProcessor::~QuendaAudioProcessor()
{
    // A host may still be inside a block or a parameter change on another thread: it ends
    // before anything goes, and later calls are turned away.
    closing.store (true);
    while (hostCallsInProgress.load() != 0)
        std::this_thread::yield();

    waitingValuesTimer.stopTimer();
    // Gestures the host heard begin are ended, where the host may be called.
    if (mayCallHost())
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        for (int index = 0; index < kNumGestureFlags; ++index)
            if (gestureState[(size_t) index].exchange (gestureClosed) == gestureOpenTold && isHostIndex (index))
                endParameterChangeGesture (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    writeProgramStateFile (defaultArrangementFile());
    writeBankStateFile (defaultArrangementBankFile());
    midiState.getHandlerComp().removeChangeListener (this);
}

bool QuendaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // No sound is made here: offering more than the stereo pair would only have hosts
    // allocate and route channels for nothing.
    return layout.inputBuses.size() == 1 && layout.outputBuses.size() == 1
        && layout.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
int QuendaAudioProcessor::sampleRateCodeFor (int rate) noexcept
{
    switch (rate)
    {
        case 44100:  return 0;
        case 48000:  return 1;
        case 88200:  return 2;
        case 96000:  return 3;
        case 176400: return 4;
        case 192000: return 5;
        default:     return 0;
    }
}

void QuendaAudioProcessor::setSampleRateCode (int rate)
{
    midiState.setSampleRate ((double) rate);
    midiState.setSampleRateCode (sampleRateCodeFor (rate));
}

void QuendaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    InterfaceThreads::noteCall();
    setSampleRateCode ((int) sampleRate);
    midiState.setBlockSize (samplesPerBlock);
    setLatencySamples (0);
    releaseResources();
}

void QuendaAudioProcessor::releaseResources()
{
    InterfaceThreads::noteCall();
    clockFollower.enabled = midiState.getSettings().isClockOn();
    midiState.resetHostMidi();
}

//==============================================================================
QuendaAudioProcessor::HostCall::HostCall (QuendaAudioProcessor& p) noexcept : entered (enter (p)), processor (p) {}

bool QuendaAudioProcessor::HostCall::enter (QuendaAudioProcessor& p) noexcept
{
    // Counted before the look at the flag: the destructor waits for this call, or this call
    // sees that it has begun.
    p.hostCallsInProgress.fetch_add (1);
    return ! p.closing.load();
}

QuendaAudioProcessor::HostCall::~HostCall()
{
    processor.hostCallsInProgress.fetch_sub (1);
}

template <typename Body>
void QuendaAudioProcessor::runBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, Body&& body)
{
    const HostCall call (*this);
    if (! call.entered)
    {
        buffer.clear();
        midi.clear();
        return;
    }
    // Whatever the block posts for the pages reaches them once, after its end, from the
    // MIDI state's notifier: the audio thread never calls a listener.
    const EventHub::BlockScope wakeUpOnce (midiState.getEvents());
    beginBlock();
    body();
}

void QuendaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runBlock (buffer, midi, [this, &buffer, &midi]
    {
        const int n = buffer.getNumSamples();
        if ((int) getSampleRate() != (int) midiState.getSampleRate())
            setSampleRateCode ((int) getSampleRate());
        midiState.setBlockSize (n);

        auto* ports = midiState.getPorts();
        if (ports != nullptr && ports->isOutputOpen())
        {
            clockFollower.process (positionInfo, &clockBuffer, n, midiState.getSampleRate());
            if (! clockBuffer.isEmpty())
            {
                clockFollower.enabled = midiState.getSettings().isClockOn();
                midiState.sendClockBlock (clockBuffer, midiState.getSampleRate());
                clockBuffer.clear();
            }
        }

        exchangeMidiWithHost (midi, n, (int) getSampleRate());

        for (int ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, n);

        juce::AudioPlayHead::CurrentPositionInfo info;
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        if (auto* head = getPlayHead(); head != nullptr && head->getCurrentPosition (info))
            positionInfo = info;
        else
            positionInfo = {};
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    });
}

void QuendaAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runBlock (buffer, midi, [this, &buffer, &midi] { juce::AudioProcessor::processBlockBypassed (buffer, midi); });
}

void QuendaAudioProcessor::beginBlock()
{
    const auto thread = juce::Thread::getCurrentThreadId();
    if constexpr (! quenda::kIsVst2Build)
        InterfaceThreads::noteBlock (thread);
    audioThread.store (thread, std::memory_order_relaxed);
    blocksBegun.fetch_add (1);
    // What the host could not be told from the thread that changed it, it hears now: in a
    // VST3 host through the block's output parameter changes.
    tellHostWaitingValuesFromBlock();
}

bool QuendaAudioProcessor::passesThruFilter (const juce::MidiMessage& m)
{
    return midithru::passesThruFilter (m.getRawData(), m.getRawDataSize());
}

void QuendaAudioProcessor::exchangeMidiWithHost (juce::MidiBuffer& hostMidi, int numSamples, [[maybe_unused]] int sampleRate)
{
    for (const auto metadata : hostMidi)
    {
        if constexpr (quenda::kIsVst2Build)
        {
            // MIDI THRU: the host's events go on to the instrument, timed by their place in the block.
            if (midiState.getSettings().isThruHostToOutOn()
                && midithru::passesThruFilter (metadata.data, metadata.numBytes))
                if (auto* ports = midiState.getPorts())
                    ports->sendMessageAt (metadata.data, metadata.numBytes, metadata.samplePosition,
                                          midiState.getCurrentLatency(), (double) sampleRate);
        }
        handleHostMidi (metadata.getMessage());
    }
    hostMidi.clear();
    midiState.moveHostBoundMidiInto (hostMidi, numSamples);
}

void QuendaAudioProcessor::handleHostMidi (const juce::MidiMessage& m)
{
    const int ch0 = m.getChannel() - 1;
    if (m.isNoteOn())
        midiState.postMidiStatus (0x90, ch0, m.getNoteNumber(), m.getVelocity());
    else if (m.isNoteOff (true))
        midiState.postMidiStatus (0x80, ch0, m.getNoteNumber(), 0);
    else if (m.isController())
    {
        const int cc = m.getControllerNumber();
        if (cc == 1)
            midiState.postMidiStatus (0xB0, ch0, 1, m.getControllerValue());
        else if (cc != 0)
            midiState.postMidiStatus (0xB0, ch0 + 1, cc, m.getControllerValue());
        if (cc == 123)
            for (int note = 0; note < 128; ++note)
                midiState.postMidiStatus (0x80, ch0, note, 0);
    }
    else if (m.isPitchWheel())
        midiState.postStatus (eventword::status (0xE0, ch0, m.getPitchWheelValue() >> 8, m.getPitchWheelValue() & 0xff));
    else if (m.isProgramChange())
        midiState.postMidiStatus (0xC0, ch0 + 1, 0, m.getProgramChangeNumber());
}

//==============================================================================
void QuendaAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, quenda::kNumPrograms))
        return;
    // A VST3 host chooses programs from its audio thread too: there what this posts waits
    // for the notifier, as a block's words do.
    std::optional<EventHub::BlockScope> noWaiting;
    if (! juce::MessageManager::existsAndIsCurrentThread())
        noWaiting.emplace (midiState.getEvents());
    const juce::ScopedLock sl (hostSideLock);
    const MidiCntrState::OwnStores own (midiState);
    midiState.setCurrentHostProgram (index);
    juce::MemoryBlock record;
    midiState.getPlugBank().getProgramData (index, record);
    takeValuesBefore();
    applyArrangement (record);
    tellHostChangedValues();
}

void QuendaAudioProcessor::takeValuesBefore()
{
    // Watched first: a store the values miss is one that began after.
    for (int group = 0; group <= MidiCntrState::kOtherValues; ++group)
        storesWatched[(size_t) group] = midiState.watchStores (group);
    const auto& map = midiState.getParameterMap();
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
        valuesBeforeArrangement[(size_t) i] = map.getValue (i);
}

void QuendaAudioProcessor::tellHostChangedValues()
{
    // Hosts that do not read every value back after a program change (VST3 hosts among them)
    // would otherwise keep showing the old ones. They hear the value in use when they are
    // told, not now: a value taken now would, if the host changes programs again meanwhile,
    // put this arrangement's programs back over the next one's.
    // Where another thread stored a value of a part, or a global value, meanwhile (the host
    // writing on its audio thread), the host may have heard of that store: it hears every
    // value of the group that an arrangement or a state sets, moved or not. This thread's own
    // stores (a state's values) are no such news: what they moved is told as moved.
    std::array<bool, MidiCntrState::kOtherValues + 1> storedDuring {};
    for (int group = 0; group <= MidiCntrState::kOtherValues; ++group)
        storedDuring[(size_t) group] = midiState.othersStoredDuring (group, storesWatched[(size_t) group]);
    const auto& map = midiState.getParameterMap();
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
    {
        // An arrangement or a state sets the parts' and the global values, not the wheels and
        // pressures beyond them.
        const int group = i <= paramindex::kMultiLow ? midiState.storeGroupOf (i) : -1;
        if (map.getValue (i) != valuesBeforeArrangement[(size_t) i] || (group >= 0 && storedDuring[(size_t) group]))
            midiState.queueHostTell (i);
    }
}

void QuendaAudioProcessor::applyArrangement (const juce::MemoryBlock& record)
{
    midiState.getPlugBank().applyProgramRecord (record, midiState.getParameterMap().getValues());
    resendChannelPrograms();
}

const juce::String QuendaAudioProcessor::getProgramName (int index)
{
    return midiState.getPlugBank().getProgramName (index);
}

void QuendaAudioProcessor::changeProgramName (int index, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (index, quenda::kNumPrograms))
        return;
    midiState.getPlugBank().setProgramName (index, name);
    midiState.setCurrentHostProgram (index);
}

void QuendaAudioProcessor::getBankChunk (juce::MemoryBlock& dest)
{
    // One copy of the bank taken at once: pages and host calls on other threads may be
    // storing or renaming slots meanwhile.
    hoststate::appendBankChunk (dest, midiState.getPlugBank().getBankBlob());
}

void QuendaAudioProcessor::setBankChunk (const void* data, int size)
{
    // A cut state would leave a record half new and half old: only a whole bank is taken.
    if (data == nullptr || size < hoststate::BankChunk::kSize)
        return;
    // Bank files of other origins carry another name in the header: it is not compared.
    // Only the 64 records are taken: a longer blob (a damaged project, another plug-in's
    // chunk) must not grow the bank beyond them.
    midiState.getPlugBank().setBankBlob (static_cast<const char*> (data) + kBankHeaderSize, (size_t) (size - kBankHeaderSize));
}

void QuendaAudioProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    InterfaceThreads::noteCall();
    getBankChunk (dest);
    juce::MemoryBlock arrangement;
    getCurrentProgramStateInformation (arrangement);
    dest.append (arrangement.getData(), arrangement.getSize());

    std::vector<int> values ((size_t) quenda::kNumHostParameters);
    const auto& map = midiState.getParameterMap();
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
        values[(size_t) i] = map.getValue (i);
    hoststate::appendValues (dest, midiState.getCurrentHostProgram(), values.data(), quenda::kNumHostParameters);
}

void QuendaAudioProcessor::setStateInformation (const void* data, int size)
{
    const auto state = hoststate::read (data, (size_t) juce::jmax (0, size), quenda::kNumHostParameters);
    // A state without its whole bank (cut short, damaged) changes nothing.
    if (state.bankRecords == nullptr)
        return;

    const juce::ScopedLock sl (hostSideLock);
    const Restore restore (*this);
    const MidiCntrState::OwnStores own (midiState);
    forgetPendingHostUpdates();
    takeValuesBefore();
    midiState.getPlugBank().setBankBlob (state.bankRecords, PlugBank::kBankSize);
    if (state.arrangement != nullptr)
        applyArrangement (juce::MemoryBlock (state.arrangement, (size_t) PlugBank::kRecordSize));
    if (state.hasValues)
    {
        // The values the project had, over what the arrangement's programs set: what differs
        // goes to the instrument after the program selects, and every value reads back as saved.
        applyStateValues (state.values);
        if (state.hostProgram >= 0)
            midiState.setCurrentHostProgram (state.hostProgram);
    }
    tellHostChangedValues();
}

void QuendaAudioProcessor::applyStateValues (const juce::Array<int>& values)
{
    auto& map = midiState.getParameterMap();
    for (int i = 0; i < values.size(); ++i)
    {
        const int value = values.getUnchecked (i);
        // The arrangement carries the parts' programs, and the low halves follow them. A high
        // half the host wrote alone is only stored, as it was (it waits for its low half).
        const int kind = map.getTransmitKind (i);
        if (kind == tkChannelProgram || kind == tkProgramLow)
            continue;
        // A value outside its range is not one this plug-in saved: it stays as the arrangement set it.
        if (value == map.getValue (i) || value < map.getMinimum (i) || value > map.getMaximum (i))
            continue;
        setParameterFromHost (i, value);
    }
}

void QuendaAudioProcessor::forgetPendingHostUpdates()
{
    midiState.getEvents().discardHostUpdates();
    midiState.discardPendingPartPrograms();
}

QuendaAudioProcessor::Restore::Restore (QuendaAudioProcessor& p) noexcept : processor (p)
{
    // The thread is known by its registration, which ends with it: a new thread given its
    // id is one never seen.
    processor.restoringRegistration.store (InterfaceThreads::noteCall());
    processor.lastRestore.store (restoresMade.fetch_add (1) + 1);
    processor.restoresInProgress.fetch_add (1);
}

QuendaAudioProcessor::Restore::~Restore()
{
    // A block may be under way as the restore ends, its host queue taken before the restore;
    // the host's queue for the block after it was filled before the restore too. The block
    // after those two brings only what the host wrote after the restore.
    processor.firstBlockAfterRestore.store (processor.blocksBegun.load() + 2);
    processor.restoresInProgress.fetch_sub (1);
}

bool QuendaAudioProcessor::isQueuedBeforeRestore (int index) noexcept
{
    // A VST3 host queues the processor's parameter changes and delivers them with a process
    // call, on the thread that makes it, just before that call's block (a flush has none).
    // From the start of a restore until the block that first brings what the host wrote after
    // it (see Restore), such a write may have been queued before the restore. The VST2 has no
    // such queue.
    if constexpr (quenda::kIsVst2Build)
        return false;
    if (restoresInProgress.load() == 0 && blocksBegun.load() >= firstBlockAfterRestore.load())
        return false;
    // The host's own writes, made now: on the thread that restored while it lives (after the
    // restore in its own order), on JUCE's message thread (the host's, when it runs one), and
    // on a thread that served the host's interface and never ran a block. Any other thread may
    // be making a process call: one that ran blocks of any instance, or one never seen (a
    // thread of the host's audio pool that brings its first block, perhaps with the id of one
    // that ended).
    if (juce::MessageManager::existsAndIsCurrentThread()
        || InterfaceThreads::isHostsOwn (juce::Thread::getCurrentThreadId(), restoringRegistration.load()))
        return false;
    // Refused, up to the writes of the index that the process calls bringing the queue can
    // hold. A later one came with a later call: so the window ends even for a host that
    // makes process calls without blocks (a stopped VST3 host flushing its changes).
    const auto restore = (juce::uint32) (lastRestore.load() & 0x3fffffffu);
    auto& refused = refusedSinceRestore[(size_t) index];
    auto seen = refused.load();
    for (;;)
    {
        const auto count = (seen >> 2) == restore ? (seen & 3u) : 0u;
        if (count >= kQueuedWritesPerParameter)
            return false;
        if (refused.compare_exchange_weak (seen, (restore << 2) | (count + 1)))
            return true;
    }
}

void QuendaAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& dest)
{
    InterfaceThreads::noteCall();
    const int index = midiState.getCurrentHostProgram();
    juce::MemoryBlock record;
    midiState.getPlugBank().makeProgramRecord (record, midiState.getParameterMap().getValues(),
                                               midiState.getPlugBank().getProgramName (index), index);
    hoststate::appendProgramChunk (dest, record);
}

void QuendaAudioProcessor::setCurrentProgramStateInformation (const void* data, int size)
{
    if (data == nullptr || size < hoststate::ProgramChunk::kSize
        || std::memcmp (data, hoststate::ProgramChunk::marker, std::strlen (hoststate::ProgramChunk::marker)) != 0)
        return;
    const juce::ScopedLock sl (hostSideLock);
    const Restore restore (*this);
    const MidiCntrState::OwnStores own (midiState);
    forgetPendingHostUpdates();
    takeValuesBefore();
    applyArrangement (juce::MemoryBlock (static_cast<const char*> (data) + kProgramHeaderSize, PlugBank::kRecordSize));
    tellHostChangedValues();
}

namespace
{
// At most count leading bytes of a regular file: a state file of any size is read no further
// than a bank state reaches.
juce::MemoryBlock readStateFile (const juce::File& file, int count)
{
    juce::MemoryBlock block;
    if (! isRegularFile (file))
        return block;
    juce::FileInputStream in (file);
    if (in.openedOk())
        in.readIntoMemoryBlock (block, count);
    return block;
}
} // namespace

bool QuendaAudioProcessor::loadBankStateFile (const juce::File& file)
{
    auto& bank = midiState.getPlugBank();
    const bool found = isRegularFile (file);
    if (! found)
    {
        bank.resetToDefaults();
    }
    else
    {
        // A state file cut short keeps its whole records; the defaults fill the rest, a record
        // the file holds only in part among them (half of one and half of another is neither).
        const auto block = readStateFile (file, hoststate::BankChunk::kSize);
        if (block.getSize() > (size_t) kBankHeaderSize)
        {
            const auto body = juce::jmin (block.getSize() - (size_t) kBankHeaderSize, PlugBank::kBankSize);
            bank.setBankBlob (static_cast<const char*> (block.getData()) + kBankHeaderSize,
                              body / PlugBank::kRecordSize * PlugBank::kRecordSize);
        }
        bank.completeWithDefaults();
    }

    // What this instance starts with is no change of its own: closing saves only what
    // differs from it.
    bank.forgetChanges();
    const int index = midiState.getCurrentHostProgram();
    arrangementAtStart.reset();
    hoststate::appendProgramChunk (arrangementAtStart, bank.previewProgramRecord (midiState.getParameterMap().getValues(),
                                                                                  bank.getProgramName (index), index));
    return found;
}

void QuendaAudioProcessor::writeBankStateFile (const juce::File& file)
{
    // An instance writes only the arrangements it changed, over the file as it is now: another
    // instance may have saved its own since this one started. A missing or empty file is
    // written whole.
    auto& bank = midiState.getPlugBank();
    if (bank.getChangedRecords() == 0 && file.existsAsFile() && file.getSize() > 0)
        return;

    // Instances closing at once, in any process or binary, take turns from the read to the
    // replace: each reads what the last one wrote.
    const SaveReader read = [] (const juce::File& f)
    {
        const auto block = readStateFile (f, hoststate::BankChunk::kSize);
        const auto* bytes = static_cast<const juce::uint8*> (block.getData());
        return std::vector<juce::uint8> (bytes, bytes + block.getSize());
    };
    saveMergedFile (file, read, [&bank] (std::vector<juce::uint8>& onDisk, const SaveWriter& write)
    {
        if (! onDisk.empty() && bank.getChangedRecords() == 0)
            return true;
        const bool holdsRecords = onDisk.size() > (size_t) kBankHeaderSize;
        juce::MemoryBlock blob;
        hoststate::appendBankChunk (blob, holdsRecords ? bank.getBankBlobOver (onDisk.data() + kBankHeaderSize,
                                                                               onDisk.size() - (size_t) kBankHeaderSize)
                                                       : bank.getBankBlob());
        return write (blob.getData(), blob.getSize());
    });
}

void QuendaAudioProcessor::writeProgramStateFile (const juce::File& file)
{
    // The arrangement in use is saved only when this instance moved it from where it started.
    juce::MemoryBlock blob;
    getCurrentProgramStateInformation (blob);
    if (file.existsAsFile() && file.getSize() > 0 && blob == arrangementAtStart)
        return;
    writeBlockToFile (blob, file);
}

//==============================================================================
float QuendaAudioProcessor::normalise (int i, int value) const
{
    const auto& map = midiState.getParameterMap();
    const float range = (float) (map.getMaximum (i) - map.getMinimum (i));
    return range != 0.0f ? (float) (value - map.getMinimum (i)) / range : 0.0f;
}

float QuendaAudioProcessor::clampNormalised (float x) noexcept
{
    // Written so that NaN fails the first test and lands on 0.
    return x >= 0.0f ? juce::jmin (x, 1.0f) : 0.0f;
}

float QuendaAudioProcessor::normalisedValue (int i) const
{
    // Stored values may lie outside their range (a blank arrangement, a part without a
    // program): the host is only ever shown 0..1.
    return clampNormalised (normalise (i, midiState.getParameterMap().getValue (i)));
}

int QuendaAudioProcessor::valueFromNormalised (int i, float x) const
{
    const auto& map = midiState.getParameterMap();
    const float scaled = (float) (map.getMaximum (i) - map.getMinimum (i)) * clampNormalised (x);
    return map.getMinimum (i) + (int) std::nearbyint ((double) scaled);
}

float QuendaAudioProcessor::getParameter (int index)
{
    return isHostIndex (index) ? normalisedValue (index) : 0.0f;
}

void QuendaAudioProcessor::setParameter (int index, float x)
{
    const HostCall call (*this);
    if (! call.entered || ! isHostIndex (index))
        return;
    // Hosts call this on their audio thread too (the VST3 wrapper does, just before the
    // block): what it posts reaches the pages from the notifier, as a block's words do.
    const EventHub::BlockScope noWaiting (midiState.getEvents());
    // A host that writes back what it read (VST3 hosts do on every state restore) must not
    // move a stored value that lies outside the range onto the range's end.
    const int stored = midiState.getParameterMap().getValue (index);
    int value = valueFromNormalised (index, x);
    if (value == valueFromNormalised (index, normalisedValue (index)))
        value = stored;

    const bool taken = ! isQueuedBeforeRestore (index) && takeHostWrite (index, value);

    // The host shows what it wrote. Where that is not the value in use (refused, between two
    // steps, outside 0..1), it is told the value in use once its call has returned (the
    // wrapper drops what the plug-in reports during the call). A VST2 host reads the value
    // back itself; told a rounded value it would record it as a change of the plug-in's own.
    // Far below the smallest step (1 / 16383), far above float rounding; NaN is told too.
    constexpr float tolerance = 1.0e-6f;
    const bool hostHoldsAnother = ! (std::abs (normalisedValue (index) - x) <= tolerance);
    if (quenda::kIsVst2Build ? (! taken && value != midiState.getParameterMap().getValue (index)) : hostHoldsAnother)
        midiState.queueHostTell (index);
}

bool QuendaAudioProcessor::takeHostWrite (int index, int value)
{
    // No clock and no memory of what the host was told decide what a write means: one that
    // changes the value in use is applied and sent, one equal to it changes and sends nothing,
    // whenever it comes (a host writing every value back after a restore selects nothing).
    const auto& map = midiState.getParameterMap();
    const int kind = map.getTransmitKind (index);
    if (kind == tkChannelProgram || kind == tkProgramLow)
    {
        // With automation off the host chooses no program.
        if (! midiState.getSettings().isAutomationOn())
            return false;
        const int programIndex = paramindex::channelParam (map.getChannel (index), paramindex::kProgram);
        const int program = kind == tkProgramLow ? value + 128 * map.getValue (index - 1) : value;
        if (value == map.getValue (index) && program == map.getValue (programIndex))
            return true;
    }
    else
    {
        // Equal to the value in use, it is taken as it stands, unless the load of a program the
        // host chose for the part is still to come: the instrument has played the program's
        // value since the select, and the load would put that over this write. Given after the
        // select, it is stored, so the load keeps it, and sent, as a write that differs is.
        // (Looked at before the value in use: a load that ends meanwhile shows in the value.)
        const bool loadToCome = midiState.isAwaitingPartLoad (index);
        if (value == map.getValue (index))
        {
            if (loadToCome)
                storeAndSendHostValue (index, value);
            return true;
        }
    }
    setParameterFromHost (index, value);
    return true;
}

int QuendaAudioProcessor::getParameterNumSteps (int index)
{
    if (! isHostIndex (index))
        return juce::AudioProcessor::getDefaultNumParameterSteps();
    const auto& map = midiState.getParameterMap();
    return map.getMaximum (index) - map.getMinimum (index) + 1;
}

bool QuendaAudioProcessor::isParameterDiscrete (int index) const
{
    return isHostIndex (index);
}

float QuendaAudioProcessor::getParameterDefaultValue (int index)
{
    return isHostIndex (index) ? defaultValues[(size_t) index] : 0.0f;
}

const juce::String QuendaAudioProcessor::getParameterName (int index)
{
    return isHostIndex (index) ? midiState.getHostParameterName (index) : juce::String();
}

const juce::String QuendaAudioProcessor::getParameterText (int index)
{
    if (! isHostIndex (index))
        return {};
    const auto& map = midiState.getParameterMap();
    if (map.getValueTextCode (index) != 2102)
        return midiState.getParameterValueText (index, map.getValue (index));
    // The low half of a program number: any pair of stored values must combine without overflow.
    const auto program = (juce::int64) map.getValue (index) + 128 * (juce::int64) map.getValue (index - 1);
    if (program != (juce::int64) (int) program)
        return juce::String (program);
    return midiState.getParameterValueText (index, (int) program);
}

void QuendaAudioProcessor::setParameterFromHost (int index, int value)
{
    if (! isHostIndex (index))
        return;

    auto& state = midiState;
    auto& map = state.getParameterMap();
    const int kind = map.getTransmitKind (index);
    const int channel = map.getChannel (index);

    // The low half of a channel program sends the program select, even when unchanged. The
    // part then plays that program, and the arrangement saved holds its number.
    if (kind == tkProgramLow)
    {
        if (! state.getSettings().isAutomationOn())
            return;
        state.storeValue (index, value);
        playProgramChosenByHost (index, channel, value + 128 * map.getValue (index - 1));
        return;
    }

    if (map.getValue (index) == value)
        return;
    storeAndSendHostValue (index, value);
}

void QuendaAudioProcessor::storeAndSendHostValue (int index, int value)
{
    auto& state = midiState;
    auto& map = state.getParameterMap();
    const int kind = map.getTransmitKind (index);
    const int channel = map.getChannel (index);
    switch (kind)
    {
        case tkChannelProgram:
        {
            // A program number the host writes is played as one chosen by its halves: the part
            // loads it and the instrument is sent it. With automation off the host selects no
            // program, so none is taken: the saved number is always the one played.
            if (! state.getSettings().isAutomationOn())
                return;
            state.storeValue (index, value);
            playProgramChosenByHost (index, channel, value);
            break;
        }
        case tkInsertChain:
        case tkAux1Chain:
        case tkAux2Chain:
            // A program load still to come for the part keeps it (storeValue notes it).
            state.storeValue (index, value);
            break;
        case tkMulti:
        case tkProgramHigh:
            state.storeValue (index, value);
            break;
        case tkMultiHigh:
        case tkMultiLow:
        {
            state.storeValue (index, value);
            const int multi = 128 * map.getValue (paramindex::kMultiHigh) + map.getValue (paramindex::kMultiLow);
            state.sendParameterDelayed (paramindex::kMulti, multi);
            state.postParameterChange (paramindex::kMulti, multi);
            break;
        }
        case tkPitchBend:
            state.storeValue (index, value);
            state.postStatus ((0xe0u << 24) + ((juce::uint32) channel << 16) + ((juce::uint32) value & 0xffffu));
            state.sendPitchBend (channel + 1, value, false);
            break;
        case tkChannelPressure:
            if (auto* ports = state.getPorts())
                ports->sendChannelPressure (channel + 1, value);
            state.storeValue (index, value);
            break;
        case tkPolyPressure:
            if (auto* ports = state.getPorts())
                ports->sendPolyPressure (channel + 1, map.getNumber (index), value);
            state.storeValue (index, value);
            break;
        default:
            state.storeValue (index, value);
            state.sendParameterDelayed (index, value);
            state.postParameterChange (index, value);
            break;
    }
}

void QuendaAudioProcessor::applyParameterChange (int index, int value)
{
    if (! isHostIndex (index))
        return;
    auto& map = midiState.getParameterMap();
    const int kind = map.getTransmitKind (index);

    if (kind == tkChannelProgram)
    {
        // The part loads the program and its halves go to the host; the select reaches the
        // instrument when the low half comes back through the host path.
        midiState.selectPartProgram (index, value, true, false);
        return;
    }
    if (kind == tkInsertChain || kind == tkAux1Chain || kind == tkAux2Chain)
        midiState.setPartFxChain (value, kind, map.getChannel (index));

    if (kind == tkMulti)
    {
        midiState.storeValue (index, value);
        pushParameterToHost (index, value);
        return;
    }
    // Pushing first lets the host path see a changed value and transmit it.
    pushParameterToHost (index, value);
    midiState.storeValue (index, value);
}

void QuendaAudioProcessor::playProgramChosenByHost (int writtenIndex, int channel, int program)
{
    // The program number and its halves agree; the host is told those of them it did not write.
    auto& map = midiState.getParameterMap();
    const int programIndex = paramindex::channelParam (channel, paramindex::kProgram);
    const int named[3][2] = { { programIndex, program },
                              { programIndex + 3, program / 128 },
                              { programIndex + 4, program % 128 } };
    for (const auto& [index, value] : named)
    {
        if (index != writtenIndex && map.getValue (index) != value)
            midiState.queueHostTell (index);
        midiState.storeValue (index, value);
    }
    // The select first: values the host writes after it, on this thread or another, reach
    // the instrument after it, and the part's load keeps them.
    midiState.sendParameter (programIndex, program, midiState.getCurrentLatency(), midiState.getSampleRate());
    // Loading copies the program and rebuilds the part's tables: the message thread does it,
    // for host writes on other threads (the audio thread among them) once they have returned.
    if (juce::Thread::getCurrentThreadId() != audioThread.load (std::memory_order_relaxed)
        && juce::MessageManager::existsAndIsCurrentThread())
        midiState.loadProgramIntoPart (program, channel);
    else
        midiState.queuePartProgramLoad (channel, program);
    midiState.postParameterChange (programIndex, program);
}

bool QuendaAudioProcessor::isOnHostsMessageThread()
{
    // The host's run loop drives JUCE's messages on the host's own thread, which JUCE did not
    // start; the plug-in's own message thread is a JUCE thread.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread() && juce::Thread::getCurrentThread() == nullptr;
}

bool QuendaAudioProcessor::mayCallHost() const
{
    return juce::Thread::getCurrentThreadId() != audioThread.load (std::memory_order_relaxed)
        && hostThreadCheck.load()();
}

void QuendaAudioProcessor::beginParameterGesture (int index)
{
    if (! juce::isPositiveAndBelow (index, kNumGestureFlags))
        return;
    auto expected = (juce::uint8) gestureClosed;
    if (! gestureState[(size_t) index].compare_exchange_strong (expected, gestureOpenUntold))
        return;
    if (isHostIndex (index) && mayCallHost())
    {
        gestureState[(size_t) index].store (gestureOpenTold);
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        beginParameterChangeGesture (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }
}

void QuendaAudioProcessor::setPlayingMode (int mode)
{
    midiState.setPlayingMode (mode);
    beginParameterGesture (paramindex::kPlayingMode);
    applyParameterChange (paramindex::kPlayingMode, (mode == 1 || mode == 2) ? mode : 0);
}

void QuendaAudioProcessor::pushParameterToHost (int index, int value)
{
    if (! isHostIndex (index))
        return;
    // The value is stored as given, even outside its range; the host is told its 0..1 form,
    // in one complete gesture, so that hosts in touch or latch mode go back to their
    // automation once the change is made.
    setParameterFromHost (index, value);
    tellHost (index, HeldGesture::end);
}

void QuendaAudioProcessor::tellHost (int index, HeldGesture held)
{
    if (! isHostIndex (index))
        return;
    if (! mayCallHost())
    {
        // A gesture begun here stays for the host's thread to end.
        if (held == HeldGesture::end)
        {
            auto expected = (juce::uint8) gestureOpenUntold;
            gestureState[(size_t) index].compare_exchange_strong (expected, gestureClosed);
        }
        midiState.queueHostTell (index);
        return;
    }
    // Told now: a mark left for later has nothing more to tell.
    midiState.getEvents().getWaitingHostValues().unmark (index);
    auto& gesture = gestureState[(size_t) index];
    const bool isHeld = gesture.load() == gestureOpenTold;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    if (! isHeld)
        beginParameterChangeGesture (index);
    sendValueInUseToHost (index);
    if (! isHeld)
        endParameterChangeGesture (index);
    if (held == HeldGesture::end && gesture.exchange (gestureClosed) == gestureOpenTold)
        endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void QuendaAudioProcessor::tellHostWaitingValues()
{
    auto& waiting = midiState.getEvents().getWaitingHostValues();
    if (! waiting.any() && ! waiting.namesWaiting())
    {
        waitingValuesTimer.stopTimer();
        return;
    }
    // JUCE runs its messages on a thread of its own while no editor is open: a block tells
    // the values, and the host's thread comes only with an editor (its loop then runs these
    // messages). Only while one is open is it worth looking again.
    if (! mayCallHost())
    {
        if (getActiveEditor() == nullptr)
            waitingValuesTimer.stopTimer();
        else if (! waitingValuesTimer.isTimerRunning())
            waitingValuesTimer.startTimer (kWaitingValuesLookMs);
        return;
    }
    waitingValuesTimer.stopTimer();
    waiting.take ([this] (int index) { tellHost (index); });
    // A VST3 host reads every parameter's name again; a VST2 host reads them itself.
    if (waiting.takeNames())
        updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}

void QuendaAudioProcessor::editorOpening()
{
    InterfaceThreads::noteCall();
    // The editor becomes the processor's active one when this returns; the timer's first
    // look comes after that.
    const auto& waiting = midiState.getEvents().getWaitingHostValues();
    if ((waiting.any() || waiting.namesWaiting()) && ! waitingValuesTimer.isTimerRunning())
        waitingValuesTimer.startTimer (kWaitingValuesLookMs);
}

void QuendaAudioProcessor::tellHostWaitingValuesFromBlock()
{
    // Audio thread: no gestures (a VST3 host takes output changes without them), no lock
    // beyond the listener list's own, nothing allocated.
    midiState.getEvents().getWaitingHostValues().take ([this] (int index) { sendValueInUseToHost (index); });
}

void QuendaAudioProcessor::sendValueInUseToHost (int index)
{
    sendParamChangeMessageToListeners (index, normalisedValue (index));
}

void QuendaAudioProcessor::endParameterGesture (int index)
{
    if (! juce::isPositiveAndBelow (index, kNumGestureFlags))
        return;
    if (gestureState[(size_t) index].exchange (gestureClosed) == gestureOpenTold && isHostIndex (index) && mayCallHost())
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        endParameterChangeGesture (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }
}

void QuendaAudioProcessor::resendChannelPrograms()
{
    auto& map = midiState.getParameterMap();
    if (map.getValue (paramindex::kPlayingMode) == 0)
        map.setValue (paramindex::kPlayingMode, 1);

    // The playing mode and the multi are stored already: the instrument is not sent them.
    // (The caller tells the host every value the arrangement changed.)
    const int mode = map.getValue (paramindex::kPlayingMode);
    if (mode == 1 || mode == 2)
    {
        midiState.setPlayingMode (mode);
        if (mode == 2)
            midiState.postParameterChange (paramindex::kMulti, map.getValue (paramindex::kMulti));
    }

    // Every part loads its program again, whatever it was playing and however it was edited
    // since, as the instrument does when it is sent the program; the halves the host shows
    // follow. The instrument is sent each program now, before any value that follows (a
    // restored state's): a later select would put the program's own values back.
    const bool selects = midiState.getSettings().isAutomationOn();
    for (int channel = 0; channel < 16; ++channel)
    {
        const int index = paramindex::channelParam (channel, paramindex::kProgram);
        const int program = map.getValue (index);
        midiState.reloadProgramIntoPart (program, channel);
        map.setValue (index + 3, program / 128);
        map.setValue (index + 4, program % 128);
        if (selects)
            midiState.sendParameter (index, program, midiState.getCurrentLatency(), midiState.getSampleRate());
        midiState.postParameterChange (index, program);
    }
    midiState.postStatus ((juce::uint32) statuscode::programsResent << 24);
}

void QuendaAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &midiState.getHandlerComp())
        return;
    {
        // A restore on a host thread waits for the updates taken here, and drops those it finds.
        const juce::ScopedLock sl (hostSideLock);
        juce::Array<int> indexes, values;
        midiState.takeHostUpdates (indexes, values);
        for (int p = 0; p < indexes.size(); ++p)
            pushParameterToHost (indexes.getUnchecked (p), values.getUnchecked (p));
        // Programs the host chose where they could not be loaded: each part its latest.
        midiState.loadPendingPartPrograms();
    }
    tellHostWaitingValues();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuendaAudioProcessor();
}
