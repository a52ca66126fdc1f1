#pragma once

// The harmonics generation of the busy bands: the delta's alignment ring,
// the oversamplers and shapers of the active lanes (every allpass section
// and, for a shared type, the shaper run across the lanes at once), and the
// base-rate shaping in place. Each lane computes exactly what the band's own
// channel would compute, in the same order. The equaliser, cleaning chain,
// composition and probes are the lane kernels of LaneKernels.h. The kernels
// here are inline, in one header included by the band loop (BandEq.cpp).

#include "dsp/BandEq.h"
#include "dsp/EngineState.h"
#include "dsp/MonitorMix.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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

// Calls f with the saturation type (not Digital, which has no lane form;
// unknown values count as Clean) as a compile-time constant
// std::integral_constant<int, type>.
template <typename F>
inline void withConstantType (int type, F&& f)
{
    switch (static_cast<SaturationType> (type))
    {
        case SaturationType::Tube:        f (std::integral_constant<int, 0> {}); break;
        case SaturationType::WarmTube:    f (std::integral_constant<int, 1> {}); break;
        case SaturationType::Solid:       f (std::integral_constant<int, 2> {}); break;
        case SaturationType::Tape:        f (std::integral_constant<int, 3> {}); break;
        case SaturationType::ClassB:      f (std::integral_constant<int, 4> {}); break;
        case SaturationType::Diode:       f (std::integral_constant<int, 5> {}); break;
        case SaturationType::Bit:         f (std::integral_constant<int, 7> {}); break;
        case SaturationType::Rectify:     f (std::integral_constant<int, 8> {}); break;
        case SaturationType::HalfRectify: f (std::integral_constant<int, 9> {}); break;
        default:                          f (std::integral_constant<int, 10> {}); break;
    }
}

// A copy of shaper whose type is the constant Type, so that the compiler
// drops process()'s switch and runs a lane loop in vector registers.
template <int Type>
inline Shaper shaperOfType (const Shaper& shaper) noexcept
{
    Shaper s;
    s.type = Type;
    s.drive = shaper.drive;
    s.invDrive = shaper.invDrive;
    s.shapeA = shaper.shapeA;
    s.shapeB = shaper.shapeB;
    return s;
}

template <int Type>
inline void shapeLanesOfType (OversampledLanes& os, float (*samples)[kMaxLanes], int factor) noexcept
{
    for (int j = 0; j < factor; ++j)
    {
        for (int l = 0; l < os.width; ++l)
        {
            samples[j][l] = shaperOfType<Type> (os.shaper[l]).process (samples[j][l]);
        }
    }
}

inline void HarmonicEngine::Impl::shapeUniformLanes (OversampledLanes& os, float (*samples)[kMaxLanes], int factor)
{
    // Only the current shaper acts; the previous input is the last sample.
    for (int l = 0; l < os.count; ++l)
        os.previous[l] = samples[factor - 1][l];

    withConstantType (os.shaper[0].type, [&] (auto type) { shapeLanesOfType<decltype (type)::value> (os, samples, factor); });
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

template <int Type>
inline void shapeBaseRateLanesOfType (LaneBlock& lanes, const Shaper* shapers, const int* active, int len) noexcept
{
    for (int i = 0; i < len; ++i)
    {
        for (int l = 0; l < lanes.count; ++l)
        {
            const float h = shaperOfType<Type> (shapers[l]).process (lanes.delta[i][l]);
            lanes.h[i][l] = active[l] != 0 ? h : 0.0f;
        }
    }
}

// The shaping at the base rate (quality Normal, no quality fade) when every
// active lane has the same type, not Digital, and no type fade: each active
// lane's harmonics are its shaper applied to its delta, computed across the
// lanes in place (what shapeOversampledLanes computes with no stages, without
// gathering the lanes). False, with nothing done, otherwise.
inline bool HarmonicEngine::Impl::shapeBaseRateLanes (LaneBlock& lanes, int len)
{
    Shaper shapers[kMaxLanes];
    int active[kMaxLanes] {};
    int type = -1;
    for (int l = 0; l < lanes.count; ++l)
    {
        const BandState& b = bands[lanes.band[l]];
        if (! b.active)
            continue;
        if (lanes.typeFade[0][l] < 1.0f || b.shaper.type == static_cast<int> (SaturationType::Digital)
            || (type >= 0 && b.shaper.type != type))
            return false;
        type = b.shaper.type;
        shapers[l] = b.shaper;
        active[l] = 1;
    }
    if (type < 0)
        return true; // no active lane: no harmonics

    withConstantType (type, [&] (auto constant) { shapeBaseRateLanesOfType<decltype (constant)::value> (lanes, shapers, active, len); });

    // The shaper's previous input is the last sample (as the oversampled
    // path keeps it, for a later switch to Digital).
    for (int l = 0; l < lanes.count; ++l)
        if (active[l] != 0)
            bands[lanes.band[l]].channels[lanes.channel[l]].previousShaperInput[quality] = lanes.delta[len - 1][l];
    return true;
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
        // sample, active or not. The sub-block is written first and then
        // read: no sample read is overwritten before it is read, since a
        // sub-block is far shorter than the ring minus the delay.
        static_assert (kControlInterval + 8 <= kDeltaRingSize);
        const int start = c.deltaRing.writeIndex;
        for (int i = 0; i < len; ++i)
            c.deltaRing.push (lanes.delta[i][l]);
        constexpr int kMask = kDeltaRingSize - 1;
        for (int i = 0; i < len; ++i)
            lanes.aligned[i][l] = c.deltaRing.samples[(start + 1 + i - delay) & kMask];
        if (qualityFadeBuffer[0] < 1.0f)
        {
            for (int i = 0; i < len; ++i)
            {
                const float qf = qualityFadeBuffer[i];
                if (qf < 1.0f)
                {
                    const float p = c.deltaRing.samples[(start + 1 + i - previousDelay) & kMask];
                    lanes.aligned[i][l] = p + (lanes.aligned[i][l] - p) * qf;
                }
            }
        }
    }

    // Busy lanes that are not active add no harmonics (padding lanes are zero).
    for (int i = 0; i < len; ++i)
        for (int l = 0; l < lanes.count; ++l)
            lanes.h[i][l] = 0.0f;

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

    const Oversampler& firstOversampler = bands[lanes.band[0]].channels[lanes.channel[0]].oversamplers[quality];
    if (fading == 0 && firstOversampler.stageCount == 0 && shapeBaseRateLanes (lanes, len))
        return;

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

} // namespace velmora::dsp
