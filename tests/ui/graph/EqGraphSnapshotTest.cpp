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

// Every band at an end of its ranges: nodes at 20 Hz and 20 kHz, at +18 and
// -12 dB, the widest and the narrowest Q. Each node is drawn whole inside the
// plot with its marker under it in the heat strip, and it is hit where it is
// drawn.
TEST_F (GraphSnapshot, NodesAtTheEndsOfTheAxisShowWhole)
{
    struct Band { int band; float hz, dB, q; };
    for (const auto& b : { Band { 0, 20.0f, 18.0f, 0.1f }, Band { 1, 20.0f, -12.0f, 10.0f },
                           Band { 2, 1000.0f, 0.0f, 10.0f }, Band { 3, 20000.0f, 18.0f, 0.1f },
                           Band { 4, 20000.0f, -12.0f, 10.0f } })
    {
        setPlain (b.band, "freq", b.hz);
        setPlain (b.band, "gain", b.dB);
        setPlain (b.band, "q", b.q);
    }
    settle();
    const auto image = snapshot ("graph-ends");

    for (const int band : { 0, 1, 3, 4 })
    {
        SCOPED_TRACE ("band " + juce::String (band + 1));
        const auto node = graph.nodePosition (band);
        const auto colour = velmora::ui::theme::bandColour (band);

        // The ring (radius 13 for the selected band 1, 11 for the others) on
        // both sides of the centre, inside the plot.
        const float ring = band == 0 ? 12.8f : 10.8f;
        EXPECT_GE (node.x - ring - 1.2f, 0.0f);
        EXPECT_LE (node.x + ring + 1.2f, EqGraph::kAxisWidth);
        const auto shows = [&] (float x)
        {
            // One of three neighbours: the stroke's edges are smoothed.
            for (const float dx : { -1.0f, 0.0f, 1.0f })
                if (near (pixel (image, { x + dx, node.y }), colour))
                    return true;
            return false;
        };
        EXPECT_TRUE (shows (node.x - ring));
        EXPECT_TRUE (shows (node.x + ring));
        // Nothing of it hugs the graph's edge.
        EXPECT_FALSE (near (pixel (image, { node.x < 584.0f ? 0.0f : 1167.0f, node.y }), colour, 40));
    }

    // The markers of bands 2 and 5 (drawn over those of bands 1 and 4 at the
    // same frequencies) stand whole under their nodes.
    for (const int band : { 1, 4 })
    {
        SCOPED_TRACE ("marker of band " + juce::String (band + 1));
        const float x = graph.nodePosition (band).x;
        const auto colour = velmora::ui::theme::bandColour (band);
        EXPECT_TRUE (near (pixel (image, { x, 352.0f }), colour));
        EXPECT_TRUE (near (pixel (image, { x - 2.5f, 351.0f }), colour));
        EXPECT_TRUE (near (pixel (image, { x + 2.5f, 351.0f }), colour));
    }

    // Hit where drawn: a press on the drawn node takes it; at the axis' end,
    // where nothing of it is drawn, nothing is hit.
    for (const int band : { 1, 4 })
    {
        SCOPED_TRACE ("press on band " + juce::String (band + 1));
        graph.setSelectedBand (2);
        const auto node = graph.nodePosition (band);
        press ({ band == 1 ? 0.0f : EqGraph::kAxisWidth, node.y });
        release ({ band == 1 ? 0.0f : EqGraph::kAxisWidth, node.y });
        EXPECT_EQ (graph.getSelectedBand(), 2);
        press (node);
        release (node);
        EXPECT_EQ (graph.getSelectedBand(), band);
    }

    // A held node dragged straight up keeps its frequency: the drag measures
    // from the value's place, not from where the node is held.
    setPlain (1, "gain", -6.0f);
    settle();
    const auto held = graph.nodePosition (1);
    press (held);
    dragTo (held - juce::Point<float> (0.0f, 30.0f));
    release (held - juce::Point<float> (0.0f, 30.0f));
    EXPECT_FLOAT_EQ (plain (1, "freq"), 20.0f);
    EXPECT_GT (plain (1, "gain"), -6.0f);
}
} // namespace
