#pragma once

// The per-sample kernels of the busy bands, written once for any lane
// width. Every busy channel of every band is one lane of a LaneBlock (and
// every probe of an active band one lane of a ProbeBlock); a kernel takes
// the lanes in groups of the vector width, holds a group's states in
// registers for the whole sub-block and stores them back at its end. Each
// lane computes exactly what the band's own channel would compute, in the
// same order, so the result does not depend on the width.
//
// LaneKernels.cpp instantiates the kernels for each instruction set and
// picks the widest the processor runs.

#include "dsp/EngineState.h"
#include "dsp/LaneBlocks.h"
#include "dsp/LaneVector.h"
#include "dsp/MonitorMix.h"

namespace velmora::dsp
{

// The engine's derived constants and per-sample buffers that the kernels read.
struct LaneConstants
{
    float regionCoefficient = 0.0f;
    float dcPole = 0.0f;
    float correlationCoefficient = 0.0f;
    float lowpass450Coefficient = 0.0f;
    float lowpass110Coefficient = 0.0f;
    float meterCoefficient = 0.0f;
    const float* mix = nullptr;        // mixBuffer, per sample
    const float* deEmphasis = nullptr; // deEmphasisBuffer, per sample
};

// flushTiny, flushTinyPair and boundedSquare per lane.
template <typename V>
VELMORA_LANE_INLINE V laneFlushTiny (V v) noexcept
{
    return laneSelect<V> (laneAbs (v) < kFlushThreshold, laneSplat<V> (0.0f), v);
}

template <typename V>
VELMORA_LANE_INLINE void laneFlushTinyPair (V& s1, V& s2) noexcept
{
    const V m1 = laneAbs (s1);
    const V m2 = laneAbs (s2);
    const LaneMaskOf<V> bothTiny = (m1 < 1.0e-20f) & (m2 < 1.0e-20f);
    s1 = laneSelect<V> (bothTiny | (m1 < 1.0e-30f), laneSplat<V> (0.0f), s1);
    s2 = laneSelect<V> (bothTiny | (m2 < 1.0e-30f), laneSplat<V> (0.0f), s2);
}

template <typename V>
VELMORA_LANE_INLINE V laneBoundedSquare (V v) noexcept
{
    const V s = v * v;
    const V over = laneSelect<V> (s >= kPowerSumLimit, laneSplat<V> (kPowerSumLimit), laneSplat<V> (0.0f));
    return laneSelect<V> (s < kPowerSumLimit, s, over); // NaN counts as 0
}

// The trapezoidal state-variable step of the equaliser (the band's delta and
// its region signal), and the region power, for one group of lanes.
template <typename V>
struct EqualiseGroup
{
    using Block = LaneBlock;
    using M = LaneMaskOf<V>;

    V a1, a2, a3, m0, m1, m2, regionScale;
    M lowShelf, highShelf;
    V ic1, ic2, regionPower;

    VELMORA_LANE_INLINE void load (const LaneBlock& lanes, int l) noexcept
    {
        a1 = laneLoad<V> (lanes.eqA1 + l);
        a2 = laneLoad<V> (lanes.eqA2 + l);
        a3 = laneLoad<V> (lanes.eqA3 + l);
        m0 = laneLoad<V> (lanes.eqM0 + l);
        m1 = laneLoad<V> (lanes.eqM1 + l);
        m2 = laneLoad<V> (lanes.eqM2 + l);
        regionScale = laneLoad<V> (lanes.regionScale + l);
        const M shape = laneLoadMask<V> (lanes.shape + l);
        lowShelf = shape == static_cast<int> (FilterShape::LowShelf);
        highShelf = shape == static_cast<int> (FilterShape::HighShelf);
        ic1 = laneLoad<V> (lanes.eqState0 + l);
        ic2 = laneLoad<V> (lanes.eqState1 + l);
        regionPower = laneLoad<V> (lanes.regionPower + l);
    }

    VELMORA_LANE_INLINE void store (LaneBlock& lanes, int l) const noexcept
    {
        laneStore (lanes.eqState0 + l, ic1);
        laneStore (lanes.eqState1 + l, ic2);
        laneStore (lanes.regionPower + l, regionPower);
    }

