// The engine alone, stereo at 48 kHz, in host blocks of 64 and 512 frames.

#include "bench/BenchScenario.h"
#include "bench/BenchSignal.h"
#include "dsp/HarmonicEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace velmora::bench
{
namespace
{

void runEngine (benchmark::State& state, const BenchScenario& scenario)
{
    const int blockSize = (int) state.range (0);
    dsp::HarmonicEngine engine;
    engine.prepare (kSampleRate, blockSize);
    const auto params = engineParamsFor (scenario);
    engine.setParameters (params);
    engine.reset();

    BenchSignal signal (kSampleRate);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    // Half a second first, so that smoothers, crossfades and meters settle.
    for (int done = 0; done < (int) kSampleRate / 2; done += blockSize)
    {
        signal.read (left.data(), right.data(), blockSize);
        engine.setParameters (params);
        engine.process (left.data(), right.data(), blockSize);
    }

    FrameClock clock;
    clock.start();
    for (auto _ : state)
    {
        signal.read (left.data(), right.data(), blockSize);
        engine.setParameters (params); // once per host block, as the processor does
        engine.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    clock.stop();
    addFrameCounters (state, (long long) state.iterations() * blockSize, clock.seconds());
}

int registerEngineBenchmarks()
{
    for (const auto& scenario : benchScenarios())
    {
        registerForBlockSizes ("Engine/" + scenario.name, [&scenario] (benchmark::State& s) { runEngine (s, scenario); });
    }
    return 0;
}

const int registered = registerEngineBenchmarks();

} // namespace
} // namespace velmora::bench
