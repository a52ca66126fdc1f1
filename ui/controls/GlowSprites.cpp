#include "ui/controls/GlowSprites.h"

#include "ui/controls/PixelRows.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <cmath>
#include <cstring>

namespace velmora::ui
{

namespace
{
    constexpr int kSide = GlowSprites::kMasterSide;
    constexpr int kTableSide = kSide + 1;
    constexpr float kRadius = (float) GlowSprites::kMasterRadius;
    constexpr float kCentre = 1.0f + kRadius; // the unit centre in master pixels

    // A shape's summed area table: entry (x, y) holds the coverage of the
    // master's pixels left of x and above y, so the coverage of any
    // rectangle is four look-ups, and between entries it is bilinear.
    struct Master
    {
        std::vector<double> table;
    };

    juce::Path unitShape (GlowSprites::Shape shape)
    {
        if (shape == GlowSprites::Shape::sparkle)
            return GlowSprites::makeStarPath ({}, 1.0f, 0.28f);
        if (shape == GlowSprites::Shape::slimSparkle)
            return GlowSprites::makeStarPath ({}, 1.0f, 0.16f);
        juce::Path disc;
        disc.addEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
        return disc;
    }

    // How many lines the renderer cuts a shape of a radius (device pixels) into.
    int flattenedLines (const juce::Path& unit, float radius)
    {
        int lines = 0;
        for (juce::PathFlatteningIterator it (unit, juce::AffineTransform::scale (radius)); it.next();)
            ++lines;
        return lines;
    }

    Master makeMaster (const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image mask (juce::Image::SingleChannel, kSide, kSide, true);
        {
            juce::Graphics g (mask);
            paint (g);
        }

        Master master;
        master.table.assign ((size_t) kTableSide * kTableSide, 0.0);
        const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < kSide; ++y)
        {
            double rowSum = 0.0;
            for (int x = 0; x < kSide; ++x)
            {
                rowSum += *pixels.getPixelPointer (x, y) / 255.0;
                master.table[(size_t) (y + 1) * kTableSide + (size_t) (x + 1)]
                    = master.table[(size_t) y * kTableSide + (size_t) (x + 1)] + rowSum;
            }
        }
        return master;
    }

    // The renderer flattens curves into lines to within 0.6 device pixels, so
    // a small star or dot is a polygon of a few lines, a larger one of more.
    // Each shape therefore keeps one master per line count: the polygon the
    // renderer fills at that size, drawn large. The radii where the count
    // changes are found once; a bucket's master is made when first used.
    class PolygonMasters
    {
    public:
        explicit PolygonMasters (GlowSprites::Shape shape) : unit (unitShape (shape))
        {
            constexpr float smallest = 0.05f, largest = 2048.0f;
            float below = smallest;
            int count = flattenedLines (unit, below);
            lowerRadii.push_back (0.0f);
            sampleRadii.push_back (below);
            for (float r = below * 1.02f; r < largest; r *= 1.02f)
            {
                const int n = flattenedLines (unit, r);
                if (n != count)
                {
                    float lo = below, hi = r;
                    for (int i = 0; i < 40; ++i)
                    {
                        const float mid = 0.5f * (lo + hi);
                        (flattenedLines (unit, mid) == count ? lo : hi) = mid;
                    }
                    lowerRadii.push_back (hi);
                    sampleRadii.push_back (r);
                    count = n;
                }
                below = r;
            }
            masters.resize (lowerRadii.size());
        }

        const Master& forRadius (float radius)
        {
            const auto bucket = (size_t) (std::upper_bound (lowerRadii.begin(), lowerRadii.end(), radius)
                                          - lowerRadii.begin() - 1);
            auto& master = masters[bucket];
            if (master == nullptr)
                master = std::make_unique<Master> (render (sampleRadii[bucket]));
            return *master;
        }

    private:
        Master render (float radius) const
        {
            // The lines the renderer would fill at that radius, scaled up.
            juce::Path polygon;
            const float toMaster = kRadius / radius;
            for (juce::PathFlatteningIterator it (unit, juce::AffineTransform::scale (radius)); it.next();)
            {
                if (polygon.isEmpty() || it.subPathIndex == 0)
                    polygon.startNewSubPath (kCentre + it.x1 * toMaster, kCentre + it.y1 * toMaster);
                polygon.lineTo (kCentre + it.x2 * toMaster, kCentre + it.y2 * toMaster);
            }
            polygon.closeSubPath();
            return makeMaster ([&] (juce::Graphics& g)
            {
                g.setColour (juce::Colours::white);
                g.fillPath (polygon);
            });
        }

        const juce::Path unit;
        std::vector<float> lowerRadii, sampleRadii;
        std::vector<std::unique_ptr<Master>> masters;
    };

