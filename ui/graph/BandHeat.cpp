/*
 * Turns meter readings into a heat per band and spreads that heat over the frequency axis. target
 * gives the heat the meters call for and step eases the kept value towards it; computeCurve then
 * samples harmonicHeatAt along the axis. The caller owns the heat values and the curve array,
 * which must hold kCurvePoints floats.
 */
#include "ui/graph/BandHeat.h"

#include "dsp/HarmonicEngine.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr float kHarmonicWeights[5] { 1.0f, 0.85f, 0.65f, 0.5f, 0.38f };
    constexpr float kHarmonicWidthOctaves = 0.3f;
    constexpr float kMinFundamentalWidthOctaves = 0.35f;

    float finiteOrZero (float v) { return std::isfinite (v) ? v : 0.0f; }
}

float BandHeat::target (float harmonicsLevel, float bandLevel, float outputPeakLeft, float outputPeakRight)
{
    if (! std::isfinite (harmonicsLevel) || ! std::isfinite (bandLevel) || ! (harmonicsLevel > 0.0f))
        return 0.0f;

    const float reference = std::max ({ bandLevel, finiteOrZero (outputPeakRight), 1e-4f, finiteOrZero (outputPeakLeft) });
    const float position = thdMeterPosition (300.0f * harmonicsLevel / reference);
    // Quiet harmonics stay cool however large their share of the signal: at 0.001 (-60 dB) this is
    // 20 / 24 = 0.83, and at -80 dB it is 0.
    const float loudness = juce::jlimit (0.0f, 1.0f, (std::max (20.0f * std::log10 (harmonicsLevel), -120.0f) + 80.0f) / 24.0f);
    return loudness * position;
}

bool BandHeat::step (float& heat, float target, float dt)
{
    const float old = heat;
    // The rise ignores dt: from 0 towards 1 it goes 0.6, 0.84, 0.936. The fall depends on elapsed
    // time alone.
    const float next = target > old ? old + (target - old) * kRiseFraction
                                    : target + (old - target) * std::exp (-dt / kFallSeconds);
    heat = next < kZeroBelow ? 0.0f : next;
    return std::abs (next - old) > kChangeTolerance;
}

float BandHeat::bandwidthOctaves (float q)
{
    return 2.0f * std::asinh (1.0f / (2.0f * std::max (q, 0.1f))) / std::log (2.0f);
}

float BandHeat::harmonicHeatAt (float frequency, const Source* bands, int numBands)
{
    float heat = 0.0f;
    for (int b = 0; b < numBands; ++b)
    {
        const auto& band = bands[b];
        if (! (band.heat > 0.0f))
            continue;

        const float fundamentalWidth = std::max (bandwidthOctaves (band.q) * 0.5f, kMinFundamentalWidthOctaves);
        float strongest = 0.0f;
        for (int h = 1; h <= 5; ++h)
        {
            // Distance from harmonic h in octaves, negative below it.
            float d = std::log2 (frequency / ((float) h * band.frequency));
            if (band.shape == (int) dsp::FilterShape::LowShelf)
                d = std::max (d, 0.0f);   // everything below the harmonic counts as on it
            else if (band.shape == (int) dsp::FilterShape::HighShelf)
                d = std::min (d, 0.0f);   // everything above

            const float s = h == 1 ? fundamentalWidth : kHarmonicWidthOctaves;
            const float g = std::exp (-0.5f * (d / s) * (d / s)) * kHarmonicWeights[h - 1];
            // The strongest harmonic counts, not the sum, so close harmonics do not add up. For a
            // bell at 1 kHz with q 0.71, 2 kHz gets 0.57 from the fundamental but 0.85 from the
            // second harmonic, so 0.85 is used.
            strongest = std::max (strongest, g);
        }
        heat = std::max (heat, band.heat * strongest);
    }
    return juce::jlimit (0.0f, 1.0f, heat);
}

float BandHeat::curveFrequency (int point)
{
    return 20.0f * std::pow (1000.0f, (float) point / (float) (kCurvePoints - 1));
}

void BandHeat::computeCurve (const Source* bands, int numBands, float* curve,
                             float& hottestHeat, float& hottestFrequency)
{
    hottestHeat = 0.0f;
    for (int j = 0; j < kCurvePoints; ++j)
    {
        const float f = curveFrequency (j);
        curve[j] = harmonicHeatAt (f, bands, numBands);
        if (curve[j] > hottestHeat)
        {
            hottestHeat = curve[j];
            hottestFrequency = f;
        }
    }
}

} // namespace velmora::ui
