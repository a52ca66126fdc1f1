// Monitor buses: solo gives the band region, listen the band's harmonics
// with an automatic gain and a soft clip, listen wins over solo, and the
// plain output returns when both are released.

#include "dsp/HarmonicEngine.h"
#include "dsp/MonitorMix.h"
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
constexpr int kTube = static_cast<int> (SaturationType::Tube);

// |k bp|: the unit-gain band-pass of the bell's state-variable filter
// (bilinear, prewarped at fc), with k = 1 / (A Q).
double bellRegionMagnitude (double fc, double q, double gainDb, double f)
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const double k = 1.0 / (a * q);
    const std::complex<double> s (0.0, std::tan (kTestPi * f / kFs) / std::tan (kTestPi * fc / kFs));
    return std::abs (k * s / (s * s + k * s + 1.0));
}

EngineParams soloBand (int band, float freq, float gainDb, int type)
{
    EngineParams p = singleBand (band, freq, gainDb, type);
    p.bands[band].solo = true;
    return p;
}
} // namespace

TEST (MonitorMix, SoftClipIsLinearToAKneeAndNeverReachesOne)
{
    const struct { float in; float out; float tolerance; } cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.5f, 0.0f },
        { -0.7f, -0.7f, 0.0f },
        { 2.0f, 0.99990f, 0.00002f }, // 0.7 + 0.3 tanh(1.3 x 3.33)
        { -2.0f, -0.99990f, 0.00002f },
        { 0.8f, 0.7f + 0.3f * std::tanh (0.1f * 3.3333333f), 1.0e-6f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (softClip (c.in), c.out, c.tolerance) << c.in;

    float previous = 0.0f;
    for (float v = 0.0f; v < 50.0f; v += 0.01f)
    {
        const float y = softClip (v);
        ASSERT_GE (y, previous) << v; // monotonic
        ASSERT_LE (y, 1.0f) << v;
        previous = y;
    }
    EXPECT_LE (softClip (1.0e30f), 1.0f);
}

