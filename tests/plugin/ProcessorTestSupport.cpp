/*
 * Implements the helpers with which tests drive a processor from outside: they generate a
 * repeatable signal, push it through in host-sized blocks, and read or change parameters by id.
 * Parameter access goes through the processor's value tree state, and writes take the same
 * normalised, gesture-wrapped path as a control. State helpers convert between XML text, memory
 * blocks and the processor.
 */
#include "ProcessorTestSupport.h"

#include <cmath>

namespace juce
{
    // The platform's message dispatch (Linux run loop), used to run the
    // message loop without a modal loop.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velmora::test
{

juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // The fixed seed makes the noise identical on every run, which tests comparing exact output
    // depend on.
    juce::Random random (1234);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const double frequency = ch == 0 ? 440.0 : 1250.0;
        for (int i = 0; i < numSamples; ++i)
        {
            float value = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);
            // The noise lies within about ±0.025 whatever the amplitude, and keeps the other
            // channels from being pure sines.
            if (ch > 0)
                value += 0.05f * (random.nextFloat() - 0.5f);
            buffer.setSample (ch, i, value);
        }
    }
    return buffer;
}

void processInBlocks (VelmoraProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize, bool bypassed)
{
    juce::MidiBuffer midi;
    // blockSize must be positive or the loop never advances. The last block may be shorter: 1000
    // samples in blocks of 512 run as 512 and 488. Results replace the buffer's contents.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        if (bypassed)
            processor.processBlockBypassed (view, midi);
        else
            processor.processBlock (view, midi);
    }
}

// The id must exist: the assertion is active in debug builds only, and the pointer is dereferenced
// either way.
juce::RangedAudioParameter& parameter (VelmoraProcessor& processor, const juce::String& parameterId)
{
    auto* p = processor.apvts.getParameter (parameterId);
    jassert (p != nullptr);
    return *p;
}

float plainValue (VelmoraProcessor& processor, const juce::String& parameterId)
{
    return processor.apvts.getRawParameterValue (parameterId)->load();
}

void setPlainValue (VelmoraProcessor& processor, const juce::String& parameterId, float value)
{
    auto& p = parameter (processor, parameterId);
    p.beginChangeGesture();
    // The host-facing setter takes a value from 0 to 1, so the plain value is converted through
    // the parameter's own range first.
    p.setValueNotifyingHost (p.convertTo0to1 (value));
    p.endChangeGesture();
}

void runMessageLoop()
{
    // Stops at the first call that finds nothing to dispatch, or after 1000 calls, so messages
    // that keep posting new ones cannot hang a test.
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

juce::MemoryBlock binaryFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    // Text that does not parse leaves the block empty.
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

juce::MemoryBlock saveState (VelmoraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void loadState (VelmoraProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

std::vector<float> allPlainValues (VelmoraProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    return values;
}

} // namespace velmora::test
