#pragma once

// The soft shadow around the selected band tower, in the band's colour:
// rings that grow outwards and sink downwards, fading with distance. The
// main view draws it around the tower on its backdrop; the tower draws the
// same rings, in its own coordinates, under its rounded corners.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

// The rings around a tower's bounds (in the coordinates of the graphics).
void drawTowerGlow (juce::Graphics& g, juce::Rectangle<float> tower, juce::Colour colour);

} // namespace velmora::ui
