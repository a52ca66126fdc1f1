// Engine frame: preparation, parameter application, reset, the 16-sample
// control framing of a block, the order of work in a sub-block and the
// publication of the meters.

#include "dsp/HarmonicEngine.h"
#include "dsp/EngineState.h"
#include "dsp/LaneKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace velmora::dsp
{

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr int kStagesForQuality[kQualityCount] = { 0, 2, 4 };

// std::clamp lets NaN through, so parameters pass here before they are clamped.
float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}

void fillSmoothed (Smoother& smoother, float* buffer, int len) noexcept
{
    // Exact equality is the settled state; the buffer is then one constant and the smoother need
    // not step.
    if (smoother.current == smoother.target)
    {
        for (int i = 0; i < len; ++i)
            buffer[i] = smoother.current;
        return;
    }
    for (int i = 0; i < len; ++i)
        buffer[i] = smoother.step (kSampleSnapThreshold);
}
} // namespace

//==============================================================================
void ChannelState::resetOversamplers() noexcept
{
    for (int q = 0; q < kQualityCount; ++q)
    {
        // The filter history and the previous shaper input describe the same moment in the signal,
        // so they are cleared as a pair, here and in controlTick.
        oversamplers[q].reset();
        previousShaperInput[q] = 0.0f;
    }
}

bool ChannelState::cleaningAtRest() const noexcept
{
    // The count passed on comes from std::size, so a state added to this array is tested without
    // further change.
    const float states[] = { dcInput, dcOutput, crossSum, toneState, lowState, bitState[0], bitState[1],
                             highPassState[0][0], highPassState[0][1], highPassState[1][0], highPassState[1][1],
                             lowpass450[0], lowpass450[1] };
    return allPositiveZero (states, static_cast<int> (std::size (states))); // -0 or a tiny value would not do
}

void ChannelState::clear() noexcept
{
    eqState[0] = eqState[1] = 0.0f;
    // Covers each quality, including those not running at the moment, so no old audio comes back
    // on a later switch.
    resetOversamplers();
    deltaRing.clear();
    dcInput = dcOutput = 0.0f;
    toneState = lowState = 0.0f;
    bitState[0] = bitState[1] = 0.0f;
    lowpass110 = 0.0f;
    crossSum = autoSum = 0.0f;
    for (auto& section : highPassState)
        section[0] = section[1] = 0.0f;
    lowpass450[0] = lowpass450[1] = 0.0f;
    regionPower = 0.0f;
}

//==============================================================================
HarmonicEngine::Impl::Impl()
{
    for (int b = 0; b < kBandCount; ++b)
    {
        meters.bandLevel[b].store (0.0f);
        meters.harmonicsLevel[b].store (0.0f);
        for (int k = 0; k < 4; ++k)
            meters.harmonicRatio[b][k].store (0.0f);
        meters.evenOddBalance[b].store (0.0f);
        meters.bandThd[b].store (0.0f);
        bands[b].shape = filterShapeForBand (b);
    }
    meters.airLevel.store (0.0f);
    meters.totalThd.store (0.0f);

    kernels = &laneKernels();

    // Builds the oversampler designs and measures their delay here, so that
    // the audio thread never initialises the tables.
    const auto& table = oversamplerLatencies();
    for (int q = 0; q < kQualityCount; ++q)
        latencies[q] = table[static_cast<size_t> (q)];
}

