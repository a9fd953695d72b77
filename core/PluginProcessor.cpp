#include "core/PluginProcessor.h"
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "core/MidiThru.h"
#include <thread>

namespace
{
constexpr char bankChunkName[] = "T73xx_Plugin_Bank";
constexpr char programChunkName[] = "T73xxPluginSettings";
constexpr char chunkVersion[] = "Version100";
// The headers are their texts without the terminating zero.
constexpr int kBankChunkNameLength = (int) sizeof (bankChunkName) - 1;
constexpr int kProgramChunkNameLength = (int) sizeof (programChunkName) - 1;
constexpr int kChunkVersionLength = (int) sizeof (chunkVersion) - 1;
constexpr int kBankHeaderSize = kBankChunkNameLength + kChunkVersionLength;
constexpr int kProgramHeaderSize = kProgramChunkNameLength + kChunkVersionLength;
static_assert (kBankHeaderSize == 27 && kProgramHeaderSize == 29, "stored states and hosts rely on these headers");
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

    readBackUpdater.cancelPendingUpdate();
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int index = 0; index < kNumGestureFlags; ++index)
        if (gestureOpen[(size_t) index].load() && isHostIndex (index))
            endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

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
    setSampleRateCode ((int) sampleRate);
    midiState.setBlockSize (samplesPerBlock);
    setLatencySamples (0);
    releaseResources();
}

void QuendaAudioProcessor::releaseResources()
{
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

void QuendaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    const HostCall call (*this);
    if (! call.entered)
    {
        buffer.clear();
        midi.clear();
        return;
    }
    audioThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    // Whatever this block posts for the pages reaches them once, after its end, from the
    // MIDI state's notifier: the audio thread never calls a listener.
    const EventHub::BlockScope wakeUpOnce (midiState.getEvents());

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
    midiState.setCurrentHostProgram (index);
    juce::MemoryBlock record;
    midiState.getPlugBank().getProgramData (index, record);
    applyArrangement (record);
}

void QuendaAudioProcessor::applyArrangement (const juce::MemoryBlock& record)
{
    auto& map = midiState.getParameterMap();
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
        valuesBeforeArrangement[(size_t) i] = map.getValue (i);

    midiState.getPlugBank().applyProgramRecord (record, map.getValues());
    // Every part loads its program again, and the halves the host shows follow: the resend
    // below sends each program to the instrument, which then plays it with the values stored
    // in it, whatever the part was playing and however it was edited since.
    for (int channel = 0; channel < 16; ++channel)
    {
        const int program = map.getValue (paramindex::channelParam (channel, paramindex::kProgram));
        midiState.reloadProgramIntoPart (program, channel);
        map.setValue (paramindex::channelParam (channel, paramindex::kProgramHigh), program / 128);
        map.setValue (paramindex::channelParam (channel, paramindex::kProgramLow), program & 0x7f);
    }
    resendChannelPrograms();

    // Hosts that do not read every value back after a program change (VST3 hosts among them)
    // would otherwise keep showing the old ones. They are told the value in use when the
    // message thread gets to it: a value taken now would, if the host changes programs again
    // meanwhile, put this arrangement's programs back over the next one's.
    for (int i = 0; i < quenda::kNumHostParameters; ++i)
        if (map.getValue (i) != valuesBeforeArrangement[(size_t) i] && ! isAnnouncedByRealignment (i))
            midiState.queueHostAnnouncement (i);
}

bool QuendaAudioProcessor::isAnnouncedByRealignment (int index) const
{
    // The realignment queues the program halves of every channel, pushes a playing mode of 1
    // or 2, and in multi mode queues the multi.
    const auto& map = midiState.getParameterMap();
    const int kind = map.getTransmitKind (index);
    const int mode = map.getValue (paramindex::kPlayingMode);
    return kind == tkProgramHigh || kind == tkProgramLow
        || (index == paramindex::kPlayingMode && (mode == 1 || mode == 2))
        || (index == paramindex::kMulti && mode == 2);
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
    const auto bank = midiState.getPlugBank().getBankBlob();
    dest.append (bankChunkName, kBankChunkNameLength);
    dest.append (chunkVersion, kChunkVersionLength);
    dest.append (bank.getData(), bank.getSize());
}

void QuendaAudioProcessor::setBankChunk (const void* data, int size)
{
    // A cut state would leave a record half new and half old: only a whole bank is taken.
    if (data == nullptr || size < kBankHeaderSize + (int) PlugBank::kBankSize)
        return;
    // Bank files of other origins carry another name in the header: it is not compared.
    // Only the 64 records are taken: a longer blob (a damaged project, another plug-in's
    // chunk) must not grow the bank beyond them.
    midiState.getPlugBank().setBankBlob (static_cast<const char*> (data) + kBankHeaderSize, (size_t) (size - kBankHeaderSize));
}

void QuendaAudioProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    getBankChunk (dest);
    juce::MemoryBlock arrangement;
    getCurrentProgramStateInformation (arrangement);
    dest.append (arrangement.getData(), arrangement.getSize());
}

void QuendaAudioProcessor::setStateInformation (const void* data, int size)
{
    setBankChunk (data, size);
    // A state of a full bank followed by an arrangement's chunk brings that arrangement back;
    // anything else behind the bank (a bank file, a damaged project) is not looked at.
    constexpr int bankChunkSize = kBankHeaderSize + (int) PlugBank::kBankSize;
    if (data != nullptr && size >= bankChunkSize + kProgramHeaderSize + PlugBank::kRecordSize)
        setCurrentProgramStateInformation (static_cast<const char*> (data) + bankChunkSize, size - bankChunkSize);
}

void QuendaAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& dest)
{
    dest.append (programChunkName, kProgramChunkNameLength);
    dest.append (chunkVersion, kChunkVersionLength);
    const int index = midiState.getCurrentHostProgram();
    juce::MemoryBlock record;
    midiState.getPlugBank().makeProgramRecord (record, midiState.getParameterMap().getValues(),
                                               midiState.getPlugBank().getProgramName (index), index);
    dest.append (record.getData(), record.getSize());
}

void QuendaAudioProcessor::setCurrentProgramStateInformation (const void* data, int size)
{
    if (data == nullptr || size < kProgramHeaderSize + PlugBank::kRecordSize
        || std::memcmp (data, programChunkName, (size_t) kProgramChunkNameLength) != 0)
        return;
    applyArrangement (juce::MemoryBlock (static_cast<const char*> (data) + kProgramHeaderSize, PlugBank::kRecordSize));
}

bool QuendaAudioProcessor::loadBankStateFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return false;
    // A state file cut short keeps its whole records; the defaults fill the rest, a record
    // the file holds only in part among them (half of one and half of another is neither).
    if (block.getSize() > (size_t) kBankHeaderSize)
    {
        const auto body = juce::jmin (block.getSize() - (size_t) kBankHeaderSize, PlugBank::kBankSize);
        midiState.getPlugBank().setBankBlob (static_cast<const char*> (block.getData()) + kBankHeaderSize,
                                             body / PlugBank::kRecordSize * PlugBank::kRecordSize);
    }
    midiState.getPlugBank().completeWithDefaults();
    return true;
}

void QuendaAudioProcessor::writeBankStateFile (const juce::File& file)
{
    juce::MemoryBlock blob;
    getBankChunk (blob);
    writeBlockToFile (blob, file);
}

void QuendaAudioProcessor::writeProgramStateFile (const juce::File& file)
{
    juce::MemoryBlock blob;
    getCurrentProgramStateInformation (blob);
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
    setParameterFromHost (index, value);
    noteHostWrite (index, x);
}

void QuendaAudioProcessor::noteHostWrite (int index, float written)
{
    // A VST2 host reads every value back through getParameter; a VST3 host keeps the value it
    // wrote. When that is not the value in use (between two steps, outside 0..1, a program
    // select while automation is off), the host is told the value in use on the message
    // thread, after its call has returned: the wrapper drops what the plug-in reports during
    // the call. Writes on the audio thread come from the host's own automation, which the
    // steps let land on real values; waking the message thread from there could block.
    if (quenda::kIsVst2Build || juce::Thread::getCurrentThreadId() == audioThread.load (std::memory_order_relaxed))
        return;
    // Far below the smallest step (1 / 16383), far above float rounding; NaN is told back too.
    constexpr float tolerance = 1.0e-6f;
    if (std::abs (normalisedValue (index) - written) <= tolerance)
        return;
    readBackPending[(size_t) index / 32].fetch_or (1u << (index % 32));
    readBackUpdater.triggerAsyncUpdate();
}