    VELMORA_LANE_INLINE void step (LaneBlock& lanes, int i, int l, const LaneConstants& c) noexcept
    {
        const V x = laneLoad<V> (lanes.x[i] + l);
        const V d = x - ic2;
        const V bp = a1 * ic1 + a2 * d;
        const V lp = ic2 + a2 * ic1 + a3 * d;
        V next1 = 2.0f * bp - ic1;
        V next2 = 2.0f * lp - ic2;
        laneFlushTinyPair (next1, next2);
        ic1 = next1;
        ic2 = next2;

        laneStore (lanes.delta[i] + l, m0 * x + m1 * bp + m2 * lp);
        const V shelfHigh = x - regionScale * bp - lp;
        const V bell = regionScale * bp;
        const V region = laneSelect<V> (lowShelf, lp, laneSelect<V> (highShelf, shelfHigh, bell));
        laneStore (lanes.region[i] + l, region);

        regionPower = laneFlushTiny (regionPower + (laneBoundedSquare (region) - regionPower) * c.regionCoefficient);
    }
};

// From the generated harmonics (h) and the aligned delta to the harmonics
// without their linear part (y) and the correlation ratio (corr), for one
// group of lanes: the DC blocker and the delay-aligned correlation canceller.
template <typename V>
struct CorrelateGroup
{
    using Block = LaneBlock;

    V dcInput, dcOutput, crossSum, autoSum;

    VELMORA_LANE_INLINE void load (const LaneBlock& lanes, int l) noexcept
    {
        dcInput = laneLoad<V> (lanes.dcInput + l);
        dcOutput = laneLoad<V> (lanes.dcOutput + l);
        crossSum = laneLoad<V> (lanes.crossSum + l);
        autoSum = laneLoad<V> (lanes.autoSum + l);
    }

    VELMORA_LANE_INLINE void store (LaneBlock& lanes, int l) const noexcept
    {
        laneStore (lanes.dcInput + l, dcInput);
        laneStore (lanes.dcOutput + l, dcOutput);
        laneStore (lanes.crossSum + l, crossSum);
        laneStore (lanes.autoSum + l, autoSum);
    }

    VELMORA_LANE_INLINE void step (LaneBlock& lanes, int i, int l, const LaneConstants& c) noexcept
    {
        const float pole = c.dcPole;
        const float rho = c.correlationCoefficient;
        const V h = laneLoad<V> (lanes.h[i] + l);
        const V aligned = laneLoad<V> (lanes.aligned[i] + l);

        // DC blocker at 5 Hz.
        const V v = h - dcInput + pole * dcOutput;
        dcInput = laneFlushTiny (h);
        dcOutput = laneFlushTiny (v);

        // Remove the part of the harmonics that follows the delta linearly.
        const V ySum = laneClamp (v, -kCorrelationInputLimit, kCorrelationInputLimit);
        const V aSum = laneClamp (aligned, -kCorrelationInputLimit, kCorrelationInputLimit);
        crossSum = laneFlushTiny ((1.0f - rho) * ySum * aSum + rho * crossSum);
        autoSum = laneFlushTiny ((1.0f - rho) * aSum * aSum + rho * autoSum);
        const V ratio = laneClamp (crossSum / (autoSum + 1.0e-12f), -1.0f, 1.0f);
        const V corr = laneSelect<V> (crossSum == 0.0f, laneSplat<V> (0.0f), ratio);
        laneStore (lanes.corr[i] + l, corr);
        laneStore (lanes.harm[i] + l, v - corr * aligned);
    }
};

// From y (in harm) to its fourth-order high-pass at (or an octave below) the
// band frequency (highPassed), for one group of lanes: two sections of
// highPassSection.
template <typename V>
struct HighPassGroup
{
    using Block = LaneBlock;

    V hpK, a1, a2, a3, hp00, hp01, hp10, hp11;

    VELMORA_LANE_INLINE void load (const LaneBlock& lanes, int l) noexcept
    {
        hpK = laneLoad<V> (lanes.hpK + l);
        a1 = laneLoad<V> (lanes.hpA1 + l);
        a2 = laneLoad<V> (lanes.hpA2 + l);
        a3 = laneLoad<V> (lanes.hpA3 + l);
        hp00 = laneLoad<V> (lanes.highPass00 + l);
        hp01 = laneLoad<V> (lanes.highPass01 + l);
        hp10 = laneLoad<V> (lanes.highPass10 + l);
        hp11 = laneLoad<V> (lanes.highPass11 + l);
    }