// Turns times into per-sample steps and coefficients for the current sample rate. It touches no
// smoother's current or target value, so it has to run again after a rate change but does not
// disturb the parameters.
void HarmonicEngine::Impl::computeDerivedConstants()
{
    const float fs = static_cast<float> (sampleRate);

    // A linear fade of 20 ms: at 48 kHz the step is 1 / 960. The other fade steps follow the same
    // pattern.
    typeFadeStep = 1.0f / (0.020f * fs);
    channelFadeStep = 1.0f / (0.008f * fs);
    qualityFadeStep = 1.0f / (0.020f * fs);
    // At 48 kHz this is about 0.99935, the first-order approximation of exp(-2 pi 5 / fs).
    dcPole = 1.0f - kTwoPi * 5.0f / fs;
    meterCoefficient = std::exp (-1.0f / (0.080f * fs));
    // The table runs up to and including kControlInterval, since a full sub-block decays by that
    // many samples. At 48 kHz the entry for 16 samples is exp(-16 / 3840), about 0.9958.
    for (int n = 0; n <= kControlInterval; ++n)
        meterDecay[n] = std::pow (meterCoefficient, static_cast<float> (n));
    lowpass450Coefficient = onePoleCoefficient (fs, 450.0f);
    correlationCoefficient = std::exp (-1.0f / (0.060f * fs));
    // This is the weight of the new input, whereas correlationCoefficient above is the weight of
    // the old value. Using one in the place of the other would make a smoother almost instant or
    // almost frozen.
    regionCoefficient = 1.0f - std::exp (-1.0f / (0.150f * fs));
    lowpass110Coefficient = onePoleCoefficient (fs, 110.0f);
    monitorFadeStep = 1.0f / (0.010f * fs);
    listenTargetLevel = 0.19952623f;
    listenGainLimit = 100.0f;
    envelopeAttack = std::exp (-1.0f / (0.040f * fs));
    envelopeRelease = std::exp (-1.0f / (0.800f * fs));

    // These two are stepped once per sample in fillSmoothed, hence the exponent without the factor
    // 16 used for the band smoothers.
    deEmphasisSmoother.coefficient = std::exp (-1.0f / (0.020f * fs));
    mixSmoother.coefficient = std::exp (-1.0f / (0.010f * fs));

    // Band smoothers advance once per control tick, so one step has to cover 16 samples. At 48 kHz
    // this gives exp(-16 / 960), about 0.983. The literal must follow kControlInterval if that
    // changes, or the glide times shift.
    const float shapeCoefficient = std::exp (-16.0f / (0.020f * fs));
    const float driveCoefficient = std::exp (-16.0f / (0.030f * fs));
    const float toneCoefficient = std::exp (-16.0f / (0.010f * fs));

    for (int i = 0; i < kBandCount; ++i)
    {
        BandState& b = bands[i];
        b.shape = filterShapeForBand (i);
        b.freqSmoother.coefficient = shapeCoefficient;
        b.gainSmoother.coefficient = shapeCoefficient;
        b.qSmoother.coefficient = shapeCoefficient;
        b.driveASmoother.coefficient = driveCoefficient;
        b.driveBSmoother.coefficient = driveCoefficient;
        b.toneSmoother.coefficient = toneCoefficient;
        b.lowSmoother.coefficient = toneCoefficient;
        b.lowMixSmoother.coefficient = toneCoefficient;
        b.bitSmoother.coefficient = toneCoefficient;
    }
}

