// The graph's cached layers against the same picture drawn directly: after
// each change of what a layer shows (a band's gain, the selected band, the
// sample rate, the hover, the scale) the cached picture must follow it, and
// the pixel at the curve must show the new curve.

#include "tests/ui/graph/GraphTestSupport.h"

#include "ui/Theme.h"

#include <functional>

using velmora::ui::EqGraph;

namespace
{
class GraphCache : public velmora::test::GraphFixture
{
protected:
    // Bands 1, 3 and 5 get clearly different gains, so the curve is not flat when the first
    // picture is compared.
    GraphCache()
    {
        setPlain (0, "gain", 4.0f);
        setPlain (2, "freq", 1000.0f);
        setPlain (2, "gain", 3.0f);
        setPlain (4, "freq", 9000.0f);
        setPlain (4, "gain", 6.0f);
        settle();
    }

    // The cached picture matches the direct one; returns the cached one.
    juce::Image cachedMatchingDirect (float scale)
    {
        // Nothing ticks between the two renders, so both show the same graph state and a
        // difference can only come from how it was drawn.
        const auto cached = render (scale);
        const auto direct = renderUncached (scale);
        // At scale 1 the 1168 by 382 graph has 446176 pixels, so about 223 may exceed the
        // tolerance. A failure does not stop the test, and the picture is still returned.
        EXPECT_GT (shareWithin (cached, direct, 8), 0.9995) << "scale " << scale;
        return cached;
    }

    static float brightnessAround (const juce::Image& image, juce::Point<float> at, float scale)
    {
        // The point is in graph coordinates and the sample in device pixels: 100.4 at scale 2
        // rounds to 201 and covers 200 to 202.
        const auto p = (at * scale).roundToInt();
        return velmora::test::meanBrightness (image, juce::Rectangle<int> (p.x - 1, p.y - 1, 3, 3));
    }
};

TEST_F (GraphCache, CachedPictureMatchesDirectDrawingAtEveryScale)
{
    // At 1.25 the height of 382 becomes 477.5, so the lower edge falls between device pixels.
    for (const float scale : { 0.5f, 1.0f, 2.0f, 1.25f })
        cachedMatchingDirect (scale);
}

TEST_F (GraphCache, CachedLayersFollowTheirInputs)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] {
        { "band 3 gain", [this] { setPlain (2, "gain", 9.0f); } },
        { "band 2 switched off", [this] { setPlain (1, "on", 0.0f); } },
        { "selected band", [this] { graph.setSelectedBand (4); } },
        { "sample rate", [this] { processor.sampleRate.store (22050.0); } },
        { "hover over a node", [this] { graph.mouseMove (event (graph.nodePosition (2), {})); } },
        { "node dragged before the next frame", [this]
          {
              // Press and drag run without a tick, so the layers must follow the parameters at
              // paint time.
              press (graph.nodePosition (2));
              dragTo (graph.nodePosition (2) + juce::Point<float> (40.0f, 30.0f));
          } },
    };

    for (const float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at scale " + juce::String (scale));
            const auto before = cachedMatchingDirect (scale);
            c.change();
            if (juce::String (c.what) != "node dragged before the next frame")
                settle (3);
            const auto after = cachedMatchingDirect (scale);
            // Without this check a change that leaves the picture alone would pass the comparison
            // above for nothing.
            EXPECT_LT (shareWithin (before, after, 8), 0.9995) << "the picture did not change";
            // The drag must end before the values are put back. The selected-band case comes here
            // too, where no drag is open to end.
            if (graph.getSelectedBand() != 0 || juce::String (c.what).startsWith ("node"))
                release (graph.nodePosition (2));
            // The cases share one graph, so every input is put back whichever one changed; the
            // drag alters both gain and frequency.
            processor.sampleRate.store (48000.0);
            graph.setSelectedBand (0);
            setPlain (1, "on", 1.0f);
            setPlain (2, "gain", 3.0f);
            setPlain (2, "freq", 1000.0f);
            graph.mouseExit (event ({ 5.0f, 5.0f }, {}));
            settle();
        }
}

TEST_F (GraphCache, PixelAtTheCurveFollowsTheGain)
{
    // The total curve crosses band 3's frequency at its gain: bright there,
    // the plain surface where the curve was before.
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        setPlain (2, "gain", 3.0f);
        settle();
        // 40 px is about a third of an octave beside the node, where the curve lies below the
        // band's own gain, so the height is taken from the total.
        const float x = EqGraph::xForFrequency (1000.0f) + 40.0f;
        // Curve points lie 2 px apart: an x of 700 reads point 350.
        const juce::Point<float> low (x, graph.yForDb (graph.getTotalDb (juce::roundToInt (x / 2.0f))));
        // The picture is dropped on purpose: it draws the old curve first, so a stale layer would
        // show up below.
        render (scale);

        setPlain (2, "gain", 12.0f);
        settle();
        const juce::Point<float> high (x, graph.yForDb (graph.getTotalDb (juce::roundToInt (x / 2.0f))));
        // y grows downwards. At scale 0.5 these 20 px are 10 device pixels, enough to keep the two
        // 3 by 3 samples apart.
        ASSERT_GT (low.y - high.y, 20.0f);
        const auto image = render (scale);
        EXPECT_GT (brightnessAround (image, high, scale), 0.45f);
        EXPECT_LT (brightnessAround (image, low, scale), brightnessAround (image, high, scale) - 0.25f);
    }
}

TEST_F (GraphCache, CornersShowTheBackdropAndTheSurfaceInside)
{
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        const auto image = render (scale);
        const auto corner = image.getPixelAt (0, 0);
        const auto inside = image.getPixelAt (juce::roundToInt (30.0f * scale), juce::roundToInt (30.0f * scale));
        EXPECT_EQ (corner.getAlpha(), 255);
        EXPECT_NE (corner, inside);
        EXPECT_LE (std::abs (inside.getBlue() - velmora::ui::theme::surface.getBlue()), 6);
    }
}
} // namespace
