#pragma once

// The colour under the spectrum line: the heat gradient across the axis with
// the fade into the surface laid over it. The two are separable, so the
// shade is kept as one colour per device column (the heat) and one per row
// (the fade), and the fill works out each pixel's colour from them as it
// lays the shape into the graph's canvas: one pass through the shape, and
// nothing remade but two rows of colours when the heat moves. Message thread
// only.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace velmora::ui
{

class SpectrumShade
{
public:
    // Takes the gradients over the area (view pixels) at the scale: the heat
    // gradient (horizontal) first, the fade (vertical) over it, as two
    // gradient fills of the area would leave them. Only a row and a column
    // of colours are made, so this is done on every paint.
    void update (const juce::ColourGradient& heat, const juce::ColourGradient& fade,
                 juce::Rectangle<int> area, float scale);

    // Fills the shape (view coordinates) with the shade, inside the shade's
    // area, into a canvas (RGB or ARGB) at the scale whose pixel (0, 0) is
    // the view's origin, within an area of the canvas (its pixels).
    void fillInto (juce::Image& canvas, juce::Rectangle<int> canvasArea, const juce::Path& shape);

private:
    juce::Rectangle<int> area, pixels; // the shade's area in view and in device pixels
    float scale = 0.0f;
    std::vector<juce::PixelARGB> lookup;
    std::vector<juce::uint32> columns, rows; // native ARGB
    std::vector<juce::PixelARGB> run;         // one run of a row's shade, its storage kept
};

} // namespace velmora::ui