    VELMORA_LANE_INLINE void store (LaneBlock& lanes, int l) const noexcept
    {
        laneStore (lanes.highPass00 + l, hp00);
        laneStore (lanes.highPass01 + l, hp01);
        laneStore (lanes.highPass10 + l, hp10);
        laneStore (lanes.highPass11 + l, hp11);
    }

    VELMORA_LANE_INLINE void step (LaneBlock& lanes, int i, int l, const LaneConstants&) noexcept
    {
        const V y = laneLoad<V> (lanes.harm[i] + l);
        V hp;
        {
            const V d = y - hp01;
            const V bp = a1 * hp00 + a2 * d;
            const V lp = hp01 + a2 * hp00 + a3 * d;
            V next0 = 2.0f * bp - hp00;
            V next1 = 2.0f * lp - hp01;
            laneFlushTinyPair (next0, next1);
            hp00 = next0;
            hp01 = next1;
            hp = y - hpK * bp - lp;
        }
        {
            const V d = hp - hp11;
            const V bp = a1 * hp10 + a2 * d;
            const V lp = hp11 + a2 * hp10 + a3 * d;
            V next0 = 2.0f * bp - hp10;
            V next1 = 2.0f * lp - hp11;
            laneFlushTinyPair (next0, next1);
            hp10 = next0;
            hp11 = next1;
            hp = hp - hpK * bp - lp;
        }
        laneStore (lanes.highPassed[i] + l, hp);
    }
};

// From y (in harm) and its high-pass to the cleaned harmonics (harm, in
// place), for one group of lanes: the drive-dependent cut below 450 Hz and
// the tone filters.
template <typename V>
struct ToneGroup
{
    using Block = LaneBlock;

    V toneK, lowK, bitK, lowMix;
    // Each type share as previous + (current - previous) * typeFade.
    V highPassPrevious, highPassStep, lowCutPrevious, lowCutStep;
    V lp0, lp1, toneState, lowState, bit0, bit1;

    VELMORA_LANE_INLINE void load (const LaneBlock& lanes, int l) noexcept
    {
        toneK = laneLoad<V> (lanes.tone + l);
        lowK = laneLoad<V> (lanes.low + l);
        bitK = laneLoad<V> (lanes.bit + l);
        lowMix = laneLoad<V> (lanes.lowMix + l);
        highPassPrevious = laneLoad<V> (lanes.highPassPrevious + l);
        highPassStep = laneLoad<V> (lanes.highPassCurrent + l) - highPassPrevious;
        lowCutPrevious = laneLoad<V> (lanes.lowCutPrevious + l);
        lowCutStep = laneLoad<V> (lanes.lowCutCurrent + l) - lowCutPrevious;
        lp0 = laneLoad<V> (lanes.lowpass4500 + l);
        lp1 = laneLoad<V> (lanes.lowpass4501 + l);
        toneState = laneLoad<V> (lanes.toneState + l);
        lowState = laneLoad<V> (lanes.lowState + l);
        bit0 = laneLoad<V> (lanes.bitState0 + l);
        bit1 = laneLoad<V> (lanes.bitState1 + l);
    }

    VELMORA_LANE_INLINE void store (LaneBlock& lanes, int l) const noexcept
    {
        laneStore (lanes.lowpass4500 + l, lp0);
        laneStore (lanes.lowpass4501 + l, lp1);
        laneStore (lanes.toneState + l, toneState);
        laneStore (lanes.lowState + l, lowState);
        laneStore (lanes.bitState0 + l, bit0);
        laneStore (lanes.bitState1 + l, bit1);
    }

