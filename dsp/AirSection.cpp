/*
 * Brightens a stereo signal in place with three high shelves and with harmonics generated from two
 * upper bands, both scaled by two smoothed amounts and by detectors that back off on onsets, loud
 * highs and bright material. The coefficients come from prepare, which must run before process;
 * setAmounts only moves targets, which process then approaches sample by sample. Each chunk passes
 * through detection and shelves first, then through the four-lane exciter bank, and is summed
 * last. Filter and envelope states carry over between chunks and calls, so they are cleared only
 * on a reset or after an overflow.
 */
#include "dsp/AirSection.h"
#include "dsp/LaneVector.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;

inline float flushDenormal (float v)
{
    return airFlushDenormal (v);
}

inline bool isFiniteSample (float v)
{
    return std::isfinite (v);
}

// Peak-style follower: rise coefficient while the input is above the
// envelope, fall coefficient otherwise.
inline float follow (float envelope, float x, float rise, float fall)
{
    const float c = envelope < x ? rise : fall;
    // The same as c * envelope + (1 - c) * x, so a coefficient nearer 1 moves more slowly: from 0
    // towards 1 with c = 0.9 the first step gives 0.1.
    return flushDenormal ((envelope - x) * c + x);
}

// Per-sample factor that leaves 1/e of a distance after the given time. For 0.030 s at 48 kHz that
// is 1440 samples, so exp (-1 / 1440), about 0.9993.
inline float timeCoefficient (float seconds, float fs)
{
    return std::exp (-1.0f / (seconds * fs));
}


// One high shelf on a pair of trapezoidal integrator states.
inline float runShelf (const ShelfCoefs& c, float* state, float x)
{
    // state[0] belongs to the band-pass integrator and state[1] to the low-pass one. The caller
    // keeps one pair per shelf and channel; sharing a pair would mix two signals' histories.
    const float d = x - state[1];
    const float bp = c.a1 * state[0] + c.a2 * d;
    const float lp = state[1] + c.a2 * state[0] + c.a3 * d;
    state[0] = flushDenormal (2.0f * bp - state[0]);
    state[1] = flushDenormal (2.0f * lp - state[1]);
    return c.m0 * x + c.m1 * bp + c.m2 * lp;
}
} // namespace

const ExciterSplit AirSection::midSplit { 2000.0f, 5000.0f, 3500.0f, 9000.0f, 0.35f };
const ExciterSplit AirSection::highSplit { 5000.0f, 8000.0f, 9000.0f, 14500.0f, 0.0f };

