#include "core/PluginProcessor.h"
#include "core/DataFolder.h"
#include "core/EventWords.h"
#include "core/PluginEditor.h"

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
    midiState.getHandlerComp().addChangeListener (this);
    clockBuffer.ensureSize (2048);

    positionInfo = {};
    setLatencySamples (0);

    gestureFlags.insertMultiple (0, 0, quenda::kNumHostParameters + 1);
    openGestures.ensureStorageAllocated (64);

    if (! loadBankStateFile (defaultArrangementBankFile()))
        midiState.getPlugBank().resetToDefaults();
}

QuendaAudioProcessor::~QuendaAudioProcessor()
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int index : openGestures)
        if (isHostIndex (index))
            endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    writeProgramStateFile (defaultArrangementFile());
    writeBankStateFile (defaultArrangementBankFile());
    midiState.getHandlerComp().removeChangeListener (this);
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
    midiState.withHostBoundQueue ([] (juce::MidiBuffer& queue) { queue.clear(); });
}

void QuendaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    // Whatever this block posts for the pages wakes them once, at its end.
    const EventHub::BlockScope wakeUpOnce (midiState.getEvents());

    if ((int) getSampleRate() != (int) midiState.getSampleRate())
        setSampleRateCode ((int) getSampleRate());
    midiState.setBlockSize (n);

    {
        const juce::ScopedLock sl (processorLock);
        auto* ports = midiState.getPorts();
        if (ports != nullptr && ports->isOutputOpen())
        {
            clockFollower.processBlock (positionInfo, clockBuffer, n, midiState.getSampleRate());
            if (! clockBuffer.isEmpty())
            {
                clockFollower.enabled = midiState.getSettings().isClockOn();
                if (clockFollower.enabled)
                    ports->sendAtTime (clockBuffer, midiState.getSampleRate(), midiState.getCurrentLatency());
                clockBuffer.clear();
            }
        }
    }

    exchangeMidiWithHost (midi, n);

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

void QuendaAudioProcessor::exchangeMidiWithHost (juce::MidiBuffer& hostMidi, int numSamples)
{
    const juce::ScopedLock sl (processorLock);

    for (const auto metadata : hostMidi)
        handleHostMidi (metadata.getMessage());
    hostMidi.clear();

    midiState.withHostBoundQueue ([&hostMidi, numSamples] (juce::MidiBuffer& queue)
    {
        if (queue.isEmpty())
            return;

        const double first = queue.getFirstEventTime();
        const double last = queue.getLastEventTime();
        for (const auto metadata : queue)
        {
            const double position = ((double) metadata.samplePosition - first) * numSamples / (last - first + 1.0);
            const int sample = juce::jlimit (0, juce::jmax (0, numSamples - 1), (int) std::nearbyint (position));
            hostMidi.addEvent (metadata.data, metadata.numBytes, sample);
        }
        queue.clear();
    });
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

void QuendaAudioProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    dest.append (bankChunkName, kBankChunkNameLength);
    dest.append (chunkVersion, kChunkVersionLength);
    const auto& bank = midiState.getPlugBank().getBankData();
    dest.append (bank.getData(), juce::jmin (bank.getSize(), (size_t) (PlugBank::kRecordSize * PlugBank::kNumRecords)));
}

void QuendaAudioProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size < kBankHeaderSize)
        return;
    // Bank files of other origins carry another name in the header: it is not compared.
    const auto bodySize = (size_t) (size - kBankHeaderSize);
    auto& bank = midiState.getPlugBank().getBankData();
    if (bank.getSize() < bodySize)
        bank.setSize (bodySize, true);
    bank.copyFrom (static_cast<const char*> (data) + kBankHeaderSize, 0, bodySize);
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
    juce::MemoryBlock record (static_cast<const char*> (data) + kProgramHeaderSize, PlugBank::kRecordSize);
    midiState.getPlugBank().applyProgramRecord (record, midiState.getParameterMap().getValues());
    resendChannelPrograms();
}

bool QuendaAudioProcessor::loadBankStateFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return false;
    setStateInformation (block.getData(), (int) block.getSize());
    // A state file too short to hold the whole bank keeps the defaults in the slots it lacks.
    midiState.getPlugBank().completeWithDefaults();
    return true;
}

void QuendaAudioProcessor::writeBankStateFile (const juce::File& file)
{
    juce::MemoryBlock blob;
    getStateInformation (blob);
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

float QuendaAudioProcessor::normalisedValue (int i) const
{
    return normalise (i, midiState.getParameterMap().getValue (i));
}

int QuendaAudioProcessor::valueFromNormalised (int i, float x) const
{
    const auto& map = midiState.getParameterMap();
    return map.getMinimum (i) + (int) std::nearbyint ((double) ((float) (map.getMaximum (i) - map.getMinimum (i)) * x));
}

float QuendaAudioProcessor::getParameter (int index)
{
    return isHostIndex (index) ? normalisedValue (index) : 0.0f;
}

void QuendaAudioProcessor::setParameter (int index, float x)
{
    if (isHostIndex (index))
        setParameterFromHost (index, valueFromNormalised (index, x));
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
    int v = map.getValue (index);
    if (map.getValueTextCode (index) == 2102)
        v += 128 * map.getValue (index - 1);
    return midiState.getParameterValueText (index, v);
}

void QuendaAudioProcessor::setParameterFromHost (int index, int value)
{
    // What each transmit kind sends to the instrument arrives with the transmission layer;
    // here the value is stored.
    if (isHostIndex (index) && midiState.getParameterMap().getValue (index) != value)
        midiState.getParameterMap().setValue (index, value);
}

void QuendaAudioProcessor::applyParameterChange (int index, int value)
{
    if (midiState.getParameterMap().getTransmitKind (index) == tkMulti)
    {
        midiState.getParameterMap().setValue (index, value);
        pushParameterToHost (index, value);
        return;
    }
    pushParameterToHost (index, value);
    midiState.getParameterMap().setValue (index, value);
}

void QuendaAudioProcessor::beginParameterGesture (int index)
{
    if (index < 0 || gestureFlags[index] != 0)
        return;
    openGestures.add (index);
    if (index < gestureFlags.size())
        gestureFlags.set (index, 1);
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
    beginParameterGesture (index);
    const float x = normalise (index, value);
    setParameter (index, x);
    sendParamChangeMessageToListeners (index, x);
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
    }
    midiState.postStatus (0x0B000000u);
}

void QuendaAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &midiState.getHandlerComp())
        return;
    juce::Array<int> indexes, values;
    midiState.takeHostUpdates (indexes, values);
    for (int p = 0; p < indexes.size(); ++p)
        pushParameterToHost (indexes.getUnchecked (p), values[p]);
}

juce::AudioProcessorEditor* QuendaAudioProcessor::createEditor()
{
    return new QuendaAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuendaAudioProcessor();
}
