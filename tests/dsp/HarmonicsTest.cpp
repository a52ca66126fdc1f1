// Saturation through the engine: which bands generate harmonics, mix and
// de-emphasis, aliasing against the oversampling, crossfades of type and
// quality, and the harmonic meters against signals whose spectra are known.

#include "dsp/HarmonicEngine.h"
#include "tests/dsp/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora::dsp;
using namespace velmora::dsp::test;

namespace
{
constexpr double kFs = 48000.0;
using ST = SaturationType;

int typeIndex (ST t)
{
    return static_cast<int> (t);
}

struct Spectrum
{
    double fundamental, h2, h3; // amplitudes relative to the input amplitude
};

Spectrum measureSpectrum (const EngineParams& p, double f, double amplitude)
{
    const int settle = 9600, window = 9600;
    EngineRig rig (p);
    const StereoBuffer out = rig.run (stereo (makeSine (f, amplitude, settle + window, kFs)));
    return { toneAmplitude (out.left, settle, window, f, kFs) / amplitude,
             toneAmplitude (out.left, settle, window, 2.0 * f, kFs) / amplitude,
             toneAmplitude (out.left, settle, window, 3.0 * f, kFs) / amplitude };
}

const ST kSaturatingTypes[] = { ST::Tube, ST::WarmTube, ST::Solid, ST::Tape, ST::ClassB, ST::Diode,
                                ST::Digital, ST::Bit, ST::Rectify, ST::HalfRectify };
} // namespace

TEST (Harmonics, BoostsSaturateAndCutsStayClean)
{
    for (ST type : kSaturatingTypes)
    {
        SCOPED_TRACE (typeIndex (type));
        const Spectrum boost = measureSpectrum (singleBand (2, 1000.0f, 12.0f, typeIndex (type), 0.71f, 100.0f), 1000.0, 0.3);
        EXPECT_GT (toDb (std::max (boost.h2, boost.h3)), -60.0);

        const Spectrum cut = measureSpectrum (singleBand (2, 1000.0f, -12.0f, typeIndex (type), 0.71f, 100.0f), 1000.0, 0.3);
        EXPECT_LT (toDb (std::max (cut.h2, cut.h3)), -110.0);
        EXPECT_NEAR (toDb (cut.fundamental), -12.0, 0.01);
    }

    const Spectrum clean = measureSpectrum (singleBand (2, 1000.0f, 12.0f, typeIndex (ST::Clean), 0.71f, 100.0f), 1000.0, 0.3);
    EXPECT_LT (toDb (std::max (clean.h2, clean.h3)), -110.0);
}

TEST (Harmonics, SymmetricShapersAddOddHarmonicsAndRectifiersEven)
{
    const Spectrum tube = measureSpectrum (singleBand (2, 1000.0f, 12.0f, typeIndex (ST::Tube)), 1000.0, 0.3);
    EXPECT_GT (tube.h3, 100.0 * tube.h2);

    const Spectrum half = measureSpectrum (singleBand (2, 1000.0f, 12.0f, typeIndex (ST::HalfRectify)), 1000.0, 0.3);
    EXPECT_GT (half.h2, 100.0 * half.h3);
}

TEST (Harmonics, CleanBoostReadsNoDistortion)
{
    EngineRig rig (singleBand (2, 1000.0f, 12.0f, typeIndex (ST::Clean)));
    rig.run (stereo (makeSine (1000.0, 0.3, 9600, kFs)));

    EXPECT_GT (rig.engine.getBandLevel (2), 0.1f);
    EXPECT_EQ (rig.engine.getHarmonicsLevel (2), 0.0f);
    EXPECT_EQ (rig.engine.getBandThd (2), 0.0f);
    EXPECT_EQ (rig.engine.getEvenOddBalance (2), 0.5f);
    EXPECT_EQ (rig.engine.getTotalThd(), 0.0f);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (rig.engine.getHarmonicRatio (2, k), 0.0f);
}

