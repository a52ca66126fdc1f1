#include "ui/graph/SpectrumShade.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    // The colours a linear gradient gives along one axis of the picture, one
    // per pixel, looked up as the software renderer's gradient fill does.
    void gradientAlong (const juce::ColourGradient& gradient, float scale, bool vertical, int count,
                        juce::HeapBlock<juce::PixelARGB>& lookup, juce::uint32* out)
    {
        const auto transform = juce::AffineTransform::scale (scale);
        const int entries = gradient.createLookupTable (transform, lookup);
        const int last = entries - 1;

        const auto p1 = gradient.point1.transformedBy (transform);
        const auto p2 = gradient.point2.transformedBy (transform);
        const float from = vertical ? p1.y : p1.x;
        const float span = (vertical ? p2.y : p2.x) - from;

        constexpr int bits = 12;
        const int step = std::abs (span) > 1.0e-6f ? juce::roundToInt ((double) ((juce::int64) last << bits) / (double) span) : 0;
        const int start = juce::roundToInt (from * (float) step);

        for (int i = 0; i < count; ++i)
            out[i] = lookup[juce::jlimit (0, last, (i * step - start) >> bits)].getNativeARGB();
    }
}

bool SpectrumShade::update (const juce::ColourGradient& heat, const juce::ColourGradient& fade,
                            juce::Rectangle<int> newArea, float newScale)
{
    if (image.isValid() && newArea == area && newScale == scale && heat == shownHeat && fade == shownFade)
        return false;

    const int w = juce::jmax (1, (int) std::ceil ((float) newArea.getWidth() * newScale));
    const int h = juce::jmax (1, (int) std::ceil ((float) newArea.getHeight() * newScale));
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
    {
        image = juce::Image (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
        columns.malloc ((size_t) w);
        rows.malloc ((size_t) h);
    }

    area = newArea;
    scale = newScale;
    shownHeat = heat;
    shownFade = fade;

    // The gradients are given in view pixels relative to the area.
    auto heatHere = heat, fadeHere = fade;
    const auto toArea = juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY());
    heatHere.point1 = heat.point1.transformedBy (toArea);
    heatHere.point2 = heat.point2.transformedBy (toArea);
    fadeHere.point1 = fade.point1.transformedBy (toArea);
    fadeHere.point2 = fade.point2.transformedBy (toArea);
    gradientAlong (heatHere, scale, false, w, lookup, columns.get());
    gradientAlong (fadeHere, scale, true, h, lookup, rows.get());

    // Premultiplied: the fade over the heat, result = fade + heat x (256 - fade alpha) / 256.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const juce::uint32 over = rows[y];
        const juce::uint32 keep = 256u - (over >> 24);
        const juce::uint32 overEven = over & 0x00ff00ffu, overOdd = (over >> 8) & 0x00ff00ffu;
        auto* line = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));

        for (int x = 0; x < w; ++x)
        {
            const juce::uint32 under = columns[x];
            const juce::uint32 even = (overEven + (((under & 0x00ff00ffu) * keep) >> 8)) & 0x00ff00ffu;
            const juce::uint32 odd = (overOdd + ((((under >> 8) & 0x00ff00ffu) * keep) >> 8)) & 0x00ff00ffu;
            line[x] = even | (odd << 8);
        }
    }
    return true;
}

void SpectrumShade::fill (juce::Graphics& g, const juce::Path& shape) const
{
    if (! image.isValid())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (area) || ! g.reduceClipRegion (shape))
        return;

    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) area.getX(), (float) area.getY()));
}

} // namespace velmora::ui
