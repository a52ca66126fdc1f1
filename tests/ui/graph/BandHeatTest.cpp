// Band heat: the target the meters ask for, the rise and fall, and how a hot
// band's heat lies over the frequency axis (fundamental, harmonics, shelves).

#include <gtest/gtest.h>

#include "dsp/HarmonicEngine.h"
#include "ui/Theme.h"
#include "ui/graph/BandHeat.h"

#include <cmath>
#include <limits>

using velmora::ui::BandHeat;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float db (float v) { return std::pow (10.0f, v / 20.0f); }

constexpr int kLowShelf = (int) velmora::dsp::FilterShape::LowShelf;
constexpr int kBell = (int) velmora::dsp::FilterShape::Bell;
constexpr int kHighShelf = (int) velmora::dsp::FilterShape::HighShelf;
}

TEST (BandHeatTest, TargetFromTheMeters)
{
    struct Case { const char* name; float harmonics, band, outLeft, outRight, expected; };
    const float loud = db (-56.0f);
    const float thd = velmora::ui::thdMeterPosition (300.0f * loud / 0.5f);
    const Case cases[] {
        { "no harmonics", 0.0f, 0.5f, 0.5f, 0.5f, 0.0f },
        { "harmonics not finite", kNaN, 0.5f, 0.5f, 0.5f, 0.0f },
        { "band level not finite", loud, kInf, 0.5f, 0.5f, 0.0f },
        { "harmonics at -80 dB", db (-80.0f), 0.5f, 0.5f, 0.5f, 0.0f },
        { "harmonics at -56 dB: full loudness", loud, 0.5f, 0.2f, 0.1f, thd },
        { "-68 dB: half loudness", db (-68.0f), 0.5f, 0.2f, 0.1f,
          0.5f * velmora::ui::thdMeterPosition (300.0f * db (-68.0f) / 0.5f) },
        { "the louder output peak is the reference", loud, 0.1f, 0.2f, 0.5f, thd },
        { "non-finite peaks count as 0", loud, 0.5f, kNaN, kInf, thd },
        { "silence: the reference is at least 1e-4", 1e-3f, 0.0f, 0.0f, 0.0f,
          velmora::ui::thdMeterPosition (300.0f * 1e-3f / 1e-4f) * (20.0f / 24.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (BandHeat::target (c.harmonics, c.band, c.outLeft, c.outRight), c.expected, 1e-5f);
    }
}

TEST (BandHeatTest, RisesFastFallsWithAThirdOfASecondAndSnapsToZero)
{
    const float dt = 1.0f / 30.0f;
    float heat = 0.0f;
    EXPECT_TRUE (BandHeat::step (heat, 1.0f, dt));
    EXPECT_FLOAT_EQ (heat, 0.6f);
    EXPECT_TRUE (BandHeat::step (heat, 1.0f, dt));
    EXPECT_FLOAT_EQ (heat, 0.84f);

    // Falling for 0.3 s leaves about 1 / e of it.
    heat = 1.0f;
    for (int i = 0; i < 9; ++i)
        BandHeat::step (heat, 0.0f, 0.3f / 9.0f);
    EXPECT_NEAR (heat, std::exp (-1.0f), 1e-4f);

    // It reaches 0 exactly, and a steady heat reports no change.
    for (int i = 0; i < 300 && heat > 0.0f; ++i)
        BandHeat::step (heat, 0.0f, dt);
    EXPECT_EQ (heat, 0.0f);
    EXPECT_FALSE (BandHeat::step (heat, 0.0f, dt));
    heat = 0.5f;
    EXPECT_FALSE (BandHeat::step (heat, 0.5f, dt));
}

TEST (BandHeatTest, AHotBellWarmsItsFundamentalAndHarmonicsWithFallingWeights)
{
    // A narrow bell at 1 kHz: each harmonic stands clear of the others.
    const BandHeat::Source bell { 1.0f, 1000.0f, 4.0f, kBell };
    const float weights[] { 1.0f, 0.85f, 0.65f, 0.5f, 0.38f };
    for (int h = 1; h <= 5; ++h)
    {
        SCOPED_TRACE (h);
        EXPECT_NEAR (BandHeat::harmonicHeatAt (1000.0f * (float) h, &bell, 1), weights[h - 1], 1e-3f);
    }
    // Between the fundamental and H2, and far away, it is cooler.
    EXPECT_LT (BandHeat::harmonicHeatAt (1414.0f, &bell, 1), 0.4f);
    EXPECT_LT (BandHeat::harmonicHeatAt (100.0f, &bell, 1), 1e-3f);
    EXPECT_LT (BandHeat::harmonicHeatAt (15000.0f, &bell, 1), 1e-3f);

    // Half the heat, half the warmth; no heat or a second cold band adds nothing.
    const BandHeat::Source halfBell { 0.5f, 1000.0f, 4.0f, kBell };
    EXPECT_NEAR (BandHeat::harmonicHeatAt (2000.0f, &halfBell, 1), 0.425f, 1e-3f);
    const BandHeat::Source withCold[] { halfBell, { 0.0f, 2000.0f, 4.0f, kBell } };
    EXPECT_NEAR (BandHeat::harmonicHeatAt (2000.0f, withCold, 2), 0.425f, 1e-3f);

    // A wide bell spreads its fundamental over at least 0.35 octaves, more for a low Q.
    const BandHeat::Source wide { 1.0f, 1000.0f, 0.3f, kBell };
    EXPECT_GT (BandHeat::harmonicHeatAt (700.0f, &wide, 1), BandHeat::harmonicHeatAt (700.0f, &bell, 1) + 0.3f);
}

TEST (BandHeatTest, ShelvesHeatEverythingOnTheirSideOfEachHarmonic)
{
    const BandHeat::Source low { 1.0f, 200.0f, 0.71f, kLowShelf };
    EXPECT_FLOAT_EQ (BandHeat::harmonicHeatAt (20.0f, &low, 1), 1.0f);
    EXPECT_FLOAT_EQ (BandHeat::harmonicHeatAt (199.0f, &low, 1), 1.0f);
    EXPECT_GE (BandHeat::harmonicHeatAt (390.0f, &low, 1), 0.85f);  // below H2
    EXPECT_GE (BandHeat::harmonicHeatAt (990.0f, &low, 1), 0.38f);  // below H5
    EXPECT_LT (BandHeat::harmonicHeatAt (5000.0f, &low, 1), 1e-3f);

    const BandHeat::Source high { 1.0f, 5000.0f, 0.71f, kHighShelf };
    EXPECT_FLOAT_EQ (BandHeat::harmonicHeatAt (5001.0f, &high, 1), 1.0f);
    EXPECT_FLOAT_EQ (BandHeat::harmonicHeatAt (20000.0f, &high, 1), 1.0f);
    EXPECT_LT (BandHeat::harmonicHeatAt (1000.0f, &high, 1), 0.1f);
    EXPECT_LT (BandHeat::harmonicHeatAt (100.0f, &high, 1), 1e-3f);
}

TEST (BandHeatTest, CurveAndHottestPoint)
{
    float curve[BandHeat::kCurvePoints];
    float hottestHeat = 0.0f, hottestFrequency = 0.0f;

    EXPECT_FLOAT_EQ (BandHeat::curveFrequency (0), 20.0f);
    EXPECT_NEAR (BandHeat::curveFrequency (BandHeat::kCurvePoints - 1), 20000.0f, 0.5f);

    const BandHeat::Source bands[] { { 0.0f, 100.0f, 0.71f, kLowShelf }, { 0.8f, 1000.0f, 2.0f, kBell } };
    BandHeat::computeCurve (bands, 2, curve, hottestHeat, hottestFrequency);
    int nearest = 0;
    for (int j = 0; j < BandHeat::kCurvePoints; ++j)
        if (std::abs (std::log (BandHeat::curveFrequency (j) / 1000.0f))
            < std::abs (std::log (BandHeat::curveFrequency (nearest) / 1000.0f)))
            nearest = j;
    EXPECT_FLOAT_EQ (hottestFrequency, BandHeat::curveFrequency (nearest));
    EXPECT_FLOAT_EQ (hottestHeat, curve[nearest]);
    EXPECT_GT (hottestHeat, 0.75f);

    // A low shelf is equally hot at every point below it: the first one wins.
    const BandHeat::Source shelf { 0.5f, 300.0f, 0.71f, kLowShelf };
    BandHeat::computeCurve (&shelf, 1, curve, hottestHeat, hottestFrequency);
    EXPECT_FLOAT_EQ (hottestHeat, 0.5f);
    EXPECT_FLOAT_EQ (hottestFrequency, 20.0f);

    // Without heat the curve is 0 and the frequency keeps its last value.
    const BandHeat::Source cold { 0.0f, 1000.0f, 0.71f, kBell };
    BandHeat::computeCurve (&cold, 1, curve, hottestHeat, hottestFrequency);
    EXPECT_EQ (hottestHeat, 0.0f);
    EXPECT_FLOAT_EQ (hottestFrequency, 20.0f);
    for (float v : curve)
        EXPECT_EQ (v, 0.0f);
}