    VELMORA_LANE_INLINE void step (LaneBlock& lanes, int i, int l, const LaneConstants& c) noexcept
    {
        const float k450 = c.lowpass450Coefficient;
        const V y = laneLoad<V> (lanes.harm[i] + l);
        const V hp = laneLoad<V> (lanes.highPassed[i] + l);
        const V tf = laneLoad<V> (lanes.typeFade[i] + l);

        // Two-pole low-pass at 450 Hz of the high-passed harmonics.
        const V l1 = lp0 + (hp - lp0) * k450;
        const V l2 = lp1 + (l1 - lp1) * k450;
        lp0 = laneFlushTiny (l1);
        lp1 = laneFlushTiny (l2);

        // Shares faded from the previous type to the current one.
        const V highPassShare = highPassPrevious + highPassStep * tf;
        const V lowCutShare = lowCutPrevious + lowCutStep * tf;
        const V z = y + highPassShare * (hp - lowCutShare * l2 - y);

        // Tone: one-pole low-pass of the type, the Tape low band, and the
        // two-pole low-pass of the Bit type.
        const V tone = toneState + (z - toneState) * toneK;
        const V low = lowState + (z - lowState) * lowK;
        const V b1 = bit0 + (tone - bit0) * bitK;
        const V b2 = bit1 + (b1 - bit1) * bitK;
        toneState = laneFlushTiny (tone);
        lowState = laneFlushTiny (low);
        bit0 = laneFlushTiny (b1);
        bit1 = laneFlushTiny (b2);
        laneStore (lanes.harm[i] + l, low * lowMix + b2);
    }
};

// From the cleaned harmonics to the band's four results, for one group of
// lanes: the composition with the mix and de-emphasis, then the routing
// fade, with the results' squares, fault flags and peaks.
template <typename V>
struct ComposeGroup
{
    using Block = LaneBlock;
    using M = LaneMaskOf<V>;

    V linearPrevious, linearStep, tapePrevious, tapeStep, regionGain;
    M active, boosting;
    V lowpass110;
    V faultSum; // 0 while every result is finite, NaN after one that is not
    V peak;

    VELMORA_LANE_INLINE void load (const LaneBlock& lanes, int l) noexcept
    {
        linearPrevious = laneLoad<V> (lanes.linearPrevious + l);
        linearStep = laneLoad<V> (lanes.linearCurrent + l) - linearPrevious;
        tapePrevious = laneLoad<V> (lanes.tapePrevious + l);
        tapeStep = laneLoad<V> (lanes.tapeCurrent + l) - tapePrevious;
        regionGain = laneLoad<V> (lanes.regionGain + l);
        active = laneLoadMask<V> (lanes.active + l) != 0;
        boosting = laneLoadMask<V> (lanes.boosting + l) != 0;
        lowpass110 = laneLoad<V> (lanes.lowpass110 + l);
        faultSum = laneSplat<V> (0.0f);
        peak = laneSplat<V> (0.0f);
    }

    VELMORA_LANE_INLINE void store (LaneBlock& lanes, int l) const noexcept
    {
        laneStore (lanes.lowpass110 + l, lowpass110);
        for (int k = 0; k < laneWidth<V>; ++k)
        {
            lanes.fault[l + k] = faultSum[k] == 0.0f ? 0 : 1;
            lanes.peak[l + k] = peak[k];
        }
    }

