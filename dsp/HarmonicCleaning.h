#pragma once

// Measurement probes and coefficient helpers of the harmonics cleaning
// chain. The chain itself runs inside the engine (HarmonicCleaning.cpp),
// per channel sample of every band that is not idle.

#include <cmath>

namespace velmora::dsp
{

// The squares fed into power and correlation sums are bounded here, so that
// finite input of any size keeps every sum finite (a float square overflows
// above about 1.8e19, and Inf - Inf in the next smoothing step gives NaN).
// The bound, an RMS of 1e6 (+120 dBFS), lies far above any signal a plug-in
// sees, so ordinary signals pass unchanged, and low enough that a smoothed
// power falls back to programme level within seconds after a hostile burst.
constexpr float kPowerSumLimit = 1.0e12f;
constexpr float kCorrelationInputLimit = 1.0e6f;


// The two integrator states of one state-variable filter are flushed
// together: both become 0 once both are below 1e-20. Flushing
// one alone while the other still carries signal would cut the filter's
// resonant coupling and leave its low-pass state to creep out over seconds
// instead of ringing down in milliseconds. A single state below 1e-30 is
// cleared on its own, so no denormal arises. Written with fabs so that it
// compiles to masks; NaN passes unchanged.
inline void flushTinyPair (float& s1, float& s2) noexcept
{
    const float m1 = std::fabs (s1);
    const float m2 = std::fabs (s2);
    const bool bothTiny = m1 < 1.0e-20f && m2 < 1.0e-20f;
    s1 = (bothTiny || m1 < 1.0e-30f) ? 0.0f : s1;
    s2 = (bothTiny || m2 < 1.0e-30f) ? 0.0f : s2;
}

inline float boundedSquare (float v) noexcept;

// One-pole low-pass coefficient 1 - exp(-2 pi f / fs) for 0 < f < 0.45 fs;
// 1 (the input passes unfiltered) otherwise.
float onePoleCoefficient (float fs, float f) noexcept;

// Band-pass probe with Q 10 (trapezoidal state-variable filter) that tracks
// the power at one multiple of the band frequency.
struct HarmonicProbe
{
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float state1 = 0.0f;
    float state2 = 0.0f;
    float power = 0.0f;
    bool enabled = false;

    // Enables the probe at frequency f when it lies below 0.45 fs and sets
    // its coefficients; otherwise disables it and clears its states (the
    // coefficients stay as they were).
    void setup (float f, float fs) noexcept;
    // One sample: runs the band-pass and smooths its power with m. A
    // disabled probe only decays.
    inline void process (float in, float m) noexcept;
    void clearStates() noexcept;
    void clear() noexcept;
};

struct HighPassCoefficients
{
    float k = 1.4142271f;
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
};

// Coefficients of the harmonics high-pass of a band: at the corner of a low
// shelf, an octave below the frequency of a bell or a high shelf, never
// above 0.45 fs.
HighPassCoefficients harmonicsHighPassFor (int shape, float fc, float fs) noexcept;

// One section of the high-pass (state s[0], s[1]); returns its high-pass output.
inline float highPassSection (const HighPassCoefficients& c, float* s, float u) noexcept;

//==============================================================================
// Per-sample steps, inline: the band loop runs them for every channel sample.

// Same test as the engine's flush of tiny states (kept local so that this
// header stands on its own).
inline float flushTinyState (float v) noexcept
{
    return std::fabs (v) < 1.0e-20f ? 0.0f : v;
}

inline float boundedSquare (float v) noexcept
{
    const float s = v * v;
    if (s < kPowerSumLimit)
        return s;
    return s >= kPowerSumLimit ? kPowerSumLimit : 0.0f; // NaN counts as 0
}

inline void HarmonicProbe::process (float in, float m) noexcept
{
    if (! enabled)
    {
        power *= m;
        return;
    }
    const float d = in - state2;
    const float bp = a1 * state1 + a2 * d;
    const float lp = state2 + a2 * state1 + a3 * d;
    state1 = flushTinyState (2.0f * bp - state1);
    state2 = flushTinyState (2.0f * lp - state2);
    if (! std::isfinite (state1) || ! std::isfinite (state2))
        clearStates();
    // 0.1 bp is the band-pass normalised to unit gain at its centre (Q 10).
    power = (1.0f - m) * boundedSquare (0.1f * bp) + m * power;
}

inline float highPassSection (const HighPassCoefficients& c, float* s, float u) noexcept
{
    const float d = u - s[1];
    const float bp = c.a1 * s[0] + c.a2 * d;
    const float lp = s[1] + c.a2 * s[0] + c.a3 * d;
    s[0] = 2.0f * bp - s[0];
    s[1] = 2.0f * lp - s[1];
    flushTinyPair (s[0], s[1]);
    return u - c.k * bp - lp;
}

} // namespace velmora::dsp