void QuendaAudioProcessor::tellHostValuesInUse()
{
    for (size_t word = 0; word < readBackPending.size(); ++word)
    {
        const auto bits = readBackPending[word].exchange (0);
        for (int bit = 0; bit < 32; ++bit)
            if ((bits & (1u << bit)) != 0)
                announceValueInUse ((int) word * 32 + bit);
    }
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

    // The low half of a channel program sends the program select, even when unchanged.
    if (kind == tkProgramLow)
    {
        if (! state.getSettings().isAutomationOn())
            return;
        map.setValue (index, value);
        const int programIndex = paramindex::channelParam (channel, paramindex::kProgram);
        const int program = value + 128 * map.getValue (index - 1);
        state.sendParameter (programIndex, program, state.getCurrentLatency(), state.getSampleRate());
        state.postParameterChange (programIndex, program);
        return;
    }

    if (map.getValue (index) == value)
        return;

    switch (kind)
    {
        case tkChannelProgram:
        case tkMulti:
        case tkInsertChain:
        case tkAux1Chain:
        case tkAux2Chain:
        case tkProgramHigh:
            map.setValue (index, value);
            break;
        case tkMultiHigh:
        case tkMultiLow:
        {
            map.setValue (index, value);
            const int multi = 128 * map.getValue (paramindex::kMultiHigh) + map.getValue (paramindex::kMultiLow);
            state.sendParameterDelayed (paramindex::kMulti, multi);
            state.postParameterChange (paramindex::kMulti, multi);
            break;
        }
        case tkPitchBend:
            map.setValue (index, value);
            state.postStatus ((0xe0u << 24) + ((juce::uint32) channel << 16) + ((juce::uint32) value & 0xffffu));
            state.sendPitchBend (channel + 1, value, false);
            break;
        case tkChannelPressure:
            if (auto* ports = state.getPorts())
                ports->sendChannelPressure (channel + 1, value);
            map.setValue (index, value);
            break;
        case tkPolyPressure:
            if (auto* ports = state.getPorts())
                ports->sendPolyPressure (channel + 1, map.getNumber (index), value);
            map.setValue (index, value);
            break;
        default:
            map.setValue (index, value);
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
        map.setValue (index, value);
        pushParameterToHost (index, value);
        return;
    }
    // Pushing first lets the host path see a changed value and transmit it.
    pushParameterToHost (index, value);
    map.setValue (index, value);
}

void QuendaAudioProcessor::beginParameterGesture (int index)
{
    if (! juce::isPositiveAndBelow (index, kNumGestureFlags) || gestureOpen[(size_t) index].exchange (true))
        return;
    if (isHostIndex (index))
    {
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
    // One complete gesture per change, so that hosts in touch or latch mode go back to their
    // automation once the change is made.
    beginParameterGesture (index);
    // The value is stored as given, even outside its range; the host is told its 0..1 form.
    setParameterFromHost (index, value);
    sendParamChangeMessageToListeners (index, clampNormalised (normalise (index, value)));
    endParameterGesture (index);
}

void QuendaAudioProcessor::announceValueInUse (int index)
{
    if (! isHostIndex (index))
        return;
    // A complete gesture, unless the editor holds one open on the parameter.
    const bool heldOpen = gestureOpen[(size_t) index].load();
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    if (! heldOpen)
        beginParameterChangeGesture (index);
    sendParamChangeMessageToListeners (index, normalisedValue (index));
    if (! heldOpen)
        endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void QuendaAudioProcessor::endParameterGesture (int index)
{
    if (! juce::isPositiveAndBelow (index, kNumGestureFlags) || ! gestureOpen[(size_t) index].exchange (false))
        return;
    if (isHostIndex (index))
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

    const int mode = map.getValue (paramindex::kPlayingMode);
    if (mode == 1 || mode == 2)
    {
        midiState.setPlayingMode (mode);
        beginParameterGesture (paramindex::kPlayingMode);
        applyParameterChange (paramindex::kPlayingMode, mode);
        if (mode == 2)
            midiState.setParameterAndSend (paramindex::kMulti, map.getValue (paramindex::kMulti), true, true);
    }

    // Each part loads its program; the halves queued for the host come back through the host
    // path, which sends the program selects.
    for (int channel = 0; channel < 16; ++channel)
    {
        const int index = paramindex::channelParam (channel, paramindex::kProgram);
        midiState.setParameterAndSend (index, map.getValue (index), true, true);
    }
    midiState.postStatus ((juce::uint32) statuscode::programsResent << 24);
}

void QuendaAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &midiState.getHandlerComp())
        return;
    juce::Array<int> indexes, values;
    midiState.takeHostUpdates (indexes, values);
    for (int p = 0; p < indexes.size(); ++p)
    {
        const int entry = indexes.getUnchecked (p);
        if ((entry & EventHub::kAnnounceOnly) != 0)
            announceValueInUse (entry & ~EventHub::kAnnounceOnly);
        else
            pushParameterToHost (entry, values[p]);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuendaAudioProcessor();
}
