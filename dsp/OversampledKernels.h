#pragma once

// The shaping of the active lanes as lane kernels, written once for any
// lane width. Oversampled: groups of lanes go through the whole sub-block
// stage by stage (a stage's two allpass chains, for one or two groups of
// lanes, side by side over all their samples with their states in
// registers), the shaper runs over every high-rate sample, and the down
// stages run back to the base rate. At the base rate: the shaper on every
// lane's delta. Every chain sees its samples in the same order and computes
// the same expressions as AllpassChain::process and Shaper::process, so each
// lane's result is bit for bit that of its own channel's oversampler and
// shaper.
//
// LaneKernels.cpp instantiates the kernels for each instruction set.

#include "dsp/LaneBlocks.h"
#include "dsp/LaneVector.h"
#include "dsp/Shaper.h"

#include <algorithm>
#include <utility>

namespace velmora::dsp
{

// One allpass chain's coefficients and states in the lane arrays.
struct AllpassLaneChain
{
    const float (*coefficient)[kMaxLanes];
    float (*input)[kMaxLanes];
    float (*output)[kMaxLanes];
    int sections;
};

// Groups of lanes l, l + W, ... (Groups of them) of two allpass chains a
// (SectionsA sections) and b (SectionsB), all side by side over n samples,
// so that their recurrences overlap (AllpassChain::process per lane): a
// from rows srcA, b from rows srcB, each every srcStep rows. Interleave
// writes a's result to row 2t and b's to row 2t + 1 of dst; otherwise dst
// row t takes 0.5 (a + b). SectionsB may be 0: b then passes its input.
template <typename V, int Groups, int SectionsA, int SectionsB, bool Interleave>
VELMORA_LANE_INLINE void runAllpassPair (const AllpassLaneChain& chainA, const AllpassLaneChain& chainB, int l,
                                         const OversampledLanes::Row* srcA, const OversampledLanes::Row* srcB,
                                         int srcStep, OversampledLanes::Row* dst, int n) noexcept
{
    constexpr int W = laneWidth<V>;
    constexpr int SA = SectionsA > 0 ? SectionsA : 1;
    constexpr int SB = SectionsB > 0 ? SectionsB : 1;
    V ca[Groups][SA], ia[Groups][SA], oa[Groups][SA];
    V cb[Groups][SB], ib[Groups][SB], ob[Groups][SB];
    for (int g = 0; g < Groups; ++g)
    {
        for (int k = 0; k < SectionsA; ++k)
        {
            ca[g][k] = laneLoad<V> (chainA.coefficient[k] + l + g * W);
            ia[g][k] = laneLoad<V> (chainA.input[k] + l + g * W);
            oa[g][k] = laneLoad<V> (chainA.output[k] + l + g * W);
        }
        for (int k = 0; k < SectionsB; ++k)
        {
            cb[g][k] = laneLoad<V> (chainB.coefficient[k] + l + g * W);
            ib[g][k] = laneLoad<V> (chainB.input[k] + l + g * W);
            ob[g][k] = laneLoad<V> (chainB.output[k] + l + g * W);
        }
    }

    const auto section = [] (V& x, const V& c, V& in, V& out)
    {
        const V y = c * (x - out) + in;
        in = x;
        out = laneSelect<V> (laneAbs (y) < 1.0e-20f, laneSplat<V> (0.0f), y);
        x = y;
    };

    for (int t = 0; t < n; ++t)
    {
        for (int g = 0; g < Groups; ++g)
        {
            V xa = laneLoad<V> (srcA[t * srcStep] + g * W);
            V xb = laneLoad<V> (srcB[t * srcStep] + g * W);
            for (int k = 0; k < SectionsA; ++k)
                section (xa, ca[g][k], ia[g][k], oa[g][k]);
            for (int k = 0; k < SectionsB; ++k)
                section (xb, cb[g][k], ib[g][k], ob[g][k]);
            if constexpr (Interleave)
            {
                laneStore (dst[2 * t] + g * W, xa);
                laneStore (dst[2 * t + 1] + g * W, xb);
            }
            else
            {
                laneStore (dst[t] + g * W, 0.5f * (xa + xb));
            }
        }
    }

    for (int g = 0; g < Groups; ++g)
    {
        for (int k = 0; k < SectionsA; ++k)
        {
            laneStore (chainA.input[k] + l + g * W, ia[g][k]);
            laneStore (chainA.output[k] + l + g * W, oa[g][k]);
        }
        for (int k = 0; k < SectionsB; ++k)
        {
            laneStore (chainB.input[k] + l + g * W, ib[g][k]);
            laneStore (chainB.output[k] + l + g * W, ob[g][k]);
        }
    }
}

// runAllpassPair with the section counts of the chains as constants. The
// two paths of a stage take alternate coefficients of one design
// (AllpassChain::setCoefficients), so their counts differ by at most one
// and neither exceeds kSections: the three cases below cover every stage.
template <typename V, int Groups, bool Interleave, int Sections = 0>
VELMORA_LANE_INLINE void runAllpassPairOf (const AllpassLaneChain& a, const AllpassLaneChain& b, int l,
                                           const OversampledLanes::Row* srcA, const OversampledLanes::Row* srcB,
                                           int srcStep, OversampledLanes::Row* dst, int n) noexcept
{
    static_assert (HalfBandDesign::kMaxCoefficients == 2 * OversampledLanes::kSections);
    if constexpr (Sections <= OversampledLanes::kSections)
    {
        if (a.sections == Sections && b.sections == Sections)
            return runAllpassPair<V, Groups, Sections, Sections, Interleave> (a, b, l, srcA, srcB, srcStep, dst, n);
        if constexpr (Sections > 0)
        {
            if (a.sections == Sections && b.sections == Sections - 1)
                return runAllpassPair<V, Groups, Sections, Sections - 1, Interleave> (a, b, l, srcA, srcB, srcStep, dst, n);
            if (a.sections == Sections - 1 && b.sections == Sections)
                return runAllpassPair<V, Groups, Sections - 1, Sections, Interleave> (a, b, l, srcA, srcB, srcStep, dst, n);
        }
        runAllpassPairOf<V, Groups, Interleave, Sections + 1> (a, b, l, srcA, srcB, srcStep, dst, n);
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
// over rows [begin, end) of samples, in place; the group's lanes sit at
// column c of the rows and at lane l of the shapers.
template <int Type, typename V>
VELMORA_LANE_INLINE void shapeRowsOfType (const OversampledLanes& os, int l, int c, OversampledLanes::Row* samples,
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
        laneStore (samples[t] + c, laneShape<Type, V> (laneLoad<V> (samples[t] + c), drive, invDrive, shapeA, shapeB));
}

template <typename V>
VELMORA_LANE_INLINE void shapeRows (const OversampledLanes& os, int type, int l, int c, OversampledLanes::Row* samples,
                                    int begin, int end) noexcept
{
    switch (static_cast<SaturationType> (type))
    {
        case SaturationType::Tube:        shapeRowsOfType<0, V> (os, l, c, samples, begin, end); break;
        case SaturationType::WarmTube:    shapeRowsOfType<1, V> (os, l, c, samples, begin, end); break;
        case SaturationType::Solid:       shapeRowsOfType<2, V> (os, l, c, samples, begin, end); break;
        case SaturationType::Tape:        shapeRowsOfType<3, V> (os, l, c, samples, begin, end); break;
        case SaturationType::ClassB:      shapeRowsOfType<4, V> (os, l, c, samples, begin, end); break;
        case SaturationType::Diode:       shapeRowsOfType<5, V> (os, l, c, samples, begin, end); break;
        case SaturationType::Bit:         shapeRowsOfType<7, V> (os, l, c, samples, begin, end); break;
        case SaturationType::Rectify:     shapeRowsOfType<8, V> (os, l, c, samples, begin, end); break;
        case SaturationType::HalfRectify: shapeRowsOfType<9, V> (os, l, c, samples, begin, end); break;
        default:                          shapeRowsOfType<10, V> (os, l, c, samples, begin, end); break;
    }
}

// The harmonics at the base rate of one group of lanes from l on: each
// lane's current shaper (all of the constant Type) applied to its delta,
// kept where active is set and 0 elsewhere.
template <int Type, typename V>
VELMORA_LANE_INLINE void shapeBaseRateGroup (LaneBlock& lanes, const Shaper* shapers, const int* active, int l,
                                             int len) noexcept
{
    constexpr int W = laneWidth<V>;
    V drive, invDrive, shapeA, shapeB;
    for (int k = 0; k < W; ++k)
    {
        drive[k] = shapers[l + k].drive;
        invDrive[k] = shapers[l + k].invDrive;
        shapeA[k] = shapers[l + k].shapeA;
        shapeB[k] = shapers[l + k].shapeB;
    }
    const LaneMaskOf<V> on = laneLoadMask<V> (active + l) != 0;
    for (int i = 0; i < len; ++i)
    {
        const V h = laneShape<Type, V> (laneLoad<V> (lanes.delta[i] + l), drive, invDrive, shapeA, shapeB);
        laneStore (lanes.h[i] + l, laneSelect<V> (on, h, laneSplat<V> (0.0f)));
    }
}

template <int Type, typename Wide, typename Narrow>
VELMORA_LANE_INLINE void shapeBaseRateOfType (LaneBlock& lanes, const Shaper* shapers, const int* active, int len) noexcept
{
    int l = 0;
    while (l < lanes.count)
    {
        if (lanes.count - l <= laneWidth<Narrow>)
        {
            shapeBaseRateGroup<Type, Narrow> (lanes, shapers, active, l, len);
            l += laneWidth<Narrow>;
        }
        else
        {
            shapeBaseRateGroup<Type, Wide> (lanes, shapers, active, l, len);
            l += laneWidth<Wide>;
        }
    }
}

// Every lane of the block (shapers and active for kMaxLanes lanes; the
// padding lanes' deltas are 0 and active is 0 there).
template <typename Wide, typename Narrow>
VELMORA_LANE_INLINE void shapeBaseRateLanes (LaneBlock& lanes, int type, const Shaper* shapers, const int* active,
                                             int len) noexcept
{
    switch (static_cast<SaturationType> (type))
    {
        case SaturationType::Tube:        shapeBaseRateOfType<0, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::WarmTube:    shapeBaseRateOfType<1, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::Solid:       shapeBaseRateOfType<2, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::Tape:        shapeBaseRateOfType<3, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::ClassB:      shapeBaseRateOfType<4, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::Diode:       shapeBaseRateOfType<5, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::Bit:         shapeBaseRateOfType<7, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::Rectify:     shapeBaseRateOfType<8, Wide, Narrow> (lanes, shapers, active, len); break;
        case SaturationType::HalfRectify: shapeBaseRateOfType<9, Wide, Narrow> (lanes, shapers, active, len); break;
        default:                          shapeBaseRateOfType<10, Wide, Narrow> (lanes, shapers, active, len); break;
    }
}

// The oversampled shaping of Groups groups of lanes from l on, side by
// side: for each base-rate sample every stage of the oversampler up, the
// shaper on every high-rate sample, every stage down, as
// Oversampler::upsample, Shaper::processStep with the type crossfade of
// HarmonicEngine::Impl::shapeOversampled, and Oversampler::downsample.
template <typename V, int Groups>
VELMORA_LANE_INLINE void oversampleGroups (OversampledLanes& os, int l, const float (*x)[kMaxLanes],
                                           const float (*typeFades)[kMaxLanes], float (*out)[kMaxLanes],
                                           int len, bool uniform) noexcept
{
    constexpr int W = laneWidth<V>;
    constexpr int kLanes = Groups * W;
    static_assert (kLanes <= OversampledLanes::kRowWidth);
    constexpr int kUp = 0, kDown = 1, kEven = 0, kOdd = 1;
    const int factor = 1 << os.stages;
    OversampledLanes::Row* a = os.rowsA;
    OversampledLanes::Row* b = os.rowsB;

    for (int i = 0; i < len; ++i)
        for (int g = 0; g < Groups; ++g)
            laneStore (a[i] + g * W, laneLoad<V> (x[i] + l + g * W));

    const auto chain = [&os] (int stage, int direction, int path)
    {
        return AllpassLaneChain { os.coefficient[stage][direction][path], os.input[stage][direction][path],
                                  os.output[stage][direction][path], os.sections[stage][direction][path] };
    };

    // Upsample: the even path gives the sample on the input's instant, the
    // odd path the one half a period later.
    int n = len;
    for (int stage = 0; stage < os.stages; ++stage)
    {
        runAllpassPairOf<V, Groups, true> (chain (stage, kUp, kEven), chain (stage, kUp, kOdd), l, a, a, 1, b, n);
        std::swap (a, b);
        n *= 2;
    }

    // Shape every high-rate sample, base-rate sample by base-rate sample.
    const int real = std::min (kLanes, os.count - l);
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
            for (int g = 0; g < Groups; ++g)
                shapeRows<V> (os, os.shaper[0].type, l + g * W, g * W, a, i * factor, (i + 1) * factor);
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
        runAllpassPairOf<V, Groups, false> (chain (stage, kDown, kOdd), chain (stage, kDown, kEven), l, a, a + 1, 2, b, n);
        std::swap (a, b);
    }

    for (int i = 0; i < len; ++i)
        for (int g = 0; g < Groups; ++g)
            laneStore (out[i] + l + g * W, laneLoad<V> (a[i] + g * W));
}

// Every lane of os (os.width is 4, 8 or 16): a single narrow group, or
// pairs of groups side by side, wide where the width allows.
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

    constexpr int kNarrow = laneWidth<Narrow>;
    if (os.width <= kNarrow)
        return oversampleGroups<Narrow, 1> (os, 0, x, typeFades, out, len, uniform);
    if (os.width <= 2 * kNarrow)
        return oversampleGroups<Narrow, 2> (os, 0, x, typeFades, out, len, uniform);
    for (int l = 0; l < os.width; l += 2 * laneWidth<Wide>)
        oversampleGroups<Wide, 2> (os, l, x, typeFades, out, len, uniform);
}

} // namespace velmora::dsp
