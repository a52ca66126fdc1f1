/*
 * Builds the workload table, turns a row into engine parameters, and measures and reports a run.
 * The loops that fill the table use one index both for the name in a row's label and for the type
 * or quality stored in it, so label and setting agree only while the name arrays keep the engine's
 * order. A run brackets its loop with FrameClock and hands frames and seconds to addFrameCounters.
 */
#include "bench/BenchScenario.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace velmora::bench
{

namespace
{
const char* const kTypeNames[] = { "Tube", "WarmTube", "Solid", "Tape", "ClassB", "Diode",
                                   "Digital", "Bit", "Rectify", "HalfRectify", "Clean" };
const char* const kQualityNames[] = { "Normal", "4x", "16x" };
constexpr float kBandFrequencies[dsp::kBandCount] = { 42.0f, 165.0f, 640.0f, 2500.0f, 9600.0f };

std::vector<BenchScenario> makeScenarios()
{
    std::vector<BenchScenario> table;
    table.push_back ({ "idle", false, 0, 0, 0.0f });
    for (int q = 0; q < 3; ++q)
        table.push_back ({ std::string ("boost/Tube/") + kQualityNames[q], true, 0, q, 0.0f });
    for (int t = 0; t < 11; ++t)
        table.push_back ({ std::string ("type/") + kTypeNames[t] + "/Normal", true, t, 0, 0.0f });
    table.push_back ({ "air/Tube/Normal", true, 0, 0, 1.0f });
    return table;
}
} // namespace

const std::vector<BenchScenario>& benchScenarios()
{
    // Built on the first call, so code that registers benchmarks during static initialisation
    // already gets a full table. It never changes afterwards, so callers may keep references to
    // its rows.
    static const std::vector<BenchScenario> table = makeScenarios();
    return table;
}

dsp::EngineParams engineParamsFor (const BenchScenario& scenario)
{
    dsp::EngineParams p;
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
        auto& band = p.bands[b];
        band.on = true;
        band.freqHz = kBandFrequencies[b];
        band.gainDb = scenario.boosting ? 9.0f : 0.0f;
        band.q = 0.71f;
        band.type = scenario.type;
        band.channel = 0;
    }
    p.driveMode = 0;
    p.quality = scenario.quality;
    p.airMid = scenario.air;
    p.airHigh = scenario.air;
    p.mix = 50.0f;
    return p;
}

namespace
{
long long nowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (
               std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void FrameClock::start() { elapsed = 0.0; startTicks = nowTicks(); }
// Adds the stretch since the last start() or resume() but leaves startTicks alone, so two calls in
// a row would count that stretch twice.
void FrameClock::pause() { elapsed += (double) (nowTicks() - startTicks) * 1.0e-9; }
void FrameClock::resume() { startTicks = nowTicks(); }
void FrameClock::stop() { pause(); }

void addFrameCounters (benchmark::State& state, long long frames, double seconds)
{
    if (frames <= 0 || seconds <= 0.0)
        return;
    state.counters["ns_per_frame"] = seconds * 1.0e9 / (double) frames;
    // Example: 48000 frames are one second of audio; processed in 0.01 s they give 1 % of a core
    // and about 208 ns per frame.
    state.counters["core_pct"] = 100.0 * seconds / ((double) frames / kSampleRate);
}

void registerForBlockSizes (const std::string& name, std::function<void (benchmark::State&)> run)
{
    auto* b = benchmark::RegisterBenchmark (name.c_str(), std::move (run));
    for (int blockSize : kBlockSizes)
        b->Arg (blockSize);
    b->ArgName ("block");
    b->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}

} // namespace velmora::bench
