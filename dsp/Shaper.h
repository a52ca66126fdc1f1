#pragma once

// Saturation characters: the transfer functions of the eleven types, the
// drive tables of the three drive modes and the per-type constants that the
// harmonics cleaning applies. The display curves velmora::dsp::shapeCurve
// and velmora::dsp::driveGainForMode are declared in dsp/HarmonicEngine.h and
// defined in Shaper.cpp.

#include "dsp/HarmonicEngine.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

constexpr int kSaturationTypeCount = 11;

// Rational tanh approximant: x (27 + x^2) / (27 + 9 x^2), saturating to
// +-1 outside +-3.
inline float tanhApprox (float x);

// Drive B (used by Bit, Rectify and HalfRectify) of a drive mode clamped to
// 0..2: 0, 9 and 18 dB.
float driveBForMode (int mode);

// Share of the low-cut applied to the harmonics for a drive mode clamped to
// 0..2: 0.15, 0.25, 0.45.
float lowCutShareForMode (int mode);

// Per-type tone low-pass in Hz, 0 when the type has none (a one-pole of
// 0 Hz passes the signal unfiltered): Tube 9000, WarmTube 4500, Tape 6000.
float toneFrequencyForType (int type);

// Low-band mix share of a type: 0.5 for Tape, else 0.
float lowMixForType (int type);

// Per-type shares used by the harmonics cleaning. Types are clamped to 0..10.
float linearShareForType (int type);                    // 0 Rectify, HalfRectify, Clean; else 1
float tapeLowShareForType (int type, float freqHz);     // Tape: 0.3 to 120 Hz, falling to 0 at 320 Hz
float highPassShareForType (int type);                  // 0 for Bit, else 1
float lowCutShareForType (int type, int driveMode);     // the mode's share; 0 Rectify, HalfRectify

// One configured waveshaper. process returns only what the shaper adds to
// its input (shaped value minus input).
struct Shaper
{
    int type = 10;          // SaturationType, Clean when constructed
    float drive = 1.0f;     // 0.05..256
    float invDrive = 1.0f;  // 1 / drive
    float shapeA = 0.0f;    // per-type constants, 0 where a type has none
    float shapeB = 0.0f;

    // Type clamped to 0..10, drive to 0.05..256.
    static Shaper configure (int type, float drive);

    // Shaped value minus x. For Digital this is the plain clipping residue.
    inline float process (float x) const;

    // Digital residue anti-aliased by the first-order antiderivative method,
    // in double precision, from the current and the previous high-rate input.
    inline float processDigitalAntiAliased (float current, float previous) const;

    // The audio-path step: the anti-aliased residue for Digital, process
    // (current) for every other type.
    inline float processStep (float current, float previous) const;
};

//==============================================================================
// The per-sample transfer functions are defined here, inline, because the
// oversampled band loop calls them up to 16 times per base-rate sample.

namespace shaperDetail
{
constexpr float kTapeDriveScale = 0.7f; // Tape drives its tanh at 0.7 d
constexpr float kClassBDepth = 0.85f;   // share of ClassB's crossover region notched out

inline float clampUnit (float v)
{
    return std::clamp (v, -1.0f, 1.0f);
}

// floor through truncation to int; values outside the int range (and NaN)
// are returned unrounded, since they carry no fractional part worth removing.
inline float floorViaInt (float v)
{
    if (! (v >= -2147483648.0f && v < 2147483648.0f))
        return v;
    int i = static_cast<int> (v);
    if (static_cast<float> (i) > v)
        --i;
    return static_cast<float> (i);
}

// Antiderivative of clip(w) - w: 0 inside +-1, -(|w| - 1)^2 / 2 outside.
inline double clipResidueAntiderivative (double w)
{
    const double over = std::max (std::abs (w) - 1.0, 0.0);
    return -0.5 * over * over;
}
} // namespace shaperDetail

inline float tanhApprox (float x)
{
    if (x > 3.0f)
        return 1.0f;
    if (x < -3.0f)
        return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline float Shaper::process (float x) const
{
    using namespace shaperDetail;
    switch (static_cast<SaturationType> (type))
    {
        case SaturationType::Tube:
            return tanhApprox (drive * x) * invDrive - x;

        case SaturationType::WarmTube:
            return (tanhApprox (drive * x + 0.22f) - shapeA) * shapeB * invDrive - x;

        case SaturationType::Solid:
        {
            const float u = drive * x;
            const float y = u >= 0.0f ? tanhApprox (u) : 0.4f * tanhApprox (2.5f * u);
            return y * invDrive - x;
        }

        case SaturationType::Tape:
            return (tanhApprox (kTapeDriveScale * drive * x + 0.2f) - shapeA) * shapeB * invDrive - x;

        case SaturationType::ClassB:
        {
            const float w = x - kClassBDepth * shapeA * tanhApprox (x * shapeB);
            return tanhApprox (drive * w) * invDrive - x;
        }

        case SaturationType::Diode:
        {
            const float u = drive * x;
            return u / (1.0f + std::abs (u)) * invDrive - x;
        }

        case SaturationType::Digital:
            return clampUnit (drive * x) * invDrive - x;

        case SaturationType::Bit:
            return floorViaInt (x * shapeB + 0.5f) * shapeA - x;

        case SaturationType::Rectify:
            return shapeA * std::abs (x) + (1.0f - shapeA) * x - x;

        case SaturationType::HalfRectify:
            return x >= 0.0f ? 0.0f : shapeA * x - x;

        case SaturationType::Clean:
        default:
            return x - x;
    }
}

inline float Shaper::processDigitalAntiAliased (float current, float previous) const
{
    using namespace shaperDetail;
    const double u = static_cast<double> (drive) * static_cast<double> (current);
    const double v = static_cast<double> (drive) * static_cast<double> (previous);
    const double diff = u - v;
    if (std::abs (diff) >= 0.0001)
    {
        const double slope = (clipResidueAntiderivative (u) - clipResidueAntiderivative (v)) / diff;
        return static_cast<float> (slope * static_cast<double> (invDrive));
    }
    // Ill-conditioned difference quotient: the residue at the midpoint.
    const float m = static_cast<float> ((u + v) * 0.5);
    return static_cast<float> ((static_cast<double> (clampUnit (m)) - static_cast<double> (m))
                               * static_cast<double> (invDrive));
}

inline float Shaper::processStep (float current, float previous) const
{
    if (type == static_cast<int> (SaturationType::Digital))
        return processDigitalAntiAliased (current, previous);
    return process (current);
}

} // namespace velmora::dsp
