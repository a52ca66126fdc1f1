#pragma once

// Per-sample kernels of a busy band: the oversampled shaping step, the
// harmonics cleaning chain, the output composition and the band
// measurements. They are defined inline here, in one header included by the
// band loop (BandEq.cpp), so that the loop compiles as one body with every
// state kept in registers rather than behind a call per stage.

#include "dsp/BandEq.h"
#include "dsp/EngineState.h"
#include "dsp/MonitorMix.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

inline float HarmonicEngine::Impl::shapeOversampled (BandState& b, ChannelState& c, int q, float x, float typeFade)
{
    float samples[Oversampler::kMaxFactor];
    Oversampler& os = c.oversamplers[q];
    const int n = os.upsample (x, samples);
    float previous = c.previousShaperInput[q];

    for (int j = 0; j < n; ++j)
    {
        const float s = samples[j];
        float result = b.shaper.processStep (s, previous);
        if (typeFade < 1.0f)
        {
            const float outgoing = b.previousShaper.processStep (s, previous);
            result = outgoing + (result - outgoing) * typeFade;
        }
        previous = s;
        samples[j] = result;
    }

    c.previousShaperInput[q] = previous;
    return os.downsample (samples);
}

inline float HarmonicEngine::Impl::generateHarmonics (BandState& b, ChannelState& c, float delta,
                                               float typeFade, float qualityFadeValue)
{
    if (qualityFadeValue >= 1.0f)
        return shapeOversampled (b, c, quality, delta, typeFade);

    const float outgoing = shapeOversampled (b, c, previousQuality, delta, typeFade);
    const float incoming = shapeOversampled (b, c, quality, delta, typeFade);
    return outgoing + (incoming - outgoing) * qualityFadeValue;
}

inline float HarmonicEngine::Impl::cleanHarmonics (BandState& b, ChannelState& c, float delta, float h,
                                            float typeFade, float qualityFadeValue, float& corr)
{
    // The harmonics lag the delta by the oversampler's delay: compare them
    // with the delta of the same instant.
    c.deltaRing.push (delta);
    float aligned = c.deltaRing.read (latencies[quality]);
    if (qualityFadeValue < 1.0f)
    {
        const float p = c.deltaRing.read (latencies[previousQuality]);
        aligned = p + (aligned - p) * qualityFadeValue;
    }

    // DC blocker at 5 Hz.
    float y = h - c.dcInput + dcPole * c.dcOutput;
    c.dcInput = flushTiny (h);
    c.dcOutput = flushTiny (y);

    // Remove the part of the harmonics that follows the delta linearly.
    const float rho = correlationCoefficient;
    const float ySum = std::clamp (y, -kCorrelationInputLimit, kCorrelationInputLimit);
    const float aSum = std::clamp (aligned, -kCorrelationInputLimit, kCorrelationInputLimit);
    c.crossSum = flushTiny ((1.0f - rho) * ySum * aSum + rho * c.crossSum);
    c.autoSum = flushTiny ((1.0f - rho) * aSum * aSum + rho * c.autoSum);
    corr = c.crossSum == 0.0f ? 0.0f : std::clamp (c.crossSum / (c.autoSum + 1.0e-12f), -1.0f, 1.0f);
    y = y - corr * aligned;

    // Fourth-order high-pass at (or an octave below) the band frequency.
    const HighPassCoefficients hpc { b.hpK, b.hpA1, b.hpA2, b.hpA3 };
    const float hp = highPassSection (hpc, c.highPassState[1], highPassSection (hpc, c.highPassState[0], y));

    // Two-pole low-pass at 450 Hz of the high-passed harmonics.
    const float k450 = lowpass450Coefficient;
    const float l1 = c.lowpass450[0] + (hp - c.lowpass450[0]) * k450;
    const float l2 = c.lowpass450[1] + (l1 - c.lowpass450[1]) * k450;
    c.lowpass450[0] = flushTiny (l1);
    c.lowpass450[1] = flushTiny (l2);

    const float highPassShare = b.highPassShare.faded (typeFade);
    const float lowCutShare = b.lowCutShare.faded (typeFade);
    const float z = y + highPassShare * (hp - lowCutShare * l2 - y);

    // Tone: one-pole low-pass of the type, the Tape low band, and the
    // two-pole low-pass of the Bit type.
    const float tone = c.toneState + (z - c.toneState) * b.toneSmoother.current;
    const float low = c.lowState + (z - c.lowState) * b.lowSmoother.current;
    const float bit = b.bitSmoother.current;
    const float b1 = c.bitState[0] + (tone - c.bitState[0]) * bit;
    const float b2 = c.bitState[1] + (b1 - c.bitState[1]) * bit;
    c.toneState = flushTiny (tone);
    c.lowState = flushTiny (low);
    c.bitState[0] = flushTiny (b1);
    c.bitState[1] = flushTiny (b2);

    return low * b.lowMixSmoother.current + b2;
}

