/*
 * Feeds chosen values into one scope and checks the result at three depths: the sample values it
 * computes, the number of repaints it asks for, and the pixels it draws. Each test pushes its
 * state in through the fixture's set helper, then reads samples, counters or a rendered image. The
 * curve tests go from the choice of active state through amplitude and phase to non-finite input,
 * and the last test also writes pictures.
 */
#include <gtest/gtest.h>

#include "dsp/HarmonicEngine.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Theme.h"
#include "ui/bands/BandScope.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using velmora::ui::BandScope;

constexpr int kTube = 0;
// In the cases below this type stays unshaped even under a 6 dB boost.
constexpr int kClean = 10;
const juce::Colour kBandColour { 0xff7458f2 };

struct ScopeFixture : ::testing::Test
{
    ScopeFixture() { scope.setSize (166, 40); }

    // The order differs from setData, which takes the drive second; here it comes last so that
    // most calls can leave it at 4.
    void set (int type, float gainDb, float level, float levelMeter, float heat = 0.0f, float phase = 0.0f,
              float drive = 4.0f)
    {
        scope.setData (type, drive, gainDb, level, levelMeter, heat, kBandColour, phase);
    }

    juce::Image render (float scale = 1.0f)
    {
        // The image starts transparent and gets no fill, so it holds just what the scope paints;
        // at scale 2 it is 332 by 80 pixels.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (166 * scale), juce::roundToInt (40 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        scope.paintEntireComponent (g, true);
        return image;
    }

    BandScope scope;
};

TEST_F (ScopeFixture, DashedShapedCurveOnlyForASaturatingBoost)
{
    struct Case { int type; float gainDb; bool active; };
    // The 0.1 dB case pins that a boost barely above zero already counts, while exactly zero does
    // not.
    for (const auto& c : { Case { kTube, 6.0f, true }, Case { 5, 0.1f, true }, Case { kTube, 0.0f, false },
                           Case { kTube, -6.0f, false }, Case { kClean, 6.0f, false } })
    {
        set (c.type, c.gainDb, 0.5f, 0.5f);
        EXPECT_EQ (scope.isActive(), c.active) << c.type << " at " << c.gainDb;
        for (int i = 0; i < BandScope::numPoints; ++i)
        {
            // With the meter above zero the amplitude is the level, 0.5, so the raw curve is half
            // the unit sine. The 4.0 passed to shapeCurve must match the default drive of set.
            const float raw = 0.5f * scope.inputSample (i);
            const float expected = c.active ? velmora::dsp::shapeCurve (c.type, raw, 4.0f) : raw;
            ASSERT_FLOAT_EQ (scope.outputSample (i), expected) << i;
        }
    }
}

TEST_F (ScopeFixture, AmplitudeIsTheLevelWhileMeteredElseEightTenths)
{
    struct Case { float level, levelMeter, amplitude; };
    // A meter of zero gives 0.8 whatever the level. With a meter reading the level is held between
    // 0.05 and 2, so 0.01 becomes 0.05, 3 becomes 2 and 0.7 passes unchanged.
    for (const auto& c : { Case { 0.5f, 0.0f, 0.8f }, Case { 3.0f, 0.0f, 0.8f }, Case { 0.01f, 0.3f, 0.05f },
                           Case { 3.0f, 0.3f, 2.0f }, Case { 0.7f, 0.3f, 0.7f } })
    {
        set (kTube, 6.0f, c.level, c.levelMeter);
        EXPECT_FLOAT_EQ (scope.amplitude(), c.amplitude) << c.level << ", " << c.levelMeter;
    }
}

TEST_F (ScopeFixture, InputStartsOnTheCentreLineAndRisesAndScrollsWithPhase)
{
    set (kTube, 6.0f, 0.5f, 0.5f);
    EXPECT_NEAR (scope.inputSample (0), 0.0f, 1.0e-6f);
    EXPECT_GT (scope.inputSample (1), 0.0f);       // upward on screen
    EXPECT_NEAR (scope.inputSample (12), 1.0f, 1.0e-5f); // a quarter period in
    EXPECT_NEAR (scope.inputSample (48), 0.0f, 1.0e-5f);

    // A later phase shows the same wave moved to larger x.
    const float step = 4.0f * juce::MathConstants<float>::pi / 96.0f;
    // Sample i is the sine of i steps minus the phase. With 96 steps to two periods, a phase of 3
    // steps puts at sample 15 what stood at sample 12: the sine of a quarter period, which is 1.
    set (kTube, 6.0f, 0.5f, 0.5f, 0.0f, 3.0f * step);
    EXPECT_NEAR (scope.inputSample (15), std::sin (12.0f * step), 1.0e-5f);
}