TEST (Harmonics, MixZeroAddsNothingToTheEqualiser)
{
    // At mix 0 every type gives exactly what the linear (Clean) band gives:
    // the dry signal plus the EQ delta.
    const StereoBuffer input { makeNoise (6000, 0.5f, 11u), makeNoise (6000, 0.5f, 12u) };
    EngineParams linear = singleBand (2, 900.0f, 10.0f, typeIndex (ST::Clean));
    linear.quality = 2;
    EngineRig linearRig (linear);
    const StereoBuffer expected = linearRig.run (input);

    for (ST type : kSaturatingTypes)
    {
        SCOPED_TRACE (typeIndex (type));
        EngineParams p = linear;
        p.bands[2].type = typeIndex (type);
        p.mix = 0.0f;
        EngineRig rig (p);
        const StereoBuffer out = rig.run (input);
        for (size_t i = 0; i < 6000; ++i)
        {
            ASSERT_EQ (out.left[i], expected.left[i]) << i;
            ASSERT_EQ (out.right[i], expected.right[i]) << i;
        }
        EXPECT_EQ (rig.engine.getHarmonicsLevel (2), 0.0f);
    }
}

TEST (Harmonics, DeEmphasisKeepsABoostsHarmonicsAndLeavesCutsAlone)
{
    EngineParams boost = singleBand (2, 1000.0f, 12.0f, typeIndex (ST::Tube));
    boost.deEmphasis = true;
    const Spectrum s = measureSpectrum (boost, 1000.0, 0.3);
    EXPECT_NEAR (toDb (s.fundamental), 0.0, 0.5); // the +12 dB boost is gone...
    EXPECT_GT (toDb (s.h3), -50.0);                // ...its harmonics stay

    // A cutting band is not affected at all.
    const StereoBuffer input = stereo (makeNoise (6000, 0.5f, 5u));
    EngineParams cut = singleBand (2, 1000.0f, -6.0f, typeIndex (ST::Tube));
    EngineRig plain (cut);
    cut.deEmphasis = true;
    EngineRig deEmphasised (cut);
    const StereoBuffer a = plain.run (input), b = deEmphasised.run (input);
    for (size_t i = 0; i < 6000; ++i)
        ASSERT_EQ (a.left[i], b.left[i]) << i;
}

TEST (Harmonics, OversamplingReducesAliasing)
{
    // 15 kHz through a hard-driven band: every harmonic lies above 24 kHz
    // and folds back onto multiples of 3 kHz (30 kHz to 18 kHz, 45 kHz to
    // 3 kHz, 60 kHz to 12 kHz, ...), where the input has nothing.
    const int settle = 9600, window = 9600;
    const double aliasFrequencies[] = { 3000.0, 6000.0, 9000.0, 12000.0, 18000.0, 21000.0 };

    for (ST type : { ST::Digital, ST::Tube })
    {
        SCOPED_TRACE (typeIndex (type));
        double aliasPower[3] {};
        for (int q = 0; q < 3; ++q)
        {
            EngineParams p = singleBand (3, 15000.0f, 18.0f, typeIndex (type), 0.71f, 100.0f);
            p.driveMode = 2;
            p.quality = q;
            EngineRig rig (p);
            const StereoBuffer out = rig.run (stereo (makeSine (15000.0, 0.5, settle + window, kFs)));
            for (double f : aliasFrequencies)
                aliasPower[q] += std::pow (toneAmplitude (out.left, settle, window, f, kFs), 2.0);
        }
        EXPECT_GT (aliasPower[0], 1.0e-4);
        EXPECT_LT (aliasPower[1], aliasPower[0] * 0.01); // at least 20 dB less
        EXPECT_LT (aliasPower[2], aliasPower[1]);
    }
}

