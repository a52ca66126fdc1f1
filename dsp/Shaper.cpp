#include "dsp/Shaper.h"

#include "dsp/HarmonicEngine.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

namespace
{
constexpr float kMinDrive = 0.05f;
constexpr float kMaxDrive = 256.0f;

// T(0.22), 1 / T'(0.22): WarmTube's bias and the gain that gives its curve a
// slope of 1 at the origin.
constexpr float kWarmTubeBias = 0.21689513f;
constexpr float kWarmTubeSlope = 1.0437225f;
// T(0.2), 1 / (0.7 T'(0.2)) for Tape, which drives its tanh at 0.7 d.
constexpr float kTapeBias = 0.19766083f;
constexpr float kTapeSlope = 1.4800475f;
constexpr float kTapeDriveScale = 0.7f;
// ClassB's crossover region is 0.012 d wide; 0.85 of it is notched out.
constexpr float kClassBWidth = 0.012f;
constexpr float kClassBDepth = 0.85f;

constexpr float kDriveA[3] = { 2.3713737f, 3.9810717f, 6.6834393f }; // +7.5, +12, +16.5 dB
constexpr float kDriveB[3] = { 1.0f, 2.8183830f, 7.9432821f };       // 0, +9, +18 dB
constexpr float kLowCut[3] = { 0.15f, 0.25f, 0.45f };

int clampType (int type)
{
    return std::clamp (type, 0, kSaturationTypeCount - 1);
}

int clampMode (int mode)
{
    return std::clamp (mode, 0, 2);
}

// A non-finite drive falls to the lower bound rather than poisoning invDrive.
float clampDrive (float drive)
{
    return drive > kMinDrive ? (drive < kMaxDrive ? drive : kMaxDrive) : kMinDrive;
}

float clampUnit (float v)
{
    return std::clamp (v, -1.0f, 1.0f);
}

// floor through truncation to int; values outside the int range (and NaN)
// are returned unrounded, since they carry no fractional part worth removing.
float floorViaInt (float v)
{
    if (! (v >= -2147483648.0f && v < 2147483648.0f))
        return v;
    int i = static_cast<int> (v);
    if (static_cast<float> (i) > v)
        --i;
    return static_cast<float> (i);
}

float bitStep (float drive)
{
    return std::min (drive * drive / 256.0f, 0.25f);
}

float rectifyK (float drive)
{
    return std::clamp (0.55f + 0.15f * std::log2 (drive), 0.55f, 1.0f);
}

float halfRectifyK (float drive)
{
    return std::clamp (0.5f - 0.15f * std::log2 (drive), 0.0f, 0.5f);
}

// Antiderivative of clip(w) - w: 0 inside +-1, -(|w| - 1)^2 / 2 outside.
double clipResidueAntiderivative (double w)
{
    const double over = std::max (std::abs (w) - 1.0, 0.0);
    return -0.5 * over * over;
}
} // namespace

