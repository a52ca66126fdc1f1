#include "ui/graph/SpectrumShade.h"

#include "ui/controls/LayerSize.h"
#include "ui/controls/PixelRows.h"

#include <cmath>
#include <cstring>

namespace velmora::ui
{

namespace
{
    // The colours a linear gradient gives along one axis of the area, one
    // per pixel, looked up as the software renderer's gradient fill does.
    // The gradient is in view pixels; the area starts at an origin.
    void gradientAlong (const juce::ColourGradient& gradient, juce::Point<float> origin, float scale, bool vertical,
                        int count, std::vector<juce::PixelARGB>& lookup, juce::uint32* out)
    {
        // As long a table as ColourGradient::createLookupTable makes for the
        // transform, in storage that is kept.
        const auto transform = juce::AffineTransform::scale (scale);
        const int entries = juce::jlimit (1, juce::jmax (1, (gradient.getNumColours() - 1) << 8),
                                          3 * (int) gradient.point1.transformedBy (transform)
                                                         .getDistanceFrom (gradient.point2.transformedBy (transform)));
        if (lookup.size() < (size_t) entries)
            lookup.resize ((size_t) entries);
        gradient.createLookupTable (lookup.data(), entries);
        const int last = entries - 1;

        const auto p1 = (gradient.point1 - origin).transformedBy (transform);
        const auto p2 = (gradient.point2 - origin).transformedBy (transform);
        const float from = vertical ? p1.y : p1.x;
        const float span = (vertical ? p2.y : p2.x) - from;

        constexpr int bits = 12;
        const int step = std::abs (span) > 1.0e-6f ? juce::roundToInt ((double) ((juce::int64) last << bits) / (double) span) : 0;
        const int start = juce::roundToInt (from * (float) step);

        for (int i = 0; i < count; ++i)
            out[i] = lookup[(size_t) juce::jlimit (0, last, (i * step - start) >> bits)].getNativeARGB();
    }
}

void SpectrumShade::update (const juce::ColourGradient& heat, const juce::ColourGradient& fade,
                            juce::Rectangle<int> newArea, float newScale)
{
    const int w = layerPixels (newArea.getWidth(), newScale);
    const int h = layerPixels (newArea.getHeight(), newScale);
    columns.resize ((size_t) w);
    rows.resize ((size_t) h);
    run.reserve ((size_t) w);

    area = newArea;
    scale = newScale;
    pixels = { juce::roundToInt ((float) area.getX() * scale), juce::roundToInt ((float) area.getY() * scale), w, h };

    const auto origin = area.getPosition().toFloat();
    gradientAlong (heat, origin, scale, false, w, lookup, columns.data());
    gradientAlong (fade, origin, scale, true, h, lookup, rows.data());
}

namespace
{
    // The fade over the heat, premultiplied: fade + heat x (256 - fade alpha) / 256,
    // on the even and odd bytes at once.
    struct RowFade
    {
        juce::uint32 overEven = 0, overOdd = 0, keep = 256;

        explicit RowFade (juce::uint32 over) noexcept
            : overEven (over & 0x00ff00ffu), overOdd ((over >> 8) & 0x00ff00ffu), keep (256u - (over >> 24))
        {
        }

        juce::uint32 overNative (juce::uint32 under) const noexcept
        {
            const juce::uint32 even = (overEven + (((under & 0x00ff00ffu) * keep) >> 8)) & 0x00ff00ffu;
            const juce::uint32 odd = (overOdd + ((((under >> 8) & 0x00ff00ffu) * keep) >> 8)) & 0x00ff00ffu;
            return even | (odd << 8);
        }

        juce::PixelARGB over (juce::uint32 under) const noexcept
        {
            const juce::uint32 even = (overEven + (((under & 0x00ff00ffu) * keep) >> 8)) & 0x00ff00ffu;
            const juce::uint32 odd = (overOdd + ((((under >> 8) & 0x00ff00ffu) * keep) >> 8)) & 0x00ff00ffu;
            return juce::PixelARGB ((juce::uint8) (odd >> 16), (juce::uint8) (even >> 16), (juce::uint8) odd, (juce::uint8) even);
        }
    };

    // Lays the shade into a canvas line by line as the edge table of the
    // shape gives its coverage, as the renderer blends an image through a
    // clip: runs of a row are worked out into a buffer and laid over the
    // canvas together.
    template <typename DestPixel>
    struct ShadeFiller
    {
        const juce::Image::BitmapData& canvas;
        const juce::uint32* columns;
        const juce::uint32* rows;
        juce::Rectangle<int> shade; // in the canvas's pixels
        juce::PixelARGB* run;

        DestPixel* line = nullptr;
        RowFade fade { 0 };

        void setEdgeTableYPos (int y) noexcept
        {
            line = reinterpret_cast<DestPixel*> (canvas.getLinePointer (y));
            fade = RowFade (rows[y - shade.getY()]);
        }

        juce::PixelARGB shadeAt (int x) const noexcept { return fade.over (columns[x - shade.getX()]); }

        void handleEdgeTablePixel (int x, int level) noexcept { line[x].blend (shadeAt (x), (juce::uint32) level); }
        void handleEdgeTablePixelFull (int x) noexcept { line[x].blend (shadeAt (x)); }

        // The renderer hands over whole runs here, covered or not.
        void handleEdgeTableLine (int x, int width, int level) noexcept
        {
            if (level >= 255)
                return handleEdgeTableLineFull (x, width);

            // Scaled as the pixels' blend with an extra alpha scales them.
            const auto by = (juce::uint32) level;
            for (int i = 0; i < width; ++i)
            {
                const juce::uint32 native = shadeAt (x + i).getNativeARGB();
                const juce::uint32 even = (((native & 0x00ff00ffu) * by) >> 8) & 0x00ff00ffu;
                const juce::uint32 odd = ((((native >> 8) & 0x00ff00ffu) * by) >> 8) & 0x00ff00ffu;
                run[i] = juce::PixelARGB ((juce::uint8) (odd >> 16), (juce::uint8) (even >> 16), (juce::uint8) odd, (juce::uint8) even);
            }
            pixelRows::overRow (line + x, run, width);
        }

        void handleEdgeTableLineFull (int x, int width) noexcept
        {
            // A plain loop over the row's heat, which the compiler widens.
            const auto* under = columns + (x - shade.getX());
            const RowFade f = fade;
            for (int i = 0; i < width; ++i)
            {
                const juce::uint32 native = f.overNative (under[i]);
                std::memcpy (static_cast<void*> (run + i), &native, sizeof (native));
            }
            pixelRows::overRow (line + x, run, width);
        }
    };
}

void SpectrumShade::fillInto (juce::Image& canvas, juce::Rectangle<int> canvasArea, const juce::Path& shape)
{
    const auto limits = canvasArea.getIntersection (pixels).getIntersection (canvas.getBounds());
    if (columns.empty() || limits.isEmpty() || shape.isEmpty())
        return;

    run.resize (columns.size());
    const juce::EdgeTable table (limits, shape, juce::AffineTransform::scale (scale));
    const juce::Image::BitmapData data (canvas, juce::Image::BitmapData::readWrite);
    if (data.pixelFormat == juce::Image::RGB)
    {
        ShadeFiller<juce::PixelRGB> filler { data, columns.data(), rows.data(), pixels, run.data() };
        table.iterate (filler);
    }
    else if (data.pixelFormat == juce::Image::ARGB)
    {
        ShadeFiller<juce::PixelARGB> filler { data, columns.data(), rows.data(), pixels, run.data() };
        table.iterate (filler);
    }
}

} // namespace velmora::ui