TEST (Harmonics, TypeAndQualityChangesCrossfadeWithoutSteps)
{
    const struct Case
    {
        const char* name;
        ST fromType, toType;
        int fromQuality, toQuality;
    } cases[] = {
        { "Tube to Digital",        ST::Tube, ST::Digital, 0, 0 },
        { "Solid to HalfRectify",   ST::Solid, ST::HalfRectify, 0, 0 },
        { "Clean to Tube",          ST::Clean, ST::Tube, 0, 0 },
        { "Tape to Clean",          ST::Tape, ST::Clean, 1, 1 },
        { "Normal to 16x",          ST::Diode, ST::Diode, 0, 2 },
        { "16x to 4x",              ST::ClassB, ST::ClassB, 2, 1 },
    };

    const int n = 14400, switchAt = 4800;
    const std::vector<float> in = makeSine (300.0, 0.4, n, kFs);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineParams from = singleBand (2, 300.0f, 12.0f, typeIndex (c.fromType), 0.71f, 100.0f);
        from.quality = c.fromQuality;
        EngineParams to = from;
        to.bands[2].type = typeIndex (c.toType);
        to.quality = c.toQuality;

        EngineRig rig (from);
        StereoBuffer buffer = stereo (in);
        rig.engine.process (buffer.left.data(), buffer.right.data(), switchAt);
        rig.engine.setParameters (to);
        rig.engine.process (buffer.left.data() + switchAt, buffer.right.data() + switchAt, n - switchAt);

        const float before = maxStep (buffer.left, switchAt - 1600, 1600);
        const float after = maxStep (buffer.left, n - 3200, 3200);
        // A little headroom: when harmonics start, the correlation canceller
        // needs about 60 ms to take their linear part out again.
        EXPECT_LE (maxStep (buffer.left, switchAt, 2400), std::max (before, after) * 1.12f);
    }
}

