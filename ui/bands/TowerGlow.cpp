/*
 * Strokes ten overlapping rounded rings, from 1.1 px out and 0.7 px down at about 4.5 % opacity to
 * 11 px out and 7 px down at about 0.5 %.
 */
#include "ui/bands/TowerGlow.h"

namespace velmora::ui
{

void drawTowerGlow (juce::Graphics& g, juce::Rectangle<float> tower, juce::Colour colour)
{
    for (int i = 1; i <= 10; ++i)
    {
        const float e = 1.1f * (float) i;
        const auto ring = tower.expanded (e).translated (0.0f, 0.7f * (float) i);
        g.setColour (colour.withAlpha ((1.0f - (float) i / 11.0f) * 0.05f));
        g.drawRoundedRectangle (ring, 16.0f + (float) i, 2.2f);
    }
}

} // namespace velmora::ui
