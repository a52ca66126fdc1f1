/*
 * Turns plain numbers into what the views draw: fonts from embedded typefaces, colours from the
 * heat and band ramps, filled panels and backdrops, and two meter-style values. The colour
 * functions tame a bad or out-of-range input first, then find its ramp segment and blend the two
 * ends. Captions get their font from the same maker the views can call. The typefaces, built on
 * first use and then shared, are the only state kept between calls.
 */
#include "ui/Theme.h"

#include "VelmoraBinaryData.h"
#include "dsp/HarmonicEngine.h"

#include <cmath>

namespace velmora::ui
{

namespace theme
{

namespace
{
    juce::Typeface::Ptr loadTypeface (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    juce::Colour rampColour (juce::uint32 argb) { return juce::Colour (argb); }
}

// The first call loads all three weights, whichever one it asks for; later calls hand out another
// reference to the same typeface objects.
juce::Typeface::Ptr proportionalTypeface (int weight)
{
    // Built once from the embedded font files, so every machine draws the same.
    static const juce::Typeface::Ptr regular  = loadTypeface (VelmoraBinaryData::OpenSansRegular_ttf,
                                                              VelmoraBinaryData::OpenSansRegular_ttfSize);
    static const juce::Typeface::Ptr semibold = loadTypeface (VelmoraBinaryData::OpenSansSemibold_ttf,
                                                              VelmoraBinaryData::OpenSansSemibold_ttfSize);
    static const juce::Typeface::Ptr bold     = loadTypeface (VelmoraBinaryData::OpenSansBold_ttf,
                                                              VelmoraBinaryData::OpenSansBold_ttfSize);
    switch (weight)
    {
        case 2:  return semibold;
        case 3:  return bold;
        default: return regular;
    }
}

juce::Typeface::Ptr monospacedTypeface (bool isBold)
{
    static const juce::Typeface::Ptr regular = loadTypeface (VelmoraBinaryData::NotoSansMonoRegular_ttf,
                                                             VelmoraBinaryData::NotoSansMonoRegular_ttfSize);
    static const juce::Typeface::Ptr bold    = loadTypeface (VelmoraBinaryData::NotoSansMonoBold_ttf,
                                                             VelmoraBinaryData::NotoSansMonoBold_ttfSize);
    return isBold ? bold : regular;
}

juce::Font makeFont (float size, int weight, float kerning)
{
    auto font = juce::Font (proportionalTypeface (weight)).withHeight (size);

    // A kerning that is not finite would poison every glyph position of the
    // layout, so it counts as no extra kerning.
    if (kerning != 0.0f && std::isfinite (kerning))
        font.setExtraKerningFactor (kerning);

    return font;
}

juce::Font monoFont (float size, bool bold)
{
    return juce::Font (monospacedTypeface (bold)).withHeight (size * 1.08f);
}

juce::Colour heatColour (float heat)
{
    // This has to come before the clamp, which would let a NaN through and turn +infinity into 1,
    // the red end.
    if (! std::isfinite (heat))
        heat = 0.0f;

    heat = juce::jlimit (0.0f, 1.0f, heat);

    // At a stop position exactly the lower segment is kept (0.38 stays in 0).
    int i = 0;
    // Stopping at 2 keeps heatRamp[i + 1] inside the four stops. Heat 0.52 passes 0.38 but not
    // 0.66, so i is 1 and t is 0.14 / 0.28 = 0.5, halfway from yellow to orange.
    while (i < 2 && heat > heatRamp[i + 1].position)
        ++i;

    const auto& lo = heatRamp[i];
    const auto& hi = heatRamp[i + 1];
    const float t = (heat - lo.position) / (hi.position - lo.position);
    return rampColour (lo.argb).interpolatedWith (rampColour (hi.argb), t);
}

juce::Colour bandColourAt (float position)
{
    // A NaN position is treated as 0 so the result is always a ramp colour.
    if (std::isnan (position))
        position = 0.0f;

    const float scaled = juce::jlimit (0.0f, 1.0f, position) * 4.0f;
    // Position 0.6 scales to 2.4: segment 2, fraction 0.4. Position 1 scales to 4, and the cap at
    // 3 makes that segment 3 with fraction 1, the last colour, without reading past the ramp.
    const int index = juce::jmin (3, (int) scaled);
    const float fraction = scaled - (float) index;
    return rampColour (bandRamp[index]).interpolatedWith (rampColour (bandRamp[index + 1]), fraction);
}

juce::Colour bandColour (int band)
{
    // Bands 0 to 4 land exactly on the ramp's stops, so no blending shows; an index outside that
    // range takes the nearest end's colour.
    return bandColourAt ((float) band * 0.25f);
}

juce::Colour accentWithAlpha (float alpha)
{
    return accent.withAlpha (alpha);
}

void drawCaption (juce::Graphics& g, const juce::String& captionText, juce::Rectangle<float> area,
                  juce::Colour colour, float size, juce::Justification justification, float kerning)
{
    g.setColour (colour);
    g.setFont (makeFont (size, 2, kerning));
    g.drawText (captionText, area, justification, false);
}

void fillPanelGradient (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool hot)
{
    const auto from = hot ? hotOrange : violet;
    const auto to   = hot ? hotRed : blue;
    g.setGradientFill (juce::ColourGradient (from, area.getTopLeft(), to, area.getBottomRight(), false));
    g.fillRoundedRectangle (area, corner);
}

void fillBackdrop (juce::Graphics& g, juce::Rectangle<float> area, float yOffset)
{
    // 900 is the main view's fixed height: the gradient spans the whole view
    // whatever part of it the caller fills.
    juce::ColourGradient gradient (backdropTop, 0.0f, -yOffset,
                                   backdropBottom, 0.0f, 900.0f - yOffset, false);
    // The middle stop lies at y = 360 of the main view. For a child at yOffset 600 the gradient
    // runs from -600 to 300, which puts this stop at -240, above the child's own area.
    gradient.addColour (0.4, backdrop);
    g.setGradientFill (gradient);
    g.fillRect (area);
}

void drawInsetPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (insetPanel);
    g.fillRoundedRectangle (area, corner);

