// The graph's cached layers against the same picture drawn directly: after
// each change of what a layer shows (a band's gain, the scale, the selected
// band, the sample rate, the hover) the cached picture must follow.

#include "tests/ui/graph/GraphTestSupport.h"

#include "ui/Theme.h"

using velmora::ui::EqGraph;

namespace
{
class GraphCache : public velmora::test::GraphFixture
{
};

TEST_F (GraphCache, Debug)
{
    settle();
    for (float scale : { 0.5f, 1.0f, 2.0f })
    {
        const auto cached = render (scale);
        const auto direct = renderUncached (scale);
        velmora::test::writePng (cached, "cache-debug-cached-" + juce::String (scale) + ".png");
        velmora::test::writePng (direct, "cache-debug-direct-" + juce::String (scale) + ".png");
        EXPECT_GT (shareWithin (cached, direct, 8), 0.999) << scale;
    }
}
} // namespace
