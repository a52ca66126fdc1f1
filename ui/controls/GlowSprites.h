#pragma once

// Soft glows, dots and sparkle stars drawn as pre-rendered sprites instead of
// a path fill or a radial gradient each.
//
// Every shape is rendered into a master mask at a high resolution (a unit
// radius of 64 pixels) and kept with its summed area table. The renderer
// flattens curves into lines to within 0.6 device pixels, so a dot or star a
// few pixels across is a polygon of a few lines: the curved shapes keep one
// master per line count (size buckets in device pixels), each made on first
// use, the glow one. Stamping a sprite blends its master into an ARGB image
// at any sub-pixel position, radius and colour: each target pixel takes the
// share of the master that its footprint covers, so a stamp covers the same
// area as the path fill or gradient of that size at that place would.
//
// Views draw their sprites into a GlowSprites::Layer: an image at the device
// pixel scale over a part of the view, cleared where the last frame drew,
// filled with this frame's sprites and drawn with one image draw over the
// tiles that hold them. Nothing is
// allocated per frame: the layer's image is made when its size or scale
// changes, the masters once. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/TileMask.h"

#include <vector>

namespace velmora::ui
{

class GlowSprites
{
public:
    enum class Shape
    {
        disc,        // a filled circle, as Graphics::fillEllipse
        glow,        // a radial gradient from the colour at the centre to transparent at the radius
        sparkle,     // the air displays' four-pointed star (drawSparkle: sides bowed in by 0.28 r)
        slimSparkle  // the slimmer star of the graph's air sparks (controls at 0.16 r)
    };

    // Blends one sprite into an ARGB image's pixels. The centre and radii are
    // in the image's pixels (pixel (x, y) covers x..x+1, y..y+1); the colour's
    // alpha sets the sprite's strength. Returns the pixels it touched, within
    // the image. Scratch space grows to the largest sprite stamped and is kept.
    juce::Rectangle<int> stamp (juce::Image::BitmapData& target, Shape shape, juce::Point<float> centre,
                                float radiusX, float radiusY, juce::Colour colour);

    // A transparent image over an area of a view at the device pixel scale,
    // into which a frame's sprites are stamped before it is drawn whole.
    class Layer;

    // A four-pointed star with its tips at the radius on the axes, each side
    // a quadratic curve through a control point bow x radius from the centre
    // on the diagonal: the sparkle's star with a bow of 0.28, the air sparks'
    // with 0.16.
    static juce::Path makeStarPath (juce::Point<float> centre, float radius, float bow);
    // The same star added to a path (whose storage a caller may keep).
    static void addStarPath (juce::Path& path, juce::Point<float> centre, float radius, float bow);

    // Side of a master mask in pixels, and the unit radius inside it.
    static constexpr int kMasterRadius = 64;
    static constexpr int kMasterSide = 2 * kMasterRadius + 2;

private:
    std::vector<double> columnEdges;
    std::vector<float> rowAbove, rowBelow;
    std::vector<int> columnIndices, levels;
};

class GlowSprites::Layer
{
public:
    // Starts a frame over the area (view coordinates) at the device scale
    // (Graphics::getInternalContext().getPhysicalPixelScaleFactor()): makes
    // the image when the pixel size changes, else clears only the tiles the
    // last frame drew in.
    void begin (juce::Rectangle<float> area, float scale);

    // A sprite at a centre in view coordinates, radius in view units.
    void add (Shape shape, juce::Point<float> centre, float radius, juce::Colour colour)
    {
        add (shape, centre, radius, radius, colour);
    }
    void add (Shape shape, juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour);

    // For pixels drawn into the image by other means (over the clear image,
    // before the sprites): each rectangle of pixels drawn in is marked here.
    juce::Image& getImageToDrawIn() noexcept { return image; }
    void markDrawn (juce::Rectangle<int> pixels) { drawn.mark (pixels); }

    // Draws what this frame holds, in view coordinates: the part of the
    // image drawn in.
    void draw (juce::Graphics& g) const;
    // Or lays it into the pixels of a canvas at the same scale whose pixel
    // (0, 0) is the layer area's top left, within an area of the canvas.
    void drawInto (juce::Image& canvas, juce::Rectangle<int> canvasArea) const;

    bool isEmpty() const noexcept { return drawn.isEmpty(); }
    const juce::Image& getImage() const noexcept { return image; }
    float getScale() const noexcept { return scale; }
    // The pixels stamped since begin, in the image.
    juce::Rectangle<int> getStampedPixels() const noexcept { return stamped; }

private:
    GlowSprites sprites;
    juce::Image image;
    juce::Rectangle<float> area;
    float scale = 1.0f;
    juce::Rectangle<int> stamped;
    TileMask drawn;
};

} // namespace velmora::ui
