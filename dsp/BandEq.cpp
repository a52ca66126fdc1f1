// Band equaliser: coefficients, the per-sample state-variable step, the
// control-rate update of a band, channel routing with its switching fade,
// and the idle state in which a band is skipped.

#include "dsp/BandEq.h"
#include "dsp/BandKernels.h"
#include "dsp/EngineState.h"

#include <algorithm>
#include <cmath>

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

bool resultsFinite (const BandResults& r) noexcept
{
    return std::isfinite (r.main) && std::isfinite (r.harmonics)
        && std::isfinite (r.fundamental) && std::isfinite (r.solo);
}

float resultsPeak (const BandResults& r) noexcept
{
    return std::max (std::max (std::abs (r.main), std::abs (r.harmonics)),
                     std::max (std::abs (r.fundamental), std::abs (r.solo)));
}

BandResults scaled (const BandResults& r, float g) noexcept
{
    return { r.main * g, r.harmonics * g, r.fundamental * g, r.solo * g };
}

// Adds a band's per-channel values v0 (and v1 in Stereo) to a stereo
// destination with the band's routing.
void addRouted (int mode, float* dstL, float* dstR, int i, float v0, float v1) noexcept
{
    switch (mode)
    {
        case static_cast<int> (ChannelMode::Stereo): dstL[i] += v0; dstR[i] += v1; break;
        case static_cast<int> (ChannelMode::Left):   dstL[i] += v0; break;
        case static_cast<int> (ChannelMode::Right):  dstR[i] += v0; break;
        case static_cast<int> (ChannelMode::Mid):    dstL[i] += v0; dstR[i] += v0; break;
        default:                                     dstL[i] += v0; dstR[i] -= v0; break; // Side
    }
}
} // namespace

namespace
{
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

// A padding lane: zero coefficients, states and input; its results are not used.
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
    for (int i = 0; i < kControlInterval; ++i)
        lanes.x[i][l] = lanes.typeFade[i][l] = lanes.soloFade[i][l] = 0.0f;
}
} // namespace

