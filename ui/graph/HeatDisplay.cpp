/*
 * Turns a curve of heat values into horizontal colour gradients and paints the heat strip, its
 * markers and captions, and the glow at the hottest point. Curve values become gradient stops
 * through heatStopColour, whether a gradient is built afresh or recoloured in place. Nothing is
 * kept between calls: the caller holds the curve and any gradient it wants reused. The strip's
 * bands go before its labels, because they start by filling the whole strip.
 */
#include "ui/graph/HeatDisplay.h"

#include "ui/Theme.h"
#include "ui/controls/ReadoutFormat.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr float kCaptionSize = 9.0f;
    constexpr float kCaptionKerning = 0.14f;
    const juce::Colour glowColour { 0xffff7a30 };

    // A gain above 1 lifts the heat, capped at 1, and also dims the colder stops. With v 0.5 and
    // gain 1.2 the heat is 0.6 and the alpha is multiplied by 0.22 + 0.78 * 0.6 = 0.688; at heat 0
    // the factor is 0.22, at heat 1 it is 1.
    juce::Colour heatStopColour (float v, float alphaScale, float gain)
    {
        const float heat = std::min (gain * (std::isfinite (v) ? v : 0.0f), 1.0f);
        const auto colour = theme::heatColour (heat);
        float alpha = (float) colour.getAlpha() * alphaScale;
        if (gain > 1.0f)
            alpha *= 0.22f + 0.78f * std::max (heat, 0.0f);
        return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha)));
    }
}

juce::ColourGradient HeatDisplay::makeGradient (const float* heatCurve, int numValues, float y,
                                                float alphaScale, float gain, float width)
{
    juce::ColourGradient gradient (heatStopColour (heatCurve[0], alphaScale, gain), 0.0f, y,
                                   heatStopColour (heatCurve[numValues - 1], alphaScale, gain), width, y, false);
    // The constructor has set the stops at 0 and 1, so the inner ones are added here; five values
    // lie at 0, 0.25, 0.5, 0.75 and 1, and stop i belongs to value i.
    for (int i = 1; i < numValues - 1; ++i)
        gradient.addColour ((double) i / (double) (numValues - 1), heatStopColour (heatCurve[i], alphaScale, gain));
    return gradient;
}

void HeatDisplay::updateGradient (juce::ColourGradient& gradient, const float* heatCurve, int numValues, float y,
                                  float alphaScale, float gain, float width)
{
    // Stop positions depend on the number of values alone, so with equal count and end points just
    // the colours need replacing.
    const bool sameShape = gradient.getNumColours() == numValues && ! gradient.isRadial
                        && gradient.point1 == juce::Point<float> (0.0f, y) && gradient.point2 == juce::Point<float> (width, y);
    if (! sameShape)
    {
        gradient = makeGradient (heatCurve, numValues, y, alphaScale, gain, width);
        return;
    }
    for (int i = 0; i < numValues; ++i)
        gradient.setColour (i, heatStopColour (heatCurve[i], alphaScale, gain));
}

void HeatDisplay::drawHottestGlow (juce::Graphics& g, float x, float hottestHeat)
{
    const float alpha = hottestGlowAlpha (hottestHeat);
    if (alpha > 0.0f)
        drawGlowShape (g, x, alpha);
}

float HeatDisplay::hottestGlowAlpha (float hottestHeat)
{
    // Heat 0.5, if above kGlowHeat, gives 0.16 * 0.7 = 0.112; the full 0.16 is reached from about
    // 0.714. A NaN heat fails the comparison and gives no glow.
    return hottestHeat > kGlowHeat ? 0.16f * std::min (1.4f * hottestHeat, 1.0f) : 0.0f;
}

