// The spectrum line rasterised in one pass against the renderer's three
// gradient strokes it stands for, over curves a spectrum can take, at the
// editor's scales; and what it refuses, leaves alone and reports drawn.

#include "ui/graph/SpectrumLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using velmora::ui::SpectrumLine;

namespace
{
// Draws the same curves in two ways and counts the pixels that differ. spectrumCurve builds a path
// in unscaled units; rasterised takes it through setCurve and then render, while stroked takes it
// through the static stroke under a scaling transform. Both start from blank at the same scale, so
// compare can walk the two images pixel by pixel. The other tests check exactly instead: a partial
// render against a whole one, and the curves setCurve must turn down.
constexpr int kWidth = 600, kHeight = 200;

const juce::ColourGradient heat { juce::Colour (0xffff8a30), 0.0f, 0.0f, juce::Colour (0xff5aa8ff), (float) kWidth, 0.0f,
                                  false };

// Works on a copy, so the shared gradient keeps its full opacity between the calls stroke makes to
// this.
juce::ColourGradient heatAtAlpha (float alphaScale)
{
    auto gradient = heat;
    gradient.multiplyOpacity (alphaScale);
    return gradient;
}

// As the analyser builds it: points every 3 px joined by quadratics through
// the midpoints.
juce::Path spectrumCurve (const std::function<float (float)>& y)
{
    std::vector<juce::Point<float>> points;
    // Gives 201 points, x = 0 to 600. The 1.5 px slack admits a last point up to half a step past
    // the width, which min pulls back onto it: a width of 602 would end with 603 clamped to 602.
    for (float x = 0.0f; x <= (float) kWidth + 1.5f; x += 3.0f)
        points.push_back ({ std::min (x, (float) kWidth), y (x) });
    juce::Path curve;
    curve.startNewSubPath (points[0]);
    // Each point is the control of a curve ending halfway to the next, so neighbouring pieces meet
    // with the same slope. The last one ends at 598.5, and the lineTo covers the remaining 1.5 px.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        curve.quadraticTo (points[i], (points[i] + points[i + 1]) * 0.5f);
    curve.lineTo (points.back());
    return curve;
}

juce::Image blank (float scale)
{
    // Must be cleared and ARGB: compare takes any non-zero alpha as drawn and reads the pixels as
    // PixelARGB.
    return juce::Image (juce::Image::ARGB, (int) std::ceil (kWidth * scale), (int) std::ceil (kHeight * scale), true);
}

juce::Image rasterised (SpectrumLine& line, const juce::Path& curve, float scale, juce::Range<int> columns,
                        juce::RectangleList<int>* drawn = nullptr)
{
    auto image = blank (scale);
    // The scale goes in here and not to render, so the curve has to be set first. ASSERT_TRUE
    // cannot be used in a function that returns a value.
    EXPECT_TRUE (line.setCurve (curve, scale));
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    line.render (pixels, heat, columns, [drawn] (juce::Rectangle<int> r) { if (drawn != nullptr) drawn->add (r); });
    return image;
}

juce::Image stroked (const juce::Path& curve, float scale)
{
    auto image = blank (scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    SpectrumLine::stroke (g, curve, heatAtAlpha);
    return image;
}

struct Difference
{
    long long drawn = 0, over8 = 0, over32 = 0;
};

// Over premultiplied pixels, as they will be laid over the graph.
Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // getPixelAt would undo the premultiplication and blow up colour differences in nearly
            // transparent pixels.
            const auto p = *reinterpret_cast<const juce::PixelARGB*> (pa.getPixelPointer (x, y));
            const auto q = *reinterpret_cast<const juce::PixelARGB*> (pb.getPixelPointer (x, y));
            // The worst channel decides: alphas of 200 and 190 differ by 10, which counts in over8
            // but not in over32.
            const int most = std::max ({ std::abs (p.getAlpha() - q.getAlpha()), std::abs (p.getRed() - q.getRed()),
                                         std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
            d.drawn += (p.getAlpha() | q.getAlpha()) != 0 ? 1 : 0;
            d.over8 += most > 8 ? 1 : 0;
            d.over32 += most > 32 ? 1 : 0;
        }
    return d;
}

struct Shape
{
    const char* name;
    std::function<float (float)> y;
};

// Other tests pick shapes by index (0 flat, 2 rolling), so new ones belong at the end. All stay
// inside the 200 px height; the steep ripple comes closest to the edges, between 15 and 185.
const Shape shapes[] {
    { "flat", [] (float) { return 100.3f; } },
    { "gentle slope", [] (float x) { return 160.0f - 0.2f * x; } },
    { "rolling", [] (float x) { return 100.0f + 50.0f * std::sin (x * 0.02f); } },
    { "narrow peaks", [] (float x) { return 150.0f - 120.0f * std::exp (-std::pow ((std::fmod (x, 150.0f) - 75.0f) / 6.0f, 2.0f)); } },
    { "steep ripple", [] (float x) { return 100.0f + 60.0f * std::sin (x * 0.02f) + 25.0f * std::sin (x * 0.31f); } },
};
} // namespace

TEST (SpectrumLine, MatchesTheThreeStrokesItStandsFor)
{
    for (const auto& shape : shapes)
        for (const float scale : { 0.5f, 0.75f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (shape.name) + " at scale " + juce::String (scale));
            const auto curve = spectrumCurve (shape.y);
            SpectrumLine line;
            // The range runs far past the widest image, 1200 px at scale 2, so render has to stop
            // at the image's own edge.
            const auto d = compare (rasterised (line, curve, scale, { 0, 1 << 20 }), stroked (curve, scale));
            ASSERT_GT (d.drawn, 0);
            // Edges the renderer rounds its own way, and joints (the tips of
            // narrow peaks, which the renderer bevels): a few pixels of the
            // line a little off, hardly any far off.
            EXPECT_LT ((double) d.over8, 0.06 * (double) d.drawn);
            EXPECT_LT ((double) d.over32, 0.01 * (double) d.drawn);
        }
}

TEST (SpectrumLine, DrawsOnlyTheColumnsAskedForAndReportsWhatItDrew)
{
    const auto curve = spectrumCurve (shapes[2].y);
    for (const float scale : { 1.0f, 2.0f })
    {
        SpectrumLine line;
        juce::RectangleList<int> drawn;
        // Image pixels, not curve units, with the end left out: columns 100 to 259 at both scales.
        const juce::Range<int> columns (100, 260);
        const auto image = rasterised (line, curve, scale, columns, &drawn);
        const auto whole = rasterised (line, curve, scale, { 0, image.getWidth() });
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (! columns.contains (x))
                    ASSERT_EQ (pixel.getARGB(), 0u) << x << ", " << y;
                else
                    ASSERT_EQ (pixel, whole.getPixelAt (x, y)) << x << ", " << y;
                if (pixel.getAlpha() != 0)
                {
                    // Checked one way only: the reported rectangles may cover more than was
                    // painted, but never less.
                    ASSERT_TRUE (drawn.containsPoint ({ x, y })) << x << ", " << y;
                }
            }
        // Without this, a line that painted and reported nothing would pass the loops above.
        EXPECT_FALSE (drawn.isEmpty());
    }
}

