#pragma once

// The spectrum's line: three strokes of the heat gradient along the
// analyser's curve, a wide soft glow, a halo and the core, each a little
// stronger and narrower than the last.
//
// Drawn by the renderer, each stroke is an outline of the curve widened by
// its width, built into an edge table, sorted and filled with the gradient:
// three times a frame. The curve runs left to right, so it can be
// rasterised instead column by column in one pass: each device pixel near
// the curve takes its distance to the flattened curve, from which the
// coverage of all three strokes follows (as the renderer's edge table would
// give it across a straight edge; joints come out round where the renderer
// bevels them), and the three are laid over each other in
// that pixel at once, in the heat colour of its column. The pixels are those
// of the three strokes within a few levels; the cost is that of one thin
// pass along the line. Message thread only; nothing allocated once the
// buffers have grown to the line.

#include <juce_graphics/juce_graphics.h>

#include <iterator>
#include <vector>

namespace velmora::ui
{

class SpectrumLine
{
public:
    struct Stroke
    {
        float alphaScale; // of the heat gradient's alpha
        float width;      // view pixels
    };

    // Bottom to top: the glow, the halo and the core.
    static constexpr Stroke strokes[] { { 0.12f, 7.0f }, { 0.28f, 3.6f }, { 1.0f, 1.8f } };

    // Flattens the curve (view coordinates) for a device scale, to within
    // 0.15 device pixels (the stroker's own flattening strays further). False when the curve doesn't run left to
    // right all along in one piece, or lies far beyond any view (it then has
    // to be stroked as a path).
    bool setCurve (const juce::Path& curve, float scale);

    // Lays the strokes over clear pixels of an ARGB image whose pixel (0, 0)
    // is the view's origin at the scale setCurve had. The heat lies along the
    // view's width: a gradient from x 0 to x width at full strength (the
    // core's), taken per device column. Only the columns in the range are
    // drawn. Calls markDrawn with each rectangle of pixels written.
    template <typename MarkDrawn>
    void render (juce::Image::BitmapData& pixels, const juce::ColourGradient& heat, juce::Range<int> columns,
                 MarkDrawn&& markDrawn)
    {
        prepareColumns (pixels.width, heat);
        columns = columns.getIntersectionWith ({ 0, pixels.width });
        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
        {
            const auto rows = renderColumn (pixels, x);
            if (! rows.isEmpty())
                markDrawn (juce::Rectangle<int> (x, rows.getStart(), 1, rows.getLength()));
        }
    }

    // The strokes drawn by the renderer, for views that draw without caches
    // (and for a curve that setCurve refused): each with the heat gradient
    // at its alpha.
    template <typename HeatAtAlpha>
    static void stroke (juce::Graphics& g, const juce::Path& curve, HeatAtAlpha&& heatAtAlpha)
    {
        // The curve is flattened finely, so its joints turn by small angles,
        // where a bevelled joint covers the same pixels as a rounded one.
        for (const auto& s : strokes)
        {
            g.setGradientFill (heatAtAlpha (s.alphaScale));
            g.strokePath (curve, juce::PathStrokeType (s.width, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
        }
    }

private:
    void prepareCover();
    void prepareColumns (int width, const juce::ColourGradient& heat);
    juce::Range<int> renderColumn (juce::Image::BitmapData& pixels, int x);

    float scale = 1.0f;
    std::vector<float> xs, ys;            // the flattened curve in device pixels
    std::vector<juce::PixelARGB> colours; // the heat per device column
    std::vector<juce::PixelARGB> lookup;  // the gradient's table
    std::vector<float> distances;         // squared, per row of the column being drawn
    size_t first = 0, last = 0;           // the segments near the column being drawn

    float halfWidths[std::size (strokes)] {}; // device pixels, at the scale they were made for
    float coverScale = 0.0f, coverReach = 0.0f;
};

} // namespace velmora::ui