    // A value's floor and ceiling as integers, clamped to low..high first
    // (which also keeps a far-off value from overflowing the conversion):
    // the library's calls would cost more than the rest of a small stamp.
    int floorWithin (float value, int low, int high)
    {
        const float v = juce::jlimit ((float) low, (float) high, value);
        const int i = (int) v;
        return v < (float) i ? i - 1 : i;
    }

    int ceilWithin (float value, int low, int high)
    {
        const float v = juce::jlimit ((float) low, (float) high, value);
        const int i = (int) v;
        return v > (float) i ? i + 1 : i;
    }

    // Each pixel's level of 255 from the coverage above its bottom and top
    // edges, rounded half up; a full 255 becomes 256, which the blend takes
    // as the colour itself. Branch-free, so it runs four pixels at a time.
    void levelsBetween (const float* __restrict above, const float* __restrict below, int* __restrict levels,
                        int count, float toLevel)
    {
        for (int i = 0; i < count; ++i)
        {
            // Truncation takes anything below half a level to 0 (rounding
            // errors can leave a hair below zero), then the clamp in integers.
            const int level = std::min (std::max ((int) ((below[i] - above[i]) * toLevel + 0.5f), 0), 255);
            levels[i] = level + ((level + 1) >> 8);
        }
    }

    const Master& masterFor (GlowSprites::Shape shape, float radius)
    {
        if (shape == GlowSprites::Shape::glow)
        {
            static const Master glow = makeMaster ([] (juce::Graphics& g)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colours::white, kCentre, kCentre,
                                                         juce::Colours::white.withAlpha (0.0f), kCentre + kRadius,
                                                         kCentre, true));
                g.fillRect (0, 0, kSide, kSide);
            });
            return glow;
        }

        static PolygonMasters disc (GlowSprites::Shape::disc), sparkle (GlowSprites::Shape::sparkle),
            slimSparkle (GlowSprites::Shape::slimSparkle);
        auto& masters = shape == GlowSprites::Shape::disc ? disc : (shape == GlowSprites::Shape::sparkle ? sparkle : slimSparkle);
        return masters.forRadius (radius);
    }
}

juce::Path GlowSprites::makeStarPath (juce::Point<float> centre, float r, float bow)
{
    juce::Path star;
    addStarPath (star, centre, r, bow);
    return star;
}

void GlowSprites::addStarPath (juce::Path& path, juce::Point<float> centre, float r, float bow)
{
    const float cx = centre.x, cy = centre.y;
    const float k = bow * r;
    path.startNewSubPath (cx, cy - r);
    path.quadraticTo (cx + k, cy - k, cx + r, cy);
    path.quadraticTo (cx + k, cy + k, cx, cy + r);
    path.quadraticTo (cx - k, cy + k, cx - r, cy);
    path.quadraticTo (cx - k, cy - k, cx, cy - r);
    path.closeSubPath();
}

