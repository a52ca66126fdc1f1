/*
 * Connects the robustness tests to a complete VelmoraProcessor. Settings go in by parameter id
 * through the value tree state, as plain values converted to the normalised form the host
 * interface uses. ProcessorUnit prepares the processor when constructed and then passes
 * caller-owned channel pairs through processBlock in place. It holds the processor by reference,
 * so the processor must outlive it.
 */
#include "tests/robustness/ProcessorSetup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::robustness
{

void setPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    else
        ADD_FAILURE() << "no parameter " << id;
}

void applyEngineParams (VelmoraProcessor& processor, const dsp::EngineParams& params)
{
    auto& apvts = processor.apvts;
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
        // Ids count bands from 1: index 0 writes "b1_on", "b1_freq" and so on.
        const juce::String prefix = "b" + juce::String (b + 1) + "_";
        const auto& band = params.bands[b];
        setPlainValue (apvts, prefix + "on", band.on ? 1.0f : 0.0f);
        setPlainValue (apvts, prefix + "freq", band.freqHz);
        setPlainValue (apvts, prefix + "gain", band.gainDb);
        setPlainValue (apvts, prefix + "q", band.q);
        setPlainValue (apvts, prefix + "type", (float) band.type);
        setPlainValue (apvts, prefix + "channel", (float) band.channel);
        setPlainValue (apvts, prefix + "solo", band.solo ? 1.0f : 0.0f);
        setPlainValue (apvts, prefix + "listen", band.listen ? 1.0f : 0.0f);
    }
    setPlainValue (apvts, "drive_mode", (float) params.driveMode);
    setPlainValue (apvts, "de_emphasis", params.deEmphasis ? 1.0f : 0.0f);
    setPlainValue (apvts, "quality", (float) params.quality);
    setPlainValue (apvts, "air_mid", params.airMid * 100.0f);
    setPlainValue (apvts, "air_high", params.airHigh * 100.0f);
    setPlainValue (apvts, "mix", params.mix);
    // These three have no counterpart taken from the snapshot, so they are pinned to neutral
    // values rather than left at their defaults.
    setPlainValue (apvts, "input_gain", 0.0f);
    setPlainValue (apvts, "output_gain", 0.0f);
    setPlainValue (apvts, "link", 0.0f);
}

juce::String describeParametersOutOfRange (VelmoraProcessor& processor)
{
    juce::String problems;
    for (auto* base : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (base);
        // Parameters without a normalisable range cannot be checked this way and are passed over.
        if (p == nullptr)
            continue;
        const float normalised = p->getValue();
        // The finiteness test is needed on its own, because NaN compares false with both limits
        // and would slip through.
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            problems << p->getParameterID() << " normalised " << normalised << "; ";
        if (auto* raw = processor.apvts.getRawParameterValue (p->getParameterID()))
        {
            const float plain = raw->load();
            const auto& range = p->getNormalisableRange();
            if (! std::isfinite (plain) || plain < range.start || plain > range.end)
                problems << p->getParameterID() << " plain " << plain << "; ";
        }
    }
    return problems;
}

ProcessorUnit::ProcessorUnit (VelmoraProcessor& p, double sampleRate, int blockSize)
    : processor (p), rate (sampleRate), block (blockSize), buffer (2, blockSize)
{
    processor.prepareToPlay (rate, block);
}

void ProcessorUnit::process (float* left, float* right, int n)
{
    // The buffer takes exactly n samples, so a shorter last block reaches the processor at its
    // true length. The final true lets JUCE reuse the existing storage when it is large enough;
    // old contents need not be kept, as both channels are overwritten next.
    buffer.setSize (2, n, false, false, true);
    buffer.copyFrom (0, 0, left, n);
    buffer.copyFrom (1, 0, right, n);
    processor.processBlock (buffer, midi);
    juce::FloatVectorOperations::copy (left, buffer.getReadPointer (0), n);
    juce::FloatVectorOperations::copy (right, buffer.getReadPointer (1), n);
}

} // namespace velmora::robustness
