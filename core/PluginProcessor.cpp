#include "core/PluginProcessor.h"
#include "core/DataFolder.h"
#include "core/PluginEditor.h"

namespace
{
const char bankChunkName[] = "T73xx_Plugin_Bank";
const char programChunkName[] = "T73xxPluginSettings";
const char chunkVersion[] = "Version100";
constexpr int kBankHeaderSize = 27;
constexpr int kProgramHeaderSize = 29;
} // namespace

QuendaAudioProcessor::QuendaAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    midiState.handlerComp->addChangeListener (this);
    clockBuffer.ensureSize (2048);

    positionInfo = {};
    setLatencySamples (0);

    gestureFlags.insertMultiple (0, 0, quenda::kNumHostParameters + 1);
    openGestures.ensureStorageAllocated (64);

    if (! loadBankStateFile (defaultArrangementBankFile()))
        midiState.plugBank.resetToDefaults();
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
    midiState.handlerComp->removeChangeListener (this);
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
    midiState.sampleRate = (double) rate;
    midiState.sampleRateCode = sampleRateCodeFor (rate);
}

void QuendaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    setSampleRateCode ((int) sampleRate);
    midiState.blockSize = samplesPerBlock;
    setLatencySamples (0);
    releaseResources();
}

void QuendaAudioProcessor::releaseResources()
{
    clockFollower.enabled = midiState.clockSwitch != 0;
    const juce::ScopedLock sl (midiState.lock);
    midiState.hostBoundQueue.clear();
}

void QuendaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();

    if ((int) getSampleRate() != (int) midiState.sampleRate)
        setSampleRateCode ((int) getSampleRate());
    midiState.blockSize = n;

    {
        const juce::ScopedLock sl (processorLock);
        if (midiState.ports != nullptr && midiState.ports->isOutputOpen())
        {
            clockFollower.processBlock (positionInfo, clockBuffer, n, midiState.sampleRate);
            if (! clockBuffer.isEmpty())
            {
                clockFollower.enabled = midiState.clockSwitch != 0;
                if (midiState.clockSwitch != 0)
                    midiState.ports->sendAtTime (clockBuffer, midiState.sampleRate, midiState.getCurrentLatency());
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

    const juce::ScopedLock ml (midiState.lock);
    if (midiState.hostBoundQueue.isEmpty())
        return;

    const double first = midiState.hostBoundQueue.getFirstEventTime();
    const double last = midiState.hostBoundQueue.getLastEventTime();
    for (const auto metadata : midiState.hostBoundQueue)
    {
        const double position = ((double) metadata.samplePosition - first) * numSamples / (last - first + 1.0);
        const int sample = juce::jlimit (0, juce::jmax (0, numSamples - 1), (int) std::nearbyint (position));
        hostMidi.addEvent (metadata.data, metadata.numBytes, sample);
    }
    midiState.hostBoundQueue.clear();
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
        midiState.postStatus ((0xE0u << 24) + ((juce::uint32) ch0 << 16) + (juce::uint32) m.getPitchWheelValue());
    else if (m.isProgramChange())
        midiState.postMidiStatus (0xC0, ch0 + 1, 0, m.getProgramChangeNumber());
}

//==============================================================================
void QuendaAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, quenda::kNumPrograms))
        return;
    midiState.currentHostProgram = index;
    juce::MemoryBlock record;
    midiState.plugBank.getProgramData (index, record);
    midiState.plugBank.applyProgramRecord (record, midiState.parameterMap.getValues());
    resendChannelPrograms();
}

const juce::String QuendaAudioProcessor::getProgramName (int index)
{
    return midiState.plugBank.getProgramName (index);
}

void QuendaAudioProcessor::changeProgramName (int index, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (index, quenda::kNumPrograms))
        return;
    midiState.plugBank.setProgramName (index, name);
    midiState.currentHostProgram = index;
}

void QuendaAudioProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    dest.append (bankChunkName, 17);
    dest.append (chunkVersion, 10);
    const auto& bank = midiState.plugBank.getBankData();
    dest.append (bank.getData(), juce::jmin (bank.getSize(), (size_t) (PlugBank::kRecordSize * PlugBank::kNumRecords)));
}

void QuendaAudioProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size < kBankHeaderSize)
        return;
    // Bank files of other origins carry another name in the header: it is not compared.
    // Only the 64 records are taken: a longer blob (a damaged project, another plug-in's
    // chunk) must not grow the bank beyond them.
    const auto bodySize = juce::jmin ((size_t) (size - kBankHeaderSize), (size_t) PlugBank::kRecordSize * PlugBank::kNumRecords);
    auto& bank = midiState.plugBank.getBankData();
    if (bank.getSize() < bodySize)
        bank.setSize (bodySize, true);
    bank.copyFrom (static_cast<const char*> (data) + kBankHeaderSize, 0, bodySize);
}

void QuendaAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& dest)
{
    dest.append (programChunkName, 19);
    dest.append (chunkVersion, 10);
    const int index = midiState.currentHostProgram;
    juce::MemoryBlock record;
    midiState.plugBank.makeProgramRecord (record, midiState.parameterMap.getValues(),
                                          midiState.plugBank.getProgramName (index), index);
    dest.append (record.getData(), record.getSize());
}

void QuendaAudioProcessor::setCurrentProgramStateInformation (const void* data, int size)
{
    if (data == nullptr || size < kProgramHeaderSize + PlugBank::kRecordSize
        || std::memcmp (data, programChunkName, 19) != 0)
        return;
    juce::MemoryBlock record (static_cast<const char*> (data) + kProgramHeaderSize, PlugBank::kRecordSize);
    midiState.plugBank.applyProgramRecord (record, midiState.parameterMap.getValues());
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
    midiState.plugBank.completeWithDefaults();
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
    const auto& map = midiState.parameterMap;
    const float range = (float) (map.getMaximum (i) - map.getMinimum (i));
    return range != 0.0f ? (float) (value - map.getMinimum (i)) / range : 0.0f;
}

float QuendaAudioProcessor::normalisedValue (int i) const
{
    return normalise (i, midiState.parameterMap.getValue (i));
}

int QuendaAudioProcessor::valueFromNormalised (int i, float x) const
{
    const auto& map = midiState.parameterMap;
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
    const auto& map = midiState.parameterMap;
    int v = map.getValue (index);
    if (map.getValueTextCode (index) == 2102)
        v += 128 * map.getValue (index - 1);
    return midiState.getParameterValueText (index, v);
}

void QuendaAudioProcessor::setParameterFromHost (int index, int value)
{
    // What each transmit kind sends to the instrument arrives with the transmission layer;
    // here the value is stored.
    if (isHostIndex (index) && midiState.parameterMap.getValue (index) != value)
        midiState.parameterMap.setValue (index, value);
}

void QuendaAudioProcessor::applyParameterChange (int index, int value)
{
    if (midiState.parameterMap.getTransmitKind (index) == tkMulti)
    {
        midiState.parameterMap.setValue (index, value);
        pushParameterToHost (index, value);
        return;
    }
    pushParameterToHost (index, value);
    midiState.parameterMap.setValue (index, value);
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
    midiState.playingMode = mode;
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
    auto& map = midiState.parameterMap;
    if (map.getValue (paramindex::kPlayingMode) == 0)
        map.setValue (paramindex::kPlayingMode, 1);

    const int mode = map.getValue (paramindex::kPlayingMode);
    if (mode == 1 || mode == 2)
    {
        midiState.playingMode = mode;
        beginParameterGesture (paramindex::kPlayingMode);
        applyParameterChange (paramindex::kPlayingMode, mode);
    }
    midiState.postStatus (0x0B000000u);
}

void QuendaAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != midiState.handlerComp.get())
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
