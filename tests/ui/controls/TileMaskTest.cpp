#include "ui/controls/TileMask.h"

#include <gtest/gtest.h>

using velmora::ui::TileMask;

TEST (TileMask, MarksTheTilesARectangleTouchesWithinTheImage)
{
    TileMask mask;
    mask.reset (100, 30); // tiles of 32 x 8: four across (the last 4 wide), four down (the last 6 high)
    EXPECT_TRUE (mask.isEmpty());

    mask.mark ({ 31, 7, 2, 2 });   // the corner where four tiles meet
    mask.mark ({ 98, 28, 50, 50 }); // the last tile, the rest outside
    mask.mark ({ -40, -40, 10, 10 }); // outside altogether
    EXPECT_EQ (mask.getMarkedPixels(), 4LL * 32 * 8 + 4 * 6);
    EXPECT_EQ (mask.getBounds(), juce::Rectangle<int> (0, 0, 100, 30));

    int runs = 0;
    mask.forEachMarkedRun ([&runs] (juce::Rectangle<int>) { ++runs; });
    EXPECT_EQ (runs, 3); // two tiles in each of the first two rows, one in the last

    mask.clear();
    EXPECT_TRUE (mask.isEmpty());
    EXPECT_EQ (mask.getMarkedPixels(), 0);
}

// The view area covers every marked pixel at each scale, and no tile row
// that holds nothing.
TEST (TileMask, ViewAreaCoversTheMarkedPixelsAtEachScale)
{
    for (const float scale : { 0.5f, 0.75f, 1.0f, 1.25f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        TileMask mask;
        mask.reset (600, 200);
        const juce::Rectangle<int> marked[] { { 5, 3, 10, 2 }, { 40, 60, 300, 1 }, { 590, 190, 10, 10 } };
        for (const auto& r : marked)
            mask.mark (r);

        juce::RectangleList<int> area;
        mask.toViewArea (area, scale, { 7, 11 });
        for (const auto& r : marked)
        {
            const auto view = (r.toFloat() / scale).getSmallestIntegerContainer() + juce::Point<int> (7, 11);
            EXPECT_TRUE (area.containsRectangle (view)) << view.toString();
        }
        const int emptyRowY = juce::roundToInt (120.0f / scale) + 11; // tile row 15 holds nothing
        EXPECT_FALSE (area.intersectsRectangle ({ 0, emptyRowY, 2000, 1 }));
    }
}
