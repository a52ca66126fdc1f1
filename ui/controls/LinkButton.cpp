/*
 * Sets up and draws a two-state toggle button. The constructor makes a click flip the toggle
 * state, and paintButton reads that state on each paint to pick the fill, outline and ink, with
 * hover strengthening the outline and ink of the off state.
 */
#include "ui/controls/LinkButton.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

namespace velmora::ui
{

LinkButton::LinkButton() : juce::Button ("Link")
{
    refuseKeyboardFocus (*this);
    setButtonText ("Link");
    setClickingTogglesState (true);
    setTooltip ("Link: Output follows the inverse of Input so loudness stays put");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void LinkButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const bool on = getToggleState();

    g.setColour (on ? theme::violet.withAlpha (0.12f) : theme::surface);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);

    g.setColour (on ? theme::violet.withAlpha (0.45f) : theme::accentWithAlpha (highlighted ? 0.24f : 0.12f));
    // The outline is centred on its path, so the half-pixel inset keeps its 1 px width inside the
    // bounds; jmax stops a tiny button giving a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 12.0f, 1.0f);

    const auto ink = on ? juce::Colour (0xffbfa6ff) : theme::textMuted.withAlpha (highlighted ? 0.95f : 0.7f);
    const auto font = theme::makeFont (14.0f, 1);
    const float tw = font.getStringWidthFloat ("Link");

    // Icon and word as one group centred across the button.
    const float x0 = w * 0.5f - (tw + 22.0f) * 0.5f;
    const float cy = h * 0.5f;

    // Two overlapping links of a chain, tilted by 45 degrees.
    juce::Path chain;
    // The links span x0 - 0.5 to x0 + 8.5 and x0 + 5.5 to x0 + 14.5: they overlap by 3, and their
    // middle is x0 + 7, the point the rotation turns about.
    chain.addRoundedRectangle (x0 - 0.5f, cy - 3.0f, 9.0f, 6.0f, 3.0f);
    chain.addRoundedRectangle (x0 + 5.5f, cy - 3.0f, 9.0f, 6.0f, 3.0f);
    g.setColour (ink);
    g.strokePath (chain,
                  juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::rotation (-juce::MathConstants<float>::pi / 4.0f, x0 + 7.0f, cy));

    g.setFont (font);
    g.drawText ("Link", juce::Rectangle<float> (x0 + 22.0f, 0.0f, tw + 4.0f, h),
                juce::Justification::centredLeft, false);
}

} // namespace velmora::ui
