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

inline void HarmonicEngine::Impl::cleanHarmonics (BandState& b, ChannelState& c, const float* delta, const float* h,
                                           const float* typeFades, float* harm, float* corr, int len)
{
    // The states live in locals over the sub-block and are stored back once.
    float y[kControlInterval];

    // The harmonics lag the delta by the oversampler's delay: compare them
    // with the delta of the same instant.
    {
        const int delay = latencies[quality];
        const int previousDelay = latencies[previousQuality];
        const float pole = dcPole;
        const float rho = correlationCoefficient;
        float dcInput = c.dcInput, dcOutput = c.dcOutput;
        float crossSum = c.crossSum, autoSum = c.autoSum;

        for (int i = 0; i < len; ++i)
        {
            c.deltaRing.push (delta[i]);
            float aligned = c.deltaRing.read (delay);
            const float qf = qualityFadeBuffer[i];
            if (qf < 1.0f)
            {
                const float p = c.deltaRing.read (previousDelay);
                aligned = p + (aligned - p) * qf;
            }

            // DC blocker at 5 Hz.
            float v = h[i] - dcInput + pole * dcOutput;
            dcInput = flushTiny (h[i]);
            dcOutput = flushTiny (v);

            // Remove the part of the harmonics that follows the delta linearly.
            const float ySum = std::clamp (v, -kCorrelationInputLimit, kCorrelationInputLimit);
            const float aSum = std::clamp (aligned, -kCorrelationInputLimit, kCorrelationInputLimit);
            crossSum = flushTiny ((1.0f - rho) * ySum * aSum + rho * crossSum);
            autoSum = flushTiny ((1.0f - rho) * aSum * aSum + rho * autoSum);
            const float k = crossSum == 0.0f ? 0.0f : std::clamp (crossSum / (autoSum + 1.0e-12f), -1.0f, 1.0f);
            corr[i] = k;
            y[i] = v - k * aligned;
        }

        c.dcInput = dcInput;
        c.dcOutput = dcOutput;
        c.crossSum = crossSum;
        c.autoSum = autoSum;
    }

    {
        const HighPassCoefficients hpc { b.hpK, b.hpA1, b.hpA2, b.hpA3 };
        float hp0[2] = { c.highPassState[0][0], c.highPassState[0][1] };
        float hp1[2] = { c.highPassState[1][0], c.highPassState[1][1] };
        const float k450 = lowpass450Coefficient;
        float lp0 = c.lowpass450[0], lp1 = c.lowpass450[1];
        const float toneCoefficient = b.toneSmoother.current;
        const float lowCoefficient = b.lowSmoother.current;
        const float bit = b.bitSmoother.current;
        const float lowMix = b.lowMixSmoother.current;
        float toneState = c.toneState, lowState = c.lowState;
        float bit0 = c.bitState[0], bit1 = c.bitState[1];
        const TypeShare highPassShares = b.highPassShare;
        const TypeShare lowCutShares = b.lowCutShare;

        for (int i = 0; i < len; ++i)
        {
            const float v = y[i];

            // Fourth-order high-pass at (or an octave below) the band frequency.
            const float hp = highPassSection (hpc, hp1, highPassSection (hpc, hp0, v));

            // Two-pole low-pass at 450 Hz of the high-passed harmonics.
            const float l1 = lp0 + (hp - lp0) * k450;
            const float l2 = lp1 + (l1 - lp1) * k450;
            lp0 = flushTiny (l1);
            lp1 = flushTiny (l2);

            const float typeFade = typeFades[i];
            const float highPassShare = highPassShares.faded (typeFade);
            const float lowCutShare = lowCutShares.faded (typeFade);
            const float z = v + highPassShare * (hp - lowCutShare * l2 - v);

            // Tone: one-pole low-pass of the type, the Tape low band, and the
            // two-pole low-pass of the Bit type.
            const float tone = toneState + (z - toneState) * toneCoefficient;
            const float low = lowState + (z - lowState) * lowCoefficient;
            const float b1 = bit0 + (tone - bit0) * bit;
            const float b2 = bit1 + (b1 - bit1) * bit;
            toneState = flushTiny (tone);
            lowState = flushTiny (low);
            bit0 = flushTiny (b1);
            bit1 = flushTiny (b2);

            harm[i] = low * lowMix + b2;
        }

        c.highPassState[0][0] = hp0[0];
        c.highPassState[0][1] = hp0[1];
        c.highPassState[1][0] = hp1[0];
        c.highPassState[1][1] = hp1[1];
        c.lowpass450[0] = lp0;
        c.lowpass450[1] = lp1;
        c.toneState = toneState;
        c.lowState = lowState;
        c.bitState[0] = bit0;
        c.bitState[1] = bit1;
    }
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
}