// Translates the held parameter set into targets and flags only. Nothing jumps here: the smoothers
// and fades travel to the new values during processing, unless resetState snaps them there. Each
// value is bounded on the way in, so later code can index and compute with it.
void HarmonicEngine::Impl::applyParameters()
{
    const float fs = static_cast<float> (sampleRate);
    const int driveMode = std::clamp (params.driveMode, 0, 2);
    const auto log2Of = [] (float v) { return std::log2 (v); };
    // Drive, frequency and Q are held as log2 values, so they glide by equal ratios: halfway from
    // 100 Hz to 400 Hz lies 200 Hz, not 250 Hz.
    const float driveATarget = driveALog2.get (driveGainForMode (driveMode), log2Of);
    const float driveBTarget = driveBLog2.get (driveBForMode (driveMode), log2Of);

    anySolo = false;
    anyListen = false;
    // Whether any band's target or flag moves (which may wake a band at rest).
    bool changed = false;
    // Compares before it stores, so a set that leaves the bands as they were does not wake them.
    // The exact comparison relies on finite values, as NaN would differ from itself each time.
    const auto set = [&changed] (auto& destination, auto value) {
        changed = changed || destination != value;
        destination = value;
    };

    for (int i = 0; i < kBandCount; ++i)
    {
        const BandParams& p = params.bands[i];
        BandState& b = bands[i];

        // The inner max keeps the upper bound from falling below 10, which std::clamp requires
        // even at a very low sample rate. At 48 kHz the range is 10 Hz to 23.52 kHz.
        const float freq = std::clamp (finiteOr (p.freqHz, 1000.0f), 10.0f, std::max (10.0f, 0.49f * fs));
        set (b.freqSmoother.target, b.freqLog2.get (freq, log2Of));

        // A band that is switched off glides to 0 dB instead of stopping.
        const float gain = finiteOr (p.gainDb, 0.0f);
        set (b.gainSmoother.target, p.on ? std::clamp (gain, -30.0f, 30.0f) : 0.0f);

        const float q = std::clamp (finiteOr (p.q, 0.71f), 0.05f, 20.0f);
        set (b.qSmoother.target, b.qLog2.get (q, log2Of));

        set (b.driveASmoother.target, driveATarget);
        set (b.driveBSmoother.target, driveBTarget);

        set (b.targetType, std::clamp (p.type, 0, kSaturationTypeCount - 1));
        set (b.targetChannelMode, std::clamp (p.channel, 0, 4));

        // A band that is off cannot hold solo or listen, so its flag neither counts towards
        // anySolo and anyListen nor keeps the monitor path running.
        set (b.solo, p.on && p.solo);
        set (b.listen, p.on && p.listen);
        anySolo = anySolo || b.solo;
        anyListen = anyListen || b.listen;
    }

    // The next control tick looks again.
    if (changed)
        bandsAtRest = false;

    // These smoothers belong to no band and so bypass set. processSubBlock steps them while they
    // differ from their targets, even with the bands at rest.
    deEmphasisSmoother.target = params.deEmphasis ? 1.0f : 0.0f;
    // A mix of 50 percent gives 1.7 and 100 percent gives 3.4.
    mixSmoother.target = 0.034f * std::clamp (finiteOr (params.mix, 50.0f), 0.0f, 100.0f);
    air.setAmounts (finiteOr (params.airMid, 0.0f), finiteOr (params.airHigh, 0.0f));
}

// Puts the engine in the state it would have after silence with the present parameters: glides and
// fades at their end points, histories and meters empty. Targets and flags must be up to date
// first, which is why prepare calls applyParameters before it.
void HarmonicEngine::Impl::resetState()
{
    for (auto& b : bands)
    {
        b.freqSmoother.snap();
        b.gainSmoother.snap();
        b.qSmoother.snap();
        b.driveASmoother.snap();
        b.driveBSmoother.snap();
        b.channelMode = b.targetChannelMode;
        // Equal types with a fade of 1 mean that no type change is under way.
        b.type = b.previousType = b.targetType;
        b.typeFade = 1.0f;
        b.channelFade = 1.0f;
        setTypeCoefficientsAtOnce (b);

        b.idle = true;
        // The loop below also erases the probes' coefficients, so the band must not count as
        // ready.
        b.coefficientsReady = false;
        b.active = false;
        b.boosting = false;
        b.mainPower = b.harmonicsPower = b.fundamentalPower = 0.0f;
        b.harmonicsEnvelope = 0.0f;
        b.listenGain = 1.0f;
        // The fades start where the flags want them, so a reset during solo or listen does not
        // fade in again.
        b.soloFade = b.solo ? 1.0f : 0.0f;
        b.listenFade = b.listen ? 1.0f : 0.0f;

        for (auto& probe : b.probes)
            probe.clear();
        b.resetChannels();
    }

    for (int b = 0; b < kBandCount; ++b)
    {
        meters.bandLevel[b].store (0.0f);
        meters.harmonicsLevel[b].store (0.0f);
        for (int k = 0; k < 4; ++k)
            meters.harmonicRatio[b][k].store (0.0f);
        // 0.5 is the neutral reading that publishMeters also gives when there are no harmonics to
        // compare.
        meters.evenOddBalance[b].store (0.5f);
        meters.bandThd[b].store (0.0f);
    }
    meters.airLevel.store (0.0f);
    meters.totalThd.store (0.0f);
    meters.bandsResting.store (true);

    // The fade columns are refilled from the bands on the next sub-block.
    for (auto& fades : laneFades)
        fades.rows = 0;

    // Makes the next sub-block zero the buses, which may still hold audio from before the reset.
    busesClear = false;
    soloBusFade = anySolo ? 1.0f : 0.0f;
    listenBusFade = anyListen ? 1.0f : 0.0f;
    totalOutputPower = totalHarmonicsPower = 0.0f;
    mixSmoother.snap();
    deEmphasisSmoother.snap();
    qualityFade = 1.0f;
    // With no samples left, process runs a control tick before the first sample.
    samplesToControl = 0;
    // Both get the same value, so no crossfade starts and the next tick sees no change of quality.
    quality = previousQuality = std::clamp (params.quality, 0, kQualityCount - 1);
    // The first tick therefore updates each band once and only then decides whether they can rest.
    bandsAtRest = false;
    air.reset();
}