void HarmonicEngine::Impl::processBands (const float* dryL, const float* dryR, float* outL, float* outR, int len)
{
    LaneBlock& lanes = laneBlock;
    lanes.count = 0;
    int firstLane[kBandCount] {};
    float soloFades[kBandCount][kControlInterval];
    float listenFades[kBandCount][kControlInterval];
    float channelFades[kBandCount][kControlInterval];

    for (int band = 0; band < kBandCount; ++band)
    {
        BandState& b = bands[band];
        if (b.idle)
        {
            decayIdleBand (b, len);
            continue;
        }

        const int mode = b.channelMode;
        const bool stereo = mode == static_cast<int> (ChannelMode::Stereo);
        const float channelTarget = b.channelMode == b.targetChannelMode ? 1.0f : 0.0f;
        const int l0 = lanes.count;
        const int l1 = stereo ? l0 + 1 : l0;
        firstLane[band] = l0;
        lanes.count = l1 + 1;

        // The fades of each sample, taken before the channel samples.
        for (int i = 0; i < len; ++i)
        {
            b.soloFade = moveToward (b.soloFade, b.solo ? 1.0f : 0.0f, monitorFadeStep);
            b.listenFade = moveToward (b.listenFade, b.listen ? 1.0f : 0.0f, monitorFadeStep);
            b.channelFade = moveToward (b.channelFade, channelTarget, channelFadeStep);
            soloFades[band][i] = b.soloFade;
            listenFades[band][i] = b.listenFade;
            channelFades[band][i] = b.channelFade;
            lanes.typeFade[i][l0] = lanes.typeFade[i][l1] = b.typeFade;
            lanes.soloFade[i][l0] = lanes.soloFade[i][l1] = b.soloFade;
            b.typeFade = std::min (1.0f, b.typeFade + typeFadeStep);
        }

        // The routed input of channel 0 (and channel 1 in Stereo).
        for (int i = 0; i < len; ++i)
        {
            const float l = dryL[i];
            const float r = dryR[i];
            switch (mode)
            {
                case static_cast<int> (ChannelMode::Right): lanes.x[i][l0] = r; break;
                case static_cast<int> (ChannelMode::Mid):   lanes.x[i][l0] = (l + r) * 0.5f; break;
                case static_cast<int> (ChannelMode::Side):  lanes.x[i][l0] = (l - r) * 0.5f; break;
                default:                                    lanes.x[i][l0] = l; break;
            }
            if (stereo)
                lanes.x[i][l1] = r;
        }

        for (int ch = 0; ch <= l1 - l0; ++ch)
        {
            lanes.band[l0 + ch] = band;
            lanes.channel[l0 + ch] = ch;
            loadLane (lanes, l0 + ch, b, b.channels[ch]);
        }
    }

    if (lanes.count == 0)
        return;

    for (int l = lanes.count; l < kMaxLanes; ++l)
        clearLane (lanes, l);

    runEqualisers (lanes, len);
    generateLaneHarmonics (lanes, len);
    cleanHarmonics (lanes, len);
    composeBandResults (lanes, len);

    for (int l = 0; l < lanes.count; ++l)
        storeLane (lanes, l, bands[lanes.band[l]].channels[lanes.channel[l]]);

    // Results into the output and the buses, and the band measurements, band
    // by band in order (the order of the sums is that of the bands).
    ProbeBlock& probes = probeBlock;
    probes.count = 0;
    int firstProbe[kBandCount] {};
    bool fault[kBandCount] {};
    float peak[kBandCount] {};

    for (int band = 0; band < kBandCount; ++band)
    {
        BandState& b = bands[band];
        if (b.idle)
            continue;

        const int mode = b.channelMode;
        const bool stereo = mode == static_cast<int> (ChannelMode::Stereo);
        const float weight = stereo ? 0.5f : 1.0f;
        const int l0 = firstLane[band];
        const int l1 = l0 + 1;
        const int p0 = probes.count;
        if (b.active)
        {
            firstProbe[band] = p0;
            probes.count += kProbeCount;
        }

        for (int i = 0; i < len; ++i)
        {
            BandResults r0 { lanes.main[i][l0], lanes.harmonics[i][l0], lanes.fundamental[i][l0], lanes.solo[i][l0] };
            BandResults r1;
            if (stereo)
                r1 = { lanes.main[i][l1], lanes.harmonics[i][l1], lanes.fundamental[i][l1], lanes.solo[i][l1] };

            // A state driven past the float range gives up this sample rather
            // than the dry signal; the band is cleared after the sub-block.
            if (! resultsFinite (r0) || ! resultsFinite (r1))
            {
                fault[band] = true;
                r0 = r1 = BandResults {};
            }
            peak[band] = std::max (peak[band], std::max (resultsPeak (r0), resultsPeak (r1)));

            const float fade = channelFades[band][i];
            r0 = scaled (r0, fade);
            r1 = scaled (r1, fade);

            addRouted (mode, outL, outR, i, r0.main, r1.main);
            addRouted (mode, harmonicsBus[0], harmonicsBus[1], i, r0.harmonics, r1.harmonics);
            const float soloFade = soloFades[band][i];
            if (soloFade > 0.0f)
                addRouted (mode, soloBus[0], soloBus[1], i, r0.solo * soloFade, r1.solo * soloFade);
            const float listenFade = listenFades[band][i];
            if (listenFade > 0.0f)
            {
                const float gain = listenFade * b.listenGain;
                addRouted (mode, listenBus[0], listenBus[1], i, r0.harmonics * gain, r1.harmonics * gain);
            }

            measureBandSample (b, r0, r1, weight);

            // Probe 1 follows the band's linear part, probes 2 to 5 its harmonics.
            if (b.active)
            {
                const float fundamental = r0.fundamental + r1.fundamental;
                const float harmonics = r0.harmonics + r1.harmonics;
                probes.input[i][p0] = fundamental;
                for (int n = 1; n < kProbeCount; ++n)
                    probes.input[i][p0 + n] = harmonics;
            }
        }

        if (b.active)
        {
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

    if (probes.count > 0)
    {
        for (int l = probes.count; l < kMaxProbeLanes; ++l)
        {
            probes.a1[l] = probes.a2[l] = probes.a3[l] = 0.0f;
            probes.state1[l] = probes.state2[l] = probes.power[l] = 0.0f;
            probes.enabled[l] = 0;
            for (int i = 0; i < kControlInterval; ++i)
                probes.input[i][l] = 0.0f;
        }
        for (int l = 0; l < probes.count; ++l)
            for (int i = len; i < kControlInterval; ++i)
                probes.input[i][l] = 0.0f;

        runProbes (probes, len);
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