juce::Rectangle<int> GlowSprites::stamp (juce::Image::BitmapData& target, Shape shape, juce::Point<float> centre,
                                         float radiusX, float radiusY, juce::Colour colour)
{
    jassert (target.pixelFormat == juce::Image::ARGB);
    if (! (radiusX > 0.0f && radiusY > 0.0f) || ! std::isfinite (radiusX) || ! std::isfinite (radiusY)
        || colour.getAlpha() == 0 || ! centre.isFinite())
        return {};
    const int x0 = floorWithin (centre.x - radiusX, 0, target.width);
    const int x1 = ceilWithin (centre.x + radiusX, 0, target.width);
    const int y0 = floorWithin (centre.y - radiusY, 0, target.height);
    const int y1 = ceilWithin (centre.y + radiusY, 0, target.height);
    if (x1 <= x0 || y1 <= y0)
        return {};

    const auto& master = masterFor (shape, juce::jmax (radiusX, radiusY));

    // Master pixels per target pixel, across and down; a pixel's coverage in
    // master pixels times toLevel is its level of 255.
    const double su = kRadius / (double) radiusX, sv = kRadius / (double) radiusY;
    const float toLevel = (float) (255.0 / (su * sv));

    // The table is read between its entries: each column edge's entry and
    // fraction across are found once per stamp, each row edge's once per row.
    const int columns = x1 - x0;
    if ((int) columnEdges.size() < columns + 1)
    {
        columnEdges.resize ((size_t) columns + 1);
        columnIndices.resize ((size_t) columns + 1);
        rowAbove.resize ((size_t) columns);
        rowBelow.resize ((size_t) columns);
        levels.resize ((size_t) columns);
    }
    for (int i = 0; i <= columns; ++i)
    {
        const double u = juce::jlimit (0.0, (double) kSide, ((double) (x0 + i) - centre.x) * su + kCentre);
        const int ix = juce::jmin ((int) u, kSide - 1);
        columnIndices[(size_t) i] = ix;
        columnEdges[(size_t) i] = u - ix;
    }

    // Along a row edge, the coverage between each pair of column edges: the
    // table's entries there are large and close together, so their difference
    // is taken in double; what is left is small enough for float.
    const auto integrateRow = [&] (int y, float* out)
    {
        const double v = juce::jlimit (0.0, (double) kSide, ((double) y - centre.y) * sv + kCentre);
        const int iy = juce::jmin ((int) v, kSide - 1);
        const double fy = v - iy;
        const double* rowTop = master.table.data() + (size_t) iy * kTableSide;
        const double* rowBottom = rowTop + kTableSide;
        const auto at = [&] (int i)
        {
            const int ix = columnIndices[(size_t) i];
            const double fx = columnEdges[(size_t) i];
            const double top = rowTop[ix] + (rowTop[ix + 1] - rowTop[ix]) * fx;
            const double bottom = rowBottom[ix] + (rowBottom[ix + 1] - rowBottom[ix]) * fx;
            return top + (bottom - top) * fy;
        };
        double left = at (0);
        for (int i = 0; i < columns; ++i)
        {
            const double right = at (i + 1);
            out[i] = (float) (right - left);
            left = right;
        }
    };

    float* above = rowAbove.data();
    float* below = rowBelow.data();
    int* rowLevels = levels.data();
    integrateRow (y0, above);

    const auto source = colour.getPixelARGB();
    for (int y = y0; y < y1; ++y)
    {
        integrateRow (y + 1, below);

        levelsBetween (above, below, rowLevels, columns, toLevel);
        std::swap (above, below);

        // Only the run between the first and the last covered pixel is
        // blended; a level of 0 inside it leaves its pixel as it was.
        int first = 0, last = columns;
        while (first < last && rowLevels[first] == 0)
            ++first;
        while (last > first && rowLevels[last - 1] == 0)
            --last;
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (target.getPixelPointer (x0 + first, y));
        for (int i = first; i < last; ++i, pixel = juce::addBytesToPointer (pixel, target.pixelStride))
            pixel->blend (source, (juce::uint32) rowLevels[i]);
    }
    return { x0, y0, columns, y1 - y0 };
}

void GlowSprites::Layer::begin (juce::Rectangle<float> newArea, float newScale)
{
    area = newArea;
    scale = newScale > 0.0f ? newScale : 1.0f;
    const int w = juce::jmax (1, (int) std::ceil (area.getWidth() * scale));
    const int h = juce::jmax (1, (int) std::ceil (area.getHeight() * scale));
    stamped = {};

    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
    {
        image = juce::Image (juce::Image::ARGB, w, h, true);
        drawn.reset (w, h);
        return;
    }

    // Only what the last frame drew in needs clearing.
    if (drawn.isEmpty())
        return;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    drawn.forEachMarkedRun ([&pixels] (juce::Rectangle<int> run)
    {
        for (int y = run.getY(); y < run.getBottom(); ++y)
            std::memset (pixels.getPixelPointer (run.getX(), y), 0, (size_t) run.getWidth() * (size_t) pixels.pixelStride);
    });
    drawn.clear();
}

void GlowSprites::Layer::add (Shape shape, juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour)
{
    if (! image.isValid())
        return;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto touched = sprites.stamp (pixels, shape, (centre - area.getPosition()) * scale,
                                        radiusX * scale, radiusY * scale, colour);
    if (touched.isEmpty())
        return;
    stamped = stamped.isEmpty() ? touched : stamped.getUnion (touched);
    drawn.mark (touched);
}

void GlowSprites::Layer::drawInto (juce::Image& canvas, juce::Rectangle<int> canvasArea) const
{
    drawn.forEachMarkedRun ([&] (juce::Rectangle<int> run)
    {
        const auto part = run.getIntersection (canvasArea);
        if (! part.isEmpty())
            pixelRows::blendArea (canvas, part.getPosition(), image, part);
    });
}

void GlowSprites::Layer::draw (juce::Graphics& g) const
{
    if (drawn.isEmpty())
        return;

    // The part drawn in, as one image draw.
    const auto part = drawn.getBounds();
    g.setOpacity (1.0f);
    g.drawImageTransformed (image.getClippedImage (part),
                            juce::AffineTransform::translation ((float) part.getX(), (float) part.getY())
                                .scaled (1.0f / scale)
                                .translated (area.getX(), area.getY()));
}

} // namespace velmora::ui
