#include <gtest/gtest.h>

#include "tests/robustness/RealtimeTrap.h"
#include "ui/bands/Sparkle.h"
#include "ui/controls/GlowSprites.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using velmora::ui::GlowSprites;
using Shape = GlowSprites::Shape;

const juce::Colour background { 0xff10122e };

// What each shape replaces: the path fill or gradient the views drew before.
void drawDirect (juce::Graphics& g, Shape shape, juce::Point<float> c, float r, juce::Colour colour)
{
    switch (shape)
    {
        case Shape::disc:
            g.setColour (colour);
            g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
            break;
        case Shape::glow:
            g.setGradientFill (juce::ColourGradient (colour, c, colour.withAlpha (0.0f), c.translated (r, 0.0f), true));
            g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
            break;
        case Shape::sparkle:
            velmora::ui::drawSparkle (g, c, r, colour);
            break;
        case Shape::slimSparkle:
            g.setColour (colour);
            g.fillPath (GlowSprites::makeStarPath (c, r, 0.16f)); // the graph's air sparks
            break;
    }
}

// Renders a 64 x 64 view at a device scale onto the opaque tower colour.
juce::Image render (float scale, const std::function<void (juce::Graphics&)>& paint)
{
    const int side = juce::roundToInt (64.0f * scale);
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

struct Difference
{
    int largest = 0;     // levels, the worst channel of the worst pixel
    double mean = 0.0;   // levels, over the pixels either picture touched
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    int touched = 0;
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (p == background && q == background)
                continue;
            const int level = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()));
            d.largest = juce::jmax (d.largest, level);
            sum += level;
            ++touched;
        }
    d.mean = touched > 0 ? sum / touched : 0.0;
    return d;
}

struct Case
{
    Shape shape;
    juce::Point<float> centre;
    float radius;
    juce::Colour colour;
    float scale;
};

// Small and large sprites, at whole and fractional places, in the colours and
// alphas the views use, at the device scales the editor runs at.
const Case cases[] {
    { Shape::disc, { 20.0f, 20.0f }, 1.0f, juce::Colour (0xffffce6e).withAlpha (0.85f), 1.0f },
    { Shape::disc, { 20.37f, 31.81f }, 2.2f, juce::Colour (0xffff8c30).withAlpha (0.6f), 1.0f },
    { Shape::disc, { 11.5f, 40.25f }, 0.9f, juce::Colours::white.withAlpha (0.5f), 2.0f },
    { Shape::disc, { 30.1f, 30.6f }, 13.0f, juce::Colour (0xff8fe4ff).withAlpha (0.16f), 0.5f },
    { Shape::glow, { 32.0f, 32.0f }, 19.0f, juce::Colour (0xffff7a30).withAlpha (0.9f), 1.0f },
    { Shape::glow, { 30.3f, 33.7f }, 24.0f, juce::Colour (0xff3cb2f2).withAlpha (0.3f), 2.0f },
    { Shape::glow, { 30.3f, 33.7f }, 6.5f, juce::Colours::white.withAlpha (0.5f), 1.0f },
    { Shape::sparkle, { 22.0f, 27.0f }, 9.0f, juce::Colour (0xffbfe9ff), 1.0f },
    { Shape::sparkle, { 40.6f, 17.2f }, 4.1f, juce::Colours::white.withAlpha (0.7f), 2.0f },
    { Shape::sparkle, { 20.25f, 44.9f }, 6.8f, juce::Colour (0xffe6c8ff).withAlpha (0.7f), 0.5f },
    { Shape::slimSparkle, { 31.4f, 30.2f }, 7.3f, juce::Colour (0xfff5c5ff), 1.0f },
    { Shape::slimSparkle, { 12.7f, 15.1f }, 2.6f, juce::Colour (0xffc8f1ff).withAlpha (0.4f), 2.0f },
};

std::string description (const Case& c)
{
    return "shape " + std::to_string ((int) c.shape) + " at " + c.centre.toString().toStdString() + " radius "
         + std::to_string (c.radius) + " scale " + std::to_string (c.scale);
}

