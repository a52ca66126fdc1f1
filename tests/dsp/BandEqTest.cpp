// Band equaliser: steady sines measured against the shelf and bell maths,
// parallel bands, channel routings and their switching fade, idle bands and
// the fade of a band switched off.

#include "dsp/BandEq.h"
#include "dsp/HarmonicEngine.h"
#include "tests/dsp/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace velmora::dsp;
using namespace velmora::dsp::test;

namespace
{
constexpr double kFs = 48000.0;
constexpr int kClean = static_cast<int> (SaturationType::Clean);

// Response of dry + delta of the trapezoidal state-variable designs at f:
// the analog prototypes through the bilinear transform prewarped at fc
// (s = j tan(pi f / fs) / g).
std::complex<double> bandResponse (int shape, double fc, double q, double gainDb, double f, double fs)
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const double t = std::tan (kTestPi * fc / fs);
    double k = 1.0 / q, g = t, m0 = 1.0, m1 = 0.0, m2 = 0.0;
    switch (shape)
    {
        case 0: g = t / std::sqrt (a); m1 = k * (a - 1.0); m2 = a * a - 1.0; break;
        case 2: g = t * std::sqrt (a); m0 = a * a; m1 = k * (1.0 - a) * a; m2 = 1.0 - a * a; break;
        default: k = 1.0 / (a * q); m1 = k * (a * a - 1.0); break;
    }
    const std::complex<double> s (0.0, std::tan (kTestPi * f / fs) / g);
    const std::complex<double> den = s * s + k * s + 1.0;
    return m0 + m1 * s / den + m2 / den;
}

// Gain in dB of the engine at f for a steady sine, measured after settling.
double measuredGainDb (const EngineParams& p, double f, double amplitude = 0.25)
{
    const int settle = 24000, window = 48000;
    const std::vector<float> in = makeSine (f, amplitude, settle + window, kFs);
    EngineRig rig (p);
    const StereoBuffer out = rig.run (stereo (in));
    return toDb (toneAmplitude (out.left, settle, window, f, kFs) / toneAmplitude (in, settle, window, f, kFs));
}
} // namespace

