// The whole processor, stereo at 48 kHz, in host blocks of 64 and 512 frames:
// parameter reads, gain smoothing, the engine, the dry ring, peaks, the
// analyser ring and the meter update.

#include "bench/BenchScenario.h"
#include "bench/BenchSignal.h"
#include "bench/ProcessorSetup.h"
#include "plugin/VelmoraProcessor.h"

#include <benchmark/benchmark.h>

namespace velmora::bench
{
namespace
{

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
