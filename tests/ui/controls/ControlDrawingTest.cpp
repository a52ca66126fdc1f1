#include <gtest/gtest.h>

#include "ui/controls/ControlDrawing.h"

#include <cmath>

namespace
{

using velmora::ui::makeCurvePath;

// The points of a path made of one sub-path of straight lines.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath
            || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

TEST (ControlDrawing, CurvePathFillsItsHeightLessOneAndAHalfPixels)
{
    const juce::Rectangle<float> r (10.0f, 20.0f, 96.0f, 40.0f);

    for (int type = 0; type <= 10; ++type)
    {
        const auto points = pointsOf (makeCurvePath (type, r, 3.0f));
        ASSERT_EQ (points.size(), 49u) << type;
        EXPECT_FLOAT_EQ (points.front().x, r.getX());
        EXPECT_FLOAT_EQ (points.back().x, r.getRight());

        float top = 1.0e9f, bottom = -1.0e9f;
        for (auto p : points)
        {
            top = juce::jmin (top, p.y);
            bottom = juce::jmax (bottom, p.y);
        }

        // The sample of largest magnitude touches one of the two limits.
        const bool touchesTop = std::abs (top - (r.getY() + 1.5f)) < 1.0e-3f;
        const bool touchesBottom = std::abs (bottom - (r.getBottom() - 1.5f)) < 1.0e-3f;
        EXPECT_TRUE (touchesTop || touchesBottom) << "type " << type;
        EXPECT_GE (top, r.getY() + 1.5f - 1.0e-3f);
        EXPECT_LE (bottom, r.getBottom() - 1.5f + 1.0e-3f);
    }
}

TEST (ControlDrawing, CurvePathIsIndependentOfItsDrive)
{
    // Normalised to its own peak: a soft curve at low drive still spans the box.
    const juce::Rectangle<float> r (0.0f, 0.0f, 48.0f, 20.0f);
    for (const float drive : { 0.5f, 3.0f, 40.0f })
    {
        const auto points = pointsOf (makeCurvePath (0, r, drive));
        EXPECT_NEAR (points.front().y, r.getBottom() - 1.5f, 1.0e-3f) << drive; // tanh-like: -1 maps low
        EXPECT_NEAR (points[24].y, r.getCentreY(), 1.0e-3f) << drive;
    }
}

TEST (ControlDrawing, ShapeIconsFollowTheBandsFilterShape)
{
    // Render each band's icon and find where its ink sits: the low shelf is
    // high on the left, the high shelf high on the right, the bell peaks in the middle.
    const auto inkRow = [] (int band, int column)
    {
        juce::Image image (juce::Image::ARGB, 48, 32, true);
        {
            juce::Graphics g (image);
            velmora::ui::drawShapeIcon (g, { 0.0f, 0.0f, 48.0f, 32.0f }, band, juce::Colours::white);
        }
        for (int y = 0; y < 32; ++y)
            if (image.getPixelAt (column, y).getAlpha() > 128)
                return y;
        return -1;
    };

    EXPECT_LT (inkRow (0, 6), inkRow (0, 40));  // low shelf: raised left
    EXPECT_GT (inkRow (4, 6), inkRow (4, 40));  // high shelf: raised right
    for (int band = 1; band <= 3; ++band)
    {
        EXPECT_LT (inkRow (band, 24), inkRow (band, 6)) << band;
        EXPECT_LT (inkRow (band, 24), inkRow (band, 40)) << band;
    }
}

} // namespace
