#pragma once

// One cached picture of part of a view, kept at the device pixel scale it is
// shown at and drawn again only when what it shows has changed. After each
// redraw the picture is scanned in tiles (a TileMask), and drawing it later
// covers only the tiles that hold something, so that a layer of a few lines
// costs little more than those lines. Message thread only.

#include <juce_graphics/juce_graphics.h>

#include "ui/controls/TileMask.h"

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

    // Lays the picture into a canvas at the same scale whose pixel (0, 0) is
    // the view's origin, within an area of the canvas: copied when opaque
    // (the canvas then has its format), else laid over its used tiles.
    void drawInto (juce::Image& canvas, juce::Rectangle<int> area) const;

private:
    void beginRedraw (juce::Rectangle<int> newBounds, float newScale);
    void findUsedArea();

    Contents contents;
    juce::Image image;
    juce::Rectangle<int> bounds;
    float scale = 0.0f;
    juce::RectangleList<int> usedArea;
    TileMask usedTiles;
};

} // namespace velmora::ui
