#pragma once

// The editor's visual vocabulary: the palette, the heat and band colour ramps,
// the font makers and the shared drawing helpers, plus two display mappings
// that turn meter values into what the views draw. Everything here is
// stateless and message-thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

namespace theme
{

// ---------------------------------------------------------------- palette
// All opaque. insetPanel and panel share a value but are separate roles.
inline const juce::Colour backdropTop    { 0xff0a0b20 };
inline const juce::Colour cyan           { 0xff8fd8ff };
inline const juce::Colour text           { 0xffe7e9ff };
inline const juce::Colour hotRed         { 0xffff5a48 };
inline const juce::Colour railTrack      { 0xff1a1c3c };
inline const juce::Colour amber          { 0xffffb15a };
inline const juce::Colour insetPanel     { 0xff11132d };
inline const juce::Colour outline        { 0xff2b3060 };
inline const juce::Colour textBright     { 0xffe9ebff };
inline const juce::Colour textMuted      { 0xff9ea4d6 };
inline const juce::Colour backdropBottom { 0xff0b0a22 };
inline const juce::Colour violet         { 0xff9d4cf4 };
inline const juce::Colour towerBottom    { 0xff0b0c22 };
inline const juce::Colour well           { 0xff15173a };
inline const juce::Colour surface        { 0xff0c0e25 };
inline const juce::Colour panel          { 0xff11132d };
inline const juce::Colour skyBlue        { 0xff9fc8ff };
inline const juce::Colour fieldFill      { 0xff0a0b1f };
inline const juce::Colour textSoft       { 0xffcfd3ff };
inline const juce::Colour textFaint      { 0xff5a5f8f };
inline const juce::Colour lightBlue      { 0xff7fb6ff };
inline const juce::Colour blue           { 0xff4c7bf0 };
inline const juce::Colour hotOrange      { 0xffffa043 };
inline const juce::Colour warm           { 0xffffc78a };
inline const juce::Colour axisText       { 0xff6f74a6 };
inline const juce::Colour backdrop       { 0xff06071a };
inline const juce::Colour accent         { 0xff8c96ff };
inline const juce::Colour textDim        { 0xff7d82b0 };
inline const juce::Colour inputFill      { 0xff07081a };
inline const juce::Colour towerTop       { 0xff10122e };

} // namespace theme

// The band strip's orange: every band's listen toggle and the type picker's
// hot border.
inline const juce::Colour stripOrange { 0xffffaa5a };

namespace theme
{

// ---------------------------------------------------------------- ramps
struct RampStop
{
    float position;
    juce::uint32 argb;
};

// Pale blue through yellow and orange to red.
inline constexpr RampStop heatRamp[4] {
    { 0.0f,  0xffb9ccff },
    { 0.38f, 0xffffce6e },
    { 0.66f, 0xffff8c30 },
    { 1.0f,  0xffff3a48 },
};

// One colour per band (band 1 first), at positions 0, 0.25, 0.5, 0.75, 1.
inline constexpr juce::uint32 bandRamp[5] {
    0xffd43cf0, 0xff9d4cf4, 0xff7458f2, 0xff4c7bf0, 0xff3cb2f2,
};

// Heat 0..1 on the heat ramp; a value that is not finite reads as 0.
juce::Colour heatColour (float heat);

// Position 0..1 on the band ramp (clamped).
juce::Colour bandColourAt (float position);

// A band's own colour, band index 0..4.
juce::Colour bandColour (int band);

// accent with the given alpha fraction (clamped to 0..1 by juce::Colour).
juce::Colour accentWithAlpha (float alpha);

// ---------------------------------------------------------------- fonts
// Proportional face: weight 1 Regular, 2 Semibold, 3 Bold; any other weight
// gives Regular. A non-zero finite kerning sets the extra kerning factor.
juce::Font makeFont (float size, int weight = 1, float kerning = 0.0f);

// Monospaced face, Regular or Bold, at size x 1.08.
juce::Font monoFont (float size, bool bold = false);

// The embedded typefaces behind the two font makers (created once).
juce::Typeface::Ptr proportionalTypeface (int weight);
juce::Typeface::Ptr monospacedTypeface (bool bold);

// ---------------------------------------------------------------- drawing
// Semibold caption of the given size and kerning, no ellipsis.
void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  juce::Colour colour, float size, juce::Justification justification,
                  float kerning = 0.0f);

// Rounded rectangle with a diagonal gradient (top-left to bottom-right):
// hotOrange to hotRed when hot, else violet to blue.
void fillPanelGradient (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool hot);

// The editor's backdrop gradient, aligned to the main view's coordinates: a
// child at y = yOffset in the main view passes that offset so its backdrop
// continues the main view's without a seam.
void fillBackdrop (juce::Graphics& g, juce::Rectangle<float> area, float yOffset);

// Inset box: insetPanel fill and a 1 px accent border at alpha 0.14.
void drawInsetPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner);

} // namespace theme

// ---------------------------------------------------------------- mappings
// The drive a band's saturation shows for its gain under the drive mode: the
// mode's drive gain times a factor that is 1 at +6 dB, larger for smaller
// boosts (at most 32) and 1 for a cut, 0 dB or NaN.
float harmonicDisplayGain (int driveMode, float gainDb);

// A distortion in percent as a meter position 0..1, logarithmic between the
// stops (0.05 %, 0) .. (20 %, 1).
float thdMeterPosition (float thdPercent);

} // namespace velmora::ui
