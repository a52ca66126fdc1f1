#pragma once

// An image at the device pixel scale that a view draws its moving parts into
// and then draws with one image draw.
//
// A graphics context allocates for every shape it fills (its clip regions,
// saved states and each glyph); the canvas instead rasterises with the same
// edge tables and pixel fillers as JUCE's software renderer, straight into its
// image, so the pixels are those a context would give with far fewer
// allocations (the edge table of each filled shape and the lookup table of
// each gradient still take one). Paths, strokes and gradients work in the
// view's coordinates; text is laid out once into a TextRun and drawn from a
// cache of glyph edge tables. Cached layers of the view (images of the same
// size and scale) are copied in or blended over. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/GlowSprites.h"
#include "ui/controls/TextRun.h"

#include <functional>

namespace velmora::ui
{

class LayerCanvas
{
public:
    // Covers a view of the given size at a device scale. Returns true when the
    // image was made anew (it is then clear); otherwise it keeps its pixels.
    bool setSize (int viewWidth, int viewHeight, float scale);

    float getScale() const noexcept { return scale; }
    const juce::Image& getImage() const noexcept { return image; }
    bool isValid() const noexcept { return image.isValid(); }

    // Whether an image has this canvas's pixel size (a cached layer made for it).
    bool fits (const juce::Image& layer) const noexcept;

    // Makes an image of this canvas's pixel size and draws into it through a
    // graphics context in view coordinates: for the cached, still layers.
    juce::Image makeLayer (const std::function<void (juce::Graphics&)>& paint) const;

    // Replaces the pixels with those of a cached layer of the same size:
    // all of them, or those of an area in device pixels.
    void copyFrom (const juce::Image& layer);
    void copyFrom (const juce::Image& layer, juce::Rectangle<int> pixelArea);
    // Draws a cached layer of the same size over the pixels: all of them, or
    // those of an area in device pixels.
    void blend (const juce::Image& layer);
    void blend (const juce::Image& layer, juce::Rectangle<int> pixelArea);

    // The areas (device pixels) whose pixels may have changed since the last
    // call, as a few rectangles that cover them: all of the image when it was
    // made anew. For an owner that keeps a copy of the canvas up to date.
    struct Changes
    {
        static constexpr int maxAreas = 4;
        juce::Rectangle<int> areas[maxAreas];
        int count = 0;

        // Adds an area; one that meets another is merged with it, and when
        // all are taken it joins the one it grows least.
        void add (juce::Rectangle<int> area) noexcept;
        const juce::Rectangle<int>* begin() const noexcept { return areas; }
        const juce::Rectangle<int>* end() const noexcept { return areas + count; }
    };
    Changes takeChanges() noexcept;

    // The bounds (device pixels) of what is drawn between the two calls.
    void startDrawnArea() noexcept { drawnArea = {}; }
    juce::Rectangle<int> getDrawnArea() const noexcept { return drawnArea; }

    // The device pixels that cover an area of the view, within the image.
    juce::Rectangle<int> toDeviceArea (juce::Rectangle<int> viewArea) const noexcept;

    // Limits the following fills to a rectangle of the view (whole device pixels).
    void setClip (juce::Rectangle<int> viewArea);
    void resetClip();

    void fillPath (const juce::Path& path, juce::Colour colour);
    void fillPath (const juce::Path& path, const juce::ColourGradient& gradient);
    void strokePath (const juce::Path& path, const juce::PathStrokeType& stroke, juce::Colour colour);
    void fillRect (juce::Rectangle<float> area, juce::Colour colour);
    void fillRoundedRectangle (juce::Rectangle<float> area, float corner, juce::Colour colour);
    void fillRoundedRectangle (juce::Rectangle<float> area, float corner, const juce::ColourGradient& gradient);
    void fillEllipse (juce::Rectangle<float> area, juce::Colour colour);
    void fillEllipse (juce::Rectangle<float> area, const juce::ColourGradient& gradient);
    void drawEllipse (juce::Rectangle<float> area, float thickness, juce::Colour colour);
    void drawText (const TextRun& run, juce::Colour colour);
    void stamp (GlowSprites::Shape shape, juce::Point<float> centre, float radius, juce::Colour colour);

    // Draws the canvas over the view's area: at the view's origin, or at a
    // position in the graphics' coordinates and with an opacity.
    // The first, at the graphics' own opacity (full at the start of a
    // view's paint: setting it would cost the renderer a saved state).
    void draw (juce::Graphics& g) const;
    void draw (juce::Graphics& g, juce::Point<int> position, float opacity) const;

private:
    void fillEdgeTable (juce::EdgeTable& table, juce::Colour colour);
    void fillEdgeTable (juce::EdgeTable& table, const juce::ColourGradient& gradient);
    juce::AffineTransform toPixels() const noexcept { return juce::AffineTransform::scale (scale); }
    // The path's device pixels within the clip (with a pixel to spare).
    juce::Rectangle<int> pathArea (const juce::Path& path) const;
    void noteChange (juce::Rectangle<int> pixelArea) noexcept;

    juce::Image image;
    float scale = 1.0f;
    juce::Rectangle<int> clip; // device pixels
    Changes changes;
    juce::Rectangle<int> drawnArea;
    juce::Path shape, stroke;  // scratch, their storage kept
    GlowSprites sprites;
};

} // namespace velmora::ui
