#pragma once

// Drawing of the equaliser graph's heat: the horizontal gradient that colours
// the spectrum and the strip by the heat curve, the warm glow behind the
// hottest frequency, and the heat strip at the bottom with the band markers
// and the "HEAT" and "HOTTEST ..." captions. Stateless; message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

struct HeatDisplay
{
    static constexpr float kWidth = 1168.0f;
    static constexpr float kGlowHeat = 0.02f;     // the glow shows above this
    static constexpr float kCaptionHeat = 0.08f;  // the hottest caption shows above this
    static constexpr float kGlowY = 191.4f;
    static constexpr float kGlowRadius = 408.8f;
    static constexpr float kGlowSquash = 0.2979452f;

    // A horizontal gradient over x 0..width with one stop per heat value; each
    // stop is the heat colour of min(gain x v, 1), its alpha times alphaScale
    // and, for a gain above 1, also times 0.22 + 0.78 min(gain x v, 1).
    static juce::ColourGradient makeGradient (const float* heatCurve, int numValues, float y,
                                              float alphaScale, float gain, float width = kWidth);

    // The same gradient written into one made by makeGradient for as many
    // values, in place (nothing allocated); made anew otherwise.
    static void updateGradient (juce::ColourGradient& gradient, const float* heatCurve, int numValues, float y,
                                float alphaScale, float gain, float width);

    // The flat warm ellipse centred at x (the hottest frequency's position).
    static void drawHottestGlow (juce::Graphics& g, float x, float hottestHeat);

    // The glow's alpha at its centre for a hottest heat (0 while hidden), and
    // the glow itself with a given centre alpha.
    static float hottestGlowAlpha (float hottestHeat);
    static void drawGlowShape (juce::Graphics& g, float x, float centreAlpha);

    // Where the glow can reach around its centre x.
    static juce::Rectangle<float> glowBounds (float x);

    // One band's marker on the strip.
    struct Marker
    {
        float x = 0.0f;
        juce::Colour colour;
        bool enabled = true;
    };

    // The caption over the hottest frequency, or an empty text when hidden.
    static juce::String hottestCaption (float hottestHeat, float hottestFrequency);

    // Where the caption sits: centred on the hottest x, kept within 70..1158.
    static juce::Rectangle<float> hottestCaptionArea (const juce::String& caption, float hottestX);

    // The whole strip: its heat bands, then its markers and captions.
    static void drawHeatStrip (juce::Graphics& g, const float* heatCurve, int numValues,
                               const Marker* markers, int numMarkers,
                               float hottestHeat, float hottestFrequency, float hottestX);

    // The strip's surface with the two heat bands.
    static void drawHeatBands (juce::Graphics& g, const float* heatCurve, int numValues);

    // The band markers, "HEAT" and the hottest caption (the text from
    // hottestCaption, empty when hidden).
    static void drawStripLabels (juce::Graphics& g, const Marker* markers, int numMarkers,
                                 const juce::String& caption, float hottestX);
};

} // namespace velmora::ui