TEST (GlowSprites, SpriteMatchesTheFillItReplaces)
{
    for (const auto& c : cases)
    {
        const auto direct = render (c.scale, [&] (juce::Graphics& g) { drawDirect (g, c.shape, c.centre, c.radius, c.colour); });

        GlowSprites::Layer layer;
        const auto sprite = render (c.scale, [&] (juce::Graphics& g)
        {
            layer.begin ({ 0.0f, 0.0f, 64.0f, 64.0f }, g.getInternalContext().getPhysicalPixelScaleFactor());
            layer.add (c.shape, c.centre, c.radius, c.colour);
            layer.draw (g);
        });

        // The renderer's own edges are a close guess at the area a pixel
        // covers (a star's thin arms come out up to 15 levels off); the
        // sprites take the exact area, so edge pixels may differ by that much
        // while the picture as a whole matches.
        const auto d = compare (direct, sprite);
        const bool star = c.shape == Shape::sparkle || c.shape == Shape::slimSparkle;
        EXPECT_LE (d.largest, star ? 16 : 6) << description (c);
        EXPECT_LT (d.mean, 4.0) << description (c);
        EXPECT_FALSE (layer.isEmpty());
    }
}

TEST (GlowSprites, ElongatedGlowMatchesAFlattenedGradient)
{
    const juce::Point<float> c (33.2f, 30.6f);
    const auto colour = juce::Colour (0xffff7a30).withAlpha (0.5f);
    const auto direct = render (1.0f, [&] (juce::Graphics& g)
    {
        g.addTransform (juce::AffineTransform::scale (1.0f, 0.3f, c.x, c.y));
        drawDirect (g, Shape::glow, c, 30.0f, colour);
    });
    GlowSprites::Layer layer;
    const auto sprite = render (1.0f, [&] (juce::Graphics& g)
    {
        layer.begin ({ 0.0f, 0.0f, 64.0f, 64.0f }, 1.0f);
        layer.add (Shape::glow, c, 30.0f, 9.0f, colour);
        layer.draw (g);
    });
    const auto d = compare (direct, sprite);
    EXPECT_LE (d.largest, 6);
    EXPECT_LT (d.mean, 4.0);
}

// Against the area each pixel truly covers (the star's polygon as the
// renderer flattens it at that size, drawn eight times as large and
// averaged), a sparkle is exact to a level or two.
TEST (GlowSprites, SparkleCoversTheExactArea)
{
    const float r = 9.0f;
    const juce::Point<float> c (22.3f, 26.6f);
    juce::Image large (juce::Image::SingleChannel, 512, 512, true);
    {
        juce::Path polygon;
        const auto star = velmora::ui::makeSparklePath ({}, 1.0f);
        for (juce::PathFlatteningIterator it (star, juce::AffineTransform::scale (r).translated (c)); it.next();)
        {
            if (it.subPathIndex == 0)
                polygon.startNewSubPath (8.0f * it.x1, 8.0f * it.y1);
            polygon.lineTo (8.0f * it.x2, 8.0f * it.y2);
        }
        polygon.closeSubPath();
        juce::Graphics g (large);
        g.setColour (juce::Colours::white);
        g.fillPath (polygon);
    }

    GlowSprites::Layer layer;
    layer.begin ({ 0.0f, 0.0f, 64.0f, 64.0f }, 1.0f);
    layer.add (Shape::sparkle, c, r, juce::Colours::white);
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            int sum = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    sum += large.getPixelAt (8 * x + i, 8 * y + j).getAlpha();
            worst = juce::jmax (worst, std::abs (sum / 64 - layer.getImage().getPixelAt (x, y).getAlpha()));
        }
    EXPECT_LE (worst, 3);
}

