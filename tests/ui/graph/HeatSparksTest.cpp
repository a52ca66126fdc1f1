// Heat sparks: born only while the hottest heat is above 0.2 and only at hot
// points of the heat curve, starting on the spectrum line, dying above y 30;
// repeatable for the same input and frame times; no allocation per frame.

#include <gtest/gtest.h>

#include "tests/robustness/RealtimeTrap.h"
#include "ui/graph/HeatSparks.h"

#include <cmath>
#include <memory>
#include <vector>

using velmora::ui::HeatSpark;
using velmora::ui::HeatSparks;

namespace
{
constexpr float kDt = 1.0f / 30.0f;
constexpr int kPoints = 112;
constexpr float kStep = 1168.0f / 111.0f;

class HeatSparksTest : public ::testing::Test
{
protected:
    HeatSparksTest()
    {
        // One hot patch at points 40..69, cold elsewhere.
        for (int j = 40; j <= 69; ++j)
            curve[j] = 1.0f;

        // A flat spectrum line at y 200.
        points.reserve (512);
        for (float x = 0.0f; x <= 1167.0f; x += 3.0f)
            points.emplace_back (x, 200.0f);

        field.heatCurve = curve;
        field.curvePoints = kPoints;
        field.spectrumPoints = &points;
        field.fallbackY = 150.0f;
    }

    float curve[kPoints] {};
    std::vector<juce::Point<float>> points;
    HeatSparks::Field field;
    std::unique_ptr<HeatSparks> sparks = std::make_unique<HeatSparks>();
};

bool sameSpark (const HeatSpark& a, const HeatSpark& b)
{
    return a.active == b.active && a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy && a.age == b.age
        && a.life == b.life && a.size == b.size && a.heat == b.heat;
}
}

TEST_F (HeatSparksTest, BornAtHotPointsOnTheSpectrumLine)
{
    sparks->update (1.0f, 1.0f, field); // 26 sparks' worth in one step
    ASSERT_GT (sparks->getNumLive(), 10);

    for (int i = 0; i < HeatSparks::kPoolSize; ++i)
    {
        const auto& s = (*sparks)[i];
        if (! s.active)
            continue;
        // Born within half a point of the hot patch, within 13 px of the line,
        // and moved by one step of up to 36 px/s up and 4 px/s sideways.
        EXPECT_GE (s.x, (40.0f - 0.5f) * kStep - 4.0f);
        EXPECT_LE (s.x, (69.0f + 0.5f) * kStep + 4.0f);
        EXPECT_GE (s.y, 200.0f - 13.0f - 36.0f);
        EXPECT_LE (s.y, 200.0f + 13.0f);
        EXPECT_FLOAT_EQ (s.heat, 1.0f);
        EXPECT_GE (s.life, 1.0f);
        EXPECT_LE (s.life, 2.6f);
    }
}

TEST_F (HeatSparksTest, WithoutASpectrumTheyStartAboveTheZeroDbLine)
{
    field.spectrumPoints = nullptr;
    sparks->update (0.5f, 1.0f, field);
    ASSERT_GT (sparks->getNumLive(), 0);
    for (int i = 0; i < HeatSparks::kPoolSize; ++i)
        if ((*sparks)[i].active)
        {
            EXPECT_GE ((*sparks)[i].y, 150.0f - 13.0f - 18.0f);
            EXPECT_LE ((*sparks)[i].y, 150.0f + 13.0f);
        }
}

TEST_F (HeatSparksTest, NoBirthAtOrBelowTheThresholdButLiveSparksFinish)
{
    // Hottest at 0.2: no update is even needed.
    EXPECT_FALSE (sparks->needsUpdate (0.2f));
    sparks->update (1.0f, 0.2f, field);
    EXPECT_EQ (sparks->getNumLive(), 0);

    // Points cooler than 0.3 never spark, however hot the hottest reads.
    float cool[kPoints];
    std::fill (std::begin (cool), std::end (cool), 0.29f);
    auto coolField = field;
    coolField.heatCurve = cool;
    sparks->update (1.0f, 1.0f, coolField);
    EXPECT_EQ (sparks->getNumLive(), 0);

    // Born hot, then the heat goes: they rise until they die of age or above y 30.
    sparks->update (0.2f, 1.0f, field);
    const int born = sparks->getNumLive();
    ASSERT_GT (born, 0);
    int frames = 0;
    while (sparks->needsUpdate (0.0f) && frames < 200)
    {
        sparks->update (kDt, 0.0f, field);
        EXPECT_LE (sparks->getNumLive(), born);
        for (int i = 0; i < HeatSparks::kPoolSize; ++i)
            if ((*sparks)[i].active)
            {
                EXPECT_GE ((*sparks)[i].y, 30.0f - 36.0f * kDt);
                EXPECT_LT ((*sparks)[i].age, (*sparks)[i].life);
            }
        ++frames;
    }
    EXPECT_EQ (sparks->getNumLive(), 0);
    EXPECT_LE ((float) frames * kDt, 2.6f + kDt);
}

TEST_F (HeatSparksTest, SameInputAndFrameTimesGiveTheSameSparks)
{
    auto other = std::make_unique<HeatSparks>();
    for (int frame = 0; frame < 120; ++frame)
    {
        const float hottest = frame < 60 ? 0.9f : 0.1f;
        const float dt = frame % 2 == 0 ? 0.03f : 0.036f;
        sparks->update (dt, hottest, field);
        other->update (dt, hottest, field);
        if (frame == 59)
        {
            ASSERT_GT (sparks->getNumLive(), 10);
        }
    }
    EXPECT_EQ (sparks->getNumLive(), other->getNumLive());
    for (int i = 0; i < HeatSparks::kPoolSize; ++i)
        ASSERT_TRUE (sameSpark ((*sparks)[i], (*other)[i])) << i;
}

TEST_F (HeatSparksTest, AFrameAllocatesNothing)
{
    for (int frame = 0; frame < 30; ++frame)
        sparks->update (kDt, 1.0f, field);
    ASSERT_GT (sparks->getNumLive(), 0);

    velmora::robustness::RealtimeCounts counts;
    {
        velmora::robustness::ScopedRealtimeTrap trap;
        sparks->update (kDt, 1.0f, field);
        counts = trap.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
}