// A curve that turns back or comes in pieces is left to the renderer's strokes.
TEST (SpectrumLine, RefusesACurveThatDoesNotRunLeftToRight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto lines = [] (std::initializer_list<std::initializer_list<juce::Point<float>>> pieces)
    {
        juce::Path curve;
        for (const auto& piece : pieces)
        {
            curve.startNewSubPath (*piece.begin());
            for (auto p = piece.begin() + 1; p != piece.end(); ++p)
                curve.lineTo (*p);
        }
        return curve;
    };
    // Both end points are finite and only the control point is not, so a check of end points alone
    // would let this through.
    juce::Path bentByNaN;
    bentByNaN.startNewSubPath (10.0f, 50.0f);
    bentByNaN.quadraticTo (50.0f, nan, 100.0f, 60.0f);

    // Each entry breaks one rule. The two pieces both run left to right and do not overlap, so
    // only the gap between them is at fault.
    const std::pair<const char*, juce::Path> refused[] {
        { "turning back", lines ({ { { 10.0f, 50.0f }, { 200.0f, 60.0f }, { 150.0f, 70.0f } } }) },
        { "in two pieces", lines ({ { { 10.0f, 50.0f }, { 100.0f, 60.0f } }, { { 120.0f, 50.0f }, { 200.0f, 60.0f } } }) },
        { "not a number", lines ({ { { 10.0f, 50.0f }, { 100.0f, nan } } }) },
        { "far off", lines ({ { { 10.0f, 50.0f }, { 100.0f, 3.0e9f } } }) },
        { "bent by a NaN", bentByNaN },
        { "empty", juce::Path() },
    };

    // One object takes every refusal and then a good curve, which shows that a refusal does not
    // leave it stuck.
    SpectrumLine line;
    for (const auto& [what, curve] : refused)
        EXPECT_FALSE (line.setCurve (curve, 1.0f)) << what;
    EXPECT_TRUE (line.setCurve (spectrumCurve (shapes[0].y), 1.0f));
}