inline void HarmonicEngine::Impl::measureBandSample (BandState& b, const BandResults& r0, const BandResults& r1, float weight)
{
    const float m = meterCoefficient;
    const float rest = (1.0f - m) * weight;

    b.mainPower = m * b.mainPower + rest * (boundedSquare (r0.main) + boundedSquare (r1.main));
    const float x = weight * (boundedSquare (r0.harmonics) + boundedSquare (r1.harmonics));
    b.harmonicsPower = m * b.harmonicsPower + (1.0f - m) * x;
    b.fundamentalPower = m * b.fundamentalPower + rest * (boundedSquare (r0.fundamental) + boundedSquare (r1.fundamental));

    const float k = b.harmonicsEnvelope < x ? envelopeAttack : envelopeRelease;
    b.harmonicsEnvelope = (1.0f - k) * x + k * b.harmonicsEnvelope;

    if (b.active)
    {
        b.probes[0].process (r0.fundamental + r1.fundamental, m);
        const float harmonics = r0.harmonics + r1.harmonics;
        for (int n = 1; n < kProbeCount; ++n)
            b.probes[n].process (harmonics, m);
    }
    else
    {
        for (auto& probe : b.probes)
            probe.power *= m;
    }
}

inline BandResults HarmonicEngine::Impl::composeBandResults (const BandState& b, ChannelState& c, float delta, float region,
                                                      float harm, float corr, float typeFade,
                                                      float deEmphasis, float harmonicsGain)
{
    const float g = harmonicsGain;

    // De-emphasis takes a boosting band's linear boost away and keeps its
    // harmonics; cuts are not affected.
    const float dg = b.boosting ? 1.0f - deEmphasis : 1.0f;
    const float tape = b.active ? b.tapeLowShare.faded (typeFade) : 0.0f;

    const float low = c.lowpass110 + (delta - c.lowpass110) * lowpass110Coefficient;
    c.lowpass110 = flushTiny (low);

    const float s = std::clamp (b.linearShare.faded (typeFade) * corr, -kCorrelationShareLimit, kCorrelationShareLimit);
    const float added = (tape * dg * low + harm) * g + g * s * dg * delta;

    BandResults r;
    r.main = dg * delta + added;
    r.harmonics = b.active ? harm * g : 0.0f;
    r.fundamental = (g * s + 1.0f) * delta;
    r.solo = b.soloFade > 0.0f ? ((b.regionGain - 1.0f) * dg + 1.0f) * region + added : 0.0f;
    return r;
}

inline BandResults HarmonicEngine::Impl::processBandSample (BandState& b, ChannelState& c, float x,
                                                     float typeFade, float qualityFadeValue,
                                                     float deEmphasis, float harmonicsGain)
{
    const EqOutput eq = eqTick (b.shape, b.eqA1, b.eqA2, b.eqA3, b.eqM0, b.eqM1, b.eqM2,
                                b.regionScale, c.eqState, x);

    c.regionPower = flushTiny (c.regionPower + (boundedSquare (eq.region) - c.regionPower) * regionCoefficient);

    const float h = b.active ? generateHarmonics (b, c, eq.delta, typeFade, qualityFadeValue) : 0.0f;

    float corr = 0.0f;
    const float harm = cleanHarmonics (b, c, eq.delta, h, typeFade, qualityFadeValue, corr);

    return composeBandResults (b, c, eq.delta, eq.region, harm, corr, typeFade, deEmphasis, harmonicsGain);
}

} // namespace velmora::dsp