// The stamp worked out pixel by pixel the long way: the shape's master mask
// (the polygon the renderer flattens it into at that size, or the gradient,
// drawn with a unit radius of 64 pixels), its summed area table in double
// precision, each target pixel's footprint integrated from four bilinear
// look-ups, rounded to a level and blended as the renderer blends a colour.
class ReferenceStamp
{
public:
    ReferenceStamp (Shape shape, float radiusX, float radiusY)
    {
        constexpr int side = GlowSprites::kMasterSide;
        constexpr float r = (float) GlowSprites::kMasterRadius, centre = 1.0f + r;
        juce::Image mask (juce::Image::SingleChannel, side, side, true);
        {
            juce::Graphics g (mask);
            if (shape == Shape::glow)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colours::white, centre, centre,
                                                         juce::Colours::white.withAlpha (0.0f), centre + r, centre, true));
                g.fillRect (0, 0, side, side);
            }
            else
            {
                juce::Path unit;
                if (shape == Shape::disc)
                    unit.addEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
                else
                    unit = GlowSprites::makeStarPath ({}, 1.0f, shape == Shape::sparkle ? 0.28f : 0.16f);
                const float radius = juce::jmax (radiusX, radiusY), toMaster = r / radius;
                juce::Path polygon;
                for (juce::PathFlatteningIterator it (unit, juce::AffineTransform::scale (radius)); it.next();)
                {
                    if (polygon.isEmpty() || it.subPathIndex == 0)
                        polygon.startNewSubPath (centre + it.x1 * toMaster, centre + it.y1 * toMaster);
                    polygon.lineTo (centre + it.x2 * toMaster, centre + it.y2 * toMaster);
                }
                polygon.closeSubPath();
                g.setColour (juce::Colours::white);
                g.fillPath (polygon);
            }
        }
        table.assign ((size_t) (side + 1) * (side + 1), 0.0);
        for (int y = 0; y < side; ++y)
        {
            double row = 0.0;
            for (int x = 0; x < side; ++x)
            {
                row += mask.getPixelAt (x, y).getAlpha() / 255.0;
                at (x + 1, y + 1) = at (x + 1, y) + row;
            }
        }
    }

    // Stamps the sprite; returns the pixels it may touch, within the image.
    juce::Rectangle<int> stamp (juce::Image& image, juce::Point<float> c, float rx, float ry, juce::Colour colour) const
    {
        const auto area = juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (c.x - rx), (int) std::floor (c.y - ry),
                                                                    (int) std::ceil (c.x + rx), (int) std::ceil (c.y + ry))
                              .getIntersection (image.getBounds());
        if (area.isEmpty())
            return {};
        const double su = GlowSprites::kMasterRadius / (double) rx, sv = GlowSprites::kMasterRadius / (double) ry;
        const auto covered = [&] (double x, double y)
        {
            constexpr double side = GlowSprites::kMasterSide, centre = 1.0 + GlowSprites::kMasterRadius;
            const double u = juce::jlimit (0.0, side, (x - c.x) * su + centre), v = juce::jlimit (0.0, side, (y - c.y) * sv + centre);
            const int ix = juce::jmin ((int) u, (int) side - 1), iy = juce::jmin ((int) v, (int) side - 1);
            const double fx = u - ix, fy = v - iy;
            return (1 - fx) * (1 - fy) * at (ix, iy) + fx * (1 - fy) * at (ix + 1, iy) + (1 - fx) * fy * at (ix, iy + 1)
                 + fx * fy * at (ix + 1, iy + 1);
        };
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const double share = (covered (x + 1, y + 1) - covered (x, y + 1) - covered (x + 1, y) + covered (x, y))
                                   / (su * sv);
                const auto level = (juce::uint32) std::lround (juce::jlimit (0.0, 255.0, share * 255.0));
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                if (level == 255)
                    pixel->blend (colour.getPixelARGB());
                else if (level > 0)
                    pixel->blend (colour.getPixelARGB(), level);
            }
        return area;
    }

private:
    double& at (int x, int y) { return table[(size_t) y * (GlowSprites::kMasterSide + 1) + (size_t) x]; }
    double at (int x, int y) const { return table[(size_t) y * (GlowSprites::kMasterSide + 1) + (size_t) x]; }

    std::vector<double> table;
};

// A target that is not blank: premultiplied colours of every strength, so a
// wrong blend shows wherever a sprite lands.
juce::Image patternedTarget (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 37), (juce::uint8) (y * 53), (juce::uint8) (x * y),
                                                  (juce::uint8) ((x + 3 * y) * 11)));
    return image;
}

// How two ARGB images differ, channel by channel as stored (premultiplied):
// the largest difference and how many channels differ at all.
struct ChannelDifference
{
    int largest = 0, differing = 0;
};

