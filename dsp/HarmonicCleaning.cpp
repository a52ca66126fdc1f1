// Harmonics cleaning chain (delay-aligned correlation canceller, DC blocker,
// fourth-order high-pass, drive-dependent cut below 450 Hz, tone filters)
// and the band measurements with their five harmonic probes.

#include "dsp/HarmonicCleaning.h"
#include "dsp/EngineState.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

float bounded (float v, float limit) noexcept
{
    return std::clamp (v, -limit, limit);
}
} // namespace

float boundedSquare (float v) noexcept
{
    const float s = v * v;
    if (s < kPowerSumLimit)
        return s;
    return s >= kPowerSumLimit ? kPowerSumLimit : 0.0f; // NaN counts as 0
}

float onePoleCoefficient (float fs, float f) noexcept
{
    if (f > 0.0f && f < 0.45f * fs)
        return 1.0f - std::exp (-kTwoPi * f / fs);
    return 1.0f;
}

//==============================================================================
void DeltaRing::push (float v) noexcept
{
    writeIndex = (writeIndex + 1) & (kDeltaRingSize - 1);
    samples[writeIndex] = v;
}

float DeltaRing::read (int delay) const noexcept
{
    return samples[(writeIndex - delay) & (kDeltaRingSize - 1)];
}

void DeltaRing::clear() noexcept
{
    std::fill (std::begin (samples), std::end (samples), 0.0f);
    writeIndex = 0;
}

//==============================================================================
void HarmonicProbe::setup (float f, float fs) noexcept
{
    enabled = 0.45f * fs > f;
    if (! enabled)
    {
        clearStates();
        return;
    }
    const float g = std::tan (f * kPi / fs);
    a1 = 1.0f / (1.0f + g * (g + 0.1f));
    a2 = g * a1;
    a3 = g * a2;
}

void HarmonicProbe::process (float in, float m) noexcept
{
    if (! enabled)
    {
        power *= m;
        return;
    }
    const float d = in - state2;
    const float bp = a1 * state1 + a2 * d;
    const float lp = state2 + a2 * state1 + a3 * d;
    state1 = flushTiny (2.0f * bp - state1);
    state2 = flushTiny (2.0f * lp - state2);
    if (! std::isfinite (state1) || ! std::isfinite (state2))
        clearStates();
    // 0.1 bp is the band-pass normalised to unit gain at its centre (Q 10).
    power = (1.0f - m) * boundedSquare (0.1f * bp) + m * power;
}

void HarmonicProbe::clearStates() noexcept
{
    state1 = state2 = 0.0f;
}

void HarmonicProbe::clear() noexcept
{
    *this = HarmonicProbe {};
}