TEST (BandEq, FilterShapeFollowsTheBandPosition)
{
    const struct { int band; int shape; } cases[] = {
        { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 5, 1 }, { -1, 1 }, { 100, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (filterShapeForBand (c.band), c.shape) << "band " << c.band;
}

TEST (BandEq, ZeroDecibelsGivesNoDeltaForAnyShapeFrequencyAndQ)
{
    for (int shape = 0; shape < 3; ++shape)
        for (float fc : { 10.0f, 440.0f, 15000.0f, 30000.0f })
            for (float q : { 0.05f, 0.71f, 20.0f })
            {
                const EqCoefficients c = eqCoefficientsFor (shape, fc, q, 0.0f, 48000.0f);
                EXPECT_EQ (c.m0, 0.0f);
                EXPECT_EQ (c.m1, 0.0f);
                EXPECT_EQ (c.m2, 0.0f);
                EXPECT_TRUE (std::isfinite (c.a1) && std::isfinite (c.a2) && std::isfinite (c.a3));
                float state[2] = { 0.0f, 0.0f };
                for (int i = 0; i < 64; ++i)
                    EXPECT_EQ (eqTick (shape, c.a1, c.a2, c.a3, c.m0, c.m1, c.m2, c.regionScale, state,
                                       std::sin (0.37f * static_cast<float> (i))).delta, 0.0f);
            }
}

TEST (BandEq, SteadySinesMatchTheFilterMaths)
{
    const struct Case
    {
        const char* name;
        int band;
        float fc, gainDb, q;
        double testFreq;
        double expectedDb; // a figure that holds for the design, checked against the model too
        double tolerance;
    } cases[] = {
        { "bell +6 dB at its centre",        2, 1000.0f,  6.0f, 0.71f, 1000.0,  6.0,  0.01 },
        { "bell -12 dB at its centre",       2, 1000.0f, -12.0f, 0.71f, 1000.0, -12.0, 0.01 },
        { "bell +6 dB an octave up",         2, 1000.0f,  6.0f, 2.0f,  2000.0,  99.0, 0.0 },
        { "low shelf +6 dB far below",       0,  100.0f,  6.0f, 0.71f,   20.0,  6.0,  0.15 },
        { "low shelf +6 dB at the corner",   0,  100.0f,  6.0f, 0.71f,  100.0,  3.0,  0.01 },
        { "low shelf +6 dB far above",       0,  100.0f,  6.0f, 0.71f, 5000.0,  0.0,  0.01 },
        { "high shelf +6 dB far above",      4, 1000.0f,  6.0f, 0.71f, 18000.0, 6.0,  0.15 },
        { "high shelf +6 dB at the corner",  4, 1000.0f,  6.0f, 0.71f, 1000.0,  3.0,  0.01 },
        { "high shelf +6 dB far below",      4, 1000.0f,  6.0f, 0.71f,   50.0,  0.0,  0.01 },
        { "high shelf -9 dB, Q 2",           4, 3000.0f, -9.0f, 2.0f,  2500.0,  99.0, 0.0 },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const EngineParams p = singleBand (c.band, c.fc, c.gainDb, kClean, c.q);
        const double measured = measuredGainDb (p, c.testFreq);
        const double model = toDb (std::abs (bandResponse (filterShapeForBand (c.band), c.fc, c.q, c.gainDb, c.testFreq, kFs)));
        EXPECT_NEAR (measured, model, 0.01);
        if (c.expectedDb != 99.0)
            EXPECT_NEAR (measured, c.expectedDb, c.tolerance);
    }
}

TEST (BandEq, BandsAddInParallelNotInCascade)
{
    EngineParams p = singleBand (1, 1000.0f, 6.0f, kClean);
    p.bands[2] = p.bands[1];
    // 1 + 2 x 0.995 = 2.99: +9.51 dB, where a cascade would give +12 dB.
    EXPECT_NEAR (measuredGainDb (p, 1000.0), 9.51, 0.01);
}

TEST (BandEq, MixZeroGivesDryPlusTheSumOfTheBandDeltas)
{
    EngineParams all = flatParams (0.0f);
    const float gains[kBandCount] = { 5.0f, -7.0f, 9.0f, 4.0f, -3.0f };
    const float freqs[kBandCount] = { 90.0f, 400.0f, 1500.0f, 4000.0f, 9000.0f };
    for (int b = 0; b < kBandCount; ++b)
    {
        all.bands[b].gainDb = gains[b];
        all.bands[b].freqHz = freqs[b];
        all.bands[b].type = b; // saturating types: mix 0 must keep them out
    }

    const StereoBuffer input { makeNoise (8000, 0.4f, 3u), makeNoise (8000, 0.4f, 4u) };
    EngineRig allRig (all);
    const StereoBuffer out = allRig.run (input);

    std::vector<double> sumL (8000, 0.0), sumR (8000, 0.0);
    for (int b = 0; b < kBandCount; ++b)
    {
        EngineParams one = flatParams (0.0f);
        one.bands[b] = all.bands[b];
        EngineRig rig (one);
        const StereoBuffer o = rig.run (input);
        for (size_t i = 0; i < 8000; ++i)
        {
            sumL[i] += o.left[i] - input.left[i];
            sumR[i] += o.right[i] - input.right[i];
        }
    }

    for (size_t i = 0; i < 8000; ++i)
    {
        ASSERT_NEAR (out.left[i], input.left[i] + sumL[i], 2.0e-6) << i;
        ASSERT_NEAR (out.right[i], input.right[i] + sumR[i], 2.0e-6) << i;
    }
}

TEST (BandEq, RoutingsLeaveWhatTheyDoNotProcessUntouched)
{
    const std::vector<float> a = makeSine (800.0, 0.4, 6000, kFs);
    const std::vector<float> b = makeSine (1300.0, 0.3, 6000, kFs, 1.0);
    std::vector<float> minusA (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        minusA[i] = -a[i];

    const struct Case
    {
        const char* name;
        ChannelMode mode;
        StereoBuffer input;
        bool leftUntouched, rightUntouched;
    } cases[] = {
        { "Left leaves the right channel",   ChannelMode::Left,  { a, b }, false, true },
        { "Right leaves the left channel",   ChannelMode::Right, { a, b }, true, false },
        { "Mid leaves an anti-phase input",  ChannelMode::Mid,   { a, minusA }, true, true },
        { "Mid acts on a mono input",        ChannelMode::Mid,   { a, a }, false, false },
        { "Side leaves a mono input",        ChannelMode::Side,  { a, a }, true, true },
        { "Side acts on an anti-phase input", ChannelMode::Side, { a, minusA }, false, false },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A saturating boost, so that harmonics would show as well.
        EngineParams p = singleBand (2, 1000.0f, 12.0f, static_cast<int> (SaturationType::Tube));
        p.bands[2].channel = static_cast<int> (c.mode);
        EngineRig rig (p);
        const StereoBuffer out = rig.run (c.input);

        bool leftSame = true, rightSame = true;
        for (size_t i = 0; i < a.size(); ++i)
        {
            leftSame = leftSame && out.left[i] == c.input.left[i];
            rightSame = rightSame && out.right[i] == c.input.right[i];
        }
        EXPECT_EQ (leftSame, c.leftUntouched);
        EXPECT_EQ (rightSame, c.rightUntouched);
    }
}

TEST (BandEq, MidAndSideResultsAreAddedWithTheirSigns)
{
    // Mid on a mono input acts like Stereo; Side on an anti-phase input adds
    // the result to the left and subtracts it from the right.
    const std::vector<float> a = makeSine (1000.0, 0.3, 4000, kFs);
    std::vector<float> minusA (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        minusA[i] = -a[i];

    EngineParams side = singleBand (2, 1000.0f, 8.0f, kClean);
    side.bands[2].channel = static_cast<int> (ChannelMode::Side);
    EngineRig sideRig (side);
    const StereoBuffer out = sideRig.run ({ a, minusA });

    EngineParams stereoParams = singleBand (2, 1000.0f, 8.0f, kClean);
    EngineRig stereoRig (stereoParams);
    const StereoBuffer reference = stereoRig.run (stereo (a));

    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], reference.left[i], 1.0e-6f);
        ASSERT_NEAR (out.right[i], -reference.left[i], 1.0e-6f);
    }
}

TEST (BandEq, RoutingChangeFadesWithoutAClick)
{
    const int n = 9600, switchAt = 4800;
    const std::vector<float> in = makeSine (1000.0, 0.5, n, kFs);
    // Linear, so that the only thing that moves is the routing fade (a
    // saturating band also restarts its region power and drives harder for
    // a moment, which changes the waveform but is no click).
    EngineParams p = singleBand (2, 1000.0f, 12.0f, kClean);
    EngineParams left = p;
    left.bands[2].channel = static_cast<int> (ChannelMode::Left);

    EngineRig rig (p);
    StereoBuffer buffer = stereo (in);
    rig.engine.process (buffer.left.data(), buffer.right.data(), switchAt);
    rig.engine.setParameters (left);
    rig.engine.process (buffer.left.data() + switchAt, buffer.right.data() + switchAt, n - switchAt);

    // The steady boosted sine's own largest step bounds every step of the fade.
    const float ownStep = maxStep (buffer.left, switchAt - 960, 960);
    EXPECT_LE (maxStep (buffer.left, switchAt, 1920), ownStep * 1.02f);
    EXPECT_LE (maxStep (buffer.right, switchAt, 1920), ownStep * 1.02f);

    // About 8 ms out, the band cleared, 8 ms back in on the left only: 30 ms
    // later the right channel is dry, the left boosted again.
    const int later = switchAt + 1440;
    for (int i = later; i < n; ++i)
        ASSERT_EQ (buffer.right[static_cast<size_t> (i)], in[static_cast<size_t> (i)]) << i;
    const double before = toneAmplitude (buffer.left, switchAt - 2400, 2400, 1000.0, kFs);
    EXPECT_NEAR (toDb (toneAmplitude (buffer.left, later, 2400, 1000.0, kFs) / before), 0.0, 1.0);

    // Halfway through the fade-out the band's contribution is partly gone.
    double dip = 1.0e9;
    for (int i = switchAt; i < switchAt + 480; i += 48)
        dip = std::min (dip, toneAmplitude (buffer.left, i, 96, 1000.0, kFs));
    EXPECT_LT (dip, 0.5 * 1.2);
}

TEST (BandEq, BandReturningToZeroDecibelsGoesIdleAndPassesExactly)
{
    const int n = 24000;
    const std::vector<float> in = makeSine (700.0, 0.5, n, kFs);
    EngineParams p = singleBand (1, 700.0f, 6.0f, static_cast<int> (SaturationType::Tape), 3.0f);
    EngineParams flat = p;
    flat.bands[1].gainDb = 0.0f;

    EngineRig rig (p);
    StereoBuffer buffer = stereo (in);
    rig.engine.process (buffer.left.data(), buffer.right.data(), 4800);
    rig.engine.setParameters (flat);
    rig.engine.process (buffer.left.data() + 4800, buffer.right.data() + 4800, n - 4800);

    // The gain snaps to exactly 0 dB, the band turns idle and contributes exactly 0.
    for (int i = n - 4800; i < n; ++i)
        ASSERT_EQ (buffer.left[static_cast<size_t> (i)], in[static_cast<size_t> (i)]) << i;
}

TEST (BandEq, BandSwitchedOffGlidesToZeroDecibelsOverAbout20ms)
{
    const int n = 33600, offAt = 9600;
    const std::vector<float> in = makeSine (1000.0, 0.25, n, kFs);
    EngineParams p = singleBand (2, 1000.0f, 12.0f, kClean);
    EngineParams off = p;
    off.bands[2].on = false;

    EngineRig rig (p);
    StereoBuffer buffer = stereo (in);
    rig.engine.process (buffer.left.data(), buffer.right.data(), offAt);
    rig.engine.setParameters (off);
    rig.engine.process (buffer.left.data() + offAt, buffer.right.data() + offAt, n - offAt);

    auto contribution = [&] (int start)
    {
        float m = 0.0f;
        for (int i = start; i < start + 48; ++i)
            m = std::max (m, std::abs (buffer.left[static_cast<size_t> (i)] - in[static_cast<size_t> (i)]));
        return m;
    };
    const float initial = contribution (offAt - 96);
    ASSERT_GT (initial, 0.7f); // (10^0.6 - 1) x 0.25

    // Gain in dB falls as 12 exp(-t / 20 ms): still most of it after 2 ms,
    // a fraction after 20 ms; the gain snaps to exactly 0 dB after about
    // 280 ms (12 dB down to the 0.00001 dB threshold), and the band idles.
    EXPECT_GT (contribution (offAt + 96), 0.6f * initial);
    const float at20ms = contribution (offAt + 960);
    EXPECT_GT (at20ms, 0.1f * initial);
    EXPECT_LT (at20ms, 0.4f * initial);
    EXPECT_LT (contribution (offAt + 7200), 0.001f * initial);
    EXPECT_EQ (contribution (offAt + 19200), 0.0f);
}