TEST (MonitorMix, ListenGainIsLimitedToOneThroughOneHundred)
{
    const float target = 0.19952623f;
    const struct { float envelope; float gain; } cases[] = {
        { 1.0f, 1.0f },                           // loud harmonics: never below 1
        { target * target / 4.0f, 2.0f },         // half the target RMS: +6 dB
        { 1.0e-6f, 100.0f },                      // -60 dB RMS: limited to +40 dB
        { 0.0f, 100.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (listenGainFor (c.envelope, target, 100.0f), c.gain, 1.0e-4f * c.gain) << c.envelope;
}

TEST (MonitorMix, SoloGivesTheBandRegion)
{
    const struct Case
    {
        const char* name;
        float gainDb;
        bool deEmphasis;
        double testFreq;
        double expectedGain;
    } cases[] = {
        { "0 dB bell at its centre",        0.0f, false, 1000.0, bellRegionMagnitude (1000.0, 0.71, 0.0, 1000.0) },
        { "0 dB bell two octaves down",     0.0f, false, 250.0, bellRegionMagnitude (1000.0, 0.71, 0.0, 250.0) },
        { "0 dB bell two octaves up",       0.0f, false, 4000.0, bellRegionMagnitude (1000.0, 0.71, 0.0, 4000.0) },
        { "+6 dB bell carries its gain",    6.0f, false, 1000.0, std::pow (10.0, 0.3) },
        { "+6 dB with de-emphasis is unit", 6.0f, true, 1000.0, 1.0 },
        { "-6 dB bell off centre",          -6.0f, false, 1800.0,
                                            std::pow (10.0, -0.3) * bellRegionMagnitude (1000.0, 0.71, -6.0, 1800.0) },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineParams p = soloBand (2, 1000.0f, c.gainDb, kClean);
        p.deEmphasis = c.deEmphasis;
        p.bands[0].gainDb = 8.0f; // another band, silenced by the solo
        EngineRig rig (p);
        const std::vector<float> in = makeSine (c.testFreq, 0.3, 14400, kFs);
        const StereoBuffer out = rig.run (stereo (in));
        const double gain = toneAmplitude (out.left, 4800, 9600, c.testFreq, kFs) / 0.3;
        EXPECT_NEAR (toDb (gain), toDb (c.expectedGain), 0.01);
    }
}

TEST (MonitorMix, SoloFadesInAndReleasesToThePlainOutput)
{
    const int n = 24000, soloAt = 4800, releaseAt = 14400;
    const std::vector<float> in = makeSine (250.0, 0.3, n, kFs);
    EngineParams plain = singleBand (2, 1000.0f, 0.0f, kTube);
    EngineParams soloed = plain;
    soloed.bands[2].solo = true;

    EngineRig rig (plain);
    StereoBuffer buffer = stereo (in);
    auto runTo = [&, pos = 0] (int end) mutable
    {
        rig.engine.process (buffer.left.data() + pos, buffer.right.data() + pos, end - pos);
        pos = end;
    };
    runTo (soloAt);
    rig.engine.setParameters (soloed);
    runTo (releaseAt);
    rig.engine.setParameters (plain);
    runTo (n);

    // 20 ms after engaging, the output is the region alone (250 Hz lies two
    // octaves below the band).
    const double expected = bellRegionMagnitude (1000.0, 0.71, 0.0, 250.0);
    EXPECT_NEAR (toDb (toneAmplitude (buffer.left, soloAt + 960, 4800, 250.0, kFs) / 0.3), toDb (expected), 0.01);

    // The fade takes about 10 ms: no sudden drop at the switch.
    EXPECT_GT (maxAbs (buffer.left, soloAt + 16, 48), 0.2f);

    // After the release the 10 ms fades run out, the band turns idle again
    // and the input passes exactly.
    for (int i = releaseAt + 960; i < n; ++i)
        ASSERT_EQ (buffer.left[static_cast<size_t> (i)], in[static_cast<size_t> (i)]) << i;
}

TEST (MonitorMix, SoloOfABandThatIsOffDoesNothing)
{
    EngineParams p = soloBand (2, 1000.0f, 6.0f, kTube);
    p.bands[2].on = false;
    p.bands[3].listen = true; // a listen flag of a band at 0 dB that is off
    p.bands[3].on = false;
    const StereoBuffer input = stereo (makeNoise (4800, 0.5f));
    EngineRig rig (p);
    const StereoBuffer out = rig.run (input);
    for (size_t i = 0; i < 4800; ++i)
        ASSERT_EQ (out.left[i], input.left[i]) << i;
}

TEST (MonitorMix, ListenOutputStaysWithinOne)
{
    EngineParams p = flatParams (100.0f);
    p.driveMode = 2;
    for (int b = 0; b < kBandCount; ++b)
    {
        p.bands[b].gainDb = 18.0f;
        p.bands[b].type = b % 2 == 0 ? static_cast<int> (SaturationType::Digital) : static_cast<int> (SaturationType::Rectify);
        p.bands[b].freqHz = 100.0f * std::pow (4.0f, static_cast<float> (b));
        p.bands[b].listen = true;
    }
    EngineRig rig (p);
    const StereoBuffer out = rig.run ({ makeNoise (24000, 1.0f, 1u), makeNoise (24000, 1.0f, 2u) });
    EXPECT_LE (maxAbs (out.left, 0, 24000), 1.0f);
    EXPECT_LE (maxAbs (out.right, 0, 24000), 1.0f);
    EXPECT_GT (maxAbs (out.left, 0, 24000), 0.5f);
}

TEST (MonitorMix, ListenBringsHarmonicsTowardMinus14DbWithAtMost40DbOfGain)
{
    const struct { const char* name; double amplitude; bool limited; } cases[] = {
        { "moderate harmonics reach the target", 0.3, false },
        { "faint harmonics get at most +40 dB", 0.003, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineParams p = singleBand (2, 1000.0f, 6.0f, kTube);
        p.bands[2].listen = true;
        EngineRig rig (p);
        const StereoBuffer out = rig.run (stereo (makeSine (1000.0, c.amplitude, 96000, kFs)));
        const double listenRms = rms (out.left, 48000, 48000);
        const double harmonicsRms = rig.engine.getHarmonicsLevel (2);
        ASSERT_GT (harmonicsRms, 0.0);
        EXPECT_LE (listenRms / harmonicsRms, 100.0 * 1.01);
        if (c.limited)
            EXPECT_NEAR (listenRms / harmonicsRms, 100.0, 1.0);
        else
        {
            // The envelope rises in 40 ms and falls in 800 ms, so it rides
            // near the peaks of the harmonics' power: their RMS is brought
            // up toward -14 dB from below, not past it.
            EXPECT_GT (listenRms, 5.0 * harmonicsRms);
            EXPECT_GT (listenRms, 0.4 * 0.19952623);
            EXPECT_LT (listenRms, 0.19952623);
        }
    }
}

TEST (MonitorMix, ListenWinsOverSolo)
{
    EngineParams listenOnly = singleBand (2, 1000.0f, 9.0f, kTube);
    listenOnly.bands[2].listen = true;
    listenOnly.bands[0].gainDb = 6.0f;
    EngineParams both = listenOnly;
    both.bands[0].solo = true;
    EngineParams soloOnly = both;
    soloOnly.bands[2].listen = false;

    const StereoBuffer input { makeNoise (9600, 0.4f, 8u), makeNoise (9600, 0.4f, 9u) };
    EngineRig a (listenOnly), b (both), c (soloOnly);
    const StereoBuffer listenOut = a.run (input), bothOut = b.run (input), soloOut = c.run (input);

    bool soloDiffers = false;
    for (size_t i = 0; i < 9600; ++i)
    {
        ASSERT_EQ (bothOut.left[i], listenOut.left[i]) << i;
        ASSERT_EQ (bothOut.right[i], listenOut.right[i]) << i;
        soloDiffers = soloDiffers || soloOut.left[i] != listenOut.left[i];
    }
    EXPECT_TRUE (soloDiffers);
}
