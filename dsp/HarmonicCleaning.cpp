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
} // namespace

float onePoleCoefficient (float fs, float f) noexcept
{
    // At 48 kHz, 450 Hz gives 1 - exp(-0.0589), about 0.057. NaN fails both comparisons and ends
    // at 1 as well.
    if (f > 0.0f && f < 0.45f * fs)
        return 1.0f - std::exp (-kTwoPi * f / fs);
    return 1.0f;
}

//==============================================================================
void DeltaRing::clear() noexcept
{
    std::fill (std::begin (samples), std::end (samples), 0.0f);
    writeIndex = 0;
}

//==============================================================================
void HarmonicProbe::setup (float f, float fs) noexcept
{
    // At 48 kHz the limit is 21.6 kHz: the fourth multiple of 5 kHz still gets a probe, the fifth
    // does not.
    enabled = 0.45f * fs > f;
    if (! enabled)
    {
        // The power is kept, so the meter of a disabled probe fades through process instead of
        // dropping to 0.
        clearStates();
        return;
    }
    // The tangent makes up for the frequency warping of the trapezoidal filter. The 0.1 in a1 is 1
    // / Q and belongs with the 0.1 in process; changing one alone would spoil the unit gain at the
    // centre.
    const float g = std::tan (f * kPi / fs);
    a1 = 1.0f / (1.0f + g * (g + 0.1f));
    a2 = g * a1;
    a3 = g * a2;
}

void HarmonicProbe::clearStates() noexcept
{
    state1 = state2 = 0.0f;
}

// Unlike clearStates, this also drops the coefficients, the power and the enabled flag, so the
// probe stays off until setup runs again.
void HarmonicProbe::clear() noexcept
{
    *this = HarmonicProbe {};
}

//==============================================================================
HighPassCoefficients harmonicsHighPassFor (int shape, float fc, float fs) noexcept
{
    float fh = shape == static_cast<int> (FilterShape::LowShelf) ? fc : fc * 0.5f;
    // Keeps the tangent's argument at or below 0.45 pi, short of its pole at pi / 2.
    fh = std::min (fh, 0.45f * fs);
    const float g = std::tan (kPi * fh / fs);

    HighPassCoefficients c;
    c.k = 1.4142271f;
    c.a1 = 1.0f / (1.0f + g * (g + c.k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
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

    // probes[0] sits on the band frequency itself, which publishMeters relies on as the reference
    // for the others.
    for (int n = 1; n <= kProbeCount; ++n)
        b.probes[n - 1].setup (static_cast<float> (n) * fc, fs);
}

//==============================================================================
void HarmonicEngine::Impl::finishBandMeters (BandState& b, int /*len*/)
{
    // Flushing lets a fading power reach exactly 0, the value metersResting tests for.
    b.mainPower = flushTiny (b.mainPower);
    b.harmonicsPower = flushTiny (b.harmonicsPower);
    b.fundamentalPower = flushTiny (b.fundamentalPower);
    b.harmonicsEnvelope = flushTiny (b.harmonicsEnvelope);
    updateListenGain (b);
    for (auto& probe : b.probes)
        probe.power = flushTiny (probe.power);
}

bool BandState::metersResting() const noexcept
{
    bool resting = mainPower == 0.0f && harmonicsPower == 0.0f && fundamentalPower == 0.0f
                && harmonicsEnvelope == 0.0f
                && soloFade == (solo ? 1.0f : 0.0f) && listenFade == (listen ? 1.0f : 0.0f);
    for (const auto& probe : probes)
        resting = resting && probe.power == 0.0f;
    return resting;
}

void HarmonicEngine::Impl::decayIdleBand (BandState& b, int len)
{
    if (b.metersResting())
        return;

    // One table entry stands for len single-sample decays, so the result does not depend on how a
    // block is split. The clamp guards the table's bounds.
    const float decay = meterDecay[std::clamp (len, 0, kControlInterval)];
    b.mainPower = flushTiny (b.mainPower * decay);
    b.harmonicsPower = flushTiny (b.harmonicsPower * decay);
    b.fundamentalPower = flushTiny (b.fundamentalPower * decay);
    b.harmonicsEnvelope = flushTiny (b.harmonicsEnvelope * decay);
    for (auto& probe : b.probes)
        probe.power = flushTiny (probe.power * decay);

    // At 48 kHz, 16 samples move a fade by 16 / 480, about 0.033.
    const float step = static_cast<float> (len) * monitorFadeStep;
    b.soloFade = moveToward (b.soloFade, b.solo ? 1.0f : 0.0f, step);
    b.listenFade = moveToward (b.listenFade, b.listen ? 1.0f : 0.0f, step);
}

} // namespace velmora::dsp