ChannelDifference channelDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);
    ChannelDifference d;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int channel = 0; channel < 4; ++channel)
            {
                const int level = std::abs ((int) p.getPixelPointer (x, y)[channel] - (int) q.getPixelPointer (x, y)[channel]);
                d.largest = std::max (d.largest, level);
                d.differing += level > 0 ? 1 : 0;
            }
    return d;
}

// A stamp within a level of coverage of another over an area: the renderer
// blends a level of 254 as 253/256 of the colour and 255 as all of it, so a
// channel may be two apart there. A pixel whose exact share sits on a half
// level (many do where a sprite is centred on a half pixel) may round either
// way, but most pixels must come out the same.
void expectWithinALevel (const juce::Image& expected, const juce::Image& stamped, juce::Rectangle<int> area,
                         const std::string& where)
{
    const auto d = channelDifference (expected, stamped);
    EXPECT_LE (d.largest, 2) << where;
    EXPECT_LE (d.differing, 4 + area.getWidth() * area.getHeight() / 2) << where;
}

// Every shape over the radii the views stamp (a core of a pixel to a glow
// larger than the master), whole and fractional places and squashed glows,
// in colours from opaque to barely there: within a level of the long way,
// over the same pixels, and nothing outside them.
TEST (GlowSprites, StampMatchesTheLongWayToALevel)
{
    struct Size
    {
        float radiusX, radiusY;
    };
    const Size sizes[] { { 0.3f, 0.3f }, { 0.9f, 0.9f }, { 1.4f, 1.4f }, { 2.6f, 2.6f }, { 4.1f, 4.1f },
                         { 7.3f, 7.3f }, { 12.5f, 12.5f }, { 19.0f, 19.0f }, { 30.0f, 9.0f }, { 48.0f, 48.0f },
                         { 75.0f, 66.0f } };
    const juce::Point<float> offsets[] { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.27f, 0.81f }, { 0.93f, 0.06f } };
    const juce::Colour colours[] { juce::Colours::white, juce::Colour (0xfff08cff).withAlpha (0.16f),
                                   juce::Colour (0xff8fe4ff).withAlpha (0.7f), juce::Colour (0xffff7a30).withAlpha (0.03f) };

    for (const auto shape : { Shape::disc, Shape::glow, Shape::sparkle, Shape::slimSparkle })
        for (const auto size : sizes)
            for (int i = 0; i < 4; ++i)
            {
                const auto offset = offsets[i];
                const auto colour = colours[(i + (int) shape) % 4];
                const int side = 2 * (int) std::ceil (juce::jmax (size.radiusX, size.radiusY)) + 6;
                const juce::Point<float> centre (side / 2 + offset.x, side / 2 + offset.y);
                const std::string where = "shape " + std::to_string ((int) shape) + " radii "
                                        + std::to_string (size.radiusX) + " x " + std::to_string (size.radiusY) + " at "
                                        + centre.toString().toStdString();

                auto expected = patternedTarget (side, side);
                const auto expectedArea = ReferenceStamp (shape, size.radiusX, size.radiusY)
                                              .stamp (expected, centre, size.radiusX, size.radiusY, colour);

                auto stamped = patternedTarget (side, side);
                GlowSprites sprites;
                juce::Image::BitmapData pixels (stamped, juce::Image::BitmapData::readWrite);
                EXPECT_EQ (sprites.stamp (pixels, shape, centre, size.radiusX, size.radiusY, colour), expectedArea) << where;
                expectWithinALevel (expected, stamped, expectedArea, where);
            }
}

