#pragma once

// Per-sample kernels of the busy bands. Every busy channel of every band is
// one lane of a LaneBlock: the equaliser, the cleaning chain and the output
// composition run over all lanes at once, sample by sample (the lane loop is
// innermost and has a fixed length, so the compiler runs it in vector
// registers); the oversampled shaping runs per lane. Each lane computes
// exactly what the band's own channel would compute, in the same order.
// The kernels are inline here, in one header included by the band loop
// (BandEq.cpp).

#include "dsp/BandEq.h"
#include "dsp/EngineState.h"
#include "dsp/MonitorMix.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{


// std::clamp by value: (v < lo) ? lo : (hi < v) ? hi : v, the same result,
// written so that a lane loop compiles to compare-and-select.
inline float clampValue (float v, float lo, float hi) noexcept
{
    const float upper = hi < v ? hi : v;
    return v < lo ? lo : upper;
}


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

inline void HarmonicEngine::Impl::runProbes (ProbeBlock& probes, int len)
{
    const float m = meterCoefficient;

    for (int i = 0; i < len; ++i)
    {
        for (int l = 0; l < kMaxProbeLanes; ++l)
        {
            // HarmonicProbe::process for every lane at once; a disabled probe
            // only decays and keeps its states.
            const float in = probes.input[i][l];
            const float state1 = probes.state1[l];
            const float state2 = probes.state2[l];
            const float d = in - state2;
            const float bp = probes.a1[l] * state1 + probes.a2[l] * d;
            const float lp = state2 + probes.a2[l] * state1 + probes.a3[l] * d;
            const float next1 = flushTiny (2.0f * bp - state1);
            const float next2 = flushTiny (2.0f * lp - state2);
            const bool finite = std::isfinite (next1) && std::isfinite (next2);
            const bool enabled = probes.enabled[l] != 0;
            const float running = (1.0f - m) * boundedSquare (0.1f * bp) + m * probes.power[l];
            const float decayed = probes.power[l] * m;
            probes.state1[l] = enabled ? (finite ? next1 : 0.0f) : state1;
            probes.state2[l] = enabled ? (finite ? next2 : 0.0f) : state2;
            probes.power[l] = enabled ? running : decayed;
        }
    }
}


// One allpass chain (AllpassChain::process) over the lanes, in place on x.
inline void processAllpassLanes (const float (*coefficient)[kMaxLanes], float (*input)[kMaxLanes],
                                 float (*output)[kMaxLanes], int sections, float* x, int width) noexcept
{
    for (int k = 0; k < sections; ++k)
    {
        for (int l = 0; l < width; ++l)
        {
            const float y = coefficient[k][l] * (x[l] - output[k][l]) + input[k][l];
            input[k][l] = x[l];
            output[k][l] = std::fabs (y) < 1.0e-20f ? 0.0f : y;
            x[l] = y;
        }
    }
}

