#pragma once

// The oversamplers and shapers of the active lanes as a lane kernel,
// written once for any lane width: a group of lanes goes through the whole
// sub-block stage by stage (each allpass chain over all its samples with
// its states in registers, then the next), the shaper runs over every
// high-rate sample, and the down stages run back to the base rate. Every
// chain sees its samples in the same order and computes the same
// expressions as AllpassChain::process and Shaper::process, so each lane's
// result is bit for bit that of the oversampler of its own channel.
//
// LaneKernels.cpp instantiates the kernel for each instruction set.

#include "dsp/LaneBlocks.h"
#include "dsp/LaneVector.h"
#include "dsp/Shaper.h"

#include <algorithm>
#include <utility>

namespace velmora::dsp
{

// One allpass chain of Sections sections (AllpassChain::process) over n
// samples of one group of lanes, from src rows (0, srcStep, 2 srcStep, ...)
// to dst rows (0, dstStep, ...). The states go back to the lane arrays.
template <typename V, int Sections>
VELMORA_LANE_INLINE void runAllpassLanes (const float (*coefficient)[kMaxLanes], float (*input)[kMaxLanes],
                                          float (*output)[kMaxLanes], int l,
                                          const OversampledLanes::Row* src, int srcStep,
                                          OversampledLanes::Row* dst, int dstStep, int n) noexcept
{
    if constexpr (Sections == 0)
    {
        for (int t = 0; t < n; ++t)
            laneStore (dst[t * dstStep], laneLoad<V> (src[t * srcStep]));
    }
    else
    {
        V c[Sections], in[Sections], out[Sections];
        for (int k = 0; k < Sections; ++k)
        {
            c[k] = laneLoad<V> (coefficient[k] + l);
            in[k] = laneLoad<V> (input[k] + l);
            out[k] = laneLoad<V> (output[k] + l);
        }
        for (int t = 0; t < n; ++t)
        {
            V x = laneLoad<V> (src[t * srcStep]);
            for (int k = 0; k < Sections; ++k)
            {
                const V y = c[k] * (x - out[k]) + in[k];
                in[k] = x;
                out[k] = laneSelect<V> (laneAbs (y) < 1.0e-20f, laneSplat<V> (0.0f), y);
                x = y;
            }
            laneStore (dst[t * dstStep], x);
        }
        for (int k = 0; k < Sections; ++k)
        {
            laneStore (input[k] + l, in[k]);
            laneStore (output[k] + l, out[k]);
        }
    }
}

template <typename V>
VELMORA_LANE_INLINE void runAllpassLanes (const float (*coefficient)[kMaxLanes], float (*input)[kMaxLanes],
                                          float (*output)[kMaxLanes], int sections, int l,
                                          const OversampledLanes::Row* src, int srcStep,
                                          OversampledLanes::Row* dst, int dstStep, int n) noexcept
{
    static_assert (OversampledLanes::kSections == 6);
    switch (sections)
    {
        case 0: runAllpassLanes<V, 0> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
        case 1: runAllpassLanes<V, 1> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
        case 2: runAllpassLanes<V, 2> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
        case 3: runAllpassLanes<V, 3> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
        case 4: runAllpassLanes<V, 4> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
        case 5: runAllpassLanes<V, 5> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
        default: runAllpassLanes<V, 6> (coefficient, input, output, l, src, srcStep, dst, dstStep, n); break;
    }
}

// tanhApprox per lane.
template <typename V>
VELMORA_LANE_INLINE V laneTanhApprox (V x) noexcept
{
    const V x2 = x * x;
    const V r = x * (27.0f + x2) / (27.0f + 9.0f * x2);
    return laneSelect<V> (x > 3.0f, laneSplat<V> (1.0f), laneSelect<V> (x < -3.0f, laneSplat<V> (-1.0f), r));
}

// shaperDetail::floorViaInt per lane.
template <typename V>
VELMORA_LANE_INLINE V laneFloorViaInt (V v) noexcept
{
    using M = LaneMaskOf<V>;
    const M inRange = (v >= -2147483648.0f) & (v < 2147483648.0f);
    // Lanes out of range (or NaN) take v itself; their conversion is unused.
    const V safe = laneSelect<V> (inRange, v, laneSplat<V> (0.0f));
    M i = __builtin_convertvector (safe, M);
    i += (__builtin_convertvector (i, V) > safe); // a true comparison is -1
    return laneSelect<V> (inRange, __builtin_convertvector (i, V), v);
}

// Shaper::process of the constant Type (not Digital) per lane.
template <int Type, typename V>
VELMORA_LANE_INLINE V laneShape (V x, V drive, V invDrive, V shapeA, V shapeB) noexcept
{
    using namespace shaperDetail;
    switch (static_cast<SaturationType> (Type))
    {
        case SaturationType::Tube:
            return laneTanhApprox (drive * x) * invDrive - x;
        case SaturationType::WarmTube:
            return (laneTanhApprox (drive * x + 0.22f) - shapeA) * shapeB * invDrive - x;
        case SaturationType::Solid:
        {
            const V u = drive * x;
            const V y = laneSelect<V> (u >= 0.0f, laneTanhApprox (u), 0.4f * laneTanhApprox (2.5f * u));
            return y * invDrive - x;
        }
        case SaturationType::Tape:
            return (laneTanhApprox (kTapeDriveScale * drive * x + 0.2f) - shapeA) * shapeB * invDrive - x;
        case SaturationType::ClassB:
        {
            const V w = x - kClassBDepth * shapeA * laneTanhApprox (x * shapeB);
            return laneTanhApprox (drive * w) * invDrive - x;
        }
        case SaturationType::Diode:
        {
            const V u = drive * x;
            return u / (1.0f + laneAbs (u)) * invDrive - x;
        }
        case SaturationType::Bit:
            return laneFloorViaInt (x * shapeB + 0.5f) * shapeA - x;
        case SaturationType::Rectify:
            return shapeA * laneAbs (x) + (1.0f - shapeA) * x - x;
        case SaturationType::HalfRectify:
            return laneSelect<V> (x >= 0.0f, laneSplat<V> (0.0f), shapeA * x - x);
        default:
            return x - x;
    }
}

// The current shapers of one group of lanes (all of the constant Type)
// over rows [begin, end) of samples, in place.
template <int Type, typename V>
VELMORA_LANE_INLINE void shapeRowsOfType (const OversampledLanes& os, int l, OversampledLanes::Row* samples,
                                          int begin, int end) noexcept
{
    constexpr int W = laneWidth<V>;
    V drive, invDrive, shapeA, shapeB;
    for (int k = 0; k < W; ++k)
    {
        const Shaper& s = os.shaper[l + k];
        drive[k] = s.drive;
        invDrive[k] = s.invDrive;
        shapeA[k] = s.shapeA;
        shapeB[k] = s.shapeB;
    }
    for (int t = begin; t < end; ++t)
        laneStore (samples[t], laneShape<Type, V> (laneLoad<V> (samples[t]), drive, invDrive, shapeA, shapeB));
}

template <typename V>
VELMORA_LANE_INLINE void shapeRows (const OversampledLanes& os, int type, int l, OversampledLanes::Row* samples,
                                    int begin, int end) noexcept
{
    switch (static_cast<SaturationType> (type))
    {
        case SaturationType::Tube:        shapeRowsOfType<0, V> (os, l, samples, begin, end); break;
        case SaturationType::WarmTube:    shapeRowsOfType<1, V> (os, l, samples, begin, end); break;
        case SaturationType::Solid:       shapeRowsOfType<2, V> (os, l, samples, begin, end); break;
        case SaturationType::Tape:        shapeRowsOfType<3, V> (os, l, samples, begin, end); break;
        case SaturationType::ClassB:      shapeRowsOfType<4, V> (os, l, samples, begin, end); break;
        case SaturationType::Diode:       shapeRowsOfType<5, V> (os, l, samples, begin, end); break;
        case SaturationType::Bit:         shapeRowsOfType<7, V> (os, l, samples, begin, end); break;
        case SaturationType::Rectify:     shapeRowsOfType<8, V> (os, l, samples, begin, end); break;
        case SaturationType::HalfRectify: shapeRowsOfType<9, V> (os, l, samples, begin, end); break;
        default:                          shapeRowsOfType<10, V> (os, l, samples, begin, end); break;
    }
}

// The oversampled shaping of one group of lanes starting at l (see
// HarmonicEngine::Impl::shapeOversampledLanes for the order of work).
template <typename V>
VELMORA_LANE_INLINE void oversampleGroup (OversampledLanes& os, int l, const float (*x)[kMaxLanes],
                                          const float (*typeFades)[kMaxLanes], float (*out)[kMaxLanes],
                                          int len, bool uniform) noexcept
{
    constexpr int W = laneWidth<V>;
    constexpr int kUp = 0, kDown = 1, kEven = 0, kOdd = 1;
    const int factor = 1 << os.stages;
    OversampledLanes::Row* a = os.rowsA;
    OversampledLanes::Row* b = os.rowsB;

    for (int i = 0; i < len; ++i)
        laneStore (a[i], laneLoad<V> (x[i] + l));

    // Upsample: the even path gives the sample on the input's instant, the
    // odd path the one half a period later.
    int n = len;
    for (int stage = 0; stage < os.stages; ++stage)
    {
        for (int path = 0; path < 2; ++path)
            runAllpassLanes<V> (os.coefficient[stage][kUp][path], os.input[stage][kUp][path], os.output[stage][kUp][path],
                                os.sections[stage][kUp][path], l, a, 1, b + path, 2, n);
        std::swap (a, b);
        n *= 2;
    }

    // Shape every high-rate sample (Shaper::processStep, with the type
    // crossfade) base-rate sample by base-rate sample.
    const int real = std::min (W, os.count - l);
    for (int i = 0; i < len; ++i)
    {
        bool fading = false;
        for (int k = 0; k < os.count; ++k)
            fading = fading || typeFades[i][k] < 1.0f;

        if (uniform && ! fading)
        {
            // Only the current shaper acts; the previous input is the last sample.
            for (int k = 0; k < real; ++k)
                os.previous[l + k] = a[(i + 1) * factor - 1][k];
            shapeRows<V> (os, os.shaper[0].type, l, a, i * factor, (i + 1) * factor);
            continue;
        }

        for (int k = 0; k < real; ++k)
        {
            const float typeFade = typeFades[i][l + k];
            const Shaper& shaper = os.shaper[l + k];
            const Shaper& previousShaper = os.previousShaper[l + k];
            float previous = os.previous[l + k];
            for (int j = i * factor; j < (i + 1) * factor; ++j)
            {
                const float v = a[j][k];
                float result = shaper.processStep (v, previous);
                if (typeFade < 1.0f)
                {
                    const float outgoing = previousShaper.processStep (v, previous);
                    result = outgoing + (result - outgoing) * typeFade;
                }
                previous = v;
                a[j][k] = result;
            }
            os.previous[l + k] = previous;
        }
    }

    // Downsample: the earlier sample of each pair takes the odd (delayed)
    // branch, which makes the pair sum the half-band low-pass.
    for (int stage = os.stages - 1; stage >= 0; --stage)
    {
        n /= 2;
        runAllpassLanes<V> (os.coefficient[stage][kDown][kOdd], os.input[stage][kDown][kOdd], os.output[stage][kDown][kOdd],
                            os.sections[stage][kDown][kOdd], l, a, 2, os.rowsOdd, 1, n);
        runAllpassLanes<V> (os.coefficient[stage][kDown][kEven], os.input[stage][kDown][kEven], os.output[stage][kDown][kEven],
                            os.sections[stage][kDown][kEven], l, a + 1, 2, os.rowsEven, 1, n);
        for (int j = 0; j < n; ++j)
            laneStore (b[j], 0.5f * (laneLoad<V> (os.rowsOdd[j]) + laneLoad<V> (os.rowsEven[j])));
        std::swap (a, b);
    }

    for (int i = 0; i < len; ++i)
        laneStore (out[i] + l, laneLoad<V> (a[i]));
}

// Every group of os.width lanes: wide groups, and a narrow one for a rest
// no wider than it.
template <typename Wide, typename Narrow>
VELMORA_LANE_INLINE void oversampleAllLanes (OversampledLanes& os, const float (*x)[kMaxLanes],
                                             const float (*typeFades)[kMaxLanes], float (*out)[kMaxLanes], int len) noexcept
{
    // All current shapers of one type (not Digital): the shaper runs as a
    // lane loop of that type wherever no lane fades between types.
    bool uniform = true;
    for (int l = 0; l < os.count; ++l)
        uniform = uniform && os.shaper[l].type == os.shaper[0].type
                          && os.shaper[l].type != static_cast<int> (SaturationType::Digital);

    int l = 0;
    while (l < os.width)
    {
        if (os.width - l <= laneWidth<Narrow>)
        {
            oversampleGroup<Narrow> (os, l, x, typeFades, out, len, uniform);
            l += laneWidth<Narrow>;
        }
        else
        {
            oversampleGroup<Wide> (os, l, x, typeFades, out, len, uniform);
            l += laneWidth<Wide>;
        }
    }
}

} // namespace velmora::dsp
