// The whole processor, stereo at 48 kHz, in host blocks of 64 and 512 frames:
// parameter reads, gain smoothing, the engine, the dry ring, peaks, the
// analyser ring and the meter update.

#include "bench/BenchScenario.h"
#include "bench/BenchSignal.h"
#include "plugin/VelmoraProcessor.h"

#include <benchmark/benchmark.h>

namespace velmora::bench
{
namespace
{

void setPlain (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void applyScenario (VelmoraProcessor& processor, const BenchScenario& scenario)
{
    auto& apvts = processor.apvts;
    const auto params = engineParamsFor (scenario);
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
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

void runProcessor (benchmark::State& state, const BenchScenario& scenario)
{
    const int blockSize = (int) state.range (0);
    VelmoraProcessor processor;
    applyScenario (processor, scenario);
    processor.prepareToPlay (kSampleRate, blockSize);

    BenchSignal signal (kSampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < (int) kSampleRate / 2; done += blockSize)
    {
        signal.read (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        processor.processBlock (buffer, midi);
        drainAnalyser (processor);
    }

    int sinceDrain = 0;
    FrameClock clock;
    clock.start();
    for (auto _ : state)
    {
        signal.read (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
        // The editor drains the ring every 33 ms; keep it from filling so the
        // push path is measured as in use.
        if ((sinceDrain += blockSize) >= 1600)
        {
            clock.pause();
            state.PauseTiming();
            drainAnalyser (processor);
            sinceDrain = 0;
            state.ResumeTiming();
            clock.resume();
        }
    }
    clock.stop();
    addFrameCounters (state, (long long) state.iterations() * blockSize, clock.seconds());
    processor.releaseResources();
}

int registerProcessorBenchmarks()
{
    for (const auto& scenario : benchScenarios())
    {
        registerForBlockSizes ("Processor/" + scenario.name, [&scenario] (benchmark::State& s) { runProcessor (s, scenario); });
    }
    return 0;
}

const int registered = registerProcessorBenchmarks();

} // namespace
} // namespace velmora::bench