inline void HarmonicEngine::Impl::runProbes (BandState& b, const float* fundamental, const float* harmonics, int len)
{
    const float m = meterCoefficient;
    if (b.active)
    {
        // Probe 1 follows the band's linear part, probes 2 to 5 its harmonics.
        for (int i = 0; i < len; ++i)
            b.probes[0].process (fundamental[i], m);
        for (int n = 1; n < kProbeCount; ++n)
        {
            HarmonicProbe& probe = b.probes[n];
            for (int i = 0; i < len; ++i)
                probe.process (harmonics[i], m);
        }
    }
    else
    {
        for (auto& probe : b.probes)
            for (int i = 0; i < len; ++i)
                probe.power *= m;
    }
}

inline BandResults HarmonicEngine::Impl::composeBandResults (const BandState& b, ChannelState& c, float delta, float region,
                                                      float harm, float corr, float typeFade,
                                                      float deEmphasis, float harmonicsGain, float soloFade)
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
    r.solo = soloFade > 0.0f ? ((b.regionGain - 1.0f) * dg + 1.0f) * region + added : 0.0f;
    return r;
}

inline void HarmonicEngine::Impl::processBandChannel (BandState& b, ChannelState& c, const float* x,
                                                     const float* typeFades, const float* soloFades,
                                                     BandResults* results, int len)
{
    // Stage by stage over the sub-block: each loop carries only its own
    // filter states (held in locals) from sample to sample, so the processor
    // can overlap the samples of a stage instead of waiting for the whole
    // chain of one sample before starting the next.
    float delta[kControlInterval] {}, region[kControlInterval] {};
    float h[kControlInterval] {}, harm[kControlInterval] {}, corr[kControlInterval] {};

    {
        float state[2] = { c.eqState[0], c.eqState[1] };
        float regionPower = c.regionPower;
        const float rc = regionCoefficient;
        for (int i = 0; i < len; ++i)
        {
            const EqOutput eq = eqTick (b.shape, b.eqA1, b.eqA2, b.eqA3, b.eqM0, b.eqM1, b.eqM2,
                                        b.regionScale, state, x[i]);
            delta[i] = eq.delta;
            region[i] = eq.region;
            regionPower = flushTiny (regionPower + (boundedSquare (eq.region) - regionPower) * rc);
        }
        c.eqState[0] = state[0];
        c.eqState[1] = state[1];
        c.regionPower = regionPower;
    }

    if (b.active)
    {
        for (int i = 0; i < len; ++i)
            h[i] = generateHarmonics (b, c, delta[i], typeFades[i], qualityFadeBuffer[i]);
    }
    else
    {
        for (int i = 0; i < len; ++i)
            h[i] = 0.0f;
    }

    cleanHarmonics (b, c, delta, h, typeFades, harm, corr, len);

    for (int i = 0; i < len; ++i)
        results[i] = composeBandResults (b, c, delta[i], region[i], harm[i], corr[i], typeFades[i],
                                         deEmphasisBuffer[i], mixBuffer[i], soloFades[i]);
}

} // namespace velmora::dsp