// Sprites cut by each edge and corner of the image, and one just off it:
// the stamp covers its share inside the image, touches nothing outside it
// and says so in the rectangle it returns.
TEST (GlowSprites, StampIsCutAtTheImageEdges)
{
    const juce::Point<float> centres[] { { 1.3f, 20.0f }, { -2.6f, 11.5f }, { 38.8f, 20.2f }, { 43.1f, 7.0f },
                                         { 20.0f, 0.4f }, { 15.5f, -3.2f }, { 20.7f, 30.9f }, { 9.0f, 35.0f },
                                         { -1.0f, -1.5f }, { 40.5f, 32.5f }, { -4.05f, 16.0f }, { 44.0f, 16.0f },
                                         { 20.0f, 36.0f } };
    const auto colour = juce::Colour (0xff8fe4ff).withAlpha (0.8f);
    const float radius = 4.0f;
    for (const auto shape : { Shape::disc, Shape::glow, Shape::slimSparkle })
        for (const auto centre : centres)
        {
            const std::string where = "shape " + std::to_string ((int) shape) + " at " + centre.toString().toStdString();
            auto expected = patternedTarget (40, 32);
            const auto expectedArea = ReferenceStamp (shape, radius, radius).stamp (expected, centre, radius, radius, colour);

            auto stamped = patternedTarget (40, 32);
            GlowSprites sprites;
            juce::Image::BitmapData pixels (stamped, juce::Image::BitmapData::readWrite);
            const auto area = sprites.stamp (pixels, shape, centre, radius, radius, colour);
            EXPECT_EQ (area, expectedArea) << where;
            EXPECT_TRUE (stamped.getBounds().contains (area)) << where;
            expectWithinALevel (expected, stamped, expectedArea, where);
        }
}

TEST (GlowSprites, LayerFollowsTheScaleAndForgetsTheLastFrame)
{
    GlowSprites::Layer layer;
    layer.begin ({ 10.0f, 20.0f, 30.0f, 16.0f }, 1.0f);
    EXPECT_EQ (layer.getImage().getBounds(), juce::Rectangle<int> (0, 0, 30, 16));
    layer.begin ({ 10.0f, 20.0f, 30.0f, 16.0f }, 2.0f);
    EXPECT_EQ (layer.getImage().getBounds(), juce::Rectangle<int> (0, 0, 60, 32));

    // A sprite in view coordinates lands at its place in the layer's pixels;
    // one off the layer is dropped.
    layer.add (Shape::disc, { 20.0f, 28.0f }, 2.0f, juce::Colours::white);
    layer.add (Shape::disc, { 200.0f, 28.0f }, 2.0f, juce::Colours::white);
    EXPECT_EQ (layer.getStampedPixels(), juce::Rectangle<int> (16, 12, 8, 8));
    EXPECT_EQ (layer.getImage().getPixelAt (20, 16).getAlpha(), 255);

    // The next frame starts clear, and draws nothing when nothing is stamped.
    layer.begin ({ 10.0f, 20.0f, 30.0f, 16.0f }, 2.0f);
    EXPECT_TRUE (layer.isEmpty());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (layer.getImage().getPixelAt (x, y).getARGB(), 0u) << x << ", " << y;

    const auto untouched = render (2.0f, [&] (juce::Graphics& g) { layer.draw (g); });
    EXPECT_EQ (untouched.getPixelAt (40, 56), juce::Colour (background));
}

TEST (GlowSprites, FramesAfterTheFirstAllocateNothing)
{
    juce::Image target (juce::Image::ARGB, 128, 128, true);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    GlowSprites::Layer layer;

    const auto frame = [&] (int n)
    {
        layer.begin ({ 0.0f, 0.0f, 64.0f, 64.0f }, 2.0f);
        for (int i = 0; i < 40; ++i)
        {
            const float t = (float) (i + n);
            layer.add ((Shape) (i % 4), { 32.0f + 25.0f * std::sin (t), 32.0f + 25.0f * std::cos (0.7f * t) },
                       1.0f + (float) (i % 7), juce::Colour (0xffff8c30).withAlpha (0.5f));
        }
    };

    frame (0);
    layer.draw (g);

    velmora::robustness::RealtimeCounts stamping, drawing;
    for (int n = 1; n < 4; ++n)
    {
        {
            velmora::robustness::ScopedRealtimeTrap trap;
            frame (n);
            stamping = trap.counts();
        }
        velmora::robustness::ScopedRealtimeTrap trap;
        layer.draw (g);
        drawing = trap.counts();
        EXPECT_EQ (stamping.allocations, 0) << "frame " << n;
        // One image draw: the renderer's own region object and the part's image.
        EXPECT_LE (drawing.allocations, 3) << "frame " << n;
    }
}

} // namespace