inline void HarmonicEngine::Impl::shapeOversampledLanes (OversampledLanes& os, const float (*x)[kMaxLanes],
                                                        const float (*typeFades)[kMaxLanes], float (*out)[kMaxLanes], int len)
{
    constexpr int kUp = 0, kDown = 1, kEven = 0, kOdd = 1;
    const int width = os.width;
    const int factor = 1 << os.stages;

    // All current shapers of one type and no crossfade: the shaper runs as
    // a lane loop of that type; otherwise per lane as in shapeOversampled.
    bool uniform = true;
    for (int l = 0; l < os.count; ++l)
        uniform = uniform && os.shaper[l].type == os.shaper[0].type
                          && os.shaper[l].type != static_cast<int> (SaturationType::Digital);

    for (int i = 0; i < len; ++i)
    {
        float samples[Oversampler::kMaxFactor][kMaxLanes];
        for (int l = 0; l < width; ++l)
            samples[0][l] = x[i][l];

        // Upsample: the even path gives the sample on the input's instant,
        // the odd path the one half a period later.
        int n = 1;
        for (int stage = 0; stage < os.stages; ++stage)
        {
            float current[Oversampler::kMaxFactor][kMaxLanes];
            for (int k = 0; k < n; ++k)
                for (int l = 0; l < width; ++l)
                    current[k][l] = samples[k][l];
            for (int k = 0; k < n; ++k)
            {
                float even[kMaxLanes], odd[kMaxLanes];
                for (int l = 0; l < width; ++l)
                    even[l] = odd[l] = current[k][l];
                processAllpassLanes (os.coefficient[stage][kUp][kEven], os.input[stage][kUp][kEven],
                                     os.output[stage][kUp][kEven], os.sections[stage][kUp][kEven], even, width);
                processAllpassLanes (os.coefficient[stage][kUp][kOdd], os.input[stage][kUp][kOdd],
                                     os.output[stage][kUp][kOdd], os.sections[stage][kUp][kOdd], odd, width);
                for (int l = 0; l < width; ++l)
                {
                    samples[2 * k][l] = even[l];
                    samples[2 * k + 1][l] = odd[l];
                }
            }
            n *= 2;
        }

        // Shape every high-rate sample (Shaper::processStep, with the type
        // crossfade of shapeOversampled).
        bool fading = false;
        for (int l = 0; l < os.count; ++l)
            fading = fading || typeFades[i][l] < 1.0f;

        if (uniform && ! fading)
        {
            shapeUniformLanes (os, samples, factor);
        }
        else
        {
            for (int l = 0; l < os.count; ++l)
            {
                const float typeFade = typeFades[i][l];
                float previous = os.previous[l];
                for (int j = 0; j < factor; ++j)
                {
                    const float v = samples[j][l];
                    float result = os.shaper[l].processStep (v, previous);
                    if (typeFade < 1.0f)
                    {
                        const float outgoing = os.previousShaper[l].processStep (v, previous);
                        result = outgoing + (result - outgoing) * typeFade;
                    }
                    previous = v;
                    samples[j][l] = result;
                }
                os.previous[l] = previous;
            }
        }

        // Downsample: the earlier sample of each pair takes the odd
        // (delayed) branch, which makes the pair sum the half-band low-pass.
        n = factor;
        for (int stage = os.stages - 1; stage >= 0; --stage)
        {
            n /= 2;
            for (int j = 0; j < n; ++j)
            {
                float a[kMaxLanes], b[kMaxLanes];
                for (int l = 0; l < width; ++l)
                {
                    a[l] = samples[2 * j][l];
                    b[l] = samples[2 * j + 1][l];
                }
                processAllpassLanes (os.coefficient[stage][kDown][kOdd], os.input[stage][kDown][kOdd],
                                     os.output[stage][kDown][kOdd], os.sections[stage][kDown][kOdd], a, width);
                processAllpassLanes (os.coefficient[stage][kDown][kEven], os.input[stage][kDown][kEven],
                                     os.output[stage][kDown][kEven], os.sections[stage][kDown][kEven], b, width);
                for (int l = 0; l < width; ++l)
                    samples[j][l] = 0.5f * (a[l] + b[l]);
            }
        }

        for (int l = 0; l < width; ++l)
            out[i][l] = samples[0][l];
    }
}

template <int Type>
inline void shapeLanesOfType (OversampledLanes& os, float (*samples)[kMaxLanes], int factor) noexcept
{
    for (int j = 0; j < factor; ++j)
    {
        for (int l = 0; l < os.width; ++l)
        {
            const Shaper& shaper = os.shaper[l];
            Shaper s;
            s.type = Type;
            s.drive = shaper.drive;
            s.invDrive = shaper.invDrive;
            s.shapeA = shaper.shapeA;
            s.shapeB = shaper.shapeB;
            samples[j][l] = s.process (samples[j][l]);
        }
    }
}

