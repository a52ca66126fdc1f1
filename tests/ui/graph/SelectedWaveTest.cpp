// The selected band's wave: the smoothed band activity that drives it, its
// phase, and the path: placed over the node, shaped only for a boost of a
// saturating type, flat at the baseline while the band is silent.

#include <gtest/gtest.h>

#include "ui/graph/SelectedWave.h"

#include <cmath>
#include <limits>

using velmora::ui::BandActivity;
using velmora::ui::SelectedWave;

namespace
{
SelectedWave::Input boostInput (int type)
{
    SelectedWave::Input in;
    in.gainDb = 9.0f;
    in.q = 0.71f;
    in.type = type;
    in.drive = 4.0f;
    in.node = { 600.0f, 80.0f };
    in.zeroDbY = 200.0f;
    in.activity = { 0.8f, 0.5f };
    in.phase = 0.3f;
    return in;
}

// The y values of the path's points.
std::vector<float> pathYs (const juce::Path& path)
{
    std::vector<float> ys;
    for (juce::Path::Iterator it (path); it.next();)
        ys.push_back (it.y1);
    return ys;
}
}

TEST (SelectedWaveTest, ActivityFollowsTheBandLevel)
{
    struct Case { const char* name; float level; float meterAfterOneFrame; };
    const Case cases[] {
        { "0 dB", 1.0f, 0.5f },
        { "-30 dB", std::pow (10.0f, -1.5f), 0.25f },
        { "-60 dB and below", 1e-4f, 0.0f },
        { "above 4 is clamped", 100.0f, 0.5f },
        { "not finite", std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BandActivity a;
        SelectedWave::stepActivity (a, c.level);
        EXPECT_NEAR (a.meter, c.meterAfterOneFrame, 1e-5f);
        if (c.meterAfterOneFrame > 0.0f)
        {
            EXPECT_NEAR (a.level, 0.5f * juce::jlimit (0.0f, 4.0f, c.level), 1e-5f);
        }
        else
        {
            EXPECT_EQ (a.level, 0.0f);
        }
    }

    // Falls by 0.12 of the gap per frame, and both fields reach 0 together.
    BandActivity a { 1.0f, 1.0f };
    SelectedWave::stepActivity (a, 0.0f);
    EXPECT_FLOAT_EQ (a.meter, 0.88f);
    EXPECT_FLOAT_EQ (a.level, 0.88f);
    int frames = 0;
    while (a.meter > 0.0f && frames < 200)
    {
        SelectedWave::stepActivity (a, 0.0f);
        ++frames;
    }
    EXPECT_EQ (a.meter, 0.0f);
    EXPECT_EQ (a.level, 0.0f);
    EXPECT_LT (frames, 60);
}

TEST (SelectedWaveTest, PhaseStaysWithinItsPeriod)
{
    float phase = 0.0f;
    EXPECT_FLOAT_EQ (SelectedWave::advancePhase (phase, 0.5f), 1.2f);
    for (int i = 0; i < 20000; ++i)
    {
        phase = SelectedWave::advancePhase (phase, 0.1f);
        ASSERT_GE (phase, 0.0f);
        ASSERT_LT (phase, SelectedWave::kPhasePeriod);
    }
}

TEST (SelectedWaveTest, ShapedOnlyForABoostOfASaturatingType)
{
    auto in = boostInput (0);
    EXPECT_TRUE (SelectedWave::isShaped (in));
    in.type = SelectedWave::kCleanType;
    EXPECT_FALSE (SelectedWave::isShaped (in));
    in = boostInput (0);
    in.gainDb = -6.0f;
    EXPECT_FALSE (SelectedWave::isShaped (in));
    in.gainDb = 0.0f;
    EXPECT_FALSE (SelectedWave::isShaped (in));

    // The shaped wave differs from the pure one of the same band ("Clean").
    juce::Path shaped, pure;
    SelectedWave::buildPath (boostInput (3), shaped);
    SelectedWave::buildPath (boostInput (SelectedWave::kCleanType), pure);
    const auto a = pathYs (shaped), b = pathYs (pure);
    ASSERT_EQ (a.size(), 121u);
    ASSERT_EQ (b.size(), 121u);
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    EXPECT_GT (largest, 1.0f);
}

TEST (SelectedWaveTest, PathSitsOverTheNodeBetweenItAndZeroDb)
{
    struct Case { const char* name; float gain; float nodeY; };
    for (const Case c : { Case { "boost", 9.0f, 80.0f }, Case { "cut", -9.0f, 300.0f }, Case { "flat", 0.0f, 200.0f } })
    {
        SCOPED_TRACE (c.name);
        auto in = boostInput (0);
        in.gainDb = c.gain;
        in.node.y = c.nodeY;
        juce::Path path;
        SelectedWave::buildPath (in, path);
        const auto bounds = path.getBounds();

        // Q 0.71 spans about 1.9 octaves: the wave is 240 px wide at most, centred on the node.
        EXPECT_NEAR (bounds.getCentreX(), 600.0f, 0.5f);
        EXPECT_LE (bounds.getWidth(), 240.0f + 1e-3f);
        EXPECT_GE (bounds.getWidth(), 80.0f);
        EXPECT_TRUE (std::isfinite (bounds.getHeight()));
        if (c.gain > 0.0f)
        {
            EXPECT_LT (bounds.getBottom(), 200.0f); // above 0 dB
        }
        else if (c.gain < 0.0f)
        {
            EXPECT_GT (bounds.getY(), 200.0f);      // below 0 dB
        }
        else
        {
            EXPECT_LT (bounds.getBottom(), 200.0f - 6.0f);
        }

        // Both ends return to the baseline.
        const auto ys = pathYs (path);
        EXPECT_NEAR (ys.front(), ys.back(), 1e-3f);
    }

    // Near the edge the wave is kept inside the graph.
    auto in = boostInput (0);
    in.node.x = 1165.0f;
    juce::Path path;
    SelectedWave::buildPath (in, path);
    EXPECT_LE (path.getBounds().getRight(), 1162.0f + 1e-3f);

    // A silent band draws a flat line; a non-finite shaping result reads 0.
    in.activity = {};
    SelectedWave::buildPath (in, path);
    EXPECT_NEAR (path.getBounds().getHeight(), 0.0f, 1e-4f);
    in = boostInput (0);
    in.drive = std::numeric_limits<float>::quiet_NaN();
    SelectedWave::buildPath (in, path);
    EXPECT_TRUE (std::isfinite (path.getBounds().getHeight()));
}
