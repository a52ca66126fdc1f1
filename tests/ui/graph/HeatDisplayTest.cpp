// The heat drawing: the gradient's colours over the heat curve, the hottest
// caption's threshold and place, and the strip and glow as drawn.

#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/Theme.h"
#include "ui/graph/BandHeat.h"
#include "ui/graph/HeatDisplay.h"

using velmora::ui::HeatDisplay;
namespace theme = velmora::ui::theme;

namespace
{
// 112 points leave 111 gaps, so neighbouring points sit 1168 / 111, about 10.5 px, apart across
// the graph's width.
constexpr int kPoints = 112;
}

TEST (HeatDisplayTest, GradientStopsFollowTheHeatCurve)
{
    // Zero heat everywhere: each stop must show the same pale blue, and with a gain of 1 the given
    // opacity holds as it is, 255 * 0.42 rounding to 107.
    float cold[kPoints] {};
    const auto flat = HeatDisplay::makeGradient (cold, kPoints, 0.0f, 0.42f, 1.0f);
    ASSERT_EQ (flat.getNumColours(), kPoints);
    for (int i = 0; i < flat.getNumColours(); ++i)
    {
        EXPECT_EQ (flat.getColour (i).withAlpha (1.0f), juce::Colour (0xffb9ccff));
        EXPECT_EQ (flat.getColour (i).getAlpha(), juce::roundToInt (255 * 0.42f));
    }
    EXPECT_FLOAT_EQ (flat.point1.x, 0.0f);
    EXPECT_FLOAT_EQ (flat.point2.x, 1168.0f);
    // Stops are spread evenly from 0 to 1, so the divisor is the number of gaps, not of points.
    EXPECT_DOUBLE_EQ (flat.getColourPosition (1), 1.0 / 111.0);

    // Gain above 1: the alpha also grows with the heat, so cold parts stay faint.
    float curve[kPoints] {};
    // With the gain of 1.2, heat 0.5 becomes 0.6 and heat 1.0 becomes 1.2, which is held at 1.
    curve[50] = 0.5f;
    curve[51] = 1.0f;
    const auto strip = HeatDisplay::makeGradient (curve, kPoints, 348.0f, 1.0f, 1.2f);
    // Cold stops keep 0.22 of the opacity and heat supplies the other 0.78: heat 0 gives 56, 0.6
    // gives 0.688 * 255 or 175, and full heat gives 255.
    EXPECT_EQ (strip.getColour (0).getAlpha(), juce::roundToInt (255 * 0.22f));
    EXPECT_EQ (strip.getColour (50).withAlpha (1.0f), theme::heatColour (0.6f));
    EXPECT_EQ (strip.getColour (50).getAlpha(), juce::roundToInt (255 * (0.22f + 0.78f * 0.6f)));
    EXPECT_EQ (strip.getColour (51).getAlpha(), 255);
    EXPECT_EQ (strip.getColour (51).withAlpha (1.0f), theme::heatColour (1.0f));
}

TEST (HeatDisplayTest, HottestCaptionShowsAboveItsThresholdAndStaysInside)
{
    // The threshold itself is excluded: 0.08 gives no caption, 0.081 does.
    EXPECT_TRUE (HeatDisplay::hottestCaption (0.08f, 1000.0f).isEmpty());
    EXPECT_TRUE (HeatDisplay::hottestCaption (0.0f, 1000.0f).isEmpty());
    EXPECT_EQ (HeatDisplay::hottestCaption (0.081f, 1000.0f), "HOTTEST 1.00 kHz");
    EXPECT_EQ (HeatDisplay::hottestCaption (1.0f, 42.0f), "HOTTEST 42 Hz");

    const juce::String caption = "HOTTEST 1.00 kHz";
    const auto centre = HeatDisplay::hottestCaptionArea (caption, 600.0f);
    EXPECT_NEAR (centre.getCentreX(), 600.0f, 1e-3f);
    EXPECT_FLOAT_EQ (centre.getY(), 370.0f);
    EXPECT_FLOAT_EQ (centre.getHeight(), 12.0f);
    EXPECT_GT (centre.getWidth(), 40.0f);
    // At either edge the caption stops following the point and is held between x 70 and x 1158.
    EXPECT_FLOAT_EQ (HeatDisplay::hottestCaptionArea (caption, 0.0f).getX(), 70.0f);
    EXPECT_FLOAT_EQ (HeatDisplay::hottestCaptionArea (caption, 1168.0f).getRight(), 1158.0f);
}

