// Band equaliser: coefficients, the per-sample state-variable step, the
// control-rate update of a band, channel routing with its switching fade,
// and the idle state in which a band is skipped.

#include "dsp/BandEq.h"
#include "dsp/BandKernels.h"
#include "dsp/EngineState.h"
#include "dsp/LaneKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora::dsp
{

namespace
{
constexpr float kPi = 3.1415927f;
} // namespace

int filterShapeForBand (int band)
{
    if (band == 0)
        return static_cast<int> (FilterShape::LowShelf);
    if (band == kBandCount - 1)
        return static_cast<int> (FilterShape::HighShelf);
    return static_cast<int> (FilterShape::Bell);
}

EqCoefficients eqCoefficientsFor (int shape, float fcHz, float q, float gainDb, float fs) noexcept
{
    const float fc = std::min (fcHz, 0.49f * fs);
    const float a = std::pow (10.0f, 0.025f * gainDb); // a^2 is the linear gain at the centre
    const float a2 = a * a;
    const float t = std::tan (kPi * fc / fs);

    EqCoefficients c;
    float k = 1.0f / q;
    float g = t;

    switch (shape)
    {
        case static_cast<int> (FilterShape::LowShelf):
            g = t / std::sqrt (a);
            c.m0 = 0.0f;
            c.m1 = k * (a - 1.0f);
            c.m2 = a2 - 1.0f;
            break;

        case static_cast<int> (FilterShape::HighShelf):
            g = t * std::sqrt (a);
            c.m0 = a2 - 1.0f;
            c.m1 = k * (1.0f - a) * a;
            c.m2 = 1.0f - a2;
            break;

        default: // bell: constant-Q peak whose bandwidth narrows as it boosts
            k = 1.0f / (a * q);
            c.m0 = 0.0f;
            c.m1 = k * (a2 - 1.0f);
            c.m2 = 0.0f;
            break;
    }

    c.regionScale = k;
    c.regionGain = a2;
    c.a1 = 1.0f / (1.0f + g * (g + k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
}

//==============================================================================
void BandState::resetChannels() noexcept
{
    for (auto& c : channels)
        c.clear();
}

void HarmonicEngine::Impl::updateBandCoefficients (int band)
{
    BandState& b = bands[band];
    const float fs = static_cast<float> (sampleRate);
    const float fc = std::min (std::exp2 (b.freqSmoother.current), 0.49f * fs);
    const float q = std::exp2 (b.qSmoother.current);

    const EqCoefficients c = eqCoefficientsFor (b.shape, fc, q, b.gainSmoother.current, fs);
    b.eqA1 = c.a1;
    b.eqA2 = c.a2;
    b.eqA3 = c.a3;
    b.eqM0 = c.m0;
    b.eqM1 = c.m1;
    b.eqM2 = c.m2;
    b.regionScale = c.regionScale;
    b.regionGain = c.regionGain;

    updateCleaningCoefficients (b, fc);
}

namespace
{
bool settled (const Smoother& s) noexcept
{
    return s.current == s.target;
}

// An idle band with nothing pending: every step of its control update
// would leave it exactly as it is (settled smoothers step onto their own
// values, no switch is due, it stays idle and inactive).
bool restingIdle (const BandState& b) noexcept
{
    return b.idle && b.coefficientsReady && ! b.active && ! b.boosting
        && b.channelMode == b.targetChannelMode && b.channelFade >= 1.0f
        && b.typeFade >= 1.0f && b.type == b.targetType
        && b.type != static_cast<int> (SaturationType::Bit) && b.bitSmoother.target == 1.0f
        && b.gainSmoother.target == 0.0f && ! b.solo && b.soloFade == 0.0f
        && settled (b.freqSmoother) && settled (b.gainSmoother) && settled (b.qSmoother)
        && settled (b.driveASmoother) && settled (b.driveBSmoother) && settled (b.toneSmoother)
        && settled (b.lowSmoother) && settled (b.lowMixSmoother) && settled (b.bitSmoother);
}
} // namespace

bool HarmonicEngine::Impl::allBandsAtRest() const noexcept
{
    for (const BandState& b : bands)
        if (! restingIdle (b) || ! b.metersResting())
            return false;
    return true;
}

void HarmonicEngine::Impl::updateBandControls (int band)
{
    BandState& b = bands[band];
    if (restingIdle (b))
        return;

    // A routing change is taken over once the band has faded out: its
    // filters are cleared and it fades in with the new routing.
    if (b.channelFade <= 0.0f && b.channelMode != b.targetChannelMode)
    {
        b.channelMode = b.targetChannelMode;
        b.resetChannels();
        b.active = false;
    }

    switchType (b);

    const bool changed = b.freqSmoother.current != b.freqSmoother.target
                      || b.gainSmoother.current != b.gainSmoother.target
                      || b.qSmoother.current != b.qSmoother.target;

    b.freqSmoother.step (kControlSnapThreshold);
    b.gainSmoother.step (kControlSnapThreshold);
    b.qSmoother.step (kControlSnapThreshold);
    b.driveASmoother.step (kControlSnapThreshold);
    b.driveBSmoother.step (kControlSnapThreshold);
    b.toneSmoother.step (kControlSnapThreshold);
    b.lowSmoother.step (kControlSnapThreshold);
    b.lowMixSmoother.step (kControlSnapThreshold);

    updateBitCoefficient (b);

    if (changed || ! b.coefficientsReady)
    {
        updateBandCoefficients (band);
        b.coefficientsReady = true;
    }

    const bool nowIdle = b.gainSmoother.current == 0.0f
                      && b.gainSmoother.target == 0.0f
                      && b.channelMode == b.targetChannelMode
                      && b.channelFade >= 1.0f
                      && b.typeFade >= 1.0f
                      && ! b.solo
                      && b.soloFade == 0.0f;
    if (nowIdle && ! b.idle)
        b.resetChannels();
    b.idle = nowIdle;
    b.boosting = b.gainSmoother.current > 0.0f;

    // An idle band shapes nothing: its drives and shapers are rebuilt at the
    // tick at which it leaves idle, before it processes a sample.
    if (! b.idle)
        updateDrive (b);
    updateActive (b);
}

namespace
{
// A band whose results leave this range (about +180 dBFS) has been driven
// by hostile input; ordinary programme stays many orders of magnitude
// below it. Its slow states (the 5 Hz DC blocker above all) would otherwise
// keep emitting enormous values for seconds after the input has recovered.
constexpr float kBandResultLimit = 1.0e9f;

// Adds a band's lane values (v[i][l0], and v[i][l1] in Stereo), times
// gain[i] where given, to a stereo destination with the band's routing.
// Kept out of line: inlined into the band loop, its switch makes that loop
// longer than the calls it saves.
[[gnu::noinline]] void addRouted (int mode, float* dstL, float* dstR, const float (*v)[kMaxLanes], int l0, int l1,
                                  const float* gain, int len) noexcept
{
    const auto value = [&] (int i, int l) { return gain != nullptr ? v[i][l] * gain[i] : v[i][l]; };
    switch (mode)
    {
        case static_cast<int> (ChannelMode::Stereo):
            for (int i = 0; i < len; ++i)
            {
                dstL[i] += value (i, l0);
                dstR[i] += value (i, l1);
            }
            break;
        case static_cast<int> (ChannelMode::Left):
            for (int i = 0; i < len; ++i)
                dstL[i] += value (i, l0);
            break;
        case static_cast<int> (ChannelMode::Right):
            for (int i = 0; i < len; ++i)
                dstR[i] += value (i, l0);
            break;
        case static_cast<int> (ChannelMode::Mid):
            for (int i = 0; i < len; ++i)
            {
                const float v0 = value (i, l0);
                dstL[i] += v0;
                dstR[i] += v0;
            }
            break;
        default: // Side
            for (int i = 0; i < len; ++i)
            {
                const float v0 = value (i, l0);
                dstL[i] += v0;
                dstR[i] -= v0;
            }
            break;
    }
}

// A sample at which a result of either lane of a band is not finite gives
// up all results of that sample (they become 0), as does its measurement.
void clearFaultySamples (LaneBlock& lanes, int l0, int l1, int len) noexcept
{
    for (int i = 0; i < len; ++i)
    {
        bool finite = true;
        for (const int l : { l0, l1 })
            finite = finite && std::isfinite (lanes.main[i][l]) && std::isfinite (lanes.harmonics[i][l])
                            && std::isfinite (lanes.fundamental[i][l]) && std::isfinite (lanes.solo[i][l]);
        if (finite)
            continue;
        for (const int l : { l0, l1 })
        {
            lanes.main[i][l] = lanes.harmonics[i][l] = lanes.fundamental[i][l] = lanes.solo[i][l] = 0.0f;
            lanes.mainSquare[i][l] = lanes.harmonicsSquare[i][l] = lanes.fundamentalSquare[i][l] = 0.0f;
        }
    }
}
} // namespace

namespace
{
// The cleaning chain of the lanes from first on, whose bands add no
// harmonics (h is +0) and whose chain states are +0 except autoSum, given
// finite aligned deltas: the DC blocker gives +0, crossSum stays +0 (a zero
// product plus rho times +0), so corr is +0 and y is +0; the high-pass,
// 450 Hz low-pass and tone filters (with their positive coefficients) turn
// +0 inputs and states into +0 again, so the cleaned harmonics are +0 and
// every state but autoSum stays as it is. Only autoSum moves, as in
// CorrelateGroup. Lanes from chainLanes up to first, which the chain
// kernels run with the others, are left to them. Returns the lanes for the
// chain kernels: chainLanes, or every lane where an aligned delta is not
// finite (and nothing was done).
int runRestingChains (LaneBlock& lanes, int chainLanes, int first, int len, float rho) noexcept
{
    // Four lanes at a time (lanes past count are padding, zero throughout,
    // and stay so), the last few lanes of the block one by one.
    using V = LaneVec4;
    constexpr int W = laneWidth<V>;
    const int count = lanes.count;
    int vectorEnd = first;
    while (vectorEnd < count && vectorEnd + W <= kMaxLanes)
        vectorEnd += W;

    LaneMaskOf<V> finite = laneSplat<V> (0.0f) == 0.0f;
    for (int i = 0; i < len; ++i)
    {
        for (int l = first; l < vectorEnd; l += W)
            finite &= laneFinite (laneLoad<V> (lanes.aligned[i] + l));
        for (int l = vectorEnd; l < count; ++l)
            if (! std::isfinite (lanes.aligned[i][l]))
                return count;
    }
    for (int k = 0; k < W; ++k)
        if (finite[k] == 0)
            return count;

    for (int l = first; l < vectorEnd; l += W)
    {
        V autoSum = laneLoad<V> (lanes.autoSum + l);
        for (int i = 0; i < len; ++i)
        {
            const V aSum = laneClamp (laneLoad<V> (lanes.aligned[i] + l), -kCorrelationInputLimit, kCorrelationInputLimit);
            autoSum = laneFlushTiny ((1.0f - rho) * aSum * aSum + rho * autoSum);
            laneStore (lanes.corr[i] + l, laneSplat<V> (0.0f));
            laneStore (lanes.harm[i] + l, laneSplat<V> (0.0f));
        }
        laneStore (lanes.autoSum + l, autoSum);
    }
    for (int l = vectorEnd; l < count; ++l)
    {
        float autoSum = lanes.autoSum[l];
        for (int i = 0; i < len; ++i)
        {
            const float aSum = std::clamp (lanes.aligned[i][l], -kCorrelationInputLimit, kCorrelationInputLimit);
            autoSum = flushTiny ((1.0f - rho) * aSum * aSum + rho * autoSum);
            lanes.corr[i][l] = 0.0f;
            lanes.harm[i][l] = 0.0f;
        }
        lanes.autoSum[l] = autoSum;
    }
    return chainLanes;
}

bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

void loadLane (LaneBlock& lanes, int l, const BandState& b, const ChannelState& c) noexcept
{
    lanes.shape[l] = b.shape;
    lanes.eqA1[l] = b.eqA1;
    lanes.eqA2[l] = b.eqA2;
    lanes.eqA3[l] = b.eqA3;
    lanes.eqM0[l] = b.eqM0;
    lanes.eqM1[l] = b.eqM1;
    lanes.eqM2[l] = b.eqM2;
    lanes.regionScale[l] = b.regionScale;
    lanes.regionGain[l] = b.regionGain;
    lanes.eqState0[l] = c.eqState[0];
    lanes.eqState1[l] = c.eqState[1];
    lanes.regionPower[l] = c.regionPower;

    lanes.hpK[l] = b.hpK;
    lanes.hpA1[l] = b.hpA1;
    lanes.hpA2[l] = b.hpA2;
    lanes.hpA3[l] = b.hpA3;
    lanes.tone[l] = b.toneSmoother.current;
    lanes.low[l] = b.lowSmoother.current;
    lanes.bit[l] = b.bitSmoother.current;
    lanes.lowMix[l] = b.lowMixSmoother.current;
    lanes.highPassCurrent[l] = b.highPassShare.current;
    lanes.highPassPrevious[l] = b.highPassShare.previous;
    lanes.lowCutCurrent[l] = b.lowCutShare.current;
    lanes.lowCutPrevious[l] = b.lowCutShare.previous;
    lanes.dcInput[l] = c.dcInput;
    lanes.dcOutput[l] = c.dcOutput;
    lanes.crossSum[l] = c.crossSum;
    lanes.autoSum[l] = c.autoSum;
    lanes.highPass00[l] = c.highPassState[0][0];
    lanes.highPass01[l] = c.highPassState[0][1];
    lanes.highPass10[l] = c.highPassState[1][0];
    lanes.highPass11[l] = c.highPassState[1][1];
    lanes.lowpass4500[l] = c.lowpass450[0];
    lanes.lowpass4501[l] = c.lowpass450[1];
    lanes.toneState[l] = c.toneState;
    lanes.lowState[l] = c.lowState;
    lanes.bitState0[l] = c.bitState[0];
    lanes.bitState1[l] = c.bitState[1];

    lanes.boosting[l] = b.boosting ? 1 : 0;
    lanes.active[l] = b.active ? 1 : 0;
    lanes.linearCurrent[l] = b.linearShare.current;
    lanes.linearPrevious[l] = b.linearShare.previous;
    lanes.tapeCurrent[l] = b.tapeLowShare.current;
    lanes.tapePrevious[l] = b.tapeLowShare.previous;
    lanes.lowpass110[l] = c.lowpass110;
}

void storeLane (const LaneBlock& lanes, int l, ChannelState& c) noexcept
{
    c.eqState[0] = lanes.eqState0[l];
    c.eqState[1] = lanes.eqState1[l];
    c.regionPower = lanes.regionPower[l];
    c.dcInput = lanes.dcInput[l];
    c.dcOutput = lanes.dcOutput[l];
    c.crossSum = lanes.crossSum[l];
    c.autoSum = lanes.autoSum[l];
    c.highPassState[0][0] = lanes.highPass00[l];
    c.highPassState[0][1] = lanes.highPass01[l];
    c.highPassState[1][0] = lanes.highPass10[l];
    c.highPassState[1][1] = lanes.highPass11[l];
    c.lowpass450[0] = lanes.lowpass4500[l];
    c.lowpass450[1] = lanes.lowpass4501[l];
    c.toneState = lanes.toneState[l];
    c.lowState = lanes.lowState[l];
    c.bitState[0] = lanes.bitState0[l];
    c.bitState[1] = lanes.bitState1[l];
    c.lowpass110 = lanes.lowpass110[l];
}

// A padding lane: zero coefficients, states, inputs and results. The
// kernels keep such a lane at zero, so it is cleared once when it stops
// being busy, not every sub-block.
void clearLane (LaneBlock& lanes, int l) noexcept
{
    using LaneFloats = float (LaneBlock::*)[kMaxLanes];
    static constexpr LaneFloats kFloats[] = {
        &LaneBlock::eqA1, &LaneBlock::eqA2, &LaneBlock::eqA3, &LaneBlock::eqM0, &LaneBlock::eqM1, &LaneBlock::eqM2,
        &LaneBlock::regionScale, &LaneBlock::regionGain, &LaneBlock::eqState0, &LaneBlock::eqState1, &LaneBlock::regionPower,
        &LaneBlock::hpK, &LaneBlock::hpA1, &LaneBlock::hpA2, &LaneBlock::hpA3,
        &LaneBlock::tone, &LaneBlock::low, &LaneBlock::bit, &LaneBlock::lowMix,
        &LaneBlock::highPassCurrent, &LaneBlock::highPassPrevious, &LaneBlock::lowCutCurrent, &LaneBlock::lowCutPrevious,
        &LaneBlock::dcInput, &LaneBlock::dcOutput, &LaneBlock::crossSum, &LaneBlock::autoSum,
        &LaneBlock::highPass00, &LaneBlock::highPass01, &LaneBlock::highPass10, &LaneBlock::highPass11,
        &LaneBlock::lowpass4500, &LaneBlock::lowpass4501,
        &LaneBlock::toneState, &LaneBlock::lowState, &LaneBlock::bitState0, &LaneBlock::bitState1,
        &LaneBlock::linearCurrent, &LaneBlock::linearPrevious, &LaneBlock::tapeCurrent, &LaneBlock::tapePrevious,
        &LaneBlock::lowpass110,
    };
    for (const LaneFloats member : kFloats)
        (lanes.*member)[l] = 0.0f;
    lanes.shape[l] = 1;
    lanes.boosting[l] = lanes.active[l] = 0;
    lanes.fault[l] = 0;
    lanes.peak[l] = 0.0f;

    using SampleFloats = float (LaneBlock::*)[kControlInterval][kMaxLanes];
    static constexpr SampleFloats kSamples[] = {
        &LaneBlock::x, &LaneBlock::typeFade, &LaneBlock::soloFade, &LaneBlock::channelFade,
        &LaneBlock::delta, &LaneBlock::region, &LaneBlock::aligned, &LaneBlock::h, &LaneBlock::harm, &LaneBlock::highPassed, &LaneBlock::corr,
        &LaneBlock::main, &LaneBlock::harmonics, &LaneBlock::fundamental, &LaneBlock::solo,
        &LaneBlock::mainSquare, &LaneBlock::harmonicsSquare, &LaneBlock::fundamentalSquare,
    };
    for (const SampleFloats member : kSamples)
        for (int i = 0; i < kControlInterval; ++i)
            (lanes.*member)[i][l] = 0.0f;
}
} // namespace

void HarmonicEngine::Impl::processBands (const float* dryL, const float* dryR, float* outL, float* outR, int len)
{
    harmonicsBusClear = true;
    if (bandsAtRest)
        return;

    LaneBlock& lanes = laneBlock;
    lanes.count = 0;
    int firstLane[kBandCount] {};
    float soloFades[kBandCount][kControlInterval];
    float listenFades[kBandCount][kControlInterval];
    bool fadesSettled[kBandCount] {};

    // A band that generates no harmonics and whose cleaning chain is at
    // rest passes only zeros through that chain (see runRestingChains):
    // its lanes come after all others, and the chain kernels stop before them.
    bool restingChain[kBandCount] {};
    for (int band = 0; band < kBandCount; ++band)
    {
        const BandState& b = bands[band];
        restingChain[band] = ! b.idle && ! b.active && b.channels[0].cleaningAtRest()
                          && (b.channelMode != static_cast<int> (ChannelMode::Stereo) || b.channels[1].cleaningAtRest());
    }

    const auto addBandLanes = [&] (int band)
    {
        BandState& b = bands[band];
        const int mode = b.channelMode;
        const bool stereo = mode == static_cast<int> (ChannelMode::Stereo);
        const float channelTarget = b.channelMode == b.targetChannelMode ? 1.0f : 0.0f;
        const float soloTarget = b.solo ? 1.0f : 0.0f;
        const float listenTarget = b.listen ? 1.0f : 0.0f;
        const int l0 = lanes.count;
        const int l1 = stereo ? l0 + 1 : l0;
        firstLane[band] = l0;
        lanes.count = l1 + 1;

        // The fades of each sample, taken before the channel samples. Fades
        // at their targets (and a finished type fade) stay where they are.
        const bool settled = b.soloFade == soloTarget && b.listenFade == listenTarget
                          && b.channelFade == channelTarget && b.typeFade == 1.0f;
        fadesSettled[band] = settled;
        if (settled)
        {
            // Constant fades: the lanes' columns are written only when they
            // do not hold these values already (for at least len samples).
            for (int l = l0; l <= l1; ++l)
            {
                FadeColumns& f = laneFades[l];
                if (f.rows >= len && sameBits (f.typeFade, b.typeFade) && sameBits (f.soloFade, b.soloFade)
                    && sameBits (f.channelFade, b.channelFade))
                    continue;
                for (int i = 0; i < len; ++i)
                {
                    lanes.typeFade[i][l] = b.typeFade;
                    lanes.soloFade[i][l] = b.soloFade;
                    lanes.channelFade[i][l] = b.channelFade;
                }
                f = { b.typeFade, b.soloFade, b.channelFade, len };
            }
        }
        else
        {
            for (int i = 0; i < len; ++i)
            {
                b.soloFade = moveToward (b.soloFade, soloTarget, monitorFadeStep);
                b.listenFade = moveToward (b.listenFade, listenTarget, monitorFadeStep);
                b.channelFade = moveToward (b.channelFade, channelTarget, channelFadeStep);
                soloFades[band][i] = b.soloFade;
                listenFades[band][i] = b.listenFade;
                lanes.typeFade[i][l0] = lanes.typeFade[i][l1] = b.typeFade;
                lanes.soloFade[i][l0] = lanes.soloFade[i][l1] = b.soloFade;
                lanes.channelFade[i][l0] = lanes.channelFade[i][l1] = b.channelFade;
                b.typeFade = std::min (1.0f, b.typeFade + typeFadeStep);
            }
            for (int l = l0; l <= l1; ++l)
                laneFades[l].rows = 0;
        }

        // The routed input of channel 0 (and channel 1 in Stereo).
        switch (mode)
        {
            case static_cast<int> (ChannelMode::Right):
                for (int i = 0; i < len; ++i)
                    lanes.x[i][l0] = dryR[i];
                break;
            case static_cast<int> (ChannelMode::Mid):
                for (int i = 0; i < len; ++i)
                    lanes.x[i][l0] = (dryL[i] + dryR[i]) * 0.5f;
                break;
            case static_cast<int> (ChannelMode::Side):
                for (int i = 0; i < len; ++i)
                    lanes.x[i][l0] = (dryL[i] - dryR[i]) * 0.5f;
                break;
            default:
                for (int i = 0; i < len; ++i)
                    lanes.x[i][l0] = dryL[i];
                break;
        }
        if (stereo)
            for (int i = 0; i < len; ++i)
                lanes.x[i][l1] = dryR[i];

        for (int ch = 0; ch <= l1 - l0; ++ch)
        {
            lanes.band[l0 + ch] = band;
            lanes.channel[l0 + ch] = ch;
            loadLane (lanes, l0 + ch, b, b.channels[ch]);
        }
    };

    for (int band = 0; band < kBandCount; ++band)
    {
        if (bands[band].idle)
            decayIdleBand (bands[band], len);
        else if (! restingChain[band])
            addBandLanes (band);
    }
    const int chainLanes = lanes.count;
    for (int band = 0; band < kBandCount; ++band)
        if (restingChain[band])
            addBandLanes (band);

    if (lanes.count == 0)
        return;

    // The kernels run whole groups of lanes: the lanes after the last busy
    // one are zero.
    const LaneKernelSet& k = *kernels;
    for (int l = lanes.count; l < lanes.zeroFrom; ++l)
    {
        clearLane (lanes, l);
        laneFades[l].rows = 0;
    }
    lanes.zeroFrom = lanes.count;

    LaneConstants constants;
    constants.regionCoefficient = regionCoefficient;
    constants.dcPole = dcPole;
    constants.correlationCoefficient = correlationCoefficient;
    constants.lowpass450Coefficient = lowpass450Coefficient;
    constants.lowpass110Coefficient = lowpass110Coefficient;
    constants.meterCoefficient = meterCoefficient;
    constants.mix = mixBuffer;
    constants.deEmphasis = deEmphasisBuffer;

    k.equalise (lanes, len, constants);
    generateLaneHarmonics (lanes, len);
    const int chainRun = runRestingChains (lanes, chainLanes, lanesRunFor (chainLanes, k.wideLanes, k.narrowLanes),
                                           len, correlationCoefficient);
    k.finish (lanes, chainRun, len, constants);

    for (int l = 0; l < lanes.count; ++l)
        storeLane (lanes, l, bands[lanes.band[l]].channels[lanes.channel[l]]);

    // Results into the output and the buses, band by band in order (the
    // order of the sums is that of the bands), and the inputs of the probes.
    ProbeBlock& probes = probeBlock;
    probes.count = 0;
    int firstProbe[kBandCount] {};
    bool fault[kBandCount] {};
    float peak[kBandCount] {};

    // The meters' squares per sample with the bands as lanes (padded to 8).
    constexpr int kMeterLanes = 8;
    // With every harmonics result +0 (no band is active), adding them leaves
    // the cleared harmonics bus at +0, and their squares (the bounded square
    // of +0, or the +0 of a faulty sample) make harmonics sums of +0.
    // (An active band's rows are not even looked at.)
    bool anyActive = false;
    for (const BandState& b : bands)
        anyActive = anyActive || (b.active && ! b.idle);
    const bool harmonicsZero = ! anyActive && allPositiveZero (&lanes.harmonics[0][0], len * kMaxLanes);
    harmonicsBusClear = harmonicsZero;
    float mainSum[kControlInterval][kMeterLanes] {};
    float harmonicsSum[kControlInterval][kMeterLanes] {};
    float fundamentalSum[kControlInterval][kMeterLanes] {};

    for (int band = 0; band < kBandCount; ++band)
    {
        BandState& b = bands[band];
        if (b.idle)
            continue;

        const int mode = b.channelMode;
        const bool stereo = mode == static_cast<int> (ChannelMode::Stereo);
        const int l0 = firstLane[band];
        const int l1 = stereo ? l0 + 1 : l0;
        const int p0 = probes.count;
        if (b.active)
        {
            firstProbe[band] = p0;
            probes.count += kProbeCount;
        }

        // A state driven past the float range gives up the sample rather
        // than the dry signal; the band is cleared after the sub-block.
        fault[band] = lanes.fault[l0] != 0 || lanes.fault[l1] != 0;
        if (fault[band])
            clearFaultySamples (lanes, l0, l1, len);
        peak[band] = std::max (lanes.peak[l0], lanes.peak[l1]);

        addRouted (mode, outL, outR, lanes.main, l0, l1, nullptr, len);
        if (! harmonicsZero)
            addRouted (mode, harmonicsBus[0], harmonicsBus[1], lanes.harmonics, l0, l1, nullptr, len);

        // The monitor buses take only the samples at which their fades are open.
        bool soloOpen = false, listenOpen = false;
        if (fadesSettled[band])
        {
            soloOpen = b.soloFade > 0.0f;
            listenOpen = b.listenFade > 0.0f;
            if (soloOpen || listenOpen)
                for (int i = 0; i < len; ++i)
                {
                    soloFades[band][i] = b.soloFade;
                    listenFades[band][i] = b.listenFade;
                }
        }
        else
        {
            for (int i = 0; i < len; ++i)
            {
                soloOpen = soloOpen || soloFades[band][i] > 0.0f;
                listenOpen = listenOpen || listenFades[band][i] > 0.0f;
            }
        }
        if (soloOpen || listenOpen)
        {
            float listenGain[kControlInterval];
            for (int i = 0; i < len; ++i)
                listenGain[i] = listenFades[band][i] * b.listenGain;
            for (int i = 0; i < len; ++i)
            {
                if (soloFades[band][i] > 0.0f)
                    addRouted (mode, soloBus[0] + i, soloBus[1] + i, lanes.solo + i, l0, l1, soloFades[band] + i, 1);
                if (listenFades[band][i] > 0.0f)
                    addRouted (mode, listenBus[0] + i, listenBus[1] + i, lanes.harmonics + i, l0, l1, listenGain + i, 1);
            }
        }

        for (int i = 0; i < len; ++i)
        {
            mainSum[i][band] = lanes.mainSquare[i][l0] + (stereo ? lanes.mainSquare[i][l1] : 0.0f);
            harmonicsSum[i][band] = lanes.harmonicsSquare[i][l0] + (stereo ? lanes.harmonicsSquare[i][l1] : 0.0f);
            fundamentalSum[i][band] = lanes.fundamentalSquare[i][l0] + (stereo ? lanes.fundamentalSquare[i][l1] : 0.0f);
        }

        // Probe 1 follows the band's linear part, probes 2 to 5 its harmonics.
        if (b.active)
        {
            for (int i = 0; i < len; ++i)
            {
                const float fundamental = lanes.fundamental[i][l0] + (stereo ? lanes.fundamental[i][l1] : 0.0f);
                const float harmonics = lanes.harmonics[i][l0] + (stereo ? lanes.harmonics[i][l1] : 0.0f);
                probes.input[i][p0] = fundamental;
                for (int n = 1; n < kProbeCount; ++n)
                    probes.input[i][p0 + n] = harmonics;
            }

            for (int n = 0; n < kProbeCount; ++n)
            {
                const HarmonicProbe& probe = b.probes[n];
                const int l = p0 + n;
                probes.a1[l] = probe.a1;
                probes.a2[l] = probe.a2;
                probes.a3[l] = probe.a3;
                probes.state1[l] = probe.state1;
                probes.state2[l] = probe.state2;
                probes.power[l] = probe.power;
                probes.enabled[l] = probe.enabled ? 1 : 0;
            }
        }
        else
        {
            decayProbes (b, len);
        }
    }

    // The band powers and harmonics envelopes, all bands at once (the
    // recurrences are per band; only their sample loops run side by side).
    {
        const float m = meterCoefficient;
        float mainPower[kMeterLanes] {}, harmonicsPower[kMeterLanes] {};
        float fundamentalPower[kMeterLanes] {}, envelope[kMeterLanes] {};
        float weight[kMeterLanes] {}, rest[kMeterLanes] {};
        for (int band = 0; band < kBandCount; ++band)
        {
            const BandState& b = bands[band];
            weight[band] = b.channelMode == static_cast<int> (ChannelMode::Stereo) ? 0.5f : 1.0f;
            rest[band] = (1.0f - m) * weight[band];
            mainPower[band] = b.mainPower;
            harmonicsPower[band] = b.harmonicsPower;
            fundamentalPower[band] = b.fundamentalPower;
            envelope[band] = b.harmonicsEnvelope;
        }
        // A +0 harmonics power and envelope with +0 sums stay +0 (m and the
        // envelope coefficients lie in (0, 1)): only the other two recurrences
        // move. Idle bands' values are not stored back.
        bool harmonicsRest = harmonicsZero;
        for (int band = 0; band < kBandCount; ++band)
            harmonicsRest = harmonicsRest && (bands[band].idle
                                              || (isPositiveZero (harmonicsPower[band]) && isPositiveZero (envelope[band])));
        if (harmonicsRest)
        {
            for (int i = 0; i < len; ++i)
                for (int band = 0; band < kMeterLanes; ++band)
                {
                    mainPower[band] = m * mainPower[band] + rest[band] * mainSum[i][band];
                    fundamentalPower[band] = m * fundamentalPower[band] + rest[band] * fundamentalSum[i][band];
                }
        }
        else
        {
            for (int i = 0; i < len; ++i)
            {
                for (int band = 0; band < kMeterLanes; ++band)
                {
                    mainPower[band] = m * mainPower[band] + rest[band] * mainSum[i][band];
                    const float x = weight[band] * harmonicsSum[i][band];
                    harmonicsPower[band] = m * harmonicsPower[band] + (1.0f - m) * x;
                    fundamentalPower[band] = m * fundamentalPower[band] + rest[band] * fundamentalSum[i][band];
                    const float c = envelope[band] < x ? envelopeAttack : envelopeRelease;
                    envelope[band] = (1.0f - c) * x + c * envelope[band];
                }
            }
        }
        for (int band = 0; band < kBandCount; ++band)
        {
            BandState& b = bands[band];
            if (b.idle)
                continue;
            b.mainPower = mainPower[band];
            b.harmonicsPower = harmonicsPower[band];
            b.fundamentalPower = fundamentalPower[band];
            b.harmonicsEnvelope = envelope[band];
        }
    }

    if (probes.count > 0)
    {
        const int probeEnd = std::min (kMaxProbeLanes, (probes.count + k.probeGroup - 1) / k.probeGroup * k.probeGroup);
        for (int l = probes.count; l < probeEnd; ++l)
        {
            probes.a1[l] = probes.a2[l] = probes.a3[l] = 0.0f;
            probes.state1[l] = probes.state2[l] = probes.power[l] = 0.0f;
            probes.enabled[l] = 0;
            for (int i = 0; i < len; ++i)
                probes.input[i][l] = 0.0f;
        }

        k.probes (probes, len, constants);
    }

    for (int band = 0; band < kBandCount; ++band)
    {
        BandState& b = bands[band];
        if (b.idle)
            continue;

        if (b.active)
        {
            for (int n = 0; n < kProbeCount; ++n)
            {
                HarmonicProbe& probe = b.probes[n];
                const int l = firstProbe[band] + n;
                probe.state1 = probes.state1[l];
                probe.state2 = probes.state2[l];
                probe.power = probes.power[l];
            }
        }

        finishBandMeters (b, len);

        if (fault[band] || peak[band] > kBandResultLimit)
        {
            b.resetChannels();
            for (auto& probe : b.probes)
                probe.clearStates();
        }
    }
}

} // namespace velmora::dsp
