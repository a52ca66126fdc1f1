#pragma once

// Cascaded 2x half-band oversampler built from pairs of polyphase allpass
// chains (an IIR half-band filter per stage). Plain fixed-size value types:
// nothing is allocated, every buffer is a member array.

#include <array>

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
    float process (float x);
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
    int upsample (float x, float* out);
    // Reduces 2^stageCount high-rate samples (overwritten) to one.
    float downsample (float* samples);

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

} // namespace velmora::dsp
