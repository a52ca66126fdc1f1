#pragma once

// One cached picture of part of a view, kept at the device pixel scale it is
// shown at and drawn again only when what it shows has changed. After each
// redraw the picture is scanned in tiles, and drawing it later covers only
// the tiles that hold something, so that a layer of a few lines costs little
// more than those lines. Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace velmora::ui
{

class GraphLayer
{
public:
    enum class Contents { transparent, opaque };

    // An opaque layer covers its whole bounds: it is kept without an alpha
    // channel and drawn as a plain copy.
    explicit GraphLayer (Contents kind = Contents::transparent) : contents (kind) {}

    // The scale the painting context maps one view pixel to.
    static float deviceScale (juce::Graphics& g);

    // Whether the picture is missing or was made for another size or scale.
    bool needsRedraw (juce::Rectangle<int> bounds, float scale) const;

    // Clears the picture to transparent at the size of the bounds (view
    // pixels) times the scale, and lets draw paint it in view coordinates
    // (the graphics it gets are scaled); then finds the tiles that were drawn.
    template <typename DrawFunction>
    void redraw (juce::Rectangle<int> newBounds, float newScale, DrawFunction&& draw)
    {
        beginRedraw (newBounds, newScale);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale).translated ((float) -bounds.getX() * scale,
                                                                            (float) -bounds.getY() * scale));
            draw (g);
        }
        findUsedArea();
    }

    // Draws the picture where it belongs (moved by the offset, in view
    // pixels), covering only its used tiles, at the given opacity.
    void draw (juce::Graphics& g, float opacity = 1.0f, juce::Point<float> offset = {}) const;

private:
    void beginRedraw (juce::Rectangle<int> newBounds, float newScale);
    void findUsedArea();

    Contents contents;
    juce::Image image;
    juce::Rectangle<int> bounds;
    float scale = 0.0f;
    juce::RectangleList<int> usedArea;
};

} // namespace velmora::ui
