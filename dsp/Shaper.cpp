/*
 * Evaluates the saturation curves and supplies the constants that go with each type and drive
 * mode. shapeCurve works out the full output value from raw arguments on every call, whereas
 * configure clamps them once and stores derived constants for Shaper::process, which returns only
 * the difference from the input. Both hold the curve formulas separately, so a change to a curve
 * has to be made in both.
 */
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
// The bias 0.22 is a literal in shapeCurve and in Shaper::process; changing it means recomputing
// both constants, or silence no longer maps to 0.
constexpr float kWarmTubeSlope = 1.0437225f;
// T(0.2), 1 / (0.7 T'(0.2)) for Tape, which drives its tanh at 0.7 d.
constexpr float kTapeBias = 0.19766083f;
constexpr float kTapeSlope = 1.4800475f;
// ClassB's crossover region is 0.012 d wide; 0.85 of it is notched out.
constexpr float kClassBWidth = 0.012f;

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
    // NaN fails the first comparison and gives 0.05; plus infinity passes it, fails the second and
    // gives 256.
    return drive > kMinDrive ? (drive < kMaxDrive ? drive : kMaxDrive) : kMinDrive;
}

float bitStep (float drive)
{
    // Drive 1 gives a step of 1/256, and the cap is reached at drive 8. The lowest clamped drive
    // still leaves a step above 0, which configure needs to invert it.
    return std::min (drive * drive / 256.0f, 0.25f);
}

float rectifyK (float drive)
{
    // Stays at 0.55 up to drive 1, then gains 0.15 per doubling until full rectification at drive
    // 8.
    return std::clamp (0.55f + 0.15f * std::log2 (drive), 0.55f, 1.0f);
}

float halfRectifyK (float drive)
{
    // Share of the negative half that is kept: 0.5 up to drive 1, 0.05 at drive 8, 0 from about
    // 10.1.
    return std::clamp (0.5f - 0.15f * std::log2 (drive), 0.0f, 0.5f);
}

} // namespace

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
            // Dividing by d keeps the slope at the origin at 1 and puts the ceiling at 1 / d: x =
            // 1 at d = 2 gives about 0.49.
            return tanhApprox (d * x) / d;

        case SaturationType::WarmTube:
            return (tanhApprox (d * x + 0.22f) - kWarmTubeBias) * kWarmTubeSlope / d;

        case SaturationType::Solid:
        {
            const float u = d * x;
            // 0.4 * 2.5 = 1 keeps the slope continuous at 0, while the negative side levels off at
            // -0.4 / d.
            return u >= 0.0f ? tanhApprox (u) / d : 0.4f * tanhApprox (2.5f * u) / d;
        }

        case SaturationType::Tape:
            return (tanhApprox (shaperDetail::kTapeDriveScale * d * x + 0.2f) - kTapeBias) * kTapeSlope / d;

        case SaturationType::ClassB:
        {
            const float c = kClassBWidth * d;
            // Close to 0 only 15 % of x gets through; beyond 3 c the tanh is saturated and x is
            // just shifted towards 0 by 0.85 c.
            const float w = x - shaperDetail::kClassBDepth * c * tanhApprox (x / c);
            return tanhApprox (d * w) / d;
        }

        case SaturationType::Diode:
        {
            const float u = d * x;
            return (u / (1.0f + std::abs (u))) / d;
        }

        case SaturationType::Digital:
            return shaperDetail::clampUnit (d * x) / d;

        case SaturationType::Bit:
        {
            const float c = bitStep (d);
            // The drive sets only the step: x = 0.01 at drive 1 gives 2.56 + 0.5, floored to 3, so
            // 3 / 256.
            return shaperDetail::floorViaInt (x / c + 0.5f) * c;
        }

        case SaturationType::Rectify:
        {
            const float k = rectifyK (d);
            // Positive x comes back unchanged; negative x is scaled by 1 - 2k, so -1 becomes 0.1
            // at k = 0.55 and 1 at k = 1.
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
    // Clamped before anything is derived from it, which holds invDrive to 20 at most. Setting
    // drive later without a new configure leaves the derived constants stale.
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
        // process reads neither shape constant for the remaining types.
        default:
            break;
    }
    return s;
}

} // namespace velmora::dsp