inline void HarmonicEngine::Impl::shapeUniformLanes (OversampledLanes& os, float (*samples)[kMaxLanes], int factor)
{
    // Only the current shaper acts; the previous input is the last sample.
    for (int l = 0; l < os.count; ++l)
        os.previous[l] = samples[factor - 1][l];

    switch (static_cast<SaturationType> (os.shaper[0].type))
    {
        case SaturationType::Tube:        shapeLanesOfType<0> (os, samples, factor); break;
        case SaturationType::WarmTube:    shapeLanesOfType<1> (os, samples, factor); break;
        case SaturationType::Solid:       shapeLanesOfType<2> (os, samples, factor); break;
        case SaturationType::Tape:        shapeLanesOfType<3> (os, samples, factor); break;
        case SaturationType::ClassB:      shapeLanesOfType<4> (os, samples, factor); break;
        case SaturationType::Diode:       shapeLanesOfType<5> (os, samples, factor); break;
        case SaturationType::Bit:         shapeLanesOfType<7> (os, samples, factor); break;
        case SaturationType::Rectify:     shapeLanesOfType<8> (os, samples, factor); break;
        case SaturationType::HalfRectify: shapeLanesOfType<9> (os, samples, factor); break;
        default:                          shapeLanesOfType<10> (os, samples, factor); break;
    }
}

inline void HarmonicEngine::Impl::loadOversampledLanes (OversampledLanes& os, const LaneBlock& lanes, int q)
{
    os.count = 0;
    for (int l = 0; l < lanes.count; ++l)
        if (bands[lanes.band[l]].active)
            os.lane[os.count++] = l;
    os.width = (os.count + 3) & ~3;
    os.stages = 0;
    if (os.count == 0)
        return;

    const Oversampler& first = bands[lanes.band[os.lane[0]]].channels[lanes.channel[os.lane[0]]].oversamplers[q];
    os.stages = first.stageCount;
    for (int stage = 0; stage < os.stages; ++stage)
    {
        const HalfBandStage* directions[2] = { &first.upStages[stage], &first.downStages[stage] };
        for (int d = 0; d < 2; ++d)
        {
            os.sections[stage][d][0] = directions[d]->evenPath.count;
            os.sections[stage][d][1] = directions[d]->oddPath.count;
        }
    }

    for (int k = 0; k < os.width; ++k)
    {
        const bool real = k < os.count;
        const int l = real ? os.lane[k] : os.lane[0];
        const BandState& b = bands[lanes.band[l]];
        const Oversampler& o = b.channels[lanes.channel[l]].oversamplers[q];
        os.previous[k] = real ? b.channels[lanes.channel[l]].previousShaperInput[q] : 0.0f;
        os.shaper[k] = b.shaper;
        os.previousShaper[k] = b.previousShaper;
        for (int stage = 0; stage < os.stages; ++stage)
        {
            const HalfBandStage* directions[2] = { &o.upStages[stage], &o.downStages[stage] };
            for (int d = 0; d < 2; ++d)
            {
                const AllpassChain* paths[2] = { &directions[d]->evenPath, &directions[d]->oddPath };
                for (int path = 0; path < 2; ++path)
                {
                    for (int sec = 0; sec < os.sections[stage][d][path]; ++sec)
                    {
                        os.coefficient[stage][d][path][sec][k] = paths[path]->coefficients[sec];
                        os.input[stage][d][path][sec][k] = real ? paths[path]->previousInputs[sec] : 0.0f;
                        os.output[stage][d][path][sec][k] = real ? paths[path]->previousOutputs[sec] : 0.0f;
                    }
                }
            }
        }
    }
}

inline void HarmonicEngine::Impl::storeOversampledLanes (const OversampledLanes& os, const LaneBlock& lanes, int q)
{
    for (int k = 0; k < os.count; ++k)
    {
        const int l = os.lane[k];
        ChannelState& c = bands[lanes.band[l]].channels[lanes.channel[l]];
        Oversampler& o = c.oversamplers[q];
        c.previousShaperInput[q] = os.previous[k];
        for (int stage = 0; stage < os.stages; ++stage)
        {
            HalfBandStage* directions[2] = { &o.upStages[stage], &o.downStages[stage] };
            for (int d = 0; d < 2; ++d)
            {
                AllpassChain* paths[2] = { &directions[d]->evenPath, &directions[d]->oddPath };
                for (int path = 0; path < 2; ++path)
                {
                    for (int sec = 0; sec < os.sections[stage][d][path]; ++sec)
                    {
                        paths[path]->previousInputs[sec] = os.input[stage][d][path][sec][k];
                        paths[path]->previousOutputs[sec] = os.output[stage][d][path][sec][k];
                    }
                }
            }
        }
    }
}

