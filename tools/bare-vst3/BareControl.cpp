// The control's processor and editor. Every host-facing call has a trivial body: whatever goes
// wrong here under a host is not the plug-in's doing. No threads, timers or locks of its own.
#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>

namespace
{
constexpr int kNumParameters = 4394;
constexpr int kNumPrograms = 64;
// Whole-number values 0..127, as most of Quenda's parameters are.
constexpr int kNumSteps = 128;

// isPositiveAndBelow rejects negatives and anything at or past kNumParameters, so index -1 or 4394
// both fail; every per-index parameter call checks this before touching the values array.
bool isIndex (int index) noexcept { return juce::isPositiveAndBelow (index, kNumParameters); }
} // namespace

class BareControlProcessor final : public juce::AudioProcessor
{
public:
    // Starts with one stereo input and one stereo output, both enabled, which is the only layout
    // isBusesLayoutSupported accepts.
    BareControlProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // Each value starts at 0, matching what getParameterDefaultValue reports for every index.
        for (auto& v : values)
            v.store (0.0f);
    }

    const juce::String getName() const override { return "Bare Control"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    bool silenceInProducesSilenceOut() const override { return false; }
    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }

    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        // Exactly one bus each way and both stereo, so mono, surround or extra sidechain buses are
        // refused.
        return layout.inputBuses.size() == 1 && layout.outputBuses.size() == 1
            && layout.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
            && layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
    }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // Audio and MIDI are both cleared, so the output is silence with no events whatever came
        // in; the bypassed path below does the same.
        buffer.clear();
        midi.clear();
    }
    using juce::AudioProcessor::processBlock;

    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        buffer.clear();
        midi.clear();
    }
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    int getNumPrograms() override { return kNumPrograms; }
    // Programs only record an index; switching program changes no parameter value.
    int getCurrentProgram() override { return currentProgram.load(); }

    void setCurrentProgram (int index) override
    {
        // Indices outside 0..63 are ignored, so currentProgram stays in that range.
        if (juce::isPositiveAndBelow (index, kNumPrograms))
            currentProgram.store (index);
    }

    // Program names are one-based: index 0 gives "Program 1", and renaming is ignored by
    // changeProgramName.
    const juce::String getProgramName (int index) override { return "Program " + juce::String (index + 1); }
    void changeProgramName (int, const juce::String&) override {}

    // The state is every parameter's value, nothing else.
    void getStateInformation (juce::MemoryBlock& dest) override
    {
        // Writes from the start of dest instead of appending after its existing content, so the
        // data is the floats in index order, four bytes each.
        juce::MemoryOutputStream out (dest, false);
        for (const auto& v : values)
            out.writeFloat (v.load());
    }

    void setStateInformation (const void* data, int size) override
    {
        // A null pointer or a blob shorter than 4394 × 4 = 17576 bytes leaves every value
        // unchanged; longer blobs are accepted and bytes past the last float are never read.
        if (data == nullptr || size < (int) (kNumParameters * sizeof (float)))
            return;
        juce::MemoryInputStream in (data, (size_t) size, false);
        // Each loaded float goes through clamp, so a stored 2.0 loads as 1 and a negative one as
        // 0.
        for (auto& v : values)
            v.store (clamp (in.readFloat()));
    }

    //==============================================================================
    // Legacy per-index host parameters, declared as Quenda's processor declares them.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override { return kNumParameters; }
    // Out-of-range indices read as 0 instead of indexing the array.
    float getParameter (int index) override { return isIndex (index) ? values[(size_t) index].load() : 0.0f; }

    void setParameter (int index, float x) override
    {
        // Out-of-range writes are dropped; accepted ones are clamped, so 1.5 stores 1 and -0.2
        // stores 0.
        if (isIndex (index))
            values[(size_t) index].store (clamp (x));
    }

    const juce::String getParameterName (int index) override
    {
        // Parameter names are zero-based, unlike program names: index 0 gives "Param 0".
        return isIndex (index) ? "Param " + juce::String (index) : juce::String();
    }

    const juce::String getParameterText (int index) override
    {
        if (! isIndex (index))
            return {};
        // Scales the 0..1 value by 127 and rounds, so 0.25 gives 31.75, shown as "32", and 1 gives
        // "127".
        return juce::String (juce::roundToInt (values[(size_t) index].load() * (float) (kNumSteps - 1)));
    }

    int getParameterNumSteps (int index) override
    {
        // Valid indices report 128 steps to match the 0..127 text; invalid ones fall back to the
        // base class default.
        return isIndex (index) ? kNumSteps : juce::AudioProcessor::getDefaultNumParameterSteps();
    }

    bool isParameterDiscrete (int index) const override { return isIndex (index); }
    float getParameterDefaultValue (int) override { return 0.0f; }

    juce::AudioProcessorEditor* createEditor() override;

private:
    // NaN lands on 0, as in Quenda's processor.
    static float clamp (float x) noexcept { return x >= 0.0f ? juce::jmin (x, 1.0f) : 0.0f; }

    // One atomic per parameter, so single values can be read and written from different threads
    // without a lock; every stored value has passed through clamp.
    std::array<std::atomic<float>, (size_t) kNumParameters> values;
    std::atomic<int> currentProgram { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BareControlProcessor)
};

//==============================================================================
// Quenda's window size and limits; it paints and does nothing else.
class BareControlEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BareControlEditor (BareControlProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setResizeLimits (452, 150, 1233, 1092);
        // The host window does the resizing; the false argument means the editor draws no corner
        // resizer of its own.
        setResizable (true, false);
        // The starting size must lie within the limits set above, as 1028 by 730 does.
        setSize (1028, 730);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff202428));
        g.setColour (juce::Colours::white);
        g.setFont (20.0f);
        // The name is drawn on at most one line, shrunk if needed to fit the current bounds.
        g.drawFittedText ("Bare Control", getLocalBounds(), juce::Justification::centred, 1);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BareControlEditor)
};

// The caller owns the returned editor, which keeps a reference to this processor and so must be
// deleted before it.
juce::AudioProcessorEditor* BareControlProcessor::createEditor() { return new BareControlEditor (*this); }

// JUCE's plug-in wrapper calls this to create each instance and takes ownership of the returned
// processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new BareControlProcessor(); }
