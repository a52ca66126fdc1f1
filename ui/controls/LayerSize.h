#pragma once

// The pixel size of an image that covers a length of a view at a device
// scale: whole pixels, rounded up, so that nothing of the view is cut off
// (a product that lands a hair above a whole number from float rounding
// does not add a pixel).

#include <juce_core/juce_core.h>

#include <cmath>

namespace velmora::ui
{

inline int layerPixels (int viewLength, float scale) noexcept
{
    return juce::jmax (1, (int) std::ceil ((float) viewLength * scale - 0.001f));
}

} // namespace velmora::ui