TEST (Harmonics, BandLevelOfALinearBoostIsTheRmsOfItsDelta)
{
    const std::vector<float> a = makeSine (1000.0, 0.4, 19200, kFs);
    std::vector<float> minusA (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        minusA[i] = -a[i];

    const struct { const char* name; ChannelMode mode; StereoBuffer input; } cases[] = {
        { "Stereo", ChannelMode::Stereo, { a, a } },
        { "Left", ChannelMode::Left, { a, minusA } },
        { "Side", ChannelMode::Side, { a, minusA } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineParams p = singleBand (2, 1000.0f, 6.0f, typeIndex (ST::Tube), 0.71f, 0.0f);
        p.bands[2].channel = static_cast<int> (c.mode);
        EngineRig rig (p);
        rig.run (c.input);
        // The delta at the centre is 0.995 times the input: RMS 0.995 x 0.4 / sqrt 2.
        EXPECT_NEAR (rig.engine.getBandLevel (2), 0.9952624 * 0.4 / std::sqrt (2.0), 0.002);
        EXPECT_EQ (rig.engine.getHarmonicsLevel (2), 0.0f);
    }
}

TEST (Harmonics, RatiosOfAHalfWaveRectifierMatchItsFourierSeries)
{
    // HalfRectify adds (k - 1) x below 0: a half-wave rectified sine of
    // amplitude (1 - k) A, whose even harmonics are (1 - k) A 2 / (pi (n^2 - 1))
    // and whose odd ones above the fundamental vanish. +6 dB in Subtle mode
    // drives with 1 + 6 / 18, so k = 0.5 - 0.15 log2(4/3); the fundamental
    // probe sees the delta (amplitude A) and the harmonics carry the mix
    // gain 1.7 at 50 %.
    const double k = 0.5 - 0.15 * std::log2 (4.0 / 3.0);
    const double g = 1.7;
    const double expectedH2 = g * (1.0 - k) * 2.0 / (3.0 * kTestPi);
    const double expectedH4 = g * (1.0 - k) * 2.0 / (15.0 * kTestPi);

    EngineRig rig (singleBand (2, 1000.0f, 6.0f, typeIndex (ST::HalfRectify)));
    rig.run (stereo (makeSine (1000.0, 0.3, 24000, kFs)));

    EXPECT_NEAR (rig.engine.getHarmonicRatio (2, 0), expectedH2, 0.03 * expectedH2);
    // The Q 10 probe at 4 kHz still hears a little of the far larger H2.
    EXPECT_NEAR (rig.engine.getHarmonicRatio (2, 2), expectedH4, 0.1 * expectedH4);
    EXPECT_LT (rig.engine.getHarmonicRatio (2, 1), 0.2 * expectedH2);
    EXPECT_LT (rig.engine.getHarmonicRatio (2, 3), 0.2 * expectedH2);
    EXPECT_GT (rig.engine.getEvenOddBalance (2), 0.9f);

    // Distortion of the band: harmonics RMS over the linear part's RMS.
    const double allEven = g * (1.0 - k) * std::sqrt ([]
    {
        double s = 0.0;
        for (int n = 2; n < 200; n += 2)
            s += std::pow (2.0 / (kTestPi * (n * n - 1.0)), 2.0);
        return s;
    }());
    EXPECT_NEAR (rig.engine.getBandThd (2), 100.0 * allEven, 0.05 * 100.0 * allEven);
}

TEST (Harmonics, BalanceOfOddOnlyShaperLeansOdd)
{
    EngineRig rig (singleBand (2, 1000.0f, 9.0f, typeIndex (ST::Tube)));
    rig.run (stereo (makeSine (1000.0, 0.3, 24000, kFs)));
    EXPECT_GT (rig.engine.getHarmonicRatio (2, 1), 0.0f);
    EXPECT_LT (rig.engine.getEvenOddBalance (2), 0.1f);
}

TEST (Harmonics, ProbesAbove045FsReadZero)
{
    // 6 kHz at 48 kHz: 24 and 30 kHz lie above 21.6 kHz.
    EngineRig rig (singleBand (2, 6000.0f, 12.0f, typeIndex (ST::WarmTube)));
    rig.run (stereo (makeSine (6000.0, 0.3, 24000, kFs)));
    EXPECT_GT (rig.engine.getHarmonicRatio (2, 0) + rig.engine.getHarmonicRatio (2, 1), 0.0f);
    EXPECT_EQ (rig.engine.getHarmonicRatio (2, 2), 0.0f);
    EXPECT_EQ (rig.engine.getHarmonicRatio (2, 3), 0.0f);
}

TEST (Harmonics, MetersOfABandThatGoesIdleDecaySmoothly)
{
    EngineParams p = singleBand (2, 1000.0f, 9.0f, typeIndex (ST::Tube));
    EngineParams flat = p;
    flat.bands[2].gainDb = 0.0f;
    const std::vector<float> in = makeSine (1000.0, 0.3, 48000, kFs);

    EngineRig rig (p);
    StereoBuffer buffer = stereo (in);
    const int block = 480;
    rig.engine.process (buffer.left.data(), buffer.right.data(), 9600);
    rig.engine.setParameters (flat);

    // Find the first block that passes the input exactly: the band is idle.
    int pos = 9600;
    bool idle = false;
    while (! idle && pos + block <= buffer.size())
    {
        rig.engine.process (buffer.left.data() + pos, buffer.right.data() + pos, block);
        idle = std::equal (buffer.left.begin() + pos, buffer.left.begin() + pos + block, in.begin() + pos);
        pos += block;
    }
    ASSERT_TRUE (idle);

    // Its meters keep their values and fall by exp(-t / 160 ms) in level.
    const double perBlock = std::exp (-static_cast<double> (block) / (2.0 * 0.080 * kFs));
    float level = rig.engine.getBandLevel (2);
    float harmonics = rig.engine.getHarmonicsLevel (2);
    ASSERT_GT (level, 0.0f);
    ASSERT_GT (harmonics, 0.0f);
    for (int i = 0; i < 5; ++i)
    {
        rig.engine.process (buffer.left.data() + pos, buffer.right.data() + pos, block);
        pos += block;
        EXPECT_NEAR (rig.engine.getBandLevel (2) / level, perBlock, 1.0e-3);
        EXPECT_NEAR (rig.engine.getHarmonicsLevel (2) / harmonics, perBlock, 1.0e-3);
        level = rig.engine.getBandLevel (2);
        harmonics = rig.engine.getHarmonicsLevel (2);
    }
}
