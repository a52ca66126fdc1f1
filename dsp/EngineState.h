#pragma once

// Internal records of the harmonic equaliser engine, shared by the engine's
// unit files (frame, band equaliser, saturation, cleaning, monitor mix).
// Everything here is a fixed-size value type: the whole Impl record is
// allocated once by the engine's constructor and never grows.

#include "dsp/AirSection.h"
#include "dsp/HarmonicCleaning.h"
#include "dsp/HarmonicEngine.h"
#include "dsp/LaneBlocks.h"
#include "dsp/Oversampler.h"
#include "dsp/Shaper.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora::dsp
{

constexpr int kQualityCount = 3;
constexpr int kProbeCount = 5;
constexpr int kDeltaRingSize = 32; // power of two, well above the largest harmonics delay

// Thresholds below which a smoother snaps to its target.
constexpr float kControlSnapThreshold = 0.00001f;
constexpr float kSampleSnapThreshold = 0.0000001f;

// States and buffer samples below this magnitude are flushed to 0.
constexpr float kFlushThreshold = 1.0e-20f;

inline float flushTiny (float v) noexcept
{
    // Written with fabs so that it compiles to a mask, not a branch; NaN
    // passes unchanged as before.
    return std::fabs (v) < kFlushThreshold ? 0.0f : v;
}

// Whether v is +0 exactly (not -0, not a tiny value), and whether every
// one of count values is.
inline bool isPositiveZero (float v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    return bits == 0;
}

inline bool allPositiveZero (const float* values, int count) noexcept
{
    std::uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
    {
        std::uint32_t b;
        std::memcpy (&b, values + i, sizeof b);
        bits |= b;
    }
    return bits == 0;
}

// An output sample: 0 when not finite or below the flush threshold.
inline float cleanSample (float v) noexcept
{
    return std::isfinite (v) ? flushTiny (v) : 0.0f;
}

// Linear ramp of value toward target by step, stopping at the target.
inline float moveToward (float value, float target, float step) noexcept
{
    if (value < target)
        return value + step < target ? value + step : target;
    return value - step > target ? value - step : target;
}

// One-pole exponential glide: current = target + (current - target) c.
struct Smoother
{
    float coefficient = 0.0f;
    float current = 0.0f;
    float target = 0.0f;

    // One step; snaps to the target once the remaining distance is below
    // the threshold, or once a step no longer moves the value (near a large
    // target the remaining distance can sit above the threshold while being
    // less than half an ulp of the value, and the glide would stall).
    float step (float threshold) noexcept
    {
        const float remaining = (current - target) * coefficient;
        const float next = target + remaining;
        if (std::abs (remaining) < threshold || next == current)
            current = target;
        else
            current = next;
        return current;
    }
    void snap() noexcept { current = target; }
};

// The last argument and result of a pure function that runs at control rate
// or once per host block, so that a settled value costs no library call.
// The result is the function's own for that exact argument.
struct CachedResult
{
    float argument = 0.0f;
    float result = 0.0f;
    bool valid = false;

    template <typename Function>
    float get (float x, Function&& f) noexcept
    {
        if (! (valid && x == argument))
        {
            argument = x;
            result = f (x);
            valid = true;
        }
        return result;
    }
};

// A per-type share held for the current and the previous saturation type,
// blended by the type crossfade.
struct TypeShare
{
    float current = 0.0f;
    float previous = 0.0f;

    float faded (float typeFade) const noexcept { return previous + (current - previous) * typeFade; }
};

// Delay line of the EQ delta, read at the oversampler's delay so that the
// correlation step compares the harmonics with the delta that produced them.
struct DeltaRing
{
    float samples[kDeltaRingSize] {};
    int writeIndex = 0;

    void push (float v) noexcept
    {
        writeIndex = (writeIndex + 1) & (kDeltaRingSize - 1);
        samples[writeIndex] = v;
    }
    // The sample written `delay` samples ago (0 = the newest). The index
    // is wrapped with a mask, so a negative difference stays in the ring.
    float read (int delay) const noexcept
    {
        return samples[(writeIndex - delay) & (kDeltaRingSize - 1)];
    }
    void clear() noexcept;
};

struct ChannelState
{
    float eqState[2] {};                      // ic1, ic2 of the state-variable filter
    Oversampler oversamplers[kQualityCount];  // Normal, x4, x16
    float previousShaperInput[kQualityCount] {};
    DeltaRing deltaRing;
    float dcInput = 0.0f;
    float dcOutput = 0.0f;
    float toneState = 0.0f;
    float lowState = 0.0f;
    float bitState[2] {};
    float lowpass110 = 0.0f;
    float crossSum = 0.0f;
    float autoSum = 0.0f;
    float highPassState[2][2] {};             // two sections, s1 and s2 each
    float lowpass450[2] {};
    float regionPower = 0.0f;

    void resetOversamplers() noexcept;
    // Every state of the cleaning chain after the correlation sums' autoSum
    // (DC blocker, crossSum, high-pass, 450 Hz low-pass, tone filters) is +0.
    bool cleaningAtRest() const noexcept;
    // Every filter, ring, correlation and power state to 0; the oversampler
    // designs stay set up.
    void clear() noexcept;
};

struct BandState
{
    ChannelState channels[2];
    int shape = 1; // FilterShape

    Smoother freqSmoother;   // log2 Hz
    Smoother gainSmoother;   // dB
    Smoother qSmoother;      // log2 Q
    Smoother driveASmoother; // log2
    Smoother driveBSmoother; // log2
    Smoother toneSmoother;
    Smoother lowSmoother;
    Smoother lowMixSmoother;
    Smoother bitSmoother;

    // Equaliser: delta = eqM0 x + eqM1 bp + eqM2 lp (unit, i.e. no delta, when constructed).
    float eqA1 = 1.0f, eqA2 = 0.0f, eqA3 = 0.0f;
    float eqM0 = 0.0f, eqM1 = 0.0f, eqM2 = 0.0f;

    // Fourth-order high-pass of the harmonics.
    float hpK = 1.4142271f, hpA1 = 1.0f, hpA2 = 0.0f, hpA3 = 0.0f;

    TypeShare linearShare, tapeLowShare, highPassShare, lowCutShare;
    float autoGain = 1.0f;

    Shaper shaper;
    Shaper previousShaper;
    int type = 10;
    int previousType = 10;
    int targetType = 10;
    float typeFade = 1.0f;

    int channelMode = 0;
    int targetChannelMode = 0;
    float channelFade = 1.0f;

    bool active = false;
    bool boosting = false;
    bool idle = true;
    bool coefficientsReady = false;

    float mainPower = 0.0f;
    float harmonicsPower = 0.0f;
    float fundamentalPower = 0.0f;
    float harmonicsEnvelope = 0.0f;
    float listenGain = 1.0f;

    float regionScale = 0.0f;
    float regionGain = 1.0f;

    bool solo = false;
    bool listen = false;
    float soloFade = 0.0f;
    float listenFade = 0.0f;

    HarmonicProbe probes[kProbeCount];

    // Library results of settled values: log2 of the frequency and Q
    // targets, 2^ of the smoothed frequency (current and target) and
    // drives, and the boost compensation of the smoothed gain.
    CachedResult freqLog2, qLog2, freqExp2, freqTargetExp2, driveAExp2, driveBExp2, boostCompensation;

    // Clears both channels (filters, oversamplers, ring, correlation and
    // region power). The band's meter powers and probes are kept, so that an
    // idle or re-routed band's meters fall smoothly instead of dropping.
    void resetChannels() noexcept;

    // Meters at 0 and monitor fades at their flags: an idle band's decay
    // leaves it as it is.
    bool metersResting() const noexcept;
};

struct HarmonicEngine::Impl
{
    BandState bands[kBandCount];
    EngineParams params;
    AirSection air;
    Smoother deEmphasisSmoother;
    Smoother mixSmoother;

    struct Meters
    {
        std::atomic<float> bandLevel[kBandCount];
        std::atomic<float> harmonicsLevel[kBandCount];
        std::atomic<float> airLevel;
        std::atomic<float> harmonicRatio[kBandCount][4];
        std::atomic<float> evenOddBalance[kBandCount];
        std::atomic<float> bandThd[kBandCount];
        std::atomic<float> totalThd;
        // Every band reading above is its rest value (0, balance 0.5).
        std::atomic<bool> bandsResting { false };
    } meters;

    int latencies[kQualityCount] {};
    // meterCoefficient^n for n = 0..16: the decay of an idle band's meters
    // over a sub-block of n samples.
    float meterDecay[kControlInterval + 1] {};
    // log2 of the drive mode's two drives (applied once per host block).
    CachedResult driveALog2, driveBLog2;
    double sampleRate = 48000.0;

    // Derived constants (0 until prepared).
    float typeFadeStep = 0.0f;
    float channelFadeStep = 0.0f;
    float qualityFadeStep = 0.0f;
    float dcPole = 0.0f;
    float meterCoefficient = 0.0f;
    float lowpass450Coefficient = 0.0f;
    float correlationCoefficient = 0.0f;
    float regionCoefficient = 0.0f;
    float lowpass110Coefficient = 0.0f;
    float monitorFadeStep = 0.0f;
    float listenTargetLevel = 0.19952623f;
    float listenGainLimit = 100.0f;
    float envelopeAttack = 0.0f;
    float envelopeRelease = 0.0f;

    bool anySolo = false;
    bool anyListen = false;
    float soloBusFade = 0.0f;
    float listenBusFade = 0.0f;
    float totalOutputPower = 0.0f;
    float totalHarmonicsPower = 0.0f;
    int quality = 0;
    int previousQuality = 0;
    float qualityFade = 1.0f;
    int samplesToControl = 0;
    bool prepared = false;
    // Every band idle with nothing pending and its meters at rest: neither
    // the control update nor the band loop would change anything.
    bool bandsAtRest = false;

    float qualityFadeBuffer[kControlInterval] {};
    float deEmphasisBuffer[kControlInterval] {};
    float mixBuffer[kControlInterval] {};
    float soloBus[2][kControlInterval] {};
    float listenBus[2][kControlInterval] {};
    float harmonicsBus[2][kControlInterval] {};
    bool busesClear = false; // all three buses hold +0 in every sample
    // Set by the band loop: no band added to the harmonics bus in this
    // sub-block, so that it holds +0 in every sample as cleared.
    bool harmonicsBusClear = false;

    // Scratch of the band loop (LaneBlocks.h), refilled every sub-block.
    // The constant fades that each lane's typeFade, soloFade and
    // channelFade columns hold in their first rows rows (0: not known).
    // Whatever else writes those columns must set rows to 0.
    struct FadeColumns
    {
        float typeFade = 0.0f, soloFade = 0.0f, channelFade = 0.0f;
        int rows = 0;
    };
    FadeColumns laneFades[kMaxLanes];
    LaneBlock laneBlock;
    ProbeBlock probeBlock;
    OversampledLanes oversampledLanes;
    // The lane kernels of the widest instruction set this processor runs.
    const LaneKernelSet* kernels = nullptr;

    Impl();

    // Frame (HarmonicEngine.cpp).
    void computeDerivedConstants();
    void applyParameters();
    void resetState();
    void controlTick();
    void processSubBlock (float* left, float* right, int len);
    void publishMeters();

    // Band equaliser and routing (BandEq.cpp).
    void updateBandControls (int band);
    void updateBandCoefficients (int band);
    bool allBandsAtRest() const noexcept;
    // Every band of a sub-block: idle bands decay, busy ones run as lanes.
    void processBands (const float* dryL, const float* dryR, float* outL, float* outR, int len);

    // Saturation (BandSaturation.cpp).
    void switchType (BandState& b);
    void updateBitCoefficient (BandState& b);
    void updateDrive (BandState& b);
    void updateActive (BandState& b);
    void setTypeCoefficientsAtOnce (BandState& b);
    inline float shapeOversampled (BandState& b, ChannelState& c, int q, float x, float typeFade);
    inline float generateHarmonics (BandState& b, ChannelState& c, float delta, float typeFade, float qualityFadeValue);

    // Busy channels of all bands as lanes over a sub-block (BandKernels.h):
    // the delta alignment and oversampled shaping. The equaliser, cleaning,
    // composition and probes run in the lane kernels (LaneKernels.h).
    inline void generateLaneHarmonics (LaneBlock& lanes, int len);
    inline bool shapeBaseRateLanes (LaneBlock& lanes, int len);
    // The oversamplers and shapers of the active lanes for one quality.
    inline void loadOversampledLanes (OversampledLanes& os, const LaneBlock& lanes, int q);
    inline void storeOversampledLanes (const OversampledLanes& os, const LaneBlock& lanes, int q);
    inline void shapeOversampledLanes (OversampledLanes& os, const float (*x)[kMaxLanes],
                                       const float (*typeFades)[kMaxLanes], float (*out)[kMaxLanes], int len);

    // Cleaning and measurement (HarmonicCleaning.cpp).
    void updateCleaningCoefficients (BandState& b, float fc);
    // The probes of a band that is not active only decay.
    inline void decayProbes (BandState& b, int len);
    void finishBandMeters (BandState& b, int len);
    void decayIdleBand (BandState& b, int len);

    // Monitor buses and output (MonitorMix.cpp).
    void updateListenGain (BandState& b);
    void writeMonitorOutput (const float* accL, const float* accR, float* left, float* right, int len);
};

} // namespace velmora::dsp
