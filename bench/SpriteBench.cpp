// The graph's air sparks stamped as sprites, on their own: a pool at full air
// with the air section loud, stepped a frame between timed runs, and each run
// the layer's begin (clearing the last frame) plus every live spark's three
// stamps. Reports us_per_frame and sprites_per_frame at the device scale.

#include "ui/controls/GlowSprites.h"
#include "ui/graph/AirSparks.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace velmora::bench
{
namespace
{

void airSparkStamps (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    const float dt = 0.033f;
    // The graph's two spawn areas and the part of it the sparks fly over.
    const juce::Rectangle<float> midArea (835.6f, 62.0f, 324.4f, 130.0f), highArea (990.5f, 54.0f, 171.5f, 120.0f);
    const juce::Rectangle<float> layerArea (800.0f, 0.0f, 368.0f, 220.0f);

    ui::AirSparks sparks;
    for (int i = 0; i < 90; ++i)
        sparks.update (dt, 1.0f, 1.0f, 0.8f, midArea, highArea);

    ui::GlowSprites::Layer layer;
    layer.begin (layerArea, scale);

    long long frames = 0, sparkCount = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        sparks.update (dt, 1.0f, 1.0f, 0.8f, midArea, highArea);
        const auto start = std::chrono::steady_clock::now();
        layer.begin (layerArea, scale);
        sparks.stamp (layer);
        const double s = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (s);
        seconds += s;
        sparkCount += sparks.getNumLive();
        ++frames;
    }
    state.counters["us_per_frame"] = seconds * 1.0e6 / (double) frames;
    state.counters["sprites_per_frame"] = 3.0 * (double) sparkCount / (double) frames;
}

const int registered = []
{
    benchmark::RegisterBenchmark ("Sprites/air_sparks", airSparkStamps)
        ->ArgName ("scale")->Arg (1)->Arg (2)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (3000);
    return 0;
}();

} // namespace
} // namespace velmora::bench
