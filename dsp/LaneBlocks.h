#pragma once

// Scratch records of the engine's lane processing: every busy channel of
// every band is one lane, and the kernels of LaneKernels.h and
// BandKernels.h run across them. The records are members of the engine's
// Impl record, so that the audio thread neither allocates nor puts them on
// its stack.

#include "dsp/HarmonicEngine.h"
#include "dsp/Oversampler.h"
#include "dsp/Shaper.h"

namespace velmora::dsp
{

struct LaneKernelSet;

// Five bands of up to two channels, padded to whole vectors of up to 16.
constexpr int kMaxLanes = 16;

// The five probes of every active band as lanes (band-major, probe 1
// first), padded to whole groups of vectors.
constexpr int kMaxProbeLanes = 32;

struct ProbeBlock
{
    int count = 0;
    float a1[kMaxProbeLanes], a2[kMaxProbeLanes], a3[kMaxProbeLanes];
    float state1[kMaxProbeLanes], state2[kMaxProbeLanes], power[kMaxProbeLanes];
    int enabled[kMaxProbeLanes];
    float input[kControlInterval][kMaxProbeLanes];
};

// Lane constants, states and per-sample values of one sub-block. Lanes at
// and above count are padding: all zero, results unused.
struct LaneBlock
{
    int count = 0;
    // Lanes from here on hold zeros in every array (padding lanes stay so
    // through the kernels); the scratch starts uninitialised.
    int zeroFrom = kMaxLanes;
    // The first rows of h known to hold zeros in every lane (0: not known).
    int zeroHarmonicRows = 0;
    int band[kMaxLanes];
    int channel[kMaxLanes];

    // Equaliser (constants, then states).
    int shape[kMaxLanes];
    float eqA1[kMaxLanes], eqA2[kMaxLanes], eqA3[kMaxLanes];
    float eqM0[kMaxLanes], eqM1[kMaxLanes], eqM2[kMaxLanes];
    float regionScale[kMaxLanes], regionGain[kMaxLanes];
    float eqState0[kMaxLanes], eqState1[kMaxLanes], regionPower[kMaxLanes];

    // Cleaning chain.
    float hpK[kMaxLanes], hpA1[kMaxLanes], hpA2[kMaxLanes], hpA3[kMaxLanes];
    float tone[kMaxLanes], low[kMaxLanes], bit[kMaxLanes], lowMix[kMaxLanes];
    float highPassCurrent[kMaxLanes], highPassPrevious[kMaxLanes];
    float lowCutCurrent[kMaxLanes], lowCutPrevious[kMaxLanes];
    float dcInput[kMaxLanes], dcOutput[kMaxLanes], crossSum[kMaxLanes], autoSum[kMaxLanes];
    float highPass00[kMaxLanes], highPass01[kMaxLanes], highPass10[kMaxLanes], highPass11[kMaxLanes];
    float lowpass4500[kMaxLanes], lowpass4501[kMaxLanes];
    float toneState[kMaxLanes], lowState[kMaxLanes], bitState0[kMaxLanes], bitState1[kMaxLanes];

    // Composition.
    int boosting[kMaxLanes], active[kMaxLanes];
    float linearCurrent[kMaxLanes], linearPrevious[kMaxLanes];
    float tapeCurrent[kMaxLanes], tapePrevious[kMaxLanes];
    float lowpass110[kMaxLanes];

    // Per sample and lane.
    float x[kControlInterval][kMaxLanes];
    float typeFade[kControlInterval][kMaxLanes];
    float soloFade[kControlInterval][kMaxLanes];
    float channelFade[kControlInterval][kMaxLanes];
    float delta[kControlInterval][kMaxLanes];
    float region[kControlInterval][kMaxLanes];
    float aligned[kControlInterval][kMaxLanes];
    float h[kControlInterval][kMaxLanes];
    float harm[kControlInterval][kMaxLanes];
    float highPassed[kControlInterval][kMaxLanes];
    float corr[kControlInterval][kMaxLanes];
    float main[kControlInterval][kMaxLanes];
    float harmonics[kControlInterval][kMaxLanes];
    float fundamental[kControlInterval][kMaxLanes];
    float solo[kControlInterval][kMaxLanes];

    // The results' bounded squares (after the routing fade), and per lane
    // whether any result of the sub-block was not finite, and the largest
    // magnitude of a result (before the fade).
    float mainSquare[kControlInterval][kMaxLanes];
    float harmonicsSquare[kControlInterval][kMaxLanes];
    float fundamentalSquare[kControlInterval][kMaxLanes];
    int fault[kMaxLanes];
    float peak[kMaxLanes];
};

// The oversamplers of one quality for the active lanes, with their shapers:
// every allpass section runs for all lanes at once. Each lane keeps its own
// coefficients and states, gathered from and stored back to its channel.
struct OversampledLanes
{
    static constexpr int kSections = AllpassChain::kMaxSections;

    // High-rate samples of up to sixteen lanes through a sub-block.
    static constexpr int kRowWidth = 16;
    static constexpr int kRows = kControlInterval * Oversampler::kMaxFactor;
    using Row = float[kRowWidth];

    int coefficientQuality = -1; // the quality whose coefficients fill every lane, -1 none
    int count = 0;     // active lanes, padded to a width of 4, 8 or 16
    int width = 0;
    int stages = 0;
    int sections[Oversampler::kMaxStages][2][2] {}; // stage, up/down, even/odd path
    float coefficient[Oversampler::kMaxStages][2][2][kSections][kMaxLanes];
    float input[Oversampler::kMaxStages][2][2][kSections][kMaxLanes];
    float output[Oversampler::kMaxStages][2][2][kSections][kMaxLanes];
    float previous[kMaxLanes];
    Shaper shaper[kMaxLanes];
    Shaper previousShaper[kMaxLanes];
    int lane[kMaxLanes];
    Row rowsA[kRows], rowsB[kRows];
};

} // namespace velmora::dsp
