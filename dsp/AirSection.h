#pragma once

// Air section: two level-dependent high shelves (3 kHz mid, 10 kHz high
// with a compensating dip at 18 kHz) whose gains follow the fresh high-
// frequency energy of the programme, plus two exciters that add second and
// third harmonics of a band of the signal. Bypassed bit-exactly while both
// amounts are 0. Plain fixed-size value types; nothing is allocated.

#include <cmath>

namespace velmora::dsp
{

// A state below 1e-20 becomes 0, so that no denormal arises.
inline float airFlushDenormal (float v)
{
    return std::abs (v) < 1.0e-20f ? 0.0f : v;
}

// Trapezoidal state-variable filter (low-pass, band-pass and high-pass).
struct Svf
{
    struct Output
    {
        float lowPass;
        float bandPass;
        float highPass;
    };

    float g = 0.0f;
    float k = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;

    // f clamped to 5 .. 0.49 fs, Q to at least 0.05. Keeps the states.
    void setup (float fs, float f, float q);
    void reset();
    // Inline: the exciters run sixteen of these per stereo sample.
    Output tick (float x)
    {
        const float d = x - s2;
        const float bp = a1 * s1 + a2 * d;
        const float lp = s2 + a2 * s1 + a3 * d;
        s1 = airFlushDenormal (2.0f * bp - s1);
        s2 = airFlushDenormal (2.0f * lp - s2);
        return { lp, bp, x - k * bp - lp };
    }
};

// High-shelf coefficients for the state-variable structure:
// out = m0 x + m1 bp + m2 lp.
struct ShelfCoefs
{
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float m0 = 1.0f;
    float m1 = 0.0f;
    float m2 = 0.0f;

    // f clamped to 10 .. 0.45 fs, Q to at least 0.1; dB is the high-frequency gain.
    void setHighShelf (float fs, float f, float q, float db);
    // The same with the frequency warp tan (pi fc / fs), fc clamped to
    // 10 .. 0.45 fs, given (warpFor).
    void setHighShelfWarped (float warp, float q, float db);
    static float warpFor (float fs, float f);
};

// One-pole low-pass: state = pole state + inputGain x.
struct OnePoleLowpass
{
    float inputGain = 1.0f; // 1 - pole
    float pole = 0.0f;
    float state = 0.0f;

    // pole = exp(-2 pi f / fs) with f capped at 0.49 fs. Keeps the state.
    void setup (float fs, float f);
    float process (float x);
};

// Frequencies (Hz) and third-harmonic share of one exciter.
struct ExciterSplit
{
    float bandHighPass;
    float bandLowPass;
    float outputHighPass;
    float outputLowPass;
    float thirdShare;
};

struct Exciter
{
    Svf filters[8] {};
    float envelope = 0.0f;
    float thirdShare = 0.0f;

    void setup (float fs, const ExciterSplit& split);
    void reset();
    float process (float x, float drive, float bias, float rise, float fall);
};

// The four exciters of the section (left mid, left high, right mid, right
// high) as the four lanes of one vector: each lane computes exactly what
// Exciter::process computes for its exciter.
struct ExciterBank
{
    static constexpr int kLanes = 4;
    static constexpr int kFilters = 8;

    // Per filter and lane: the Svf coefficients and states.
    float a1[kFilters][kLanes] {}, a2[kFilters][kLanes] {}, a3[kFilters][kLanes] {}, k[kFilters][kLanes] {};
    float s1[kFilters][kLanes] {}, s2[kFilters][kLanes] {};
    float envelope[kLanes] {};
    float thirdShare[kLanes] {};

    void setup (float fs, const ExciterSplit& mid, const ExciterSplit& high);
    void reset();
    // n samples (at most 16): input lanes from left (lanes 0, 1) and right
    // (2, 3), per-sample bias; out[i][lane].
    void process (const float* left, const float* right, const float* bias, int n,
                  float drive, float rise, float fall, float (*out)[kLanes]);
};

struct AirChannel
{
    float shelfStates[3][2] {}; // s1, s2 of each of the three shelves
    OnePoleLowpass lowpass4500;
};

struct AirDetector
{
    OnePoleLowpass lowpass[2]; // left, right
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;
};

// Per-sample one-pole glide used for the two amounts.
struct AirAmountSmoother
{
    static constexpr float kThreshold = 0.0000001f;

    float coefficient = 0.0f;
    float current = 0.0f;
    float target = 0.0f;

    float step();
    void snap();
};

class AirSection
{
public:
    static const ExciterSplit midSplit;
    static const ExciterSplit highSplit;

    void prepare (double fs);
    void reset();

    // Each amount (a non-finite one counts as 0) is clamped to 0..1; the
    // smoother's target is 1 - (1 - amount)^2.
    void setAmounts (float mid, float high);

    // In place. Non-finite input samples are processed as 0 while the
    // section is active; while bypassed the samples are left untouched.
    void process (float* left, float* right, int numSamples);

    void updateShelves (float midDb, float highDb);

    // Activity of one air band (0..1 times tonal) from the stereo input.
    float detect (AirDetector& detector, float left, float right, float tonal);

    // RMS of what the section adds (100 ms smoothing), after the last block.
    float getLevel() const;
    bool isFlat() const;

private:
    // Clears every filter, envelope and detector state and flattens the
    // shelves; leaves the amounts and the bypass flag alone.
    void clearStates();

public:
    AirChannel channels[2] {};
    ExciterBank exciters;
    AirDetector detectors[2] {}; // mid, high
    ShelfCoefs shelves[3] {};    // 3000, 10000 and 18000 Hz
    AirAmountSmoother midAmount;
    AirAmountSmoother highAmount;
    double sampleRate = 48000.0;
    float midActivity = 1.0f;
    float highActivity = 1.0f;
    float hfEnvelope = 0.0f;
    float peakEnvelope = 0.0f;
    float amountCoefficient = 0.0f;  // 30 ms: amount smoothers, shelf gain rise
    float fastRise = 0.0f;           // 0.3 ms
    float fastFall = 0.0f;           // 25 ms
    float slowRise = 0.0f;           // 40 ms
    float slowFall = 0.0f;           // 250 ms
    float exciterRise = 0.0f;        // 0.5 ms
    float exciterFall = 0.0f;        // 40 ms
    float levelCoefficient = 0.0f;   // 100 ms
    float midShelfDb = 0.0f;
    float highShelfDb = 0.0f;
    float levelPower = 0.0f;
    float level = 0.0f;
    int shelfCounter = 0;
    bool flat = true;
    float shelfWarp[3] {};     // tan (pi fc / fs) of each shelf
    float shelfGainDb[3] {};   // the gains the shelves were last set to
    bool shelvesValid = false;
};

} // namespace velmora::dsp