inline void HarmonicEngine::Impl::decayProbes (BandState& b, int len)
{
    const float m = meterCoefficient;
    for (auto& probe : b.probes)
        for (int i = 0; i < len; ++i)
            probe.power *= m;
}

inline void HarmonicEngine::Impl::runEqualisers (LaneBlock& lanes, int len)
{
    const float rc = regionCoefficient;
    constexpr int kLowShelf = static_cast<int> (FilterShape::LowShelf);
    constexpr int kHighShelf = static_cast<int> (FilterShape::HighShelf);

    for (int i = 0; i < len; ++i)
    {
        for (int l = 0; l < kMaxLanes; ++l)
        {
            // The trapezoidal state-variable step of eqTick.
            const float x = lanes.x[i][l];
            const float ic1 = lanes.eqState0[l];
            const float ic2 = lanes.eqState1[l];
            const float d = x - ic2;
            const float bp = lanes.eqA1[l] * ic1 + lanes.eqA2[l] * d;
            const float lp = ic2 + lanes.eqA2[l] * ic1 + lanes.eqA3[l] * d;
            float next1 = 2.0f * bp - ic1;
            float next2 = 2.0f * lp - ic2;
            flushTinyPair (next1, next2);
            lanes.eqState0[l] = next1;
            lanes.eqState1[l] = next2;

            lanes.delta[i][l] = lanes.eqM0[l] * x + lanes.eqM1[l] * bp + lanes.eqM2[l] * lp;
            const float shelfHigh = x - lanes.regionScale[l] * bp - lp;
            const float bell = lanes.regionScale[l] * bp;
            const int shape = lanes.shape[l];
            const float region = shape == kLowShelf ? lp : (shape == kHighShelf ? shelfHigh : bell);
            lanes.region[i][l] = region;

            const float rp = lanes.regionPower[l];
            lanes.regionPower[l] = flushTiny (rp + (boundedSquare (region) - rp) * rc);
        }
    }
}

inline void HarmonicEngine::Impl::generateLaneHarmonics (LaneBlock& lanes, int len)
{
    const int delay = latencies[quality];
    const int previousDelay = latencies[previousQuality];

    for (int l = 0; l < lanes.count; ++l)
    {
        ChannelState& c = bands[lanes.band[l]].channels[lanes.channel[l]];

        // The harmonics lag the delta by the oversampler's delay: the ring
        // gives the delta of the same instant. It is written for every
        // sample, active or not.
        for (int i = 0; i < len; ++i)
        {
            c.deltaRing.push (lanes.delta[i][l]);
            float aligned = c.deltaRing.read (delay);
            const float qf = qualityFadeBuffer[i];
            if (qf < 1.0f)
            {
                const float p = c.deltaRing.read (previousDelay);
                aligned = p + (aligned - p) * qf;
            }
            lanes.aligned[i][l] = aligned;
        }
    }

    for (int l = 0; l < kMaxLanes; ++l)
        for (int i = 0; i < len; ++i)
            lanes.h[i][l] = 0.0f;
    for (int l = lanes.count; l < kMaxLanes; ++l)
        for (int i = 0; i < len; ++i)
            lanes.aligned[i][l] = 0.0f;

    // The samples at the start of the sub-block during a quality fade run
    // the outgoing quality's oversamplers as well.
    int fading = 0;
    while (fading < len && qualityFadeBuffer[fading] < 1.0f)
        ++fading;

    if (fading > 0 && previousQuality == quality)
    {
        for (int l = 0; l < lanes.count; ++l)
        {
            BandState& b = bands[lanes.band[l]];
            if (! b.active)
                continue;
            ChannelState& c = b.channels[lanes.channel[l]];
            for (int i = 0; i < len; ++i)
                lanes.h[i][l] = generateHarmonics (b, c, lanes.delta[i][l], lanes.typeFade[i][l], qualityFadeBuffer[i]);
        }
        return;
    }

    OversampledLanes& os = oversampledLanes;
    loadOversampledLanes (os, lanes, quality);
    if (os.count == 0)
        return;

    float x[kControlInterval][kMaxLanes], typeFades[kControlInterval][kMaxLanes];
    float incoming[kControlInterval][kMaxLanes];
    for (int i = 0; i < len; ++i)
    {
        for (int k = 0; k < os.width; ++k)
        {
            const bool real = k < os.count;
            x[i][k] = real ? lanes.delta[i][os.lane[k]] : 0.0f;
            typeFades[i][k] = real ? lanes.typeFade[i][os.lane[k]] : 1.0f;
        }
    }

    shapeOversampledLanes (os, x, typeFades, incoming, len);
    storeOversampledLanes (os, lanes, quality);

    if (fading > 0)
    {
        float outgoing[kControlInterval][kMaxLanes];
        loadOversampledLanes (os, lanes, previousQuality);
        shapeOversampledLanes (os, x, typeFades, outgoing, fading);
        storeOversampledLanes (os, lanes, previousQuality);
        for (int i = 0; i < fading; ++i)
        {
            const float qf = qualityFadeBuffer[i];
            for (int k = 0; k < os.count; ++k)
                incoming[i][k] = outgoing[i][k] + (incoming[i][k] - outgoing[i][k]) * qf;
        }
    }

    for (int i = 0; i < len; ++i)
        for (int k = 0; k < os.count; ++k)
            lanes.h[i][os.lane[k]] = incoming[i][k];
}