// Work done at the control rate: it starts a quality crossfade and advances the band controls.
// process calls it whenever the sample countdown has run out, so the countdown is refilled at the
// end.
void HarmonicEngine::Impl::controlTick()
{
    const int q = std::clamp (params.quality, 0, kQualityCount - 1);
    // A change asked while a fade runs waits for that fade to end.
    if (qualityFade >= 1.0f && q != quality)
    {
        // The old quality is remembered as the one to fade from; at 48 kHz the fade takes 960
        // samples.
        previousQuality = quality;
        quality = q;
        qualityFade = 0.0f;
        for (auto& b : bands)
            for (auto& c : b.channels)
            {
                // Only the incoming quality is cleared, as it may hold audio from its last use.
                // The outgoing one keeps its history because it is still heard during the fade.
                c.oversamplers[q].reset();
                c.previousShaperInput[q] = 0.0f;
            }
    }

    // Resting bands are skipped until applyParameters sees a change and lowers the flag. The test
    // for rest follows the update, so it judges the values this tick has produced.
    if (! bandsAtRest)
    {
        for (int i = 0; i < kBandCount; ++i)
            updateBandControls (i);
        bandsAtRest = allBandsAtRest();
    }

    samplesToControl = kControlInterval;
}

// Renders at most kControlInterval samples, the size of its local buffers; process keeps to that
// through samplesToControl. The input is copied first and the output written last, so left and
// right can serve as both.
void HarmonicEngine::Impl::processSubBlock (float* left, float* right, int len)
{
    float dryL[kControlInterval] {}, dryR[kControlInterval] {};
    float accL[kControlInterval], accR[kControlInterval];

    for (int i = 0; i < len; ++i)
    {
        // A single NaN or infinity would stay in the recursive filters long after the sample
        // itself, so it becomes silence at the door.
        dryL[i] = std::isfinite (left[i]) ? left[i] : 0.0f;
        dryR[i] = std::isfinite (right[i]) ? right[i] : 0.0f;
        // The accumulators start as the dry signal and the bands work on them, while dryL and dryR
        // are handed over separately.
        accL[i] = dryL[i];
        accR[i] = dryR[i];
    }

    // The per-sample buffers are read only by the bands: with every band at
    // rest, settled values need not be written out (a fade or glide still
    // steps).
    if (qualityFade >= 1.0f)
    {
        if (! bandsAtRest)
            for (int i = 0; i < len; ++i)
                qualityFadeBuffer[i] = qualityFade;
    }
    else
    {
        for (int i = 0; i < len; ++i)
        {
            // The value is stored before the step, so the first sample of a fade still has 0, and
            // the min stops the last step from passing 1.
            qualityFadeBuffer[i] = qualityFade;
            qualityFade = std::min (1.0f, qualityFade + qualityFadeStep);
        }
    }

    // A settled smoother steps onto its own value: fill its buffer at once.
    for (auto [smoother, buffer] : { std::pair { &deEmphasisSmoother, deEmphasisBuffer }, std::pair { &mixSmoother, mixBuffer } })
        if (! (bandsAtRest && smoother->current == smoother->target))
            fillSmoothed (*smoother, buffer, len);

    // Bands at rest write nothing to the buses: once cleared, they stay so.
    if (! busesClear)
    {
        // The whole interval is cleared, not just len samples: the flag may hold for a later,
        // longer sub-block. After one of 5 samples, the next may have 11.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kControlInterval; ++i)
                soloBus[ch][i] = listenBus[ch][i] = harmonicsBus[ch][i] = 0.0f;
    }

    processBands (dryL, dryR, accL, accR, len);
    // Set after the bands have run: if they were not at rest, they may have written to the buses,
    // which then need clearing next time.
    busesClear = bandsAtRest;

    for (int i = 0; i < len; ++i)
    {
        accL[i] = cleanSample (accL[i]);
        accR[i] = cleanSample (accR[i]);
    }

    // The air stage comes after the bands, so its contribution counts in the total output power
    // but not in the harmonics bus.
    air.process (accL, accR, len);

    // The new terms first (independent per sample), then the two recurrences.
    const float m = meterCoefficient;
    // Half the new weight goes to each channel, so m and both shares add up to 1. A steady value x
    // in both channels settles at a power of x squared, not twice that.
    const float share = (1.0f - m) * 0.5f;
    float outputTerm[kControlInterval], harmonicsTerm[kControlInterval];
    // The bounded squares keep the sums finite, and a NaN counts as 0, so one bad sample cannot
    // lock up the meter.
    for (int i = 0; i < len; ++i)
        outputTerm[i] = share * (boundedSquare (accL[i]) + boundedSquare (accR[i]));
    // With a clear harmonics bus (cleared, or no band added to it) and the
    // power at +0, every step gives
    // m (+0) + share (+0 + +0) = +0 again.
    const bool harmonicsSilent = (busesClear || harmonicsBusClear) && isPositiveZero (totalHarmonicsPower);
    // harmonicsTerm stays unset on this path, so it may be read in the other branch only.
    if (harmonicsSilent)
    {
        for (int i = 0; i < len; ++i)
            totalOutputPower = m * totalOutputPower + outputTerm[i];
    }
    else
    {
        for (int i = 0; i < len; ++i)
            harmonicsTerm[i] = share * (boundedSquare (harmonicsBus[0][i]) + boundedSquare (harmonicsBus[1][i]));
        for (int i = 0; i < len; ++i)
        {
            totalOutputPower = m * totalOutputPower + outputTerm[i];
            totalHarmonicsPower = m * totalHarmonicsPower + harmonicsTerm[i];
        }
    }
    // Besides avoiding denormals, the flush brings the harmonics power to exactly 0, without which
    // the short path above would not be taken again after a sound.
    totalOutputPower = flushTiny (totalOutputPower);
    totalHarmonicsPower = flushTiny (totalHarmonicsPower);

    // The fades are tested as well as the flags, so the monitor path runs on after solo or listen
    // is released until its fade has come down to 0.
    if (anySolo || anyListen || soloBusFade > 0.0f || listenBusFade > 0.0f)
    {
        writeMonitorOutput (accL, accR, left, right, len);
    }
    else
    {
        for (int i = 0; i < len; ++i)
        {
            left[i] = cleanSample (accL[i]);
            right[i] = cleanSample (accR[i]);
        }
    }
}