TEST_F (ScopeFixture, NonFiniteOutputSitsOnTheCentreLine)
{
    // The meter must be above zero here, since otherwise the amplitude would be 0.8 and the NaN
    // level would not reach the curve.
    set (kTube, 6.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    for (int i = 0; i < BandScope::numPoints; ++i)
        ASSERT_EQ (scope.outputSample (i), 0.0f) << i;
    // Paints without trouble: the output is a flat line through the middle.
    const auto image = render();
    EXPECT_GT (image.getPixelAt (83, 20).getBrightness(), 0.3f);
}

TEST_F (ScopeFixture, RepaintsOnlyBeyondTolerancesOfWhatWasPainted)
{
    set (kTube, 6.0f, 0.5f, 0.5f, 0.3f, 1.0f);
    const int first = scope.getRepaintRequests();
    EXPECT_EQ (first, 1);

    set (kTube, 6.0f, 0.5f, 0.5f, 0.3f, 1.0f);
    set (kTube, 6.0f, 0.50005f, 0.50005f, 0.301f, 1.00005f);
    EXPECT_EQ (scope.getRepaintRequests(), first) << "still band repainted";

    // Drift in steps below the tolerance still repaints once the shown value is left behind.
    for (int i = 1; i <= 5; ++i)
        set (kTube, 6.0f, 0.5f, 0.5f, 0.3f + 0.0008f * (float) i, 1.0f);
    // Five steps of 0.0008 take the heat from 0.3 to 0.304. Compared with the previous call none
    // would count; compared with the value last repainted for, the sum does, once.
    EXPECT_EQ (scope.getRepaintRequests(), first + 1);

    struct Change { const char* what; std::function<void()> apply; };
    // The entries run in order and build on the state left before them: type 3, once set, stays,
    // as does heat 0.304 from the drift above. Reordering them changes what each one tests.
    const Change changes[] {
        { "type", [&] { set (3, 6.0f, 0.5f, 0.5f, 0.304f, 1.0f); } },
        { "colour", [&] { scope.setData (3, 4.0f, 6.0f, 0.5f, 0.5f, 0.304f, juce::Colours::red, 1.0f); } },
        { "gain", [&] { set (3, 6.002f, 0.5f, 0.5f, 0.304f, 1.0f); } },
        { "drive", [&] { set (3, 6.002f, 0.5f, 0.5f, 0.304f, 1.0f, 4.002f); } },
        { "phase", [&] { set (3, 6.002f, 0.5f, 0.5f, 0.304f, 1.0002f, 4.002f); } },
    };
    for (const auto& change : changes)
    {
        const int before = scope.getRepaintRequests();
        change.apply();
        EXPECT_EQ (scope.getRepaintRequests(), before + 1) << change.what;
    }
}

TEST_F (ScopeFixture, SnapshotsOfACutAndATubeBoost)
{
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        set (kTube, -6.0f, 0.5f, 0.5f, 0.0f, 0.6f);
        const auto cut = render (scale);
        set (kTube, 9.0f, 0.9f, 0.5f, 0.0f, 0.6f, 12.0f);
        const auto boost = render (scale);

        // The gap stays 4 pixels at each scale, so the sheet is 84 pixels high at scale 1 and 164
        // at scale 2.
        juce::Image both (juce::Image::ARGB, cut.getWidth(), cut.getHeight() * 2 + 4, true);
        {
            juce::Graphics g (both);
            g.fillAll (velmora::ui::theme::panel);
            g.drawImageAt (cut, 0, 0);
            g.drawImageAt (boost, 0, cut.getHeight() + 4);
        }
        velmora::test::writePng (both, "band-scope-" + juce::String (scale) + ".png");

        if (scale == 1.0f)
        {
            // The cut draws in the band colour; the boost in the heat colour at heat 0.2.
            const auto hueNear = [] (const juce::Image& image, juce::Colour target)
            {
                int hits = 0;
                for (int y = 2; y < image.getHeight() - 2; ++y)
                    for (int x = 2; x < image.getWidth() - 2; ++x)
                    {
                        const auto p = image.getPixelAt (x, y);
                        // The channels are promoted to int before the subtraction, so a negative
                        // difference is handled. The tolerance of 12 leaves out pixels blended far
                        // from the pure line colour.
                        if (std::abs (p.getRed() - target.getRed()) < 12 && std::abs (p.getGreen() - target.getGreen()) < 12
                            && std::abs (p.getBlue() - target.getBlue()) < 12)
                            ++hits;
                    }
                return hits;
            };
            const auto heat = velmora::ui::theme::heatColour (0.2f);
            // Both directions are checked: each picture must hold plenty of its own colour and not
            // one pixel of the other's, so a swapped or mixed colour choice fails.
            EXPECT_GT (hueNear (cut, kBandColour), 50);
            EXPECT_EQ (hueNear (cut, heat), 0);
            EXPECT_GT (hueNear (boost, heat), 50);
            EXPECT_EQ (hueNear (boost, kBandColour), 0);
        }
    }
}

} // namespace
