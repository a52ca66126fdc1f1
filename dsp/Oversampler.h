#pragma once

// Cascaded 2x half-band oversampler built from pairs of polyphase allpass
// chains (an IIR half-band filter per stage). Plain fixed-size value types:
// nothing is allocated, every buffer is a member array.

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::dsp
{

// Coefficients of one half-band design; entries beyond count are 0.
struct HalfBandDesign
{
    static constexpr int kMaxCoefficients = 12;

    float coefficients[kMaxCoefficients] {};
    int count = 0;
};

// Elliptic half-band allpass coefficients, computed in double precision.
// count is clamped to 1..12; transition is the transition bandwidth as a
// fraction of the stage's (high) sample rate.
HalfBandDesign designHalfBand (int count, double transition);

// The four stage designs (stage 0 works from 1x to 2x, stage 3 from 8x to
// 16x), built once on first use.
const std::array<HalfBandDesign, 4>& halfBandDesigns();

// A chain of first-order allpass sections y = c (x - y1) + x1.
struct AllpassChain
{
    static constexpr int kMaxSections = 6;

    float coefficients[kMaxSections] {};
    float previousInputs[kMaxSections] {};
    float previousOutputs[kMaxSections] {};
    int count = 0;

    // Takes coefficients start, start + 2, ... of the design (start 0 or 1)
    // and clears the states.
    void setCoefficients (const HalfBandDesign& design, int start);
    void reset();
    inline float process (float x);
};

struct HalfBandStage
{
    AllpassChain evenPath; // design coefficients 0, 2, 4, ...
    AllpassChain oddPath;  // design coefficients 1, 3, 5, ...
};

class Oversampler
{
public:
    static constexpr int kMaxStages = 4;
    static constexpr int kMaxFactor = 1 << kMaxStages; // 16 high-rate samples

    // stages is clamped to 0..4; stage s takes design s for its up and its
    // down stage, and every state is cleared.
    void setup (int stages);
    // Clears every state of the stages in use.
    void reset();

    // Writes 2^stageCount high-rate samples to out (room for kMaxFactor) and
    // returns how many were written; with 0 stages out[0] = x.
    inline int upsample (float x, float* out);
    // Reduces 2^stageCount high-rate samples (overwritten) to one.
    inline float downsample (float* samples);

    int getStageCount() const;
    int getFactor() const;

    HalfBandStage upStages[kMaxStages] {};
    HalfBandStage downStages[kMaxStages] {};
    int stageCount = 0;
};

// First moment (centre of gravity) of the impulse response of an up-and-down
// pass through the given number of stages, in base-rate samples.
double measureOversamplerLatency (int stages);

// Delay of the harmonics per quality (0, 2 and 4 stages), rounded to whole
// base-rate samples: {0, 4, 5}. Measured once on first use.
const std::array<int, 3>& oversamplerLatencies();

//==============================================================================
// The per-sample filter steps are defined here, inline: they run once per
// base-rate sample and channel of every active band.

inline float AllpassChain::process (float x)
{
    for (int i = 0; i < count; ++i)
    {
        const float y = coefficients[i] * (x - previousOutputs[i]) + previousInputs[i];
        previousInputs[i] = x;
        previousOutputs[i] = std::abs (y) < 1.0e-20f ? 0.0f : y;
        x = y;
    }
    return x;
}

inline int Oversampler::upsample (float x, float* out)
{
    out[0] = x;
    int n = 1;
    float current[kMaxFactor];
    for (int s = 0; s < stageCount; ++s)
    {
        std::copy (out, out + n, current);
        HalfBandStage& stage = upStages[s];
        for (int i = 0; i < n; ++i)
        {
            // Polyphase interpolation: the even path gives the sample on the
            // input's instant, the odd path the one half a period later.
            out[2 * i] = stage.evenPath.process (current[i]);
            out[2 * i + 1] = stage.oddPath.process (current[i]);
        }
        n *= 2;
    }
    return n;
}

inline float Oversampler::downsample (float* samples)
{
    int n = 1 << stageCount;
    for (int s = stageCount - 1; s >= 0; --s)
    {
        n /= 2;
        HalfBandStage& stage = downStages[s];
        for (int j = 0; j < n; ++j)
        {
            // The earlier sample of each pair takes the odd (delayed) branch,
            // which makes the pair sum the half-band low-pass.
            const float a = samples[2 * j];
            const float b = samples[2 * j + 1];
            samples[j] = 0.5f * (stage.oddPath.process (a) + stage.evenPath.process (b));
        }
    }
    return samples[0];
}

} // namespace velmora::dsp