void HeatDisplay::drawGlowShape (juce::Graphics& g, float x, float centreAlpha)
{
    juce::Graphics::ScopedSaveState saved (g);
    // Squashed about the glow's own centre, which stays put while circle and gradient flatten
    // together.
    g.addTransform (juce::AffineTransform::scale (1.0f, kGlowSquash, x, kGlowY));
    g.setGradientFill (juce::ColourGradient (glowColour.withAlpha (centreAlpha), x, kGlowY, glowColour.withAlpha (0.0f),
                                             x + kGlowRadius, kGlowY, true));
    g.fillEllipse (x - kGlowRadius, kGlowY - kGlowRadius, 2.0f * kGlowRadius, 2.0f * kGlowRadius);
}

juce::Rectangle<float> HeatDisplay::glowBounds (float x)
{
    const float halfHeight = kGlowRadius * kGlowSquash;
    return { x - kGlowRadius, kGlowY - halfHeight, 2.0f * kGlowRadius, 2.0f * halfHeight };
}

juce::String HeatDisplay::hottestCaption (float hottestHeat, float hottestFrequency)
{
    if (! (hottestHeat > kCaptionHeat))
        return {};
    return "HOTTEST " + formatFrequency (hottestFrequency);
}

juce::Rectangle<float> HeatDisplay::hottestCaptionArea (const juce::String& caption, float hottestX)
{
    const float w = theme::makeFont (kCaptionSize, 2, kCaptionKerning).getStringWidthFloat (caption) + 4.0f;
    float x = hottestX - w * 0.5f;
    // With a caption 100 px wide and hottestX 1140, x goes from 1090 back to 1058 so that it ends
    // at 1158; the left limit of 70 is where the HEAT label's area ends.
    x = x < 70.0f ? 70.0f : std::min (x, 1158.0f - w);
    return { x, 370.0f, w, 12.0f };
}

void HeatDisplay::drawHeatStrip (juce::Graphics& g, const float* heatCurve, int numValues,
                                 const Marker* markers, int numMarkers,
                                 float hottestHeat, float hottestFrequency, float hottestX)
{
    drawHeatBands (g, heatCurve, numValues);
    drawStripLabels (g, markers, numMarkers, hottestCaption (hottestHeat, hottestFrequency), hottestX);
}

void HeatDisplay::drawHeatBands (juce::Graphics& g, const float* heatCurve, int numValues)
{
    g.setColour (theme::surface);
    g.fillRect (0.0f, 348.0f, kWidth, 34.0f);
    // A faint band 14 px high, then the stronger one 8 px high on top, leaving a soft rim of 3 px
    // above and below.
    g.setGradientFill (makeGradient (heatCurve, numValues, 348.0f, 0.22f, 1.2f));
    g.fillRect (0.0f, 357.0f, kWidth, 14.0f);
    g.setGradientFill (makeGradient (heatCurve, numValues, 348.0f, 1.0f, 1.2f));
    g.fillRect (0.0f, 360.0f, kWidth, 8.0f);
}

void HeatDisplay::drawStripLabels (juce::Graphics& g, const Marker* markers, int numMarkers,
                                   const juce::String& caption, float hottestX)
{
    for (int i = 0; i < numMarkers; ++i)
    {
        const auto& m = markers[i];
        juce::Path triangle;
        triangle.addTriangle (m.x - 5.0f, 350.0f, m.x + 5.0f, 350.0f, m.x, 356.0f);
        // A disabled marker keeps its colour at alpha 76 of 255, about 30 percent.
        g.setColour (m.enabled ? m.colour : m.colour.withAlpha ((juce::uint8) 0x4c));
        g.fillPath (triangle);
    }

    theme::drawCaption (g, "HEAT", { 10.0f, 370.0f, 60.0f, 12.0f }, theme::axisText, kCaptionSize,
                        juce::Justification::centredLeft, kCaptionKerning);

    if (caption.isNotEmpty())
        theme::drawCaption (g, caption, hottestCaptionArea (caption, hottestX), theme::warm, kCaptionSize,
                            juce::Justification::centredLeft, kCaptionKerning);
}

} // namespace velmora::ui