inline void HarmonicEngine::Impl::cleanHarmonics (LaneBlock& lanes, int len)
{
    const float pole = dcPole;
    const float rho = correlationCoefficient;
    const float k450 = lowpass450Coefficient;

    for (int i = 0; i < len; ++i)
    {
        for (int l = 0; l < kMaxLanes; ++l)
        {
            const float h = lanes.h[i][l];
            const float aligned = lanes.aligned[i][l];

            // DC blocker at 5 Hz.
            const float v = h - lanes.dcInput[l] + pole * lanes.dcOutput[l];
            lanes.dcInput[l] = flushTiny (h);
            lanes.dcOutput[l] = flushTiny (v);

            // Remove the part of the harmonics that follows the delta linearly.
            const float ySum = clampValue (v, -kCorrelationInputLimit, kCorrelationInputLimit);
            const float aSum = clampValue (aligned, -kCorrelationInputLimit, kCorrelationInputLimit);
            const float crossSum = flushTiny ((1.0f - rho) * ySum * aSum + rho * lanes.crossSum[l]);
            const float autoSum = flushTiny ((1.0f - rho) * aSum * aSum + rho * lanes.autoSum[l]);
            lanes.crossSum[l] = crossSum;
            lanes.autoSum[l] = autoSum;
            // Computed for every lane and selected, so that no lane branches.
            const float ratio = clampValue (crossSum / (autoSum + 1.0e-12f), -1.0f, 1.0f);
            const float k = crossSum == 0.0f ? 0.0f : ratio;
            lanes.corr[i][l] = k;
            const float y = v - k * aligned;

            // Fourth-order high-pass at (or an octave below) the band
            // frequency: two sections of highPassSection.
            const float hpK = lanes.hpK[l], a1 = lanes.hpA1[l], a2 = lanes.hpA2[l], a3 = lanes.hpA3[l];
            float hp;
            {
                const float s0 = lanes.highPass00[l], s1 = lanes.highPass01[l];
                const float d = y - s1;
                const float bp = a1 * s0 + a2 * d;
                const float lp = s1 + a2 * s0 + a3 * d;
                float next0 = 2.0f * bp - s0;
                float next1 = 2.0f * lp - s1;
                flushTinyPair (next0, next1);
                lanes.highPass00[l] = next0;
                lanes.highPass01[l] = next1;
                hp = y - hpK * bp - lp;
            }
            {
                const float s0 = lanes.highPass10[l], s1 = lanes.highPass11[l];
                const float d = hp - s1;
                const float bp = a1 * s0 + a2 * d;
                const float lp = s1 + a2 * s0 + a3 * d;
                float next0 = 2.0f * bp - s0;
                float next1 = 2.0f * lp - s1;
                flushTinyPair (next0, next1);
                lanes.highPass10[l] = next0;
                lanes.highPass11[l] = next1;
                hp = hp - hpK * bp - lp;
            }

            // Two-pole low-pass at 450 Hz of the high-passed harmonics.
            const float l1 = lanes.lowpass4500[l] + (hp - lanes.lowpass4500[l]) * k450;
            const float l2 = lanes.lowpass4501[l] + (l1 - lanes.lowpass4501[l]) * k450;
            lanes.lowpass4500[l] = flushTiny (l1);
            lanes.lowpass4501[l] = flushTiny (l2);

            // Shares faded from the previous type to the current one.
            const float tf = lanes.typeFade[i][l];
            const float highPassShare = lanes.highPassPrevious[l] + (lanes.highPassCurrent[l] - lanes.highPassPrevious[l]) * tf;
            const float lowCutShare = lanes.lowCutPrevious[l] + (lanes.lowCutCurrent[l] - lanes.lowCutPrevious[l]) * tf;
            const float z = y + highPassShare * (hp - lowCutShare * l2 - y);

            // Tone: one-pole low-pass of the type, the Tape low band, and the
            // two-pole low-pass of the Bit type.
            const float tone = lanes.toneState[l] + (z - lanes.toneState[l]) * lanes.tone[l];
            const float low = lanes.lowState[l] + (z - lanes.lowState[l]) * lanes.low[l];
            const float b1 = lanes.bitState0[l] + (tone - lanes.bitState0[l]) * lanes.bit[l];
            const float b2 = lanes.bitState1[l] + (b1 - lanes.bitState1[l]) * lanes.bit[l];
            lanes.toneState[l] = flushTiny (tone);
            lanes.lowState[l] = flushTiny (low);
            lanes.bitState0[l] = flushTiny (b1);
            lanes.bitState1[l] = flushTiny (b2);

            lanes.harm[i][l] = low * lanes.lowMix[l] + b2;
        }
    }
}