TEST (HeatDisplayTest, StripShowsTheCaptionOnlyWhenHotAndDimsDisabledMarkers)
{
    float curve[kPoints] {};
    for (int j = 60; j < 66; ++j)
        curve[j] = 0.9f;

    const HeatDisplay::Marker markers[] {
        { 200.0f, theme::bandColour (0), true },
        { 500.0f, theme::bandColour (1), false },
    };

    // Only the hottest value differs between renders; the curve stays hot in both, so a change in
    // the caption area comes from the caption alone.
    const auto render = [&] (float hottest)
    {
        juce::Image image (juce::Image::ARGB, 1168, 382, true);
        juce::Graphics g (image);
        HeatDisplay::drawHeatStrip (g, curve, kPoints, markers, 2, hottest, 1500.0f, 800.0f);
        return image;
    };

    // Centred on x 800, the caption position passed above, and clear of the hot points, which lie
    // around x 631 to 684.
    const juce::Rectangle<int> captionArea { 740, 370, 120, 12 };
    const auto cool = render (0.08f);
    const auto hot = render (0.9f);
    // A cold stretch of the same size and height between the two markers, as the reference for a
    // strip without text.
    const juce::Rectangle<int> plainStrip { 300, 370, 120, 12 };
    EXPECT_NEAR (velmora::test::meanBrightness (cool, captionArea), velmora::test::meanBrightness (cool, plainStrip), 1e-3f);
    EXPECT_GT (velmora::test::meanBrightness (hot, captionArea), velmora::test::meanBrightness (hot, plainStrip) + 0.03f);

    // The enabled marker in full colour, the disabled one faint.
    EXPECT_EQ (hot.getPixelAt (200, 352).getAlpha(), 255);
    EXPECT_GT (hot.getPixelAt (200, 352).getSaturation(), 0.5f);
    EXPECT_LT (hot.getPixelAt (500, 352).getSaturation(), hot.getPixelAt (200, 352).getSaturation());

    // The strip is warm under the hot points and pale elsewhere.
    const float hotX = 62.5f * 1168.0f / 111.0f;
    // Point 62.5 is the middle of the hot points 60 to 65, which puts hotX near 657.
    const auto warmPixel = hot.getPixelAt ((int) hotX, 364);
    const auto paleSpot = hot.getPixelAt (100, 364);
    EXPECT_GT (warmPixel.getRed(), warmPixel.getBlue() + 60);
    EXPECT_LT (paleSpot.getRed(), paleSpot.getBlue() + 10);
}

TEST (HeatDisplayTest, GlowShowsAboveItsThreshold)
{
    const auto render = [] (float hottest)
    {
        // The image starts out transparent, so any alpha found later was drawn by the glow.
        juce::Image image (juce::Image::ARGB, 1168, 382, true);
        juce::Graphics g (image);
        HeatDisplay::drawHottestGlow (g, 600.0f, hottest);
        return image;
    };
    EXPECT_EQ (render (0.02f).getPixelAt (600, 191).getAlpha(), 0);
    const auto glow = render (1.0f);
    EXPECT_GT (glow.getPixelAt (600, 191).getAlpha(), 30);
    // A flat ellipse: wide, but not tall.
    EXPECT_GT (glow.getPixelAt (300, 191).getAlpha(), 0);
    // 151 px above the centre nothing is left, while 300 px to the side the glow still shows.
    EXPECT_EQ (glow.getPixelAt (600, 40).getAlpha(), 0);
}