// Runs once per process call, after the last sub-block. Relaxed order is enough because each
// reading stands alone, but a reader on another thread may see values from two successive blocks
// side by side.
void HarmonicEngine::Impl::publishMeters()
{
    constexpr auto relaxed = std::memory_order_relaxed;

    meters.bandsResting.store (bandsAtRest, relaxed);
    for (int i = 0; i < kBandCount; ++i)
    {
        const BandState& b = bands[i];
        if (bandsAtRest)
        {
            // Every power is 0: the readings below for that case.
            meters.bandLevel[i].store (0.0f, relaxed);
            meters.harmonicsLevel[i].store (0.0f, relaxed);
            for (int k = 0; k < 4; ++k)
                meters.harmonicRatio[i][k].store (0.0f, relaxed);
            meters.evenOddBalance[i].store (0.5f, relaxed);
            meters.bandThd[i].store (0.0f, relaxed);
            continue;
        }

        // The smoothed values are mean squares, so the root gives an RMS level: a power of 0.25
        // reads 0.5.
        meters.bandLevel[i].store (std::sqrt (b.mainPower), relaxed);
        meters.harmonicsLevel[i].store (std::sqrt (b.harmonicsPower), relaxed);

        const float p1 = b.probes[0].power;
        for (int k = 0; k < 4; ++k)
        {
            // Slot k holds harmonic k + 2 as an amplitude ratio to the fundamental: a hundredth of
            // its power reads 0.1. Below the floor the division would be meaningless, or by zero,
            // so the ratio is 0.
            const float ratio = p1 > 1.0e-12f ? std::clamp (std::sqrt (b.probes[k + 1].power / p1), 0.0f, 1.0f) : 0.0f;
            meters.harmonicRatio[i][k].store (ratio, relaxed);
        }

        const float p2 = b.probes[1].power, p3 = b.probes[2].power;
        const float p4 = b.probes[3].power, p5 = b.probes[4].power;
        const float even = p2 + p4;
        const float sum = p2 + p3 + p4 + p5;
        // Powers of 3 even and 1 odd give 0.75. Harmonics below a ten-thousandth of the
        // fundamental's amplitude are treated as none, or the balance would jump about on residue.
        meters.evenOddBalance[i].store (p1 > 1.0e-12f && sum > 1.0e-8f * p1 ? even / sum : 0.5f, relaxed);

        // In percent: a power ratio of 0.0001 gives 1. The cap keeps a faint fundamental under
        // strong harmonics from producing huge readings.
        const float thd = b.fundamentalPower > 1.0e-12f
                            ? std::min (100.0f * std::sqrt (b.harmonicsPower / b.fundamentalPower), 1000.0f)
                            : 0.0f;
        meters.bandThd[i].store (thd, relaxed);
    }

    // Here the reference is the power of the whole output, air included, not that of a fundamental
    // as in the band readings.
    const float total = totalOutputPower > 1.0e-12f
                          ? std::min (100.0f * std::sqrt (totalHarmonicsPower / totalOutputPower), 1000.0f)
                          : 0.0f;
    meters.totalThd.store (total, relaxed);
    meters.airLevel.store (air.getLevel(), relaxed);
}