inline void HarmonicEngine::Impl::composeBandResults (LaneBlock& lanes, int len)
{
    const float c110 = lowpass110Coefficient;

    for (int i = 0; i < len; ++i)
    {
        const float g = mixBuffer[i];
        const float e = deEmphasisBuffer[i];

        for (int l = 0; l < kMaxLanes; ++l)
        {
            const float delta = lanes.delta[i][l];
            const float harm = lanes.harm[i][l];
            const float tf = lanes.typeFade[i][l];
            const bool active = lanes.active[l] != 0;

            // De-emphasis takes a boosting band's linear boost away and keeps
            // its harmonics; cuts are not affected.
            const float dg = lanes.boosting[l] != 0 ? 1.0f - e : 1.0f;
            const float tapeShare = lanes.tapePrevious[l] + (lanes.tapeCurrent[l] - lanes.tapePrevious[l]) * tf;
            const float tape = active ? tapeShare : 0.0f;

            const float low = lanes.lowpass110[l] + (delta - lanes.lowpass110[l]) * c110;
            lanes.lowpass110[l] = flushTiny (low);

            const float linearShare = lanes.linearPrevious[l] + (lanes.linearCurrent[l] - lanes.linearPrevious[l]) * tf;
            const float s = clampValue (linearShare * lanes.corr[i][l], -kCorrelationShareLimit, kCorrelationShareLimit);
            const float added = (tape * dg * low + harm) * g + g * s * dg * delta;

            lanes.main[i][l] = dg * delta + added;
            lanes.harmonics[i][l] = active ? harm * g : 0.0f;
            lanes.fundamental[i][l] = (g * s + 1.0f) * delta;
            const float solo = ((lanes.regionGain[l] - 1.0f) * dg + 1.0f) * lanes.region[i][l] + added;
            lanes.solo[i][l] = lanes.soloFade[i][l] > 0.0f ? solo : 0.0f;
        }
    }
}

} // namespace velmora::dsp