//==============================================================================
void Svf::setup (float fs, float f, float q)
{
    // The tangent grows without bound towards half the sample rate, so the corner stops just short
    // of it. The floor on q below limits k to 20.
    const float fc = std::clamp (f, 5.0f, 0.49f * fs);
    g = std::tan (kPi * fc / fs);
    k = 1.0f / std::max (q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void Svf::reset()
{
    s1 = 0.0f;
    s2 = 0.0f;
}

//==============================================================================
float ShelfCoefs::warpFor (float fs, float f)
{
    // At 32 kHz the cap is 14400 Hz, so an 18 kHz shelf lands there instead of beyond half the
    // sample rate.
    const float fc = std::clamp (f, 10.0f, 0.45f * fs);
    return std::tan (kPi * fc / fs);
}

void ShelfCoefs::setHighShelf (float fs, float f, float q, float db)
{
    setHighShelfWarped (warpFor (fs, f), q, db);
}

void ShelfCoefs::setHighShelfWarped (float warp, float q, float db)
{
    // For 6 dB, A is about 1.41 and A * A about 2.
    const float A = std::pow (10.0f, 0.025f * db); // square root of the linear gain
    const float k = 1.0f / std::max (q, 0.1f);
    // Scaling by the root of A keeps the point of half the dB gain at the requested frequency
    // whatever the gain.
    const float g = warp * std::sqrt (A);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    // At DC the low-pass equals the input and the band-pass is 0, so the gain is m0 + m2 = 1; far
    // above the corner only m0 = A * A remains. At 0 dB m1 and m2 vanish and the shelf passes its
    // input unchanged.
    m0 = A * A;
    m1 = k * (1.0f - A) * A;
    m2 = 1.0f - A * A;
}

//==============================================================================
void OnePoleLowpass::setup (float fs, float f)
{
    pole = std::exp (-kTwoPi * std::min (0.49f * fs, f) / fs);
    // Makes the gain at DC exactly 1, which lets callers subtract the result from the input to get
    // a high-pass.
    inputGain = 1.0f - pole;
}

float OnePoleLowpass::process (float x)
{
    state = flushDenormal (pole * state + inputGain * x);
    return state;
}

//==============================================================================
void Exciter::setup (float fs, const ExciterSplit& split)
{
    // Corners above this are pulled down to it: at 32 kHz the limit is 13440 Hz.
    const float fmax = 0.42f * fs;
    // Band: second-order high-pass, then two pairs of low-passes (Q 0.54 and
    // 1.31, a fourth-order Butterworth-like pair) cascaded into eighth order.
    filters[0].setup (fs, std::min (fmax, split.bandHighPass), 0.71f);
    filters[1].setup (fs, std::min (fmax, split.bandLowPass), 0.54f);
    filters[2].setup (fs, std::min (fmax, split.bandLowPass), 1.31f);
    filters[3].setup (fs, std::min (fmax, split.bandLowPass), 0.54f);
    filters[4].setup (fs, std::min (fmax, split.bandLowPass), 1.31f);
    // Output: fourth-order high-pass that removes the DC of the even term,
    // second-order low-pass above the band.
    filters[5].setup (fs, std::min (fmax, split.outputHighPass), 0.54f);
    filters[6].setup (fs, std::min (fmax, split.outputHighPass), 1.31f);
    filters[7].setup (fs, std::min (fmax, split.outputLowPass), 0.71f);
    thirdShare = split.thirdShare;
}

void Exciter::reset()
{
    for (auto& f : filters)
        f.reset();
    envelope = 0.0f;
}

// ExciterBank::process does the same arithmetic for four lanes at once, so a change to the sound
// has to be made in both.
float Exciter::process (float x, float drive, float bias, float rise, float fall)
{
    float v = filters[0].tick (x).highPass;
    for (int i = 1; i <= 4; ++i)
        v = filters[i].tick (v).lowPass;

    const float magnitude = std::abs (v);
    // Updated before the division below, so that an onset is already normalised by an envelope
    // that has begun to rise.
    envelope = follow (envelope, magnitude, rise, fall);

    // Normalise the band by its envelope so the Chebyshev terms see a full
    // swing, then scale the harmonics back to the band's level.
    const float w = std::clamp (drive * v / (envelope + bias + 0.000001f), -1.0f, 1.0f);
    const float w2 = w * w;
    // Chebyshev polynomials: for w = cos t they give cos 3t and cos 2t, pure harmonics only at
    // full swing. At w = 0.5 the third is -1 and the second -0.5; at w = 0 the second is -1, an
    // offset the output high-passes have to remove.
    const float third = (4.0f * w2 - 3.0f) * w;
    const float second = 2.0f * w2 - 1.0f;
    const float y = (third * thirdShare + second * (1.0f - thirdShare)) * envelope;

    float out = filters[5].tick (y).highPass;
    out = filters[6].tick (out).highPass;
    return filters[7].tick (out).lowPass;
}

//==============================================================================
void ExciterBank::setup (float fs, const ExciterSplit& mid, const ExciterSplit& high)
{
    // Lane order is left mid, left high, right mid, right high. The input vector in process and
    // the sum in AirSection::process rely on it.
    const ExciterSplit* splits[kLanes] = { &mid, &high, &mid, &high };
    for (int lane = 0; lane < kLanes; ++lane)
    {
        // A temporary scalar exciter works out the coefficients, so both versions share one
        // design. Only coefficients are copied; the bank's states stay as they were until reset.
        Exciter e;
        e.setup (fs, *splits[lane]);
        for (int f = 0; f < kFilters; ++f)
        {
            a1[f][lane] = e.filters[f].a1;
            a2[f][lane] = e.filters[f].a2;
            a3[f][lane] = e.filters[f].a3;
            k[f][lane] = e.filters[f].k;
        }
        thirdShare[lane] = e.thirdShare;
    }
}

void ExciterBank::reset()
{
    for (int f = 0; f < kFilters; ++f)
        for (int lane = 0; lane < kLanes; ++lane)
            s1[f][lane] = s2[f][lane] = 0.0f;
    for (float& e : envelope)
        e = 0.0f;
}

namespace
{
using Lanes = LaneVec4;

// The threshold lies far above the subnormal range, so decaying states reach zero before they can
// slow the arithmetic down.
inline Lanes flushLanes (Lanes v)
{
    return laneSelect<Lanes> (laneAbs (v) < 1.0e-20f, laneSplat<Lanes> (0.0f), v);
}

// Svf::tick for four lanes; the states live in registers.
struct SvfLanes
{
    Lanes a1, a2, a3, k, s1, s2;

    void load (const ExciterBank& bank, int f)
    {
        a1 = laneLoad<Lanes> (bank.a1[f]);
        a2 = laneLoad<Lanes> (bank.a2[f]);
        a3 = laneLoad<Lanes> (bank.a3[f]);
        k = laneLoad<Lanes> (bank.k[f]);
        s1 = laneLoad<Lanes> (bank.s1[f]);
        s2 = laneLoad<Lanes> (bank.s2[f]);
    }

    // Only the states go back, since tick leaves the coefficients alone. Without this the filters
    // would start each chunk from the old history.
    void store (ExciterBank& bank, int f) const
    {
        laneStore (bank.s1[f], s1);
        laneStore (bank.s2[f], s2);
    }

    // Low-pass and band-pass; the high-pass is x - k bp - lp.
    void tick (Lanes x, Lanes& lp, Lanes& bp)
    {
        const Lanes d = x - s2;
        bp = a1 * s1 + a2 * d;
        lp = s2 + a2 * s1 + a3 * d;
        // The outputs are the mean of the old and new integrator states, hence the new state is
        // twice the output minus the old one.
        s1 = flushLanes (2.0f * bp - s1);
        s2 = flushLanes (2.0f * lp - s2);
    }

    Lanes lowPass (Lanes x)
    {
        Lanes lp, bp;
        tick (x, lp, bp);
        return lp;
    }

    Lanes highPass (Lanes x)
    {
        Lanes lp, bp;
        tick (x, lp, bp);
        return x - k * bp - lp;
    }
};
} // namespace

// Each sample's bias serves all four lanes, and out[i] receives them in the order set up above.
// States and envelopes are loaded once and stored once, so consecutive calls continue one stream.
void ExciterBank::process (const float* left, const float* right, const float* bias, int n,
                           float drive, float rise, float fall, float (*out)[kLanes])
{
    SvfLanes filters[kFilters];
    for (int f = 0; f < kFilters; ++f)
        filters[f].load (*this, f);
    Lanes env = laneLoad<Lanes> (envelope);
    const Lanes third = laneLoad<Lanes> (thirdShare);
    const Lanes secondShare = 1.0f - third;

    for (int i = 0; i < n; ++i)
    {
        const Lanes x { left[i], left[i], right[i], right[i] };
        Lanes v = filters[0].highPass (x);
        for (int f = 1; f <= 4; ++f)
            v = filters[f].lowPass (v);

        // follow (envelope, |v|, rise, fall)
        const Lanes magnitude = laneAbs (v);
        // Chosen lane by lane, because one band may be rising while another falls.
        const Lanes c = laneSelect<Lanes> (env < magnitude, laneSplat<Lanes> (rise), laneSplat<Lanes> (fall));
        env = flushLanes ((env - magnitude) * c + magnitude);

        // The bias lowers the swing of a band that is weak against the whole signal, and the tiny
        // constant avoids 0 / 0 in silence. With drive 0.7, v and env 0.5 and bias 0.05, w is 0.35
        // / 0.55, about 0.64.
        const Lanes w = laneClamp (drive * v / (env + bias[i] + 0.000001f), -1.0f, 1.0f);
        const Lanes w2 = w * w;
        const Lanes thirdTerm = (4.0f * w2 - 3.0f) * w;
        const Lanes secondTerm = 2.0f * w2 - 1.0f;
        const Lanes y = (thirdTerm * third + secondTerm * secondShare) * env;

        Lanes o = filters[5].highPass (y);
        o = filters[6].highPass (o);
        laneStore (out[i], filters[7].lowPass (o));
    }

    for (int f = 0; f < kFilters; ++f)
        filters[f].store (*this, f);
    laneStore (envelope, env);
}

//==============================================================================
float AirAmountSmoother::step()
{
    const float distance = (current - target) * coefficient;
    // Landing exactly on the target matters: the bypass test in AirSection::process compares with
    // 0, which a decay alone would reach very late.
    current = std::abs (distance) < kThreshold ? target : target + distance;
    return current;
}

void AirAmountSmoother::snap()
{
    current = target;
}

//==============================================================================
void AirSection::prepare (double fs)
{
    // A zero, negative or non-finite rate falls back to 48 kHz, so that no coefficient divides by
    // it.
    sampleRate = (fs > 0.0 && std::isfinite (fs)) ? fs : 48000.0;
    const float f = static_cast<float> (sampleRate);

    for (auto& ch : channels)
    {
        ch.lowpass4500.setup (f, 4500.0f);
    }
    exciters.setup (f, midSplit, highSplit);
    for (auto& lp : detectors[0].lowpass)
        lp.setup (f, 2500.0f);
    for (auto& lp : detectors[1].lowpass)
        lp.setup (f, 7000.0f);

    static constexpr float kShelfHz[3] = { 3000.0f, 10000.0f, 18000.0f };
    for (int i = 0; i < 3; ++i)
        shelfWarp[i] = ShelfCoefs::warpFor (f, kShelfHz[i]);
    // New warps make the old coefficients wrong even where the gains are equal. This must precede
    // reset, whose updateShelves call would otherwise skip them.
    shelvesValid = false;

    amountCoefficient = timeCoefficient (0.030f, f);
    fastRise = timeCoefficient (0.0003f, f);
    fastFall = timeCoefficient (0.025f, f);
    slowRise = timeCoefficient (0.040f, f);
    slowFall = timeCoefficient (0.250f, f);
    exciterRise = timeCoefficient (0.0005f, f);
    exciterFall = timeCoefficient (0.040f, f);
    levelCoefficient = timeCoefficient (0.100f, f);
    midAmount.coefficient = amountCoefficient;
    highAmount.coefficient = amountCoefficient;

    reset();
}

// Leaves the amounts and flat alone, so process can call it after an overflow without a jump in
// the air setting.
void AirSection::clearStates()
{
    for (auto& ch : channels)
    {
        for (auto& s : ch.shelfStates)
            s[0] = s[1] = 0.0f;
        ch.lowpass4500.state = 0.0f;
    }
    exciters.reset();
    for (auto& d : detectors)
    {
        for (auto& lp : d.lowpass)
            lp.state = 0.0f;
        d.fastEnvelope = 0.0f;
        d.slowEnvelope = 0.0f;
    }
    midActivity = 1.0f;
    highActivity = 1.0f;
    hfEnvelope = 0.0f;
    peakEnvelope = 0.0f;
    midShelfDb = 0.0f;
    highShelfDb = 0.0f;
    levelPower = 0.0f;
    level = 0.0f;
    shelfCounter = 0;
    updateShelves (0.0f, 0.0f);
}

// The amounts jump to their targets here instead of gliding.
void AirSection::reset()
{
    clearStates();
    midAmount.snap();
    highAmount.snap();
    flat = true;
}

void AirSection::setAmounts (float mid, float high)
{
    const auto law = [] (float amount)
    {
        const float a = std::isfinite (amount) ? std::clamp (amount, 0.0f, 1.0f) : 0.0f;
        const float rest = 1.0f - a;
        // Rises quickly at first and flattens towards full: 0.5 becomes 0.75. A non-finite amount
        // counts as 0.
        return 1.0f - rest * rest;
    };
    midAmount.target = law (mid);
    highAmount.target = law (high);
}

void AirSection::updateShelves (float midDb, float highDb)
{
    // The frequency warps are fixed by the sample rate (prepare); a shelf
    // whose gain has not moved keeps its coefficients.
    static constexpr float kQ[3] = { 0.55f, 0.55f, 0.6f };
    // The top shelf cuts against the high one: a boost of 10 dB at 10 kHz brings -4.5 dB at 18
    // kHz.
    const float gains[3] = { midDb, highDb, -0.45f * highDb };
    for (int i = 0; i < 3; ++i)
    {
        if (shelvesValid && gains[i] == shelfGainDb[i])
            continue;
        shelves[i].setHighShelfWarped (shelfWarp[i], kQ[i], gains[i]);
        shelfGainDb[i] = gains[i];
    }
    shelvesValid = true;
}

float AirSection::detect (AirDetector& detector, float left, float right, float tonal)
{
    const float lowL = detector.lowpass[0].process (left);
    const float lowR = detector.lowpass[1].process (right);
    // The louder channel drives both, so the stereo image does not shift.
    const float x = std::max (std::abs (left - lowL), std::abs (right - lowR));

    detector.fastEnvelope = follow (detector.fastEnvelope, x, fastRise, fastFall);
    detector.slowEnvelope = follow (detector.slowEnvelope, x, slowRise, slowFall);

    const float fast = detector.fastEnvelope;
    const float slow = detector.slowEnvelope;
    // On an onset the fast envelope leads and r drops; on steady sound or in silence it is near 1.
    // With fast 0.5, slow 0.1 and tonal 1, r is about 0.2 and the result 0.424 / 2.5, about 0.17.
    const float r = std::min ((slow + 0.00001f) / (fast + 0.00001f), 1.0f);
    return (1.0f - 0.6f * (1.0f - r * r)) * tonal / (1.0f + 3.0f * std::max (fast, slow));
}

void AirSection::process (float* left, float* right, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples < 1)
        return;

    // Both the current values and the targets must be 0, or a fade-out would be cut off. The
    // samples are then left untouched, and the states are cleared once so no old tail sounds when
    // air returns.
    if (midAmount.current == 0.0f && midAmount.target == 0.0f
        && highAmount.current == 0.0f && highAmount.target == 0.0f)
    {
        if (! flat)
            reset();
        levelPower = 0.0f;
        level = 0.0f;
        return;
    }

    flat = false;
    const float k = levelCoefficient;

    // In chunks: first everything but the exciters, sample by sample; then
    // the four exciters side by side over the chunk; then the sum.
    constexpr int kChunk = 16;
    for (int start = 0; start < numSamples; start += kChunk)
    {
        // The last chunk may be shorter: 40 samples run as 16, 16 and 8.
        const int n = std::min (kChunk, numSamples - start);
        float* chunkLeft = left + start;
        float* chunkRight = right + start;
        // Kept per sample because the exciters run only after this loop. The input copies also
        // serve the level measurement, as the buffer is overwritten in the last loop.
        float inLeft[kChunk], inRight[kChunk], bias[kChunk];
        float midWeight[kChunk], highWeight[kChunk], shelved[kChunk][2];

        for (int i = 0; i < n; ++i)
        {
            const float a = midAmount.step();
            const float b = highAmount.step();

            // A non-finite sample would poison every recursion below: process it as 0.
            const float in[2] = { isFiniteSample (chunkLeft[i]) ? chunkLeft[i] : 0.0f,
                                  isFiniteSample (chunkRight[i]) ? chunkRight[i] : 0.0f };

            const float peak = std::max (std::abs (in[0]), std::abs (in[1]));
            const float lowL = channels[0].lowpass4500.process (in[0]);
            const float lowR = channels[1].lowpass4500.process (in[1]);
            const float hf = std::max (std::abs (in[0] - lowL), std::abs (in[1] - lowR));

            // The ratio of these two envelopes sets tonal: up to 0.55 it stays 1, at 0.8 it is 1 /
            // (1 + 4 * 0.25) = 0.5.
            peakEnvelope = follow (peakEnvelope, peak, fastRise, fastFall);
            hfEnvelope = follow (hfEnvelope, hf, fastRise, fastFall);

            // Material that is already bright gets less air.
            const float tonal = 1.0f / (1.0f + 4.0f * std::max (hfEnvelope / (peakEnvelope + 0.00001f) - 0.55f, 0.0f));

            midActivity = detect (detectors[0], in[0], in[1], tonal);
            highActivity = detect (detectors[1], in[0], in[1], tonal);

            // Shelf gains: glide up over 30 ms, drop at once.
            const float midTarget = (7.8f * midActivity + 4.2f) * a;
            // Activity never exceeds 1, so at full amount the high shelf stays between 4.9 and 14
            // dB, the mid one between 4.2 and 12 dB.
            const float highTarget = (9.1f * highActivity + 4.9f) * b;
            midShelfDb = midTarget > midShelfDb ? flushDenormal ((midShelfDb - midTarget) * amountCoefficient + midTarget)
                                                : midTarget;
            highShelfDb = highTarget > highShelfDb ? flushDenormal ((highShelfDb - highTarget) * amountCoefficient + highTarget)
                                                   : highTarget;

            if (--shelfCounter < 1)
            {
                // The coefficients follow the gains every fourth sample, which spares most of the
                // power and root calls.
                shelfCounter = 4;
                updateShelves (midShelfDb, highShelfDb);
            }

            inLeft[i] = in[0];
            inRight[i] = in[1];
            // Tied to the input's peak, so the exciter's swing depends on the balance of the bands
            // and hardly on the overall level.
            bias[i] = 0.1f * peakEnvelope;
            midWeight[i] = 0.5f * a * midActivity;
            highWeight[i] = 0.6f * b * highActivity;
            for (int c = 0; c < 2; ++c)
            {
                // The three shelves run in series with coefficients common to both channels, but
                // each channel has its own states.
                float v = in[c];
                for (int sh = 0; sh < 3; ++sh)
                    v = runShelf (shelves[sh], channels[c].shelfStates[sh], v);
                shelved[i][c] = v;
            }
        }

        float excited[kChunk][ExciterBank::kLanes];
        exciters.process (inLeft, inRight, bias, n, 0.7f, exciterRise, exciterFall, excited);

        for (int i = 0; i < n; ++i)
        {
            float out[2];
            for (int c = 0; c < 2; ++c)
            {
                const float em = excited[i][2 * c];
                const float eh = excited[i][2 * c + 1];
                out[c] = shelved[i][c] + em * midWeight[i] + eh * highWeight[i];
            }

            // Measures only what the section adds to the cleaned input, as the mean power of both
            // channels over about 100 ms. A steady difference of 0.1 in each settles at 0.01, a
            // level of 0.1.
            const float dL = out[0] - inLeft[i];
            const float dR = out[1] - inRight[i];
            levelPower = flushDenormal ((1.0f - k) * 0.5f * (dL * dL + dR * dR) + k * levelPower);

            // Only the output is replaced by 0. levelPower took the raw sum, so the check after
            // the loop still notices the overflow.
            chunkLeft[i] = isFiniteSample (out[0]) ? out[0] : 0.0f;
            chunkRight[i] = isFiniteSample (out[1]) ? out[1] : 0.0f;
        }
    }

    // An overflow (absurdly large input) leaves states that would never
    // recover; start the filters again from silence instead.
    if (! std::isfinite (levelPower))
        clearStates();

    level = std::sqrt (levelPower);
}

float AirSection::getLevel() const
{
    // An RMS value, refreshed once at the end of each processed block and 0 while bypassed.
    return level;
}

bool AirSection::isFlat() const
{
    // Changes only in reset and process: raising an amount through setAmounts does not show here
    // until the next block.
    return flat;
}

} // namespace velmora::dsp