//==============================================================================
HarmonicEngine::HarmonicEngine() : impl (std::make_unique<Impl>()) {}

HarmonicEngine::~HarmonicEngine() = default;

// The order matters: the constants and the frequency limit need the sample rate, and resetState
// snaps to the targets that applyParameters sets. The host's block size is not needed because
// process cuts the work into short sub-blocks.
void HarmonicEngine::prepare (double sampleRate, int /*maximumBlockSize*/)
{
    Impl& e = *impl;
    // A zero, negative, infinite or NaN rate falls back to 48 kHz, since the rate is a divisor
    // throughout the constants.
    e.sampleRate = (sampleRate > 0.0 && std::isfinite (sampleRate)) ? sampleRate : 48000.0;
    e.computeDerivedConstants();

    // Oversamplers for each quality are set up now, so a later switch only has to reset one.
    for (auto& b : e.bands)
        for (auto& c : b.channels)
            for (int q = 0; q < kQualityCount; ++q)
                c.oversamplers[q].setup (kStagesForQuality[q]);

    e.oversampledLanes.coefficientQuality = -1;
    e.air.prepare (e.sampleRate);
    e.prepared = true;
    e.applyParameters();
    e.resetState();
}

// A field added to BandParams must be added here too, or setParameters would take a change to it
// for the same set and drop it. NaN is unequal to itself, so such a set is applied again on each
// call.
bool operator== (const BandParams& a, const BandParams& b) noexcept
{
    return a.on == b.on && a.freqHz == b.freqHz && a.gainDb == b.gainDb && a.q == b.q
        && a.type == b.type && a.channel == b.channel && a.solo == b.solo && a.listen == b.listen;
}

