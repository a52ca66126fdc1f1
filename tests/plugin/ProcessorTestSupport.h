#pragma once

// Shared helpers of the processor tests: signals, block runners, parameter
// access by id and the message loop.

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugin/VelmoraProcessor.h"

#include <vector>

namespace velmora::test
{

// Deterministic stereo test signal: a sine on the left, a different sine
// plus a little noise on the right.
juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, double sampleRate, float amplitude = 0.5f);

// Runs the buffer through processBlock in host blocks of blockSize.
void processInBlocks (VelmoraProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize, bool bypassed = false);

juce::RangedAudioParameter& parameter (VelmoraProcessor& processor, const juce::String& parameterId);
// Plain value of a parameter as the store reports it.
float plainValue (VelmoraProcessor& processor, const juce::String& parameterId);
// Sets a plain value through the parameter object, as a control would.
void setPlainValue (VelmoraProcessor& processor, const juce::String& parameterId, float value);

// Dispatches every message waiting on the message thread's queue.
void runMessageLoop();

// The framework's XML-in-memory-block form of an XML text.
juce::MemoryBlock binaryFromXml (const juce::String& xmlText);
juce::MemoryBlock saveState (VelmoraProcessor& processor);
void loadState (VelmoraProcessor& processor, const juce::MemoryBlock& block);

// All 49 plain values in layout order.
std::vector<float> allPlainValues (VelmoraProcessor& processor);

} // namespace velmora::test
