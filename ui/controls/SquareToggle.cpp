/*
 * Paints a rounded box with a centred glyph, taking its colours from the button's toggle state
 * and, while off, from hover and press.
 */
#include "ui/controls/SquareToggle.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

namespace velmora::ui
{

SquareToggle::SquareToggle (const juce::String& glyph, juce::Colour onColour)
    : juce::Button (glyph), colour (onColour)
{
    refuseKeyboardFocus (*this);
    setButtonText (glyph);
    // juce::Button flips the state itself on a click, so painting only has to read it.
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SquareToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    // Inset by half a pixel so the 1-pixel outline stays inside the bounds: 24 pixels wide gives
    // 0.5 to 23.5. The clamp keeps a tiny button from getting a negative size.
    const juce::Rectangle<float> r (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                    juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                    juce::jmax (0.0f, bounds.getHeight() - 1.0f));
    const bool on = getToggleState();

    // The on look ignores hover and press.
    g.setColour (on ? colour.withAlpha (0.16f) : (down ? theme::fieldFill.brighter (0.2f) : theme::fieldFill));
    g.fillRoundedRectangle (r, 8.0f);

    g.setColour (on ? colour.withAlpha (0.75f) : theme::accentWithAlpha (highlighted ? 0.32f : 0.16f));
    g.drawRoundedRectangle (r, 8.0f, 1.0f);

    g.setColour (on ? colour.brighter (0.4f) : (highlighted ? theme::text : theme::textMuted));
    g.setFont (theme::makeFont (12.0f, 3));
    g.drawText (getButtonText(), r, juce::Justification::centred, false);
}

} // namespace velmora::ui
