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
#include "dsp/LaneKernels.h"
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

inline void HarmonicEngine::Impl::shapeOversampledLanes (OversampledLanes& os, const float (*x)[kMaxLanes],
                                                        const float (*typeFades)[kMaxLanes], float (*out)[kMaxLanes], int len)
{
    kernels->oversample (os, x, typeFades, out, len);
}

inline void HarmonicEngine::Impl::loadOversampledLanes (OversampledLanes& os, const LaneBlock& lanes, int q)
{
    os.count = 0;
    for (int l = 0; l < lanes.count; ++l)
        if (bands[lanes.band[l]].active)
            os.lane[os.count++] = l;
    os.width = os.count <= 4 ? 4 : os.count <= 8 ? 8 : kMaxLanes;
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

    // Every channel's oversampler of a quality is set up from the same
    // designs (prepare), so all lanes take the first one's coefficients,
    // which stay in place until another quality is loaded.
    if (os.coefficientQuality != q)
    {
        for (int stage = 0; stage < os.stages; ++stage)
        {
            const HalfBandStage* directions[2] = { &first.upStages[stage], &first.downStages[stage] };
            for (int d = 0; d < 2; ++d)
            {
                const AllpassChain* paths[2] = { &directions[d]->evenPath, &directions[d]->oddPath };
                for (int path = 0; path < 2; ++path)
                    for (int sec = 0; sec < os.sections[stage][d][path]; ++sec)
                        for (int k = 0; k < kMaxLanes; ++k)
                            os.coefficient[stage][d][path][sec][k] = paths[path]->coefficients[sec];
            }
        }
        os.coefficientQuality = q;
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
    // Powers at +0 stay +0; the others decay side by side, each by its own
    // len multiplications as one by one.
    float power[kProbeCount];
    for (int n = 0; n < kProbeCount; ++n)
        power[n] = b.probes[n].power;
    if (allPositiveZero (power, kProbeCount))
        return;

    const float m = meterCoefficient;
    for (int i = 0; i < len; ++i)
        for (int n = 0; n < kProbeCount; ++n)
            power[n] *= m;
    for (int n = 0; n < kProbeCount; ++n)
        b.probes[n].power = power[n];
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

    lanes.zeroHarmonicRows = 0;
    kernels->shapeBaseRate (lanes, type, shapers, active, len);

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
    // No delay and no quality fade: the aligned delta is the delta itself.
    const bool sameInstant = delay == 0 && qualityFadeBuffer[0] >= 1.0f;
    if (sameInstant)
        for (int i = 0; i < len; ++i)
            for (int l = 0; l < lanes.count; ++l)
                lanes.aligned[i][l] = lanes.delta[i][l];

    for (int l = 0; l < lanes.count; ++l)
    {
        ChannelState& c = bands[lanes.band[l]].channels[lanes.channel[l]];

        // The harmonics lag the delta by the oversampler's delay: the ring
        // gives the delta of the same instant. It is written for every
        // sample, active or not. The sub-block is written first and then
        // read: no sample read is overwritten before it is read, since a
        // sub-block is far shorter than the ring minus the delay.
        static_assert (kControlInterval + 8 <= kDeltaRingSize);
        constexpr int kMask = kDeltaRingSize - 1;
        const int start = c.deltaRing.writeIndex;
        for (int i = 0; i < len; ++i) // DeltaRing::push, len times
            c.deltaRing.samples[(start + 1 + i) & kMask] = lanes.delta[i][l];
        c.deltaRing.writeIndex = (start + len) & kMask;
        if (sameInstant)
            continue;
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

    // Busy lanes that are not active add no harmonics (padding lanes are
    // zero, so whole rows are cleared), unless the rows hold zeros still.
    if (lanes.zeroHarmonicRows < len)
    {
        std::fill (&lanes.h[0][0], &lanes.h[0][0] + len * kMaxLanes, 0.0f);
        lanes.zeroHarmonicRows = len;
    }

    // The samples at the start of the sub-block during a quality fade run
    // the outgoing quality's oversamplers as well.
    int fading = 0;
    while (fading < len && qualityFadeBuffer[fading] < 1.0f)
        ++fading;

    if (fading > 0 && previousQuality == quality)
    {
        lanes.zeroHarmonicRows = 0;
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
    lanes.zeroHarmonicRows = 0;

    // Every busy lane active: the oversampler lanes are the block's lanes
    // (whose padding is zero), so the rows serve as they are.
    const bool allLanes = os.count == lanes.count;
    float gathered[kControlInterval][kMaxLanes], gatheredFades[kControlInterval][kMaxLanes];
    float incoming[kControlInterval][kMaxLanes];
    if (! allLanes)
    {
        for (int i = 0; i < len; ++i)
        {
            for (int k = 0; k < os.width; ++k)
            {
                const bool real = k < os.count;
                gathered[i][k] = real ? lanes.delta[i][os.lane[k]] : 0.0f;
                gatheredFades[i][k] = real ? lanes.typeFade[i][os.lane[k]] : 1.0f;
            }
        }
    }
    const float (*x)[kMaxLanes] = allLanes ? lanes.delta : gathered;
    const float (*typeFades)[kMaxLanes] = allLanes ? lanes.typeFade : gatheredFades;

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

    if (allLanes)
    {
        for (int i = 0; i < len; ++i)
            std::copy (incoming[i], incoming[i] + os.count, lanes.h[i]);
        return;
    }
    for (int i = 0; i < len; ++i)
        for (int k = 0; k < os.count; ++k)
            lanes.h[i][os.lane[k]] = incoming[i][k];
}

} // namespace velmora::dsp
