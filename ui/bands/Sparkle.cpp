#include "ui/bands/Sparkle.h"

#include "ui/controls/GlowSprites.h"

namespace velmora::ui
{

juce::Path makeSparklePath (juce::Point<float> centre, float r)
{
    return GlowSprites::makeStarPath (centre, r, 0.28f);
}

void drawSparkle (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    // The air displays draw dozens of these a frame: one unit star, made once,
    // placed by a transform (its control points scale with the radius).
    static const juce::Path unitStar = makeSparklePath ({}, 1.0f);

    g.setColour (colour);
    g.fillPath (unitStar, juce::AffineTransform::scale (radius).translated (centre.x, centre.y));
}

} // namespace velmora::ui
