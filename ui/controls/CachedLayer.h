#pragma once

// A still part of a view kept as an image at the device pixel scale: painted
// again only when the view's area, the device scale or the key of what it
// shows changes, and otherwise drawn with one image draw. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/LayerSize.h"

#include <cstring>

namespace velmora::ui
{

class CachedLayer
{
public:
    // The image for an area of the view (view coordinates) at a device scale,
    // painted anew through paint (a callable taking the juce::Graphics, in
    // view coordinates) when it is missing or anything it depends on changed.
    template <typename Paint>
    const juce::Image& get (juce::Rectangle<int> area, float scale, juce::int64 key, Paint&& paint)
    {
        scale = scale > 0.0f ? scale : 1.0f;
        if (! image.isValid() || area != shownArea || scale != shownScale || key != shownKey)
        {
            const int w = layerPixels (area.getWidth(), scale);
            const int h = layerPixels (area.getHeight(), scale);
            if (image.isValid() && image.getWidth() == w && image.getHeight() == h)
                image.clear (image.getBounds());
            else
                image = juce::Image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
            paint (g);
            shownArea = area;
            shownScale = scale;
            shownKey = key;
            ++paints;
        }
        return image;
    }

    // Draws the layer over its area, painting it first if needed.
    template <typename Paint>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::int64 key, Paint&& paint)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto& layer = get (area, scale, key, paint);
        g.setOpacity (1.0f);
        g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / shownScale)
                                           .translated ((float) area.getX(), (float) area.getY()));
    }

    // A key for a float the layer shows: its exact bits.
    static juce::int64 keyOf (float value) noexcept
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof bits);
        return (juce::int64) bits;
    }

    void invalidate() noexcept { image = {}; }
    // How often the layer was painted (tests follow the cache with it).
    int getPaints() const noexcept { return paints; }

private:
    juce::Image image;
    juce::Rectangle<int> shownArea;
    float shownScale = 0.0f;
    juce::int64 shownKey = 0;
    int paints = 0;
};

} // namespace velmora::ui
