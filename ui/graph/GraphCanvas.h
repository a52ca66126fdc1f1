#pragma once

// The picture of the EQ graph put together for one paint: an opaque image
// at the device pixel scale into which the graph's cached layers are copied
// and laid straight, pixel for pixel, and its moving parts drawn through a
// graphics context of its own; then drawn into the view's graphics with one
// plain copy. A cached layer drawn through the view's graphics would build a
// clip region and an edge table for its tiles and blend every pixel of them.
// Only the part of the view the paint shows is put together. The image is
// kept while the size and scale stay. Message thread only.

#include <juce_graphics/juce_graphics.h>

#include "ui/controls/GlowSprites.h"
#include "ui/graph/GraphLayer.h"
#include "ui/graph/SpectrumShade.h"

#include <optional>

namespace velmora::ui
{

class GraphCanvas
{
public:
    // Starts a paint of a view of a size at a device scale, over the part of
    // the view it shows (view coordinates).
    void begin (int viewWidth, int viewHeight, float scale, juce::Rectangle<int> shown);

    // A graphics context on the canvas in view coordinates (not clipped to
    // the part shown).
    juce::Graphics& graphics();

    // The spectrum's shape filled with its shade (of the canvas's scale).
    void fillShape (SpectrumShade& shade, const juce::Path& shape);

    // Cached layers laid in (layers of the canvas's scale).
    void add (const GraphLayer& layer);
    void add (const GlowSprites::Layer& layer);

    // Ends the paint: draws the part shown into the view's graphics, which
    // maps the view at the canvas's scale.
    void draw (juce::Graphics& g);

private:
    juce::Image image;
    float scale = 1.0f;
    juce::Rectangle<int> shownPixels;
    std::optional<juce::Graphics> context;
};

} // namespace velmora::ui
