#pragma once

// Shared helpers of the preset tests: a bare processor that owns a parameter
// store built from the real layout, a scratch preset folder, a gesture counter
// and plain-value access by parameter id.

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <ostream>
#include <vector>

// Readable failure messages for the framework's strings. Internal linkage,
// so other test files may print them their own way.
namespace juce
{
[[maybe_unused]] static void PrintTo (const String& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
[[maybe_unused]] static void PrintTo (const StringArray& a, std::ostream* os)
{
    *os << "{ \"" << a.joinIntoString ("\", \"").toStdString() << "\" }";
}
}

namespace velmora::presettest
{

class StoreProcessor : public juce::AudioProcessor
{
public:
    StoreProcessor();

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override;
    void prepareToPlay (double, int) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;

    juce::AudioProcessorValueTreeState apvts;
};

// A fresh, empty folder below the test output directory; removed (without
// following links) when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    const juce::File& get() const { return folder; }
    juce::File child (const juce::String& name) const { return folder.getChildFile (name); }

    // Names of everything directly inside the folder, sorted.
    juce::StringArray listNames() const;

private:
    juce::File folder;
};

// Counts, per parameter index, the gestures begun and ended and the values
// sent, for every parameter of a processor.
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessor& processor);
    ~GestureCounter() override;

    struct Counts
    {
        int begins = 0;
        int ends = 0;
        int changes = 0;
    };

    void reset();
    Counts countsFor (const juce::String& parameterId) const;
    // Ids of the parameters that saw any begin, end or change, in layout order.
    juce::StringArray touchedIds() const;
    // True when every gesture that began also ended, and every change came
    // inside an open gesture.
    bool gesturesBalanced() const;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::AudioProcessor& processor;
    std::map<int, Counts> counts;
    std::map<int, int> open;
    bool changeOutsideGesture = false;
};

juce::RangedAudioParameter& parameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);
float plainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);
float plainDefault (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);
void setPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value);

// Moves every parameter (the solo and listen switches too) away from its
// default: switches flipped, choices to their last entry, floats to a point
// at 0.8 of their travel.
void moveEverythingOffDefault (juce::AudioProcessorValueTreeState& apvts);

// A minimal preset file text with the given PARAM entries as raw XML.
juce::String presetText (const juce::String& paramEntries, const juce::String& rootTag = "VelmoraPreset");

void writeText (const juce::File& file, const juce::String& text);

} // namespace velmora::presettest