    VELMORA_LANE_INLINE void step (LaneBlock& lanes, int i, int l, const LaneConstants& c) noexcept
    {
        const float c110 = c.lowpass110Coefficient;
        const V tf = laneLoad<V> (lanes.typeFade[i] + l);
        const V harm = laneLoad<V> (lanes.harm[i] + l);
        const V corr = laneLoad<V> (lanes.corr[i] + l);

        // Composition. De-emphasis takes a boosting band's linear boost
        // away and keeps its harmonics; cuts are not affected.
        const float g = c.mix[i];
        const float e = c.deEmphasis[i];
        const V delta = laneLoad<V> (lanes.delta[i] + l);
        const V dg = laneSelect<V> (boosting, laneSplat<V> (1.0f - e), laneSplat<V> (1.0f));
        const V tapeShare = tapePrevious + tapeStep * tf;
        const V tape = laneSelect<V> (active, tapeShare, laneSplat<V> (0.0f));

        const V lowDelta = lowpass110 + (delta - lowpass110) * c110;
        lowpass110 = laneFlushTiny (lowDelta);

        const V linearShare = linearPrevious + linearStep * tf;
        const V s = laneClamp (linearShare * corr, -kCorrelationShareLimit, kCorrelationShareLimit);
        const V added = (tape * dg * lowDelta + harm) * g + g * s * dg * delta;

        const V main = dg * delta + added;
        const V harmonics = laneSelect<V> (active, harm * g, laneSplat<V> (0.0f));
        const V fundamental = (g * s + 1.0f) * delta;
        const V soloValue = ((regionGain - 1.0f) * dg + 1.0f) * laneLoad<V> (lanes.region[i] + l) + added;
        const V solo = laneSelect<V> (laneLoad<V> (lanes.soloFade[i] + l) > 0.0f, soloValue, laneSplat<V> (0.0f));

        // A result that is not finite marks the lane's band as faulty: a
        // finite value times 0 is a zero, an infinite or NaN one gives NaN.
        faultSum = faultSum + (main * 0.0f + harmonics * 0.0f + fundamental * 0.0f + solo * 0.0f);
        peak = laneMax (peak, laneMax (laneMax (laneAbs (main), laneAbs (harmonics)),
                                       laneMax (laneAbs (fundamental), laneAbs (solo))));

        // The routing fade, and the squares the band's meters take.
        const V fade = laneLoad<V> (lanes.channelFade[i] + l);
        const V scaledMain = main * fade;
        const V scaledHarmonics = harmonics * fade;
        const V scaledFundamental = fundamental * fade;
        laneStore (lanes.main[i] + l, scaledMain);
        laneStore (lanes.harmonics[i] + l, scaledHarmonics);
        laneStore (lanes.fundamental[i] + l, scaledFundamental);
        laneStore (lanes.solo[i] + l, solo * fade);
        laneStore (lanes.mainSquare[i] + l, laneBoundedSquare (scaledMain));
        laneStore (lanes.harmonicsSquare[i] + l, laneBoundedSquare (scaledHarmonics));
        laneStore (lanes.fundamentalSquare[i] + l, laneBoundedSquare (scaledFundamental));
    }
};

// HarmonicProbe::process for one group of probe lanes; a disabled probe
// only decays and keeps its states.
template <typename V>
struct ProbeGroup
{
    using Block = ProbeBlock;
    using M = LaneMaskOf<V>;

    V a1, a2, a3, state1, state2, power;
    M enabled;

    VELMORA_LANE_INLINE void load (const ProbeBlock& probes, int l) noexcept
    {
        a1 = laneLoad<V> (probes.a1 + l);
        a2 = laneLoad<V> (probes.a2 + l);
        a3 = laneLoad<V> (probes.a3 + l);
        state1 = laneLoad<V> (probes.state1 + l);
        state2 = laneLoad<V> (probes.state2 + l);
        power = laneLoad<V> (probes.power + l);
        enabled = laneLoadMask<V> (probes.enabled + l) != 0;
    }

    VELMORA_LANE_INLINE void store (ProbeBlock& probes, int l) const noexcept
    {
        laneStore (probes.state1 + l, state1);
        laneStore (probes.state2 + l, state2);
        laneStore (probes.power + l, power);
    }

