#pragma once

// The workloads that both benchmark programs measure: one table, so the engine
// and the processor figures line up row for row.

#include "dsp/HarmonicEngine.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::bench
{

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSizes[] = { 64, 512 };

struct BenchScenario
{
    std::string name;
    bool boosting = true;  // all five bands at +9 dB; false: every band at 0 dB
    int type = 0;          // dsp::SaturationType for every band
    int quality = 0;       // dsp::Quality
    float air = 0.0f;      // both air amounts, 0..1
};

// idle, boost/<quality> with Tube, type/<character> at Normal, air.
const std::vector<BenchScenario>& benchScenarios();

// The engine snapshot of a scenario: band frequencies 42, 165, 640, 2500 and
// 9600 Hz, Q 0.71, Stereo, drive Subtle, mix 50 %.
dsp::EngineParams engineParamsFor (const BenchScenario& scenario);

// Wall-clock time of the measured work only: the benchmark loop runs it
// between start() and stop(), and excludes bookkeeping with pause()/resume().
class FrameClock
{
public:
    void start();
    void pause();
    void resume();
    void stop();
    double seconds() const { return elapsed; }

private:
    double elapsed = 0.0;
    long long startTicks = 0;
};

// Adds "ns_per_frame" (nanoseconds per stereo frame) and "core_pct" (percent
// of one core that real time at 48 kHz takes) for the frames processed in the
// measured time.
void addFrameCounters (benchmark::State& state, long long frames, double seconds);

// Registers one workload for every block size of kBlockSizes. With
// --benchmark_repetitions a "min" row joins the mean and median: on a shared
// machine the fastest repetition is the one least disturbed by others.
void registerForBlockSizes (const std::string& name, std::function<void (benchmark::State&)> run);

} // namespace velmora::bench
