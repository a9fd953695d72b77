// A plug-in that does nothing but offer as many legacy parameters as the VST3 deliverable:
// the yardstick for what one instance of ours costs a host beyond that.
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// The count behind getNumParameters; values is sized to it at construction.
constexpr int kParameters = 4394;

class EmptyProcessor : public juce::AudioProcessor
{
public:
    // One stereo input and one stereo output bus, both enabled by default.
    EmptyProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        values.resize (kParameters);
    }

    const juce::String getName() const override { return "Quenda Empty Bench"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The index-based parameter calls are deprecated, so their warnings are silenced here; the
    // using declarations keep the base's other overloads of the name and text calls visible.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override { return kParameters; }
    // isPositiveAndBelow rejects negative indices and those from kParameters up: reads then return
    // 0 and writes are dropped.
    float getParameter (int i) override { return juce::isPositiveAndBelow (i, kParameters) ? values[(size_t) i] : 0.0f; }
    void setParameter (int i, float x) override
    {
        if (juce::isPositiveAndBelow (i, kParameters))
            values[(size_t) i] = x;
    }
    const juce::String getParameterName (int i) override { return "P " + juce::String (i); }
    // The value as text with three decimal places.
    const juce::String getParameterText (int i) override { return juce::String (getParameter (i), 3); }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

private:
    std::vector<float> values;
};
} // namespace

// The entry point the plug-in wrapper calls to make each instance; the wrapper owns the returned
// object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyProcessor();
}