    VELMORA_LANE_INLINE void step (ProbeBlock& probes, int i, int l, const LaneConstants& c) noexcept
    {
        const float m = c.meterCoefficient;
        const V in = laneLoad<V> (probes.input[i] + l);
        const V d = in - state2;
        const V bp = a1 * state1 + a2 * d;
        const V lp = state2 + a2 * state1 + a3 * d;
        const V next1 = laneFlushTiny (2.0f * bp - state1);
        const V next2 = laneFlushTiny (2.0f * lp - state2);
        const M finite = laneFinite (next1) & laneFinite (next2);
        const V running = (1.0f - m) * laneBoundedSquare (0.1f * bp) + m * power;
        const V decayed = power * m;
        state1 = laneSelect<V> (enabled, laneSelect<V> (finite, next1, laneSplat<V> (0.0f)), state1);
        state2 = laneSelect<V> (enabled, laneSelect<V> (finite, next2, laneSplat<V> (0.0f)), state2);
        power = laneSelect<V> (enabled, running, decayed);
    }
};

// Wides wide groups and, WithNarrow, one narrow group after them, side by
// side sample by sample (so that their per-sample chains overlap in the
// processor), each holding its states throughout the sub-block.
template <template <typename> class Group, typename Wide, typename Narrow, int Wides, bool WithNarrow>
VELMORA_LANE_INLINE void runSideBySide (typename Group<Wide>::Block& block, int len, const LaneConstants& c) noexcept
{
    constexpr int W = laneWidth<Wide>;
    Group<Wide> wide[Wides > 0 ? Wides : 1];
    Group<Narrow> narrow;
    for (int g = 0; g < Wides; ++g)
        wide[g].load (block, g * W);
    if constexpr (WithNarrow)
        narrow.load (block, Wides * W);

    for (int i = 0; i < len; ++i)
    {
        for (int g = 0; g < Wides; ++g)
            wide[g].step (block, i, g * W, c);
        if constexpr (WithNarrow)
            narrow.step (block, i, Wides * W, c);
    }

    for (int g = 0; g < Wides; ++g)
        wide[g].store (block, g * W);
    if constexpr (WithNarrow)
        narrow.store (block, Wides * W);
}

template <template <typename> class Group, typename Wide, typename Narrow, int Wides, int MaxLanes>
VELMORA_LANE_INLINE void runSideBySideUpTo (typename Group<Wide>::Block& block, int wides, bool narrow,
                                            int len, const LaneConstants& c) noexcept
{
    if (wides == Wides)
    {
        // (A narrow group past MaxLanes cannot be asked for.)
        if constexpr (Wides * laneWidth<Wide> + laneWidth<Narrow> <= MaxLanes)
            if (narrow)
                return runSideBySide<Group, Wide, Narrow, Wides, true> (block, len, c);
        return runSideBySide<Group, Wide, Narrow, Wides, false> (block, len, c);
    }
    if constexpr (Wides > 0)
        runSideBySideUpTo<Group, Wide, Narrow, Wides - 1, MaxLanes> (block, wides, narrow, len, c);
}

// Every lane below count, all groups side by side: wide groups, and one
// narrow group where no more than its width remains (so ten lanes run as
// 8 + 4 with AVX2). Lanes above count, up to the last group's end, are zero;
// count is at most MaxLanes.
template <template <typename> class Group, typename Wide, typename Narrow, int MaxLanes>
VELMORA_LANE_INLINE void runAllLanes (typename Group<Wide>::Block& block, int count, int len, const LaneConstants& c) noexcept
{
    constexpr int W = laneWidth<Wide>;
    constexpr int N = laneWidth<Narrow>;
    int wides = count / W;
    const int rest = count % W;
    const bool narrow = rest > 0 && rest <= N;
    if (rest > N)
        ++wides;
    runSideBySideUpTo<Group, Wide, Narrow, (MaxLanes + W - 1) / W, (MaxLanes + W - 1) / W * W> (block, wides, narrow, len, c);
}

// The lanes that runAllLanes runs for count lanes: whole wide groups, and a
// narrow group where no more than its width remains.
constexpr int lanesRunFor (int count, int wide, int narrow) noexcept
{
    const int rest = count % wide;
    return count / wide * wide + (rest == 0 ? 0 : rest <= narrow ? narrow : wide);
}

// The kernels of one instruction set. Each runs every lane below the
// block's count; the lanes after them, up to the end of the last group,
// must be zero (LaneBlock keeps its padding lanes at zero, ProbeBlock is
// padded up to a multiple of probeGroup).
struct LaneKernelSet
{
    void (*equalise) (LaneBlock&, int, const LaneConstants&) noexcept;
    // The cleaning chain (correlation, high-pass, tone) of the lanes below
    // chainLanes (and the rest of their last group), then the composition
    // of every lane.
    void (*finish) (LaneBlock&, int chainLanes, int len, const LaneConstants&) noexcept;
    void (*probes) (ProbeBlock&, int, const LaneConstants&) noexcept;
    // The oversampled shaping of the lanes of os (width lanes, count real)
    // from x to out, with the type fade of each sample and lane.
    void (*oversample) (OversampledLanes& os, const float (*x)[kMaxLanes], const float (*typeFades)[kMaxLanes],
                        float (*out)[kMaxLanes], int len) noexcept;
    // The base-rate harmonics of every lane: shapers[l] (all of type type,
    // not Digital) on lanes.delta where active[l], 0 elsewhere; shapers and
    // active hold kMaxLanes lanes.
    void (*shapeBaseRate) (LaneBlock&, int type, const Shaper* shapers, const int* active, int len) noexcept;
    int probeGroup; // ProbeBlock lanes are zero up to a multiple of this
    int wideLanes, narrowLanes; // the group widths of runAllLanes
    const char* name;
};

// The widest set the processor runs (chosen once).
const LaneKernelSet& laneKernels() noexcept;

// Each set, for tests and benchmarks; nullptr where the processor lacks it.
const LaneKernelSet* laneKernelsFor (const char* name) noexcept;

} // namespace velmora::dsp
