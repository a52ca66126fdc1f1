// The editor in use, on a processor fed with the programme signal (five bands
// boosting +9 dB with Tube, air at 100 %, 48 kHz through processBlock between
// frames): opening it, repainting all of it, and the frames of the running
// editor, each the main view's tick plus the paint of what the views
// invalidated, with the programme playing and after it stopped.
//
// Every row reports ms_per_frame and core_pct, the share of one core that
// 30 such frames a second take; the frame rows also px_per_frame, the pixels
// invalidated (and painted) per frame. The audio between frames is never
// timed.

#include "bench/EditorHarness.h"
#include "bench/ProcessorSetup.h"
#include "tests/robustness/RealtimeTrap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace velmora::bench
{
namespace
{

constexpr int kFramesPerRun = 300;
constexpr int kPreRollFrames = 90;         // 3 s: analyser, heat and meters settle into the programme
constexpr int kMaxFadeFrames = 30 * 30;    // 30 s of silence at most before the fades must be over
constexpr int kStillFramesAfterFade = 30;  // a second without a single painted pixel ends the fade
constexpr double kFramesPerSecond = 30.0;

const BenchScenario& editorScenario() { return findScenario ("air/Tube/Normal"); }

using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

void addEditorCounters (benchmark::State& state, long long frames, double seconds, long long pixels)
{
    if (frames <= 0)
        return;
    const double msPerFrame = seconds * 1000.0 / (double) frames;
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["core_pct"] = msPerFrame * kFramesPerSecond / 10.0;
    state.counters["px_per_frame"] = (double) pixels / (double) frames;
}

void openEditorWithProgramme (EditorHarness& harness, float scale)
{
    applyScenario (harness.getProcessor(), editorScenario());
    harness.openEditor (scale);
    for (int i = 0; i < kPreRollFrames; ++i)
        harness.frameWithAudio (false);
}

// Frames of silence until a second passes without any pixel painted; the
// number of frames that still painted something.
int fadeOut (EditorHarness& harness)
{
    int still = 0, lastPainted = 0;
    for (int i = 1; i <= kMaxFadeFrames && still < kStillFramesAfterFade; ++i)
    {
        if (harness.frameWithAudio (true) > 0)
        {
            still = 0;
            lastPainted = i;
        }
        else
            ++still;
    }
    return lastPainted;
}

//------------------------------------------------------------------------------
// Construction of the editor (look-and-feel, every view, the first layout)
// up to its first complete paint.
void openEditor (benchmark::State& state)
{
    EditorHarness harness;
    applyScenario (harness.getProcessor(), editorScenario());
    harness.runAudio (24000, false);

    long long frames = 0, pixels = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        harness.openEditor (1.0f);
        pixels += harness.getPeer().paintPending();
        const double s = secondsSince (start);
        state.SetIterationTime (s);
        seconds += s;
        ++frames;

        harness.closeEditor();
    }
    addEditorCounters (state, frames, seconds, pixels);
}

// One paint of the whole editor, as after a resize or when a host uncovers
// the window, in the state the programme left it.
void fullRepaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    EditorHarness harness;
    openEditorWithProgramme (harness, scale);

    long long frames = 0, pixels = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        pixels += harness.getPeer().paintAll();
        const double s = secondsSince (start);
        state.SetIterationTime (s);
        seconds += s;
        ++frames;
    }
    addEditorCounters (state, frames, seconds, pixels);
}

// Runs frames with the programme (or silence) between them; each frame is the
// tick plus the paint of what was invalidated, or of the whole editor when
// repaintAll is set. Returns the measured seconds.
double runFrames (EditorHarness& harness, int frames, bool silent, bool repaintAll, long long& pixels)
{
    double seconds = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        harness.runAudio (EditorHarness::kSamplesPerFrame, silent);
        const auto start = Clock::now();
        pixels += repaintAll ? (harness.getEditor().getMainView().tick (EditorHarness::kFrameSeconds),
                                harness.getPeer().paintAll())
                             : harness.frame();
        seconds += secondsSince (start);
    }
    return seconds;
}

// 300 frames with the programme playing. The same run also repaints the
// whole editor on every frame for 300 more frames, and reports the steady
// state's cost as a share of that (vs_full_pct).
void steadyState (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    EditorHarness harness;
    openEditorWithProgramme (harness, scale);

    long long frames = 0, pixels = 0, fullPixels = 0;
    double seconds = 0.0, fullSeconds = 0.0;
    for (auto _ : state)
    {
        const double s = runFrames (harness, kFramesPerRun, false, false, pixels);
        state.SetIterationTime (s);
        seconds += s;
        frames += kFramesPerRun;

        fullSeconds += runFrames (harness, kFramesPerRun, false, true, fullPixels);
    }
    addEditorCounters (state, frames, seconds, pixels);
    if (fullSeconds > 0.0 && frames > 0)
    {
        const double share = 100.0 * seconds / fullSeconds;
        const double core = seconds * 1000.0 / (double) frames * kFramesPerSecond / 10.0;
        state.counters["full_ms_per_frame"] = fullSeconds * 1000.0 / (double) frames;
        state.counters["vs_full_pct"] = share;
        // Targets: a quarter of repainting everything, and at most a tenth
        // of a core at scale 1 and three tenths at scale 2.
        // Each said on its own.
        const double coreLimit = scale == 1.0f ? 10.0 : (scale == 2.0f ? 30.0 : 100.0);
        state.SetLabel (std::string (core <= coreLimit ? "core target met" : "core target missed")
                        + (share <= 25.0 ? ", share of a full repaint met" : ", share of a full repaint missed"));
    }
}

