#pragma once

// Pixels of one software image laid straight into another: copied, or a
// premultiplied ARGB picture laid over (source-over, as the renderer blends
// an image at full opacity), skipping what is clear and copying what is
// solid. For pictures of the same scale that land pixel for pixel, where a
// graphics context would build a clip region and an edge table for each.

#include <juce_graphics/juce_graphics.h>

namespace velmora::ui::PixelBlend
{

// The area of the source (its pixels) to the destination with the area's top
// left at a position; both are clipped to their images. The destination is
// RGB or ARGB; copy needs the same format on both sides.
void copy (juce::Image::BitmapData& destination, juce::Point<int> position,
           const juce::Image::BitmapData& source, juce::Rectangle<int> area);
void over (juce::Image::BitmapData& destination, juce::Point<int> position,
           const juce::Image::BitmapData& source, juce::Rectangle<int> area);

} // namespace velmora::ui::PixelBlend
