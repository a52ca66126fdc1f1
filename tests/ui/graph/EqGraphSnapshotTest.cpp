// Pictures of the EQ graph at scales 0.5, 1 and 2, written as PNG files for
// inspection: flat, with three bands set, and with a band selected and its
// value bubble shown. Probes check what the pictures must show.

#include "tests/ui/graph/GraphTestSupport.h"

#include "ui/Theme.h"

using velmora::ui::EqGraph;

namespace
{
class GraphSnapshot : public velmora::test::GraphFixture
{
protected:
    static bool near (juce::Colour a, juce::Colour b, int tolerance = 12)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    juce::Colour pixel (const juce::Image& image, juce::Point<float> at)
    {
        return image.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y));
    }
};

TEST_F (GraphSnapshot, Flat)
{
    settle();
    const auto image = snapshot ("graph-flat");

    // Opaque everywhere, the surface inside, the backdrop in the corners.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_TRUE (near (image.getPixelAt (300, 200), velmora::ui::theme::surface, 6));
    EXPECT_FALSE (near (image.getPixelAt (0, 0), velmora::ui::theme::surface, 1));

    // The selected band 1 is a filled disc in its colour; the others dark.
    EXPECT_TRUE (near (pixel (image, graph.nodePosition (0) + juce::Point<float> (-6.0f, -6.0f)), velmora::ui::theme::bandColour (0)));
    EXPECT_TRUE (near (pixel (image, graph.nodePosition (2) + juce::Point<float> (-5.0f, -5.0f)), juce::Colour (0xff0d0f26)));

    // Text where the axis labels and title stand.
    EXPECT_GT (velmora::test::meanBrightness (image, { 1118, 24, 40, 13 }), velmora::test::meanBrightness (image, { 1060, 24, 40, 13 }));
    EXPECT_GT (velmora::test::meanBrightness (image, { 14, 10, 100, 14 }), velmora::test::meanBrightness (image, { 200, 10, 100, 14 }));
}

TEST_F (GraphSnapshot, ThreeBandsSet)
{
    setPlain (0, "freq", 80.0f);
    setPlain (0, "gain", 6.0f);
    setPlain (2, "freq", 900.0f);
    setPlain (2, "gain", -5.0f);
    setPlain (2, "q", 2.0f);
    setPlain (4, "freq", 8000.0f);
    setPlain (4, "gain", 12.0f);
    setPlain (3, "gain", 9.0f);
    setPlain (3, "on", 0.0f); // disabled: a dark node, no curve
    settle();
    ASSERT_FLOAT_EQ (graph.getTopDb(), 15.0f);
    ASSERT_FLOAT_EQ (graph.getBottomDb(), -9.0f);
    const auto image = snapshot ("graph-three-bands");

    // The cut's fill shows below the 0 dB line at its frequency, the high
    // shelf's above it near the top of the axis.
    const float zero = graph.yForDb (0.0f);
    const float cutX = EqGraph::xForFrequency (900.0f);
    EXPECT_GT (velmora::test::meanBrightness (image, juce::Rectangle<float> (cutX - 3.0f, zero + 20.0f, 6.0f, 10.0f).toNearestInt()),
               velmora::test::meanBrightness (image, juce::Rectangle<float> (cutX - 3.0f, zero - 30.0f, 6.0f, 10.0f).toNearestInt()));
    EXPECT_GT (velmora::test::meanBrightness (image, { 1120, (int) graph.yForDb (10.0f), 10, 10 }),
               velmora::test::meanBrightness (image, { 1120, (int) graph.yForDb (-9.0f), 10, 10 }));
}

TEST_F (GraphSnapshot, SelectedBandWithHandlesAndBubble)
{
    setPlain (2, "freq", 1200.0f);
    setPlain (2, "gain", 4.5f);
    setPlain (2, "q", 1.4f);
    setPlain (4, "gain", -3.0f);
    settle();
    graph.setSelectedBand (2);
    graph.mouseMove (event (graph.nodePosition (2), {}));
    const auto image = snapshot ("graph-selected-bubble");

    // The bubble above the node is the readout's dark fill, not the surface.
    const auto node = graph.nodePosition (2);
    EXPECT_TRUE (near (pixel (image, { node.x - 80.0f, node.y - 60.0f }), juce::Colour (0xff0e1028), 4));

    // Near the top the bubble flips below the node; near the right edge it
    // stays inside.
    setPlain (3, "freq", 18000.0f);
    setPlain (3, "gain", 18.0f);
    settle();
    graph.setSelectedBand (3);
    graph.mouseMove (event (graph.nodePosition (3), {}));
    const auto flipped = snapshot ("graph-bubble-below");
    const auto top = graph.nodePosition (3);
    EXPECT_LT (top.y - 92.0f, 4.0f);
    EXPECT_TRUE (near (pixel (flipped, { 1000.0f, top.y + 60.0f }), juce::Colour (0xff0e1028), 4));
}
} // namespace
