#pragma once

// The four-pointed star that the air displays scatter: four tips on the
// axes, sides bowed in towards the centre.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

// The star as one closed path with its tips at radius r around the centre.
juce::Path makeSparklePath (juce::Point<float> centre, float radius);

// Fills that star in the given colour.
void drawSparkle (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

} // namespace velmora::ui
