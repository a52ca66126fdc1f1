/*
 * Writes a scenario's engine parameters into the processor's parameter tree, first band by band
 * and then the global ones, pops the analyser ring until it is empty, and looks scenarios up by
 * name.
 */
#include "bench/ProcessorSetup.h"

#include "plugin/VelmoraProcessor.h"

namespace velmora::bench
{

namespace
{
// The value comes in the parameter's own unit and is normalised here, because
// setValueNotifyingHost takes 0..1. An id the tree does not know is skipped silently.
void setPlain (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace

void applyScenario (VelmoraProcessor& processor, const BenchScenario& scenario)
{
    auto& apvts = processor.apvts;
    const auto params = engineParamsFor (scenario);
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
        // Parameter ids count bands from 1, the array from 0: bands[0] goes to "b1_freq".
        const juce::String prefix = "b" + juce::String (b + 1) + "_";
        const auto& band = params.bands[b];
        setPlain (apvts, prefix + "on", 1.0f);
        setPlain (apvts, prefix + "freq", band.freqHz);
        setPlain (apvts, prefix + "gain", band.gainDb);
        setPlain (apvts, prefix + "q", band.q);
        setPlain (apvts, prefix + "type", (float) band.type);
        setPlain (apvts, prefix + "channel", 0.0f);
        setPlain (apvts, prefix + "solo", 0.0f);
        setPlain (apvts, prefix + "listen", 0.0f);
    }
    setPlain (apvts, "quality", (float) params.quality);
    // The engine holds air as a fraction, the parameter as a percentage: 0.5 is written as 50.
    setPlain (apvts, "air_mid", params.airMid * 100.0f);
    setPlain (apvts, "air_high", params.airHigh * 100.0f);
    setPlain (apvts, "mix", params.mix);
    setPlain (apvts, "drive_mode", 0.0f);
    setPlain (apvts, "input_gain", 0.0f);
    setPlain (apvts, "output_gain", 0.0f);
}

void drainAnalyser (VelmoraProcessor& processor)
{
    float sample = 0.0f;
    while (processor.analyserFifo.pop (sample)) {}
}

const BenchScenario& findScenario (const std::string& name)
{
    const auto& table = benchScenarios();
    for (const auto& scenario : table)
        if (scenario.name == name)
            return scenario;
    // front() needs a table with at least one entry.
    return table.front();
}

} // namespace velmora::bench
