#pragma once

// Small drawings shared by the controls and views: the arrow glyph, the
// filter-shape icon of a band and the transfer-curve thumbnail of a
// saturation type with the path behind it. Stateless; each call draws into
// the given graphics context or returns a new path.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

// An upward arrow outline of height s centred on (cx, cy), stroked 1.1 px.
void drawArrowGlyph (juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour colour);

// The band's filter shape (low shelf, bell or high shelf) on a 24 x 16 grid
// spread over r, stroked 2 px.
void drawShapeIcon (juce::Graphics& g, juce::Rectangle<float> r, int band, juce::Colour colour);

// 49 samples of the saturation curve over -1..+1, normalised to its peak so
// that it fills r's height less 1.5 px at top and bottom. Open path.
juce::Path makeCurvePath (int type, juce::Rectangle<float> r, float drive);

// Faint cross-hair and the type's curve (drive 9 for Bit, else 3) in r less
// 1 px, stroked with the given thickness.
void drawCurveThumb (juce::Graphics& g, juce::Rectangle<float> r, int type, juce::Colour colour,
                     float thickness);

} // namespace velmora::ui