// The same holds for EngineParams: setParameters sees only the fields compared here.
bool operator== (const EngineParams& a, const EngineParams& b) noexcept
{
    for (int i = 0; i < kBandCount; ++i)
        if (! (a.bands[i] == b.bands[i]))
            return false;
    return a.driveMode == b.driveMode && a.deEmphasis == b.deEmphasis && a.quality == b.quality
        && a.airMid == b.airMid && a.airHigh == b.airHigh && a.mix == b.mix;
}

void HarmonicEngine::setParameters (const EngineParams& params)
{
    // Applying a set is idempotent, and prepare() applies the held set
    // itself: the same set again (most host blocks) changes nothing.
    if (params == impl->params)
        return;
    // Stored first, because applyParameters reads the held set and not an argument.
    impl->params = params;
    impl->applyParameters();
}

// Keeps the parameters and the derived constants; only the running state starts afresh.
void HarmonicEngine::reset()
{
    impl->resetState();
}

// Cuts a block of whatever length into sub-blocks that end at control ticks. The countdown carries
// over between calls, so ticks stay 16 samples apart whatever the host's block size.
void HarmonicEngine::process (float* left, float* right, int numSamples)
{
    Impl& e = *impl;
    // On these conditions the buffers are left untouched and the meters keep their last readings.
    if (! e.prepared || left == nullptr || right == nullptr || numSamples < 1)
        return;

    int p = 0;
    while (p < numSamples)
    {
        if (e.samplesToControl < 1)
            e.controlTick();

        // With the countdown at 0, a block of 20 runs as 16 + 4 samples and leaves 12 for the next
        // call, which starts without a tick.
        const int len = std::min (e.samplesToControl, numSamples - p);
        e.processSubBlock (left + p, right + p, len);
        e.samplesToControl -= len;
        p += len;
    }

    e.publishMeters();
}

namespace
{
bool bandInRange (int band) noexcept
{
    // As unsigned, a negative index becomes very large, so one comparison rejects both ends.
    return static_cast<unsigned> (band) < static_cast<unsigned> (kBandCount);
}
} // namespace

float HarmonicEngine::getBandLevel (int band) const
{
    return bandInRange (band) ? impl->meters.bandLevel[band].load (std::memory_order_relaxed) : 0.0f;
}

float HarmonicEngine::getHarmonicsLevel (int band) const
{
    return bandInRange (band) ? impl->meters.harmonicsLevel[band].load (std::memory_order_relaxed) : 0.0f;
}

// k runs from 0 to 3 for the second to the fifth harmonic; other values read 0.
float HarmonicEngine::getHarmonicRatio (int band, int k) const
{
    if (! bandInRange (band) || static_cast<unsigned> (k) >= 4u)
        return 0.0f;
    return impl->meters.harmonicRatio[band][k].load (std::memory_order_relaxed);
}

float HarmonicEngine::getEvenOddBalance (int band) const
{
    // A band out of range reads as balanced, not as purely odd, which 0 would mean.
    return bandInRange (band) ? impl->meters.evenOddBalance[band].load (std::memory_order_relaxed) : 0.5f;
}

float HarmonicEngine::getBandThd (int band) const
{
    return bandInRange (band) ? impl->meters.bandThd[band].load (std::memory_order_relaxed) : 0.0f;
}

float HarmonicEngine::getTotalThd() const
{
    return impl->meters.totalThd.load (std::memory_order_relaxed);
}

// True when the last block ended with the bands at rest, and after a reset; the band readings are
// then constant and need no redraw.
bool HarmonicEngine::bandMetersAtRest() const
{
    return impl->meters.bandsResting.load (std::memory_order_relaxed);
}

float HarmonicEngine::getAirLevel() const
{
    return impl->meters.airLevel.load (std::memory_order_relaxed);
}

int HarmonicEngine::getLatencySamples() const
{
    return 0;
}

// The argument is ignored, so a change of quality leaves the reported latency as it is.
int HarmonicEngine::latencyForQuality (int /*quality*/)
{
    return 0;
}

} // namespace velmora::dsp
