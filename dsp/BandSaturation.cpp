// Band-level saturation: the type switch with its crossfade, the tone
// coefficients of a type, the drive law with its compensation, the
// decision whether a band generates harmonics, and the oversampled shaping
// step of one channel sample.

#include "dsp/EngineState.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

namespace
{
constexpr int kClean = static_cast<int> (SaturationType::Clean);
constexpr int kBit = static_cast<int> (SaturationType::Bit);

// 10^(6/20) - 1: the delta of a 6 dB boost, the reference of the boost compensation.
constexpr float kSixDbDelta = 0.9952624f;

bool usesSecondDrive (int type) noexcept
{
    return type == kBit
        || type == static_cast<int> (SaturationType::Rectify)
        || type == static_cast<int> (SaturationType::HalfRectify);
}

float toneTarget (float fs, int type) noexcept
{
    return onePoleCoefficient (fs, toneFrequencyForType (type));
}

float exp2Of (float v) noexcept
{
    return std::exp2 (v);
}

float bitTarget (float fs, BandState& b) noexcept
{
    if (b.type != kBit)
        return 1.0f;
    const float f = std::clamp (8.0f * b.freqTargetExp2.get (b.freqSmoother.target, exp2Of), 1500.0f, 12000.0f);
    return onePoleCoefficient (fs, f);
}
} // namespace

void HarmonicEngine::Impl::switchType (BandState& b)
{
    // A change asked during a crossfade waits for it to end.
    if (b.typeFade < 1.0f || b.type == b.targetType)
        return;

    const float fs = static_cast<float> (sampleRate);
    b.previousType = b.type;
    b.type = b.targetType;
    b.typeFade = 0.0f;
    b.toneSmoother.target = toneTarget (fs, b.type);
    b.lowSmoother.target = onePoleCoefficient (fs, 250.0f);
    b.lowMixSmoother.target = lowMixForType (b.type);
}

void HarmonicEngine::Impl::setTypeCoefficientsAtOnce (BandState& b)
{
    const float fs = static_cast<float> (sampleRate);
    b.toneSmoother.target = toneTarget (fs, b.type);
    b.lowSmoother.target = onePoleCoefficient (fs, 250.0f);
    b.lowMixSmoother.target = lowMixForType (b.type);
    b.bitSmoother.target = bitTarget (fs, b);
    b.toneSmoother.snap();
    b.lowSmoother.snap();
    b.lowMixSmoother.snap();
    b.bitSmoother.snap();
}

void HarmonicEngine::Impl::updateBitCoefficient (BandState& b)
{
    b.bitSmoother.target = bitTarget (static_cast<float> (sampleRate), b);
    b.bitSmoother.step (kControlSnapThreshold);
}

void HarmonicEngine::Impl::updateDrive (BandState& b)
{
    // The quieter the band's region of the input, the more drive, up to 8x;
    // a region at RMS 0.25 or above gets none.
    const float regionPower = std::max (b.channels[0].regionPower, b.channels[1].regionPower);
    const float regionRms = std::max (std::sqrt (regionPower), 0.000001f);
    b.autoGain = std::clamp (std::pow (0.25f / regionRms, 0.7f), 1.0f, 8.0f);

    // The delta grows with 10^(g/20) - 1; this compensation leaves only its
    // 0.15th power at the shaper input, so small boosts still saturate.
    const float g = b.gainSmoother.current;
    float boostCompensation = 1.0f;
    if (g > 0.0f)
    {
        boostCompensation = b.boostCompensation.get (g, [] (float gain)
        {
            const float delta = std::pow (10.0f, gain / 20.0f) - 1.0f;
            return delta > 0.0f ? std::min (32.0f, std::pow (kSixDbDelta / delta, 0.85f)) : 32.0f;
        });
    }

    const float mainDrive = b.driveAExp2.get (b.driveASmoother.current, exp2Of) * boostCompensation * b.autoGain;
    const float secondDrive = b.driveBExp2.get (b.driveBSmoother.current, exp2Of) * (1.0f + std::max (g, 0.0f) / 18.0f);

    b.shaper = Shaper::configure (b.type, usesSecondDrive (b.type) ? secondDrive : mainDrive);
    b.previousShaper = Shaper::configure (b.previousType, usesSecondDrive (b.previousType) ? secondDrive : mainDrive);

    const int driveMode = std::clamp (params.driveMode, 0, 2);
    const float freqHz = b.freqExp2.get (b.freqSmoother.current, exp2Of);
    b.linearShare = { linearShareForType (b.type), linearShareForType (b.previousType) };
    b.tapeLowShare = { tapeLowShareForType (b.type, freqHz), tapeLowShareForType (b.previousType, freqHz) };
    b.highPassShare = { highPassShareForType (b.type), highPassShareForType (b.previousType) };
    b.lowCutShare = { lowCutShareForType (b.type, driveMode), lowCutShareForType (b.previousType, driveMode) };
}

void HarmonicEngine::Impl::updateActive (BandState& b)
{
    const bool harmonicsWanted = b.type != kClean || (b.typeFade < 1.0f && b.previousType != kClean);
    const bool nowActive = b.boosting && harmonicsWanted && ! b.idle;

    if (nowActive && ! b.active)
    {
        for (auto& c : b.channels)
            c.resetOversamplers();
        for (auto& probe : b.probes)
            probe.clearStates();
    }
    b.active = nowActive;
}

} // namespace velmora::dsp