//==============================================================================
HighPassCoefficients harmonicsHighPassFor (int shape, float fc, float fs) noexcept
{
    float fh = shape == static_cast<int> (FilterShape::LowShelf) ? fc : fc * 0.5f;
    fh = std::min (fh, 0.45f * fs);
    const float g = std::tan (kPi * fh / fs);

    HighPassCoefficients c;
    c.k = 1.4142271f;
    c.a1 = 1.0f / (1.0f + g * (g + c.k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
}

float highPassSection (const HighPassCoefficients& c, float* s, float u) noexcept
{
    const float d = u - s[1];
    const float bp = c.a1 * s[0] + c.a2 * d;
    const float lp = s[1] + c.a2 * s[0] + c.a3 * d;
    s[0] = flushTiny (2.0f * bp - s[0]);
    s[1] = flushTiny (2.0f * lp - s[1]);
    return u - c.k * bp - lp;
}

//==============================================================================
void HarmonicEngine::Impl::updateCleaningCoefficients (BandState& b, float fc)
{
    const float fs = static_cast<float> (sampleRate);
    const HighPassCoefficients hp = harmonicsHighPassFor (b.shape, fc, fs);
    b.hpK = hp.k;
    b.hpA1 = hp.a1;
    b.hpA2 = hp.a2;
    b.hpA3 = hp.a3;

    for (int n = 1; n <= kProbeCount; ++n)
        b.probes[n - 1].setup (static_cast<float> (n) * fc, fs);
}

float HarmonicEngine::Impl::cleanHarmonics (BandState& b, ChannelState& c, float delta, float h,
                                            float typeFade, float qualityFadeValue, float& corr)
{
    // The harmonics lag the delta by the oversampler's delay: compare them
    // with the delta of the same instant.
    c.deltaRing.push (delta);
    float aligned = c.deltaRing.read (latencies[quality]);
    if (qualityFadeValue < 1.0f)
    {
        const float p = c.deltaRing.read (latencies[previousQuality]);
        aligned = p + (aligned - p) * qualityFadeValue;
    }

    // DC blocker at 5 Hz.
    float y = h - c.dcInput + dcPole * c.dcOutput;
    c.dcInput = flushTiny (h);
    c.dcOutput = flushTiny (y);

    // Remove the part of the harmonics that follows the delta linearly.
    const float rho = correlationCoefficient;
    const float ySum = bounded (y, kCorrelationInputLimit);
    const float aSum = bounded (aligned, kCorrelationInputLimit);
    c.crossSum = flushTiny ((1.0f - rho) * ySum * aSum + rho * c.crossSum);
    c.autoSum = flushTiny ((1.0f - rho) * aSum * aSum + rho * c.autoSum);
    corr = c.crossSum == 0.0f ? 0.0f : std::clamp (c.crossSum / (c.autoSum + 1.0e-12f), -1.0f, 1.0f);
    y = y - corr * aligned;

    // Fourth-order high-pass at (or an octave below) the band frequency.
    const HighPassCoefficients hpc { b.hpK, b.hpA1, b.hpA2, b.hpA3 };
    const float hp = highPassSection (hpc, c.highPassState[1], highPassSection (hpc, c.highPassState[0], y));

    // Two-pole low-pass at 450 Hz of the high-passed harmonics.
    const float k450 = lowpass450Coefficient;
    const float l1 = c.lowpass450[0] + (hp - c.lowpass450[0]) * k450;
    const float l2 = c.lowpass450[1] + (l1 - c.lowpass450[1]) * k450;
    c.lowpass450[0] = flushTiny (l1);
    c.lowpass450[1] = flushTiny (l2);

    const float highPassShare = b.highPassShare.faded (typeFade);
    const float lowCutShare = b.lowCutShare.faded (typeFade);
    const float z = y + highPassShare * (hp - lowCutShare * l2 - y);

    // Tone: one-pole low-pass of the type, the Tape low band, and the
    // two-pole low-pass of the Bit type.
    const float tone = c.toneState + (z - c.toneState) * b.toneSmoother.current;
    const float low = c.lowState + (z - c.lowState) * b.lowSmoother.current;
    const float bit = b.bitSmoother.current;
    const float b1 = c.bitState[0] + (tone - c.bitState[0]) * bit;
    const float b2 = c.bitState[1] + (b1 - c.bitState[1]) * bit;
    c.toneState = flushTiny (tone);
    c.lowState = flushTiny (low);
    c.bitState[0] = flushTiny (b1);
    c.bitState[1] = flushTiny (b2);

    return low * b.lowMixSmoother.current + b2;
}

//==============================================================================
void HarmonicEngine::Impl::measureBandSample (BandState& b, const BandResults& r0, const BandResults& r1, float weight)
{
    const float m = meterCoefficient;
    const float rest = (1.0f - m) * weight;

    b.mainPower = m * b.mainPower + rest * (boundedSquare (r0.main) + boundedSquare (r1.main));
    const float x = weight * (boundedSquare (r0.harmonics) + boundedSquare (r1.harmonics));
    b.harmonicsPower = m * b.harmonicsPower + (1.0f - m) * x;
    b.fundamentalPower = m * b.fundamentalPower + rest * (boundedSquare (r0.fundamental) + boundedSquare (r1.fundamental));

    const float k = b.harmonicsEnvelope < x ? envelopeAttack : envelopeRelease;
    b.harmonicsEnvelope = (1.0f - k) * x + k * b.harmonicsEnvelope;

    if (b.active)
    {
        b.probes[0].process (r0.fundamental + r1.fundamental, m);
        const float harmonics = r0.harmonics + r1.harmonics;
        for (int n = 1; n < kProbeCount; ++n)
            b.probes[n].process (harmonics, m);
    }
    else
    {
        for (auto& probe : b.probes)
            probe.power *= m;
    }
}

void HarmonicEngine::Impl::finishBandMeters (BandState& b, int /*len*/)
{
    b.mainPower = flushTiny (b.mainPower);
    b.harmonicsPower = flushTiny (b.harmonicsPower);
    b.fundamentalPower = flushTiny (b.fundamentalPower);
    b.harmonicsEnvelope = flushTiny (b.harmonicsEnvelope);
    updateListenGain (b);
    for (auto& probe : b.probes)
        probe.power = flushTiny (probe.power);
}

void HarmonicEngine::Impl::decayIdleBand (BandState& b, int len)
{
    const float decay = std::pow (meterCoefficient, static_cast<float> (len));
    b.mainPower = flushTiny (b.mainPower * decay);
    b.harmonicsPower = flushTiny (b.harmonicsPower * decay);
    b.fundamentalPower = flushTiny (b.fundamentalPower * decay);
    b.harmonicsEnvelope = flushTiny (b.harmonicsEnvelope * decay);
    for (auto& probe : b.probes)
        probe.power = flushTiny (probe.power * decay);

    const float step = static_cast<float> (len) * monitorFadeStep;
    b.soloFade = moveToward (b.soloFade, b.solo ? 1.0f : 0.0f, step);
    b.listenFade = moveToward (b.listenFade, b.listen ? 1.0f : 0.0f, step);
}

} // namespace velmora::dsp