float tanhApprox (float x)
{
    if (x > 3.0f)
        return 1.0f;
    if (x < -3.0f)
        return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

float driveGainForMode (int mode)
{
    return kDriveA[clampMode (mode)];
}

float driveBForMode (int mode)
{
    return kDriveB[clampMode (mode)];
}

float lowCutShareForMode (int mode)
{
    return kLowCut[clampMode (mode)];
}

float toneFrequencyForType (int type)
{
    switch (static_cast<SaturationType> (clampType (type)))
    {
        case SaturationType::Tube:     return 9000.0f;
        case SaturationType::WarmTube: return 4500.0f;
        case SaturationType::Tape:     return 6000.0f;
        default:                       return 0.0f;
    }
}

float lowMixForType (int type)
{
    return clampType (type) == static_cast<int> (SaturationType::Tape) ? 0.5f : 0.0f;
}

float linearShareForType (int type)
{
    switch (static_cast<SaturationType> (clampType (type)))
    {
        case SaturationType::Rectify:
        case SaturationType::HalfRectify:
        case SaturationType::Clean:
            return 0.0f;
        default:
            return 1.0f;
    }
}

float tapeLowShareForType (int type, float freqHz)
{
    if (clampType (type) != static_cast<int> (SaturationType::Tape))
        return 0.0f;
    // 0.3 up to 120 Hz, falling linearly to 0 at 320 Hz.
    return 0.3f * std::clamp ((320.0f - freqHz) * 0.005f, 0.0f, 1.0f);
}

float highPassShareForType (int type)
{
    return clampType (type) == static_cast<int> (SaturationType::Bit) ? 0.0f : 1.0f;
}

float lowCutShareForType (int type, int driveMode)
{
    const auto t = static_cast<SaturationType> (clampType (type));
    if (t == SaturationType::Rectify || t == SaturationType::HalfRectify)
        return 0.0f;
    return lowCutShareForMode (driveMode);
}

//==============================================================================
float shapeCurve (int type, float x, float drive)
{
    const float d = clampDrive (drive);
    switch (static_cast<SaturationType> (clampType (type)))
    {
        case SaturationType::Tube:
            return tanhApprox (d * x) / d;

        case SaturationType::WarmTube:
            return (tanhApprox (d * x + 0.22f) - kWarmTubeBias) * kWarmTubeSlope / d;

        case SaturationType::Solid:
        {
            const float u = d * x;
            return u >= 0.0f ? tanhApprox (u) / d : 0.4f * tanhApprox (2.5f * u) / d;
        }

        case SaturationType::Tape:
            return (tanhApprox (kTapeDriveScale * d * x + 0.2f) - kTapeBias) * kTapeSlope / d;

        case SaturationType::ClassB:
        {
            const float c = kClassBWidth * d;
            const float w = x - kClassBDepth * c * tanhApprox (x / c);
            return tanhApprox (d * w) / d;
        }

        case SaturationType::Diode:
        {
            const float u = d * x;
            return (u / (1.0f + std::abs (u))) / d;
        }

        case SaturationType::Digital:
            return clampUnit (d * x) / d;

        case SaturationType::Bit:
        {
            const float c = bitStep (d);
            return floorViaInt (x / c + 0.5f) * c;
        }

        case SaturationType::Rectify:
        {
            const float k = rectifyK (d);
            return k * std::abs (x) + (1.0f - k) * x;
        }

        case SaturationType::HalfRectify:
            return x >= 0.0f ? x : halfRectifyK (d) * x;

        case SaturationType::Clean:
        default:
            return x;
    }
}

//==============================================================================
Shaper Shaper::configure (int type, float drive)
{
    Shaper s;
    s.type = clampType (type);
    s.drive = clampDrive (drive);
    s.invDrive = 1.0f / s.drive;

    switch (static_cast<SaturationType> (s.type))
    {
        case SaturationType::WarmTube:
            s.shapeA = kWarmTubeBias;
            s.shapeB = kWarmTubeSlope;
            break;
        case SaturationType::Tape:
            s.shapeA = kTapeBias;
            s.shapeB = kTapeSlope;
            break;
        case SaturationType::ClassB:
            s.shapeA = kClassBWidth * s.drive;
            s.shapeB = 1.0f / s.shapeA;
            break;
        case SaturationType::Bit:
            s.shapeA = bitStep (s.drive);
            s.shapeB = 1.0f / s.shapeA;
            break;
        case SaturationType::Rectify:
            s.shapeA = rectifyK (s.drive);
            break;
        case SaturationType::HalfRectify:
            s.shapeA = halfRectifyK (s.drive);
            break;
        default:
            break;
    }
    return s;
}

float Shaper::process (float x) const
{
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

float Shaper::processDigitalAntiAliased (float current, float previous) const
{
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

float Shaper::processStep (float current, float previous) const
{
    if (type == static_cast<int> (SaturationType::Digital))
        return processDigitalAntiAliased (current, previous);
    return process (current);
}

} // namespace velmora::dsp
