#pragma once

// The colour under the spectrum line: the heat gradient across the axis with
// the fade into the surface laid over it, kept as one picture at the device
// scale so that the fill is a single pass through the line's shape. The
// picture is remade only when one of the two gradients or the scale changes.
// Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace velmora::ui
{

class SpectrumShade
{
public:
    // Makes the picture of the area (view pixels) at the scale unless it shows
    // these gradients already: the heat gradient (horizontal) first, the fade
    // (vertical) over it, as two gradient fills of the area would leave them.
    // Returns whether it was remade.
    bool update (const juce::ColourGradient& heat, const juce::ColourGradient& fade,
                 juce::Rectangle<int> area, float scale);

    // Fills the shape with the picture, inside the picture's area.
    void fill (juce::Graphics& g, const juce::Path& shape) const;


private:
    juce::Image image;
    juce::ColourGradient shownHeat, shownFade;
    juce::Rectangle<int> area;
    float scale = 0.0f;
    juce::HeapBlock<juce::PixelARGB> lookup;
    juce::HeapBlock<juce::uint32> columns, rows;
};

} // namespace velmora::ui