    // The half-pixel inset keeps the 1 px stroke, which is centred on its path, inside the area.
    // The floor at 0 stops an area narrower than a pixel from getting a negative size.
    const auto border = juce::Rectangle<float> (area.getX() + 0.5f, area.getY() + 0.5f,
                                                juce::jmax (0.0f, area.getWidth() - 1.0f),
                                                juce::jmax (0.0f, area.getHeight() - 1.0f));
    g.setColour (accentWithAlpha (0.14f));
    g.drawRoundedRectangle (border, corner, 1.0f);
}

} // namespace theme

float harmonicDisplayGain (int driveMode, float gainDb)
{
    float factor = 1.0f;

    if (gainDb > 0.0f)
    {
        // Normalised so that a +6 dB boost shows the mode's own drive; the
        // reference and the boost use the same float expression, so 6 dB
        // gives exactly 1.
        const float reference = std::pow (10.0f, 0.3f) - 1.0f;
        const float boost = std::pow (10.0f, gainDb / 20.0f) - 1.0f;
        // At +12 dB the ratio is about 0.33 and the factor about 0.39. Below roughly 0.15 dB the
        // cap of 32 takes over, also when the boost rounds to 0 and the ratio becomes infinite.
        factor = juce::jmin (32.0f, std::pow (reference / boost, 0.85f));
    }

    return velmora::dsp::driveGainForMode (driveMode) * factor;
}

float thdMeterPosition (float thdPercent)
{
    struct Stop { float percent, position; };
    static constexpr Stop stops[8] {
        { 0.05f, 0.0f }, { 0.3f, 0.18f }, { 1.0f, 0.3f }, { 2.0f, 0.42f },
        { 4.0f, 0.55f }, { 7.0f, 0.68f }, { 12.0f, 0.9f }, { 20.0f, 1.0f },
    };

    // Written as a negation so that NaN also returns 0; the logarithms below then see only values
    // above the first stop.
    if (! (thdPercent > 0.05f))
        return 0.0f;

    if (thdPercent >= 20.0f)
        return 1.0f;

    int i = 0;
    // A value equal to a stop stays in the segment below it and comes out at that stop's position.
    while (i < 6 && stops[i + 1].percent < thdPercent)
        ++i;

    const auto& lo = stops[i];
    const auto& hi = stops[i + 1];
    // For 10 % the segment is 7 to 12: log(10/7) / log(12/7) is about 0.66, giving 0.68 + 0.22 x
    // 0.66, or about 0.83.
    return lo.position + (hi.position - lo.position)
                           * std::log (thdPercent / lo.percent) / std::log (hi.percent / lo.percent);
}

} // namespace velmora::ui
