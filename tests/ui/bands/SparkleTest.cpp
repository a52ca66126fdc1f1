/*
 * Checks a four-pointed star in two ways: the path is compared element by element with its
 * expected points, and the drawn shape is sampled at a few pixels. The first test fixes the order
 * and direction of the outline, the second what is filled and what stays empty.
 */
#include <gtest/gtest.h>

#include "ui/bands/Sparkle.h"

namespace
{

using velmora::ui::makeSparklePath;

TEST (Sparkle, TipsOnTheAxesAndControlsBowedIn)
{
    const auto star = makeSparklePath ({ 0.0f, 0.0f }, 10.0f);
    const auto bounds = star.getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), -10.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 10.0f);
    EXPECT_FLOAT_EQ (bounds.getY(), -10.0f);
    EXPECT_FLOAT_EQ (bounds.getBottom(), 10.0f);

    struct Quad { float cx, cy, x, y; };
    // Clockwise on screen from the top tip, since y grows downwards: right, bottom, left and back
    // to the top. Each control point lies at 0.28 of the radius on both axes, so a side passes its
    // diagonal at 0.5 * 2.8 + 0.25 * 10 = 3.9.
    const Quad expected[] { { 2.8f, -2.8f, 10.0f, 0.0f }, { 2.8f, 2.8f, 0.0f, 10.0f },
                            { -2.8f, 2.8f, -10.0f, 0.0f }, { -2.8f, -2.8f, 0.0f, -10.0f } };
    int quads = 0, starts = 0, closes = 0;
    for (juce::Path::Iterator it (star); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
        {
            ++starts;
            EXPECT_FLOAT_EQ (it.x1, 0.0f);
            EXPECT_FLOAT_EQ (it.y1, -10.0f);
        }
        else if (it.elementType == juce::Path::Iterator::quadraticTo)
        {
            // Must stop the test before a fifth curve would index past the table.
            ASSERT_LT (quads, 4);
            const auto& q = expected[quads++];
            EXPECT_NEAR (it.x1, q.cx, 1.0e-5f);
            EXPECT_NEAR (it.y1, q.cy, 1.0e-5f);
            EXPECT_NEAR (it.x2, q.x, 1.0e-5f);
            EXPECT_NEAR (it.y2, q.y, 1.0e-5f);
        }
        else if (it.elementType == juce::Path::Iterator::closePath)
            ++closes;
        else
            ADD_FAILURE() << "unexpected element " << (int) it.elementType;
    }
    EXPECT_EQ (starts, 1);
    EXPECT_EQ (quads, 4);
    EXPECT_EQ (closes, 1);
}

TEST (Sparkle, FillsItsCentreAndArmsButNotItsCorners)
{
    // With an odd size, 20.5 is the middle of pixel 20, so the four sample points lie
    // symmetrically.
    juce::Image image (juce::Image::ARGB, 41, 41, true);
    {
        juce::Graphics g (image);
        velmora::ui::drawSparkle (g, { 20.5f, 20.5f }, 16.0f, juce::Colours::white);
    }
    const auto alphaAt = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha(); };
    EXPECT_EQ (alphaAt (20, 20), 255);
    for (const auto p : { juce::Point<int> (20, 8), { 32, 20 }, { 20, 32 }, { 8, 20 } })
        EXPECT_GT (alphaAt (p.x, p.y), 200) << p.toString();
    // The sides bow in: the diagonal at half the radius stays empty.
    for (const auto p : { juce::Point<int> (28, 28), { 12, 12 }, { 28, 12 }, { 12, 28 } })
        EXPECT_EQ (alphaAt (p.x, p.y), 0) << p.toString();
}

} // namespace
