#pragma once

// Helpers for driving a whole VelmoraProcessor in the robustness tests:
// writing parameters by plain value, applying an engine snapshot through the
// parameter store, and checking that every parameter stays in its range.

#include "dsp/HarmonicEngine.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/robustness/StereoUnderTest.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::robustness
{

// Sets the parameter with the given id to a plain value (dB, Hz, %, index).
void setPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value);

// Writes the snapshot's fields to the matching parameters (air 0..1 as 0..100 %);
// input and output gain 0 dB, link off.
void applyEngineParams (VelmoraProcessor& processor, const dsp::EngineParams& params);

// Describes every parameter whose normalised value is not finite or outside
// 0..1, or whose raw plain value lies outside its range; empty when all are fine.
juce::String describeParametersOutOfRange (VelmoraProcessor& processor);

// The processor as a stereo unit under test, in host blocks of blockSize.
class ProcessorUnit : public StereoUnderTest
{
public:
    ProcessorUnit (VelmoraProcessor& processor, double sampleRate, int blockSize);

    double sampleRate() const override { return rate; }
    int blockSize() const override { return block; }
    void process (float* left, float* right, int n) override;

private:
    VelmoraProcessor& processor;
    double rate;
    int block;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

} // namespace velmora::robustness
