#pragma once

// A horizontal dashed line as a run of 1-pixel-high rectangles, collected in a
// path so that many dashes are filled in one call.

#include <juce_graphics/juce_graphics.h>

namespace velmora::ui
{

// Adds dashes of the given length separated by gaps from x0 towards x1 at
// height y (each dash spans y to y + 1 and is its own closed sub-path); the
// last dash is cut at x1.
void addDashedLine (juce::Path& path, float x0, float x1, float y, float dash, float gap);

} // namespace velmora::ui