// 300 frames of silence after the programme stopped and every display faded
// (fade_frames: the frames of silence that still painted something).
void silence (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    EditorHarness harness;
    openEditorWithProgramme (harness, scale);
    const int fadeFrames = fadeOut (harness);

    long long frames = 0, pixels = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double s = runFrames (harness, kFramesPerRun, true, false, pixels);
        state.SetIterationTime (s);
        seconds += s;
        frames += kFramesPerRun;
    }
    addEditorCounters (state, frames, seconds, pixels);
    state.counters["fade_frames"] = fadeFrames;
    state.SetLabel (pixels == 0 ? "target met" : "target missed");
}

// The steady state split by view: each frame's invalidated area is divided
// among the main view's children (front-most first, the rest is the main
// view's own backdrop and glow), and each share is painted and timed on its
// own. Counters per frame: <view>_px, <view>_ms, tick_ms, and the heap
// allocations through operator new in the tick (tick_allocs) and in each
// view's paint (<view>_allocs: JUCE's own saved graphics states, fonts and
// strings count too; its edge tables come from malloc and do not).
void steadyByView (benchmark::State& state)
{
    EditorHarness harness;
    openEditorWithProgramme (harness, 1.0f);
    auto& view = harness.getEditor().getMainView();
    auto& peer = harness.getPeer();

    struct Share
    {
        std::string name;
        std::vector<juce::Component*> components;
        long long pixels = 0, allocations = 0;
        double seconds = 0.0;
    };
    std::vector<Share> shares { { "orbit", { &view.orbit } },
                                { "header", { &view.header } },
                                { "graph", { &view.eqGraph } },
                                { "towers", {} },
                                { "air", { &view.airTower } },
                                { "bottom", { &view.bottomBar } },
                                { "main", {} } };
    for (auto& tower : view.towers)
        shares[3].components.push_back (tower.get());

    juce::RectangleList<int> rest, part;
    long long frames = 0, tickAllocations = 0;
    double tickSeconds = 0.0;
    for (auto _ : state)
    {
        double iterationSeconds = 0.0;
        for (int i = 0; i < kFramesPerRun; ++i)
        {
            harness.runAudio (EditorHarness::kSamplesPerFrame, false);
            auto start = Clock::now();
            {
                robustness::ScopedRealtimeTrap trap;
                view.tick (EditorHarness::kFrameSeconds);
                tickAllocations += trap.counts().allocations;
            }
            const double t = secondsSince (start);
            tickSeconds += t;
            iterationSeconds += t;

            rest = peer.getPendingArea();
            peer.discardPending();
            for (auto& share : shares)
            {
                part.clear();
                if (share.components.empty())
                    part = rest;
                for (auto* c : share.components)
                {
                    juce::RectangleList<int> inside (rest);
                    inside.clipTo (harness.getEditor().getLocalArea (c, c->getLocalBounds()));
                    part.add (inside);
                }
                rest.subtract (part);

                start = Clock::now();
                {
                    robustness::ScopedRealtimeTrap trap;
                    share.pixels += peer.paintArea (part);
                    share.allocations += trap.counts().allocations;
                }
                const double p = secondsSince (start);
                share.seconds += p;
                iterationSeconds += p;
            }
            ++frames;
        }
        state.SetIterationTime (iterationSeconds);
    }

    state.counters["tick_ms"] = tickSeconds * 1000.0 / (double) frames;
    state.counters["tick_allocs"] = (double) tickAllocations / (double) frames;
    for (const auto& share : shares)
    {
        state.counters[share.name + "_px"] = (double) share.pixels / (double) frames;
        state.counters[share.name + "_ms"] = share.seconds * 1000.0 / (double) frames;
        state.counters[share.name + "_allocs"] = (double) share.allocations / (double) frames;
    }
}

void addMinStatistic (benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}

int registerEditorBenchmarks()
{
    auto* open = benchmark::RegisterBenchmark ("Editor/open", openEditor);
    open->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
    addMinStatistic (open);

    auto* full = benchmark::RegisterBenchmark ("Editor/full_repaint", fullRepaint);
    full->ArgName ("scale")->Arg (1)->Arg (2)->UseManualTime()->Unit (benchmark::kMillisecond);
    addMinStatistic (full);

    auto* steady = benchmark::RegisterBenchmark ("Editor/steady", steadyState);
    steady->ArgName ("scale")->Arg (1)->Arg (2)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
    addMinStatistic (steady);

    auto* byView = benchmark::RegisterBenchmark ("Editor/steady_by_view", steadyByView);
    byView->ArgName ("scale")->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

    auto* still = benchmark::RegisterBenchmark ("Editor/silence", silence);
    still->ArgName ("scale")->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
    addMinStatistic (still);
    return 0;
}

const int registered = registerEditorBenchmarks();

} // namespace
} // namespace velmora::bench
