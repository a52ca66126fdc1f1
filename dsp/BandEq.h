#pragma once

// Band equaliser: linear trapezoidal state-variable shelf and bell designs
// that give the equalised signal minus its input (the EQ delta), and the
// band region, the part of the input the band acts on.

#include "dsp/HarmonicCleaning.h"
#include "dsp/HarmonicEngine.h"

namespace velmora::dsp
{

struct EqCoefficients
{
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float m0 = 0.0f;
    float m1 = 0.0f;
    float m2 = 0.0f;
    float regionScale = 0.0f; // k of the design
    float regionGain = 1.0f;  // A^2, the linear gain at the band's centre
};

// fcHz is limited to 0.49 fs here; gainDb 0 gives every m coefficient 0.
EqCoefficients eqCoefficientsFor (int shape, float fcHz, float q, float gainDb, float fs) noexcept;

struct EqOutput
{
    float delta = 0.0f;
    float region = 0.0f;
};

// One sample of the filter on state {ic1, ic2}.
inline EqOutput eqTick (int shape, float a1, float a2, float a3, float m0, float m1, float m2,
                 float regionScale, float* state, float x) noexcept;

// Per-sample step, inline: it runs for every channel sample of a busy band.
inline EqOutput eqTick (int shape, float a1, float a2, float a3, float m0, float m1, float m2,
                 float regionScale, float* state, float x) noexcept
{
    const float ic1 = state[0];
    const float ic2 = state[1];
    const float d = x - ic2;
    const float bp = a1 * ic1 + a2 * d;
    const float lp = ic2 + a2 * ic1 + a3 * d;
    state[0] = 2.0f * bp - ic1;
    state[1] = 2.0f * lp - ic2;
    flushTinyPair (state[0], state[1]);

    EqOutput out;
    out.delta = m0 * x + m1 * bp + m2 * lp;
    switch (shape)
    {
        case static_cast<int> (FilterShape::LowShelf):  out.region = lp; break;
        case static_cast<int> (FilterShape::HighShelf): out.region = x - regionScale * bp - lp; break;
        default:                                        out.region = regionScale * bp; break;
    }
    return out;
}

} // namespace velmora::dsp
